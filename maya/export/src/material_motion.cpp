// Material motions: transparency and the colour channels of a material,
// copied from their curves or sampled frame by frame in the materials'
// frame loop.
#include "exporter.h"
#include "keys.h"

#include <mth_shading.h>
#include <mth_shell.h>

#include <maya/graph.h>

namespace {

// The colour channels: their attribute, member, key codes and colour rows
// (single, colorIfTrue, colorIfFalse).
struct ColourChannel {
  int channel;
  const char* attribute;
  uint32_t member;
  int codes[3];
  int rows[3];
  int members;
};

const ColourChannel kColour = {0, "color", ZQM_DIFFUSE, {14, 15, 16}, {0, 4, 5}, 3};
const ColourChannel kAmbient = {1, "ambientColor", ZQM_AMBIENT, {17, 18, 19}, {1, 6, 7}, 3};
const ColourChannel kIncandescence = {2, "incandescence", ZQM_EMISSIVE, {24, 25, 26}, {2, 8, 9}, 4};
const ColourChannel kSpecular = {3, "specularColor", ZQM_SPECULAR, {20, 21, 22}, {3, 10, 11}, 3};

uint8_t* Flags(MthMaterialEntry& m, int channel) {
  switch (channel) {
    case 0: return m.colorAnimated;
    case 1: return m.ambientAnimated;
    case 2: return m.incandescenceAnimated;
    default: return m.specularAnimated;
  }
}

// The last animation curve feeding an attribute of the shader.
MObject LastCurve(const MObject& shader, const std::string& attribute) {
  std::vector<MObject> curves = mthCurvesInto(shader, attribute.c_str());
  return curves.empty() ? MObject() : curves.back();
}

bool ChannelOn(const MthExportSettings& s, const ColourChannel* c) {
  if (c == &kColour) return s.materialMotionDiffuse;
  if (c == &kAmbient) return s.materialMotionAmbient;
  if (c == &kSpecular) return s.materialMotionSpecular;
  return s.materialMotionEmissive;
}

}  // namespace

bool MthExportZQR::IsMaterialChannelAnimated(int channel, const MObject& shader, uint8_t* flags, bool back) {
  static const char* const kAttributes[4] = {"color", "ambientColor", "incandescence", "specularColor"};
  if (channel == 12) {
    flags[0] = 0;
    MObject texture;
    int kind = mthGetAttrTexture("transparency", shader, texture);
    if (kind == kMthFileTexture) {
      flags[0] = mthIsAlphaGainAnimated(texture) ? 1 : 0;
      return flags[0] != 0;
    }
    if (kind == kMthLayeredTexture) {
      unsigned char own[3] = {0, 0, 0};
      bool answer = mthHasLayeredInputConnection(texture, own);
      flags[0] = own[0];
      return answer;
    }
    flags[0] = mthIsAttrDriven(shader, "transparencyR") ? 1 : 0;
    return flags[0] != 0;
  }
  if (channel < 0 || channel > 3) return false;
  flags[0] = flags[1] = flags[2] = 0;
  MObject texture;
  int kind = mthGetAttrTexture(kAttributes[channel], shader, texture);
  if (kind == kMthCondition) {
    if (mthIsConditionColorAnimated(texture, flags, back)) return true;
    int trueKind = 0, falseKind = 0;
    MObject trueNode, falseNode;
    mthGetConditionTextures(texture, trueKind, trueNode, falseKind, falseNode);
    int branchKind = back ? falseKind : trueKind;
    const MObject& branch = back ? falseNode : trueNode;
    if (branchKind == kMthFileTexture) return mthIsColorGainAnimated(branch, flags);
    if (branchKind == kMthLayeredTexture) return mthHasLayeredInputConnection(branch, flags);
    return false;
  }
  if (kind == kMthFileTexture) return mthIsColorGainAnimated(texture, flags);
  if (kind == kMthLayeredTexture) return mthHasLayeredInputConnection(texture, flags);
  static const char kComponents[3] = {'R', 'G', 'B'};
  bool diffuse = channel == 0 && mthIsAttrDriven(shader, "diffuse");
  bool any = false;
  for (int c = 0; c < 3; ++c) {
    std::string attribute = std::string(kAttributes[channel]) + kComponents[c];
    flags[c] = mthIsAttrDriven(shader, attribute.c_str()) || diffuse ? 1 : 0;
    any = any || flags[c] != 0;
  }
  return any;
}

