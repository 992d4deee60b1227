// A small reader of runtime data files for the geometry writer tests, written
// from the file layout alone: it walks the chunks, checks every relocation and
// reads fields at labels that the dump names.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kxc_records.h"
#include "kxwriter.h"

namespace d3d9test {

inline uint32_t LE32(const std::vector<uint8_t>& b, size_t at) {
    if (at + 4 > b.size()) {
        ADD_FAILURE() << "read past the end at " << at;
        return 0;
    }
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

inline uint32_t Id(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | uint32_t(b[at + 3]);
}

// One file written by a chain: its binary bytes, its C source and its dump.
struct Output {
    std::vector<uint8_t> bin;
    std::string text, dump;

    struct Chunk {
        uint32_t id;
        size_t data, end;  // file offsets of the data area
        int32_t main;
        uint32_t version;
    };
    std::vector<Chunk> chunks;
    std::set<size_t> pointerFields;       // file offsets of relocated words
    std::map<std::string, size_t> labels;  // label -> file offset, from the dump

    uint32_t U32(size_t at) const { return LE32(bin, at); }
    int32_t I32(size_t at) const { return static_cast<int32_t>(U32(at)); }
    uint16_t U16(size_t at) const {
        if (at + 2 > bin.size()) {
            ADD_FAILURE() << "read past the end at " << at;
            return 0;
        }
        return uint16_t(bin[at] | bin[at + 1] << 8);
    }
    float F32(size_t at) const {
        const uint32_t v = U32(at);
        float f;
        std::memcpy(&f, &v, sizeof f);
        return f;
    }
    size_t Label(const std::string& name) const {
        auto it = labels.find(name);
        if (it == labels.end()) {
            ADD_FAILURE() << "no label " << name;
            return 0;
        }
        return it->second;
    }
    bool Has(const std::string& name) const { return labels.count(name) != 0; }
    bool IsPointer(size_t at) const { return pointerFields.count(at) != 0; }
    // File offset a relocated pointer field refers to; 0 for a null field.
    size_t Target(size_t at) const {
        if (!IsPointer(at)) {
            EXPECT_EQ(U32(at), 0u) << "unrelocated non-null word at " << at;
            return 0;
        }
        return 32 + U32(at);
    }
    bool PointsTo(size_t at, const std::string& label) const { return IsPointer(at) && Target(at) == Label(label); }
    bool IsNull(size_t at) const { return !IsPointer(at) && U32(at) == 0; }
};

// Walks the file: info chunk, data chunks, KOF0; every relocated field lies in
// a data area and points into the same chunk's data area.
inline void Parse(Output& o) {
    const auto& b = o.bin;
    ASSERT_GE(b.size(), 32u);
    ASSERT_EQ(Id(b, 0), kxwChunkId("KZIF"));
    const uint32_t count = LE32(b, 8), dataOffset = LE32(b, 12), dataSize = LE32(b, 16);
    const uint32_t kof0 = LE32(b, 20), kof0Size = LE32(b, 24);
    ASSERT_EQ(dataOffset, 32u);
    ASSERT_EQ(kof0, dataSize + 32);
    size_t at = 32;
    for (uint32_t i = 0; i < count; ++i) {
        ASSERT_LE(at + 16, b.size());
        const uint32_t size = LE32(b, at + 4);
        ASSERT_LE(at + 8 + size, b.size());
        ASSERT_EQ((at + 8 + size) % 16, 0u) << "chunk end not on a 16-byte boundary";
        o.chunks.push_back({Id(b, at), at + 16, at + 8 + size, static_cast<int32_t>(LE32(b, at + 8)), LE32(b, at + 12)});
        at += 8 + size;
    }
    ASSERT_EQ(at, kof0);
    ASSERT_EQ(Id(b, kof0), kxwChunkId("KOF0"));
    const uint32_t entries = LE32(b, kof0 + 8);
    ASSERT_LE(16 + size_t(entries) * 4, size_t(kof0Size));
    for (uint32_t e = 0; e < entries; ++e) {
        const size_t field = 32 + size_t(LE32(b, kof0 + 16 + e * 4));
        const Output::Chunk* owner = nullptr;
        for (const auto& c : o.chunks)
            if (field >= c.data && field + 4 <= c.end) owner = &c;
        ASSERT_NE(owner, nullptr) << "relocation outside every data area: " << field;
        const size_t target = 32 + size_t(LE32(b, field));
        EXPECT_TRUE(target >= owner->data && target < owner->end)
            << "pointer at " << field << " leaves its chunk: " << target;
        o.pointerFields.insert(field);
    }
    // Dump lines: Top of data "<name>" (pointer=<8 hex digits>)
    const std::string open = "Top of data \"", close = "\" (pointer=";
    for (size_t at = o.dump.find(open); at != std::string::npos; at = o.dump.find(open, at + 1)) {
        const size_t name = at + open.size();
        const size_t end = o.dump.find(close, name);
        if (end == std::string::npos) break;
        o.labels[o.dump.substr(name, end - name)] = std::stoul(o.dump.substr(end + close.size(), 8), nullptr, 16);
    }
}

// A chain of C source, binary and dump writers over memory, as the converter
// opens them; Finish() closes it and parses the binary file.
class Chain {
public:
    Chain() {
        chain_ = kxwCreateHandle(&text_, KXW_MODE_TEXT, KXW_CHUNKID_KZIF, "test.zto");
        kxwAddHandle(chain_, &bin_, KXW_MODE_BINARY, KXW_CHUNKID_KZIF, "test.zko");
        kxwAddHandle(chain_, &dump_, KXW_MODE_DUMP, KXW_CHUNKID_KZIF, "test.zto.dump");
        kxwBeginChunk(chain_, kxcGetChunkId(0x1), KXW_SIZE_LITTLE_ENDIAN, 2);
    }
    ~Chain() {
        if (chain_) kxwDeleteHandle(chain_);
    }
    KXWriter* get() { return chain_; }
    operator KXWriter*() { return chain_; }

    Output Finish() {
        kxwEndChunk(chain_);
        kxwDeleteHandle(chain_);
        chain_ = nullptr;
        Output o;
        o.bin = bin_.Bytes();
        const auto t = text_.Bytes();
        o.text.assign(t.begin(), t.end());
        const auto d = dump_.Bytes();
        o.dump.assign(d.begin(), d.end());
        Parse(o);
        return o;
    }

private:
    KXWMemoryStream text_, bin_, dump_;
    KXWriter* chain_ = nullptr;
};

// Working records held in vectors, for hand-made objects.
template <class T>
void Point(KXC_ARRAY<T>& a, std::vector<T>& v) {
    a.count = static_cast<int32_t>(v.size());
    a.items = v.data();
    a.capacity = 0;
}

inline void Name(KXC_TEXT& t, const std::string& s) {
    static std::vector<std::unique_ptr<std::string>> keep;
    keep.push_back(std::make_unique<std::string>(s));
    t.text = keep.back()->data();
    t.length = s.size();
}

}  // namespace d3d9test
