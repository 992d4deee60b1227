// Creation and shape of handles: create with numbering and defaults, resize,
// append one list to another, free the storage.
#include <cstring>

#include "access.h"
#include "deleter.h"
#include "lists.h"
#include "memory.h"
#include "records.h"
#include "system.h"
#include "zqr090_api.h"

using namespace zqr090;

namespace {

// Types whose first element alone takes the next ID of the type.
bool NumbersFirstOnly(int32_t type) {
    switch (type) {
        case 0x2000: case 0x3000: case 0x4000: case 0x17000: case 0x18000: case 0x16000: case 0x15000:
        case 0x41000: case 0x43000: case 0x44000:
            return true;
        default:
            return false;
    }
}

// Types outside this list and the one above never draw on the type's counter, and no type is in
// both.
bool NumbersEvery(int32_t type) { return type == 0x6000 || type == 0x12000 || type == 0x13000 || type == 0x19000; }

// These elements are numbered by their place in the handle, from 0, without touching a counter.
bool IsVectorList(int32_t type) { return type == 0x37000 || type == 0x38000 || type == 0x39000 || type == 0x40000; }

// Calls f(i, record) in element order for both layouts; a list walk stops at the count or at the
// chain's end, whichever comes first.
template <class F>
void ForEachRecord(ZQR090_HANDLE& h, const TypeRow& row, F&& f) {
    if (h.layout == kListLayout) {
        ListNode* node = FirstNode(h);
        for (int32_t i = 0; i < h.count && node; ++i, node = node->next) f(i, node->record);
    } else {
        for (int32_t i = 0; i < h.count; ++i) f(i, ArrayElement(h, row.elementSize, i));
    }
}

// Gives fresh elements their IDs, version text and default values. A failed text copy doesn't stop
// the loop: the other elements are still filled in, and the failure is returned at the end.
int NumberAndDefault(ZQR090_HANDLE& h, const TypeRow& row) {
    int result = 0;
    // Null for a type without an ID member, which skips numbering altogether.
    const Member* idMember = FindShared(row, id::kSharedId);
    int32_t* counter = IdCounter(row.itemType);
    ForEachRecord(h, row, [&](int32_t i, void* record) {
        if (idMember) {
            // With the counter at 5, three elements of a type that numbers every element get 5, 6
            // and 7 and leave it at 8. Where only the first is numbered, it gets 5 and the counter
            // stops at 6.
            if (counter && (NumbersEvery(row.itemType) || (i == 0 && NumbersFirstOnly(row.itemType))))
                SetIntSlot(record, *idMember, 0, (*counter)++);
            else if (IsVectorList(row.itemType))
                SetIntSlot(record, *idMember, 0, i);
        }
        if (row.itemType == id::kScene)
            if (int r = StoreText(PointerSlot(record, M(id::kScene, id::kSceneVersion)), kVersionText)) result = r;
        // Defaults are copied as raw 4-byte words, 12 bytes for three components. They come after
        // the numbering, so a row that listed its ID member here would override the ID.
        for (uint32_t m = 0; m < row.defaultCount; ++m) {
            const Member& member = *row.defaults[m];
            std::memcpy(SlotAddress(record, member), member.defaultValue, 4 * static_cast<size_t>(member.components));
        }
    });
    return result;
}

// Returns 3 for a null handle and 1 when storage can't be had. The handle is overwritten without
// releasing what it held, so the caller must have dealt with that first.
int Create(ZQR090_HANDLE* h, int32_t count, int32_t type) {
    if (!h) return 3;
    const TypeRow* row = FindType(type);
    const int32_t layout = row ? row->layout : kArrayLayout;
    const uint32_t size = row ? row->elementSize : 0;
    // Emptying comes before the count test and the allocations, so a count of 0 or less, or a
    // failed allocation, still leaves a typed empty handle.
    MakeEmpty(h, type);
    if (count <= 0) return 0;
    if (layout == kListLayout) {
        ListNode *first, *last;
        if (!MakeChain(count, size, &first, &last)) return 1;
        h->first = first;
        h->cursor = h->last = last;
    } else {
        // The product is taken in 64 bits: 100000 elements of 50000 bytes are 5000000000, which
        // would wrap in 32.
        if (static_cast<uint64_t>(count) * size > SIZE_MAX / 2) return 1;
        h->data = Allocate(static_cast<size_t>(count) * size);
        if (!h->data) return 1;
    }
    // The count is set only once the storage exists, and before numbering, because ForEachRecord
    // reads it.
    h->count = count;
    return row ? NumberAndDefault(*h, *row) : 0;
}

// Moves the kept elements into a new block. With 5 elements and position 2, a delta of 2 puts old
// 2 to 4 at 4 to 6 and leaves 2 and 3 as the gap.
int ResizeArray(ZQR090_HANDLE* h, int32_t position, int32_t delta, uint32_t size) {
    const int32_t count = h->count;
    if (delta < 0) {
        const int32_t removed = -delta;
        // What the removed elements own has to go while they are still in the old block, since the
        // copy below leaves them out.
        DeleteRange(h, position, removed, true);
        if (removed == count) return 0;  // the storage went with its elements
    }
    const size_t newCount = static_cast<size_t>(count + delta);
    auto* fresh = static_cast<char*>(Allocate(newCount * size));
    if (!fresh) return 1;
    const auto* old = static_cast<const char*>(h->data);
    const size_t before = static_cast<size_t>(position) * size;
    std::memcpy(fresh, old, before);
    if (delta > 0) {
        // The gap keeps whatever Allocate returned: a resize assigns no IDs and no defaults.
        std::memcpy(fresh + before + static_cast<size_t>(delta) * size, old + before,
                    static_cast<size_t>(count - position) * size);
    } else {
        // For 5 elements of 8 bytes, position 1 and delta -2, before is 8 and skip is 24, so the
        // last 16 bytes land right behind the first element.
        const size_t skip = before + static_cast<size_t>(-delta) * size;
        std::memcpy(fresh + before, old + skip, static_cast<size_t>(count) * size - skip);
    }
    // The old block goes only after both copies. Record pointers taken before the resize are stale
    // from here on.
    Free(h->data);
    h->data = fresh;
    h->count = static_cast<int32_t>(newCount);
    return 0;
}

// The new chain is made before any link changes, so running out of memory leaves the list as it
// was. The list must not be empty, which zqResizeHandle checks.
int InsertNodes(ZQR090_HANDLE* h, int32_t position, int32_t delta, uint32_t size) {
    ListNode *first, *last;
    if (!MakeChain(delta, size, &first, &last)) return 1;
    ListNode* before;  // the node the new ones follow, or null
    ListNode* after;   // the node that follows them, or null
    // No element exists at index count, so appending starts from the last node instead of looking
    // one up.
    if (position == h->count) {
        before = LastNode(*h);
        after = before->next;
    } else {
        // Called for its side effect: it leaves the cursor on the node at this position.
        ElementAt(h, position);
        after = static_cast<ListNode*>(h->cursor);
        before = after->previous;
    }
    // The new nodes continue from the node before them; at the head they take over the old first
    // node's ordinal.
    const int64_t ordinal = before ? before->ordinal + 1 : after->ordinal;
    first->previous = before;
    last->next = after;
    if (before) before->next = first;
    if (after) after->previous = last;
    // Both end tests compare with the old count, so they must stay above the line that raises it.
    if (position == 0) h->first = first;
    if (position == h->count) h->last = last;
    Renumber(first, ordinal);
    h->count += delta;
    h->cursor = h->first;
    return 0;
}

// Deletes the contents of the range first, then cuts its nodes out and frees them.
int RemoveNodes(ZQR090_HANDLE* h, int32_t position, int32_t removed) {
    const int32_t count = h->count;
    DeleteRange(h, position, removed, true);
    if (removed == count) return 0;  // the whole chain is gone
    ElementAt(h, position);
    auto* start = static_cast<ListNode*>(h->cursor);
    // Starting on the first node, removing 3 takes 2 steps to the last one.
    ListNode* end = start;
    for (int32_t i = 1; i < removed; ++i) end = end->next;
    ListNode* before = start->previous;
    ListNode* after = end->next;
    // Read now because the node is freed before its ordinal is handed on.
    const int64_t ordinal = start->ordinal;
    if (before) before->next = after;
    if (after) after->previous = before;
    if (position == 0) h->first = after;
    if (position + removed == count) h->last = before;
    // Cuts the range off from the rest, so the chain being freed ends with its own last node.
    end->next = nullptr;
    FreeChain(start, removed);
    // Nodes behind the gap close up: with ordinals 0 to 4 and two nodes removed at 1, the old 3
    // and 4 become 1 and 2.
    Renumber(after, ordinal);
    h->count -= removed;
    // ElementAt left the cursor on the first removed node, which no longer exists.
    h->cursor = h->first;
    return 0;
}

}  // namespace

