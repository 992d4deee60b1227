// Member access of the C interface: the generic functions and the typed
// families that check the member's value type first.
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "error.h"
#include "schema.h"

using namespace ZQR_CORE;

namespace {

// Item members are read and written by number, all of it ending in zqAccessMember or directly in a
// member row's accessor. The typed functions first compare the member's value type with a Typed
// table: RunTyped does this on each call, while ReadTyped first tries ReadDirect, which keeps
// resolved rows in a static cache. GetInto spreads a result of several values over separate
// pointers. Angle conversion happens in zqGetValue after the read, so ReadDirect must leave
// members that may need it to the full path.
int32_t TypeOf(const ZQR_HANDLE* h) { return zqGetHandleType(h); }

// An empty set matches nothing, which is how a table leaves out a kind of handling.
bool In(int32_t vt, std::initializer_list<int32_t> set) {
    for (int32_t v : set)
        if (v == vt) return true;
    return false;
}

// Reports with the item type of the handle, which is 0 for a null or empty one, so it can be
// called before the handle has been checked.
int Refuse(int code, ZQR_HANDLE* h, int32_t index, uint32_t member) {
    Report(code, TypeOf(h), index, member);
    return code;
}

// Shared shape of the typed functions: `get`/`count`/`set`/`refused` are the
// value types handled each way; any other value type is refused with 5.
struct Typed {
    // Value types read with zqGetValue.
    std::initializer_list<int32_t> get;
    // Value types passed on to zqSetValue.
    std::initializer_list<int32_t> set;
    // Value types a read answers with zqGetValueCount, giving numbers of elements instead of the
    // links themselves.
    std::initializer_list<int32_t> count;
    // Value types whose writing is refused as read-only instead of as a wrong type.
    std::initializer_list<int32_t> readOnly;
};

int RunTyped(const Typed& t, bool writing, ZQR_HANDLE* h, int32_t index, uint32_t member, void* value) {
    // Gives 0 for an empty handle or an unknown member. No table lists 0, so those calls fall
    // through to the refusal at the end.
    const int32_t vt = zqGetMemberValueType(h, member);
    if (writing) {
        if (In(vt, t.set)) return zqSetValue(h, index, member, value);
        if (In(vt, t.readOnly)) return Refuse(ZQR_ERR_MEMBER_READONLY, h, index, member);
    } else {
        if (In(vt, t.count)) return zqGetValueCount(h, index, member, value);
        if (In(vt, t.get)) return zqGetValue(h, index, member, value);
    }
    return Refuse(ZQR_ERR_HANDLE_TYPE, h, index, member);
}

// The braces follow the field order of Typed: get, set, count, readOnly. The addresses of these
// tables also serve as cache keys in ReadDirect, so each family needs one lasting object of its
// own.
const Typed kUint32{{9}, {9}, {}, {}};
const Typed kUint32X{{9, 10, 11, 12}, {9, 10, 11, 12}, {}, {}};
// A member of value type 1 reads as its count and cannot be written: zqSetValueSint32 on it gives
// ZQR_ERR_MEMBER_READONLY. On a float member, type 17, which is in neither list, it gives
// ZQR_ERR_HANDLE_TYPE.
const Typed kSint32{{5, 13, 35}, {5, 13}, {1}, {1, 35}};
// Types 35, 37 and 38 can be read here but are in neither write list, so writing them gives
// ZQR_ERR_HANDLE_TYPE, whereas kSint32 answers 35 with the read-only code.
const Typed kSint32X{{5, 13, 15, 16, 35, 37, 38}, {5, 13, 15, 16}, {1, 3, 4}, {1, 3, 4}};
const Typed kFloat{{17}, {17}, {}, {}};
const Typed kFloatX{{17, 18, 19, 20, 32, 33, 34}, {17, 18, 19, 20, 32, 33, 34}, {}, {}};
const Typed kBool{{21}, {21}, {}, {}};
// The link types 1, 3 and 4 give handles through this table, where the integer tables give their
// counts.
const Typed kHandleX{{1, 2, 3, 4}, {1, 2, 3, 4}, {}, {}};
// A member of type 3 yields three counts, one of type 15 or 37 its three integers, through the
// same call.
const Typed kSint32X3{{15, 37}, {}, {3}, {}};
const Typed kSint32X4{{16, 38}, {}, {4}, {}};
const Typed kFloatX2{{32}, {32}, {}, {}};
const Typed kFloatX3{{19, 33}, {19, 33}, {}, {}};
const Typed kFloatX4{{20, 34}, {20, 34}, {}, {}};
const Typed kHandleX3{{3}, {3}, {}, {}};
const Typed kHandleX4{{4}, {4}, {}, {}};

// The converter and the writers read one member of every element of a list
// through the typed getters: the row zqAccessMember would take for an item
// type, member and family is kept, so a repeated read costs one probe. Only
// reads that cannot fail before the accessor and need no angle conversion
// go this way; everything else takes the full path, with its reports.
struct ResolvedRead {
    // Tells a used slot from one still zeroed, which would otherwise match item type 0, member 0
    // and the null family.
    bool filled;
    int32_t itemType;
    uint32_t member;
    const Typed* family;            // null: zqGetHandle
    const zqItemTypeRow* type;
    const zqMemberDescriptor* row;  // null: such reads take the full path
};

// Finds the row a read of this family would use, or null when the full path has to decide. A null
// covers both refusals, which need their report, and reads that need more than the accessor.
const zqMemberDescriptor* ResolveRead(const Typed* t, int32_t itemType, uint32_t member,
                                      const zqItemTypeRow** typeOut) {
    const zqItemTypeRow* type = itemType > 0 ? FindItemType(itemType) : nullptr;
    if (!type) return nullptr;
    size_t n = 0;
    const zqMemberDescriptor* const* rows = FindMemberRows(*type, member, &n);
    if (!rows || n == 0) return nullptr;
    const int32_t vt = rows[0]->valueType;
    const zqMemberDescriptor* taken = nullptr;
    if (!t) {
        // A link reads its own row, an index member its link row (the first
        // row without a getter ends the search, as in zqAccessMember).
        const int32_t filter = vt == ZQR_VALUE_LINK1 ? 0 : vt == ZQR_VALUE_INDEX ? ZQR_VALUE_LINK1 : -1;
        // Other value types cannot be read as one handle; zqGetHandle refuses them on the full
        // path.
        if (filter < 0) return nullptr;
        for (size_t i = 0; i < n && !taken; ++i) {
            if (!rows[i]->get || rows[i]->getKind == kNoAccess) return nullptr;
            if (filter == 0 || rows[i]->valueType == filter) taken = rows[i];
        }
    } else {
        // Counts are excluded because they need zqGetValueCount, while the kept row is used
        // through its get accessor.
        if (In(vt, t->count) || !In(vt, t->get)) return nullptr;
        if (!rows[0]->get || rows[0]->getKind == kNoAccess) return nullptr;
        // Floats of an angle member depend on the scene the item sits in.
        if ((vt == ZQR_VALUE_FLOAT || vt == ZQR_VALUE_FLOATX3 || vt == ZQR_VALUE_F3D) && MayConvertAngle(member))
            return nullptr;
        taken = rows[0];
    }
    *typeOut = type;
    // The type is handed out only together with a row, so the caller's pointer stays null in every
    // other case.
    return taken;
}

// 1: read directly with its result in *code; 0: take the full path.
int ReadDirect(const Typed* t, ZQR_HANDLE* h, int32_t index, uint32_t member, void* value, int* code) {
    // Each of these would fail or be dereferenced further on; declining here lets the full path
    // return its own code.
    if (!h || !h->object || !value || index < 0) return 0;
    Ref* object = ObjectOf(h);
    const int32_t itemType = object->GetType();
    // One slot per hash value, with no chaining: two reads that fall on the same slot replace each
    // other, which costs a new resolution but gives no wrong result.
    static ResolvedRead cache[256] = {};
    // Multiplication binds tighter than the exclusive or, so the three products are mixed. The
    // slot comes from bits 16 to 23, which the low bits of the inputs reach through the
    // multiplications.
    const uint32_t key = static_cast<uint32_t>(itemType) * 0x9E3779B1u ^ member * 0x85EBCA6Bu ^
                         static_cast<uint32_t>(reinterpret_cast<uintptr_t>(t) >> 3) * 0xC2B2AE35u;
    ResolvedRead& e = cache[(key >> 16) & 255];
    // Different keys can share a slot, so all three parts are compared before the row is used.
    if (!e.filled || e.itemType != itemType || e.member != member || e.family != t) {
        const zqItemTypeRow* type = nullptr;
        const zqMemberDescriptor* row = ResolveRead(t, itemType, member, &type);
        // A null row is stored as well, so a member that must take the full path is not resolved
        // again each time.
        e = {true, itemType, member, t, type, row};
    }
    if (!e.row) return 0;
    // A list gives its element at the index, null when there is none; the full path then produces
    // the error.
    Ref* element = e.type->kind == kListItem ? static_cast<List*>(object)->ElementAt(index) : object;
    if (!element) return 0;
    void* target = e.row->getKind == kFieldAccess && e.row->field ? e.row->field(element) : element;
    *code = e.row->get(target, index, member, value);
    return 1;
}

// Once the accessor has run, its code is final, even when it is an error. RunTyped is called only
// when ReadDirect declined to read.
int ReadTyped(const Typed& t, ZQR_HANDLE* h, int32_t index, uint32_t member, void* value) {
    int code = 0;
    if (ReadDirect(&t, h, index, member, value, &code)) return code;
    return RunTyped(t, false, h, index, member, value);
}

// Reads N values into local room and hands them out one by one, so no output changes when the read
// fails. N must cover both the number of pointers and the values the accessor writes.
template <size_t N, class T>
int GetInto(const Typed& t, ZQR_HANDLE* h, int32_t index, uint32_t member, std::initializer_list<T*> outs) {
    T local[N] = {};
    const int r = ReadTyped(t, h, index, member, local);
    if (r != 0) return r;
    size_t i = 0;
    for (T* out : outs) {
        if (out) *out = local[i];
        // Advances for a null pointer too, keeping positions in step: with x, null and z given, z
        // still receives local[2].
        ++i;
    }
    return 0;
}

}  // namespace

