// DDS module: identity, description and decoding of uncompressed, DXT, ETC
// and ATC files, and the refusal of files that do not hold up.
#include <squish.h>

#if defined(__SANITIZE_ADDRESS__)
#include <atomic>

// The sanitizer runtime's allocation hooks (its header is not installed with g++).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
#endif

#include "dds_util.h"
#include "ttlib.h"

namespace {

using namespace ql_test;

using DdsDecodeTest = DdsFramework;

// The positions asserted here are the numbers the encode tests pass as `pixelFormat`: 8 under
// texture type 0 is the 5:6:5 row of their packing table. A position counts within its own texture
// type, so the second lookup searches type 1. A name in no list gives -1, not an error code.
TEST_F(DdsDecodeTest, IdentityAndFormatTable) {
  const QlModuleInfo* info = dds->GetBase()->GetModuleInfo();
  EXPECT_STREQ(info->fileName, "RW_DDS.QLI");
  EXPECT_STREQ(info->version, "0.61.00");
  EXPECT_EQ(info->moduleType, QL_MODULE_DECODER);
  EXPECT_EQ(dds->GetCapability(), 3);
  EXPECT_TRUE(dds->AcceptsExtension("DDS", QL_OP_ENCODE));
  const QlFormatTable* t = dds->GetFormatTable();
  EXPECT_EQ(t->operationMask, 0x292907u);
  ASSERT_EQ(t->texTypeCount, 4u);
  ASSERT_EQ(t->pixelFormatCount, 21u);
  EXPECT_EQ(q->FindTexType(dds, "ATI_TC", nullptr), 3);
  EXPECT_EQ(q->FindPixelFormat(dds, "RGB565", 0, nullptr), 8);
  EXPECT_EQ(q->FindPixelFormat(dds, "DXT1A", 1, nullptr), 2);
  EXPECT_EQ(q->FindPixelFormat(dds, "XRGB4444", 0, nullptr), -1);  // in no list
  QlEncodeResult* out = nullptr;
  EXPECT_EQ(dds->EncodeMemory(nullptr, out), QL_ERR_NOT_IMPLEMENTED);
}

// The braces of `spec` follow the field order of `DdsSpec`: width, height, mip count, pixel flags,
// FourCC, bits, then the R, G, B and A masks. `data` holds the bytes of one pixel, lowest byte
// first.
struct PixelCase {
  const char* name;
  DdsSpec spec;
  Bytes data;
  uint32_t expected;  // 0xAARRGGBB of pixel 0
  const char* description;
};

// Narrow channels are widened by a shift alone: 0xF800 has red 31, which gives 0xF8 and not 0xFF.
// In the 2:10:10:10 case the word is 0xC00003FF, so blue 0x3FF drops to 0xFF and alpha 3 becomes
// 0xC0. One-bit alpha is the exception and gives 0 or 0xFF. A luminance value sits under the red
// mask and fills all three colours, and a file without colour masks decodes to black.
TEST_F(DdsDecodeTest, UncompressedPixelPaths) {
  const PixelCase cases[] = {
      {"565 red", {1, 1, 0, 0x40, 0, 16, 0xF800, 0x7E0, 0x1F, 0}, {0x00, 0xF8}, 0xFFF80000, "R5G6B5"},
      {"1555 alpha set", {1, 1, 0, 0x41, 0, 16, 0x7C00, 0x3E0, 0x1F, 0x8000}, {0x1F, 0x80}, 0xFF0000F8,
       "A1R5G5B5"},
      {"1555 alpha clear", {1, 1, 0, 0x41, 0, 16, 0x7C00, 0x3E0, 0x1F, 0x8000}, {0x1F, 0x00}, 0x000000F8,
       "A1R5G5B5"},
      {"2:10:10:10", {1, 1, 0, 0x41, 0, 32, 0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000}, {0xFF, 0x03, 0, 0xC0},
       0xC00000FF, "A2R10G10B10"},
      {"L8", {1, 1, 0, 0x20000, 0, 8, 0xFF, 0, 0, 0}, {0x5A}, 0xFF5A5A5A, "L8"},
      {"A8L8", {1, 1, 0, 0x20001, 0, 16, 0xFF, 0, 0, 0xFF00}, {0x5A, 0x80}, 0x805A5A5A, "A8L8"},
      {"24-bit", {1, 1, 0, 0x40, 0, 24, 0xFF0000, 0xFF00, 0xFF, 0}, {0x11, 0x22, 0x33}, 0xFF332211, "R8G8B8"},
      {"A8", {1, 1, 0, 0x1, 0, 8, 0, 0, 0, 0xFF}, {0x77}, 0x77000000, "A8"},
  };
  for (const PixelCase& c : cases) {
    const Levels l = DecodeAll(Dds(c.spec, c.data));
    // A failed decode returns no levels, so this must stop the test before `pixels[0]` is read.
    ASSERT_EQ(l.rc, QL_OK) << c.name;
    EXPECT_EQ(Px(l.pixels[0], 0), c.expected) << c.name;
    EXPECT_EQ(l.description, c.description) << c.name;
  }
}

// At one byte per pixel the 2x1 level takes two bytes and the next level one. Halving 2x1 gives
// 1x1, because a side that is already 1 stays 1. The third byte is then the whole second level,
// grey 3.
TEST_F(DdsDecodeTest, LevelsHalveAndStopAtOne) {
  DdsSpec s{2, 1, 0, 0x20000, 0, 8, 0xFF, 0, 0, 0};
  Levels l = DecodeAll(Dds(s, {1, 2}));
  ASSERT_EQ(l.rc, QL_OK);
  EXPECT_EQ(l.sizes.size(), 1u);  // mip count 0: one level
  s.mipCount = 2;
  l = DecodeAll(Dds(s, {1, 2, 3}));
  ASSERT_EQ(l.rc, QL_OK);
  ASSERT_EQ(l.sizes.size(), 2u);
  EXPECT_EQ(l.sizes[1], std::make_pair(1u, 1u));
  EXPECT_EQ(Px(l.pixels[1], 0), 0xFF030303u);
}

// DXT2 and DXT4 are reported under the names of DXT3 and DXT5, which share their block layouts.
// For DXT1 the alpha mask in the header alone decides between the plain and the one-bit alpha
// description. `channelBits` holds one byte per channel with alpha on top, so 0x04050605 means 4
// bits of alpha over 5:6:5 colour.
TEST_F(DdsDecodeTest, BlockDescriptions) {
  struct Case {
    const char* fourCC;
    uint32_t alphaMask;
    uint64_t channelBits;
    const char* description;
  } cases[] = {
      {"DXT1", 0, 0x050605, "DXT1"},     {"DXT1", 0x8000, 0x01050505, "A1 DXT1"},
      {"DXT2", 0, 0x04050605, "DXT3"},   {"DXT4", 0, 0x08050605, "DXT5"},
  };
  for (const Case& c : cases) {
    DdsSpec s{4, 4, 0, 0x4, FourCC(c.fourCC), 0, 0, 0, 0, c.alphaMask};
    QlDecodeResult* r = nullptr;
    // A 4x4 picture is one block, so 16 bytes are enough for every format in the table; DXT1 needs
    // just 8 of them.
    const Bytes file = Dds(s, Bytes(16, 0));
    ASSERT_EQ(q->ReadImageInfo(file.data(), file.size(), &r), QL_OK) << c.fourCC;
    EXPECT_EQ(r->imageSet.images[0].kind, 3u);
    EXPECT_EQ(r->imageSet.images[0].channelBits, c.channelBits) << c.fourCC;
    EXPECT_STREQ(r->imageSet.images[0].description, c.description) << c.fourCC;
    q->FreeDecodeResult(r);
  }
}

TEST_F(DdsDecodeTest, RefusedFiles) {
  std::string reported;
  // The lambda captures nothing, so the string's address travels through the `user` value. The
  // handler appends, and it stays set for the decodes further down.
  q->SetReportHandler([](const char* text, uintptr_t user) { *reinterpret_cast<std::string*>(user) += text; },
                      reinterpret_cast<uintptr_t>(&reported));
  // One pointer serves all the calls of this test. It starts null, and each refusal must leave it
  // null.
  QlDecodeResult* r = nullptr;
  const QlDecodeOptions options{QL_PIXELS_BGRA32, 0, 0};
  Bytes noMagic = Dds({}, {0, 0, 0, 0});
  noMagic[0] = 'X';
  EXPECT_EQ(dds->Decode(noMagic.data(), noMagic.size(), nullptr, 0, &options, &r), QL_ERR_GENERIC);
  EXPECT_EQ(r, nullptr);
  // This has to be compared before the next decode, since further reports would be added to the
  // same string. The literal is split before "DDS" because a hex escape takes in all the hex
  // digits that follow it, and D is one.
  EXPECT_EQ(reported, "\x96\xA2\x91\xCE\x89\x9E" "DDS" "\x83\x66\x81\x5B\x83\x5E");

  // Two by two pixels at 32 bits need 16 bytes, so the "short level" case below lacks exactly one.
  const DdsSpec argb{2, 2, 0, 0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000};
  const Bytes header = Dds(argb, {});
  // Each file breaks one rule. An 8x8 DXT5 or ATCA level is four blocks of 16 bytes, and 63 bytes
  // miss the last one. A 2x2 picture has two levels, so a mip count of 3 is refused although the
  // 64 bytes would cover a third. For a side of 16384 the chain ends at 15 levels, far below 40.
  struct Case {
    const char* name;
    Bytes file;
    int rc;
  } cases[] = {
      {"another FourCC", Dds({4, 4, 0, 0x4, FourCC("ABCD")}, Bytes(16, 0)), QL_ERR_NOT_SUPPORTED},
      {"short header", Bytes(header.begin(), header.begin() + 100), QL_ERR_GENERIC},
      {"short level", Dds(argb, Bytes(15, 0)), QL_ERR_GENERIC},
      {"short DXT level", Dds({8, 8, 0, 0x4, FourCC("DXT5")}, Bytes(63, 0)), QL_ERR_GENERIC},
      {"short ATC level", Dds({8, 8, 0, 0x4, FourCC("ATCA")}, Bytes(63, 0)), QL_ERR_GENERIC},
      {"mip count past the chain", Dds({2, 2, 3, 0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0}, Bytes(64, 0)),
       QL_ERR_GENERIC},
      {"mip count 40", Dds({16384, 16384, 40, 0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0}, {}), QL_ERR_GENERIC},
      {"side 0", Dds({0, 4, 0, 0x41, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0}, {}), QL_ERR_GENERIC},
      {"depth 12", Dds({1, 1, 0, 0x40, 0, 12, 0xF00, 0xF0, 0xF, 0}, Bytes(4, 0)), QL_ERR_NOT_SUPPORTED},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dds->Decode(c.file.data(), c.file.size(), nullptr, 0, &options, &r), c.rc) << c.name;
    EXPECT_EQ(r, nullptr) << c.name;
  }
  // This file is complete, so the refusal comes from the requested pixel kind alone: the module
  // gives no palette indices.
  const Bytes good = Dds(argb, Bytes(16, 0));
  const QlDecodeOptions indices{QL_PIXELS_INDEX8, 0, 0};
  EXPECT_EQ(dds->Decode(good.data(), good.size(), nullptr, 0, &indices, &r), QL_ERR_NOT_SUPPORTED);
  EXPECT_EQ(r, nullptr);
}

