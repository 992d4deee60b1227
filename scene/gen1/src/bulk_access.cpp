// Member setters and getters resolved once per item type (bulk_access.h).
#include "bulk_access.h"

#include <cstring>

#include "schema.h"

using namespace ZQR_CORE;

namespace {

// The value types each typed setter of capi_members.cpp writes; any other
// value type it refuses (with its own code and report), so those calls keep
// going through it.
bool Writes(int32_t function, int32_t valueType) {
    // These lists have to agree with the set lists of the Typed tables in capi_members.cpp:
    // ZQ_SET_SINT32X repeats the 5, 13, 15 and 16 of kSint32X. A type accepted here but refused
    // there would be written directly instead of being refused.
    switch (function) {
    case ZQ_SET_VALUE: return true;
    case ZQ_SET_SINT32: return valueType == 5 || valueType == 13;
    case ZQ_SET_SINT32X: return valueType == 5 || valueType == 13 || valueType == 15 || valueType == 16;
    case ZQ_SET_FLOAT: return valueType == 17;
    case ZQ_SET_FLOATX:
        return (valueType >= 17 && valueType <= 20) || (valueType >= 32 && valueType <= 34);
    case ZQ_SET_FLOATX2: return valueType == 32;
    case ZQ_SET_FLOATX3: return valueType == 19 || valueType == 33;
    case ZQ_SET_FLOATX4: return valueType == 20 || valueType == 34;
    case ZQ_SET_BOOL: return valueType == 21;
    case ZQ_SET_HANDLE: return valueType == ZQR_VALUE_LINK1;
    case ZQ_SET_UINT32: return valueType == 9;
    default: return false;
    }
}

// Fallback for calls the direct path does not take. The pointer is read as the type the function
// number implies, so it must lead to as many elements as that function uses, four floats for
// ZQ_SET_FLOATX4.
int CallFunction(const ZQR_MEMBER_SETTER& s, ZQR_HANDLE* h, int32_t index, void* value) {
    const uint32_t m = s.member;
    auto* ints = static_cast<int32_t*>(value);
    auto* floats = static_cast<float*>(value);
    switch (s.function) {
    case ZQ_SET_SINT32: return zqSetValueSint32(h, index, m, ints[0]);
    case ZQ_SET_SINT32X: return zqSetValueSint32Array(h, index, m, ints);
    case ZQ_SET_FLOAT: return zqSetValueFloat(h, index, m, floats[0]);
    case ZQ_SET_FLOATX: return zqSetFloatX(h, index, m, floats);
    case ZQ_SET_FLOATX2: return zqSetValueFloatX2(h, index, m, floats[0], floats[1]);
    case ZQ_SET_FLOATX3: return zqSetValueFloatX3(h, index, m, floats[0], floats[1], floats[2]);
    case ZQ_SET_FLOATX4: return zqSetValueFloatX4(h, index, m, floats[0], floats[1], floats[2], floats[3]);
    case ZQ_SET_BOOL: return zqSetValueBool(h, index, m, ints[0]);
    case ZQ_SET_HANDLE: return zqSetHandle(h, index, m, static_cast<const ZQR_HANDLE*>(value));
    case ZQ_SET_UINT32: return zqSetValueUint32(h, index, m, static_cast<uint32_t*>(value)[0]);
    // ZQ_SET_VALUE lands here, as does a function number outside the enum.
    default: return zqSetValue(h, index, m, value);
    }
}

// Value types each typed getter of capi_members.cpp reads with zqGetValue
// (count and refused types keep going through the function).
bool Reads(int32_t function, int32_t valueType) {
    // Value type 1 shows why counts are left out: zqGetValueSint32 answers it through
    // zqGetValueCount, while the direct path calls the row's get accessor.
    switch (function) {
    case ZQ_GET_SINT32: return valueType == 5 || valueType == 13 || valueType == 35;
    case ZQ_GET_FLOAT: return valueType == 17;
    case ZQ_GET_FLOATX2: return valueType == 32;
    case ZQ_GET_FLOATX3: return valueType == 19 || valueType == 33;
    case ZQ_GET_FLOATX4: return valueType == 20 || valueType == 34;
    case ZQ_GET_HANDLE: return valueType == ZQR_VALUE_LINK1 || valueType == ZQR_VALUE_INDEX;
    default: return false;
    }
}

// Number of floats zqGetResolvedMember copies out of its local room. By then the one-float,
// integer and handle functions have returned, so the default stands for ZQ_GET_FLOATX4.
size_t FloatsOf(int32_t function) {
    switch (function) {
    case ZQ_GET_FLOAT: return 1;
    case ZQ_GET_FLOATX2: return 2;
    case ZQ_GET_FLOATX3: return 3;
    default: return 4;
    }
}

int CallGetter(const ZQR_MEMBER_GETTER& g, ZQR_HANDLE* h, int32_t index, void* value) {
    const uint32_t m = g.member;
    auto* f = static_cast<float*>(value);
    switch (g.function) {
    case ZQ_GET_SINT32: return zqGetValueSint32(h, index, m, static_cast<int32_t*>(value));
    case ZQ_GET_FLOAT: return zqGetValueFloat(h, index, m, f);
    case ZQ_GET_FLOATX2: return zqGetValueFloatX2(h, index, m, &f[0], &f[1]);
    case ZQ_GET_FLOATX3: return zqGetValueFloatX3(h, index, m, &f[0], &f[1], &f[2]);
    case ZQ_GET_FLOATX4: return zqGetValueFloatX4(h, index, m, &f[0], &f[1], &f[2], &f[3]);
    default: return zqGetHandle(h, index, m, static_cast<ZQR_HANDLE*>(value));
    }
}

}  // namespace

