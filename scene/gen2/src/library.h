// Generation 2's own calls of the library state and memory (beside the shared
// ones of zqr_common.h).
#pragma once

#include <cstdint>

#include "zqr2.h"

namespace ZQR_CORE {

extern const char kVersionText[];

}  // namespace ZQR_CORE
