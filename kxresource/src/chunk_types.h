// Builders of the chunk types; chunk_types.cpp keeps the one instance of each
// that the getters hand out.
#pragma once

#include "kxr.h"

#include <string_view>

namespace kxr {

// The types of the current build by name (built-in, generic, PSP texture and
// palette); null for other names. Present in every build: the earlier types
// are derived from these.
const KXRChunkType* CurrentType(std::string_view name);

#ifdef KXR_FRONTEND_BUILD
namespace current {
void kxrSetDefaultConvertOptions(KXRConvertOptions* options);
void kxrSetDefaultPS2ConvertOptions(KXRConvertOptions* options);
void kxrSetDefaultGCConvertOptions(KXRConvertOptions* options);
void kxrSetDefaultXboxConvertOptions(KXRConvertOptions* options);
void kxrSetDefaultPCConvertOptions(KXRConvertOptions* options);
void kxrSetDefaultTorvelinConvertOptions(KXRConvertOptions* options);
void kxrSetDefaultGLES11ConvertOptions(KXRConvertOptions* options);
void kxrSetDefaultGLES20ConvertOptions(KXRConvertOptions* options);
void kxrSetDefaultPSPConvertOptions(KXRConvertOptions* options);
void kxrSetDefaultMQ12ConvertOptions(KXRConvertOptions* options);
void kxrSetDefaultDirectXG20ConvertOptions(KXRConvertOptions* options);
void kxrSetDefaultPS3ConvertOptions(KXRConvertOptions* options);
void kxrSetDefaultPSVitaConvertOptions(KXRConvertOptions* options);
}  // namespace current

// GLES11TexConvertOptions, a built-in type of the front end build only.
const KXRChunkType* GetGLES11TexConvertOptionsType();
#endif

namespace exportrec {
KXRChunkType SceneExportType();
KXRChunkType BaseExportType();
KXRChunkType PresetType(const char* name);
}  // namespace exportrec

namespace texrec {
enum class Kind { PS2, PSP, GC, Xbox, PC, Torvelin, DirectXG20, Xbox360, PS3, QL, PSVita, GLES11 };
enum class Palette { PS2, GC, QL, PSP };
KXRChunkType TextureType(Kind kind);
KXRChunkType PaletteType(Palette kind);
}  // namespace texrec

}  // namespace kxr
