// Every level of an image as 32-bit texels in one buffer, for callers that
// show an image rather than convert it (the target preview).
#pragma once

#include <cstdint>

extern "C" {

// Loads the image and returns one new buffer through `texels`, pre-filled
// with 0xFF, holding its levels one after the other, level 0 first (each
// level half the previous one's sides, integer halving; rows of width
// texels of blue, green, red, alpha bytes, top row first). 0 on success,
// otherwise the texture library's result code and `texels` null. Free it
// with PixloFreeTexels.
int PixloLoadTexels(const char* path, uint8_t** texels);
// Null is ignored.
void PixloFreeTexels(void* texels);

}

// PixloLoadTexels with the sides of level 0, for a caller that must know
// how much of the buffer is level 0.
int zqcLoadTexels(const char* path, uint8_t** texels, int32_t* width, int32_t* height);
