// What both VQ compressors share: codebook sizes, quantisation, cutting and
// merging 2x2 vectors, refinement, matching and the output record.
#include <algorithm>
#include <cstring>

#include "consoles/quorlane/tt_vq_internal.h"
#include "core/tt_internal.h"

namespace {

// Default hook, which lets Progress call gProgress without testing for null.
void Silent(float) {}
TTVqProgressHook gProgress = Silent;

// The top bits refill the low ones, so 0 and 255 keep their values: 136 gives 136 | 4 = 140.
// Applying it again changes nothing.
uint8_t Bits5(uint8_t v) { return static_cast<uint8_t>(((v >> 3) << 3) | (v >> 5)); }
uint8_t Bits6(uint8_t v) { return static_cast<uint8_t>(((v >> 2) << 2) | (v >> 6)); }
// Multiplying by 17 copies the high nibble into both halves: 0x9C gives 9 * 17 = 0x99.
uint8_t Bits4(uint8_t v) { return static_cast<uint8_t>((v >> 4) * 17); }

bool HasAlpha(int format) { return format == 0 || format == 1; }

// A side of 1 still gives one cell, so a 1x1 level has a grid too.
int Half(int v) { return v > 1 ? v / 2 : 1; }

}  // namespace

namespace ttvq {

void Progress(float fraction) { gProgress(fraction); }

// Adds up squared differences texel by texel and stops once the sum reaches `best`. A result at or
// above `best` is therefore only a lower bound; pass INT64_MAX where the exact distance matters.
int64_t Distance(const uint8_t* a, const uint8_t* b, int format, int64_t best) {
    int64_t sum = 0;
    bool alpha = HasAlpha(format);
    for (int t = 0; t < 4 && sum < best; ++t) {
        const uint8_t* p = a + 4 * t;
        const uint8_t* q = b + 4 * t;
        int64_t d0 = p[0] - q[0], d1 = p[1] - q[1], d2 = p[2] - q[2];
        int64_t term = d0 * d0 + d1 * d1 + d2 * d2;
        if (alpha) {
            int64_t d3 = p[3] - q[3];
            // Scaling by both alphas makes colour count less as texels fade: two fully transparent
            // texels cost 0 whatever their colours, while two opaque ones are weighted by 510.
            term = (term + d3 * d3) * (p[3] + q[3]);
        }
        sum += term;
    }
    return sum;
}

// Only a strictly smaller distance wins, so the lowest index takes a tie. When no entry beats the
// `best` passed in, the result is 0 and the distance is that bound.
int Nearest(const uint8_t* vector, const Entry* entries, int count, int format, int64_t best, int64_t* distance) {
    int found = 0;
    for (int e = 0; e < count; ++e) {
        int64_t d = Distance(vector, entries[e].texels, format, best);
        if (d < best) best = d, found = e;
    }
    if (distance) *distance = best;
    return found;
}

// After a failure the grids allocated so far stay in the context; both compressors call
// FreeContext whatever Compress returns.
int InitContext(Context& c, const PVR_Input* input, const VQSettings* settings) {
    int count = input->MipmapCnt;
    if (count < 1 || count > TT_MAX_LEVELS) {
        TTShowError("InitVQContext: Invalid pImage->MipmapCnt");
        return TT_ERR_LEVEL_COUNT;
    }
    c.format = settings->format;
    c.freeInput = settings->freeInput;
    c.levelCount = count;
    for (int i = 0; i < count; ++i) {
        const TTTexelLevel& level = input->levels[i];
        // The limit of 4096 keeps a grid at 2048 * 2048 * 4 = 16777216 bytes, which fits the
        // int32_t cast below.
        if (level.width < 1 || level.height < 1 || level.width > 4096 || level.height > 4096 || !level.texels) {
            TTShowError("%dx%d textures not supported", level.width, level.height);
            return TT_ERR_UNSUPPORTED;
        }
        c.gridWidth[i] = Half(level.width);
        c.gridHeight[i] = Half(level.height);
        int64_t bytes = static_cast<int64_t>(c.gridWidth[i]) * c.gridHeight[i] * 4;
        c.positions[i] = static_cast<uint32_t*>(TTMalloc(static_cast<int32_t>(bytes)));
        if (!c.positions[i]) {
            TTShowError("InitVQContext: Can't allocate memory for mipmap[ %d ]", i);
            return TT_ERR_MEMORY;
        }
    }
    return VQGetCodebookSize(settings->smallVQOn, input->levels[0].width, input->levels[0].height,
                             settings->mipmapOn, &c.codebookSize);
}

void FreeContext(Context& c) {
    for (uint32_t*& p : c.positions) {
        TTFree(p);
        p = nullptr;
    }
    TTFree(c.vectors);
    c.vectors = nullptr;
}

// Sorts positions rather than vectors. One block holds the vectors, their keys and the order
// array; a first walk over the sorted order counts distinct keys, a second fills c.vectors and
// c.positions. InitContext must have set up the grids before.
int MergeVectors(Context& c, PVR_Input* input, int keyBytes, KeyMaker makeKey) {
    int64_t n = 0;
    for (int i = 0; i < c.levelCount; ++i) n += static_cast<int64_t>(c.gridWidth[i]) * c.gridHeight[i];
    // Each cell takes 16 vector bytes, its key and a 4-byte position. The positions come last in
    // the block, so keyBytes must stay a multiple of 4 to keep them aligned.
    int64_t bytes = n * (16 + keyBytes + 4);
    auto* block = bytes < 0x7FFFFFFF ? static_cast<uint8_t*>(TTMalloc(static_cast<int32_t>(bytes))) : nullptr;
    if (!block) {
        TTShowError("Can't allocate memory for NewNode");
        return TT_ERR_MEMORY;
    }
    uint8_t* vectors = block;
    uint8_t* keys = block + n * 16;
    auto* order = reinterpret_cast<uint32_t*>(keys + n * keyBytes);
    int64_t at = 0;
    for (int i = 0; i < c.levelCount; ++i) {
        TTTexelLevel& level = input->levels[i];
        int w = level.width, h = level.height;
        for (int gy = 0; gy < c.gridHeight[i]; ++gy)
            for (int gx = 0; gx < c.gridWidth[i]; ++gx, ++at) {
                // A one-texel-wide or -high level repeats its texel or row.
                int x0 = gx * 2, x1 = w > 1 ? x0 + 1 : x0;
                int y0 = gy * 2, y1 = h > 1 ? y0 + 1 : y0;
                uint8_t* v = vectors + at * 16;
                memcpy(v, level.texels + (static_cast<size_t>(y0) * w + x0) * 4, 4);
                memcpy(v + 4, level.texels + (static_cast<size_t>(y0) * w + x1) * 4, 4);
                memcpy(v + 8, level.texels + (static_cast<size_t>(y1) * w + x0) * 4, 4);
                memcpy(v + 12, level.texels + (static_cast<size_t>(y1) * w + x1) * 4, 4);
                // Quantising comes before the key, so vectors that differ only in bits the format
                // drops can merge.
                ClampVectorComponents(v, c.format);
                makeKey(v, c.format, keys + at * keyBytes);
                order[at] = static_cast<uint32_t>(at);
            }
        // The pointer is cleared because the compressors may hand the same input to PVR_FreeInput
        // afterwards.
        if (c.freeInput) {
            TTFree(level.texels);
            level.texels = nullptr;
        }
    }
    // Saved now because the block is freed below, while BuildOutput may still compare this vector
    // with the codebook.
    memcpy(c.last, vectors + (n - 1) * 16, 16);
    // Equal keys stay in visiting order, so each run starts with the first
    // occurrence, whose bytes the distinct vector keeps.
    std::sort(order, order + n, [&](uint32_t a, uint32_t b) {
        int k = memcmp(keys + static_cast<int64_t>(a) * keyBytes, keys + static_cast<int64_t>(b) * keyBytes,
                       static_cast<size_t>(keyBytes));
        // std::sort is not stable, so the position has to break ties between equal keys.
        return k ? k < 0 : a < b;
    });
    int64_t distinct = 0;
    for (int64_t j = 0; j < n; ++j)
        if (j == 0 || memcmp(keys + static_cast<int64_t>(order[j - 1]) * keyBytes,
                             keys + static_cast<int64_t>(order[j]) * keyBytes, static_cast<size_t>(keyBytes)))
            ++distinct;
    c.vectors = static_cast<Vector*>(TTMalloc(static_cast<int32_t>(distinct * static_cast<int64_t>(sizeof(Vector)))));
    if (!c.vectors) {
        TTFree(block);
        TTShowError("BuildVectorArray: Can't allocate memory for vector pointers");
        return TT_ERR_MEMORY;
    }
    // The first j always counts as fresh, which moves d from -1 to 0 before it is used as an
    // index.
    int64_t d = -1;
    for (int64_t j = 0; j < n; ++j) {
        uint32_t p = order[j];
        bool fresh = j == 0 || memcmp(keys + static_cast<int64_t>(order[j - 1]) * keyBytes,
                                      keys + static_cast<int64_t>(p) * keyBytes, static_cast<size_t>(keyBytes));
        if (fresh) {
            Vector& v = c.vectors[++d];
            memcpy(v.texels, vectors + static_cast<int64_t>(p) * 16, 16);
            v.weight = 0, v.distance = 0, v.index = 0;
        }
        // Counting repeats gives frequent vectors more pull on the averages in Refine.
        ++c.vectors[d].weight;
        int64_t q = p;  // visiting position -> level and grid cell
        // With 16 cells in level 0, position 18 is not below 16, so 16 is taken off and it lands
        // in cell 2 of level 1.
        for (int i = 0; i < c.levelCount; ++i) {
            int64_t cells = static_cast<int64_t>(c.gridWidth[i]) * c.gridHeight[i];
            if (q < cells) {
                c.positions[i][q] = static_cast<uint32_t>(d);
                break;
            }
            q -= cells;
        }
    }
    c.distinct = static_cast<int32_t>(distinct);
    c.total = n;
    TTFree(block);
    return TT_OK;
}

// Each pass assigns the visited vectors to entries, gathers weighted sums, then moves every entry
// that received vectors to their mean. The entries move after the last assignment, and a step
// above 1 skips vectors in each pass, so the callers run Match afterwards to get final indices.
void Refine(Context& c, int passes, int step) {
    bool alpha = HasAlpha(c.format);
    int64_t visits = 0;
    float reported = 0.05f;
    // Expected number of visits, used to map progress onto 0.05 to 0.95: 1000 vectors, 32 passes
    // and step 8 make 4000, so visit 2000 reports about 0.5.
    float all = static_cast<float>(c.distinct) * static_cast<float>(passes) / static_cast<float>(step);
    for (int pass = 0; pass < passes; ++pass) {
        for (int e = 0; e < c.inUse; ++e) {
            memset(c.entries[e].sums, 0, sizeof c.entries[e].sums);
            c.entries[e].weight = 0;
        }
        // The start shifts with the pass: with step 8, pass 0 visits 0, 8, 16 and pass 1 visits 1,
        // 9, 17, so eight passes cover all vectors.
        for (int32_t i = pass % step; i < c.distinct; i += step) {
            Vector& v = c.vectors[i];
            int64_t d;
            int index;
            if (pass == 0) {
                // The bound lies above the largest possible distance, 4 * 195075 * 510 =
                // 397953000, so some entry beats it whenever one is in use. That maximum also fits
                // the int32_t distance field.
                index = Nearest(v.texels, c.entries, c.inUse, c.format, 1000000000, &d);
            } else {
                // With a step above 1 a vector may be visited first after pass 0. MergeVectors
                // left its index and distance at 0, so anything but an exact match with entry 0
                // leads to the full search.
                index = v.index;
                d = Distance(v.texels, c.entries[index].texels, c.format, INT64_MAX);
                // The full search runs only when the entry has moved away from the vector since
                // its last visit, which saves most of the work when entries settle. Another entry
                // that came closer meanwhile goes unnoticed until then.
                if (d > v.distance) {
                    // Ties keep the current entry: only a strictly closer one replaces it.
                    int64_t best = d;
                    for (int e = 0; e < c.inUse; ++e) {
                        int64_t t = Distance(v.texels, c.entries[e].texels, c.format, best);
                        if (t < best) best = t, index = e;
                    }
                    d = best;
                }
            }
            v.distance = static_cast<int32_t>(d);
            v.index = static_cast<uint8_t>(index);
            // Without alpha the fourth byte of each texel is left out of the sums, here and in the
            // averaging below.
            Entry& entry = c.entries[index];
            for (int k = 0; k < 16; ++k)
                if (alpha || (k & 3) != 3) entry.sums[k] += static_cast<int64_t>(v.weight) * v.texels[k];
            entry.weight += v.weight;
            if (++visits % 32 == 0) {
                float t = 0.05f + static_cast<float>(visits) * 0.9f / all;
                if (t >= reported + 0.05f) {
                    Progress(t);
                    reported = t;
                }
            }
        }
        for (int e = 0; e < c.inUse; ++e) {
            Entry& entry = c.entries[e];
            // An entry that drew no vectors keeps its texels, which avoids a division by zero and
            // lets it win vectors in a later pass.
            if (!entry.weight) continue;
            float inverse = 1.0f / static_cast<float>(entry.weight);
            for (int k = 0; k < 16; ++k)
                if (alpha || (k & 3) != 3) {
                    float scaled = static_cast<float>(entry.sums[k]) * inverse;
                    // Rounds to nearest, with an exact half going down: 10.5 becomes 10 and 10.6
                    // becomes 11.
                    entry.texels[k] = static_cast<uint8_t>(static_cast<int>(scaled + 0.49999));
                }
            // A mean is rarely a colour the format can hold. Quantising it makes the next pass
            // measure against the values that will be output: a 5-bit mean of 130 becomes 132.
            ClampVectorComponents(entry.texels, c.format);
        }
    }
}

// Searches all entries again for each distinct vector. BuildOutput reads the indices set here, so
// no entry may change in between.
void Match(Context& c) {
    for (int32_t i = 0; i < c.distinct; ++i) {
        Vector& v = c.vectors[i];
        int64_t d;
        v.index = static_cast<uint8_t>(Nearest(v.texels, c.entries, c.inUse, c.format, 1000000000, &d));
        v.distance = static_cast<int32_t>(d);
    }
}

// The record is handed to `out` before it is filled, so after a later failure the caller holds a
// partial record and has to release it.
int BuildOutput(Context& c, const VQSettings* settings, PVR_VQOutput** out) {
    auto* vq = static_cast<PVR_VQOutput*>(TTMalloc(sizeof(PVR_VQOutput)));
    *out = vq;
    if (!vq) {
        TTShowError("InitVQOutput: Can't allocate memory for PVR_VQOutput");
        return TT_ERR_MEMORY;
    }
    // Leaves null index pointers in levels not reached yet and zero texels in codebook entries
    // past inUse.
    memset(vq, 0, sizeof *vq);
    if (c.levelCount < 1 || c.levelCount > TT_MAX_LEVELS) {
        TTShowError("InitVQOutput: Invalid vqContext->MipmapCnt");
        return TT_ERR_LEVEL_COUNT;
    }
    for (int i = 0; i < c.levelCount; ++i) {
        int cells = c.gridWidth[i] * c.gridHeight[i];
        vq->levels[i] = {c.gridWidth[i], c.gridHeight[i], static_cast<uint8_t*>(TTMalloc(cells))};
        if (!vq->levels[i].indices) {
            TTShowError("InitVQOutput: Can't allocate memory for mipmap[ %d ]", i);
            return TT_ERR_MEMORY;
        }
        vq->MipmapCnt = i + 1;
    }
    if (int r = GetCategoryCode(settings, vq)) return r;
    vq->codebookSize = c.codebookSize;
    for (int e = 0; e < c.inUse; ++e) memcpy(vq->codebook[e], c.entries[e].texels, 16);
    // Two lookups per cell: the grid gives the distinct vector, and that vector gives its entry.
    for (int i = 0; i < c.levelCount; ++i) {
        int cells = c.gridWidth[i] * c.gridHeight[i];
        for (int p = 0; p < cells; ++p) vq->levels[i].indices[p] = c.vectors[c.positions[i][p]].index;
    }
    if (settings->mipmapOn == PVR_ON) {
        int last = c.levelCount - 1;
        int mode = settings->smallestLevelMode;
        // Mode 0 keeps the matched index and mode 1 copies the first index of the next larger
        // level. Modes 2, 3 and 4 compare texels 0, 1 and 2, and other values compare texel 3.
        if (mode == 1 && last > 0) {
            vq->levels[last].indices[0] = vq->levels[last - 1].indices[0];
        } else if (mode != 0 && mode != 1) {
            // The level's one texel against the same corner of every entry.
            int t = mode >= 2 && mode <= 4 ? mode - 2 : 3;
            int best = 0;
            int64_t bestDistance = INT64_MAX;
            for (int e = 0; e < c.inUse; ++e) {
                // The other twelve bytes are zero on both sides and add nothing, so Distance
                // measures just the one texel.
                uint8_t a[16] = {}, b[16] = {};
                memcpy(a, c.last + 4 * t, 4);
                memcpy(b, c.entries[e].texels + 4 * t, 4);
                int64_t d = Distance(a, b, c.format, INT64_MAX);
                if (d < bestDistance) bestDistance = d, best = e;
            }
            vq->levels[last].indices[0] = static_cast<uint8_t>(best);
        }
    }
    return TT_OK;
}

}  // namespace ttvq

