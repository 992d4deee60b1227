// An independent reader of runtime data files for the record writer tests:
// walks the info chunk, every data chunk and the relocation list, checks that
// every relocated pointer lies in a chunk's data area and points into the
// same chunk, and reads fields by offset. Also runs writers into memory and
// compiles C source against the format header.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "kxwriter.h"

namespace outtest {

inline uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
inline uint32_t Be32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | uint32_t(b[at + 3]);
}
inline std::string IdText(uint32_t id) {
    return {char(id >> 24), char(id >> 16), char(id >> 8), char(id)};
}

struct Chunk {
    std::string id;
    uint32_t version = 0;
    int32_t mainOffset = -1;  // from the data start
    uint32_t dataBegin = 0;   // from the data start: first byte after the head
    uint32_t dataEnd = 0;     // from the data start
};

// A parsed binary file. Offsets are from the data start (file offset 32).
class ChunkFile {
public:
    // Empty string when the file is well formed, else what is wrong.
    std::string Parse(const std::vector<uint8_t>& file) {
        bytes_ = file;
        // "K" + platform letter + "IF". Chunk size words are little-endian in
        // either byte order; the data offset shows the order of the rest.
        if (file.size() < 32 || IdText(Be32(file, 0))[0] != 'K' || IdText(Be32(file, 0)).substr(2) != "IF")
            return "no info chunk";
        big_ = Be32(file, 12) == 32;
        auto Size32 = [](const std::vector<uint8_t>& b, size_t at) { return outtest::Le32(b, at); };
        auto Le32 = [this](const std::vector<uint8_t>& b, size_t at) { return Word(b, at); };
        if (Size32(file, 4) != 24 || Le32(file, 12) != 32 || Le32(file, 28) != 1) return "bad info chunk";
        const uint32_t count = Le32(file, 8), dataSize = Le32(file, 16), relocOffset = Le32(file, 20),
                       relocSize = Le32(file, 24);
        if (relocOffset != dataSize + 32) return "KOF0 offset is not data size + 32";
        if (uint64_t(relocOffset) + relocSize > file.size()) return "KOF0 beyond the file";
        dataSize_ = dataSize;
        uint32_t at = 0;
        for (uint32_t i = 0; i < count; ++i) {
            if (uint64_t(at) + 16 > dataSize) return "chunk head beyond the data";
            Chunk c;
            c.id = IdText(Be32(file, 32 + at));
            const uint32_t size = Size32(file, 32 + at + 4);
            c.mainOffset = int32_t(Le32(file, 32 + at + 8));
            c.version = Le32(file, 32 + at + 12);
            c.dataBegin = at + 16;
            c.dataEnd = at + 8 + size;
            if (size < 8 || c.dataEnd > dataSize) return "chunk " + c.id + " beyond the data";
            if ((32 + c.dataEnd) % 16 != 0) return "chunk " + c.id + " does not end on 16 bytes";
            if (c.mainOffset != -1 && (uint32_t(c.mainOffset) < c.dataBegin || uint32_t(c.mainOffset) >= c.dataEnd))
                return "main record outside chunk " + c.id;
            chunks_.push_back(c);
            at = c.dataEnd;
        }
        if (at != dataSize) return "data size does not match the chunks";
        if (IdText(Be32(file, relocOffset)) != "KOF0") return "no KOF0";
        const uint32_t entries = Le32(file, relocOffset + 8);
        if (16 + uint64_t(entries) * 4 > relocSize) return "KOF0 entries beyond the chunk";
        for (uint32_t i = 0; i < entries; ++i) {
            const uint32_t field = Le32(file, relocOffset + 16 + i * 4);
            const Chunk* c = ChunkAt(field);
            if (!c || field % 4 || field + 4 > c->dataEnd) return "relocation outside a data area";
            const uint32_t target = U32(field);
            // A reference to a label the chunk does not define reads as the data start.
            if (target == 0) ++unresolved_;
            else if (target < c->dataBegin || target >= c->dataEnd) return "pointer leaves its chunk";
            relocations_.push_back(field);
        }
        const uint32_t fn = relocOffset + relocSize;
        if (fn + 16 > file.size() || IdText(Be32(file, fn)) != "KFN0") return "no KFN0";
        const uint32_t end = fn + 8 + Size32(file, fn + 4);
        if (end + 16 != file.size() || IdText(Be32(file, end)) != "KEND") return "no KEND at the end";
        return "";
    }

    const std::vector<Chunk>& chunks() const { return chunks_; }
    const Chunk* Find(const std::string& id) const {
        for (const Chunk& c : chunks_)
            if (c.id == id) return &c;
        return nullptr;
    }
    bool IsRelocated(uint32_t at) const {
        for (uint32_t r : relocations_)
            if (r == at) return true;
        return false;
    }
    size_t RelocationCount() const { return relocations_.size(); }
    // Relocated pointers that name no label of their chunk.
    int Unresolved() const { return unresolved_; }