#if defined(__SANITIZE_ADDRESS__)
// The largest block the process asks for while `watching` is set.
std::atomic<bool> watching{false};
// Both variables are atomic because the hook runs on whichever thread allocates, not just on the
// test's own.
std::atomic<size_t> largest{0};
// This runs inside the allocator, so it must not allocate anything itself or it would call itself
// again. When the exchange fails, `seen` is reloaded with the current maximum. The loop then ends
// if another thread has already stored a size at least as large, and otherwise tries again.
void NoteAllocation(const volatile void*, size_t size) {
  if (!watching) return;
  size_t seen = largest.load();
  while (size > seen && !largest.compare_exchange_weak(seen, size)) {
  }
}
// The installer takes a pair of hooks. Frees do not matter here, as the test measures the largest
// single request and not the total in use.
void NoteFree(const volatile void*) {}

// A short file that claims a huge picture is refused before anything of its
// claimed size is allocated.
TEST_F(DdsDecodeTest, ClaimedSizeIsCheckedAgainstTheFileFirst) {
  // Being static, this installs the hooks once per process even when the test is repeated. They
  // stay installed afterwards, which is why `watching` has to gate them. Zero from the installer
  // means failure.
  static const bool hooked = __sanitizer_install_malloc_and_free_hooks(NoteAllocation, NoteFree) != 0;
  ASSERT_TRUE(hooked);
  const QlDecodeOptions options{QL_PIXELS_BGRA32, 0, 0};
  // The DXT5 file lacks a single byte, at one byte per pixel. The DXT3 chain from 64x64 down to
  // 1x1 needs 256 + 64 + 16 + 4 + 1 + 1 + 1 = 343 blocks and holds 342, so its first six levels
  // are complete and just the last one is absent.
  struct Case {
    const char* name;
    Bytes file;
  } cases[] = {
      {"DXT1 16384 x 16384 in 192 bytes", Dds({16384, 16384, 0, 0x4, FourCC("DXT1")}, Bytes(64, 0))},
      {"DXT5 4096 x 4096 with a level short", Dds({4096, 4096, 0, 0x4, FourCC("DXT5")}, Bytes(4096 * 4096 - 1, 0))},
      {"DXT3 chain without its last level", Dds({64, 64, 7, 0x4, FourCC("DXT3")}, Bytes(16 * (256 + 64 + 16 + 4 + 1 + 1), 0))},
  };
  for (const Case& c : cases) {
    QlDecodeResult* r = nullptr;
    largest = 0;
    // The switch encloses the decode call alone, so building the files and the test's own messages
    // are not measured.
    watching = true;
    const int rc = dds->Decode(c.file.data(), c.file.size(), nullptr, 0, &options, &r);
    watching = false;
    EXPECT_EQ(rc, QL_ERR_GENERIC) << c.name;
    EXPECT_EQ(r, nullptr) << c.name;
    // The allowance is the file's size plus 64 KiB for small buffers. For the DXT1 case that is
    // 65728 bytes, while the decoded picture would take 1 GiB.
    EXPECT_LE(largest.load(), c.file.size() + 65536) << c.name;
  }
}
#endif

