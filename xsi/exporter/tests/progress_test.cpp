// The progress state: the reserve that absorbs the first additions, the
// finishing steps and the reports.
#include <gtest/gtest.h>

#include <vector>

#include "progress.h"
#include "progress_display.h"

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

class RecordingDialog : public CProgressDialog {
 public:
  void SetProgressPos(int position) override { bar.push_back(position); }
  void SetStatusText(const std::string& text) override { texts.push_back(text); }
  std::vector<int> bar;
  std::vector<std::string> texts;
};

TEST_F(Progress, TheBarRunsFromZeroToAHundredAndMovesOnlyOnChange) {
  RecordingDialog dialog;
  ProgressSetCallback(&ExportProgressCallback, &dialog);
  ProgressReset();           // range 200: position 1 shows as 0
  ProgressAddRange(400);     // the reserve goes: range 200
  ProgressAddRange(400);     // then it grows to 400
  ProgressSetPosition(100);  // 25
  ProgressStep();            // still 25: the bar stays
  ProgressSetPosition(399);  // 99
  ProgressSetText("copy picture >> wood.tga");
  EXPECT_EQ(dialog.bar, (std::vector<int>{25, 99}));
  EXPECT_EQ(dialog.texts, (std::vector<std::string>{"copy picture >> wood.tga"}));

  // The next export starts where the bar was left: an equal first position
  // does not touch it.
  ProgressSetPosition(2);  // 0
  ProgressClear();
  dialog.bar.clear();
  ProgressSetCallback(&ExportProgressCallback, &dialog);
  ProgressReset();  // position 1 of 200: 0 again
  ProgressSetPosition(100);
  EXPECT_EQ(dialog.bar, (std::vector<int>{50}));
}

}  // namespace
