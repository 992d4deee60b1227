// Skinning on the processor beside the same loop written with glm:
// 100k vertices with 4 influences (float positions,
// normals, tangents, binormals), 1 influence, byte and short directions;
// reports the time per vertex.
#include "support/bench_memory.h"

#include "kxruntime_gl.h"

#include <benchmark/benchmark.h>

#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Both benchmarks build lists of this size and divide by it, which is what makes their per-vertex
// times comparable.
constexpr int kVertices = 100000;

// One interleaved weighted list: position, weights, indices, three
// directions in the given data type.
struct Skinned {
    int influences;
    Uint32 dirType;
    std::vector<unsigned char> data;
    // These entries point into `data`, and `desc` points at them, so neither vector may be resized
    // once the constructor has filled them. The struct also holds pointers to its own members and
    // must not be copied or moved.
    std::vector<KXS_VTXARRAY_GL> arrays;
    Uint16 pal[16];
    KXS_VTXLIST_GL_DESC desc = {};
    KXS_VTXLISTPTR ptr = {};
    KXS_SUBOBJ sub = {};
    KXS_OBJECT obj = {};
    // 64-bit words give the object built in here 8-byte alignment. `copy` points into this storage
    // and is not freed separately.
    std::vector<std::uint64_t> work;
    KXS_ENVELOPE_OBJECT *copy = nullptr;
    std::vector<KXS_MATRIX> palette;
    size_t stride = 0, posAt = 0, wgtAt = 0, idxAt = 0, dirAt[3] = {};

    Skinned(int n, Uint32 type) : influences(n), dirType(type)
    {
        const size_t dirSize = type == KXD_DATATYPE_GL_FLOAT ? 12 : type == KXD_DATATYPE_GL_SHORT ? 6 : 3;
        posAt = 0;
        wgtAt = 12;
        // Three weight bytes are reserved even with fewer influences, so the layout depends only
        // on the direction type.
        idxAt = wgtAt + 3;
        size_t at = idxAt + 4;
        for (size_t &d : dirAt) {
            // Each direction starts on a multiple of 4. Floats land at 20, 32 and 44 with a stride
            // of 56; shorts at 20, 28 and 36 with 44; bytes at 20, 24 and 28 with 32.
            at = (at + 3) & ~size_t(3);
            d = at;
            at += dirSize;
        }
        stride = (at + 3) & ~size_t(3);
        data.assign(stride * kVertices, 0);
        // The fixed seed repeats the same data in every run, so with float directions and equal
        // influences both benchmarks skin identical vertices.
        std::mt19937 rng(50);
        std::uniform_real_distribution<float> u(-1, 1);
        for (int v = 0; v < kVertices; ++v) {
            unsigned char *p = &data[v * stride];
            const float pos[3] = {u(rng), u(rng), u(rng)};
            std::memcpy(p, pos, 12);
            // Only n - 1 weights are stored and the last is what remains of 255. Draws of 100, 55
            // and 40 leave 60 for the fourth. Each draw is at most `left`, so the sum can't pass
            // 255.
            int left = 255;
            for (int i = 0; i < n - 1; ++i) {
                const int w = static_cast<int>(rng() % (left + 1));
                p[wgtAt + i] = static_cast<unsigned char>(w);
                left -= w;
            }
            for (int i = 0; i < n; ++i) p[idxAt + i] = static_cast<unsigned char>(rng() % 16);
            for (size_t d : dirAt) {
                // Three floats are drawn whatever the type, which keeps the random sequence, and
                // so the positions, the same for all types.
                const float dir[3] = {u(rng), u(rng), u(rng)};
                if (type == KXD_DATATYPE_GL_FLOAT) std::memcpy(p + d, dir, 12);
                for (int c = 0; c < 3; ++c) {
                    if (type == KXD_DATATYPE_GL_SHORT) {
                        // The factors 32000 here and 120 below keep values from -1 to 1 inside the
                        // signed range of their type.
                        const Sint16 s = static_cast<Sint16>(dir[c] * 32000);
                        std::memcpy(p + d + 2 * c, &s, 2);
                    } else if (type == KXD_DATATYPE_GL_BYTE) {
                        p[d + c] = static_cast<unsigned char>(static_cast<Sint8>(dir[c] * 120));
                    }
                }
            }
        }
        const Sint32 s = static_cast<Sint32>(stride);
        arrays.push_back({KXD_VTXARRAYTYPE_GL_POS, 3, KXD_DATATYPE_GL_FLOAT, s, &data[posAt]});
        // With one influence there is no stored weight, so the array is left out; desc.type below
        // must leave out its bit under the same condition.
        if (n > 1) arrays.push_back({KXD_VTXARRAYTYPE_GL_WGT, n - 1, KXD_DATATYPE_GL_UNSIGNED_BYTE, s, &data[wgtAt]});
        arrays.push_back({KXD_VTXARRAYTYPE_GL_MTXIDX, n, KXD_DATATYPE_GL_UNSIGNED_BYTE, s, &data[idxAt]});
        const Uint32 kinds[3] = {KXD_VTXARRAYTYPE_GL_NRM, KXD_VTXARRAYTYPE_GL_TAN, KXD_VTXARRAYTYPE_GL_BNRM};
        for (int k = 0; k < 3; ++k) arrays.push_back({kinds[k], 3, type, s, &data[dirAt[k]]});
        // An identity table: a vertex's index is directly the palette index, which the glm loop
        // relies on when it skips this table.
        for (int i = 0; i < 16; ++i) pal[i] = static_cast<Uint16>(i);
        desc.type = 0xC9 | KXD_VTXARRAYTYPE_GL_MTXIDX | (n > 1 ? KXD_VTXARRAYTYPE_GL_WGT : 0);
        desc.nVtx = kVertices;
        desc.nArray = static_cast<Sint32>(arrays.size());
        desc.pArray = arrays.data();
        desc.nMtx = 16;
        desc.pMtx = pal;
        ptr = {KXD_VTXTYPE_GL_VERTEXDESC, &desc};
        obj.n_vtxlist = 1;
        obj.vtxlistptr_list = &ptr;
        // The size is computed from obj, so the descriptor must be complete by now. Bytes are
        // rounded up to whole words: 100 bytes would take 13.
        work.assign((kxGetSetupObjectSize(&obj, 0) + 7) / 8, 0);
        copy = reinterpret_cast<KXS_ENVELOPE_OBJECT *>(work.data());
        kxSetupObject(copy, &obj, 0);
        palette.resize(16);
        for (int i = 0; i < 16; ++i) {
            kxMakeRotateXYZMatrix(&palette[i], i * 1000, i * 300, i * 77);
            kxTranslateMatrixSelf(&palette[i], i * 0.5f, 1.0f, -2.0f);
        }
    }
};

