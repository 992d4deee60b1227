// The DDS tools stand-in: DXT DDS files read through a callback and written
// through one, with libsquish doing the block work.
#include "platform/dds_tools.h"

#include <squish.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace nvdds {
namespace {

constexpr size_t kFileHeaderSize = 128;  // "DDS " and the 124-byte header
constexpr uint32_t kMaxSide = 16384;

uint32_t Le32(const uint8_t* p) {
  return p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
void Put32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}
uint32_t FourCC(const char* t) { return Le32(reinterpret_cast<const uint8_t*>(t)); }

uint32_t ChainLength(uint32_t w, uint32_t h) {
  uint32_t n = 1;
  while (w > 1 || h > 1) {
    w = w > 1 ? w / 2 : 1;
    h = h > 1 ? h / 2 : 1;
    ++n;
  }
  return n;
}

size_t BlockBytes(uint32_t w, uint32_t h, int flags) {
  return size_t{(w + 3) / 4} * ((h + 3) / 4) * ((flags & squish::kDxt1) ? 8 : 16);
}

// 2x2 box filter of R, G, B, A pixels; odd sides repeat their last pixel.
void Halve(const uint8_t* src, uint32_t sw, uint32_t sh, uint8_t* dst, uint32_t dw, uint32_t dh) {
  for (uint32_t y = 0; y < dh; ++y) {
    const uint32_t y0 = sh > 1 ? 2 * y : 0, y1 = sh > 1 ? 2 * y + 1 : 0;
    for (uint32_t x = 0; x < dw; ++x) {
      const uint32_t x0 = sw > 1 ? 2 * x : 0, x1 = sw > 1 ? 2 * x + 1 : 0;
      for (int c = 0; c < 4; ++c) {
        const uint32_t sum = src[(size_t{y0} * sw + x0) * 4 + c] + src[(size_t{y0} * sw + x1) * 4 + c] +
                             src[(size_t{y1} * sw + x0) * 4 + c] + src[(size_t{y1} * sw + x1) * 4 + c];
        dst[(size_t{y} * dw + x) * 4 + c] = static_cast<uint8_t>((sum + 2) / 4);
      }
    }
  }
}

}  // namespace

Image* ReadImage(ReadFn read, void* user, uint32_t levelCount) {
  if (!read) return nullptr;
  uint8_t h[kFileHeaderSize];
  if (read(h, sizeof h, user) != sizeof h || std::memcmp(h, "DDS ", 4) != 0) return nullptr;
  const uint32_t height = Le32(h + 12), width = Le32(h + 16), fourCC = Le32(h + 84);
  int flags = 0;
  if (fourCC == FourCC("DXT1")) flags = squish::kDxt1;
  else if (fourCC == FourCC("DXT2") || fourCC == FourCC("DXT3")) flags = squish::kDxt3;
  else if (fourCC == FourCC("DXT4") || fourCC == FourCC("DXT5")) flags = squish::kDxt5;
  else return nullptr;
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return nullptr;
  if (levelCount == 0) levelCount = Le32(h + 28) ? Le32(h + 28) : 1;
  if (levelCount > 32 || levelCount > ChainLength(width, height)) return nullptr;

  auto* image = new (std::nothrow) Image{};
  if (!image) return nullptr;
  image->width = width;
  image->height = height;
  image->cubeMap = (Le32(h + 112) & 0x200) != 0;
  std::vector<uint8_t> blocks;
  uint32_t w = width, hh = height;
  for (uint32_t i = 0; i < levelCount; ++i) {
    const size_t bytes = BlockBytes(w, hh, flags);
    Level& level = image->levels[i];
    level = {w, hh, 4, static_cast<uint8_t*>(std::malloc(size_t{w} * hh * 4))};
    image->levelCount = i + 1;
    try {
      blocks.resize(bytes);
    } catch (const std::bad_alloc&) {
      ReleaseImage(image);
      return nullptr;
    }
    if (!level.pixels || read(blocks.data(), bytes, user) != bytes) {
      ReleaseImage(image);
      return nullptr;
    }
    squish::DecompressImage(level.pixels, static_cast<int>(w), static_cast<int>(hh), blocks.data(), flags);
    if (flags & squish::kDxt1) {
      // Opaque DXT1 levels come out as R, G, B rows.
      bool opaque = true;
      const size_t count = size_t{w} * hh;
      for (size_t p = 0; p < count && opaque; ++p) opaque = level.pixels[p * 4 + 3] == 255;
      if (opaque) {
        for (size_t p = 0; p < count; ++p) std::memmove(level.pixels + p * 3, level.pixels + p * 4, 3);
        level.components = 3;
      }
    }
    w = w > 1 ? w / 2 : 1;
    hh = hh > 1 ? hh / 2 : 1;
  }
  return image;
}

