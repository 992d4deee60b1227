// The upgrade of a 0.90 scene file (Zqr0_90.so reads it, the scene is
// rebuilt in generation 1) beside zqr_files' reader on the same scene stored
// as a generation-1 file, in text and binary form. The generated scene has
// 100,000 vertices and polygons, 5,000 materials (each polygon uses one),
// 10,000 sibling nodes and 100,000 keys: half of them node motion keys (the
// first 5,000 siblings move along x and z, five FloatKeys per axis, in
// motion blocks), half the scene's camera changes (one ItemIDKey list).
// Per operation: time, MB/s of file, and the peak resident size of the same
// operation run alone in a child process; the process's own peak at the end.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "platform/module.h"
#include "support/bench_memory.h"
#include "support/scene090_build.h"
#include "zqr.h"
#include "zqr090.h"
#include "zqrfile.h"
#include "zqrupgrade.h"

namespace {

constexpr int kMovingNodes = 5000, kKeysPerAxis = 5, kCameraChanges = 50000;

struct Zqr090 : bench::Zqr090Calls {
    zqr090_zquFIOExportZQRFile_t save;
} g;

template <class F>
bool Bind(kxplat::Module& module, F& f, const char* name) {
    f = reinterpret_cast<F>(module.Symbol(name));
    if (!f) std::fprintf(stderr, "Zqr0_90.so lacks %s\n", name);
    return f != nullptr;
}

long FileSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    return static_cast<long>(in.tellg());
}

std::string PathOf(bool gen090, bool binary) {
    return std::string("/tmp/scene_upgrade_bench") + (gen090 ? "_090" : "_gen1") + (binary ? ".zqb" : ".zqa");
}

// Writes the 0.90 files, and the generation-1 files of the scene the
// upgrade makes of it: both readers then build the same scene.
bool WriteFiles(const char* library) {
    if (!zqUpgradeLoadLibrary(library)) return false;
    ZQR090_HANDLE old{};
    bench::Scene090Shape shape;
    shape.materialIds = true, shape.movingNodes = kMovingNodes, shape.keysPerAxis = kKeysPerAxis;
    shape.cameraChanges = kCameraChanges;
    bench::BuildScene090(g, shape, &old);
    bool ok = true;
    for (bool binary : {false, true}) {
        int32_t error = 0;
        ok &= g.save(&old, 0, binary ? 0x80000000u : 0, PathOf(true, binary).c_str(), &error) == 0;
    }
    zqSysInitSystem();
    ZQR_HANDLE scene{};
    zqUpgradeConvertScene(&scene, &old);
    zqUpgradeUnload(&old);
    for (bool binary : {false, true}) {
        const uint32_t attribute = binary ? ZQRFILE_ATTR_BINARY : 0;
        ok &= zquExportZQRFile(&scene, 0, attribute, PathOf(false, binary).c_str(), nullptr) == 0;
    }
    zqSysExitSystem();
    return ok;
}

const char* g_library = nullptr;

bool Upgrade(bool binary) {
    ZQR_HANDLE scene{};
    uint32_t attribute = 0;
    return zqUpgradeZqr090(&scene, PathOf(true, binary).c_str(), g_library, &attribute, nullptr) == 1;
}

bool ReadGen1(bool binary) {
    ZQR_HANDLE scene{};
    uint32_t attribute = 0;
    return zquImportZQRFile(&scene, PathOf(false, binary).c_str(), &attribute, nullptr) == 0;
}

// The 0.90 reader alone: the part of the upgrade before the conversion.
bool Read090(bool binary) {
    if (!zqUpgradeLoadLibrary(g_library)) return false;
    ZQR090_HANDLE old{};
    uint32_t attribute = 0;
    const bool ok = zqUpgradeReadFile(&old, PathOf(true, binary).c_str(), &attribute, nullptr) == 1;
    zqUpgradeUnload(&old);
    return ok;
}

// Peak resident size of `op` run once in a fresh child process, in MB.
double FreshPeak(const std::function<bool()>& op) {
    const pid_t pid = fork();
    if (pid == 0) {
        zqSysInitSystem();
        _exit(op() ? 0 : 1);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void Run(benchmark::State& state, const std::function<bool(bool)>& op, bool gen090, bool binary) {
    for (auto _ : state) {
        zqSysInitSystem();
        if (!op(binary)) state.SkipWithError("failed");
        state.PauseTiming();
        zqSysExitSystem();
        state.ResumeTiming();
    }
    const std::string path = PathOf(gen090, binary);
    state.SetBytesProcessed(state.iterations() * FileSize(path));
    state.counters["file_MB"] = static_cast<double>(FileSize(path)) / 1e6;
    state.counters["fresh_peak_MB"] = FreshPeak([&] { return op(binary); });
}

void BM_Upgrade(benchmark::State& state, bool binary) { Run(state, Upgrade, true, binary); }
void BM_Read090(benchmark::State& state, bool binary) { Run(state, Read090, true, binary); }
void BM_ReadGen1(benchmark::State& state, bool binary) { Run(state, ReadGen1, false, binary); }

BENCHMARK_CAPTURE(BM_Upgrade, text, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Read090, text, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_ReadGen1, text, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Upgrade, binary, true)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Read090, binary, true)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_ReadGen1, binary, true)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    g_library = ZQR090_LIBRARY;
    kxplat::Module module;  // the builder's own binding of the same library
    if (!module.Load(g_library)) {
        std::fprintf(stderr, "cannot load %s: %s\n", g_library, module.Error().c_str());
        return 1;
    }
    if (!Bind(module, g.create, "zqCreateHandle") || !Bind(module, g.setLink, "zqSetValueDataHandle") ||
        !Bind(module, g.setInt, "zqSetValueSint32") || !Bind(module, g.setInt3, "zqSetValueSint32X3") ||
        !Bind(module, g.setLink3, "zqSetValueDataHandleX3") || !Bind(module, g.setFloat, "zqSetValueFloat") ||
        !Bind(module, g.setFloat3, "zqSetValueFloatX3") || !Bind(module, g.save, "zquFIOExportZQRFile"))
        return 1;
    if (!WriteFiles(g_library)) {
        std::fprintf(stderr, "the scene files could not be written\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    kxbench::PrintPeak();
    for (bool a : {false, true})
        for (bool b : {false, true}) std::remove(PathOf(a, b).c_str());
    return 0;
}
