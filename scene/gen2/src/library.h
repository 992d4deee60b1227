// Generation 2's own calls of the library state and memory (beside the shared
// ones of zqr_common.h).
#pragma once

#include <cstdint>

#include "zqr_common.h"

extern "C" {

// The requested angle unit: 0 radians, 1 degrees, -1 values as stored.
int32_t zqSysGetAngleUnit(void);
// zqMemFree on the default context; scene objects' destructors give their
// memory back through it.
void zqMemFreeObject(void* pointer);

}  // extern "C"

namespace ZQR_CORE {

extern const char kVersionText[];

}  // namespace ZQR_CORE
