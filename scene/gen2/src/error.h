// The error recorder: the last failure of the library and the callbacks that
// hear of each failure.
#pragma once

#include <cstdint>

#include "value.h"

namespace ZQR_CORE {

class Error {
public:
    using Callback = void (*)(int32_t code, int32_t typeId, int32_t index, uint32_t memberId);

    // The four words of the last error become 0.
    virtual void Clear();
    // With the switch off, reports store and announce nothing.
    virtual void Enable(int32_t flag);
    // As Report, with the fourth word the type id of the object in the given
    // component of a reference value (0 for any other value).
    virtual int32_t ReportValue(int32_t code, int32_t id, int32_t index, const ZQR2::Value& value,
                                int32_t component);
    // Stores the failure as the last error, tells every callback, returns the
    // code so that reporting and returning are one step.
    virtual int32_t Report(int32_t code, int32_t typeId, int32_t index, uint32_t memberId);
    // Each output may be null.
    virtual void GetLast(int32_t* code, int32_t* typeId, int32_t* index, uint32_t* memberId) const;

    // The callback list goes back to the default memory context (library end).
    void ReleaseCallbacks();
    uint32_t CallbackCount() const { return count_; }

    // The one recorder every part of the library reports to.
    static Error& Instance();

private:
    Callback* callbacks_ = nullptr;  // on the default memory context
    uint32_t count_ = 0;
    int32_t enabled_ = 1;
    int32_t lastCode_ = 0;
    int32_t lastTypeId_ = 0;
    int32_t lastIndex_ = 0;
    uint32_t lastMemberId_ = 0;
};

}  // namespace ZQR_CORE
