// Handle functions of the C interface: creating, deleting, copying, joining
// and searching items.
#include <cstring>

#include "bulk_access.h"
#include "chain.h"
#include "error.h"
#include "name.h"
#include "schema.h"

using namespace ZQR_CORE;

namespace {

// Handles are small structs holding an object pointer, and these functions create, copy, merge,
// search or delete the object behind one. FindItemType gives the row of an item type, with its
// factory and whether it is a list, and that row together with IsChained decides how an object is
// treated. Both ways of creating an item end in CreateOfType and differ in when the row is looked
// up. Errors that are reported go through ReportAndReturn, which hands the same code back to the
// caller.
bool Valid(const ZQR_HANDLE* h) { return h && h->object; }

int ReportAndReturn(int code, int32_t itemType, int32_t value, uint32_t member) {
    Report(code, itemType, value, member);
    return code;
}

// Items of these two types are handled one element at a time: zqDeleteHandle takes the element out
// of its chain first, and zqCopyModule clones just one.
bool IsChained(int32_t type) { return type == 0x3000 || type == 0x2000; }

}  // namespace

extern "C" {

int zqInitHandle(ZQR_HANDLE* handle, int32_t) {
    if (handle) MakeHandle(handle, nullptr);
    return 0;
}

int zqIsValidHandle(const ZQR_HANDLE* handle) { return Valid(handle) ? 1 : 0; }

int zqIsNullHandle(const ZQR_HANDLE* handle) { return Valid(handle) ? 0 : 1; }

int zqIsSameHandle(const ZQR_HANDLE* handle, const ZQR_HANDLE* other) {
    // Two null pointers count as the same handle, but a null pointer and an empty handle do not.
    if (!handle || !other) return handle == other ? 1 : 0;
    // Compares identity, not content: a copy made by zqCopyModule is a different handle from its
    // source.
    return handle->object == other->object && handle->reserved1 == other->reserved1 &&
                   handle->reserved2 == other->reserved2
               ? 1
               : 0;
}

int32_t zqGetHandleType(const ZQR_HANDLE* handle) { return Valid(handle) ? ObjectOf(handle)->GetType() : 0; }

int zqHasMember(const ZQR_HANDLE* handle, uint32_t member) {
    if (!Valid(handle)) return 0;
    const zqItemTypeRow* type = FindItemType(ObjectOf(handle)->GetType());
    size_t n = 0;
    return type && FindMemberRows(*type, member, &n) ? 1 : 0;
}

int32_t zqGetMemberValueType(const ZQR_HANDLE* handle, uint32_t member) {
    if (!Valid(handle)) return 0;
    const zqItemTypeRow* type = FindItemType(ObjectOf(handle)->GetType());
    size_t n = 0;
    const zqMemberDescriptor* const* rows = type ? FindMemberRows(*type, member, &n) : nullptr;
    // The typed functions of capi_members.cpp choose by this value. The 0 given for an empty
    // handle or an unknown member is in none of their tables, so such calls end in a refusal.
    return rows ? rows[0]->valueType : 0;
}

int32_t zqGetHandleDataCount(const ZQR_HANDLE* handle) {
    if (!Valid(handle)) return 0;
    Ref* object = ObjectOf(handle);
    const zqItemTypeRow* type = FindItemType(object->GetType());
    // Anything not marked as a list counts as one element, including an item of unknown type.
    if (!type || type->kind != kListItem) return 1;
    return static_cast<List*>(object)->Count();
}

}  // extern "C"

namespace {

int CreateOfType(ZQR_HANDLE* handle, int32_t count, int32_t itemType, const zqItemTypeRow* type) {
    // An unknown type and a count below 1 share one code; the report carries both the type and the
    // count.
    if (!type || count <= 0) return ReportAndReturn(ZQR_ERR_MEMBER_TYPE, itemType, count, 0);
    Ref* object = type->factory(count);
    if (!object) return ReportAndReturn(ZQR_ERR_OUTOFMEMORY, itemType, count, 0);
    // Stored before the type is compared, so after ZQR_ERR_SYSTEM the handle still holds the
    // object and zqDeleteHandle can free it.
    handle->object = object;
    if (object->GetType() != itemType) return ReportAndReturn(ZQR_ERR_SYSTEM, itemType, count, 0);
    return 0;
}

}  // namespace

