// The batch tests' fixture: a program place of its own (settings naming the
// built converter libraries) in a fresh folder, and runs from that folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frontend/zqkg.h"
#include "support/fe_support.h"

namespace fetest {

class BatchTest : public ::testing::Test {
 protected:
  void SetUp() override { UseProgramIn(dir_); }
  void TearDown() override { zqkg::SetProgramPath(""); }
  BatchRun Go(std::vector<std::string> args) { return fetest::Run(args, dir_.Path().string()); }
  bool Has(const std::string& rel) const { return std::filesystem::exists(dir_.Path() / rel); }
  TempDir dir_;
};

// The same with the bundled sample scene as t/scene.zqa.
class SampleBatchTest : public BatchTest {
 protected:
  void SetUp() override {
    BatchTest::SetUp();
    CopySample(dir_ / "t");
  }
};

}  // namespace fetest