extern "C" {

int zqGetValue(ZQR_HANDLE* h, int32_t index, uint32_t member, void* value) {
    const int r = zqAccessMember(kGet, 0, h, index, member, value);
    // Only a successful read is converted, since a failed one may have left nothing meaningful in
    // the value.
    if (r == 0) zqConvertAngle(h, index, member, value);
    return r;
}

int zqSetValue(ZQR_HANDLE* h, int32_t index, uint32_t member, void* value) {
    return zqAccessMember(kSet, 0, h, index, member, value);
}

int zqGetValueCount(ZQR_HANDLE* h, int32_t index, uint32_t member, void* value) {
    return zqAccessMember(kCount, 0, h, index, member, value);
}

int zqGetString(ZQR_HANDLE* h, int32_t index, uint32_t member, void* value) {
    // Calls zqAccessMember itself, so a string never meets the angle conversion of zqGetValue.
    return zqAccessMember(kGet, 0, h, index, member, value);
}

int zqSetString(ZQR_HANDLE* h, int32_t index, uint32_t member, const char* value) {
    return zqSetValue(h, index, member, const_cast<char*>(value));
}

int zqGetNbString(ZQR_HANDLE* h, int32_t index, uint32_t member, int32_t* value) {
    return zqGetValueCount(h, index, member, value);
}

// Copies the string into a buffer of fixed size, cutting it when it does not fit. The full string
// goes to temporary memory first, because the accessor is not told the size of the buffer it
// writes to.
int zqGetString2(ZQR_HANDLE* h, int32_t index, uint32_t member, char* buffer, int32_t size) {
    if (!buffer) return Refuse(ZQR_ERR_BUFFER_NULL, h, index, member);
    // No room for even the terminator: refuse instead of writing before the buffer.
    if (size < 1) return Refuse(ZQR_ERR_BUFFER_NULL, h, index, member);
    int32_t length = 0;
    int r = zqGetValueCount(h, index, member, &length);
    if (r != 0) return Refuse(r, h, index, member);
    if (length < 0) length = 0;
    auto* temp = static_cast<char*>(std::malloc(static_cast<size_t>(length) + 1));
    if (!temp) return Refuse(ZQR_ERR_OUTOFMEMORY, h, index, member);
    // Guarantees an end for strlen below in case the accessor writes just the counted characters.
    temp[length] = '\0';
    r = zqAccessMember(kGet, 0, h, index, member, temp);
    if (r != 0) {
        std::free(temp);
        return Refuse(r, h, index, member);
    }
    // Measured again because the text may end before the counted length.
    const size_t n = std::strlen(temp);
    // For "abcdef", n is 6: a size of 7 takes all of it with the terminator, while a size of 4
    // keeps "abc" and ends it at buffer[3]. The cut is not signalled, as both cases return 0, and
    // it can fall inside a multi-byte character.
    if (n < static_cast<size_t>(size)) {
        std::memcpy(buffer, temp, n + 1);
    } else {
        std::memcpy(buffer, temp, static_cast<size_t>(size) - 1);
        buffer[size - 1] = '\0';
    }
    std::free(temp);
    return 0;
}

int zqGetValueUint32(ZQR_HANDLE* h, int32_t i, uint32_t m, uint32_t* v) { return RunTyped(kUint32, false, h, i, m, v); }
// The value arrives as a copy, and its address gives zqSetValue the pointer it expects.
int zqSetValueUint32(ZQR_HANDLE* h, int32_t i, uint32_t m, uint32_t v) { return RunTyped(kUint32, true, h, i, m, &v); }
int zqGetUint32X(ZQR_HANDLE* h, int32_t i, uint32_t m, uint32_t* v) { return RunTyped(kUint32X, false, h, i, m, v); }
int zqSetUint32X(ZQR_HANDLE* h, int32_t i, uint32_t m, const uint32_t* v) {
    return RunTyped(kUint32X, true, h, i, m, const_cast<uint32_t*>(v));
}
// Takes the cached path, as do the float reads and zqGetHandle; the unsigned, boolean and integer
// array reads go through RunTyped on each call.
int zqGetValueSint32(ZQR_HANDLE* h, int32_t i, uint32_t m, int32_t* v) { return ReadTyped(kSint32, h, i, m, v); }
int zqSetValueSint32(ZQR_HANDLE* h, int32_t i, uint32_t m, int32_t v) { return RunTyped(kSint32, true, h, i, m, &v); }
int zqGetSint32X(ZQR_HANDLE* h, int32_t i, uint32_t m, int32_t* v) { return RunTyped(kSint32X, false, h, i, m, v); }
int zqSetSint32X(ZQR_HANDLE* h, int32_t i, uint32_t m, const int32_t* v) {
    return RunTyped(kSint32X, true, h, i, m, const_cast<int32_t*>(v));
}
int zqGetValueFloat(ZQR_HANDLE* h, int32_t i, uint32_t m, float* v) { return ReadTyped(kFloat, h, i, m, v); }
int zqSetValueFloat(ZQR_HANDLE* h, int32_t i, uint32_t m, float v) { return RunTyped(kFloat, true, h, i, m, &v); }
int zqGetFloatX(ZQR_HANDLE* h, int32_t i, uint32_t m, float* v) { return ReadTyped(kFloatX, h, i, m, v); }
int zqSetFloatX(ZQR_HANDLE* h, int32_t i, uint32_t m, const float* v) {
    return RunTyped(kFloatX, true, h, i, m, const_cast<float*>(v));
}
int zqGetValueBool(ZQR_HANDLE* h, int32_t i, uint32_t m, int32_t* v) { return RunTyped(kBool, false, h, i, m, v); }
int zqSetValueBool(ZQR_HANDLE* h, int32_t i, uint32_t m, int32_t v) { return RunTyped(kBool, true, h, i, m, &v); }

int zqGetHandle(ZQR_HANDLE* h, int32_t i, uint32_t m, ZQR_HANDLE* v) {
    int code = 0;
    // The null family is the cache key for single handles, which have no Typed table.
    if (ReadDirect(nullptr, h, i, m, v, &code)) return code;
    const int32_t vt = zqGetMemberValueType(h, m);
    if (vt == ZQR_VALUE_LINK1) return zqGetValue(h, i, m, v);
    // An index member resolves to the element it names through its second row.
    if (vt == ZQR_VALUE_INDEX) return zqAccessMember(kGet, ZQR_VALUE_LINK1, h, i, m, v);
    return Refuse(ZQR_ERR_HANDLE_TYPE, h, i, m);
}

int zqSetHandle(ZQR_HANDLE* h, int32_t i, uint32_t m, const ZQR_HANDLE* v) {
    // An index member can be read as a handle by zqGetHandle but not set as one; it is refused
    // below.
    if (zqGetMemberValueType(h, m) == ZQR_VALUE_LINK1) return zqSetValue(h, i, m, const_cast<ZQR_HANDLE*>(v));
    return Refuse(ZQR_ERR_HANDLE_TYPE, h, i, m);
}

int zqGetHandleX(ZQR_HANDLE* h, int32_t i, uint32_t m, ZQR_HANDLE* v) { return RunTyped(kHandleX, false, h, i, m, v); }
int zqSetHandleX(ZQR_HANDLE* h, int32_t i, uint32_t m, const ZQR_HANDLE* v) {
    return RunTyped(kHandleX, true, h, i, m, const_cast<ZQR_HANDLE*>(v));
}

int zqGetValueSint32X3(ZQR_HANDLE* h, int32_t i, uint32_t m, int32_t* a, int32_t* b, int32_t* c) {
    return GetInto<3, int32_t>(kSint32X3, h, i, m, {a, b, c});
}
int zqGetValueSint32X4(ZQR_HANDLE* h, int32_t i, uint32_t m, int32_t* a, int32_t* b, int32_t* c, int32_t* d) {
    return GetInto<4, int32_t>(kSint32X4, h, i, m, {a, b, c, d});
}
int zqGetValueFloatX2(ZQR_HANDLE* h, int32_t i, uint32_t m, float* x, float* y) {
    return GetInto<2, float>(kFloatX2, h, i, m, {x, y});
}
int zqSetValueFloatX2(ZQR_HANDLE* h, int32_t i, uint32_t m, float x, float y) {
    // The accessor takes one pointer to consecutive floats, so the separate arguments are gathered
    // first.
    float v[2] = {x, y};
    return RunTyped(kFloatX2, true, h, i, m, v);
}
int zqGetValueFloatX3(ZQR_HANDLE* h, int32_t i, uint32_t m, float* x, float* y, float* z) {
    return GetInto<3, float>(kFloatX3, h, i, m, {x, y, z});
}
int zqSetValueFloatX3(ZQR_HANDLE* h, int32_t i, uint32_t m, float x, float y, float z) {
    float v[3] = {x, y, z};
    return RunTyped(kFloatX3, true, h, i, m, v);
}
int zqGetValueFloatX4(ZQR_HANDLE* h, int32_t i, uint32_t m, float* x, float* y, float* z, float* w) {
    return GetInto<4, float>(kFloatX4, h, i, m, {x, y, z, w});
}
int zqSetValueFloatX4(ZQR_HANDLE* h, int32_t i, uint32_t m, float x, float y, float z, float w) {
    float v[4] = {x, y, z, w};
    return RunTyped(kFloatX4, true, h, i, m, v);
}
int zqGetValueDataHandleX3(ZQR_HANDLE* h, int32_t i, uint32_t m, ZQR_HANDLE* v) {
    // The result goes straight to the caller's array, which needs room for three handles.
    return RunTyped(kHandleX3, false, h, i, m, v);
}
int zqSetValueDataHandleX3(ZQR_HANDLE* h, int32_t i, uint32_t m, const ZQR_HANDLE* v) {
    return RunTyped(kHandleX3, true, h, i, m, const_cast<ZQR_HANDLE*>(v));
}
int zqGetValueDataHandleX4(ZQR_HANDLE* h, int32_t i, uint32_t m, ZQR_HANDLE* v) {
    return RunTyped(kHandleX4, false, h, i, m, v);
}
int zqSetValueDataHandleX4(ZQR_HANDLE* h, int32_t i, uint32_t m, const ZQR_HANDLE* v) {
    return RunTyped(kHandleX4, true, h, i, m, const_cast<ZQR_HANDLE*>(v));
}

int32_t zqGetSint32(ZQR_HANDLE* h, int32_t i, uint32_t m) {
    const int32_t vt = zqGetMemberValueType(h, m);
    int32_t v = 0;
    // Returns 0 for a wrong value type without a report. A 0 can thus mean a stored zero, a failed
    // read or an unsuitable member, and callers that must tell these apart need zqGetValueSint32.
    if (vt != ZQR_VALUE_INDEX && vt != ZQR_VALUE_SINT32 && vt != ZQR_VALUE_ITEMTYPE) return 0;
    return zqGetValue(h, i, m, &v) == 0 ? v : 0;
}

uint32_t zqGetUint32(ZQR_HANDLE* h, int32_t i, uint32_t m) {
    uint32_t v = 0;
    // As in zqGetSint32, a refused or failed read looks the same as a stored 0.
    if (zqGetMemberValueType(h, m) != ZQR_VALUE_UINT32) return 0;
    return zqGetValue(h, i, m, &v) == 0 ? v : 0;
}

int zqGetHandleTypeX3(ZQR_HANDLE* h, int32_t i, uint32_t m, int32_t* a, int32_t* b, int32_t* c) {
    if (zqGetMemberValueType(h, m) != ZQR_VALUE_LINK3) return Refuse(ZQR_ERR_HANDLE_TYPE, h, i, m);
    // Zeroed, so a link the accessor leaves alone counts as empty, and zqGetHandleType gives 0 for
    // it.
    ZQR_HANDLE links[3] = {};
    const int r = zqGetValue(h, i, m, links);
    if (r != 0) return r;
    int32_t* outs[3] = {a, b, c};
    for (int k = 0; k < 3; ++k)
        if (outs[k]) *outs[k] = zqGetHandleType(&links[k]);
    return 0;
}

// Runs of elements: single calls one after the other.
int zqSetValueSint32Run(ZQR_HANDLE* h, int32_t i, int32_t count, uint32_t m, const int32_t* v) {
    // Stops at the first error and returns it. Elements set before that keep their new values, and
    // a count of 0 or less succeeds without a call.
    for (int32_t k = 0; k < count; ++k)
        if (const int code = zqSetValueSint32(h, i + k, m, v[k])) return code;
    return ZQR_SUCCESS;
}
int zqSetFloatXRun(ZQR_HANDLE* h, int32_t i, int32_t count, uint32_t m, const float* v, int32_t stride) {
    // The stride counts floats, not bytes: with a stride of 3, element 2 reads from v + 6. The
    // product is formed in ptrdiff_t so that a long run does not overflow 32 bits.
    for (int32_t k = 0; k < count; ++k)
        if (const int code = zqSetFloatX(h, i + k, m, v + static_cast<ptrdiff_t>(k) * stride)) return code;
    return ZQR_SUCCESS;
}
// A list made with its values: the calls it stands for. Kept beside the runs
// so a plug-in that links the library before the export still finds it.
int zqCreateFloatXRunHandle(ZQR_HANDLE* h, int32_t count, int32_t type, const int32_t* ids, uint32_t m,
                            const float* v, int32_t stride) {
    // If one of the steps after this fails, the handle keeps the new list with the values set so
    // far, and the caller has to delete it.
    if (const int code = zqCreateHandle(h, count, type)) return code;
    // Without ids the elements keep the IDs they were created with.
    if (ids)
        if (const int code = zqSetValueSint32Run(h, 0, count, ZQM_ID, ids)) return code;
    return zqSetFloatXRun(h, 0, count, m, v, stride);
}

// Second names for the functions above. They add no checks, so codes and reports are those of the
// function called, and a change to that function changes both names.
int zqSetSint32(ZQR_HANDLE* h, int32_t i, uint32_t m, int32_t v) { return zqSetValueSint32(h, i, m, v); }
int zqSetUint32(ZQR_HANDLE* h, int32_t i, uint32_t m, uint32_t v) { return zqSetValueUint32(h, i, m, v); }
int zqSetFloat(ZQR_HANDLE* h, int32_t i, uint32_t m, float v) { return zqSetValueFloat(h, i, m, v); }
int zqSetBool(ZQR_HANDLE* h, int32_t i, uint32_t m, int32_t v) { return zqSetValueBool(h, i, m, v); }
int zqGetValueUint32Array(ZQR_HANDLE* h, int32_t i, uint32_t m, uint32_t* v) { return zqGetUint32X(h, i, m, v); }
int zqSetValueUint32Array(ZQR_HANDLE* h, int32_t i, uint32_t m, const uint32_t* v) { return zqSetUint32X(h, i, m, v); }
int zqGetValueSint32Array(ZQR_HANDLE* h, int32_t i, uint32_t m, int32_t* v) { return zqGetSint32X(h, i, m, v); }
int zqSetValueSint32Array(ZQR_HANDLE* h, int32_t i, uint32_t m, const int32_t* v) { return zqSetSint32X(h, i, m, v); }
int zqGetValueFloatArray(ZQR_HANDLE* h, int32_t i, uint32_t m, float* v) { return zqGetFloatX(h, i, m, v); }
int zqSetValueFloatArray(ZQR_HANDLE* h, int32_t i, uint32_t m, const float* v) { return zqSetFloatX(h, i, m, v); }
int zqGetValueDataHandle(ZQR_HANDLE* h, int32_t i, uint32_t m, ZQR_HANDLE* v) { return zqGetHandle(h, i, m, v); }
int zqSetValueDataHandle(ZQR_HANDLE* h, int32_t i, uint32_t m, const ZQR_HANDLE* v) { return zqSetHandle(h, i, m, v); }
int zqGetValueString(ZQR_HANDLE* h, int32_t i, uint32_t m, void* v) { return zqGetString(h, i, m, v); }
int zqGetValueString2(ZQR_HANDLE* h, int32_t i, uint32_t m, char* b, int32_t s) { return zqGetString2(h, i, m, b, s); }
int zqSetValueString(ZQR_HANDLE* h, int32_t i, uint32_t m, const char* v) { return zqSetString(h, i, m, v); }
int zqGetValueNbString(ZQR_HANDLE* h, int32_t i, uint32_t m, int32_t* v) { return zqGetNbString(h, i, m, v); }

}  // extern "C"
