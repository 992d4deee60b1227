// The pictures of a converted object as TGA images for the viewer.
#pragma once

#include <cstdint>
#include <string>

#include "zqrtokx_record_image.h"

// The absolute path of a picture's file name as the scene gives it
// (Windows separators, a letter case that differs from the file's); ""
// when it has no name or the path would not fit 259 characters.
std::string zqrtokxPicturePath(const char* fileName);

// The first level of the picture at `path` as an uncompressed 32-bit TGA,
// bottom row first; null when it cannot be read or its sides do not fit the
// TGA header. `width` and `height` receive its sides (0 on failure).
ZqrToKxBlock zqrtokxTextureImage(const std::string& path, int32_t* width, int32_t* height);

// Texels of width x height (4 bytes each, top row first) as that TGA.
ZqrToKxBlock zqrtokxTgaImage(const uint8_t* texels, int32_t width, int32_t height);
