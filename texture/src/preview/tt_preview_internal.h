// Helpers shared by the preview readers; not part of the library's interface.
#pragma once

#include <cstdint>

#include "ttlib.h"

// The delivered size for a requested one: both 0 full size, positive values
// capped at the image, two negative values a bounding box kept in aspect.
// Other mixes take the full size on an axis that is not positive.
void ttDeliveredSize(int imageWidth, int imageHeight, int* width, int* height);
// Nearest-texel reduction of 32-bit texels into a new TTMalloc block (null
// when memory is short); the source is returned as it is at full size.
uint8_t* ttReduceTexels(uint8_t* texels, int width, int height, int outWidth, int outHeight);
// 1005 for a file name without a suffix, else the file kind (0 unknown).
int ttPreviewKind(const char* path);
