// Default functions of the conversion chunk types: the common defaults, then
// each target's overrides.
#include <cstring>

#include "exporter_defaults.h"
#include "fields.h"
#include "kxr.h"

namespace {

void CommonConvertDefaults(KXRConvertOptions* o) {
    if (!o) return;
    std::memset(o, 0, sizeof *o);
    kxr::CopyText(o->outputDirName, sizeof o->outputDirName, ".");
    o->outputFileType = 2;       // TEXT/BINARY
    o->outputZQRFileType = 1;    // BINARY
    o->zqrFileAttribute = 0xDu;  // DEC|VIEWDEFAULT|OPTIMIZE
    o->floatValueComment = 1;
    o->outputLogFile = 1;
    o->separateEffectListFile = 1;
    o->separateNodeNameListFile = 1;
    o->addSceneName = 1;
    o->globalScale = 1.00000f;
    o->UserFps = 30.0000f;
    o->useSCADMatching = 1;
    o->outputObject = 1;
    o->assignMatrixPalette = 1;       // NEED
    o->commonPrimitiveType = 1;       // STRIP_L
    o->commonVtxUniteVertexList = 3;  // NODE
    o->uniteVertexList = 3;           // NODE
    o->stripSpinType = 2;             // LEFT
    o->newStrip = 1;
    o->stripNumCost = 1;
    o->stripVertexNumCost = 1;
    o->stripMaxCount = -1;
    o->alphaCompRefP = 128;
    o->connectStripLevel = 2;  // LEVEL2
    o->nvRestartIndex = 65535;
    o->nvVertexCacheSize = 24;
    o->nvStitchStrips = 1;
    o->nodeIKCheckMotion = 1;
    // The converter's option check takes -1 ("auto") or 3..32 for the palette
    // size and 0..4 for the bone count; 0 would drop every bone weight, so
    // "as many as the vertex format holds" is 4.
    o->maxMatrixInMeshset = -1;
    o->vtxAlphaBoundary = 0.980000f;
    o->vtxMinWtValue = 0.0100000f;
    o->vtxMaxBoneCount = 4;
    o->outputVtxNormal = 1;  // NEED
    o->vtxPosEpsilon = 0.000100000f;
    o->vtxNrmEpsilon = 0.000100000f;
    o->vtxColEpsilon = 0.00200000f;
    o->vtxUvEpsilon = 0.000500000f;
    o->vtxWtEpsilon = 0.000500000f;
    o->separateMatNameListFile = 1;
    o->mergeMaterialByProperty = 1;
    o->useSpecular = 1;
    o->matTransparency = 1;  // MATNAME_OR_AUTOMATIC
    o->chgDiffColor = 0.00200000f;
    o->chgAmbientColorValue = 0.00200000f;
    o->materialMotOptimize = 1;
    o->materialMotionDiffuse = 1;
    o->materialMotionSpecular = 1;
    o->materialMotionAmbient = 1;
    o->materialMotionAlpha = 1;
    o->materialMotionOffsetU = 1;
    o->materialMotionOffsetV = 1;
    o->materialMotionTexBlend = 1;
    o->materialMotionPicture = 1;
    o->materialMotDiffuseKeyType = 1;   // RGBKEY
    o->materialMotSpecularKeyType = 1;  // RGBKEY
    o->materialMotAmbientKeyType = 1;   // RGBKEY
    o->materialMotDiffuseEpsilon = 0.000100000f;
    o->materialMotAlphaEpsilon = 0.000100000f;
    o->materialMotSpecularEpsilon = 0.000100000f;
    o->materialMotSpecLevelEpsilon = 0.000100000f;
    o->materialMotSpecGlossEpsilon = 0.000100000f;
    o->materialMotAmbientEpsilon = 0.000100000f;
    o->materialMotTexBlendEpsilon = 0.000100000f;
    o->materialMotOffsetUvEpsilon = 0.000100000f;
    o->outputTexture = 1;
    o->mipmapOn = 1;
    o->texFilterModeMag = 1;
    o->texFilterModeMin = 4;
    o->freezeTexRepetitions = 1;
    o->nodeUserDataMotkeyType = 2;  // TKEY
    o->nodeMotionType = 0x1Bu;      // RT|RR|CT|CR
    o->nodeMotionKeyMargin = -1;
    o->morphWtMotionKeyMargin = -1;
    o->shapeMotionKeyType = 1;  // KEY
    o->shapeMotionKeyMargin = -1;
    o->nodeMotOptimize = 1;
    o->nodeMotSclEpsilon = 0.000100000f;
    o->nodeMotTrnEpsilon = 0.000100000f;
    o->nodeMotRotEpsilon = 0.000100000f;
    o->nodeMotQuatEpsilon = 0.000100000f;
    o->adjustNodeRotMotion = 1;
    o->nodeMotRotEpsilon1 = 0.000100000f;
    o->nodeMotRotEpsilon2 = 0.000100000f;
    o->nodeMotRotEpsilon3 = 0.000100000f;
    o->nodeMotRotEpsilon4 = 0.000100000f;
    o->nodeMotRotEpsilon5 = 0.000100000f;
    o->nodeMotRotEpsilon6 = 0.000100000f;
    o->nodeMotRotEpsilon7 = 0.000100000f;
    o->nodeMotRotEpsilon8 = 0.000100000f;
    o->nodeMotRotEpsilon9 = 0.000100000f;
    o->nodeMotQuatEpsilon1 = 0.000100000f;
    o->nodeMotQuatEpsilon2 = 0.000100000f;
    o->nodeMotQuatEpsilon3 = 0.000100000f;
    o->nodeMotQuatEpsilon4 = 0.000100000f;
    o->nodeMotQuatEpsilon5 = 0.000100000f;
    o->nodeMotQuatEpsilon6 = 0.000100000f;
    o->nodeMotQuatEpsilon7 = 0.000100000f;
    o->nodeMotQuatEpsilon8 = 0.000100000f;
    o->nodeMotQuatEpsilon9 = 0.000100000f;
    o->extractDiffMotion = 1;
    o->morphWtMotOptimize = 1;
    o->morphWtMotEpsilon = 0.000100000f;
    o->separateMorphTgtNameListFile = 1;
    o->morphVtxPosition = 1;
    o->morphTgtVtxPosEpsilon = 0.000100000f;
    o->morphVtxNormal = 1;
    o->morphTgtVtxNorEpsilon = 0.000100000f;
    o->morphVtxColor = 1;
    o->morphTgtVtxColEpsilon = 0.000100000f;
    o->morphVtxUV = 1;
    o->morphTgtVtxUVEpsilon = 0.0100000f;
    o->morphVtxTangentSpace = 1;
    o->shapeMotOptimize = 1;
    o->shapeVtxPosition = 1;
    o->shapeVtxNormal = 1;
    o->shapeVtxColor = 1;
    o->shapeVtxUV = 1;
    o->cameraFileType = 2;  // INCLUDE_MOTION
    o->cameraKeyMargin = -1;
    o->cameraMotOptimize = 1;
    o->cameraMotTrnEpsilon = 1.00000f;
    o->cameraMotRotEpsilon = 1.00000f;
    o->cameraMotTgtEpsilon = 1.00000f;
    o->cameraMotQuatEpsilon = 1.00000f;
    o->cameraMotUpVecEpsilon = 1.00000f;
    o->cameraMotUpTgtEpsilon = 1.00000f;
    o->cameraMotRollEpsilon = 1.00000f;
    o->cameraMotFovyEpsilon = 1.00000f;
    o->cameraMotZNearEpsilon = 1.00000f;
    o->cameraMotZFarEpsilon = 1.00000f;
    o->cameraMotAspectEpsilon = 1.00000f;
    o->lightFileType = 2;  // INCLUDE_MOTION
    o->lightKeyMargin = -1;
    o->lightMotOptimize = 1;
    o->lightMotTrnEpsilon = 1.00000f;
    o->lightMotRotEpsilon = 1.00000f;
    o->lightMotTgtEpsilon = 1.00000f;
    o->lightMotQuatEpsilon = 1.00000f;
    o->lightMotColorEpsilon = 1.00000f;
    o->lightMotAlphaEpsilon = 1.00000f;
    o->lightMotIntensityEpsilon = 1.00000f;
    o->lightMotFalloffStartEpsilon = 1.00000f;
    o->lightMotFalloffEndEpsilon = 1.00000f;
    o->lightMotInnerAngleEpsilon = 1.00000f;
    o->lightMotOuterAngleEpsilon = 1.00000f;
    o->lightMotInnerRangeEpsilon = 1.00000f;
    o->lightMotOuterRangeEpsilon = 1.00000f;
    o->morphVtxPosFormat = 1;
    o->morphVtxNrmFormat = 3;
    kxr::SetExporterSideDefaults(o);
    o->xsiUseTangentSpace = 1;
    o->xsiResetActor = 1;
    o->objectNameType = 0;
    o->useSceneTangentSpace = 1;
}

}  // namespace

