// Shader-network queries: textures on material attributes, layered
// textures, condition nodes, file texture values and UV set links.
#include "layer.h"
#include "mel.h"
#include "network.h"

#include <mth_shading.h>

#include <maya/render.h>

#include <cstring>

using mdt::Sources;

namespace {

// Answers questions about a Maya shading network by following connections from named plugs: which
// texture drives a material attribute, what a layered texture blends, what a condition node
// chooses between, and which UV sets a material uses. mthGetAttrTexture classifies the node behind
// an attribute, and a layered or condition result can then be passed to the matching query for its
// contents. Nested layered textures are walked recursively under a depth limit. Results go into
// the caller's arrays and structs, which several functions append to or leave partly unchanged.
bool IsFileTexture2d(const MObject& node) { return node.hasFn(MFn::kFileTexture) && node.hasFn(MFn::kTexture2d); }

bool IsHardwareShader(const MObject& node) {
  // apiType() is the node's exact type, so only these two plugin types match.
  MFn::Type type = node.apiType();
  return type == MFn::kPluginHardwareShader || type == MFn::kPluginHwShaderNode;
}

// Maya's layered-texture blend modes as scene blend codes.
int BlendCode(int mode) {
  // Indexed by Maya's mode. The scene codes have gaps at 5, 8 and 11, so mode 5 becomes 6 and mode
  // 8 becomes 10; a mode outside the table becomes 0.
  static constexpr int kCodes[] = {0, 1, 2, 3, 4, 6, 7, 9, 10, 12, 13, 14, 15};
  return mode >= 0 && mode < static_cast<int>(std::size(kCodes)) ? kCodes[mode] : 0;
}

float FloatOf(const MObject& node, const char* attribute, float fallback) {
  MStatus found;
  MPlug plug = MFnDependencyNode(node).findPlug(attribute, &found);
  float value = fallback;
  // Returns the fallback itself, so the result does not depend on what a failed read left in
  // value.
  if (!found || !plug.getValue(value)) return fallback;
  return value;
}

// Layered textures nest; a network that loops back is cut off here.
constexpr int kMaxLayerDepth = 64;

// Appends the file textures depth first in input order. A file used by two inputs is listed twice,
// which keeps one entry per use.
void LayeredFiles(const MObject& layered, MObjectArray& files, int depth) {
  if (depth > kMaxLayerDepth) return;
  MPlug inputs = MFnDependencyNode(layered).findPlug("inputs");
  for (unsigned i = 0; !inputs.isNull() && i < inputs.numElements(); ++i)
    for (const MObject& source : Sources(inputs[i].child(0))) {
      if (source.apiType() == MFn::kFileTexture)
        files.append(source);
      else if (source.apiType() == MFn::kLayeredTexture)
        LayeredFiles(source, files, depth + 1);
    }
}

// Walks the inputs with the same tests and order as LayeredFiles, so entry i here describes file i
// there when both start from empty arrays. Change the two walks together or the entries stop
// matching.
void LayerInputs(const MObject& layered, MthLayerInputs& out, int depth) {
  if (depth > kMaxLayerDepth) return;
  MPlug inputs = MFnDependencyNode(layered).findPlug("inputs");
  for (unsigned i = 0; !inputs.isNull() && i < inputs.numElements(); ++i) {
    MPlug input = inputs[i];
    for (const MObject& source : Sources(input.child(0))) {
      if (source.apiType() == MFn::kFileTexture) {
        MPlug alpha = input.child(1);
        // These starting values stand when a read fails: alpha 0, mode 0 and not visible.
        float alphaValue = 0;
        alpha.getValue(alphaValue);
        int mode = 0;
        input.child(2).getValue(mode);
        bool visible = false;
        input.child(3).getValue(visible);
        MObject curve;
        bool animated = mthGetPlugAnimCurve(alpha, curve);
        out.alphas.append(alphaValue);
        out.visible.append(visible ? 1 : 0);
        out.alphaAnimated.append(animated ? 1 : 0);
        out.blendModes.append(BlendCode(mode));
        // Driven means connected to something other than an animation curve. A keyed alpha gives
        // animated 1 and driven 0; an alpha fed by another kind of node gives 0 and 1.
        out.alphaDriven.append(alpha.isConnected() && !animated ? 1 : 0);
        out.alphaCurves.append(curve);
      } else if (source.apiType() == MFn::kLayeredTexture) {
        // Only the nested texture's own inputs are recorded; the alpha and blend mode that this
        // input applies to it as a whole are not.
        LayerInputs(source, out, depth + 1);
      }
    }
  }
}

bool InputColor(const MObject& layered, float colour[3], int depth) {
  bool result = false;
  if (depth > kMaxLayerDepth) return result;
  MPlug inputs = MFnDependencyNode(layered).findPlug("inputs");
  for (unsigned i = 0; !inputs.isNull() && i < inputs.numElements(); ++i) {
    MPlug c = inputs[i].child(0);
    std::vector<MObject> sources = Sources(c);
    if (!sources.empty()) {
      for (const MObject& source : sources)
        if (source.apiType() == MFn::kLayeredTexture) InputColor(source, colour, depth + 1);
    } else {
      // Each unconnected input overwrites the colour, so with a red input followed by a blue one
      // the caller gets blue.
      for (unsigned k = 0; k < 3; ++k) c.child(k).getValue(colour[k]);
      result = true;
    }
  }
  return result;
}

// The texture kind of one side of a condition node.
void ConditionSide(const MObject& condition, const char* attribute, int& kind, MObject& texture) {
  // Neither output is touched when no texture is found, and the last matching source wins when
  // there are several.
  for (const MObject& source : Sources(MFnDependencyNode(condition).findPlug(attribute))) {
    if (IsFileTexture2d(source)) {
      texture = source;
      kind = kMthFileTexture;
    } else if (source.hasFn(MFn::kLayeredTexture)) {
      texture = source;
      kind = kMthLayeredTexture;
    }
  }
}

// Leaves out as it was when the attribute is missing or is not a compound of two or more children,
// so callers load their defaults first.
void ReadPair(const MFnDependencyNode& fn, const char* attribute, float out[2]) {
  MStatus found;
  MPlug plug = fn.findPlug(attribute, &found);
  if (!found || !plug.isCompound() || plug.numChildren() <= 1) return;
  plug.child(0).getValue(out[0]);
  plug.child(1).getValue(out[1]);
}

// Like ReadPair, skips the read when the attribute is missing, so the caller's value stays.
template <class T>
void ReadValue(const MFnDependencyNode& fn, const char* attribute, T& out) {
  MStatus found;
  MPlug plug = fn.findPlug(attribute, &found);
  if (found) plug.getValue(out);
}

// The node the mesh's UV set names feed: its uvChooser.
MObject MeshChooser(const MFnDependencyNode& mesh) {
  MStatus found;
  MPlug name = mesh.findPlug("uvSetName", &found);
  MPlugArray destinations;
  // The flags false and true ask for the plugs this one feeds, not for the plug that feeds it.
  if (found && name.connectedTo(destinations, false, true) && destinations.length() > 0)
    return destinations[0].node();
  // The names are children of the uvSet array: the first connected one.
  MPlug sets = mesh.findPlug("uvSet", &found);
  for (unsigned i = 0; found && sets.isArray() && i < sets.numElements(); ++i) {
    MPlug element = sets[i].child(0);
    if (element.connectedTo(destinations, false, true) && destinations.length() > 0) return destinations[0].node();
  }
  // A null node equals no real chooser, so ChooserNames then takes no names from a chooser with
  // connected elements.
  return MObject();
}

bool HasConnectedElements(const MPlug& array) {
  // The index is physical, from 0 to numElements() - 1, so gaps in a sparse array's logical
  // indices do not matter.
  for (unsigned i = 0; !array.isNull() && i < array.numElements(); ++i)
    if (array[i].isConnected()) return true;
  return false;
}

// The chooser's names of the UV sets that come from the mesh's chooser
// itself; the default name when the chooser has no connected element.
void ChooserNames(const MObject& chooser, const MObject& meshChooser, MStringArray& names, const MString& fallback,
                  bool& added) {
  // The flag records that a name was offered, even if it was already in the list.
  auto add = [&](const MString& text) {
    mthAppendUniqueString(text, names);
    added = true;
  };
  MPlug sets = MFnDependencyNode(chooser).findPlug("uvSets");
  // A node without a uvSets attribute gives a null plug and so also ends with the default name.
  if (sets.isNull() || !HasConnectedElements(sets)) {
    add(fallback);
    return;
  }
  for (unsigned i = 0; i < sets.numElements(); ++i) {
    MPlug element = sets[i];
    // A chooser that serves another mesh contributes nothing, since its set names do not belong to
    // this mesh. The caller covers that case with its textured flag.
    if (chooser != meshChooser) continue;
    MString text;
    if (element.getValue(text) && text.length() > 0) add(text);
  }
}

// The last source node of the plug, or null.
MObject LastSource(const MPlug& plug) {
  // Takes the last source, where mthGetMaterialUVSets takes the first for the plugs it reads
  // directly.
  std::vector<MObject> sources = Sources(plug);
  return sources.empty() ? MObject() : sources.back();
}

}  // namespace

