/*
 * Replaces files as a whole: new content goes to a hidden temporary file in the target's folder
 * and takes the target's place once complete. AtomicFileWriter runs through Open(), Write() and
 * Commit(); Open() resolves and checks the target, and Commit() hands the closed file to the
 * current FileBatch, or to PutFileInPlace() when there is none. Failed writes and destruction go
 * through Abort(), which removes a temporary file still owned. Two shared states steer the checks:
 * the count of live LinksWrittenThrough objects decides whether a symbolic link is followed, and
 * the locked list of kept inputs names files a write must not replace.
 */
#include <platform/atomic_file.h>

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include <platform/file_batch.h>
#include <platform/path.h>
#include <platform/read_open.h>

#include "leftovers.h"
#include "live_files.h"

namespace kxplat {
namespace {

std::string ErrText(const std::string& what, const std::string& path, int err) {
  return what + " '" + path + "': " + std::strerror(err);
}

// A fresh number for each attempt keeps threads of this process from picking the same temporary
// name.
std::atomic<unsigned> g_tempCounter{0};
// A count, not a flag, so scopes may nest or overlap.
std::atomic<int> g_linksThrough{0};

bool NotReplaceable(std::string* error, const char* what, const std::string& path, int err) {
  if (error) *error = ErrText(what, path, err);
  return false;
}

// The file a write of `path` changes: the one a link leads to, so the link
// stays a link. False for a link that leads nowhere.
bool WriteTarget(const std::string& path, std::string* target, std::string* error) {
  struct stat st;
  // Outside a LinksWrittenThrough scope the path is taken as it stands, link or not; so is a path
  // that lstat() cannot find, which may be a new file.
  if (g_linksThrough.load() == 0 || ::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
    *target = path;
    return true;
  }
  char real[PATH_MAX];
  if (::realpath(path.c_str(), real)) {
    *target = real;
    return true;
  }
  // Saved because readlink() may set errno, and the message is about realpath().
  const int err = errno;
  char to[PATH_MAX];
  const ssize_t n = ::readlink(path.c_str(), to, sizeof to - 1);
  // readlink() adds no terminator; the size passed above leaves room for it, and a failure's -1
  // ends the text at 0.
  to[n > 0 ? n : 0] = '\0';
  if (error) *error = "cannot write '" + path + "', a link to '" + to + "': " + std::strerror(err);
  return false;
}

struct KeptInput {
  dev_t dev;
  ino_t ino;
  std::string path;
  std::string what;
};
std::mutex g_keptLock;
std::vector<KeptInput> g_kept;

// By the file, not its name: a link or another spelling of the path reaches
// the same data.
bool KeptInputFile(const struct stat& st, const std::string& targetPath, std::string* error) {
  std::lock_guard<std::mutex> hold(g_keptLock);
  for (const KeptInput& k : g_kept)
    if (k.dev == st.st_dev && k.ino == st.st_ino) {
      if (error) *error = "cannot write '" + targetPath + "': it is the " + k.what + " '" + k.path + "' the run reads";
      return true;
    }
  return false;
}

bool CanReplaceResolved(const std::string& targetPath, std::string* error) {
  std::string dir = DirName(targetPath);
  // When the path has no folder part the current folder is meant, and stat() of an empty path
  // would fail.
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
  if (KeptInputFile(st, targetPath, error)) return false;
  // Replacing a file by rename needs rights on the folder alone, so a write-protected target is
  // refused here explicitly.
  if (::access(targetPath.c_str(), W_OK) != 0) return NotReplaceable(error, "cannot write", targetPath, errno);
  return true;
}

// CanReplaceFile(), giving the file a write changes (see WriteTarget).
bool CanReplaceTarget(const std::string& targetPath, std::string* target, std::string* error) {
  if (targetPath.empty() || BaseName(targetPath).empty()) {
    if (error) *error = "not a file path: '" + targetPath + "'";
    return false;
  }
  if (!WriteTarget(targetPath, target, error)) return false;
  if (CanReplaceResolved(*target, error)) return true;
  if (error && *target != targetPath) *error += " (the link '" + targetPath + "' leads there)";
  return false;
}

}  // namespace

void KeepInputFile(const std::string& path, const std::string& what) {
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  std::lock_guard<std::mutex> hold(g_keptLock);
  g_kept.push_back({st.st_dev, st.st_ino, path, what});
}

void ForgetInputFiles() {
  std::lock_guard<std::mutex> hold(g_keptLock);
  g_kept.clear();
}

bool IsKeptInput(const std::string& path, std::string* error) {
  {
    // Asked once a log line: no file to ask the file system about when
    // nothing is kept.
    std::lock_guard<std::mutex> hold(g_keptLock);
    // The lock ends with this block: KeptInputFile() takes the same mutex, which is not recursive,
    // so holding it further would deadlock.
    if (g_kept.empty()) return false;
  }
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && KeptInputFile(st, path, error);
}

LinksWrittenThrough::LinksWrittenThrough() { g_linksThrough.fetch_add(1); }

LinksWrittenThrough::~LinksWrittenThrough() { g_linksThrough.fetch_sub(1); }

bool CanReplaceFile(const std::string& targetPath, std::string* error) {
  std::string target;
  return CanReplaceTarget(targetPath, &target, error);
}

AtomicFileWriter::AtomicFileWriter(const std::string& targetPath) { Open(targetPath); }

AtomicFileWriter::~AtomicFileWriter() { Abort(); }

// The source is left without file, live entry or temporary name, so its destructor has no file to
// close or delete.
AtomicFileWriter::AtomicFileWriter(AtomicFileWriter&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)),
      live_(std::exchange(other.live_, nullptr)),
      throughLinks_(other.throughLinks_),
      target_(std::move(other.target_)),
      temp_(std::exchange(other.temp_, std::string())),
      error_(std::move(other.error_)) {}

