// The PNG module: variants, transparency, interlacing and writing.
#include "ql_test_util.h"

namespace {

using namespace ql_test;

using PngTest = Framework;

TEST_F(PngTest, RefusedVariants) {
  PngSpec s;
  s.bitDepth = 16;
  // One RGB pixel with 16 bits per sample takes six bytes.
  s.rows = {Bytes(6, 0x80)};
  const Bytes deep = Png(s);
  QlDecodeResult* r = nullptr;
  EXPECT_EQ(q->ReadImageInfo(deep.data(), deep.size(), &r), QL_ERR_NOT_IMPLEMENTED);
  EXPECT_EQ(r, nullptr);
  EXPECT_EQ(Decode(deep).rc, QL_ERR_NOT_IMPLEMENTED);

  PngSpec rgb;
  rgb.width = 2;
  rgb.rows = {Bytes{1, 2, 3, 4, 5, 6}};
  const Bytes plain = Png(rgb);
  // A true-colour file has no indices to hand out, so the request is refused rather than
  // converted.
  EXPECT_EQ(Decode(plain, QL_PIXELS_INDEX8).rc, QL_ERR_NOT_SUPPORTED);
  // The closing IEND chunk is 12 bytes, so cutting 20 also removes the IDAT checksum and the last
  // four bytes of compressed data.
  const Bytes cut(plain.begin(), plain.end() - 20);
  EXPECT_EQ(Decode(cut).rc, QL_ERR_IMAGE);
  Bytes corrupt = plain;
  // The signature takes 8 bytes, IHDR 25 and the IDAT length and type 8, so the data starts at 41
  // and this is its third byte.
  corrupt[43] ^= 0xFF;  // inside IDAT: its CRC no longer matches
  EXPECT_EQ(Decode(corrupt).rc, QL_ERR_IMAGE);
}

TEST_F(PngTest, GreyWithAlphaDecodesWithoutDescription) {
  PngSpec s;
  s.width = 2;
  s.colourType = PNG_COLOR_TYPE_GRAY_ALPHA;
  // Two pixels, each a grey followed by its alpha. The grey is repeated in B, G and R: 40 80
  // becomes 0x80404040.
  s.rows = {Bytes{0x40, 0x80, 0xC0, 0x10}};
  const Bytes data = Png(s);
  QlDecodeResult* r = nullptr;
  // The info call refuses this colour type although decoding accepts it; a caller cannot take a
  // failed info call as proof that the image will not decode.
  EXPECT_EQ(q->ReadImageInfo(data.data(), data.size(), &r), QL_ERR_NOT_IMPLEMENTED);
  const Decoded d = Decode(data);
  ASSERT_EQ(d.rc, QL_OK);
  EXPECT_EQ(d.description, "");
  EXPECT_EQ(Px(d.pixels, 0), 0x80404040u);
  EXPECT_EQ(Px(d.pixels, 1), 0x10C0C0C0u);
}

TEST_F(PngTest, SmallGreySamplesAreUnpackedAndWidened) {
  // Samples are packed from the high bit down and scaled to 0..255. 0xA0 starts with bits 1, 0, 1;
  // 0x6C holds 1, 2, 3, each times 85; 0x3C holds 3 and 12, each times 17.
  const struct { int depth; uint8_t byte; std::vector<uint8_t> greys; } cases[] = {
      {1, 0xA0, {255, 0, 255}}, {2, 0x6C, {85, 170, 255}}, {4, 0x3C, {51, 204, 0}}};
  for (const auto& c : cases) {
    PngSpec s;
    s.width = 3;
    s.bitDepth = c.depth;
    s.colourType = PNG_COLOR_TYPE_GRAY;
    // Three 4-bit samples need 12 bits, hence the second byte; the smaller depths fit into the
    // first.
    s.rows = {Bytes{c.byte, 0}};
    const Decoded d = Decode(Png(s));
    ASSERT_EQ(d.rc, QL_OK) << c.depth;
    for (int x = 0; x < 3; ++x) {
      const uint32_t g = c.greys[x];
      EXPECT_EQ(Px(d.pixels, x), 0xFF000000u | g | (g << 8) | (g << 16)) << c.depth << " pixel " << x;
    }
  }
}

TEST_F(PngTest, PaletteTransparencyAndOddWidthNibbles) {
  PngSpec s;
  s.width = 5;
  s.bitDepth = 4;
  s.colourType = PNG_COLOR_TYPE_PALETTE;
  for (int i = 0; i < 16; ++i) s.palette.push_back(png_color{uint8_t(i * 16), uint8_t(i), uint8_t(255 - i)});
  // Only the first three entries have an alpha; PNG treats the later ones as opaque, so indices 3
  // and 15 expect 255.
  s.trnsAlpha = {0, 100, 200};
  // Five nibbles fill two and a half bytes; the last nibble is padding and must not show up as a
  // pixel.
  s.rows = {Bytes{0x01, 0x23, 0xF0}};  // indices 0 1 2 3 15
  const Decoded d = Decode(Png(s));
  ASSERT_EQ(d.rc, QL_OK);
  EXPECT_EQ(d.description, "4bit PNG");
  const uint32_t alphas[5] = {0, 100, 200, 255, 255};
  const int indices[5] = {0, 1, 2, 3, 15};
  for (int x = 0; x < 5; ++x) {
    const int i = indices[x];
    // Index 1 gives alpha 100, R 16, G 1, B 254, that is 0x641001FE.
    EXPECT_EQ(Px(d.pixels, x), (alphas[x] << 24) | (uint32_t(i * 16) << 16) | (uint32_t(i) << 8) | uint32_t(255 - i))
        << x;
  }
}

TEST_F(PngTest, RgbTransparentColour) {
  png_color_16 key{};
  key.red = 10;
  key.green = 20;
  key.blue = 30;
  PngSpec s;
  s.width = 2;
  // The spec stores just the pointer, so key has to live until Png has run.
  s.trnsColour = &key;
  // The second pixel differs from the key only in blue, 31 against 30, and must stay opaque: all
  // three samples have to match. The matching pixel keeps its colour and loses only its alpha.
  s.rows = {Bytes{10, 20, 30, 10, 20, 31}};
  const Decoded d = Decode(Png(s));
  ASSERT_EQ(d.rc, QL_OK);
  EXPECT_EQ(d.description, "24bit PNG");
  EXPECT_EQ(Px(d.pixels, 0), 0x000A141Eu);
  EXPECT_EQ(Px(d.pixels, 1), 0xFF0A141Fu);
}

TEST_F(PngTest, Adam7EqualsItsPlainTwin) {
  PngSpec s;
  // Adam7 works on 8x8 blocks; 13 by 11 leaves partial blocks at the right and bottom, where the
  // pass sizes need rounding.
  s.width = 13;
  s.height = 11;
  s.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
  for (uint32_t y = 0; y < s.height; ++y) {
    Bytes row;
    for (uint32_t x = 0; x < s.width * 4; ++x) row.push_back(static_cast<uint8_t>(x * 31 + y * 17));
    s.rows.push_back(row);
  }
  const Decoded plain = Decode(Png(s));
  s.interlaced = true;
  const Bytes interlacedData = Png(s);
  // Signature 8, chunk length and type 8, then 12 bytes into IHDR. Without this check the test
  // could compare two plain files and prove nothing.
  EXPECT_EQ(interlacedData[28], 1);  // IHDR interlace method
  const Decoded interlaced = Decode(interlacedData);
  ASSERT_EQ(plain.rc, QL_OK);
  ASSERT_EQ(interlaced.rc, QL_OK);
  EXPECT_EQ(plain.pixels, interlaced.pixels);
  // Pixel 1 is made of row bytes 4 to 7: R 124, G 155, B 186, A 217, so the word is 0xD97C9BBA.
  EXPECT_EQ(Px(plain.pixels, 1), (uint32_t{(7 * 31) & 255} << 24) | (uint32_t{4 * 31} << 16) |
                                     (uint32_t{(5 * 31) & 255} << 8) | uint32_t{(6 * 31) & 255});
}

TEST_F(PngTest, WritesRgbaFilesAndRefusesIndices) {
  QlDecodeResult* r = q->AllocDecodeResult(1, 0);
  QlImage& im = r->imageSet.images[0];
  im.levelCount = 1;
  im.levels[0] = QlLevel{2, 2, q->Alloc(16), 0, 0, nullptr};
  const uint8_t px[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  std::memcpy(im.levels[0].pixels, px, 16);
  QlEncodeParams params{};
  // This copies the set but not the pixels behind its pointers, so r may be released only after
  // the last EncodeFile call.
  params.imageSet = r->imageSet;
  params.imageCount = 1;

  const std::string path = dir / "sub/out.png";
  // The refusal must come without creating the destination, which the exists check confirms.
  params.pixelKind = QL_PIXELS_INDEX8;
  EXPECT_EQ(q->EncodeFile(nullptr, path.c_str(), &params, nullptr), QL_ERR_NOT_SUPPORTED);
  EXPECT_FALSE(std::filesystem::exists(path));
  params.pixelKind = QL_PIXELS_BGRA32;
  ASSERT_EQ(q->EncodeFile(nullptr, path.c_str(), &params, nullptr), QL_OK);
  q->FreeDecodeResult(r);

  const Bytes file = ReadBytes(path);
  ASSERT_GT(file.size(), 26u);
  // Offset 25 is the colour type: 16 bytes up to the IHDR data, then width, height and depth take
  // 9.
  EXPECT_EQ(file[25], PNG_COLOR_TYPE_RGB_ALPHA);
  const Decoded d = Decode(file);
  ASSERT_EQ(d.rc, QL_OK);
  EXPECT_EQ(d.pixels, Bytes(px, px + 16));
}

}  // namespace
