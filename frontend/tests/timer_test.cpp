#include <gtest/gtest.h>

#include "frontend/zqkg.h"

namespace {

void Burn(double seconds) {
  zqkg::ConvertTimer t;
  zqkg::TimerStart(&t);
  double spent = 0;
  volatile unsigned sink = 0;
  while (spent < seconds) {
    for (int i = 0; i < 100000; ++i) sink = sink + unsigned(i);
    zqkg::TimerGetElapsed(&t, &spent);
  }
}

TEST(ConvertTimer, LapsRestartAndElapsedKeepsGrowing) {
  zqkg::ConvertTimer t;
  zqkg::TimerStart(&t);
  Burn(0.05);
  double lap1 = -1, lap2 = -1, total1 = -1, total2 = -1;
  zqkg::TimerGetLap(&t, &lap1);
  zqkg::TimerGetLap(&t, &lap2);
  EXPECT_GE(lap1, 0.04);
  EXPECT_LT(lap2, 0.01);
  zqkg::TimerGetElapsed(&t, &total1);
  Burn(0.02);
  zqkg::TimerGetElapsed(&t, &total2);
  EXPECT_GE(total1, lap1);
  EXPECT_GT(total2, total1);
  zqkg::TimerGetLap(&t, nullptr);  // no out value: nothing happens

  zqkg::TimerStart(nullptr);  // the built-in timer
  double builtin = -1;
  zqkg::TimerGetElapsed(nullptr, &builtin);
  EXPECT_GE(builtin, 0.0);
  EXPECT_LT(builtin, 0.01);
}

}  // namespace
