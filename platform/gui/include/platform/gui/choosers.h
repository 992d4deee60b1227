// The system's colour dialog and the file chooser for saving. Implemented
// by the wx layer; dialog logic takes them as functions so tests answer.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <platform/gui/gui.h>

namespace kxgui {

// `rgb` (0xRRGGBB) starts the dialog with the full chooser shown and
// receives the choice; false when cancelled.
using ColorChooser = std::function<bool(Window* owner, unsigned& rgb)>;
bool ChooseColorWx(Window* owner, unsigned& rgb);

// `path` holds the start and receives the name to write; a name typed
// without extension gets `defaultExtension`. False when cancelled.
bool ChooseSaveFileWx(Window* owner, const std::vector<FileFilter>& filters, std::string_view defaultExtension,
                      std::string& path);

}  // namespace kxgui
