// kxplat::MessageBox reaches the running GUI.
#include <platform/gui/gui.h>

namespace kxgui {

void RouteMessageBoxes(Gui* gui) {
  if (!gui) {
    kxplat::SetMessageSink(nullptr);
    return;
  }
  kxplat::SetMessageSink([gui](const std::string& text, const std::string& caption, unsigned flags) {
    return gui->MessageBox(nullptr, text, caption, flags);
  });
}

}  // namespace kxgui
