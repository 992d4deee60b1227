#include <platform/atomic_file.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <utility>

#include <platform/file_batch.h>
#include <platform/path.h>
#include <platform/read_open.h>

namespace kxplat {
namespace {

std::string ErrText(const std::string& what, const std::string& path, int err) {
  return what + " '" + path + "': " + std::strerror(err);
}

std::atomic<unsigned> g_tempCounter{0};

bool NotReplaceable(std::string* error, const char* what, const std::string& path, int err) {
  if (error) *error = ErrText(what, path, err);
  return false;
}

}  // namespace

bool CanReplaceFile(const std::string& targetPath, std::string* error) {
  if (targetPath.empty() || BaseName(targetPath).empty()) {
    if (error) *error = "not a file path: '" + targetPath + "'";
    return false;
  }
  std::string dir = DirName(targetPath);
  if (dir.empty()) dir.push_back('.');
  struct stat st;
  if (::stat(dir.c_str(), &st) != 0) return NotReplaceable(error, "cannot write to the folder of", targetPath, errno);
  if (!S_ISDIR(st.st_mode)) return NotReplaceable(error, "cannot write to the folder of", targetPath, ENOTDIR);
  // access() weighs owner, groups, ACLs and read-only mounts as open() would.
  if (::access(dir.c_str(), W_OK | X_OK) != 0)
    return NotReplaceable(error, "cannot write to the folder of", targetPath, errno);
  if (::stat(targetPath.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;  // a new file
    return NotReplaceable(error, "cannot open", targetPath, errno);
  }
  if (S_ISDIR(st.st_mode)) return NotReplaceable(error, "cannot open", targetPath, EISDIR);
  if (::access(targetPath.c_str(), W_OK) != 0) return NotReplaceable(error, "cannot write", targetPath, errno);
  return true;
}

AtomicFileWriter::AtomicFileWriter(const std::string& targetPath) { Open(targetPath); }

AtomicFileWriter::~AtomicFileWriter() { Abort(); }

AtomicFileWriter::AtomicFileWriter(AtomicFileWriter&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)),
      target_(std::move(other.target_)),
      temp_(std::exchange(other.temp_, std::string())),
      error_(std::move(other.error_)) {}

AtomicFileWriter& AtomicFileWriter::operator=(AtomicFileWriter&& other) noexcept {
  if (this != &other) {
    Abort();
    file_ = std::exchange(other.file_, nullptr);
    target_ = std::move(other.target_);
    temp_ = std::exchange(other.temp_, std::string());
    error_ = std::move(other.error_);
  }
  return *this;
}

bool AtomicFileWriter::Open(const std::string& targetPath) {
  Abort();
  error_.clear();
  target_ = targetPath;
  if (!CanReplaceFile(targetPath, &error_)) return false;
  std::string dir = DirName(targetPath);
  std::string base = BaseName(targetPath);
  // Keep the temporary name within NAME_MAX even for long targets.
  if (base.size() > 200) base.resize(200);

  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    std::string name = "." + base + "." + std::to_string(::getpid()) + "." +
                       std::to_string(g_tempCounter.fetch_add(1)) + ".tmp";
    temp_ = JoinPath(dir, name);
    // 0666 so the umask applies as for any newly created file.
    fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    int err = errno;
    error_ = ErrText("cannot create temporary file for", targetPath, err);
    temp_.clear();
    return false;
  }
  file_ = ::fdopen(fd, "wb");
  if (!file_) {
    int err = errno;
    ::close(fd);
    ::unlink(temp_.c_str());
    temp_.clear();
    error_ = ErrText("cannot open", targetPath, err);
    return false;
  }
  return true;
}

void AtomicFileWriter::Fail(const std::string& what, int err) {
  error_ = ErrText(what, target_, err);
  Abort();
}

bool AtomicFileWriter::Write(const void* data, size_t size) {
  if (!file_) {
    if (error_.empty()) error_ = "write to a file that is not open";
    return false;
  }
  if (size == 0) return true;
  if (std::fwrite(data, 1, size, file_) != size) {
    Fail("cannot write", errno);
    return false;
  }
  return true;
}

bool AtomicFileWriter::Commit() {
  if (!file_) {
    if (error_.empty()) error_ = "commit of a file that is not open";
    return false;
  }
  if (std::fflush(file_) != 0) {
    Fail("cannot write", errno);
    return false;
  }
  int fd = ::fileno(file_);
  if (::fsync(fd) != 0) {
    Fail("cannot flush", errno);
    return false;
  }
  struct stat st;
  if (::stat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode))
    ::fchmod(fd, st.st_mode & 07777);
  FILE* f = std::exchange(file_, nullptr);
  if (std::fclose(f) != 0) {
    Fail("cannot close", errno);
    return false;
  }
  if (FileBatch* batch = FileBatch::Current()) {
    batch->Hold(temp_, target_);
    temp_.clear();
    return true;
  }
  if (::rename(temp_.c_str(), target_.c_str()) != 0) {
    Fail("cannot replace", errno);
    return false;
  }
  temp_.clear();
  return true;
}

void AtomicFileWriter::Abort() {
  if (file_) std::fclose(std::exchange(file_, nullptr));
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

bool WriteFileAtomic(const std::string& path, const void* data, size_t size, std::string* error) {
  AtomicFileWriter w(path);
  bool ok = w.IsOpen() && w.Write(data, size) && w.Commit();
  if (!ok && error) *error = w.Error();
  return ok;
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path, std::string* error) {
  auto fail = [&](const char* what, int err) -> std::optional<std::vector<uint8_t>> {
    if (error) *error = ErrText(what, path, err);
    return std::nullopt;
  };
  int fd = OpenRegularFile(path);
  if (fd < 0) return fail("cannot open", errno);
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    int err = errno;
    ::close(fd);
    return fail("cannot stat", err);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail("cannot read", S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
  }
  std::vector<uint8_t> data;
  data.reserve(static_cast<size_t>(st.st_size));
  uint8_t buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      return fail("cannot read", err);
    }
    if (n == 0) break;
    data.insert(data.end(), buf, buf + n);
  }
  ::close(fd);
  return data;
}

}  // namespace kxplat

