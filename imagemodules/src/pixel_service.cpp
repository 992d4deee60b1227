// Pixel service of the framework.
#include "pixel_service.h"

#include <cstring>

// Implements the pixel operations that work on whole buffers: alpha tests, palette building,
// layout conversion, scaling and mip chains. Building a palette is the one task with state:
// BeginPalette makes the pool, IndexColours adds to it, perhaps over several calls, and GetPalette
// hands out the colours and ends it. Conversion goes through B, G, R, A as the common layout, so a
// new layout needs one reader and one writer. GenerateMipLevels takes the chain length from the
// count here, where 5x3 gives 5x3, 2x1 and 1x1, hence 3 levels, and fills each level by resizing
// the one above.
extern "C" uint32_t qlCountMipLevels(uint32_t width, uint32_t height) {
  uint32_t levels = 1;
  while (width > 1 || height > 1) {
    width = width > 1 ? width / 2 : 1;
    height = height > 1 ? height / 2 : 1;
    ++levels;
  }
  return levels;
}

// A palette that was begun but not fetched still owns its pool.
QlServiceImpl::~QlServiceImpl() { EndPalette(); }

// Sets bit 1 in the result for a fully transparent pixel and bit 2 for a partly transparent one.
// The scan stops at the first partial alpha, so a result of 2 does not prove that no pixel has
// alpha 0; one may follow later. Only level 0 of an image is looked at.
int QlServiceImpl::AnalyzeAlpha(const QlImageSet* set, uint32_t flags, int* out) {
  if (!set || !out) return QL_ERR_MISSING_ARGUMENT;
  int result = 0;
  const uint32_t* palette =
      (set->paletteCount && set->palettes) ? set->palettes[0].colours : nullptr;
  // The first palette serves every image in the set. Without a palette the size is 0, and each
  // index counts as opaque.
  const uint32_t paletteSize = palette ? set->palettes[0].colourCount : 0;
  for (uint32_t i = 0; i < set->imageCount && set->images && !(result & 2); ++i) {
    const QlLevel& level = set->images[i].levels[0];
    if (!level.pixels) continue;
    const size_t count = size_t{level.width} * level.height;
    for (size_t p = 0; p < count; ++p) {
      uint8_t a;
      if (set->pixelKind == QL_PIXELS_BGRA32) {
        a = static_cast<const uint8_t*>(level.pixels)[p * 4 + 3];
      } else if (set->pixelKind == QL_PIXELS_INDEX8) {
        const uint8_t index = static_cast<const uint8_t*>(level.pixels)[p];
        a = index < paletteSize ? static_cast<uint8_t>(palette[index] >> 24) : 255;
      } else {
        break;
      }
      if (a == 0) {
        result |= 1;
      } else if (a != 255) {
        result |= 2;
        break;
      }
    }
  }
  *out = (flags & 1) ? result : 0;
  return QL_OK;
}

void QlServiceImpl::EndPalette() {
  if (pool_) framework_->Free(pool_);
  pool_ = nullptr;
  next_ = 0;
  capacity_ = 0;
}

// Starting again drops a palette still being built. After a failed allocation pool_ is null and
// capacity_ is 0, so IndexColours and GetPalette refuse to run.
int QlServiceImpl::BeginPalette(uint32_t capacity) {
  EndPalette();
  // A capacity of 0 still allocates one entry, so the pool is non-null; IndexColours then reports
  // a full palette at the first colour.
  pool_ = static_cast<PaletteEntry*>(framework_->Alloc(sizeof(PaletteEntry) * (capacity ? capacity : 1)));
  if (!pool_) return QL_ERR_OUT_OF_MEMORY;
  std::memset(pool_, 0, sizeof(PaletteEntry) * (capacity ? capacity : 1));
  capacity_ = capacity;
  return QL_OK;
}

