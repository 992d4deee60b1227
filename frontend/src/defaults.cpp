// Target option defaults of the front end's option-resource build: the
// common conversion defaults, then each target's own part. The part alone is
// what an entry copied from another target receives.
#include <cstring>

#include "frontend/zqkg.h"

namespace zqkg {
namespace {

using Rec = KXRConvertOptions;

// Texture map pixel formats shared by the Direct3D-style targets.
void MapFormats(Rec* o, int32_t rgba, int32_t lum) {
  o->addMapPixelFormat = rgba;
  o->mulMapPixelFormat = rgba;
  o->tanNrmMapPixelFormat = rgba;
  o->objNrmMapPixelFormat = rgba;
  o->specMapPixelFormat = rgba;
  o->opacMapPixelFormat = lum;
  o->shinMapPixelFormat = lum;
  o->envMskMapPixelFormat = lum;
  o->dualParaMapPixelFormat = rgba;
  o->user1MapPixelFormat = rgba;
  o->user2MapPixelFormat = rgba;
  o->user3MapPixelFormat = rgba;
  o->user4MapPixelFormat = rgba;
  o->user5MapPixelFormat = rgba;
  o->user6MapPixelFormat = rgba;
  o->user7MapPixelFormat = rgba;
  o->user8MapPixelFormat = rgba;
  o->compressNrmMapPixelFormat = 20;  // A8L8
}

void Strip(Rec* o, int32_t spin, int32_t numCost, int32_t vtxCost) {
  o->commonPrimitiveType = 1;  // STRIP_L
  o->stripSpinType = spin;
  o->stripNumCost = numCost;
  o->stripVertexNumCost = vtxCost;
  o->stripSortType = 0;
  o->stripMaxCount = -1;
  o->alphaCompRefP = 128;
}

void NvStrip(Rec* o, int32_t use, int32_t cache) {
  o->useNvTriStirp = use;
  o->nvEnableRestart = 0;
  o->nvRestartIndex = 65535;
  o->nvVertexCacheSize = cache;
  o->nvStitchStrips = 1;
  o->nvMinStripSize = 0;
  o->nvListsOnly = 0;
}

void MorphFloat(Rec* o) {
  o->vtxColLighting = 0;
  o->morphVtxPosFormat = 1;  // FLOAT_DIFFERENCE
  o->morphVtxNrmFormat = 1;
}

void PartPS2(Rec* o) {
  Strip(o, 2, 1, 1);
  o->commonVtxUniteVertexList = 3;
  o->uniteVertexList = 2;  // MESHSET
  o->stripSortType = 1;    // UP
  o->stripMaxCount = 26;
  o->alphaCompRefP = 64;
  o->maxMatrixInMeshset = 28;
  o->separateOneBoneMesh = 0;
  o->priorityNodeObject = 0;
  o->vtxMaxBoneCount = 4;
  o->outputVtxNormal = 1;
  o->materialMotionSpecular = 0;
  o->maxMipLevel = 3;
  o->textureType = 0;
  o->pixelFormat = 0;
  o->texFilterModeMin = 4;
  o->freezeTexRepetitions = 0;
  o->vertexType = 1;   // SEPARATE_SMALL
  o->envlVtxType = 1;  // VU_ONLY
  o->objectFormat = 0;
  MorphFloat(o);
  o->addLightSpecularColor = 0;
  o->useMatAttrGC = 0;
  o->ps2CropRepeat = 0;
  o->fovy = 45.0f;
  o->screenWidth = 640;
  o->screenHeight = 448;
  o->aspectRatio = 1.42857146f;
  o->mipmapLODBias = -0.55f;
  o->manualMipmapLODBias = 0;
  o->alphaFailModeT = 0;
  o->alphaFailModeP = 0;
  o->vtxPosFormat = 0;
}

void PartGC(Rec* o) {
  Strip(o, 1, 1, 1);
  o->commonPrimitiveType = 0;  // STRIP_R
  o->commonVtxUniteVertexList = 3;
  o->maxMatrixInMeshset = -1;
  o->vtxMaxBoneCount = -1;
  o->maxMipLevel = 0;
  o->textureType = 0;
  o->texFilterModeMin = 5;
  o->vtxColLighting = 0;
  o->morphVtxPosFormat = 11;  // FIXED16_AUTO
  o->morphVtxNrmFormat = 2;   // FIXED8_6
  o->displayList = 1;
  o->vtxPosFormat = 0;
  o->vtxNrmFormat = 1;
  o->vtxUvFormat = 1;
  o->useMatAttrPS2 = 0;
  o->pixelFormat_O = 1;
  o->pixelFormat_T = 2;
  o->pixelFormat_P = 2;
}

void PartXbox(Rec* o) {
  Strip(o, 2, 8, 2);
  o->commonVtxUniteVertexList = 3;
  o->maxMatrixInMeshset = 4;
  o->priorityNodeObject = 0;
  o->vtxMaxBoneCount = 4;
  o->maxMipLevel = 0;
  o->textureType = 0;
  o->pixelFormat = 0;
  o->texFilterModeMin = 4;
  MorphFloat(o);
  o->vtxNrmFormat = 0;
  o->vtxUvFormat = 0;
  o->pixelFormat_O = 0;
  o->pixelFormat_T = 0;
  o->pixelFormat_P = 0;
  o->texture = 0;
  o->textureType_O = 0;
  o->textureType_T = 0;
  o->textureType_P = 0;
  o->ddsFormat_O = 32;  // DXT1
  o->ddsFormat_T = 34;  // DXT3
  o->ddsFormat_P = 32;
}

void PartTorveline(Rec* o) {
  o->floatValueComment = 1;
  Strip(o, 2, 8, 2);
  NvStrip(o, 0, 24);
  o->pliableMesh = 1;  // ENVELOPE
  o->maxMatrixInMeshset = 16;
  o->vtxMaxBoneCount = 4;
  o->maxMipLevel = 0;
  o->textureType = 0;
  o->texFilterModeMag = 1;
  o->texFilterModeMin = 4;
  MorphFloat(o);
  o->vtxPosFormat = 1;
  o->vtxNrmFormat = 2;
  o->vtxUvFormat = 3;
  o->pixelFormat_O = 1;
  o->pixelFormat_T = 1;
  o->pixelFormat_P = 1;
  o->vtxColType = 0;
  o->vtxColFormat = 1;
  MapFormats(o, 1, 19);
  o->compressNrmMap = 0;
}

void PartPSP(Rec* o) {
  Strip(o, 2, 8, 2);
  o->uniteVertexList = 2;  // MESHSET
  o->maxMatrixInMeshset = 4;
  o->priorityNodeObject = 0;
  o->vtxMaxBoneCount = 4;
  o->maxMipLevel = 3;
  o->textureType = 0;
  MorphFloat(o);
  o->vtxPosFormat = 0;
  o->vtxNrmFormat = 1;
  o->vtxUvFormat = 0;
  o->pixelFormat_O = 4;
  o->pixelFormat_T = 2;
  o->pixelFormat_P = 1;
  o->vtxColFormat = 2;
  o->addMapPixelFormat = 2;
  o->mulMapPixelFormat = 2;
  o->weightFormat = 2;
  o->indexFormat = 0;
  o->use3AxisVertexScale = 0;
}

// Xbox 360 and DirectX Generation 2.0 share one part.
void PartD3D(Rec* o) {
  Strip(o, 2, 8, 2);
  o->commonVtxUniteVertexList = 3;
  o->pliableMesh = 1;
  o->maxMatrixInMeshset = 16;
  o->vtxMaxBoneCount = 4;
  o->maxMipLevel = 0;
  o->texFilterModeMin = 4;
  MorphFloat(o);
  o->vtxNrmFormat = 0;
  o->vtxUvFormat = 0;
  o->pixelFormat_O = 1;
  o->pixelFormat_T = 1;
  o->pixelFormat_P = 1;
  MapFormats(o, 1, 19);
  o->weightFormat = 0;
  o->tangentFormat = 0;
  o->binomalFormat = 0;
}

void PartPS3(Rec* o) {
  Strip(o, 2, 8, 2);
  o->commonVtxUniteVertexList = 3;
  o->newStrip = 0;
  NvStrip(o, 1, 48);
  o->maxMatrixInMeshset = 16;
  o->vtxMaxBoneCount = 4;
  o->maxMipLevel = 0;
  o->texFilterModeMin = 4;
  MorphFloat(o);
  o->vtxNrmFormat = 0;
  o->vtxUvFormat = 0;
  o->pixelFormat_O = 32;  // DXT1
  o->pixelFormat_T = 36;  // DXT5
  o->pixelFormat_P = 36;
  MapFormats(o, 36, 19);
  o->specMapPixelFormat = 32;
  o->opacMapPixelFormat = 8;  // A8
  o->weightFormat = 0;
  o->tangentFormat = 0;
  o->binomalFormat = 0;
}

void PartGLES11(Rec* o) {
  o->floatValueComment = 1;
  Strip(o, 2, 8, 2);
  NvStrip(o, 0, 24);
  o->pliableMesh = 1;
  o->maxMatrixInMeshset = 9;
  o->vtxMaxBoneCount = 3;
  o->maxMipLevel = 0;
  o->textureType = 0;  // PVR
  o->texFilterModeMag = 1;
  o->texFilterModeMin = 4;
  MorphFloat(o);
  o->vtxPosFormat = 2;
  o->vtxNrmFormat = 2;
  o->vtxUvFormat = 4;
  o->pixelFormat_O = 2;
  o->pixelFormat_T = 0;
  o->pixelFormat_P = 1;
  o->vtxColFormat = 0;
}

using Part = void (*)(Rec*);
const Part kParts[kTargetCount] = {&PartPS2, &PartGC,  &PartXbox, &PartTorveline, &PartPSP,
                                   &PartD3D, &PartD3D, &PartPS3,  &PartGLES11};

template <int Row>
void Defaults(void* record) {
  if (!record) return;
  auto* o = static_cast<Rec*>(record);
  kxrSetDefaultConvertOptions(o);
  kParts[Row](o);
}

using BaseGetter = const KXRChunkType* (*)(void);
const BaseGetter kBase[kTargetCount] = {
    &kxrGetPS2ConvertOptionsType,         &kxrGetGCConvertOptionsType,      &kxrGetXboxConvertOptionsType,
    &kxrGetTorvelinConvertOptionsType,    &kxrGetPSPConvertOptionsType,     &kxrGetXbox360ConvertOptionsType,
    &kxrGetDirectXG20ConvertOptionsType,  &kxrGetPS3ConvertOptionsType,     &kxrGetGLES11ConvertOptionsType,
};
void (*const kDefaults[kTargetCount])(void*) = {&Defaults<0>, &Defaults<1>, &Defaults<2>, &Defaults<3>, &Defaults<4>,
                                                 &Defaults<5>, &Defaults<6>, &Defaults<7>, &Defaults<8>};

}  // namespace

const KXRChunkType* GetTargetChunkType(int row) {
  static KXRChunkType types[kTargetCount];
  static bool made = false;
  if (!made) {
    // Same names and fields as the resource library's types, so files and
    // converter libraries match them field by field; only the defaults differ.
    for (int i = 0; i < kTargetCount; ++i) {
      types[i] = *kBase[i]();
      types[i].setDefaults = kDefaults[i];
    }
    made = true;
  }
  return row >= 0 && row < kTargetCount ? &types[row] : nullptr;
}

void SetTargetDefaults(int row, KXRConvertOptions* record) {
  if (record && row >= 0 && row < kTargetCount) kParts[row](record);
}

}  // namespace zqkg
