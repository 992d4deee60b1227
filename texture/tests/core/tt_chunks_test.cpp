/*
 * Builds index, palette and texture chunks, runs the header readers over them and checks the files
 * the writers produce. Builders return an allocated chunk and report its size through a pointer;
 * Take turns the pair into a vector and frees the chunk. Container joins an optional index chunk
 * and a small texture chunk into one file image for the reader tests. Those tests also watch the
 * stream position, since a failed search has to leave it where it began.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/tt_fixture.h"
#include "ttlib.h"

namespace {

// Copies a built chunk and frees it; the size is read after the builder ran.
std::vector<uint8_t> Take(uint8_t* chunk, const int32_t& size) {
    // The size comes by reference because the order in which arguments are evaluated is not fixed:
    // passed by value, n could be copied before the builder sets it. A builder that returned null
    // gives an empty vector.
    if (!chunk) return {};
    std::vector<uint8_t> v(chunk, chunk + size);
    TTFree(chunk);
    return v;
}

uint32_t Le32(const std::vector<uint8_t>& v, size_t at) {
    return v[at] | v[at + 1] << 8 | v[at + 2] << 16 | static_cast<uint32_t>(v[at + 3]) << 24;
}

std::vector<uint8_t> Container(uint32_t type, bool withIndex, uint32_t firstId = TT_ID_PVRT) {
    std::vector<uint8_t> file;
    if (withIndex) {
        int32_t n = 0;
        auto gbix = Take(TTBuildGbixChunk(&n, 7, 2), n);
        file.insert(file.end(), gbix.begin(), gbix.end());
    }
    uint8_t texels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    int32_t n = 0;
    auto chunk = Take(TTBuildPvrtChunk(&n, type, 2, 2, 8, texels, 0), n);
    // Overwrites the id with the top byte first, the order in which the TT_ID constants spell
    // their letters, so one builder can serve other chunk kinds.
    for (int i = 0; i < 4; ++i) chunk[i] = static_cast<uint8_t>(firstId >> (24 - 8 * i));
    file.insert(file.end(), chunk.begin(), chunk.end());
    return file;
}

}  // namespace

TEST(TtChunks, BuilderLayouts) {
    int32_t n = 0;
    auto gbix = Take(TTBuildGbixChunk(&n, 0x11223344, 5), n);
    EXPECT_EQ(gbix, (std::vector<uint8_t>{'G', 'B', 'I', 'X', 8, 0, 0, 0, 0x44, 0x33, 0x22, 0x11, 5, 0, 0, 0}));

    std::vector<uint8_t> entries(32, 0xAB);
    auto pvpl = Take(TTBuildPvplChunk(&n, 1, 3, 0, 16, entries.data()), n);
    // 8 bytes of id and length, 8 of fields and 16 entries of 2 bytes make 48. The length field
    // leaves out the first 8, hence 40.
    EXPECT_EQ(pvpl.size(), 48u);
    EXPECT_EQ(Le32(pvpl, 4), 40u);
    EXPECT_EQ(TTPvplChunkSize(1, 16), 48);
    // Three 2-byte entries end at byte 22, and two zero bytes pad the chunk to 24. Byte 21 is the
    // last one taken from the caller.
    auto small = Take(TTBuildPvplChunk(&n, 1, 0, 0, 3, entries.data()), n);
    ASSERT_EQ(small.size(), 24u);
    EXPECT_EQ(small[22], 0);
    EXPECT_EQ(small[23], 0);
    EXPECT_EQ(small[21], 0xAB);

    // A BIND8 type always carries 256 entries, whatever the caller says.
    std::vector<uint8_t> palette(1024, 0x5A), data(64, 1);
    // The count passed here is 4, but the type decides, so the palette buffer must hold 256
    // entries of 4 bytes.
    auto bind = Take(TTBuildPvrtBindChunk(&n, 0x6A09, 8, 8, 64, data.data(), 1, 9, 4, palette.data()), n);
    EXPECT_EQ(bind.size(), 16u + 1024 + 64);
    EXPECT_EQ(Le32(bind, 8), 0x6A09u);
    // A 3-entry palette is padded with zeros, not read past its end.
    std::vector<uint8_t> three(6, 0x77);
    auto odd = Take(TTBuildUvrtBindChunk(&n, 0x8200 + 1, 32, 32, 4, data.data(), 0, 1, 3, three.data()), n);
    ASSERT_EQ(odd.size(), 16u + 8 + 4);  // 0x82 is no BIND category: the caller's 3 entries, padded to 8
    EXPECT_EQ(odd[16 + 5], 0x77);
    EXPECT_EQ(odd[16 + 6], 0);
    EXPECT_EQ(TTBuildPvplChunk(&n, 1, 0, 0, 300, entries.data()), nullptr);
}

TEST(TtChunks, TextureHeaderKinds) {
    tttest::Captured c;
    struct Case {
        uint32_t type;
        int kind;
    } cases[] = {{0x6400, 7}, {0x7000, 9}, {0x0100, 5}};
    for (const auto& k : cases) {
        auto file = Container(k.type, true);
        TTMemFile* m = TTMemOpen(file.data(), static_cast<int32_t>(file.size()));
        TTTextureHeader h{};
        int kind = 0;
        // The search starts at the index chunk and has to step over it. The result is the texture
        // chunk's length: 8 bytes of fields plus 8 of texels.
        EXPECT_EQ(TTReadTextureHeader(&h, m, &kind, 0, 0), 16u);
        EXPECT_EQ(kind, k.kind);
        EXPECT_EQ(h.type, k.type);
        EXPECT_EQ(h.width, 2);
        TTMemClose(m);
    }
    EXPECT_TRUE(c.errors.empty());

    auto uvr = Container(0x8000, true, TT_ID_UVRT);
    TTMemFile* m = TTMemOpen(uvr.data(), static_cast<int32_t>(uvr.size()));
    TTTextureHeader h{};
    int kind = 0;
    // The reader looks for PVRT and GVRT first and reports that miss before it finds UVRT. A
    // successful read can therefore leave an error text behind.
    EXPECT_EQ(TTReadTextureHeader(&h, m, &kind, 0, 0), 16u);
    EXPECT_EQ(kind, 22);
    ASSERT_FALSE(c.errors.empty());
    EXPECT_EQ(c.errors[0], "cannot get chunk header=[PVRT][GVRT]\n");
    TTMemClose(m);
}

TEST(TtChunks, GcixIsBigEndian) {
    // The length field stays little-endian here; just the two numbers in the payload have their
    // high byte first.
    std::vector<uint8_t> file = {'G', 'C', 'I', 'X', 8, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 9};
    TTMemFile* m = TTMemOpen(file.data(), static_cast<int32_t>(file.size()));
    TTIndexHeader index{};
    int kind = 0;
    tttest::Captured c;
    EXPECT_EQ(TTReadGlobalIndex(&index, m, &kind, 0, 0), 8u);
    EXPECT_EQ(kind, 8);
    EXPECT_EQ(index.globalIndex, 5u);
    EXPECT_EQ(index.bankId, 9u);
    TTMemClose(m);
}

TEST(TtChunks, BadChunksAreRefused) {
    tttest::Captured c;
    // The first case has room for the type but not for width and height. In the third, adding the
    // length 0xFFFFFFFF to a 32-bit position would wrap, so the search must give up instead of
    // reaching the PVRT behind it.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"payload shorter than the fields", {'P', 'V', 'R', 'T', 4, 0, 0, 0, 1, 0, 0, 0}},
        {"length past the end", {'P', 'V', 'R', 'T', 0xF0, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0, 2, 0, 2, 0}},
        {"huge skip length", {'G', 'B', 'I', 'X', 0xFF, 0xFF, 0xFF, 0xFF, 'P', 'V', 'R', 'T', 8, 0, 0, 0}},
        {"truncated header", {'G', 'B', 'I'}},
        {"empty", {}},
    };
    for (auto& k : cases) {
        TTMemFile* m = TTMemOpen(k.bytes.data(), static_cast<int32_t>(k.bytes.size()));
        TTTextureHeader h{};
        EXPECT_EQ(TTReadPvrtHeader(&h, m, 0, 0), 0u) << k.what;
        EXPECT_EQ(TTMemTell(m), 0) << k.what;  // put back where the search began
        TTMemClose(m);
        TTPushReportMode(1);
    }
    EXPECT_EQ(c.errors.back(), "cannot get chunk header=[PVRT]\n");
}

TEST(TtChunks, SearchOnDiskKeepsChunkStart) {
    tttest::Captured c;
    auto dir = tttest::ScratchDir("chunks");
    auto file = Container(0x0900, true);
    tttest::WriteFile(dir / "t.pvr", file);
    FILE* f = TTFileOpen((dir / "t.pvr").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    uint8_t payload[8];
    // The index chunk fills bytes 0 to 15, so PVRT starts at 16. The payload is copied out while
    // the stream stays at the id, and payload[1] is the high byte of type 0x0900.
    EXPECT_EQ(TTFindChunk(payload, f, TT_ID_PVRT, 8, 1, 1), 16u);
    EXPECT_EQ(TTFileTell(f), 16);  // at the chunk's header
    EXPECT_EQ(payload[1], 0x09);
    // The search for a palette chunk fails and must not move the stream, so the position is still
    // 16.
    EXPECT_EQ(TTFindChunk(payload, f, TT_ID_PVPL, 8, 0, 1), 0u);
    EXPECT_EQ(TTFileTell(f), 16);
    TTFileClose(f);
}

TEST(TtChunks, WritersAndWholeFiles) {
    tttest::Captured c;
    auto dir = tttest::ScratchDir("writers");
    uint8_t texels[4] = {9, 8, 7, 6};
    // A global index of -1 leaves out the index chunk: 16 bytes of header and 4 of texels make 20.
    // The UVR file below has index 3 and is 16 bytes longer.
    ASSERT_EQ(TTWritePvrFile((dir / "a.pvr").c_str(), -1, 0, 0x0901, 2, 1, 4, texels, 0), 1);
    auto bytes = tttest::ReadFile(dir / "a.pvr");
    ASSERT_EQ(bytes.size(), 20u);
    EXPECT_EQ(std::memcmp(bytes.data(), "PVRT", 4), 0);

    ASSERT_EQ(TTWriteUvrFile((dir / "b.uvr").c_str(), 3, 1, 0x8001, 2, 1, 4, texels, 0), 1);
    bytes = tttest::ReadFile(dir / "b.uvr");
    ASSERT_EQ(bytes.size(), 36u);
    EXPECT_EQ(std::memcmp(bytes.data() + 16, "UVRT", 4), 0);

    int32_t size = 0;
    void* whole = TTReadWholeFile(&size, (dir / "b.uvr").c_str());
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(size, 36);
    TTFree(whole);

    tttest::WriteFile(dir / "keep.pvr", {1});
    // The last argument protects an existing target: with 1 the one-byte file survives and the
    // call answers 0, with 0 it is replaced.
    EXPECT_EQ(TTCopyFile((dir / "b.uvr").c_str(), (dir / "keep.pvr").c_str(), 1), 0);
    EXPECT_EQ(tttest::ReadFile(dir / "keep.pvr").size(), 1u);
    EXPECT_EQ(TTCopyFile((dir / "b.uvr").c_str(), (dir / "keep.pvr").c_str(), 0), 1);
    EXPECT_EQ(tttest::ReadFile(dir / "keep.pvr").size(), 36u);

    // The writer does not create missing folders; it answers 0.
    EXPECT_EQ(TTWritePvrFile((dir / "missing/x.pvr").c_str(), -1, 0, 0x0901, 2, 1, 4, texels, 0), 0);
}
