// Tests that export through the plug-in: each gets a fresh folder with an
// "out" folder for the files, under a running scene library for reading them
// back; both are gone afterwards.
#pragma once

#include <zqr_common.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

class ZqrExportFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zqr_export_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    mkdir((folder_ + "/out").c_str(), 0755);
    zqSysInitSystem();
  }
  void TearDown() override {
    zqSysExitSystem();
    std::system(("rm -rf '" + folder_ + "'").c_str());
  }

  std::string folder_;
};
