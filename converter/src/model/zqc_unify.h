// Vertex lists: meshsets that may share one vertex list are appended to the
// list's first meshset; the common vertex format turns every meshset into one
// vertex per position.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kxc_records.h"

// Values of `uniteVertexList` and `commonVtxUniteVertexList`.
inline constexpr int32_t ZQC_UNITE_OBJECT = 0;
inline constexpr int32_t ZQC_UNITE_SUBOBJECT = 1;
inline constexpr int32_t ZQC_UNITE_MESHSET = 2;
inline constexpr int32_t ZQC_UNITE_NODE = 3;

// What `zqcUniteCommonVertices` makes common per position.
inline constexpr uint32_t ZQC_COMMON_POSITIONS = 0x1;
inline constexpr uint32_t ZQC_COMMON_NORMALS = 0x2;
inline constexpr uint32_t ZQC_COMMON_WEIGHTS = 0x4;

// The unite mode the options ask for.
int32_t zqcGetUniteMode(const KXRConvertOptions* options);

// Appends meshsets to earlier compatible ones, raises the triangle indices of
// their groups and frees the meshsets that were appended. 0 or 201.
int zqcUniteVertexLists(KXC_OBJECT* object, const KXRConvertOptions* options);

// Whether `meshset` may be appended to the list that `listStart` begins.
bool zqcCanUniteMeshsets(const KXC_MESH* meshset, const KXC_MESH* listStart, const KXC_OBJECT* object,
                         const KXRConvertOptions* options);

// Appends the vertex data of `meshset` to `listStart`. 0 or 201.
int zqcAppendMeshset(KXC_MESH* listStart, KXC_MESH* meshset);

// Appends `addedCount` elements of `elementSize` bytes to an array of `count`
// elements that has room for `*capacity`; grows it geometrically. Returns the
// (possibly moved) array, or null with 201 reported (the array is unchanged).
void* zqcAppendVertexArray(void* array, int32_t count, int32_t* capacity, const void* added, int32_t addedCount,
                           size_t elementSize);

void zqcNumberVertexLists(KXC_OBJECT* object);
void zqcLinkTriGroupVertexLists(KXC_OBJECT* object);

// With the common vertex format: refuses tangent-space meshsets (300) and
// unites the vertices of each position. 0, 201 or 300.
int zqcCheckCommonVertexFormat(KXC_OBJECT* object, const KXRConvertOptions* options);

// One vertex of a meshset while its positions are made common.
struct KXC_COMMONVERTEX {
    int32_t position, normal, weightCount, firstWeight, vertex;
};

// `work` holds at least max(vertex count, position count) records and
// `vertexMap` one entry per vertex. 0 or 201.
int zqcUniteCommonVertices(KXC_MESH* meshset, uint32_t mode, KXC_COMMONVERTEX* work, int32_t* vertexMap,
                           bool keepVertexIndex);
