// Morph blending beside the same loop written with glm: 8 targets of 50k
// vertices moving positions and normals (float differences); reports the
// time per vertex.
#include "support/bench_memory.h"

#include "kxruntime_gl.h"

#include <benchmark/benchmark.h>

#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>

#include <random>
#include <vector>

namespace {

constexpr int kVertices = 50000;
constexpr int kTargets = 8;

struct Morphed {
    std::vector<glm::vec3> pos, nrm;
    KXS_VTXARRAY_GL arrays[2] = {};
    KXS_VTXLIST_GL_DESC desc = {};
    KXS_VTXLISTPTR ptr = {};
    KXS_OBJECT obj = {};
    std::vector<std::vector<glm::vec3>> tPos, tNrm;
    std::vector<KXS_VTXARRAY_GL> tArrays;
    std::vector<KXS_VTXLIST_GL_DESC> tDesc;
    std::vector<KXS_VTXLISTPTR> tPtr;
    std::vector<KXS_MORPHTARGETPTR> targets;
    KXS_MORPHTARGETLIST list = {};
    std::vector<std::uint64_t> work;
    KXS_OBJECT *copy = nullptr;
    Float32 weights[kTargets];

    Morphed()
    {
        std::mt19937 rng(51);
        std::uniform_real_distribution<float> u(-1, 1);
        auto fill = [&](std::vector<glm::vec3> &v) {
            v.resize(kVertices);
            for (auto &x : v) x = glm::vec3(u(rng), u(rng), u(rng));
        };
        fill(pos);
        fill(nrm);
        arrays[0] = {KXD_VTXARRAYTYPE_GL_POS, 3, KXD_DATATYPE_GL_FLOAT, 12, pos.data()};
        arrays[1] = {KXD_VTXARRAYTYPE_GL_NRM, 3, KXD_DATATYPE_GL_FLOAT, 12, nrm.data()};
        desc = {KXD_VTXARRAYTYPE_GL_POS | KXD_VTXARRAYTYPE_GL_NRM, kVertices, 2, arrays, 0, nullptr, 0, nullptr, 0};
        ptr = {KXD_VTXTYPE_GL_VERTEXDESC, &desc};
        obj.n_vtxlist = 1;
        obj.vtxlistptr_list = &ptr;
        tPos.resize(kTargets);
        tNrm.resize(kTargets);
        tArrays.resize(2 * kTargets);
        tDesc.resize(kTargets);
        tPtr.resize(kTargets);
        targets.resize(kTargets);
        for (int t = 0; t < kTargets; ++t) {
            fill(tPos[t]);
            fill(tNrm[t]);
            const Uint32 diff = KXD_VTXARRAYTYPE_MORPH_TARGET_DIFF;
            tArrays[2 * t] = {KXD_VTXARRAYTYPE_GL_POS | diff, 3, KXD_DATATYPE_GL_FLOAT, 12, tPos[t].data()};
            tArrays[2 * t + 1] = {KXD_VTXARRAYTYPE_GL_NRM | diff, 3, KXD_DATATYPE_GL_FLOAT, 12, tNrm[t].data()};
            tDesc[t] = {desc.type, kVertices, 2, &tArrays[2 * t], 0, nullptr, 0, nullptr, 0};
            tPtr[t] = {KXD_VTXTYPE_GL_VERTEXDESC_MORPH_TARGET, &tDesc[t]};
            targets[t] = {1, &tPtr[t]};
            weights[t] = 0.1f * static_cast<float>(t + 1);
        }
        list.n_mrphtgt = kTargets;
        list.mrphtgtptr_list = targets.data();
        work.assign((kxGetMorphObjectSize(&obj, &list, 1023) + 7) / 8, 0);
        copy = reinterpret_cast<KXS_OBJECT *>(work.data());
        kxSetupMorphObject(copy, &obj, &list, 1023);
    }
};

void Report(benchmark::State &state)
{
    state.counters["per_vertex"] = benchmark::Counter(
        static_cast<double>(kVertices), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Morph_kx(benchmark::State &state)
{
    Morphed m;
    for (auto _ : state) {
        kxCalcMorph(m.copy, &m.obj, &m.list, m.weights, 1023);
        benchmark::ClobberMemory();
    }
    Report(state);
}

void BM_Morph_glm(benchmark::State &state)
{
    Morphed m;
    std::vector<glm::vec3> pos(kVertices), nrm(kVertices);
    for (auto _ : state) {
        pos = m.pos;
        nrm = m.nrm;
        for (int t = 0; t < kTargets; ++t) {
            const float w = m.weights[t];
            const glm::vec3 *dp = m.tPos[t].data(), *dn = m.tNrm[t].data();
            for (int v = 0; v < kVertices; ++v) {
                pos[v] += w * dp[v];
                nrm[v] += w * dn[v];
            }
        }
        benchmark::DoNotOptimize(pos.data());
        benchmark::DoNotOptimize(nrm.data());
        benchmark::ClobberMemory();
    }
    Report(state);
}

}  // namespace

BENCHMARK(BM_Morph_kx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Morph_glm)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    kxbench::PrintPeak();
    return 0;
}
