// Whole files from writer chains, read back with the independent reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kxw_test_reader.h"
#include "kxwriter.h"

using kxwtest::ReadRuntimeFile;
using kxwtest::Word;

namespace {

// The sequence the converter uses for one object: C source first, then the
// binary file, then its dump, all fed by the same calls.
void WriteSample(KXWriter* chain) {
  kxwPrintText(chain, "/* head */\n");
  kxwBeginChunk(chain, kxcGetChunkId(0x1), KXW_SIZE_LITTLE_ENDIAN, 3);
  kxwPrint(chain, "!gT2", "%s %s%s[] =\n", {"KXS_NODE", "kxnodelist_", "cube"});
  kxwPrint(chain, "if", "\t%d, % #.6fF,\n", {7, 1.5});
  kxwPrint(chain, "ST2", "KXS_OBJECT %s%s[] =\n", {"kxobj_", "cube"});
  kxwPrint(chain, "P2", "\t%s%s,\n", {"kxnodelist_", "cube"});
  kxwPrint(chain, "g", "\t\"%s\",\n", {"hello"});
  kxwPrint(chain, "P0", "\tNULL\n");
  kxwEndChunk(chain);
  kxwBeginChunk(chain, kxcGetChunkId(0x8), KXW_SIZE_LITTLE_ENDIAN, 0);
  kxwPrint(chain, "T1P1", "\t%s%s\n", {"m", "m"});
  kxwEndChunk(chain);
  kxwPrintText(chain, "%s\n", {"/* End of File */"});
}

struct Streams {
  KXWMemoryStream text, binary, dump;
};

void WriteChain(Streams& s, uint32_t binaryMode = KXW_MODE_BINARY) {
  KXWriter* chain = kxwCreateHandle(&s.text, KXW_MODE_TEXT, KXW_CHUNKID_KZIF, "cube.zto");
  ASSERT_NE(chain, nullptr);
  ASSERT_EQ(kxwAddHandle(chain, &s.binary, binaryMode, KXW_CHUNKID_KZIF, "cube.zko"), chain);
  ASSERT_EQ(kxwAddHandle(chain, &s.dump, binaryMode | KXW_MODE_DUMP, KXW_CHUNKID_KZIF, "cube.zko"), chain);
  WriteSample(chain);
  kxwDeleteHandle(chain);
}

std::string Text(const KXWMemoryStream& s) {
  std::vector<uint8_t> b = s.Bytes();
  return std::string(b.begin(), b.end());
}

TEST(KxwChain, BinaryLayoutReadsBackFieldByField) {
  Streams s;
  WriteChain(s);
  std::vector<uint8_t> b = s.binary.Bytes();
  kxwtest::RuntimeFile f = ReadRuntimeFile(b);

  EXPECT_EQ(f.chunkCount, 2u);
  EXPECT_EQ(f.dataSize, 80u);  // 16 + 32 and 16 + 16
  EXPECT_EQ(f.kof0Size, 32u);  // three entries padded to four
  ASSERT_EQ(f.chunks.size(), 2u);
  EXPECT_EQ(f.chunks[0].id, "KZOB");
  EXPECT_EQ(f.chunks[0].size, 40u);
  EXPECT_EQ(f.chunks[0].mainOffset, 24u);  // 'S' after 8 bytes of records
  EXPECT_EQ(f.chunks[0].version, 3u);
  EXPECT_EQ(f.chunks[1].id, "KZMO");
  EXPECT_EQ(f.chunks[1].mainOffset, 0xFFFFFFFFu);
  EXPECT_EQ(f.chunks[1].version, 0u);
  EXPECT_EQ(f.fileName, "cube.zko");

  // Relocation entries in the order the pointers came; each names a word
  // inside the data whose value is an offset inside the data.
  EXPECT_EQ(f.relocations, (std::vector<uint32_t>{24, 28, 64}));
  for (uint32_t entry : f.relocations) {
    ASSERT_LE(entry + 4, f.dataSize);
    EXPECT_LT(Word(b, 32 + entry, false), f.dataSize);
  }
  // Pointer to the node list label, to the string, and a self-reference in
  // the second chunk.
  EXPECT_EQ(Word(b, 32 + 24, false), 16u);
  EXPECT_EQ(Word(b, 32 + 16, false), 7u);
  uint32_t str = Word(b, 32 + 28, false);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[32 + str])), "hello");
  EXPECT_EQ(Word(b, 32 + 64, false), 64u);
  // 'P0' is a zero word.
  EXPECT_EQ(Word(b, 32 + 32, false), 0u);
}

