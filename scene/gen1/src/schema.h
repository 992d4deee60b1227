// The item schema: one row per item type and one member row per member. The C
// interface reads everything about an item through it.
#pragma once

#include <cstdint>
#include <cstring>

#include "ref.h"
#include "zqr.h"

namespace ZQR_CORE {

// Accessor: (element or field, index, member id, value buffer) -> result code.
using zqAccessor = int (*)(void* target, int32_t index, uint32_t member, void* value);
// Where a kind-4 accessor finds its field inside an element.
using zqFieldLocator = void* (*)(Ref* element);
using zqFactory = Ref* (*)(int32_t count);

enum AccessorKind : int32_t { kNoAccess = 0, kElementAccess = 3, kFieldAccess = 4 };
enum ItemKind : int32_t { kSingleItem = 1, kListItem = 2 };
enum AccessMode : int32_t { kGet = 0, kSet = 1, kCount = 2 };

struct zqMemberDescriptor {
    uint32_t member;
    int32_t valueType;
    zqFieldLocator field;
    int32_t getKind;
    zqAccessor get;
    int32_t setKind;
    zqAccessor set;
    int32_t countKind;
    zqAccessor count;
};

struct zqItemTypeRow {
    zqFactory factory;
    int32_t itemType;
    int32_t kind;
    const zqMemberDescriptor* rows;
    int32_t rowCount;
    int32_t flag;
};

// The table row of an item type, or null.
const zqItemTypeRow* FindItemType(int32_t itemType);
// Member rows of a type with the given id, in table order: [first, first + n).
const zqMemberDescriptor* const* FindMemberRows(const zqItemTypeRow& type, uint32_t member, size_t* n);

// Looks the member up for the mode and value-type filter and calls its accessor.
int zqAccessMember(int32_t mode, int32_t filter, const ZQR_HANDLE* handle, int32_t index, uint32_t member,
                   void* value);
// Converts an angle member read in the scene's unit to the requested unit.
int zqConvertAngle(const ZQR_HANDLE* handle, int32_t index, uint32_t member, void* value);
// False when zqConvertAngle leaves the member's values alone whatever the item.
bool MayConvertAngle(uint32_t member);

inline Ref* ObjectOf(const ZQR_HANDLE* handle) { return static_cast<Ref*>(handle->object); }
inline void MakeHandle(ZQR_HANDLE* handle, Ref* object) {
    handle->object = object;
    handle->reserved1 = 0;
    handle->reserved2 = 0;
}

// ---- row builders ------------------------------------------------------------

enum Access : unsigned { R = 1, W = 2, C = 4 };

template <class T, auto F>
void* FieldOf(Ref* element) {
    return &(static_cast<T*>(element)->*F);
}

namespace acc {

int GetString(void* f, int32_t, uint32_t, void* v);
int SetString(void* f, int32_t, uint32_t, void* v);
int CountString(void* f, int32_t, uint32_t, void* v);
template <size_t Words>
int GetWords(void* f, int32_t, uint32_t, void* v) {
    std::memcpy(v, f, Words * 4);
    return 0;
}
template <size_t Words>
int SetWords(void* f, int32_t, uint32_t, void* v) {
    std::memcpy(f, v, Words * 4);
    return 0;
}
int GetLinkType(void* f, int32_t, uint32_t, void* v);
int CountLink(void* f, int32_t, uint32_t, void* v);

int GetName(void* e, int32_t, uint32_t, void* v);
int SetName(void* e, int32_t, uint32_t, void* v);
int CountName(void* e, int32_t, uint32_t, void* v);
int GetBaseName(void* e, int32_t, uint32_t, void* v);
int CountBaseName(void* e, int32_t, uint32_t, void* v);
int GetAttributeName(void* e, int32_t, uint32_t, void* v);
int CountAttributeName(void* e, int32_t, uint32_t, void* v);
int GetID(void* e, int32_t, uint32_t, void* v);
int SetID(void* e, int32_t, uint32_t, void* v);

template <class T, Ref* T::*F>
int GetLink(void* e, int32_t, uint32_t, void* v) {
    MakeHandle(static_cast<ZQR_HANDLE*>(v), static_cast<T*>(static_cast<Ref*>(e))->*F);
    return 0;
}

template <class T, int (T::*Setter)(Ref*)>
int SetLinkAcc(void* e, int32_t, uint32_t, void* v) {
    return (static_cast<T*>(static_cast<Ref*>(e))->*Setter)(ObjectOf(static_cast<ZQR_HANDLE*>(v)));
}

template <class T, int32_t (T::*Counter)() const>
int CountBy(void* e, int32_t, uint32_t, void* v) {
    *static_cast<int32_t*>(v) = (static_cast<T*>(static_cast<Ref*>(e))->*Counter)();
    return 0;
}

}  // namespace acc

constexpr zqMemberDescriptor Row(uint32_t member, int32_t valueType, zqFieldLocator field, zqAccessor get,
                                 zqAccessor set, zqAccessor count, int32_t getKind, int32_t setKind,
                                 int32_t countKind) {
    // A missing accessor counts as kind 0 wherever the kinds are read.
    return {member, valueType, field, getKind, get, setKind, set, countKind, count};
}

// A string field.
template <class T, auto F>
constexpr zqMemberDescriptor StringRow(uint32_t member, unsigned access = R | W | C) {
    return Row(member, ZQR_VALUE_STRING, &FieldOf<T, F>, access & R ? acc::GetString : nullptr,
               access & W ? acc::SetString : nullptr, access & C ? acc::CountString : nullptr, kFieldAccess,
               kFieldAccess, kFieldAccess);
}

// A field of `Words` 32-bit words (int, uint, bool, float, float value objects).
template <class T, auto F, size_t Words>
constexpr zqMemberDescriptor WordsRow(uint32_t member, int32_t valueType, unsigned access = R | W) {
    return Row(member, valueType, &FieldOf<T, F>, access & R ? acc::GetWords<Words> : nullptr,
               access & W ? acc::SetWords<Words> : nullptr, nullptr, kFieldAccess, kFieldAccess, kFieldAccess);
}
template <class T, auto F>
constexpr zqMemberDescriptor SintRow(uint32_t member, unsigned access = R | W) {
    return WordsRow<T, F, 1>(member, ZQR_VALUE_SINT32, access);
}
template <class T, auto F>
constexpr zqMemberDescriptor BoolRow(uint32_t member) {
    return WordsRow<T, F, 1>(member, ZQR_VALUE_BOOL);
}
template <class T, auto F>
constexpr zqMemberDescriptor FloatRow(uint32_t member) {
    return WordsRow<T, F, 1>(member, ZQR_VALUE_FLOAT);
}
template <class T, auto F>
constexpr zqMemberDescriptor F3Row(uint32_t member) {
    return WordsRow<T, F, 3>(member, ZQR_VALUE_F3D);
}
template <class T, auto F>
constexpr zqMemberDescriptor F4Row(uint32_t member) {
    return WordsRow<T, F, 4>(member, ZQR_VALUE_F4D);
}

// A one-link member read and written through the class's link setter.
template <class T, Ref* T::*F, int (T::*Setter)(Ref*)>
constexpr zqMemberDescriptor LinkRow(uint32_t member, unsigned access = R | W | C) {
    return Row(member, ZQR_VALUE_LINK1, &FieldOf<T, F>, access & R ? acc::GetLink<T, F> : nullptr,
               access & W ? acc::SetLinkAcc<T, Setter> : nullptr, access & C ? acc::CountLink : nullptr,
               kElementAccess, kElementAccess, kFieldAccess);
}

// Read-only item type of what a one-link field holds.
template <class T, Ref* T::*F>
constexpr zqMemberDescriptor LinkTypeRow(uint32_t member) {
    return Row(member, ZQR_VALUE_ITEMTYPE, &FieldOf<T, F>, acc::GetLinkType, nullptr, nullptr, kFieldAccess,
               kNoAccess, kNoAccess);
}

// A count computed by the item (value type of a link, so zqGetValueSint32 counts it).
template <class T, int32_t (T::*Counter)() const>
constexpr zqMemberDescriptor CountRow(uint32_t member) {
    return Row(member, ZQR_VALUE_LINK1, nullptr, nullptr, nullptr, acc::CountBy<T, Counter>, kNoAccess, kNoAccess,
               kElementAccess);
}

// A row served by per-element accessors.
constexpr zqMemberDescriptor ElementRow(uint32_t member, int32_t valueType, zqAccessor get, zqAccessor set,
                                        zqAccessor count) {
    return Row(member, valueType, nullptr, get, set, count, kElementAccess, kElementAccess, kElementAccess);
}

// ---- link groups -------------------------------------------------------------
// Items with many key-list links keep them in one array `links_`; a member is
// N consecutive entries from I (N = 1 one link, 3 x/y/z, 4 r/g/b/a).

template <int32_t... Types>
struct Accept {
    static constexpr int32_t kTypes[] = {Types...};
};
using FloatKeys = Accept<0x100000, 0x104000>;

namespace acc {

template <class T, size_t I, size_t N>
int GetLinks(void* e, int32_t, uint32_t, void* v) {
    auto* self = static_cast<T*>(static_cast<Ref*>(e));
    auto* h = static_cast<ZQR_HANDLE*>(v);
    for (size_t k = 0; k < N; ++k) MakeHandle(&h[k], self->links_[I + k]);
    return 0;
}

// Every component is set; the result is the last component's failure.
template <class T, size_t I, size_t N, class A>
int SetLinks(void* e, int32_t, uint32_t, void* v) {
    auto* self = static_cast<T*>(static_cast<Ref*>(e));
    auto* h = static_cast<ZQR_HANDLE*>(v);
    int result = 0;
    for (size_t k = 0; k < N; ++k)
        if (int r = SetLink(self, self->links_[I + k], ObjectOf(&h[k]), A::kTypes)) result = r;
    return result;
}

template <class T, size_t I, size_t N>
int CountLinks(void* e, int32_t, uint32_t, void* v) {
    auto* self = static_cast<T*>(static_cast<Ref*>(e));
    for (size_t k = 0; k < N; ++k) static_cast<int32_t*>(v)[k] = ElementCount(self->links_[I + k]);
    return 0;
}

template <class T, size_t I, size_t N>
int GetLinkTypes(void* e, int32_t, uint32_t, void* v) {
    auto* self = static_cast<T*>(static_cast<Ref*>(e));
    for (size_t k = 0; k < N; ++k) {
        const Ref* item = self->links_[I + k];
        static_cast<int32_t*>(v)[k] = item ? item->GetType() : 0;
    }
    return 0;
}

// Where an owner keeps the list an index member names: a field of its own,
// or an entry of its `links_`.
template <class Owner, Ref* Owner::*Field>
Ref* FieldList(Ref* owner) {
    return static_cast<Owner*>(owner)->*Field;
}
template <class Owner, size_t I>
Ref* LinkedList(Ref* owner) {
    return static_cast<Owner*>(owner)->links_[I];
}

// Reads an index member as the element it names: the ID is looked up in the
// list of the nearest owner of type OwnerType.
template <class T, auto F, int32_t OwnerType, Ref* (*ListOf)(Ref*), bool MinusOneIsNone>
int ResolveIndex(void* e, int32_t, uint32_t, void* v) {
    auto* self = static_cast<T*>(static_cast<Ref*>(e));
    const int32_t id = self->*F;
    List* found = nullptr;
    if (!(MinusOneIsNone && id == -1)) {
        if (Ref* owner = self->FindOwnerOfType(OwnerType)) {
            if (Ref* list = ListOf(owner)) found = static_cast<List*>(list)->FindElementByID(id);
        }
    }
    MakeHandle(static_cast<ZQR_HANDLE*>(v), found);
    return 0;
}

}  // namespace acc

template <class T, size_t I, size_t N, class A>
constexpr zqMemberDescriptor LinksRow(uint32_t member, unsigned access = R | W | C) {
    return Row(member, static_cast<int32_t>(N), nullptr, access & R ? acc::GetLinks<T, I, N> : nullptr,
               access & W ? acc::SetLinks<T, I, N, A> : nullptr, access & C ? acc::CountLinks<T, I, N> : nullptr,
               kElementAccess, kElementAccess, kElementAccess);
}

template <class T, size_t I, size_t N>
constexpr zqMemberDescriptor LinkTypesRow(uint32_t member) {
    constexpr int32_t vt = N == 1 ? ZQR_VALUE_ITEMTYPE : (N == 3 ? ZQR_VALUE_ITEMTYPEX3 : ZQR_VALUE_ITEMTYPEX4);
    return Row(member, vt, nullptr, acc::GetLinkTypes<T, I, N>, nullptr, nullptr, kElementAccess, kNoAccess,
               kNoAccess);
}

// An index member: the stored ID (value type 5), then the row that resolves it.
template <class T, auto F>
constexpr zqMemberDescriptor IndexRow(uint32_t member) {
    return WordsRow<T, F, 1>(member, ZQR_VALUE_INDEX);
}
template <class T, auto F, int32_t OwnerType, class Owner, Ref* Owner::*ListField, bool MinusOneIsNone = false>
constexpr zqMemberDescriptor ResolveRow(uint32_t member) {
    return Row(member, ZQR_VALUE_LINK1, nullptr,
               acc::ResolveIndex<T, F, OwnerType, acc::FieldList<Owner, ListField>, MinusOneIsNone>, nullptr, nullptr,
               kElementAccess, kNoAccess, kNoAccess);
}

template <class T, auto F, int32_t OwnerType, class Owner, size_t ListIndex>
constexpr zqMemberDescriptor ResolveRowAt(uint32_t member) {
    return Row(member, ZQR_VALUE_LINK1, nullptr, acc::ResolveIndex<T, F, OwnerType, acc::LinkedList<Owner, ListIndex>, false>,
               nullptr, nullptr, kElementAccess, kNoAccess, kNoAccess);
}

// A float key list link (plain or typical keys).
template <class T, size_t I>
constexpr zqMemberDescriptor KeysRow(uint32_t member) {
    return LinksRow<T, I, 1, FloatKeys>(member);
}

template <size_t N>
constexpr int32_t RowCount(const zqMemberDescriptor (&)[N]) {
    return static_cast<int32_t>(N);
}

constexpr zqMemberDescriptor NameRow() {
    return ElementRow(ZQM_NAME, ZQR_VALUE_STRING, acc::GetName, acc::SetName, acc::CountName);
}
constexpr zqMemberDescriptor AttributeNameRow() {
    return ElementRow(ZQM_ATTRIBUTENAME, ZQR_VALUE_STRING, acc::GetAttributeName, nullptr, acc::CountAttributeName);
}
constexpr zqMemberDescriptor BaseNameRow() {
    return ElementRow(ZQM_BASENAME, ZQR_VALUE_STRING, acc::GetBaseName, nullptr, acc::CountBaseName);
}
constexpr zqMemberDescriptor IdRow() { return ElementRow(ZQM_ID, ZQR_VALUE_SINT32, acc::GetID, acc::SetID, nullptr); }

}  // namespace ZQR_CORE
