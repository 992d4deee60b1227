// Process-wide state of the library: error records and per-type ID counters.
#pragma once

#include <cstdint>

namespace zqr090 {

inline constexpr const char* kVersionText = "Zqr Ver 0.90.06/H01 Build:Jun  7 2004 21:15:15";

inline constexpr int kNoData = 0x1000000;

// Keeps code in the first record while it is empty and always in the last;
// success and information results (0x1000000 and above) are not errors.
void RecordError(int code, int value, int id);

// The counter of an item type that numbers its items, or null.
int32_t* IdCounter(int32_t itemType);
void ResetIdCounters();

}  // namespace zqr090
