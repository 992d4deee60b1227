// The option commands of the option script: mthLoadKxrDXG2 publishes the
// current entry of a .kxr file as "name=value" texts, mthSaveKxrDXG2 takes
// such texts and stores them into an entry.
#include <mth_plugin.h>

#include <mld_options.h>
#include <mth_shell.h>

#include "convert_record.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The options the load command publishes, in their order.
const char* const kPublished[] = {
    "outputDirName", "outputFileType", "outputLogFile", "globalScale", "addSceneName", "outputLogFile",
    "floatValueComment", "outputNodeNameList", "separateNodeNameListFile", "nodeNameListSortType",
    "outputMatNameList", "separateMatNameListFile", "matNameListSortType", "outputEffectListFile",
    "separateEffectListFile", "outputMorphNameList", "separateMorphTgtNameListFile", "morphNameListSortType",
    "sortSiblingNode", "sortSiblingNodeType", "assignUniqueNodeName", "outputNullBone", "siResetScalingX",
    "siResetScalingY", "siResetScalingZ", "useUserFps", "userFps", "resetStartFrame", "useTangentSpace",
    "outputModel", "assignMatrixPallet", "duplicateDblSidePoly", "optimizeTerminalNode", "vtxAlphaBoundary",
    "vtxMinWtValue", "vtxMaxBoneCount", "outputVtxColor", "pliableMesh", "vtxColLighting", "vtxNrmFormat",
    "vtxUvFormat", "weightFormat", "tangentFormat", "binomalFormat", "stripSearchMode", "stripNumCost",
    "stripVertexNumCost", "localCoordinateVertex", "commonKeepVertexIndex", "vertexFormat",
    "commonVtxUnitePosNrmIdx", "commonVtxUniteVertexList", "vtxPosEpsilon", "vtxNrmEpsilon", "vtxColEpsilon",
    "vtxUvEpsilon", "vtxWtEpsilon", "mergeMaterialByProperty", "useSpecular", "chgDiffColForTex", "chgDiffColor",
    "chgAmbientColor", "chgAmbientColorValue", "matTransparency", "alphaCompRefT", "alphaCompRefP",
    "outputTexture", "mipmapOn", "forceTextureConvert", "texFilterModeMag", "texFilterModeMin",
    "separateTexFileList", "pixelFormat_O", "pixelFormat_T", "pixelFormat_P", "opacMapPixelFormat",
    "addMapPixelFormat", "mulMapPixelFormat", "specMapPixelFormat", "shinMapPixelFormat", "dualParaMapPixelFormat",
    "envMskMapPixelFormat", "tanNrmMapPixelFormat", "objNrmMapPixelFormat", "compressNrmMapPixelFormat",
    "user1MapPixelFormat", "user2MapPixelFormat", "user3MapPixelFormat", "user4MapPixelFormat",
    "user5MapPixelFormat", "user6MapPixelFormat", "user7MapPixelFormat", "user8MapPixelFormat", "outputCamera",
    "outputLight", "outputModelMotion", "modelKeyType", "optimize", "rootMotionTypeTranslate",
    "rootMotionTypeRotate", "rootMotionTypeScale", "childMotionTypeTranslate", "childMotionTypeRotate",
    "childMotionTypeScale", "motionRepeatType", "nodeMotionAngle", "nodeMotSclKeyType", "nodeMotSclEpsilon",
    "nodeMotTrnKeyType", "nodeMotTrnEpsilon", "nodeMotSclKeyType", "nodeMotRotEpsilon", "nodeMotRotKeyType",
    "nodeMotQuatEpsilon", "outputMotBaseInfo", "loadMotBaseInfo", "motBaseInfoFilename", "extractDiffMotion",
    "outputNodeHideMotion", "separateNodeHideMotion", "nodeMotRotEpsilon1", "nodeMotRotEpsilon2",
    "nodeMotRotEpsilon3", "nodeMotRotEpsilon4", "nodeMotQuatEpsilon1", "nodeMotQuatEpsilon2", "nodeMotQuatEpsilon3",
    "nodeMotQuatEpsilon4", "outputMorphWtMotion", "morphWtMotionKeyType", "morphWtMotOptimize",
    "morphWtMotEpsilon", "morphTargetSource", "outputMorphTargetList", "separateMorphTargetList",
    "morphVtxPosition", "morphTgtVtxPosEpsilon", "morphVtxNormal", "morphVtxPosFormat", "morphVtxNrmFormat",
    "morphTgtVtxNorEpsilon", "morphVtxColor", "morphTgtVtxColEpsilon", "morphVtxUV", "morphTgtVtxUVEpsilon",
    "shapeVtxPosition", "shapeVtxNormal", "shapeVtxColor", "shapeVtxUV", "outputMaterialMotion",
    "materialMotOptimize", "materialMotionKeyType", "materialMotDiffuseKeyType", "materialMotSpecularKeyType",
    "materialMotAmbientKeyType", "materialMotOffsetUvKeyType", "materialMotDiffuseEpsilon",
    "materialMotAlphaEpsilon", "materialMotSpecularEpsilon", "materialMotAmbientEpsilon",
    "materialMotTexBlendEpsilon", "materialMotOffsetUvEpsilon", "cameraFileType", "outputCameraInterpType",
    "cameraMotOptimize", "cameraMotionRotAngle", "cameraMotTrnEpsilon", "cameraMotTrnKeyType",
    "cameraMotRotEpsilon", "cameraMotRotKeyType", "cameraMotQuatEpsilon", "cameraMotTgtEpsilon",
    "cameraMotTgtKeyType", "cameraMotUpTgtEpsilon", "cameraMotUpTgtKeyType", "cameraMotionRollAngle",
    "cameraMotRollEpsilon", "cameraMotFovyEpsilon", "outputLightInterpType", "lightFileType", "lightMotOptimize",
    "lightMotionRotAngle", "lightMotTrnKeyType", "lightMotTrnEpsilon", "lightMotRotKeyType", "lightMotRotEpsilon",
    "lightMotQuatEpsilon", "lightMotColorKeyType", "lightMotColorEpsilon", "lightMotIntensityEpsilon",
    "lightMotFalloffEndEpsilon", "lightMotInnerAngleEpsilon", "lightMotOuterAngleEpsilon",
    "outputNodeUserDataMotion", "separateNodeUserDataMotion", "nodeUserDataMotkeyType", "nodeUserDataMotIntp",
};

