// The ATI_Compress stand-in: ETC through libETC1, the three ATC formats
// (colour block, explicit 4-bit alpha, interpolated alpha) our own.
#include "platform/ati_compress.h"

#include <android/ETC1/etc1.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace ati {
namespace {

// Holds as long as the block formats are consecutive values from kAtcRgb to kEtcRgb.
bool IsBlockFormat(int32_t f) { return f >= kAtcRgb && f <= kEtcRgb; }
// A 4x4 block takes 8 bytes of colour; the two formats with alpha put another 8 in front.
uint32_t BlockSize(int32_t f) { return (f == kAtcRgbaExplicit || f == kAtcRgbaInterpolated) ? 16 : 8; }

// Copies the top bits into the empty low ones so that the full range is reached: 31 gives 248 | 7
// = 255, and 16 gives 128 | 4 = 132.
int Expand5(int v) { return (v << 3) | (v >> 2); }
int Expand6(int v) { return (v << 2) | (v >> 4); }

// ---- ATC colour block: colour 0 is 5:5:5 with the mode bit on top, colour 1
// is 5:6:5; mode 0 interpolates 5/8 and 3/8 between them.

void Palette(uint16_t c0, uint16_t c1, int pal[4][3]) {
  const int a[3] = {Expand5((c0 >> 10) & 31), Expand5((c0 >> 5) & 31), Expand5(c0 & 31)};
  const int b[3] = {Expand5((c1 >> 11) & 31), Expand6((c1 >> 5) & 63), Expand5(c1 & 31)};
  for (int k = 0; k < 3; ++k) {
    // Mode 1 has black as entry 0 and a darkened colour 0 as entry 1, held at 0 from below: a =
    // 100, b = 80 gives 0, 80, 100, 80. To555() leaves the top bit clear, so this branch serves
    // decoding.
    if (c0 & 0x8000) {
      pal[0][k] = 0;
      pal[1][k] = a[k] - b[k] / 4 < 0 ? 0 : a[k] - b[k] / 4;
      pal[2][k] = a[k];
      pal[3][k] = b[k];
    } else {
      pal[0][k] = a[k];
      pal[1][k] = (5 * a[k] + 3 * b[k]) / 8;
      pal[2][k] = (3 * a[k] + 5 * b[k]) / 8;
      pal[3][k] = b[k];
    }
  }
}

int Distance(const int* p, const uint8_t* rgb) {
  const int dr = p[0] - rgb[0], dg = p[1] - rgb[1], db = p[2] - rgb[2];
  return dr * dr + dg * dg + db * db;
}

// Indices for a pair of colours; the block's squared error.
long Fit(uint16_t c0, uint16_t c1, const uint8_t (*rgb)[3], uint32_t* indices) {
  int pal[4][3];
  Palette(c0, c1, pal);
  long error = 0;
  uint32_t bits = 0;
  for (int i = 0; i < 16; ++i) {
    int best = 0, bestD = Distance(pal[0], rgb[i]);
    for (int k = 1; k < 4; ++k)
      if (int d = Distance(pal[k], rgb[i]); d < bestD) best = k, bestD = d;
    error += bestD;
    bits |= uint32_t(best) << (2 * i);
  }
  *indices = bits;
  return error;
}

uint16_t To555(const double* c) {
  // Clamped first because an endpoint on the fitted axis can lie outside 0 to 255. 128 becomes
  // lround(15.56) = 16.
  auto q = [](double v) { return static_cast<int>(std::lround(std::fmin(std::fmax(v, 0.0), 255.0) * 31 / 255)); };
  return static_cast<uint16_t>((q(c[0]) << 10) | (q(c[1]) << 5) | q(c[2]));
}
uint16_t To565(const double* c) {
  auto q = [](double v, int top) {
    return static_cast<int>(std::lround(std::fmin(std::fmax(v, 0.0), 255.0) * top / 255));
  };
  return static_cast<uint16_t>((q(c[0], 31) << 11) | (q(c[1], 63) << 5) | q(c[2], 31));
}

// Endpoints at the extremes of the block along its main axis of colour.
void EncodeAtcColour(const uint8_t (*rgb)[3], uint8_t* out) {
  double mean[3] = {};
  for (int i = 0; i < 16; ++i)
    for (int k = 0; k < 3; ++k) mean[k] += rgb[i][k] / 16.0;
  // The upper half of the symmetric covariance matrix: rr, rg, rb, gg, gb, bb.
  double cov[6] = {};
  for (int i = 0; i < 16; ++i) {
    const double d[3] = {rgb[i][0] - mean[0], rgb[i][1] - mean[1], rgb[i][2] - mean[2]};
    cov[0] += d[0] * d[0], cov[1] += d[0] * d[1], cov[2] += d[0] * d[2];
    cov[3] += d[1] * d[1], cov[4] += d[1] * d[2], cov[5] += d[2] * d[2];
  }
  double axis[3] = {1, 1, 1};
  // Power iteration: multiplying by the covariance again and again turns the vector towards the
  // direction of greatest spread. Normalising in each round keeps its length from running away.
  for (int it = 0; it < 8; ++it) {
    const double n[3] = {cov[0] * axis[0] + cov[1] * axis[1] + cov[2] * axis[2],
                         cov[1] * axis[0] + cov[3] * axis[1] + cov[4] * axis[2],
                         cov[2] * axis[0] + cov[4] * axis[1] + cov[5] * axis[2]};
    const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // A block of one colour has no covariance; stopping here avoids a division by zero, and the
    // projections are then 0, so both endpoints become the mean.
    if (len < 1e-9) break;
    for (int k = 0; k < 3; ++k) axis[k] = n[k] / len;
  }
  double lo = 1e30, hi = -1e30;
  for (int i = 0; i < 16; ++i) {
    const double t = (rgb[i][0] - mean[0]) * axis[0] + (rgb[i][1] - mean[1]) * axis[1] + (rgb[i][2] - mean[2]) * axis[2];
    lo = std::fmin(lo, t);
    hi = std::fmax(hi, t);
  }
  double a[3], b[3];
  for (int k = 0; k < 3; ++k) a[k] = mean[k] + lo * axis[k], b[k] = mean[k] + hi * axis[k];
  uint32_t idx1 = 0, idx2 = 0;
  // Green has 5 bits in colour 0 and 6 in colour 1, so the two ways of assigning the ends round
  // differently and both are tried. The smaller squared error wins, and a tie goes to the first.
  const uint16_t p0 = To555(a), p1 = To565(b), q0 = To555(b), q1 = To565(a);
  const long e1 = Fit(p0, p1, rgb, &idx1), e2 = Fit(q0, q1, rgb, &idx2);
  const bool first = e1 <= e2;
  const uint16_t c0 = first ? p0 : q0, c1 = first ? p1 : q1;
  const uint32_t idx = first ? idx1 : idx2;
  out[0] = static_cast<uint8_t>(c0), out[1] = static_cast<uint8_t>(c0 >> 8);
  out[2] = static_cast<uint8_t>(c1), out[3] = static_cast<uint8_t>(c1 >> 8);
  for (int k = 0; k < 4; ++k) out[4 + k] = static_cast<uint8_t>(idx >> (8 * k));
}

void DecodeAtcColour(const uint8_t* in, uint8_t (*rgb)[3]) {
  int pal[4][3];
  Palette(static_cast<uint16_t>(in[0] | (in[1] << 8)), static_cast<uint16_t>(in[2] | (in[3] << 8)), pal);
  // Widened before shifting, since a byte promoted to int could overflow into the sign at 24 bits.
  const uint32_t idx = in[4] | (uint32_t{in[5]} << 8) | (uint32_t{in[6]} << 16) | (uint32_t{in[7]} << 24);
  for (int i = 0; i < 16; ++i)
    for (int k = 0; k < 3; ++k) rgb[i][k] = static_cast<uint8_t>(pal[(idx >> (2 * i)) & 3][k]);
}

// ---- alpha blocks ----

void EncodeExplicitAlpha(const uint8_t* alpha, uint8_t* out) {
  std::memset(out, 0, 8);
  // Even texels go to the low half of the byte. Adding 127 rounds to nearest: 128 becomes 2047 /
  // 255 = 8, which decodes to 8 * 17 = 136.
  for (int i = 0; i < 16; ++i) out[i / 2] |= static_cast<uint8_t>(((alpha[i] * 15 + 127) / 255) << (4 * (i & 1)));
}

void DecodeExplicitAlpha(const uint8_t* in, uint8_t* alpha) {
  for (int i = 0; i < 16; ++i) alpha[i] = static_cast<uint8_t>(((in[i / 2] >> (4 * (i & 1))) & 15) * 17);
}

// The order of the ends selects the ramp. a0 > a1 gives six steps between them: 240 and 100 give
// 220 at index 2 and 120 at index 7. Otherwise there are four steps, and 0 and 255 fill the last
// two places.
void AlphaRamp(int a0, int a1, int ramp[8]) {
  ramp[0] = a0, ramp[1] = a1;
  if (a0 > a1) {
    for (int i = 2; i < 8; ++i) ramp[i] = ((8 - i) * a0 + (i - 1) * a1) / 7;
  } else {
    for (int i = 2; i < 6; ++i) ramp[i] = ((6 - i) * a0 + (i - 1) * a1) / 5;
    ramp[6] = 0, ramp[7] = 255;
  }
}

void EncodeInterpolatedAlpha(const uint8_t* alpha, uint8_t* out) {
  int lo = 255, hi = 0;
  for (int i = 0; i < 16; ++i) lo = alpha[i] < lo ? alpha[i] : lo, hi = alpha[i] > hi ? alpha[i] : hi;
  int ramp[8];
  // The larger value goes first to get the ramp with six steps. When the texels are all equal the
  // other ramp applies, and index 0 matches exactly, so nothing is lost.
  AlphaRamp(hi, lo, ramp);
  // Sixteen 3-bit indices need 48 bits, more than a 32-bit integer holds; they go out as six
  // bytes.
  uint64_t bits = 0;
  for (int i = 0; i < 16; ++i) {
    int best = 0;
    for (int k = 1; k < 8; ++k)
      if (std::abs(ramp[k] - alpha[i]) < std::abs(ramp[best] - alpha[i])) best = k;
    bits |= uint64_t(best) << (3 * i);
  }
  out[0] = static_cast<uint8_t>(hi), out[1] = static_cast<uint8_t>(lo);
  for (int k = 0; k < 6; ++k) out[2 + k] = static_cast<uint8_t>(bits >> (8 * k));
}

void DecodeInterpolatedAlpha(const uint8_t* in, uint8_t* alpha) {
  int ramp[8];
  AlphaRamp(in[0], in[1], ramp);
  uint64_t bits = 0;
  for (int k = 0; k < 6; ++k) bits |= uint64_t(in[2 + k]) << (8 * k);
  for (int i = 0; i < 16; ++i) alpha[i] = static_cast<uint8_t>(ramp[(bits >> (3 * i)) & 7]);
}

// ---- whole images ----

void EncodeAtc(const Texture& src, uint32_t pitch, Texture& dst) {
  const uint32_t bw = (src.width + 3) / 4, bh = (src.height + 3) / 4, size = BlockSize(dst.format);
  uint8_t* out = dst.data;
  for (uint32_t by = 0; by < bh; ++by) {
    for (uint32_t bx = 0; bx < bw; ++bx, out += size) {
      uint8_t rgb[16][3], alpha[16];
      for (int i = 0; i < 16; ++i) {
        // A block past the edge repeats the last row and column.
        uint32_t x = bx * 4 + i % 4, y = by * 4 + i / 4;
        if (x >= src.width) x = src.width - 1;
        if (y >= src.height) y = src.height - 1;
        const uint8_t* p = src.data + size_t{y} * pitch + size_t{x} * 4;
        // Pixels lie in memory as blue, green, red, alpha, while the block coders take red first.
        rgb[i][0] = p[2], rgb[i][1] = p[1], rgb[i][2] = p[0], alpha[i] = p[3];
      }
      if (dst.format == kAtcRgbaExplicit) EncodeExplicitAlpha(alpha, out);
      if (dst.format == kAtcRgbaInterpolated) EncodeInterpolatedAlpha(alpha, out);
      // The colour half is the last 8 bytes: offset 8 in the formats with alpha, 0 in plain ATC.
      EncodeAtcColour(rgb, out + size - 8);
    }
  }
}

void DecodeAtc(const Texture& src, Texture& dst, uint32_t pitch) {
  const uint32_t bw = (dst.width + 3) / 4, bh = (dst.height + 3) / 4, size = BlockSize(src.format);
  const uint8_t* in = src.data;
  for (uint32_t by = 0; by < bh; ++by) {
    for (uint32_t bx = 0; bx < bw; ++bx, in += size) {
      uint8_t rgb[16][3], alpha[16];
      // Plain ATC carries no alpha, so its pixels come out opaque.
      std::memset(alpha, 255, sizeof alpha);
      if (src.format == kAtcRgbaExplicit) DecodeExplicitAlpha(in, alpha);
      if (src.format == kAtcRgbaInterpolated) DecodeInterpolatedAlpha(in, alpha);
      DecodeAtcColour(in + size - 8, rgb);
      for (int i = 0; i < 16; ++i) {
        const uint32_t x = bx * 4 + i % 4, y = by * 4 + i / 4;
        // Texels that pad a block past the image edge are dropped; writing them would run into the
        // next row or past the buffer.
        if (x >= dst.width || y >= dst.height) continue;
        uint8_t* p = dst.data + size_t{y} * pitch + size_t{x} * 4;
        p[0] = rgb[i][2], p[1] = rgb[i][1], p[2] = rgb[i][0], p[3] = alpha[i];
      }
    }
  }
}

}  // namespace

