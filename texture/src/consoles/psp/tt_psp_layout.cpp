// PSP swizzled order (16-byte x 8-row blocks) and the PSP DXT block codec,
// whose block order differs from the usual one: indices before colours,
// alpha after colour, alpha endpoints last.
#include <climits>
#include <cstring>
#include <utility>

#include "core/tt_internal.h"
#include "ttlib.h"

namespace {

// A level that is no whole number of blocks stays linear both ways.
bool WholeBlocks(int widthBytes, int height) {
    // The lower bounds matter because 0 is a multiple of both 16 and 8, so an empty level would
    // otherwise count as whole.
    return widthBytes >= 16 && widthBytes % 16 == 0 && height >= 8 && height % 8 == 0;
}

// Bits are totalled in 64 bits before the division. A 1 x 1 level at 4 bits gives 4 / 8 = 0 and is
// raised to one byte, so a copy still moves its texel.
size_t LevelBytes(int width, int height, int bits) {
    int64_t size = static_cast<int64_t>(width) * height * bits / 8;
    return static_cast<size_t>(size < 1 ? 1 : size);
}

// A partly filled last byte counts as a whole one: 5 texels at 4 bits are 20 bits, hence 3 bytes.
int WidthBytes(int width, int bits) { return static_cast<int>((static_cast<int64_t>(width) * bits + 7) / 8); }

// The swizzled side is walked strictly in order by run, while the linear side jumps. Both
// directions share the same walk, so they undo each other. The buffers must not overlap.
void Blocks(uint8_t* destination, const uint8_t* source, int widthBytes, int height, bool swizzle) {
    size_t run = 0;
    for (int band = 0; band < height / 8; ++band)
        for (int column = 0; column < widthBytes / 16; ++column)
            for (int r = 0; r < 8; ++r, run += 16) {
                // With 32-byte rows, row 2 of the second block in band 0 lies at 2 * 32 + 16 = 80
                // in the linear level, and run is (8 + 2) * 16 = 160.
                size_t linear = (static_cast<size_t>(band) * 8 + r) * widthBytes + column * 16;
                if (swizzle)
                    memcpy(destination + run, source + linear, 16);
                else
                    memcpy(destination + linear, source + run, 16);
            }
}

enum Scheme { kNone, kDxt1, kDxt3, kDxt5 };

// Two format numbers lead to each scheme. Any other number gives kNone, which the entry points
// turn into an error or a size of 0 before a block is touched.
Scheme SchemeOf(int format) {
    switch (format) {
        case 10: case 26: return kDxt1;
        case 11: case 27: return kDxt3;
        case 12: case 28: return kDxt5;
        default: return kNone;
    }
}

struct Rgb {
    int r, g, b;
};

// Squared distance, with the channels weighted equally. Its largest value, 3 * 255 * 255 = 195075,
// fits an int easily.
int Distance(const Rgb& a, const Rgb& b) {
    int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}

uint16_t To565(const Rgb& c) { return static_cast<uint16_t>((c.r >> 3) << 11 | (c.g >> 2) << 5 | (c.b >> 3)); }

// The multiplications repeat the top bits of a field in its low end, so full scale stays full: 31
// * 33 >> 2 and 63 * 65 >> 4 are both 255.
Rgb From565(uint16_t v) {
    int r = v >> 11, g = (v >> 5) & 63, b = v & 31;
    return {(r * 33) >> 2, (g * 65) >> 4, (b * 33) >> 2};
}

// The order of the two colours is part of the data: DecodeBlock reads colour0 > colour1 as four
// colours, and anything else as three colours plus a transparent entry.
struct ColourFit {
    uint16_t colour0, colour1;
    uint8_t indices[16];
    long long score;
};

// Scores endpoints b and c for the block's texels (B, G, R, A bytes).
ColourFit Score(const uint8_t texels[16][4], Rgb b, Rgb c, bool transparent) {
    ColourFit fit{};
    uint16_t c0 = To565(b), c1 = To565(c);
    // Puts the endpoints in the order that selects the wanted mode. The unpacked colours are
    // swapped along with them, so index 0 keeps meaning colour0.
    bool swap = transparent ? c0 >= c1 : c0 < c1;
    if (swap) {
        std::swap(c0, c1);
        std::swap(b, c);
    }
    fit.colour0 = c0;
    fit.colour1 = c1;
    Rgb f{}, g{};
    if (transparent) {
        // Both candidates are the midpoint, so df is never below dg and no opaque texel can
        // receive index 3, which here means transparent.
        f = g = {(b.r + c.r) / 2, (b.g + c.g) / 2, (b.b + c.b) / 2};
    } else {
        // Equal endpoints are decoded in the three-colour mode, where index 3 is not a blend.
        // Copying b makes all four candidates alike, and the strict comparisons below then keep
        // index 0.
        if (c0 == c1) c = b;
        g = {(2 * b.r + c.r) / 3, (2 * b.g + c.g) / 3, (2 * b.b + c.b) / 3};
        f = {(b.r + 2 * c.r) / 3, (b.g + 2 * c.g) / 3, (b.b + 2 * c.b) / 3};
    }
    for (int i = 0; i < 16; ++i) {
        const uint8_t* t = texels[i];
        // Texels with alpha below 128 add nothing to the score, so their hidden colour does not
        // steer the choice of endpoints.
        if (transparent && t[3] < 128) {
            fit.indices[i] = 3;
            continue;
        }
        Rgb p{t[2], t[1], t[0]};
        int db = Distance(p, b), dc = Distance(p, c), dg = Distance(p, g), df = Distance(p, f);
        int index = 0, cost = db;
        // A blend has to beat both endpoints strictly. On a tie the endpoint wins, and index 0
        // wins over index 1.
        if (df < dg && df < db && df < dc)
            index = 3, cost = df;
        else if (dg < db && dg < dc)
            index = 2, cost = dg;
        else if (dc < db)
            index = 1, cost = dc;
        fit.indices[i] = static_cast<uint8_t>(index);
        fit.score += cost;
    }
    return fit;
}

// Tries the 120 pairs of texels as endpoints and keeps the first with the lowest score, then
// scores that pair once more for its indices. Writes bytes 0 to 7 of the block.
void EncodeColour(uint8_t* out, const uint8_t texels[16][4], bool allowTransparent) {
    bool transparent = false;
    // Without permission transparent stays false, so the alpha of such blocks has no influence on
    // their colour part.
    if (allowTransparent)
        for (int i = 0; i < 16; ++i) transparent |= texels[i][3] < 128;
    auto rgb = [&](int i) { return Rgb{texels[i][2], texels[i][1], texels[i][0]}; };
    long long best = LLONG_MAX;
    int bi = 0, bj = 1;
    for (int i = 0; i < 16; ++i)
        for (int j = i + 1; j < 16; ++j) {
            long long s = Score(texels, rgb(i), rgb(j), transparent).score;
            if (s < best) best = s, bi = i, bj = j;
        }
    ColourFit fit = Score(texels, rgb(bi), rgb(bj), transparent);
    // Separates equal endpoints by one step while keeping colour0 below colour1, as the
    // transparent mode needs. The indices chosen above stay as they are.
    if (transparent && fit.colour0 == fit.colour1) {
        // Raising white would wrap to 0 and flip the block into four-colour mode.
        if (fit.colour1 == 0xFFFF)
            --fit.colour0;
        else
            ++fit.colour1;
    }
    for (int y = 0; y < 4; ++y) {
        uint8_t row = 0;
        // The leftmost texel takes the lowest two bits: indices 1, 0, 0, 3 pack to 1 + 3 * 64 =
        // 193.
        for (int x = 0; x < 4; ++x) row = static_cast<uint8_t>(row | fit.indices[y * 4 + x] << (2 * x));
        out[y] = row;
    }
    ttPut16(out + 4, fit.colour0);
    ttPut16(out + 6, fit.colour1);
}

// Sorts alphas into near 0, near 255 and the middle. If both extremes occur, the six-step mode is
// used, whose indices 6 and 7 are exactly 0 and 255, so the endpoints need to span only the
// middle. Otherwise eight steps cover the range.
void EncodeAlpha5(uint8_t* out, const uint8_t texels[16][4]) {
    bool low = false, high = false, middle = false;
    int smallest = 255, largest = 0;
    for (int i = 0; i < 16; ++i) {
        int a = texels[i][3];
        if (a <= 15) low = true;
        else if (a >= 241) high = true;
        else {
            middle = true;
            if (a < smallest) smallest = a;
            if (a > largest) largest = a;
        }
    }
    uint64_t bits = 0;
    if (low && high) {
        // Maps a step from e up to f to its stored index, since the endpoints own indices 0 and 1.
        // For e = 50, f = 150, an alpha of 90 is step (200 + 50) / 100 = 2, index 3, which decodes
        // to 90.
        static const int q6[6] = {0, 2, 3, 4, 5, 1};
        // The smaller endpoint goes first, which is how DecodeBlock recognises this mode. The
        // fallback of 1 for r avoids dividing by zero when there is a single middle value.
        int e = middle ? smallest : 0, f = middle ? largest : 255, r = f - e ? f - e : 1;
        out[14] = static_cast<uint8_t>(e);
        out[15] = static_cast<uint8_t>(f);
        for (int i = 0; i < 16; ++i) {
            int a = texels[i][3], index = 0;
            if (a <= 15) index = 6;
            else if (a >= 241) index = 7;
            else index = q6[((a - e) * 5 + r / 2) / r];
            bits |= static_cast<uint64_t>(index) << (3 * i);
        }
    } else {
        // Here f is stored first, so the top step is index 0, the bottom step index 1, and the
        // steps between run backwards.
        static const int q8[8] = {1, 7, 6, 5, 4, 3, 2, 0};
        // If e equals f the decoder sees the six-step mode, but each texel then has step 0 and
        // index 1, which is e in both modes.
        int e = middle && !low ? smallest : 0, f = middle && !high ? largest : 255, r = f - e ? f - e : 1;
        out[14] = static_cast<uint8_t>(f);
        out[15] = static_cast<uint8_t>(e);
        for (int i = 0; i < 16; ++i) {
            int s = ((texels[i][3] - e) * 7 + r / 2) / r;
            if (s < 0) s = 0;  // texels outside e..f clamp to the nearest end
            if (s > 7) s = 7;
            bits |= static_cast<uint64_t>(q8[s]) << (3 * i);
        }
    }
    // The 48 index bits go out lowest byte first, and an index may straddle two bytes: texel 2
    // uses bits 6 to 8.
    for (int k = 0; k < 6; ++k) out[8 + k] = static_cast<uint8_t>(bits >> (8 * k));
}

// Builds the palettes first, then looks up each texel. The words hold alpha in the top byte,
// followed by red, green and blue.
void DecodeBlock(uint32_t out[16], const uint8_t* block, Scheme scheme) {
    uint16_t c0 = ttGet16(block + 4), c1 = ttGet16(block + 6);
    Rgb p0 = From565(c0), p1 = From565(c1);
    uint32_t palette[4];
    auto word = [](int a, const Rgb& c) {
        return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 |
               static_cast<uint32_t>(c.b);
    };
    palette[0] = word(255, p0);
    palette[1] = word(255, p1);
    // The colour order picks the mode for every scheme. With c0 = 0xF800 and c1 = 0x001F the
    // blends are (170, 0, 85) and (85, 0, 170).
    if (c1 < c0) {
        palette[2] = word(255, {(2 * p0.r + p1.r) / 3, (2 * p0.g + p1.g) / 3, (2 * p0.b + p1.b) / 3});
        palette[3] = word(255, {(p0.r + 2 * p1.r) / 3, (p0.g + 2 * p1.g) / 3, (p0.b + 2 * p1.b) / 3});
    } else {
        palette[2] = word(255, {(p0.r + p1.r) / 2, (p0.g + p1.g) / 2, (p0.b + p1.b) / 2});
        palette[3] = 0;
    }
    int alpha[8] = {};
    uint64_t alphaBits = 0;
    if (scheme == kDxt5) {
        int a0 = block[14], a1 = block[15];
        alpha[0] = a0, alpha[1] = a1;
        // The constants 3 and 2 round to nearest for the divisors 7 and 5.
        if (a1 < a0)
            for (int k = 1; k <= 6; ++k) alpha[k + 1] = ((7 - k) * a0 + k * a1 + 3) / 7;
        else {
            for (int k = 1; k <= 4; ++k) alpha[k + 1] = ((5 - k) * a0 + k * a1 + 2) / 5;
            alpha[6] = 0, alpha[7] = 255;
        }
        for (int k = 0; k < 6; ++k) alphaBits |= static_cast<uint64_t>(block[8 + k]) << (8 * k);
    }
    for (int i = 0; i < 16; ++i) {
        int x = i % 4, y = i / 4;
        uint32_t texel = palette[(block[y] >> (2 * x)) & 3];
        if (scheme == kDxt3) {
            int a = (ttGet16(block + 8 + 2 * y) >> (4 * x)) & 15;
            // Multiplying by 17 spreads four bits over the full range: 15 becomes 255 and 8
            // becomes 136.
            texel = (texel & 0xFFFFFFu) | static_cast<uint32_t>(a * 17) << 24;
        } else if (scheme == kDxt5) {
            texel = (texel & 0xFFFFFFu) | static_cast<uint32_t>(alpha[(alphaBits >> (3 * i)) & 7]) << 24;
        }
        out[i] = texel;
    }
}

int BlockBytes(Scheme s) { return s == kDxt1 ? 8 : 16; }
int SchemeBits(Scheme s) { return s == kDxt1 ? 4 : 8; }

// Distance between block rows: 4 texel rows of the level, each rounded up to 4 bytes.
int64_t RowDistance(Scheme s, int width) {
    int64_t row = (static_cast<int64_t>(width) * SchemeBits(s) + 7) / 8;
    // The padding shows on narrow levels: DXT1 at width 4 has 2-byte rows, rounded to 4, so block
    // rows lie 16 bytes apart though a block has only 8.
    row = (row + 3) & ~int64_t{3};
    int64_t blocks = (width + 3) / 4 * BlockBytes(s);
    return 4 * row > blocks ? 4 * row : blocks;
}

}  // namespace