int mthCountMaterials() {
  std::string command = "ls";
  // Repeated -type flags make one ls call list nodes of any of these types. A failed command
  // counts as 0 materials.
  for (const char* type : {"lambert", "phong", "phongE", "blinn", "anisotropic", "hlslShader", "cgfxShader"})
    command += std::string(" -type ") + type;
  MStringArray names;
  if (!mdt::MelStrings(command, &names)) return 0;
  return static_cast<int>(names.length());
}

// Appends to shaders without clearing it, so a caller can collect over several groups and still
// list a shared shader once. The function ends at the first shader already listed.
void mthAddShadingGroupShader(const MObject& group, MObjectArray& shaders) {
  for (const MObject& source : Sources(MFnDependencyNode(group).findPlug("surfaceShader"))) {
    for (unsigned i = 0; i < shaders.length(); ++i)
      if (shaders[i] == source) return;
    shaders.append(source);
  }
}

int mthGetAttrTexture(const char* attribute, const MObject& material, MObject& texture) {
  // Cleared before the first return, so an early exit never leaves the caller with a texture from
  // a previous query.
  texture = MObject::kNullObj;
  if (!attribute || IsHardwareShader(material)) return kMthNoTexture;
  // The exact type matters: phong and blinn also support the lambert function set but do have
  // these attributes, so a hasFn test would wrongly shut them out.
  if (material.apiType() == MFn::kLambert) {
    for (const char* none : {"specular", "cosinePower", "reflectivity", "reflectedColor"})
      if (std::strcmp(attribute, none) == 0) return kMthNoTexture;
  }
  int result = kMthNoTexture;
  for (const MObject& source : Sources(MFnDependencyNode(material).findPlug(attribute))) {
    if (IsFileTexture2d(source)) {
      texture = source;
      return kMthFileTexture;
    }
    if (source.hasFn(MFn::kLayeredTexture)) {
      texture = source;
      return kMthLayeredTexture;
    }
    // A bump node is looked through: the reported texture is the one on its bumpValue, not the
    // bump node. Other nodes on bumpValue are ignored, and the search ends here either way.
    if (source.hasFn(MFn::kBump)) {
      for (const MObject& value : Sources(MFnDependencyNode(source).findPlug("bumpValue"))) {
        if (IsFileTexture2d(value) || value.hasFn(MFn::kLayeredTexture)) {
          texture = value;
          return IsFileTexture2d(value) ? kMthFileTexture : kMthLayeredTexture;
        }
      }
      return result;
    }
    if (!source.hasFn(MFn::kCondition)) {
      if (source.hasFn(MFn::kEnvCube)) {
        texture = source;
        // Only provisional: the loop goes on, and a file, layered texture or condition among later
        // sources replaces the cube.
        result = kMthEnvCube;
      }
      continue;
    }
    // The condition node itself is handed back; mthGetConditionTextures finds the textures on its
    // two sides.
    texture = source;
    return kMthCondition;
  }
  return result;
}

