// Files committed together: held under temporary names, placed at the end.
#include "platform/file_batch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/path.h"

namespace kxplat {
namespace {

std::atomic<FileBatch*> g_current{nullptr};
std::atomic<unsigned> g_backupCounter{0};

std::string ErrText(const std::string& what, const std::string& path, int err) {
  return what + " '" + path + "': " + std::strerror(err);
}

// A copy of the earlier file that the target can be given back from.
// Hard links cost neither time nor space; a file system without them gets a
// copy.
bool KeepEarlier(const std::string& target, std::string* backup, std::string* error) {
  backup->clear();
  struct stat st;
  if (::lstat(target.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;
    *error = ErrText("cannot replace", target, errno);
    return false;
  }
  std::string base = BaseName(target);
  if (base.size() > 200) base.resize(200);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = JoinPath(DirName(target), "." + base + "." + std::to_string(::getpid()) + "." +
                                                           std::to_string(g_backupCounter.fetch_add(1)) + ".old");
    if (::link(target.c_str(), name.c_str()) == 0) {
      *backup = name;
      return true;
    }
    if (errno == EEXIST) continue;
    if (!S_ISREG(st.st_mode)) break;
    // No hard links here: a copy.
    const int in = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = in < 0 ? -1 : ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
    bool ok = in >= 0 && out >= 0;
    char buffer[1 << 16];
    while (ok) {
      const ssize_t n = ::read(in, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ok = n == 0;
        break;
      }
      ok = ::write(out, buffer, static_cast<size_t>(n)) == n;
    }
    const int err = errno;
    if (in >= 0) ::close(in);
    if (out >= 0 && ::close(out) != 0) ok = false;
    if (ok) {
      *backup = name;
      return true;
    }
    if (out >= 0) ::unlink(name.c_str());
    *error = ErrText("cannot keep the earlier file of", target, err ? err : EIO);
    return false;
  }
  *error = ErrText("cannot keep the earlier file of", target, errno);
  return false;
}

}  // namespace

FileBatch::FileBatch() : outer_(g_current.exchange(this)) {}

FileBatch::~FileBatch() {
  Drop();
  g_current.store(outer_);
}

FileBatch* FileBatch::Current() { return g_current.load(); }

void FileBatch::Hold(const std::string& temp, const std::string& target) {
  std::lock_guard<std::mutex> hold(lock_);
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->target != target) continue;
    ::unlink(it->temp.c_str());
    entries_.erase(it);
    break;
  }
  entries_.push_back({temp, target});
}

std::string FileBatch::Waiting(const std::string& target) const {
  std::lock_guard<std::mutex> hold(lock_);
  for (const Entry& e : entries_)
    if (e.target == target) return e.temp;
  return {};
}

std::vector<std::string> FileBatch::Targets() const {
  std::lock_guard<std::mutex> hold(lock_);
  std::vector<std::string> targets;
  targets.reserve(entries_.size());
  for (const Entry& e : entries_) targets.push_back(e.target);
  return targets;
}

size_t FileBatch::Size() const {
  std::lock_guard<std::mutex> hold(lock_);
  return entries_.size();
}

std::vector<std::string> FileBatch::Drop() {
  std::vector<Entry> entries;
  {
    std::lock_guard<std::mutex> hold(lock_);
    entries.swap(entries_);
  }
  std::vector<std::string> targets;
  targets.reserve(entries.size());
  for (const Entry& e : entries) {
    ::unlink(e.temp.c_str());
    targets.push_back(e.target);
  }
  return targets;
}

bool FileBatch::PutInPlace(std::string* error) {
  std::vector<Entry> entries;
  {
    std::lock_guard<std::mutex> hold(lock_);
    entries.swap(entries_);
  }
  // What each placed target held before, to give back on a failure.
  std::vector<std::string> backups;
  backups.reserve(entries.size());
  std::string why;
  size_t placed = 0;
  for (; placed < entries.size(); ++placed) {
    const Entry& e = entries[placed];
    std::string backup;
    if (!KeepEarlier(e.target, &backup, &why)) break;
    if (::rename(e.temp.c_str(), e.target.c_str()) != 0) {
      why = ErrText("cannot replace", e.target, errno);
      if (!backup.empty()) ::unlink(backup.c_str());
      break;
    }
    backups.push_back(backup);
  }
  if (placed == entries.size()) {
    for (const std::string& b : backups)
      if (!b.empty()) ::unlink(b.c_str());
    return true;
  }
  for (size_t i = placed; i-- > 0;) {
    if (backups[i].empty()) ::unlink(entries[i].target.c_str());
    else ::rename(backups[i].c_str(), entries[i].target.c_str());
  }
  for (size_t i = placed; i < entries.size(); ++i) ::unlink(entries[i].temp.c_str());
  if (error) *error = why;
  return false;
}

std::string FileBatch::WaitingInAny(const std::string& target) {
  for (FileBatch* b = Current(); b; b = b->outer_) {
    std::string waiting = b->Waiting(target);
    if (!waiting.empty()) return waiting;
  }
  return {};
}

std::string ReadPathOf(const std::string& path) {
  if (!FileBatch::Current()) return path;
  std::string waiting = FileBatch::WaitingInAny(path);
  return waiting.empty() ? path : waiting;
}

bool FileExistsOrWaits(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return true;
  return FileBatch::Current() && !FileBatch::WaitingInAny(path).empty();
}

}  // namespace kxplat
