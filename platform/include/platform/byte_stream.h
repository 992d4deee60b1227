// Field-by-field readers and writers with explicit width and byte order.
//
// Readers check what remains before every read. A read that does not fit
// fails, zeroes its output and sets a sticky failure flag: every later read
// fails too, so a run of reads can be checked once at the end.
// Writers never fail part-way silently either: FileWriter keeps a sticky
// failure flag that Commit() reports.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include <platform/atomic_file.h>
#include <platform/endian.h>

namespace kxplat {

// Typed reads over Derived::ReadBytes(void*, size_t), Derived::Remaining()
// and Derived::SetFailed().
template <class Derived>
class ReaderOps {
 public:
  bool ReadU8(uint8_t& v) { return Get<Endian::Little>(v); }
  bool ReadI8(int8_t& v) { return GetSigned<Endian::Little, uint8_t>(v); }
  bool ReadU16LE(uint16_t& v) { return Get<Endian::Little>(v); }
  bool ReadU16BE(uint16_t& v) { return Get<Endian::Big>(v); }
  bool ReadU32LE(uint32_t& v) { return Get<Endian::Little>(v); }
  bool ReadU32BE(uint32_t& v) { return Get<Endian::Big>(v); }
  bool ReadU64LE(uint64_t& v) { return Get<Endian::Little>(v); }
  bool ReadU64BE(uint64_t& v) { return Get<Endian::Big>(v); }
  bool ReadI16LE(int16_t& v) { return GetSigned<Endian::Little, uint16_t>(v); }
  bool ReadI16BE(int16_t& v) { return GetSigned<Endian::Big, uint16_t>(v); }
  bool ReadI32LE(int32_t& v) { return GetSigned<Endian::Little, uint32_t>(v); }
  bool ReadI32BE(int32_t& v) { return GetSigned<Endian::Big, uint32_t>(v); }
  bool ReadF32LE(float& v) { return GetFloat<Endian::Little, uint32_t>(v); }
  bool ReadF32BE(float& v) { return GetFloat<Endian::Big, uint32_t>(v); }
  bool ReadF64LE(double& v) { return GetFloat<Endian::Little, uint64_t>(v); }
  bool ReadF64BE(double& v) { return GetFloat<Endian::Big, uint64_t>(v); }

  // True when `count` elements of `elemSize` bytes fit in what remains. Use it
  // on counts read from input before allocating for them.
  bool CanRead(uint64_t count, size_t elemSize = 1) const {
    size_t rem = self().Remaining();
    if (elemSize == 0) return true;
    return count <= rem / elemSize;
  }

  // Reads a block of `size` bytes; refuses (without allocating) when the
  // input is shorter.
  bool ReadBlock(uint64_t size, std::vector<uint8_t>& out) {
    out.clear();
    if (!CanRead(size)) {
      self().SetFailed();
      return false;
    }
    out.resize(static_cast<size_t>(size));
    if (!self().ReadBytes(out.data(), out.size())) {
      out.clear();
      return false;
    }
    return true;
  }

 private:
  Derived& self() { return static_cast<Derived&>(*this); }
  const Derived& self() const { return static_cast<const Derived&>(*this); }

  template <Endian E, class T>
  bool Get(T& v) {
    uint8_t b[sizeof(T)];
    if (!self().ReadBytes(b, sizeof b)) {
      v = 0;
      return false;
    }
    v = LoadUInt<E, T>(b);
    return true;
  }
  template <Endian E, class U, class S>
  bool GetSigned(S& v) {
    U u;
    bool ok = Get<E>(u);
    v = static_cast<S>(u);
    return ok;
  }
  template <Endian E, class U, class F>
  bool GetFloat(F& v) {
    U u;
    bool ok = Get<E>(u);
    v = std::bit_cast<F>(u);
    return ok;
  }
};

// Typed writes over Derived::WriteBytes(const void*, size_t).
template <class Derived>
class WriterOps {
 public:
  void WriteU8(uint8_t v) { Put<Endian::Little>(v); }
  void WriteI8(int8_t v) { Put<Endian::Little>(static_cast<uint8_t>(v)); }
  void WriteU16LE(uint16_t v) { Put<Endian::Little>(v); }
  void WriteU16BE(uint16_t v) { Put<Endian::Big>(v); }
  void WriteU32LE(uint32_t v) { Put<Endian::Little>(v); }
  void WriteU32BE(uint32_t v) { Put<Endian::Big>(v); }
  void WriteU64LE(uint64_t v) { Put<Endian::Little>(v); }
  void WriteU64BE(uint64_t v) { Put<Endian::Big>(v); }
  void WriteI16LE(int16_t v) { Put<Endian::Little>(static_cast<uint16_t>(v)); }
  void WriteI16BE(int16_t v) { Put<Endian::Big>(static_cast<uint16_t>(v)); }
  void WriteI32LE(int32_t v) { Put<Endian::Little>(static_cast<uint32_t>(v)); }
  void WriteI32BE(int32_t v) { Put<Endian::Big>(static_cast<uint32_t>(v)); }
  void WriteF32LE(float v) { Put<Endian::Little>(std::bit_cast<uint32_t>(v)); }
  void WriteF32BE(float v) { Put<Endian::Big>(std::bit_cast<uint32_t>(v)); }
  void WriteF64LE(double v) { Put<Endian::Little>(std::bit_cast<uint64_t>(v)); }
  void WriteF64BE(double v) { Put<Endian::Big>(std::bit_cast<uint64_t>(v)); }

