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

void SampleCodebook(ttvq::Context& c) {
    int64_t positions[256];
    int n = ttvq::SamplePositions(c.gridWidth[0], c.gridHeight[0], c.codebookSize, positions);
    for (int e = 0; e < n; ++e) memcpy(c.entries[e].texels, c.vectors[c.positions[0][positions[e]]].texels, 16);
    c.inUse = n;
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

// A c x c grid (c the integer root of the size) centred in its cells, then the
// remaining entries spread over the vectors in row-major order.
int ttvq::SamplePositions(int64_t a, int64_t b, int entries, int64_t* out) {
    int n = 0;
    while ((n + 1) * (n + 1) <= entries) ++n;
    int extra = entries - n * n;
    for (int r = 0; r < n; ++r)
        for (int k = 0; k < n; ++k) out[r * n + k] = a * (b / (2 * n) + (r * b) / n) + (k * a) / n + a / (2 * n);
    for (int i = 0; i < extra; ++i) out[n * n + i] = (a * b) / (2 * extra) + (i * a * b) / extra;
    return entries;
}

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