// Numbers colours in order of first appearance and keeps them in a binary search tree inside the
// pool. The colours 5, 3, 5, 9 give the indices 0, 1, 0, 2, with 3 to the left of 5 and 9 to its
// right. The tree survives between calls, so several images can share one palette. When the
// palette is full, the indices written so far and the colours already added remain.
int QlServiceImpl::IndexColours(uint8_t* indices, const uint32_t* colours, uint32_t width, uint32_t height) {
  if (!pool_ || !indices || !colours) return QL_ERR_MISSING_ARGUMENT;
  // An index is one byte: a 257th colour has no number, whatever the capacity.
  const uint32_t limit = capacity_ < 256 ? capacity_ : 256;
  const size_t count = size_t{width} * height;
  for (size_t p = 0; p < count; ++p) {
    const uint32_t c = colours[p];
    // link remembers the child field where the search ended, so that the new node can be hung
    // there. It stays null for the first colour, which becomes the root at entry 0. The pool does
    // not move while it fills, so the pointer remains valid.
    int32_t* link = nullptr;
    int32_t node = next_ ? 0 : -1;
    while (node >= 0) {
      PaletteEntry& e = pool_[node];
      if (e.colour == c) break;
      link = c < e.colour ? &e.left : &e.right;
      node = *link;
    }
    if (node < 0) {
      if (next_ >= limit) return QL_ERR_PALETTE_FULL;
      node = static_cast<int32_t>(next_++);
      // The children must be -1, because 0 would be a link back to the root.
      pool_[node] = PaletteEntry{c, -1, -1};
      if (link) *link = node;
    }
    indices[p] = static_cast<uint8_t>(node);
  }
  return QL_OK;
}

// Writes capacity_ colours, not just those in use, so the array must have room for that many; the
// rest are 0. The palette ends here even when colours is null, and a second call returns an error.
int QlServiceImpl::GetPalette(uint32_t* colours) {
  if (!pool_) return QL_ERR_MISSING_ARGUMENT;
  if (colours)
    for (uint32_t i = 0; i < capacity_; ++i) colours[i] = i < next_ ? pool_[i].colour : 0;
  EndPalette();
  return QL_OK;
}

// The palette must have an entry for every index value that occurs, since its length is not passed
// in.
int QlServiceImpl::ExpandIndices(uint32_t* out, const uint32_t* palette, const uint8_t* indices, uint32_t width,
                                 uint32_t height) {
  if (!out || !palette || !indices) return QL_ERR_MISSING_ARGUMENT;
  const size_t count = size_t{width} * height;
  for (size_t p = 0; p < count; ++p) out[p] = palette[indices[p]];
  return QL_OK;
}

