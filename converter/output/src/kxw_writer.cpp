#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "kxw_paged_buffer.h"
#include "kxw_text_format.h"
#include "kxwriter.h"

namespace {

constexpr uint32_t kInfoChunkSize = 32;
constexpr uint32_t kChunkHeadSize = 16;
constexpr uint32_t kDefaultChunkAlign = 16;
constexpr size_t kDataPageSize = 1024;
constexpr size_t kRelocPageSize = 256;

const char* const kDumpInfoLabels[7] = {"size        ", "chunk count ", "data offset ", "data size   ",
                                        "KOF0 offset ", "KOF0 size   ", "data version"};

struct Named {
  uint32_t value;
  std::string name;
};

void StoreU32(uint8_t* p, uint32_t v, bool bigEndian) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (bigEndian ? 24 - 8 * i : 8 * i));
}

}  // namespace

struct KXWriter {
  KXWStream* stream = nullptr;
  uint64_t start = 0;
  uint32_t mode = 0;
  uint32_t infoId = 0;
  uint32_t dataBase = kInfoChunkSize + kChunkHeadSize;
  uint32_t chunkCount = 0;
  uint32_t relocCount = 0;
  uint32_t dataSize = 0;
  uint32_t relocSize = 0;
  // Data and relocation chunks are padded to this many bytes.
  uint32_t chunkAlign = kDefaultChunkAlign;

  // The open chunk; `data` is null while none is open.
  uint32_t chunkId = 0;
  uint32_t chunkVersion = 0;
  int sizeOrder = 0;
  int32_t mainOffset = -1;
  std::unique_ptr<KXWPagedBuffer> data;
  std::vector<Named> labels, refs, strings;

  std::unique_ptr<KXWPagedBuffer> relocs;
  std::string fileName;
  uint64_t dumpInfoLength = 0;
  std::unique_ptr<KXWriter> next;

  bool IsText() const { return (mode & KXW_MODE_TEXT) != 0; }
  bool IsDump() const { return !IsText() && (mode & KXW_MODE_DUMP) != 0; }
  bool IsBigEndian() const { return (mode & KXW_MODE_BIG_ENDIAN) != 0; }

  // Offsets from the data start and from the writer's start position.
  uint32_t DataOffset(size_t pos) const { return dataSize + kChunkHeadSize + static_cast<uint32_t>(pos); }
  uint32_t FileOffset(size_t pos) const { return dataBase + dataSize + static_cast<uint32_t>(pos); }

  void Write(const void* p, size_t n) { stream->Write(p, n); }
  void WriteU32(uint32_t v, bool bigEndian) {
    uint8_t b[4];
    StoreU32(b, v, bigEndian);
    Write(b, 4);
  }
  void WriteId(uint32_t id) { WriteU32(id, true); }
  void WriteSize(uint32_t v, int order) { WriteU32(v, order == KXW_SIZE_BIG_ENDIAN); }

  // Dump lines go through the writers' own formatter, as text output does.
  template <class... T>
  void Dump(const char* format, const T&... values) {
    const KXWArg args[] = {KXWArg(values)...};
    std::string text;
    if (kxwFormatText(format, KXWArgs(std::span<const KXWArg>(args)), text) > 0) Write(text.data(), text.size());
  }
  void DumpChunkStart(uint32_t id) {
    Dump("[CHUNK '%c%c%c%c' START]\n", id >> 24 & 0xFF, id >> 16 & 0xFF, id >> 8 & 0xFF, id & 0xFF);
  }
  void DumpChunkEnd(uint32_t id, uint32_t size) {
    Dump("[CHUNK '%c%c%c%c' END (size=%d)]\n", id >> 24 & 0xFF, id >> 16 & 0xFF, id >> 8 & 0xFF, id & 0xFF,
         static_cast<int>(size));
  }

  void WriteInfoChunk();
  void AddRelocation(size_t pos);
  void EndChunk();
  void Close();
};

namespace {

std::string DumpInfoBlock(const KXWriter& w, const uint32_t values[7]) {
  std::string s;
  uint32_t id = w.infoId;
  kxwFormatText("[CHUNK '%c%c%c%c' START]\n", {id >> 24 & 0xFF, id >> 16 & 0xFF, id >> 8 & 0xFF, id & 0xFF}, s);
  for (int i = 0; i < 7; ++i)
    kxwFormatText("%08x : %s (int %6d)\n", {4 + 4 * i, kDumpInfoLabels[i], static_cast<int>(values[i])}, s);
  kxwFormatText("[CHUNK '%c%c%c%c' END (size=%d)]\n", {id >> 24 & 0xFF, id >> 16 & 0xFF, id >> 8 & 0xFF, id & 0xFF, 24},
                s);
  return s;
}

}  // namespace

