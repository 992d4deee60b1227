/*
 * Resolves a handle and a member id to a row of the schema tables and runs the accessor that row
 * names. On first use the type table is turned into a sorted index, and small caches in front of
 * it remember the pointers found. zqAccessMember checks its arguments, picks a row by mode and
 * value type, then hands either the element or one of its fields to an accessor. Angle conversion
 * is a separate step on a value already read, and it relies on the item having a scene above it.
 */
#include "schema.h"

#include <algorithm>
#include <vector>

#include "error.h"
#include "name.h"
#include "scene_items.h"

namespace ZQR_CORE {

// Index reads the table once, on the first lookup, so all rows have to be in place by then; later
// changes would go unnoticed.
extern const zqItemTypeRow* const zqItemTypeTable[];
extern const size_t zqItemTypeCount;

namespace {

// Member rows of each type sorted by id (ties keep table order), so a lookup
// is a binary search instead of a walk over every row.
struct TypeIndex {
    // Both this pointer and those in rows refer to the static tables and own nothing.
    const zqItemTypeRow* type;
    std::vector<const zqMemberDescriptor*> rows;
};

// The index is built once and then left unchanged. That lets the caches keep pointers to its
// entries and into its row vectors.
const std::vector<TypeIndex>& Index() {
    static const std::vector<TypeIndex> index = [] {
        std::vector<TypeIndex> out;
        for (size_t i = 0; i < zqItemTypeCount; ++i) {
            const zqItemTypeRow& t = *zqItemTypeTable[i];
            // Every code occurs once; keep the first if a table ever repeats one.
            if (std::any_of(out.begin(), out.end(), [&](const TypeIndex& x) { return x.type->itemType == t.itemType; }))
                continue;
            TypeIndex ti{&t, {}};
            for (int32_t r = 0; r < t.rowCount; ++r) ti.rows.push_back(&t.rows[r]);
            // The sort has to be stable because two rows may share an id, such as the stored ID of
            // an index member and the row that resolves it. zqAccessMember tries them in table
            // order.
            std::stable_sort(ti.rows.begin(), ti.rows.end(),
                             [](auto* a, auto* b) { return a->member < b->member; });
            out.push_back(std::move(ti));
        }
        std::sort(out.begin(), out.end(),
                  [](const TypeIndex& a, const TypeIndex& b) { return a.type->itemType < b.type->itemType; });
        return out;
    }();
    return index;
}

const TypeIndex* SearchTypeIndex(int32_t itemType) {
    const auto& index = Index();
    auto it = std::lower_bound(index.begin(), index.end(), itemType,
                               [](const TypeIndex& x, int32_t t) { return x.type->itemType < t; });
    return (it != index.end() && it->type->itemType == itemType) ? &*it : nullptr;
}

// Item types and their members are looked up on every access; small
// direct-mapped caches in front of the binary searches keep that cheap.
const TypeIndex* FindTypeIndex(int32_t itemType) {
    struct Entry {
        int32_t type;
        const TypeIndex* index;
    };
    static Entry cache[64] = {};
    // Type codes mostly differ above bit 12, so those bits are folded down to choose the slot.
    // 0x3000 gives slot 3 and 0x13000 gives slot 19; 0x43000 would share slot 3 and replace its
    // entry.
    Entry& e = cache[(static_cast<uint32_t>(itemType) >> 12 ^ static_cast<uint32_t>(itemType)) & 63];
    // Unused slots have a null index, so the zero type in them cannot pass for a hit. Failed
    // searches are not stored.
    if (e.index && e.type == itemType) return e.index;
    const TypeIndex* found = SearchTypeIndex(itemType);
    if (found) e = {itemType, found};
    return found;
}

// A null accessor overrides the kind in the row, because the row builders fill in a kind even for
// modes they disable. Any mode other than get and set is treated as count, so callers check the
// range first.
int32_t KindFor(const zqMemberDescriptor& row, int32_t mode) {
    switch (mode) {
        case kGet: return row.get ? row.getKind : kNoAccess;
        case kSet: return row.set ? row.setKind : kNoAccess;
        default: return row.count ? row.countKind : kNoAccess;
    }
}

// The result may be null; the caller must have seen a kind other than kNoAccess for the same row
// and mode.
zqAccessor AccessorFor(const zqMemberDescriptor& row, int32_t mode) {
    switch (mode) {
        case kGet: return row.get;
        case kSet: return row.set;
        default: return row.count;
    }
}

}  // namespace

const zqItemTypeRow* FindItemType(int32_t itemType) {
    const TypeIndex* ti = FindTypeIndex(itemType);
    return ti ? ti->type : nullptr;
}

namespace {

// Equal ids are adjacent after sorting, so the result is a pointer into the index plus a length.
// It is null exactly when n is 0.
const zqMemberDescriptor* const* SearchMemberRows(const zqItemTypeRow& type, uint32_t member, size_t* n) {
    *n = 0;
    const TypeIndex* ti = FindTypeIndex(type.itemType);
    if (!ti) return nullptr;
    auto lo = std::lower_bound(ti->rows.begin(), ti->rows.end(), member,
                               [](const zqMemberDescriptor* r, uint32_t m) { return r->member < m; });
    auto hi = lo;
    while (hi != ti->rows.end() && (*hi)->member == member) ++hi;
    *n = static_cast<size_t>(hi - lo);
    return *n ? &*lo : nullptr;
}

}  // namespace

const zqMemberDescriptor* const* FindMemberRows(const zqItemTypeRow& type, uint32_t member, size_t* n) {
    struct Entry {
        const zqItemTypeRow* type;
        uint32_t member;
        const zqMemberDescriptor* const* rows;
        size_t count;
    };
    static Entry cache[1024] = {};
    const uint32_t h = (static_cast<uint32_t>(type.itemType) * 0x9E3779B1u) ^ (member * 0x85EBCA6Bu);
    // The slot comes from bits 16 to 25 of the hash, where the multiplications have mixed in the
    // lower bits of both codes.
    Entry& e = cache[(h >> 16) & 1023];
    if (e.type == &type && e.member == member) {
        *n = e.count;
        return e.rows;
    }
    const zqMemberDescriptor* const* rows = SearchMemberRows(type, member, n);
    // Misses are stored as well, with null rows and a count of 0, so asking again for a member the
    // type lacks skips the search. An unused slot has a null type and cannot match.
    e = {&type, member, rows, *n};
    return rows;
}

// The first failed check decides the result, and each failure is reported before it is returned.
// The accessor's own result is passed on without a report.
int zqAccessMember(int32_t mode, int32_t filter, const ZQR_HANDLE* handle, int32_t index, uint32_t member,
                   void* value) {
    Ref* object = handle ? ObjectOf(handle) : nullptr;
    if (!object) {
        Report(ZQR_ERR_HANDLE_NULL, 0, index, member);
        return ZQR_ERR_HANDLE_NULL;
    }
    const int32_t t = object->GetType();
    if (!value) {
        Report(ZQR_ERR_BUFFER_NULL, t, index, member);
        return ZQR_ERR_BUFFER_NULL;
    }
    if (index < 0) {
        Report(ZQR_ERR_HANDLE_COUNT, t, index, member);
        return ZQR_ERR_HANDLE_COUNT;
    }
    if (t <= 0) {
        Report(ZQR_ERR_SYSTEM, t, index, member);
        return ZQR_ERR_SYSTEM;
    }
    const zqItemTypeRow* type = FindItemType(t);
    const zqMemberDescriptor* taken = nullptr;
    if (type) {
        size_t n = 0;
        const zqMemberDescriptor* const* rows = FindMemberRows(*type, member, &n);
        for (size_t i = 0; i < n; ++i) {
            const zqMemberDescriptor& row = *rows[i];
            // This has to come before KindFor, which would take an unknown mode for a count.
            if (mode < kGet || mode > kCount) {
                Report(ZQR_ERR_SYSTEM, t, index, member);
                return ZQR_ERR_SYSTEM;
            }
            // Rows skipped by the filter do not end the search, but one without access does. Take
            // an index member with filter ZQR_VALUE_LINK1: a get passes over the stored ID and
            // uses the resolving row, while a set stops at that second row and fails with
            // ZQR_ERR_MEMBER_TYPE.
            if (KindFor(row, mode) == kNoAccess) break;  // the first row decides
            if (filter != 0 && filter != row.valueType) continue;
            taken = &row;
            break;
        }
    }
    if (!taken) {
        Report(ZQR_ERR_MEMBER_TYPE, t, index, member);
        return ZQR_ERR_MEMBER_TYPE;
    }
    // For a list the index selects the element and may be past the end, which shows up as null.
    // For a single item it has no effect on which object is used.
    Ref* element = type->kind == kListItem ? static_cast<List*>(object)->ElementAt(index) : object;
    if (!element) {
        Report(ZQR_ERR_HANDLE_COUNT, t, index, member);
        return ZQR_ERR_HANDLE_COUNT;
    }
    // The kind belongs to the mode, not to the row. A LinkRow passes the whole element to its get
    // and set accessors but the address of the Ref* field to CountLink.
    void* target = KindFor(*taken, mode) == kFieldAccess && taken->field ? taken->field(element) : element;
    return AccessorFor(*taken, mode)(target, index, member, value);
}

namespace {

// MayConvertAngle and zqConvertAngle both search this list, so a member added here is covered by
// the two of them.
constexpr uint32_t kAngleMembers[] = {0x3004, 0x50015, 0x50014, 0x50052, 0x50053,
                                      0x31002, 0x13002, 0x13003, 0x15001, 0x15002};
constexpr double kDegreesToRadians = 0.01745329238474369;
constexpr double kRadiansToDegrees = 57.295780181884766;

}  // namespace

// Key values get a yes here although only some are angles; that depends on the item, which
// zqConvertAngle examines.
bool MayConvertAngle(uint32_t member) {
    return member == ZQM_KEY ||
           std::find(std::begin(kAngleMembers), std::end(kAngleMembers), member) != std::end(kAngleMembers);
}

// Changes the value in place and returns 1, or returns 0 and leaves it as it was. A second call on
// the same buffer would convert it twice.
int zqConvertAngle(const ZQR_HANDLE* handle, int32_t, uint32_t member, void* value) {
    const int32_t unit = RequestedAngleUnit();
    Ref* object = handle ? ObjectOf(handle) : nullptr;
    // A requested unit of -1 means that values stay in the unit of the scene.
    if (unit == -1 || !object || !value) return 0;
    const Ref* item = nullptr;
    if (std::find(std::begin(kAngleMembers), std::end(kAngleMembers), member) != std::end(kAngleMembers)) {
        item = object;
    } else if (member == ZQM_KEY && (object->GetType() == 0x100000 || object->GetType() == 0x104000)) {
        // A key list does not know what its numbers mean, so its owner is asked whether this list
        // holds angles.
        const Ref* owner = object->GetOwner();
        if (owner && owner->HoldsAngleKeys(object)) item = owner;
    }
    if (!item) return 0;
    // The unit is stored in the scene only. An item without a scene above it has no known unit,
    // and its value stays unchanged.
    auto* scene = static_cast<const Scene*>(item->FindOwnerOfType(0x1000));
    if (!scene || scene->angleUnit == unit) return 0;
    int components = 0;
    switch (zqGetMemberValueType(handle, member)) {
        case ZQR_VALUE_FLOAT: components = 1; break;
        case ZQR_VALUE_FLOATX3:
        case ZQR_VALUE_F3D: components = 3; break;
        default: return 0;
    }
    // The units are known to differ here, so the requested one alone picks the factor. With unit 0
    // a stored 180 becomes about 3.141593.
    const double factor = unit == 0 ? kDegreesToRadians : kRadiansToDegrees;
    auto* f = static_cast<float*>(value);
    for (int i = 0; i < components; ++i) f[i] = static_cast<float>(static_cast<double>(f[i]) * factor);
    return 1;
}

// ---- generic accessors -------------------------------------------------------

namespace acc {

namespace {

// The terminating zero is copied too, so the buffer needs one byte more than the length: 4 bytes
// for a string of 3. CountString reports the length without that byte.
int CopyOut(const String& s, void* v) {
    std::memcpy(v, s.CStr(), static_cast<size_t>(s.Length()) + 1);
    return 0;
}

// Name is a separate base beside the Ref part, so only a dynamic_cast can cross over to it. Items
// without a name give null, which the callers turn into ZQR_ERR_MEMBER_TYPE.
Name* NamePart(void* e) { return dynamic_cast<Name*>(static_cast<Ref*>(e)); }

}  // namespace

int GetString(void* f, int32_t, uint32_t, void* v) { return CopyOut(*static_cast<String*>(f), v); }

int SetString(void* f, int32_t, uint32_t, void* v) {
    static_cast<String*>(f)->Assign(static_cast<const char*>(v));
    return 0;
}

int CountString(void* f, int32_t, uint32_t, void* v) {
    *static_cast<int32_t*>(v) = static_cast<String*>(f)->Length();
    return 0;
}

// The target is the address of the link field, not the linked item, hence the extra dereference.
// An empty link reads as type 0.
int GetLinkType(void* f, int32_t, uint32_t, void* v) {
    const Ref* item = *static_cast<Ref**>(f);
    *static_cast<int32_t*>(v) = item ? item->GetType() : 0;
    return 0;
}

int CountLink(void* f, int32_t, uint32_t, void* v) {
    *static_cast<int32_t*>(v) = ElementCount(*static_cast<Ref**>(f));
    return 0;
}

int GetName(void* e, int32_t, uint32_t, void* v) {
    Name* n = NamePart(e);
    return n ? CopyOut(n->FullName(), v) : ZQR_ERR_MEMBER_TYPE;
}

int SetName(void* e, int32_t, uint32_t, void* v) {
    Name* n = NamePart(e);
    if (!n) return ZQR_ERR_MEMBER_TYPE;
    n->SetName(static_cast<const char*>(v));
    return 0;
}

int CountName(void* e, int32_t, uint32_t, void* v) {
    Name* n = NamePart(e);
    if (!n) return ZQR_ERR_MEMBER_TYPE;
    *static_cast<int32_t*>(v) = n->GetNameLength();
    return 0;
}

int GetBaseName(void* e, int32_t, uint32_t, void* v) {
    Name* n = NamePart(e);
    return n ? CopyOut(n->BaseName(), v) : ZQR_ERR_MEMBER_TYPE;
}

int CountBaseName(void* e, int32_t, uint32_t, void* v) {
    Name* n = NamePart(e);
    if (!n) return ZQR_ERR_MEMBER_TYPE;
    *static_cast<int32_t*>(v) = n->GetBaseNameLength();
    return 0;
}

int GetAttributeName(void* e, int32_t, uint32_t, void* v) {
    Name* n = NamePart(e);
    return n ? CopyOut(n->AttributeName(), v) : ZQR_ERR_MEMBER_TYPE;
}

int CountAttributeName(void* e, int32_t, uint32_t, void* v) {
    Name* n = NamePart(e);
    if (!n) return ZQR_ERR_MEMBER_TYPE;
    *static_cast<int32_t*>(v) = n->GetAttributeNameLength();
    return 0;
}

int GetID(void* e, int32_t, uint32_t, void* v) {
    *static_cast<int32_t*>(v) = static_cast<Ref*>(e)->GetID();
    return 0;
}

// IdRow uses element access, so the target is the item itself and the buffer holds one int32_t.
int SetID(void* e, int32_t, uint32_t, void* v) {
    static_cast<Ref*>(e)->SetID(*static_cast<int32_t*>(v));
    return 0;
}

}  // namespace acc

}  // namespace ZQR_CORE
