// Fixtures of the DDS tests: DDS files made in memory, images to encode and
// the header fields of a written file.
#pragma once

#include <cmath>
#include <functional>

#include "ql_test_util.h"

namespace ql_test {

// The first character lands in the lowest byte, as the file stores it: "DXT1" gives 0x31545844.
// The text needs at least four characters, so shorter codes are filled with a space, as in "ETC ".
// The casts through `uint8_t` keep a negative `char` from spreading its sign into the upper bytes.
constexpr uint32_t FourCC(const char* t) {
  return uint32_t(uint8_t(t[0])) | uint32_t(uint8_t(t[1])) << 8 | uint32_t(uint8_t(t[2])) << 16 |
         uint32_t(uint8_t(t[3])) << 24;
}

// The tests fill this by position, so a field that is moved or inserted changes the meaning of
// their tables. The defaults describe one uncompressed 32-bit pixel with empty masks.
struct DdsSpec {
  uint32_t width = 1, height = 1, mipCount = 0;
  uint32_t pixelFlags = 0x40, fourCC = 0, bits = 32;
  uint32_t r = 0, g = 0, b = 0, a = 0;
  uint32_t caps2 = 0;
};

// Nothing compares `data` with the sizes in `s`, which lets tests build files that are too short
// or claim too much. The flags at offset 8 stay the same whatever the mip count is.
inline Bytes Dds(const DdsSpec& s, const Bytes& data) {
  Bytes b(128, 0);
  std::memcpy(b.data(), "DDS ", 4);
  Put32(b, 4, 124);
  Put32(b, 8, 0x1007);
  Put32(b, 12, s.height);
  Put32(b, 16, s.width);
  Put32(b, 28, s.mipCount);
  Put32(b, 76, 32);
  Put32(b, 80, s.pixelFlags);
  Put32(b, 84, s.fourCC);
  Put32(b, 88, s.bits);
  Put32(b, 92, s.r);
  Put32(b, 96, s.g);
  Put32(b, 100, s.b);
  Put32(b, 104, s.a);
  Put32(b, 112, s.caps2);
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

// There is no range check: `at + 3` must lie inside the buffer. Widening before the shift keeps a
// high top byte out of the sign bit of an `int`.
inline uint32_t Le32At(const Bytes& b, size_t at) {
  return b[at] | (uint32_t{b[at + 1]} << 8) | (uint32_t{b[at + 2]} << 16) | (uint32_t{b[at + 3]} << 24);
}

// Header fields of a written file, by their offsets in the file.
enum : size_t {
  // These are the offsets at which `Dds` writes, plus the pitch and caps, which it leaves at 0.
  kFlags = 8, kHeight = 12, kWidth = 16, kPitch = 20, kMipCount = 28, kPfFlags = 80, kFourCC = 84, kBitCount = 88,
  kRMask = 92, kGMask = 96, kBMask = 100, kAMask = 104, kCaps = 108,
};

// A framework with the linked decoders and the DDS module, and images to encode.
class DdsFramework : public Framework {
 protected:
  void SetUp() override {
    // The base comes first because it provides `q`, which the next line uses.
    Framework::SetUp();
    ASSERT_EQ(q->AddStaticDecoder(ModuleDDSStart, &dds), QL_OK);
  }
  void TearDown() override {
    // The images go back while `q` can still be used, so this must precede the base's part.
    for (QlDecodeResult* r : images_) q->FreeDecodeResult(r);
    Framework::TearDown();
  }

  // An image whose pixel (x, y) is the word 0xAARRGGBB of `colour`.
  QlDecodeResult* MakeImage(uint32_t w, uint32_t h, const std::function<uint32_t(uint32_t, uint32_t)>& colour) {
    QlDecodeResult* r = q->AllocDecodeResult(1, 0);
    // The fixture owns the result from here on and frees it in `TearDown`, so a test must not free
    // what it gets.
    images_.push_back(r);
    QlImage& im = r->imageSet.images[0];
    im.kind = 0x11;
    im.width = w;
    im.height = h;
    im.levelCount = 1;
    im.channelBits = 0x08080808;
    // The size is computed in `size_t`, so large sides do not overflow 32 bits. Rows follow each
    // other without padding.
    auto* p = static_cast<uint8_t*>(q->Alloc(size_t{w} * h * 4));
    for (uint32_t y = 0; y < h; ++y)
      for (uint32_t x = 0; x < w; ++x) {
        const uint32_t c = colour(x, y);
        uint8_t* o = p + (size_t{y} * w + x) * 4;
        o[0] = uint8_t(c), o[1] = uint8_t(c >> 8), o[2] = uint8_t(c >> 16), o[3] = uint8_t(c >> 24);
      }
    // Level sides are 16 bits wide, so `w` and `h` must not exceed 65535.
    im.levels[0] = QlLevel{uint16_t(w), uint16_t(h), p, 0, 0, nullptr};
    r->imageSet.pixelKind = QL_PIXELS_BGRA32;
    return r;
  }

  // Besides returning the code, this checks the contract of the result on each call: a success
  // gives one that names the file without its directory, a failure gives none. A level count of 0
  // asks for the full chain.
  int Encode(QlDecodeResult* image, const std::string& path, int texType, int pixelFormat, uint32_t levels = 1) {
    QlEncodeParams params{};
    params.texType = texType;
    params.pixelFormat = pixelFormat;
    params.pixelKind = QL_PIXELS_BGRA32;
    params.imageCount = 1;
    params.levelCount = levels;
    params.imageSet = image->imageSet;
    QlEncodeResult* out = nullptr;
    const int rc = q->EncodeFile(dds, path.c_str(), &params, &out);
    if (rc == QL_OK) {
      EXPECT_NE(out, nullptr);
      if (out) {
        EXPECT_STREQ(out->outputName, std::filesystem::path(path).filename().c_str());
      }
    } else {
      EXPECT_EQ(out, nullptr);
    }
    q->FreeEncodeResult(out);
    return rc;
  }

  // Every level of a decoded file, B, G, R, A.
  struct Levels {
    // `sizes` and `pixels` run in parallel, one entry per level. Both stay empty when `rc` is an
    // error, so tests check it before indexing.
    int rc = 0;
    std::string description;
    uint64_t channelBits = 0;
    uint64_t kind = 0;
    std::vector<std::pair<uint32_t, uint32_t>> sizes;
    std::vector<Bytes> pixels;
  };
  // This goes through the framework, which picks the decoder from the data, and not through `dds`
  // directly.
  Levels DecodeAll(const Bytes& file) {
    Levels l;
    QlDecodeOptions options{QL_PIXELS_BGRA32, 0, 0};
    QlDecodeResult* r = nullptr;
    l.rc = q->DecodeImage(file.data(), file.size(), nullptr, 0, &options, &r);
    if (l.rc != QL_OK) return l;
    const QlImage& im = r->imageSet.images[0];
    l.description = im.description;
    l.channelBits = im.channelBits;
    l.kind = im.kind;
    for (uint32_t i = 0; i < im.levelCount; ++i) {
      const QlLevel& v = im.levels[i];
      l.sizes.emplace_back(v.width, v.height);
      const auto* p = static_cast<const uint8_t*>(v.pixels);
      // The pixels are copied, so the returned levels stay valid after the decode result is freed.
      l.pixels.emplace_back(p, p + size_t{v.width} * v.height * 4);
    }
    q->FreeDecodeResult(r);
    return l;
  }

  QlImageModule* dds = nullptr;

 private:
  std::vector<QlDecodeResult*> images_;
};

// Root mean square difference of the channels `first` .. `last` of two B, G, R, A buffers.
inline double Rmse(const Bytes& a, const Bytes& b, int first = 0, int last = 2) {
  double sum = 0;
  // This counts channel values, not pixels. Differences of 3 and 4 give the root of 25 / 2, about
  // 3.5.
  size_t n = 0;
  // The loop ends with the shorter buffer and skips an incomplete last pixel. Two empty buffers
  // give 0.
  for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
    for (int c = first; c <= last; ++c, ++n) sum += double(a[i + c] - b[i + c]) * (a[i + c] - b[i + c]);
  return n ? std::sqrt(sum / n) : 0;
}

}  // namespace ql_test
