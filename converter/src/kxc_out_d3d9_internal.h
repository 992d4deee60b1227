// Pieces shared by the Direct3D 9 geometry and material writers.
#pragma once

#include <cstdint>
#include <string>

#include "kxc_records.h"

struct KXWriter;

// A colour component as a byte: × 255, truncated toward zero, clamped to 0..255.
int32_t kxcColorByte(float component);
// One "RGBA8888" line: binary an ARGB word, C source R, G, B, A.
void kxcOutputColorLineDX(KXWriter* chain, const KXC_COLOR& color);

// Element of an attribute array, or a zero value for an index outside it.
template <class T>
T kxcArrayAt(const KXC_ARRAY<T>& a, int32_t i) {
    return i >= 0 && i < a.count ? a.items[i] : T{};
}

// One row of a pointer list: `row`( `typeField`( `typeName` ),
// `listField`( `prefix` + `name` ) ); the binary holds `typeValue` and the pointer.
void kxcOutputTypedPointerRow(KXWriter* chain, const char* row, const char* typeField, const char* typeName,
                              int32_t typeValue, const char* listField, const char* prefix, const std::string& name);

// The end of a vertex descriptor row: the blend count, the bone matrix list
// pointer ("kxbonematrixlist_" + `matrixList`, NULL when empty), the three
// header words the runtime fills in, and the row's close.
void kxcOutputVertexDescEnd(KXWriter* chain, int32_t blendCount, const std::string& matrixList);

// One "kxmorphtgtptr_" array per morph target of the object, in index order:
// per vertex list its record's descriptor, or the null type and NULL.
void kxcOutputMorphTargetPointers(KXWriter* chain, const KXC_OBJECT* object, bool direct3d);
