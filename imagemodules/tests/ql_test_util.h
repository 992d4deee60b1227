// Fixtures of the image-module tests: a framework with the linked modules,
// small image files made in memory, and decode helpers.
#pragma once

#include <gtest/gtest.h>
#include <png.h>
#include <quillet.h>

#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace ql_test {

using Bytes = std::vector<uint8_t>;

// Owns one folder on disk: the constructor creates it under a unique name and the destructor
// deletes it with all its contents.
class TempDir {
 public:
  TempDir() {
    // mkdtemp writes the final name over the six X characters, so it needs a writable buffer.
    std::string tmpl = (std::filesystem::temp_directory_path() / "qltest_XXXXXX").string();
    if (char* p = ::mkdtemp(tmpl.data())) path_ = p;
  }
  ~TempDir() {
    std::error_code ec;
    // With an empty path there is nothing to remove. The error_code overload keeps a failed
    // removal from throwing out of the destructor.
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  // Only joins the strings; subfolders in the name are not created.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline void WriteBytes(const std::string& path, const Bytes& data) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

inline Bytes ReadBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  // A file that cannot be opened gives an empty vector, so check the size before indexing the
  // result.
  return Bytes(std::istreambuf_iterator<char>(f), {});
}

// A framework with the four linked modules in the order the plug-ins use.
class Framework : public ::testing::Test {
 protected:
  void SetUp() override {
    q = qlCreateQuillet();
    ASSERT_NE(q, nullptr);
    ASSERT_EQ(q->Init(64), QL_OK);
    // The order fixes the decoder indices 0 to 3 that the tests use, and the first free slot, 4.
    for (QlModuleStartFn start : {ModulePNGStart, ModuleBMPStart, ModulePICStart, ModuleTGAStart})
      ASSERT_EQ(q->AddStaticDecoder(start, nullptr), QL_OK);
  }
  // googletest runs this even when SetUp failed, so q may still be null. It also runs before the
  // members are destroyed, so handlers' vectors in derived fixtures still exist during Release.
  void TearDown() override {
    if (q) q->Release();
  }

  // Holds copies only, so it stays valid after the framework's result has been released.
  struct Decoded {
    int rc = 0;
    uint32_t width = 0, height = 0;
    std::string description;
    uint64_t channelBits = 0;
    Bytes pixels;  // level 0
    std::vector<uint32_t> palette;
  };

  // Decodes through the framework and copies out what the tests look at.
  Decoded Decode(const Bytes& data, uint32_t pixelKind = QL_PIXELS_BGRA32) {
    Decoded d;
    QlDecodeOptions options{pixelKind, 0, 0};
    QlDecodeResult* r = nullptr;
    d.rc = q->DecodeImage(data.data(), data.size(), nullptr, 0, &options, &r);
    if (d.rc != QL_OK) {
      // A failed decode must leave the pointer null, which is why this early return has nothing to
      // free.
      EXPECT_EQ(r, nullptr);
      return d;
    }
    // The copy must come before FreeDecodeResult, as the pixels belong to the result.
    Copy(r, pixelKind, &d);
    EXPECT_EQ(r->imageSet.pixelKind, pixelKind);
    q->FreeDecodeResult(r);
    return d;
  }

  Decoded Open(const std::string& path, uint32_t pixelKind = QL_PIXELS_BGRA32) {
    Decoded d;
    QlDecodeOptions options{pixelKind, 0, 0};
    QlDecodeResult* r = nullptr;
    d.rc = q->OpenImage(path.c_str(), nullptr, &options, &r);
    if (d.rc == QL_OK) Copy(r, pixelKind, &d);
    q->FreeDecodeResult(r);
    return d;
  }

  // Looks at image 0 and its level 0 alone; further images or levels are ignored.
  static void Copy(const QlDecodeResult* r, uint32_t pixelKind, Decoded* d) {
    const QlImage& im = r->imageSet.images[0];
    d->width = im.width;
    d->height = im.height;
    d->description = im.description;
    d->channelBits = im.channelBits;
    const auto* p = static_cast<const uint8_t*>(im.levels[0].pixels);
    // Takes the rows as tightly packed, with 4 bytes per pixel for BGRA and 1 for any other kind.
    // A 3x2 BGRA level gives 24 bytes. Widening to size_t first keeps the product from overflowing
    // 32 bits.
    const size_t bytes = size_t{im.levels[0].width} * im.levels[0].height * (pixelKind == QL_PIXELS_BGRA32 ? 4 : 1);
    if (p) d->pixels.assign(p, p + bytes);
    if (r->imageSet.paletteCount && r->imageSet.palettes[0].colours)
      d->palette.assign(r->imageSet.palettes[0].colours,
                        r->imageSet.palettes[0].colours + r->imageSet.palettes[0].colourCount);
  }

