// Chunk ids, file extensions and output file names of the runtime data kinds.
#include <cctype>
#include <string>

#include "kxwriter.h"

namespace {

struct KindRow {
  uint32_t kind;
  char letter;
};

// Rows matched on the whole data kind value, after the object bits.
constexpr KindRow kExactKinds[] = {
    {0x2, 't'},   {0x4, 'g'},   {0x1004, 'g'}, {0x8, 'm'},   {0x10, 'f'},  {0x20, 'v'},  {0x40, 'c'},
    {0x80, 'b'},  {0xC0, 'd'},  {0x100, 'l'},  {0x200, 'n'}, {0x300, 'i'}, {0x400, 'a'}, {0x800, 'u'},
    {0x1000, 'h'}, {0x2000, 'e'},
};

// The order of the tests matters. Bit 0x1 decides before anything else, so 0x3 gives 'o' and
// 0x10001 gives 'j'. Values without the three tested bits must equal a row: 0xC0 is 'd', not a mix
// of 'c' and 'b', and 0x12 has no letter and returns 0.
char KindLetter(uint32_t kind) {
  if (kind & 0x1) return (kind & 0x2) ? 'o' : 'j';
  if (kind & 0x10000) return 'p';
  if (kind & 0x20000) return (kind & 0x2) ? 'q' : 'r';
  for (const KindRow& row : kExactKinds)
    if (row.kind == kind) return row.letter;
  return 0;
}

}  // namespace

namespace {

struct ChunkKindRow {
  uint32_t kind;
  char first, second;
};

// Unlike the extension rows, these are single bits, so a combined kind such as 0x3 has no chunk
// id.
constexpr ChunkKindRow kChunkKinds[] = {
    {0x1, 'O', 'B'},    {0x2, 'T', 'L'},   {0x4, 'M', 'T'},    {0x8, 'M', 'O'},   {0x10, 'M', 'M'},   {0x20, 'M', 'A'},
    {0x40, 'C', 'A'},   {0x80, 'M', 'C'},  {0x100, 'L', 'I'},  {0x200, 'M', 'L'}, {0x400, 'N', 'N'},  {0x800, 'M', 'N'},
    {0x1000, 'T', 'N'}, {0x2000, 'E', 'F'}, {0x10000, 'N', 'T'}, {0x20000, 'M', 'E'},
};

uint32_t ChunkId(char platformLetter, char first, char second) {
  // toupper is undefined for negative values other than EOF, hence the cast to unsigned char
  // first.
  const auto letter = static_cast<uint8_t>(std::toupper(static_cast<unsigned char>(platformLetter)));
  // Packs the first character into the top byte, as kxwChunkId does: 'Z', 'T', 'L' give
  // 0x4B5A544C, "KZTL".
  return uint32_t{'K'} << 24 | uint32_t{letter} << 16 | uint32_t(uint8_t(first)) << 8 | uint8_t(second);
}

}  // namespace

uint32_t kxwDataChunkId(char platformLetter, uint32_t dataKindBit) {
  for (const ChunkKindRow& row : kChunkKinds)
    if (row.kind == dataKindBit) return ChunkId(platformLetter, row.first, row.second);
  return 0;
}

uint32_t kxwInfoChunkId(char platformLetter) { return ChunkId(platformLetter, 'I', 'F'); }

uint32_t kxcGetChunkId(uint32_t dataKindBit) { return kxwDataChunkId('Z', dataKindBit); }

std::string zqcGetOutputFileExtension(uint32_t dataKind, int writerKind, char platformLetter) {
  char letter = KindLetter(dataKind);
  if (!letter) return "";
  const auto platform = static_cast<char>(std::tolower(static_cast<unsigned char>(platformLetter)));
  // Text and dump writers both get 't': kind 0x2 with 'z' is "zkt" for binary and "ztt" for the
  // other two.
  return std::string{platform, writerKind == KXW_KIND_BINARY ? 'k' : 't', letter};
}

std::string zqcMakeOutputFileName(std::string_view outputDir, std::string_view baseName, uint32_t dataKind,
                                  int writerKind, char platformLetter) {
  std::string ext = zqcGetOutputFileExtension(dataKind, writerKind, platformLetter);
  if (ext.empty()) return "";
  std::string path(outputDir);
  // An empty directory gets no separator, which would turn the name into an absolute path.
  // Directory "out", base "box", kind 0x2 and the dump writer give "out/box.ztt.dump".
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  path += baseName;
  path += '.';
  path += ext;
  // The dump shares the C source extension; a suffix keeps the two apart.
  if (writerKind == KXW_KIND_DUMP) path += ".dump";
  return path;
}
