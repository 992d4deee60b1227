// Element records, list nodes and link slots, below the checked interface.
#pragma once

#include <cstdint>
#include <cstring>

#include "schema.h"
#include "zqr090.h"

namespace zqr090 {

// One element of a list-layout handle. Ordinals run on by one along a chain
// so an index lookup can start from the nearest of first, cursor and last.
struct ListNode {
    void* record;
    ListNode* previous;
    ListNode* next;
    int64_t ordinal;
};

inline ListNode* FirstNode(const ZQR090_HANDLE& h) { return static_cast<ListNode*>(h.first); }
inline ListNode* LastNode(const ZQR090_HANDLE& h) { return static_cast<ListNode*>(h.last); }

inline bool IsEmpty(const ZQR090_HANDLE& h) { return h.layout == kListLayout ? !h.first : !h.data; }
void MakeEmpty(ZQR090_HANDLE* h, int32_t itemType);
int32_t LayoutOf(int32_t itemType);

// The record of element `index` of an array handle.
inline void* ArrayElement(const ZQR090_HANDLE& h, uint32_t size, int32_t index) {
    return static_cast<char*>(h.data) + static_cast<size_t>(size) * static_cast<size_t>(index);
}
void* ListElementAt(ZQR090_HANDLE* h, int32_t index);
// The record of element `index` (0 <= index < count); moves a list's cursor.
inline void* ElementAt(ZQR090_HANDLE* h, int32_t index) {
    if (h->layout == kListLayout) return ListElementAt(h, index);
    const TypeRow* row = FindType(h->itemType);
    return ArrayElement(*h, row ? row->elementSize : 0, index);
}

inline void* SlotAddress(void* element, const Member& m, int32_t n = 0) {
    return static_cast<char*>(element) + m.offset + static_cast<size_t>(n) * SlotBytes(m.valueType);
}
inline void*& PointerSlot(void* element, const Member& m, int32_t n = 0) {
    return *static_cast<void**>(SlotAddress(element, m, n));
}
inline int32_t IntSlot(void* element, const Member& m, int32_t n = 0) {
    int32_t v;
    std::memcpy(&v, SlotAddress(element, m, n), 4);
    return v;
}
inline void SetIntSlot(void* element, const Member& m, int32_t n, int32_t v) {
    std::memcpy(SlotAddress(element, m, n), &v, 4);
}

// A member of a type found by id, with no checks (the id must be in the schema).
const Member& M(int32_t itemType, uint32_t id);

// Component n of a link member as a handle, and the reverse (slot, count and
// type members; no structural follow-ups).
ZQR090_HANDLE LinkedHandle(void* element, int32_t itemType, const Member& link, int32_t n);
void StoreLink(void* element, int32_t itemType, const Member& link, int32_t n, const ZQR090_HANDLE& value);

// Array handle of one record, as a link of count 1 reads.
ZQR090_HANDLE RecordHandle(void* record, int32_t itemType);

// Renumbers ordinals along the chain from `node` on, starting at `ordinal`.
void Renumber(ListNode* node, int64_t ordinal);

// Brent's cycle check for walks along links a caller may have looped.
class CycleGuard {
 public:
    bool Seen(const void* p) {
        if (p == saved_) return true;
        if (++steps_ == power_) {
            saved_ = p;
            power_ *= 2;
            steps_ = 0;
        }
        return false;
    }

 private:
    const void* saved_ = nullptr;
    uint64_t power_ = 1, steps_ = 0;
};

}  // namespace zqr090