// Appends to files without clearing it, so pass an empty array when the entries must line up with
// mthGetLayeredTextureInputs.
void mthGetLayeredFileTextures(const MObject& layered, MObjectArray& files) { LayeredFiles(layered, files, 0); }

void mthGetLayeredTextureInputs(const MObject& layered, MthLayerInputs& inputs) { LayerInputs(layered, inputs, 0); }

void mthGetConditionTextures(const MObject& condition, int& trueKind, MObject& trueTexture, int& falseKind,
                             MObject& falseTexture) {
  // Only the textures are reset. A kind is written just when its side has a texture, so the caller
  // sets both kinds beforehand.
  trueTexture = MObject::kNullObj;
  falseTexture = MObject::kNullObj;
  ConditionSide(condition, "colorIfTrue", trueKind, trueTexture);
  ConditionSide(condition, "colorIfFalse", falseKind, falseTexture);
}

float mthGetConditionColor(int component, const MObject& condition) {
  static constexpr const char* kNames[] = {"colorIfFalseR", "colorIfFalseG", "colorIfFalseB",
                                           "colorIfTrueR",  "colorIfTrueG",  "colorIfTrueB"};
  // 0 to 2 are the false colour's R, G and B and 3 to 5 the true colour's, so 4 reads
  // colorIfTrueG. Any other component gives 0, as does a failed read.
  if (component < 0 || component > 5) return 0;
  MStatus found;
  MPlug plug = MFnDependencyNode(condition).findPlug(kNames[component], &found);
  double value = 0;
  if (!found || !plug.getValue(value)) return 0;
  return static_cast<float>(value);
}

