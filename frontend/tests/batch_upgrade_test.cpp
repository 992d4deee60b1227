// Batch runs on a scene of the 0.90 generation: the 0.90 library beside the
// program reads it and the scene is upgraded before anything is written.
#include <gtest/gtest.h>

#include <filesystem>

#include "frontend/zqkg.h"
#include "support/fe_support.h"
#include "zqrfile.h"

namespace {

namespace fs = std::filesystem;
using fetest::TempDir;

// Each test copies the 0.90 scene into a temporary folder, runs the batch program there and checks
// its status, messages and files. SetUp leaves out the 0.90 library, so a test that needs the
// upgrade links it in before it calls Go, and the last test depends on its absence.
class BatchUpgrade : public ::testing::Test {
 protected:
  void SetUp() override {
    fetest::UseProgramIn(dir_);
    fs::create_directories(dir_.Path() / "t");
    fs::copy_file(ZQKG_OLD_SCENE, dir_.Path() / "t/old.zqa");
  }
  void TearDown() override { zqkg::SetProgramPath(""); }
  void PutLibraryBesideTheProgram() {
    fs::create_symlink(ZQKG_ZQR090_LIBRARY, dir_.Path() / "bin/Zqr0_90.so");
  }
  fetest::BatchRun Go(std::vector<std::string> args) { return fetest::Run(args, dir_.Path().string()); }
  TempDir dir_;
};

TEST_F(BatchUpgrade, ZqrCopyKeepsTheOldFileAndWritesTheUpgradedScene) {
  PutLibraryBesideTheProgram();
  // Read before the run, because the upgraded scene takes over this same name; the backup is
  // compared with these bytes.
  const std::string old = fetest::ReadText(dir_ / "t/old.zqa");
  auto run = Go({"StandAlone", "t/old.zqa", "-zqr"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("    backup   : " + (dir_ / "t/old.old") + "\n"), std::string::npos) << run.out;
  EXPECT_EQ(fetest::ReadText(dir_ / "t/old.old"), old);
  const std::string upgraded = fetest::ReadText(dir_ / "t/old.zqa");
  // With a start position of 0, rfind can match only at the very beginning, so the result is 0
  // when the file opens with this header and npos otherwise.
  EXPECT_EQ(upgraded.rfind("ZQRFormatText\nVersion\t\t1.0.3.34\n\n", 0), 0u) << upgraded.substr(0, 64);
  EXPECT_NE(upgraded.find("old_cube"), std::string::npos);

  // The copy is a scene of this generation: it reads without the upgrade.
  zqSysInitSystem();
  ZQR_HANDLE scene{};
  uint32_t attribute = 0;
  int32_t detail = 0;
  EXPECT_EQ(zquImportZQRFile(&scene, (dir_ / "t/old.zqa").c_str(), &attribute, &detail), 0);
  zqSysExitSystem();
}

TEST_F(BatchUpgrade, ConvertsTheUpgradedSceneForDirectXGeneration2) {
  PutLibraryBesideTheProgram();
  auto run = Go({"StandAlone", "t/old.zqa", "-xe"});
  EXPECT_EQ(run.status, 0) << run.err;
  const fs::path out = dir_.Path() / "t/DirectX Generation2.0";
  // An ASSERT, since the next check reads this file.
  ASSERT_TRUE(fs::is_regular_file(out / "old_cube_cube.zko")) << run.out << run.err;
  EXPECT_EQ(fetest::ReadText((out / "old_cube_cube.zko").string()).substr(0, 4), "KZIF");
}

TEST_F(BatchUpgrade, MissingLibraryFailsTheRunAndNamesIt) {
  auto run = Go({"StandAlone", "t/old.zqa", "-xe"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(dir_ / "bin/Zqr0_90.so"), std::string::npos) << run.err;
  // The run has to stop before it creates the output folder, not merely leave it empty.
  EXPECT_FALSE(fs::exists(dir_.Path() / "t/DirectX Generation2.0"));
}

}  // namespace