// 0 for null and for unknown formats. A pitch of 0 means tightly packed rows. A 5 x 5 image in a
// format with alpha takes 2 * 2 * 16 = 64 bytes.
uint32_t CalculateBufferSize(const Texture* t) {
  if (!t) return 0;
  if (t->format == kArgb8888) return (t->pitch ? t->pitch : t->width * 4) * t->height;
  if (!IsBlockFormat(t->format)) return 0;
  return ((t->width + 3) / 4) * ((t->height + 3) / 4) * BlockSize(t->format);
}

// Returns 0 when converted, 1 for unusable arguments, an unsupported pair of formats or a libETC1
// failure, and 2 for a buffer that is too small. The options, the progress callback and the
// arguments after it are ignored.
int ConvertTexture(const Texture* source, Texture* destination, const CompressOptions*, ProgressFn, uintptr_t,
                   uintptr_t) {
  if (!source || !destination || !source->data || !destination->data || source->width == 0 ||
      source->height == 0 || source->width != destination->width || source->height != destination->height)
    return 1;
  // The coders below take no buffer size, so this has to come before they run.
  if (source->dataSize < CalculateBufferSize(source) || destination->dataSize < CalculateBufferSize(destination))
    return 2;
  const Texture& s = *source;
  Texture& d = *destination;
  if (s.format == kArgb8888 && IsBlockFormat(d.format)) {
    const uint32_t pitch = s.pitch ? s.pitch : s.width * 4;
    if (d.format != kEtcRgb) {
      EncodeAtc(s, pitch, d);
      return 0;
    }
    // libETC1 is given tightly packed three-byte RGB, so row padding, alpha and the blue-first
    // order are taken out first.
    std::vector<uint8_t> rgb(size_t{s.width} * s.height * 3);
    for (uint32_t y = 0; y < s.height; ++y)
      for (uint32_t x = 0; x < s.width; ++x) {
        const uint8_t* p = s.data + size_t{y} * pitch + size_t{x} * 4;
        uint8_t* o = &rgb[(size_t{y} * s.width + x) * 3];
        o[0] = p[2], o[1] = p[1], o[2] = p[0];
      }
    return etc1_encode_image(rgb.data(), s.width, s.height, 3, s.width * 3, d.data) == 0 ? 0 : 1;
  }
  if (IsBlockFormat(s.format) && d.format == kArgb8888) {
    const uint32_t pitch = d.pitch ? d.pitch : d.width * 4;
    if (s.format != kEtcRgb) {
      DecodeAtc(s, d, pitch);
      return 0;
    }
    std::vector<uint8_t> rgb(size_t{d.width} * d.height * 3);
    if (etc1_decode_image(s.data, rgb.data(), d.width, d.height, 3, d.width * 3) != 0) return 1;
    for (uint32_t y = 0; y < d.height; ++y)
      for (uint32_t x = 0; x < d.width; ++x) {
        const uint8_t* p = &rgb[(size_t{y} * d.width + x) * 3];
        uint8_t* o = d.data + size_t{y} * pitch + size_t{x} * 4;
        o[0] = p[2], o[1] = p[1], o[2] = p[0], o[3] = 255;
      }
    return 0;
  }
  // Block to block, plain to plain and unknown formats end here.
  return 1;
}

}  // namespace ati