TEST(KxwChain, TextWriterGetsExactlyThePrintedText) {
  Streams s;
  WriteChain(s);
  EXPECT_EQ(Text(s.text),
            "/* head */\n"
            "KXS_NODE kxnodelist_cube[] =\n"
            "\t7,  1.500000F,\n"
            "KXS_OBJECT kxobj_cube[] =\n"
            "\tkxnodelist_cube,\n"
            "\t\"hello\",\n"
            "\tNULL\n"
            "\tmm\n"
            "/* End of File */\n");
}

TEST(KxwChain, DumpDescribesEveryWordAtItsBinaryOffset) {
  Streams s;
  WriteChain(s);
  EXPECT_EQ(Text(s.dump),
            "[CHUNK 'KZIF' START]\n"
            "00000004 : size         (int     24)\n"
            "00000008 : chunk count  (int      2)\n"
            "0000000c : data offset  (int     32)\n"
            "00000010 : data size    (int     80)\n"
            "00000014 : KOF0 offset  (int    112)\n"
            "00000018 : KOF0 size    (int     32)\n"
            "0000001c : data version (int      1)\n"
            "[CHUNK 'KZIF' END (size=24)]\n"
            "[CHUNK 'KZOB' START]\n"
            "Top of data \"kxnodelist_cube\" (pointer=00000030)\n"
            "00000030 : 00000007 (int 7)\n"
            "00000034 : 3fc00000 (float 1.500000F)\n"
            "Top of data \"kxobj_cube\" (pointer=00000038)\n"
            "00000038 : Pointer to Data \"kxnodelist_cube\"\n"
            "0000003c : Pointer to String \"hello\"\n"
            "00000040 : 00000000 (NULL Pointer) \n"
            "00000044 : string \"hello\" Connected with Pointer 0000003c\n"
            "[CHUNK 'KZOB' END (size=32, offset=0x00000018)]\n"
            "[CHUNK 'KZMO' START]\n"
            "Top of data \"m\" (pointer=00000060)\n"
            "00000060 : Pointer to Data \"m\"\n"
            "[CHUNK 'KZMO' END (size=16, offset=0xffffffff)]\n"
            "[CHUNK 'KOF0' START]\n"
            "00000080 : 00000018\n"
            "00000084 : 0000001c\n"
            "00000088 : 00000040\n"
            "0000008c : 00000000 (PADDING)\n"
            "[CHUNK 'KOF0' END (size=16)]\n"
            "[CHUNK 'KFN0' START]\n"
            "00000094 : 00000018 (int 24)\n"
            "00000098 : 00000000 (PADDING)\n"
            "0000009c : 00000000 (PADDING)\n"
            "000000a0 : 63 75 62 65 2e 7a 6b 6f 0 0 0 0 0 0 0 0 (cube.zko)\n"
            "[CHUNK 'KEND' START]\n"
            "000000b4 : 00000008 (int 8)\n"
            "000000b8 : 00000000 (PADDING)\n"
            "000000bc : 00000000 (PADDING)\n"
            "[CHUNK 'KEND' END (size=8)]\n");
}

TEST(KxwChain, BigEndianSwapsWordsButNotChunkSizes) {
  Streams le, be;
  WriteChain(le);
  WriteChain(be, KXW_MODE_BIG_ENDIAN);
  std::vector<uint8_t> lb = le.binary.Bytes(), bb = be.binary.Bytes();
  ASSERT_EQ(lb.size(), bb.size());

  // The reader takes sizes little-endian in both files.
  kxwtest::RuntimeFile lf = ReadRuntimeFile(lb, false);
  kxwtest::RuntimeFile bf = ReadRuntimeFile(bb, true);
  EXPECT_EQ(bf.chunkCount, lf.chunkCount);
  EXPECT_EQ(bf.dataSize, lf.dataSize);
  EXPECT_EQ(bf.kof0Size, lf.kof0Size);
  EXPECT_EQ(bf.relocations, lf.relocations);
  ASSERT_EQ(bf.chunks.size(), 2u);
  EXPECT_EQ(bf.chunks[0].size, lf.chunks[0].size);
  EXPECT_EQ(bf.chunks[0].mainOffset, 24u);
  EXPECT_EQ(bf.chunks[0].version, 3u);
  // Ids read the same; counts and items are swapped.
  EXPECT_EQ(std::vector<uint8_t>(bb.begin(), bb.begin() + 8), std::vector<uint8_t>(lb.begin(), lb.begin() + 8));
  EXPECT_EQ(Word(bb, 8, true), 2u);
  EXPECT_EQ(Word(bb, 48, true), 7u);                 // 'i'
  EXPECT_EQ(Word(bb, 32 + 24, true), 16u);           // resolved pointer
  EXPECT_EQ(Word(bb, 32 + 28, true), Word(lb, 32 + 28, false));  // string pointer

  // The dump of a big-endian file shows the same values.
  EXPECT_EQ(le.dump.Bytes(), be.dump.Bytes());
}

