// Byte order of Direct3D family images: big-endian ("KEIF") files turned
// native in place and back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kxdata {

enum Direction { kLoad = 0, kSave = 1 };

// kLoad: a "KEIF" image becomes "KZIF"; kSave: the reverse. The count of
// data chunks converted; throws Refused (naming `name`) for a bad image.
int32_t ConvertImage(uint8_t* image, size_t size, Direction dir, const std::string& name = "image");

// The five render-state remaps of the standard-shader material, 16-bit
// values as stored: load reads a big-endian value and gives the Direct3D 9
// value, save the reverse. A value outside a table gives 0.
uint16_t RemapWrapMode(uint16_t v, Direction dir);
uint16_t RemapTextureFilter(uint16_t v, Direction dir);
uint16_t RemapBlendFactor(uint16_t v, Direction dir);
uint16_t RemapBlendOp(uint16_t v, Direction dir);
uint16_t RemapCompareFunc(uint16_t v, Direction dir);

// Value components per key of a sub-motion type (low five bits ignored).
int SubMotionComponents(uint32_t type);

}  // namespace kxdata
