// DDS module, encoding: format choice, headers, the direct colour packing,
// mip chains, the block writers and conversions from other files.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "dds_util.h"

namespace {

using namespace ql_test;

using DdsEncodeTest = DdsFramework;

// The nine levels hold 43691 pixels, so the file is 43691 * 4 + 128 = 174892 bytes. The pitch is
// that of the first level, 256 * 4. The height reaches 1 before the width does, which makes the
// last two levels 2x1 and 1x1.
TEST_F(DdsEncodeTest, FullChainHeader) {
  const std::string path = dir / "chain.dds";
  ASSERT_EQ(Encode(MakeImage(256, 128, [](uint32_t x, uint32_t y) { return 0x80000000u | x << 8 | y; }), path, 0,
                   1, 0),
            QL_OK);
  const Bytes f = ReadBytes(path);
  EXPECT_EQ(f.size(), 174892u);
  EXPECT_EQ(Le32At(f, kFlags), 0x2100Fu);
  EXPECT_EQ(Le32At(f, kPitch), 1024u);
  EXPECT_EQ(Le32At(f, kMipCount), 9u);
  EXPECT_EQ(Le32At(f, kCaps), 0x401008u);
  EXPECT_EQ(Le32At(f, kPfFlags), 0x41u);
  EXPECT_EQ(Le32At(f, kBitCount), 32u);
  EXPECT_EQ(Le32At(f, 128 + 4 * (256 * 1 + 3)), 0x80000301u);  // pixel (3, 1)
  const Levels l = DecodeAll(f);
  ASSERT_EQ(l.rc, QL_OK);
  ASSERT_EQ(l.sizes.size(), 9u);
  EXPECT_EQ(l.sizes[8], std::make_pair(1u, 1u));
  EXPECT_EQ(l.sizes[7], std::make_pair(2u, 1u));
}

// The pitch stays 9, so rows are packed without padding. The level's 27 bytes are rounded up to 28
// once, after the last row, which gives 156 bytes with the header and a zero at offset 155. A
// single level is written with a mip count of 0.
TEST_F(DdsEncodeTest, OddRgb888LevelIsPaddedAtTheEnd) {
  const std::string path = dir / "odd.dds";
  ASSERT_EQ(Encode(MakeImage(3, 3, [](uint32_t x, uint32_t y) { return 0xFF000000u | (x + 3 * y + 1) * 0x010203; }),
                   path, 0, 4),
            QL_OK);
  const Bytes f = ReadBytes(path);
  ASSERT_EQ(f.size(), 156u);
  EXPECT_EQ(Le32At(f, kFlags), 0x100Fu);
  EXPECT_EQ(Le32At(f, kPitch), 9u);
  EXPECT_EQ(Le32At(f, kCaps), 0x1000u);
  EXPECT_EQ(Le32At(f, kMipCount), 0u);
  EXPECT_EQ(Le32At(f, kBitCount), 24u);
  EXPECT_EQ(f[128], 3);  // pixel 0: B, G, R
  EXPECT_EQ(f[129], 2);
  EXPECT_EQ(f[130], 1);
  EXPECT_EQ(f[155], 0);
}

// One pixel B 0x12, G 0x34, R 0x56, A 0x78 in every direct colour format.
TEST_F(DdsEncodeTest, DirectColourPacking) {
  // Narrow channels keep the top bits: in 5:6:5, red 0x56 becomes 10, green 0x34 becomes 13 and
  // blue 0x12 becomes 2, together 0x51A2. Ten-bit channels repeat the top bits instead, so 0x56
  // becomes 0x159. One-bit alpha is clear for 0x78, and the luminance formats store red.
  struct Case {
    int position;
    uint32_t bits, word, r, g, b, a, pfFlags;
  } cases[] = {
      {1, 32, 0x78563412, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, 0x41},
      {2, 32, 0x00563412, 0xFF0000, 0xFF00, 0xFF, 0, 0x40},
      {3, 32, 0x44834159, 0x3FF, 0xFFC00, 0x3FF00000, 0xC0000000, 0x41},
      {5, 16, 0x28C2, 0x7C00, 0x3E0, 0x1F, 0x8000, 0x41},
      {6, 16, 0x28C2, 0x7C00, 0x3E0, 0x1F, 0, 0x40},
      {7, 16, 0x7531, 0xF00, 0xF0, 0xF, 0xF000, 0x41},
      {8, 16, 0x51A2, 0xF800, 0x7E0, 0x1F, 0, 0x40},
      {9, 16, 0x7856, 0xFF, 0, 0, 0xFF00, 0x20001},
      {10, 8, 0x78, 0, 0, 0, 0xFF, 0x1},
      {11, 8, 0x56, 0xFF, 0, 0, 0, 0x20000},
      {12, 32, 0x12345678, 0xFF00, 0xFF0000, 0xFF000000, 0xFF, 0x41},
      {13, 32, 0x12345600, 0xFF00, 0xFF0000, 0xFF000000, 0, 0x40},
  };
  QlDecodeResult* image = MakeImage(1, 1, [](uint32_t, uint32_t) { return 0x78563412u; });
  for (const Case& c : cases) {
    const std::string path = dir / "one.dds";
    ASSERT_EQ(Encode(image, path, 0, c.position), QL_OK) << c.position;
    const Bytes f = ReadBytes(path);
    // Formats of 8 and 16 bits also give 132 bytes, as the level is filled up to four.
    ASSERT_EQ(f.size(), 132u) << c.position;
    // The mask removes the filling from the word that is read. 32 bits are handled apart because
    // shifting a 32-bit value by 32 is undefined.
    const uint32_t mask = c.bits == 32 ? 0xFFFFFFFF : (1u << c.bits) - 1;
    EXPECT_EQ(Le32At(f, 128) & mask, c.word) << c.position;
    EXPECT_EQ(Le32At(f, kBitCount), c.bits) << c.position;
    EXPECT_EQ(Le32At(f, kRMask), c.r) << c.position;
    EXPECT_EQ(Le32At(f, kGMask), c.g) << c.position;
    EXPECT_EQ(Le32At(f, kBMask), c.b) << c.position;
    EXPECT_EQ(Le32At(f, kAMask), c.a) << c.position;
    EXPECT_EQ(Le32At(f, kPfFlags), c.pfFlags) << c.position;
  }
}

// Without block compression the choice is 5:6:5 for opaque pictures, one-bit alpha when alpha is
// just 0 or 255, and four-bit alpha for values in between. Among the DXT formats a cut-out stays
// DXT1 and graded alpha moves to DXT3.
TEST_F(DdsEncodeTest, AutoFollowsTheAlpha) {
  struct Case {
    const char* name;
    uint32_t alpha;  // of every other pixel; the rest are opaque
    int texType;
    uint32_t aMask, fourCC;
    bool keepsTransparent;
  } cases[] = {
      {"opaque", 255, 0, 0, 0, false},          {"cut-out", 0, 0, 0x8000, 0, true},
      {"graded", 0x80, 0, 0xF000, 0, false},    {"DXT opaque", 255, 1, 0, FourCC("DXT1"), false},
      {"DXT cut-out", 0, 1, 0, FourCC("DXT1"), true}, {"DXT graded", 0x80, 1, 0, FourCC("DXT3"), false},
  };
  for (const Case& c : cases) {
    const std::string path = dir / "auto.dds";
    ASSERT_EQ(Encode(MakeImage(4, 4, [&](uint32_t x, uint32_t) { return (x % 2 ? c.alpha << 24 : 0xFF000000) | 0x8040C0; }),
                     path, c.texType, 0),
              QL_OK)
        << c.name;
    const Bytes f = ReadBytes(path);
    EXPECT_EQ(Le32At(f, kFourCC), c.fourCC) << c.name;
    if (c.texType == 0) {
      EXPECT_EQ(Le32At(f, kAMask), c.aMask) << c.name;
      if (c.aMask == 0) {
        EXPECT_EQ(Le32At(f, kRMask), 0xF800u) << c.name;
      }
    }
    const Levels l = DecodeAll(f);
    ASSERT_EQ(l.rc, QL_OK) << c.name;
    // Byte 7 is the alpha of pixel (1, 0), which lies in an odd column and so carries the case's
    // alpha.
    EXPECT_EQ(l.pixels[0][7] == 0, c.keepsTransparent) << c.name;
  }
}

// The first two calls name a texture type and a format position just past the end of their lists.
// A width of 6 is not a multiple of 4, so both block types refuse it, while direct colour accepts
// it. The check for the absent file must come before that last call, which writes to the same
// path.
TEST_F(DdsEncodeTest, RefusedRequests) {
  QlDecodeResult* square = MakeImage(8, 8, [](uint32_t, uint32_t) { return 0xFF102030u; });
  QlDecodeResult* odd = MakeImage(6, 8, [](uint32_t, uint32_t) { return 0xFF102030u; });
  const std::string path = dir / "refused.dds";
  EXPECT_EQ(Encode(square, path, 4, 0), -201);
  EXPECT_EQ(Encode(square, path, 1, 5), -202);
  EXPECT_EQ(Encode(odd, path, 1, 0), QL_ERR_NOT_SUPPORTED);
  EXPECT_EQ(Encode(odd, path, 3, 0), QL_ERR_NOT_SUPPORTED);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(Encode(odd, path, 0, 1), QL_OK);
  EXPECT_EQ(ReadBytes(path).size(), 128u + 6 * 8 * 4);
}

// A level count past the chain writes the chain, never levels without pixels.
TEST_F(DdsEncodeTest, LevelCountIsKeptToTheChain) {
  // An 8x4 picture has the levels 8x4, 4x2, 2x1 and 1x1, so the 15 requested are cut to 4.
  const std::string path = dir / "long.dds";
  ASSERT_EQ(Encode(MakeImage(8, 4, [](uint32_t, uint32_t) { return 0xFF000000u; }), path, 1, 1, 15), QL_OK);
  EXPECT_EQ(Le32At(ReadBytes(path), kMipCount), 4u);
}

// A write that fails answers -103 and leaves no file under the name. (Not
// the DXT writer here: libsquish's OpenMP threads do not survive a fork.)
TEST_F(DdsEncodeTest, FailedWriteLeavesNoFile) {
  QlDecodeResult* image = MakeImage(256, 256, [](uint32_t x, uint32_t y) { return x * 2654435761u ^ y; });
  for (int texType : {0, 3}) {
    const std::string path = dir / "big.dds";
    // The size limit is set in a child process, so it ends with the child and does not reach the
    // tests that follow.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The default action of this signal would kill the child at the limit. When it is ignored,
      // the write returns an error that the module can report.
      std::signal(SIGXFSZ, SIG_IGN);
      rlimit limit{4096, 4096};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      // Test failures recorded in the child never reach the parent, so the result travels as exit
      // bits: 1 for a wrong code, 2 for a file under the final name, 4 for anything left in the
      // directory. A leftover output file therefore shows as 6.
      int status = Encode(image, path, texType, 0) == QL_ERR_FILE_WRITE ? 0 : 1;
      if (std::filesystem::exists(path)) status |= 2;
      if (std::distance(std::filesystem::directory_iterator(dir.path()), {}) != 0) status |= 4;
      // This leaves at once without running destructors or exit handlers, so the child neither
      // cleans up the fixture it shares with the parent nor goes on to other tests.
      std::_Exit(status);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // The exit status has a meaning only if the child ended by itself and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << texType;
  }
}

// ConvertFile chooses the DDS format from the source unless told otherwise.
TEST_F(DdsEncodeTest, ConvertFileDefaultsAndOverrides) {
  Bytes rgb(4 * 4 * 3, 0x40), rgba(4 * 4 * 4, 0x40), rgb16(4 * 4 * 2, 0x11);
  // In `overrides` the third value is the texture type, the fourth the pixel format and the last
  // the level count; QL_DEFAULT leaves the choice to the conversion. By default 24-bit sources
  // become 32 bits without an alpha mask, with one level. A level count of 0 gives a 4x4 picture
  // its three levels.
  struct Case {
    const char* name;
    Bytes source;
    QlConvertOverrides overrides;
    uint32_t fourCC, bits, aMask, mipCount;
  } cases[] = {
      {"24-bit TGA", Tga(2, 24, 4, 4, 0x20, rgb), {0, 0, QL_DEFAULT, QL_DEFAULT, 0, QL_DEFAULT}, 0, 32, 0, 0},
      {"32-bit TGA", Tga(2, 32, 4, 4, 0x20, rgba), {0, 0, QL_DEFAULT, QL_DEFAULT, 0, QL_DEFAULT}, 0, 32, 0xFF000000, 0},
      {"16-bit TGA", Tga(2, 16, 4, 4, 0x20, rgb16), {0, 0, QL_DEFAULT, QL_DEFAULT, 0, QL_DEFAULT}, 0, 16, 0x8000, 0},
      {"texType 1", Tga(2, 24, 4, 4, 0x20, rgb), {0, 0, 1, QL_DEFAULT, 0, QL_DEFAULT}, FourCC("DXT1"), 0, 0, 0},
      {"pixelFormat 3", Tga(2, 24, 4, 4, 0x20, rgb), {0, 0, QL_DEFAULT, 3, 0, QL_DEFAULT}, 0, 32, 0xC0000000, 0},
      {"levelCount 0", Tga(2, 24, 4, 4, 0x20, rgb), {0, 0, QL_DEFAULT, QL_DEFAULT, 0, 0}, 0, 32, 0, 3},
  };
  for (const Case& c : cases) {
    const std::string src = dir / "src.tga", dst = dir / "out/dst.dds";
    WriteBytes(src, c.source);
    QlConvertResult* r = nullptr;
    ASSERT_EQ(q->ConvertFile(src.c_str(), nullptr, dst.c_str(), &c.overrides, &r), QL_OK) << c.name;
    EXPECT_STREQ(r->encode.outputName, "dst.dds") << c.name;
    q->FreeConvertResult(r);
    const Bytes f = ReadBytes(dst);
    EXPECT_EQ(Le32At(f, kFourCC), c.fourCC) << c.name;
    EXPECT_EQ(Le32At(f, kBitCount), c.bits) << c.name;
    EXPECT_EQ(Le32At(f, kAMask), c.aMask) << c.name;
    EXPECT_EQ(Le32At(f, kMipCount), c.mipCount) << c.name;
  }
}

}  // namespace
