// Installation folders under the root, version matching and the lists of
// installable and installed applications.
#include "installer/folders.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include <platform/path.h>

namespace instavel {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The leading number of a version text, as atoi and atof read it: the
// integer part and the value with its fraction.
struct Version {
  long whole = 0;
  double value = 0;
};

Version ReadVersion(std::string_view text) {
  Version v;
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    if (v.whole < 1000000000) v.whole = v.whole * 10 + (text[i] - '0');
  }
  v.value = static_cast<double>(v.whole);
  if (i < text.size() && text[i] == '.') {
    double scale = 0.1;
    for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i, scale /= 10)
      v.value += (text[i] - '0') * scale;
  }
  if (negative) {
    v.whole = -v.whole;
    v.value = -v.value;
  }
  return v;
}

std::string_view LastElement(std::string_view path) {
  size_t cut = path.find_last_of('\\');
  if (cut == std::string_view::npos) cut = path.find_last_of('/');
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

std::string StripTrailingSeparator(std::string_view path) {
  if (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.remove_suffix(1);
  return std::string(path);
}

bool HasFolders(const std::string& root, const std::string& folder, std::string_view first, std::string_view second) {
  const std::string base = folder.empty() ? root : JoinFind({root, folder});
  return IsFolder(base) && IsFolder(JoinFind({base, first})) && IsFolder(JoinFind({base, second}));
}

}  // namespace

std::string FindPath(std::string_view path) {
  const std::string native = kxplat::ToNativePath(path);
  if (native.empty()) return native;
  std::error_code ec;
  if (std::filesystem::exists(native, ec)) return native;
  if (auto found = kxplat::ResolveCaseInsensitive(native)) return *found;
  // Find the deepest existing folder ignoring case; the rest is still to be
  // created and keeps its spelling.
  size_t cut = native.size();
  while (true) {
    cut = native.find_last_of('/', cut - 1);
    if (cut == std::string::npos || cut == 0) return native;
    if (auto found = kxplat::ResolveCaseInsensitive(native.substr(0, cut))) return *found + native.substr(cut);
  }
}

std::string JoinFind(const std::vector<std::string_view>& parts) {
  std::string joined;
  for (std::string_view part : parts) {
    if (part.empty()) continue;
    joined = joined.empty() ? std::string(part) : kxplat::JoinPath(joined, part);
  }
  return FindPath(joined);
}

bool IsFile(std::string_view path) {
  if (path.empty()) return false;
  struct stat st;
  return ::stat(FindPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsFolder(std::string_view path) {
  if (path.empty()) return false;
  struct stat st;
  return ::stat(FindPath(StripTrailingSeparator(path)).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool HasXsiAppFolders(const std::string& root, const std::string& folder) {
  return HasFolders(root, folder, "Application/Plugins", "Data");
}

bool HasSoft3dCustomFolders(const std::string& root, const std::string& folder) {
  return HasFolders(root, folder, "3D/custom/bin", "3D/custom/tools");
}

bool MatchVersionFolder(std::string_view folder, const CatalogApplication& app, bool checkX64) {
  if (app.installRoot.empty()) return true;
  // Only the folder's own name counts: a parent named "build_x64" says
  // nothing about the installation.
  const std::string name = Lower(LastElement(folder));
  if (checkX64) {
    const size_t underscore = name.find('_');
    const bool x64Folder = underscore != std::string::npos && name.find("_x64", underscore) != std::string::npos;
    if (x64Folder != app.x64) return false;
  }
  if (app.versionFolder.empty()) return true;

  const std::string version = Lower(app.versionFolder);
  std::string appVersion;
  if (size_t at = version.find("xsi"); at != std::string::npos) appVersion = version.substr(at + 3);
  else if (size_t at2 = version.find("softimage"); at2 != std::string::npos) appVersion = version.substr(at2 + 9);
  else return true;
  appVersion = appVersion.substr(0, appVersion.find('x'));

  std::string folderVersion;
  if (size_t at = name.find("xsi_"); at != std::string::npos) folderVersion = name.substr(at + 4);
  else if (size_t at2 = name.find("softimage_"); at2 != std::string::npos) folderVersion = name.substr(at2 + 10);
  else return true;

  const Version a = ReadVersion(appVersion), f = ReadVersion(folderVersion);
  return a.whole == f.whole && !(f.value < a.value);
}

bool InstallFolders::Scan(const std::string& root) {
  Clear();
  if (!IsFolder(root)) return false;
  std::error_code ec;
  std::filesystem::directory_iterator it(FindPath(root), ec);
  if (ec) return true;
  for (const auto& entry : it) {
    std::error_code kindError;
    if (!entry.is_directory(kindError)) continue;
    const std::string name = entry.path().filename().string();
    const std::string lower = Lower(name);
    if ((StartsWith(lower, "xsi_") && HasXsiAppFolders(root, name)) ||
        (StartsWith(lower, "soft3d_") && HasSoft3dCustomFolders(root, name)))
      names_.push_back(name);
  }
  // Listing order is the file system's; sort as Windows lists them.
  std::sort(names_.begin(), names_.end(), [](const std::string& a, const std::string& b) {
    const std::string la = Lower(a), lb = Lower(b);
    return la != lb ? la < lb : a < b;
  });
  return true;
}

bool InstallFolders::AnyHasXsiApp(const std::string& root) const {
  if (names_.empty()) return HasXsiAppFolders(root, "");
  return std::any_of(names_.begin(), names_.end(), [&](const std::string& n) { return HasXsiAppFolders(root, n); });
}

bool InstallFolders::AnyHasSoft3d(const std::string& root) const {
  if (names_.empty()) return HasSoft3dCustomFolders(root, "");
  return std::any_of(names_.begin(), names_.end(),
                     [&](const std::string& n) { return HasSoft3dCustomFolders(root, n); });
}

std::vector<std::string> ListInstallableApplications(const Catalog& catalog, const InstallFolders& folders) {
  std::vector<std::string> names;
  for (const CatalogApplication& app : catalog) {
    if (!app.installable) continue;
    const bool fits = folders.Empty() ? MatchVersionFolder(app.installRoot, app, true)
                                      : std::any_of(folders.Names().begin(), folders.Names().end(),
                                                    [&](const std::string& f) { return MatchVersionFolder(f, app, true); });
    if (fits) names.push_back(app.displayName);
  }
  return names;
}

void MarkInstalledApplications(Catalog& catalog, const InstallFolders& folders) {
  // Without the x64 check: a file of the same name in any fitting folder
  // counts.
  auto installedAt = [](const CatalogApplication& app, const std::string& folder) {
    if (!MatchVersionFolder(folder.empty() ? app.installRoot : folder, app, false)) return false;
    return std::any_of(app.files.begin(), app.files.end(), [&](const CatalogFile& file) {
      return IsFile(JoinFind({app.installRoot, folder, file.destination, file.name}));
    });
  };
  for (CatalogApplication& app : catalog) {
    app.installed = folders.Empty() ? installedAt(app, "")
                                    : std::any_of(folders.Names().begin(), folders.Names().end(),
                                                  [&](const std::string& f) { return installedAt(app, f); });
  }
}

std::vector<std::string> ListInstalledApplications(const Catalog& catalog) {
  std::vector<std::string> names;
  for (const CatalogApplication& app : catalog)
    if (app.installed) names.push_back(app.displayName);
  return names;
}

}  // namespace instavel