    uint32_t U32(uint32_t at) const {
        if (!Inside(at, 4)) return 0;
        return Word(bytes_, 32 + size_t(at));
    }
    bool BigEndian() const { return big_; }
    int32_t I32(uint32_t at) const { return int32_t(U32(at)); }
    int16_t I16(uint32_t at) const {
        if (!Inside(at, 2)) return 0;
        const size_t i = 32 + size_t(at);
        return big_ ? int16_t(bytes_[i] << 8 | bytes_[i + 1]) : int16_t(bytes_[i] | bytes_[i + 1] << 8);
    }
    float F32(uint32_t at) const {
        const uint32_t bits = U32(at);
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    // A relocated pointer's target; fails the test when the field is not relocated.
    uint32_t Ptr(uint32_t at) const {
        EXPECT_TRUE(IsRelocated(at)) << "no relocation at " << at;
        return U32(at);
    }
    std::string Str(uint32_t at) const {
        const uint32_t target = Ptr(at);
        std::string s;
        for (uint32_t i = 32 + target; i < bytes_.size() && bytes_[i]; ++i) s += char(bytes_[i]);
        return s;
    }

private:
    uint32_t Word(const std::vector<uint8_t>& b, size_t at) const { return big_ ? Be32(b, at) : outtest::Le32(b, at); }
    bool Inside(uint32_t at, uint32_t size) const {
        const bool inside = 32 + uint64_t(at) + size <= bytes_.size();
        EXPECT_TRUE(inside) << "read at " << at << " beyond the file";
        return inside;
    }
    const Chunk* ChunkAt(uint32_t at) const {
        for (const Chunk& c : chunks_)
            if (at >= c.dataBegin && at < c.dataEnd) return &c;
        return nullptr;
    }
    std::vector<uint8_t> bytes_;
    bool big_ = false;
    std::vector<Chunk> chunks_;
    std::vector<uint32_t> relocations_;
    uint32_t dataSize_ = 0;
    int unresolved_ = 0;
};

// One output in memory: C source, binary and dump writers, as the converter chains them.
struct Capture {
    KXWMemoryStream text, binary, dump;
    ChunkFile file;
    std::string source;

    // Runs `write` on a fresh chain and parses what it wrote.
    void Run(const std::function<void(KXWriter*)>& write) {
        KXWriter* chain = kxwCreateHandle(&text, KXW_MODE_TEXT, KXW_CHUNKID_KZIF, "test.zto");
        ASSERT_NE(chain, nullptr);
        ASSERT_NE(kxwAddHandle(chain, &binary, KXW_MODE_BINARY, KXW_CHUNKID_KZIF, "test.zko"), nullptr);
        ASSERT_NE(kxwAddHandle(chain, &dump, KXW_MODE_DUMP, KXW_CHUNKID_KZIF, "test.zko"), nullptr);
        write(chain);
        kxwDeleteHandle(chain);
        const std::vector<uint8_t> t = text.Bytes();
        source.assign(t.begin(), t.end());
        const std::string error = file.Parse(binary.Bytes());
        ASSERT_EQ(error, "") << source;
    }
    bool Has(const std::string& text) const { return source.find(text) != std::string::npos; }
};

// The test build names the folder of the format header.
inline std::filesystem::path FormatIncludeDir() { return KX_FORMAT_INCLUDE_DIR; }

// Compiles C source with the system C compiler against the format header.
// Empty when it compiled; "skip" when there is no compiler.
// `header` is the one the source is compiled with: kxformat.h for the
// Direct3D family, kxformat_board.h for the board family.
inline std::string CompileC(const std::string& source, const std::string& name, const char* header = "kxformat.h") {
    if (std::system("command -v cc >/dev/null 2>&1") != 0) return "skip";
    const auto dir = std::filesystem::temp_directory_path() / ("kxformat_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto c = dir / (name + ".c"), o = dir / (name + ".o"), log = dir / (name + ".log");
    std::ofstream(c) << source;
    const std::string command = "cc -std=c99 -pedantic-errors -Werror -c -include " + std::string(header) + " -I'" +
                                FormatIncludeDir().string() + "' '" + c.string() + "' -o '" + o.string() + "' >'" +
                                log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(dir);
    return status == 0 ? "" : output.empty() ? "cc failed" : output;
}

// Builds and runs `source` with the system C compiler against the format
// header; "" when it compiled and exited with 0, "skip" without a compiler,
// else what went wrong.
inline std::string RunC(const std::string& source, const std::string& name, const char* header = "kxformat.h") {
    if (std::system("command -v cc >/dev/null 2>&1") != 0) return "skip";
    const auto dir = std::filesystem::temp_directory_path() / ("kxformat_run_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto c = dir / (name + ".c"), exe = dir / name, log = dir / (name + ".log");
    std::ofstream(c) << source;
    const std::string command = "cc -std=c99 -pedantic-errors -Werror -include " + std::string(header) + " -I'" +
                                FormatIncludeDir().string() + "' '" + c.string() + "' -o '" + exe.string() + "' >'" +
                                log.string() + "' 2>&1 && '" + exe.string() + "' >>'" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(dir);
    return status == 0 ? "" : output.empty() ? "failed" : output;
}

}  // namespace outtest
