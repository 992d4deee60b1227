// Library-wide state: the error recorder, the ID counters and the requested
// angle unit.
#pragma once

#include <cstdint>

#include "zqr.h"

namespace ZQR_CORE {

class Error {
public:
    virtual ~Error() = default;
    virtual void Clear();
    virtual void Report(int32_t code, int32_t itemType, int32_t value, uint32_t member);
    virtual void GetLast(int32_t* code, int32_t* itemType, int32_t* value, uint32_t* member) const;

    int AddCallback(zqErrorCallback callback);
    void RemoveAllCallbacks();
    // Drops the array without freeing it: its memory has already gone with the context.
    void ForgetCallbacks();
    uint32_t CallbackCount() const { return count_; }
    zqErrorCallback CallbackAt(uint32_t i) const { return callbacks_[i]; }

    static Error& Instance();

private:
    zqErrorCallback* callbacks_ = nullptr;
    uint32_t count_ = 0;
    int32_t lastCode_ = 0;
    int32_t lastItemType_ = 0;
    int32_t lastValue_ = 0;
    uint32_t lastMember_ = 0;
};

// Shorthand used by every reporter.
inline void Report(int32_t code, int32_t itemType, int32_t value, uint32_t member) {
    Error::Instance().Report(code, itemType, value, member);
}

// Draws the next ID from the counter of a key (item type or member id).
int32_t DrawID(uint32_t key);

// -1 values as stored, 0 radians, 1 degrees.
int32_t RequestedAngleUnit();

extern const char kVersionText[];

}  // namespace ZQR_CORE
