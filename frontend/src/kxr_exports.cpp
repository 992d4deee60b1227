// Option-resource functions the front end adds to the resource library: the
// OpenGL ES 1.1 texture option chunk type, which the linked library lacks.
#include <cstddef>
#include <cstring>

#include "kxr.h"

namespace {

// Describes KXRTexConvertOptions as a table of named, typed fields at their offsets, and hands
// that table with a default-filling function to the option list. The exported function passes on
// GetType, which returns the address of the one static chunk type.
const KXREnumItem kTextureTypes[] = {{0, "PVR"}};
const KXREnumItem kPixelFormats[] = {
    {0, "OGL_RGBA4444"}, {1, "OGL_RGBA5551"}, {2, "OGL_RGB565"}, {3, "OGL_RGB888"},
    {4, "OGL_RGBA8888"}, {8, "OGL_PVRTC2"},   {9, "OGL_PVRTC4"},
};

#define KXG_FIELD(type, name) {type, #name, offsetof(KXRTexConvertOptions, name), nullptr, 0, nullptr, nullptr}
// The count after kTextureTypes is a literal 1 and must grow with that array, while the one for
// kPixelFormats follows from its size.
const KXRField kFields[] = {
    {KXR_FIELD_ENUM, "textureType", offsetof(KXRTexConvertOptions, textureType), kTextureTypes, 1, nullptr, nullptr},
    {KXR_FIELD_ENUM, "pixelFormat", offsetof(KXRTexConvertOptions, pixelFormat), kPixelFormats,
     int32_t(sizeof kPixelFormats / sizeof kPixelFormats[0]), nullptr, nullptr},
    KXG_FIELD(KXR_FIELD_SWITCH, overWrite),
    KXG_FIELD(KXR_FIELD_SWITCH, mipmapOn),
    KXG_FIELD(KXR_FIELD_INT32, maxMipLevel),
    KXG_FIELD(KXR_FIELD_SWITCH, dither),
    KXG_FIELD(KXR_FIELD_SWITCH, alphaDither),
    KXG_FIELD(KXR_FIELD_SWITCH, autoGlobalIndex),
    KXG_FIELD(KXR_FIELD_INT32, globalIndex),
    KXG_FIELD(KXR_FIELD_SWITCH, autoMipmap),
    KXG_FIELD(KXR_FIELD_SWITCH, lockOn),
};
#undef KXG_FIELD

// The common texture defaults, then OGL_RGBA8888.
void Defaults(void* record) {
  if (!record) return;
  auto* o = static_cast<KXRTexConvertOptions*>(record);
  // Clearing first leaves each field not set below at zero, so textureType starts as PVR.
  std::memset(o, 0, sizeof *o);
  o->mipmapOn = 1;
  o->usePaletteFlag = 1;
  o->autoMipmap = 1;
  // This is an enum value, not a position in kPixelFormats, whose values jump from 4 to 8.
  o->pixelFormat = 4;
}

const KXRChunkType kType = {"GLES11TexConvertOptions", kFields, int32_t(sizeof kFields / sizeof kFields[0]),
                            &Defaults, sizeof(KXRTexConvertOptions)};

const KXRChunkType* GetType() { return &kType; }

}  // namespace

extern "C" KxrOptions* kxrInitGLES11TexConvertOptions(KxrOptions* list) { return kxrInitKxrOptions(list, &GetType); }