const MldOptionRow* RowOf(const char* option) {
  for (int i = 0; i < mldOptionTableSize; ++i)
    if (std::strcmp(mldOptionTable[i].name, option) == 0) return &mldOptionTable[i];
  return nullptr;
}

bool IsMotionType(uint32_t id) { return id >= 0x4002 && id <= 0x4007; }

bool IsEnumPublished(const char* option) {
  if (std::strcmp(option, "vtxNrmFormat") == 0 || std::strcmp(option, "vtxUvFormat") == 0) return true;
  for (const char* pixel : kMldPixelFormatOptions)
    if (std::strcmp(pixel, option) == 0) return true;
  return false;
}

std::string Item(const char* name, const char* format, ...) __attribute__((format(printf, 2, 3)));
std::string Item(const char* name, const char* format, ...) {
  char value[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(value, sizeof value, format, args);
  va_end(args);
  return std::string(name) + "=" + value;
}

// One "name=value" item of the record, or none (an enumeration value
// without a name).
bool Publish(const KXRConvertOptions& record, const char* option, std::string* item) {
  const MldOptionRow* row = RowOf(option);
  if (!row) return false;
  const char* name = mldGetOptName(row->id);
  if (IsMotionType(row->id)) {
    *item = Item(name, "%d", mldGetBoolOpt(row->id) ? 1 : 0);
    return true;
  }
  const KXRChunkType* type = kxrGetDirectXG20ConvertOptionsType();
  const KXRField* field = kxrFindField(type, mldFieldOfOption(option));
  if (!field) return false;
  if (row->id == 0x0201) {
    const char* folder = mldReadFieldText(&record, field);
    *item = Item(name, "%s", std::strcmp(folder, ".") == 0 ? mthGetWorkspacePath().asChar() : folder);
    return true;
  }
  if (IsEnumPublished(option)) {
    if (field->type != KXR_FIELD_ENUM) return false;
    int32_t value = mldReadFieldInt(&record, field);
    for (int32_t i = 0; i < field->enumCount; ++i)
      if (field->enumItems[i].value == value) {
        *item = Item(name, "%s", field->enumItems[i].name);
        return true;
      }
    return false;
  }
  switch (row->type) {
    case kMldString: *item = Item(name, "%s", mldReadFieldText(&record, field)); return true;
    case kMldFloat: *item = Item(name, "%.6f", static_cast<double>(mldReadFieldFloat(&record, field))); return true;
    default: break;
  }
  int32_t value = mldReadFieldInt(&record, field);
  if (row->id == 0x3806 && value > 8) value -= 3;
  if (row->id == 0x6002 && value == 0) value = 2;
  *item = Item(name, "%d", value);
  return true;
}

void SetFromItems(const MString& text) {
  MStringArray items;
  text.split(';', items);
  for (unsigned i = 0; i < items.length(); ++i) {
    MStringArray pair;
    items[i].split('=', pair);
    if (pair.length() == 0) continue;
    // A name alone sets the option from an empty text.
    mldSetOptByName(pair[0], pair.length() > 1 ? pair[1] : MString());
  }
}

}  // namespace

