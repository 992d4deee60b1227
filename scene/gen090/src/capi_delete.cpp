// Deletion exports, and unlinking an object or a node before deleting it.
#include "access.h"
#include "deleter.h"
#include "records.h"
#include "system.h"
#include "tree_walk.h"
#include "zqr090_api.h"

using namespace zqr090;

namespace {

// Reads the first component of a link member as a handle.
ZQR090_HANDLE Link(void* record, int32_t type, uint32_t member) {
    return LinkedHandle(record, type, M(type, member), 0);
}

// Sets a link through the generic set, so partner slots follow.
void SetLink(void* record, int32_t type, uint32_t member, const ZQR090_HANDLE& value) {
    // The generic set works on a handle and an index, so the bare record is wrapped as element 0
    // of a handle of its own.
    ZQR090_HANDLE self = RecordHandle(record, type);
    AccessQuiet(true, &self, 0, member, kLink, -1, const_cast<ZQR090_HANDLE*>(&value));
}

// An empty handle that still carries its type; storing it in a link clears the link.
ZQR090_HANDLE Empty(int32_t type) {
    ZQR090_HANDLE h;
    MakeEmpty(&h, type);
    return h;
}

// Returns 3 for null, 4 for empty and 5 for another type. Null is tested first because the other
// tests read the handle.
int CheckTree(ZQR090_HANDLE* h, int32_t type) {
    if (!h) return 3;
    if (IsEmpty(*h)) return 4;
    return h->itemType == type ? 0 : 5;
}

}  // namespace

