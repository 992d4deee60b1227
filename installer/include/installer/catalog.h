// The catalog of installable applications: each a set of files from the
// installer's package with their destination inside a Softimage
// installation, and the flags the installer keeps per application.
#pragma once

#include <string>
#include <vector>

namespace instavel {

struct CatalogFile {
  std::string name;         // relative to the version folder; may start with subfolders ("sub\f")
  std::string destination;  // "Application\Plugins", "Application\bin\bin", "3D\custom\bin" ...
  bool optional = false;    // no source check, and a failed copy is not an error
  bool present = false;     // set by CheckSourceFiles
  bool remove = false;      // installing deletes this file instead of copying it
};

struct CatalogApplication {
  std::string displayName;  // host, host version and tool: "SoftImage|XSI 7.0 x64 ..."
  std::vector<CatalogFile> files;
  bool installable = true;
  bool installed = false;
  std::string installRoot;
  std::string versionFolder;  // package folder of the files, also the version it fits ("XSI7.x_x64")
  bool x64 = false;
};

using Catalog = std::vector<CatalogApplication>;

// The rows of the package this installer ships with.
Catalog BuiltinCatalog();

// Clears the installable flag of every application that lacks a
// non-optional source file in the package; one without any present file is
// not installable either.
void CheckSourceFiles(Catalog& catalog, const std::string& packageFolder);

void SetInstallRoot(Catalog& catalog, const std::string& root);
// After CheckSourceFiles: "" when some application can be installed, else
// the lines that say so and name every package file looked for.
std::string EmptyPackageReport(const Catalog& catalog, const std::string& packageFolder);

// Where a file of the application comes from: package, version folder and
// name, found ignoring letter case.
std::string SourcePath(const std::string& packageFolder, const CatalogApplication& app, const CatalogFile& file);
// The same relative to the package, as the log shows it.
std::string SourceText(const CatalogApplication& app, const CatalogFile& file);

}  // namespace instavel
