// Queries of the host's shading networks for the scene export: the texture
// on a material attribute and its kind, layered textures, condition nodes,
// file texture values, UV set links, and which texture channels animation
// curves drive; with the naming of image-sequence frames and the lookup of
// a picture by file name in a scene object. They only read the scene.
#pragma once

#include <zqr_common.h>

#include <maya/graph.h>
#include <maya/mesh.h>
#include <mth_shell.h>

// Texture kinds of mthGetAttrTexture and mthGetConditionTextures.
enum MthTextureKind { kMthNoTexture = 0, kMthFileTexture = 1, kMthLayeredTexture = 2, kMthCondition = 3, kMthEnvCube = 4 };

// One entry per file texture among a layered texture's inputs, nested
// layered textures expanded in place.
struct MthLayerInputs {
  MFloatArray alphas;
  MIntArray visible;
  MIntArray alphaAnimated;
  // Scene blend codes.
  MIntArray blendModes;
  // 1 when something other than an animation curve drives the alpha.
  MIntArray alphaDriven;
  MObjectArray alphaCurves;
};

// A placement value a curve may drive.
struct MthAnimatedValue {
  bool animated = false;
  MObject curve;
  float value = 0;
};

// The values of a file texture; a field whose attribute the node lacks
// keeps what it held.
struct MthTextureFileInfo {
  MString fileName;
  float coverage[2] = {0, 0};
  float translateFrame[2] = {0, 0};
  float rotateFrame = 0;
  bool mirrorU = false, mirrorV = false, stagger = false, wrapU = false, wrapV = false;
  MthAnimatedValue repeatU, repeatV, offsetU, offsetV;
  float rotateUV = 0;
  float noiseUV[2] = {0, 0};
  int outSizeX = 0, outSizeY = 0;
};

// ---- Shader networks.

// The shader nodes of the scene ("ls" of every shader type).
int mthCountMaterials();
// Appends the group's "surfaceShader" sources the list lacks, up to the
// first one it holds.
void mthAddShadingGroupShader(const MObject& group, MObjectArray& shaders);
// The texture on the material's attribute and its kind (0 for none and for
// hardware shaders; a lambert has no specular, cosinePower, reflectivity
// or reflectedColor).
int mthGetAttrTexture(const char* attribute, const MObject& material, MObject& texture);
// Appends the file textures among the inputs, nested layers searched too.
void mthGetLayeredFileTextures(const MObject& layered, MObjectArray& files);
void mthGetLayeredTextureInputs(const MObject& layered, MthLayerInputs& inputs);
// Textures on the true and false colours; both start null, the kinds are
// only written when something is found.
void mthGetConditionTextures(const MObject& condition, int& trueKind, MObject& trueTexture, int& falseKind,
                             MObject& falseTexture);
// Component 0..2 the false colour's red..blue, 3..5 the true colour's.
float mthGetConditionColor(int component, const MObject& condition);
// 10..12 transparency, 14..16 colour times diffuse, 17..19 ambient,
// 20..22 specular, 23 diffuse, 24..26 incandescence; others 0.
float mthGetShaderChannel(int code, const MObject& shader);
// Red, green, blue gain and the alpha gain.
void mthGetColorGain(const MObject& file, float gain[4]);
// Red, green, blue offset and 1.
void mthGetColorOffset(const MObject& file, float offset[4]);
// True when an input at this level has an unconnected colour, which is
// then the colour; the last input read decides.
bool mthGetLayeredInputColor(const MObject& layered, float colour[3]);
void mthGetFileTextureInfo(const MObject& file, MthTextureFileInfo& info);
// The UV sets the textures of the group's material use (the default name
// for textures without their own); true when a name was added.
bool mthGetMaterialUVSets(const MObject& group, MStringArray& names, const MString& defaultName,
                          const MFnDependencyNode& mesh);
// The index of the first UV set of the shape's mesh a file texture of this
// name is linked to; 0 when none is.
int mthGetUVSetTextures(int shapeID, const char* textureName);
bool mthIsBumpOnUVSet(const MFnMesh& mesh, const MString& uvSet, const MObject& material);

// ---- Texture animation.

// Per channel (red, green, blue): 1 for an animation curve, 0 for another
// source, untouched when unconnected; true when a curve was found.
bool mthIsColorGainAnimated(const MObject& file, unsigned char flags[3]);
bool mthIsAlphaGainAnimated(const MObject& file);
// `side` set: the false colour, else the true colour.
bool mthIsConditionColorAnimated(const MObject& condition, unsigned char flags[3], bool side);
bool mthHasLayeredInputConnection(const MObject& layered, unsigned char flags[3]);
bool mthGetLayeredInputColorCurve(const MObject& layered, int channel, MObject& curve);
// Channel 0..2 colour gain, 3 alpha gain, any other the red gain.
bool mthGetColorGainCurve(const MObject& file, int channel, MObject& curve);
bool mthGetConditionColorCurve(const MObject& condition, int channel, MObject& curve, bool side);
MObject mthGetFrameExtensionCurve(const MObject& file);
// The file name of one frame: "wood.001.tga" at 12 gives "wood.012.tga".
MString mthMakeSequenceFileName(int frame, const char* name, char separator);
// The index of the object's first picture with this file name; -1 for none.
int mthFindPicture(ZQR_HANDLE* object, const char* name);
