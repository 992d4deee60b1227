// Loading and unloading the plug-in: the file translator and the three
// commands are registered with the host and deregistered again.
#include <mth_plugin.h>

#include <mld_options.h>
#include <mth_shell.h>

#include "mel.h"

#include <new>
#include <string>

namespace {

struct Command {
  const char* name;
  MCreatorFunction creator;
};

const Command kCommands[] = {
    {"mthGetVerDXG2", mthGetVerDXG2::creator},
    {"mthLoadKxrDXG2", mthLoadKxrDXG2::creator},
    {"mthSaveKxrDXG2", mthSaveKxrDXG2::creator},
};

void Report(const MStatus& status, const std::string& name, const char* what) {
  status.perror(MString((name + ": " + what).c_str()));
}

}  // namespace

void* mthLoadKxrDXG2::creator() { return new (std::nothrow) mthLoadKxrDXG2; }
void* mthSaveKxrDXG2::creator() { return new (std::nothrow) mthSaveKxrDXG2; }
mthLoadKxrDXG2::~mthLoadKxrDXG2() = default;
mthSaveKxrDXG2::~mthSaveKxrDXG2() = default;

MStatus mthInitializePlugin(MObject plugin) {
  // The option commands may come before any export: they find the defaults.
  mldInitOptions();
  const MthProduct& product = mthGetProduct();
  MFnPlugin translatorSet(plugin, product.vendor, kMthPluginVersion, "Any");
  MStatus status = translatorSet.registerFileTranslator(product.product, nullptr, mayaToZQR::creator,
                                                        "mayaToKXDXG2Opts", nullptr, true);
  // A translator the host refuses does not stop the commands.
  if (!status) Report(status, product.product, "registerFileTranslator");
  for (const Command& command : kCommands) {
    MFnPlugin commandSet(plugin, product.vendor, kMthPluginVersion, "Any");
    status = commandSet.registerCommand(command.name, command.creator);
    if (!status) {
      Report(status, command.name, "registerCommand");
      return status;
    }
  }
  mthPrintf(mthText("%s is loaded.", "%s がロードされた。").c_str(), product.product);
  mdt::MelRun("resetAE");
  return status;
}

MStatus mthUninitializePlugin(MObject plugin) {
  const MthProduct& product = mthGetProduct();
  MStatus status = MStatus::kSuccess;
  MFnPlugin translatorSet(plugin, "Unknown", "Unknown", "Any");
  status = translatorSet.deregisterFileTranslator(product.product);
  if (!status) Report(status, product.product, "deregisterFileTranslator");
  for (const Command& command : kCommands) {
    MFnPlugin commandSet(plugin, "Unknown", "Unknown", "Any");
    status = commandSet.deregisterCommand(command.name);
    if (status) continue;
    if (command.creator == mthGetVerDXG2::creator) status.perror("deregisterCommand");
    else Report(status, command.name, "deregisterCommand");
  }
  mthPrintf(mthText("%s is unloaded.", "%s がアンロードされた。").c_str(), product.product);
  mdt::MelRun("resetAE");
  return status;
}
