// The BMP, PIC and TGA decoders.
#include "ql_test_util.h"

namespace {

using namespace ql_test;

using BmpTest = Framework;
using PicTest = Framework;
using TgaTest = Framework;

// Palette entry i of the fixtures: B i, G i + 1, R i + 2, opaque.
uint32_t Entry(uint32_t i) { return 0xFF000000u | ((i + 2) << 16) | ((i + 1) << 8) | i; }

TEST_F(BmpTest, PaddedPaletteRowsAsColoursAndIndices) {
  // 8 bits, 3 wide, 2 high: rows of 4 bytes, bottom row first.
  const Bytes b8 = Bmp(8, 3, 2, {7, 8, 9, 0xEE, 1, 2, 3, 0xEE}, 256);
  const Decoded colours = Decode(b8);
  ASSERT_EQ(colours.rc, QL_OK);
  EXPECT_EQ(colours.description, "8bit BMP");
  EXPECT_EQ(Px(colours.pixels, 0), Entry(1));
  EXPECT_EQ(Px(colours.pixels, 5), Entry(9));
  const Decoded indices = Decode(b8, QL_PIXELS_INDEX8);
  ASSERT_EQ(indices.rc, QL_OK);
  EXPECT_EQ(indices.pixels, (Bytes{1, 2, 3, 7, 8, 9}));
  ASSERT_EQ(indices.palette.size(), 256u);
  EXPECT_EQ(indices.palette[200], Entry(200));

  // 4 bits, 5 wide: the fifth pixel is the high nibble of the third byte.
  const Bytes b4 = Bmp(4, 5, 1, {0x12, 0x34, 0x5F, 0xEE}, 16);
  const Decoded nibbles = Decode(b4, QL_PIXELS_INDEX8);
  ASSERT_EQ(nibbles.rc, QL_OK);
  EXPECT_EQ(nibbles.pixels, (Bytes{1, 2, 3, 4, 5}));
  EXPECT_EQ(nibbles.palette.size(), 16u);
}

TEST_F(BmpTest, DirectColourRows) {
  const Decoded b24 = Decode(Bmp(24, 1, 2, {1, 2, 3, 0xEE, 4, 5, 6, 0xEE}));
  ASSERT_EQ(b24.rc, QL_OK);
  EXPECT_EQ(Px(b24.pixels, 0), 0xFF060504u);
  EXPECT_EQ(Px(b24.pixels, 1), 0xFF030201u);
  const Decoded b32 = Decode(Bmp(32, 1, 2, {1, 2, 3, 0, 4, 5, 6, 7}));
  ASSERT_EQ(b32.rc, QL_OK);
  EXPECT_EQ(Px(b32.pixels, 0), 0x07060504u);
  EXPECT_EQ(Px(b32.pixels, 1), 0x00030201u);  // a zero fourth byte is transparent
}

TEST_F(BmpTest, SmallPalettesAndPixelOffsetAreHonoured) {
  // Two palette entries, a gap before the rows: index 5 has no entry and is black.
  const Bytes b = Bmp(8, 3, 1, {0, 1, 5, 0}, 2, 2, 0, 12);
  const Decoded d = Decode(b);
  ASSERT_EQ(d.rc, QL_OK);
  EXPECT_EQ(Px(d.pixels, 0), Entry(0));
  EXPECT_EQ(Px(d.pixels, 1), Entry(1));
  EXPECT_EQ(Px(d.pixels, 2), 0xFF000000u);
}

TEST_F(BmpTest, RefusedBitmaps) {
  const Bytes rows(8, 0);
  EXPECT_EQ(Decode(Bmp(24, 1, -2, rows)).rc, QL_ERR_IMAGE);
  EXPECT_EQ(Decode(Bmp(24, 1, 2, rows, 0, 0, 3)).rc, QL_ERR_IMAGE);
  Bytes cut = Bmp(24, 1, 2, rows);
  cut.resize(cut.size() - 1);
  EXPECT_EQ(Decode(cut).rc, QL_ERR_IMAGE);
  Bytes huge = Bmp(24, 1, 1, Bytes(4, 0));
  Put32(huge, 18, 20000);
  EXPECT_EQ(Decode(huge).rc, QL_ERR_IMAGE);

  const Bytes b16 = Bmp(16, 2, 1, Bytes(4, 0));
  QlDecodeResult* r = nullptr;
  EXPECT_EQ(q->ReadImageInfo(b16.data(), b16.size(), &r), QL_ERR_NOT_IMPLEMENTED);
  ASSERT_NE(r, nullptr);
  EXPECT_STREQ(r->imageSet.images[0].description, "16bit BMP");
  q->FreeDecodeResult(r);
  EXPECT_EQ(Decode(b16).rc, QL_ERR_NOT_SUPPORTED);
  EXPECT_EQ(Decode(b16, QL_PIXELS_INDEX8).rc, QL_ERR_BRIDGE_MISMATCH);
}

TEST_F(PicTest, UncompressedPacketsInOrder) {
  // 2x1: an RGB packet then an alpha packet.
  const Bytes rgbThenAlpha = Pic(2, 1, {{1, 8, 0, 0xE0}, {0, 8, 0, 0x10}}, {10, 20, 30, 11, 21, 31, 100, 101});
  const Decoded d = Decode(rgbThenAlpha);
  ASSERT_EQ(d.rc, QL_OK);
  EXPECT_EQ(d.description, "R8G8B8A8");
  EXPECT_EQ(d.channelBits, 0x08080808u);
  EXPECT_EQ(Px(d.pixels, 0), 0x640A141Eu);
  EXPECT_EQ(Px(d.pixels, 1), 0x650B151Fu);
  // Alpha first: the RGB packet after it makes every pixel opaque.
  const Bytes alphaThenRgb = Pic(2, 1, {{1, 8, 0, 0x10}, {0, 8, 0, 0xE0}}, {100, 101, 10, 20, 30, 11, 21, 31});
  const Decoded o = Decode(alphaThenRgb);
  ASSERT_EQ(o.rc, QL_OK);
  EXPECT_EQ(Px(o.pixels, 0), 0xFF0A141Eu);
}

TEST_F(PicTest, MixedRunLength) {
  // One RGBA packet, 100 wide, 3 high: one repeat run of 300 fills it.
  const Bytes long_run = Pic(100, 3, {{0, 8, 2, 0xF0}}, {128, 0x01, 0x2C, 1, 2, 3, 4});
  const Decoded d = Decode(long_run);
  ASSERT_EQ(d.rc, QL_OK);
  EXPECT_EQ(d.description, "R8G8B8A8 MixedRunLength");
  for (size_t i = 0; i < 300; ++i) ASSERT_EQ(Px(d.pixels, i), 0x04010203u) << i;

  // 1 wide, 3 high: a literal run of 2 passes the scanline end, then a repeat run of 1
  // (count byte 128 and a 16-bit count).
  const Bytes narrow = Pic(1, 3, {{0, 8, 2, 0xE0}}, {1, 1, 2, 3, 4, 5, 6, 128, 0, 1, 7, 8, 9});
  const Decoded n = Decode(narrow);
  ASSERT_EQ(n.rc, QL_OK);
  EXPECT_EQ(Px(n.pixels, 0), 0xFF010203u);
  EXPECT_EQ(Px(n.pixels, 1), 0xFF040506u);
  EXPECT_EQ(Px(n.pixels, 2), 0xFF070809u);

  // A run past the image, data that ends early, no channels, pure run-length: refused.
  EXPECT_EQ(Decode(Pic(2, 1, {{0, 8, 2, 0xE0}}, {130, 1, 2, 3})).rc, QL_ERR_IMAGE);
  EXPECT_EQ(Decode(Pic(2, 2, {{0, 8, 2, 0xE0}}, {129, 1, 2, 3})).rc, QL_ERR_IMAGE);
  EXPECT_EQ(Decode(Pic(2, 1, {{0, 8, 0, 0x00}}, {})).rc, QL_ERR_IMAGE);  // no packet carries a channel
  const Bytes pure = Pic(1, 1, {{0, 8, 1, 0xE0}}, {0, 1, 2, 3});
  EXPECT_EQ(Decode(pure).rc, QL_ERR_IMAGE);
  QlDecodeResult* r = nullptr;
  ASSERT_EQ(q->ReadImageInfo(pure.data(), pure.size(), &r), QL_OK);
  EXPECT_STREQ(r->imageSet.images[0].description, "R8G8B8");
  q->FreeDecodeResult(r);
}

TEST_F(TgaTest, OrientationAndDirectColour) {
  const Bytes rows = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};  // 2x2, 24 bits
  const Decoded bottomUp = Decode(Tga(2, 24, 2, 2, 0, rows));
  ASSERT_EQ(bottomUp.rc, QL_OK);
  EXPECT_EQ(Px(bottomUp.pixels, 0), 0xFF090807u);  // last file row on top
  const Decoded topDown = Decode(Tga(2, 24, 2, 2, 0x20, rows));
  EXPECT_EQ(Px(topDown.pixels, 0), 0xFF030201u);
  const Decoded mirrored = Decode(Tga(2, 24, 2, 2, 0x30, rows));
  EXPECT_EQ(Px(mirrored.pixels, 0), 0xFF060504u);