namespace {

// A result of 0 marks an unknown code. Some codes with a size, such as 200 and 300, have no
// conversion and can only be copied to the same code.
int BytesPerPixel(int code) {
  switch (code) {
    case 0: case 1: case 2: return 4;
    case 100: case 101: return 3;
    case 200: case 201: case 202: case 300: case 301: case 302: case 400: return 2;
    default: return 0;
  }
}

// This list and the one below must match the cases of ToCanonical and FromCanonical. A code listed
// without a case would leave its output pixels unset. Code 201 can be read but not written.
bool HasToCanonical(int code) {
  switch (code) {
    case 0: case 1: case 2: case 100: case 101: case 201: case 202: case 302: case 400: return true;
    default: return false;
  }
}

bool HasFromCanonical(int code) {
  switch (code) {
    case 0: case 1: case 2: case 100: case 101: case 202: case 302: case 400: return true;
    default: return false;
  }
}

// The top bits are repeated at the bottom, so 0 stays 0 and the largest value becomes 255:
// Widen5(16) is 132, and shifting that right by 3 gives 16 again. Widen4 reaches the same with 17,
// as 15 * 17 = 255.
uint8_t Widen5(uint32_t v) { return static_cast<uint8_t>((v << 3) | (v >> 2)); }
uint8_t Widen6(uint32_t v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }
uint8_t Widen4(uint32_t v) { return static_cast<uint8_t>(v * 17); }

// One pixel of `code` at `s` to bytes B, G, R, A at `d`.
void ToCanonical(uint8_t* d, const uint8_t* s, int code) {
  const uint32_t w = s[0] | (uint32_t{s[1]} << 8);
  switch (code) {
    case 0: std::memcpy(d, s, 4); break;
    case 1: d[0] = s[2]; d[1] = s[1]; d[2] = s[0]; d[3] = s[3]; break;
    case 2: d[0] = s[1]; d[1] = s[2]; d[2] = s[3]; d[3] = s[0]; break;
    case 100: d[0] = s[0]; d[1] = s[1]; d[2] = s[2]; d[3] = 255; break;
    case 101: d[0] = s[2]; d[1] = s[1]; d[2] = s[0]; d[3] = 255; break;
    case 201:
      // Red is in the low bits here: the word 0x801F becomes B 0, G 0, R 255, A 255.
      d[0] = Widen5((w >> 10) & 31); d[1] = Widen5((w >> 5) & 31); d[2] = Widen5(w & 31);
      d[3] = (w & 0x8000) ? 255 : 0;
      break;
    case 202:
      d[0] = Widen5((w >> 1) & 31); d[1] = Widen5((w >> 6) & 31); d[2] = Widen5((w >> 11) & 31);
      d[3] = (w & 1) ? 255 : 0;
      break;
    case 302:
      // The word 0xF08C gives R 255, G 0, B 136 and A 204.
      d[0] = Widen4((w >> 4) & 15); d[1] = Widen4((w >> 8) & 15); d[2] = Widen4((w >> 12) & 15);
      d[3] = Widen4(w & 15);
      break;
    case 400:
      d[0] = Widen5(w & 31); d[1] = Widen6((w >> 5) & 63); d[2] = Widen5((w >> 11) & 31); d[3] = 255;
      break;
    default: break;
  }
}

void StoreWord(uint8_t* d, uint32_t w) {
  d[0] = static_cast<uint8_t>(w);
  d[1] = static_cast<uint8_t>(w >> 8);
}

// Bytes B, G, R, A at `s` to one pixel of `code` at `d`.
void FromCanonical(uint8_t* d, const uint8_t* s, int code) {
  const uint32_t b = s[0], g = s[1], r = s[2], a = s[3];
  switch (code) {
    case 0: std::memcpy(d, s, 4); break;
    case 1: d[0] = s[2]; d[1] = s[1]; d[2] = s[0]; d[3] = s[3]; break;
    case 2: d[0] = s[3]; d[1] = s[0]; d[2] = s[1]; d[3] = s[2]; break;
    case 100: d[0] = s[0]; d[1] = s[1]; d[2] = s[2]; break;
    case 101: d[0] = s[2]; d[1] = s[1]; d[2] = s[0]; break;
    // One bit is left for alpha, so 128 and above count as opaque. The other channels lose their
    // low bits.
    case 202: StoreWord(d, ((r >> 3) << 11) | ((g >> 3) << 6) | ((b >> 3) << 1) | (a >= 128 ? 1 : 0)); break;
    case 302: StoreWord(d, ((r >> 4) << 12) | ((g >> 4) << 8) | ((b >> 4) << 4) | (a >> 4)); break;
    // Green keeps six bits and alpha is dropped: B 255, G 128, R 8 becomes 0x0C1F.
    case 400: StoreWord(d, ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)); break;
    default: break;
  }
}

}  // namespace

