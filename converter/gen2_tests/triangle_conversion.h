// What the two scene generations' test programs share: the textured triangle
// scene with vertex colours and a node motion, described once, and one
// conversion with the DirectX Generation 2.0 defaults. Each program builds
// the scene in its own generation's shape.
#pragma once

#include <cstdint>
#include <cstdio>

#include "driver/zqc_target.h"
#include "kxr.h"
#include "zqc.h"
#include "zqr_common.h"

namespace triangle {

inline constexpr float kPositions[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
inline constexpr float kColours[3][4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 0.5f}};
// The root's X translation: frame, value.
inline constexpr float kKeys[3][2] = {{0, 0}, {5, 2}, {10, 0}};
inline constexpr float kStart = 0, kEnd = 10, kRate = 30;

// A list of n elements of the type whose IDs are 0 .. n - 1.
inline ZQR_HANDLE Numbered(int32_t type, int32_t n) {
    ZQR_HANDLE h;
    zqInitHandle(&h, type);
    zqCreateHandle(&h, n, type);
    for (int32_t i = 0; i < n; ++i) zqSetValueSint32(&h, i, ZQM_ID, i);
    return h;
}

inline ZQR_HANDLE Make(int32_t type, int32_t n = 1) {
    ZQR_HANDLE h;
    zqInitHandle(&h, type);
    zqCreateHandle(&h, n, type);
    return h;
}

inline int32_t IdOf(ZQR_HANDLE* list, int32_t index = 0) {
    int32_t id = -1;
    zqGetValueSint32(list, index, ZQM_ID, &id);
    return id;
}

inline ZQR_HANDLE TranslationKeys() {
    ZQR_HANDLE keys = Make(ZQM_FLOATKEY, 3);
    for (int32_t k = 0; k < 3; ++k) {
        zqSetValueFloat(&keys, k, ZQM_FRAME, kKeys[k][0]);
        zqSetValueFloat(&keys, k, ZQM_KEY, kKeys[k][1]);
    }
    return keys;
}

// Parts both shapes build alike: scene, object "tri", root node, the material
// "mat" textured with "wood.tga", a cluster using it with vertex colours, and
// the model's vertices, normal and polygon. The caller adds colours, UVs,
// corners' layers, the frame range and the motion.
struct Parts {
    ZQR_HANDLE scene, object, root, model, polygons, corners, vertices, normals;
};

inline Parts CommonParts() {
    Parts p{Make(ZQM_SCENE), Make(ZQM_OBJECT), Make(ZQM_NODE), Make(ZQM_MODEL), {}, {}, {}, {}};
    zqSetString(&p.scene, 0, ZQM_NAME, "host");
    zqSetString(&p.object, 0, ZQM_NAME, "tri");
    zqSetString(&p.root, 0, ZQM_NAME, "root");
    zqSetHandle(&p.object, 0, ZQM_NODE, &p.root);
    zqSetHandle(&p.scene, 0, ZQM_OBJECT, &p.object);

    ZQR_HANDLE materials = Make(ZQM_MATERIAL), pictures = Make(ZQM_PICTURE), textures = Make(ZQM_TEXTURE);
    zqSetString(&materials, 0, ZQM_NAME, "mat");
    zqSetString(&pictures, 0, ZQM_FILENAME, "wood.tga");
    zqSetValueSint32(&pictures, 0, ZQM_WIDTH, 64);
    zqSetValueSint32(&pictures, 0, ZQM_HEIGHT, 64);
    zqSetHandle(&p.object, 0, ZQM_PICTURE, &pictures);
    zqSetValueSint32(&textures, 0, ZQM_PICTURE, IdOf(&pictures));
    zqSetHandle(&materials, 0, ZQM_TEXTURE, &textures);
    zqSetHandle(&p.object, 0, ZQM_MATERIAL, &materials);
    ZQR_HANDLE clusters = Make(ZQM_MATERIALCLUSTER);
    zqSetValueSint32(&clusters, 0, ZQM_MATERIAL, IdOf(&materials));
    zqSetValueSint32(&clusters, 0, ZQM_VERTEXCOLOR, 1);
    zqSetHandle(&p.object, 0, ZQM_MATERIALCLUSTER, &clusters);

    p.vertices = Numbered(ZQM_VERTEX, 3);
    for (int32_t v = 0; v < 3; ++v) zqSetFloatX(&p.vertices, v, ZQM_POSITION, kPositions[v]);
    p.normals = Numbered(ZQM_VECTOR3, 1);
    const float up[3] = {0, 0, 1};
    zqSetFloatX(&p.normals, 0, ZQM_VALUE, up);
    zqSetHandle(&p.model, 0, ZQM_VERTEX, &p.vertices);
    zqSetHandle(&p.model, 0, ZQM_NORMAL, &p.normals);
    p.polygons = Make(ZQM_POLYGON);
    zqSetValueSint32(&p.polygons, 0, ZQM_MATERIALCLUSTER, IdOf(&clusters));
    p.corners = Make(ZQM_POLYVTX, 3);
    for (int32_t k = 0; k < 3; ++k) {
        zqSetValueSint32(&p.corners, k, ZQM_VERTEX, IdOf(&p.vertices, k));
        zqSetValueSint32(&p.corners, k, ZQM_NORMAL, IdOf(&p.normals));
    }
    zqSetHandle(&p.root, 0, ZQM_ITEM, &p.model);
    return p;
}

// The polygon goes in last: its corners are complete by then.
inline void Finish(Parts* p) {
    zqSetHandle(&p->polygons, 0, ZQM_POLYVTX, &p->corners);
    zqSetHandle(&p->model, 0, ZQM_POLYGON, &p->polygons);
}

// Converts the scene into the folder; the converter's result.
inline int Convert(ZQR_HANDLE scene, const char* folder) {
    zqcSelectTarget(ZQC_TARGET_DXG20);
    kxcSetCreatorText("");
    KXRConvertOptions options{};
    kxrSetDefaultDirectXG20ConvertOptions(&options);
    options.outputFileType = 3;  // binary, C source and dump
    options.outputNodeMotion = 1;
    options.outputVtxColor = 1;
    std::snprintf(options.outputDirName, sizeof options.outputDirName, "%s", folder);
    return zqcConvertScene(scene, &options);
}

}  // namespace triangle
