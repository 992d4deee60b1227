// Number texts of the exporter's dialogs: floats shown with "%1.6f" less the
// trailing zeros, read back as the C library reads numbers (no number: 0.0).
#pragma once

#include <platform/gui/gui.h>

#include <cstdlib>
#include <string>

namespace xsiexp {

// Edits hold at most this many characters, as the dialogs' buffers did.
inline constexpr int kDialogTextMax = 255;

inline std::string FormatDialogFloat(float value) { return kxgui::FormatFloatKept(value); }

inline float ParseDialogFloat(const std::string& text) {
  std::string bounded = text.substr(0, kDialogTextMax);
  return static_cast<float>(std::strtod(bounded.c_str(), nullptr));
}

}  // namespace xsiexp
