// Lights: the Light element by the light's exact kind, with its decay
// regions, far-range falloff and the ramps of volume lights.
#include "exporter.h"
#include "light_attrs.h"

#include <mdt.h>

#include <maya/render.h>

#include <cmath>
#include <vector>

namespace {

// A missing attribute leaves *out untouched, so callers set their defaults before the call.
bool ReadFloat(const MFnDependencyNode& fn, const char* attribute, float* out) {
  MPlug plug = fn.findPlug(attribute);
  return !plug.isNull() && plug.getValue(*out);
}

// A missing or unreadable attribute gives 0, which callers cannot tell from a stored 0.
int ReadInt(const MFnDependencyNode& fn, const char* attribute) {
  MPlug plug = fn.findPlug(attribute);
  int value = 0;
  if (plug.isNull() || !plug.getValue(value)) return 0;
  return value;
}

// Reduces a ramp of any length to first, middle and last positions, with the animation curve that
// drives each where there is one. positions and curves grow in step, so one index serves both.
void ReadRamp(const MFnDependencyNode& fn, const char* attribute, MthLightRamp* ramp) {
  *ramp = MthLightRamp{};
  MPlug plug = fn.findPlug(attribute);
  if (plug.isNull()) return;
  unsigned count = plug.numElements();
  std::vector<float> positions;
  std::vector<MObject> curves;
  positions.reserve(count);
  curves.reserve(count);
  for (unsigned k = 0; k < count; ++k) {
    // Physical indices run without gaps, while logical ones can be sparse. Their order need not
    // follow position, hence the sorted insert below.
    MPlug element = plug.elementByPhysicalIndex(k);
    if (element.numChildren() == 0) continue;
    MPlug position = element.child(0);
    float value = 0;
    position.getValue(value);
    if (value > 1.0f) value = 1.0f;
    MObject curve;
    MPlugArray sources;
    if (position.connectedTo(sources, true, false))
      for (unsigned s = 0; s < sources.length(); ++s)
        if (sources[s].node().hasFn(MFn::kAnimCurve)) {
          curve = sources[s].node();
          break;
        }
    // Stepping past equal positions keeps entries that share a position in the order they were
    // read.
    size_t at = 0;
    while (at < positions.size() && positions[at] <= value) ++at;
    positions.insert(positions.begin() + static_cast<long>(at), value);
    curves.insert(curves.begin() + static_cast<long>(at), curve);
  }
  size_t n = positions.size();
  // Counts the entries kept, which can be fewer than the plug's elements because those without
  // children are skipped.
  ramp->count = static_cast<int32_t>(n);
  if (n == 0) {
    ramp->first = 0.0f, ramp->middle = 0.5f, ramp->last = 1.0f;
  } else if (n == 1) {
    ramp->first = positions[0], ramp->middle = 0.5f, ramp->last = 1.0f;
    ramp->curves[0] = curves[0];
  } else if (n == 2) {
    // The middle is computed here and belongs to no entry, so curves[1] stays empty. Positions 0.2
    // and 0.8 give a middle of 0.5.
    ramp->first = positions[0], ramp->middle = (positions[0] + positions[1]) * 0.5f, ramp->last = positions[1];
    ramp->curves[0] = curves[0], ramp->curves[2] = curves[1];
  } else {
    // The middle comes from the second-to-last entry, as does its curve; with five entries the
    // second and third are not used.
    ramp->first = positions[0], ramp->middle = 1.0f - positions[n - 2], ramp->last = positions[n - 1];
    ramp->curves[0] = curves[0], ramp->curves[1] = curves[n - 2], ramp->curves[2] = curves[n - 1];
  }
}

}  // namespace

int32_t mthGetLightDecayRate(const MObject& light) { return ReadInt(MFnDependencyNode(light), "decayRate"); }

// Resetting *out first gives every attribute the node lacks the struct's default.
void mthGetLightDecayRegions(const MObject& light, MthLightDecayRegions* out) {
  *out = MthLightDecayRegions{};
  MFnDependencyNode fn(light);
  MPlug use = fn.findPlug("useDecayRegions");
  if (!use.isNull()) use.getValue(out->useDecayRegions);
  ReadFloat(fn, "startDistance1", &out->startDistance1);
  ReadFloat(fn, "endDistance1", &out->endDistance1);
  ReadFloat(fn, "startDistance2", &out->startDistance2);
  ReadFloat(fn, "endDistance2", &out->endDistance2);
  ReadFloat(fn, "startDistance3", &out->startDistance3);
  ReadFloat(fn, "endDistance3", &out->endDistance3);
}

