// A small reader of runtime data files, written from the file layout alone,
// that the tests use to check what the writers produce.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kxwtest {

inline uint32_t Word(const std::vector<uint8_t>& b, size_t at, bool bigEndian) {
  if (at + 4 > b.size()) {
    ADD_FAILURE() << "read past the end at " << at;
    return 0;
  }
  if (bigEndian) return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
  return uint32_t{b[at + 3]} << 24 | uint32_t{b[at + 2]} << 16 | uint32_t{b[at + 1]} << 8 | b[at];
}

inline std::string Id(const std::vector<uint8_t>& b, size_t at) {
  return at + 4 <= b.size() ? std::string(b.begin() + at, b.begin() + at + 4) : std::string();
}

struct Chunk {
  std::string id;
  uint32_t size = 0;  // the size field: 8 + data length
  uint32_t mainOffset = 0;
  uint32_t version = 0;
  size_t dataAt = 0;  // file offset of the data area
  std::vector<uint8_t> data;
};

struct RuntimeFile {
  uint32_t chunkCount = 0, dataOffset = 0, dataSize = 0, kof0Offset = 0, kof0Size = 0, version = 0;
  std::vector<Chunk> chunks;
  std::vector<uint32_t> relocations;
  std::string fileName;
  size_t kfn0Length = 0;
};

// Reads and checks the whole layout; failures are test failures.
inline RuntimeFile ReadRuntimeFile(const std::vector<uint8_t>& b, bool bigEndian = false) {
  RuntimeFile f;
  EXPECT_EQ(Id(b, 0), "KZIF");
  EXPECT_EQ(Word(b, 4, false), 24u);
  f.chunkCount = Word(b, 8, bigEndian);
  f.dataOffset = Word(b, 12, bigEndian);
  f.dataSize = Word(b, 16, bigEndian);
  f.kof0Offset = Word(b, 20, bigEndian);
  f.kof0Size = Word(b, 24, bigEndian);
  f.version = Word(b, 28, bigEndian);
  EXPECT_EQ(f.dataOffset, 32u);
  EXPECT_EQ(f.version, 1u);
  EXPECT_EQ(f.kof0Offset, f.dataSize + 32);

  size_t at = 32;
  for (uint32_t i = 0; i < f.chunkCount && at + 16 <= b.size(); ++i) {
    Chunk c;
    c.id = Id(b, at);
    c.size = Word(b, at + 4, false);
    c.mainOffset = Word(b, at + 8, bigEndian);
    c.version = Word(b, at + 12, bigEndian);
    c.dataAt = at + 16;
    EXPECT_GE(c.size, 8u);
    size_t length = c.size - 8;
    EXPECT_EQ((at + 16 + length) % 16, 0u) << "chunk " << i << " does not end on a 16-byte boundary";
    if (c.dataAt + length > b.size()) {
      ADD_FAILURE() << "chunk " << i << " runs past the end";
      return f;
    }
    c.data.assign(b.begin() + c.dataAt, b.begin() + c.dataAt + length);
    at = c.dataAt + length;
    f.chunks.push_back(std::move(c));
  }
  EXPECT_EQ(at, 32u + f.dataSize);

  EXPECT_EQ(Id(b, at), "KOF0");
  uint32_t kofSize = Word(b, at + 4, false);
  uint32_t count = Word(b, at + 8, bigEndian);
  EXPECT_EQ(Word(b, at + 12, bigEndian), 0u);
  EXPECT_EQ(kofSize + 8, f.kof0Size);
  EXPECT_EQ((at + 8 + kofSize) % 16, 0u);
  EXPECT_LE(count * 4, kofSize - 8);
  for (uint32_t i = 0; i < count; ++i) f.relocations.push_back(Word(b, at + 16 + 4 * i, bigEndian));
  for (size_t p = at + 16 + 4 * count; p < at + 8 + kofSize; ++p) EXPECT_EQ(b[p], 0) << "KOF0 padding";
  at += 8 + kofSize;

  EXPECT_EQ(Id(b, at), "KFN0");
  uint32_t fnSize = Word(b, at + 4, false);
  f.kfn0Length = fnSize + 8;
  EXPECT_EQ(Word(b, at + 8, false), 0u);
  EXPECT_EQ(Word(b, at + 12, false), 0u);
  size_t nameEnd = at + 16;
  while (nameEnd < at + f.kfn0Length && nameEnd < b.size() && b[nameEnd] != 0) ++nameEnd;
  f.fileName.assign(b.begin() + at + 16, b.begin() + nameEnd);
  EXPECT_LT(nameEnd, at + f.kfn0Length) << "file name not terminated";
  for (size_t p = nameEnd; p < at + f.kfn0Length && p < b.size(); ++p) EXPECT_EQ(b[p], 0) << "KFN0 padding";
  at += f.kfn0Length;

  EXPECT_EQ(Id(b, at), "KEND");
  EXPECT_EQ(Word(b, at + 4, false), 8u);
  EXPECT_EQ(Word(b, at + 8, false), 0u);
  EXPECT_EQ(Word(b, at + 12, false), 0u);
  EXPECT_EQ(at + 16, b.size());
  return f;
}

}  // namespace kxwtest
