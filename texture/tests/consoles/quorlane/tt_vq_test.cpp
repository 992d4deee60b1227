/*
 * Checks the VQ compressors end to end on small synthetic images, along with the helpers they rest
 * on: codebook sizing, category codes, bit-depth clamping, sample positions and the BMP priority
 * reader. Texel functions are painted into library memory, handed to a `PVR_Input` inside a `Job`,
 * compressed, and read back through the codebook and the per-level indices. The progress callback
 * and the working settings belong to the library and outlive a test, so tests that change them put
 * them back at the end. Priority values read from a file are also held by the library until
 * `PriorityFree` or the end of a compression.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "consoles/quorlane/tt_vq_internal.h"
#include "support/tt_fixture.h"
#include "ttlib.h"

namespace {

// A level of 0xAARRGGBB texels in library memory, which the compressor frees.
TTTexelLevel Level(int w, int h, uint32_t (*texel)(int, int)) {
    auto* t = static_cast<uint8_t*>(TTMalloc(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t v = texel(x, y);
            // Copies the word in native byte order, so on a little-endian machine a texel lies in
            // memory as B, G, R, A, the order in which the clamping test spells out its bytes.
            std::memcpy(t + (y * w + x) * 4, &v, 4);
        }
    return {w, h, t};
}

// Value-initialises the struct so fields not named here are zero. freeInput = 1 means the
// compressor consumes the levels; a test that needs another value overrides the field after this
// call.
VQSettings Settings(int format, int small, int mip) {
    VQSettings s{};
    s.format = format, s.smallVQOn = small, s.mipmapOn = mip, s.smallestLevelMode = 5, s.freeInput = 1;
    return s;
}

uint32_t Black(int, int) { return 0xFF000000u; }
// A hash of the coordinates alone, in wrapping unsigned arithmetic, so repeated calls rebuild the
// identical image and runs can be compared byte for byte. Alpha is forced to opaque.
uint32_t Noise(int x, int y) {
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
    h ^= h >> 13, h *= 0x5bd1e995u, h ^= h >> 15;
    return 0xFF000000u | (h & 0xFFFFFF);
}
// Fits sides up to 64: at (63, 63) each colour channel reaches 252. A larger image would carry one
// channel into the next.
uint32_t Gradient(int x, int y) { return 0xFF000000u | static_cast<uint32_t>(x * 4) << 16 | (y * 4) << 8 | (x + y) * 2; }

// Owns both ends of one compression. The destructor also runs when an ASSERT leaves the test
// early, and it has to cope with levels the compressor has already consumed and with an output
// that was not produced.
struct Job {
    PVR_Input input{};
    PVR_VQOutput* out = nullptr;
    ~Job() {
        PVR_FreeVQOutput(&out);
        PVR_FreeInput(&input);
    }
};

using Compressor = int (*)(PVR_Input*, const VQSettings*, PVR_VQOutput**);

// Sizes depend on codebook kind, side and mipmapping together: a small 32x32 codebook has 32
// entries for a single texture but 64 with mipmaps, and small 64x64 gives 128 entries alone but is
// refused with mipmaps.
TEST(TtVq, CodebookSizesAndRefusals) {
    struct Case {
        int small, mip, w, h, size, result;
        const char* message;
    } cases[] = {
        {1, 0, 16, 16, 16, 0, nullptr},   {1, 0, 32, 32, 32, 0, nullptr},   {1, 0, 64, 64, 128, 0, nullptr},
        {1, 1, 16, 16, 16, 0, nullptr},   {1, 1, 32, 32, 64, 0, nullptr},   {0, 0, 64, 64, 256, 0, nullptr},
        {0, 1, 1024, 1024, 256, 0, nullptr},
        {1, 1, 64, 64, 0, 2000, "VQ compression of small codebook 64x64 mipmap textures not supported"},
        {1, 0, 8, 8, 0, 2000, "VQ compression of small codebook 8x8 single textures not supported"},
        {0, 0, 32, 32, 0, 2000, "VQ compression of full codebook 32x32 single textures not supported"},
        {0, 0, 64, 32, 0, 2002, "Only square VQ textures supported"},
        {0, 0, 2048, 2048, 0, 2000, "2048x2048 textures not supported"},
        {1, 1, 4096, 4096, 0, 2000, "4096x4096 textures not supported"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        tttest::Captured log;
        // Starts at a value no row expects, so the 0 in the refusal rows shows that the function
        // writes the size even when it fails.
        int size = -1;
        EXPECT_EQ(VQGetCodebookSize(c.small, c.w, c.h, c.mip, &size), c.result);
        EXPECT_EQ(size, c.size);
        if (c.message) {
            // Compares the whole list, so a second error logged for the same refusal would fail
            // too.
            EXPECT_EQ(log.errors, std::vector<std::string>{c.message});
        }
    }
    // The refusals stop both compressors before any codebook work; the hook of
    // algorithm 3 still sees 0 first and 1.0 last.
    static std::vector<float> seen;
    // The vector is static so the lambda can reach it without a capture. It is cleared before each
    // run because the callback stays installed across the loop.
    TTSetProgressCallback([](float f) { seen.push_back(f); });
    for (Compressor compress : {VQCompress3, VQCompress4})
        for (auto [w, h, code] : {std::tuple{2048, 2048, 2000}, std::tuple{64, 32, 2002}}) {
            // Keeps the refusal messages inside this iteration; the return code is what gets
            // compared here.
            tttest::Captured log;
            seen.clear();
            Job run;
            run.input.MipmapCnt = 1, run.input.levels[0] = Level(w, h, Black);
            VQSettings s = Settings(2, PVR_OFF, PVR_OFF);
            EXPECT_EQ(compress(&run.input, &s, &run.out), code);
            if (compress == VQCompress3) {
                // An ASSERT, since front() and back() on an empty vector would be undefined.
                // Exactly two reports means no progress was made between start and end.
                ASSERT_EQ(seen.size(), 2u);
                EXPECT_EQ(seen.front(), 0.0f);
                EXPECT_EQ(seen.back(), 1.0f);
            }
        }
    TTSetProgressCallback(nullptr);
}

// The high byte follows codebook kind and mipmapping: 0x03 full, 0x04 full with mipmaps, 0x10
// small, 0x11 small with mipmaps. The low byte follows the format, but not in numeric order:
// format 1 gives 0x02 and format 2 gives 0x01.
TEST(TtVq, TypeCodes) {
    struct Case {
        int format, small, mip, code;
    } cases[] = {{0, PVR_OFF, PVR_OFF, 0x0300}, {1, PVR_OFF, PVR_ON, 0x0402}, {2, PVR_ON, PVR_OFF, 0x1001},
                 {0, PVR_ON, PVR_ON, 0x1100}, {3, PVR_ON, PVR_ON, 2000},    {0, 2, PVR_ON, 2000},
                 {0, PVR_ON, 7, 2000}};
    for (const Case& c : cases) {
        tttest::Captured log;
        PVR_VQOutput out{};
        VQSettings s = Settings(c.format, c.small, c.mip);
        int r = GetCategoryCode(&s, &out);
        // Folds the error code and the category into one expected column. This works because 2000
        // is 0x07D0, which equals none of the categories listed.
        EXPECT_EQ(r ? r : out.categoryCode, c.code) << c.format << " " << c.small << " " << c.mip;
    }
}

// Each channel keeps its top bits and refills the low ones from them. In format 2, blue 200 keeps
// 25 in five bits and becomes 25 << 3 | 25 >> 2 = 206, while green 0x9F keeps 39 in six bits and
// becomes 0x9E. One-bit alpha turns at 128: 127 gives 0 and 128 gives 255.
TEST(TtVq, QuantisationReplicatesBits) {
    // One texel per format: B G R A in, B G R A out.
    struct Case {
        int format;
        uint8_t in[4], out[4];
    } cases[] = {{0, {200, 7, 255, 127}, {206, 0, 255, 0}},
                 {0, {0, 8, 16, 128}, {0, 8, 16, 255}},
                 {1, {0x9C, 0x0F, 0xF0, 0x35}, {153, 0, 255, 51}},
                 {2, {200, 0x9F, 0x9F, 0}, {206, 0x9E, 0x9C, 255}}};
    for (const Case& c : cases) {
        // A vector is a 2x2 block of four 4-byte texels. The case fills all four, and the check
        // reads the last one, so clamping that stopped short of the end would show.
        uint8_t v[16];
        for (int t = 0; t < 4; ++t) std::memcpy(v + 4 * t, c.in, 4);
        ClampVectorComponents(v, c.format);
        EXPECT_EQ(0, std::memcmp(v + 12, c.out, 4)) << c.format << ": " << int(v[12]) << " " << int(v[13]) << " "
                                                    << int(v[14]) << " " << int(v[15]);
    }
    tttest::Captured log;
    // An unknown format has no error return to test, so the check is that the first byte is
    // unchanged and that one message is logged.
    uint8_t v[16] = {1, 2, 3, 4};
    ClampVectorComponents(v, 5);
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(log.errors, std::vector<std::string>{"ClampVectorComponents: Unknown texel output format"});
}

// Three colours in 2x2 blocks: blue, green and red; red fills the rest.
uint32_t ThreeBlocks(int x, int y) {
    // A 16x16 image holds 64 vectors but just three distinct ones, fewer than the 16 entries of
    // its codebook, so no merging is needed and the result can be predicted exactly.
    if (y >= 2) return 0xFFFF0000u;
    return x < 2 ? 0xFF0000FFu : x < 4 ? 0xFF00FF00u : 0xFFFF0000u;
}

// Blue has neither green nor red and sorts first under both keys. Red and green then swap places,
// because algorithm 4 ranks green highest and algorithm 3 compares red before green.
TEST(TtVq, FewDistinctVectorsGiveTheExactCodebookInKeyOrder) {
    // Algorithm 4 keys interleave the green, red, blue means (green first);
    // algorithm 3 compares alpha, red, green, blue bytes.
    struct Case {
        Compressor compress;
        uint32_t order[3];
    } cases[] = {{VQCompress4, {0xFF0000FFu, 0xFFFF0000u, 0xFF00FF00u}},
                 {VQCompress3, {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u}}};
    for (const Case& c : cases) {
        Job run;
        run.input.MipmapCnt = 1, run.input.levels[0] = Level(16, 16, ThreeBlocks);
        VQSettings s = Settings(2, PVR_ON, PVR_OFF);
        ASSERT_EQ(c.compress(&run.input, &s, &run.out), 0);
        EXPECT_EQ(run.out->codebookSize, 16);
        EXPECT_EQ(run.out->categoryCode, 0x1001);
        // Settings() asks for the input to be freed, and the cleared pointer is what keeps the
        // later PVR_FreeInput from releasing the texels twice.
        EXPECT_EQ(run.input.levels[0].texels, nullptr);  // consumed
        for (int e = 0; e < 3; ++e) {
            uint32_t texel;
            std::memcpy(&texel, run.out->codebook[e], 4);
            EXPECT_EQ(texel, c.order[e]) << e;  // full and empty channels quantise to themselves
        }
        // Runs to 256 although codebookSize is 16: the output array has a fixed number of rows,
        // and those past the used entries must be zero as well.
        for (int e = 3; e < 256; ++e)
            for (int b = 0; b < 16; ++b) ASSERT_EQ(run.out->codebook[e][b], 0) << e;
        const PVR_VQLevel& level = run.out->levels[0];
        // Level dimensions count vectors, not texels: 16 texels make 8 vectors per row.
        ASSERT_EQ(level.width, 8);
        // Looks each index up in the codebook rather than fixing its value, so the same check
        // serves both entry orders. Vector k starts at texel x = 2k.
        for (int k : {0, 1, 2}) {
            uint32_t want = ThreeBlocks(2 * k, 0), got;
            std::memcpy(&got, run.out->codebook[level.indices[k]], 4);
            EXPECT_EQ(got, want) << k;
        }
        // Index 8 is the first vector of the second row, as each row has 8.
        EXPECT_EQ(level.indices[8], level.indices[2]);  // row 1 is red
    }
}

// ARGB1555: the colour of transparent texels does not make a vector distinct.
uint32_t HiddenColours(int x, int y) {
    // The first two blocks differ only in the colour of their top-left texel, which has alpha 0:
    // red in one, green in the other. The remaining three texels are the same opaque blue.
    if (y < 2 && x < 2) return x == 0 && y == 0 ? 0x00FF0000u : 0xFF0000FFu;
    if (y < 2 && x < 4) return x == 2 && y == 0 ? 0x0000FF00u : 0xFF0000FFu;
    return 0xFFFFFFFFu;
}

// Vectors that agree once hidden colour is ignored must share one entry, and that entry holds the
// bytes of whichever came first in scan order.
TEST(TtVq, TransparentTexelsKeyAlikeAndKeepTheFirstBytes) {
    Job run;
    run.input.MipmapCnt = 1, run.input.levels[0] = Level(16, 16, HiddenColours);
    VQSettings s = Settings(0, PVR_ON, PVR_OFF);
    ASSERT_EQ(VQCompress4(&run.input, &s, &run.out), 0);
    const PVR_VQLevel& level = run.out->levels[0];
    EXPECT_EQ(level.indices[0], level.indices[1]);
    uint32_t first;
    std::memcpy(&first, run.out->codebook[level.indices[0]], 4);
    EXPECT_EQ(first, 0x00FF0000u);  // red, as inserted first
    // Two distinct vectors only: the rest of the codebook is zero.
    uint8_t zero[16] = {};
    EXPECT_EQ(std::memcmp(run.out->codebook[2], zero, 16), 0);
}

// Sixteen samples from 8x8 vectors form a 4x4 grid with step 2, starting one vector in from each
// edge: row 1 gives 8 + 1 = 9, then 11, 13 and 15, and row 3 starts at 24 + 1 = 25.
TEST(TtVq, GridSamplesOfAlgorithm3) {
    int64_t p[256];
    ASSERT_EQ(ttvq::SamplePositions(8, 8, 16, p), 16);
    EXPECT_EQ(std::vector<int64_t>(p, p + 5), (std::vector<int64_t>{9, 11, 13, 15, 25}));
    ASSERT_EQ(ttvq::SamplePositions(16, 16, 32, p), 32);
    // 5x5 grid, then 7 extra samples spread over the 256 vectors.
    EXPECT_EQ(p[0], 16 * (1 + 0) + 0 + 1);
    // 32 is not a square, so 25 samples come from the grid and the other 7 follow it in the array,
    // 36 or 37 vectors apart.
    EXPECT_EQ(std::vector<int64_t>(p + 25, p + 32), (std::vector<int64_t>{18, 54, 91, 127, 164, 200, 237}));
}

// The 1x1 level is blue; the entry (0, 0, 0, blue) keys before (blue x 4), so
// matching the bottom-right texel alone picks it, the whole vector does not.
uint32_t CornerBlue(int x, int y) { return x == 5 && y == 1 ? 0xFF0000FFu : 0xFF000000u; }
uint32_t Blue(int, int) { return 0xFF0000FFu; }

// Runs the same mip chain in two modes. Mode 5 compares the 1x1 level with the bottom-right texel
// of an entry, where two entries match equally well and the earlier one wins; mode 0 compares all
// four texels and must choose the all-blue entry.
TEST(TtVq, SmallestLevelTakesTheEntryNearestAtTheBottomRight) {
    for (int mode : {5, 0}) {
        Job run;
        run.input.MipmapCnt = 5;
        run.input.levels[0] = Level(16, 16, CornerBlue);
        // Levels of side 8, 4 and 2 are black, so they add no distinct vector beyond those of the
        // first and last levels.
        for (int i = 1; i < 4; ++i) run.input.levels[i] = Level(16 >> i, 16 >> i, Black);
        run.input.levels[4] = Level(1, 1, Blue);
        VQSettings s = Settings(2, PVR_ON, PVR_ON);
        s.smallestLevelMode = mode;
        ASSERT_EQ(VQCompress4(&run.input, &s, &run.out), 0);
        ASSERT_EQ(run.out->MipmapCnt, 5);
        EXPECT_EQ(run.out->categoryCode, 0x1101);
        int corner = run.out->levels[0].indices[2];  // the vector at (4, 0)
        int last = run.out->levels[4].indices[0];
        uint32_t whole[4];
        std::memcpy(whole, run.out->codebook[last], 16);
        if (mode == 5) {
            EXPECT_EQ(last, corner);
        } else {
            EXPECT_NE(last, corner);
            // The first texel tells the two candidates apart: it is black in the corner entry and
            // blue in the all-blue one.
            EXPECT_EQ(whole[0], 0xFF0000FFu);
        }
    }
}

TEST(TtVq, QuantisedImagesStayNearTheSource) {
    static std::vector<float> seen;
    TTSetProgressCallback([](float f) { seen.push_back(f); });
    for (Compressor compress : {VQCompress4, VQCompress3})
        for (auto texel : {Gradient, Noise}) {
            seen.clear();
            Job run;
            TTTexelLevel source = Level(64, 64, texel);
            // Taken before compression because the compressor frees the source texels.
            std::vector<uint8_t> copy(source.texels, source.texels + 64 * 64 * 4);
            run.input.MipmapCnt = 1, run.input.levels[0] = source;
            VQSettings s = Settings(2, PVR_OFF, PVR_OFF);
            ASSERT_EQ(compress(&run.input, &s, &run.out), 0);
            ASSERT_EQ(run.out->codebookSize, 256);
            double error = 0;
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x) {
                    // Maps a texel to its vector, then to its place inside the vector. Texel (5,
                    // 3) lies in vector 1 * 32 + 2 = 34 and is texel 1 * 2 + 1 = 3 there, so its
                    // bytes start at 12.
                    const uint8_t* entry = run.out->codebook[run.out->levels[0].indices[(y / 2) * 32 + x / 2]];
                    for (int c = 0; c < 3; ++c) {
                        double d = entry[((y & 1) * 2 + (x & 1)) * 4 + c] - copy[(y * 64 + x) * 4 + c];
                        error += d * d;
                    }
                }
            // Becomes the mean squared error per colour channel; alpha is left out. The limit of
            // 40 is a typical deviation of about 6 levels, 3000 about 55.
            error /= 64 * 64 * 3;
            // A smooth image quantises closely; noise only roughly.
            EXPECT_LT(error, texel == Gradient ? 40.0 : 3000.0);
            ASSERT_FALSE(seen.empty());
            // Algorithm 4 may not report anything below 0.05, whereas algorithm 3 begins at 0.
            EXPECT_GE(seen.front(), compress == VQCompress3 ? 0.0f : 0.05f);
            EXPECT_LE(seen.back(), 1.0f);
        }
    TTSetProgressCallback(nullptr);
}

// A 32x32 noise image with a 32-entry codebook, compressed without a
// priority map, with an even one and with one that weights only the
// top-left 8x8 corner: the corner's own weight pulls entries towards its
// vectors, so it comes out closer than with no or even weights. Algorithm 3
// uses no priority map at all. The map counts whether or not the compressor
// frees its input.
TEST(TtVq, PriorityWeightsPullTheCodebookTowardsTheirRegion) {
    TTConvertSettings* W = TTGetWorkingSettings();
    // A full copy, since the pointer refers to settings shared with the library and the fields
    // changed next would otherwise leak into later tests.
    TTConvertSettings saved = *W;
    W->vqPriority = 1, W->vqPath[0] = '\0';
    // The values double as indices into error and book.
    enum { kNone, kEven, kCorner };
    struct Case {
        Compressor compress;
        int freeInput;
    };
    for (auto [compress, freeInput] : {Case{VQCompress4, 0}, Case{VQCompress4, 1}, Case{VQCompress3, 0},
                                       Case{VQCompress3, 1}}) {
        SCOPED_TRACE(compress == VQCompress4 ? "algorithm 4" : "algorithm 3");
        SCOPED_TRACE(freeInput ? "input freed" : "input kept");
        double error[3] = {};
        std::vector<uint8_t> book[3];
        for (int p : {kNone, kEven, kCorner}) {
            Job run;
            TTTexelLevel source = Level(32, 32, Noise);
            std::vector<uint8_t> copy(source.texels, source.texels + 32 * 32 * 4);
            run.input.MipmapCnt = 1, run.input.levels[0] = source;
            if (p != kNone) {
                // One weight byte per texel, 1024 in all. It comes from the library allocator and
                // is handed to the input; the test does not free it itself.
                auto* map = static_cast<uint8_t*>(TTMalloc(32 * 32));
                // The whole || expression is the condition of the ?:. The corner map gives weight
                // 255 to 64 texels, which make up 16 of the 256 vectors.
                for (int y = 0; y < 32; ++y)
                    for (int x = 0; x < 32; ++x) map[y * 32 + x] = p == kEven || (x < 8 && y < 8) ? 255 : 0;
                run.input.priorityMap = map;
            }
            VQSettings s = Settings(2, PVR_ON, PVR_OFF);
            s.freeInput = freeInput;
            ASSERT_EQ(compress(&run.input, &s, &run.out), 0);
            ASSERT_EQ(run.out->codebookSize, 32);
            // Measures the top-left 8x8 texels alone, for all three maps. Error elsewhere may
            // grow, as the 32 entries are shared by the whole image.
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    const uint8_t* entry = run.out->codebook[run.out->levels[0].indices[(y / 2) * 16 + x / 2]];
                    for (int c = 0; c < 3; ++c) {
                        double d = entry[((y & 1) * 2 + (x & 1)) * 4 + c] - copy[(y * 32 + x) * 4 + c];
                        // Left as a sum: each variant adds up the same 192 channel values, so the
                        // totals compare directly.
                        error[p] += d * d;
                    }
                }
            // Takes all 32 entries of 16 bytes as one block, so that two codebooks can be compared
            // for exact equality.
            book[p].assign(run.out->codebook[0], run.out->codebook[0] + 32 * 16);
        }
        // Requires less than half the corner error, a margin that a chance difference between
        // codebooks is unlikely to reach. For algorithm 3 the codebooks must be byte-identical
        // with any map.
        if (compress == VQCompress4) {
            EXPECT_NE(book[kCorner], book[kNone]);
            EXPECT_LT(error[kCorner], error[kNone] / 2);
            EXPECT_LT(error[kCorner], error[kEven] / 2);
        } else {
            EXPECT_EQ(book[kCorner], book[kNone]);
            EXPECT_EQ(book[kEven], book[kNone]);
        }
    }
    *W = saved;
}

// 24-bit BMP whose red channel is the priority; fields as given.
std::vector<uint8_t> Bmp(int w, int h, const char* type = "BM", uint32_t offBits = 54, uint32_t infoSize = 40,
                         int bits = 24) {
    // 54 bytes are the 14-byte file header plus the 40-byte info header. The header arguments
    // change only what the header claims; the rows that follow stay 24-bit.
    std::vector<uint8_t> b(54, 0);
    // Writes the low n bytes of v, least significant first, as BMP fields are stored.
    auto put = [&](int at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    b[0] = type[0], b[1] = type[1];
    put(10, offBits, 4), put(14, infoSize, 4), put(18, static_cast<uint32_t>(w), 4), put(22, static_cast<uint32_t>(h), 4);
    put(26, 1, 2), put(28, static_cast<uint32_t>(bits), 2);
    // Rows are padded to a multiple of four bytes: width 3 needs 9 bytes and takes 12.
    int pitch = (w * 3 + 3) & ~3;
    // Writes the bottom row first, as BMP does for positive heights. The i / 3 < w test keeps
    // padding at zero: with width 3, byte 11 would otherwise count as the red of a fourth texel.
    for (int y = h - 1; y >= 0; --y)
        for (int i = 0; i < pitch; ++i) b.push_back(i % 3 == 2 && i / 3 < w ? static_cast<uint8_t>(y * 16 + i / 3) : 0);
    return b;
}

TEST(TtVq, PriorityFileHeadersAndSize) {
    auto dir = tttest::ScratchDir("tt_vq_priority");
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int result;
        std::string message;
    } cases[] = {
        {"ok.bmp", Bmp(3, 2), 0, ""},
        {"type.bmp", Bmp(4, 4, "MB"), 2001, "Bad BMP bfType in file "},
        {"off.bmp", Bmp(4, 4, "BM", 56), 2001, "Bad BMP bfOffBits size in file "},
        {"info.bmp", Bmp(4, 4, "BM", 54, 12), 2001, "Bad BMP biSize size in file "},
        {"wide.bmp", Bmp(4097, 1), 2001, "Image width 4097 not supported"},
        {"flat.bmp", Bmp(4, 0), 2001, "Image height 0 not supported"},
        {"bits.bmp", Bmp(4, 4, "BM", 54, 40, 16), 2001, "BMP file "},
        {"short.bmp", Bmp(4, 4), 1003, "Could not read"},
        {"none.bmp", {}, 1002, "Could not open the priority file "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tttest::Captured log;
        auto path = dir / c.name;
        std::vector<uint8_t> bytes = c.bytes;
        // Leaves the header intact, so reading gets as far as the pixel rows before it runs out of
        // data.
        if (c.result == 1003) bytes.resize(bytes.size() - 5);  // the last row cut short
        // The row with no bytes writes no file, which is how the open failure is produced.
        if (!bytes.empty()) tttest::WriteFile(path, bytes);
        EXPECT_EQ(PriorityReadFile(path.c_str()), c.result);
        if (!c.message.empty()) {
            // A substring search, because several messages go on to name the file, whose path
            // depends on the scratch directory.
            EXPECT_NE(log.All().find(c.message), std::string::npos) << log.All();
        }
        int w = 0, h = 0;
        const uint8_t* values = ttvq::PriorityValues(&w, &h);
        if (c.result == 0) {
            ASSERT_EQ(w, 3);
            // Top row first, red bytes: row y holds y * 16 + x.
            EXPECT_EQ(std::vector<uint8_t>(values, values + 6), (std::vector<uint8_t>{0, 1, 2, 16, 17, 18}));
        } else {
            EXPECT_EQ(values, nullptr);
        }
        // The values live in the library, so without this the next failing case could find those
        // of the last good one.
        PriorityFree();
    }
}

// The file is read inside the compressor here, through vqPath, and its size is checked against the
// image: 14x16 against 16x16 is an error, unlike a file that cannot be opened.
TEST(TtVq, PriorityImageOfAnotherSizeFailsTheCompression) {
    auto dir = tttest::ScratchDir("tt_vq_priority_size");
    TTConvertSettings* W = TTGetWorkingSettings();
    TTConvertSettings saved = *W;
    W->vqPriority = 1;
    struct Case {
        int width, result;
    } cases[] = {{14, 2001}, {16, 0}};
    for (const Case& c : cases) {
        tttest::Captured log;
        auto path = dir / ("p" + std::to_string(c.width) + ".bmp");
        tttest::WriteFile(path, Bmp(c.width, 16));
        std::snprintf(W->vqPath, sizeof W->vqPath, "%s", path.c_str());
        Job run;
        run.input.MipmapCnt = 1, run.input.levels[0] = Level(16, 16, Noise);
        VQSettings s = Settings(2, PVR_ON, PVR_OFF);
        EXPECT_EQ(VQCompress4(&run.input, &s, &run.out), c.result);
        if (c.result) {
            EXPECT_NE(log.All().find("RGB image and priority image not the same size"), std::string::npos);
        }
        // Checked after success as well as after failure. It also relies on PriorityValues
        // accepting null for both size pointers.
        EXPECT_EQ(ttvq::PriorityValues(nullptr, nullptr), nullptr);  // freed on every exit
    }
    // A missing file only drops the priority.
    std::snprintf(W->vqPath, sizeof W->vqPath, "%s", (dir / "missing.bmp").c_str());
    {
        tttest::Captured log;
        Job run;
        run.input.MipmapCnt = 1, run.input.levels[0] = Level(16, 16, Noise);
        VQSettings s = Settings(2, PVR_ON, PVR_OFF);
        // PriorityReadFile returns 1002 for a missing file, but the compressor carries on and
        // reports success.
        EXPECT_EQ(VQCompress4(&run.input, &s, &run.out), 0);
    }
    *W = saved;
}

}  // namespace
