// The framework object, its module tables and the helpers its parts share.
#pragma once

#include <quillet.h>

#include <cstring>

#include <platform/module.h>

// Declares the framework object that gathers image modules, finds one by data or by file
// extension, and offers decoding, encoding and conversion. Decoders and encoders have separate
// tables, whose entries record whether a module was added ready-made, started from a linked
// function or loaded from a library. The object also gives its parts memory, text output, byte
// order and the file and pixel services. Init has to come first, because the tables and services
// begin as null pointers.
struct QlModuleEntry {
  QlImageModule* module = nullptr;
  QlModuleStartFn start = nullptr;  // null for a module added ready-made
  // A loaded module's code lives in its library, so the library must stay open until the module
  // has been destroyed.
  kxplat::Module* library = nullptr;  // null for a linked module
  // Room for 259 bytes and the terminator.
  char fileName[260] = {};
};

class QlModuleTable {
 public:
  QlModuleTable(Quillet* framework, uint32_t capacity, int32_t kind);
  ~QlModuleTable();  // destroys the modules it made, then releases their libraries
  // A copy would hold the same entries, and both destructors would then release the same modules
  // and libraries.
  QlModuleTable(const QlModuleTable&) = delete;
  QlModuleTable& operator=(const QlModuleTable&) = delete;

  // A constructor returns no error code, so whoever makes a table asks here. A table with a
  // capacity but no entries is unusable, while a capacity of 0 needs none.
  bool Valid() const { return entries_ != nullptr || capacity_ == 0; }
  int AddModule(QlImageModule* module);
  int AddStatic(QlModuleStartFn start, QlImageModule** out);
  int LoadLibraryModule(const char* path, QlImageModule** out);
  QlImageModule* FindByExtension(const char* extension, uint32_t ops) const;
  QlImageModule* FindByData(const void* data, size_t size, uint32_t ops) const;
  // The test is against count_, not capacity_, so a slot not yet filled gives null as well.
  QlImageModule* Get(uint32_t index) const { return index < count_ ? entries_[index].module : nullptr; }
  uint32_t Count() const { return count_; }

 private:
  // Not owned by the table. The framework has to outlive it, since the destructor still has
  // modules to destroy.
  Quillet* framework_;
  uint32_t capacity_;
  uint32_t count_ = 0;
  int32_t kind_;
  QlModuleEntry* entries_ = nullptr;
};

// The class below holds only pointers to these two, so forward declarations are enough and their
// headers need not be included here.
class QlFileImpl;
class QlServiceImpl;