// Only light shape 3 has its penumbra read; for other shapes it keeps the value from the reset.
void mthGetVolumeLightInfo(const MObject& light, MthVolumeLightInfo* out) {
  *out = MthVolumeLightInfo{};
  MFnDependencyNode fn(light);
  out->lightShape = ReadInt(fn, "lightShape");
  ReadRamp(fn, "colorRange", &out->colorRange);
  if (out->lightShape == 3) ReadRamp(fn, "penumbra", &out->penumbra);
}

// The order is start, end, middle, so out[2] lies between the other two in meaning. Entries whose
// attribute is missing keep what the caller put there.
void mthGetFarRangeFalloff(const MObject& light, float out[3]) {
  MFnDependencyNode fn(light);
  ReadFloat(fn, "kxFarRangeFalloffStart", &out[0]);
  ReadFloat(fn, "kxFarRangeFalloffEnd", &out[1]);
  ReadFloat(fn, "kxFarRangeFalloffMiddle", &out[2]);
}

void mthGetShapeFarRangeFalloff(int shapeID, float out[3]) {
  // Set before the read so that they survive a missing shape or attribute: start 8, end 10, middle
  // 9.
  out[0] = 8.0f, out[1] = 10.0f, out[2] = 9.0f;
  MObject shape;
  if (DtShapeGetShapeNode(shapeID, shape)) mthGetFarRangeFalloff(shape, out);
}