TEST(KxwChain, FileWithoutDataChunksHasEmptyRelocationListAt32) {
  KXWMemoryStream out;
  KXWriter* chain = kxwCreateHandle(&out, KXW_MODE_BINARY, KXW_CHUNKID_KZIF, "empty.zkt");
  ASSERT_NE(chain, nullptr);
  kxwDeleteHandle(chain);
  std::vector<uint8_t> b = out.Bytes();
  kxwtest::RuntimeFile f = ReadRuntimeFile(b);
  EXPECT_EQ(f.chunkCount, 0u);
  EXPECT_EQ(f.dataSize, 0u);
  EXPECT_EQ(f.kof0Offset, 32u);
  EXPECT_EQ(f.kof0Size, 16u);
  EXPECT_TRUE(f.relocations.empty());
  EXPECT_EQ(b.size(), 32u + 16u + 32u + 16u);
}

TEST(KxwChain, EmptyChunkIsSixteenBytesWithoutMainRecord) {
  KXWMemoryStream out;
  KXWriter* chain = kxwCreateHandle(&out, KXW_MODE_BINARY, KXW_CHUNKID_KZIF, "c.zkc");
  kxwBeginChunk(chain, kxcGetChunkId(0x40), KXW_SIZE_LITTLE_ENDIAN, 0);
  kxwEndChunk(chain);
  kxwDeleteHandle(chain);
  kxwtest::RuntimeFile f = ReadRuntimeFile(out.Bytes());
  ASSERT_EQ(f.chunks.size(), 1u);
  EXPECT_EQ(f.chunks[0].id, "KZCA");
  EXPECT_EQ(f.chunks[0].size, 8u);
  EXPECT_EQ(f.chunks[0].mainOffset, 0xFFFFFFFFu);
  EXPECT_EQ(f.dataSize, 16u);
}

TEST(KxwChain, ChunkAlignmentPadsDataAndRelocationChunksOfTheNewestWriter) {
  // 20 bytes of data end at file offset 68: padded to the next multiple of the alignment.
  struct Case {
    uint32_t align;
    uint32_t dataLength;
  };
  for (Case c : {Case{0, 32}, Case{16, 32}, Case{32, 48}, Case{64, 80}}) {
    SCOPED_TRACE(c.align);
    KXWMemoryStream text, out;
    KXWriter* chain = kxwCreateHandle(&text, KXW_MODE_TEXT, KXW_CHUNKID_KZIF, "c.ztc");
    ASSERT_EQ(kxwAddHandle(chain, &out, KXW_MODE_BINARY, KXW_CHUNKID_KZIF, "c.zkc"), chain);
    if (c.align) {
      EXPECT_EQ(kxwSetChunkAlign(chain, c.align), 0);
    }
    kxwBeginChunk(chain, kxcGetChunkId(0x40), KXW_SIZE_LITTLE_ENDIAN, 0);
    kxwPrintBinary(chain, "T1iiiiP1", {"x", 1, 2, 3, 4, "x"});
    kxwEndChunk(chain);
    kxwDeleteHandle(chain);
    kxwtest::RuntimeFile f = ReadRuntimeFile(out.Bytes());
    ASSERT_EQ(f.chunks.size(), 1u);
    EXPECT_EQ(f.chunks[0].data.size(), c.dataLength);
    const uint32_t align = c.align ? c.align : 16;
    EXPECT_EQ((f.kof0Offset + f.kof0Size) % align, 0u) << "the relocation list is padded alike";
    ASSERT_EQ(f.relocations.size(), 1u);
  }
  // Sizes that would break the 4-byte alignment of the records are refused.
  KXWMemoryStream out;
  KXWriter* chain = kxwCreateHandle(&out, KXW_MODE_BINARY, KXW_CHUNKID_KZIF, "c.zkc");
  for (uint32_t bad : {0u, 2u, 3u, 24u, 33u}) EXPECT_EQ(kxwSetChunkAlign(chain, bad), -1) << bad;
  EXPECT_EQ(kxwSetChunkAlign(nullptr, 32), -1);
  kxwDeleteHandle(chain);
}

TEST(KxwChain, FileNameChunkLengthFollowsNameLength) {
  struct Case {
    size_t nameLength;
    size_t chunkLength;
  };
  for (Case c : {Case{0, 32}, Case{1, 32}, Case{15, 32}, Case{16, 48}, Case{31, 48}, Case{32, 64}, Case{300, 320}}) {
    SCOPED_TRACE(c.nameLength);
    std::string name(c.nameLength, 'n');
    KXWMemoryStream out;
    KXWriter* chain = kxwCreateHandle(&out, KXW_MODE_BINARY, KXW_CHUNKID_KZIF, name);
    kxwDeleteHandle(chain);
    kxwtest::RuntimeFile f = ReadRuntimeFile(out.Bytes());
    EXPECT_EQ(f.kfn0Length, c.chunkLength);
    EXPECT_EQ(f.fileName, name);
  }
}

