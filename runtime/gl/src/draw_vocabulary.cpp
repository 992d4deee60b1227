// draw_vocabulary.cpp - the draw context record, the debug line lengths and
// the texture map enable mask of the texture-off draw flags.
#include "gl_state.h"

extern "C" {

KXS_DRAW_CONTEXT *kxGetDrawContext(void)
{
    return &kxgl::GlState().context;
}

void kxSetNormalLineLength(Float32 length)
{
    kxgl::GlState().draw.normalLength = length;
}

void kxSetTangentLineLength(Float32 length)
{
    kxgl::GlState().draw.tangentLength = length;
}

void kxSetBinormalLineLength(Float32 length)
{
    kxgl::GlState().draw.binormalLength = length;
}

Uint32 kxGetTexMapEnableMask(Uint32 /*drawFlags*/, Uint32 drawFlags2)
{
    // Texture-off bits 10..25 of draw flags 2, in order, and the map kind
    // each one switches off.
    static const Uint32 kinds[16] = {
        KXD_TEXTURETYPE_NORMAL_MAP,   KXD_TEXTURETYPE_SPECULAR_MAP, KXD_TEXTURETYPE_SHININESS_MAP,
        KXD_TEXTURETYPE_DUALPARABOLOID_MAP, KXD_TEXTURETYPE_ENVMASK_MAP, KXD_TEXTURETYPE_MODULATE_MAP,
        KXD_TEXTURETYPE_ADD_MAP,      KXD_TEXTURETYPE_OPACITY_MAP,  KXD_TEXTURETYPE_USER1_MAP,
        KXD_TEXTURETYPE_USER2_MAP,    KXD_TEXTURETYPE_USER3_MAP,    KXD_TEXTURETYPE_USER4_MAP,
        KXD_TEXTURETYPE_USER5_MAP,    KXD_TEXTURETYPE_USER6_MAP,    KXD_TEXTURETYPE_USER7_MAP,
        KXD_TEXTURETYPE_USER8_MAP,
    };
    Uint32 mask = KXD_TEXTURETYPE_ALL_MAPS;
    const Uint32 off = drawFlags2 & KXD_DRAWOBJ2_TEXOFF_MASK;
    if (!off) return mask;
    for (int i = 0; i < 16; ++i)
        if (off & (KXD_DRAWOBJ2_TEXOFF_NORMAL_MAP << i)) mask &= ~kinds[i];
    return mask;
}

}  // extern "C"
