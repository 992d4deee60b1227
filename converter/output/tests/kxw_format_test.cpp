// Binary format codes, typed arguments and the text form of print calls.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kxw_test_reader.h"
#include "kxwriter.h"

using kxwtest::ReadRuntimeFile;

namespace {

struct Emitted {
  int result = 0;
  std::vector<uint8_t> items;  // the first `result` bytes of the chunk data
  std::vector<uint8_t> data;   // the whole data area
  size_t relocations = 0;
};

Emitted EmitOne(uint32_t mode, const char* format, KXWArgs args) {
  KXWMemoryStream out;
  KXWriter* chain = kxwCreateHandle(&out, mode, KXW_CHUNKID_KZIF, "t");
  kxwBeginChunk(chain, kxcGetChunkId(0x1), KXW_SIZE_LITTLE_ENDIAN, 0);
  Emitted e;
  e.result = kxwPrintBinary(chain, format, args);
  kxwEndChunk(chain);
  kxwDeleteHandle(chain);
  kxwtest::RuntimeFile f = ReadRuntimeFile(out.Bytes(), (mode & KXW_MODE_BIG_ENDIAN) != 0);
  if (f.chunks.size() == 1) {
    e.data = f.chunks[0].data;
    if (e.result >= 0 && static_cast<size_t>(e.result) <= e.data.size())
      e.items.assign(e.data.begin(), e.data.begin() + e.result);
  }
  e.relocations = f.relocations.size();
  return e;
}

using Bytes = std::vector<uint8_t>;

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
  ASSERT_GE(e.data.size(), 14u);
  EXPECT_EQ(std::string(e.data.begin() + 8, e.data.begin() + 14), std::string("ab\0cd\0", 6));
}

TEST(KxwFormat, MainRecordOffsetGoesIntoChunkHead) {
  KXWMemoryStream out;
  KXWriter* chain = kxwCreateHandle(&out, KXW_MODE_BINARY, KXW_CHUNKID_KZIF, "t");
  kxwBeginChunk(chain, kxcGetChunkId(0x1), KXW_SIZE_LITTLE_ENDIAN, 0);
  kxwPrintBinary(chain, "c!S", {1});  // 'S' ignores the skip prefix
  kxwEndChunk(chain);
  kxwBeginChunk(chain, kxcGetChunkId(0x1), KXW_SIZE_LITTLE_ENDIAN, 0);
  kxwPrintBinary(chain, "iS", {1});
  kxwEndChunk(chain);
  kxwDeleteHandle(chain);
  kxwtest::RuntimeFile f = ReadRuntimeFile(out.Bytes());
  ASSERT_EQ(f.chunks.size(), 2u);
  EXPECT_EQ(f.chunks[0].mainOffset, 16u + 4u);
  EXPECT_EQ(f.chunks[1].mainOffset, 32u + 16u + 4u);  // offsets count from the data start
}

TEST(KxwFormat, LabelsStayInsideTheirChunk) {
  KXWMemoryStream out;
  KXWriter* chain = kxwCreateHandle(&out, KXW_MODE_BINARY, KXW_CHUNKID_KZIF, "t");
  kxwBeginChunk(chain, kxcGetChunkId(0x1), KXW_SIZE_LITTLE_ENDIAN, 0);
  kxwPrintBinary(chain, "iT1", {1, "x"});
  kxwEndChunk(chain);
  kxwBeginChunk(chain, kxcGetChunkId(0x1), KXW_SIZE_LITTLE_ENDIAN, 0);
  kxwPrintBinary(chain, "P1", {"x"});
  kxwEndChunk(chain);
  kxwDeleteHandle(chain);
  kxwtest::RuntimeFile f = ReadRuntimeFile(out.Bytes());
  ASSERT_EQ(f.chunks.size(), 2u);
  EXPECT_EQ(kxwtest::Word(f.chunks[1].data, 0, false), 0u);
  EXPECT_EQ(f.relocations, (std::vector<uint32_t>{48}));
}

