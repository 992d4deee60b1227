// The writer's output: bytes gather in blocks and reach the file in one final
// Flush, or go straight to it in direct mode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kxplat {
class AtomicFileWriter;
}

class LDataCustom {
 public:
    struct BlockRecord {
        int32_t used = 0;
        int32_t capacity = 0;
        std::unique_ptr<char[]> data;
    };

    explicit LDataCustom(int32_t blockSize = 100000);
    virtual ~LDataCustom();
    LDataCustom(const LDataCustom&) = delete;
    LDataCustom& operator=(const LDataCustom&) = delete;

    void SetStream(kxplat::AtomicFileWriter* stream) { stream_ = stream; }
    kxplat::AtomicFileWriter* Stream() const { return stream_; }
    void SetDirect(bool direct) { direct_ = direct; }
    bool Direct() const { return direct_; }

    // Text without its terminating zero.
    int WriteText(const char* text);
    int WriteText(const char* text, size_t n) { return WriteBytes(text, n); }
    int WriteBytes(const void* data, size_t n);
    // 0, or 1 when a block cannot be allocated.
    int Append(const void* data, size_t n);
    // Direct: 0. No stream: -1. Else the bytes written, negated when a write
    // failed.
    int64_t Flush();

    int32_t BlockCount() const { return int32_t(blocks_.size()); }
    const BlockRecord* Block(int32_t n) const;
    int32_t BlockSize() const { return blockSize_; }
    // A write failed in direct mode; the file is incomplete.
    bool Failed() const { return failed_; }

 private:
    bool AddBlock(size_t capacity);

    bool direct_ = true;
    bool failed_ = false;
    kxplat::AtomicFileWriter* stream_ = nullptr;
    int32_t blockSize_;
    std::vector<BlockRecord> blocks_;
};
