// What the GameCube vertex, primitive and morph writers ask of a vertex list.
#pragma once

#include <cstdint>
#include <string>

#include "kxc_records.h"
#include "kxr_records.h"

struct KXWriter;

namespace kxgc {

inline bool HasPositions(const KXC_MESH* l) { return l->positions.count > 0; }
inline bool HasNormals(const KXC_MESH* l) { return (l->attributeFlags & 0x1) && l->normals.count > 0; }
inline bool HasBinormals(const KXC_MESH* l) { return (l->attributeFlags & 0x4) && l->binormals.count > 0; }
inline bool HasTangentSpace(const KXC_MESH* l) {
    return (l->attributeFlags & 0x2) && l->tangents.count > 0 && HasBinormals(l);
}
inline bool HasColors(const KXC_MESH* l) { return (l->attributeFlags & 0x8) && l->diffuse.count > 0; }
inline bool WritesColors(const KXC_MESH* l, const KXRConvertOptions* o) {
    return o->outputVtxColor != 0 && HasColors(l);
}
inline bool HasUvs(const KXC_MESH* l) { return l->uvs.count > 0 && l->uvSetCount > 0; }
inline int32_t UvSets(const KXC_MESH* l) { return HasUvs(l) ? (l->uvSetCount > 4 ? 4 : l->uvSetCount) : 0; }
inline bool Skinned(const KXC_MESH* l) { return l->weights.count > 0; }
// Positions stored per vertex rather than per stored position.
inline bool PositionsPerVertex(const KXC_MESH* l) { return Skinned(l) || HasBinormals(l); }
// A list whose vertices have up to two weights keeps them inline; one with
// more needs the variable form with its weight pointers.
bool VariableWeights(const KXC_MESH* l);

// Three components as one row: floats, or 16-bit (`bytes` false) or 8-bit
// fixed-point values of `bits` fraction bits; the text always shows floats.
void PrintVector(KXWriter* chain, const char* macro, const KXC_FLOAT3& v, int32_t bits, bool bytes);
// "%s %s%s[] =\n{\n" labelled prefix + list name (+ record name).
void ArrayHead(KXWriter* chain, const char* type, const char* prefix, const std::string& list,
               const std::string& record = "");
// A colour channel as its byte: truncated, low 8 bits.
int32_t ColorByte(float channel);

}  // namespace kxgc