#ifdef KXR_FRONTEND_BUILD
// The front end build gives the earlier defaults under the public names
// (front_end_types.cpp); these stay for the types it is derived from.
namespace kxr::current {
#else
extern "C" {
#endif

void kxrSetDefaultConvertOptions(KXRConvertOptions* o) { CommonConvertDefaults(o); }

void kxrSetDefaultPS2ConvertOptions(KXRConvertOptions* o) {
    if (!o) return;
    CommonConvertDefaults(o);
    o->uniteVertexList = 2;  // MESHSET
    o->stripSortType = 1;    // UP
    o->stripMaxCount = 26;
    o->alphaCompRefP = 64;
    o->maxMatrixInMeshset = 28;
    o->vtxMaxBoneCount = 4;
    o->materialMotionSpecular = 0;
    o->freezeTexRepetitions = 0;
    o->maxMipLevel = 3;
    o->vertexType = 1;         // SEPARATE_SMALL
    o->envlVtxType = 1;        // VU_ONLY
    o->morphVtxNrmFormat = 1;  // FLOAT_DIFFERENCE
    o->fovy = 45.0000f;
    o->screenWidth = 640;
    o->screenHeight = 448;
    o->aspectRatio = 1.42857f;
    o->mipmapLODBias = -0.550000f;
}

void kxrSetDefaultGCConvertOptions(KXRConvertOptions* o) {
    if (!o) return;
    CommonConvertDefaults(o);
    o->commonPrimitiveType = 0;  // STRIP_R
    o->maxMatrixInMeshset = -1;
    o->stripSpinType = 1;     // RIGHT
    o->pixelFormat_O = 1;     // RGB565
    o->pixelFormat_T = 2;     // RGB5A3
    o->pixelFormat_P = 2;     // RGB5A3
    o->texFilterModeMin = 5;  // LINEAR_MIPMAP_LINEAR
    o->displayList = 1;
    o->vtxNrmFormat = 1;        // FIXED8_6
    o->vtxUvFormat = 1;         // FIXED16_8
    o->morphVtxPosFormat = 11;  // FIXED16_AUTO
    o->morphVtxNrmFormat = 2;   // FIXED8_6
}

void kxrSetDefaultXboxConvertOptions(KXRConvertOptions* o) {
    if (!o) return;
    CommonConvertDefaults(o);
    o->stripNumCost = 8;
    o->stripVertexNumCost = 2;
    o->maxMatrixInMeshset = 4;
    o->vtxMaxBoneCount = 4;
    o->texture = 1;            // DDS
    o->ddsFormat_O = 32;       // DXT1
    o->ddsFormat_T = 36;       // DXT5
    o->ddsFormat_P = 32;       // DXT1
    o->morphVtxNrmFormat = 1;  // FLOAT_DIFFERENCE
}

void kxrSetDefaultPCConvertOptions(KXRConvertOptions* o) {
    if (!o) return;
    CommonConvertDefaults(o);
    o->pixelFormat_O = 1;  // A8R8G8B8
    o->pixelFormat_T = 1;  // A8R8G8B8
    o->pixelFormat_P = 1;  // A8R8G8B8
}

void kxrSetDefaultTorvelinConvertOptions(KXRConvertOptions* o) {
    if (!o) return;
    CommonConvertDefaults(o);
    o->stripNumCost = 8;
    o->stripVertexNumCost = 2;
    o->pliableMesh = 1;  // ENVELOPE
    o->maxMatrixInMeshset = 16;
    o->vtxMaxBoneCount = 4;
    o->freezeTexRepetitions = 0;
    o->pixelFormat_O = 1;               // A8R8G8B8
    o->pixelFormat_T = 1;               // A8R8G8B8
    o->pixelFormat_P = 1;               // A8R8G8B8
    o->addMapPixelFormat = 1;           // A8R8G8B8
    o->mulMapPixelFormat = 1;           // A8R8G8B8
    o->tanNrmMapPixelFormat = 1;        // A8R8G8B8
    o->objNrmMapPixelFormat = 1;        // A8R8G8B8
    o->specMapPixelFormat = 1;          // A8R8G8B8
    o->opacMapPixelFormat = 19;         // L8
    o->shinMapPixelFormat = 19;         // L8
    o->envMskMapPixelFormat = 19;       // L8
    o->dualParaMapPixelFormat = 1;      // A8R8G8B8
    o->user1MapPixelFormat = 1;         // A8R8G8B8
    o->user2MapPixelFormat = 1;         // A8R8G8B8
    o->user3MapPixelFormat = 1;         // A8R8G8B8
    o->user4MapPixelFormat = 1;         // A8R8G8B8
    o->user5MapPixelFormat = 1;         // A8R8G8B8
    o->user6MapPixelFormat = 1;         // A8R8G8B8
    o->user7MapPixelFormat = 1;         // A8R8G8B8
    o->user8MapPixelFormat = 1;         // A8R8G8B8
    o->compressNrmMapPixelFormat = 20;  // A8L8
    o->vtxPosFormat = 1;                // FLOAT3
    o->vtxNrmFormat = 2;                // FLOAT3
    o->vtxColFormat = 1;                // UNSIGNED_BYTE
    o->vtxUvFormat = 3;                 // FLOAT2
    o->morphVtxNrmFormat = 1;           // FLOAT_DIFFERENCE
}

void kxrSetDefaultGLES11ConvertOptions(KXRConvertOptions* o) {
    if (!o) return;
    CommonConvertDefaults(o);
    o->stripNumCost = 8;
    o->stripVertexNumCost = 2;
    o->pliableMesh = 1;  // ENVELOPE
    o->maxMatrixInMeshset = 9;
    o->vtxMaxBoneCount = 3;
    o->freezeTexRepetitions = 0;
    o->texture = 1;            // PVR
    o->pixelFormat_O = 2;      // OGL_RGB565
    o->pixelFormat_P = 1;      // OGL_RGBA5551
    o->ddsFormat_O = 63;       // ETC
    o->ddsFormat_T = 6;        // A4R4G4B4
    o->ddsFormat_P = 5;        // A1R5G5B5
    o->vtxPosFormat = 2;       // FLOAT3
    o->vtxNrmFormat = 2;       // FLOAT3
    o->vtxUvFormat = 4;        // FLOAT2
    o->morphVtxNrmFormat = 1;  // FLOAT_DIFFERENCE
    o->interleaveVertices = 1;
}

void kxrSetDefaultGLES20ConvertOptions(KXRConvertOptions* o) {
    if (!o) return;
    CommonConvertDefaults(o);
    o->stripNumCost = 8;
    o->stripVertexNumCost = 2;
    o->pliableMesh = 1;  // ENVELOPE
    o->maxMatrixInMeshset = 16;
    o->vtxMaxBoneCount = 4;
    o->freezeTexRepetitions = 0;
    o->pixelFormat_O = 7;                  // PVR_PVRT2BPP
    o->pixelFormat_T = 8;                  // PVR_PVRT4BPP
    o->pixelFormat_P = 8;                  // PVR_PVRT4BPP
    o->addMapPixelFormat = 7;              // PVR_PVRT2BPP
    o->mulMapPixelFormat = 7;              // PVR_PVRT2BPP
    o->tanNrmMapPixelFormat = 7;           // PVR_PVRT2BPP
    o->objNrmMapPixelFormat = 7;           // PVR_PVRT2BPP
    o->specMapPixelFormat = 7;             // PVR_PVRT2BPP
    o->opacMapPixelFormat = 7;             // PVR_PVRT2BPP
    o->shinMapPixelFormat = 7;             // PVR_PVRT2BPP
    o->envMskMapPixelFormat = 7;           // PVR_PVRT2BPP
    o->dualParaMapPixelFormat = 7;         // PVR_PVRT2BPP
    o->user1MapPixelFormat = 7;            // PVR_PVRT2BPP
    o->user2MapPixelFormat = 7;            // PVR_PVRT2BPP
    o->user3MapPixelFormat = 7;            // PVR_PVRT2BPP
    o->user4MapPixelFormat = 7;            // PVR_PVRT2BPP
    o->user5MapPixelFormat = 7;            // PVR_PVRT2BPP
    o->user6MapPixelFormat = 7;            // PVR_PVRT2BPP
    o->user7MapPixelFormat = 7;            // PVR_PVRT2BPP
    o->user8MapPixelFormat = 7;            // PVR_PVRT2BPP
    o->compressNrmMapPixelFormat = 8;      // PVR_PVRT4BPP
    o->ddsFormat_O = 63;                   // ETC
    o->ddsFormat_T = 6;                    // A4R4G4B4
    o->ddsFormat_P = 5;                    // A1R5G5B5
    o->ddsAddMapPixelFormat = 3;           // R5G6B5
    o->ddsMulMapPixelFormat = 3;           // R5G6B5
    o->ddsTanNrmMapPixelFormat = 3;        // R5G6B5
    o->ddsObjNrmMapPixelFormat = 3;        // R5G6B5
    o->ddsSpecMapPixelFormat = 3;          // R5G6B5
    o->ddsOpacMapPixelFormat = 19;         // L8
    o->ddsShinMapPixelFormat = 19;         // L8
    o->ddsEnvMskMapPixelFormat = 19;       // L8
    o->ddsDualParaMapPixelFormat = 3;      // R5G6B5
    o->ddsUser1MapPixelFormat = 3;         // R5G6B5
    o->ddsUser2MapPixelFormat = 3;         // R5G6B5
    o->ddsUser3MapPixelFormat = 3;         // R5G6B5
    o->ddsUser4MapPixelFormat = 3;         // R5G6B5
    o->ddsUser5MapPixelFormat = 3;         // R5G6B5
    o->ddsUser6MapPixelFormat = 3;         // R5G6B5
    o->ddsUser7MapPixelFormat = 3;         // R5G6B5
    o->ddsUser8MapPixelFormat = 3;         // R5G6B5
    o->ddsCompressNrmMapPixelFormat = 20;  // A8L8
    o->vtxPosFormat = 1;                   // SHORT4_AUTO
    o->morphVtxNrmFormat = 1;              // FLOAT_DIFFERENCE
}

void kxrSetDefaultPSPConvertOptions(KXRConvertOptions* o) {
    if (!o) return;
    CommonConvertDefaults(o);
    o->uniteVertexList = 2;  // MESHSET
    o->stripNumCost = 8;
    o->stripVertexNumCost = 2;
    o->maxMatrixInMeshset = 4;
    o->vtxMaxBoneCount = 4;
    o->freezeTexRepetitions = 0;
    o->maxMipLevel = 3;
    o->pixelFormat_O = 4;      // RGB565
    o->pixelFormat_T = 2;      // RGBA8888
    o->pixelFormat_P = 1;      // RGBA5551
    o->addMapPixelFormat = 2;  // RGBA8888
    o->mulMapPixelFormat = 2;  // RGBA8888
    o->vtxNrmFormat = 1;       // SINT8_7
    o->vtxColFormat = 2;       // RGBA4444
    o->weightFormat = 2;       // UINT16_15
    o->morphVtxNrmFormat = 1;  // FLOAT_DIFFERENCE
}

void kxrSetDefaultMQ12ConvertOptions(KXRConvertOptions* o) {
    if (!o) return;
    CommonConvertDefaults(o);
    o->maxMatrixInMeshset = -1;
    o->vtxMaxBoneCount = 2;
}

void kxrSetDefaultDirectXG20ConvertOptions(KXRConvertOptions* o) {
    if (!o) return;
    CommonConvertDefaults(o);
    o->stripNumCost = 8;
    o->stripVertexNumCost = 2;
    o->pliableMesh = 1;  // ENVELOPE
    o->maxMatrixInMeshset = 16;
    o->vtxMaxBoneCount = 4;
    o->freezeTexRepetitions = 0;
    o->pixelFormat_O = 1;               // A8R8G8B8
    o->pixelFormat_T = 1;               // A8R8G8B8
    o->pixelFormat_P = 1;               // A8R8G8B8
    o->addMapPixelFormat = 1;           // A8R8G8B8
    o->mulMapPixelFormat = 1;           // A8R8G8B8
    o->tanNrmMapPixelFormat = 1;        // A8R8G8B8
    o->objNrmMapPixelFormat = 1;        // A8R8G8B8
    o->specMapPixelFormat = 1;          // A8R8G8B8
    o->opacMapPixelFormat = 19;         // L8
    o->shinMapPixelFormat = 19;         // L8
    o->envMskMapPixelFormat = 19;       // L8
    o->dualParaMapPixelFormat = 1;      // A8R8G8B8
    o->user1MapPixelFormat = 1;         // A8R8G8B8
    o->user2MapPixelFormat = 1;         // A8R8G8B8
    o->user3MapPixelFormat = 1;         // A8R8G8B8
    o->user4MapPixelFormat = 1;         // A8R8G8B8
    o->user5MapPixelFormat = 1;         // A8R8G8B8
    o->user6MapPixelFormat = 1;         // A8R8G8B8
    o->user7MapPixelFormat = 1;         // A8R8G8B8
    o->user8MapPixelFormat = 1;         // A8R8G8B8
    o->compressNrmMapPixelFormat = 20;  // A8L8
    o->morphVtxNrmFormat = 1;           // FLOAT_DIFFERENCE
}

void kxrSetDefaultPS3ConvertOptions(KXRConvertOptions* o) {
    if (!o) return;
    CommonConvertDefaults(o);
    o->newStrip = 0;
    o->stripNumCost = 8;
    o->stripVertexNumCost = 2;
    o->nvVertexCacheSize = 48;
    o->maxMatrixInMeshset = 16;
    o->vtxMaxBoneCount = 4;
    o->freezeTexRepetitions = 0;
    o->pixelFormat_O = 32;              // DXT1
    o->pixelFormat_T = 36;              // DXT5
    o->pixelFormat_P = 36;              // DXT5
    o->addMapPixelFormat = 36;          // DXT5
    o->mulMapPixelFormat = 36;          // DXT5
    o->tanNrmMapPixelFormat = 36;       // DXT5
    o->objNrmMapPixelFormat = 36;       // DXT5
    o->specMapPixelFormat = 32;         // DXT1
    o->opacMapPixelFormat = 8;          // A8
    o->shinMapPixelFormat = 19;         // L8
    o->envMskMapPixelFormat = 19;       // L8
    o->dualParaMapPixelFormat = 36;     // DXT5
    o->user1MapPixelFormat = 36;        // DXT5
    o->user2MapPixelFormat = 36;        // DXT5
    o->user3MapPixelFormat = 36;        // DXT5
    o->user4MapPixelFormat = 36;        // DXT5
    o->user5MapPixelFormat = 36;        // DXT5
    o->user6MapPixelFormat = 36;        // DXT5
    o->user7MapPixelFormat = 36;        // DXT5
    o->user8MapPixelFormat = 36;        // DXT5
    o->compressNrmMapPixelFormat = 20;  // A8L8
    o->morphVtxNrmFormat = 1;           // FLOAT_DIFFERENCE
}

void kxrSetDefaultPSVitaConvertOptions(KXRConvertOptions* o) {
    if (!o) return;
    CommonConvertDefaults(o);
    o->stripNumCost = 8;
    o->stripVertexNumCost = 2;
    o->pliableMesh = 1;  // ENVELOPE
    o->maxMatrixInMeshset = 16;
    o->vtxMaxBoneCount = 4;
    o->freezeTexRepetitions = 0;
    o->pixelFormat_O = 13;              // GXT_PVRTII2BPP
    o->pixelFormat_T = 14;              // GXT_PVRTII4BPP
    o->pixelFormat_P = 14;              // GXT_PVRTII4BPP
    o->addMapPixelFormat = 13;          // GXT_PVRTII2BPP
    o->mulMapPixelFormat = 13;          // GXT_PVRTII2BPP
    o->tanNrmMapPixelFormat = 13;       // GXT_PVRTII2BPP
    o->objNrmMapPixelFormat = 13;       // GXT_PVRTII2BPP
    o->specMapPixelFormat = 13;         // GXT_PVRTII2BPP
    o->opacMapPixelFormat = 13;         // GXT_PVRTII2BPP
    o->shinMapPixelFormat = 13;         // GXT_PVRTII2BPP
    o->envMskMapPixelFormat = 13;       // GXT_PVRTII2BPP
    o->dualParaMapPixelFormat = 13;     // GXT_PVRTII2BPP
    o->user1MapPixelFormat = 13;        // GXT_PVRTII2BPP
    o->user2MapPixelFormat = 13;        // GXT_PVRTII2BPP
    o->user3MapPixelFormat = 13;        // GXT_PVRTII2BPP
    o->user4MapPixelFormat = 13;        // GXT_PVRTII2BPP
    o->user5MapPixelFormat = 13;        // GXT_PVRTII2BPP
    o->user6MapPixelFormat = 13;        // GXT_PVRTII2BPP
    o->user7MapPixelFormat = 13;        // GXT_PVRTII2BPP
    o->user8MapPixelFormat = 13;        // GXT_PVRTII2BPP
    o->compressNrmMapPixelFormat = 14;  // GXT_PVRTII4BPP
    o->morphVtxNrmFormat = 1;           // FLOAT_DIFFERENCE
}

}  // extern "C" / kxr::current
