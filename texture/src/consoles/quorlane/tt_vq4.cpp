// VQ algorithm 4: vectors ordered by bit-interleaved keys (so near colours
// sort together), initial codebook from runs of that order, priority weights
// and 32 refinement passes.
#include <cstring>
#include <new>

#include "consoles/quorlane/tt_vq_internal.h"
#include "core/tt_internal.h"

namespace {

// Bits of the values from the most significant down, one of each value in turn.
uint32_t Interleave(const uint32_t* values, int count, int bits) {
    uint32_t out = 0;
    for (int bit = bits - 1; bit >= 0; --bit)
        for (int k = 0; k < count; ++k) out = out << 1 | ((values[k] >> bit) & 1u);
    return out;
}

void PutWord(uint8_t* key, uint32_t w) {
    key[0] = static_cast<uint8_t>(w >> 24), key[1] = static_cast<uint8_t>(w >> 16);
    key[2] = static_cast<uint8_t>(w >> 8), key[3] = static_cast<uint8_t>(w);
}

// Four big-endian words, so byte order is the key's word order.
void SortKey(const uint8_t* v, int format, uint8_t* key) {
    uint32_t words[4] = {};
    uint32_t g[4], r[4], b[4], a[4];
    for (int t = 0; t < 4; ++t) b[t] = v[4 * t], g[t] = v[4 * t + 1], r[t] = v[4 * t + 2], a[t] = v[4 * t + 3];
    if (format == 2) {
        uint32_t mean[3] = {(g[0] + g[1] + g[2] + g[3]) >> 2, (r[0] + r[1] + r[2] + r[3]) >> 2,
                            (b[0] + b[1] + b[2] + b[3]) >> 2};
        uint32_t g6[4], r5[4], b5[4];
        for (int t = 0; t < 4; ++t) g6[t] = g[t] >> 2, r5[t] = r[t] >> 3, b5[t] = b[t] >> 3;
        words[0] = Interleave(mean, 3, 8);
        words[1] = Interleave(g6, 4, 6), words[2] = Interleave(r5, 4, 5), words[3] = Interleave(b5, 4, 5);
    } else {
        // Transparent texels lose their colour, so they key alike.
        bool present[4];
        uint32_t lead = 0, sum[3] = {}, count = 0;
        for (int t = 0; t < 4; ++t) {
            present[t] = format == 0 ? a[t] != 0 : a[t] >= 35;
            if (!present[t]) continue;
            ++count, sum[0] += g[t], sum[1] += r[t], sum[2] += b[t];
            lead |= format == 0 ? 1u << (4 + t) : (a[t] < 64 ? 1u : a[t] >> 6) << (2 * t);
        }
        uint32_t head[4] = {lead, count ? sum[0] / count : 0, count ? sum[1] / count : 0, count ? sum[2] / count : 0};
        words[0] = Interleave(head, 4, 8);
        int shift = format == 0 ? 3 : 4;
        uint32_t gs[4], rs[4], bs[4], as[4];
        for (int t = 0; t < 4; ++t) {
            gs[t] = present[t] ? g[t] >> shift : 0;
            rs[t] = present[t] ? r[t] >> shift : 0;
            bs[t] = present[t] ? b[t] >> shift : 0;
            as[t] = a[t] >> 4;
        }
        if (format == 0) {
            words[1] = Interleave(gs, 4, 5), words[2] = Interleave(rs, 4, 5), words[3] = Interleave(bs, 4, 5);
        } else {
            words[1] = Interleave(gs, 4, 4) << 16 | Interleave(rs, 4, 4);
            words[2] = Interleave(bs, 4, 4) << 16 | Interleave(as, 4, 4);
        }
    }
    for (int k = 0; k < 4; ++k) PutWord(key + 4 * k, words[k]);
}

// Entry e averages (by weight) a run of the sorted vectors.
void InitialCodebook(ttvq::Context& c) {
    int e = c.codebookSize;
    int32_t u = c.distinct;
    int32_t first = u / e, step = (u - first) / (e - 1), extra = (u - first) % (e - 1);
    int32_t at = 0;
    for (int k = 0; k < e; ++k) {
        int32_t run = (k == 0 ? first : step) + (k < extra ? 1 : 0);
        int64_t sums[16] = {}, weight = 0;
        for (int32_t i = at; i < at + run && i < u; ++i) {
            for (int b = 0; b < 16; ++b) sums[b] += static_cast<int64_t>(c.vectors[i].weight) * c.vectors[i].texels[b];
            weight += c.vectors[i].weight;
        }
        for (int b = 0; b < 16; ++b) c.entries[k].texels[b] = weight ? static_cast<uint8_t>(sums[b] / weight) : 0;
        at += run;
    }
    c.inUse = e;
}

int Compress(ttvq::Context& c, PVR_Input* input, const VQSettings* settings, PVR_VQOutput** out) {
    if (int r = ttvq::InitContext(c, input, settings)) return r;
    if (int r = ttvq::MergeVectors(c, input, 16, SortKey)) return r;
    // The map is taken before the input goes, since freeing the input would free a map handed in with it.
    if (TTGetWorkingSettings()->vqPriority) {
        const char* file = TTGetWorkingSettings()->vqPath;
        int r = TT_OK;
        if (input->priorityMap) {
            r = PriorityFromMemory(input->priorityMap, input->levels[0].width, input->levels[0].height);
            input->priorityMap = nullptr;  // the map owns it now, even when refused
        } else if (file[0]) {
            TTPrintLog("Use VQPriorityData file = %s\n", file);
            r = PriorityReadFile(file);
        }
        if (r) PriorityFree();
    }
    if (c.freeInput == 1)
        if (int r = PVR_FreeInput(input)) return r;
    if (int r = ttvq::ApplyPriority(c, settings->mipmapOn)) return r;
    if (c.codebookSize >= c.distinct) {
        for (int32_t i = 0; i < c.distinct; ++i) {
            memcpy(c.entries[i].texels, c.vectors[i].texels, 16);
            c.vectors[i].index = static_cast<uint8_t>(i);
        }
        c.inUse = c.distinct;
    } else {
        InitialCodebook(c);
        int grid = c.gridWidth[0];
        ttvq::Refine(c, 32, grid == 256 ? 2 : grid == 512 ? 8 : 1);
        ttvq::Match(c);
    }
    return ttvq::BuildOutput(c, settings, out);
}

}  // namespace

extern "C" int VQCompress4(PVR_Input* input, const VQSettings* settings, PVR_VQOutput** out) {
    if (!input || !settings || !out) return TT_ERR_NULL;
    *out = nullptr;
    auto* c = new (std::nothrow) ttvq::Context;
    if (!c) return TT_ERR_MEMORY;
    int r = Compress(*c, input, settings, out);
    ttvq::FreeContext(*c);
    delete c;
    PriorityFree();
    return r;
}
