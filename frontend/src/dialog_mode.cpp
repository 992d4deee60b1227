// The dialog mode's start and loop: the GUI, the windows, the message boxes
// routed to it.
#include <cstdio>

#include "frontend/dialogs.h"

namespace zqkg {

int RunDialogs(int argc, char** argv, const GuiStarter& start, FILE* err) {
  std::unique_ptr<kxgui::Gui> gui = start ? start(argc, argv) : nullptr;
  if (!gui) {
    std::fputs("ZqrToKxGui: no display to open the dialogs on (is DISPLAY set?); "
               "batch conversions run with: ZqrToKxGui StandAlone <source> [switches]\n",
               err);
    return 2;
  }
  kxgui::RouteMessageBoxes(gui.get());
  int status = 0;
  {
    DialogFrontEnd dialogs(*gui);
    status = gui->Run();
  }
  kxgui::RouteMessageBoxes(nullptr);
  return status;
}

}  // namespace zqkg
