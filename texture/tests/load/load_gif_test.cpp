/*
 * Checks GIF loading against files made here by a small LZW encoder. MakeGif wraps the codes from
 * Lzw in a header, colour tables and blocks; LoadGif::Load writes the result to a scratch
 * directory, loads it and keeps level 0 for the tests to inspect. The first test skips the file
 * and feeds Lzw output straight to TTGifDecode. Because red equals the index in the global table,
 * Reds turns loaded texels back into indices.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "load/tt_load_api.h"
#include "support/tt_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Plain GIF LZW encoder: clear code first, dictionary reset when full.
Bytes Lzw(const Bytes& pixels, int minSize, bool leadingClear = true) {
    // With minSize 8, clear is 256, end is 257, the first free code is 258 and codes start 9 bits
    // wide.
    const int clear = 1 << minSize, end = clear + 1;
    Bytes packed;
    uint32_t acc = 0;
    int accBits = 0, width = minSize + 1, next = end + 1;
    // Packs codes from the low bit up. With minSize 2 the codes 4, 0, 6 at 3 bits each make 0x184,
    // so byte 0x84 goes out and one bit waits. At most 7 bits wait between calls, so a 12-bit code
    // fits in acc.
    auto emit = [&](int code) {
        acc |= uint32_t(code) << accBits;
        accBits += width;
        while (accBits >= 8) packed.push_back(uint8_t(acc)), acc >>= 8, accBits -= 8;
    };
    // Maps a string's code and the pixel after it to the code of the longer string.
    std::map<std::pair<int, int>, int> table;
    if (leadingClear) emit(clear);
    int current = -1;
    for (uint8_t p : pixels) {
        if (current < 0) {
            current = p;
            continue;
        }
        auto it = table.find({current, p});
        if (it != table.end()) {
            current = it->second;
            continue;
        }
        emit(current);
        if (next < 4096) {
            table[{current, p}] = next++;
            // The decoder defines its entry one code later, so it widens one code later too.
            if (next - 1 == (1 << width) && width < 12) ++width;
        } else {
            // The clear code must go out at the old width, because the decoder returns to the
            // starting width only once it has read it.
            emit(clear);
            table.clear();
            width = minSize + 1;
            next = end + 1;
        }
        current = p;
    }
    if (current >= 0) emit(current);
    // The decoder widens after the last code's entry; the end code uses that width.
    if (next == (1 << width) && width < 12) ++width;
    emit(end);
    if (accBits) packed.push_back(uint8_t(acc));
    Bytes out = {uint8_t(minSize)};
    // GIF data travels in blocks of at most 255 bytes, each preceded by its length: 600 bytes
    // become 255, 255 and 90. A length of 0 ends them.
    for (size_t i = 0; i < packed.size(); i += 255) {
        size_t n = std::min<size_t>(255, packed.size() - i);
        out.push_back(uint8_t(n));
        out.insert(out.end(), packed.begin() + long(i), packed.begin() + long(i + n));
    }
    out.push_back(0);
    return out;
}

// Tests fill this by position, so the field order matters. The pixel count may differ from w * h,
// and a negative transparent leaves out the transparency block.
struct GifPicture {
    int w, h;
    Bytes pixels;  // in stream order
    bool interlaced = false;
    int transparent = -1;
    bool localTable = false;
};

// Global table entry i: red i, green 2i, blue 3i; local table: red 255 - i.
Bytes MakeGif(const GifPicture& s) {
    Bytes b = {'G', 'I', 'F', '8', '9', 'a', uint8_t(s.w), uint8_t(s.w >> 8), uint8_t(s.h), uint8_t(s.h >> 8),
               0x87, 0, 0};
    // Green and blue wrap at 256: entry 100 is 100, 200, 44.
    for (int i = 0; i < 256; ++i) b.insert(b.end(), {uint8_t(i), uint8_t(2 * i), uint8_t(3 * i)});
    b.insert(b.end(), {'!', 0xFE, 3, 'h', 'i', '!', 0});  // a comment block is stepped over
    if (s.transparent >= 0) b.insert(b.end(), {'!', 0xF9, 4, 1, 0, 0, uint8_t(s.transparent), 0});
    b.insert(b.end(), {',', 0, 0, 0, 0, uint8_t(s.w), uint8_t(s.w >> 8), uint8_t(s.h), uint8_t(s.h >> 8)});
    b.push_back(uint8_t((s.interlaced ? 0x40 : 0) | (s.localTable ? 0x87 : 0)));
    if (s.localTable)
        for (int i = 0; i < 256; ++i) b.insert(b.end(), {uint8_t(255 - i), 0, 0});
    Bytes data = Lzw(s.pixels, 8);
    b.insert(b.end(), data.begin(), data.end());
    b.push_back(';');
    return b;
}

class LoadGif : public ::testing::Test {
protected:
    void SetUp() override { dir = tttest::ScratchDir("load_gif"); }
    void TearDown() override { TTFree(level.texels); }
    int Load(const std::string& name, const Bytes& bytes) {
        TTFree(level.texels);
        level = {};
        tttest::WriteFile(dir / name, bytes);
        PVR_Input input{};
        int rc = TTLoadTexelsOfKind(&input, TT_KIND_GIF, (dir / name).c_str());
        // The copy takes the texel pointer out of the local record, so that the next Load or
        // TearDown can free it.
        level = input.levels[0];
        return rc;
    }
    // Red of each texel: the index with the global table.
    Bytes Reds() const {
        Bytes r;
        for (int i = 0; i < level.width * level.height; ++i) r.push_back(level.texels[4 * i + 2]);
        return r;
    }
    tttest::Captured captured;
    std::filesystem::path dir;
    TTTexelLevel level{};
};

TEST_F(LoadGif, DecoderMatchesEncoderOnLongAndRepetitiveStreams) {
    struct Case {
        const char* name;
        int minSize;
        Bytes pixels;
    };
    Bytes runs(300 * 300, 7), noise, ramps;
    uint32_t seed = 12345;
    // A fixed seed keeps the noise the same on each run. Few pairs repeat, so the 3838 free codes
    // run out several times within 40000 pixels and force resets.
    for (int i = 0; i < 200 * 200; ++i) noise.push_back(uint8_t((seed = seed * 1103515245 + 12345) >> 24));
    // Values reach 3 + 2 = 5 at most, within the 8 symbols that a minimum size of 3 allows.
    for (int i = 0; i < 64 * 64; ++i) ramps.push_back(uint8_t(i % 4 + (i / 200) % 3));
    const Case cases[] = {
        {"kwkwk", 2, {0, 0, 0, 0, 0, 0, 1, 1, 1}},
        {"one_colour_run", 8, runs},  // long strings: must stay linear
        {"noise_with_resets", 8, noise},
        {"min_size_3", 3, ramps},
    };
    for (const Case& c : cases) {
        for (bool leadingClear : {true, false}) {
            const int32_t w = int32_t(c.pixels.size()), h = 1;
            Bytes data = Lzw(c.pixels, c.minSize, leadingClear);
            Bytes out(size_t(w), 0xEE);
            TTGifDecode(out.data(), data.data(), w, h, w, 0, int32_t(data.size()));
            EXPECT_EQ(out, c.pixels) << c.name << " clear " << leadingClear;
        }
    }
}

TEST_F(LoadGif, RowsTablesAndTransparency) {
    // Stream order of an interlaced 1x8 image lands in rows 0,4,2,6,1,3,5,7.
    ASSERT_EQ(Load("i8.gif", MakeGif({1, 8, {10, 11, 12, 13, 14, 15, 16, 17}, true})), 0);
    EXPECT_EQ(Reds(), (Bytes{10, 14, 12, 15, 11, 16, 13, 17}));
    // Three rows: passes 2 and 4 only reach rows 2 and 1; a surplus pixel is dropped.
    ASSERT_EQ(Load("i3.gif", MakeGif({2, 3, {1, 1, 2, 2, 3, 3, 9}, true})), 0);
    EXPECT_EQ(Reds(), (Bytes{1, 1, 3, 3, 2, 2}));

    ASSERT_EQ(Load("t.gif", MakeGif({3, 1, {5, 6, 5}, false, 5})), 0);
    // A transparent texel keeps its table colour; only its alpha drops to 0.
    EXPECT_EQ(Bytes(level.texels, level.texels + 12), (Bytes{15, 10, 5, 0, 18, 12, 6, 255, 15, 10, 5, 0}));
    ASSERT_EQ(Load("local.gif", MakeGif({2, 1, {0, 1}, false, -1, true})), 0);
    EXPECT_EQ(Bytes(level.texels, level.texels + 8), (Bytes{0, 0, 255, 255, 0, 0, 254, 255}));
    EXPECT_EQ(TTGetWorkingSettings()->readAlpha, 0);
}

TEST_F(LoadGif, CutStreamSaysHowManyRowsAreMissing) {
    for (bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced ? "interlaced" : "rows in order");
        GifPicture picture{16, 16, Bytes(256)};
        picture.interlaced = interlaced;
        // A missing pixel reads index 0, so keeping 0 out of the picture means a partly decoded
        // row cannot pass for a whole one.
        for (size_t i = 0; i < 256; ++i) picture.pixels[i] = uint8_t(1 + (i * 97 + i / 16 * 31) % 255);  // never 0
        Bytes whole = MakeGif(picture);
        ASSERT_EQ(Load("whole.gif", whole), 0);
        EXPECT_TRUE(captured.warnings.empty()) << captured.All();

        // Header, table, comment and descriptor take 798 bytes; half the LZW data after them stays.
        Bytes cut(whole.begin(), whole.begin() + long(798 + (whole.size() - 798) / 2));
        ASSERT_EQ(Load("cut.gif", cut), 0);
        // Rows in stream order that came whole: the missing pixels read index 0.
        const Bytes reds = Reds();
        static const int kInterlacedRow[16] = {0, 8, 4, 12, 2, 6, 10, 14, 1, 3, 5, 7, 9, 11, 13, 15};
        // Counts rows up to the first mismatch; a row cut midway counts as missing, as it does in
        // the warning.
        int wholeRows = 0;
        for (int n = 0; n < 16; ++n) {
            const int y = interlaced ? kInterlacedRow[n] : n;
            bool same = true;
            for (int x = 0; x < 16; ++x) same = same && reds[size_t(y * 16 + x)] == picture.pixels[size_t(n * 16 + x)];
            if (!same) break;
            ++wholeRows;
        }
        // The cut must fall inside the picture, or the row count in the warning would prove
        // little.
        ASSERT_GT(wholeRows, 0);
        ASSERT_LT(wholeRows, 16);
        ASSERT_EQ(captured.warnings.size(), 1u) << captured.All();
        EXPECT_EQ(captured.warnings[0], "warning : truncated GIF \"" + (dir / "cut.gif").string() + "\": " +
                                            std::to_string(16 - wholeRows) + " of 16 rows missing (index 0)\n");
        // The second pass expects no warnings after loading its whole file, so this pass's warning
        // has to go.
        captured.warnings.clear();
    }
}

TEST_F(LoadGif, BadFiles) {
    Bytes good = MakeGif({4, 4, Bytes(16, 3)});
    // Truncated LZW data: what was decoded stays, the rest is index 0.
    Bytes cut(good.begin(), good.end() - 6);
    ASSERT_EQ(Load("cut.gif", cut), 0);
    struct Case {
        const char* name;
        Bytes file;
        int rc;
    };
    // Keeps the 13-byte header and the 256 * 3 table bytes, then ends the file before an image
    // appears.
    Bytes noImage(good.begin(), good.begin() + 13 + 768);
    noImage.push_back(';');
    Bytes zero = good;
    // Bytes 6 to 9 hold the screen width and height. The image descriptor still says 4 x 4, so the
    // refusals of this file and the huge one rest on the screen size.
    zero[6] = zero[7] = 0;
    Bytes huge = good;
    huge[8] = 0xFF, huge[9] = 0xFF;
    const Case cases[] = {
        {"short_header", Bytes(good.begin(), good.begin() + 10), TT_ERR_READ},
        {"cut_table", Bytes(good.begin(), good.begin() + 100), TT_ERR_READ},
        {"no_image", noImage, TT_ERR_READ},
        {"zero_width", zero, TT_ERR_CONTENT},
        {"huge", huge, TT_ERR_CONTENT},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Load(std::string(c.name) + ".gif", c.file), c.rc) << c.name;
        EXPECT_EQ(level.texels, nullptr) << c.name;
    }
}

}  // namespace
