// Links and desktop entries dropped as shortcuts.
#include "installer/shortcut.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support.h"

namespace instavel {
namespace {

using instavel_test::TempTree;

// Covers the two steps from a dropped file to an installation root. ResolveShortcut finds the
// program that a link or desktop entry starts, and RootFromShortcutTarget cuts the starter off
// such a path. Each has its own table, and no result of the first is fed to the second. Both
// answer nullopt when there is nothing to give, but only the second asks for a folder that exists.
TEST(ResolveShortcut, LinksAndDesktopEntries) {
  TempTree tree;
  const std::string bat = tree.File("Soft/XSI_7.0/Application/bin/XSI.bat");
  ASSERT_EQ(::symlink(bat.c_str(), tree.Path("absolute.lnk").c_str()), 0);
  // The link stores this text as it is, and it counts from the link's own folder, so the expected
  // result is the joined full path.
  ASSERT_EQ(::symlink("Soft/XSI_7.0/Application/bin/XSI.bat", tree.Path("relative.lnk").c_str()), 0);
  // Opening a fifo for reading normally waits for a writer, so a resolver that simply opened it
  // would hang here.
  ASSERT_EQ(::mkfifo(tree.Path("fifo").c_str(), 0600), 0);
  // The link dangles at first; xsi.desktop is written while the table below is being built, before
  // the loop resolves anything.
  ASSERT_EQ(::symlink("xsi.desktop", tree.Path("entry.lnk").c_str()), 0);
  struct Case {
    const char* name;
    std::string file;
    std::optional<std::string> target;
  };
  // In the env row, env, -u with its argument DISPLAY2, and the settings LANG=C and XSI_HOME=/x
  // are passed over, which leaves the XSI.sh path as the program.
  const Case cases[] = {
      {"absolute link", tree.Path("absolute.lnk"), bat},
      {"relative link", tree.Path("relative.lnk"), tree.Path("Soft/XSI_7.0/Application/bin/XSI.bat")},
      {"desktop entry",
       tree.File("xsi.desktop", "# menu\n[Desktop Entry]\r\nName=XSI\r\nExec=/opt/XSI_7.0/Application/bin/XSI.bat %f\r\n"),
       "/opt/XSI_7.0/Application/bin/XSI.bat"},
      {"quoted program", tree.File("q.desktop", "[Desktop Entry]\nExec=\"/opt/My XSI/3D/bin/sisoft.bat\" -x\n"),
       "/opt/My XSI/3D/bin/sisoft.bat"},
      {"Exec of another group", tree.File("g.desktop", "[Desktop Entry]\nName=a\n[Desktop Action x]\nExec=/b\n"),
       std::nullopt},
      {"not a desktop entry", tree.File("plain.txt", "Exec=/opt/x\n"), std::nullopt},
      {"empty Exec", tree.File("e.desktop", "[Desktop Entry]\nExec=\n"), std::nullopt},
      {"too large", tree.File("big.desktop", "[Desktop Entry]\n" + std::string(70000, '#') + "\nExec=/x\n"),
       std::nullopt},
      {"byte order mark", tree.File("bom.desktop", "\xEF\xBB\xBF[Desktop Entry]\nExec=/opt/XSI/Application/bin/XSI.sh\n"),
       "/opt/XSI/Application/bin/XSI.sh"},
      {"env with settings",
       tree.File("env.desktop", "[Desktop Entry]\nExec=env -u DISPLAY2 LANG=C XSI_HOME=/x /opt/XSI/Application/bin/XSI.sh %f\n"),
       "/opt/XSI/Application/bin/XSI.sh"},
      {"env alone", tree.File("env2.desktop", "[Desktop Entry]\nExec=env A=1\n"), std::nullopt},
      {"link to a desktop entry", tree.Path("entry.lnk"), "/opt/XSI_7.0/Application/bin/XSI.bat"},
      {"fifo", tree.Path("fifo"), std::nullopt},
      {"missing", tree.Path("nothing"), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ResolveShortcut(c.file), c.target);
  }
}

TEST(RootFromShortcutTarget, TextBeforeTheStarterKeepsItsCase) {
  TempTree tree;
  // The bin folders are made but no starter is, so a root is accepted for its folder and not for
  // the starter file.
  tree.Folder("Soft/XSI_7.0/Application/bin");
  tree.Folder("Soft/SI3D/3D/bin");
  const std::string soft = tree.Path("Soft");
  struct Case {
    const char* name;
    std::string target;
    std::optional<std::string> root;
  };
  // In the backslash row the drive letter goes, the separators become slashes, and cutting
  // /Application/bin/XSI.bat leaves the XSI_7.0 folder.
  const Case cases[] = {
      {"XSI starter", soft + "/XSI_7.0/Application/bin/XSI.bat", soft + "/XSI_7.0"},
      {"any letter case", soft + "/XSI_7.0/APPLICATION/Bin/xsi.BAT", soft + "/XSI_7.0"},
      {"backslashes", "C:" + soft + "\\XSI_7.0\\Application\\bin\\XSI.bat", soft + "/XSI_7.0"},
      {"3D starter", soft + "/SI3D/3D/bin/sisoft.bat", soft + "/SI3D"},
      {"Linux starter", soft + "/XSI_7.0/Application/bin/XSI.sh", soft + "/XSI_7.0"},
      {"a folder itself", soft + "/XSI_7.0", soft + "/XSI_7.0"},
      {"starter under no folder", soft + "/Gone/Application/bin/XSI.bat", std::nullopt},
      {"another program", soft + "/XSI_7.0/Application/bin/other.bat", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RootFromShortcutTarget(c.target), c.root);
  }
}

}  // namespace
}  // namespace instavel
