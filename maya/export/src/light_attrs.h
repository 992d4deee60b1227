// Light attribute readers shared by the Light element and the light
// motions: decay regions, far-range falloff and volume-light ramps. A
// missing attribute keeps its default.
#pragma once

#include <maya/graph.h>

#include <cstdint>

struct MthLightDecayRegions {
  bool useDecayRegions = false;
  float startDistance1 = 0, endDistance1 = 0;
  float startDistance2 = 0, endDistance2 = 0;
  float startDistance3 = 0, endDistance3 = 0;
};

// A ramp summed up: positions first, middle, last and the curves behind them.
struct MthLightRamp {
  int32_t count = 0;
  float first = 0, middle = 0, last = 0;
  MObject curves[3];
};

struct MthVolumeLightInfo {
  int32_t lightShape = 0;
  MthLightRamp colorRange;
  MthLightRamp penumbra;
};

int32_t mthGetLightDecayRate(const MObject& light);
void mthGetLightDecayRegions(const MObject& light, MthLightDecayRegions* out);
void mthGetVolumeLightInfo(const MObject& light, MthVolumeLightInfo* out);
// Start, end, middle; values the node lacks stay as given.
void mthGetFarRangeFalloff(const MObject& light, float out[3]);
// The same over the defaults 8, 10, 9.
void mthGetShapeFarRangeFalloff(int shapeID, float out[3]);
