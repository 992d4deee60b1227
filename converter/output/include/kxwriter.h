// kxWriteUtil: the multi-writer output library of the converter.
//
// A writer chain sends every call to all of its writers: binary writers build
// chunked runtime data files with relocation lists, dump writers describe the
// same bytes as annotated text, and text writers print C source. Record
// writers emit each record once, with a binary format of one-letter codes and
// a printf text format over one typed argument list.
//
// Writers write to a KXWStream. KXWOutputFile collects a file in memory and
// replaces its target only on Commit(), so a failed output leaves no file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <concepts>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// ---------------------------------------------------------------------------
// Streams

// Where a writer's bytes go. Seekable because the info chunk is rewritten at
// close. Write may throw std::bad_alloc; the writer calls catch it.
class KXWStream {
 public:
  virtual ~KXWStream() = default;
  virtual void Write(const void* data, size_t size) = 0;
  virtual uint64_t Tell() const = 0;
  // Positions past the end are clamped to the end.
  virtual void Seek(uint64_t position) = 0;
  virtual void SeekEnd() = 0;
};

class KXWPagedBuffer;

// A seekable byte stream in memory, kept in pages so growth never moves data.
class KXWMemoryStream : public KXWStream {
 public:
  KXWMemoryStream();
  ~KXWMemoryStream() override;
  KXWMemoryStream(const KXWMemoryStream&) = delete;
  KXWMemoryStream& operator=(const KXWMemoryStream&) = delete;

  void Write(const void* data, size_t size) override;
  uint64_t Tell() const override { return position_; }
  void Seek(uint64_t position) override;
  void SeekEnd() override;

  uint64_t Length() const;
  std::vector<uint8_t> Bytes() const;

 protected:
  std::unique_ptr<KXWPagedBuffer> pages_;
  uint64_t position_ = 0;
};

// An output file that appears under its path only when Commit() succeeds.
// Destroying it without a commit drops the data.
class KXWOutputFile : public KXWMemoryStream {
 public:
  explicit KXWOutputFile(std::string path);
  ~KXWOutputFile() override;

  const std::string& Path() const { return path_; }
  // Writes a temporary file next to the target and renames it over the
  // target. False with `error` set when that fails; the target is untouched.
  bool Commit(std::string* error = nullptr);
  bool Committed() const { return committed_; }

 private:
  std::string path_;
  bool committed_ = false;
};

// ---------------------------------------------------------------------------
// Typed print arguments

// One argument of a print call. Formats are checked against the kinds: an
// integer code or conversion needs Int or Unsigned, a float one Double, a
// string one String. A null `const char*` is Invalid and matches nothing.
class KXWArg {
 public:
  enum class Kind : uint8_t { Int, Unsigned, Double, String, Invalid };

  template <std::integral T>
  KXWArg(T v) {  // NOLINT(google-explicit-constructor)
    if constexpr (std::is_signed_v<T>) {
      kind_ = Kind::Int;
      int_ = static_cast<int64_t>(v);
    } else {
      kind_ = Kind::Unsigned;
      uint_ = static_cast<uint64_t>(v);
    }
  }
  template <class T>
    requires std::is_enum_v<T>
  KXWArg(T v) : KXWArg(static_cast<std::underlying_type_t<T>>(v)) {}  // NOLINT
  KXWArg(double v) : kind_(Kind::Double), double_(v) {}  // NOLINT
  KXWArg(float v) : kind_(Kind::Double), double_(v) {}   // NOLINT
  KXWArg(const char* s)                                  // NOLINT
      : kind_(s ? Kind::String : Kind::Invalid), string_(s ? std::string_view(s) : std::string_view()) {}
  KXWArg(std::string_view s) : kind_(Kind::String), string_(s) {}         // NOLINT
  KXWArg(const std::string& s) : kind_(Kind::String), string_(s) {}       // NOLINT
  // A temporary string would be gone before a stored argument is read.
  KXWArg(std::string&&) = delete;

  Kind kind() const { return kind_; }
  bool IsInteger() const { return kind_ == Kind::Int || kind_ == Kind::Unsigned; }
  // The integer as the signed 64-bit value it stands for.
  int64_t AsInt() const { return kind_ == Kind::Int ? int_ : static_cast<int64_t>(uint_); }
  double AsDouble() const { return double_; }
  std::string_view AsString() const { return string_; }

 private:
  Kind kind_;
  union {
    int64_t int_;
    uint64_t uint_;
    double double_ = 0;
  };
  std::string_view string_;
};

// The argument list of one print call: a braced list of values or a span.
// Arguments are borrowed; they must outlive the call.
class KXWArgs {
 public:
  KXWArgs() = default;
  KXWArgs(std::initializer_list<KXWArg> args) : args_(args.begin(), args.size()) {}
  KXWArgs(std::span<const KXWArg> args) : args_(args) {}  // NOLINT
  KXWArgs(const std::vector<KXWArg>& args) : args_(args) {}  // NOLINT

  size_t size() const { return args_.size(); }
  const KXWArg& operator[](size_t i) const { return args_[i]; }

 private:
  std::span<const KXWArg> args_;
};

// ---------------------------------------------------------------------------
// Writer chains

