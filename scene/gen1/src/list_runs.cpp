// A list created with its values, as the calls it stands for.
#include "zqr.h"

extern "C" {

int zqCreateFloatXRunHandle(ZQR_HANDLE* h, int32_t count, int32_t type, const int32_t* ids, uint32_t member,
                            const float* values, int32_t stride) {
    if (const int code = zqCreateHandle(h, count, type)) return code;
    if (ids)
        if (const int code = zqSetValueSint32Run(h, 0, count, ZQM_ID, ids)) return code;
    return zqSetFloatXRun(h, 0, count, member, values, stride);
}

}  // extern "C"