float mthGetShaderChannel(int code, const MObject& shader) {
  MFnLambertShader lambert(shader);
  switch (code) {
    case 10: return lambert.transparency().r;
    case 11: return lambert.transparency().g;
    case 12: return lambert.transparency().b;
    // The colour is returned already scaled by the diffuse coefficient: red 0.8 with diffuse 0.5
    // gives 0.4. Code 23 returns the coefficient alone, so multiplying by it again would darken
    // the result twice.
    case 14: return lambert.color().r * lambert.diffuseCoeff();
    case 15: return lambert.color().g * lambert.diffuseCoeff();
    case 16: return lambert.color().b * lambert.diffuseCoeff();
    case 17: return lambert.ambientColor().r;
    case 18: return lambert.ambientColor().g;
    case 19: return lambert.ambientColor().b;
    // Specular colour is not part of the lambert function set, so these three codes go through
    // MFnReflectShader.
    case 20: return MFnReflectShader(shader).specularColor().r;
    case 21: return MFnReflectShader(shader).specularColor().g;
    case 22: return MFnReflectShader(shader).specularColor().b;
    case 23: return lambert.diffuseCoeff();
    case 24: return lambert.incandescence().r;
    case 25: return lambert.incandescence().g;
    case 26: return lambert.incandescence().b;
    default: return 0;
  }
}

void mthGetColorGain(const MObject& file, float gain[4]) {
  // A gain that is missing or cannot be read becomes 0, not a neutral 1, so the node should be a
  // file texture.
  gain[0] = FloatOf(file, "colorGainR", 0);
  gain[1] = FloatOf(file, "colorGainG", 0);
  gain[2] = FloatOf(file, "colorGainB", 0);
  gain[3] = FloatOf(file, "alphaGain", 0);
}

void mthGetColorOffset(const MObject& file, float offset[4]) {
  offset[0] = FloatOf(file, "colorOffsetR", 0);
  offset[1] = FloatOf(file, "colorOffsetG", 0);
  offset[2] = FloatOf(file, "colorOffsetB", 0);
  offset[3] = 1.0f;
}

bool mthGetLayeredInputColor(const MObject& layered, float colour[3]) { return InputColor(layered, colour, 0); }

