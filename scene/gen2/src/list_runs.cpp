// A list created with its values: the rows of a packed value list are
// written once, instead of with the defaults first and then a pass per
// member; anything else takes the calls it stands for.
#include <cstddef>
#include <cstdint>

#include "capi_support.h"
#include "value.h"
#include "zqr_common.h"

using namespace ZQR_CORE;
using ZQR2::Value;

extern "C" {

int zqCreateFloatXRunHandle(ZQR_HANDLE* h, int32_t count, int32_t type, const int32_t* ids, uint32_t member,
                            const float* values, int32_t stride) {
    if (h && count > 0 && values && stride >= 0) {
        const System::MemberRun runs[2] = {
            {ZQM_ID, Value::kSint32, 1, reinterpret_cast<const unsigned char*>(ids), sizeof(int32_t)},
            {member, Value::kFloat, 0, reinterpret_cast<const unsigned char*>(values),
             sizeof(float) * static_cast<size_t>(stride)},
        };
        if (IRef* object = Sys()->CreateWithRuns(type, count, ids ? runs : runs + 1, ids ? 2 : 1)) {
            SetHandleObject(h, object);
            Sys()->BaseListOf(object)->At(count - 1);  // the view where the last run leaves it
            return ZQR_SUCCESS;
        }
    }
    if (const int code = zqCreateHandle(h, count, type)) return code;
    if (ids)
        if (const int code = zqSetValueSint32Run(h, 0, count, ZQM_ID, ids)) return code;
    return zqSetFloatXRun(h, 0, count, member, values, stride);
}

}  // extern "C"
