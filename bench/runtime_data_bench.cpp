// Loading a board object beside a plain fread of the same file: a generated
// object of 1M vertices (positions and matrix index bytes), 1M strip indices
// and 5,000 materials and meshsets, read, checked and expanded.
#include "support/bench_memory.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "board_fixture.h"
#include "kxdata.h"

namespace {

// The lambda runs on the first call only, so both benchmarks read the one generated file. The path
// stays valid for main, which deletes the file after the runs.
const std::string& BigObject() {
    static const std::string path = [] {
        kxdata_test::ObjectSpec spec;
        spec.vertices = 1 << 20;
        spec.nMtx = 16;
        spec.mtxpal = 16;  // the palette entries name matrices of the object
        // One byte per vertex, cycling through 0 to 15 so that each index stays below nMtx; vertex
        // 35, for example, uses matrix 3.
        spec.matrixIndices.resize(size_t(spec.vertices));
        for (size_t i = 0; i < spec.matrixIndices.size(); ++i) spec.matrixIndices[i] = uint8_t(i % 16);
        // 16 strips of 65,536 indices make 1,048,576 in total. A strip counts from 0 to 65,535,
        // the largest value a uint16_t holds, so a longer strip would wrap.
        spec.strips.assign(16, std::vector<uint16_t>(65536));
        for (auto& strip : spec.strips)
            for (size_t i = 0; i < strip.size(); ++i) strip[i] = uint16_t(i);
        spec.materials = 5000;
        spec.meshsets = 5000;
        std::string p = (std::filesystem::temp_directory_path() / "kxdata_bench_object.qko").string();
        kxdata_test::WriteFile(p, kxdata_test::ObjectFile(spec, "big.qko"));
        return p;
    }();
    return path;
}

// Open, allocation, read, free and close all lie inside the timed loop, so the baseline pays for
// them on each pass.
void BM_Fread(benchmark::State& state) {
    const std::string& path = BigObject();
    size_t size = std::filesystem::file_size(path);
    for (auto _ : state) {
        FILE* f = std::fopen(path.c_str(), "rb");
        void* image = std::malloc(size);
        size_t got = std::fread(image, 1, size, f);
        std::fclose(f);
        benchmark::DoNotOptimize(got);
        std::free(image);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}

// Throughput is counted in file bytes, not in expanded record bytes, which keeps it comparable
// with BM_Fread.
void BM_LoadExpandValidate(benchmark::State& state) {
    const std::string& path = BigObject();
    size_t size = std::filesystem::file_size(path);
    size_t records = 0;
    for (auto _ : state) {
        // Starts as an empty string, so the message below prints as valid text even if nothing was
        // written to it.
        char error[256] = "";
        KXD_FILE* file = kxdOpenFile(path.c_str(), error, sizeof error);
        if (!file) {
            std::fprintf(stderr, "%s\n", error);
            // SkipWithError only marks the run as failed; the break is what leaves the loop before
            // the null file is used.
            state.SkipWithError("the object was refused");
            break;
        }
        // Has to be read before kxdClose gives up the file. The value of the last pass is
        // reported.
        records = kxdGetRecordBytes(file);
        kxdClose(file);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
    state.counters["record_bytes"] = double(records);
}

BENCHMARK(BM_Fread)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadExpandValidate)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove(BigObject());
    kxbench::PrintPeak();
    return 0;
}