extern "C" {

int TTPspSwizzle(uint8_t* destination, const uint8_t* source, int width, int height, int bits) {
    if (bits != 4 && bits != 8 && bits != 16 && bits != 32) return TT_ERR_LAST;
    int widthBytes = WidthBytes(width, bits);
    if (!WholeBlocks(widthBytes, height))
        memcpy(destination, source, LevelBytes(width, height, bits));
    else
        Blocks(destination, source, widthBytes, height, true);
    return TT_OK;
}

// Makes the same WholeBlocks decision as TTPspSwizzle, so a level that was copied linearly there
// is copied linearly here too.
int TTPspUnswizzle(uint8_t* destination, const uint8_t* source, int width, int height, int bits) {
    if (bits != 4 && bits != 8 && bits != 16 && bits != 32) return 1;
    int widthBytes = WidthBytes(width, bits);
    if (!WholeBlocks(widthBytes, height))
        memcpy(destination, source, LevelBytes(width, height, bits));
    else
        Blocks(destination, source, widthBytes, height, false);
    return TT_OK;
}

// Counts the row padding, also after the last block row: an 8 x 8 DXT1 level needs 2 * 16 = 32
// bytes. Unknown formats and sizes below 1 give 0.
int32_t TTPspDxtDataSize(int format, int width, int height) {
    Scheme s = SchemeOf(format);
    if (s == kNone || width < 1 || height < 1) return 0;
    return static_cast<int32_t>((height + 3) / 4 * RowDistance(s, width));
}

// Expects tightly packed four-byte texels in B, G, R, A order. Padding between block rows is
// skipped, not written.
int TTPspDxtEncode(uint8_t* destination, const uint8_t* source, int format, int width, int height) {
    Scheme s = SchemeOf(format);
    if (s == kNone || !destination || !source || width < 1 || height < 1) return TT_ERR_LAST;
    int64_t distance = RowDistance(s, width);
    for (int by = 0; by < (height + 3) / 4; ++by)
        for (int bx = 0; bx < (width + 3) / 4; ++bx) {
            uint8_t texels[16][4];
            for (int i = 0; i < 16; ++i) {
                int x = bx * 4 + i % 4, y = by * 4 + i / 4;
                // Blocks reaching past the level repeat its last column and row. At width 5 the
                // second block reads column 4 four times, so no foreign colour enters the fit.
                if (x >= width) x = width - 1;
                if (y >= height) y = height - 1;
                memcpy(texels[i], source + (static_cast<size_t>(y) * width + x) * 4, 4);
            }
            uint8_t* out = destination + by * distance + bx * BlockBytes(s);
            EncodeColour(out, texels, s == kDxt1);
            if (s == kDxt3) {
                for (int y = 0; y < 4; ++y) {
                    uint32_t row = 0;
                    // Keeps the top four bits of alpha: 200 becomes 12, which decodes to 204.
                    for (int x = 0; x < 4; ++x) row |= static_cast<uint32_t>(texels[y * 4 + x][3] >> 4) << (4 * x);
                    ttPut16(out + 8 + 2 * y, row);
                }
            } else if (s == kDxt5) {
                EncodeAlpha5(out, texels);
            }
        }
    return TT_OK;
}

int TTPspDxtDecode(uint8_t* destination, const uint8_t* source, int format, int width, int height) {
    Scheme s = SchemeOf(format);
    if (s == kNone || !destination || !source || width < 1 || height < 1) return TT_ERR_LAST;
    int64_t distance = RowDistance(s, width);
    for (int by = 0; by < (height + 3) / 4; ++by)
        for (int bx = 0; bx < (width + 3) / 4; ++bx) {
            uint32_t texels[16];
            DecodeBlock(texels, source + by * distance + bx * BlockBytes(s), s);
            for (int i = 0; i < 16; ++i) {
                int x = bx * 4 + i % 4, y = by * 4 + i / 4;
                // Texels that exist only to fill an edge block are dropped, so the destination
                // needs just width * height * 4 bytes.
                if (x < width && y < height) ttPut32(destination + (static_cast<size_t>(y) * width + x) * 4, texels[i]);
            }
        }
    return TT_OK;
}

}  // extern "C"
