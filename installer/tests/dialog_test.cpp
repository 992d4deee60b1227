// The main dialog and its companions, driven without a display.
#include "installer/dialog.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <platform/gui/headless.h>
#include <platform/codepage.h>
#include <platform/message.h>

#include "installer/texts.h"
#include "support.h"

namespace instavel {
namespace {

using instavel_test::App;
using instavel_test::Exists;
using instavel_test::TempTree;
using kxgui::HeadlessWindow;


struct Rig {
  TempTree tree;
  InstallerState state;
  kxgui::HeadlessGui gui;
  MainDialog dialog{gui, state};

  Rig() {
    state.catalog = {App("SoftImage|XSI 7.0 tool", "XSI7.x", false), App("SoftImage|XSI 7.0 x64 tool", "XSI7.x_x64", true),
                     App("SoftImage|XSI 6.0 tool", "XSI6.x", false)};
    state.packageFolder = tree.Path("package");
    for (const char* v : {"XSI7.x", "XSI7.x_x64", "XSI6.x"}) tree.File(std::string("package/") + v + "/tool.so");
    CheckSourceFiles(state.catalog, state.packageFolder);
    dialog.Start();
  }
  HeadlessWindow& Main() { return static_cast<HeadlessWindow&>(dialog.Main()); }
  HeadlessWindow& Apps() { return static_cast<HeadlessWindow&>(dialog.Applications()); }
  HeadlessWindow& Log() { return static_cast<HeadlessWindow&>(dialog.LogWindow()); }
  std::vector<std::string> Listed() {
    std::vector<std::string> items;
    for (int i = 0; i < Apps().GetItemCount(kIdApplications); ++i) items.push_back(Apps().GetItemText(kIdApplications, i));
    return items;
  }
  std::string Installation(const std::string& name) {
    tree.Folder("root/" + name + "/Application/Plugins");
    tree.Folder("root/" + name + "/Data");
    return tree.Path("root/" + name);
  }
};

TEST(Texts, EveryTextHasItsCp932Form) {
  for (std::string_view text : {kInstruction, kExamples, kLogCaption, kBrowseTitle, kInstallCaption,
                                kInstallInstruction, kUninstallCaption, kUninstallInstruction, kNoSoftimageFolder,
                                kNotAFolder, kInstallFailed, kInstallDone, kUninstallDone, kReadOnlyOverwrite,
                                kReadOnlyDelete}) {
    SCOPED_TRACE(text);
    const std::string bytes = Cp932(text);
    EXPECT_NE(bytes, text);
    EXPECT_EQ(kxplat::Cp932ToUtf8(bytes), std::string(text)) << "no character lost";
  }
  EXPECT_EQ(Cp932Format(kReadOnlyOverwrite, "/x/a.so"), Cp932("ファイル /x/a.so は読取専用です。\n上書きしてもよろしいですか？"));
}

TEST(MainDialog, PackageWithoutItsFilesSaysWhatItLookedFor) {
  TempTree tree;
  InstallerState state{BuiltinCatalog(), tree.Path("empty"), {}};
  CheckSourceFiles(state.catalog, state.packageFolder);
  kxgui::HeadlessGui gui;
  MainDialog dialog(gui, state);
  dialog.Start();
  EXPECT_EQ(dialog.Applications().GetItemCount(kIdApplications), 0);
  EXPECT_TRUE(dialog.LogWindow().IsWindowShown());
  const std::string log = dialog.LogWindow().GetText(kIdLog);
  EXPECT_NE(log.find("Package: No application can be installed: the package beside the program (" +
                     tree.Path("empty") + ") lacks the files of every one. Looked for:\n"),
            std::string::npos)
      << log;
  for (const char* folder : {"XSI7.x_x64", "XSI7.x", "XSI6.5x_x64", "XSI6.x"}) {
    EXPECT_NE(log.find("Package: " + tree.Path("empty") + "/" + folder + "/Xsi60ExportZqr.so\n"), std::string::npos)
        << folder << "\n" << log;
  }
}

#ifdef INSTAVEL_PACKAGE_DIR
TEST(Catalog, BuiltPackageHoldsEveryFileTheCatalogLists) {
  Catalog catalog = BuiltinCatalog();
  CheckSourceFiles(catalog, INSTAVEL_PACKAGE_DIR);
  for (const CatalogApplication& app : catalog) EXPECT_TRUE(app.installable) << app.displayName;
  EXPECT_EQ(EmptyPackageReport(catalog, INSTAVEL_PACKAGE_DIR), "");
}
#endif

TEST(MainDialog, StartsInInstallModeWithItsCompanionsPlaced) {
  Rig rig;
  EXPECT_EQ(rig.Main().GetTitle(), "SoftImage|XSI Tools Instavel Ver 2.06.02");
  EXPECT_TRUE(rig.Main().IsChecked(kIdInstall));
  EXPECT_FALSE(rig.Main().IsChecked(kIdUninstall));
  EXPECT_TRUE(rig.Main().IsWindowShown());
  EXPECT_TRUE(rig.Apps().IsWindowShown());
  EXPECT_FALSE(rig.Log().IsWindowShown()) << "Apply shows it";
  EXPECT_EQ(rig.Apps().GetTitle(), Cp932(kInstallCaption));
  EXPECT_EQ(rig.Apps().GetText(kIdInstruction), Cp932(kInstallInstruction));
  EXPECT_EQ(rig.Log().GetTitle(), Cp932("ログ"));
  EXPECT_TRUE(rig.Main().AcceptsFiles());

  const kxgui::Rect main = rig.Main().GetRect(), apps = rig.Apps().GetRect(), log = rig.Log().GetRect();
  EXPECT_EQ(apps.left, main.right);
  EXPECT_EQ(apps.top, main.top);
  EXPECT_EQ(log.left, main.left);
  EXPECT_EQ(log.bottom, main.top);

  // The user drags the main window; both companions follow, sizes kept.
  rig.Main().SetRect({main.left + 30, main.top - 12, main.right + 30, main.bottom - 12});
  EXPECT_EQ(rig.Apps().GetRect(), (kxgui::Rect{apps.left + 30, apps.top - 12, apps.right + 30, apps.bottom - 12}));
  EXPECT_EQ(rig.Log().GetRect(), (kxgui::Rect{log.left + 30, log.top - 12, log.right + 30, log.bottom - 12}));
}

TEST(MainDialog, EveryChangeOfTheFolderRescansAndTheModeChoosesTheList) {
  Rig rig;
  rig.Installation("XSI_7.01_x64");
  rig.Installation("XSI_6.02");
  const std::string root = rig.tree.Path("root");
  // Typed character by character: the list follows each text.
  for (size_t n = 1; n <= root.size() + 1; ++n) {
    const std::string typed = (root + "/").substr(0, n);
    rig.Main().Type(kIdFolder, typed);
  }
  EXPECT_EQ(rig.Listed(), (std::vector<std::string>{"SoftImage|XSI 7.0 x64 tool", "SoftImage|XSI 6.0 tool"}));
  EXPECT_EQ(rig.state.catalog[0].installRoot, root) << "one trailing separator goes";
  rig.Main().Type(kIdFolder, root + "/XSI_7.01_x64");
  EXPECT_EQ(rig.Listed(), (std::vector<std::string>{"SoftImage|XSI 7.0 x64 tool"}));

  rig.tree.File("root/XSI_6.02/Application/Plugins/tool.so");
  rig.Main().Type(kIdFolder, root);
  rig.Main().Click(kIdUninstall);
  EXPECT_FALSE(rig.Main().IsChecked(kIdInstall));
  EXPECT_EQ(rig.Apps().GetTitle(), Cp932(kUninstallCaption));
  EXPECT_EQ(rig.Apps().GetText(kIdInstruction), Cp932(kUninstallInstruction));
  EXPECT_EQ(rig.Listed(), (std::vector<std::string>{"SoftImage|XSI 6.0 tool"}));
  EXPECT_TRUE(rig.Main().IsActive());

  // Ctrl+A picks every item of the list.
  rig.Main().Click(kIdInstall);
  ASSERT_TRUE(rig.Apps().Press(kxgui::kCtrl, 'A'));
  EXPECT_TRUE(rig.Apps().IsItemSelected(kIdApplications, 0));
  EXPECT_TRUE(rig.Apps().IsItemSelected(kIdApplications, 1));
}

TEST(MainDialog, ApplyInstallsTheSelectionAndUninstallRemovesIt) {
  Rig rig;
  const std::string installation = rig.Installation("XSI_7.01_x64");
  rig.Installation("XSI_6.02");
  rig.Main().Type(kIdFolder, rig.tree.Path("root"));
  rig.Apps().SelectItems(kIdApplications, {0});
  rig.Main().Click(kIdApply);
  EXPECT_TRUE(Exists(installation + "/Application/Plugins/tool.so"));
  EXPECT_FALSE(Exists(rig.tree.Path("root/XSI_6.02/Application/Plugins/tool.so")));
  EXPECT_TRUE(rig.Log().IsWindowShown());
  EXPECT_EQ(rig.Log().GetText(kIdLog), "copy XSI7.x_x64/tool.so " + installation + "/Application/Plugins\n");
  ASSERT_EQ(rig.gui.Boxes().size(), 1u);
  EXPECT_EQ(rig.gui.Boxes()[0].text, Cp932(kInstallDone));

  // Installed marks do not tell the builds apart: both share the file name.
  rig.Main().Click(kIdUninstall);
  ASSERT_EQ(rig.Listed(), (std::vector<std::string>{"SoftImage|XSI 7.0 tool", "SoftImage|XSI 7.0 x64 tool"}));
  rig.Apps().SelectItems(kIdApplications, {1});
  rig.Main().Click(kIdApply);
  EXPECT_FALSE(Exists(installation + "/Application/Plugins/tool.so"));
  EXPECT_EQ(rig.Log().GetText(kIdLog), "delete " + installation + "/Application/Plugins/tool.so\n")
      << "each Apply starts a new log";
  EXPECT_EQ(rig.gui.Boxes().back().text, Cp932(kUninstallDone));
  EXPECT_TRUE(rig.Listed().empty()) << "the list shows what is still installed";

  // Nothing selected: no message at all.
  rig.Main().Click(kIdApply);
  EXPECT_EQ(rig.gui.Boxes().size(), 2u);

  // The log hides itself on Escape or its close box; Ctrl+A selects it all.
  rig.Log().SetText(kIdLog, "line\n");
  ASSERT_TRUE(rig.Log().Press(kxgui::kCtrl, 'A'));
  int start = -1, end = -1;
  rig.Log().GetTextSelection(kIdLog, start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 5);
  ASSERT_TRUE(rig.Log().Press(0, kxgui::kKeyEscape));
  EXPECT_FALSE(rig.Log().IsWindowShown());
}

TEST(MainDialog, ApplyWithoutAnInstallationAsks) {
  Rig rig;
  rig.tree.Folder("plain");
  rig.Main().Type(kIdFolder, rig.tree.Path("plain"));
  rig.Main().Click(kIdApply);  // No is the default answer
  ASSERT_EQ(rig.gui.Boxes().size(), 1u);
  EXPECT_EQ(rig.gui.Boxes()[0].text, Cp932(kNoSoftimageFolder));
  EXPECT_EQ(rig.gui.Boxes()[0].flags, kxplat::MB_YESNO | kxplat::MB_ICONQUESTION | kxgui::MB_DEFBUTTON2);
  EXPECT_FALSE(rig.Log().IsWindowShown());

  rig.gui.AnswerBox(kxplat::IDYES);
  rig.Main().Click(kIdApply);
  EXPECT_EQ(rig.gui.Boxes().size(), 2u) << "a folder: on without further message";
  EXPECT_TRUE(rig.Log().IsWindowShown());

  rig.Main().Type(kIdFolder, rig.tree.Path("nowhere"));
  rig.gui.AnswerBox(kxplat::IDYES);
  rig.Main().Click(kIdApply);
  ASSERT_EQ(rig.gui.Boxes().size(), 4u);
  EXPECT_EQ(rig.gui.Boxes()[3].text, Cp932(kNotAFolder));
  EXPECT_EQ(rig.gui.Boxes()[3].flags, kxplat::MB_OK | kxplat::MB_ICONEXCLAMATION);
  EXPECT_EQ(rig.gui.Boxes()[3].caption, "SoftImage|XSI Tools Instavel");
}

TEST(MainDialog, DropsTakeTheFirstAcceptedName) {
  Rig rig;
  const std::string xsi = rig.Installation("XSI_7.0");
  const std::string bat = rig.tree.File("root/XSI_7.0/Application/bin/XSI.bat");
  const std::string other = rig.Installation("XSI_6.02");
  ASSERT_EQ(::symlink(bat.c_str(), rig.tree.Path("XSI 7.0.lnk").c_str()), 0);
  const std::string entry =
      rig.tree.File("xsi.desktop", "[Desktop Entry]\nExec=" + rig.tree.Path("root/xsi_7.0/APPLICATION/bin/xsi.bat") + "\n");
  const std::string text = rig.tree.File("notes.txt", "hello");

  struct Case {
    const char* name;
    std::vector<std::string> files;
    std::string folder;  // what the edit shows afterwards
  };
  const Case cases[] = {
      {"link to the starter", {rig.tree.Path("XSI 7.0.lnk")}, xsi},
      {"desktop entry", {entry}, rig.tree.Path("root/xsi_7.0")},
      {"folder before link", {other, rig.tree.Path("XSI 7.0.lnk")}, other},
      {"link before folder", {rig.tree.Path("XSI 7.0.lnk"), other}, xsi},
      {"plain file passed over", {text, other}, other},
      {"nothing usable", {text, rig.tree.Path("nowhere")}, "unchanged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rig.Main().SetText(kIdFolder, "unchanged");
    ASSERT_TRUE(rig.Main().DropFiles(0, c.files));
    EXPECT_EQ(rig.Main().GetText(kIdFolder), c.folder);
  }
  // A root taken from a drop is scanned like a typed one.
  rig.Main().DropFiles(0, {rig.tree.Path("XSI 7.0.lnk")});
  EXPECT_EQ(rig.Listed(), (std::vector<std::string>{"SoftImage|XSI 7.0 tool"}));
}

TEST(MainDialog, BrowseStartsAtTheFolderAndCloseQuitsWithZero) {
  Rig rig;
  const std::string xsi = rig.Installation("XSI_7.0");
  rig.Main().Type(kIdFolder, rig.tree.Path("root"));
  rig.gui.AnswerChooser(std::nullopt);
  rig.Main().Click(kIdSelect);
  rig.gui.AnswerChooser(xsi);
  rig.Main().Click(kIdSelect);
  ASSERT_EQ(rig.gui.Choosers().size(), 2u);
  EXPECT_TRUE(rig.gui.Choosers()[0].folder);
  EXPECT_EQ(rig.gui.Choosers()[0].title, Cp932(kBrowseTitle));
  EXPECT_EQ(rig.gui.Choosers()[0].start, rig.tree.Path("root") + "/");
  EXPECT_EQ(rig.Main().GetText(kIdFolder), xsi);
  EXPECT_EQ(rig.Listed(), (std::vector<std::string>{"SoftImage|XSI 7.0 tool"}));

  EXPECT_FALSE(rig.gui.QuitCode());
  rig.Main().Click(kIdClose);
  EXPECT_EQ(rig.gui.QuitCode(), 0);
  EXPECT_TRUE(rig.state.folders.Empty());
}

}  // namespace
}  // namespace instavel
