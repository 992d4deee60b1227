// Element storage of both layouts.
#include "lists.h"

#include "memory.h"

namespace zqr090 {

// A count of zero or less makes no node and still succeeds, with both ends null.
bool MakeChain(int32_t count, uint32_t recordSize, ListNode** first, ListNode** last) {
    *first = *last = nullptr;
    ListNode* previous = nullptr;
    for (int32_t i = 0; i < count; ++i) {
        // Node and record share one block: half the tracked blocks.
        auto* node = static_cast<ListNode*>(Allocate(sizeof(ListNode) + recordSize));
        if (!node) {
            // Exactly `i` nodes are linked by now: a failure at i = 2 frees nodes 0 and 1.
            FreeChain(*first, i);
            *first = *last = nullptr;
            return false;
        }
        // The record starts right behind its node; FreeChain compares against this same address to
        // tell a shared block from a record with its own.
        node->record = node + 1;
        node->previous = previous;
        node->ordinal = i;
        if (previous) previous->next = node;
        else *first = node;
        previous = node;
    }
    *last = previous;
    return true;
}

int FreeChain(ListNode* first, int32_t count) {
    int result = 0;
    ListNode* node = first;
    for (int32_t i = 0; i < count && node; ++i) {
        if (!IsTracked(node)) return 2;  // not ours: its fields cannot be trusted
        // Read before the node's block is freed, as the walk goes on from it.
        ListNode* next = node->next;
        if (node->record != node + 1)
            if (int r = Free(node->record)) result = r;
        Free(node);
        node = next;
    }
    return result;
}

int FreeStorage(ZQR090_HANDLE* h) {
    int result = 0;
    if (h->layout == kListLayout) {
        result = FreeChain(FirstNode(*h), h->count);
        *h = {};
    } else {
        // Free answers 2 for null, so an empty array handle skips it and yields 0.
        if (h->data) result = Free(h->data);
        h->data = nullptr;
        h->itemType = 0;
        h->count = 0;
    }
    return result;
}

}  // namespace zqr090