void KXWriter::WriteInfoChunk() {
  const uint32_t values[7] = {24, chunkCount, kInfoChunkSize, dataSize, dataSize + kInfoChunkSize, relocSize, 1};
  if (IsDump()) {
    std::string block = DumpInfoBlock(*this, values);
    if (dumpInfoLength == 0) {
      dumpInfoLength = block.size();
    } else if (block.size() == dumpInfoLength) {
      stream->Seek(start);
    } else {
      // Six-column numbers no longer fit: the final block follows the data
      // instead of overwriting what comes after the placeholder.
      stream->SeekEnd();
    }
    Write(block.data(), block.size());
    return;
  }
  bool be = IsBigEndian();
  WriteId(infoId);
  WriteSize(values[0], KXW_SIZE_LITTLE_ENDIAN);
  for (int i = 1; i < 7; ++i) WriteU32(values[i], be);
}

void KXWriter::AddRelocation(size_t pos) {
  uint8_t b[4];
  StoreU32(b, DataOffset(pos), IsBigEndian());
  if (relocs->Append(b, 4, 4) < 0) throw std::bad_alloc();
  ++relocCount;
}

void KXWriter::EndChunk() {
  bool be = IsBigEndian();
  uint8_t word[4];

  // Strings go after the records; every 'g' gets its own copy.
  for (const Named& s : strings) {
    int64_t spos = data->Append(s.name.c_str(), s.name.size() + 1, 0);
    if (spos < 0) break;
    StoreU32(word, DataOffset(static_cast<size_t>(spos)), be);
    data->WriteAt(s.value, word, 4);
    if (IsDump()) {
      Dump("%08x : string \"%s\" ", FileOffset(static_cast<size_t>(spos)), s.name.c_str());
      Dump("Connected with Pointer %08x\n", FileOffset(s.value));
    }
  }

  // Labels: sort both lists by name and merge. With a name defined twice the
  // first definition wins.
  auto byName = [](const Named& a, const Named& b) { return a.name < b.name; };
  std::stable_sort(labels.begin(), labels.end(), byName);
  std::stable_sort(refs.begin(), refs.end(), byName);
  size_t r = 0;
  for (size_t l = 0; l < labels.size(); ++l) {
    if (l > 0 && labels[l].name == labels[l - 1].name) continue;
    while (r < refs.size() && refs[r].name < labels[l].name) ++r;
    StoreU32(word, labels[l].value, be);
    for (; r < refs.size() && refs[r].name == labels[l].name; ++r) data->WriteAt(refs[r].value, word, 4);
  }

  size_t length = data->Length();
  uint64_t end = static_cast<uint64_t>(dataBase) + dataSize + length;
  if (end % chunkAlign) {
    size_t pad = chunkAlign - end % chunkAlign;
    if (data->Append(nullptr, pad, 0) >= 0) length += pad;
  }

  if (IsDump()) {
    Dump("[CHUNK '%c%c%c%c' END (size=%d, offset=0x%08x)]\n", chunkId >> 24 & 0xFF, chunkId >> 16 & 0xFF,
         chunkId >> 8 & 0xFF, chunkId & 0xFF, static_cast<int>(length), static_cast<uint32_t>(mainOffset));
  } else {
    WriteId(chunkId);
    WriteSize(static_cast<uint32_t>(length) + 8, sizeOrder);
    WriteU32(static_cast<uint32_t>(mainOffset), be);
    WriteU32(chunkVersion, be);
    data->WriteOut(*stream);
  }
  dataSize += static_cast<uint32_t>(length) + kChunkHeadSize;
  ++chunkCount;
  chunkId = 0;
  mainOffset = -1;
  sizeOrder = 0;
  data.reset();
  labels.clear();
  refs.clear();
  strings.clear();
}

