// The road of the menu item and of the command without arguments.
#include "interactive_export.h"

#include <xsi/host_gui.h>

#include <platform/message.h>

#include "export_driver.h"
#include "export_dialog.h"
#include "export_log.h"
#include "export_settings.h"
#include "progress.h"
#include "progress_window.h"

namespace xsiexp {

bool ExportZQRInteractive() {
  kxgui::Gui* gui = kxxsi::HostGui();
  if (!gui) {
    LogError("ExportZQR: the export dialog needs a display; nothing was exported");
    return false;
  }
  return ExportZQRInteractive(*gui);
}

bool ExportZQRInteractive(kxgui::Gui& gui) {
  ProgressWindow progress(gui);
  ExportSettings settings;
  int result = CExportDialog(gui, nullptr, &settings.options, settings).DoModal();
  if (!settings.SaveToolSettings())
    LogWarning("ExportZQR: the tool settings could not be written to \"" + ExportSettings::GetToolSettingsPath() + "\"");
  if (result != kxplat::IDOK) return true;

  gui.SetCursor(kxgui::Cursor::Wait);
  ProgressClear();
  ProgressSetCallback(ExportProgressCallback, &progress);
  progress.Create(nullptr, 100);
  ZQR_HANDLE scene{};
  zqInitHandle(&scene, ZQM_SCENE);
  bool ok = RunZqrExport(&scene, &settings.options);
  progress.Destroy();
  // No report may reach the window that is gone.
  ProgressClear();
  gui.SetCursor(kxgui::Cursor::Arrow);
  return ok;
}

}  // namespace xsiexp
