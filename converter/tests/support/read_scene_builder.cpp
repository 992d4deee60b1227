/*
 * Builds test scenes as trees of library handles, from single nodes up to complete scenes.
 * Ownership links such as object to root node go in with zqSetHandle, while cross references such
 * as polygon corner to vertex are stored as integer IDs read back with IdOf. A list that others
 * refer to must therefore exist, with its final IDs, before the referring list is filled. The
 * scene functions start from MakeScene and keep adding to handles that are already linked.
 */
#include <string>

#include "support/read_scene_builder.h"

namespace readtest {

// Takes the type first so that the count can default to 1; the library call wants them the other
// way round.
ZQR_HANDLE Make(int32_t itemType, int32_t count) {
    ZQR_HANDLE h{};
    zqCreateHandle(&h, count, itemType);
    return h;
}

// The result stays -1 if the library writes no ID, so a failed lookup does not pass as element 0.
int32_t IdOf(ZQR_HANDLE* list, int32_t index) {
    int32_t id = -1;
    zqGetValueSint32(list, index, ZQM_ID, &id);
    return id;
}

// Links the new node before returning it. Callers go on setting items, motions and children
// through the returned handle, so it must keep referring to the linked node.
ZQR_HANDLE AddNode(ZQR_HANDLE* parent, const char* name) {
    ZQR_HANDLE node = Make(ZQM_NODE);
    if (name) zqSetString(&node, 0, ZQM_NAME, name);
    ZQR_HANDLE child{};
    zqGetHandle(parent, 0, ZQM_CHILD, &child);
    // A parent links only to its first child; later ones hang in a chain of siblings. In DemoScene
    // "body" becomes the child of the root, "bone" the sibling of "body" and "skin" the sibling of
    // "bone".
    if (!zqIsValidHandle(&child)) {
        zqSetHandle(parent, 0, ZQM_CHILD, &node);
        return node;
    }
    for (ZQR_HANDLE next{};; child = next) {
        // Cleared before each query, so that a handle left from the previous step cannot pass the
        // validity check when there is no further sibling.
        next = ZQR_HANDLE{};
        zqGetHandle(&child, 0, ZQM_SIBLING, &next);
        if (!zqIsValidHandle(&next)) break;
    }
    zqSetHandle(&child, 0, ZQM_SIBLING, &node);
    return node;
}

// A null name leaves that name unset. The object and root are linked here while still nearly
// empty, and callers fill them afterwards through the returned parts.
SceneParts MakeScene(const char* objectName, const char* rootName) {
    SceneParts p{Make(ZQM_SCENE), Make(ZQM_OBJECT), Make(ZQM_NODE)};
    if (objectName) zqSetString(&p.object, 0, ZQM_NAME, objectName);
    if (rootName) zqSetString(&p.root, 0, ZQM_NAME, rootName);
    zqSetHandle(&p.object, 0, ZQM_NODE, &p.root);
    zqSetHandle(&p.scene, 0, ZQM_OBJECT, &p.object);
    return p;
}

// Visits direct children only: the child link once, then sibling links. In DemoScene the tip under
// "bone" is not listed.
std::vector<std::string> ChildNames(ZQR_HANDLE* root) {
    std::vector<std::string> names;
    ZQR_HANDLE node{};
    zqGetHandle(root, 0, ZQM_CHILD, &node);
    // The limit of 100 names ends the walk even if a wrongly linked sibling chain runs in a
    // circle.
    while (zqIsValidHandle(&node) && names.size() < 100) {
        // Starts as an empty string for each node, so a node without a name cannot repeat the name
        // of the one before it.
        char buffer[256] = "";
        zqGetString2(&node, 0, ZQM_NAME, buffer, sizeof buffer);
        names.push_back(buffer);
        ZQR_HANDLE next{};
        zqGetHandle(&node, 0, ZQM_SIBLING, &next);
        node = next;
    }
    return names;
}

// Pair i becomes element i, with no sorting, so the caller gives the keys in frame order.
ZQR_HANDLE FloatKeys(const std::vector<std::pair<float, float>>& keys, int32_t type) {
    ZQR_HANDLE list = Make(type, int32_t(keys.size()));
    for (size_t i = 0; i < keys.size(); ++i) {
        zqSetValueFloat(&list, int32_t(i), ZQM_FRAME, keys[i].first);
        zqSetValueFloat(&list, int32_t(i), ZQM_KEY, keys[i].second);
    }
    return list;
}

// The polygons hold positions in the vertex list, which are turned into IDs here, so the vertices
// need their final IDs before the call. `normals` must not be empty when there are polygons,
// because its size is used as a divisor.
ZQR_HANDLE Model(ZQR_HANDLE* vertices, const std::vector<std::vector<int32_t>>& polygons,
                 const std::vector<std::array<float, 3>>& normals, int32_t clusterId) {
    ZQR_HANDLE model = Make(ZQM_MODEL);
    ZQR_HANDLE normalList = Make(ZQM_VECTOR3, int32_t(normals.size()));
    for (size_t i = 0; i < normals.size(); ++i)
        zqSetValueFloatX3(&normalList, int32_t(i), ZQM_VALUE, normals[i][0], normals[i][1], normals[i][2]);
    ZQR_HANDLE uvs = Make(ZQM_UV, 4);
    // Corner k takes entry k % 4: a quad covers the whole unit square, a triangle uses (0,0),
    // (1,0) and (1,1).
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) zqSetValueFloatX2(&uvs, i, ZQM_VALUE, corners[i][0], corners[i][1]);
    zqSetHandle(&model, 0, ZQM_VERTEX, vertices);
    zqSetHandle(&model, 0, ZQM_NORMAL, &normalList);
    zqSetHandle(&model, 0, ZQM_UV, &uvs);
    ZQR_HANDLE list = Make(ZQM_POLYGON, int32_t(polygons.size()));
    for (size_t p = 0; p < polygons.size(); ++p) {
        zqSetValueSint32(&list, int32_t(p), ZQM_MATERIALCLUSTER, clusterId);
        const int32_t n = int32_t(polygons[p].size());
        ZQR_HANDLE cornerList = Make(ZQM_POLYVTX, n);
        for (int32_t k = 0; k < n; ++k) {
            zqSetValueSint32(&cornerList, k, ZQM_VERTEX, IdOf(vertices, polygons[p][size_t(k)]));
            // All corners of a polygon share one normal. The six cube faces take normals 0 to 5 in
            // turn, while both skin triangles take normal 0, since 0 % 1 and 1 % 1 are 0.
            zqSetValueSint32(&cornerList, k, ZQM_NORMAL, IdOf(&normalList, int32_t(p % normals.size())));
            ZQR_HANDLE layers = Make(ZQM_UVLAYER, 1);
            zqSetValueSint32(&layers, 0, ZQM_UV, IdOf(&uvs, k % 4));
            zqSetHandle(&cornerList, k, ZQM_UVLAYER, &layers);
        }
        zqSetHandle(&list, int32_t(p), ZQM_POLYVTX, &cornerList);
    }
    zqSetHandle(&model, 0, ZQM_POLYGON, &list);
    return model;
}