void KXWriter::Close() {
  if (IsText()) return;
  if (data) EndChunk();

  size_t listLength = relocs->Length();
  uint64_t end = static_cast<uint64_t>(dataBase) + dataSize + listLength;
  if (end % chunkAlign) relocs->Append(nullptr, chunkAlign - end % chunkAlign, 0);
  listLength = relocs->Length();
  relocSize += static_cast<uint32_t>(listLength) + kChunkHeadSize;
  bool be = IsBigEndian();
  if (IsDump()) {
    DumpChunkStart(KXW_CHUNKID_KOF0);
    uint8_t b[4];
    for (size_t i = 0; i < listLength / 4; ++i) {
      uint32_t at = FileOffset(4 * i);
      if (i < relocCount) {
        relocs->ReadAt(4 * i, b, 4);
        uint32_t v = be ? static_cast<uint32_t>(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3]
                        : static_cast<uint32_t>(b[3]) << 24 | b[2] << 16 | b[1] << 8 | b[0];
        Dump("%08x : %08x\n", at, v);
      } else {
        Dump("%08x : 00000000 (PADDING)\n", at);
      }
    }
    DumpChunkEnd(KXW_CHUNKID_KOF0, static_cast<uint32_t>(listLength));
  } else {
    WriteId(KXW_CHUNKID_KOF0);
    WriteSize(static_cast<uint32_t>(listLength) + 8, KXW_SIZE_LITTLE_ENDIAN);
    WriteU32(relocCount, be);
    WriteU32(0, be);
    relocs->WriteOut(*stream);
  }

  // Finish: final info chunk over the placeholder, then KFN0 and KEND.
  stream->Seek(start);
  WriteInfoChunk();
  stream->SeekEnd();

  uint32_t kfn = kInfoChunkSize + dataSize + relocSize;
  size_t nameLength = fileName.size();
  uint32_t total = static_cast<uint32_t>(16 * ((nameLength + 16) / 16 + 1));
  size_t pad = total - nameLength - 16;
  if (IsDump()) {
    DumpChunkStart(KXW_CHUNKID_KFN0);
    Dump("%08x : %08x (int %d)\n", kfn + 4, total - 8, static_cast<int>(total - 8));
    Dump("%08x : %08x (PADDING)\n", kfn + 8, 0u);
    Dump("%08x : %08x (PADDING)\n", kfn + 12, 0u);
    Dump("%08x : ", kfn + 16);
    for (unsigned char c : fileName) Dump("%x ", c);
    for (size_t i = 0; i < pad; ++i) Dump("%x ", 0u);
    Dump("(%s)\n", fileName.c_str());

    uint32_t kend = kfn + total;
    DumpChunkStart(KXW_CHUNKID_KEND);
    Dump("%08x : %08x (int %d)\n", kend + 4, 8u, 8);
    Dump("%08x : %08x (PADDING)\n", kend + 8, 0u);
    Dump("%08x : %08x (PADDING)\n", kend + 12, 0u);
    DumpChunkEnd(KXW_CHUNKID_KEND, 8);
  } else {
    static const uint8_t zeros[16] = {};
    WriteId(KXW_CHUNKID_KFN0);
    WriteSize(total - 8, KXW_SIZE_LITTLE_ENDIAN);
    Write(zeros, 8);
    Write(fileName.data(), nameLength);
    Write(zeros, pad);
    WriteId(KXW_CHUNKID_KEND);
    WriteSize(8, KXW_SIZE_LITTLE_ENDIAN);
    Write(zeros, 8);
  }
}

// ---------------------------------------------------------------------------
// Binary format interpreter

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Walks a binary format. With a null writer it only checks the arguments.
class BinaryRun {
 public:
  BinaryRun(KXWriter* w, const KXWArgs& args) : w_(w), args_(args) {}

  // Bytes the chunk data grew by, or -1.
  int Run(const char* format) {
    size_t before = w_ && w_->data ? w_->data->Length() : 0;
    for (const char* p = format; *p;) {
      int used = Code(p);
      if (used <= 0) return -1;
      p += used;
    }
    size_t after = w_ && w_->data ? w_->data->Length() : 0;
    return static_cast<int>(after - before);
  }

 private:
  const KXWArg* Take() { return next_ < args_.size() ? &args_[next_++] : nullptr; }
  bool TakeInt(int64_t& v) {
    const KXWArg* a = Take();
    if (!a || !a->IsInteger()) return false;
    v = a->AsInt();
    return true;
  }
  bool TakeDouble(double& v) {
    const KXWArg* a = Take();
    if (!a || a->kind() != KXWArg::Kind::Double) return false;
    v = a->AsDouble();
    return true;
  }
  bool TakeStrings(int n, std::string& joined) {
    for (int i = 0; i < n; ++i) {
      const KXWArg* a = Take();
      if (!a || a->kind() != KXWArg::Kind::String) return false;
      joined += a->AsString();
    }
    return true;
  }

