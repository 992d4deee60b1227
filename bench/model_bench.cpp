// Merging equal vertices of generated models: the merge must stay near
// linear also where many vertices share one coordinate.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "zqc_model.h"

namespace {

struct Model {
    std::vector<float> positions;  // xyz per vertex
    int32_t count = 0;
};

// Corners of a random mesh, every second one a copy of an earlier corner.
Model HalfDuplicates(int32_t corners) {
    Model m;
    m.count = corners;
    m.positions.resize(size_t(corners) * 3);
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> coord(-100.0f, 100.0f);
    for (int32_t i = 0; i < corners; ++i) {
        float* p = &m.positions[size_t(i) * 3];
        if (i % 2 && i > 1) {
            const float* q = &m.positions[size_t(rng() % uint32_t(i)) * 3];
            p[0] = q[0], p[1] = q[1], p[2] = q[2];
        } else {
            p[0] = coord(rng), p[1] = coord(rng), p[2] = coord(rng);
        }
    }
    return m;
}

// A side × side grid of quads in the plane x = 0, four corners per quad.
Model PlaneAtConstantX(int32_t side) {
    Model m;
    for (int32_t y = 0; y < side; ++y)
        for (int32_t z = 0; z < side; ++z)
            for (int32_t c = 0; c < 4; ++c) {
                m.positions.push_back(0.0f);
                m.positions.push_back(float(y + (c & 1)));
                m.positions.push_back(float(z + (c >> 1)));
            }
    m.count = int32_t(m.positions.size() / 3);
    return m;
}

void Merge(benchmark::State& state, const Model& source) {
    std::vector<int32_t> map(size_t(source.count));
    int32_t unique = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<float> positions = source.positions;
        float* arrays[1] = {positions.data()};
        state.ResumeTiming();
        unique = zqcMergeVertexArrays(3, 1, arrays, source.count, map.data(), 0.001f);
        benchmark::DoNotOptimize(unique);
    }
    state.counters["vertices"] = double(source.count);
    state.counters["unique"] = double(unique);
    state.SetComplexityN(source.count);
    state.SetItemsProcessed(state.iterations() * source.count);
}

void BM_MergeHalfDuplicates(benchmark::State& state) { Merge(state, HalfDuplicates(int32_t(state.range(0)))); }
void BM_MergePlaneAtConstantX(benchmark::State& state) { Merge(state, PlaneAtConstantX(int32_t(state.range(0)))); }

}  // namespace

BENCHMARK(BM_MergeHalfDuplicates)
    ->RangeMultiplier(4)
    ->Range(1 << 14, 1 << 20)
    ->Complexity(benchmark::oNLogN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergePlaneAtConstantX)
    ->RangeMultiplier(2)
    ->Range(64, 512)
    ->Complexity(benchmark::oNLogN)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
