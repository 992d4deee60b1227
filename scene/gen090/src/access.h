// Checked member access: the generic get and set every typed export uses.
#pragma once

#include <cstdint>
#include <cstring>

#include "schema.h"
#include "zqr090.h"

namespace zqr090 {

// 3 null handle, 4 empty handle, 6 index outside it; else 0.
int CheckHandle(const ZQR090_HANDLE* h, int32_t index);
// Shared ids become the member of the handle's type with that role: 12 or 14
// when there is none.
int ResolveMember(const ZQR090_HANDLE& h, uint32_t member, const TypeRow** row, const Member** out);

// Get or set with every check; records the result with index and member.
int Access(bool set, ZQR090_HANDLE* h, int32_t index, uint32_t member, int32_t request, int32_t n, void* buffer);
// The same without recording, for callers that record one result of their own.
int AccessQuiet(bool set, ZQR090_HANDLE* h, int32_t index, uint32_t member, int32_t request, int32_t n,
                void* buffer);

// One element's record with its type row, for many gets and sets on it: the
// handle and index are checked once, and no lookup repeats per member.
struct BoundElement {
    ZQR090_HANDLE* h = nullptr;
    int32_t index = 0;
    void* element = nullptr;  // null when the checks fail: calls then take the checked road
    const TypeRow* row = nullptr;
};
BoundElement BindElement(ZQR090_HANDLE* h, int32_t index);
// As AccessQuiet(set, h, index, member, kAny, -1, buffer), with the same results.
inline int AccessBound(bool set, const BoundElement& e, uint32_t member, void* buffer);

// A member moved through k separate values (k <= 4): all components when it
// has k, else its first min(k, components) (missing outputs stay as given).
// Records like Access.
int AccessSpread(bool set, ZQR090_HANDLE* h, int32_t index, uint32_t member, int32_t request, int32_t k,
                 void* values);

// Replaces a stored text with a tracked copy (null clears it): 0 or 1.
int StoreText(void*& slot, const char* text);

// A single word (number or flag) takes a plain copy; wider members and every
// other kind go through the general transfer.
inline bool IsWordValue(int32_t t) { return t == kSint32 || t == kFloat || t == kUint32 || t == kBool; }
int TransferElement(bool set, ZQR090_HANDLE* h, void* element, const Member& m, int32_t n, void* buffer);
// Inline: runs for every member a file line or a getter moves.
inline int Transfer(bool set, ZQR090_HANDLE* h, void* element, const Member& m, int32_t n, void* buffer) {
    if ((n < 0 && m.components != 1) || !IsWordValue(m.valueType)) return TransferElement(set, h, element, m, n, buffer);
    char* slot = static_cast<char*>(element) + m.offset + 4 * static_cast<size_t>(n < 0 ? 0 : n);
    if (set) std::memcpy(slot, buffer, 4);
    else std::memcpy(buffer, slot, 4);
    return 0;
}

inline int AccessBound(bool set, const BoundElement& e, uint32_t member, void* buffer) {
    if (!e.element || !buffer) return AccessQuiet(set, e.h, e.index, member, kAny, -1, buffer);
    const Member* m;
    if (IsSharedId(member)) {
        m = FindShared(*e.row, member);
    } else {
        if (TypeOfMember(member) != e.h->itemType) return 14;
        m = FindMember(*e.row, member);
    }
    if (!m) return 12;
    return Transfer(set, e.h, e.element, *m, -1, buffer);
}

// Bytes the buffer advances per element when a whole member is moved.
inline size_t MemberStride(const Member& m) {
    return static_cast<size_t>(m.components) * (m.valueType == kLink ? sizeof(ZQR090_HANDLE) : 4);
}

}  // namespace zqr090