  void Clear() { skip_ = big_ = little_ = colour_ = false; }
  bool Writes() const { return w_ && !skip_; }
  bool ItemBigEndian() const { return w_->IsBigEndian() ? !little_ : big_; }

  // Appends an item; the position of its first byte, or -1.
  int64_t Put(const void* bytes, size_t n, size_t align) {
    if (!w_->data) return -1;
    return w_->data->Append(bytes, n, align);
  }
  int64_t PutWord(uint32_t v, size_t size) {
    uint8_t b[4];
    bool be = ItemBigEndian();
    for (size_t i = 0; i < size; ++i) b[i] = static_cast<uint8_t>(v >> (8 * (be ? size - 1 - i : i)));
    return Put(b, size, size);
  }

  int Code(const char* p) {
    char c = *p;
    switch (c) {
      case '!': skip_ = true; return 1;
      case 'B': big_ = true; return 1;
      case 'L': little_ = true; return 1;
      case 'F': colour_ = true; return 1;
      case 'i': case 's': case 'c': return Integer(c);
      case 'f': return Float();
      case '8': return Colour();
      case 'g': return String();
      case 'S': return MainRecord();
      case 'T': case 't': case 'P': case 'a': return WithDigit(p);
      case 'A': return TwoDigitAlign(p);
      default: Clear(); return 1;
    }
  }

  int Integer(char c) {
    int64_t v;
    if (!TakeInt(v)) return -1;
    if (Writes()) {
      size_t size = c == 'i' ? 4 : c == 's' ? 2 : 1;
      uint32_t word = static_cast<uint32_t>(v);
      int64_t pos = PutWord(word, size);
      if (pos < 0) return -1;
      if (w_->IsDump()) {
        uint32_t at = w_->FileOffset(static_cast<size_t>(pos));
        if (c == 'i') {
          w_->Dump("%08x : %08x (int %d)\n", at, word, static_cast<int32_t>(word));
        } else if (c == 's') {
          w_->Dump("%08x : %04x\t\t(short %d)\n", at, word & 0xFFFF, static_cast<int>(word & 0xFFFF));
        } else {
          unsigned b = word & 0xFF;
          if (b >= 0x20 && b < 0x7F) w_->Dump("%08x : %02x\t\t(char '%c'(%d))\n", at, b, b, b);
          else w_->Dump("%08x : %02x\t\t(char %d)\n", at, b, b);
        }
      }
    }
    Clear();
    return 1;
  }

  int Float() {
    double d;
    if (!TakeDouble(d)) return -1;
    if (Writes()) {
      float f = static_cast<float>(d);
      uint32_t bits;
      std::memcpy(&bits, &f, 4);
      int64_t pos = PutWord(bits, 4);
      if (pos < 0) return -1;
      if (w_->IsDump())
        w_->Dump("%08x : %08x (float %fF)\n", w_->FileOffset(static_cast<size_t>(pos)), bits,
                 static_cast<double>(f));
    }
    Clear();
    return 1;
  }

  static uint32_t Clamp(int64_t v) { return v < 0 ? 0 : v > 255 ? 255 : static_cast<uint32_t>(v); }
  static uint32_t ClampScaled(double v) {
    double s = v * 255.0;
    if (!(s > 0)) return 0;  // negative, zero and NaN
    if (s >= 255.0) return 255;
    return static_cast<uint32_t>(s);
  }

  int Colour() {
    uint32_t argb[4];
    for (uint32_t& c : argb) {
      if (colour_) {
        double d;
        if (!TakeDouble(d)) return -1;
        c = ClampScaled(d);
      } else {
        int64_t v;
        if (!TakeInt(v)) return -1;
        c = Clamp(v);
      }
    }
    if (Writes()) {
      uint32_t word = argb[0] << 24 | argb[1] << 16 | argb[2] << 8 | argb[3];
      int64_t pos = PutWord(word, 4);
      if (pos < 0) return -1;
      if (w_->IsDump())
        w_->Dump("%08x : %08x (ARGB8888 %3d, %3d, %3d, %3d)\n", w_->FileOffset(static_cast<size_t>(pos)), word,
                 static_cast<int>(argb[0]), static_cast<int>(argb[1]), static_cast<int>(argb[2]),
                 static_cast<int>(argb[3]));
    }
    Clear();
    return 1;
  }

