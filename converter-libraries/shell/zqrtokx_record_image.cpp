// Record images: the converter's writers reach only streams, so each record
// goes into a temporary file of the C run time and comes back as one block.
#include "zqrtokx_record_image.h"

#include <cstdio>
#include <new>

#include "kxwriter.h"
#include "zqc.h"

namespace {

// A temporary file (removed when closed) as a writer stream.
class TempStream final : public KXWStream {
public:
    TempStream() : file_(std::tmpfile()) {}
    ~TempStream() override {
        if (file_) std::fclose(file_);
    }
    TempStream(const TempStream&) = delete;
    TempStream& operator=(const TempStream&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    void Write(const void* data, size_t size) override {
        if (size && std::fwrite(data, 1, size, file_) != size) failed_ = true;
    }
    uint64_t Tell() const override {
        const off_t at = ftello(file_);
        return at < 0 ? 0 : uint64_t(at);
    }
    void Seek(uint64_t position) override {
        SeekEnd();
        if (position < Tell() && fseeko(file_, off_t(position), SEEK_SET) != 0) failed_ = true;
    }
    void SeekEnd() override {
        if (fseeko(file_, 0, SEEK_END) != 0) failed_ = true;
    }

    // The whole file, or null when it was not written completely or no
    // memory is left for it.
    ZqrToKxBlock ReadAll(size_t* size) {
        SeekEnd();
        const uint64_t length = Tell();
        if (failed_ || std::fflush(file_) != 0 || length == 0) return nullptr;
        ZqrToKxBlock block(new (std::nothrow) uint8_t[length]);
        if (!block) return nullptr;
        std::rewind(file_);
        if (std::fread(block.get(), 1, length, file_) != length) return nullptr;
        if (size) *size = size_t(length);
        return block;
    }

private:
    std::FILE* file_;
    bool failed_ = false;
};

}  // namespace

ZqrToKxBlock zqrtokxRecordImage(const ZqrToKxImageFormat& format, const std::function<void(KXWriter*)>& write,
                                size_t* size) {
    TempStream stream;
    if (!stream.IsOpen()) {
        kxcError(KXC_ERR_FILE_OPEN, "File Open Error");
        return nullptr;
    }
    KXWriter* chain = kxwCreateHandle(&stream, format.writerMode, format.infoChunkId, "");
    if (!chain) {
        kxcError(KXC_ERR_MEMORY, "Create Handle Error");
        return nullptr;
    }
    kxcResetError();
    if (format.chunkAlign) kxwSetChunkAlign(chain, format.chunkAlign);
    write(chain);
    kxwDeleteHandle(chain);
    ZqrToKxBlock image = stream.ReadAll(size);
    if (!image) kxcError(KXC_ERR_MEMORY, "Create Data Area");
    return image;
}
