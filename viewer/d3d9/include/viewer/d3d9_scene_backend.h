// What the viewer's scene uses of its back end in the Direct3D 9 build
// (KXVIEW_D3D9): the library's records, the standard-shader programs and
// the textures of this viewer.
#pragma once

#include <string>

#include "kxruntime_d3d9.h"
#include "viewer/d3d9_shader_programs.h"
#include "viewer/d3d9_textures.h"

// The draw-flag words the scene sets (the same values in both back ends).
#define KXD_DRAWOBJ_NO_DRAW 0x00000001u
#define KXD_DRAWOBJ_CULL_NONE 0x00000020u
#define KXD_DRAWOBJ_LIGHT_OFF 0x00000080u
#define KXD_DRAWOBJ_NORMAL_LINES 0x00000100u
#define KXD_DRAWOBJ_TANGENT_LINES 0x00000200u
#define KXD_DRAWOBJ_SPECULAR_OFF 0x00000400u
#define KXD_DRAWOBJ_TEXTURE_OFF 0x00000800u
#define KXD_DRAWOBJ_WIRE 0x00001000u
#define KXD_DRAWOBJ_LODBIAS_OVERRIDE 0x04000000u
#define KXD_DRAWOBJ2_SHADER_ENVELOPE 0x00000002u
#define KXD_SUBOBJTYPE_ALL 0x80000000u
#define KXD_TEXMAPKIND_COUNT 20  // map kinds, as the texture-off bits count them

namespace kxview {

using ViewerEnvelopeWork = KXWorkObject;
using ViewerTexList = KXTexInfoList;
inline constexpr int kViewerStdShaderSettings = KXE_STDSET_COUNT;

// The OpenGL build's names of the calls the scene makes, over this back end.
inline void SetTextureFolder(const std::string& folder) { SetD3d9TextureFolder(folder); }
inline int LoadTextures(KXTexInfoList* list, const KXS_TEXFILELIST* files) { return LoadTextureList(list, files); }
inline int DeleteTextures(KXTexInfoList* list)
{
    ReleaseTextureList(list);
    return 1;
}
inline void ForgetBuiltinTexture() { ReleaseBuiltinTexture(); }
inline Sint32 kxGetTexInfoListWorkSize(Sint32 count) { return ::kxGetTexInfoListSize(count); }
inline Sint32 kxGetMorphObjectSize(const KXS_OBJECT* object, const KXS_MORPHTARGETLIST* targets, Sint32 kinds)
{
    return ::kxGetSetupMorphObjectSize(object, targets, kinds);
}
inline void kxCalcSoftwareEnvelopeClip(KXWorkObject* work, const KXS_MATRIX* palette, const Uint32* nodeFlags, Sint32)
{
    ::kxCalcSoftwareEnvelope(work, palette, nodeFlags);
}
// The standard light's record from its colour, intensity and direction.
inline void kxMakeParallelLight(KXS_LIGHT_PARALLEL* light, const Float32 color[4], Float32 intensity,
                                const KXS_VECTOR* direction)
{
    for (int i = 0; i < 4; ++i) light->col[i] = color[i];
    light->intensity = intensity;
    light->direction[0] = direction->x;
    light->direction[1] = direction->y;
    light->direction[2] = direction->z;
}

}  // namespace kxview
