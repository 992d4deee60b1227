// The export run: settings, preparation, the scene and its Objects, the
// release of the per-export records.
#include "exporter.h"

#include <kxnametag.h>
#include <mdt.h>
#include <mld_options.h>
#include <mth_plugin.h>
#include <mth_shell.h>

#include <maya/global.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

uint32_t Id(const char* name) {
  for (int i = 0; i < mldOptionTableSize; ++i)
    if (std::strcmp(mldOptionTable[i].name, name) == 0) return mldOptionTable[i].id;
  return 0xFFFFFFFF;
}

bool Bool(const char* name) { return mldGetBoolOpt(Id(name)); }
int Int(const char* name) { return mldGetIntOpt(Id(name)); }

const char kDeveloperName[] = "KX Tools Development";

}  // namespace

void mthReadExportSettings(MthExportSettings* s) {
  s->shapeCount = mldGetIntOpt(0x0000);
  s->exportDirectory = mthGetExportFolder();
  const char* base = mldGetStrOpt(0x0207);
  s->exportBaseName = base ? base : "";
  s->exportWalkMode = mldGetIntOpt(0x0300);
  s->exportTransformMode = mldGetIntOpt(0x0301);
  s->keepEmptyTransforms = mldGetBoolOpt(0x0304);
  s->animStartFrame = mldGetFloatOpt(0x0305);
  s->animEndFrame = mldGetFloatOpt(0x0306);
  s->animFrameRate = mldGetFloatOpt(0x0307);
  s->outputNullBone = Bool("outputNullBone");
  s->outputModelMotion = Bool("outputModelMotion");
  s->outputCamera = Bool("outputCamera");
  s->outputLight = Bool("outputLight");
  s->outputMaterialMotion = Bool("outputMaterialMotion");
  s->outputTexture = mldGetBoolOpt(0x2800);
  s->assignUniqueNodeName = Bool("assignUniqueNodeName");
  s->outputCameraMotion = mldGetBoolOpt(0x2200);
  s->outputLightMotion = mldGetBoolOpt(0x2400);
  s->outputNodeHideMotion = Bool("outputNodeHideMotion");
  s->outputMorphTargetList = Bool("outputMorphTargetList");
  s->outputMorphWtMotion = Bool("outputMorphWtMotion");
  s->outputNodeUserDataMotion = Bool("outputNodeUserDataMotion");
  s->morphTargetSource = Int("morphTargetSource");
  s->morphWtMotionKeyType = Int("morphWtMotionKeyType");
  s->materialMotionKeyType = Int("materialMotionKeyType");
  s->nodeUserDataMotkeyType = Int("nodeUserDataMotkeyType");
  s->nodeUserDataMotIntp = Int("nodeUserDataMotIntp");
  s->modelKeyType = Int("modelKeyType");
  const char* roots[3] = {"rootMotionTypeTranslate", "rootMotionTypeRotate", "rootMotionTypeScale"};
  const char* children[3] = {"childMotionTypeTranslate", "childMotionTypeRotate", "childMotionTypeScale"};
  for (int g = 0; g < 3; ++g) {
    s->rootMotionType[g] = Bool(roots[g]);
    s->childMotionType[g] = Bool(children[g]);
  }
  s->mergeNodeKeys[0] = Int("nodeMotTrnKeyType") == 1;
  s->mergeNodeKeys[1] = Int("nodeMotRotKeyType") != 0;
  s->mergeNodeKeys[2] = Int("nodeMotSclKeyType") == 1;
  s->outputCameraInterpType = Int("outputCameraInterpType");
  s->cameraMotTrnKeyType = Int("cameraMotTrnKeyType");
  s->cameraMotRotKeyType = Int("cameraMotRotKeyType");
  s->cameraMotTgtKeyType = Int("cameraMotTgtKeyType");
  s->cameraMotUpTgtKeyType = Int("cameraMotUpTgtKeyType");
  s->outputLightInterpType = Int("outputLightInterpType");
  s->siResetScaling[0] = Bool("siResetScalingX");
  s->siResetScaling[1] = Bool("siResetScalingY");
  s->siResetScaling[2] = Bool("siResetScalingZ");
  s->useTangentSpace = Bool("useTangentSpace");
  s->batchExport = Bool("batchExport");
  s->saveOptionMode = Int("saveOptionMode");
  s->entryCrtNo = Int("entryCrtNo");
  s->entryNum = Int("entryNum");
  s->entryCmdType = Int("entryCmdType");
  const char* entry = mldGetStrOpt(Id("entryName"));
  s->entryName = entry ? entry : "";
}