extern "C" {

int TTSetProgressCallback(TTVqProgressHook hook) {
    gProgress = hook ? hook : Silent;
    return TT_OK;
}

// Both flags count as set only when exactly 1. On failure `size` receives 0, never a partial
// result.
int VQGetCodebookSize(int smallVQOn, int width, int height, int mipmapOn, int* size) {
    int entries = -1;
    int r = TTCheckVqSize(width, height, mipmapOn == 1, smallVQOn == 1, &entries);
    // Sides of 2048 and 4096 have no codebook: refused rather than sized 0.
    if (r == TT_ERR_UNSUPPORTED && entries == 0) TTShowError("%dx%d textures not supported", width, height);
    if (size) *size = r ? 0 : entries;
    return r;
}

// Reduces each component to the format's precision but keeps it in 8 bits. Already quantised
// vectors come out unchanged, and an unknown format leaves the bytes as they were.
void ClampVectorComponents(uint8_t vector[16], int format) {
    if (format < 0 || format > 2) {
        TTShowError("ClampVectorComponents: Unknown texel output format");
        return;
    }
    for (int t = 0; t < 4; ++t) {
        uint8_t* p = vector + 4 * t;  // B G R A
        switch (format) {
            case 0:
                p[0] = Bits5(p[0]), p[1] = Bits5(p[1]), p[2] = Bits5(p[2]);
                p[3] = p[3] < 128 ? 0 : 255;
                break;
            case 1:
                p[0] = Bits4(p[0]), p[1] = Bits4(p[1]), p[2] = Bits4(p[2]), p[3] = Bits4(p[3]);
                break;
            default:
                p[0] = Bits5(p[0]), p[1] = Bits6(p[1]), p[2] = Bits5(p[2]);
                p[3] = 255;
                break;
        }
    }
}

int GetCategoryCode(const VQSettings* settings, PVR_VQOutput* output) {
    // Indexed by settings format; the low byte uses another numbering, in which 1 is the 5-6-5
    // layout and 2 the 4-bit one, as CodebookTexel decodes them.
    static const int kLow[] = {0, 2, 1};
    if (settings->format < 0 || settings->format > 2) {
        TTShowError("GetCategoryCode: Unknown format");
        return TT_ERR_UNSUPPORTED;
    }
    if (settings->smallVQOn != PVR_ON && settings->smallVQOn != PVR_OFF) {
        TTShowError("GetCategoryCode: smallVQOn must be PVR_ON or PVR_OFF");
        return TT_ERR_UNSUPPORTED;
    }
    if (settings->mipmapOn != PVR_ON && settings->mipmapOn != PVR_OFF) {
        TTShowError("GetCategoryCode: mipmapOn must be PVR_ON or PVR_OFF");
        return TT_ERR_UNSUPPORTED;
    }
    // A small codebook without mipmaps in format 2 gives 0x10 << 8 | 1 = 0x1001.
    int high = settings->smallVQOn == PVR_ON ? (settings->mipmapOn == PVR_ON ? 0x11 : 0x10)
                                             : (settings->mipmapOn == PVR_ON ? 0x04 : 0x03);
    output->categoryCode = high << 8 | kLow[settings->format];
    return TT_OK;
}

// A level count out of range returns an error with nothing freed and the caller's pointer kept.
int PVR_FreeVQOutput(PVR_VQOutput** output) {
    if (!output || !*output) return TT_OK;
    PVR_VQOutput* vq = *output;
    if (vq->MipmapCnt < 0 || vq->MipmapCnt > TT_MAX_LEVELS) return TT_ERR_LEVEL_COUNT;
    for (PVR_VQLevel& level : vq->levels) TTFree(level.indices);
    TTFree(vq);
    *output = nullptr;
    return TT_OK;
}

}  // extern "C"
