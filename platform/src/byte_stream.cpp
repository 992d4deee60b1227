#include <platform/byte_stream.h>
#include <platform/read_open.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace kxplat {

bool ByteReader::Take(size_t n) {
  if (failed_ || n > size_ - pos_) {
    failed_ = true;
    return false;
  }
  pos_ += n;
  return true;
}

bool ByteReader::ReadBytes(void* dst, size_t n) {
  size_t at = pos_;
  if (!Take(n)) return false;
  if (n) std::memcpy(dst, data_ + at, n);
  return true;
}

bool ByteReader::Bytes(size_t n, std::span<const uint8_t>& out) {
  size_t at = pos_;
  if (!Take(n)) {
    out = {};
    return false;
  }
  out = std::span<const uint8_t>(data_ + at, n);
  return true;
}

bool ByteReader::Skip(size_t n) { return Take(n); }

bool ByteReader::Seek(size_t pos) {
  if (failed_ || pos > size_) {
    failed_ = true;
    return false;
  }
  pos_ = pos;
  return true;
}

void ByteWriter::WriteBytes(const void* data, size_t n) {
  if (n == 0) return;
  const uint8_t* p = static_cast<const uint8_t*>(data);
  buf_.insert(buf_.end(), p, p + n);
}

bool ByteWriter::PatchU32LE(size_t offset, uint32_t v) {
  if (offset > buf_.size() || buf_.size() - offset < 4) return false;
  StoreUInt<Endian::Little>(buf_.data() + offset, v);
  return true;
}

bool ByteWriter::PatchU32BE(size_t offset, uint32_t v) {
  if (offset > buf_.size() || buf_.size() - offset < 4) return false;
  StoreUInt<Endian::Big>(buf_.data() + offset, v);
  return true;
}

FileReader::~FileReader() { Close(); }

FileReader::FileReader(FileReader&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)),
      path_(std::move(other.path_)),
      size_(other.size_),
      pos_(other.pos_),
      failed_(other.failed_),
      error_(std::move(other.error_)) {}

FileReader& FileReader::operator=(FileReader&& other) noexcept {
  if (this != &other) {
    Close();
    file_ = std::exchange(other.file_, nullptr);
    path_ = std::move(other.path_);
    size_ = other.size_;
    pos_ = other.pos_;
    failed_ = other.failed_;
    error_ = std::move(other.error_);
  }
  return *this;
}

bool FileReader::Open(const std::string& path) {
  Close();
  path_ = path;
  size_ = pos_ = 0;
  failed_ = false;
  error_.clear();
  file_ = OpenRegularFileStream(path);
  if (!file_) return Fail(std::string("cannot open: ") + std::strerror(errno));
  struct stat st;
  if (::fstat(::fileno(file_), &st) != 0 || !S_ISREG(st.st_mode)) {
    std::string why = S_ISDIR(st.st_mode) ? "is a folder" : "not a regular file";
    Close();
    return Fail(why);
  }
  size_ = static_cast<uint64_t>(st.st_size);
  return true;
}

void FileReader::Close() {
  if (file_) std::fclose(std::exchange(file_, nullptr));
}

bool FileReader::Fail(const std::string& what) {
  if (!failed_) error_ = "'" + path_ + "': " + what;
  failed_ = true;
  return false;
}

size_t FileReader::Remaining() const {
  return failed_ || !file_ ? 0 : static_cast<size_t>(size_ - pos_);
}

bool FileReader::ReadBytes(void* dst, size_t n) {
  if (failed_) return false;
  if (!file_) return Fail("file is not open");
  if (n > size_ - pos_) return Fail("unexpected end of file");
  if (n && std::fread(dst, 1, n, file_) != n)
    return Fail(std::ferror(file_) ? std::string("cannot read: ") + std::strerror(errno)
                                   : std::string("file shrank while reading"));
  pos_ += n;
  return true;
}

bool FileReader::Skip(size_t n) {
  if (failed_) return false;
  if (!file_) return Fail("file is not open");
  if (n > size_ - pos_) return Fail("unexpected end of file");
  return Seek(pos_ + n);
}

bool FileReader::Seek(uint64_t pos) {
  if (failed_) return false;
  if (!file_) return Fail("file is not open");
  if (pos > size_) return Fail("seek past end of file");
  if (::fseeko(file_, static_cast<off_t>(pos), SEEK_SET) != 0)
    return Fail(std::string("cannot seek: ") + std::strerror(errno));
  pos_ = pos;
  return true;
}

bool FileWriter::Open(const std::string& path) {
  pos_ = 0;
  failed_ = !out_.Open(path);
  return !failed_;
}

void FileWriter::WriteBytes(const void* data, size_t n) {
  if (failed_) return;
  if (!out_.Write(data, n)) failed_ = true;
  pos_ += n;
}

bool FileWriter::Commit() {
  if (failed_) {
    out_.Abort();
    return false;
  }
  failed_ = !out_.Commit();
  return !failed_;
}

}  // namespace kxplat
