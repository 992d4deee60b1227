// The scene layer set up as the Maya benchmarks use it: every node walked,
// transforms kept in their own space, over frames 1 to `frames`.
#pragma once

#include <mdt.h>

inline void SetupMayaSceneLayer(int frames) {
  DtExtSetWalkMode(0);
  DtExtSetTransformMode(2);
  DtExtSetShapeChildren(1);
  DtExtSetKeepEmptyTransforms(1);
  DtSceneInit("bench");
  DtFrameSetStart(1);
  DtFrameSetEnd(frames);
  DtFrameSetBy(1);
}