const char* mthTranslatorName() { return mthGetProduct().product ? mthGetProduct().product : ""; }

void mthPrintAndLog(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  mthPrintf("%s", text);
  mthLogPrintf("%s\n", text);
}

MthExportZQR::MthExportZQR(const MthExportSettings& settings) : settings_(settings) {}

MthExportZQR::~MthExportZQR() = default;

bool MthExportZQR::Run() {
  Prepare();
  zqSysInitSystem();
  kxSetNameAttrPrefix("Kn");
  kxRegisterNodeNameAttrs();
  kxRegisterObjectNameAttrs();
  kxRegisterSmNameAttr();
  mthClearConvertError();
  const MthExportSettings& s = settings_;
  bool animated = jointCount != 0 || ikHandleCount != 0 || effectorCount != 0 || s.outputNullBone ||
                  s.outputModelMotion || s.outputCamera || s.outputMaterialMotion || s.outputTexture ||
                  s.assignUniqueNodeName || s.outputCameraMotion || s.outputNodeHideMotion ||
                  s.outputMorphTargetList || s.outputMorphWtMotion;
  if (animated)
    BuildNodesAnimated();
  else
    BuildNodesStatic();
  BuildScene();
  bool succeeded = false;
  if (mthGetConvertError() != 0) {
    mthPrintf("\n%s :\t<<<<<  Export is failed.      >>>>>", mthTranslatorName());
    mthLogPrintf("\n%s :\t<<<<<  Export is failed.      >>>>>\n", mthTranslatorName());
  } else {
    succeeded = ConvertAndWrite(s.exportDirectory);
  }
  if (mthProgressGet() <= 30000) mthProgressSet(30000);
  mthProgressEnd();
  zqSysExitSystem();
  DtSceneFree();
  ReleaseNodeData();
  return succeeded;
}

void MthExportZQR::Prepare() {
  sceneSlot.Clear();
  objectSlot.Clear();
  prevObjectSlot.Clear();
  objectCount = nodeSerial = modelCount = instanceCount = boneCount = cameraCount = lightCount = curveCount = 0;
  constraintCount = nodeCursor = jointCursor = 0;
  firstObject = true;
  sceneRebuildNeeded = bindPoseApplied = false;
  nodeCount = settings_.shapeCount;
  jointCount = DtJointGetCount();
  ikHandleCount = DtIkHandleGetCount();
  effectorCount = DtEffectorGetCount();
  constraintCount = DtConstraintGetCount();
  locatorCount = DtLocatorGetCount();
  groupCount = DtGroupNodeGetCount();
  constraints.assign(static_cast<size_t>(std::max(constraintCount, 0)), MthConstraintEntry{});
  size_t jointRecords = static_cast<size_t>(std::max(jointCount, 0));
  if (settings_.outputNullBone)
    jointRecords += static_cast<size_t>(std::max(locatorCount, 0) + std::max(groupCount, 0));
  joints.clear();
  joints.resize(jointRecords);
  ikHandles.clear();
  ikHandles.resize(static_cast<size_t>(std::max(ikHandleCount, 0)));
  effectors.clear();
  effectors.reserve(static_cast<size_t>(std::max(effectorCount, 0)));
  nodes.clear();
  nodes.resize(static_cast<size_t>(std::max(nodeCount, 0)));
}

