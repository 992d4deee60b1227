// The 0.90 scene library (loaded as Zqr0_90.so, the way hosts use it) beside
// generation 1: create, set, read and delete vertices, materials and sibling
// nodes. Both must grow linearly; "scene_MB" is the heap the scene holds.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <vector>

#include "platform/module.h"
#include "support/bench_memory.h"
#include "zqr.h"
#include "zqr090.h"

namespace {

// The 0.90 exports the benchmark calls.
struct Zqr090 {
    // Being static, the pointers start out null. main fills them with Bind before a benchmark
    // runs, and they point into the library held by g_module, which has to stay loaded as long as
    // they are called.
    zqr090_zqSysInitSystem_t init;
    zqr090_zqSysExitSystem_t exit;
    zqr090_zqCreateHandle_t create;
    zqr090_zqDeleteModule_t deleteModule;
    zqr090_zqSetValueFloatX3_t setFloat3;
    zqr090_zqGetValueFloatX3_t getFloat3;
    zqr090_zqSetValueDataHandle_t setLink;
} g;
kxplat::Module g_module;

// The cast takes the pointer type from the field and nothing checks it against the export, so
// field and name must be paired correctly by the caller. A missing symbol leaves the field null
// and is reported; main decides what follows.
template <class F>
void Bind(F& f, const char* name) {
    f = reinterpret_cast<F>(g_module.Symbol(name));
    if (!f) std::fprintf(stderr, "Zqr0_90.so lacks %s\n", name);
}

constexpr uint32_t kVertex090 = 0x10000, kVertexPosition090 = 0x10002, kMaterial090 = 0x12000,
                   kMaterialDiffuse090 = 0x12007, kNode090 = 0x3000, kNodeTranslation090 = 0x300A,
                   kNodeSibling090 = 0x3015;

// Heap bytes in use, in megabytes: what a scene holds while it lives (the
// resident size hardly moves once freed pages are reused).
double HeapMegabytes() {
    // uordblks counts blocks in use inside the malloc arenas, hblkhd those mapped directly. Large
    // arrays usually fall in the second group, so either figure alone would miss part of a scene.
    // The numbers cover the whole process, which is why callers subtract a reading taken
    // beforehand.
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// The first argument is the element count; it feeds both the linear fit and the item rate.
void Report(benchmark::State& state) {
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Elements of one handle: vertices (array layout) or materials (list layout).
void BM_Gen090Elements(benchmark::State& state, uint32_t type, uint32_t member) {
    const auto n = static_cast<int32_t>(state.range(0));
    double held = 0;
    for (auto _ : state) {
        g.init();
        // Heap readings are taken with the clock stopped. This one follows init, so what the
        // library allocates at startup is not charged to the scene.
        state.PauseTiming();
        const double before = HeapMegabytes();
        state.ResumeTiming();
        ZQR090_HANDLE h;
        g.create(&h, n, static_cast<int32_t>(type));
        // Passing the element index as x gives each element its own value; the loop below reads
        // the same member back.
        for (int32_t i = 0; i < n; ++i) g.setFloat3(&h, i, member, float(i), 1, 2);
        float sum = 0, x, y, z;
        for (int32_t i = 0; i < n; ++i) {
            g.getFloat3(&h, i, member, &x, &y, &z);
            sum += x;
        }
        state.PauseTiming();
        // Must be read while the handle is still alive, before deleteModule. Each pass overwrites
        // the value, so the counter shows the last one.
        held = HeapMegabytes() - before;
        state.ResumeTiming();
        // Uses the sum, so the compiler cannot drop the additions as dead code.
        benchmark::DoNotOptimize(sum);
        g.deleteModule(&h);
        g.exit();
    }
    Report(state);
    state.counters["scene_MB"] = held;
}

// The same steps in the same order as BM_Gen090Elements, through generation 1's interface. A
// change to one belongs in the other too, or the two timings stop being comparable.
void BM_Gen1Elements(benchmark::State& state, uint32_t type, uint32_t member) {
    const auto n = static_cast<int32_t>(state.range(0));
    double held = 0;
    for (auto _ : state) {
        zqSysInitSystem();
        state.PauseTiming();
        const double before = HeapMegabytes();
        state.ResumeTiming();
        ZQR_HANDLE h;
        zqCreateHandle(&h, n, static_cast<int32_t>(type));
        for (int32_t i = 0; i < n; ++i) zqSetValueFloatX3(&h, i, member, float(i), 1, 2);
        float sum = 0, x, y, z;
        for (int32_t i = 0; i < n; ++i) {
            zqGetValueFloatX3(&h, i, member, &x, &y, &z);
            sum += x;
        }
        state.PauseTiming();
        held = HeapMegabytes() - before;
        state.ResumeTiming();
        benchmark::DoNotOptimize(sum);
        zqDeleteModule(&h);
        zqSysExitSystem();
    }
    Report(state);
    state.counters["scene_MB"] = held;
}

// n nodes, each a handle of its own, chained as siblings front to back.
void BM_Gen090Siblings(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    // Allocated once before the loop, so the array of handles itself is not part of scene_MB.
    std::vector<ZQR090_HANDLE> nodes(n);
    double held = 0;
    for (auto _ : state) {
        g.init();
        state.PauseTiming();
        const double before = HeapMegabytes();
        state.ResumeTiming();
        for (auto& h : nodes) g.create(&h, 1, kNode090);
        // Links each node to the next; with 4 nodes the pairs are 0-1, 1-2 and 2-3. Writing the
        // test as i + 1 < n avoids n - 1, which would wrap around for an unsigned zero.
        for (size_t i = 0; i + 1 < n; ++i) g.setLink(&nodes[i], 0, kNodeSibling090, &nodes[i + 1]);
        // Values are set only after the chain is complete, so these calls and the reads below work
        // on linked nodes.
        for (size_t i = 0; i < n; ++i) g.setFloat3(&nodes[i], 0, kNodeTranslation090, float(i), 0, 0);
        float sum = 0, x, y, z;
        for (auto& h : nodes) {
            g.getFloat3(&h, 0, kNodeTranslation090, &x, &y, &z);
            sum += x;
        }
        state.PauseTiming();
        held = HeapMegabytes() - before;
        state.ResumeTiming();
        benchmark::DoNotOptimize(sum);
        g.deleteModule(&nodes[0]);  // a node takes its later siblings along
        g.exit();
    }
    Report(state);
    state.counters["scene_MB"] = held;
}

// Counterpart of BM_Gen090Siblings: the same creation, linking, set and read order, with the heap
// again measured before the front node is deleted.
void BM_Gen1Siblings(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    std::vector<ZQR_HANDLE> nodes(n);
    double held = 0;
    for (auto _ : state) {
        zqSysInitSystem();
        state.PauseTiming();
        const double before = HeapMegabytes();
        state.ResumeTiming();
        for (auto& h : nodes) zqCreateHandle(&h, 1, ZQM_NODE);
        for (size_t i = 0; i + 1 < n; ++i) zqSetHandle(&nodes[i], 0, ZQM_SIBLING, &nodes[i + 1]);
        for (size_t i = 0; i < n; ++i) zqSetValueFloatX3(&nodes[i], 0, ZQM_TRANSLATION, float(i), 0, 0);
        float sum = 0, x, y, z;
        for (auto& h : nodes) {
            zqGetValueFloatX3(&h, 0, ZQM_TRANSLATION, &x, &y, &z);
            sum += x;
        }
        state.PauseTiming();
        held = HeapMegabytes() - before;
        state.ResumeTiming();
        benchmark::DoNotOptimize(sum);
        zqDeleteModule(&nodes[0]);
        zqSysExitSystem();
    }
    Report(state);
    state.counters["scene_MB"] = held;
}

// The captured name becomes part of the benchmark's name, as in BM_Gen090Elements/vertices/250000.
// The two sizes differ by a factor of four, so linear growth shows as about four times the time.
BENCHMARK_CAPTURE(BM_Gen090Elements, vertices, kVertex090, kVertexPosition090)
    ->Arg(250000)->Arg(1000000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Gen1Elements, vertices, ZQM_VERTEX, ZQM_POSITION)
    ->Arg(250000)->Arg(1000000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
// Materials run at a hundredth of the vertex counts, so compare them across generations rather
// than with the vertex times.
BENCHMARK_CAPTURE(BM_Gen090Elements, materials, kMaterial090, kMaterialDiffuse090)
    ->Arg(2500)->Arg(10000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Gen1Elements, materials, ZQM_MATERIAL, ZQM_DIFFUSE)
    ->Arg(2500)->Arg(10000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gen090Siblings)->Arg(25000)->Arg(100000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gen1Siblings)->Arg(25000)->Arg(100000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The library must be loaded before the Bind calls, which look their symbols up in it.
    if (!g_module.Load(ZQR090_LIBRARY)) {
        std::fprintf(stderr, "%s\n", g_module.Error().c_str());
        return 1;
    }
    Bind(g.init, "zqSysInitSystem");
    Bind(g.exit, "zqSysExitSystem");
    Bind(g.create, "zqCreateHandle");
    Bind(g.deleteModule, "zqDeleteModule");
    Bind(g.setFloat3, "zqSetValueFloatX3");
    Bind(g.getFloat3, "zqGetValueFloatX3");
    Bind(g.setLink, "zqSetValueDataHandle");
    // Tested only after all names were tried, so one run reports every missing export. The
    // benchmarks call the pointers without a check and so must not start if one is null.
    if (!g.init || !g.exit || !g.create || !g.deleteModule || !g.setFloat3 || !g.getFloat3 || !g.setLink) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    kxbench::PrintPeak();
    return 0;
}