// Node order matters to readers of the sibling chain: body, bone, skin, cam, lamp. The material
// data comes before the models because their polygons store the cluster's ID.
SceneParts DemoScene(const char* tipName) {
    SceneParts s = MakeScene("cube", "root");
    zqSetString(&s.scene, 0, ZQM_NAME, "demo");
    zqSetValueFloat(&s.scene, 0, ZQM_STARTFRAME, 0);
    zqSetValueFloat(&s.scene, 0, ZQM_ENDFRAME, 10);
    ZQR_HANDLE body = AddNode(&s.root, "body");
    ZQR_HANDLE bone = AddNode(&s.root, "bone");
    ZQR_HANDLE tip = AddNode(&bone, tipName);
    ZQR_HANDLE skin = AddNode(&s.root, "skin");
    zqSetValueFloatX3(&tip, 0, ZQM_TRANSLATION, 0, 1, 0);
    zqSetValueFloatX3(&tip, 0, ZQM_INITTRANSLATION, 0, 1, 0);

    ZQR_HANDLE pictures = Make(ZQM_PICTURE);
    zqSetString(&pictures, 0, ZQM_FILENAME, "wood.tga");
    zqSetValueSint32(&pictures, 0, ZQM_WIDTH, 64);
    zqSetValueSint32(&pictures, 0, ZQM_HEIGHT, 64);
    zqSetHandle(&s.object, 0, ZQM_PICTURE, &pictures);
    ZQR_HANDLE materials = Make(ZQM_MATERIAL);
    zqSetString(&materials, 0, ZQM_NAME, "wood");
    ZQR_HANDLE textures = Make(ZQM_TEXTURE);
    // First link of a chain of IDs: texture to picture, cluster to material, and later polygon to
    // cluster. Each target is created before its ID is read.
    zqSetValueSint32(&textures, 0, ZQM_PICTURE, IdOf(&pictures));
    zqSetHandle(&materials, 0, ZQM_TEXTURE, &textures);
    zqSetHandle(&s.object, 0, ZQM_MATERIAL, &materials);
    ZQR_HANDLE clusters = Make(ZQM_MATERIALCLUSTER);
    zqSetValueSint32(&clusters, 0, ZQM_MATERIAL, IdOf(&materials));
    zqSetHandle(&s.object, 0, ZQM_MATERIALCLUSTER, &clusters);
    const int32_t cluster = IdOf(&clusters);

    ZQR_HANDLE cubeVertices = Make(ZQM_VERTEX, 8);
    // The bits of v choose the signs of x, y and z: v = 5 has bits 0 and 2 set and gives (1, -1,
    // 1).
    for (int v = 0; v < 8; ++v)
        zqSetValueFloatX3(&cubeVertices, v, ZQM_POSITION, v & 1 ? 1.0f : -1.0f, v & 2 ? 1.0f : -1.0f,
                          v & 4 ? 1.0f : -1.0f);
    // The faces come in the order of the normals below them: -z, +z, -y, +y, -x, +x. Their corners
    // run counter-clockwise seen from outside, so winding and normal agree; changing one list
    // means changing the other.
    ZQR_HANDLE cube = Model(&cubeVertices,
                            {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}},
                            {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}}, cluster);
    zqSetHandle(&body, 0, ZQM_ITEM, &cube);

    ZQR_HANDLE skinVertices = Make(ZQM_VERTEX, 4);
    const int32_t boneId = IdOf(&bone), tipId = IdOf(&tip);
    for (int v = 0; v < 4; ++v) {
        zqSetValueFloatX3(&skinVertices, v, ZQM_POSITION, v & 1 ? 0.5f : -0.5f, v & 2 ? 1.0f : 0.0f, 2.0f);
        // The two weights of a vertex add up to 1. Vertices 0 and 1 at y = 0 follow the bone with
        // 0.75, vertices 2 and 3 at y = 1 follow the tip with 0.75.
        ZQR_HANDLE weights = Make(ZQM_WEIGHT, 2);
        zqSetValueSint32(&weights, 0, ZQM_NODE, boneId);
        zqSetValueFloat(&weights, 0, ZQM_WEIGHT, v & 2 ? 0.25f : 0.75f);
        zqSetValueSint32(&weights, 1, ZQM_NODE, tipId);
        zqSetValueFloat(&weights, 1, ZQM_WEIGHT, v & 2 ? 0.75f : 0.25f);
        zqSetHandle(&skinVertices, v, ZQM_WEIGHT, &weights);
    }
    ZQR_HANDLE skinModel = Model(&skinVertices, {{0, 1, 3}, {0, 3, 2}}, {{0, 0, 1}}, cluster);
    zqSetHandle(&skin, 0, ZQM_ITEM, &skinModel);

    ZQR_HANDLE motion = Make(ZQM_MOTION);
    ZQR_HANDLE trs = Make(ZQM_TRSMOTION);
    zqSetHandle(&motion, 0, ZQM_TRSMOTION, &trs);
    // Only x has keys: it goes from 0 to 1 at frame 5 and back to 0 at frame 10. The y and z
    // handles stay empty, as do x and y of the rotation below.
    ZQR_HANDLE tx[3] = {FloatKeys({{0, 0}, {5, 1}, {10, 0}}), {}, {}};
    zqSetValueDataHandleX3(&trs, 0, ZQM_TRANSLATION, tx);
    ZQR_HANDLE rz[3] = {{}, {}, FloatKeys({{0, 0}, {10, 1.5f}})};
    zqSetValueDataHandleX3(&trs, 0, ZQM_ROTATION, rz);
    zqSetHandle(&bone, 0, ZQM_MOTION, &motion);

    ZQR_HANDLE camNode = AddNode(&s.root, "cam");
    ZQR_HANDLE camera = Make(ZQM_CAMERA);
    zqSetValueSint32(&camera, 0, ZQM_TYPE, 1);
    zqSetValueFloat(&camera, 0, ZQM_ANGLE, 0.785398163f);
    zqSetValueFloat(&camera, 0, ZQM_IMAGEASPECT, 1.5f);
    zqSetValueFloatX3(&camNode, 0, ZQM_TRANSLATION, 0, 0, 10);
    zqSetHandle(&camNode, 0, ZQM_ITEM, &camera);

    ZQR_HANDLE lampNode = AddNode(&s.root, "lamp");
    ZQR_HANDLE light = Make(ZQM_LIGHT);
    zqSetValueSint32(&light, 0, ZQM_TYPE, 0);
    zqSetValueFloatX4(&light, 0, ZQM_COLOR, 1, 0.5f, 0.25f, 1);
    zqSetValueFloatX3(&lampNode, 0, ZQM_TRANSLATION, 1, 2, 3);
    zqSetHandle(&lampNode, 0, ZQM_ITEM, &light);
    return s;
}

