// Builders of the chunk types; chunk_types.cpp keeps the one instance of each
// that the getters hand out.
#pragma once

#include "kxr.h"

namespace kxr {

namespace exportrec {
KXRChunkType SceneExportType();
KXRChunkType BaseExportType();
KXRChunkType PresetType(const char* name);
}  // namespace exportrec

namespace texrec {
enum class Kind { PS2, PSP, GC, Xbox, PC, Torvelin, DirectXG20, Xbox360, PS3, QL, PSVita };
enum class Palette { PS2, GC, QL, PSP };
KXRChunkType TextureType(Kind kind);
KXRChunkType PaletteType(Palette kind);
}  // namespace texrec

}  // namespace kxr
