// Channel values at a frame.
#include "channel_values.h"

#include "light_attrs.h"

#include <mdt.h>
#include <mth_rig.h>
#include <mth_shading.h>
#include <mth_shell.h>

#include <maya/anim.h>
#include <maya/render.h>
#include <maya/transform.h>

namespace {

constexpr int kFileTexture = 1;
constexpr int kLayeredTexture = 2;
constexpr int kConditionNode = 3;

float TextureColour(int kind, const MObject& texture, int c, float diffuse) {
  if (kind == kFileTexture) {
    float gain[4] = {0, 0, 0, 0};
    mthGetColorGain(texture, gain);
    return gain[c] * diffuse;
  }
  if (kind == kLayeredTexture) {
    float colour[3] = {0, 0, 0};
    mthGetLayeredInputColor(texture, colour);
    return colour[c] * diffuse;
  }
  return 0;
}

float ColourWithTextures(int code, const MObject& node, bool falseSide) {
  int c = code - 14;
  MObject texture;
  int kind = mthGetAttrTexture("color", node, texture);
  float diffuse = mthGetShaderChannel(23, node);
  if (kind == kFileTexture || kind == kLayeredTexture) return TextureColour(kind, texture, c, diffuse);
  if (kind != kConditionNode) return mthGetShaderChannel(code, node);
  int trueKind = 0, falseKind = 0;
  MObject trueTexture, falseTexture;
  mthGetConditionTextures(texture, trueKind, trueTexture, falseKind, falseTexture);
  const MObject& sideTexture = falseSide ? falseTexture : trueTexture;
  int sideKind = falseSide ? falseKind : trueKind;
  if (sideTexture.isNull()) return mthGetConditionColor(falseSide ? c : 3 + c, texture);
  return TextureColour(sideKind, sideTexture, c, diffuse);
}

float Transparency(const MObject& node) {
  MObject texture;
  if (mthGetAttrTexture("transparency", node, texture) != kFileTexture) return 0;
  float gain[4] = {0, 0, 0, 0};
  mthGetColorGain(texture, gain);
  return 1 - gain[3];
}

float Visibility(int shapeID) {
  MObject transform;
  DtShapeGetTransform(shapeID, transform);
  if (transform.isNull()) return 0;
  MPlug plug = MFnDependencyNode(transform).findPlug("visibility");
  bool visible = false;
  if (plug.isNull() || !plug.getValue(visible)) return 0;
  return visible ? 1.0f : 0.0f;
}

float Rotation(int shapeID, int axis) {
  MObject shape;
  DtShapeGetShapeNode(shapeID, shape);
  float r[3] = {0, 0, 0};
  if (shape.apiType() == MFn::kJoint) {
    mthGetJointRotation(shapeID, r, 0);
  } else {
    int order = 1;
    DtShapeGetRotationOrder(shapeID, &order);
    DtShapeGetRotation(shapeID, r, order, MSpace::kTransform);
  }
  return r[axis];
}

float DecayRegion(const MObject& node, int code) {
  MthLightDecayRegions regions;
  mthGetLightDecayRegions(node, &regions);
  switch (code) {
    case 48: return regions.startDistance1;
    case 49: return regions.endDistance1;
    case 50: return regions.startDistance3;
    default: return regions.endDistance3;
  }
}

float UserFloatKey(int shapeID) {
  MObject shape;
  DtShapeGetShapeNode(shapeID, shape);
  if (shape.isNull()) return 0;
  MPlug plug = MFnDependencyNode(shape).findPlug("kxUserFloatKey");
  float value = 0;
  if (plug.isNull() || !plug.getValue(value)) return 0;
  return value;
}

}  // namespace

float mthGetChannelValue(int shapeID, int code, float frame, const MObject& node, bool falseSide) {
  mthSetCurrentTime(MTime(frame, MAnimControl::currentTime().unit()));
  float v[3] = {0, 0, 0};
  switch (code) {
    case 0: case 1: case 2:
      DtShapeGetTranslation(shapeID, v, MSpace::kTransform);
      return v[code];
    case 3: case 4: case 5: return Rotation(shapeID, code - 3);
    case 6: case 7: case 8:
      DtShapeGetScale(shapeID, v);
      return v[code - 6];
    case 9: return Visibility(shapeID);
    case 10: case 11: case 12: return mthGetShaderChannel(code, node);
    case 13: return Transparency(node);
    case 14: case 15: case 16: return ColourWithTextures(code, node, falseSide);
    case 17: case 18: case 19: return mthGetShaderChannel(code, node);
    case 20: case 21: case 22: {
      MFn::Type type = node.apiType();
      bool specular = type == MFn::kBlinn || type == MFn::kPhong || type == MFn::kPhongExplorer ||
                      type == MFn::kAnisotropy;
      return specular ? mthGetShaderChannel(code, node) : 0;
    }
    case 28: return mthGetIkTwist(node);
    case 29: return mthGetCameraNearClip(node);
    case 30: return mthGetCameraFarClip(node);
    case 31: case 32: case 33: case 34: case 35: case 36: {
      MVector t = MFnTransform(node).translation(MSpace::kTransform);
      int axis = (code - 31) % 3;
      return static_cast<float>(axis == 0 ? t.x : axis == 1 ? t.y : t.z);
    }
    case 38: case 39: case 40: return MFnLight(node).color()[code - 38];
    case 41: return MFnLight(node).intensity();
    case 42: return static_cast<float>(MFnSpotLight(node).coneAngle());
    case 43: return static_cast<float>(MFnSpotLight(node).penumbraAngle());
    case 44: case 45: case 46: case 47: {
      float falloff[3] = {0, 0, 0};  // start, end, middle
      mthGetFarRangeFalloff(node, falloff);
      return code == 44 ? falloff[0] : code == 47 ? falloff[1] : falloff[2];
    }
    case 48: case 49: case 50: case 51: return DecayRegion(node, code);
    case 52: case 53: case 54: {
      double s[3] = {0, 0, 0};
      MFnTransform(node).getScale(s);
      return static_cast<float>(s[code - 52]);
    }
    case 55: return UserFloatKey(shapeID);
    default: return 0;
  }
}

void mthGetQuaternionAtTime(int shapeID, float frame, float out[4]) {
  mthSetCurrentTime(MTime(frame, MAnimControl::currentTime().unit()));
  float q[4] = {0, 0, 0, 1};
  DtShapeGetQuaternion(shapeID, q, MSpace::kTransform);
  for (int i = 0; i < 4; ++i) out[i] = q[i];
}