// Unlike DemoScene it has a material without a texture, and two of its three top nodes share one
// cluster by ID.
SceneParts RobotScene() {
    SceneParts s = MakeScene("robot", "rig__KnSt__");
    ZQR_HANDLE materials = Make(ZQM_MATERIAL);
    zqSetString(&materials, 0, ZQM_NAME, "metal");
    zqSetHandle(&s.object, 0, ZQM_MATERIAL, &materials);
    ZQR_HANDLE clusters = Make(ZQM_MATERIALCLUSTER);
    zqSetValueSint32(&clusters, 0, ZQM_MATERIAL, IdOf(&materials));
    zqSetHandle(&s.object, 0, ZQM_MATERIALCLUSTER, &clusters);
    for (const char* name : {"armL", "spine", "armR"}) {
        ZQR_HANDLE node = AddNode(&s.root, name);
        // Compared as std::string because == on two C strings would compare addresses. The
        // continue leaves "spine" without a model.
        if (std::string(name) == "spine") {
            AddNode(&node, "chest");
            continue;
        }
        ZQR_HANDLE vertices = Make(ZQM_VERTEX, 3);
        // The corners are (0,0,0), (1,0,0) and (0,1,0), counter-clockwise around the +z normal.
        for (int32_t k = 0; k < 3; ++k)
            zqSetValueFloatX3(&vertices, k, ZQM_POSITION, static_cast<float>(k == 1), static_cast<float>(k == 2), 0);
        ZQR_HANDLE model = Model(&vertices, {{0, 1, 2}}, {{0, 0, 1}}, IdOf(&clusters));
        zqSetHandle(&node, 0, ZQM_ITEM, &model);
    }
    return s;
}