TEST(KxwChain, TextOnlyChainWritesNoChunkBytes) {
  KXWMemoryStream out;
  KXWriter* chain = kxwCreateHandle(&out, KXW_MODE_TEXT, KXW_CHUNKID_KZIF, "t.ztj");
  kxwBeginChunk(chain, kxcGetChunkId(0x1), KXW_SIZE_LITTLE_ENDIAN, 0);
  EXPECT_EQ(kxwPrint(chain, "ig", "%d\n", {12, "s"}), 3);
  kxwEndChunk(chain);
  kxwDeleteHandle(chain);
  EXPECT_EQ(Text(out), "12\n");
}

TEST(KxwChain, BigEndianChunkSizeOnRequest) {
  KXWMemoryStream out;
  KXWriter* chain = kxwCreateHandle(&out, KXW_MODE_BINARY, KXW_CHUNKID_KZIF, "x");
  kxwBeginChunk(chain, kxcGetChunkId(0x1), KXW_SIZE_BIG_ENDIAN, 0);
  kxwPrintBinary(chain, "i", {1});
  kxwEndChunk(chain);
  kxwDeleteHandle(chain);
  std::vector<uint8_t> b = out.Bytes();
  EXPECT_EQ(Word(b, 36, true), 24u);
}

TEST(KxwChain, RefusesNullStreamAndCompressedMode) {
  KXWMemoryStream out;
  EXPECT_EQ(kxwCreateHandle(nullptr, KXW_MODE_BINARY, KXW_CHUNKID_KZIF, "x"), nullptr);
  EXPECT_EQ(kxwCreateHandle(&out, KXW_MODE_COMPRESSED_RELOC, KXW_CHUNKID_KZIF, "x"), nullptr);
  EXPECT_EQ(out.Length(), 0u);

  KXWriter* chain = kxwCreateHandle(&out, KXW_MODE_TEXT, KXW_CHUNKID_KZIF, "x");
  EXPECT_EQ(kxwAddHandle(chain, nullptr, KXW_MODE_BINARY, KXW_CHUNKID_KZIF, "x"), nullptr);
  // The failed add left the chain as it was: one text writer.
  EXPECT_EQ(kxwPrint(chain, "i", "ab", {1}), 2);
  kxwDeleteHandle(chain);
  kxwDeleteHandle(nullptr);
}

TEST(KxwChain, DumpAppendsFinalInfoBlockWhenNumbersOutgrowThePlaceholder) {
  KXWMemoryStream dump;
  KXWriter* chain = kxwCreateHandle(&dump, KXW_MODE_DUMP, KXW_CHUNKID_KZIF, "big");
  kxwBeginChunk(chain, kxcGetChunkId(0x1), KXW_SIZE_LITTLE_ENDIAN, 0);
  std::string big(1000000, 's');
  kxwPrintBinary(chain, "g", {big});
  kxwEndChunk(chain);
  kxwDeleteHandle(chain);
  std::string text = Text(dump);
  // The placeholder is intact and the final block follows the data.
  EXPECT_EQ(text.rfind("[CHUNK 'KZIF' START]\n00000004 : size         (int     24)\n", 0), 0u);
  EXPECT_NE(text.find("00000008 : chunk count  (int      0)\n"), std::string::npos);
  size_t final = text.find("00000008 : chunk count  (int      1)\n");
  EXPECT_NE(final, std::string::npos);
  EXPECT_NE(text.find("00000010 : data size    (int 1000032)\n", final), std::string::npos);
  EXPECT_LT(text.find("[CHUNK 'KZOB' END"), final);
}

TEST(KxwChain, ChunkLeftOpenIsWrittenBeforeTheNextOrAtClose) {
  KXWMemoryStream out;
  KXWriter* chain = kxwCreateHandle(&out, KXW_MODE_BINARY, KXW_CHUNKID_KZIF, "x");
  kxwBeginChunk(chain, kxcGetChunkId(0x40), KXW_SIZE_LITTLE_ENDIAN, 0);
  kxwPrintBinary(chain, "i", {1});
  kxwBeginChunk(chain, kxcGetChunkId(0x80), KXW_SIZE_LITTLE_ENDIAN, 0);
  kxwPrintBinary(chain, "i", {2});
  kxwDeleteHandle(chain);
  kxwtest::RuntimeFile f = ReadRuntimeFile(out.Bytes());
  ASSERT_EQ(f.chunks.size(), 2u);
  EXPECT_EQ(f.chunks[0].id, "KZCA");
  EXPECT_EQ(f.chunks[1].id, "KZMC");
  EXPECT_EQ(Word(f.chunks[1].data, 0, false), 2u);
}

}  // namespace