void mthGetFileTextureInfo(const MObject& file, MthTextureFileInfo& info) {
  MFnDependencyNode fn(file);
  MStatus found;
  MPlug name = fn.findPlug("fileTextureName", &found);
  if (found) {
    // Emptied first, so a failed read does not leave the previous file's name.
    info.fileName.clear();
    name.getValue(info.fileName);
  }
  ReadPair(fn, "coverage", info.coverage);
  ReadPair(fn, "translateFrame", info.translateFrame);
  // ReadPair needs two adjacent floats, but U and V live in separate structs. The pair is loaded
  // with the current values, so writing it back changes nothing when the attribute is missing.
  float pair[2] = {info.repeatU.value, info.repeatV.value};
  ReadPair(fn, "repeatUV", pair);
  info.repeatU.value = pair[0];
  info.repeatV.value = pair[1];
  pair[0] = info.offsetU.value;
  pair[1] = info.offsetV.value;
  ReadPair(fn, "offset", pair);
  info.offsetU.value = pair[0];
  info.offsetV.value = pair[1];
  ReadPair(fn, "noiseUV", info.noiseUV);
  ReadValue(fn, "rotateFrame", info.rotateFrame);
  ReadValue(fn, "rotateUV", info.rotateUV);
  ReadValue(fn, "mirrorU", info.mirrorU);
  ReadValue(fn, "mirrorV", info.mirrorV);
  ReadValue(fn, "stagger", info.stagger);
  ReadValue(fn, "wrapU", info.wrapU);
  ReadValue(fn, "wrapV", info.wrapV);
  ReadValue(fn, "outSizeX", info.outSizeX);
  ReadValue(fn, "outSizeY", info.outSizeY);
  // The placement node is found through the connection into the file's offset. Without a
  // place2dTexture there, the animated flags and curves keep the caller's values.
  for (const MObject& source : Sources(fn.findPlug("offset"))) {
    if (!source.hasFn(MFn::kPlace2dTexture)) continue;
    MFnDependencyNode placement(source);
    const std::pair<const char*, MthAnimatedValue*> parts[] = {
        {"offsetU", &info.offsetU}, {"offsetV", &info.offsetV}, {"repeatU", &info.repeatU}, {"repeatV", &info.repeatV}};
    // Curves are looked up on the placement node because the file's own plugs are fed by that
    // node, not directly by a curve.
    for (const auto& [attribute, value] : parts) value->animated = mthGetPlugAnimCurve(placement.findPlug(attribute), value->curve);
  }
}

