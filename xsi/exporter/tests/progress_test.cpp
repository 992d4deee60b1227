// The progress state: the reserve that absorbs the first additions, the
// finishing steps and the reports.
#include <gtest/gtest.h>

#include <vector>

#include "progress.h"

namespace {

using namespace xsiexp;

std::vector<int> g_positions;

void Record(int kind, CProgressDialog*) {
  if (kind == kProgressPosition) g_positions.push_back(ProgressGetPosition());
}

class Progress : public ::testing::Test {
 protected:
  void TearDown() override { ProgressClear(); }
};

TEST_F(Progress, TheReserveAbsorbsAnAdditionSmallerThanItself) {
  struct Case {
    int d, range, reserve;
  };
  for (Case c : {Case{0, 0, 200}, Case{1, 1, 199}, Case{199, 199, 1}, Case{200, 200, 0}, Case{350, 350, 0},
                 Case{-5, -5, 0}}) {
    ProgressReset();
    ProgressAddRange(200 + c.d);
    EXPECT_EQ(ProgressGetRange(), c.range + c.reserve) << c.d;
    // What is left of the reserve takes the next small addition.
    if (c.reserve > 2) {
      ProgressAddRange(ProgressGetRange() + 2);
      EXPECT_EQ(ProgressGetRange(), 200) << c.d;
    }
  }
  ProgressReset();
  ProgressAddRange(500);
  ProgressAddRange(100);
  EXPECT_EQ(ProgressGetRange(), 300) << "a smaller total leaves a range without reserve";
}

TEST_F(Progress, FinishStepsByTenToTheEndAndClearsTheText) {
  ProgressSetCallback(&Record, nullptr);
  ProgressReset();
  ProgressSetText("get node >> a...");
  g_positions.clear();
  ProgressFinish();
  std::vector<int> expected;
  for (int p = 1; p < 200; p += 10) expected.push_back(p);
  EXPECT_EQ(g_positions, expected);
  EXPECT_EQ(ProgressGetText(), "");

  // Cleared, nobody listens any more.
  ProgressClear();
  g_positions.clear();
  ProgressReset();
  ProgressStep();
  EXPECT_TRUE(g_positions.empty());
  EXPECT_EQ(ProgressGetPosition(), 2);
}

}  // namespace
