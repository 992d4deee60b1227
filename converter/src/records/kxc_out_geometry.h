// Geometry records of the object and morph target chunks that every target
// shares: the common vertex and strip lists (vertexFormat COMMON), meshsets
// and subobjects, the morph target pointer arrays, and the pieces the
// targets' own geometry writers build on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kxc_records.h"

struct KXWriter;

// Per vertex list its member arrays and descriptor, then the pointer array.
void kxcOutputCommonVtxDesc(KXWriter* chain, const KXC_OBJECT* object);
// Common strip lists: per meshset its index arrays and primitive record,
// then the primitive list pointer array.
void kxcOutputCommonStripList(KXWriter* chain, const KXC_OBJECT* object);
// Per subobject its meshset array and texture number list, then the subobject array.
void kxcOutputSubObjectList(KXWriter* chain, const KXC_OBJECT* object);
// The meshset record's last words: the shader list number, or three reserved
// zero words (the OpenGL targets).
enum KXCMeshsetForm { KXC_MESHSET_SHADERLIST, KXC_MESHSET_RESERVED };
void kxcOutputSubObjectListForm(KXWriter* chain, const KXC_OBJECT* object, KXCMeshsetForm form);
// The common form of the morph target vertex records.
void kxcOutputMorphTargetVertexListsCommon(KXWriter* chain, const KXC_OBJECT* object);

// One "kxmorphtgtptr_" array per morph target of the object, in index order:
// per vertex list its record's descriptor, or the null type and NULL.
void kxcOutputMorphTargetPointers(KXWriter* chain, const KXC_OBJECT* object, bool direct3d);

// One row of a pointer list: `row`( `typeField`( `typeName` ),
// `listField`( `prefix` + `name` ) ); the binary holds `typeValue` and the pointer.
void kxcOutputTypedPointerRow(KXWriter* chain, const char* row, const char* typeField, const char* typeName,
                              int32_t typeValue, const char* listField, const char* prefix, const std::string& name);

// The strips a strip list holds for one meshset: right and left strips as
// they are; lists and fans, which a strip list cannot hold, one strip of
// three per triangle. `type` is the first strip's type, `listType` where the
// meshset starts with a list or fan; 0 without strips.
struct KXCWrittenStrips {
    int32_t type = 0;
    std::vector<int32_t> lengths;
    std::vector<int32_t> indices;
    int32_t Total() const { return static_cast<int32_t>(indices.size()); }
};
KXCWrittenStrips kxcWrittenStrips(const KXC_TRIGROUP* group, int32_t listType);

// Meshsets in meshset order: subobjects in list order, their groups in order.
std::vector<const KXC_TRIGROUP*> kxcMeshsetsInOrder(const KXC_OBJECT* object);
// Indices of a strip; one without its index list counts as empty.
int32_t kxcStripLength(const KXC_STRIP& strip);
// Primitive type of a meshset's first strip, 0 without strips.
int32_t kxcFirstStripType(const KXC_TRIGROUP* group);

// Element of an attribute array, or a zero value for an index outside it.
template <class T>
T kxcArrayAt(const KXC_ARRAY<T>& a, int32_t i) {
    return i >= 0 && i < a.count ? a.items[i] : T{};
}
