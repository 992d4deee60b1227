// The 57 toolbar images of the main window, drawn in code: each index gets
// its own colour and mark, so any two buttons look different.
#pragma once

#include <memory>

#include "platform/gui/gui.h"

namespace zqkg {

inline constexpr int kToolImageCount = 57;
inline constexpr int kToolImageSize = 32;

std::shared_ptr<const kxgui::ImageStrip> ToolbarImages();

}  // namespace zqkg