  int String() {
    std::string s;
    if (!TakeStrings(1, s)) return -1;
    if (Writes()) {
      int64_t pos = Put(nullptr, 4, 4);
      if (pos < 0) return -1;
      w_->strings.push_back({static_cast<uint32_t>(pos), s});
      w_->AddRelocation(static_cast<size_t>(pos));
      if (w_->IsDump())
        w_->Dump("%08x : Pointer to String \"%s\"\n", w_->FileOffset(static_cast<size_t>(pos)), s.c_str());
    }
    Clear();
    return 1;
  }

  int MainRecord() {
    // Marks even under '!' and keeps the prefixes.
    if (!w_) return 1;
    int64_t pos = Put(nullptr, 0, 4);
    if (pos < 0) return -1;
    w_->mainOffset = static_cast<int32_t>(w_->DataOffset(static_cast<size_t>(pos)));
    return 1;
  }

  int WithDigit(const char* p) {
    char c = p[0];
    if (!IsDigit(p[1])) {
      Clear();
      return 1;
    }
    int n = p[1] - '0';
    int result = c == 'a' ? Align(n) : c == 'P' ? Pointer(n) : Label(n, c == 'T' ? 4 : 1);
    return result < 0 ? -1 : 2;
  }

  int TwoDigitAlign(const char* p) {
    if (!IsDigit(p[1]) || !IsDigit(p[2])) {
      Clear();
      return 1;
    }
    return Align(10 * (p[1] - '0') + (p[2] - '0')) < 0 ? -1 : 3;
  }

  int Align(int d) {
    if (Writes() && d > 0) {
      if (!w_->data) return -1;
      uint64_t at = static_cast<uint64_t>(w_->dataBase) + w_->dataSize + w_->data->Length();
      size_t pad = static_cast<size_t>((d - at % static_cast<uint64_t>(d)) % static_cast<uint64_t>(d));
      if (Put(nullptr, pad, 0) < 0) return -1;
      if (w_->IsDump()) w_->Dump(" - - - - - - - - - - (Alignment %d)\n", d);
    }
    Clear();
    return 0;
  }

  int Label(int n, size_t align) {
    std::string name;
    if (!TakeStrings(n, name)) return -1;
    if (Writes() && n > 0) {
      int64_t pos = Put(nullptr, 0, align);
      if (pos < 0) return -1;
      w_->labels.push_back({w_->DataOffset(static_cast<size_t>(pos)), name});
      if (w_->IsDump())
        w_->Dump("Top of data \"%s\" (pointer=%08x)\n", name.c_str(), w_->FileOffset(static_cast<size_t>(pos)));
    }
    Clear();
    return 0;
  }

  int Pointer(int n) {
    std::string name;
    if (!TakeStrings(n, name)) return -1;
    if (Writes()) {
      int64_t pos = Put(nullptr, 4, 4);
      if (pos < 0) return -1;
      uint32_t at = w_->FileOffset(static_cast<size_t>(pos));
      if (n > 0) {
        w_->refs.push_back({static_cast<uint32_t>(pos), name});
        w_->AddRelocation(static_cast<size_t>(pos));
        if (w_->IsDump()) w_->Dump("%08x : Pointer to Data \"%s\"\n", at, name.c_str());
      } else if (w_->IsDump()) {
        w_->Dump("%08x : %08x (NULL Pointer) \n", at, 0u);
      }
    }
    Clear();
    return 0;
  }

  KXWriter* w_;
  const KXWArgs& args_;
  size_t next_ = 0;
  bool skip_ = false, big_ = false, little_ = false, colour_ = false;
};

bool BinaryArgumentsMatch(const char* format, const KXWArgs& args) {
  return BinaryRun(nullptr, args).Run(format) >= 0;
}

