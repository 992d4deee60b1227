// The install and uninstall passes, their files, messages and log.
#include "installer/install.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <platform/gui/headless.h>
#include <platform/message.h>
#include <platform_testing/unprivileged.h>

#include <platform/path.h>

#include "installer/texts.h"
#include "support.h"

namespace instavel {
namespace {

using instavel_test::App;
using instavel_test::Exists;
using instavel_test::Slurp;
using instavel_test::TempTree;


// A package and an installation root with two 7.x installations, one of
// them spelled in lower case inside.
struct Rig {
  // Members are built in this order and destroyed in reverse. The installer works on state, gui
  // and log, and the log writes to the window, so each has to come after what it uses.
  TempTree tree;
  InstallerState state;
  kxgui::HeadlessGui gui;
  std::unique_ptr<kxgui::Window> logWindow;
  InstallLog log;
  Installer installer{gui, state, log};

  // Makes the target folders and the log window, but checks and scans nothing; a test adds its
  // package files first and then calls Prepare.
  explicit Rig(Catalog catalog) {
    state.catalog = std::move(catalog);
    state.packageFolder = tree.Path("package");
    tree.Folder("root/XSI_7.0/Application/Plugins");
    tree.Folder("root/XSI_7.0/Data");
    tree.Folder("root/XSI_7.01/application/plugins");
    tree.Folder("root/XSI_7.01/data");
    kxgui::WindowSpec spec;
    spec.controls = {{1007, kxgui::ControlKind::MultiLineEdit, "", {}, true, true}};
    logWindow = gui.CreateWindow(spec);
    // An unattached log refuses entries, so this has to precede the first pass.
    log.Attach(logWindow.get(), 1007);
  }
  // Call it after the package files are written, since the check and the scan record what is on
  // disk at that moment. It also points the catalog at the outer root, so a test that wants
  // another root sets it afterwards.
  void Prepare() {
    CheckSourceFiles(state.catalog, state.packageFolder);
    SetInstallRoot(state.catalog, Root());
    state.folders.Scan(Root());
  }
  std::string Root() const { return tree.Path("root"); }
  // Gives the message texts in the order shown. Clearing the log does not clear them, so a later
  // expectation in the same test lists the earlier boxes too.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const kxgui::RecordedBox& box : gui.Boxes()) texts.push_back(box.text);
    return texts;
  }
};

std::vector<std::string> Lines(const InstallLog& log) { return {log.Entries().begin(), log.Entries().end()}; }

TEST(Install, CopiesEveryFileIntoEveryMatchingFolderAndRemovesFlaggedFiles) {
  Rig rig({App("XSI 7.x tools", "XSI7.x", false,
               {{"tool.so", "Application\\Plugins"},
                {"scripts\\run.js", "Application\\bin\\bin"},
                {"old.so", "Application\\Plugins", false, false, true}}),
           App("XSI 6.x tools", "XSI6.x", false, {{"tool.so", "Application\\Plugins"}})});
  // The contents differ by version, so reading a target back tells which package folder it came
  // from.
  rig.tree.File("package/XSI7.x/tool.so", "seven");
  rig.tree.File("package/XSI7.x/scripts/run.js", "js");
  rig.tree.File("package/XSI6.x/tool.so", "six");
  // The flagged file exists in the package as well, so its absence from XSI_7.0 afterwards shows
  // that the flag prevents the copy.
  rig.tree.File("package/XSI7.x/old.so", "never copied");
  const std::string old = rig.tree.File("root/XSI_7.01/application/plugins/old.so", "stale");
  rig.Prepare();

  // The result is 1 although two folders receive files: it stands for success and is not a count.
  EXPECT_EQ(rig.installer.InstallSelected(nullptr, {"XSI 7.x tools"}), 1);
  const std::string a = rig.Root() + "/XSI_7.0/", b = rig.Root() + "/XSI_7.01/";
  // Existing folders are found ignoring case; new ones as the catalog has them.
  EXPECT_EQ(Lines(rig.log), (std::vector<std::string>{
                                "copy XSI7.x/tool.so " + a + "Application/Plugins\n",
                                "copy XSI7.x/scripts/run.js " + a + "Application/bin/bin/scripts\n",
                                "copy XSI7.x/tool.so " + b + "application/plugins\n",
                                "copy XSI7.x/scripts/run.js " + b + "application/bin/bin/scripts\n",
                                "delete " + old + "\n",
                            }));
  EXPECT_EQ(Slurp(a + "Application/Plugins/tool.so"), "seven");
  EXPECT_EQ(Slurp(b + "application/bin/bin/scripts/run.js"), "js");
  EXPECT_FALSE(Exists(a + "Application/Plugins/old.so"));
  EXPECT_FALSE(Exists(old));
  EXPECT_FALSE(Exists(b + "Application")) << "no second spelling of an existing folder";
  EXPECT_EQ(rig.Texts(), (std::vector<std::string>{Cp932(kInstallDone)}));
  EXPECT_EQ(rig.gui.Boxes()[0].flags, kxplat::MB_OK | kxplat::MB_ICONINFORMATION);
  EXPECT_EQ(rig.gui.Boxes()[0].caption, "SoftImage|XSI Tools Instavel");
}

TEST(Install, PathsLongerThan260Characters) {
  Rig rig({App("XSI 7.x tools", "XSI7.x", false, {{"tool.so", "Application\\Plugins"}})});
  rig.tree.File("package/XSI7.x/tool.so", "long");
  // The part below the temporary folder has 5 + 120 + 1 + 120 + 8 = 254 characters, so the
  // temporary folder's own path takes the whole beyond 260. Each single name stays well under the
  // 255 bytes that common Linux file systems allow.
  const std::string deep = "root/" + std::string(120, 'a') + "/" + std::string(120, 'b') + "/XSI_7.5";
  rig.tree.Folder(deep + "/Application/Plugins");
  rig.tree.Folder(deep + "/Data");
  rig.Prepare();
  const std::string root = rig.tree.Path(deep);
  ASSERT_GT(root.size(), 260u);
  // Replaces the root and the scan that Prepare made. The deep folder is an installation itself,
  // so the scan finds none below it and the root is matched directly.
  SetInstallRoot(rig.state.catalog, root);
  ASSERT_TRUE(rig.state.folders.Scan(root));
  EXPECT_EQ(ListInstallableApplications(rig.state.catalog, rig.state.folders), std::vector<std::string>{"XSI 7.x tools"});
  EXPECT_EQ(rig.installer.InstallSelected(nullptr, {"XSI 7.x tools"}), 1);
  EXPECT_EQ(Slurp(root + "/Application/Plugins/tool.so"), "long");
}

// These passes return 0 just as a failed one does; the absence of a message box is what tells them
// apart.
TEST(Install, NothingSelectedOrNothingMatchingShowsNoMessage) {
  Rig rig({App("XSI 7.x tools", "XSI7.x", false, {{"tool.so", "Application\\Plugins"}})});
  rig.tree.File("package/XSI7.x/tool.so");
  rig.Prepare();
  EXPECT_EQ(rig.installer.InstallSelected(nullptr, {}), 0);
  EXPECT_EQ(rig.installer.InstallSelected(nullptr, {"Another tool"}), 0);
  EXPECT_EQ(rig.installer.UninstallSelected(nullptr, {"XSI 7.x tools"}), 0) << "not marked installed";
  EXPECT_TRUE(rig.gui.Boxes().empty());
  EXPECT_TRUE(rig.log.Entries().empty());
}

TEST(Install, FailedCopiesOfRequiredAndOptionalFiles) {
  Rig rig({App("with optional", "XSI7.x", false, {{"tool.so", "Application\\Plugins"}, {"extra.txt", "Data", true}}),
           App("broken", "XSI7.x", false, {{"gone.so", "Application\\Plugins"}, {"last.so", "Data"}}),
           App("never reached", "XSI7.x", false, {{"tool.so", "Data"}})});
  // extra.txt is not written, so the optional copy has no source.
  rig.tree.File("package/XSI7.x/tool.so");
  rig.tree.File("package/XSI7.x/last.so");
  rig.tree.File("package/XSI7.x/gone.so");
  rig.Prepare();
  // Removing the file before Prepare would have marked the application uninstallable; removed
  // here, it fails only when the copy is tried.
  std::filesystem::remove(rig.tree.Path("package/XSI7.x/gone.so"));  // lost after the start

  rig.state.folders.Clear();  // the root is the installation
  SetInstallRoot(rig.state.catalog, rig.Root() + "/XSI_7.0");
  // The failed optional copy is logged, but the pass still counts as done.
  EXPECT_EQ(rig.installer.InstallSelected(nullptr, {"with optional"}), 1);
  const std::string root = rig.Root() + "/XSI_7.0/";
  // A successful copy is logged with the target folder, a failed one with the full target file.
  EXPECT_EQ(Lines(rig.log), (std::vector<std::string>{"copy XSI7.x/tool.so " + root + "Application/Plugins\n",
                                                       "copy error. " + root + "Data/extra.txt\n"}));

  rig.log.Clear();
  // A failed required file does not cut its own application short: last.so is still copied. The
  // application after it is not started.
  EXPECT_EQ(rig.installer.InstallSelected(nullptr, {"broken", "never reached"}), 0);
  EXPECT_EQ(Lines(rig.log), (std::vector<std::string>{"copy error. " + root + "Application/Plugins/gone.so\n",
                                                       "copy XSI7.x/last.so " + root + "Data\n"}));
  // Only the third application would put tool.so in Data.
  EXPECT_FALSE(Exists(root + "Data/tool.so"));
  EXPECT_EQ(rig.Texts(), (std::vector<std::string>{Cp932(kInstallDone), Cp932(kInstallFailed)}));
  EXPECT_EQ(rig.gui.Boxes()[1].flags, kxplat::MB_OK | kxplat::MB_ICONEXCLAMATION);
}

TEST(Install, ReadOnlyTargetsAskOncePerFileAndCancelStopsThePass) {
  Rig rig({App("first", "XSI7.x", false, {{"a.so", "Application\\Plugins"}, {"b.so", "Data"}}),
           App("second", "XSI7.x", false, {{"c.so", "Data"}})});
  for (const char* name : {"a.so", "b.so", "c.so"}) rig.tree.File(std::string("package/XSI7.x/") + name, "new");
  rig.Prepare();
  // With the list empty, XSI_7.0 is the single target, so each file raises one question and not
  // one for each installation.
  rig.state.folders.Clear();
  SetInstallRoot(rig.state.catalog, rig.Root() + "/XSI_7.0");
  const std::string root = rig.Root() + "/XSI_7.0/";
  // Root may write to files whatever their mode, so the read-only case needs an ordinary user.
  kxplat_test::RunUnprivileged([&] {
    // Made by the user who installs, so granting write is theirs to do.
    for (const char* name : {"Application/Plugins/a.so", "Data/b.so"}) {
      rig.tree.File(std::string("root/XSI_7.0/") + name, "old");
      ::chmod((root + name).c_str(), 0444);
    }
    rig.gui.AnswerBox(kxplat::IDOK);
    EXPECT_EQ(rig.installer.InstallSelected(nullptr, {"first"}), 1);
    EXPECT_EQ(Slurp(root + "Application/Plugins/a.so"), "new");
    struct stat st;
    ASSERT_EQ(::stat((root + "Data/b.so").c_str(), &st), 0);
    // The file was 0444, so the owner's write bit was added in the course of the pass.
    EXPECT_EQ(st.st_mode & 0600, 0600u) << "the owner may read and write";

    // The first pass left both files writable, so they are made read-only again for the second.
    for (const char* name : {"Application/Plugins/a.so", "Data/b.so"}) ::chmod((root + name).c_str(), 0444);
    rig.log.Clear();
    // Answers are used in the order they are queued: Cancel meets the question for a.so, OK the
    // one for b.so.
    rig.gui.AnswerBox(kxplat::IDCANCEL);
    rig.gui.AnswerBox(kxplat::IDOK);
    // Cancel acts like a failed required file: b.so of the same application is still asked about
    // and copied, while the second application is not begun.
    EXPECT_EQ(rig.installer.InstallSelected(nullptr, {"first", "second"}), 0);
    // A declined file leaves no line in the log, neither a copy nor an error.
    EXPECT_EQ(Lines(rig.log), (std::vector<std::string>{"copy XSI7.x/b.so " + root + "Data\n"}));
    EXPECT_EQ(Slurp(root + "Application/Plugins/a.so"), "new") << "declined: left alone";
    EXPECT_FALSE(Exists(root + "Data/c.so")) << "the pass stopped";
    const std::string askA = Cp932Format(kReadOnlyOverwrite, root + "Application/Plugins/a.so");
    const std::string askB = Cp932Format(kReadOnlyOverwrite, root + "Data/b.so");
    EXPECT_EQ(rig.Texts(), (std::vector<std::string>{askA, askB, Cp932(kInstallDone), askA, askB,
                                                     Cp932(kInstallFailed)}));
    EXPECT_EQ(rig.gui.Boxes()[0].flags, kxplat::MB_OKCANCEL | kxplat::MB_ICONINFORMATION);
  });
}

TEST(Uninstall, RemovesTheFileThenItsEmptiedSubfolder) {
  Rig rig({App("XSI 7.x tools", "XSI7.x", false, {{"sub\\f", "Application\\Plugins"}, {"keep\\g", "Data"}})});
  rig.tree.File("package/XSI7.x/sub/f");
  rig.tree.File("package/XSI7.x/keep/g");
  const std::string f = rig.tree.File("root/XSI_7.0/Application/Plugins/sub/f");
  rig.tree.File("root/XSI_7.0/Data/keep/g");
  // A second file in keep, unknown to the catalog, stops that folder from becoming empty.
  rig.tree.File("root/XSI_7.0/Data/keep/other");
  rig.Prepare();
  // UninstallSelected passes over applications that are not marked, whatever is on disk.
  MarkInstalledApplications(rig.state.catalog, rig.state.folders);
  ASSERT_TRUE(rig.state.catalog[0].installed);

  EXPECT_EQ(rig.installer.UninstallSelected(nullptr, {"XSI 7.x tools"}), 1);
  const std::string sub = rig.Root() + "/XSI_7.0/Application/Plugins/sub";
  // Plugins is empty too once sub is gone, yet it has no line: only the subfolder named with the
  // file is removed, not the catalog's target folder.
  EXPECT_EQ(Lines(rig.log), (std::vector<std::string>{"delete " + f + "\n", "delete " + sub + "\n",
                                                       "delete " + rig.Root() + "/XSI_7.0/Data/keep/g\n"}));
  EXPECT_FALSE(Exists(sub));
  EXPECT_TRUE(Exists(rig.Root() + "/XSI_7.0/Data/keep/other")) << "a folder still in use stays";
  EXPECT_EQ(rig.Texts(), (std::vector<std::string>{Cp932(kUninstallDone)}));
}

// Uninstalling reports no failure: the file that stays is logged with the
// system's reason, and the other files and the next application still go.
TEST(Uninstall, AFileThatCannotBeDeletedIsLoggedAndThePassGoesOn) {
  Rig rig({App("XSI 7.x tools", "XSI7.x", false, {{"a.so", "Application\\Plugins"}, {"b.so", "Data"}}),
           App("XSI 7.x more", "XSI7.x", false, {{"c.so", "Data"}})});
  for (const char* f : {"a.so", "b.so", "c.so"}) rig.tree.File(std::string("package/XSI7.x/") + f);
  const std::string a = rig.tree.File("root/XSI_7.0/Application/Plugins/a.so");
  const std::string b = rig.tree.File("root/XSI_7.0/Data/b.so");
  const std::string c = rig.tree.File("root/XSI_7.0/Data/c.so");
  rig.Prepare();
  rig.state.folders.Clear();
  SetInstallRoot(rig.state.catalog, rig.Root() + "/XSI_7.0");
  MarkInstalledApplications(rig.state.catalog, rig.state.folders);
  // Deleting a file takes write permission on its folder, not on the file. All three files are
  // writable, so the 0555 set on the folder of a.so is what holds that one back.
  for (const std::string& f : {a, b, c}) ::chmod(f.c_str(), 0666);
  ::chmod(kxplat::DirName(a).c_str(), 0555);
  kxplat_test::RunUnprivileged([&] {
    // The result is 1 and the usual closing message appears even though a.so stays, so only the
    // log tells of it.
    EXPECT_EQ(rig.installer.UninstallSelected(nullptr, {"XSI 7.x tools", "XSI 7.x more"}), 1);
    EXPECT_EQ(Lines(rig.log), (std::vector<std::string>{"delete error. " + a + " (Permission denied)\n",
                                                         "delete " + b + "\n", "delete " + c + "\n"}));
    EXPECT_EQ(rig.Texts(), (std::vector<std::string>{Cp932(kUninstallDone)}));
  });
  ::chmod(kxplat::DirName(a).c_str(), 0777);
  // The folder is writable again by now, which also lets the tree's destructor empty it.
  EXPECT_TRUE(Exists(a));
  EXPECT_FALSE(Exists(c));
}

TEST(InstallLog, KeepsTheLast180EntriesAndNeedsAWindow) {
  kxgui::HeadlessGui gui;
  kxgui::WindowSpec spec;
  spec.controls = {{1007, kxgui::ControlKind::MultiLineEdit, "", {}, true, true}};
  std::unique_ptr<kxgui::Window> window = gui.CreateWindow(spec);
  InstallLog log;
  EXPECT_FALSE(log.Append("copy", "x"));
  log.Attach(window.get(), 1007);
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(log.Append("copy", std::to_string(i)));
  // Entries 0 to 19 have dropped out, leaving 20 to 199. An assertion is used because front and
  // back are undefined on an empty container.
  ASSERT_EQ(log.Entries().size(), 180u);
  EXPECT_EQ(log.Entries().front(), "copy 20\n");
  EXPECT_EQ(log.Entries().back(), "copy 199\n");
  std::string shown;
  // Each entry carries its own line end, so plain joining gives the window's text; dropped entries
  // have to leave the window as well.
  for (const std::string& line : log.Entries()) shown += line;
  EXPECT_EQ(window->GetText(1007), shown);
  log.Clear();
  EXPECT_EQ(window->GetText(1007), "");
}

TEST(CopyFileReplacing, AFailedCopyLeavesTheTargetAsItWas) {
  TempTree tree;
  const std::string target = tree.File("target", "old");
  EXPECT_FALSE(CopyFileReplacing(tree.Path("missing"), target));
  // Linux lets a folder be opened for reading and fails only at the read, so this covers an error
  // later than a missing source.
  EXPECT_FALSE(CopyFileReplacing(tree.Folder("folder"), target));
  EXPECT_EQ(instavel_test::Slurp(target), "old");
  EXPECT_TRUE(CopyFileReplacing(tree.File("source", std::string(200000, 's')), target));
  EXPECT_EQ(instavel_test::Slurp(target), std::string(200000, 's'));
  // The three entries are target, folder and source; a leftover temporary file would make a
  // fourth.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(tree.Root())) ++entries;
  EXPECT_EQ(entries, 3) << "no temporary file left behind";
}

// The result tells whether something was created, so false does not by itself mean that the folder
// is missing.
TEST(MakeDirectories, CreatesMissingParentsOnly) {
  TempTree tree;
  EXPECT_TRUE(MakeDirectories(tree.Path("a/b/c")));
  EXPECT_TRUE(IsFolder(tree.Path("a/b/c")));
  EXPECT_FALSE(MakeDirectories(tree.Path("a/b"))) << "already there";
}

}  // namespace
}  // namespace instavel
