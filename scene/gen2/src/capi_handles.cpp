// Handles, creation, release, joining, ID lookup and value kinds.
#include "capi_support.h"
#include "element.h"
#include "registry.h"
#include "zqr2.h"

namespace ZQR_CORE {

int32_t ReportForHandle(int32_t code, const ZQR_HANDLE* h, int32_t index, uint32_t member) {
    return Sys()->ReportError(code, zqGetHandleType(h), index, member);
}

// The element is looked up first and CheckIndex is asked only after a miss, to learn the reason.
// On failure *element is left unwritten, so callers must test the code.
int32_t ReachElement(const ZQR_HANDLE* h, int32_t index, uint32_t member, IElement** element) {
    IRef* object = HandleObject(h);
    if (IElement* found = Sys()->ElementAtIndex(object, index)) {
        *element = found;
        return ZQR_SUCCESS;
    }
    int32_t code = Sys()->CheckIndex(object, index);
    // The index passed the check yet no element came back; without this replacement the failure
    // would return ZQR_SUCCESS.
    if (code == ZQR_SUCCESS) code = ZQR_ERR_HANDLE_NULLPOINTING;
    return ReportForHandle(code, h, index, member);
}

int32_t ValueKind(int32_t valueType, int32_t mask) {
    const int32_t n = MaskComponents(mask);
    switch (valueType) {
    case 1: case 9: case 13: case 17: case 21: case 25:
        // Three float components give 17 + 3 - 1 = 19. Zero components must be caught, since 17 +
        // 0 - 1 = 16 would read as four signed integers.
        return n == 0 ? 0 : valueType + n - 1;
    default:
        return 0;
    }
}

}  // namespace ZQR_CORE

using namespace ZQR_CORE;

extern "C" {

// Only clears the record: an object it still holds is not released, so zqDeleteHandle has to come
// first. The second argument is ignored.
int zqInitHandle(ZQR_HANDLE* h, int32_t) {
    h->object = nullptr;
    h->reserved1 = 0;
    h->reserved2 = 0;
    return ZQR_SUCCESS;
}

// Tests only that the pointer is set; a second record of an object already released still counts
// as valid.
int zqIsValidHandle(const ZQR_HANDLE* h) { return HandleObject(h) ? 1 : 0; }

int32_t zqGetHandleType(const ZQR_HANDLE* h) {
    IRef* object = HandleObject(h);
    return object ? object->GetType() : 0;
}

int32_t zqGetHandleDataCount(const ZQR_HANDLE* h) { return Sys()->Count(HandleObject(h)); }

int32_t zqGetMemberValueType(const ZQR_HANDLE* h, int32_t index, uint32_t member) {
    if (!zqIsValidHandle(h)) return 0;
    IElement* element = nullptr;
    if (ReachElement(h, index, member, &element) != ZQR_SUCCESS) return 0;
    CParameter* p = element->FindParameter(static_cast<int32_t>(member));
    if (!p) {
        ReportForHandle(ZQR_ERR_MEMBER_TYPE, h, index, member);
        return 0;
    }
    return ValueKind(p->GetValueType(), p->GetComponentMask());
}

int zqGetIndexByID(const ZQR_HANDLE* h, int32_t id, int32_t* outIndex) {
    IRef* object = HandleObject(h);
    if (!object) return Sys()->ReportError(ZQR_ERR_HANDLE_NULL, 0, 0, 0);
    IBaseList* list = Sys()->BaseListOf(object);
    if (!list) return Sys()->ReportError(ZQR_ERR_HANDLE_TYPE, object->GetType(), 0, 0);
    *outIndex = list->IndexOfID(id);
    // Success means the lookup ran, whatever IndexOfID returned; callers judge a missing ID by the
    // index.
    return ZQR_SUCCESS;
}

int zqCreateHandle(ZQR_HANDLE* h, int32_t count, int32_t type) {
    // A count of zero or less is no error: the handle becomes empty.
    if (count <= 0) return zqInitHandle(h, type);
    IRef* object = Sys()->Create(type, count);
    SetHandleObject(h, object);
    // With no object to name, the report's type is 0, and the requested count and type id travel
    // in its index and member fields.
    if (!object) return Sys()->ReportError(ZQR_ERR_MEMBER_TYPE, 0, count, static_cast<uint32_t>(type));
    return ZQR_SUCCESS;
}

int zqDeleteHandle(ZQR_HANDLE* h) {
    Sys()->Release(HandleObject(h));
    // Only this record is emptied; other records of the same object keep their pointer.
    h->object = nullptr;
    return ZQR_SUCCESS;
}

int zqAppendHandle(ZQR_HANDLE* h, const ZQR_HANDLE* other) {
    IRef* object = HandleObject(h);
    IRef* otherObject = HandleObject(other);
    IBaseList* otherList = Sys()->BaseListOf(otherObject);
    if (object) {
        IBaseList* list = Sys()->BaseListOf(object);
        // A single item has no list to join: refused, both handles unchanged.
        if (!list)
            return Sys()->ReportError(ZQR_ERR_HANDLE_TYPE, object->GetType(), 0,
                                      static_cast<uint32_t>(zqGetHandleType(other)));
        const int32_t code = list->AppendList(otherList);
        // The other packed list went into this one.
        if (code == ZQR_SUCCESS && Sys()->IsFastListType(object) && other && otherList)
            const_cast<ZQR_HANDLE*>(other)->object = object;
        return code;
    }
    // An empty handle takes over the other list's object itself, without a copy, so both records
    // then name one object. A single item is not accepted here and falls through to the report.
    if (otherList) {
        h->object = otherObject;
        return ZQR_SUCCESS;
    }
    return Sys()->ReportError(ZQR_ERR_HANDLE_NULL, 0, 0, static_cast<uint32_t>(zqGetHandleType(other)));
}

}  // extern "C"