void MthExportZQR::SampledMaterialColour(int materialIndex, int channel, float out[4]) {
  const MthMaterialEntry& m = materials[static_cast<size_t>(materialIndex)];
  static const int kRowsOf[4][3] = {{0, 4, 5}, {1, 6, 7}, {2, 8, 9}, {3, 10, 11}};
  static const char* const kAttributes[4] = {"color", "ambientColor", "incandescence", "specularColor"};
  MObject texture;
  int kind = mthGetAttrTexture(kAttributes[channel], m.shader, texture);
  out[0] = out[1] = out[2] = 0;
  out[3] = 1;
  if (kind == kMthCondition) {
    int trueKind = 0, falseKind = 0;
    MObject trueNode, falseNode;
    mthGetConditionTextures(texture, trueKind, trueNode, falseKind, falseNode);
    if (m.isBack)
      GetMaterialColor(kRowsOf[channel][2], falseKind, out, m.shader, falseNode, texture);
    else
      GetMaterialColor(kRowsOf[channel][1], trueKind, out, m.shader, trueNode, texture);
    return;
  }
  GetMaterialColor(kRowsOf[channel][0], kind, out, m.shader, texture, MObject::kNullObj);
}

float MthExportZQR::SampledMaterialTransparency(const MObject& shader) {
  MObject texture;
  int kind = mthGetAttrTexture("transparency", shader, texture);
  if (kind == kMthFileTexture) {
    float gain[4] = {0, 0, 0, 0};
    mthGetColorGain(texture, gain);
    return 1 - gain[3];
  }
  if (kind == kMthLayeredTexture) {
    float colour[3] = {0, 0, 0};
    return mthGetLayeredInputColor(texture, colour) ? colour[0] : 0;
  }
  return mthGetShaderChannel(10, shader);
}

bool MthExportZQR::CreateSampledMaterialKeys(ZQR_HANDLE* element, int materialIndex) {
  MthMaterialEntry& m = materials[static_cast<size_t>(materialIndex)];
  int frames = SampledFrameCount();
  auto newList = [&] {
    ZQR_HANDLE list{};
    if (frames > 0) zqCreateHandle(&list, frames, kMthFloatKeyList);
    return list;
  };
  bool linked = false;
  if (settings_.materialMotionTransparency &&
      IsMaterialChannelAnimated(12, m.shader, &m.transparencyAnimated, false) && m.transparencyAnimated) {
    ZQR_HANDLE list = newList();
    linked |= zqSetHandle(element, 0, ZQM_TRANSPARENCY, &list) == 0;
  }
  for (const ColourChannel* c : {&kColour, &kAmbient, &kSpecular, &kIncandescence}) {
    if (!ChannelOn(settings_, c)) continue;
    if (c == &kSpecular && !mthHasSpecularColour(m.shader)) continue;
    uint8_t* flags = Flags(m, c->channel);
    if (!IsMaterialChannelAnimated(c->channel, m.shader, flags, m.isBack)) continue;
    ZQR_HANDLE lists[4] = {};
    for (int k = 0; k < 3; ++k)
      if (flags[k]) lists[k] = newList();
    linked |= zqSetHandleX(element, 0, c->member, lists) == 0;
  }
  return linked;
}