extern "C" {

// The getter is filled with a null row before anything is looked up, so each early return leaves
// one that still works by calling its C function. Row and type are set together at the end.
void zqResolveMemberGetter(int32_t itemType, uint32_t member, int32_t function, ZQR_MEMBER_GETTER* getter) {
    if (!getter) return;
    *getter = {nullptr, nullptr, itemType, member, function};
    const zqItemTypeRow* type = itemType > 0 ? FindItemType(itemType) : nullptr;
    if (!type) return;
    size_t n = 0;
    const zqMemberDescriptor* const* rows = FindMemberRows(*type, member, &n);
    if (!rows || n == 0) return;
    // The first row gives the member's value type, as in zqGetMemberValueType, even when a later
    // row is the one read.
    const int32_t vt = rows[0]->valueType;
    if (!Reads(function, vt)) return;
    // Floats of an angle member depend on the scene the item sits in.
    if (function != ZQ_GET_SINT32 && function != ZQ_GET_HANDLE && MayConvertAngle(member)) return;
    // As zqAccessMember chooses: a row without a getter ends the search; an
    // index member is read through its link row.
    const int32_t filter = function == ZQ_GET_HANDLE && vt == ZQR_VALUE_INDEX ? ZQR_VALUE_LINK1 : 0;
    for (size_t i = 0; i < n; ++i) {
        const zqMemberDescriptor& row = *rows[i];
        if (!row.get || row.getKind == kNoAccess) return;
        // For an index member read as a handle, with rows index then link, the first row is passed
        // over and the second taken. A filter of 0 takes the first row.
        if (filter != 0 && filter != row.valueType) continue;
        getter->row = &row;
        getter->type = type;
        return;
    }
}

// Reads through the resolved row when the handle's item has the type the getter was resolved for.
// The row's accessors belong to that type, so an item of another type goes to the C function, as
// do null handles, null values and negative indices.
int zqGetResolvedMember(const ZQR_MEMBER_GETTER* getter, ZQR_HANDLE* handle, int32_t index, void* value) {
    const auto* row = static_cast<const zqMemberDescriptor*>(getter->row);
    Ref* object = handle ? ObjectOf(handle) : nullptr;
    if (!row || !object || !value || index < 0 || object->GetType() != getter->itemType)
        return CallGetter(*getter, handle, index, value);
    const auto* type = static_cast<const zqItemTypeRow*>(getter->type);
    // A list is stepped to the element at the index. Any other item is used itself, and the index
    // still reaches the accessor.
    Ref* element = type->kind == kListItem ? static_cast<List*>(object)->ElementAt(index) : object;
    if (!element) return CallGetter(*getter, handle, index, value);
    // With field access the accessor expects the part of the element that row->field returns,
    // otherwise the element itself.
    void* target = row->getKind == kFieldAccess && row->field ? row->field(element) : element;
    // These three functions hand the caller's pointer straight to the accessor, as ReadDirect does
    // behind the C functions.
    if (getter->function == ZQ_GET_SINT32 || getter->function == ZQ_GET_FLOAT || getter->function == ZQ_GET_HANDLE)
        return row->get(target, index, getter->member, value);
    // The functions of two to four floats read into zeroed room and copy out
    // only on success.
    float local[4] = {};
    const int r = row->get(target, index, getter->member, local);
    // ZQ_GET_FLOATX3 copies three of the four local floats, 12 bytes, so the caller needs no room
    // for a fourth.
    if (r == 0) std::memcpy(value, local, FloatsOf(getter->function) * sizeof(float));
    return r;
}

void zqResolveMemberSetter(int32_t itemType, uint32_t member, int32_t function, ZQR_MEMBER_SETTER* setter) {
    if (!setter) return;
    *setter = {nullptr, nullptr, itemType, member, function};
    const zqItemTypeRow* type = itemType > 0 ? FindItemType(itemType) : nullptr;
    if (!type) return;
    size_t n = 0;
    const zqMemberDescriptor* const* rows = FindMemberRows(*type, member, &n);
    // As zqAccessMember chooses: the first row decides.
    if (!rows || n == 0) return;
    const zqMemberDescriptor& row = *rows[0];
    // The value type must suit the function and the row must be settable. Otherwise the row stays
    // null and the C function gives the refusal on each call.
    if (!Writes(function, row.valueType) || !row.set || row.setKind == kNoAccess) return;
    setter->row = &row;
    setter->type = type;
}

}  // extern "C"