void MthExportZQR::BuildScene() {
  int loaded = 0;
  for (const char* plugin : {"hlslShader", "cgfxShader"}) {
    loaded = 0;
    MGlobal::executeCommand(MString("pluginInfo -query -loaded ") + plugin, loaded, false, false);
    if (loaded == 0) MGlobal::executeCommand(MString("loadPlugin ") + plugin, false, false);
  }
  ZQR_HANDLE* scene = sceneSlot.ref;
  zqCreateHandle(scene, 1, ZQM_SCENE);
  zqSetString(scene, 0, ZQM_DEVELOPERNAME, kDeveloperName);
  zqSetString(scene, 0, ZQM_TOOLNAME, "MAYA");
  zqSetString(scene, 0, ZQM_TOOLVERSION, MGlobal::mayaVersion().asChar());
  zqSetString(scene, 0, ZQM_NAME, settings_.exportBaseName.c_str());
  BuildObjects();
  zqSetValueSint32(scene, 0, ZQM_CAMERA, cameraCount);
  zqSetValueSint32(scene, 0, ZQM_LIGHT, lightCount);
  ZQR_HANDLE control{};
  zqCreateHandle(&control, 1, ZQM_ANIMCONTROL);
  zqSetValueFloat(&control, 0, ZQM_STARTFRAME, settings_.animStartFrame);
  zqSetValueFloat(&control, 0, ZQM_ENDFRAME, settings_.animEndFrame);
  zqSetValueFloat(&control, 0, ZQM_FRAMERATE, settings_.animFrameRate);
  zqSetHandle(scene, 0, ZQM_ANIMCONTROL, &control);
  zqSetValueSint32(scene, 0, ZQM_COORDINATESTYPE, 0);
  const float base[3] = {0, 0, 0};
  zqSetFloatX(scene, 0, ZQM_COORDINATESBASE, base);
}

void MthExportZQR::BuildObjects() {
  objectCount = 0;
  firstObject = true;
  meshObjects.clear();
  for (nodeCursor = 0; nodeCursor < nodeCount; ++nodeCursor) {
    nodeSerial = modelCount = instanceCount = boneCount = cameraCount = lightCount = 0;
    materials.clear();
    clusters.clear();
    materialByName.clear();
    clusterByKey.clear();
    pictures.clear();
    pictureByPath.clear();
    frameCount = static_cast<int>(std::trunc(settings_.animEndFrame - settings_.animStartFrame)) + 1;
    if (nodes[static_cast<size_t>(nodeCursor)].skipTree) continue;
    BuildNodeTree(nodeCursor, true, 0, nullptr, nullptr);
    ZQR_HANDLE* object = objectSlot.ref;
    zqSetValueSint32(object, 0, ZQM_MODEL, modelCount);
    zqSetValueSint32(object, 0, ZQM_INSTMDL, instanceCount);
    zqSetValueSint32(object, 0, ZQM_BONE, boneCount);
    zqSetValueSint32(object, 0, ZQM_CAMERA, cameraCount);
    zqSetValueSint32(object, 0, ZQM_LIGHT, lightCount);
    zqSetValueSint32(object, 0, ZQM_FRAME, frameCount);
    BuildPictures(object);
    BuildMaterialClusters(object);
    BuildMaterials(object);
  }
  if (mthProgressGet() <= 22000) mthProgressSet(22000);
  RestoreJointPoses();
  RestoreIkHandles();
  RestoreConstraintStates();
  const MthExportSettings& s = settings_;
  if (s.outputModelMotion || s.outputCameraMotion || s.outputLightMotion || s.outputNodeHideMotion)
    BuildNodeMotions();
  BuildModelMotions();
  BuildCameraMotions();
  BuildLightMotions();
  BuildUserDataKeys();
}

void MthExportZQR::ReleaseNodeData() {
  RestoreIkHandles();
  RestoreAllBlendShapeWeights();
  constraints.clear();
  joints.clear();
  ikHandles.clear();
  effectors.clear();
  nodes.clear();
}

void MthExportZQR::RebuildSceneLayer() {
  DtSceneFree();
  mthBuildSceneLayer();
}

namespace {

MthSceneHandOff g_handOff = nullptr;

}  // namespace

void mthSetSceneHandOff(MthSceneHandOff handOff) { g_handOff = handOff; }

int mthCallSceneHandOff(ZQR_HANDLE scene, const KXRConvertOptions* options) {
  return g_handOff ? g_handOff(scene, options) : zqcConvertScene(scene, options);
}

int mthExportSceneWith(const MthExportSettings& settings) {
  auto exporter = std::make_unique<MthExportZQR>(settings);
  return exporter->Run() ? 1 : 0;
}

int mthExportScene() {
  MthExportSettings settings;
  mthReadExportSettings(&settings);
  return mthExportSceneWith(settings);
}
