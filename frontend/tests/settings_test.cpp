/*
 * Checks where the settings file is looked for, which defaults hold without one, that written
 * values read back, and how a target's folder is appended to an output path. The program path is
 * shared state from which the settings path is derived, so each test sets it before any other call
 * and clears it on leaving. Tests that read or write settings point it into a temporary folder, so
 * they start with no stored values.
 */
#include <gtest/gtest.h>

#include "frontend/zqkg.h"
#include "support/fe_support.h"

namespace {

using fetest::TempDir;

struct ProgramPathReset {
  ~ProgramPathReset() { zqkg::SetProgramPath(""); }
};

TEST(SettingsFile, SitsNextToTheProgramWithItsName) {
  ProgramPathReset reset;
  zqkg::SetProgramPath("/opt/tools/convert.exe");
  EXPECT_EQ(zqkg::GetSettingsPath(), "/opt/tools/convert.ini");
  EXPECT_EQ(zqkg::GetProgramFolder(), "/opt/tools/");
  // Only a dot after the last slash starts an extension: the one in v1.2 stays, and a name without
  // one gets .ini appended.
  zqkg::SetProgramPath("/opt/v1.2/ZqrToKxGui");
  EXPECT_EQ(zqkg::GetSettingsPath(), "/opt/v1.2/ZqrToKxGui.ini");
}

TEST(SettingsFile, FirstRunDefaults) {
  ProgramPathReset reset;
  TempDir dir;
  zqkg::SetProgramPath(dir / "ZqrToKxGui");
  const struct {
    const char* key;
    int value;
  } on[] = {{"output_ps2", 1},     {"read_chache_zqr", 1}, {"output_add_path", 1}, {"auto_kxrname", 1},
            {"auto_dirname", 1},   {"output_tablink", 1},  {"output_dxg20", 0},    {"output_gles11", 0},
            {"protected_kxr", 0},  {"measure_time", 0},    {"output_zqr", 0},      {"tab_nextkey", 0}};
  for (const auto& c : on) EXPECT_EQ(zqkg::ReadMainSwitch(c.key), c.value) << c.key;
  // The sum also catches a target switch missing from the table above; the two excluded keys share
  // the prefix but select no target.
  int targetsOn = 0;
  for (const auto& s : zqkg::MainDialogSwitches())
    if (std::string(s.key).rfind("output_", 0) == 0 && std::string(s.key) != "output_add_path" &&
        std::string(s.key) != "output_tablink")
      targetsOn += zqkg::ReadMainSwitch(s.key);
  EXPECT_EQ(targetsOn, 1);

  zqkg::ReadTargetLibrarySettings();
  EXPECT_EQ(zqkg::GetLibrarySettings(6).dllName, "ZqrToKxDXG20");
  EXPECT_EQ(zqkg::GetLibrarySettings(6).viewerDllName, "KXPCViewerDXG20");
  EXPECT_EQ(zqkg::GetLibrarySettings(6).outputAddPath, "DirectX Generation2.0");
  EXPECT_EQ(zqkg::GetLibrarySettings(0).outputAddPath, "PlayStation2");
  EXPECT_EQ(zqkg::gSearchDllPath, "");
  EXPECT_FALSE(zqkg::IsRegularFile(dir / "ZqrToKxGui.ini"));  // reading never creates it
}

TEST(SettingsFile, WrittenValuesReadBack) {
  ProgramPathReset reset;
  TempDir dir;
  zqkg::SetProgramPath(dir / "ZqrToKxGui");
  EXPECT_TRUE(zqkg::WriteSettingInt("MainDialog", "output_ps2", 0));
  EXPECT_TRUE(zqkg::WriteSettingText("OutputAddPath", "PSP", "psp_data"));
  // Both expected values differ from what a lost write would give: the default 1 here, the
  // fallback "x" below.
  EXPECT_EQ(zqkg::ReadMainSwitch("output_ps2"), 0);
  EXPECT_EQ(zqkg::ReadSettingText("OutputAddPath", "PSP", "x"), "psp_data");
}

TEST(OutputAddPath, AppendsTheTargetsFolderOnlyWhenOn) {
  ProgramPathReset reset;
  TempDir dir;
  zqkg::SetProgramPath(dir / "ZqrToKxGui");
  zqkg::SetOutputAddPathSwitch(true);
  EXPECT_EQ(zqkg::ApplyOutputAddPath(4, "/out"), "/out/PSP");
  EXPECT_EQ(zqkg::ApplyOutputAddPath(4, "/out/"), "/out/PSP");
  EXPECT_EQ(zqkg::ApplyOutputAddPath(zqkg::kNoTarget, "/out"), "/out");
  // Read each time it is applied: an edit counts at once.
  zqkg::WriteSettingText("OutputAddPath", "PSP", "handheld");
  EXPECT_EQ(zqkg::ApplyOutputAddPath(4, "/out"), "/out/handheld");
  zqkg::SetOutputAddPathSwitch(false);
  EXPECT_EQ(zqkg::ApplyOutputAddPath(4, "/out"), "/out");
  // ProgramPathReset restores only the path, so the switch is turned back on here.
  zqkg::SetOutputAddPathSwitch(true);
}

}  // namespace