MStatus mthLoadKxrDXG2::doIt(const MArgList& args) {
  if (args.length() == 0) {
    mthPrintf("Syntax error : Command format is %s filename typeId", "mthLoadKxrDXG2");
    return MStatus::kFailure;
  }
  MString file = args.asString(0);
  // Without a type id the neutral 0.
  int typeId = args.length() > 1 ? args.asInt(1) : 0;
  char path[512] = "";
  if (file.length() > 0) std::snprintf(path, sizeof path, "%s.kxr", file.asChar());

  KXRConvertOptions record;
  kxrSetDefaultDirectXG20ConvertOptions(&record);
  int32_t current = 0, count = 0;
  char name[KXR_NAME_SIZE] = "default";
  int result = mldLoadKxrEntry(path, &record, &current, &count, name);
  if (result == 2 && typeId == 2) {
    mthGetUserInitKxrPath(path, sizeof path);
    result = mldLoadKxrEntry(path, &record, &current, &count, name);
  }
  if (result == 3 || result == 4) {
    std::string format = result == 3 ? mthText("mthLoadKxrDXG2: %s cannot be read: the options show their defaults",
                                               "mthLoadKxrDXG2: %s を読めません。オプションは既定値です")
                                     : mthText("mthLoadKxrDXG2: %s has no current entry: the options show their defaults",
                                               "mthLoadKxrDXG2: %s にカレントエントリがありません。オプションは既定値です");
    mthPrintf(format.c_str(), path);
  }
  if (typeId != 1) std::snprintf(record.outputDirName, sizeof record.outputDirName, "%s", ".");
  mldSetMotionTypeFlags(&record);

  MStringArray items;
  items.append(MString(Item("entryName", "%s", name).c_str()));
  items.append(MString(Item("entryNum", "%d", count).c_str()));
  items.append(MString(Item("entryCrtNo", "%d", current).c_str()));
  items.append("entryCmdType=0");
  for (const char* option : kPublished) {
    std::string item;
    if (Publish(record, option, &item)) items.append(MString(item.c_str()));
  }
  clearResult();
  setResult(items);
  return MStatus::kSuccess;
}

MStatus mthSaveKxrDXG2::doIt(const MArgList& args) {
  for (unsigned i = 0; i < args.length(); ++i) SetFromItems(args.asString(i));
  KXRConvertOptions record;
  kxrSetDefaultDirectXG20ConvertOptions(&record);
  if (!mldMakeConvertOptions(&record)) return MStatus::kFailure;
  char path[512];
  if (!mldGetKxrSavePath(path)) return MStatus::kFailure;
  char name[KXR_NAME_SIZE];
  std::snprintf(name, sizeof name, "%s", mldGetStrOpt(0x0209));
  int result = mldSaveKxrEntry(path, &record, mldGetIntOpt(0x020B), mldGetIntOpt(0x020A), name,
                               mldGetIntOpt(0x020C));
  if (mldGetIntOpt(0x020C) == 4) mldSetStrOpt(0x0209, name);
  // A failed write is a failed command; the lines saying why are out.
  return result < 0 ? MStatus::kFailure : MStatus::kSuccess;
}
