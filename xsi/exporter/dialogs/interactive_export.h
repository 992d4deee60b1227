// The interactive export on a given GUI: the export dialog, the tool
// settings saved whatever it ends with, then on OK the export with the
// progress window.
#pragma once

#include <platform/gui/gui.h>

namespace xsiexp {

// False when the scene file was not written (Cancel answers true).
bool ExportZQRInteractive(kxgui::Gui& gui);

}  // namespace xsiexp