// The counter is CPU time divided by iterations times vertices: 2 ms an iteration over 100,000
// vertices shows as 20n.
void Report(benchmark::State &state, int vertices)
{
    // Seconds of CPU a vertex (shown with an SI prefix, "n" for ns).
    state.counters["per_vertex"] = benchmark::Counter(
        static_cast<double>(vertices), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Envelope_kx(benchmark::State &state)
{
    Skinned s(static_cast<int>(state.range(0)), static_cast<Uint32>(state.range(1)));
    for (auto _ : state) {
        kxCalcSoftwareEnvelope(s.copy, s.palette.data(), 0);
        benchmark::ClobberMemory();
    }
    Report(state, kVertices);
}

// The same skinning with glm on float data.
void BM_Envelope_glm(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    Skinned s(n, KXD_DATATYPE_GL_FLOAT);
    std::vector<glm::mat4> m(16);
    std::vector<glm::mat3> nm(16);
    for (int i = 0; i < 16; ++i) {
        // Sixteen floats copied unchanged, so both loops use the same matrices in glm's column
        // order.
        std::memcpy(&m[i], s.palette[i].m, 64);
        // The inverse transpose keeps normals perpendicular under uneven scaling. It is computed
        // before the loop, so its cost is not in the glm time.
        nm[i] = glm::transpose(glm::inverse(glm::mat3(m[i])));
    }
    std::vector<glm::vec3> out(4 * kVertices);
    for (auto _ : state) {
        for (int v = 0; v < kVertices; ++v) {
            const unsigned char *p = &s.data[v * s.stride];
            glm::vec3 pos, dir[3];
            std::memcpy(&pos, p, 12);
            for (int k = 0; k < 3; ++k) std::memcpy(&dir[k], p + s.dirAt[k], 12);
            float w[4], rest = 1.0f;
            // Rebuilds the implied last weight: bytes 100, 55 and 40 leave 60/255, about 0.235.
            // With one influence the loop is skipped and the weight is 1.
            for (int i = 0; i < n - 1; ++i) rest -= (w[i] = p[s.wgtAt + i] / 255.0f);
            w[n - 1] = rest;
            glm::vec3 acc(0.0f), accd[3] = {glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(0.0f)};
            for (int i = 0; i < n; ++i) {
                const int j = p[s.idxAt + i];
                // The fourth component of 1 brings in the translation; directions use the 3x3
                // matrix and take none.
                acc += w[i] * glm::vec3(m[j] * glm::vec4(pos, 1.0f));
                for (int k = 0; k < 3; ++k) accd[k] += w[i] * (nm[j] * dir[k]);
            }
            out[4 * v] = acc;
            for (int k = 0; k < 3; ++k) out[4 * v + 1 + k] = accd[k];
        }
        // Together with the clobber this makes the results count as used, so the compiler can't
        // drop the loop.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    Report(state, kVertices);
}

}  // namespace

// The first argument is the number of influences, the second the direction type. The glm benchmark
// takes only the first, as its data is float throughout.
BENCHMARK(BM_Envelope_kx)
    ->Args({4, KXD_DATATYPE_GL_FLOAT})
    ->Args({1, KXD_DATATYPE_GL_FLOAT})
    ->Args({4, KXD_DATATYPE_GL_BYTE})
    ->Args({4, KXD_DATATYPE_GL_SHORT})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Envelope_glm)->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    kxbench::PrintPeak();
    return 0;
}
