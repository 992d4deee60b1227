// The host's windows as a plug-in reaches them: a host with a display hands
// over its GUI layer, and a plug-in's dialogs open on it (XSI's own window
// is the parent of every plug-in dialog).
#pragma once

#include <xsi/types.h>

#include <functional>

namespace kxgui {
class Gui;
}

namespace kxxsi {

// The host says how to reach its GUI: `open` runs when a plug-in first asks
// and answers null when there is no display. An empty function: no windows.
KXXSI_API void SetHostGui(std::function<kxgui::Gui*()> open);
// The GUI a plug-in opens its dialogs on; null when the host has none.
KXXSI_API kxgui::Gui* HostGui();

}  // namespace kxxsi
