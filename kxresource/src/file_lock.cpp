// The advisory lock around a read-modify-replace of a resource file. The
// file itself cannot carry it: every write renames a new file into its
// place, so a lock on the old one would guard nothing.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <string>

#include <platform/path.h>

#include "kxr.h"

struct KXRFileLock {
    std::string path;
    int fd = -1;
    int depth = 0;
};

namespace {

std::map<std::string, KXRFileLock*>& Held() {
    static std::map<std::string, KXRFileLock*> held;
    return held;
}

// Two spellings of one file, and a link and its target, share one lock.
std::string LockPath(const char* fileName) {
    std::string native = kxplat::ToNativePath(fileName);
    char real[PATH_MAX];
    if (::realpath(native.c_str(), real)) return std::string(real) + ".lock";
    std::string dir = kxplat::DirName(native);
    if (dir.empty()) dir = ".";
    if (!::realpath(dir.c_str(), real)) return std::string();
    return kxplat::JoinPath(real, kxplat::BaseName(native)) + ".lock";
}

}  // namespace

extern "C" {

KXRFileLock* kxrLockFile(const char* fileName) {
    if (!fileName || !*fileName) return nullptr;
    const std::string path = LockPath(fileName);
    if (path.empty()) return nullptr;
    auto& held = Held();
    if (auto it = held.find(path); it != held.end()) {
        ++it->second->depth;
        return it->second;
    }
    for (;;) {
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) return nullptr;
        int rc;
        do rc = ::flock(fd, LOCK_EX);
        while (rc != 0 && errno == EINTR);
        if (rc != 0) {
            ::close(fd);
            return nullptr;
        }
        // The holder before removed the file on unlock: this lock is on a
        // name nobody else will open again.
        struct stat mine, now;
        if (::fstat(fd, &mine) == 0 && ::stat(path.c_str(), &now) == 0 && mine.st_ino == now.st_ino &&
            mine.st_dev == now.st_dev) {
            auto* lock = new KXRFileLock{path, fd, 1};
            held.emplace(path, lock);
            return lock;
        }
        ::close(fd);
    }
}

void kxrUnlockFile(KXRFileLock* lock) {
    if (!lock || --lock->depth > 0) return;
    Held().erase(lock->path);
    // Removed while still held, so a waiter finds out and opens anew.
    ::unlink(lock->path.c_str());
    ::close(lock->fd);
    delete lock;
}

}  // extern "C"
