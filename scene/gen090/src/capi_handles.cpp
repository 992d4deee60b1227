// Handle exports: making, comparing and reading the words of a handle.
#include "records.h"
#include "zqr090_api.h"

using namespace zqr090;

extern "C" {

// The result is the layout picked for the type, not a status, except that null gives 3.
int zqInitHandle(ZQR090_HANDLE* handle, int32_t itemType) {
    if (!handle) return 3;
    MakeEmpty(handle, itemType);
    return handle->layout;
}

int zqIsNullHandle(const ZQR090_HANDLE* handle) { return !handle || IsEmpty(*handle) ? 1 : 0; }

// Copies the handle's words only: both handles then refer to the same storage, and freeing it
// through one leaves the other stale.
int zqCopyHandle(const ZQR090_HANDLE* source, ZQR090_HANDLE* destination) {
    if (!source || !destination) return 3;
    *destination = *source;
    return 0;
}

// Compares identity, not contents: equal elements in separate storage differ. The cursor is
// ignored, and null matches nothing.
int zqIsSameHandle(const ZQR090_HANDLE* a, const ZQR090_HANDLE* b) {
    if (!a || !b) return 0;
    if (a->layout != b->layout || a->count != b->count || a->itemType != b->itemType) return 0;
    return a->layout == kListLayout ? a->first == b->first : a->data == b->data;
}

int32_t zqGetHandleType(const ZQR090_HANDLE* handle) { return handle ? handle->itemType : -1; }

int32_t zqGetHandleDataCount(const ZQR090_HANDLE* handle) { return handle ? handle->count : -1; }

int32_t zqGetHandleTypeByMember(uint32_t member) { return TypeOfMember(member); }

}  // extern "C"