extern "C" {

int zqDeleteModule(ZQR090_HANDLE* handle) {
    int r = 0;
    int32_t type = handle ? handle->itemType : 0;
    if (!handle) r = 3;
    else if (IsEmpty(*handle)) r = 4;
    else if (!FindType(type) && type != id::kUserData) r = 12;
    else {
        r = DeleteModule(*handle, type == id::kObject);
        // Done whatever DeleteModule returned, so the caller isn't left holding a handle to
        // deleted items. The type is kept.
        MakeEmpty(handle, type);
    }
    RecordError(r, 0, type);
    RecordError(r, 0, 0);
    return r;
}

// Only a recursive value of exactly 1 counts as true. The result is 0 in every case, so it says
// nothing about the range.
int zqDeleteModuleEx(ZQR090_HANDLE* handle, int32_t start, int32_t count, int32_t recursive) {
    DeleteRange(handle, start, count, recursive == 1);
    return 0;
}

// Deletes what a link member points to and clears the member, leaving the element itself in place.
// A member that isn't found or isn't a link gives 12.
int zqDeleteModuleByMember(ZQR090_HANDLE* handle, int32_t index, uint32_t member) {
    int r = CheckHandle(handle, index);
    const Member* m = nullptr;
    if (!r) {
        const TypeRow* row = FindType(handle->itemType);
        m = row ? FindMember(*row, member) : nullptr;
        if (!m || m->valueType != kLink) r = 12;
    }
    if (!r) {
        void* record = ElementAt(handle, index);
        // One empty handle per component for the clearing set below, which takes the whole member
        // at once; there is room for four.
        ZQR090_HANDLE empty[4] = {};
        for (int32_t n = 0; n < m->components; ++n) {
            ZQR090_HANDLE linked = LinkedHandle(record, handle->itemType, *m, n);
            if (IsEmpty(linked)) continue;
            // The first failure is kept as the result, but the remaining components are still
            // deleted.
            if (int d = DeleteModule(linked, linked.itemType == id::kObject); d && !r) r = d;
        }
        // Clearing follows the deletion, since the loop needs the links to find the items.
        AccessQuiet(true, handle, index, member, kLink, -1, empty);
    }
    RecordError(r, index, static_cast<int>(member));
    return r;
}

// Takes the object out of the scene's chain, recounts the chain and only then deletes the object.
// A failed check returns before anything changes.
int zqRemoveObject(ZQR090_HANDLE* scene, ZQR090_HANDLE* object) {
    if (int r = CheckTree(scene, id::kScene)) return r;
    if (int r = CheckTree(object, id::kObject)) return r;
    void* sceneRecord = ElementAt(scene, 0);
    void* self = ElementAt(object, 0);
    // Both neighbours are read before any link is set, because setting one may change its partner.
    const ZQR090_HANDLE next = Link(self, id::kObject, id::kNextObject);
    const ZQR090_HANDLE previous = Link(self, id::kObject, id::kPreviousObject);
    const bool hasNext = !IsEmpty(next), hasPrevious = !IsEmpty(previous);
    if (!hasNext && !hasPrevious) {
        SetLink(sceneRecord, id::kScene, id::kObjectPtr, Empty(id::kObject));
    } else if (hasNext && !hasPrevious) {
        // The removed object was first, so the scene must start at its successor, which then has
        // nothing before it.
        SetLink(sceneRecord, id::kScene, id::kObjectPtr, next);
        SetLink(next.data, id::kObject, id::kPreviousObject, Empty(id::kObject));
    } else if (!hasNext) {
        SetLink(previous.data, id::kObject, id::kNextObject, Empty(id::kObject));
    } else {
        // Only the forward link is set; the back link of the next object follows as its partner.
        SetLink(previous.data, id::kObject, id::kNextObject, next);
    }
    // A stale ObjectNumber would have writers walk past the chain's end.
    const Member& first = M(id::kScene, id::kObjectPtr);
    // Counted by walking the chain after the unlinking, so the removed object is already out: a
    // chain of three gives 2.
    int32_t count = 0;
    ForEachObject(PointerSlot(sceneRecord, first), [&](void*) {
        ++count;
        return false;
    });
    SetIntSlot(sceneRecord, M(id::kScene, id::kObjectNumber), 0, count);
    // The object goes last, when neither the scene nor a neighbour leads to it and no walk can
    // step on it.
    const int r = DeleteModule(*object, true);
    MakeEmpty(object, id::kObject);
    return r;
}

// Closes the sibling chain around the node, then deletes the node. Here s is the next sibling, r
// the previous one and u the parent.
int zqRemoveNode(ZQR090_HANDLE* object, ZQR090_HANDLE* node) {
    if (int r = CheckTree(object, id::kObject)) return r;
    if (int r = CheckTree(node, id::kNode)) return r;
    void* objectRecord = ElementAt(object, 0);
    void* self = ElementAt(node, 0);
    const ZQR090_HANDLE s = Link(self, id::kNode, id::kSiblingPtr);
    const ZQR090_HANDLE r = Link(self, id::kNode, id::kPreSiblingPtr);
    const ZQR090_HANDLE u = Link(self, id::kNode, id::kParentPtr);
    const bool hasS = !IsEmpty(s), hasR = !IsEmpty(r), hasU = !IsEmpty(u);
    if (!hasR) {
        // The node heads its sibling chain: its owner now starts at S.
        const ZQR090_HANDLE head = hasS ? s : Empty(id::kNode);
        // A first child is reached through its parent; a node without a parent is reached through
        // the object's own node link.
        if (hasU) SetLink(u.data, id::kNode, id::kChildPtr, head);
        else SetLink(objectRecord, id::kObject, id::kNodePtr, head);
        if (hasS) SetLink(s.data, id::kNode, id::kPreSiblingPtr, Empty(id::kNode));
    } else if (!hasS) {
        // The last sibling goes, so the one before it now ends the chain.
        SetLink(r.data, id::kNode, id::kSiblingPtr, Empty(id::kNode));
    } else {
        SetLink(r.data, id::kNode, id::kSiblingPtr, s);
        SetLink(s.data, id::kNode, id::kPreSiblingPtr, r);
    }
    // Runs after the relinking, so the remaining tree no longer leads to the node.
    const int result = DeleteModule(*node, true);
    MakeEmpty(node, id::kNode);
    return result;
}

}  // extern "C"
