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

char KindLetter(uint32_t kind) {
  if (kind & 0x1) return (kind & 0x2) ? 'o' : 'j';
  if (kind & 0x10000) return 'p';
  if (kind & 0x20000) return (kind & 0x2) ? 'q' : 'r';
  for (const KindRow& row : kExactKinds)
    if (row.kind == kind) return row.letter;
  return 0;
}

}  // namespace

uint32_t kxcGetChunkId(uint32_t dataKindBit) {
  switch (dataKindBit) {
    case 0x1: return kxwChunkId("KZOB");
    case 0x2: return kxwChunkId("KZTL");
    case 0x4: return kxwChunkId("KZMT");
    case 0x8: return kxwChunkId("KZMO");
    case 0x10: return kxwChunkId("KZMM");
    case 0x20: return kxwChunkId("KZMA");
    case 0x40: return kxwChunkId("KZCA");
    case 0x80: return kxwChunkId("KZMC");
    case 0x100: return kxwChunkId("KZLI");
    case 0x200: return kxwChunkId("KZML");
    case 0x400: return kxwChunkId("KZNN");
    case 0x800: return kxwChunkId("KZMN");
    case 0x1000: return kxwChunkId("KZTN");
    case 0x2000: return kxwChunkId("KZEF");
    case 0x10000: return kxwChunkId("KZNT");
    case 0x20000: return kxwChunkId("KZME");
    default: return 0;
  }
}

std::string zqcGetOutputFileExtension(uint32_t dataKind, int writerKind) {
  char letter = KindLetter(dataKind);
  if (!letter) return "";
  return std::string{'z', writerKind == KXW_KIND_BINARY ? 'k' : 't', letter};
}

std::string zqcMakeOutputFileName(std::string_view outputDir, std::string_view baseName, uint32_t dataKind,
                                  int writerKind) {
  std::string ext = zqcGetOutputFileExtension(dataKind, writerKind);
  if (ext.empty()) return "";
  std::string path(outputDir);
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  path += baseName;
  path += '.';
  path += ext;
  // The dump shares the C source extension; a suffix keeps the two apart.
  if (writerKind == KXW_KIND_DUMP) path += ".dump";
  return path;
}
