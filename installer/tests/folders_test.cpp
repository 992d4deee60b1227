// Version matching, the package check, the folder scan and the lists.
#include "installer/folders.h"

#include <gtest/gtest.h>

#include "support.h"

namespace instavel {
namespace {

using instavel_test::App;
using instavel_test::TempTree;


// Pairs catalog rows with installation folders, first as bare strings and then on real temporary
// trees. Two of the tree tests and the package test share Package, whose constructor writes the
// tool files and sets the installable flags before a test body starts. A scan test then makes
// installation folders, hands the root to the catalog, scans it and reads the lists, in that
// order. Flags and names are snapshots, so a change on disk shows only after the matching call is
// repeated.
TEST(MatchVersionFolder, Table) {
  struct Case {
    const char* name;
    const char* folder;
    const char* version;
    // x64 describes the application, checkX64 turns on the comparison of its bits with the
    // folder's name, and fits is the expected answer.
    bool x64, checkX64, fits;
  };
  // For example, xsi_6.02_x64 against XSI6.5x_x64 agrees in major and bits, but minor 02 lies
  // below 5, so it does not fit.
  const Case cases[] = {
      {"later minor fits", "xsi_7.01_x64", "XSI7.x_x64", true, true, true},
      {"below the minor", "xsi_6.02_x64", "XSI6.5x_x64", true, true, false},
      {"6.5 fits 6.5", "XSI_6.5_x64", "XSI6.5x_x64", true, true, true},
      {"other major", "xsi_5.0", "XSI4.x", false, true, false},
      {"5.1 fits 5.x", "xsi_5.1", "XSI5.x", false, true, true},
      {"5.0 below 5.1", "xsi_5.0", "XSI5.1x", false, true, false},
      {"32-bit never in x64", "xsi_7.01_x64", "XSI7.x", false, true, false},
      {"x64 never in 32-bit", "xsi_7.01", "XSI7.x_x64", true, true, false},
      {"x64 needs _x64 after the first _", "x64xsi", "", true, true, false},
      {"without the check bits do not count", "xsi_7.01_x64", "XSI7.x", false, false, true},
      {"no version folder", "xsi_4.0", "", false, true, true},
      {"folder without a version", "Softimage", "XSI7.x", false, true, true},
      {"softimage_ prefix", "softimage_7.5", "XSI7.x", false, true, true},
      {"version without xsi", "XSI_3.0", "Tools", false, true, true},
      {"last element of a path", "/opt/build_x64/XSI_6.02", "XSI6.x", false, true, true},
      {"backslash path", "C:\\Softimage\\XSI_7.0_x64", "XSI7.x_x64", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CatalogApplication app = App("a", c.version, c.x64);
    // Without a root every row would fit, and the rows that expect false would fail.
    app.installRoot = "/r";
    EXPECT_EQ(MatchVersionFolder(c.folder, app, c.checkX64), c.fits);
  }
  // Major 5 against 7 and a 64-bit folder against a 32-bit application both speak against a fit,
  // so only the unset root can give true.
  const CatalogApplication noRoot = App("a", "XSI7.x", false);
  EXPECT_TRUE(MatchVersionFolder("xsi_5.0_x64", noRoot, true)) << "an application without a root fits anything";
}

// The package: the 6.x, 7.x x64, 6.5 x64 and 7.x tools, and one whose
// plug-in is missing.
struct Package {
  TempTree tree;
  Catalog catalog;
  Package() {
    // The order matters: the package test compares the flags by position and takes index 4 as the
    // broken row.
    catalog = {App("XSI 6.x tool", "XSI6.x", false), App("XSI 7.x x64 tool", "XSI7.x_x64", true),
               App("XSI 6.5 x64 tool", "XSI6.5x_x64", true), App("XSI 7.x tool", "XSI7.x", false),
               App("XSI 6.x broken", "XSI6.x", false, {{"tool.so", "Data"}, {"missing.so", "Data"}})};
    // Four files serve five applications, because both 6.x rows read XSI6.x/tool.so. Nothing
    // writes missing.so.
    for (const char* version : {"XSI6.x", "xsi7.x_x64", "XSI6.5x_x64", "XSI7.x"})
      tree.File(std::string("package/") + version + "/tool.so");
    CheckSourceFiles(catalog, tree.Path("package"));
  }
};

// One missing required file is enough to rule an application out. A missing optional file does not
// block it, but does not make it installable by itself either.
TEST(CheckSourceFiles, MissingNonOptionalFileMakesTheApplicationUninstallable) {
  Package p;
  std::vector<bool> installable;
  for (const CatalogApplication& app : p.catalog) installable.push_back(app.installable);
  // The x64 7.x folder is spelled in lower case in the package.
  EXPECT_EQ(installable, (std::vector<bool>{true, true, true, true, false}));
  EXPECT_TRUE(p.catalog[4].files[0].present);
  EXPECT_FALSE(p.catalog[4].files[1].present);

  Catalog others = {App("only optional", "", false, {{"gone.so", "Data", true}}),
                    App("only removals", "", false, {{"old.so", "Data", false, false, true}}),
                    App("optional beside present", "", false, {{"here.so", "Data"}, {"gone.so", "Data", true}})};
  // App puts its default plug-in in place of an empty list, so the files are cleared after the row
  // is built.
  others.push_back(App("no files", "", false));
  others.back().files.clear();
  p.tree.File("package/here.so");
  CheckSourceFiles(others, p.tree.Path("package"));
  EXPECT_FALSE(others[0].installable) << "no present file";
  EXPECT_FALSE(others[1].installable);
  EXPECT_TRUE(others[2].installable);
  EXPECT_TRUE(others[2].files[1].present) << "optional files are not checked";
  EXPECT_FALSE(others[3].installable);
}

TEST(InstallFolders, ScanListsEachFolderItsApplicationsAndKeepsTheNames) {
  Package p;
  p.tree.Folder("root/XSI_6.02/application/PLUGINS");
  p.tree.Folder("root/XSI_6.02/DATA");
  p.tree.Folder("root/xsi_7.01_X64/Application/Plugins");
  p.tree.Folder("root/xsi_7.01_X64/Data");
  p.tree.Folder("root/XSI_5.0/Application/Plugins");  // no Data: not an installation
  // Has both subfolders, so only its name keeps it out of the list.
  p.tree.Folder("root/Other/Application/Plugins");
  p.tree.Folder("root/Other/Data");
  p.tree.File("root/xsi_file");
  const std::string root = p.tree.Path("root");
  SetInstallRoot(p.catalog, root);

  InstallFolders folders;
  ASSERT_TRUE(folders.Scan(root));
  EXPECT_EQ(folders.Names(), (std::vector<std::string>{"XSI_6.02", "xsi_7.01_X64"}));
  // XSI_6.02 takes the 6.x tool but not the 6.5 x64 one. xsi_7.01_X64 takes the x64 7.x tool but
  // not the 32-bit one. The broken row fits 6.02 by version and is left out because it is not
  // installable.
  EXPECT_EQ(ListInstallableApplications(p.catalog, folders),
            (std::vector<std::string>{"XSI 6.x tool", "XSI 7.x x64 tool"}));
  EXPECT_TRUE(folders.AnyHasXsiApp(root));
  EXPECT_FALSE(folders.AnyHasSoft3d(root));

  // A failed scan also drops the names of the scan before it.
  EXPECT_FALSE(folders.Scan(p.tree.Path("nowhere")));
  EXPECT_TRUE(folders.Empty());
}

// An empty list is no failure: Scan still returns true, and the root's own name and subfolders are
// matched instead.
TEST(InstallFolders, RootWithoutInstallationFoldersIsMatchedItself) {
  Package p;
  p.tree.Folder("XSI_7.01_x64/Application/Plugins");
  p.tree.Folder("XSI_7.01_x64/Data");
  const std::string root = p.tree.Path("XSI_7.01_x64");
  SetInstallRoot(p.catalog, root);
  InstallFolders folders;
  ASSERT_TRUE(folders.Scan(root));
  EXPECT_TRUE(folders.Empty());
  EXPECT_TRUE(folders.AnyHasXsiApp(root));
  EXPECT_EQ(ListInstallableApplications(p.catalog, folders), (std::vector<std::string>{"XSI 7.x x64 tool"}));
}

TEST(InstallFolders, Soft3dFoldersAndInstalledMarks) {
  TempTree tree;
  tree.Folder("root/SOFT3D_4.0/3D/Custom/Bin");
  tree.Folder("root/SOFT3D_4.0/3D/Custom/TOOLS");
  tree.Folder("root/XSI_7.0/Application/Plugins");
  tree.Folder("root/XSI_7.0/Data");
  tree.File("root/XSI_7.0/Application/Plugins/tool.so");
  const std::string root = tree.Path("root");
  Catalog catalog = {App("3D tool", "", false, {{"t.exe", "3D\\custom\\bin"}}), App("7.x tool", "XSI7.x", false),
                     App("7.x x64 tool", "XSI7.x_x64", true), App("6.x tool", "XSI6.x", false)};
  SetInstallRoot(catalog, root);
  InstallFolders folders;
  ASSERT_TRUE(folders.Scan(root));
  EXPECT_EQ(folders.Names(), (std::vector<std::string>{"SOFT3D_4.0", "XSI_7.0"}));
  EXPECT_TRUE(folders.AnyHasSoft3d(root));

  // Installed marks ignore the x64 check: the x64 build's file name is the
  // same as the 32-bit one's.
  MarkInstalledApplications(catalog, folders);
  // The 6.x tool would install a file of the same name, but XSI_7.0 has the wrong major version.
  // The 3D tool is out because t.exe does not exist yet.
  EXPECT_EQ(ListInstalledApplications(catalog), (std::vector<std::string>{"7.x tool", "7.x x64 tool"}));
  tree.File("root/SOFT3D_4.0/3D/Custom/Bin/t.exe");
  MarkInstalledApplications(catalog, folders);
  EXPECT_TRUE(catalog[0].installed);
}

}  // namespace
}  // namespace instavel