void ReleaseImage(Image* image) {
  if (!image) return;
  for (uint32_t i = 0; i < image->levelCount; ++i) std::free(image->levels[i].pixels);
  delete image;
}

CompressOptions DefaultOptions() { return {kDxt1, kNoMipMaps, 1}; }

int Compress(const uint8_t* bgra, uint32_t width, uint32_t height, uint32_t pitch, uint32_t depth,
             const CompressOptions& options, WriteFn write, void* user) {
  if (!bgra || !write || depth != 1 || width == 0 || height == 0 || width % 4 || height % 4 ||
      pitch < width * 4)
    return -1;
  int flags = 0;
  const char* fourCC = "DXT1";
  switch (options.format) {
    case kDxt1:
    case kDxt1a: flags = squish::kDxt1; break;
    case kDxt3: flags = squish::kDxt3; fourCC = "DXT3"; break;
    case kDxt5: flags = squish::kDxt5; fourCC = "DXT5"; break;
    default: return -1;
  }
  flags |= squish::kColourClusterFit;
  uint32_t levels = 1;
  if (options.mipMode == kGenerateMipMaps) {
    levels = options.mipCount ? options.mipCount : ChainLength(width, height);
    if (levels > ChainLength(width, height)) levels = ChainLength(width, height);
  } else if (options.mipMode != kNoMipMaps) {
    return -1;
  }

  uint8_t header[kFileHeaderSize] = {'D', 'D', 'S', ' '};
  Put32(header + 4, 124);
  Put32(header + 8, 0x1007 | 0x80000 | (levels > 1 ? 0x20000 : 0));
  Put32(header + 12, height);
  Put32(header + 16, width);
  Put32(header + 20, static_cast<uint32_t>(BlockBytes(width, height, flags)));
  Put32(header + 28, levels > 1 ? levels : 0);
  Put32(header + 76, 32);
  Put32(header + 80, 0x4);
  std::memcpy(header + 84, fourCC, 4);
  Put32(header + 108, levels > 1 ? 0x401008 : 0x1000);
  if (int rc = write(header, sizeof header, user); rc != 0) return rc;

  std::vector<uint8_t> rgba, next, blocks;
  try {
    rgba.resize(size_t{width} * height * 4);
    blocks.resize(BlockBytes(width, height, flags));
  } catch (const std::bad_alloc&) {
    return -2;
  }
  const bool opaque = options.format == kDxt1;
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* s = bgra + size_t{y} * pitch;
    uint8_t* d = rgba.data() + size_t{y} * width * 4;
    for (uint32_t x = 0; x < width; ++x, s += 4, d += 4) {
      d[0] = s[2];
      d[1] = s[1];
      d[2] = s[0];
      d[3] = opaque ? 255 : s[3];
    }
  }
  uint32_t w = width, h = height;
  for (uint32_t i = 0; i < levels; ++i) {
    if (i > 0) {
      const uint32_t nw = w > 1 ? w / 2 : 1, nh = h > 1 ? h / 2 : 1;
      try {
        next.resize(size_t{nw} * nh * 4);
      } catch (const std::bad_alloc&) {
        return -2;
      }
      Halve(rgba.data(), w, h, next.data(), nw, nh);
      rgba.swap(next);
      w = nw;
      h = nh;
    }
    const size_t bytes = BlockBytes(w, h, flags);
    squish::CompressImage(rgba.data(), static_cast<int>(w), static_cast<int>(h), blocks.data(), flags);
    if (int rc = write(blocks.data(), bytes, user); rc != 0) return rc;
  }
  return 0;
}

}  // namespace nvdds