TEST(KxwFormat, ResultSumsWritersAndEveryWriterStartsAtTheFirstArgument) {
  KXWMemoryStream text, binary;
  KXWriter* chain = kxwCreateHandle(&binary, KXW_MODE_BINARY, KXW_CHUNKID_KZIF, "t");
  kxwAddHandle(chain, &text, KXW_MODE_TEXT, KXW_CHUNKID_KZIF, "t");
  kxwBeginChunk(chain, kxcGetChunkId(0x1), KXW_SIZE_LITTLE_ENDIAN, 0);
  // The binary format takes one argument, the text format two.
  EXPECT_EQ(kxwPrint(chain, "c", "%d %s\n", {5, "five"}), 1 + 7);
  EXPECT_EQ(kxwPrint(chain, "i", nullptr, {6}), 3 + 4);  // 3 bytes of alignment
  EXPECT_EQ(kxwPrintText(chain, "x"), 1);
  EXPECT_EQ(kxwPrintBinary(chain, "s", {1}), 2);
  kxwEndChunk(chain);
  kxwDeleteHandle(chain);
  std::vector<uint8_t> t = text.Bytes();
  EXPECT_EQ(std::string(t.begin(), t.end()), "5 five\nx");
  kxwtest::RuntimeFile f = ReadRuntimeFile(binary.Bytes());
  ASSERT_EQ(f.chunks.size(), 1u);
  EXPECT_EQ(Bytes(f.chunks[0].data.begin(), f.chunks[0].data.begin() + 10), (Bytes{5, 0, 0, 0, 6, 0, 0, 0, 1, 0}));
}

TEST(KxwFormat, BinaryItemWithoutOpenChunkFailsThatWriterOnly) {
  KXWMemoryStream text, binary;
  KXWriter* chain = kxwCreateHandle(&text, KXW_MODE_TEXT, KXW_CHUNKID_KZIF, "t");
  kxwAddHandle(chain, &binary, KXW_MODE_BINARY, KXW_CHUNKID_KZIF, "t");
  uint64_t before = binary.Length();
  EXPECT_EQ(kxwPrint(chain, "i", "%d", {42}), 2 - 1);
  EXPECT_EQ(kxwPrint(chain, "!g", "%s", {"ok"}), 2);  // skipped items need no chunk
  EXPECT_EQ(binary.Length(), before);
  kxwDeleteHandle(chain);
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
  const char* nullText = nullptr;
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
    KXWMemoryStream text, binary, dump;
    KXWriter* chain = kxwCreateHandle(&text, KXW_MODE_TEXT, KXW_CHUNKID_KZIF, "t");
    kxwAddHandle(chain, &binary, KXW_MODE_BINARY, KXW_CHUNKID_KZIF, "t");
    kxwAddHandle(chain, &dump, KXW_MODE_DUMP, KXW_CHUNKID_KZIF, "t");
    kxwBeginChunk(chain, kxcGetChunkId(0x1), KXW_SIZE_LITTLE_ENDIAN, 0);
    uint64_t dumpBefore = dump.Length();
    EXPECT_EQ(kxwPrint(chain, c.binary, c.text, std::span<const KXWArg>(c.args)), -1);
    EXPECT_EQ(text.Length(), 0u);
    EXPECT_EQ(dump.Length(), dumpBefore);
    kxwEndChunk(chain);
    kxwDeleteHandle(chain);
    kxwtest::RuntimeFile f = ReadRuntimeFile(binary.Bytes());
    ASSERT_EQ(f.chunks.size(), 1u);
    EXPECT_EQ(f.chunks[0].size, 8u);
    EXPECT_TRUE(f.relocations.empty());
  }
}

enum class Small { One = 1, Two };
enum Wide : uint32_t { Big = 4000000000u };

TEST(KxwFormat, TextFormsFollowThePrintfConversions) {
  struct Case {
    const char* format;
    std::vector<KXWArg> args;
    const char* expected;
  };
  const std::string dir = "dir";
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
  uint64_t start = dump.Length();
  kxwBeginChunk(chain, kxcGetChunkId(0x1), KXW_SIZE_LITTLE_ENDIAN, 0);
  kxwPrintBinary(chain, "cccsi8F8a8", {0x41, 0x7F, -1, -2, -3, 1, 2, 3, 4, 1.0, 1.0, 1.0, 1.0});
  kxwPrintBinary(chain, "P0!a8");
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
