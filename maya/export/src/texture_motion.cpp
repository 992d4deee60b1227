// Texture animation: placement, blend and picture-change keys of a
// material's textures, copied from curves or sampled in the materials'
// frame loop.
#include "exporter.h"
#include "keys.h"

#include <mth_shading.h>
#include <mth_shell.h>

#include <maya/graph.h>

#include <algorithm>
#include <cmath>

namespace {

struct PlacementPart {
  uint32_t member;
  int code;
  MthAnimatedValue MthTextureEntry::*value;
  MthAnimatedValue MthTextureFileInfo::*sampled;
  bool MthExportSettings::*on;
};

const PlacementPart kPlacement[4] = {
    {ZQM_UOFFSET, 24, &MthTextureEntry::uOffset, &MthTextureFileInfo::offsetU, &MthExportSettings::textureMotionUOffset},
    {ZQM_VOFFSET, 25, &MthTextureEntry::vOffset, &MthTextureFileInfo::offsetV, &MthExportSettings::textureMotionVOffset},
    {ZQM_UREPEAT, 26, &MthTextureEntry::uRepeat, &MthTextureFileInfo::repeatU, &MthExportSettings::textureMotionRepeat},
    {ZQM_VREPEAT, 27, &MthTextureEntry::vRepeat, &MthTextureFileInfo::repeatV, &MthExportSettings::textureMotionRepeat},
};

bool IsRepeat(const PlacementPart& part) { return part.member == ZQM_UREPEAT || part.member == ZQM_VREPEAT; }

constexpr int kBlendCode = 23;

// Picture numbers no int holds name no file.
int PictureNumber(double value) {
  double whole = std::trunc(value);
  if (!(whole >= -2147483648.0 && whole <= 2147483647.0)) return 0;
  return static_cast<int>(whole);
}

}  // namespace

int MthExportZQR::GetSequencePictureIndex(int frame, const MString& fileName) const {
  MString name = mthMakeSequenceFileName(frame, fileName.asChar(), '.');
  if (name.length() == 0) return 0;
  return FindPictureByPath(name.asChar());
}

void MthExportZQR::BuildTextureAnimation(int materialIndex, int textureIndex, ZQR_HANDLE* textureList) {
  const MthExportSettings& s = settings_;
  int keyType = s.textureMotionKeyType;
  // The scene files link an animated texture's animation whatever its key
  // type; another key type leaves it empty.
  bool keys = keyType >= 0 && keyType <= 2;
  if (!s.outputTexture || (!keys && !s.sceneFileTextures)) return;
  const MthTextureEntry& t = materials[static_cast<size_t>(materialIndex)].textures[static_cast<size_t>(textureIndex)];
  // The animation is made for what is animated, whatever the channel
  // switches; a format that keys no repeat does not count it.
  bool any = t.blendAnimated || !t.frameExtensionCurve.isNull();
  for (const PlacementPart& part : kPlacement)
    any = any || ((t.*part.value).animated && (!IsRepeat(part) || s.textureMotionRepeat));
  if (!any) return;
  ZQR_HANDLE element{};
  zqCreateHandle(&element, 1, ZQM_TEXANI);
  if (keyType == 0) {
    int frames = SampledFrameCount();
    auto sampled = [&](uint32_t member, int type) {
      ZQR_HANDLE list{};
      if (frames > 0) zqCreateHandle(&list, frames, type);
      zqSetHandle(&element, 0, member, &list);
      texturesSampled = true;
    };
    for (const PlacementPart& part : kPlacement)
      if ((t.*part.value).animated && s.*part.on) sampled(part.member, kMthFloatKeyList);
    if (!t.frameExtensionCurve.isNull() && s.textureMotionPictureChange) sampled(ZQM_PICTURECHANGE, ZQM_IDKEY);
    if (t.blendAnimated && s.textureMotionBlend) {
      sampled(ZQM_BLEND, kMthFloatKeyList);
      blendKeysWritten[{materialIndex, textureIndex}].assign(static_cast<size_t>(std::max(frames, 0)), 0);
    }
  } else if (keys) {
    MthKeyRange range = KeyRange();
    auto keyed = [&](const MObject& curveNode, int code, uint32_t member) {
      if (curveNode.isNull()) return;
      MFnAnimCurve curve(curveNode);
      MthCurveKeyReader keys(curve);
      ZQR_HANDLE list{};
      mthGetKeysByType(keyType, &list, keys, MthKeyChannel{code, false, false, 0, {}}, range);
      if (zqIsValidHandle(&list)) zqSetHandle(&element, 0, member, &list);
    };
    // Either offset switch copies the keys of both offsets.
    bool offsets = s.textureMotionUOffset || s.textureMotionVOffset;
    for (const PlacementPart& part : kPlacement)
      if ((t.*part.value).animated && (IsRepeat(part) ? s.textureMotionRepeat : offsets))
        keyed((t.*part.value).curve, part.code, part.member);
    if (t.blendAnimated && s.textureMotionBlend) keyed(t.blendCurve, kBlendCode, ZQM_BLEND);
    if (!t.frameExtensionCurve.isNull() && s.textureMotionPictureChange) {
      MFnAnimCurve curve(t.frameExtensionCurve);
      MthTextureFileInfo info;
      mthGetFileTextureInfo(t.fileNode, info);
      int n = static_cast<int>(curve.numKeys());
      ZQR_HANDLE list{};
      if (n > 0) zqCreateHandle(&list, n, ZQM_IDKEY);
      zqSetHandle(&element, 0, ZQM_PICTURECHANGE, &list);
      for (int i = 0; i < n; ++i) {
        unsigned key = static_cast<unsigned>(i);
        zqSetValueFloat(&list, i, ZQM_FRAME, static_cast<float>(curve.time(key).value()));
        zqSetValueSint32(&list, i, ZQM_ID,
                         GetSequencePictureIndex(PictureNumber(mthGetKeyValue(key, curve)), info.fileName));
      }
    }
  }
  zqSetHandle(textureList, textureIndex, ZQM_TEXANI, &element);
}

