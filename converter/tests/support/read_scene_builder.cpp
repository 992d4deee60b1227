#include <string>

#include "support/read_scene_builder.h"

namespace readtest {

ZQR_HANDLE Make(int32_t itemType, int32_t count) {
    ZQR_HANDLE h{};
    zqCreateHandle(&h, count, itemType);
    return h;
}

int32_t IdOf(ZQR_HANDLE* list, int32_t index) {
    int32_t id = -1;
    zqGetValueSint32(list, index, ZQM_ID, &id);
    return id;
}

ZQR_HANDLE AddNode(ZQR_HANDLE* parent, const char* name) {
    ZQR_HANDLE node = Make(ZQM_NODE);
    if (name) zqSetString(&node, 0, ZQM_NAME, name);
    ZQR_HANDLE child{};
    zqGetHandle(parent, 0, ZQM_CHILD, &child);
    if (!zqIsValidHandle(&child)) {
        zqSetHandle(parent, 0, ZQM_CHILD, &node);
        return node;
    }
    for (ZQR_HANDLE next{};; child = next) {
        next = ZQR_HANDLE{};
        zqGetHandle(&child, 0, ZQM_SIBLING, &next);
        if (!zqIsValidHandle(&next)) break;
    }
    zqSetHandle(&child, 0, ZQM_SIBLING, &node);
    return node;
}

SceneParts MakeScene(const char* objectName, const char* rootName) {
    SceneParts p{Make(ZQM_SCENE), Make(ZQM_OBJECT), Make(ZQM_NODE)};
    if (objectName) zqSetString(&p.object, 0, ZQM_NAME, objectName);
    if (rootName) zqSetString(&p.root, 0, ZQM_NAME, rootName);
    zqSetHandle(&p.object, 0, ZQM_NODE, &p.root);
    zqSetHandle(&p.scene, 0, ZQM_OBJECT, &p.object);
    return p;
}

std::vector<std::string> ChildNames(ZQR_HANDLE* root) {
    std::vector<std::string> names;
    ZQR_HANDLE node{};
    zqGetHandle(root, 0, ZQM_CHILD, &node);
    while (zqIsValidHandle(&node) && names.size() < 100) {
        char buffer[256] = "";
        zqGetString2(&node, 0, ZQM_NAME, buffer, sizeof buffer);
        names.push_back(buffer);
        ZQR_HANDLE next{};
        zqGetHandle(&node, 0, ZQM_SIBLING, &next);
        node = next;
    }
    return names;
}

}  // namespace readtest
