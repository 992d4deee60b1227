// A small DDS texture tools library with the calls of NVIDIA's DDS tools
// that the image modules make, built over libsquish: a reader of DXT1 to
// DXT5 DDS files fed through a read callback, and a compressor that writes a
// whole DXT DDS file through a write callback.
#pragma once

#include <cstddef>
#include <cstdint>

namespace nvdds {

// ---- reading ----

// Copies up to `size` bytes at the stream's position and advances it;
// answers the number of bytes copied.
using ReadFn = size_t (*)(void* buffer, size_t size, void* user);

struct Level {
  uint32_t width, height;
  uint32_t components;  // 3: R, G, B rows; 4: R, G, B, A rows
  uint8_t* pixels;      // height rows of width * components bytes
};

struct Image {
  uint32_t width, height;
  bool cubeMap;
  uint32_t levelCount;
  Level levels[32];  // of the first face of a cube map
};

// Reads a DXT1-DXT5 DDS file (magic included) and decodes `levelCount`
// levels (0: the header's count). Null when the header, the format, the
// level count or the data does not hold up, or without memory.
Image* ReadImage(ReadFn read, void* user, uint32_t levelCount);
void ReleaseImage(Image* image);

// ---- compressing ----

enum TextureFormat : int32_t { kDxt1 = 0, kDxt1a = 1, kDxt3 = 2, kDxt5 = 3 };
enum MipMode : int32_t { kGenerateMipMaps = 30, kNoMipMaps = 32 };

struct CompressOptions {
  TextureFormat format;
  MipMode mipMode;
  uint32_t mipCount;  // levels written with kGenerateMipMaps
};

// The library's defaults: DXT1, no mip maps.
CompressOptions DefaultOptions();

// Takes each piece of the file in order; non-zero stops the compression.
using WriteFn = int (*)(const void* data, size_t size, void* user);

// Compresses 32-bit B, G, R, A pixels (rows `pitch` bytes apart) into a
// complete DDS file: magic, header (linear size of level 0) and levels.
// DXT1 writes every pixel opaque; DXT1A makes alpha below 128 transparent.
// With kGenerateMipMaps the smaller levels are box-filtered from level 0.
// Width and height must be multiples of 4. 0, or the write callback's
// answer, -1 for bad arguments, -2 without memory.
int Compress(const uint8_t* bgra, uint32_t width, uint32_t height, uint32_t pitch, uint32_t depth,
             const CompressOptions& options, WriteFn write, void* user);

}  // namespace nvdds
