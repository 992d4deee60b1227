// The generic get and set: checks, shared-id resolution, transfer by value
// type, and the partner slots that keep object chains and node trees whole.
#include "access.h"

#include <cstring>
#include <string>
#include <string_view>

#include "memory.h"
#include "records.h"
#include "system.h"

namespace zqr090 {
namespace {

// Splits a full name at its first "__".
std::string_view BasePart(std::string_view name) {
    const size_t at = name.find("__");
    return at == std::string_view::npos ? name : name.substr(0, at);
}
// "a__b__c" has the base "a" and the attribute "b__c". Without "__" the whole name is the base and
// the attribute is empty. Both results are views into the given text and last no longer than it
// does.
std::string_view AttributePart(std::string_view name) {
    const size_t at = name.find("__");
    return at == std::string_view::npos ? std::string_view() : name.substr(at + 2);
}

// out needs room for the chosen part and its terminator, as no size is passed. For an unset slot
// out stays untouched, and the code is kNoData for the full name but 16 for a part.
int GetText(void* slot, int32_t valueType, char* out) {
    const char* stored = static_cast<const char*>(slot);
    if (!stored) return valueType == kName ? kNoData : 16;
    std::string_view text = stored;
    if (valueType == kAttribute) text = AttributePart(text);
    if (valueType == kBase) text = BasePart(text);
    std::memcpy(out, text.data(), text.size());
    out[text.size()] = '\0';
    return 0;
}

// Setting one part keeps the other: with "box__red" stored, the base "cup" gives "cup__red" and an
// empty attribute gives "box". A null part counts as empty, whereas a null full name empties the
// slot.
int SetText(void*& slot, int32_t valueType, const char* given) {
    if (valueType == kName) return StoreText(slot, given);
    const std::string_view part = given ? given : "";
    const char* stored = static_cast<const char*>(slot);
    std::string base, attribute;
    if (!stored) {
        // Nothing stored yet: the part alone, an attribute behind its "__".
        if (valueType == kBase) return StoreText(slot, std::string(part).c_str());
        return StoreText(slot, ("__" + std::string(part)).c_str());
    }
    // Both parts are copied into strings of their own, because StoreText frees the stored text
    // they are cut from.
    base = valueType == kBase ? std::string(part) : std::string(BasePart(stored));
    attribute = valueType == kAttribute ? std::string(part) : std::string(AttributePart(stored));
    std::string full = attribute.empty() ? base : base + "__" + attribute;
    return StoreText(slot, full.c_str());
}

// Partner slots written after a link member changed.
void KeepStructure(void* element, const Member& m) {
    using namespace id;
    switch (m.id) {
        case kObjectPtr: {
            const Member& next = M(kObject, kNextObject);
            // The count is taken afresh by walking the chain, so linking a chain of three objects
            // stores 3 and a null link stores 0. The guard ends the walk if the chain runs back
            // into itself.
            int32_t count = 0;
            CycleGuard guard;
            for (void* o = PointerSlot(element, m); o && !guard.Seen(o); o = PointerSlot(o, next)) ++count;
            SetIntSlot(element, M(kScene, kObjectNumber), 0, count);
            break;
        }
        case kPreviousObject:
            // The slot already holds the new neighbour, whose opposite slot is now pointed back at
            // this element. A null link has no neighbour to update.
            if (void* o = PointerSlot(element, m)) PointerSlot(o, M(kObject, kNextObject)) = element;
            break;
        case kNextObject:
            if (void* o = PointerSlot(element, m)) PointerSlot(o, M(kObject, kPreviousObject)) = element;
            break;
        case kChildPtr:
        // The whole sibling chain from the linked node on gets its parent set. With C the sibling
        // of B, making B the child of A gives both the parent A. When a sibling is linked instead,
        // that node also gets this element as its previous sibling, and the chain takes over this
        // element's parent.
        case kSiblingPtr: {
            void* first = PointerSlot(element, m);
            if (!first) break;
            const Member& parentSlot = M(kNode, kParentPtr);
            const Member& siblingSlot = M(kNode, kSiblingPtr);
            void* parent = element;
            if (m.id == kSiblingPtr) {
                PointerSlot(first, M(kNode, kPreSiblingPtr)) = element;
                parent = PointerSlot(element, parentSlot);
            }
            CycleGuard guard;
            for (void* n = first; n && !guard.Seen(n); n = PointerSlot(n, siblingSlot)) PointerSlot(n, parentSlot) = parent;
            break;
        }
        default:
            break;
    }
}

// A slot is read back as the records of the linked type, so a handle of
// another type, or whose layout is not its type's, must not be stored.
bool Linkable(const Member& m, const ZQR090_HANDLE& h) {
    // An empty handle has no records that could be misread, so it passes for every link member. A
    // fixedType of 0 below leaves the item type open, but the layout must still fit.
    if (IsEmpty(h)) return true;
    if (m.link.fixedType && h.itemType != m.link.fixedType) return false;
    return h.layout == LayoutOf(h.itemType);
}

}  // namespace

int TransferElement(bool set, ZQR090_HANDLE* h, void* element, const Member& m, int32_t n, void* buffer) {
    // A negative n means all components, otherwise component n alone. For three components, -1
    // gives first 0 and count 3, and 2 gives first 2 and count 1. The buffer is used from its
    // start in both cases. The range of n is not checked here; Prepare does that.
    const int32_t first = n < 0 ? 0 : n;
    const int32_t count = n < 0 ? m.components : 1;
    switch (m.valueType) {
        case kSint32:
        case kFloat:
        case kBool:
        case kUint32: {
            // Fixed-size copies: one to four words, without a library call each.
            char* slot = static_cast<char*>(SlotAddress(element, m, first));
            // Only the two pointers depend on the direction, so one loop serves both get and set.
            char* dst = set ? slot : static_cast<char*>(buffer);
            const char* src = set ? static_cast<const char*>(buffer) : slot;
            for (int32_t i = 0; i < count; ++i) std::memcpy(dst + 4 * i, src + 4 * i, 4);
            return 0;
        }
        case kName:
        case kAttribute:
        case kBase: {
            void*& slot = PointerSlot(element, m);
            return set ? SetText(slot, m.valueType, static_cast<const char*>(buffer))
                       : GetText(slot, m.valueType, static_cast<char*>(buffer));
        }
        case kLink: {
            auto* handles = static_cast<ZQR090_HANDLE*>(buffer);
            // All handles are checked before the first is stored, so one unfit handle among
            // several returns 5 with no link changed.
            if (set)
                for (int32_t i = 0; i < count; ++i)
                    if (!Linkable(m, handles[i])) return 5;
            for (int32_t i = 0; i < count; ++i) {
                if (set) StoreLink(element, h->itemType, m, first + i, handles[i]);
                else handles[i] = LinkedHandle(element, h->itemType, m, first + i);
            }
            // Runs after the stores because it reads the new links back from the slots.
            if (set) KeepStructure(element, m);
            return 0;
        }
        default:
            return 12;
    }
}

namespace {

int TransferAt(bool set, ZQR090_HANDLE* h, const Member& m, int32_t index, int32_t n, void* buffer) {
    return Transfer(set, h, ElementAt(h, index), m, n, buffer);
}

}  // namespace

// The copy is made before the old text is freed, so text may point into the slot's own string, and
// a failed allocation returns 1 with the old text kept. Null leaves the slot unset, while ""
// stores an empty string, which GetText reads successfully.
int StoreText(void*& slot, const char* text) {
    void* copy = nullptr;
    if (text) {
        const size_t size = std::strlen(text) + 1;
        copy = Allocate(size);
        if (!copy) return 1;
        std::memcpy(copy, text, size);
    }
    if (slot) Free(slot);
    slot = copy;
    return 0;
}

int CheckHandle(const ZQR090_HANDLE* h, int32_t index) {
    if (!h) return 3;
    if (IsEmpty(*h)) return 4;
    if (index < 0 || index >= h->count) return 6;
    return 0;
}

// A shared id is looked up in the handle's own type. Any other id names its type, and one that
// differs from the handle's gives 14; an id the type lacks gives 12. row and out are written only
// on success.
inline int Resolve(const ZQR090_HANDLE& h, uint32_t member, const TypeRow** row, const Member** out) {
    const TypeRow* type = FindType(h.itemType);
    const Member* m = nullptr;
    if (IsSharedId(member)) {
        if (type) m = FindShared(*type, member);
    } else {
        if (TypeOfMember(member) != h.itemType) return 14;
        if (type) m = FindMember(*type, member);
    }
    if (!m) return 12;
    *row = type;
    *out = m;
    return 0;
}

int ResolveMember(const ZQR090_HANDLE& h, uint32_t member, const TypeRow** row, const Member** out) {
    return Resolve(h, member, row, out);
}

namespace {

// Every check of a get or set, in order; the member and its type on success.
inline int Prepare(ZQR090_HANDLE* h, int32_t index, uint32_t member, int32_t request, int32_t n, const void* buffer,
                   const TypeRow** row, const Member** m) {
    if (!h) return 3;
    if (IsEmpty(*h)) return 4;
    // Comes before the index check, so a null buffer with a bad index gives 8, not 6. It holds for
    // names too: null text cannot get past this point to clear one.
    if (!buffer) return 8;
    if (index < 0 || index >= h->count) return 6;
    if (int r = Resolve(*h, member, row, m)) return r;
    // With three components, n may be -1 (all) to 2; 3 gives 15. The request must then be kAny or
    // the member's exact type, as values are not converted: a float member asked for as an integer
    // gives 12.
    if (n < -1 || n >= (*m)->components) return 15;
    if (request != kAny && request != (*m)->valueType) return 12;
    return 0;
}

// The element once the type is known: no second type lookup.
inline void* ElementOf(ZQR090_HANDLE* h, const TypeRow& row, int32_t index) {
    // List lookup takes the handle itself, not a copy, because it moves the handle's cursor, so
    // even a get may change the handle.
    return h->layout == kListLayout ? ListElementAt(h, index) : ArrayElement(*h, row.elementSize, index);
}

}  // namespace

int AccessQuiet(bool set, ZQR090_HANDLE* h, int32_t index, uint32_t member, int32_t request, int32_t n,
                void* buffer) {
    const TypeRow* row;
    const Member* m;
    if (int r = Prepare(h, index, member, request, n, buffer, &row, &m)) return r;
    return Transfer(set, h, ElementOf(h, *row, index), *m, n, buffer);
}

// Returns no code: a bad handle, index or type shows as a null element, which the caller has to
// test for.
BoundElement BindElement(ZQR090_HANDLE* h, int32_t index) {
    BoundElement e{h, index, nullptr, nullptr};
    if (CheckHandle(h, index) == 0 && (e.row = FindType(h->itemType)) != nullptr) e.element = ElementOf(h, *e.row, index);
    return e;
}

int AccessSpread(bool set, ZQR090_HANDLE* h, int32_t index, uint32_t member, int32_t request, int32_t k,
                 void* values) {
    const TypeRow* row;
    const Member* m;
    int r = Prepare(h, index, member, request, -1, values, &row, &m);
    if (r == 0) {
        // A member with exactly k components moves in one transfer. Otherwise the values go one by
        // one up to the smaller count: with k = 4 and two components, values 0 and 1 are moved and
        // 2 and 3 stay as they were. The first failure ends the loop, and components already moved
        // are not undone.
        if (m->components == k) {
            r = TransferAt(set, h, *m, index, -1, values);
        } else {
            r = 0;
            for (int32_t i = 0; i < k && i < m->components && r == 0; ++i)
                r = TransferAt(set, h, *m, index, i, static_cast<char*>(values) + 4 * static_cast<size_t>(i));
        }
    }
    RecordError(r, index, static_cast<int>(member));
    return r;
}

// Takes the same steps as AccessQuiet, but also records a failure with its index and member before
// returning the code.
int Access(bool set, ZQR090_HANDLE* h, int32_t index, uint32_t member, int32_t request, int32_t n, void* buffer) {
    const TypeRow* row;
    const Member* m;
    int r = Prepare(h, index, member, request, n, buffer, &row, &m);
    if (r == 0) r = Transfer(set, h, ElementOf(h, *row, index), *m, n, buffer);
    if (r != 0) RecordError(r, index, static_cast<int>(member));
    return r;
}

}  // namespace zqr090