  Quillet* q = nullptr;
  TempDir dir;
};

// Overwrites two bytes in place, low byte first: 0x1234 is stored as 34 12. The buffer must
// already reach at + 2.
inline void Put16(Bytes& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
// As Put16 but for four bytes: 40 is stored as 28 00 00 00.
inline void Put32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void Add(Bytes& b, std::initializer_list<uint8_t> bytes) { b.insert(b.end(), bytes); }

// TGA header followed by `id` bytes of ID field, then `map` and `data`.
inline Bytes Tga(uint8_t type, uint8_t depth, uint16_t w, uint16_t h, uint8_t descriptor, const Bytes& data,
                 uint8_t idLength = 0, const Bytes& map = {}, uint8_t mapBits = 0) {
  Bytes b(18, 0);
  b[0] = idLength;
  b[1] = map.empty() ? 0 : 1;
  b[2] = type;
  // The header counts map entries, not bytes: 768 bytes at 24 bits are 256 entries. A nonzero
  // mapBits below 8 would divide by zero.
  Put16(b, 5, static_cast<uint16_t>(mapBits ? map.size() / (mapBits / 8) : 0));
  b[7] = mapBits;
  Put16(b, 12, w);
  Put16(b, 14, h);
  b[16] = depth;
  b[17] = descriptor;
  b.insert(b.end(), idLength, 'i');
  b.insert(b.end(), map.begin(), map.end());
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

// Bitmap of `bits` per pixel with its rows as given (bottom row first, padded);
// `paletteEntries` entries (B, G, R, 0) are written after the info header.
inline Bytes Bmp(uint16_t bits, int32_t w, int32_t h, const Bytes& rows, uint32_t paletteEntries = 0,
                 uint32_t clrUsed = 0, uint32_t compression = 0, uint32_t gap = 0) {
  // 54 bytes are the 14-byte file header and the 40-byte info header.
  Bytes b(54, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 14, 40);
  Put32(b, 18, static_cast<uint32_t>(w));
  // The cast keeps the bits of a negative height, which in a bitmap means the top row comes first;
  // -2 is stored as 0xFFFFFFFE.
  Put32(b, 22, static_cast<uint32_t>(h));
  Put16(b, 26, 1);
  Put16(b, 28, bits);
  Put32(b, 30, compression);
  // Independent of paletteEntries, so a file may declare a colour count that differs from the
  // entries it holds.
  Put32(b, 46, clrUsed);
  for (uint32_t i = 0; i < paletteEntries; ++i) Add(b, {uint8_t(i), uint8_t(i + 1), uint8_t(i + 2), 0});
  b.insert(b.end(), gap, 0xEE);
  // The pixel offset is known only now, when the buffer ends where the rows will start: 256
  // entries and no gap give 54 + 1024 = 1078. The file size likewise has to wait until the rows
  // are in.
  Put32(b, 10, static_cast<uint32_t>(b.size()));
  b.insert(b.end(), rows.begin(), rows.end());
  Put32(b, 2, static_cast<uint32_t>(b.size()));
  return b;
}

// Softimage PIC header and packets (chained, size, compression, channels).
inline Bytes Pic(uint16_t w, uint16_t h, const std::vector<std::array<uint8_t, 4>>& packets, const Bytes& data) {
  Bytes b(104, 0);
  b[0] = 0x53; b[1] = 0x80; b[2] = 0xF6; b[3] = 0x34;
  std::memcpy(&b[88], "PICT", 4);
  // Unlike TGA and BMP, PIC stores its sizes high byte first, so Put16 does not fit here: a width
  // of 258 becomes 01 02.
  b[92] = static_cast<uint8_t>(w >> 8); b[93] = static_cast<uint8_t>(w);
  b[94] = static_cast<uint8_t>(h >> 8); b[95] = static_cast<uint8_t>(h);
  for (const auto& p : packets) b.insert(b.end(), p.begin(), p.end());
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

// The defaults describe one 8-bit RGB pixel. rows must hold height entries, each long enough for
// width pixels, because libpng gets bare pointers and cannot check their lengths.
struct PngSpec {
  uint32_t width = 1, height = 1;
  int bitDepth = 8, colourType = PNG_COLOR_TYPE_RGB;
  bool interlaced = false;
  std::vector<png_color> palette;
  Bytes trnsAlpha;            // palette alpha
  // Not owned; it must stay valid until Png returns.
  const png_color_16* trnsColour = nullptr;
  std::vector<Bytes> rows;    // packed as PNG stores them (R, G, B order)
};

// libpng calls this many times per file, so the bytes are appended to the vector registered as its
// I/O pointer.
inline void PngWriteMem(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}

// A PNG written through libpng's own writer.
inline Bytes Png(const PngSpec& s) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here, so this must precede the calls that can fail. The
  // caller then gets an empty file and the test is marked as failed.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    ADD_FAILURE() << "libpng could not write the fixture";
    return {};
  }
  png_set_write_fn(png, &out, PngWriteMem, nullptr);
  png_set_IHDR(png, info, s.width, s.height, s.bitDepth, s.colourType,
               s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!s.palette.empty()) png_set_PLTE(png, info, s.palette.data(), static_cast<int>(s.palette.size()));
  // A single chunk serves both uses: a list of alphas for palette images, or one colour for grey
  // and RGB images.
  if (!s.trnsAlpha.empty() || s.trnsColour)
    png_set_tRNS(png, info, s.trnsAlpha.empty() ? nullptr : s.trnsAlpha.data(), static_cast<int>(s.trnsAlpha.size()),
                 s.trnsColour);
  std::vector<png_bytep> rows;
  // The pointers lead into s.rows itself, without a copy. The cast is needed since libpng's row
  // type is not const.
  for (const Bytes& r : s.rows) rows.push_back(const_cast<png_bytep>(r.data()));
  png_set_rows(png, info, rows.data());
  // Takes full rows for interlaced images too; libpng picks the pixels of each pass, so both
  // variants can share one spec.
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Pixel i of a B, G, R, A buffer as a word 0xAARRGGBB.
inline uint32_t Px(const Bytes& p, size_t i) {
  // Bytes 1, 2, 3, 4 give 0x04030201. Each is widened before shifting, as a value of 128 or more
  // shifted by 24 would not fit a signed int.
  return p[i * 4] | (uint32_t{p[i * 4 + 1]} << 8) | (uint32_t{p[i * 4 + 2]} << 16) | (uint32_t{p[i * 4 + 3]} << 24);
}

}  // namespace ql_test
