// Subobjects, triangle groups and meshsets: grouping of the triangles by
// kind, node, material and skinning, the matrix palette split, the per-group
// vertex data, bounding volumes, ordering and the sub-picture lists.
#pragma once

#include <cstdint>

#include "kxc_records.h"

// Subobject key bits.
inline constexpr uint32_t ZQC_KEY_RIGID = 0x100;
inline constexpr uint32_t ZQC_KEY_PLIABLE = 0x200;
inline constexpr uint32_t ZQC_KEY_SKINNING = 0x300;
inline constexpr uint32_t ZQC_KEY_OPAQUE = 1;
inline constexpr uint32_t ZQC_KEY_TRANSLUCENT = 2;
inline constexpr uint32_t ZQC_KEY_PUNCHTHROUGH = 4;

// Meshset attribute flags.
inline constexpr uint32_t ZQC_MESH_NORMALS = 0x1;
inline constexpr uint32_t ZQC_MESH_TANGENTS = 0x2;
inline constexpr uint32_t ZQC_MESH_BINORMALS = 0x4;
inline constexpr uint32_t ZQC_MESH_DIFFUSE = 0x8;
inline constexpr uint32_t ZQC_MESH_SPECULAR = 0x10;
inline constexpr uint32_t ZQC_MESH_OBJECT_NORMAL_MAP = 0x20;
inline constexpr uint32_t ZQC_MESH_REVERSE_X = 0x40;

// The number of triangle groups (meshsets) of the object's subobjects, kept
// in the second working word (the first travels with separated objects).
inline int32_t& zqcMeshsetCount(KXC_OBJECT* object) { return object->work[1]; }

// The matrix list of a triangle (matrixCount entries).
inline int32_t* zqcTriangleMatrices(KXC_TRIANGLE* t) { return t->matrices ? t->matrices : t->inlineMatrices; }

// "rgd_op" and so on, in a buffer that the next call overwrites.
const char* zqcGetSubObjectTypeName(uint32_t key);
int32_t zqcGetWeightsPerVertex(int32_t weightCount, const KXRConvertOptions* options);

// ---- sorted node index lists ---------------------------------------------------------

int32_t zqcUnionSize(const int32_t* a, int32_t aCount, const int32_t* b, int32_t bCount);
// Merges `b` into `a` in place; `a` has room for `unionSize` entries.
void zqcMergeSets(int32_t* a, int32_t aCount, const int32_t* b, int32_t bCount, int32_t unionSize);
// True when every entry of `b` is in `a`.
bool zqcIsSubset(const int32_t* a, int32_t aCount, const int32_t* b, int32_t bCount);

// ---- triangles -------------------------------------------------------------------------

// UV set count, weight count and matrix list of one triangle of `mesh`. 0 or 201.
int zqcSetTriangleMatrices(KXC_TRIANGLE* t, const KXC_MESH* mesh);
int zqcSetModelTriangleMatrices(KXC_OBJECT* object);
uint32_t zqcGetSubObjectKey(const KXC_MESHMODEL* model, const KXC_MATERIAL* material, const KXC_TRIANGLE* t,
                            const KXRConvertOptions* options);

// ---- grouping and meshsets ---------------------------------------------------------------

int zqcBuildMeshsets(KXC_OBJECT* object, const KXRConvertOptions* options);
int zqcCountMeshsetTriangles(KXC_OBJECT* object, const KXRConvertOptions* options);
// Splits `group` (inside `sub`) until every part's palette fits `maxMatrices`,
// or only single over-large triangles are left. 0 or 201.
int zqcSplitTriGroup(KXC_SUBOBJECT* sub, KXC_TRIGROUP* group, int32_t maxMatrices);
// Splits `group` until no part's triangles use more than `maxVertices`
// vertices; the parts follow it as "<name>__<k>", numbered past any name its
// subobject already holds. 0 or 201.
int zqcSplitTriGroupVertices(KXC_SUBOBJECT* sub, KXC_TRIGROUP* group, int32_t maxVertices);
int zqcCreateMeshset(KXC_OBJECT* object, KXC_TRIGROUP* group, const KXRConvertOptions* options);
int zqcCreateModelMeshsets(KXC_OBJECT* object, const KXRConvertOptions* options);

// ---- after the meshsets ------------------------------------------------------------------

int zqcRemoveDegenerateTriangles(KXC_OBJECT* object);
int zqcSortAllTriGroups(KXC_OBJECT* object);
int zqcSortSubObjects(KXC_LIST<KXC_SUBOBJECT>* subObjects);
int zqcBuildSubPictureLists(KXC_OBJECT* object);

// ---- bounding volumes --------------------------------------------------------------------

int zqcComputeMeshsetBounds(KXC_OBJECT* object, const KXRConvertOptions* options);
int zqcComputeNodeBounds(KXC_OBJECT* object);
int zqcComputeModelBounds(KXC_OBJECT* object);
int zqcComputeObjectBounds(KXC_OBJECT* object);

// ---- UV sets and double-sided polygons ---------------------------------------------------

int zqcBuildUvTables(KXC_OBJECT* object);
int zqcDuplicateDoubleSided(KXC_OBJECT* object);
