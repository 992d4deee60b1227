// The Softimage installation folders under a root and the match between an
// application's version folder and an installation folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "installer/catalog.h"

namespace instavel {

// Joins the parts with "/" (catalog parts may be written with "\") and finds
// the existing folders of the result ignoring letter case; parts that do not
// exist yet keep their spelling.
std::string FindPath(std::string_view path);
std::string JoinFind(const std::vector<std::string_view>& parts);

bool IsFile(std::string_view path);
bool IsFolder(std::string_view path);  // one trailing separator is ignored

// An XSI installation holds "Application/Plugins" and "Data", a
// SOFTIMAGE|3D one "3D/custom/bin" and "3D/custom/tools". An empty folder
// tests the root itself.
bool HasXsiAppFolders(const std::string& root, const std::string& folder);
bool HasSoft3dCustomFolders(const std::string& root, const std::string& folder);

// Does the installation folder fit the application's version folder?
// `folder` is a folder name or a whole path (its last element counts).
bool MatchVersionFolder(std::string_view folder, const CatalogApplication& app, bool checkX64);

// The "xsi_*" and "soft3d_*" installations found under a root.
class InstallFolders {
 public:
  // False (and nothing found) when the root is not a folder.
  bool Scan(const std::string& root);
  void Clear() { names_.clear(); }
  const std::vector<std::string>& Names() const { return names_; }
  bool Empty() const { return names_.empty(); }

  // With nothing found, the root itself is tested.
  bool AnyHasXsiApp(const std::string& root) const;
  bool AnyHasSoft3d(const std::string& root) const;

 private:
  std::vector<std::string> names_;
};

// Display names of the installable applications that fit a found folder
// (or the root when none was found).
std::vector<std::string> ListInstallableApplications(const Catalog& catalog, const InstallFolders& folders);
// Sets each application's installed flag: one of its files is at a
// destination.
void MarkInstalledApplications(Catalog& catalog, const InstallFolders& folders);
std::vector<std::string> ListInstalledApplications(const Catalog& catalog);

}  // namespace instavel