  // One attribute bit in the descriptor: bit 15 is the alpha.
  const Decoded w16 = Decode(Tga(2, 16, 2, 1, 0x21, {0x00, 0x80, 0xFF, 0x7F}));
  ASSERT_EQ(w16.rc, QL_OK);
  EXPECT_EQ(Px(w16.pixels, 0), 0xFF000000u);
  EXPECT_EQ(Px(w16.pixels, 1), 0x00FFFFFFu);
  EXPECT_EQ(w16.channelBits, 0x01050505u);
  // None (as ImageMagick writes opaque pictures): opaque whatever bit 15 holds.
  const Decoded opaque16 = Decode(Tga(2, 16, 2, 1, 0x20, {0x00, 0x80, 0xFF, 0x7F}));
  ASSERT_EQ(opaque16.rc, QL_OK);
  EXPECT_EQ(Px(opaque16.pixels, 0), 0xFF000000u);
  EXPECT_EQ(Px(opaque16.pixels, 1), 0xFFFFFFFFu);

  // An ID field of 10 bytes puts the pixels at 28.
  const Bytes withId = Tga(2, 32, 1, 1, 0, {1, 2, 3, 4}, 10);
  EXPECT_EQ(withId.size(), 32u);
  EXPECT_EQ(Px(Decode(withId).pixels, 0), 0x04030201u);
}

