// The texture library's loaders read the same formats under their own rules;
// for plain 24- and 32-bit images both must give the same pixels. (A 32-bit
// BMP differs by rule: the texture library makes it opaque, the modules read
// its fourth byte as alpha.)
#include <ttlib.h>

#include "ql_test_util.h"

namespace {

using namespace ql_test;

using TextureCrossCheck = Framework;

TEST_F(TextureCrossCheck, DirectColourImagesDecodeAlike) {
  Bytes rgb24, bgra32, rows24, rows32, tga24;
  for (int i = 0; i < 5 * 3; ++i) {
    const uint8_t b = static_cast<uint8_t>(i * 17), g = static_cast<uint8_t>(i * 5 + 3), r = static_cast<uint8_t>(255 - i);
    Add(rgb24, {r, g, b});
    Add(bgra32, {b, g, r, static_cast<uint8_t>(i * 16 + 8)});
  }
  // BMP rows bottom first, 24-bit rows padded to 16 bytes.
  for (int y = 2; y >= 0; --y) {
    for (int x = 0; x < 5; ++x) {
      const uint8_t* p = &bgra32[(y * 5 + x) * 4];
      Add(rows24, {p[0], p[1], p[2]});
      Add(tga24, {p[0], p[1], p[2]});
      Add(rows32, {p[0], p[1], p[2], p[3]});
    }
    Add(rows24, {0});
  }
  PngSpec png;
  png.width = 5;
  png.height = 3;
  for (int y = 0; y < 3; ++y) png.rows.push_back(Bytes(rgb24.begin() + y * 15, rgb24.begin() + y * 15 + 15));
  const struct { const char* name; Bytes data; } files[] = {
      {"a24.tga", Tga(2, 24, 5, 3, 0, tga24)},
      {"a32.tga", Tga(2, 32, 5, 3, 0, rows32)},
      {"a24.bmp", Bmp(24, 5, 3, rows24)},
      {"a24.png", Png(png)},
  };
  for (const auto& f : files) {
    const std::string path = dir / f.name;
    WriteBytes(path, f.data);
    const Decoded ours = Open(path);
    ASSERT_EQ(ours.rc, QL_OK) << f.name;
    PVR_Input* theirs = nullptr;
    ASSERT_EQ(TTLoadInput(&theirs, path.c_str()), 0) << f.name;
    const TTTexelLevel& level = theirs->levels[0];
    ASSERT_EQ(level.width, 5);
    ASSERT_EQ(level.height, 3);
    EXPECT_EQ(Bytes(level.texels, level.texels + 5 * 3 * 4), ours.pixels) << f.name;
    TTDeleteInput(&theirs);
  }
}

}  // namespace
