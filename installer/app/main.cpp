// Instavel: installs the XSI tools of its own folder into a Softimage
// installation.
#include <cstdio>

#include <platform/gui/gui_wx.h>
#include <platform/module.h>

#include "installer/dialog.h"

// Starts the GUI, checks the catalog against the package and runs the main dialog until its
// message loop ends with the exit code. The check must precede the dialog, whose application list
// depends on the installable flags it leaves.
int main(int argc, char** argv) {
  std::unique_ptr<kxgui::Gui> gui = kxgui::StartWxGui(argc, argv);
  if (!gui) {
    std::fprintf(stderr, "Instavel: no display to open\n");
    return 1;
  }
  kxgui::RouteMessageBoxes(gui.get());
  instavel::InstallerState state{instavel::BuiltinCatalog(), kxplat::RunningProgramFolder(), {}};
  instavel::CheckSourceFiles(state.catalog, state.packageFolder);
  if (std::string report = instavel::EmptyPackageReport(state.catalog, state.packageFolder); !report.empty())
    std::fprintf(stderr, "Instavel: %s", report.c_str());
  int code = 0;
  {
    // The inner block destroys the dialog before message box routing is cleared.
    instavel::MainDialog dialog(*gui, state);
    dialog.Start();
    code = gui->Run();
  }
  kxgui::RouteMessageBoxes(nullptr);
  return code;
}
