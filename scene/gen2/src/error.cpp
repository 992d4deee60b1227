/*
 * Keeps the last failure in one shared recorder, which the C functions at the end read and clear.
 * Report stores the four words before it runs the callbacks, so a callback that asks for the last
 * error finds the one it is being told of. Clear resets those words only; the switch and the
 * callbacks stay.
 */
#include "error.h"

#include "interfaces.h"
#include "zqr_common.h"

namespace ZQR_CORE {

namespace {

// Apart from Report, so that a report nobody hears costs no call setup.
[[gnu::noinline]] void Announce(Error::Callback* callbacks, uint32_t count, int32_t code, int32_t typeId,
                                int32_t index, uint32_t memberId) {
    for (uint32_t i = 0; i < count; ++i) callbacks[i](code, typeId, index, memberId);
}

}  // namespace

Error& Error::Instance() {
    static Error instance;
    return instance;
}

void Error::Clear() {
    lastCode_ = lastTypeId_ = lastIndex_ = 0;
    lastMemberId_ = 0;
}

void Error::Enable(int32_t flag) { enabled_ = flag; }

int32_t Error::ReportValue(int32_t code, int32_t id, int32_t index, const ZQR2::Value& value, int32_t component) {
    int32_t typeId = 0;
    if (value.GetType() == ZQR2::Value::kHandle && component >= 0 && component < 4) {
        if (IRef* ref = value.Ref(component)) typeId = ref->GetType();
    }
    return Report(code, id, index, static_cast<uint32_t>(typeId));
}

int32_t Error::Report(int32_t code, int32_t typeId, int32_t index, uint32_t memberId) {
    // The code is returned even with the switch off, so callers fail in the same way; the words of
    // an earlier error remain.
    if (!enabled_) return code;
    lastCode_ = code;
    lastTypeId_ = typeId;
    lastIndex_ = index;
    lastMemberId_ = memberId;
    if (count_ != 0 && callbacks_) Announce(callbacks_, count_, code, typeId, index, memberId);
    return code;
}

void Error::GetLast(int32_t* code, int32_t* typeId, int32_t* index, uint32_t* memberId) const {
    if (code) *code = lastCode_;
    if (typeId) *typeId = lastTypeId_;
    if (index) *index = lastIndex_;
    if (memberId) *memberId = lastMemberId_;
}

void Error::ReleaseCallbacks() {
    zqMemFree(nullptr, callbacks_);
    callbacks_ = nullptr;
    // With the count at 0 as well, a later Report still stores its failure but calls nobody.
    count_ = 0;
}

}  // namespace ZQR_CORE

extern "C" {

void zqSysGetLastError(int32_t* code, int32_t* itemType, int32_t* value, uint32_t* member) {
    ZQR_CORE::Error::Instance().GetLast(code, itemType, value, member);
}

void zqSysClearError(void) { ZQR_CORE::Error::Instance().Clear(); }

}  // extern "C"
