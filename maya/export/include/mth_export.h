// The Maya scene export: one run turns the open scene (through the scene
// layer, which the caller has built) into a generation-2 scene, hands it to
// the converter linked into the plug-in and gives the Maya scene back as it
// was. The scene is written through the common scene interface alone; the
// program that links this library picks the scene library generation.
// Host main thread only; one export at a time.
#pragma once

#include <kxr_records.h>
#include <zqr_common.h>

#include <cstdint>
#include <string>

// Everything the export reads of the plug-in's options, in one record.
struct MthExportSettings {
  int shapeCount = 0;
  std::string exportDirectory;
  std::string exportBaseName;
  int exportWalkMode = 2;
  int exportTransformMode = 3;
  bool keepEmptyTransforms = true;
  float animStartFrame = 1;
  float animEndFrame = 1;
  float animFrameRate = 30;

  bool outputNullBone = false;
  bool outputModelMotion = false;
  bool outputCamera = false;
  bool outputLight = false;
  bool outputMaterialMotion = false;
  bool outputTexture = false;
  bool assignUniqueNodeName = false;
  bool outputCameraMotion = false;
  bool outputLightMotion = false;
  bool outputNodeHideMotion = false;
  bool outputMorphTargetList = false;
  bool outputMorphWtMotion = false;
  bool outputNodeUserDataMotion = false;
  int morphTargetSource = 0;
  int morphWtMotionKeyType = 1;
  int materialMotionKeyType = 1;
  // The DirectX Generation 2.0 plug-ins give texture animation the
  // material key type; the scene-file plug-ins have an option of its own.
  int textureMotionKeyType = 1;
  // Which channels material and texture motions key.
  bool materialMotionDiffuse = true, materialMotionAmbient = true, materialMotionSpecular = true,
       materialMotionTransparency = true, materialMotionEmissive = true;
  bool textureMotionUOffset = true, textureMotionVOffset = true, textureMotionRepeat = true,
       textureMotionPictureChange = true, textureMotionBlend = true;
  int nodeUserDataMotkeyType = 1;
  int nodeUserDataMotIntp = 0;
  int modelKeyType = 0;
  // Channel gates (translation, rotation, scale) of tree roots and of the rest.
  bool rootMotionType[3] = {true, true, true};
  bool childMotionType[3] = {true, true, true};
  // Groups whose components share one set of key times.
  bool mergeNodeKeys[3] = {false, false, false};
  int outputCameraInterpType = 0;
  int cameraMotTrnKeyType = 0;
  int cameraMotRotKeyType = 0;
  int cameraMotTgtKeyType = 0;
  int cameraMotUpTgtKeyType = 0;
  int outputLightInterpType = 0;
  bool siResetScaling[3] = {false, false, false};
  bool useTangentSpace = false;
  // The scene files' textures: reflectedColor stays kind 6, environment
  // and user maps are read on every channel, a normal input is a bump only
  // through an interpolating bump node, no environment cube is kept, the UV
  // member is the layer over the textured sets, only bumps keep a tangent
  // space, and an animated texture whose key type keys nothing still has
  // its empty animation.
  bool sceneFileTextures = false;
  // No option name sets it: shape keys also at the export range's ends
  // when the keys do not reach them.
  bool addRangeBoundKeys = false;

  bool batchExport = false;
  int saveOptionMode = 0;
  int entryCrtNo = 0;
  int entryNum = 0;
  int entryCmdType = 0;
  std::string entryName;
};

// The record from the option registry; the export directory is the
// writer's whole folder, never the option's cut copy.
void mthReadExportSettings(MthExportSettings* settings);

// Where the finished scene goes: the converter's entry, or a stand-in that
// looks at the scene (it may call the converter itself). The scene lives
// until the call returns.
using MthSceneHandOff = int (*)(ZQR_HANDLE scene, const KXRConvertOptions* options);
// Null: the converter.
void mthSetSceneHandOff(MthSceneHandOff handOff);

// One export with the registry's settings: 1 when the converter wrote the
// runtime data, 0 when the export failed or gave no verdict.
int mthExportScene();
// The same with the caller's settings.
int mthExportSceneWith(const MthExportSettings& settings);

// What the picture probe tells of an image: alpha kind 1 none, 2 one-bit,
// 3 graded, 0 unreadable; width and height where the probe reads them.
struct MthImageProbeResult {
  int alphaKind = 0;
  int width = 0;
  int height = 0;
};
using MthImageProbe = bool (*)(const char* path, MthImageProbeResult* out);
// The probe of this build; null: the texture library's image loader.
void mthSetImageProbe(MthImageProbe probe);
MthImageProbeResult mthProbeImageAlpha(const char* path);
// The builds for the 2011 and 2012 hosts also export those hosts' second
// curve shape kind (MFn::kBezierCurve); the others export NURBS curves only.
void mthSetExportBezierCurves(bool on);

// The x64 builds' probe: the image modules decode the picture (TGA, DDS,
// PIC, BMP and PNG only), the pixel service tells its alpha.
bool mthQuilletImageProbe(const char* path, MthImageProbeResult* out);
