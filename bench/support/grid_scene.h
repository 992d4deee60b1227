// The big-scene benchmark mesh: a grid of quads split in two triangles each,
// one vertex per grid point with position, normal and UV, every corner naming
// its vertex, normal and UV (through a one-element UV layer), one material.
// The grid is cut in bands of rows, each a model of its own at a node of its
// own, so no meshset exceeds the 65,536-vertex limit; the rows where two
// bands meet have their vertices twice.
#pragma once

#include <cstdint>

#include "zqr.h"

namespace kxbench {

inline constexpr int32_t kGridQuads = 708;  // 708 x 708 quads: 1,002,528 triangles
inline constexpr int32_t kMaxBandVertices = 65536;

struct GridCounts {
    int64_t vertices, triangles;
};

constexpr GridCounts CountsOf(int32_t quads) {
    const int32_t side = quads + 1;
    const int32_t bandRows = kMaxBandVertices / side - 1 > 1 ? kMaxBandVertices / side - 1 : 1;
    const int32_t bands = (quads + bandRows - 1) / bandRows;
    return {int64_t(side) * (quads + bands), int64_t(quads) * quads * 2};
}

// Builds the scene (scene, object, node "grid" with one child per band,
// material, cluster) into *scene. Exits with a message when the library
// refuses an item.
void BuildGridScene(ZQR_HANDLE* scene, int32_t quads = kGridQuads);

}  // namespace kxbench