int QlServiceImpl::ConvertPixels(void* dst, const void* src, uint32_t width, uint32_t height, int dstCode,
                                 int srcCode) {
  if (!dst || !src) return QL_ERR_MISSING_ARGUMENT;
  const size_t count = size_t{width} * height;
  auto* d = static_cast<uint8_t*>(dst);
  auto* s = static_cast<const uint8_t*>(src);
  if (dstCode == srcCode) {
    const int bpp = BytesPerPixel(srcCode);
    if (bpp == 0) return QL_ERR_MISSING_ARGUMENT;
    // memmove allows the two buffers to overlap.
    std::memmove(d, s, count * bpp);
    return QL_OK;
  }
  // Layouts without a conversion write nothing.
  if (!HasToCanonical(srcCode) || !HasFromCanonical(dstCode)) return QL_OK;
  const int sb = BytesPerPixel(srcCode), db = BytesPerPixel(dstCode);
  if (srcCode == 0) {
    // The direct paths write a pixel while still reading it, so the buffers must not overlap: code
    // 1 sets d[0] before it reads s[0].
    for (size_t p = 0; p < count; ++p) FromCanonical(d + p * db, s + p * 4, dstCode);
  } else if (dstCode == 0) {
    for (size_t p = 0; p < count; ++p) ToCanonical(d + p * 4, s + p * sb, srcCode);
  } else {
    // With neither side in code 0, the whole picture passes through a temporary copy of 4 bytes
    // per pixel.
    auto* tmp = static_cast<uint8_t*>(framework_->Alloc(count * 4));
    if (!tmp) return QL_ERR_OUT_OF_MEMORY;
    for (size_t p = 0; p < count; ++p) ToCanonical(tmp + p * 4, s + p * sb, srcCode);
    for (size_t p = 0; p < count; ++p) FromCanonical(d + p * db, tmp + p * 4, dstCode);
    framework_->Free(tmp);
  }
  return QL_OK;
}

int QlServiceImpl::Resize(void* dst, uint32_t dstWidth, uint32_t dstHeight, const void* src, uint32_t srcWidth,
                          uint32_t srcHeight, uint32_t pixelKind, uint32_t filter) {
  if (!dst || !src || !dstWidth || !dstHeight || !srcWidth || !srcHeight) return QL_ERR_MISSING_ARGUMENT;
  auto* d = static_cast<uint8_t*>(dst);
  auto* s = static_cast<const uint8_t*>(src);
  if (dstWidth == srcWidth && dstHeight == srcHeight) {
    const size_t count = size_t{dstWidth} * dstHeight;
    if (pixelKind == QL_PIXELS_BGRA32) std::memcpy(d, s, count * 4);
    else if (pixelKind == QL_PIXELS_INDEX8) std::memcpy(d, s, count);
    return QL_OK;
  }
  if (pixelKind != QL_PIXELS_BGRA32 && pixelKind != QL_PIXELS_INDEX8) return QL_ERR_BRIDGE_MISMATCH;
  const float rx = static_cast<float>(srcWidth) / static_cast<float>(dstWidth);
  const float ry = static_cast<float>(srcHeight) / static_cast<float>(dstHeight);
  // Float rounding can carry a position to the source size or beyond, so it is held at the last
  // column or row.
  auto clampX = [&](uint32_t v) { return v < srcWidth ? v : srcWidth - 1; };
  auto clampY = [&](uint32_t v) { return v < srcHeight ? v : srcHeight - 1; };

  // Indices are never blended, whatever the filter: the mean of indices 2 and 4 would be 3, an
  // unrelated colour. Scaling a row from 2 to 4 pixels has rx 0.5 and picks 0, 0, 1, 1.
  if (pixelKind == QL_PIXELS_INDEX8 || !(filter & 1)) {
    const int bpp = pixelKind == QL_PIXELS_BGRA32 ? 4 : 1;
    for (uint32_t y = 0; y < dstHeight; ++y) {
      const uint32_t sy = clampY(static_cast<uint32_t>(static_cast<float>(y) * ry));
      for (uint32_t x = 0; x < dstWidth; ++x) {
        const uint32_t sx = clampX(static_cast<uint32_t>(static_cast<float>(x) * rx));
        std::memcpy(d + (size_t{y} * dstWidth + x) * bpp, s + (size_t{sy} * srcWidth + sx) * bpp, bpp);
      }
    }
    return QL_OK;
  }

  // This offset moves a position up by a fraction of a pixel before truncation. With srcWidth 4 it
  // is 0.25, so sx 0.75 already selects pixel 1.
  const float stepX = 1.0f / static_cast<float>(srcWidth);
  const float stepY = 1.0f / static_cast<float>(srcHeight);
  for (uint32_t y = 0; y < dstHeight; ++y) {
    const float sy = static_cast<float>(y) * ry;
    const uint32_t y0 = clampY(static_cast<uint32_t>(sy + stepY));
    // The last output row and column use the same source pixel twice, so they are not blended with
    // a neighbour.
    const uint32_t y1 = y + 1 == dstHeight ? y0 : clampY(y0 + 1);
    const float wy = 1.0f - (sy - static_cast<float>(y0) + 0.5f);
    for (uint32_t x = 0; x < dstWidth; ++x) {
      const float sx = static_cast<float>(x) * rx;
      const uint32_t x0 = clampX(static_cast<uint32_t>(sx + stepX));
      const uint32_t x1 = x + 1 == dstWidth ? x0 : clampX(x0 + 1);
      // wx is the share of the left pixel. From 4 to 8 columns, x = 2 gives sx 1, x0 1 and wx 0.5,
      // an even blend with the right neighbour.
      const float wx = 1.0f - (sx - static_cast<float>(x0) + 0.5f);
      const uint8_t* ul = s + (size_t{y0} * srcWidth + x0) * 4;
      const uint8_t* ur = s + (size_t{y0} * srcWidth + x1) * 4;
      const uint8_t* ll = s + (size_t{y1} * srcWidth + x0) * 4;
      const uint8_t* lr = s + (size_t{y1} * srcWidth + x1) * 4;
      uint8_t* o = d + (size_t{y} * dstWidth + x) * 4;
      for (int c = 0; c < 4; ++c) {
        const float upper = ul[c] * wx + ur[c] * (1.0f - wx);
        const float lower = ll[c] * wx + lr[c] * (1.0f - wx);
        const float v = upper * wy + lower * (1.0f - wy);
        const int iv = static_cast<int>(v);
        // A weight can leave the range 0 to 1. From 4 to 12 columns, x = 2 gives sx 0.667, x0 0
        // and wx -0.167, so a step from 0 to 255 yields about 297 before the clamp.
        o[c] = static_cast<uint8_t>(iv < 0 ? 0 : iv > 255 ? 255 : iv);
      }
    }
  }
  return QL_OK;
}

