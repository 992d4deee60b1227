// Entry point of the scene file reader.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "detail_code.h"
#include "platform/read_open.h"
#include "reader.h"
#include "reader_plan.h"
#include "zqrfile.h"

namespace {

// The file mapped read-only, or copied when it cannot be mapped (pipes,
// empty files). Pages the reader has passed are given back, so a large file
// does not stay resident beside the scene built from it.
class InputFile {
public:
    ~InputFile() {
        if (map_) munmap(map_, size_);
        if (fd_ >= 0) close(fd_);
    }

    bool Open(const char* path) {
        fd_ = kxplat::OpenRegularFile(path);
        if (fd_ < 0) return false;
        struct stat st {};
        if (fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode)) return false;
        if (S_ISREG(st.st_mode) && st.st_size > 0) {
            size_ = static_cast<size_t>(st.st_size);
            void* p = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd_, 0);
            if (p != MAP_FAILED) {
                map_ = static_cast<unsigned char*>(p);
                madvise(map_, size_, MADV_SEQUENTIAL);
                return true;
            }
            size_ = 0;
        }
        char buffer[1 << 16];
        for (;;) {
            const ssize_t n = read(fd_, buffer, sizeof buffer);
            if (n < 0) return false;
            if (n == 0) break;
            copy_.insert(copy_.end(), buffer, buffer + n);
        }
        return true;
    }

    const void* Data() const { return map_ ? static_cast<const void*>(map_) : copy_.data(); }
    size_t Size() const { return map_ ? size_ : copy_.size(); }
    bool Mapped() const { return map_ != nullptr; }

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
    if (!file.Open(path)) {
        if (detail) *detail = 0;
        return 1001;
    }
    if (!handle) return 1;
    zqInitHandle(handle, 0);
    ZQR_AsciiImport reader(0x01000000);
    reader.SetInput(file.Size() ? file.Data() : "", file.Size());
    if (file.Mapped()) reader.SetReleaseHook(&InputFile::Release, &file);
    return Run(reader, handle, attribute, detail);
}
