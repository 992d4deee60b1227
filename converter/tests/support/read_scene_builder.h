// Builds small scenes through the scene library's C interface for the
// reader tests, the end-to-end tests and the converter library tests.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "zqr.h"

namespace readtest {

ZQR_HANDLE Make(int32_t itemType, int32_t count = 1);
int32_t IdOf(ZQR_HANDLE* list, int32_t index = 0);
// A node named `name` (none when null), hung under `parent` as its last child.
ZQR_HANDLE AddNode(ZQR_HANDLE* parent, const char* name);
// Scene with one object whose root node is `rootName`.
struct SceneParts {
    ZQR_HANDLE scene, object, root;
};
SceneParts MakeScene(const char* objectName, const char* rootName);
// Names of the root's children in sibling order.
std::vector<std::string> ChildNames(ZQR_HANDLE* root);
// Keys (frame, value) of a float key type.
ZQR_HANDLE FloatKeys(const std::vector<std::pair<float, float>>& keys, int32_t type = ZQM_FLOATKEY);
// Polygons over `vertices` (indices per polygon), one normal per polygon
// (cycling through `normals`), UVs per corner, all in one material cluster.
ZQR_HANDLE Model(ZQR_HANDLE* vertices, const std::vector<std::vector<int32_t>>& polygons,
                 const std::vector<std::array<float, 3>>& normals, int32_t clusterId);
// The scene "demo" (frames 0 to 10), object "cube": a cube textured with
// "wood.tga" on node "body", a skinned strip on "skin" weighted to "bone"
// (which swings) and its child `tipName`, a camera "cam" and a light "lamp".
SceneParts DemoScene(const char* tipName);
// The object "robot": a root "rig" tagged "St" (split into a node tree) over
// "armL" and "armR", each with a triangle in material "metal", and "spine"
// with a child "chest" and no model.
SceneParts RobotScene();
// The scene "tiles", object "grid": `quads` x `quads` quads in material "mat", vertex i
// with the scene ID 7 + 3i, so lookups by ID cannot be answered by position.
SceneParts GridScene(int32_t quads);

}  // namespace readtest
