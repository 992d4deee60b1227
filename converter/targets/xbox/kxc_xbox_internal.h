// Runtime values the Xbox mapping and writers share.
#pragma once

#include <cstdint>

// TEXMAP_TYPE word: the stage in the low four bits, then flags.
inline constexpr uint32_t KXC_XB_STAGE_MASK = 0xF;
// Stage values are numbers, not flags: compare them after masking and replace them whole, since 1
// | 6 would read as 7.
inline constexpr uint32_t KXC_XB_STAGE_MODULATE = 1;
inline constexpr uint32_t KXC_XB_STAGE_REPLACE = 3;
inline constexpr uint32_t KXC_XB_STAGE_DECAL2 = 5;
inline constexpr uint32_t KXC_XB_STAGE_LIGHT = 6;
// These flags are ORed in above the stage. ApplyTexture also places six wrap bits at 16 to 21, so
// a new flag must stay clear of those.
inline constexpr uint32_t KXC_XB_MAP_POSITION = 0x1000;
inline constexpr uint32_t KXC_XB_MAP_ENVIRONMENT = 0x2000;
inline constexpr uint32_t KXC_XB_MAP_BUMP = 0x4000;
inline constexpr uint32_t KXC_XB_MAP_TEXFILTER = 0x2000000;
inline constexpr uint32_t KXC_XB_MAP_MIPMAPBIAS = 0x4000000;
inline constexpr uint32_t KXC_XB_MAP_MIPMAPLEVEL = 0x8000000;
inline constexpr uint32_t KXC_XB_MAP_NO_UV_TRANSFORM = 0x40000000;

// MAT_FLAG word.
inline constexpr uint32_t KXC_XB_MATFLAG_HIDE = 0x1;
inline constexpr uint32_t KXC_XB_MATFLAG_DOUBLESIDE = 0x2;
inline constexpr uint32_t KXC_XB_MATFLAG_DISABLE_LIGHTING = 0x4;
inline constexpr uint32_t KXC_XB_MATFLAG_DISABLE_FOGGING = 0x8;
inline constexpr uint32_t KXC_XB_MATFLAG_VERTEX_COLOR = 0x10;
inline constexpr uint32_t KXC_XB_MATFLAG_DISABLE_TEXMATRIX = 0x20;
// Taken straight from the tag and independent of DOUBLESIDE, so it can remain set when duplicated
// polygons have cleared that flag.
inline constexpr uint32_t KXC_XB_MATFLAG_TWOSIDED_LIGHTING = 0x40;
inline constexpr uint32_t KXC_XB_MATFLAG_SPECULAR_LIGHT = 0x1000000;
inline constexpr uint32_t KXC_XB_MATFLAG_CALLBACK = 0x80000000u;
