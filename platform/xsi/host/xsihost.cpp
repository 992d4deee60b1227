// xsihost: loads one plug-in into the host stand-in, builds the scene from a
// JSON fixture, runs one of the plug-in's commands or menu items, and prints
// the script log (UTF-8), one line each. --dump-before and --dump write the
// scene's switched states (envelope and track mutes, shape solo) as JSON
// before and after the run.
#include <xsi/host.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

const char kUsage[] =
    "usage: xsihost --plugin <absolute path> --scene <fixture.json>\n"
    "               (--command \"<name> key=value ...\" | --menu \"<label>\")\n"
    "               [--dump-before <state.json>] [--dump <state.json>]\n";

struct Options {
  std::string plugin, scene, command, menu, dumpBefore, dumpAfter;
};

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
    else return false;
  }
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
  bool dumped = Dump(o.dumpBefore);
  bool ok = o.command.empty() ? kxxsi::RunMenuItem(o.menu, &error) : kxxsi::RunCommandLine(o.command, &error);
  PrintLog();
  if (!ok) std::fprintf(stderr, "xsihost: %s\n", error.c_str());
  dumped = Dump(o.dumpAfter) && dumped;
  ok = ok && dumped;
  kxxsi::UnloadPlugins();
  kxxsi::ResetScene();
  return ok ? 0 : 1;
}