extern "C" {

int zqCreateHandle(ZQR_HANDLE* handle, int32_t count, int32_t itemType) {
    if (!handle) return ReportAndReturn(ZQR_ERR_HANDLE_NULL, 0, count, static_cast<uint32_t>(itemType));
    MakeHandle(handle, nullptr);
    return CreateOfType(handle, count, itemType, FindItemType(itemType));
}

void zqResolveItemMaker(int32_t itemType, ZQR_ITEM_MAKER* maker) {
    // An unknown type leaves a null row, which CreateOfType refuses later with the same code as
    // zqCreateHandle.
    if (maker) *maker = {FindItemType(itemType), itemType};
}

int zqCreateResolvedHandle(const ZQR_ITEM_MAKER* maker, ZQR_HANDLE* handle, int32_t count) {
    if (!handle) return ReportAndReturn(ZQR_ERR_HANDLE_NULL, 0, count, static_cast<uint32_t>(maker->itemType));
    MakeHandle(handle, nullptr);
    return CreateOfType(handle, count, maker->itemType, static_cast<const zqItemTypeRow*>(maker->type));
}

int zqDeleteHandle(ZQR_HANDLE* handle) {
    if (!handle) return ReportAndReturn(ZQR_ERR_HANDLE_NULL, 0, 0, 0);
    // Deleting an empty handle is no error.
    if (Ref* object = ObjectOf(handle)) {
        if (IsChained(object->GetType())) {
            auto* chained = static_cast<Chain*>(object);
            if (chained->Count() != 1) chained->Remove(-1);  // the rest of the chain or tree stays
        }
        delete object;
    }
    // Clears this handle alone. Another handle holding the same pointer still has the address of
    // the deleted object.
    handle->object = nullptr;
    return 0;
}

int zqDeleteModule(ZQR_HANDLE* handle) { return zqDeleteHandle(handle); }

int zqDetachHandle(ZQR_HANDLE* handle) {
    if (!Valid(handle)) return ReportAndReturn(ZQR_ERR_HANDLE_NULL, 0, 0, 0);
    ObjectOf(handle)->Detach();
    return 0;
}

// Copies one element of a chain, a range of a list, or the whole of any other item. For a chain
// both start and count are ignored.
int zqCopyModule(const ZQR_HANDLE* handle, int32_t start, ZQR_HANDLE* out, int32_t count) {
    if (!Valid(handle)) return ReportAndReturn(ZQR_ERR_HANDLE_NULL, 0, 0, 0);
    Ref* object = ObjectOf(handle);
    const int32_t t = object->GetType();
    if (!out) return ReportAndReturn(ZQR_ERR_SET_HANDLE_NULL, t, 0, 0);
    const zqItemTypeRow* type = FindItemType(t);
    Ref* copy = nullptr;
    if (IsChained(t)) {
        auto* list = static_cast<List*>(object);
        // The range is state kept in the source object and read by Clone, so it is set just before
        // and put back to 0, 0 straight after. A return in between would leave later clones
        // limited to this range.
        list->SetCloneRange(0, 1);
        copy = list->Clone();
        list->SetCloneRange(0, 0);
    } else if (type && type->kind == kListItem) {
        auto* list = static_cast<List*>(object);
        // A range outside the list gives no copy rather than reading past it.
        if (start < 0 || (start > 0 && !list->ElementAt(start))) {
            copy = nullptr;
        } else {
            list->SetCloneRange(start, count);
            copy = list->Clone();
            list->SetCloneRange(0, 0);
        }
    } else {
        copy = object->Clone();
    }
    // A refused range gives an empty handle and still returns 0, so callers must look at the
    // handle as well as the code.
    out->object = copy;
    return 0;
}

int zqAppendHandle(ZQR_HANDLE* handle, const ZQR_HANDLE* other) {
    if (!handle) return ReportAndReturn(ZQR_ERR_HANDLE_NULL, 0, 0, 0);
    Ref* object = ObjectOf(handle);
    if (!object) {
        // An empty handle takes over the other's pointer without a copy. Both handles then refer
        // to one object, which must be deleted through just one of them.
        handle->object = other ? other->object : nullptr;
        return 0;
    }
    const int32_t t = object->GetType();
    const zqItemTypeRow* type = FindItemType(t);
    if (type && type->kind == kSingleItem) return ReportAndReturn(ZQR_ERR_HANDLE_TYPE, t, 0, 0);
    Ref* otherObject = other ? ObjectOf(other) : nullptr;
    if (!otherObject) return ZQR_ERR_SET_HANDLE_NULL;
    // The cast is checked at run time because a type without a row passes the kind test above, and
    // nothing has been established about the other object.
    auto* list = dynamic_cast<List*>(object);
    auto* otherList = dynamic_cast<List*>(otherObject);
    if (!list || !otherList) {
        return ReportAndReturn(ZQR_ERR_SET_HANDLE_TYPE, t, list ? list->Count() : 1,
                               static_cast<uint32_t>(otherObject->GetType()));
    }
    return list->Merge(otherList);
}

int zqFindByName(const ZQR_HANDLE* handle, const char* name, ZQR_HANDLE* out) {
    if (!Valid(handle)) return ReportAndReturn(ZQR_ERR_HANDLE_NULL, 0, 0, 0);
    Ref* object = ObjectOf(handle);
    const int32_t t = object->GetType();
    if (!name) return ReportAndReturn(ZQR_ERR_STRING_NULL, t, 0, 0);
    if (!out) return ReportAndReturn(ZQR_ERR_SET_HANDLE_NULL, t, 0, 0);
    const zqItemTypeRow* type = FindItemType(t);
    if (!type) {
        out->object = nullptr;
        return 0;
    }
    // Items without a name are refused here without a report, unlike the null arguments above.
    if (!dynamic_cast<Name*>(object)) return ZQR_ERR_HANDLE_TYPE;
    if (type->kind == kListItem || IsChained(t)) {
        auto* list = static_cast<List*>(object);
        const int32_t n = list->Count();
        for (int32_t j = 0; j < n; ++j) {
            List* e = list->ElementAt(j);
            auto* named = e ? dynamic_cast<Name*>(e) : nullptr;
            if (!named) return ZQR_ERR_HANDLE_TYPE;
            // Compares the full name byte for byte, so case matters, and the first match wins when
            // names repeat.
            if (std::strcmp(named->FullName().CStr(), name) == 0) {
                out->object = e;
                return 0;
            }
        }
        // Not finding the name is a success with an empty handle.
        out->object = nullptr;
        return 0;
    }
    out->object = std::strcmp(dynamic_cast<Name*>(object)->FullName().CStr(), name) == 0 ? object : nullptr;
    return 0;
}

int zqGetIndexByID(const ZQR_HANDLE* handle, int32_t id, int32_t* outIndex) {
    if (!Valid(handle)) return ReportAndReturn(ZQR_ERR_HANDLE_NULL, 0, 0, 0);
    Ref* object = ObjectOf(handle);
    const int32_t t = object->GetType();
    const zqItemTypeRow* type = FindItemType(t);
    if (!type || type->kind == kSingleItem) return ReportAndReturn(ZQR_ERR_HANDLE_TYPE, t, 0, 0);
    auto* list = static_cast<List*>(object);
    // Stays at -1 unless FindByID writes an index, and the function returns 0 either way, so
    // callers test for -1.
    int32_t index = -1;
    list->FindByID(id, &index);
    if (outIndex) *outIndex = index;
    return 0;
}

int zqReservedEntry1(int32_t, int32_t, int32_t, int32_t, int32_t) { return 0; }
int zqReservedEntry2(int32_t, int32_t, int32_t, int32_t, int32_t) { return 0; }

// Checks the handle and does nothing else; the four numbers are ignored.
int zqReservedEntry3(const ZQR_HANDLE* handle, int32_t, int32_t, int32_t, int32_t) {
    return Valid(handle) ? 0 : ReportAndReturn(ZQR_ERR_HANDLE_NULL, 0, 0, 0);
}

int zqReservedEntry4(const ZQR_HANDLE* handle, int32_t, int32_t, int32_t, int32_t) {
    return Valid(handle) ? 0 : ReportAndReturn(ZQR_ERR_HANDLE_NULL, 0, 0, 0);
}

}  // extern "C"
