// Each target's own kx attributes, in the order the exporter reads them. A
// gated attribute is read only when its gate word, after its own read, is
// not 0; otherwise the gated words keep their defaults.
#include "attr_reader.h"

#include <cstdint>

namespace {

// Arithmetic on values as read wraps as the 32-bit words do.
int32_t Wrap(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

// Fills one texture's PS2 words. n counts textures from 1 and goes to the reader with each name,
// while t is the entry for that number. A gate has to be read before the if that tests it, or the
// test sees the default instead of the shader's value. depthTest is not read here: its value comes
// from the caller.
void ReadPs2Slot(const mth::AttrReader& read, int n, KXPs2MaterialNameAttrTexture* t) {
  read.Int("kxPS2BlendMode", n, &t->texFunction);
  read.Int("kxPS2UsePalette", n, &t->paletteBankSet);
  read.Int("kxPS2PaletteBank", n, &t->paletteBank);
  read.Int("kxPS2EnviromentMap", n, &t->envMap);
  read.Int("kxPS2UClamp", n, &t->wrapU);
  read.Int("kxPS2VClamp", n, &t->wrapV);
  read.Int("kxPS2TexColComponent", n, &t->colorComponent);
  read.Int("kxPS2AlphaBlendingA", n, &t->blendA);
  read.Int("kxPS2AlphaBlendingB", n, &t->blendB);
  read.Int("kxPS2AlphaBlendingC", n, &t->blendC);
  read.Int("kxPS2AlphaBlendingFix", n, &t->blendFix);
  read.Int("kxPS2AlphaBlendingD", n, &t->blendD);
  read.Int("kxPS2ManualColorClamp", n, &t->colorClampSet);
  if (t->colorClampSet) {
    read.Int("kxPS2ColorClampRGB", n, &t->colorMax);
    read.Int("kxPS2ColorClampA", n, &t->alphaMax);
  }
  read.Int("kxPS2AlphaTest", n, &t->alphaTest);
  // alphaRefSet is read even with the alpha test off, but the mode and reference need both words.
  // With alphaTest 1 and alphaRefSet 0, alphaTestMode and alphaRef keep their defaults, while
  // alphaFail, which depends on alphaTest alone, is still read.
  read.Int("kxPS2ManualAlphaRef", n, &t->alphaRefSet);
  if (t->alphaTest && t->alphaRefSet) {
    read.Int("kxPS2AlphaTestMode", n, &t->alphaTestMode);
    read.Int("kxPS2AlphaRefData", n, &t->alphaRef);
  }
  if (t->alphaTest) read.Int("kxPS2AlphaFailMode", n, &t->alphaFail);
  read.Int("kxPS2DstAlphaTest", n, &t->destAlphaTest);
  if (t->destAlphaTest) read.Int("kxPS2DstAlphaTestMode", n, &t->destAlphaMode);
  // No attribute switches the depth test off, so its mode is always read
  // (the destination alpha test has nothing to do with it).
  if (t->depthTest) read.Int("kxPS2ZBufferTestMode", n, &t->depthTestMode);
  read.Int("kxPS2ZBufferUpdate", n, &t->depthWrite);
  // Two layouts share mipmapK. With mipmapLcm not 0 it comes from K1 and is scaled, and mipmapL is
  // left alone; with mipmapLcm 0 it comes from K0 unscaled, together with mipmapL.
  read.Int("kxPS2ManualMipmap", n, &t->mipmapSet);
  if (t->mipmapSet) {
    read.Int("kxPS2MipmapLCM", n, &t->mipmapLcm);
    if (t->mipmapLcm) {
      read.Int("kxPS2MipmapK1", n, &t->mipmapK);
      // Scales by 16, so 3 becomes 48. The product is formed in 64 bits because signed 32-bit
      // overflow is undefined in C++; Wrap then keeps the low 32 bits, so 134217728 gives
      // -2147483648.
      t->mipmapK = Wrap(int64_t{t->mipmapK} * 16);
    } else {
      read.Int("kxPS2MipmapL", n, &t->mipmapL);
      read.Int("kxPS2MipmapK0", n, &t->mipmapK);
    }
  }
}

// Turns one blend mode into two stage words. Mode 9 gives stage 0 and lightStage 0; other modes
// give stage mode + 1 and a lightStage of 1 or 2.
void ReadXboxSlot(const mth::AttrReader& read, int n, KXXboxTexAttr* t) {
  // Starting at 9 makes a slot whose mode the read leaves unset end with both stages 0, whatever
  // the record held before.
  int32_t mode = 9;
  read.Int("kxXBBlendMode", n, &mode);
  if (mode == 9) {
    t->stage = 0;
    t->lightStage = 0;
  } else {
    // Mode 0 becomes stage 1, which leaves stage 0 to mode 9 among modes from 0 up. The sum is
    // wrapped, so 2147483647 gives -2147483648.
    t->stage = Wrap(int64_t{mode} + 1);
    read.Int("kxXBLightStage", n, &t->lightStage);
    // Recodes the word in place: not 0 becomes 1, and 0 becomes 2. Neither result is 0, the value
    // that goes with mode 9.
    t->lightStage = t->lightStage ? 1 : 2;
  }
  read.Int("kxXBEnviromentMap", n, &t->envMap);
  read.Int("kxXBUClamp", n, &t->wrapU);
  read.Int("kxXBVClamp", n, &t->wrapV);
  read.Float("kxXBLODBias", n, &t->mipmapBias);
  read.Int("kxXBMaxMipLevel", n, &t->maxMipLevel);
  read.Int("kxXBFilterMode", n, &t->filterSet);
  if (t->filterSet) {
    read.Int("kxXBMagFilterMode", n, &t->magFilter);
    read.Int("kxXBMinFilterMode", n, &t->minFilter);
  }
}

// Fills one PSP pass. Gates nest here: logicOp needs both blend and logicOpEnable, and alphaRef
// needs both alphaTest and alphaRefGiven. A gate inside a closed one is not read either, so it
// keeps its default too.
void ReadPspPass(const mth::AttrReader& read, int n, KXPspLayerAttr* p) {
  read.Int("kxPSPBlendFlag", n, &p->blend);
  if (p->blend) {
    read.Int("kxPSPBlendOperand", n, &p->blendOp);
    read.Int("kxPSPBlendParamA", n, &p->blendSrcFactor);
    read.Text("kxPSPBlendColorA", n, &p->fixA);
    read.Int("kxPSPBlendParamB", n, &p->blendDstFactor);
    read.Text("kxPSPBlendColorB", n, &p->fixB);
    read.Int("kxPSPBlendLogic", n, &p->logicOpEnable);
    if (p->logicOpEnable) read.Int("kxPSPBlendLogicOperand", n, &p->logicOp);
  }
  read.Int("kxPSPAlphaTest", n, &p->alphaTest);
  if (p->alphaTest) {
    read.Int("kxPSPAlphaTestFunc", n, &p->alphaTestFunc);
    read.Int("kxPSPManualAlphaTestRef", n, &p->alphaRefGiven);
    if (p->alphaRefGiven) read.Int("kxPSPAlphaTestRef", n, &p->alphaRef);
  }
  read.Int("kxPSPDepthTest", n, &p->depthTest);
  if (p->depthTest) read.Int("kxPSPDepthTestFunc", n, &p->depthTestFunc);
  // The masks stand outside the gates above, so they are read even when the alpha and depth tests
  // are off.
  read.Text("kxPSPPixelMask", n, &p->pixelMask);
  read.Text("kxPSPAlphaTestMask", n, &p->alphaMask);
  read.Int("kxPSPDepthTestMask", n, &p->depthMask);
}

void ReadPspSlot(const mth::AttrReader& read, int n, KXPspTexAttr* t) {
  read.Int("kxPSPBlendMode", n, &t->texFunc);
  read.Int("kxPSPTexEnvColor", n, &t->envColor);
  read.Int("kxPSPEnviromentMap", n, &t->envMap);
  read.Int("kxPSPSeparateSpecular", n, &t->separateLight);
  read.Int("kxPSPColorDouble", n, &t->colorDouble);
  read.Int("kxPSPColorComponent", n, &t->colorComponent);
  read.Int("kxPSPWrapTypeU", n, &t->wrapU);
  // The U attribute wraps both ways unless the shader has a V one.
  t->wrapV = t->wrapU;
  // Has to come after the copy from wrapU, which would otherwise overwrite V. With U read as 1 and
  // V as 0, wrapU ends as 1 and wrapV as 0.
  read.Int("kxPSPWrapTypeV", n, &t->wrapV);
  read.Int("kxPSPLODType", n, &t->lodMode);
  read.Float("kxPSPLODOffset", n, &t->lodBias);
  read.Float("kxPSPLODSlope", n, &t->lodSlope);
  read.Int("kxPSPLODMaxLevel", n, &t->mipmapLevel);
}

}  // namespace

namespace mth {

void ReadPs2Attrs(const AttrReader& read, KXPs2MaterialNameAttr* ps2) {
  read.Int("kxPS2TextureAlpha0", &ps2->material.ta0);
  read.Int("kxPS2TextureAlpha1", &ps2->material.ta1);
  // Attribute numbers start at 1 and the array at 0, so number 1 fills texture[0].
  for (int n = 1; n <= KX_PS2_MATERIAL_NAME_ATTR_TEXTURES; ++n) ReadPs2Slot(read, n, &ps2->texture[n - 1]);
}

void ReadGcAttrs(const AttrReader& read, KXGcMaterialNameAttr* gc) {
  KXGcMaterialNameAttrMaterial& m = gc->material;
  read.Int("kxGCUVMode", &m.uvMode);
  read.Int("kxGCAlphaBlendingMode", &m.blendMode);
  read.Int("kxGCAlphaBlendingSrc", &m.blendSrcFactor);
  read.Int("kxGCAlphaBlendingDst", &m.blendDstFactor);
  read.Int("kxGCAlphaBlendingLogic", &m.blendLogicOp);
  read.Int("kxGCVtxColTexEmulate", &m.vte);
  read.Int("kxGCManualAlphaRef", &m.alphaRef0Set);
  // Opens both comparisons, both references and alphaOp; at 0 all five keep their defaults. The
  // blend words above have no gate and are read whatever blendMode is.
  if (m.alphaRef0Set) {
    read.Int("kxGCAlphaCompMode0", &m.alphaCompare0);
    read.Int("kxGCAlphaCompMode1", &m.alphaCompare1);
    read.Int("kxGCAlphaRefData0", &m.alphaRef0);
    read.Int("kxGCAlphaRefData1", &m.alphaRef1);
    read.Int("kxGCAlphaCompOperand", &m.alphaOp);
  }
  read.Int("kxGCZBufferComp", &m.depthCompare);
  if (m.depthCompare) {
    read.Int("kxGCZBufferCompMode", &m.depthCompareMode);
    read.Int("kxGCZBufferCompLoc", &m.zLocation);
  }
  read.Int("kxGCZBufferUpdate", &m.depthWrite);
  for (int n = 1; n <= KX_GC_MATERIAL_NAME_ATTR_TEXTURES; ++n) {
    KXGcMaterialNameAttrTexture& t = gc->texture[n - 1];
    read.Int("kxGCBlendMode", n, &t.blend);
    read.Int("kxGCUsePalette", n, &t.paletteBankSet);
    read.Int("kxGCPaletteBank", n, &t.paletteBank);
    read.Int("kxGCEnviromentMap", n, &t.envMap);
    read.Int("kxGCUClamp", n, &t.wrapU);
    read.Int("kxGCVClamp", n, &t.wrapV);
    read.Int("kxGCLightBlend", n, &t.lodBias);
  }
}

void ReadXboxAttrs(const AttrReader& read, KXXboxMaterialNameAttr* xbox) {
  KXXboxMaterialAttr& m = xbox->material;
  read.Int("kxXBUVMode", &m.uvFormat);
  read.Int("kxXBBlendFlag", &m.blendEnable);
  if (m.blendEnable) {
    read.Int("kxXBAlphaBlendingOperate", &m.blendOp);
    read.Int("kxXBAlphaBlendingSrc", &m.blendSrcFactor);
    read.Int("kxXBAlphaBlendingDst", &m.blendDstFactor);
    read.Text("kxAlphaBlendingConstColor", &m.blendFactor);
    read.Int("kxXBAlphaBlendingLogic", &m.logicOp);
  }
  read.Int("kxXBAlphaTest", &m.alphaTest);
  read.Int("kxXBManualAlphaRef", &m.alphaRefGiven);
  if (m.alphaTest && m.alphaRefGiven) {
    read.Int("kxXBAlphaTestMode", &m.alphaTestFunc);
    read.Int("kxXBAlphaRefData", &m.alphaRef);
  }
  read.Int("kxXBZBufferComp", &m.depthTest);
  if (m.depthTest) read.Int("kxXBZBufferCompMode", &m.depthTestFunc);
  read.Int("kxXBZBufferUpdate", &m.depthWrite);
  for (int n = 1; n <= KX_XBOX_NAME_ATTR_TEXTURES; ++n) ReadXboxSlot(read, n, &xbox->texture[n - 1]);
}

void ReadBoardAttrs(const AttrReader& read, KXMaterialNameAttrMaterial* q) {
  read.Int("kxQVUserProfile", &q->userProfile);
  read.Int("kxQVBlendFlag", &q->blendFlag);
  if (q->blendFlag) {
    read.Int("kxQVBlendEquation", &q->blendEquation);
    read.Int("kxQVBlendSrcFactorRGB", &q->blendSrcFactorRGB);
    read.Int("kxQVBlendDstFactorRGB", &q->blendDstFactorRGB);
    read.Int("kxQVBlendFuncSeparate", &q->blendFuncSeparate);
    // The alpha factors are two gates deep. With blendFlag 1 and blendFuncSeparate 0 the RGB
    // factors are read and the alpha ones keep their defaults; nothing here copies the RGB factors
    // over to them.
    if (q->blendFuncSeparate) {
      read.Int("kxQVBlendSrcFactorA", &q->blendSrcFactorA);
      read.Int("kxQVBlendDstFactorA", &q->blendDstFactorA);
    }
    read.Text("kxQVBlendConstColor", &q->blendConstColor);
    read.Int("kxQVBlendLogicFlag", &q->blendLogicFlag);
    if (q->blendLogicFlag) read.Int("kxQVBlendLogicOperation", &q->blendLogicOperation);
  }
  read.Int("kxQVAlphaTest", &q->alphaTest);
  if (q->alphaTest) {
    read.Int("kxQVAlphaTestMode", &q->alphaTestMode);
    read.Int("kxQVManualSetting", &q->manualSetting);
    if (q->manualSetting) read.Int("kxQVManualAlphaRef", &q->manualAlphaRef);
  }
  read.Int("kxQVZBufferComp", &q->zBufferComp);
  if (q->zBufferComp) read.Int("kxQVDepthCompFunction", &q->depthCompFunction);
  read.Int("kxQVDepthWriting", &q->depthWriting);
  read.Int("kxQVRWriting", &q->rWriting);
  read.Int("kxQVGWriting", &q->gWriting);
  read.Int("kxQVBWriting", &q->bWriting);
  read.Int("kxQVAWriting", &q->aWriting);
}

void ReadPspAttrs(const AttrReader& read, KXPspMaterialNameAttr* psp) {
  for (int n = 1; n <= KX_PSP_NAME_ATTR_PASSES; ++n) ReadPspPass(read, n, &psp->layer[n - 1]);
  for (int n = 1; n <= KX_PSP_NAME_ATTR_TEXTURES; ++n) ReadPspSlot(read, n, &psp->texture[n - 1]);
}

}  // namespace mth
