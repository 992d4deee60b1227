// The generated scene of the 0.90 benchmarks, built through Zqr0_90.so's
// exports as a host builds it: one model of `vertices` vertices and
// `polygons` triangles, `materials` materials, `siblings` sibling nodes
// below the top node, optionally motion keys and camera changes.
#pragma once

#include "zqr090.h"

namespace bench {

struct Zqr090Calls {
    zqr090_zqCreateHandle_t create = nullptr;
    zqr090_zqSetValueDataHandle_t setLink = nullptr;
    zqr090_zqSetValueSint32_t setInt = nullptr;
    zqr090_zqSetValueFloatX3_t setFloat3 = nullptr;
    // Needed only for motions.
    zqr090_zqSetValueSint32X3_t setInt3 = nullptr;
    zqr090_zqSetValueDataHandleX3_t setLink3 = nullptr;
    zqr090_zqSetValueFloat_t setFloat = nullptr;
};

struct Scene090Shape {
    int vertices = 100000, polygons = 100000, materials = 5000, siblings = 10000;
    bool materialIds = false;  // IDs on materials, each polygon using one
    int movingNodes = 0;       // first siblings with translation keys on x and z
    int keysPerAxis = 5;
    int cameraChanges = 0;     // ItemIDKeys of the scene
};

namespace detail {
// A motion whose translation has keys on x and z.
inline void Move(const Zqr090Calls& g, ZQR090_HANDLE* node, int n, int keys) {
    ZQR090_HANDLE motion, axes[3] = {};
    g.create(&motion, 1, 0x20000);
    for (int axis : {0, 2}) {
        g.create(&axes[axis], keys, 0x100000);
        for (int k = 0; k < keys; ++k) {
            g.setFloat(&axes[axis], k, 0x100001, float(10 * k));
            g.setFloat(&axes[axis], k, 0x100002, 0.5f * float(n % 100 + k + axis));
        }
    }
    g.setLink3(&motion, 0, 0x20003, axes);
    g.setInt3(&motion, 0, 0x20001, 0x100000, 0x100000, 0x100000);
    g.setInt3(&motion, 0, 0x20002, keys, 0, keys);
    g.setLink(node, 0, 0x3017, &motion);
}
}  // namespace detail

inline void BuildScene090(const Zqr090Calls& g, const Scene090Shape& s, ZQR090_HANDLE* scene) {
    ZQR090_HANDLE object, top, model, vertices, polygons, materials;
    g.create(scene, 1, 0x1000);
    g.create(&object, 1, 0x2000);
    g.create(&top, 1, 0x3000);
    g.create(&model, 1, 0x4000);
    g.create(&vertices, s.vertices, 0x10000);
    for (int i = 0; i < s.vertices; ++i) {
        g.setInt(&vertices, i, 0x10001, i);
        g.setFloat3(&vertices, i, 0x10002, 0.25f * float(i % 300), 0.5f, 0.25f * float(i / 300));
    }
    g.create(&polygons, s.polygons, 0x6000);
    for (int p = 0; p < s.polygons; ++p) {
        ZQR090_HANDLE corners;
        g.create(&corners, 3, 0x7000);
        for (int k = 0; k < 3; ++k) g.setInt(&corners, k, 0x7001, (p + k) % s.vertices);
        g.setInt(&polygons, p, 0x6001, p);
        if (s.materialIds) g.setInt(&polygons, p, 0x6006, p % s.materials);
        g.setLink(&polygons, p, 0x6003, &corners);
    }
    g.create(&materials, s.materials, 0x12000);
    for (int m = 0; m < s.materials; ++m) {
        if (s.materialIds) g.setInt(&materials, m, 0x12001, m);
        g.setFloat3(&materials, m, 0x12007, 0.5f, 0.25f, float(m) / float(s.materials));
    }
    g.setLink(&model, 0, 0x4003, &polygons);
    g.setLink(&model, 0, 0x4005, &vertices);
    g.setLink(&model, 0, 0x4007, &materials);
    g.setLink(&top, 0, 0x3006, &model);
    ZQR090_HANDLE previous{};
    for (int n = 0; n < s.siblings; ++n) {
        ZQR090_HANDLE node;
        g.create(&node, 1, 0x3000);
        g.setInt(&node, 0, 0x3001, n + 1);
        if (n < s.movingNodes) detail::Move(g, &node, n, s.keysPerAxis);
        g.setLink(n ? &previous : &top, 0, n ? 0x3015 : 0x3014, &node);
        previous = node;
    }
    g.setLink(&object, 0, 0x200B, &top);
    g.setLink(scene, 0, 0x1007, &object);
    if (s.cameraChanges > 0) {
        ZQR090_HANDLE changes;
        g.create(&changes, s.cameraChanges, 0x104000);
        for (int k = 0; k < s.cameraChanges; ++k) {
            g.setFloat(&changes, k, 0x104001, float(k));
            g.setInt(&changes, k, 0x104002, k % 7);
            g.setInt(&changes, k, 0x104003, k % 11);
        }
        g.setLink(scene, 0, 0x100B, &changes);
        g.setInt(scene, 0, 0x100A, s.cameraChanges);
    }
}

}  // namespace bench
