// The options of the conversion under way, read by every XE class.
#pragma once

#include <kxr_records.h>

namespace xsiexp {

// Set by the conversion driver before the first object is built; nothing
// writes through it.
extern const ZQRExportOptions* CurrentExportOptions;

// The Object group's "Optimize" (UV and colour merging at 1): the option
// resource has no field for it, so it lives in memory only, 0 unless a
// caller sets it.
extern int CurrentObjectOptimize;

// Flag bits of the option words the exporter tests.
constexpr unsigned kOptOutput = 0x40000000u;
constexpr unsigned kNodeModel = 0x1u;
constexpr unsigned kNodeCamera = 0x4u;
constexpr unsigned kNodeLight = 0x8u;
constexpr unsigned kNodeInstance = 0x10u;
constexpr unsigned kMorphVertex = 0x1u;
constexpr unsigned kMorphNormal = 0x2u;
constexpr unsigned kMorphColor = 0x4u;

}  // namespace xsiexp