// Fills its model directly instead of calling Model, so the corners get no UVs, and hangs it on
// the root node itself.
SceneParts GridScene(int32_t quads) {
    SceneParts s = MakeScene("grid", "root");
    zqSetString(&s.scene, 0, ZQM_NAME, "tiles");
    ZQR_HANDLE materials = Make(ZQM_MATERIAL);
    zqSetString(&materials, 0, ZQM_NAME, "mat");
    zqSetHandle(&s.object, 0, ZQM_MATERIAL, &materials);
    ZQR_HANDLE clusters = Make(ZQM_MATERIALCLUSTER);
    zqSetValueSint32(&clusters, 0, ZQM_MATERIAL, IdOf(&materials));
    zqSetHandle(&s.object, 0, ZQM_MATERIALCLUSTER, &clusters);

    // A row of n quads has n + 1 points: 2 quads a side need 3 x 3 = 9 vertices.
    const int32_t side = quads + 1;
    ZQR_HANDLE model = Make(ZQM_MODEL);
    ZQR_HANDLE vertices = Make(ZQM_VERTEX, side * side);
    for (int32_t v = 0; v < side * side; ++v) {
        // Must be set before the polygons are built, since IdOf reads these IDs for the corners.
        // Vertex 4 gets 19.
        zqSetValueSint32(&vertices, v, ZQM_ID, 7 + 3 * v);
        zqSetValueFloatX3(&vertices, v, ZQM_POSITION, float(v % side), float(v / side), 0.0f);
    }
    ZQR_HANDLE normals = Make(ZQM_VECTOR3);
    zqSetValueFloatX3(&normals, 0, ZQM_VALUE, 0, 0, 1);
    zqSetHandle(&model, 0, ZQM_VERTEX, &vertices);
    zqSetHandle(&model, 0, ZQM_NORMAL, &normals);
    ZQR_HANDLE polygons = Make(ZQM_POLYGON, quads * quads);
    for (int32_t q = 0; q < quads * quads; ++q) {
        // Row times points per row, plus column. With quads = 2 and side = 3, q = 3 lies in row 1,
        // column 1, so v0 is 4 and the corners are 4, 5, 8, 7, stored as IDs 19, 22, 31, 28.
        const int32_t v0 = q / quads * side + q % quads;
        const int32_t corners[4] = {v0, v0 + 1, v0 + side + 1, v0 + side};
        zqSetValueSint32(&polygons, q, ZQM_MATERIALCLUSTER, IdOf(&clusters));
        ZQR_HANDLE list = Make(ZQM_POLYVTX, 4);
        for (int k = 0; k < 4; ++k) {
            zqSetValueSint32(&list, k, ZQM_VERTEX, IdOf(&vertices, corners[k]));
            zqSetValueSint32(&list, k, ZQM_NORMAL, IdOf(&normals));
        }
        zqSetHandle(&polygons, q, ZQM_POLYVTX, &list);
    }
    zqSetHandle(&model, 0, ZQM_POLYGON, &polygons);
    zqSetHandle(&s.root, 0, ZQM_ITEM, &model);
    return s;
}

}  // namespace readtest
