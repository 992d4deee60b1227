// A small builder of runtime data images for the tests: chunks of
// hand-laid records with their pointer words listed in KOF0.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace d3d9test {

class Image {
public:
    // Starts a chunk (head, record offset, version 0); its record begins at
    // the returned data offset.
    uint32_t Begin(const char* id) {
        chunk_ = Here();
        for (int k = 0; k < 4; ++k) data_.push_back(uint8_t(id[k]));
        Put32(0);
        Put32(0);
        Put32(0);
        ++chunks_;
        return Here();
    }
    void End(uint32_t record) {
        Set32(chunk_ + 4, Here() - chunk_ - 8);
        Set32(chunk_ + 8, record);
    }
    uint32_t Here() const { return uint32_t(data_.size()); }
    uint32_t Put32(uint32_t v) {
        uint32_t at = Here();
        for (int k = 0; k < 4; ++k) data_.push_back(uint8_t(v >> (8 * k)));
        return at;
    }
    uint32_t PutF(float f) {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        return Put32(v);
    }
    uint32_t Put16(uint16_t v) {
        uint32_t at = Here();
        data_.push_back(uint8_t(v));
        data_.push_back(uint8_t(v >> 8));
        return at;
    }
    void Pad() {
        while (data_.size() % 16) data_.push_back(0);
    }
    // A pointer word to a data offset, named in the relocation list.
    uint32_t PutPtr(uint32_t target) {
        pointers_.push_back(Here());
        return Put32(target);
    }
    void Set32(uint32_t at, uint32_t v) {
        for (int k = 0; k < 4; ++k) data_[at + k] = uint8_t(v >> (8 * k));
    }
    void SetPtr(uint32_t at, uint32_t target) {
        Set32(at, target);
        pointers_.push_back(at);
    }

    // The header (by default "KZIF"), the chunks, KOF0 and KEND.
    std::vector<uint8_t> File(const char* header = "KZIF") const {
        std::vector<uint8_t> f(header, header + 4);
        auto put = [&](uint32_t v) {
            for (int k = 0; k < 4; ++k) f.push_back(uint8_t(v >> (8 * k)));
        };
        uint32_t kofOff = 32 + Here(), kofSize = 16 + 4 * uint32_t(pointers_.size());
        for (uint32_t v : {24u, chunks_, 32u, Here(), kofOff, kofSize, 1u}) put(v);
        f.insert(f.end(), data_.begin(), data_.end());
        f.insert(f.end(), {'K', 'O', 'F', '0'});
        put(kofSize - 8);
        put(uint32_t(pointers_.size()));
        put(0);
        for (uint32_t p : pointers_) put(p);
        f.insert(f.end(), {'K', 'E', 'N', 'D'});
        put(8);
        put(0);
        put(0);
        return f;
    }

private:
    std::vector<uint8_t> data_;
    std::vector<uint32_t> pointers_;
    uint32_t chunks_ = 0, chunk_ = 0;
};

inline uint32_t Word(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
inline uint32_t BigWord(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | uint32_t(b[at + 3]);
}

}  // namespace d3d9test
