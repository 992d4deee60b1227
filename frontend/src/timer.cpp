// The conversion timer of "Measure Convert Time": processor clock readings.
#include <ctime>

#include "frontend/zqkg.h"

namespace zqkg {
namespace {

// Shared by all callers that pass a null timer, so their laps affect each other.
ConvertTimer gBuiltin{0, 0};

// std::clock counts processor time, so time spent waiting is not included.
long NowMs() { return long(std::clock() / (CLOCKS_PER_SEC / 1000)); }

ConvertTimer* Pick(ConvertTimer* timer) { return timer ? timer : &gBuiltin; }

}  // namespace

void TimerStart(ConvertTimer* timer) {
  ConvertTimer* t = Pick(timer);
  t->start = t->last = NowMs();
}

// Moves last forward, so successive laps add up without overlap.
void TimerGetLap(ConvertTimer* timer, double* seconds) {
  if (!seconds) return;
  ConvertTimer* t = Pick(timer);
  long now = NowMs();
  *seconds = double(now - t->last) / 1000.0;
  t->last = now;
}

// Measures from start but moves last as well, so the next lap counts from this call.
void TimerGetElapsed(ConvertTimer* timer, double* seconds) {
  if (!seconds) return;
  ConvertTimer* t = Pick(timer);
  long now = NowMs();
  *seconds = double(now - t->start) / 1000.0;
  t->last = now;
}

}  // namespace zqkg
