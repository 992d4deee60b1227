// Materials from shading groups: entries made while the meshes are built
// (a condition node on a colour splits a shader into a front and a "_back"
// material), clusters of material, hardware shader and vertex colour
// flags, and the Material and MaterialCluster lists of each Object.
#include "exporter.h"
#include "material_attrs.h"

#include <mth_shading.h>
#include <mth_shell.h>

#include <maya/graph.h>

#include <array>

namespace {

// Turns the surface shaders of shading groups into material entries and writes the collected
// entries and clusters into an object's handle. BuildMaterial reads each colour channel through
// the kRows table; a condition node on a channel yields a second entry whose name ends in "_back".
// Entries are unique by name, and an entry's position in the materials vector is the ID written
// for it, the number FindShaderMaterial returns and clusters can store. Entries and clusters must
// therefore be complete before BuildMaterials and BuildMaterialClusters run, as both size their
// lists once from the vectors.
struct ColourRow {
  const char* channel;
  float grey;
  int codes[3];  // shader channels (single rows) or condition components
};

// Rows 0-3 single, then colorIfTrue and colorIfFalse of each channel.
const ColourRow kRows[12] = {
    {"color", 1.0f, {14, 15, 16}},        {"ambientColor", 0.5f, {17, 18, 19}}, {"incandescence", 0.0f, {24, 25, 26}},
    {"specularColor", 1.0f, {20, 21, 22}}, {"color", 1.0f, {3, 4, 5}},          {"color", 1.0f, {0, 1, 2}},
    {"ambientColor", 0.5f, {3, 4, 5}},    {"ambientColor", 0.5f, {0, 1, 2}},    {"incandescence", 0.0f, {3, 4, 5}},
    {"incandescence", 0.0f, {0, 1, 2}},   {"specularColor", 1.0f, {3, 4, 5}},   {"specularColor", 1.0f, {0, 1, 2}},
};

// Follows incoming connections only. A group without the plug or without a source gives an empty
// vector, so the callers' loops simply do not run.
std::vector<MObject> SurfaceShaders(const MObject& group) {
  std::vector<MObject> out;
  MPlug plug = MFnDependencyNode(group).findPlug("surfaceShader");
  MPlugArray sources;
  if (plug.isNull() || !plug.connectedTo(sources, true, false)) return out;
  for (unsigned i = 0; i < sources.length(); ++i) out.push_back(sources[i].node());
  return out;
}

}  // namespace

// The result also steers the output: BuildMaterials writes a specular colour for 3 and 4 only.
// Types not listed give 99.
int MthExportZQR::GetShadingType(const MObject& shader) {
  switch (static_cast<int>(shader.apiType())) {
    case 362: return 2;
    case 365:
    case 366: return 3;
    case 364:
    case 608: return 4;
    default: return 99;
  }
}

// Nonzero marks a shader for which BuildMaterial makes no material entry.
int MthExportZQR::GetHardwareShaderKind(const MObject& shader) {
  int type = static_cast<int>(shader.apiType());
  return type == 870 ? 2 : type == 871 ? 4 : 0;
}

void MthExportZQR::GetMaterialColor(int row, int kind, float out[4], const MObject& shader, const MObject& texture,
                                    const MObject& condition) {
  const ColourRow& r = kRows[row];
  // The texture supplies the colour here: the offset for row 2, the gain for the others. Row 0 is
  // then scaled by shader channel 23.
  if (kind == 1) {
    if (row == 2)
      mthGetColorOffset(texture, out);
    else
      mthGetColorGain(texture, out);
    if (row == 0)
      for (int c = 0; c < 3; ++c) out[c] *= mthGetShaderChannel(23, shader);
    return;
  }
  out[3] = 1.0f;
  if (kind == 2) {
    float colour[3] = {0, 0, 0};
    bool constant = mthGetLayeredInputColor(texture, colour);
    // A layered input without a constant colour falls back to the row's grey, for example 0.5 for
    // ambient and 0 for incandescence.
    for (int c = 0; c < 3; ++c) out[c] = constant ? colour[c] : r.grey;
    if (row == 0)
      for (int c = 0; c < 3; ++c) out[c] *= mthGetShaderChannel(23, shader);
    return;
  }
  for (int c = 0; c < 3; ++c) {
    // What remains has no texture to ask. Rows 0 to 3 read the shader's own channels and rows 4 to
    // 11 the condition node's; only the colour rows 4 and 5 are scaled, so a condition value of
    // 0.8 with channel 23 at 0.5 gives 0.4.
    if (row == 4 || row == 5)
      out[c] = mthGetConditionColor(r.codes[c], condition) * mthGetShaderChannel(23, shader);
    else if (row <= 3)
      out[c] = mthGetShaderChannel(r.codes[c], shader);
    else
      out[c] = mthGetConditionColor(r.codes[c], condition);
  }
}

// Returns -1 for an empty or unknown name and then leaves *hasBack untouched, so callers set it
// beforehand.
int MthExportZQR::FindMaterialEntry(const std::string& name, bool* hasBack) const {
  if (name.empty()) return -1;
  auto found = materialByName.find(name);
  if (found == materialByName.end()) return -1;
  if (hasBack) *hasBack = materials[static_cast<size_t>(found->second)].hasBack;
  return found->second;
}

