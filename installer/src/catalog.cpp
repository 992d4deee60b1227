// The built-in catalog and the check of the package for its source files.
#include "installer/catalog.h"

#include "installer/folders.h"

namespace instavel {

// Builds the table of installable exporters and tests it against the package on disk. Source paths
// are put together in one place, so the check and the report for an empty package look for the
// same files. The check must run before the report, which trusts the installable flags and does
// not look at the disk itself.
Catalog BuiltinCatalog() {
  // The XSI exporter plug-in this toolchain builds, for each Softimage
  // version it loads into.
  auto exporter = [](std::string name, std::string version, bool x64) {
    CatalogApplication app;
    app.displayName = std::move(name);
    app.versionFolder = std::move(version);
    app.x64 = x64;
    app.files = {{"Xsi60ExportZqr.so", "Application\\Plugins"}};
    return app;
  };
  return {
      exporter("SoftImage|XSI 7.0 x64 ZQR Exporter", "XSI7.x_x64", true),
      exporter("SoftImage|XSI 7.0 ZQR Exporter", "XSI7.x", false),
      exporter("SoftImage|XSI 6.5 x64 ZQR Exporter", "XSI6.5x_x64", true),
      exporter("SoftImage|XSI 6.0 ZQR Exporter", "XSI6.x", false),
  };
}

std::string SourceText(const CatalogApplication& app, const CatalogFile& file) {
  std::string text = app.versionFolder.empty() ? file.name : app.versionFolder + "/" + file.name;
  // Only the separators change: version folder "XSI7.x" and name "sub\f" give "XSI7.x/sub/f".
  for (char& c : text)
    if (c == '\\') c = '/';
  return text;
}

std::string SourcePath(const std::string& packageFolder, const CatalogApplication& app, const CatalogFile& file) {
  return JoinFind({packageFolder, SourceText(app, file)});
}

void CheckSourceFiles(Catalog& catalog, const std::string& packageFolder) {
  for (CatalogApplication& app : catalog) {
    bool anyPresent = false;
    for (CatalogFile& file : app.files) {
      // These files count as present without a look at the disk, yet they leave anyPresent false.
      // An application made up only of such files is therefore not installable.
      if (file.optional || file.remove) {
        file.present = true;
        continue;
      }
      if (IsFile(SourcePath(packageFolder, app, file))) {
        file.present = true;
        anyPresent = true;
      } else {
        // The flag is only ever cleared here, so a repeated check does not make an application
        // installable again.
        app.installable = false;
      }
    }
    if (!anyPresent) app.installable = false;
  }
}

std::string EmptyPackageReport(const Catalog& catalog, const std::string& packageFolder) {
  // One installable application is enough to suppress the report.
  for (const CatalogApplication& app : catalog)
    if (app.installable) return std::string();
  std::string text = "No application can be installed: the package beside the program (" + packageFolder +
                     ") lacks the files of every one. Looked for:\n";
  for (const CatalogApplication& app : catalog)
    for (const CatalogFile& file : app.files)
      if (!file.optional && !file.remove) text += "  " + SourcePath(packageFolder, app, file) + "\n";
  return text;
}

void SetInstallRoot(Catalog& catalog, const std::string& root) {
  for (CatalogApplication& app : catalog) app.installRoot = root;
}

}  // namespace instavel