TEST_F(TgaTest, ColourMaps) {
  Bytes map;
  for (int i = 0; i < 256; ++i) Add(map, {uint8_t(i), uint8_t(i + 1), uint8_t(i + 2)});
  const Decoded d = Decode(Tga(1, 8, 1, 1, 0, {5}, 0, map, 24));
  ASSERT_EQ(d.rc, QL_OK);
  EXPECT_EQ(d.description, "INDEX8");
  EXPECT_EQ(Px(d.pixels, 0), Entry(5));
  // A true-colour image with a map: pixels follow the map.
  EXPECT_EQ(Px(Decode(Tga(2, 24, 1, 1, 0, {7, 8, 9}, 0, map, 24)).pixels, 0), 0xFF090807u);
  // An index past a short map is refused.
  const Bytes small(6, 1);
  EXPECT_EQ(Decode(Tga(1, 8, 1, 1, 0, {2}, 0, small, 24)).rc, QL_ERR_GENERIC);
}

TEST_F(TgaTest, RunLength) {
  // 0x83: the next pixel four times; then a literal packet of one.
  const Decoded d = Decode(Tga(10, 24, 5, 1, 0, {0x83, 1, 2, 3, 0x00, 4, 5, 6}));
  ASSERT_EQ(d.rc, QL_OK);
  EXPECT_EQ(d.description, "RGB24 RLE");
  for (int x = 0; x < 4; ++x) EXPECT_EQ(Px(d.pixels, x), 0xFF030201u);
  EXPECT_EQ(Px(d.pixels, 4), 0xFF060504u);

  const Decoded grey = Decode(Tga(11, 8, 3, 1, 0, {0x82, 0x40}));
  ASSERT_EQ(grey.rc, QL_OK);
  EXPECT_EQ(grey.description, "L8 RLE");
  EXPECT_EQ(Px(grey.pixels, 2), 0xFF404040u);

  // Kinds without a work buffer are unpacked too; the map stays outside the packets.
  const Decoded w16 = Decode(Tga(10, 16, 2, 1, 1, {0x81, 0xFF, 0x7F}));
  ASSERT_EQ(w16.rc, QL_OK);
  EXPECT_EQ(Px(w16.pixels, 1), 0x00FFFFFFu);
  Bytes map;
  for (int i = 0; i < 4; ++i) Add(map, {uint8_t(i), uint8_t(i + 1), uint8_t(i + 2)});
  const Decoded mapped = Decode(Tga(9, 8, 3, 1, 0, {0x82, 3}, 0, map, 24));
  ASSERT_EQ(mapped.rc, QL_OK);
  EXPECT_EQ(Px(mapped.pixels, 2), Entry(3));

  // A run past the image, or data that ends first.
  EXPECT_EQ(Decode(Tga(10, 24, 2, 1, 0, {0x82, 1, 2, 3})).rc, QL_ERR_GENERIC);
  EXPECT_EQ(Decode(Tga(10, 24, 2, 1, 0, {0x01, 1, 2, 3})).rc, QL_ERR_GENERIC);
}

TEST_F(TgaTest, RefusedCombinations) {
  // Headers the module refuses are not found by data; asked directly it answers -10000.
  QlImageModule* tga = q->GetDecoder(3);
  Bytes mapType2 = Tga(2, 24, 1, 1, 0, {0, 0, 0});
  mapType2[1] = 2;
  for (const Bytes& bad : {Tga(2, 15, 1, 1, 0, {0, 0}), mapType2}) {
    EXPECT_EQ(Decode(bad).rc, QL_ERR_DECODER_NOT_FOUND);
    const QlDecodeOptions options{QL_PIXELS_BGRA32, 0, 0};
    QlDecodeResult* r = nullptr;
    EXPECT_EQ(tga->Decode(bad.data(), bad.size(), nullptr, 0, &options, &r), QL_ERR_GENERIC);
    EXPECT_EQ(tga->ReadInfo(bad.data(), bad.size(), &r), QL_ERR_GENERIC);
    EXPECT_EQ(r, nullptr);
  }
  EXPECT_EQ(Decode(Tga(2, 8, 1, 1, 0, {0})).rc, QL_ERR_NOT_IMPLEMENTED);
  EXPECT_EQ(Decode(Tga(3, 16, 1, 1, 0, {0, 0})).rc, QL_ERR_GENERIC);
  EXPECT_EQ(Decode(Tga(2, 24, 2, 1, 0, {0, 0, 0})).rc, QL_ERR_GENERIC);  // one pixel short
  EXPECT_EQ(Decode(Tga(2, 24, 1, 1, 0, {0, 0, 0}), QL_PIXELS_INDEX8).rc, QL_ERR_NOT_SUPPORTED);
}

}  // namespace