extern "C" {

int zqCreateHandle(ZQR090_HANDLE* handle, int32_t count, int32_t itemType) {
    const int r = Create(handle, count, itemType);
    RecordError(r, count, itemType);
    return r;
}

// Positions outside the handle change nothing: 6.
int zqResizeHandle(ZQR090_HANDLE* handle, int32_t position, int32_t delta) {
    if (!handle) return 3;
    if (IsEmpty(*handle)) return 4;
    const int64_t count = handle->count;
    if (position < 0 || position > count) return 6;
    // Subtracting in 64 bits keeps even the lowest delta from overflowing. With 5 elements,
    // position 3 and delta -2 reach exactly 5 and pass; position 4 would reach 6.
    if (delta < 0 && position - static_cast<int64_t>(delta) > count) return 6;
    if (delta == 0) return 0;
    if (delta > 0 && count + delta > INT32_MAX) return 6;
    const TypeRow* row = FindType(handle->itemType);
    const uint32_t size = row ? row->elementSize : 0;
    if (handle->layout == kListLayout)
        return delta > 0 ? InsertNodes(handle, position, delta, size) : RemoveNodes(handle, position, -delta);
    return ResizeArray(handle, position, delta, size);
}

// Moves the nodes over instead of copying them, so record addresses stay valid.
int zqAddValueDataHandle(ZQR090_HANDLE* list, ZQR090_HANDLE* appended) {
    if (!list || !appended) return 3;
    if (LayoutOf(list->itemType) != kListLayout || list->layout != kListLayout || appended->layout != kListLayout)
        return 5;
    if (appended->count <= 0 || !appended->first) return 0;
    ListNode* tail = LastNode(*list);
    ListNode* head = FirstNode(*appended);
    if (tail) {
        tail->next = head;
        head->previous = tail;
        // Ordinals run on from the old tail, which is why this is needed only when the list
        // already had nodes.
        Renumber(head, tail->ordinal + 1);
    } else {
        list->first = list->cursor = head;
    }
    list->count += appended->count;
    list->last = appended->last;
    // The nodes belong to the other list now; emptying this handle keeps them from being freed
    // through both. Its item type stays.
    MakeEmpty(appended, appended->itemType);
    return 0;
}

// A handle whose type calls for a list but whose layout is another gets 5, and its storage is left
// alone.
int zqDeleteHandle(ZQR090_HANDLE* handle) {
    int r = 0;
    if (!handle) r = 3;
    else if (LayoutOf(handle->itemType) == kListLayout && handle->layout != kListLayout) r = 5;
    else r = FreeStorage(handle);
    RecordError(r, 0, 0);
    return r;
}

}  // extern "C"