// Colours whose 5:6:5 codes expand back to themselves come back exact.
TEST_F(DdsDecodeTest, ExactColoursSurviveDxt) {
  // In the third colour red 0x84 has the 5-bit code 16, which expands to 16 * 8 + 16 / 4 = 132,
  // again 0x84. Green 0x82 has the 6-bit code 32 and expands to 128 + 2 = 130. Blue 0x42 has code
  // 8 and gives 64 + 2 = 66. A colour without this property would come back changed.
  const uint32_t colours[] = {0xFFFFFFFF, 0xFF000000, 0xFF848242};
  for (int pf : {1, 4}) {  // DXT1, DXT5
    for (uint32_t colour : colours) {
      const std::string path = dir / "exact.dds";
      ASSERT_EQ(Encode(MakeImage(8, 8, [&](uint32_t, uint32_t) { return colour; }), path, 1, pf), QL_OK);
      const Levels l = DecodeAll(ReadBytes(path));
      ASSERT_EQ(l.rc, QL_OK);
      for (size_t i = 0; i < 64; ++i) ASSERT_EQ(Px(l.pixels[0], i), colour) << pf << " " << std::hex << colour;
    }
  }
}

// The channels follow different slopes, and some wrap: at (15, 7) green is 225 + 35 = 260, which
// is stored as 4. Blocks therefore hold hard steps as well as gradients, and alpha varies inside
// each block.
uint32_t Photo(uint32_t x, uint32_t y) {
  const uint32_t r = (x * 7 + y * 3) & 0xFF, g = (x * x + y * 5) & 0xFF, b = (200 - x * 2 + y) & 0xFF;
  const uint32_t a = (x * 16 + y * 8) & 0xFF;
  return a << 24 | r << 16 | g << 8 | b;
}

