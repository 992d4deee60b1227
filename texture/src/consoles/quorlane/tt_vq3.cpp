// VQ algorithm 3: vectors in plain byte order, an initial codebook sampled on
// a grid over the image, 10 refinement passes, no priority map.
#include <cstring>
#include <new>

#include "consoles/quorlane/tt_vq_internal.h"
#include "core/tt_internal.h"

namespace {

// Alpha, red, green, blue of each texel in turn.
void ByteKey(const uint8_t* v, int, uint8_t* key) {
    for (int t = 0; t < 4; ++t)
        key[4 * t] = v[4 * t + 3], key[4 * t + 1] = v[4 * t + 2], key[4 * t + 2] = v[4 * t + 1], key[4 * t + 3] = v[4 * t];
}

int Root(int e) {
    int c = 0;
    while ((c + 1) * (c + 1) <= e) ++c;
    return c;
}

void SampleCodebook(ttvq::Context& c) {
    int64_t a = c.gridWidth[0], b = c.gridHeight[0];
    int e = c.codebookSize, n = Root(e), extra = e - n * n;
    auto take = [&](int entry, int64_t position) {
        memcpy(c.entries[entry].texels, c.vectors[c.positions[0][position]].texels, 16);
    };
    for (int r = 0; r < n; ++r)
        for (int k = 0; k < n; ++k) take(r * n + k, a * (b / (2 * n) + (r * b) / n) + (k * a) / n + a / (2 * n));
    for (int i = 0; i < extra; ++i) take(n * n + i, (a * b) / (2 * extra) + (i * a * b) / extra);
    c.inUse = e;
}

int Compress(ttvq::Context& c, PVR_Input* input, const VQSettings* settings, PVR_VQOutput** out) {
    if (int r = ttvq::InitContext(c, input, settings)) return r;
    if (int r = ttvq::MergeVectors(c, input, 16, ByteKey)) return r;
    if (c.freeInput == 1) PVR_FreeInput(input);
    if (c.codebookSize < c.distinct) {
        SampleCodebook(c);
        ttvq::Refine(c, 10, 1);
        ttvq::Match(c);
    } else {
        for (int32_t i = 0; i < c.distinct; ++i) {
            memcpy(c.entries[i].texels, c.vectors[i].texels, 16);
            c.vectors[i].index = static_cast<uint8_t>(i);
        }
        c.inUse = c.distinct;
    }
    return ttvq::BuildOutput(c, settings, out);
}

}  // namespace

extern "C" int VQCompress3(PVR_Input* input, const VQSettings* settings, PVR_VQOutput** out) {
    ttvq::Progress(0.0f);
    int r = TT_ERR_NULL;
    if (input && settings && out) {
        *out = nullptr;
        auto* c = new (std::nothrow) ttvq::Context;
        r = TT_ERR_MEMORY;
        if (c) {
            r = Compress(*c, input, settings, out);
            ttvq::FreeContext(*c);
            delete c;
        }
    }
    ttvq::Progress(1.0f);
    return r;
}