// Writer modes, given per writer when it joins a chain.
inline constexpr uint32_t KXW_MODE_BINARY = 0x0;
inline constexpr uint32_t KXW_MODE_TEXT = 0x1;
// Compressed relocation lists (KOF1). Nothing selects it; creation refuses it.
inline constexpr uint32_t KXW_MODE_COMPRESSED_RELOC = 0x400;
inline constexpr uint32_t KXW_MODE_BIG_ENDIAN = 0x4000;
inline constexpr uint32_t KXW_MODE_DUMP = 0x8000;

// Writer kinds (file types of the output files).
inline constexpr int KXW_KIND_BINARY = 0;
inline constexpr int KXW_KIND_TEXT = 1;
inline constexpr int KXW_KIND_DUMP = 2;

// Chunk size byte orders for kxwBeginChunk.
inline constexpr int KXW_SIZE_LITTLE_ENDIAN = 0;
inline constexpr int KXW_SIZE_BIG_ENDIAN = 1;

// A chunk id holds its four characters most significant byte first.
constexpr uint32_t kxwChunkId(const char (&s)[5]) {
  return static_cast<uint32_t>(static_cast<uint8_t>(s[0])) << 24 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[1])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[2])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[3]));
}
inline constexpr uint32_t KXW_CHUNKID_KZIF = kxwChunkId("KZIF");
inline constexpr uint32_t KXW_CHUNKID_KOF0 = kxwChunkId("KOF0");
inline constexpr uint32_t KXW_CHUNKID_KFN0 = kxwChunkId("KFN0");
inline constexpr uint32_t KXW_CHUNKID_KEND = kxwChunkId("KEND");

// The identification text of the library.
const char* kxwGetVersionText();

struct KXWriter;

// Starts a chain with one writer on `stream` (the caller keeps the stream
// alive until kxwDeleteHandle and commits or drops it afterwards). Binary and
// dump writers write the placeholder info chunk at once. Null for a null
// stream, an unsupported mode or no memory.
KXWriter* kxwCreateHandle(KXWStream* stream, uint32_t mode, uint32_t infoChunkId,
                          std::string_view fileName);
// Appends a writer at the tail; null on failure, the chain unchanged.
KXWriter* kxwAddHandle(KXWriter* chain, KXWStream* stream, uint32_t mode, uint32_t infoChunkId,
                       std::string_view fileName);
// Pads the data and relocation chunks of the chain's newest writer to
// `bytes` (16 unless set). -1 for a null chain or a size that is not a power
// of two of at least 4.
int kxwSetChunkAlign(KXWriter* chain, uint32_t bytes);
// Opens a chunk on every binary and dump writer; text writers ignore it.
int kxwBeginChunk(KXWriter* chain, uint32_t chunkId, int sizeByteOrder, uint32_t chunkVersion);
// Resolves strings and labels, pads and writes the open chunk.
int kxwEndChunk(KXWriter* chain);
// Finishes every writer (KOF0, info chunk, KFN0, KEND) and frees the chain.
// A null chain is ignored.
void kxwDeleteHandle(KXWriter* chain);

// Binary format codes:
//   prefixes  '!' skip  'B' big-endian  'L' little-endian  'F' float colour
//   items     'i' int32  's' int16  'c' int8  'f' float  '8' ARGB8888
//             'g' string pointer  'S' main record
//             'T'n / 't'n label of n joined strings (aligned / unaligned)
//             'P'n pointer to such a label ('P0' null)  'a'n / 'A'nn alignment
// Result: bytes appended by the binary writers plus characters printed by the
// text writers; a writer that failed adds -1. When the arguments do not match
// either format (missing, wrong kind, unsupported conversion) nothing is
// written anywhere and the result is -1.
int kxwPrint(KXWriter* chain, const char* binaryFormat, const char* textFormat, KXWArgs args = {});
int kxwPrintBinary(KXWriter* chain, const char* binaryFormat, KXWArgs args = {});
int kxwPrintText(KXWriter* chain, const char* textFormat, KXWArgs args = {});

// ---------------------------------------------------------------------------
// Chunk ids, extensions and output file names

// Chunk id "K" + platform letter + the kind's two letters for one data kind
// bit; 0 for any other value. The letter is taken in upper case.
uint32_t kxwDataChunkId(char platformLetter, uint32_t dataKindBit);
// The information chunk id "K" + platform letter + "IF".
uint32_t kxwInfoChunkId(char platformLetter);
// Data chunk id of the DirectX Generation 2.0 letter Z.
uint32_t kxcGetChunkId(uint32_t dataKindBit);
// Three-letter extension for data kind bits and writer kind: the platform
// letter in lower case, 'k' binary or 't' text, the kind's letter; "" when
// the kind has none.
std::string zqcGetOutputFileExtension(uint32_t dataKind, int writerKind, char platformLetter = 'z');
// outputDir + "/" (when it does not end with a separator) + base + "." +
// extension. The dump gets ".dump" after that so it never meets the C
// source file. "" when the data kind has no extension.
std::string zqcMakeOutputFileName(std::string_view outputDir, std::string_view baseName,
                                  uint32_t dataKind, int writerKind, char platformLetter = 'z');

// ---------------------------------------------------------------------------
// Motion key structures

// Name of the key structure of a sub-motion, "" when there is none.
std::string zqcGetMotionKeyStructName(uint32_t motionType, uint32_t subMotionType,
                                      uint32_t interpolationType);
// Its size in bytes, 0 when there is none.
uint32_t zqcGetMotionKeySize(uint32_t motionType, uint32_t subMotionType,
                             uint32_t interpolationType);

