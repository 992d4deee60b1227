// Vertex weights: bone limit, smallest weight, self weights, matrices per triangle.
#pragma once

#include <cstdint>

#include "kxc_records.h"

int zqcPrepareVertexWeights(KXC_OBJECT* object, const KXRConvertOptions* options);
// The limit of bones per vertex that the options allow; negative: no limit.
int32_t zqcBoneLimit(const KXRConvertOptions* options);
bool zqcCompareWeightsDescending(const KXC_WEIGHT& a, const KXC_WEIGHT& b);
void zqcNormalizeWeights(int32_t count, KXC_WEIGHT* run);
void zqcLimitBoneCount(KXC_WEIGHT* run, int32_t limit, int32_t* count);
void zqcDropSmallWeights(KXC_WEIGHT* run, int32_t* count, float minimum);
int zqcAddSelfWeight(KXC_MESH* mesh, int32_t node);
// `vertices` are the triangle's three polygon vertex indices; `maxMatrices`
// the matrices a meshset may hold. True when a weight was taken away.
bool zqcLimitTriangleMatrices(KXC_MESH* mesh, const int32_t vertices[3], int32_t maxMatrices);