// The first entry of a name wins. The index is taken before the push, which keeps the map and the
// vector in step; entries must not be removed or reordered, or the stored indices go stale.
void MthExportZQR::AddMaterialEntry(const MthMaterialEntry& entry) {
  if (FindMaterialEntry(entry.name, nullptr) != -1) return;
  materialByName.emplace(entry.name, static_cast<int>(materials.size()));
  materials.push_back(entry);
  ++meshMaterialCount;
}

// Returns whether the shader has a back material. shaderOut receives the last shader visited,
// hardware shaders included, and is null when the group has none.
bool MthExportZQR::BuildMaterial(int node, const MObject& group, MObject* shaderOut) {
  *shaderOut = MObject::kNullObj;
  bool split = false;
  for (const MObject& shader : SurfaceShaders(group)) {
    *shaderOut = shader;
    if (GetHardwareShaderKind(shader) != 0) continue;
    std::string name = mthGetNodeName(shader).asChar();
    bool known = false;
    // A shader already entered is not read again; the split found the first time is reported from
    // its entry.
    if (FindMaterialEntry(name, &known) != -1) return known;
    MthMaterialEntry front, back;
    front.name = name;
    back.name = name + "_back";
    front.shader = back.shader = shader;
    front.shadingType = back.shadingType = GetShadingType(shader);
    back.isBack = true;
    split = false;
    // Ties a channel's output arrays in the two entries to its kRows rows: one for a plain value,
    // two for the sides of a condition. The pointers aim into the local front and back.
    struct Channel {
      float* front;
      float* back;
      int single, onTrue, onFalse;
      bool splitHere = false;
    };
    Channel channels[4] = {{front.color, back.color, 0, 4, 5},
                           {front.ambient, back.ambient, 1, 6, 7},
                           {front.incandescence, back.incandescence, 2, 8, 9},
                           {front.specular, back.specular, 3, 10, 11}};
    for (int k = 0; k < 4; ++k) {
      // Without a specular colour both entries keep their default here, and the copy below carries
      // the front's over.
      if (k == 3 && !mthHasSpecularColour(shader)) continue;
      Channel& c = channels[k];
      MObject texture;
      int kind = mthGetAttrTexture(kRows[c.single].channel, shader, texture);
      // The condition's true side goes to the front and its false side to the back. Each side may
      // have a texture of its own, so each has its own kind.
      if (kind == 3) {
        split = c.splitHere = true;
        int trueKind = 0, falseKind = 0;
        MObject trueNode, falseNode;
        mthGetConditionTextures(texture, trueKind, trueNode, falseKind, falseNode);
        GetMaterialColor(c.onTrue, trueKind, c.front, shader, trueNode, texture);
        GetMaterialColor(c.onFalse, falseKind, c.back, shader, falseNode, texture);
      } else {
        GetMaterialColor(c.single, kind, c.front, shader, texture, MObject::kNullObj);
      }
    }
    MObject texture;
    int kind = mthGetAttrTexture("transparency", shader, texture);
    // A texture's transparency is one minus the fourth gain component: a gain of 0.25 there gives
    // 0.75.
    if (kind == 1) {
      float gain[4] = {0, 0, 0, 0};
      mthGetColorGain(texture, gain);
      front.transparency = 1 - gain[3];
    } else if (kind == 2) {
      float colour[3] = {0, 0, 0};
      front.transparency = mthGetLayeredInputColor(texture, colour) ? colour[0] : 0;
    } else {
      front.transparency = mthGetShaderChannel(10, shader);
    }
    // Channels without a condition look the same from both sides. If only the colour is split,
    // ambient, incandescence and specular are copied from the front.
    if (split) {
      for (const Channel& c : channels)
        if (!c.splitHere) std::copy(c.front, c.front + 4, c.back);
      back.transparency = front.transparency;
    }
    // The collected counts arrive in members that the call for the back overwrites, so they are
    // copied into the front entry before that call.
    CollectMaterialTextures(node, &front, true);
    front.textureCount = materialTextureCount;
    front.animatedBlendCount = materialAnimatedBlendCount;
    front.hasBack = split;
    AddMaterialEntry(front);
    if (split) {
      back.hasBack = true;
      CollectMaterialTextures(node, &back, false);
      back.textureCount = materialTextureCount;
      back.animatedBlendCount = materialAnimatedBlendCount;
      AddMaterialEntry(back);
    }
  }
  return split;
}

// Returns the first shader of the group that has an entry for the wanted side, or -1. Shaders
// without an entry are passed over.
int MthExportZQR::FindShaderMaterial(const MObject& group, bool front) const {
  for (const MObject& shader : SurfaceShaders(group)) {
    std::string name = mthGetNodeName(shader).asChar();
    if (!front) name += "_back";
    int index = FindMaterialEntry(name, nullptr);
    if (index != -1) return index;
  }
  return -1;
}