 private:
  template <Endian E, class T>
  void Put(T v) {
    uint8_t b[sizeof(T)];
    StoreUInt<E, T>(b, v);
    static_cast<Derived&>(*this).WriteBytes(b, sizeof b);
  }
};

// Reads from memory the caller keeps alive.
class ByteReader : public ReaderOps<ByteReader> {
 public:
  ByteReader() = default;
  ByteReader(const void* data, size_t size)
      : data_(static_cast<const uint8_t*>(data)), size_(data ? size : 0) {}
  explicit ByteReader(std::span<const uint8_t> bytes) : ByteReader(bytes.data(), bytes.size()) {}

  // Copies `n` bytes to `dst`.
  bool ReadBytes(void* dst, size_t n);
  // A view of the next `n` bytes, valid as long as the underlying memory.
  bool Bytes(size_t n, std::span<const uint8_t>& out);
  bool Skip(size_t n);
  // Moves to an absolute position; the end itself is a valid position.
  bool Seek(size_t pos);

  size_t Tell() const { return pos_; }
  size_t Size() const { return size_; }
  size_t Remaining() const { return failed_ ? 0 : size_ - pos_; }
  bool Failed() const { return failed_; }

 private:
  friend class ReaderOps<ByteReader>;
  bool Take(size_t n);
  void SetFailed() { failed_ = true; }

  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  size_t pos_ = 0;
  bool failed_ = false;
};

// Builds a byte image in memory; sizes and offsets can be patched later.
class ByteWriter : public WriterOps<ByteWriter> {
 public:
  void WriteBytes(const void* data, size_t n);

  // Overwrite 4 bytes already written; false (nothing changed) when they
  // would reach past the end.
  bool PatchU32LE(size_t offset, uint32_t v);
  bool PatchU32BE(size_t offset, uint32_t v);

  size_t Tell() const { return buf_.size(); }
  size_t Size() const { return buf_.size(); }
  const std::vector<uint8_t>& Data() const { return buf_; }
  std::vector<uint8_t> Take() { return std::move(buf_); }

 private:
  std::vector<uint8_t> buf_;
};

// Reads a file. The size is taken when the file is opened and bounds every
// read, so counts from the file can be checked with CanRead().
class FileReader : public ReaderOps<FileReader> {
 public:
  FileReader() = default;
  ~FileReader();
  FileReader(FileReader&& other) noexcept;
  FileReader& operator=(FileReader&& other) noexcept;
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }

  bool ReadBytes(void* dst, size_t n);
  bool Skip(size_t n);
  bool Seek(uint64_t pos);

  uint64_t Tell() const { return pos_; }
  uint64_t Size() const { return size_; }
  size_t Remaining() const;
  bool Failed() const { return failed_; }
  const std::string& Error() const { return error_; }

 private:
  friend class ReaderOps<FileReader>;
  bool Fail(const std::string& what);
  void SetFailed() { Fail("block is longer than the rest of the file"); }

  FILE* file_ = nullptr;
  std::string path_;
  uint64_t size_ = 0;
  uint64_t pos_ = 0;
  bool failed_ = false;
  std::string error_;
};

// Writes a file through AtomicFileWriter: the target appears only when
// Commit() succeeds after every write did.
class FileWriter : public WriterOps<FileWriter> {
 public:
  bool Open(const std::string& path);
  void WriteBytes(const void* data, size_t n);
  bool Commit();
  void Abort() { out_.Abort(); }

  uint64_t Tell() const { return pos_; }
  bool Failed() const { return failed_; }
  const std::string& Error() const { return out_.Error(); }

 private:
  AtomicFileWriter out_;
  uint64_t pos_ = 0;
  bool failed_ = false;
};

}  // namespace kxplat
