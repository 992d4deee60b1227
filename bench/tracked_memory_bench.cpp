// The scene libraries' tracked memory beside glibc malloc/free and
// std::pmr::unsynchronized_pool_resource on one pattern: n allocations of 16
// to 400 bytes, half of them freed in random order, then the rest at once
// (zqMemFreeAll, free of each, release). Times per run, and the resident size
// each allocator adds at its high point, measured in a child process of its own.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory_resource>
#include <random>
#include <vector>

#include "support/bench_memory.h"
#include "zqr_common.h"

namespace {

struct Pattern {
    std::vector<uint32_t> sizes;
    std::vector<uint32_t> freedFirst;  // indices of the half freed one by one, in random order
    std::vector<uint32_t> rest;
};

const Pattern& PatternOf(size_t n) {
    static std::vector<std::pair<size_t, Pattern>> made;
    for (auto& [count, p] : made)
        if (count == n) return p;
    Pattern p;
    std::mt19937 random(20110614);
    std::uniform_int_distribution<uint32_t> size(16, 400);
    p.sizes.resize(n);
    for (auto& s : p.sizes) s = size(random);
    std::vector<uint32_t> order(n);
    for (uint32_t i = 0; i < n; ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), random);
    p.freedFirst.assign(order.begin(), order.begin() + n / 2);
    p.rest.assign(order.begin() + n / 2, order.end());
    made.emplace_back(n, std::move(p));
    return made.back().second;
}

// Writes the first word of a block, as a user would: an allocator that hands
// out untouched memory is not measured as cheaper than it is.
void* Touch(void* p, size_t i) {
    *static_cast<size_t*>(p) = i;
    return p;
}

// Each allocator as: allocate all, free half, release the rest. `high` runs
// at the high point (all blocks live).
template <class High>
void RunTracked(const Pattern& p, std::vector<void*>& blocks, High high) {
    for (size_t i = 0; i < p.sizes.size(); ++i) blocks[i] = Touch(zqMemAlloc(nullptr, p.sizes[i]), i);
    high();
    for (uint32_t i : p.freedFirst) zqMemFree(nullptr, blocks[i]);
    zqMemFreeAll(nullptr);
}

template <class High>
void RunMalloc(const Pattern& p, std::vector<void*>& blocks, High high) {
    for (size_t i = 0; i < p.sizes.size(); ++i) blocks[i] = Touch(std::malloc(p.sizes[i]), i);
    high();
    for (uint32_t i : p.freedFirst) std::free(blocks[i]);
    for (uint32_t i : p.rest) std::free(blocks[i]);
}

template <class High>
void RunPool(const Pattern& p, std::vector<void*>& blocks, High high) {
    std::pmr::unsynchronized_pool_resource pool;
    for (size_t i = 0; i < p.sizes.size(); ++i) blocks[i] = Touch(pool.allocate(p.sizes[i], 8), i);
    high();
    for (uint32_t i : p.freedFirst) pool.deallocate(blocks[i], p.sizes[i], 8);
    pool.release();
}

void NoHigh() {}

void BM_Tracked(benchmark::State& state) {
    const Pattern& p = PatternOf(size_t(state.range(0)));
    std::vector<void*> blocks(p.sizes.size());
    zqMemInit(nullptr);
    for (auto _ : state) RunTracked(p, blocks, NoHigh);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Malloc(benchmark::State& state) {
    const Pattern& p = PatternOf(size_t(state.range(0)));
    std::vector<void*> blocks(p.sizes.size());
    for (auto _ : state) RunMalloc(p, blocks, NoHigh);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PmrPool(benchmark::State& state) {
    const Pattern& p = PatternOf(size_t(state.range(0)));
    std::vector<void*> blocks(p.sizes.size());
    for (auto _ : state) RunPool(p, blocks, NoHigh);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_Tracked)->Arg(250000)->Arg(1000000)->Arg(4000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Malloc)->Arg(250000)->Arg(1000000)->Arg(4000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PmrPool)->Arg(250000)->Arg(1000000)->Arg(4000000)->Unit(benchmark::kMillisecond);

// Resident megabytes an allocator adds at its high point, in a fresh child.
template <class Run>
void PrintResident(const char* name, const Pattern& p, Run run) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        std::vector<void*> blocks(p.sizes.size());
        const double before = kxbench::CurrentMegabytes();
        double added = 0;
        run(p, blocks, [&] { added = kxbench::CurrentMegabytes() - before; });
        std::printf("%-10s %zu blocks: %.1f MB resident at the high point\n", name, p.sizes.size(), added);
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

}  // namespace

int main(int argc, char** argv) {
    const Pattern& p = PatternOf(1000000);
    uint64_t bytes = 0;
    for (uint32_t s : p.sizes) bytes += s;
    std::printf("requested at the high point: %.1f MB\n", double(bytes) / (1024.0 * 1024.0));
    PrintResident("zqMem", p, [](auto& q, auto& b, auto h) { RunTracked(q, b, h); });
    PrintResident("malloc", p, [](auto& q, auto& b, auto h) { RunMalloc(q, b, h); });
    PrintResident("pmr pool", p, [](auto& q, auto& b, auto h) { RunPool(q, b, h); });

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    kxbench::PrintPeak();
    return 0;
}