// Equal combinations share one cluster. If (0, 1, 0, 0) is added first it gets 0, (2, 1, 0, 0)
// then gets 1, and adding the first again returns 0.
int MthExportZQR::AddMaterialCluster(int materialIndex, int customShaderIndex, int vertexColor, int vertexColor2) {
  std::array<int, 4> key{materialIndex, customShaderIndex, vertexColor, vertexColor2};
  auto [at, fresh] = clusterByKey.try_emplace(key, static_cast<int>(clusters.size()));
  if (fresh) clusters.push_back(MthClusterEntry{materialIndex, customShaderIndex, vertexColor, vertexColor2});
  return at->second;
}

// Appends a shader not seen before, so the index returned stays valid as long as nothing is
// removed from meshObjects.
int MthExportZQR::FindCustomShaderIndex(const MObject& shader) {
  for (size_t i = 0; i < meshObjects.size(); ++i)
    if (meshObjects[i] == shader) return static_cast<int>(i);
  meshObjects.push_back(shader);
  return static_cast<int>(meshObjects.size()) - 1;
}

void MthExportZQR::BuildMaterialClusters(ZQR_HANDLE* object) {
  if (clusters.empty()) return;
  ZQR_HANDLE list{};
  zqCreateHandle(&list, static_cast<int>(clusters.size()), ZQM_MATERIALCLUSTER);
  zqSetHandle(object, 0, ZQM_MATERIALCLUSTER, &list);
  for (size_t i = 0; i < clusters.size(); ++i) {
    int e = static_cast<int>(i);
    // The ID equals the position in clusters, which is the number AddMaterialCluster returned.
    zqSetValueSint32(&list, e, ZQM_ID, e);
    zqSetValueSint32(&list, e, ZQM_MATERIAL, clusters[i].materialIndex);
    zqSetValueSint32(&list, e, ZQM_CUSTOMSHADER, clusters[i].customShaderIndex);
    zqSetValueSint32(&list, e, ZQM_VERTEXCOLOR, clusters[i].vertexColor);
    zqSetValueSint32(&list, e, ZQM_VERTEXSPECULARCOLOR, clusters[i].vertexColor2);
  }
}

void MthExportZQR::BuildMaterials(ZQR_HANDLE* object) {
  if (materials.empty()) return;
  materialListSlot.Clear();
  ZQR_HANDLE& list = *materialListSlot.ref;
  zqCreateHandle(&list, static_cast<int>(materials.size()), ZQM_MATERIAL);
  zqSetHandle(object, 0, ZQM_MATERIAL, &list);
  // Reset before the loop, so that the test after it reflects this list's materials alone.
  materialsSampled = texturesSampled = false;
  blendKeysWritten.clear();
  // One record serves all materials: mthGetMaterialNameAttributes resets its tags, glossiness and
  // name for each.
  MthMaterialAttributes record;
  for (size_t i = 0; i < materials.size(); ++i) {
    const MthMaterialEntry& m = materials[i];
    int e = static_cast<int>(i);
    zqSetValueSint32(&list, e, ZQM_ID, e);
    mthGetMaterialNameAttributes(m.name.c_str(), m.shader, &record);
    zqSetValueFloat(&list, e, ZQM_SPECULARLEVEL, 1.0f);
    zqSetValueFloat(&list, e, ZQM_SPECULARGLOSSINESS, record.specularGlossiness);
    zqSetValueSint32(&list, e, ZQM_SHADINGTYPE, m.shadingType);
    zqSetFloatX(&list, e, ZQM_AMBIENT, m.ambient);
    zqSetFloatX(&list, e, ZQM_DIFFUSE, m.color);
    zqSetFloatX(&list, e, ZQM_EMISSIVE, m.incandescence);
    if (m.shadingType == 3 || m.shadingType == 4) zqSetFloatX(&list, e, ZQM_SPECULAR, m.specular);
    zqSetValueFloat(&list, e, ZQM_TRANSPARENCY, m.transparency);
    // The texture tags join the name: it is written after them.
    BuildMaterialTextures(e, &record, &list);
    zqSetString(&list, e, ZQM_NAME, record.taggedName.c_str());
    BuildMaterialAnimation(e, &list);
  }
  // With nothing to sample, the scene's time is not moved at all.
  if (!materialsSampled && !texturesSampled) return;
  // The frames the loop visits are those the sampled lists were sized for.
  int frames = SampledFrameCount();
  MFrameUtil keep;
  MTime t = MAnimControl::minTime();
  MTime end = MAnimControl::maxTime();
  for (int k = 0; k < frames && t <= end; ++k, t = MTime(t.value() + 1, t.unit())) {
    mthSetCurrentTime(t);
    SampleMaterialAnimations(&list, k, static_cast<float>(t.value()));
  }
  // Must follow the frame loop, since only then is it settled which blend keys were written.
  DropUnwrittenBlendKeys(&list);
}

// Accepts exactly the types that GetShadingType maps to 3 and 4. Change the two together, or a
// specular colour is read but not written, or written unread.
bool mthHasSpecularColour(const MObject& shader) {
  int type = static_cast<int>(shader.apiType());
  return type == 608 || type == 364 || type == 365 || type == 366;
}