// The DXT data the module writes is libsquish's for the same pixels, and the
// texture library's own DXT decoder reads it as the module does.
TEST_F(DdsDecodeTest, DxtMatchesTheReferences) {
  const uint32_t w = 16, h = 8;
  // `position` is the format's place under texture type 1. `opaque` tells whether the reference
  // has to ignore the picture's alpha.
  struct Case {
    int position, squishFlags;
    bool opaque;
  } cases[] = {{1, squish::kDxt1, true}, {3, squish::kDxt3, false}, {4, squish::kDxt5, false}};
  for (const Case& c : cases) {
    const std::string path = dir / "ref.dds";
    QlDecodeResult* image = MakeImage(w, h, Photo);
    ASSERT_EQ(Encode(image, path, 1, c.position), QL_OK);
    const Bytes file = ReadBytes(path);
    Bytes rgba(w * h * 4);
    const auto* src = static_cast<const uint8_t*>(image->imageSet.images[0].levels[0].pixels);
    for (size_t i = 0; i < w * h; ++i) {
      // The image is stored B, G, R, A and libsquish takes R, G, B, A, so red and blue change
      // places.
      rgba[i * 4] = src[i * 4 + 2], rgba[i * 4 + 1] = src[i * 4 + 1], rgba[i * 4 + 2] = src[i * 4];
      // libsquish turns pixels with alpha below 128 transparent in DXT1. The module's opaque DXT1
      // does not use alpha, so the reference must get 255 to match.
      rgba[i * 4 + 3] = c.opaque ? 255 : src[i * 4 + 3];
    }
    Bytes blocks(squish::GetStorageRequirements(w, h, c.squishFlags));
    // The fit has to be the one the module uses, because another fit picks other end colours and
    // the blocks would no longer be equal byte for byte.
    squish::CompressImage(rgba.data(), w, h, blocks.data(), c.squishFlags | squish::kColourClusterFit);
    // The size is asserted first, since the comparison after it reads `blocks.size()` bytes behind
    // the 128-byte header without a check of its own.
    ASSERT_EQ(file.size(), 128 + blocks.size()) << c.position;
    EXPECT_TRUE(std::equal(blocks.begin(), blocks.end(), file.begin() + 128)) << c.position;

    const Levels l = DecodeAll(file);
    ASSERT_EQ(l.rc, QL_OK);
    // Both buffers are compared byte by byte in the same channel order. The tolerance of 7 is the
    // largest gap between the two ways of widening: code 31 becomes 248 without the repeated bits
    // and 255 with them.
    Bytes texels(w * h * 4);
    if (c.position == 1) TTDecodeDxt1Image(texels.data(), file.data() + 128, w, h);
    if (c.position == 3) TTDecodeDxt3Image(texels.data(), file.data() + 128, w, h, 0);
    if (c.position == 4) TTDecodeDxt5Image(texels.data(), file.data() + 128, w, h, 0);
    // The texture library widens 5:6:5 without repeating the top bits.
    for (size_t i = 0; i < texels.size(); ++i)
      ASSERT_NEAR(l.pixels[0][i], texels[i], 7) << c.position << " byte " << i;
  }
}

