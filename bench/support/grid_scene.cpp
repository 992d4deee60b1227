/*
 * Builds a flat grid mesh as a scene, from the smallest items up. The material and its cluster
 * come first, because each polygon stores the cluster's id. BuildGridScene then cuts the rows into
 * bands, has MakeBand turn each into a model, and hangs the models on a chain of nodes below the
 * root. Make and Link end the process when the library refuses a handle, so no error travels back
 * to the caller.
 */
#include "grid_scene.h"

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace kxbench {
namespace {

ZQR_HANDLE Make(int32_t type, int32_t count = 1) {
    ZQR_HANDLE h;
    if (zqCreateHandle(&h, count, type) != ZQR_SUCCESS) {
        std::fprintf(stderr, "cannot create %d items of type 0x%x\n", count, type);
        std::exit(1);
    }
    return h;
}

// Writes to element 0 of the owner, so it serves owners created with a count of one. MakeBand
// calls zqSetHandle itself where the element index varies.
void Link(ZQR_HANDLE* owner, uint32_t member, ZQR_HANDLE* item) {
    if (zqSetHandle(owner, 0, member, item) != ZQR_SUCCESS) {
        std::fprintf(stderr, "cannot link member 0x%x\n", member);
        std::exit(1);
    }
}

// One band of rows of the grid as a model of its own.
ZQR_HANDLE MakeBand(int32_t quads, int32_t firstRow, int32_t rows, int32_t clusterId) {
    // A band of R rows of quads needs R + 1 lines of points. With 708 quads and 91 rows that is
    // 709 * 92 = 65,228 points.
    const int32_t side = quads + 1, points = side * (rows + 1);
    ZQR_HANDLE model = Make(ZQM_MODEL);
    ZQR_HANDLE vertices = Make(ZQM_VERTEX, points), normals = Make(ZQM_VECTOR3, points), uvs = Make(ZQM_UV, points);
    const size_t n = static_cast<size_t>(points);
    std::vector<int32_t> vertexIds(n), normalIds(n), uvIds(n);
    for (int32_t i = 0; i < points; ++i) {
        // firstRow shifts the band to its place in the whole grid, so its last line of points
        // falls exactly on the next band's first line.
        const float x = float(i % side) * 0.25f, z = float(firstRow + i / side) * 0.25f;
        zqSetValueFloatX3(&vertices, i, ZQM_POSITION, x, 0.0f, z);
        zqSetValueFloatX3(&normals, i, ZQM_VALUE, 0.0f, 1.0f, 0.0f);
        zqSetValueFloatX2(&uvs, i, ZQM_VALUE, x / 16.0f, z / 16.0f);
        // Corners name their vertex, normal and UV by library id, not by position in the array, so
        // the ids are read back here for the polygon loop.
        zqGetValueSint32(&vertices, i, ZQM_ID, &vertexIds[size_t(i)]);
        zqGetValueSint32(&normals, i, ZQM_ID, &normalIds[size_t(i)]);
        zqGetValueSint32(&uvs, i, ZQM_ID, &uvIds[size_t(i)]);
    }

    ZQR_HANDLE polygons = Make(ZQM_POLYGON, quads * rows * 2);
    for (int32_t y = 0; y < rows; ++y) {
        for (int32_t x = 0; x < quads; ++x) {
            const int32_t v = y * side + x;
            // For v = 0 and side = 709 these are (0, 709, 1) and (1, 709, 710). Both wind so that
            // the face points along +Y, like the normals set above.
            const int32_t corners[2][3] = {{v, v + side, v + 1}, {v + 1, v + side, v + side + 1}};
            for (int32_t t = 0; t < 2; ++t) {
                const int32_t p = (y * quads + x) * 2 + t;
                zqSetValueSint32(&polygons, p, ZQM_MATERIALCLUSTER, clusterId);
                ZQR_HANDLE corner = Make(ZQM_POLYVTX, 3);
                for (int32_t k = 0; k < 3; ++k) {
                    const size_t g = size_t(corners[t][k]);
                    zqSetValueSint32(&corner, k, ZQM_VERTEX, vertexIds[g]);
                    zqSetValueSint32(&corner, k, ZQM_NORMAL, normalIds[g]);
                    ZQR_HANDLE layer = Make(ZQM_UVLAYER);
                    zqSetValueSint32(&layer, 0, ZQM_UV, uvIds[g]);
                    if (zqSetHandle(&corner, k, ZQM_UVLAYER, &layer) != ZQR_SUCCESS) std::exit(1);
                }
                if (zqSetHandle(&polygons, p, ZQM_POLYVTX, &corner) != ZQR_SUCCESS) std::exit(1);
            }
        }
    }
    Link(&model, ZQM_POLYGON, &polygons);
    Link(&model, ZQM_VERTEX, &vertices);
    Link(&model, ZQM_NORMAL, &normals);
    Link(&model, ZQM_UV, &uvs);
    return model;
}

}  // namespace

void BuildGridScene(ZQR_HANDLE* scene, int32_t quads) {
    *scene = Make(ZQM_SCENE);
    zqSetString(scene, 0, ZQM_NAME, "grid");
    ZQR_HANDLE object = Make(ZQM_OBJECT), root = Make(ZQM_NODE);
    zqSetString(&object, 0, ZQM_NAME, "grid");
    zqSetString(&root, 0, ZQM_NAME, "grid");

    ZQR_HANDLE materials = Make(ZQM_MATERIAL);
    zqSetString(&materials, 0, ZQM_NAME, "ground");
    ZQR_HANDLE clusters = Make(ZQM_MATERIALCLUSTER);
    int32_t materialId = 0, clusterId = 0;
    zqGetValueSint32(&materials, 0, ZQM_ID, &materialId);
    zqSetValueSint32(&clusters, 0, ZQM_MATERIAL, materialId);
    zqGetValueSint32(&clusters, 0, ZQM_ID, &clusterId);

    ZQR_HANDLE previous{};
    const int32_t side = quads + 1;
    // One line less than fits, since R rows take R + 1 lines: 65536 / 709 is 92, so 91 rows. The
    // floor of 1 keeps the loop below advancing. CountsOf repeats this formula, so both must
    // change together.
    const int32_t bandRows = std::max(1, kMaxBandVertices / side - 1);
    for (int32_t row = 0, band = 0; row < quads; row += bandRows, ++band) {
        const int32_t rows = std::min(bandRows, quads - row);
        ZQR_HANDLE node = Make(ZQM_NODE);
        const std::string name = "band" + std::to_string(band);
        zqSetString(&node, 0, ZQM_NAME, name.c_str());
        ZQR_HANDLE model = MakeBand(quads, row, rows, clusterId);
        zqSetValueSint32(&node, 0, ZQM_ITEMTYPE, ZQM_MODEL);
        Link(&node, ZQM_ITEM, &model);
        // The first band becomes the root's child and each later one the sibling of the band
        // before it, so previous is not read until band 1.
        Link(band == 0 ? &root : &previous, band == 0 ? ZQM_CHILD : ZQM_SIBLING, &node);
        previous = node;
    }
    Link(&object, ZQM_NODE, &root);
    Link(&object, ZQM_MATERIAL, &materials);
    Link(&object, ZQM_MATERIALCLUSTER, &clusters);
    Link(scene, ZQM_OBJECT, &object);
}

}  // namespace kxbench
