// xsihost: loads one plug-in into the host stand-in, builds the scene from a
// JSON fixture, runs one of the plug-in's commands or menu items, and prints
// the script log (UTF-8), one line each. --dump-before and --dump write the
// scene's switched states (envelope and track mutes, shape solo) as JSON
// before and after the run. A plug-in that asks for windows gets them on the
// display named by DISPLAY; --press plays the user of its modal windows.
#include <xsi/host.h>
#include <xsi/host_gui.h>

#include <platform/gui/gui_wx.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "scripted_gui.h"

// GTK and the libraries under it keep caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libgtk-3.so\nleak:libgdk-3.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\n"
         "leak:libfontconfig.so\nleak:libpango\nleak:libcairo.so\nleak:libX11.so\nleak:libatk\n"
         "leak:libgio-2.0.so\nleak:libdbus-1.so\nleak:libwx_\n";
}

namespace {

const char kUsage[] =
    "usage: xsihost --plugin <absolute path> --scene <fixture.json>\n"
    "               (--command \"<name> key=value ...\" | --menu \"<label>\")\n"
    "               [--dump-before <state.json>] [--dump <state.json>]\n"
    "               [--press <id>,<id>...] [--screenshot <file.ppm>]\n"
    "--press clicks the ids in order, each in the plug-in's modal window on top\n"
    "(one left without ids is cancelled; message boxes take their default);\n"
    "--screenshot keeps the first one's client area, with or without --press;\n"
    "both name the windows shown on standard error.\n";

struct Options {
  std::string plugin, scene, command, menu, dumpBefore, dumpAfter, screenshot;
  std::vector<int> presses;
  bool scripted = false;
};

bool ParseIds(const std::string& text, std::vector<int>* ids) {
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    char* end = nullptr;
    long id = std::strtol(item.c_str(), &end, 10);
    if (item.empty() || *end != '\0') return false;
    ids->push_back(static_cast<int>(id));
  }
  return !ids->empty();
}

bool ParseArgs(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (i + 1 >= argc) return false;
    std::string value = argv[++i];
    if (arg == "--plugin") o->plugin = value;
    else if (arg == "--scene") o->scene = value;
    else if (arg == "--command") o->command = value;
    else if (arg == "--menu") o->menu = value;
    else if (arg == "--dump-before") o->dumpBefore = value;
    else if (arg == "--dump") o->dumpAfter = value;
    else if (arg == "--press" && ParseIds(value, &o->presses)) continue;
    else if (arg == "--screenshot" && !value.empty()) o->screenshot = value;
    else return false;
  }
  o->scripted = !o->presses.empty() || !o->screenshot.empty();
  return !o->plugin.empty() && !o->scene.empty() && (o->command.empty() != o->menu.empty());
}

void PrintLog() {
  for (const auto& line : kxxsi::TakeScriptLog()) {
    std::string text = kxxsi::FormatLogLine(line);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
  }
  std::fflush(stdout);
}

bool Dump(const std::string& path) {
  if (path.empty()) return true;
  std::ofstream out(path, std::ios::binary);
  out << kxxsi::SceneStateJson() << '\n';
  if (out) return true;
  std::fprintf(stderr, "xsihost: cannot write %s\n", path.c_str());
  return false;
}

// The display opens when a plug-in first asks for windows.
class HostWindows {
 public:
  HostWindows(int argc, char** argv, const Options& o) : argc_(argc), argv_(argv), o_(o) {}
  ~HostWindows() { Close(); }
  kxgui::Gui* Open() {
    if (opened_) return gui_;
    opened_ = true;
    wx_ = kxgui::StartWxGui(argc_, argv_);
    if (!wx_) return nullptr;
    gui_ = wx_.get();
    if (o_.scripted) {
      scripted_ = std::make_unique<xsihost::ScriptedGui>(*wx_, o_.presses, o_.screenshot);
      gui_ = scripted_.get();
    }
    kxgui::RouteMessageBoxes(gui_);
    return gui_;
  }
  void Close() {
    if (!gui_) return;
    if (scripted_)
      for (const std::string& title : scripted_->Shown()) std::fprintf(stderr, "xsihost: shown \"%s\"\n", title.c_str());
    kxgui::RouteMessageBoxes(nullptr);
    gui_ = nullptr;
    scripted_.reset();
    wx_.reset();
  }

 private:
  int argc_;
  char** argv_;
  const Options& o_;
  bool opened_ = false;
  std::unique_ptr<kxgui::Gui> wx_;
  std::unique_ptr<xsihost::ScriptedGui> scripted_;
  kxgui::Gui* gui_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseArgs(argc, argv, &o)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::string error;
  if (!kxxsi::LoadFixture(o.scene, &error)) {
    std::fprintf(stderr, "xsihost: %s\n", error.c_str());
    return 1;
  }
  if (!kxxsi::LoadPlugin(o.plugin, &error)) {
    PrintLog();
    std::fprintf(stderr, "xsihost: %s\n", error.c_str());
    kxxsi::UnloadPlugins();
    return 1;
  }
  HostWindows windows(argc, argv, o);
  kxxsi::SetHostGui([&windows] { return windows.Open(); });
  bool dumped = Dump(o.dumpBefore);
  bool ok = o.command.empty() ? kxxsi::RunMenuItem(o.menu, &error) : kxxsi::RunCommandLine(o.command, &error);
  PrintLog();
  if (!ok) std::fprintf(stderr, "xsihost: %s\n", error.c_str());
  dumped = Dump(o.dumpAfter) && dumped;
  ok = ok && dumped;
  kxxsi::UnloadPlugins();
  kxxsi::SetHostGui(nullptr);
  windows.Close();
  kxxsi::ResetScene();
  return ok ? 0 : 1;
}