// Levels already present are kept and only the missing tail is made. The return value is the level
// count, 0 when there is nothing to work on, or QL_ERR_OUT_OF_MEMORY.
int QlServiceImpl::GenerateMipLevels(QlImageSet* set, uint32_t imageIndex, uint32_t filter) {
  if (!set || !set->images || imageIndex >= set->imageCount) return 0;
  const size_t bpp = set->pixelKind == QL_PIXELS_BGRA32 ? 4 : set->pixelKind == QL_PIXELS_INDEX8 ? 1 : 0;
  if (bpp == 0) return 0;
  QlImage& image = set->images[imageIndex];
  const uint32_t present = image.levelCount ? image.levelCount : 1;
  if (!image.levels[0].pixels) return 0;
  uint32_t full = qlCountMipLevels(image.levels[0].width, image.levels[0].height);
  if (full > 32) full = 32;
  for (uint32_t k = present; k < full; ++k) {
    // Each level is scaled from the one above it, so the levels have to be made in ascending
    // order.
    const QlLevel& above = image.levels[k - 1];
    QlLevel& level = image.levels[k];
    const uint16_t w = static_cast<uint16_t>(above.width > 1 ? above.width / 2 : 1);
    const uint16_t h = static_cast<uint16_t>(above.height > 1 ? above.height / 2 : 1);
    void* pixels = framework_->Alloc(size_t{w} * h * bpp);
    if (!pixels) {
      // Leave the image as it was rather than with a level lacking pixels.
      for (uint32_t j = present; j < k; ++j) {
        framework_->Free(image.levels[j].pixels);
        image.levels[j] = QlLevel{};
      }
      return QL_ERR_OUT_OF_MEMORY;
    }
    Resize(pixels, w, h, above.pixels, above.width, above.height, set->pixelKind, filter);
    level = QlLevel{w, h, pixels, above.reserved16, above.reserved32, nullptr};
  }
  // The count is raised only after every new level has its pixels.
  if (full > present) image.levelCount = static_cast<uint16_t>(full);
  return static_cast<int>(image.levelCount > full ? image.levelCount : full);
}
