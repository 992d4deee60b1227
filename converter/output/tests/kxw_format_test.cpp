// Binary format codes, typed arguments and the text form of print calls.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "kxw_test_reader.h"
#include "kxwriter.h"

using kxwtest::ReadRuntimeFile;

namespace {

// What one binary print call left in its chunk. `items` is kept apart from `data` because strings
// and chunk padding follow the items there.
struct Emitted {
  int result = 0;
  std::vector<uint8_t> items;  // the first `result` bytes of the chunk data
  std::vector<uint8_t> data;   // the whole data area
  size_t relocations = 0;
};

// Prints one format into a fresh chunk and parses the finished stream. The chunk is ended and the
// chain deleted before the bytes are read, since labels and strings are only settled after the
// items.
Emitted EmitOne(uint32_t mode, const char* format, KXWArgs args) {
  KXWMemoryStream out;
  KXWriter* chain = kxwCreateHandle(&out, mode, KXW_CHUNKID_KZIF, "t");
  kxwBeginChunk(chain, kxcGetChunkId(0x1), KXW_SIZE_LITTLE_ENDIAN, 0);
  Emitted e;
  e.result = kxwPrintBinary(chain, format, args);
  kxwEndChunk(chain);
  kxwDeleteHandle(chain);
  // The reader has to use the byte order the writer was created with, or offsets and sizes would
  // be misread.
  kxwtest::RuntimeFile f = ReadRuntimeFile(out.Bytes(), (mode & KXW_MODE_BIG_ENDIAN) != 0);
  // With any other chunk count both vectors stay empty. A negative result leaves `items` empty
  // too, so the caller's comparison fails without an invalid range being formed.
  if (f.chunks.size() == 1) {
    e.data = f.chunks[0].data;
    if (e.result >= 0 && static_cast<size_t>(e.result) <= e.data.size())
      e.items.assign(e.data.begin(), e.data.begin() + e.result);
  }
  e.relocations = f.relocations.size();
  return e;
}

using Bytes = std::vector<uint8_t>;

// The expected result counts item bytes and alignment padding, but not strings: "g" returns 4
// although "ab" and its terminator are stored as well.
TEST(KxwFormat, CodesWriteTheirItems) {
  struct Case {
    const char* name;
    uint32_t mode;
    const char* format;
    std::vector<KXWArg> args;
    Bytes bytes;
    size_t relocations;
  };
  const uint32_t BE = KXW_MODE_BIG_ENDIAN;
  // Pointer values count from byte 32 of the output, and the first chunk's items begin 16 bytes
  // after that. "P1iT1" therefore stores 16 + 4 + 4 = 24, and "gg" stores 24 and 27, the second
  // string following the three bytes of "ab". A label name joins as many strings as its digit
  // says, so "ab" and "c" match "abc". P0 writes zero without a relocation, while a pointer to an
  // unknown label writes zero and still records one. Colour components are clamped, and a float of
  // 0.5 gives 127.5, cut to 0x7F.
  const std::vector<Case> cases = {
      {"int", 0, "i", {0x01020304}, {4, 3, 2, 1}, 0},
      {"int big-endian writer", BE, "i", {0x01020304}, {1, 2, 3, 4}, 0},
      {"L in big-endian writer", BE, "Li", {0x01020304}, {4, 3, 2, 1}, 0},
      {"B in little-endian writer", 0, "Bi", {0x01020304}, {1, 2, 3, 4}, 0},
      {"prefix lasts one item", 0, "Bii", {1, 1}, {0, 0, 0, 1, 1, 0, 0, 0}, 0},
      {"char then aligned int", 0, "ci", {0x41, 5}, {0x41, 0, 0, 0, 5, 0, 0, 0}, 0},
      {"short keeps low bits", 0, "cs", {1, -2}, {1, 0, 0xFE, 0xFF}, 0},
      {"float", 0, "f", {1.0}, {0, 0, 0x80, 0x3F}, 0},
      {"float big-endian", BE, "f", {-2.0f}, {0xC0, 0, 0, 0}, 0},
      {"colour clamps", 0, "8", {255, 0, 128, 300}, {0xFF, 0x80, 0x00, 0xFF}, 0},  // 0xFF0080FF
      {"float colour", 0, "F8", {1.0, 0.5, 0.0, -1.0}, {0x00, 0x00, 0x7F, 0xFF}, 0},  // 0xFF7F0000
      {"float colour big-endian", BE, "F8", {1.0, 0.5, 0.0, -1.0}, {0xFF, 0x7F, 0x00, 0x00}, 0},
      {"null pointer", 0, "P0", {}, {0, 0, 0, 0}, 0},
      {"pointer to missing label", 0, "P1", {"nowhere"}, {0, 0, 0, 0}, 1},
      {"T0 and a0 write nothing", 0, "T0a0i", {9}, {9, 0, 0, 0}, 0},
      {"T without digit is just T", 0, "Txi", {3}, {3, 0, 0, 0}, 0},
      {"A needs two digits", 0, "A1i", {5}, {5, 0, 0, 0}, 0},
      {"skip consumes", 0, "!ii", {1, 2}, {2, 0, 0, 0}, 0},
      {"skip consumes label strings", 0, "!T1i", {"a", 4}, {4, 0, 0, 0}, 0},
      {"skipped string pointer", 0, "!gc", {"s", 1}, {1}, 0},
      {"alignment is absolute", 0, "ca8", {1}, {1, 0, 0, 0, 0, 0, 0, 0}, 0},  // data starts at 48
      {"two-digit alignment", 0, "cA16", {1}, Bytes{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
      {"pointer to label", 0, "T1P1", {"x", "x"}, {16, 0, 0, 0}, 1},
      {"forward reference", 0, "P1iT1", {"x", 7, "x"}, {24, 0, 0, 0, 7, 0, 0, 0}, 1},
      {"joined label names", 0, "iT2P1", {1, "ab", "c", "abc"}, {1, 0, 0, 0, 20, 0, 0, 0}, 1},
      {"first of two equal labels wins", 0, "T1iT1P1", {"x", 1, "x", "x"}, {1, 0, 0, 0, 16, 0, 0, 0}, 1},
      {"unaligned label", 0, "ct1P1", {1, "y", "y"}, {1, 0, 0, 0, 17, 0, 0, 0}, 1},
      {"aligned label", 0, "cT1P1", {1, "y", "y"}, {1, 0, 0, 0, 20, 0, 0, 0}, 1},
      {"string pointer", 0, "g", {"ab"}, {20, 0, 0, 0}, 1},
      {"equal strings stored twice", 0, "gg", {"ab", "ab"}, {24, 0, 0, 0, 27, 0, 0, 0}, 2},
      {"main record marks without writing", 0, "cSi", {1, 2}, {1, 0, 0, 0, 2, 0, 0, 0}, 0},
      {"unknown code clears prefixes", 0, "B-i", {1}, {1, 0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Emitted e = EmitOne(c.mode, c.format, std::span<const KXWArg>(c.args));
    EXPECT_EQ(e.result, static_cast<int>(c.bytes.size()));
    EXPECT_EQ(e.items, c.bytes);
    EXPECT_EQ(e.relocations, c.relocations);
  }
}

TEST(KxwFormat, StringsFollowTheRecordsTerminated) {
  Emitted e = EmitOne(0, "gg", {"ab", "cd"});
  // Two 4-byte pointers and two 3-byte strings make 14. The assertion has to stop the test here,
  // because the next line reads up to that offset; padding may make the data longer.
  ASSERT_GE(e.data.size(), 14u);
  // The explicit length keeps the terminators, at which a plain C string would end.
  EXPECT_EQ(std::string(e.data.begin() + 8, e.data.begin() + 14), std::string("ab\0cd\0", 6));
}

TEST(KxwFormat, MainRecordOffsetGoesIntoChunkHead) {
  KXWMemoryStream out;
  KXWriter* chain = kxwCreateHandle(&out, KXW_MODE_BINARY, KXW_CHUNKID_KZIF, "t");
  kxwBeginChunk(chain, kxcGetChunkId(0x1), KXW_SIZE_LITTLE_ENDIAN, 0);
  // The char ends at 17 and 'S' marks the next multiple of 4, which is the 20 expected below.
  kxwPrintBinary(chain, "c!S", {1});  // 'S' ignores the skip prefix
  kxwEndChunk(chain);
  kxwBeginChunk(chain, kxcGetChunkId(0x1), KXW_SIZE_LITTLE_ENDIAN, 0);
  kxwPrintBinary(chain, "iS", {1});
  kxwEndChunk(chain);
  kxwDeleteHandle(chain);
  kxwtest::RuntimeFile f = ReadRuntimeFile(out.Bytes());
  ASSERT_EQ(f.chunks.size(), 2u);
  EXPECT_EQ(f.chunks[0].mainOffset, 16u + 4u);
  // The first chunk takes 32 bytes with its padding. The second adds a 16-byte head and one int,
  // so its mark is at 52.
  EXPECT_EQ(f.chunks[1].mainOffset, 32u + 16u + 4u);  // offsets count from the data start
}

TEST(KxwFormat, LabelsStayInsideTheirChunk) {
  KXWMemoryStream out;
  KXWriter* chain = kxwCreateHandle(&out, KXW_MODE_BINARY, KXW_CHUNKID_KZIF, "t");
  kxwBeginChunk(chain, kxcGetChunkId(0x1), KXW_SIZE_LITTLE_ENDIAN, 0);
  // The label is defined in the first chunk only. The second chunk uses the same name and must not
  // find it.
  kxwPrintBinary(chain, "iT1", {1, "x"});
  kxwEndChunk(chain);
  kxwBeginChunk(chain, kxcGetChunkId(0x1), KXW_SIZE_LITTLE_ENDIAN, 0);
  kxwPrintBinary(chain, "P1", {"x"});
  kxwEndChunk(chain);
  kxwDeleteHandle(chain);
  kxwtest::RuntimeFile f = ReadRuntimeFile(out.Bytes());
  ASSERT_EQ(f.chunks.size(), 2u);
  EXPECT_EQ(kxwtest::Word(f.chunks[1].data, 0, false), 0u);
  // The unresolved pointer still has its relocation, at 32 for the first chunk plus 16 for the
  // second one's head.
  EXPECT_EQ(f.relocations, (std::vector<uint32_t>{48}));
}

TEST(KxwFormat, ResultSumsWritersAndEveryWriterStartsAtTheFirstArgument) {
  KXWMemoryStream text, binary;
  KXWriter* chain = kxwCreateHandle(&binary, KXW_MODE_BINARY, KXW_CHUNKID_KZIF, "t");
  kxwAddHandle(chain, &text, KXW_MODE_TEXT, KXW_CHUNKID_KZIF, "t");
  kxwBeginChunk(chain, kxcGetChunkId(0x1), KXW_SIZE_LITTLE_ENDIAN, 0);
  // The binary format takes one argument, the text format two.
  EXPECT_EQ(kxwPrint(chain, "c", "%d %s\n", {5, "five"}), 1 + 7);
  // A null format leaves that side out of the call. The char ended at 1, so three padding bytes
  // come before the int and count in the result.
  EXPECT_EQ(kxwPrint(chain, "i", nullptr, {6}), 3 + 4);  // 3 bytes of alignment
  EXPECT_EQ(kxwPrintText(chain, "x"), 1);
  // Offset 8 is already even, so the short needs no padding, and the text writer adds nothing to
  // the sum.
  EXPECT_EQ(kxwPrintBinary(chain, "s", {1}), 2);
  kxwEndChunk(chain);
  kxwDeleteHandle(chain);
  std::vector<uint8_t> t = text.Bytes();
  EXPECT_EQ(std::string(t.begin(), t.end()), "5 five\nx");
  kxwtest::RuntimeFile f = ReadRuntimeFile(binary.Bytes());
  ASSERT_EQ(f.chunks.size(), 1u);
  // Ten bytes are 1 for the char, 3 of padding, 4 for the int and 2 for the short. The chunk's own
  // end padding lies after them and is left out.
  EXPECT_EQ(Bytes(f.chunks[0].data.begin(), f.chunks[0].data.begin() + 10), (Bytes{5, 0, 0, 0, 6, 0, 0, 0, 1, 0}));
}

TEST(KxwFormat, BinaryItemWithoutOpenChunkFailsThatWriterOnly) {
  KXWMemoryStream text, binary;
  KXWriter* chain = kxwCreateHandle(&text, KXW_MODE_TEXT, KXW_CHUNKID_KZIF, "t");
  kxwAddHandle(chain, &binary, KXW_MODE_BINARY, KXW_CHUNKID_KZIF, "t");
  uint64_t before = binary.Length();
  // The text writer prints "42" and counts 2, while the binary writer contributes -1. One writer's
  // failure is thus hidden in the sum and does not stop the others.
  EXPECT_EQ(kxwPrint(chain, "i", "%d", {42}), 2 - 1);
  EXPECT_EQ(kxwPrint(chain, "!g", "%s", {"ok"}), 2);  // skipped items need no chunk
  EXPECT_EQ(binary.Length(), before);
  kxwDeleteHandle(chain);
  // The refused item must not spoil the file, which still parses as one without chunks.
  EXPECT_EQ(ReadRuntimeFile(binary.Bytes()).chunkCount, 0u);
}

// Missing or mismatched arguments fail the whole call before any writer
// writes anything.
TEST(KxwFormat, ArgumentsMustMatchBothFormats) {
  struct Case {
    const char* name;
    const char* binary;
    const char* text;
    std::vector<KXWArg> args;
  };
  // A null of string type, so the case tests a string argument without text and not a missing
  // argument.
  const char* nullText = nullptr;
  // A null format means that side is not used. A skipped item still needs an argument of the right
  // type, and a label needs as many strings as its digit. The last case has a valid binary format
  // and must still write nothing, because the text format rejects the same argument.
  const std::vector<Case> cases = {
      {"missing int", "i", nullptr, {}},
      {"string for int", "i", nullptr, {"s"}},
      {"int for float", "f", nullptr, {1}},
      {"float for int", "c", nullptr, {1.0}},
      {"three colour components", "8", nullptr, {1, 2, 3}},
      {"floats for int colour", "8", nullptr, {1.0, 2.0, 3.0, 4.0}},
      {"ints for float colour", "F8", nullptr, {1, 2, 3, 4}},
      {"int for string", "g", nullptr, {5}},
      {"null string", "g", nullptr, {nullText}},
      {"label short of strings", "T2", nullptr, {"a"}},
      {"skipped item still checked", "!i", nullptr, {"s"}},
      {"text string for %d", nullptr, "%d", {"s"}},
      {"text int for %s", nullptr, "%s", {1}},
      {"text int for %f", nullptr, "%f", {1}},
      {"text double for %x", nullptr, "%x", {1.0}},
      {"text missing", nullptr, "%d %d", {1}},
      {"text missing star width", nullptr, "%*d", {1}},
      {"text %n", nullptr, "%n", {1}},
      {"text %p", nullptr, "%p", {1}},
      {"text positional", nullptr, "%1$d", {1}},
      {"text wide string", nullptr, "%ls", {"s"}},
      {"text lone percent", nullptr, "abc%", {}},
      {"binary fine, text not", "i", "%s", {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One writer of each kind, so that output by any of them before the check would show.
    KXWMemoryStream text, binary, dump;
    KXWriter* chain = kxwCreateHandle(&text, KXW_MODE_TEXT, KXW_CHUNKID_KZIF, "t");
    kxwAddHandle(chain, &binary, KXW_MODE_BINARY, KXW_CHUNKID_KZIF, "t");
    kxwAddHandle(chain, &dump, KXW_MODE_DUMP, KXW_CHUNKID_KZIF, "t");
    kxwBeginChunk(chain, kxcGetChunkId(0x1), KXW_SIZE_LITTLE_ENDIAN, 0);
    // Taken after the chunk is opened, because the dump writes a line for that itself.
    uint64_t dumpBefore = dump.Length();
    // The result is a single -1 and not one per writer, as the call fails before it reaches the
    // chain.
    EXPECT_EQ(kxwPrint(chain, c.binary, c.text, std::span<const KXWArg>(c.args)), -1);
    EXPECT_EQ(text.Length(), 0u);
    EXPECT_EQ(dump.Length(), dumpBefore);
    kxwEndChunk(chain);
    kxwDeleteHandle(chain);
    kxwtest::RuntimeFile f = ReadRuntimeFile(binary.Bytes());
    ASSERT_EQ(f.chunks.size(), 1u);
    // 8 is the size recorded for a chunk without items.
    EXPECT_EQ(f.chunks[0].size, 8u);
    EXPECT_TRUE(f.relocations.empty());
  }
}

// One scoped and one unscoped enum. Big exceeds INT32_MAX, so it prints correctly only if the
// unsigned underlying type is respected.
enum class Small { One = 1, Two };
enum Wide : uint32_t { Big = 4000000000u };

TEST(KxwFormat, TextFormsFollowThePrintfConversions) {
  struct Case {
    const char* format;
    std::vector<KXWArg> args;
    const char* expected;
  };
  const std::string dir = "dir";
  // The second F in "% #.6fF" is literal text after the conversion. Length modifiers keep the low
  // bits: 70000 - 65536 = 4464 for %hd, and 300 - 256 = 44 for %hhu. Strings may come as char
  // pointers, std::string or std::string_view.
  const std::vector<Case> cases = {
      {"%d|%u|%x|0x%08x", {-1, 4000000000u, 255u, -1}, "-1|4000000000|ff|0xffffffff"},
      {"% #.6fF,% #.6fF", {0.5, -90.0}, " 0.500000F,-90.000000F"},
      {"% #.6fF", {1.0f}, " 1.000000F"},
      {"%*d|%-*s|", {5, 42, 3, "a"}, "   42|a  |"},
      {"%.*s", {2, "abcdef"}, "ab"},
      {"%c%c", {'o', 'k'}, "ok"},
      {"100%%", {}, "100%"},
      {"%s/%s", {dir, std::string_view("name")}, "dir/name"},
      {"%hd %hhu", {70000, 300}, "4464 44"},
      {"%ld %llu", {int64_t{1} << 40, uint64_t{1} << 63}, "1099511627776 9223372036854775808"},
      {"% 6d", {-3}, "    -3"},
      {"%d %u", {Small::Two, Wide::Big}, "2 4000000000"},
      {"%e %g", {1.5, 0.25}, "1.500000e+00 0.25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    KXWMemoryStream out;
    KXWriter* chain = kxwCreateHandle(&out, KXW_MODE_TEXT, KXW_CHUNKID_KZIF, "t");
    EXPECT_EQ(kxwPrintText(chain, c.format, std::span<const KXWArg>(c.args)),
              static_cast<int>(std::string(c.expected).size()));
    kxwDeleteHandle(chain);
    std::vector<uint8_t> b = out.Bytes();
    EXPECT_EQ(std::string(b.begin(), b.end()), c.expected);
  }
}

TEST(KxwFormat, DumpLinesOfItems) {
  KXWMemoryStream dump;
  KXWriter* chain = kxwCreateHandle(&dump, KXW_MODE_DUMP, KXW_CHUNKID_KZIF, "t");
  // The dump already holds text once the handle exists, so the comparison starts after it.
  uint64_t start = dump.Length();
  kxwBeginChunk(chain, kxcGetChunkId(0x1), KXW_SIZE_LITTLE_ENDIAN, 0);
  // The three chars take 0x30 to 0x32. The short is aligned to 0x34, the int to 0x38, and the
  // colours follow at 0x3c and 0x40. That ends at 0x44, so a8 pads to 0x48 and prints its own
  // line.
  kxwPrintBinary(chain, "cccsi8F8a8", {0x41, 0x7F, -1, -2, -3, 1, 2, 3, 4, 1.0, 1.0, 1.0, 1.0});
  // The skipped alignment leaves no line, although 0x4c is not a multiple of 8.
  kxwPrintBinary(chain, "P0!a8");
  // Read while the chunk is still open, so no closing lines are in the expected text.
  std::vector<uint8_t> b = dump.Bytes();
  std::string text(b.begin() + static_cast<long>(start), b.end());
  EXPECT_EQ(text,
            "[CHUNK 'KZOB' START]\n"
            "00000030 : 41\t\t(char 'A'(65))\n"
            "00000031 : 7f\t\t(char 127)\n"
            "00000032 : ff\t\t(char 255)\n"
            "00000034 : fffe\t\t(short 65534)\n"
            "00000038 : fffffffd (int -3)\n"
            "0000003c : 01020304 (ARGB8888   1,   2,   3,   4)\n"
            "00000040 : ffffffff (ARGB8888 255, 255, 255, 255)\n"
            " - - - - - - - - - - (Alignment 8)\n"
            "00000048 : 00000000 (NULL Pointer) \n");
  kxwDeleteHandle(chain);
}

}  // namespace

namespace {

// Prints through a chain with only a text writer, and checks on every call that the returned count
// equals the characters written.
std::string PrintedText(const char* format, std::vector<KXWArg> args) {
  KXWMemoryStream out;
  KXWriter* chain = kxwCreateHandle(&out, KXW_MODE_TEXT, KXW_CHUNKID_KZIF, "t");
  int n = kxwPrintText(chain, format, std::span<const KXWArg>(args));
  kxwDeleteHandle(chain);
  std::vector<uint8_t> b = out.Bytes();
  std::string text(b.begin(), b.end());
  EXPECT_EQ(n, static_cast<int>(text.size())) << format;
  return text;
}

// Reference text from the C library. The returned count is used as the string length, so a format
// and value must stay below 512 characters. The longest here is the most negative double with
// "%.60f": a sign, 309 digits, the point and 60 decimals, 371 in all.
template <class T>
std::string Snprintf(const char* format, T value) {
  char buffer[512];
  int n = std::snprintf(buffer, sizeof buffer, format, value);
  return n < 0 ? std::string("<error>") : std::string(buffer, static_cast<size_t>(n));
}

}  // namespace

// Numbers are printed without the C library's printf; the text must be the
// same, rounding and sign of zero included.
TEST(KxwFormat, NumbersPrintAsTheCLibraryPrintsThem) {
  const char* floatFormats[] = {"% #.6fF", "%f", "%.1f", "%1.2f", "%.2f", "%+.3f", "%-12.4f|", "%012.3f",
                                "% 010.2f", "%#.0f", "%.0f", "%.17f", "%F", "%-+8.1f|", "%.60f"};
  // Chosen for exact ties, carries, negative zero and the ends of the float and double ranges.
  // 0.125 at two decimals is a true tie and goes to the even 0.12, while 1.005 is stored slightly
  // below its decimal value and is no tie. 999999.9999995 can carry through all its digits.
  const double floatValues[] = {0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.125, 0.375, -0.125, 0.0000005, 0.0000015,
                                -1e-9, 1e-300, 4.9406564584124654e-324, 1.1754943508222875e-38,
                                1.401298464324817e-45, 0.1f, 0.1, 1.0f / 3.0f, -90.0, 123456789.125,
                                999999.9999995, 9.5, 1e15, 1e22, -3.4028234663852886e38, 1.7976931348623157e308,
                                -1.7976931348623157e308, 65535.99999999, 2.0000005, 0.045, 1.005};
  for (const char* f : floatFormats)
    for (double v : floatValues) EXPECT_EQ(PrintedText(f, {v}), Snprintf(f, v)) << f << " " << v;

  // A sweep over float bit patterns, as the converter prints its floats.
  uint32_t bits = 12345;
  for (int i = 0; i < 5000; ++i) {
    // Unsigned arithmetic wraps by definition and the seed is fixed, so every run tests the same
    // values and a failure can be repeated.
    bits = bits * 1664525u + 1013904223u;
    float f;
    std::memcpy(&f, &bits, 4);
    // Infinities and NaNs have their own loop further down.
    if (!std::isfinite(f)) continue;
    const double v = static_cast<double>(f);
    ASSERT_EQ(PrintedText("% #.6fF", {v}), Snprintf("% #.6fF", v)) << v;
    // The largest float, about 3.4e38, comes down to about 3.4.
    const double scaled = v * 1e-30 * 1e-8;  // into the range printed in full
    ASSERT_EQ(PrintedText("%.2f", {scaled}), Snprintf("%.2f", scaled)) << scaled;
  }

  // Doubles of every exponent the converter meets, and exact halves of the
  // last printed decimal (odd multiples of 1/128 tie at six decimals), at
  // each precision the integer path takes and just past it.
  uint64_t wide = 987654321;
  for (int i = 0; i < 20000; ++i) {
    wide = wide * 6364136223846793005u + 1442695040888963407u;
    // The top six bits give 0 to 63, so the biased exponent runs from 963 to 1026.
    const int exponent = 1023 - 60 + static_cast<int>(wide >> 58);  // 2^-60 .. 2^3, then scaled below
    // The mask keeps the sign and the 52 fraction bits, and the chosen exponent fills the gap
    // between them.
    const uint64_t pattern = (wide & 0x800FFFFFFFFFFFFFu) | uint64_t(exponent) << 52;
    double v;
    std::memcpy(&v, &pattern, 8);
    // The factor is a power of two from 2^0 to 2^63, so it moves the exponent without rounding the
    // fraction. Values end up below 2^67.
    v *= double(uint64_t{1} << (wide >> 40 & 63));
    // Precisions 0 to 10.
    const std::string format = "%." + std::to_string((wide >> 20) % 11) + "f";
    ASSERT_EQ(PrintedText(format.c_str(), {v}), Snprintf(format.c_str(), v)) << format << " " << v;
  }
  for (int k = -4000; k <= 4000; ++k) {
    // For k = 0 the tie is 0.0078125, halfway between 0.007812 and 0.007813 at six decimals but
    // exact at seven. The large value, multiplied by 10^6, lies near 2^64, so the sweep passes
    // from one side of the 64-bit limit to the other. Doubles of that size are 1/256 apart, so
    // adding the tie is still exact.
    const double tie = (2 * k + 1) / 128.0, big = 1.8446744073709e13 + tie;
    for (const char* f : {"%f", "%.6f", "%.7f", "%.3f", "%.9f", "%.10f"}) {
      ASSERT_EQ(PrintedText(f, {tie}), Snprintf(f, tie)) << f << " " << tie;
      ASSERT_EQ(PrintedText(f, {big}), Snprintf(f, big)) << f << " " << big;
    }
  }

  const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
  // The sign of a NaN has to match too, and the zero flag must not fill infinities or NaNs with
  // zeros.
  for (double v : {nan, -nan, inf, -inf})
    for (const char* f : {"% #.6fF", "%f", "%F", "%08.2f"}) EXPECT_EQ(PrintedText(f, {v}), Snprintf(f, v)) << f;

  const char* intFormats[] = {"%d", "% 6d", "%04d", "%3d", "%1d", "%-5d|", "%+d", "%+05d", "% -4d|", "%i"};
  // INT32_MIN matters because its magnitude does not fit in an int.
  const int intValues[] = {0, 1, -1, 7, -42, 12345, 123456, -123456, INT32_MAX, INT32_MIN};
  for (const char* f : intFormats)
    for (int v : intValues) EXPECT_EQ(PrintedText(f, {v}), Snprintf(f, v)) << f << " " << v;

  // The last two formats carry sign flags, which have no effect on unsigned conversions.
  const char* unsignedFormats[] = {"%u", "%02u", "%x", "%X", "%08x", "%02x", "%1x", "%04x", "%06x", "%-6x|",
                                   "%+u", "% x"};
  const unsigned unsignedValues[] = {0u, 1u, 0xABu, 0xFFFFu, 0x12345678u, 4000000000u, UINT32_MAX};
  for (const char* f : unsignedFormats)
    for (unsigned v : unsignedValues) EXPECT_EQ(PrintedText(f, {v}), Snprintf(f, v)) << f << " " << v;

  // Length modifiers cut the argument to their type first.
  EXPECT_EQ(PrintedText("%hd|%hhd|%hu|%hhx", {70000, 200, -1, 0x1FF}), "4464|-56|65535|ff");
  // INT64_MIN likewise has no positive counterpart in its own type.
  EXPECT_EQ(PrintedText("%lld|%llx|%ld", {INT64_MIN, uint64_t{UINT64_MAX}, int64_t{-5}}),
            "-9223372036854775808|ffffffffffffffff|-5");
  // Without a length modifier only the low 32 bits count: 2^32 + 5 prints as 5, and -1 as
  // 4294967295.
  EXPECT_EQ(PrintedText("%d|%u", {int64_t{1} << 32 | 5, int64_t{-1}}), "5|4294967295");

  // The longest value has 25 characters, so "%-20.20s" cuts it while the shorter ones are padded.
  // "%.0s" prints nothing of any of them.
  const char* stringFormats[] = {"%s|", "%-20.20s|", "% s|", "%5s|", "%-5s|", "%.2s|", "%.0s|"};
  for (const char* f : stringFormats)
    for (const char* v : {"", "ab", "a name longer than twenty"}) EXPECT_EQ(PrintedText(f, {v}), Snprintf(f, v)) << f;
  // %c keeps only the low byte, so 0x1FF comes out as 0xFF.
  for (const char* f : {"%c|", "%-3c|", "%3c|"})
    for (int v : {int{'A'}, int{' '}, 0x7F, 0x1FF}) EXPECT_EQ(PrintedText(f, {v}), Snprintf(f, v)) << f << " " << v;

  // Star widths and precisions, negative ones included.
  EXPECT_EQ(PrintedText("%.*f|%*d|%0*.*f|", {-1, 1.5, -4, 7, 8, 2, -3.25}), "1.500000|7   |-0003.25|");
  // The length is given so that the string really holds five characters. %s still stops at the
  // embedded NUL, as it would for a C string.
  const std::string withNul("ab\0cd", 5);
  EXPECT_EQ(PrintedText("[%s]", {withNul}), "[ab]");
}

// Without a text writer the text is not formatted, but its arguments are
// still checked.
TEST(KxwFormat, BinaryOnlyChainsStillCheckTheTextArguments) {
  KXWMemoryStream binary;
  KXWriter* chain = kxwCreateHandle(&binary, KXW_MODE_BINARY, KXW_CHUNKID_KZIF, "t");
  kxwBeginChunk(chain, kxcGetChunkId(0x1), KXW_SIZE_LITTLE_ENDIAN, 0);
  // Only the four binary bytes count, as no writer takes the text.
  EXPECT_EQ(kxwPrint(chain, "i", "%d %f", {1, 2.0}), 4);
  // An int does not satisfy %f, even though nothing would be printed.
  EXPECT_EQ(kxwPrint(chain, "i", "%d %f", {1, 2}), -1);
  EXPECT_EQ(kxwPrint(chain, "i", "%d %d", {1}), -1);
  EXPECT_EQ(kxwPrint(chain, "i", "%99999999999d", {3}), -1);  // a width printf refuses
  // A large but valid width passes the check, and the result stays 4 because the padding is never
  // produced.
  EXPECT_EQ(kxwPrint(chain, "i", "%9999d", {3}), 4);
  kxwEndChunk(chain);
  kxwDeleteHandle(chain);
}
