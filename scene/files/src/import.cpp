// Entry point of the scene file reader.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "detail_code.h"
#include "platform/read_open.h"
#include "reader.h"
#include "reader_plan.h"
#include "zqrfile.h"
#include "zqrfile_testing.h"

namespace {

void (*g_readHook)(const char* path, size_t done) = nullptr;

// The file read into a private block. A mapping of the file itself would
// end the program with a bus error on the first page past its end once
// another program cuts it; a read that ends early is only a short read.
// Pages the reader has passed are given back, so a large file does not stay
// resident beside the scene built from it.
class InputFile {
public:
    ~InputFile() {
        if (block_) munmap(block_, capacity_);
        if (fd_ >= 0) close(fd_);
    }

    // ZQRFILE_SUCCESS, ZQRFILE_ERR_OPEN or ZQRFILE_ERR_CUT.
    int Open(const char* path) {
        fd_ = kxplat::OpenRegularFile(path);
        if (fd_ < 0) return ZQRFILE_ERR_OPEN;
        struct stat st {};
        if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return ZQRFILE_ERR_OPEN;
        if (st.st_size <= 0) return ZQRFILE_SUCCESS;
        const size_t size = static_cast<size_t>(st.st_size);
        void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) return ZQRFILE_ERR_OPEN;
        block_ = static_cast<unsigned char*>(p);
        capacity_ = size;
        constexpr size_t kChunk = size_t(1) << 20;
        while (size_ < size) {
            if (g_readHook) g_readHook(path, size_);
            const ssize_t n = read(fd_, block_ + size_, std::min(kChunk, size - size_));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return ZQRFILE_ERR_OPEN;
            if (n == 0) return ZQRFILE_ERR_CUT;  // shorter now than when it was opened
            size_ += static_cast<size_t>(n);
        }
        return ZQRFILE_SUCCESS;
    }

    const void* Data() const { return block_ ? static_cast<const void*>(block_) : ""; }
    size_t Size() const { return size_; }

    static void Release(void* context, size_t upTo) {
        auto* self = static_cast<InputFile*>(context);
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        const size_t end = upTo / page * page;
        if (end > self->released_) {
            madvise(self->block_ + self->released_, end - self->released_, MADV_DONTNEED);
            self->released_ = end;
        }
    }

private:
    int fd_ = -1;
    unsigned char* block_ = nullptr;
    size_t capacity_ = 0;
    size_t size_ = 0;
    size_t released_ = 0;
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
    reader.SetInput(file.Data(), file.Size());
    if (file.Size()) reader.SetReleaseHook(&InputFile::Release, &file);
    return Run(reader, handle, attribute, detail);
}

void zqFileSetReadHook(void (*hook)(const char* path, size_t done)) { g_readHook = hook; }