// Creates the light element, attaches it to the node and then fills it by kind. The later writes
// go through item, so they rely on that handle still referring to the attached element. lightCount
// is used as the ID but not advanced here.
void MthExportZQR::BuildLight(int node, ZQR_HANDLE* nodeHandle) {
  MObject shape;
  DtShapeGetShapeNode(node, shape);
  ZQR_HANDLE item{};
  zqCreateHandle(&item, 1, ZQM_LIGHT);
  zqSetValueSint32(&item, 0, ZQM_ID, lightCount);
  zqSetHandle(nodeHandle, 0, ZQM_ITEM, &item);
  MFnLight light(shape);
  MColor color = light.color();
  const float rgba[4] = {color.r, color.g, color.b, color.a};
  zqSetFloatX(&item, 0, ZQM_COLOR, rgba);
  zqSetValueFloat(&item, 0, ZQM_INTENSITY, light.intensity());
  zqSetValueSint32(&item, 0, ZQM_VECTORTYPE, 2);
  // apiType gives the exact kind, so a light with no case of its own, such as an area light, ends
  // in the default branch.
  switch (shape.apiType()) {
    case MFn::kDirectionalLight:
      zqSetValueSint32(&item, 0, ZQM_TYPE, 1);
      zqSetValueFloat(&item, 0, ZQM_INNERRANGE, -1.0f);
      zqSetValueFloat(&item, 0, ZQM_OUTERRANGE, -1.0f);
      break;
    case MFn::kPointLight: {
      float falloff[3];
      mthGetShapeFarRangeFalloff(node, falloff);
      zqSetValueSint32(&item, 0, ZQM_TYPE, 0);
      zqSetValueSint32(&item, 0, ZQM_DECLINETYPE, mthGetLightDecayRate(shape));
      // The middle value closes the near range and opens the far one. The defaults give 8 to 9 and
      // 9 to 10.
      zqSetValueFloat(&item, 0, ZQM_NEARRANGE_START, falloff[0]);
      zqSetValueFloat(&item, 0, ZQM_NEARRANGE_END, falloff[2]);
      zqSetValueFloat(&item, 0, ZQM_FARRANGE_START, falloff[2]);
      zqSetValueFloat(&item, 0, ZQM_FARRANGE_END, falloff[1]);
      break;
    }
    case MFn::kSpotLight: {
      zqSetValueSint32(&item, 0, ZQM_DECLINETYPE, mthGetLightDecayRate(shape));
      MFnSpotLight spot(shape);
      // coneAngle is the full opening, so it is halved, and the penumbra is added outside it. A 40
      // degree cone with a 5 degree penumbra gives 20 and 25 degrees, held in radians.
      float inner = static_cast<float>(spot.coneAngle() * 0.5);
      float outer = static_cast<float>(spot.penumbraAngle() + inner);
      MthLightDecayRegions regions;
      mthGetLightDecayRegions(shape, &regions);
      // Regions 1 and 3 become the near and far ranges; the second region is not written.
      zqSetValueFloat(&item, 0, ZQM_NEARRANGE_START, regions.startDistance1);
      zqSetValueFloat(&item, 0, ZQM_NEARRANGE_END, regions.endDistance1);
      zqSetValueFloat(&item, 0, ZQM_FARRANGE_START, regions.startDistance3);
      zqSetValueFloat(&item, 0, ZQM_FARRANGE_END, regions.endDistance3);
      zqSetValueSint32(&item, 0, ZQM_TYPE, 3);
      zqSetValueFloat(&item, 0, ZQM_INNERANGLE, inner);
      zqSetValueFloat(&item, 0, ZQM_OUTERANGLE, outer);
      break;
    }
    case MFn::kAmbientLight: zqSetValueSint32(&item, 0, ZQM_TYPE, 5); break;
    case MFn::kVolumeLight: {
      MthVolumeLightInfo info;
      mthGetVolumeLightInfo(shape, &info);
      // Starts at 1 so that a component left unwritten does not change the ramp positions it
      // multiplies.
      float scale[3] = {1, 1, 1};
      DtShapeGetScale(node, scale);
      if (info.lightShape == 1) {
        zqSetValueSint32(&item, 0, ZQM_TYPE, 0);
        // Ramp positions are fractions of the light's size, taken from the x scale. A scale of 5
        // with first 0 and middle 0.5 gives 0 to 2.5 and 2.5 to 5.
        zqSetValueFloat(&item, 0, ZQM_NEARRANGE_START, scale[0] * info.colorRange.first);
        zqSetValueFloat(&item, 0, ZQM_NEARRANGE_END, scale[0] * info.colorRange.middle);
        zqSetValueFloat(&item, 0, ZQM_FARRANGE_START, scale[0] * info.colorRange.middle);
        zqSetValueFloat(&item, 0, ZQM_FARRANGE_END, scale[0]);
      } else if (info.lightShape == 3) {
        // Marks the node as a cone light; MthKeyChannel has a flag of the same name that lowers
        // rotateX keys by a quarter turn.
        nodes[static_cast<size_t>(node)].lightAim = true;
        // Half the cone's opening, from its x scale as radius and y scale as length: equal scales
        // give atan(1), about 0.785 radians or 45 degrees.
        float angle = static_cast<float>(std::atan(static_cast<double>(scale[0] / scale[1])));
        zqSetValueSint32(&item, 0, ZQM_TYPE, 3);
        zqSetValueFloat(&item, 0, ZQM_NEARRANGE_START, scale[1] * info.colorRange.first);
        zqSetValueFloat(&item, 0, ZQM_NEARRANGE_END, scale[1] * info.colorRange.middle);
        zqSetValueFloat(&item, 0, ZQM_FARRANGE_START, scale[1] * info.colorRange.middle);
        zqSetValueFloat(&item, 0, ZQM_FARRANGE_END, scale[1]);
        // The penumbra's middle is a fraction of the outer angle; an empty ramp has 0.5 and so
        // halves it.
        zqSetValueFloat(&item, 0, ZQM_INNERANGLE, angle * info.penumbra.middle);
        zqSetValueFloat(&item, 0, ZQM_OUTERANGLE, angle);
      } else {
        // Other volume shapes get the same type as unknown lights, but no decline type, unlike the
        // default branch.
        zqSetValueSint32(&item, 0, ZQM_TYPE, 99);
      }
      break;
    }
    default:
      zqSetValueSint32(&item, 0, ZQM_TYPE, 99);
      zqSetValueSint32(&item, 0, ZQM_DECLINETYPE, mthGetLightDecayRate(shape));
      break;
  }
}