bool mthGetMaterialUVSets(const MObject& group, MStringArray& names, const MString& defaultName,
                          const MFnDependencyNode& mesh) {
  bool added = false;
  auto add = [&](const MString& text) {
    mthAppendUniqueString(text, names);
    added = true;
  };
  // Depends on the mesh alone, so it is found once and compared with the chooser of each texture
  // below.
  MObject meshChooser = MeshChooser(mesh);
  std::vector<MObject> shaders = Sources(MFnDependencyNode(group).findPlug("surfaceShader"));
  if (shaders.empty()) return false;
  // Only the first surface shader is examined; a group without one returns false and leaves names
  // alone.
  MFnDependencyNode material(shaders.front());
  bool textured = false;
  for (const char* attribute : {"color", "ambientColor", "specularColor", "incandescence", "transparency",
                                "cosinePower", "reflectivity", "reflectedColor", "normalCamera"}) {
    std::vector<MObject> sources = Sources(material.findPlug(attribute));
    if (sources.empty()) continue;
    MObject source = sources.front();
    // Replaces the bump node with whatever feeds its bumpValue, so the type tests below see the
    // texture. A bump with nothing connected adds no name.
    if (source.apiType() == MFn::kBump) {
      std::vector<MObject> value = Sources(MFnDependencyNode(source).findPlug("bumpValue"));
      if (value.empty()) continue;
      source = value.front();
    }
    if (source.apiType() == MFn::kLayeredTexture) {
      MPlug inputs = MFnDependencyNode(source).findPlug("inputs");
      for (unsigned i = 0; !inputs.isNull() && i < inputs.numElements(); ++i)
        for (const MObject& file : Sources(inputs[i].child(0))) {
          if (file.apiType() != MFn::kFileTexture) continue;
          // The chain runs backwards from the file: its uvCoord leads to the placement node, and
          // that node's uvCoord leads to the chooser. A chooser wired straight to the file is
          // handled as well.
          MObject coord = LastSource(MFnDependencyNode(file).findPlug("uvCoord"));
          if (coord.isNull()) continue;
          if (coord.apiType() == MFn::kPlace2dTexture) {
            MObject chooser = LastSource(MFnDependencyNode(coord).findPlug("uvCoord"));
            if (chooser.isNull()) {
              // A placement with no chooser behind it means the texture uses the default UV set.
              add(defaultName);
            } else if (chooser.apiType() == MFn::kUvChooser) {
              // Read as the chooser's own names for the mesh's chooser, as
              // the other roads read them.
              ChooserNames(chooser, meshChooser, names, defaultName, added);
              textured = true;
            } else {
              textured = true;
            }
          } else if (coord.apiType() == MFn::kUvChooser) {
            ChooserNames(coord, meshChooser, names, defaultName, added);
            textured = true;
          } else {
            textured = true;
          }
        }
    } else if (source.apiType() == MFn::kFileTexture) {
      std::vector<MObject> p = Sources(MFnDependencyNode(source).findPlug("uvCoord"));
      // No placement node at all, or one with nothing behind it, also means the default set.
      if (p.empty()) {
        add(defaultName);
        continue;
      }
      std::vector<MObject> q = Sources(MFnDependencyNode(p.front()).findPlug("uvCoord"));
      if (q.empty()) {
        add(defaultName);
        continue;
      }
      ChooserNames(q.front(), meshChooser, names, defaultName, added);
      textured = true;
    } else {
      // Any other node, such as a procedural texture, counts as using the default set.
      add(defaultName);
    }
  }
  // Covers textures whose chain gave no name, for example when the chooser belongs to another
  // mesh. It looks at the whole array, so names the caller already had in it suppress the default.
  if (textured && names.length() == 0) names.append(defaultName);
  return added;
}

// Returns the index of the first UV set linked to a file texture of that name: with sets map1 and
// uv2 and the texture linked to uv2, the result is 1. Failures and no match also return 0, so 0
// alone does not prove a link to the first set.
int mthGetUVSetTextures(int shapeID, const char* textureName) {
  MObject shape;
  if (!textureName || !DtShapeGetShapeNode(shapeID, shape)) return 0;
  MFnMesh mesh(shape);
  MStringArray sets;
  if (!mesh.getUVSetNames(sets)) return 0;
  for (unsigned i = 0; i < sets.length(); ++i) {
    MObjectArray textures;
    mesh.getAssociatedUVSetTextures(sets[i], textures);
    for (unsigned k = 0; k < textures.length(); ++k)
      if (textures[k].apiType() == MFn::kFileTexture && mthGetNodeName(textures[k]) == textureName)
        return static_cast<int>(i);
  }
  return 0;
}

bool mthIsBumpOnUVSet(const MFnMesh& mesh, const MString& uvSet, const MObject& material) {
  MObjectArray linked;
  mesh.getAssociatedUVSetTextures(uvSet, linked);
  // Compares nodes, not names, so two textures with similar names are not confused.
  auto isLinked = [&](const MObject& texture) {
    for (unsigned i = 0; i < linked.length(); ++i)
      if (linked[i] == texture) return true;
    return false;
  };
  MObject bump;
  // mthGetAttrTexture looks through the bump node, so bump receives the texture behind it and can
  // be compared with the linked ones directly.
  int kind = mthGetAttrTexture("normalCamera", material, bump);
  if (kind == kMthFileTexture) return isLinked(bump);
  if (kind == kMthLayeredTexture) {
    MObjectArray files;
    // One linked file among the layers is enough for a yes.
    mthGetLayeredFileTextures(bump, files);
    for (unsigned i = 0; i < files.length(); ++i)
      if (isLinked(files[i])) return true;
  }
  // Environment cubes, condition nodes and a missing bump all end here as not linked.
  return false;
}
