// One member of a scene list read element by element through the calls both
// scene library generations have. Each read names its destination with its
// size, so a reader set up for more values than the caller has room for is
// refused instead of writing past the caller's variable.
#pragma once

#include <cstdint>
#include <span>

#include "zqr_common.h"

// The C function a member is read with.
enum class ZQCMemberGetter : int32_t {
    kSint32,   // zqGetValueSint32: one int32
    kFloat,    // zqGetValueFloat: one float
    kFloatX2,  // zqGetFloatX: two floats (a UV pair)
    kFloatX3,  // zqGetValueFloatX3: three floats
    kFloatX4,  // zqGetValueFloatX4: four floats
    kHandle,   // zqGetHandle: one ZQR_HANDLE
};

// A getter that does not fit the destination (another type, or more floats
// than it holds) gives ZQR_ERR_BUFFER_NULL, as the scene library does for a
// short buffer, and leaves the destination as it was.
struct ZQCMemberReader {
    uint32_t member;
    ZQCMemberGetter function;

    int Get(ZQR_HANDLE* list, int32_t index, std::span<float> into) const {
        float* f = into.data();
        switch (function) {
        case ZQCMemberGetter::kFloat:
            if (into.size() < 1) break;
            return zqGetValueFloat(list, index, member, f);
        case ZQCMemberGetter::kFloatX2: {
            if (into.size() < 2) break;
            // The generic call may write up to four floats.
            float v[4] = {f[0], f[1], 0.0f, 0.0f};
            const int code = zqGetFloatX(list, index, member, v);
            if (code == ZQR_SUCCESS) {
                f[0] = v[0];
                f[1] = v[1];
            }
            return code;
        }
        case ZQCMemberGetter::kFloatX3:
            if (into.size() < 3) break;
            return zqGetValueFloatX3(list, index, member, &f[0], &f[1], &f[2]);
        case ZQCMemberGetter::kFloatX4:
            if (into.size() < 4) break;
            return zqGetValueFloatX4(list, index, member, &f[0], &f[1], &f[2], &f[3]);
        case ZQCMemberGetter::kSint32:
        case ZQCMemberGetter::kHandle: break;
        }
        return ZQR_ERR_BUFFER_NULL;
    }
    int Get(ZQR_HANDLE* list, int32_t index, int32_t& into) const {
        if (function != ZQCMemberGetter::kSint32) return ZQR_ERR_BUFFER_NULL;
        return zqGetValueSint32(list, index, member, &into);
    }
    int Get(ZQR_HANDLE* list, int32_t index, ZQR_HANDLE& into) const {
        if (function != ZQCMemberGetter::kHandle) return ZQR_ERR_BUFFER_NULL;
        return zqGetHandle(list, index, member, &into);
    }
};