TEST_F(DdsDecodeTest, CubeMapGivesItsFirstFace) {
  // Six faces of one 4x4 level; face 0 white, the others black.
  Bytes faces;
  // Both end colours are 0xFFFF and each index is 0, so all 16 pixels take the first end colour.
  // The black block works the same way with end colours of 0.
  const Bytes white = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
  const Bytes black = {0, 0, 0, 0, 0, 0, 0, 0};
  faces.insert(faces.end(), white.begin(), white.end());
  for (int f = 1; f < 6; ++f) faces.insert(faces.end(), black.begin(), black.end());
  const Levels l = DecodeAll(Dds({4, 4, 0, 0x4, FourCC("DXT1"), 0, 0, 0, 0, 0, 0xFE00}, faces));
  ASSERT_EQ(l.rc, QL_OK);
  // Pixel 15 is the last of the face. Any other face would give black here.
  EXPECT_EQ(Px(l.pixels[0], 15), 0xFFFFFFFFu);
}

// ETC and ATC are lossy: a smooth image comes back within their error.
TEST_F(DdsDecodeTest, EtcAndAtcRoundTrip) {
  // An `alphaError` of 0 also marks the case as opaque, so the picture is then made with alpha 255
  // and must return it exactly.
  struct Case {
    const char* name;
    int texType, position;
    const char* fourCC;
    double colourError, alphaError;
  } cases[] = {
      {"ETC", 2, 0, "ETC ", 12, 0},
      {"ATC", 3, 1, "ATC ", 12, 0},
      {"ATC AUTO with alpha", 3, 0, "ATCA", 12, 9},
      {"ATC explicit alpha", 3, 2, "ATCA", 12, 9},
      {"ATC interpolated alpha", 3, 3, "ATCI", 12, 4},
  };
  // With x and y below 16 no channel passes 255 (red and green peak at 225, blue at 210, alpha at
  // 180), so there are no wrapped edges for the block formats to blur.
  auto smooth = [](uint32_t x, uint32_t y) {
    return uint32_t((x * 8 + y * 4) & 0xFF) << 24 | (x * 15) << 16 | (y * 15) << 8 | ((x + y) * 7);
  };
  for (const Case& c : cases) {
    const std::string path = dir / "lossy.dds";
    const bool opaque = c.alphaError == 0;
    QlDecodeResult* image = MakeImage(16, 16, [&](uint32_t x, uint32_t y) {
      return opaque ? smooth(x, y) | 0xFF000000 : smooth(x, y);
    });
    // A level count of 0 asks for the whole chain, which for 16x16 is 16, 8, 4, 2 and 1: five
    // levels.
    ASSERT_EQ(Encode(image, path, c.texType, c.position, 0), QL_OK) << c.name;
    const Bytes file = ReadBytes(path);
    EXPECT_EQ(Le32At(file, kFourCC), FourCC(c.fourCC)) << c.name;
    EXPECT_EQ(Le32At(file, kMipCount), 5u) << c.name;
    const Levels l = DecodeAll(file);
    ASSERT_EQ(l.rc, QL_OK) << c.name;
    ASSERT_EQ(l.sizes.size(), 5u);
    const auto* src = static_cast<const uint8_t*>(image->imageSet.images[0].levels[0].pixels);
    const Bytes source(src, src + 16 * 16 * 4);
    EXPECT_LT(Rmse(source, l.pixels[0]), c.colourError) << c.name;
    // Channel 3 alone is alpha. The comparison allows equality because the opaque cases have a
    // limit of 0.
    EXPECT_LE(Rmse(source, l.pixels[0], 3, 3), c.alphaError) << c.name;
  }
}

}  // namespace
