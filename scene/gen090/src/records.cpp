// Element lookup and link slots.
#include "records.h"

#include <cstdlib>

#include "memory.h"

namespace zqr090 {

void MakeEmpty(ZQR090_HANDLE* h, int32_t itemType) {
    *h = {};
    h->itemType = itemType;
    h->layout = LayoutOf(itemType);
}

int32_t LayoutOf(int32_t itemType) {
    const TypeRow* row = FindType(itemType);
    return row ? row->layout : kArrayLayout;
}

namespace {

// The last node found live, and when: sequential reads through one handle
// find their cursor here and skip the block lookup.
struct KnownLive {
    const void* node = nullptr;
    uint64_t epoch = 0;
};
KnownLive g_cursor, g_last;

bool Live(const void* node, KnownLive& known) {
    if (node == known.node && known.epoch == FreeEpoch()) return true;
    if (!IsTracked(node)) return false;
    known = {node, FreeEpoch()};
    return true;
}

}  // namespace

void* ListElementAt(ZQR090_HANDLE* h, int32_t index) {
    ListNode* first = FirstNode(*h);
    ListNode* last = LastNode(*h);
    ListNode* node = first;
    int64_t pos = 0;
    int64_t distance = index;
    // Cursor and last node are shortcuts only: a copy of this handle may have
    // removed them, so one that is no longer a live block is not used.
    if (auto* cursor = static_cast<ListNode*>(h->cursor); cursor && Live(cursor, g_cursor)) {
        const int64_t at = cursor->ordinal - first->ordinal;
        if (at >= 0 && at < h->count && std::llabs(index - at) < distance) {
            node = cursor;
            pos = at;
            distance = std::llabs(index - at);
        }
    }
    if (last && Live(last, g_last)) {
        const int64_t at = last->ordinal - first->ordinal;
        if (at >= index && at - index < distance) {
            node = last;
            pos = at;
        }
    }
    while (pos < index && node != last && node->next) {
        node = node->next;
        ++pos;
    }
    while (pos > index && node != first && node->previous) {
        node = node->previous;
        --pos;
    }
    h->cursor = node;
    g_cursor = {node, FreeEpoch()};  // reached from a live node, so live
    return node->record;
}

const Member& M(int32_t itemType, uint32_t id) { return *FindMember(*FindType(itemType), id); }

namespace {

// ItemMotionType may name the node item (as files store it) or the motion;
// the linked record is the motion either way.
int32_t ItemMotionTypeOf(int32_t type) {
    switch (type) {
        case id::kModel: return id::kModelMotion;
        case id::kCamera: return 0x29000;
        case id::kLight: return 0x30000;
        default: return type;
    }
}

}  // namespace

ZQR090_HANDLE LinkedHandle(void* element, int32_t itemType, const Member& link, int32_t n) {
    const TypeRow& row = *FindType(itemType);
    int32_t type = link.link.fixedType;
    if (!type && link.link.typeMember) type = IntSlot(element, *FindMember(row, link.link.typeMember), n);
    if (link.id == id::kItemMotionPtr) type = ItemMotionTypeOf(type);
    ZQR090_HANDLE out;
    MakeEmpty(&out, type);
    void* stored = PointerSlot(element, link, n);
    if (!stored) return out;
    if (out.layout == kListLayout) {
        auto* node = static_cast<ListNode*>(stored);
        int32_t count = 1;
        CycleGuard guard;
        ListNode* last = node;
        while (last->next && !guard.Seen(last->next)) {
            last = last->next;
            ++count;
        }
        out.count = count;
        out.cursor = out.first = node;
        out.last = last;
    } else {
        out.data = stored;
        out.count = link.link.countMember ? IntSlot(element, *FindMember(row, link.link.countMember), n) : 1;
    }
    return out;
}

void StoreLink(void* element, int32_t itemType, const Member& link, int32_t n, const ZQR090_HANDLE& value) {
    const TypeRow& row = *FindType(itemType);
    PointerSlot(element, link, n) = value.layout == kListLayout ? value.first : value.data;
    if (link.link.countMember) SetIntSlot(element, *FindMember(row, link.link.countMember), n, value.count);
    if (!link.link.fixedType && link.link.typeMember)
        SetIntSlot(element, *FindMember(row, link.link.typeMember), n, value.itemType);
}

ZQR090_HANDLE RecordHandle(void* record, int32_t itemType) {
    ZQR090_HANDLE h;
    MakeEmpty(&h, itemType);
    h.data = record;
    h.count = record ? 1 : 0;
    return h;
}

void Renumber(ListNode* node, int64_t ordinal) {
    CycleGuard guard;
    for (; node && !guard.Seen(node); node = node->next) node->ordinal = ordinal++;
}

}  // namespace zqr090