void MthExportZQR::SampleTextureAnimations(int materialIndex, int index, float time) {
  const MthMaterialEntry& m = materials[static_cast<size_t>(materialIndex)];
  ZQR_HANDLE textureList{};
  if (zqGetHandle(materialListSlot.ref, materialIndex, ZQM_TEXTURE, &textureList) != 0 ||
      !zqIsValidHandle(&textureList))
    return;
  int count = zqGetHandleDataCount(&textureList);
  for (int j = 0; j < count && j < static_cast<int>(m.textures.size()); ++j) {
    ZQR_HANDLE element{};
    if (zqGetHandle(&textureList, j, ZQM_TEXANI, &element) != 0 || !zqIsValidHandle(&element)) continue;
    const MthTextureEntry& t = m.textures[static_cast<size_t>(j)];
    auto write = [&](uint32_t member, float value) {
      ZQR_HANDLE list{};
      if (zqGetHandle(&element, 0, member, &list) != 0 || !zqIsValidHandle(&list)) return;
      if (zqSetValueFloat(&list, index, ZQM_FRAME, time) != 0) return;
      zqSetValueFloat(&list, index, ZQM_KEY, value);
      if (member != ZQM_BLEND) return;
      auto written = blendKeysWritten.find({materialIndex, j});
      if (written != blendKeysWritten.end() && static_cast<size_t>(index) < written->second.size())
        written->second[static_cast<size_t>(index)] = 1;
    };
    MthTextureFileInfo info;
    mthGetFileTextureInfo(t.fileNode, info);
    for (const PlacementPart& part : kPlacement)
      if ((t.*part.value).animated) write(part.member, (info.*part.sampled).value);
    if (!t.frameExtensionCurve.isNull()) {
      int number = 0;
      MPlug plug = MFnDependencyNode(t.fileNode).findPlug("frameExtension");
      if (plug.isNull() || !plug.getValue(number)) number = 0;
      ZQR_HANDLE list{};
      if (zqGetHandle(&element, 0, ZQM_PICTURECHANGE, &list) == 0 && zqIsValidHandle(&list)) {
        zqSetValueFloat(&list, index, ZQM_FRAME, time);
        zqSetValueSint32(&list, index, ZQM_ID, GetSequencePictureIndex(number, info.fileName));
      }
    }
    if (t.blendAnimated) {
      if (t.layeredNode.isNull()) {
        float gain[4] = {0, 0, 0, 0};
        mthGetColorGain(t.fileNode, gain);
        write(ZQM_BLEND, gain[0]);
      } else {
        MthLayerInputs inputs;
        mthGetLayeredTextureInputs(t.layeredNode, inputs);
        unsigned layer = static_cast<unsigned>(t.layerIndex);
        // A hidden input leaves its key unwritten.
        if (t.layerIndex >= 0 && layer < inputs.visible.length() && inputs.visible[layer] != 0 &&
            layer < inputs.alphas.length())
          write(ZQM_BLEND, inputs.alphas[layer]);
      }
    }
  }
}

// Keys a hidden layer input left unwritten are left out of the list, not
// kept as keys at frame 0.
void MthExportZQR::DropUnwrittenBlendKeys(ZQR_HANDLE* materialList) {
  for (const auto& [at, written] : blendKeysWritten) {
    size_t kept = static_cast<size_t>(std::count(written.begin(), written.end(), 1));
    if (kept == written.size()) continue;
    ZQR_HANDLE textures{}, element{}, list{};
    if (zqGetHandle(materialList, at.first, ZQM_TEXTURE, &textures) != 0 ||
        zqGetHandle(&textures, at.second, ZQM_TEXANI, &element) != 0 ||
        zqGetHandle(&element, 0, ZQM_BLEND, &list) != 0 || !zqIsValidHandle(&list))
      continue;
    ZQR_HANDLE compact{};
    if (kept > 0) zqCreateHandle(&compact, static_cast<int>(kept), kMthFloatKeyList);
    int out = 0;
    for (size_t k = 0; k < written.size(); ++k) {
      if (!written[k]) continue;
      float frame = 0, value = 0;
      zqGetValueFloat(&list, static_cast<int>(k), ZQM_FRAME, &frame);
      zqGetValueFloat(&list, static_cast<int>(k), ZQM_KEY, &value);
      zqSetValueFloat(&compact, out, ZQM_FRAME, frame);
      zqSetValueFloat(&compact, out, ZQM_KEY, value);
      ++out;
    }
    zqSetHandle(&element, 0, ZQM_BLEND, &compact);
  }
}
