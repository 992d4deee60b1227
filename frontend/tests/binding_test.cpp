/*
 * Writes settings that name a library folder and file, then binds one target's library and checks
 * the shared target table. Configure has to run before a bind or a path query, because it also
 * makes the program read the settings again.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "frontend/zqkg.h"
#include "library.h"
#include "support/fe_support.h"

namespace {

namespace fs = std::filesystem;
using fetest::TempDir;

// The row must match the key "PSP" that Configure writes.
constexpr int kPsp = 4;

// Declared first in each test, so it is destroyed last, and it also runs when an ASSERT leaves the
// test early. A target still marked busy would stay bound.
struct Reset {
  ~Reset() {
    zqkg::UnbindTargetLibraryIfIdle(kPsp);
    zqkg::SetProgramPath("");
  }
};

void Configure(const TempDir& dir, const std::string& search, const std::string& dllName) {
  fs::create_directories(dir.Path() / "bin");
  // Nothing is created at this path; it fixes the folder and the name of the ini beside it.
  zqkg::SetProgramPath(dir / "bin/ZqrToKxGui");
  fetest::WriteText(dir / "bin/ZqrToKxGui.ini",
                    "[UserCustomize]\nSearchDLLPath=" + search + "\n[DLLName]\nPSP=" + dllName + "\n");
  zqkg::ReadTargetLibrarySettings();
}

TEST(LibraryBinding, CompleteLibraryBindsAndUnbinds) {
  Reset reset;
  TempDir dir;
  Configure(dir, ZQKG_STUB_DIR, "ZqrToKxStubTest");
  ASSERT_TRUE(zqkg::BindTargetLibrary(kPsp));
  EXPECT_TRUE(zqkg::IsTargetLibraryBound(kPsp));
  const zqkg::LibraryFunctions* fn = zqkg::GetTargetRow(kPsp).fn;
  ASSERT_NE(fn, nullptr);
  EXPECT_EQ(fn->getProgressMaxCount(0, nullptr), 4);
  EXPECT_EQ(fn->setOverwriteCallback, nullptr);  // optional: the stub lacks it

  zqkg::SetTargetBusy(kPsp);
  zqkg::UnbindTargetLibraryIfIdle(kPsp);
  EXPECT_TRUE(zqkg::IsTargetLibraryBound(kPsp));  // busy libraries stay
  zqkg::ClearTargetBusy(kPsp);
  zqkg::UnbindTargetLibraryIfIdle(kPsp);
  EXPECT_FALSE(zqkg::IsTargetLibraryBound(kPsp));
  EXPECT_EQ(zqkg::GetTargetRow(kPsp).fn, nullptr);
}

TEST(LibraryBinding, MissingRequiredExportMakesTheLibraryUnavailable) {
  Reset reset;
  TempDir dir;
  Configure(dir, ZQKG_STUB_DIR, "ZqrToKxPartialTest");
  EXPECT_FALSE(zqkg::BindTargetLibrary(kPsp));
  EXPECT_FALSE(zqkg::IsTargetLibraryBound(kPsp));
  // A refused library must not leave its row half bound.
  EXPECT_EQ(zqkg::GetTargetRow(kPsp).module, nullptr);
}

// Relative folders count from the program's folder, whatever the current
// folder is; a Windows ".DLL" name finds the ".so".
TEST(LibraryBinding, RelativeFolderIsTheProgramsAndPathsAreAbsolute) {
  Reset reset;
  TempDir dir;
  fs::create_directories(dir.Path() / "libs");
  fs::copy_file(fs::path(ZQKG_STUB_DIR) / "ZqrToKxStubTest.so", dir.Path() / "libs/Conv.so");
  Configure(dir, "../libs", "Conv.DLL");
  // The expected path has no "..": bin/../libs is reduced to libs.
  EXPECT_EQ(zqkg::TargetLibraryPath(kPsp), dir / "libs/Conv.so");
  TempDir elsewhere;
  fs::path saved = fs::current_path();
  // From here "../libs" would lead elsewhere if it were taken from the current folder. The check
  // before the restore is an EXPECT, so a failure cannot skip it.
  fs::current_path(elsewhere.Path());
  EXPECT_TRUE(zqkg::BindTargetLibrary(kPsp));
  fs::current_path(saved);

  // With no folder set, the program's own folder; never the search path.
  Configure(dir, "", "ZqrToKxPSP");
  EXPECT_EQ(zqkg::TargetLibraryPath(kPsp), dir / "bin/ZqrToKxPSP.so");
  for (int row = 0; row < zqkg::kTargetCount; ++row)
    EXPECT_TRUE(zqkg::TargetLibraryPath(row).front() == '/') << row;
}

}  // namespace
