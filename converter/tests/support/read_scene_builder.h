// Builds small scenes through the scene library's C interface for the
// reader tests.
#pragma once

#include <string>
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

}  // namespace readtest