class QuilletImpl final : public Quillet {
 public:
  int Init(uint32_t capacity) override;
  void Release() override;
  const char* GetBuildKind() override;
  const char* GetVersion() override;
  const char* GetErrorText(int code) override;
  void* GetService(int index) override;
  int GetByteOrder() override { return byteOrder_; }
  uint16_t BigToHost16(uint16_t v) override;
  uint32_t BigToHost32(uint32_t v) override;
  uint16_t LittleToHost16(uint16_t v) override;
  uint32_t LittleToHost32(uint32_t v) override;
  // Swapping bytes undoes itself, so one function serves both directions: 0x1234 becomes 0x3412
  // and then 0x1234 again. On a host that already has the wanted order, both directions leave the
  // value alone.
  uint16_t HostToBig16(uint16_t v) override { return BigToHost16(v); }
  uint32_t HostToBig32(uint32_t v) override { return BigToHost32(v); }
  uint16_t HostToLittle16(uint16_t v) override { return LittleToHost16(v); }
  uint32_t HostToLittle32(uint32_t v) override { return LittleToHost32(v); }
  void SetMessageHandler(QlTextHandler handler, uintptr_t user) override;
  void SetReportHandler(QlTextHandler handler, uintptr_t user) override;
  int SetReportLevel(int level) override;
  int GetReportLevel() override { return reportLevel_; }
  void Message(const char* format, ...) override;
  void Report(const char* format, ...) override;
  void MessageAt(int level, const char* format, ...) override;
  void ReportAt(int level, const char* format, ...) override;
  // Alloc and Free belong together: memory from Alloc, such as the buffer ReadWhole fills, goes
  // back through Free and not through delete or the C library's free.
  void* Alloc(size_t size) override;
  void Free(void* p) override;
  int AddDecoder(QlImageModule* module) override;
  int LoadDecoderModule(const char* path, QlImageModule** out) override;
  int AddEncoder(QlImageModule* module) override;
  int LoadEncoderModule(const char* path, QlImageModule** out) override;
  int LoadModule(const char* path, QlImageModule** out, int kind) override;
  QlImageModule* GetDecoder(uint32_t index) override;
  QlImageModule* FindModuleByData(const void* data, size_t size, uint32_t ops) override;
  QlImageModule* FindModuleByExtension(const char* extension, uint32_t ops) override;
  // Decode, encode and convert results are separate types, and each goes back through the Free
  // call of its own type.
  QlDecodeResult* AllocDecodeResult(uint32_t imageCount, uint32_t paletteCount) override;
  QlEncodeResult* AllocEncodeResult() override;
  QlConvertResult* AllocConvertResult() override;
  int FreeConvertResult(QlConvertResult* result) override;
  int FreeEncodeResult(QlEncodeResult* result) override;
  int FreeDecodeResult(QlDecodeResult* result) override;
  int ReadImageInfoFile(const char* path, QlDecodeResult** out) override;
  int ReadImageInfo(const void* data, size_t size, QlDecodeResult** out) override;
  int OpenImage(const char* path, const char* secondPath, const QlDecodeOptions* options,
                QlDecodeResult** out) override;
  int DecodeImage(const void* data, size_t size, const void* data2, size_t size2, const QlDecodeOptions* options,
                  QlDecodeResult** out) override;
  int EncodeFile(QlImageModule* encoder, const char* path, QlEncodeParams* params, QlEncodeResult** out) override;
  int EncodeMemory(QlImageModule* encoder, QlEncodeParams* params, void* out) override;
  int ConvertFile(const char* source, const char* reserved, const char* destination,
                  const QlConvertOverrides* overrides, QlConvertResult** out) override;
  int FindTexType(QlImageModule* module, const char* name, const QlTexType** out) override;
  int FindPixelFormat(QlImageModule* module, const char* name, int texType, const QlPixelFormat** out) override;
  int AddStaticDecoder(QlModuleStartFn start, QlImageModule** out) override;
  int AddStaticEncoder(QlModuleStartFn start, QlImageModule** out) override;
  void LoadDecoderFolder(const char* folder) override;
  void LoadEncoderFolder(const char* folder) override;

  // Sets the decode defaults of an encoder from the first image of a set.
  int ChooseEncodeDefaults(QlImageModule* encoder, const QlImageSet* set, int32_t* texType, int32_t* pixelFormat,
                           int32_t* levelCount);

 private:
  // Being private, it keeps code outside the class from deleting a QuilletImpl or making one as a
  // local variable. The default body releases nothing, as the tables and services are raw
  // pointers; they have to be freed before it runs.
  ~QuilletImpl() = default;
  void LoadFolder(const char* folder, int kind);
  // Reads a whole file into a buffer from Alloc.
  int ReadWhole(const char* path, uint8_t** buffer, size_t* size);
  // Takes a va_list so that the variadic text methods can share it. The caller does va_start and
  // va_end, and reading the arguments a second time would need va_copy.
  void Emit(QlTextHandler handler, uintptr_t user, const char* format, va_list args);

  QlModuleTable* decoders_ = nullptr;
  QlModuleTable* encoders_ = nullptr;
  QlTextHandler messageHandler_ = nullptr;
  QlTextHandler reportHandler_ = nullptr;
  // Belongs to messageHandler_; the two are passed together to SetMessageHandler and must change
  // together.
  uintptr_t messageUser_ = 0;
  uintptr_t reportUser_ = 0;
  int32_t byteOrder_ = 1;
  int32_t reportLevel_ = 0;
  QlFileImpl* fileService_ = nullptr;
  QlServiceImpl* pixelService_ = nullptr;
};

namespace quillet {

// inline makes this one object for the whole program. A plain constant in a header would give each
// source file its own copy, with its own address.
inline constexpr const char kBuildKind[] = "mbcs release";
inline constexpr const char kVersion[] = "0.90.21";

// ASCII letters compared without case; a Shift_JIS pair is compared as it is.
int CompareNoCase(const char* a, const char* b);

// Copies at most size - 1 bytes and the terminator; the length written.
int CopyText(char* out, int size, const char* text, size_t length);

}  // namespace quillet