int PrintChain(KXWriter* chain, const char* binaryFormat, const char* textFormat, const KXWArgs& args) {
  if (!chain) return -1;
  try {
    if (binaryFormat && !BinaryArgumentsMatch(binaryFormat, args)) return -1;
    // The text is only formatted for a chain that prints it.
    bool printsText = false;
    for (KXWriter* w = chain; w && !printsText; w = w->next.get()) printsText = w->IsText();
    // One buffer for every call: most lines would otherwise cost an allocation.
    thread_local std::string text;
    text.clear();
    if (textFormat) {
      if (printsText ? kxwFormatText(textFormat, args, text) < 0 : !kxwCheckTextArgs(textFormat, args)) return -1;
    }
    int total = 0;
    for (KXWriter* w = chain; w; w = w->next.get()) {
      if (w->IsText()) {
        if (!textFormat) continue;
        w->Write(text.data(), text.size());
        total += static_cast<int>(text.size());
      } else if (binaryFormat) {
        int n;
        try {
          n = BinaryRun(w, args).Run(binaryFormat);
        } catch (const std::bad_alloc&) {
          n = -1;
        }
        total += n;
      }
    }
    return total;
  } catch (const std::bad_alloc&) {
    return -1;
  }
}

KXWriter* NewWriter(KXWStream* stream, uint32_t mode, uint32_t infoChunkId, std::string_view fileName) {
  if (!stream || (mode & KXW_MODE_COMPRESSED_RELOC)) return nullptr;
  try {
    auto w = std::make_unique<KXWriter>();
    w->stream = stream;
    w->start = stream->Tell();
    w->mode = mode;
    w->infoId = infoChunkId;
    w->fileName = std::string(fileName);
    if (!w->IsText()) {
      w->relocs = KXWPagedBuffer::Create(kRelocPageSize);
      if (!w->relocs) return nullptr;
      w->WriteInfoChunk();
    }
    return w.release();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

KXWriter* kxwCreateHandle(KXWStream* stream, uint32_t mode, uint32_t infoChunkId, std::string_view fileName) {
  return NewWriter(stream, mode, infoChunkId, fileName);
}

KXWriter* kxwAddHandle(KXWriter* chain, KXWStream* stream, uint32_t mode, uint32_t infoChunkId,
                       std::string_view fileName) {
  if (!chain) return nullptr;
  KXWriter* w = NewWriter(stream, mode, infoChunkId, fileName);
  if (!w) return nullptr;
  KXWriter* tail = chain;
  while (tail->next) tail = tail->next.get();
  tail->next.reset(w);
  return chain;
}

int kxwSetChunkAlign(KXWriter* chain, uint32_t bytes) {
  // Powers of two from 4 up keep every record's own 4-byte alignment.
  if (!chain || bytes < 4 || (bytes & (bytes - 1)) != 0) return -1;
  KXWriter* tail = chain;
  while (tail->next) tail = tail->next.get();
  tail->chunkAlign = bytes;
  return 0;
}

int kxwBeginChunk(KXWriter* chain, uint32_t chunkId, int sizeByteOrder, uint32_t chunkVersion) {
  for (KXWriter* w = chain; w; w = w->next.get()) {
    if (w->IsText()) continue;
    try {
      if (w->data) w->EndChunk();
      w->data = KXWPagedBuffer::Create(kDataPageSize);
    } catch (const std::bad_alloc&) {
      w->data.reset();
    }
    if (!w->data) continue;
    w->labels.clear();
    w->refs.clear();
    w->strings.clear();
    w->chunkId = chunkId;
    w->chunkVersion = chunkVersion;
    w->sizeOrder = sizeByteOrder;
    w->mainOffset = -1;
    if (w->IsDump()) w->DumpChunkStart(chunkId);
  }
  return 0;
}

int kxwEndChunk(KXWriter* chain) {
  for (KXWriter* w = chain; w; w = w->next.get()) {
    if (w->IsText() || !w->data) continue;
    try {
      w->EndChunk();
    } catch (const std::bad_alloc&) {
      w->data.reset();
    }
  }
  return 0;
}

void kxwDeleteHandle(KXWriter* chain) {
  for (KXWriter* w = chain; w; w = w->next.get()) {
    try {
      w->Close();
    } catch (const std::bad_alloc&) {
    }
  }
  delete chain;
}

int kxwPrint(KXWriter* chain, const char* binaryFormat, const char* textFormat, KXWArgs args) {
  return PrintChain(chain, binaryFormat, textFormat, args);
}

int kxwPrintBinary(KXWriter* chain, const char* binaryFormat, KXWArgs args) {
  return PrintChain(chain, binaryFormat, nullptr, args);
}

int kxwPrintText(KXWriter* chain, const char* textFormat, KXWArgs args) {
  return PrintChain(chain, nullptr, textFormat, args);
}
