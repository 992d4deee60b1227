// Scene-export, base-export and material attribute preset records.
#include <cstddef>
#include <cstring>

#include "chunk_types.h"
#include "exporter_defaults.h"
#include "fields.h"
#include "value_tables.h"

namespace kxr::exportrec {
namespace {

using namespace kxr::tables;

template <size_t N>
void CopyText(char (&dst)[N], const char* src) {
    kxr::CopyText(dst, N, src);
}

#define SW(m) MakeField(KXR_FIELD_SWITCH, #m, offsetof(R, m))
#define INT(m) MakeField(KXR_FIELD_INT32, #m, offsetof(R, m))
#define AUTO(m) MakeField(KXR_FIELD_AUTOINT, #m, offsetof(R, m))
#define FLT(m) MakeField(KXR_FIELD_FLOAT, #m, offsetof(R, m))
#define TXT(m) MakeField(KXR_FIELD_TEXT256, #m, offsetof(R, m))
#define ENUM(m, values) MakeEnum(#m, offsetof(R, m), values)
#define FLAGS(m, table) MakeFlags<table>(#m, offsetof(R, m))

namespace zqr {
using R = ZQRExportOptions;
const KXRField kFields[] = {
    TXT(outputDirName),
    SW(outputZQRXML),
    SW(outputFileCompress),
    ENUM(outputFileType, kFileTypes),
    FLAGS(fileAttribute, kFileAttributeFlags),
    SW(outputPicture),
    SW(overwritePicture),
    SW(outputShaderFile),
    SW(outputSelectObject),
    SW(addSceneName),
    SW(useOutputFileName),
    SW(separateFile),
    SW(separateObject),
    SW(useTriangulation),
    TXT(outputFileName),
    SW(outputFileList),
    SW(useSCADMatching),
    FLAGS(outputNode, kOutputNodeFlags),
    SW(nodeIKFlag),
    SW(nodeIKCheckMotion),
    AUTO(nodeIKLimit),
    SW(instanceToMesh),
    SW(useUserFps),
    FLT(UserFps),
    SW(nodeMotOptimize),
    ENUM(nodeMotTrnKeyType, kVectorKeyTypes),
    ENUM(nodeMotRotKeyType, kVectorKeyTypes),
    ENUM(nodeMotSclKeyType, kVectorKeyTypes),
    ENUM(nodeMotionKeyType, kKeyTypes),
    AUTO(nodeMotionKeyMargin),
    FLAGS(outputNodeMotion, kOutputNodeMotionFlags),
    SW(outputNodeUserDataMotion),
    ENUM(nodeUserDataMotkeyType, kKeyTypes),
    ENUM(nodeUserDataMotIntp, kNodeUserDataMotIntpValues),
    SW(lightMotOptimize),
    ENUM(lightMotTrnKeyType, kVectorKeyTypes),
    ENUM(lightMotRotKeyType, kVectorKeyTypes),
    ENUM(lightMotSclKeyType, kVectorKeyTypes),
    ENUM(lightMotionKeyType, kKeyTypes),
    AUTO(lightMotionKeyMargin),
    FLAGS(outputLightMotion, kOutputLightMotionFlags),
    SW(cameraMotOptimize),
    ENUM(cameraMotTrnKeyType, kVectorKeyTypes),
    ENUM(cameraMotRotKeyType, kVectorKeyTypes),
    ENUM(cameraMotSclKeyType, kVectorKeyTypes),
    ENUM(cameraMotionKeyType, kKeyTypes),
    AUTO(cameraMotionKeyMargin),
    FLAGS(outputCameraMotion, kOutputCameraMotionFlags),
    SW(shapeMotOptimize),
    ENUM(shapeMotionKeyType, kKeyTypes),
    AUTO(shapeMotionKeyMargin),
    FLAGS(outputShapeMotion, kVertexMotionFlags),
    SW(morphTargetOptimize),
    ENUM(morphWtMotionKeyType, kKeyTypes),
    AUTO(morphWtMotionKeyMargin),
    FLAGS(outputMorphWtMotion, kVertexMotionFlags),
    ENUM(materialAnimationKeyType, kKeyTypes),
    AUTO(materialAnimationKeyMargin),
    FLAGS(outputMaterialAnimation, kMaterialAnimationFlags),
    ENUM(textureAnimationKeyType, kKeyTypes),
    AUTO(textureAnimationKeyMargin),
    FLAGS(outputTextureAnimation, kTextureAnimationFlags),
    SW(outputDisplayMotion),
    SW(outputCustomAttrMotion),
    ENUM(customAttrMotKeyType, kKeyTypes),
    ENUM(morphTargetSource, kMorphTargetSourceValues),
    SW(assignUniqueNodeName),
    ENUM(mayaTransparencyType, kMayaTransparencyTypeValues),
    SW(mayaOutputNullBone),
    SW(mayaUseTangentSpace),
    SW(maya3DSMaxFormat),
    SW(maxUseChVColor),
    SW(maxUseChVAlpha),
    SW(maxUseChVIllumination),
    SW(maxUseChUV),
    INT(maxChVColor),
    INT(maxChVAlpha),
    INT(maxChVIllumination),
    INT(maxChUV),
    ENUM(maxRotateType, kMaxRotateTypeValues),
    ENUM(maxUVFreezeType, kMaxUVFreezeTypeValues),
    ENUM(maxVtxNorType, kMaxVtxNorTypeValues),
    SW(maxShowBone),
    SW(useKXInheritMode),
    SW(meshBoneMode),
    SW(maxMotTrnUseMatrix),
    SW(maxMotRotUseMatrix),
    SW(maxMotSclUseMatrix),
    ENUM(maxVertexAnimationMode, kMaxVertexAnimationModeValues),
    SW(maxRotMotQuatToMatrix),
    SW(maxQuatRotInverse),
    ENUM(userIDMotionKeyType, kKeyTypes),
    SW(maxUseSelSet),
    TXT(maxSelSetName),
    SW(maxSelPartMotion),
    SW(maxOnlySceneName),
    SW(maxOutputFootsteps),
    SW(maxUseKXInheritMode),
    SW(maxMesh2Bone),
    INT(maxMapChVcolor),
    INT(maxMapChVAlpha),
    INT(maxMapChVSpecular),
    INT(maxMapChUV),
    SW(maxUseKXSpecularMode),
    SW(maxFootStep2Null),
    SW(maxOutputVtxSpecularColor),
    ENUM(maxTangentSpaceLogicType, kMaxTangentSpaceLogicTypeValues),
    SW(polyReduction),
    FLT(vertexEpsilon),
    SW(maxInstanceToMesh),
    SW(maxMtxRoundMode),
    SW(maxUseTexOutputAmount),
    SW(siAllModelEnvlChk),
    SW(addPrefixName),
    SW(assignVtxColor),
    SW(siOutputHideObject),
    ENUM(siVtxNorType, kSiVtxNorTypeValues),
    SW(siResetScalingX),
    SW(siResetScalingY),
    SW(siResetScalingZ),
    SW(xsiAddSceneName),
    SW(xsiAddSceneRootName),
    SW(xsiIsSI3DObject),
    SW(xsiOutputHideObject),
    SW(xsiConvertShape),
    FLT(xsiShapeVtxPosEpsilon),
    FLT(xsiShapeVtxNorEpsilon),
    SW(xsiKXTextureMappingMode),
    SW(xsiUseTargetMorph),
    SW(xsiSeparateMotionTrack),
    SW(xsiGetPeltaMatAttr),
    SW(xsiUseTangentSpace),
    SW(xsiResetActor),
    SW(xsiOutputAmbientMap),
    SW(xsiUseCameraProj),
    SW(xsiUseTargetName),
    SW(xsiResetPointAt),
    ENUM(xsiOutputMaterialType, kXsiOutputMaterialTypeValues),
    SW(xsiTriangulate),
    SW(xsiUseIsTransMapFunc),
};

#ifdef KXR_XSI_BUILD
// The XSI exporter's build: its own, shorter set of defaults; the IK limit
// follows the other builds so "SI IK" chains come out as SI-IK chains.
void SetDefaults(void* record) {
    auto* o = static_cast<ZQRExportOptions*>(record);
    std::memset(o, 0, sizeof *o);
    CopyText(o->outputDirName, ".");
    o->outputFileType = 1;    // BINARY
    o->fileAttribute = 0xDu;  // DEC|VIEWDEFAULT|OPTIMIZE
    o->addSceneName = 1;
    o->outputPicture = 1;
    o->useSCADMatching = 1;
    o->outputNode = 0xFFFFFFFFu;  // FULL
    o->UserFps = 30.0f;
    o->nodeIKCheckMotion = 1;
    o->nodeIKLimit = 2;
    o->nodeMotionKeyMargin = -1;
    o->outputNodeMotion = 0x1Bu;   // RT|RR|CT|CR
    o->lightMotionKeyMargin = -1;
    o->outputLightMotion = 0x1Fu;  // INOUTER|FARNEAR|COLOR|INTENSITY|TARGET
    o->cameraMotionKeyMargin = -1;
    o->outputCameraMotion = 0xFu;  // ROLL|ANGLE|TARGET|UPTARGET
    o->shapeMotOptimize = 1;
    o->shapeMotionKeyType = 1;     // KEY
    o->shapeMotionKeyMargin = -1;
    o->outputShapeMotion = 0xFu;   // VERTEX|NORMAL|DIFFUSE|UV
    o->morphWtMotionKeyMargin = -1;
    o->materialAnimationKeyMargin = -1;
    o->textureAnimationKeyMargin = -1;
    o->xsiOutputHideObject = 1;
    o->xsiShapeVtxPosEpsilon = 0.01f;
    o->xsiShapeVtxNorEpsilon = 0.01f;
    o->xsiKXTextureMappingMode = 1;
}
#else
void SetDefaults(void* record) {
    auto* o = static_cast<ZQRExportOptions*>(record);
    std::memset(o, 0, sizeof *o);
    CopyText(o->outputDirName, ".");
    o->outputFileType = 1;    // BINARY
    o->fileAttribute = 0xDu;  // DEC|VIEWDEFAULT|OPTIMIZE
    o->outputPicture = 1;
    o->outputShaderFile = 1;
    o->outputFileList = 1;
    o->useTriangulation = 1;
    o->addSceneName = 1;
    o->useSCADMatching = 1;
    o->outputNode = 0xFFFFFFFFu;  // FULL
    o->nodeIKCheckMotion = 1;
    o->nodeIKLimit = 2;
    o->UserFps = 30.0000f;
    o->nodeMotionKeyMargin = -1;
    o->outputNodeMotion = 0x13u;    // RT|RR|CR
    o->nodeUserDataMotkeyType = 2;  // TKEY
    o->lightMotionKeyMargin = -1;
    o->outputLightMotion = 0x1Fu;  // INOUTER|FARNEAR|COLOR|INTENSITY|TARGET
    o->cameraMotionKeyMargin = -1;
    o->outputCameraMotion = 0xFu;  // ROLL|ANGLE|TARGET|UPTARGET
    o->shapeMotOptimize = 1;
    o->shapeMotionKeyType = 1;  // KEY
    o->shapeMotionKeyMargin = -1;
    o->outputShapeMotion = 0xFu;  // VERTEX|NORMAL|DIFFUSE|COLOR|UV
    o->morphWtMotionKeyMargin = -1;
    o->outputMorphWtMotion = 0xFu;  // VERTEX|NORMAL|DIFFUSE|COLOR|UV
    o->materialAnimationKeyMargin = -1;
    o->outputMaterialAnimation = 0x1Fu;  // TRANS|REFLECT|SPECULAR|DIFFUSE|AMBIENT
    o->textureAnimationKeyMargin = -1;
    o->outputTextureAnimation = 0x4000007Fu;  // UOFFSET|VOFFSET|PIC|BLEND|UREPEAT|VREPEAT|USCALE|OUTPUT
    o->customAttrMotKeyType = 2;              // TKEY
    SetExporterSideDefaults(o);
    o->xsiShapeVtxPosEpsilon = 0.0100000f;
    o->xsiShapeVtxNorEpsilon = 0.0100000f;
    o->xsiKXTextureMappingMode = 1;
    o->xsiUseTangentSpace = 1;
    o->xsiResetActor = 1;
    o->xsiOutputAmbientMap = 1;
    o->xsiUseIsTransMapFunc = 1;
}
#endif
}  // namespace zqr

namespace base {
using R = KXRBaseExportOptions;
const KXRField kFields[] = {
    FLAGS(currentPlatform, kPlatformFlags),
    ENUM(currentOptionMode, kCurrentOptionModeValues),
    TXT(currentOptionList),
    SW(forceOptionSave),
    SW(forceMatAttrSave),
};

void SetDefaults(void* record) { std::memset(record, 0, sizeof(KXRBaseExportOptions)); }
}  // namespace base

namespace preset {
using R = KXRMaterialAttributePreset;
const KXRField kFields[] = {
    TXT(attributeName),
};

// The whole record, not just the terminator: a record is complete after its
// default function, and no stale bytes travel with copies.
void SetDefaults(void* record) { std::memset(record, 0, sizeof(KXRMaterialAttributePreset)); }
}  // namespace preset

#undef SW
#undef INT
#undef AUTO
#undef FLT
#undef TXT
#undef ENUM
#undef FLAGS

template <size_t N>
KXRChunkType Make(const char* name, const KXRField (&fields)[N], void (*setDefaults)(void*), size_t size) {
    return KXRChunkType{name, fields, static_cast<int32_t>(N), setDefaults, size};
}

}  // namespace

KXRChunkType SceneExportType() {
    return Make("ZQRExportOptions", zqr::kFields, &zqr::SetDefaults, sizeof(ZQRExportOptions));
}

KXRChunkType BaseExportType() {
    return Make("KXRBaseExportOptions", base::kFields, &base::SetDefaults, sizeof(KXRBaseExportOptions));
}

KXRChunkType PresetType(const char* name) {
    return Make(name, preset::kFields, &preset::SetDefaults, sizeof(KXRMaterialAttributePreset));
}

}  // namespace kxr::exportrec