AtomicFileWriter& AtomicFileWriter::operator=(AtomicFileWriter&& other) noexcept {
  if (this != &other) {
    // Drops this writer's own unfinished file first, or its temporary file would be left behind.
    Abort();
    file_ = std::exchange(other.file_, nullptr);
    live_ = std::exchange(other.live_, nullptr);
    throughLinks_ = other.throughLinks_;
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
  // Remembered for Commit(), which may run after the scope has ended.
  throughLinks_ = g_linksThrough.load() > 0;
  std::string target;
  if (!CanReplaceTarget(targetPath, &target, &error_)) return false;
  target_ = std::move(target);
  const std::string dir = DirName(target_);
  detail::CleanUpFolder(dir, detail::OpenBatchNumber());
  detail::TestPause("open");

  int fd = -1;
  // A taken name is tried again with a new number, up to 100 times; another error ends the loop at
  // once.
  for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp_ = JoinPath(dir, detail::HiddenName(BaseName(target_), g_tempCounter.fetch_add(1), ".tmp"));
    fd = detail::CreateLiveFile(temp_, target_, &live_);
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
    detail::ForgetLive(std::exchange(live_, nullptr));
    temp_.clear();
    error_ = ErrText("cannot open", targetPath, err);
    return false;
  }
  detail::TestPause("temp");
  return true;
}

// Abort() leaves error_ alone, so Error() still tells the cause afterwards. It also clears file_,
// so later writes and commits fail and keep the first message.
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
  // Buffered data can first fail here, on a full disk for example; it also has to reach the
  // descriptor before sync_file_range() can start on it.
  if (std::fflush(file_) != 0) {
    Fail("cannot write", errno);
    return false;
  }
  int fd = ::fileno(file_);
  struct stat st;
  // An existing regular target passes its permission bits on to the new file; the mask strips the
  // file type.
  if (::stat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode))
    ::fchmod(fd, st.st_mode & 07777);
  FileBatch* batch = FileBatch::Current();
  // The batch flushes all its files at once; start the writing now.
  if (batch && !detail::FlushesOff()) ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  // Cleared before closing, because fclose() ends the stream even when it fails and Abort() must
  // not close it again.
  FILE* f = std::exchange(file_, nullptr);
  if (std::fclose(f) != 0) {
    Fail("cannot close", errno);
    return false;
  }
  if (batch) {
    // True here means handed to the batch, not yet in place. Clearing temp_ keeps the destructor
    // from deleting the file the batch now holds.
    batch->Hold(temp_, target_, std::exchange(live_, nullptr), throughLinks_);
    temp_.clear();
    return true;
  }
  std::string why;
  const bool placed = PutFileInPlace(temp_, target_, std::exchange(live_, nullptr), throughLinks_, &why);
  temp_.clear();
  if (!placed) error_ = why;
  return placed;
}

// Can be called again or after Commit(): what has been closed or handed on is already null or
// empty.
void AtomicFileWriter::Abort() {
  if (file_) std::fclose(std::exchange(file_, nullptr));
  if (!temp_.empty()) ::unlink(temp_.c_str());
  detail::ForgetLive(std::exchange(live_, nullptr));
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
  // Asks the open descriptor, not the path, so the file checked is the file read.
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
  // The size is just a hint: reading goes on to the end of the file, so one that grows meanwhile
  // is still read whole.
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

