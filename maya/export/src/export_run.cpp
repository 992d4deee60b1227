// The export run: preparation, the scene and its Objects, the
// release of the per-export records.
#include "exporter.h"

#include <kxnametag.h>
#include <mdt.h>
#include <mth_shell.h>

#include <maya/global.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

const char kDeveloperName[] = "KX Tools Development";

const char* g_translatorName = "";
void (*g_rebuildSceneLayer)() = nullptr;

}  // namespace

void mthSetExportHost(const char* translatorName, void (*rebuildSceneLayer)()) {
  g_translatorName = translatorName ? translatorName : "";
  g_rebuildSceneLayer = rebuildSceneLayer;
}

const char* mthTranslatorName() { return g_translatorName; }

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

void MthExportZQR::Prepare() {
  sceneSlot.Clear();
  objectSlot.Clear();
  prevObjectSlot.Clear();
  objectCount = nodeSerial = modelCount = instanceCount = boneCount = cameraCount = lightCount = curveCount = 0;
  constraintCount = nodeCursor = jointCursor = 0;
  firstObject = true;
  sceneRebuildNeeded = bindPoseApplied = bindPoseMoved = false;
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
  pictureCapacity = CountScenePictures();
  pictures.reserve(static_cast<size_t>(pictureCapacity));
  pictureByPath.reserve(static_cast<size_t>(pictureCapacity));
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
  if (g_rebuildSceneLayer) g_rebuildSceneLayer();
}

