#include <platform/byte_stream.h>

#include <bit>
#include <functional>
#include <limits>

#include "test_util.h"

namespace kxplat {
namespace {

using kxplat_test::ListDir;
using kxplat_test::TempDir;
using kxplat_test::WriteText;

using Bytes = std::vector<uint8_t>;

const float kQuietNanWithPayload = std::bit_cast<float>(0x7FA00001u);

// Every typed write once, and the bytes it must produce.
template <class W>
void WriteAllKinds(W& w) {
  w.WriteU8(0xAB);
  w.WriteI8(-1);
  w.WriteU16LE(0x1234);
  w.WriteU16BE(0x1234);
  w.WriteI16LE(-2);
  w.WriteI16BE(-2);
  w.WriteU32LE(0xDEADBEEF);
  w.WriteU32BE(0xDEADBEEF);
  w.WriteI32LE(-3);
  w.WriteI32BE(-3);
  w.WriteU64LE(0x0102030405060708ull);
  w.WriteU64BE(0x0102030405060708ull);
  w.WriteF32LE(-2.5f);
  w.WriteF32BE(kQuietNanWithPayload);
  w.WriteF64LE(0.1);
  w.WriteF64BE(0.1);
}

const Bytes kAllKinds = {
    0xAB, 0xFF,                                      // u8, i8
    0x34, 0x12, 0x12, 0x34,                          // u16
    0xFE, 0xFF, 0xFF, 0xFE,                          // i16
    0xEF, 0xBE, 0xAD, 0xDE, 0xDE, 0xAD, 0xBE, 0xEF,  // u32
    0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFD,  // i32
    0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01,  // u64 LE
    0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,  // u64 BE
    0x00, 0x00, 0x20, 0xC0, 0x7F, 0xA0, 0x00, 0x01,  // f32
    0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F,  // f64 LE
    0x3F, 0xB9, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9A,  // f64 BE
};

template <class R>
void ExpectReadsAllKinds(R& r) {
  uint8_t u8;
  int8_t i8;
  uint16_t u16a, u16b;
  int16_t i16a, i16b;
  uint32_t u32a, u32b;
  int32_t i32a, i32b;
  uint64_t u64a, u64b;
  float fa, fb;
  double da, db;
  ASSERT_TRUE(r.ReadU8(u8) && r.ReadI8(i8) && r.ReadU16LE(u16a) && r.ReadU16BE(u16b) &&
              r.ReadI16LE(i16a) && r.ReadI16BE(i16b) && r.ReadU32LE(u32a) && r.ReadU32BE(u32b) &&
              r.ReadI32LE(i32a) && r.ReadI32BE(i32b) && r.ReadU64LE(u64a) && r.ReadU64BE(u64b) &&
              r.ReadF32LE(fa) && r.ReadF32BE(fb) && r.ReadF64LE(da) && r.ReadF64BE(db));
  EXPECT_EQ(u8, 0xAB);
  EXPECT_EQ(i8, -1);
  EXPECT_EQ(u16a, 0x1234);
  EXPECT_EQ(u16b, 0x1234);
  EXPECT_EQ(i16a, -2);
  EXPECT_EQ(i16b, -2);
  EXPECT_EQ(u32a, 0xDEADBEEFu);
  EXPECT_EQ(u32b, 0xDEADBEEFu);
  EXPECT_EQ(i32a, -3);
  EXPECT_EQ(i32b, -3);
  EXPECT_EQ(u64a, 0x0102030405060708ull);
  EXPECT_EQ(u64b, 0x0102030405060708ull);
  EXPECT_EQ(fa, -2.5f);
  EXPECT_EQ(std::bit_cast<uint32_t>(fb), 0x7FA00001u);  // NaN bits survive
  EXPECT_EQ(da, 0.1);
  EXPECT_EQ(db, 0.1);
  EXPECT_EQ(r.Remaining(), 0u);
  EXPECT_FALSE(r.Failed());
}

TEST(PlatformByteStream, MemoryRoundTripHasExactLayout) {
  ByteWriter w;
  WriteAllKinds(w);
  EXPECT_EQ(w.Data(), kAllKinds);
  ByteReader r(kAllKinds);
  ExpectReadsAllKinds(r);
}

TEST(PlatformByteStream, FileRoundTripHasExactLayout) {
  TempDir tmp;
  const std::string path = tmp / "all.bin";
  FileWriter w;
  ASSERT_TRUE(w.Open(path)) << w.Error();
  WriteAllKinds(w);
  EXPECT_EQ(w.Tell(), kAllKinds.size());
  ASSERT_TRUE(w.Commit()) << w.Error();
  EXPECT_EQ(kxplat_test::ReadText(path), std::string(kAllKinds.begin(), kAllKinds.end()));

  FileReader r;
  ASSERT_TRUE(r.Open(path)) << r.Error();
  EXPECT_EQ(r.Size(), kAllKinds.size());
  ExpectReadsAllKinds(r);
}

// Each read kind with one byte too few: it fails, zeroes its output, and
// every later read fails too even when it would fit.
TEST(PlatformByteStream, ShortInputFailsAndSticks) {
  struct Case {
    const char* name;
    size_t width;
    std::function<bool(ByteReader&)> readGivesZero;  // false if the read succeeded
  };
#define KX_CASE(fn, T, width) \
  {#fn, width, [](ByteReader& r) { T v = static_cast<T>(1); return !r.fn(v) && v == T{}; }}
  const Case cases[] = {
      KX_CASE(ReadU8, uint8_t, 1),    KX_CASE(ReadI8, int8_t, 1),     KX_CASE(ReadU16LE, uint16_t, 2),
      KX_CASE(ReadU16BE, uint16_t, 2), KX_CASE(ReadI16LE, int16_t, 2), KX_CASE(ReadI16BE, int16_t, 2),
      KX_CASE(ReadU32LE, uint32_t, 4), KX_CASE(ReadU32BE, uint32_t, 4), KX_CASE(ReadI32LE, int32_t, 4),
      KX_CASE(ReadI32BE, int32_t, 4), KX_CASE(ReadU64LE, uint64_t, 8), KX_CASE(ReadU64BE, uint64_t, 8),
      KX_CASE(ReadF32LE, float, 4),   KX_CASE(ReadF32BE, float, 4),   KX_CASE(ReadF64LE, double, 8),
      KX_CASE(ReadF64BE, double, 8),
  };
#undef KX_CASE
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Heap buffer of the exact size, so an overread is caught by ASan.
    Bytes buf(c.width);
    ByteReader r(buf.data(), buf.size());
    uint8_t first;
    ASSERT_TRUE(r.ReadU8(first));
    EXPECT_TRUE(c.readGivesZero(r));
    EXPECT_TRUE(r.Failed());
    EXPECT_EQ(r.Tell(), 1u);
    EXPECT_EQ(r.Remaining(), 0u);
    if (c.width > 1) {
      EXPECT_FALSE(r.ReadU8(first));
    }
  }
}

TEST(PlatformByteStream, PositionAndViews) {
  Bytes buf = {1, 2, 3, 4, 5};
  ByteReader r(buf);
  std::span<const uint8_t> view;
  ASSERT_TRUE(r.Skip(1));
  ASSERT_TRUE(r.Bytes(3, view));
  EXPECT_EQ(view.data(), buf.data() + 1);
  EXPECT_EQ(view.size(), 3u);
  EXPECT_EQ(r.Remaining(), 1u);
  ASSERT_TRUE(r.Seek(5));  // the end is a valid position
  EXPECT_EQ(r.Remaining(), 0u);
  ASSERT_TRUE(r.Seek(0));
  EXPECT_FALSE(r.Seek(6));
  EXPECT_TRUE(r.Failed());
  EXPECT_FALSE(r.Seek(0));  // still failed

  ByteReader s(buf);
  EXPECT_FALSE(s.Skip(6));
  EXPECT_FALSE(s.Bytes(1, view));
  EXPECT_TRUE(view.empty());

  ByteReader empty(nullptr, 10);  // no data means no bytes
  uint8_t b;
  EXPECT_EQ(empty.Size(), 0u);
  EXPECT_FALSE(empty.ReadU8(b));
}

// Counts read from the input must be checked without overflowing.
TEST(PlatformByteStream, CountPrefixedBlocksAreBounded) {
  Bytes buf(8);
  ByteReader r(buf);
  EXPECT_TRUE(r.CanRead(2, 4));
  EXPECT_FALSE(r.CanRead(3, 4));
  // 0x4000000000000002 * 4 wraps to 8 in 64 bits.
  EXPECT_FALSE(r.CanRead(0x4000000000000002ull, 4));
  EXPECT_FALSE(r.CanRead(std::numeric_limits<uint64_t>::max()));

  std::vector<uint8_t> block;
  EXPECT_FALSE(r.ReadBlock(std::numeric_limits<uint64_t>::max(), block));
  EXPECT_TRUE(block.empty());
  EXPECT_TRUE(r.Failed());

  ByteReader ok(buf);
  ASSERT_TRUE(ok.ReadBlock(8, block));
  EXPECT_EQ(block.size(), 8u);
}

TEST(PlatformByteStream, PatchStaysInsideWrittenData) {
  ByteWriter w;
  w.WriteU32LE(0);
  w.WriteU16LE(0xAAAA);
  EXPECT_TRUE(w.PatchU32LE(0, 0x11223344));
  EXPECT_TRUE(w.PatchU32BE(2, 0x55667788));
  EXPECT_EQ(w.Data(), (Bytes{0x44, 0x33, 0x55, 0x66, 0x77, 0x88}));
  for (size_t off : {size_t{3}, size_t{6}, size_t{7}, std::numeric_limits<size_t>::max() - 1}) {
    EXPECT_FALSE(w.PatchU32LE(off, 0xFFFFFFFF)) << off;
    EXPECT_FALSE(w.PatchU32BE(off, 0xFFFFFFFF)) << off;
  }
  EXPECT_EQ(w.Data(), (Bytes{0x44, 0x33, 0x55, 0x66, 0x77, 0x88}));
  EXPECT_EQ(w.Take().size(), 6u);
}

TEST(PlatformByteStream, FileReaderIsBoundedByFileSize) {
  TempDir tmp;
  const std::string path = tmp / "short.bin";
  // A count of 1000 four-byte entries followed by only two of them.
  WriteText(path, std::string("\xE8\x03\x00\x00" "abcdefgh", 12));
  FileReader r;
  ASSERT_TRUE(r.Open(path)) << r.Error();
  uint32_t count = 0;
  ASSERT_TRUE(r.ReadU32LE(count));
  EXPECT_EQ(count, 1000u);
  EXPECT_EQ(r.Remaining(), 8u);
  EXPECT_FALSE(r.CanRead(count, 4));
  std::vector<uint8_t> block;
  EXPECT_FALSE(r.ReadBlock(uint64_t{count} * 4, block));
  EXPECT_TRUE(r.Failed());
  EXPECT_NE(r.Error().find("short.bin"), std::string::npos) << r.Error();

  FileReader s;
  ASSERT_TRUE(s.Open(path));
  uint64_t v;
  EXPECT_TRUE(s.Seek(12));
  EXPECT_FALSE(s.ReadU64LE(v));
  EXPECT_EQ(v, 0u);
  EXPECT_FALSE(s.Seek(4));  // sticky

  FileReader t;
  EXPECT_TRUE(t.Open(path) && t.Skip(4) && t.ReadU64LE(v));
  EXPECT_EQ(v, 0x6867666564636261ull);
  EXPECT_FALSE(t.Skip(1));
}

TEST(PlatformByteStream, FileOpenErrors) {
  TempDir tmp;
  FileReader r;
  EXPECT_FALSE(r.Open(tmp / "missing.bin"));
  EXPECT_NE(r.Error().find("No such file"), std::string::npos) << r.Error();
  EXPECT_FALSE(r.Open(tmp.path()));
  EXPECT_FALSE(r.IsOpen());
  uint8_t b;
  EXPECT_FALSE(r.ReadU8(b));

  FileWriter w;
  EXPECT_FALSE(w.Open(tmp / "no/dir/out.bin"));
  w.WriteU32LE(1);
  EXPECT_FALSE(w.Commit());
}

TEST(PlatformByteStream, FileWriterWithoutCommitLeavesNoFile) {
  TempDir tmp;
  {
    FileWriter w;
    ASSERT_TRUE(w.Open(tmp / "out.bin"));
    w.WriteU32LE(1);
  }
  EXPECT_TRUE(ListDir(tmp.path()).empty());
}

}  // namespace
}  // namespace kxplat
