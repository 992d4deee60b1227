// mayahost: loads one plug-in into the host stand-in, builds the scene from
// a JSON fixture, runs MEL commands and the plug-in's file translator, and
// unloads it again. Plug-in messages go to standard output, one line each.
#include <maya/host.h>
#include <platform/atomic_file.h>
#include <platform/codepage.h>
#include <platform/module.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Options {
  std::string plugin, scene, exportFile, options, translator, dump, dumpBefore;
  std::vector<std::string> commands, refuse, fail;
  bool exporting = false, selected = false;
  int mode = -1, interrupt = 0;
};

const char kUsage[] =
    "usage: mayahost --plugin <absolute path> --scene <fixture.json> [--command <mel>]...\n"
    "                [--export <file> --options <text> [--selected] [--mode <n>] [--translator <name>]]\n"
    "                [--dump-before <file>] [--dump <file>]\n"
    "                [--refuse <registration>]... [--fail <mel command>]... [--interrupt <n>]\n";

bool ParseArgs(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--selected") {
      o->selected = true;
      continue;
    }
    if (i + 1 >= argc) return false;
    std::string value = argv[++i];
    if (arg == "--plugin") o->plugin = value;
    else if (arg == "--scene") o->scene = value;
    else if (arg == "--command") o->commands.push_back(value);
    else if (arg == "--export") o->exportFile = value, o->exporting = true;
    else if (arg == "--options") o->options = value;
    else if (arg == "--translator") o->translator = value;
    else if (arg == "--dump") o->dump = value;
    else if (arg == "--dump-before") o->dumpBefore = value;
    else if (arg == "--refuse") o->refuse.push_back(value);
    else if (arg == "--fail") o->fail.push_back(value);
    else if (arg == "--mode" || arg == "--interrupt") {
      char* end = nullptr;
      long n = std::strtol(value.c_str(), &end, 10);
      if (end == value.c_str() || *end != '\0' || n < 0 || n > 1000000) return false;
      (arg == "--mode" ? o->mode : o->interrupt) = static_cast<int>(n);
    } else {
      return false;
    }
  }
  return !o->plugin.empty() && !o->scene.empty();
}

// Command-line texts are UTF-8; the host and its plug-ins speak Shift_JIS.
std::string HostText(const std::string& utf8) {
  std::optional<std::string> bytes = kxplat::Utf8ToCp932(utf8);
  return bytes ? *bytes : utf8;
}

// Host texts are Shift_JIS; the terminal reads UTF-8.
std::string Shown(const std::string& text) {
  std::optional<std::string> utf8 = kxplat::Cp932ToUtf8(text);
  return utf8 ? *utf8 : text;
}

void PrintLine(const std::string& text) {
  std::string out = Shown(text);
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

bool WriteDump(const std::string& path) {
  std::string text = kxmaya::DumpScene();
  kxplat::AtomicFileWriter writer(path);
  if (!writer.IsOpen() || !writer.Write(text.data(), text.size()) || !writer.Commit()) {
    std::fprintf(stderr, "mayahost: %s: %s\n", path.c_str(), writer.Error().c_str());
    return false;
  }
  return true;
}

using EntryPoint = MStatus (*)(MObject);

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseArgs(argc, argv, &o)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  kxmaya::SetOutputSink(PrintLine);
  for (const auto& name : o.refuse) kxmaya::RefuseRegistration(name);
  for (const auto& name : o.fail) kxmaya::FailCommand(name);
  if (o.interrupt > 0) kxmaya::InterruptAtCheck(o.interrupt);

  std::string error;
  if (!kxmaya::LoadFixture(o.scene, &error)) {
    std::fprintf(stderr, "mayahost: %s\n", error.c_str());
    return 1;
  }
  if (!o.dumpBefore.empty() && !WriteDump(o.dumpBefore)) return 1;

  if (o.plugin[0] != '/') {
    std::fprintf(stderr, "mayahost: %s: the plug-in must be named by an absolute path\n", o.plugin.c_str());
    return 1;
  }
  kxplat::Module module;
  if (!module.Load(o.plugin)) {
    std::fprintf(stderr, "mayahost: %s: cannot load: %s\n", o.plugin.c_str(), module.Error().c_str());
    return 1;
  }
  auto initialize = reinterpret_cast<EntryPoint>(module.Symbol("initializePlugin"));
  auto uninitialize = reinterpret_cast<EntryPoint>(module.Symbol("uninitializePlugin"));
  if (!initialize || !uninitialize) {
    std::fprintf(stderr, "mayahost: %s: no initializePlugin and uninitializePlugin\n", o.plugin.c_str());
    return 1;
  }
  std::string name = o.plugin.substr(o.plugin.rfind('/') + 1);
  if (name.size() > 3 && name.compare(name.size() - 3, 3, ".so") == 0) name.resize(name.size() - 3);
  MObject plugin = kxmaya::CreatePluginObject(name, o.plugin);
  if (!initialize(plugin)) {
    std::fprintf(stderr, "mayahost: %s: initializePlugin failed\n", o.plugin.c_str());
    kxmaya::ForgetPlugins();
    module.Release();
    return 1;
  }

  int exitCode = 0;
  for (const auto& command : o.commands) {
    std::vector<std::string> lines;
    MStatus status = kxmaya::RunMel(HostText(command), &lines, &error);
    for (const auto& line : lines) PrintLine(line);
    if (!status) {
      std::fprintf(stderr, "mayahost: command failed: %s: %s\n", command.c_str(), Shown(error).c_str());
      exitCode = 1;
      break;
    }
  }

  if (exitCode == 0 && o.exporting) {
    std::vector<std::string> translators = kxmaya::RegisteredTranslators();
    std::string chosen = o.translator.empty() && !translators.empty() ? translators.front() : o.translator;
    MPxFileTranslator* translator = kxmaya::CreateTranslator(chosen);
    if (!translator) {
      std::fprintf(stderr, "mayahost: no file translator \"%s\"\n", chosen.c_str());
      exitCode = 1;
    } else if (!translator->haveWriteMethod()) {
      std::fprintf(stderr, "mayahost: the translator \"%s\" cannot write\n", chosen.c_str());
      exitCode = 1;
    } else {
      MFileObject file;
      file.setRawFullName(MString(o.exportFile.c_str()));
      int mode = o.mode >= 0 ? o.mode
                 : o.selected ? MPxFileTranslator::kExportActiveAccessMode
                              : MPxFileTranslator::kExportAccessMode;
      MStatus status = translator->writer(file, MString(HostText(o.options)),
                                          static_cast<MPxFileTranslator::FileAccessMode>(mode));
      if (!status) {
        std::fprintf(stderr, "mayahost: the writer of \"%s\" failed\n", chosen.c_str());
        exitCode = 1;
      }
    }
    delete translator;
  }

  if (!uninitialize(plugin)) {
    std::fprintf(stderr, "mayahost: %s: uninitializePlugin failed\n", o.plugin.c_str());
    exitCode = 1;
  }
  kxmaya::ForgetPlugins();
  // The plug-in stays mapped until the process ends, as in the host: what
  // its static objects hold stays reachable for the leak check at exit.
  module.Release();
  if (!o.dump.empty() && !WriteDump(o.dump)) exitCode = 1;
  return exitCode;
}
