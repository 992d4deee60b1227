// GameCube writer tests: a chain as the GameCube library opens it (C source,
// big-endian binary and dump, chunks padded to 32 bytes), fields read at the
// labels the dump names, and a test-made target row with the back-end.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "driver/zqc_target.h"
#include "gc/kxc_out_gc.h"
#include "kxwriter.h"
#include "records/out_chunk_reader.h"
#include "targets/d3d9/out_d3d9_fixture.h"

const ZQCBackEnd* zqcGcBackEnd();

namespace gctest {

struct Capture {
    KXWMemoryStream text, binary, dump;
    outtest::ChunkFile file;
    std::string source, dumpText;
    std::vector<uint8_t> bytes;
    std::map<std::string, uint32_t> labels;  // from the data start

    // Runs `write` inside one chunk of `id` (or bare when `id` is 0).
    void Run(const std::function<void(KXWriter*)>& write, uint32_t id = kxwChunkId("KGOB")) {
        const uint32_t info = kxwInfoChunkId('G');
        KXWriter* chain = kxwCreateHandle(&text, KXW_MODE_TEXT, info, "test.gto");
        ASSERT_NE(chain, nullptr);
        ASSERT_NE(kxwAddHandle(chain, &binary, KXW_MODE_BINARY | KXW_MODE_BIG_ENDIAN, info, "test.gko"), nullptr);
        kxwSetChunkAlign(chain, 32);
        ASSERT_NE(kxwAddHandle(chain, &dump, KXW_MODE_DUMP | KXW_MODE_BIG_ENDIAN, info, "test.gko"), nullptr);
        kxwSetChunkAlign(chain, 32);
        if (id) kxwBeginChunk(chain, id, KXW_SIZE_LITTLE_ENDIAN, 0);
        write(chain);
        if (id) kxwEndChunk(chain);
        kxwDeleteHandle(chain);
        const auto t = text.Bytes();
        source.assign(t.begin(), t.end());
        const auto d = dump.Bytes();
        dumpText.assign(d.begin(), d.end());
        bytes = binary.Bytes();
        ASSERT_EQ(file.Parse(bytes), "") << source;
        const std::string open = "Top of data \"", close = "\" (pointer=";
        for (size_t at = dumpText.find(open); at != std::string::npos; at = dumpText.find(open, at + 1)) {
            const size_t name = at + open.size();
            const size_t end = dumpText.find(close, name);
            if (end == std::string::npos) break;
            labels[dumpText.substr(name, end - name)] =
                uint32_t(std::stoul(dumpText.substr(end + close.size(), 8), nullptr, 16)) - 32;
        }
    }
    bool Has(const std::string& s) const { return source.find(s) != std::string::npos; }
    uint32_t Label(const std::string& name) const {
        auto it = labels.find(name);
        EXPECT_NE(it, labels.end()) << "no label " << name;
        return it == labels.end() ? 0 : it->second;
    }
    bool HasLabel(const std::string& name) const { return labels.count(name) != 0; }
    uint32_t U32(uint32_t at) const { return file.U32(at); }
    int32_t I16(uint32_t at) const { return file.I16(at); }
    uint32_t U16(uint32_t at) const { return uint16_t(file.I16(at)); }
    uint32_t U8(uint32_t at) const { return bytes.at(32 + size_t(at)); }
    float F32(uint32_t at) const { return file.F32(at); }
    bool PointsTo(uint32_t at, const std::string& label) const {
        return file.IsRelocated(at) && file.U32(at) == Label(label);
    }
    bool IsNull(uint32_t at) const { return !file.IsRelocated(at) && file.U32(at) == 0; }
    // The C text of one array, from its declaration to its closing brace.
    std::string Array(const std::string& name) const {
        const size_t at = source.find(" " + name + "[]");
        if (at == std::string::npos) return "";
        return source.substr(at, source.find("};", at) - at);
    }
};

// Number of times `needle` occurs in `text`.
inline int Count(const std::string& text, const std::string& needle) {
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

// The GameCube row with its back-end in force while the test runs.
class GcRow {
public:
    GcRow() {
        row_ = *zqcTargetRow(ZQC_TARGET_GC);
        row_.backEnd = zqcGcBackEnd();
        zqcSelectTargetRow(&row_);
    }
    ~GcRow() { zqcSelectTargetRow(nullptr); }

private:
    ZQCTarget row_{};
};

// Writer options of the GameCube defaults that matter to the geometry.
class GcWriterTest : public d3d9test::WriterTest {
protected:
    void SetUp() override {
        WriterTest::SetUp();
        options_.vtxNrmFormat = 1;  // FIXED8_6
        options_.outputVtxColor = 2;
        options_.displayList = 1;
    }
    GcRow row_;
};

}  // namespace gctest
