// Entry point of the scene file reader.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <string>
#include <vector>

#include "detail_code.h"
#include "platform/read_open.h"
#include "reader.h"
#include "reader_plan.h"
#include "zqrfile.h"
#include "zqrfile_testing.h"

namespace {

void (*g_readHook)(const char* path, size_t done) = nullptr;

// Mapped files being read. A file another program cuts while it is read
// (an exporter writing it again, a copy over it) would end the program
// with a bus error on the first page past its new end; the guard puts zero
// pages over the rest of the mapping instead and notes the cut, and the
// read then fails with ZQRFILE_ERR_CUT.
struct GuardSlot {
    std::atomic<unsigned char*> base{nullptr};
    std::atomic<size_t> size{0};
    std::atomic<bool> cut{false};
};
constexpr int kGuardSlots = 32;
GuardSlot g_guarded[kGuardSlots];
struct sigaction g_previousBus;

void OnBusError(int signal, siginfo_t* info, void* context) {
    auto* at = static_cast<unsigned char*>(info->si_addr);
    for (GuardSlot& slot : g_guarded) {
        unsigned char* base = slot.base.load();
        const size_t size = slot.size.load();
        if (!base || at < base || at >= base + size) continue;
        const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
        auto* from = reinterpret_cast<unsigned char*>(reinterpret_cast<uintptr_t>(at) & ~(page - 1));
        if (mmap(from, size_t(base + size - from), PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
            MAP_FAILED) {
            slot.cut.store(true);
            return;
        }
        break;
    }
    // Not ours: as it would have been without the guard.
    if (g_previousBus.sa_flags & SA_SIGINFO) {
        if (g_previousBus.sa_sigaction) return g_previousBus.sa_sigaction(signal, info, context);
    } else if (g_previousBus.sa_handler == SIG_IGN) {
        return;
    } else if (g_previousBus.sa_handler != SIG_DFL && g_previousBus.sa_handler) {
        return g_previousBus.sa_handler(signal);
    }
    ::signal(SIGBUS, SIG_DFL);
    raise(SIGBUS);
}

GuardSlot* GuardMapping(unsigned char* base, size_t size) {
    static std::once_flag installed;
    std::call_once(installed, [] {
        struct sigaction action {};
        action.sa_sigaction = OnBusError;
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        sigaction(SIGBUS, &action, &g_previousBus);
    });
    for (GuardSlot& slot : g_guarded) {
        unsigned char* empty = nullptr;
        if (!slot.base.compare_exchange_strong(empty, base)) continue;
        slot.cut.store(false);
        slot.size.store(size);
        return &slot;
    }
    return nullptr;
}

// The file mapped read-only, or read into memory when it cannot be mapped
// or guarded. Pages the reader has passed are given back, so a large file
// does not stay resident beside the scene built from it.
class InputFile {
public:
    ~InputFile() {
        if (guard_) {
            guard_->size.store(0);
            guard_->base.store(nullptr);
        }
        if (map_) munmap(map_, size_);
        if (fd_ >= 0) close(fd_);
    }

    // ZQRFILE_SUCCESS, ZQRFILE_ERR_OPEN or ZQRFILE_ERR_CUT.
    int Open(const char* path) {
        fd_ = kxplat::OpenRegularFile(path);
        if (fd_ < 0) return ZQRFILE_ERR_OPEN;
        struct stat st {};
        if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return ZQRFILE_ERR_OPEN;
        const size_t size = st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
        if (size > 0) {
            void* p = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd_, 0);
            if (p != MAP_FAILED) {
                map_ = static_cast<unsigned char*>(p);
                size_ = size;
                guard_ = GuardMapping(map_, size_);
                if (guard_) {
                    madvise(map_, size_, MADV_SEQUENTIAL);
                    if (g_readHook) g_readHook(path, 0);
                    return ZQRFILE_SUCCESS;
                }
                munmap(map_, size_);
                map_ = nullptr;
                size_ = 0;
            }
        }
        if (g_readHook) g_readHook(path, 0);
        char buffer[1 << 16];
        while (copy_.size() < size) {
            const ssize_t n = read(fd_, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return ZQRFILE_ERR_OPEN;
            if (n == 0) return ZQRFILE_ERR_CUT;  // shorter now than when it was opened
            copy_.insert(copy_.end(), buffer, buffer + n);
        }
        return ZQRFILE_SUCCESS;
    }

    const void* Data() const { return map_ ? static_cast<const void*>(map_) : copy_.data(); }
    size_t Size() const { return map_ ? size_ : copy_.size(); }
    bool Mapped() const { return map_ != nullptr; }
    // Also a cut inside the last page, which reads as zeros without a fault.
    bool Cut() const {
        if (!map_) return false;
        struct stat st {};
        return guard_->cut.load() || (fstat(fd_, &st) == 0 && static_cast<uint64_t>(st.st_size) < size_);
    }

    static void Release(void* context, size_t upTo) {
        auto* self = static_cast<InputFile*>(context);
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        const size_t end = upTo / page * page;
        if (end > self->released_) {
            madvise(self->map_ + self->released_, end - self->released_, MADV_DONTNEED);
            self->released_ = end;
        }
    }

private:
    int fd_ = -1;
    unsigned char* map_ = nullptr;
    size_t size_ = 0;
    size_t released_ = 0;
    GuardSlot* guard_ = nullptr;
    std::vector<unsigned char> copy_;
};

// A failed read leaves the caller's handle empty. Objects and nodes read as
// a root are deleted by their readers, one by one.
int Run(ZQR_AsciiImport& reader, ZQR_HANDLE* handle, uint32_t* attribute, int32_t* detail) {
    zqFilePrepareKeywordTables();
    reader.SetRootHandle(handle);
    const int rc = reader.ReadHeader();
    if (detail) *detail = zqFileGetDetailCode();
    if (rc) {
        if (zqIsValidHandle(handle)) zqInitHandle(handle, 0);
        return rc;
    }
    if (attribute) *attribute = reader.GetAttribute();
    return 0;
}

}  // namespace

int zqFileImportMemory(ZQR_HANDLE* handle, const void* data, size_t size, uint32_t* attribute, int32_t* detail) {
    zqFileClearDetailCode();
    if (!handle) return 1;
    zqInitHandle(handle, 0);
    ZQR_AsciiImport reader(0x01000000);
    reader.SetInput(data ? data : "", data ? size : 0);
    return Run(reader, handle, attribute, detail);
}

extern "C" int zquImportZQRFile(ZQR_HANDLE* handle, const char* path, uint32_t* attribute, int32_t* detail) {
    zqFileClearDetailCode();
    if (!path) return 1001;
    InputFile file;
    if (const int opened = file.Open(path); opened != ZQRFILE_SUCCESS) {
        if (detail) *detail = 0;
        return opened;
    }
    if (!handle) return 1;
    zqInitHandle(handle, 0);
    ZQR_AsciiImport reader(0x01000000);
    reader.SetInput(file.Size() ? file.Data() : "", file.Size());
    if (file.Mapped()) reader.SetReleaseHook(&InputFile::Release, &file);
    const int rc = Run(reader, handle, attribute, detail);
    if (!file.Cut()) return rc;
    // What was read past the cut is zeros, not the file.
    if (zqIsValidHandle(handle)) zqInitHandle(handle, 0);
    if (detail) *detail = 0;
    return ZQRFILE_ERR_CUT;
}

void zqFileSetReadHook(void (*hook)(const char* path, size_t done)) { g_readHook = hook; }
