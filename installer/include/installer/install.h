// The install and uninstall passes over the selected applications and their
// per-file steps: copies that replace a file only when complete, deletions,
// read-only confirmations and the log.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <platform/gui/gui.h>

#include "installer/catalog.h"
#include "installer/folders.h"
#include "installer/install_log.h"

namespace instavel {

// What the installer knows: its catalog, the package it installs from and
// the installation folders found under the root.
struct InstallerState {
  Catalog catalog;
  std::string packageFolder;
  InstallFolders folders;
};

class Installer {
 public:
  Installer(kxgui::Gui& gui, InstallerState& state, InstallLog& log) : gui_(gui), state_(state), log_(log) {}

  // Each selected display name installs every application of that name.
  // 1 when at least one was installed; 0 when none was or a failure stopped
  // the pass (after its message).
  int InstallSelected(kxgui::Window* owner, const std::vector<std::string>& selected);
  // The same for removal, over the applications marked installed. A file
  // that could not be deleted stops the pass with the failure message.
  int UninstallSelected(kxgui::Window* owner, const std::vector<std::string>& selected);

  // 1, or 0 when a file failed (the remaining files are still processed).
  int InstallApplication(kxgui::Window* owner, const CatalogApplication& app);
  int UninstallApplication(kxgui::Window* owner, const CatalogApplication& app);

  int InstallFile(kxgui::Window* owner, const CatalogApplication& app, const CatalogFile& file,
                  const std::string& destination);
  // 0 only when a file or folder that exists could not be deleted; a missing
  // file and a declined confirmation pass.
  int UninstallFile(kxgui::Window* owner, const std::string& path, const std::string& catalogName);
  // 1 to go on (not read-only, or the user agreed and the file was made
  // writable), 0 to skip.
  int ConfirmReadOnlyOverwrite(kxgui::Window* owner, const std::string& path);

 private:
  int Ask(kxgui::Window* owner, const std::string& text, unsigned flags);
  int RunPass(kxgui::Window* owner, const std::vector<std::string>& selected, bool uninstall);
  void ForEachDestination(const CatalogApplication& app,
                          const std::function<void(const CatalogFile&, const std::string&)>& step) const;

  kxgui::Gui& gui_;
  InstallerState& state_;
  InstallLog& log_;
};

// Creates the folder and its missing parents. False when it already
// existed or could not be made.
bool MakeDirectories(const std::string& path);

// Copies a regular file over `destination` through a temporary file, so the
// destination is replaced only by a complete copy. False with `error` set.
bool CopyFileReplacing(const std::string& source, const std::string& destination, std::string* error = nullptr);

}  // namespace instavel
