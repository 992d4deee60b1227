// Finding objects and nodes, and counting the node items of objects.
#include <cstring>

#include "access.h"
#include "records.h"
#include "system.h"
#include "tree_walk.h"
#include "zqr090_api.h"

using namespace zqr090;

namespace {

// Finds an object or node by name or id and tallies the node items hanging off an object or a
// whole scene. Element 0 of the handle is the starting point: a scene leads to its chain of
// objects, an object to its nodes. The finds answer through an output handle, and finding no match
// is not an error in itself. The counts are also written back into the records, so counting
// changes the scene data.
const char* NameOf(void* record, int32_t type, uint32_t member) {
    return static_cast<const char*>(PointerSlot(record, M(type, member)));
}

// Both pointers are tested before the handle is read. Codes: 3 for no handle, 8 for no output, 4
// for an empty handle, 5 for an item that is neither scene nor object.
int CheckFind(ZQR090_HANDLE* h, ZQR090_HANDLE* out) {
    if (!h) return 3;
    if (!out) return 8;
    if (IsEmpty(*h)) return 4;
    return h->itemType == id::kScene || h->itemType == id::kObject ? 0 : 5;
}

template <class Match>
int FindNode(ZQR090_HANDLE* h, ZQR090_HANDLE* out, Match&& match) {
    if (int r = CheckFind(h, out)) return r;
    // Emptied before the search, so a search without a match returns 0 and leaves an empty node
    // handle.
    MakeEmpty(out, id::kNode);
    const Member& nodePtr = M(id::kObject, id::kNodePtr);
    auto search = [&](void* object) {
        void* found = ForEachNode(PointerSlot(object, nodePtr), match);
        if (found) *out = RecordHandle(found, id::kNode);
        // True ends the walk over objects, so the first match in chain order wins.
        return found != nullptr;
    };
    if (h->itemType == id::kObject) search(ElementAt(h, 0));
    else ForEachObject(PointerSlot(ElementAt(h, 0), M(id::kScene, id::kObjectPtr)), search);
    return 0;
}

// Node items per kind: none, model, instance, bone, camera, light, other; all.
void CountObject(void* object, int32_t counts[8]) {
    // Nodes of type 0x4000, 0x4000, 0x18000 and 0 give counts[1] = 2, counts[5] = 1, counts[0] = 1
    // and counts[7] = 4.
    for (int i = 0; i < 8; ++i) counts[i] = 0;
    const Member& type = M(id::kNode, id::kNodeType);
    ForEachNode(PointerSlot(object, M(id::kObject, id::kNodePtr)), [&](void* node) {
        switch (IntSlot(node, type)) {
            case 0: ++counts[0]; break;
            case 0x4000: ++counts[1]; break;
            case 0x15000: ++counts[2]; break;
            case 0x16000: ++counts[3]; break;
            case 0x17000: ++counts[4]; break;
            case 0x18000: ++counts[5]; break;
            default: ++counts[6]; break;
        }
        ++counts[7];
        return false;
    });
    ZQR090_HANDLE h = RecordHandle(object, id::kObject);
    // Pairs with values by position, so both lists must keep the same order. Untyped and other
    // items have no member here and reach the caller only through counts.
    const uint32_t members[] = {id::kNodeNumber, id::kModelNumber, id::kInstanceModelNumber,
                                id::kBoneNumber, id::kCameraNumber, id::kLightNumber};
    const int32_t values[] = {counts[7], counts[1], counts[2], counts[3], counts[4], counts[5]};
    for (int i = 0; i < 6; ++i) Access(true, &h, 0, members[i], kSint32, -1, const_cast<int32_t*>(&values[i]));
}

}  // namespace

extern "C" {

int zqFindObject(ZQR090_HANDLE* scene, const char* name, ZQR090_HANDLE* out) {
    if (int r = CheckFind(scene, out)) return r;
    if (scene->itemType != id::kScene) return 5;
    void* first = PointerSlot(ElementAt(scene, 0), M(id::kScene, id::kObjectPtr));
    if (!first) return 0;
    MakeEmpty(out, id::kObject);
    int result = 0;
    ForEachObject(first, [&](void* object) {
        const char* stored = NameOf(object, id::kObject, id::kObjectName);
        // An object without a stored name ends the search with kNoData, even if a later one would
        // match; zqFindNode passes over nameless nodes instead.
        if (!stored) {
            result = kNoData;
            return true;
        }
        if (name && std::strcmp(stored, name) == 0) {
            *out = RecordHandle(object, id::kObject);
            return true;
        }
        return false;
    });
    return result;
}

int zqFindNode(ZQR090_HANDLE* h, const char* name, ZQR090_HANDLE* out) {
    return FindNode(h, out, [&](void* node) {
        const char* stored = NameOf(node, id::kNode, id::kNodeName);
        return stored && name && std::strcmp(stored, name) == 0;
    });
}

int zqFindNodeByID(ZQR090_HANDLE* h, int32_t nodeId, ZQR090_HANDLE* out) {
    const Member& idMember = M(id::kNode, id::kNodeId);
    return FindNode(h, out, [&](void* node) { return IntSlot(node, idMember) == nodeId; });
}

int zqCountItemTypeForObject(ZQR090_HANDLE* object, int32_t counts[8]) {
    if (!object) return 3;
    if (!counts) return 8;
    if (IsEmpty(*object)) return 4;
    if (object->itemType != id::kObject) return 5;
    CountObject(ElementAt(object, 0), counts);
    return 0;
}

int zqCountItemTypeForScene(ZQR090_HANDLE* scene) {
    if (!scene) return 3;
    if (IsEmpty(*scene)) return 4;
    if (scene->itemType != id::kScene) return 5;
    void* record = ElementAt(scene, 0);
    int32_t cameras = 0, lights = 0;
    // CountObject also refreshes the stored counts of each object it visits. Only cameras and
    // lights are summed for the scene, and a scene without objects gets 0 for both.
    ForEachObject(PointerSlot(record, M(id::kScene, id::kObjectPtr)), [&](void* object) {
        int32_t counts[8];
        CountObject(object, counts);
        cameras += counts[4];
        lights += counts[5];
        return false;
    });
    Access(true, scene, 0, id::kSceneCameraNumber, kSint32, -1, &cameras);
    Access(true, scene, 0, id::kSceneLightNumber, kSint32, -1, &lights);
    return 0;
}

}  // extern "C"