bool MthExportZQR::GetMaterialChannelKeys(ZQR_HANDLE* element, int materialIndex) {
  if (!settings_.outputMaterialMotion) return false;
  const MthMaterialEntry& m = materials[static_cast<size_t>(materialIndex)];
  MthKeyRange range = KeyRange();
  // Finds one component's curve: component 0..2, or -1 for transparency.
  auto findCurve = [&](const char* attribute, int component, const std::string& plain) {
    MObject texture, curve;
    int kind = mthGetAttrTexture(attribute, m.shader, texture);
    bool transparency = component < 0;
    if (kind == kMthCondition) {
      if (mthGetConditionColorCurve(texture, transparency ? 0 : component, curve, m.isBack)) return curve;
      int trueKind = 0, falseKind = 0;
      MObject trueNode, falseNode;
      mthGetConditionTextures(texture, trueKind, trueNode, falseKind, falseNode);
      kind = m.isBack ? falseKind : trueKind;
      texture = m.isBack ? falseNode : trueNode;
      if (kind != kMthFileTexture && kind != kMthLayeredTexture) return MObject();
    }
    if (kind == kMthFileTexture) {
      mthGetColorGainCurve(texture, transparency ? 3 : component, curve);
      return curve;
    }
    if (kind == kMthLayeredTexture) {
      mthGetLayeredInputColorCurve(texture, transparency ? 0 : component, curve);
      return curve;
    }
    return LastCurve(m.shader, plain);
  };
  auto keys = [&](const MObject& curveNode, const MthKeyChannel& channel, bool plain) {
    ZQR_HANDLE out{};
    if (curveNode.isNull()) return out;
    MFnAnimCurve curve(curveNode);
    MthCurveKeyReader reader(curve);
    if (plain)
      mthGetChannelKeys(&out, reader, channel, range);
    else
      mthGetKeysByType(settings_.materialMotionKeyType, &out, reader, channel, range);
    return out;
  };
  bool linked = false;
  {
    MObject texture;
    bool file = mthGetAttrTexture("transparency", m.shader, texture) == kMthFileTexture;
    MthKeyChannel channel{file ? 13 : 10, false, false, 0, {}};
    ZQR_HANDLE list = keys(findCurve("transparency", -1, "transparencyR"), channel, false);
    if (zqIsValidHandle(&list)) linked |= zqSetHandle(element, 0, ZQM_TRANSPARENCY, &list) == 0;
  }
  MFrameUtil keep;
  static const char kComponents[3] = {'R', 'G', 'B'};
  for (const ColourChannel* c : {&kColour, &kAmbient, &kSpecular, &kIncandescence}) {
    // Curve keys follow no channel switch; a format without emissive
    // motion takes none.
    if (c == &kIncandescence && !settings_.materialMotionEmissive) continue;
    if (c == &kSpecular && !mthHasSpecularColour(m.shader)) continue;
    ZQR_HANDLE lists[4] = {};
    bool any = false;
    for (int k = 0; k < 3; ++k) {
      MObject curve = findCurve(c->attribute, k, std::string(c->attribute) + kComponents[k]);
      MthKeyChannel channel{c->codes[k], false, false, 0, {}};
      bool colour = c == &kColour;
      if (colour) {
        // Colour keys carry the colour of this side as it stands at each key.
        channel.flag = m.isBack ? 1 : 0;
        channel.evaluate = [this, materialIndex, k](float frame, int) {
          mthSetCurrentTime(MTime(frame, MAnimControl::currentTime().unit()));
          float value[4];
          SampledMaterialColour(materialIndex, 0, value);
          return value[k];
        };
      }
      lists[k] = keys(curve, channel, colour);
      any = any || zqIsValidHandle(&lists[k]);
    }
    if (any) linked |= zqSetHandleX(element, 0, c->member, lists) == 0;
  }
  return linked;
}

void MthExportZQR::BuildMaterialAnimation(int materialIndex, ZQR_HANDLE* materialList) {
  if (!settings_.outputMaterialMotion) return;
  ZQR_HANDLE element{};
  zqCreateHandle(&element, 1, ZQM_MATANI);
  int keyType = settings_.materialMotionKeyType;
  if (keyType == 0) {
    if (CreateSampledMaterialKeys(&element, materialIndex)) {
      zqSetHandle(materialList, materialIndex, ZQM_MATANI, &element);
      materialsSampled = true;
    }
  } else if (keyType == 1 || keyType == 2) {
    if (GetMaterialChannelKeys(&element, materialIndex)) zqSetHandle(materialList, materialIndex, ZQM_MATANI, &element);
  }
}

void MthExportZQR::SampleMaterialAnimations(ZQR_HANDLE* materialList, int index, float time) {
  auto write = [&](ZQR_HANDLE* list, float value) {
    if (!zqIsValidHandle(list)) return;
    zqSetValueFloat(list, index, ZQM_FRAME, time);
    zqSetValueFloat(list, index, ZQM_KEY, value);
  };
  for (size_t j = 0; j < materials.size(); ++j) {
    MthMaterialEntry& m = materials[j];
    int e = static_cast<int>(j);
    ZQR_HANDLE element{};
    if (zqGetHandle(materialList, e, ZQM_MATANI, &element) == 0 && zqIsValidHandle(&element)) {
      // Colour, transparency (null), ambient, incandescence, specular.
      const ColourChannel* const order[5] = {&kColour, nullptr, &kAmbient, &kIncandescence, &kSpecular};
      for (const ColourChannel* c : order) {
        if (!c) {
          if (settings_.materialMotionTransparency && m.transparencyAnimated) {
            ZQR_HANDLE list{};
            zqGetHandle(&element, 0, ZQM_TRANSPARENCY, &list);
            write(&list, SampledMaterialTransparency(m.shader));
          }
          continue;
        }
        if (!ChannelOn(settings_, c)) continue;
        if (c == &kSpecular && !mthHasSpecularColour(m.shader)) continue;
        uint8_t* flags = Flags(m, c->channel);
        if (!IsMaterialChannelAnimated(c->channel, m.shader, flags, m.isBack)) continue;
        float value[4];
        SampledMaterialColour(e, c->channel, value);
        ZQR_HANDLE lists[4] = {};
        if (zqGetHandleX(&element, 0, c->member, lists) != 0) continue;
        for (int k = 0; k < 3; ++k)
          if (flags[k]) write(&lists[k], value[k]);
      }
    }
    if (texturesSampled) SampleTextureAnimations(e, index, time);
  }
}
