// The install and uninstall passes and their per-file steps.
#include "installer/install.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <platform/atomic_file.h>
#include <platform/message.h>
#include <platform/path.h>
#include <platform/read_open.h>

#include "installer/texts.h"

namespace instavel {
namespace {

// Writable means what opening for writing would allow this user.
bool IsReadOnly(const std::string& path) { return ::access(path.c_str(), W_OK) != 0 && errno != ENOENT; }

bool GrantReadWrite(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && ::chmod(path.c_str(), (st.st_mode & 07777) | S_IRUSR | S_IWUSR) == 0;
}

}  // namespace

bool MakeDirectories(const std::string& path) {
  if (path.empty() || IsFolder(path)) return false;
  std::error_code ec;
  return std::filesystem::create_directories(path, ec);
}

bool CopyFileReplacing(const std::string& source, const std::string& destination, std::string* error) {
  const int fd = kxplat::OpenRegularFile(source);
  if (fd < 0) {
    if (error) *error = source + ": " + std::strerror(errno);
    return false;
  }
  kxplat::AtomicFileWriter out(destination);
  bool ok = out.IsOpen();
  char buffer[1 << 16];
  while (ok) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    ok = out.Write(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  if (ok) ok = out.Commit();
  else out.Abort();
  if (!ok && error) *error = out.Error().empty() ? source + ": read failed" : out.Error();
  return ok;
}

int Installer::Ask(kxgui::Window* owner, const std::string& text, unsigned flags) {
  return gui_.MessageBox(owner, text, Cp932(kBoxCaption), flags);
}

int Installer::RunPass(kxgui::Window* owner, const std::vector<std::string>& selected, bool uninstall) {
  int count = 0;
  for (const std::string& name : selected) {
    for (const CatalogApplication& app : state_.catalog) {
      if (app.displayName != name || (uninstall && !app.installed)) continue;
      if (!(uninstall ? UninstallApplication(owner, app) : InstallApplication(owner, app))) {
        Ask(owner, Cp932(kInstallFailed), kxplat::MB_OK | kxplat::MB_ICONEXCLAMATION);
        return 0;
      }
      ++count;
    }
  }
  if (count == 0) return 0;
  Ask(owner, Cp932(uninstall ? kUninstallDone : kInstallDone), kxplat::MB_OK | kxplat::MB_ICONINFORMATION);
  return 1;
}

int Installer::InstallSelected(kxgui::Window* owner, const std::vector<std::string>& selected) {
  return RunPass(owner, selected, false);
}

int Installer::UninstallSelected(kxgui::Window* owner, const std::vector<std::string>& selected) {
  return RunPass(owner, selected, true);
}

void Installer::ForEachDestination(const CatalogApplication& app,
                                   const std::function<void(const CatalogFile&, const std::string&)>& step) const {
  // Folder by folder, each with all of the application's files; the root
  // alone when no installation folder was found under it.
  const bool found = !state_.folders.Empty();
  const std::vector<std::string> folders = found ? state_.folders.Names() : std::vector<std::string>{""};
  for (const std::string& folder : folders) {
    if (found && !MatchVersionFolder(folder, app, true)) continue;
    for (const CatalogFile& file : app.files)
      step(file, JoinFind({app.installRoot, folder, file.destination, file.name}));
  }
}

int Installer::InstallApplication(kxgui::Window* owner, const CatalogApplication& app) {
  int result = 1;
  ForEachDestination(app, [&](const CatalogFile& file, const std::string& destination) {
    const int done =
        file.remove ? UninstallFile(owner, destination, file.name) : InstallFile(owner, app, file, destination);
    if (!done) result = 0;
  });
  return result;
}

// Uninstalling reports no failure: a file that stays is logged and the
// pass goes on.
int Installer::UninstallApplication(kxgui::Window* owner, const CatalogApplication& app) {
  ForEachDestination(app, [&](const CatalogFile& file, const std::string& destination) {
    UninstallFile(owner, destination, file.name);
  });
  return 1;
}

int Installer::InstallFile(kxgui::Window* owner, const CatalogApplication& app, const CatalogFile& file,
                           const std::string& destination) {
  if (!ConfirmReadOnlyOverwrite(owner, destination)) return 0;
  const std::string folder = kxplat::DirName(destination);
  MakeDirectories(folder);
  if (!CopyFileReplacing(SourcePath(state_.packageFolder, app, file), destination)) {
    // An optional file may be missing from the package; the log still says
    // it was not copied.
    log_.Append("copy error.", destination);
    return file.optional ? 1 : 0;
  }
  log_.Append("copy", SourceText(app, file) + " " + folder);
  return 1;
}

int Installer::UninstallFile(kxgui::Window* owner, const std::string& path, const std::string& catalogName) {
  int result = 1;
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) {
    if (IsReadOnly(path)) {
      if (Ask(owner, Cp932Format(kReadOnlyDelete, path), kxplat::MB_OKCANCEL | kxplat::MB_ICONINFORMATION) ==
          kxplat::IDCANCEL)
        return 1;
      if (!GrantReadWrite(path)) {
        log_.Append("delete error.", path);
        return 0;
      }
    }
    if (!S_ISREG(st.st_mode)) return 1;
    if (::unlink(path.c_str()) == 0) {
      log_.Append("delete", path);
    } else {
      log_.Append("delete error.", path + " (" + std::strerror(errno) + ")");
      result = 0;
    }
  }
  // The innermost subfolder of the catalog name goes when it became empty.
  if (catalogName.find_first_of("\\/") != std::string::npos) {
    const std::string folder = kxplat::DirName(path);
    if (::rmdir(folder.c_str()) == 0) log_.Append("delete", folder);
  }
  return result;
}

int Installer::ConfirmReadOnlyOverwrite(kxgui::Window* owner, const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !IsReadOnly(path)) return 1;
  if (Ask(owner, Cp932Format(kReadOnlyOverwrite, path), kxplat::MB_OKCANCEL | kxplat::MB_ICONINFORMATION) ==
      kxplat::IDCANCEL)
    return 0;
  if (GrantReadWrite(path)) return 1;
  log_.Append("copy error.", path);
  return 0;
}

}  // namespace instavel
