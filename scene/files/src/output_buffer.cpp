#include "output_buffer.h"

#include <cstring>
#include <new>

#include <platform/atomic_file.h>

LDataCustom::LDataCustom(int32_t blockSize) : blockSize_(blockSize > 0 ? blockSize : 100000) {
    AddBlock(size_t(blockSize_));
}

LDataCustom::~LDataCustom() {
    while (!blocks_.empty()) blocks_.pop_back();
}

bool LDataCustom::AddBlock(size_t capacity) {
    BlockRecord b;
    b.data.reset(new (std::nothrow) char[capacity]);
    if (!b.data) return false;
    b.capacity = int32_t(capacity);
    blocks_.push_back(std::move(b));
    return true;
}

int LDataCustom::WriteText(const char* text) { return WriteBytes(text, std::strlen(text)); }

int LDataCustom::WriteBytes(const void* data, size_t n) {
    if (direct_) {
        if (!stream_) return 1;
        if (!stream_->Write(data, n)) {
            failed_ = true;
            return 1;
        }
        return 0;
    }
    return Append(data, n);
}

int LDataCustom::Append(const void* data, size_t n) {
    if (n == 0) return 0;
    if (blocks_.empty() || size_t(blocks_.back().used) + n > size_t(blocks_.back().capacity)) {
        // A piece larger than a block gets a block of its own size.
        if (!AddBlock(n > size_t(blockSize_) ? n : size_t(blockSize_))) return 1;
    }
    BlockRecord& b = blocks_.back();
    std::memcpy(b.data.get() + b.used, data, n);
    b.used += int32_t(n);
    return 0;
}

int64_t LDataCustom::Flush() {
    if (direct_) return 0;
    if (!stream_) return -1;
    int64_t total = 0;
    for (BlockRecord& b : blocks_) {
        if (b.used == 0) continue;
        if (!stream_->Write(b.data.get(), size_t(b.used))) return -total;
        total += b.used;
        b.used = 0;
    }
    return total;
}

const LDataCustom::BlockRecord* LDataCustom::Block(int32_t n) const {
    if (n < 0 || n >= int32_t(blocks_.size())) return nullptr;
    return &blocks_[size_t(n)];
}
