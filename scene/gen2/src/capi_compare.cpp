// Comparison and duplication of the C interface over the system object.
#include "capi_support.h"
#include "zqr2.h"

using namespace ZQR_CORE;

namespace {

// The caller's record seen as the options the system asks.
class RecordOptions : public ICompareOptions {
public:
    // The fields are copied, so the caller's record is not read again once this object exists.
    explicit RecordOptions(const ZQR2_COMPARE_OPTIONS* record)
        : bits_(record ? record->bits : 0), tolerance_(record ? record->tolerance : 0.0f) {}
    uint8_t GetOptionBits() override { return bits_; }
    float GetTolerance() override { return tolerance_; }

private:
    uint8_t bits_;
    float tolerance_;
};

// Gives null for a null or empty handle's missing element and for an index that yields nothing;
// unlike ReachElement, it makes no report of its own.
IElement* ElementAtIndex(const ZQR_HANDLE* h, int32_t index) {
    IRef* at = Sys()->ElementAt(HandleObject(h), index);
    return at ? Sys()->ElementOf(Sys()->RefOf(at)) : nullptr;
}

}  // namespace

extern "C" {

int32_t zqIsSameElement(const ZQR_HANDLE* a, int32_t indexA, const ZQR_HANDLE* b, int32_t indexB,
                        const ZQR2_COMPARE_OPTIONS* options) {
    IElement* first = ElementAtIndex(a, indexA);
    IElement* second = ElementAtIndex(b, indexB);
    if (!first || !second) return 0;  // a bad handle is never the same as anything
    RecordOptions held(options);
    return Sys()->IsSameElement(first, second, &held);
}

int32_t zqIsSameList(const ZQR_HANDLE* a, const ZQR_HANDLE* b, const ZQR2_COMPARE_OPTIONS* options) {
    IBaseList* first = Sys()->BaseListOf(HandleObject(a));
    IBaseList* second = Sys()->BaseListOf(HandleObject(b));
    // A single item has no base list, so two single items give 0 here even when their members
    // agree; zqIsSameElement serves those.
    if (!first || !second) return 0;
    RecordOptions held(options);
    return Sys()->IsSameList(first, second, &held);
}

int zqDuplicateHandle(const ZQR_HANDLE* source, int32_t first, int32_t count, ZQR_HANDLE* copy) {
    // Cleared first, so a failed call leaves copy empty. Source must therefore be a different
    // record, or its object would be gone before Duplicate reads it.
    zqInitHandle(copy, 0);
    IRef* made = Sys()->Duplicate(HandleObject(source), first, count);
    // The report carries first in its index field.
    if (!made) return ReportForHandle(ZQR_ERR_NOALLOCATE, source, first, 0);
    SetHandleObject(copy, made);
    return ZQR_SUCCESS;
}

}  // extern "C"