namespace {

// The direct path once the handle's item is known to be of the setter's type
// (inlined: a reader sets every value through it).
[[gnu::always_inline]] inline int SetOnItem(const ZQR_MEMBER_SETTER* setter, ZQR_HANDLE* handle, Ref* object, int32_t index, void* value) {
    // Both pointers are read without a check here, so callers test setter->row first. The resolver
    // sets type along with row, so one test covers both.
    const auto* row = static_cast<const zqMemberDescriptor*>(setter->row);
    const auto* type = static_cast<const zqItemTypeRow*>(setter->type);
    Ref* element = type->kind == kListItem ? static_cast<List*>(object)->ElementAt(index) : object;
    // No element at this index: the C function takes over, so the error code and report are its
    // own.
    if (!element) return CallFunction(*setter, handle, index, value);
    void* target = row->setKind == kFieldAccess && row->field ? row->field(element) : element;
    return row->set(target, index, setter->member, value);
}

}  // namespace

extern "C" {

// Compares the item type on every call, which lets one setter be used on handles of mixed types:
// those that do not match take the C function.
int zqSetResolvedMember(const ZQR_MEMBER_SETTER* setter, ZQR_HANDLE* handle, int32_t index, void* value) {
    Ref* object = handle ? ObjectOf(handle) : nullptr;
    if (!setter->row || !object || !value || index < 0 || object->GetType() != setter->itemType)
        return CallFunction(*setter, handle, index, value);
    return SetOnItem(setter, handle, object, index, value);
}

// Without the type comparison the object is cast on the strength of the setter's row alone. A
// setter resolved for a list type would treat a single item as a List, so the caller's own type
// check must hold.
int zqSetResolvedMemberOfType(const ZQR_MEMBER_SETTER* setter, ZQR_HANDLE* handle, int32_t index, void* value) {
    Ref* object = handle ? ObjectOf(handle) : nullptr;
    if (!setter->row || !object || !value || index < 0) return CallFunction(*setter, handle, index, value);
    return SetOnItem(setter, handle, object, index, value);
}

// Gives null for an unresolved setter, an empty handle, a negative index or an index without an
// element. For an item that is not a list the same object comes back for every index from 0 up.
void* zqResolvedSetElement(const ZQR_MEMBER_SETTER* setter, ZQR_HANDLE* handle, int32_t index) {
    Ref* object = handle ? ObjectOf(handle) : nullptr;
    if (!setter->row || !object || index < 0) return nullptr;
    const auto* type = static_cast<const zqItemTypeRow*>(setter->type);
    return type->kind == kListItem ? static_cast<List*>(object)->ElementAt(index) : object;
}

// The element is kept rather than the accessor's target, because setters of different members may
// each need another field of it. The field step is therefore repeated for every set.
int zqSetResolvedMemberOn(const ZQR_MEMBER_SETTER* setter, void* element, ZQR_HANDLE* handle, int32_t index,
                          void* value) {
    const auto* row = static_cast<const zqMemberDescriptor*>(setter->row);
    // A null element leads back to the path by handle and index, so the result of
    // zqResolvedSetElement can be passed on without a test.
    if (!row || !element || !value) return zqSetResolvedMemberOfType(setter, handle, index, value);
    Ref* e = static_cast<Ref*>(element);
    void* target = row->setKind == kFieldAccess && row->field ? row->field(e) : e;
    return row->set(target, index, setter->member, value);
}

}  // extern "C"
