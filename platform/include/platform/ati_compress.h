// A small block compression library with the calls of ATI_Compress that the
// image modules make: buffer sizes and conversions between 32-bit pixels
// and the ETC and ATC block formats. ETC stands on libETC1; ATC is our own.
#pragma once

#include <cstdint>

namespace ati {

enum Format : int32_t {
  kArgb8888 = 1,  // B, G, R, A bytes
  kAtcRgb = 33,
  kAtcRgbaExplicit = 34,
  kAtcRgbaInterpolated = 35,
  kEtcRgb = 36,
};

inline constexpr uint32_t kTextureRecordSize = 32;  // what callers put in `size`
inline constexpr uint32_t kOptionsRecordSize = 56;

struct Texture {
  uint32_t size;
  uint32_t width, height;
  uint32_t pitch;  // 0: tightly packed
  int32_t format;
  uint32_t dataSize;
  uint8_t* data;
};

struct CompressOptions {
  uint32_t size;
  uint8_t reserved[52];
};

using ProgressFn = bool (*)(float percent, uintptr_t user1, uintptr_t user2);

// Bytes a texture of its format, width and height needs; 0 for an unknown format.
uint32_t CalculateBufferSize(const Texture* texture);

// Converts 32-bit pixels to a block format or a block format to 32-bit
// pixels. 0 on success; 1 for a bad argument or a pair it does not convert,
// 2 when a data size is too small.
int ConvertTexture(const Texture* source, Texture* destination, const CompressOptions* options,
                   ProgressFn progress, uintptr_t user1, uintptr_t user2);

}  // namespace ati
