// The host's GUI as plug-ins ask for it.
#include <xsi/host_gui.h>

namespace kxxsi {
namespace {

std::function<kxgui::Gui*()>& Source() {
  static std::function<kxgui::Gui*()> source;
  return source;
}

}  // namespace

void SetHostGui(std::function<kxgui::Gui*()> open) { Source() = std::move(open); }

kxgui::Gui* HostGui() { return Source() ? Source()() : nullptr; }

}  // namespace kxxsi
