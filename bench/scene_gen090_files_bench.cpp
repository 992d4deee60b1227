// 0.90 scene files (Zqr0_90.so, loaded as hosts load it) beside the
// generation-1 files of zqr_files on the same generated scene: 100,000
// vertices and polygons, 5,000 materials, 10,000 sibling nodes. Writes and
// reads in text and binary form; MB/s of file, heap a read leaves held, and
// the process's peak resident size at the end.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/module.h"
#include "support/bench_memory.h"
#include "support/scene090_build.h"
#include "zqr.h"
#include "zqr090.h"
#include "zqrfile.h"

namespace {

// These sizes shape only the generation-1 scene. The 0.90 scene takes its shape from the defaults
// of bench::Scene090Shape, so a change here needs the same change there for the figures to stay
// comparable.
constexpr int kVertices = 100000, kPolygons = 100000, kMaterials = 5000, kSiblings = 10000;

// Adds start, stop and file calls to the calls the scene builder uses, so that g can be passed to
// BuildScene090 as it is. main fills the pointers before a benchmark runs.
struct Zqr090 : bench::Zqr090Calls {
    zqr090_zqSysInitSystem_t init;
    zqr090_zqSysExitSystem_t exit;
    zqr090_zquFIOExportZQRFile_t save;
    zqr090_zquFIOImportZQRFile_t load;
} g;
kxplat::Module g_module;

// F is deduced from the field, so the cast takes its signature from the declared pointer type;
// nothing checks it against the library.
template <class F>
void Bind(F& f, const char* name) {
    f = reinterpret_cast<F>(g_module.Symbol(name));
    if (!f) std::fprintf(stderr, "Zqr0_90.so lacks %s\n", name);
}

// glibc counts blocks it maps separately in hblkhd and not in uordblks, so the sum is needed to
// see large arrays as well as small items.
double HeapMegabytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// Opening at the end makes the read position the file's length; a file that cannot be opened gives
// -1.
long FileSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    return static_cast<long>(in.tellg());
}

// Expects a started library. The handles made here are not deleted one by one: the caller's
// zqSysExitSystem ends their life.
void BuildGen1(ZQR_HANDLE* scene) {
    ZQR_HANDLE object, top, model, vertices, polygons, materials;
    zqCreateHandle(scene, 1, ZQM_SCENE);
    zqCreateHandle(&object, 1, ZQM_OBJECT);
    zqCreateHandle(&top, 1, ZQM_NODE);
    zqCreateHandle(&model, 1, ZQM_MODEL);
    zqCreateHandle(&vertices, kVertices, ZQM_VERTEX);
    for (int i = 0; i < kVertices; ++i) {
        zqSetValueSint32(&vertices, i, ZQM_ID, i);
        // Lays the vertices out in rows of 300, 0.25 apart: vertex 301 lands at x 0.25, z 0.25,
        // and the last, 99999, at x 24.75, z 83.25.
        zqSetValueFloatX3(&vertices, i, ZQM_POSITION, 0.25f * float(i % 300), 0.5f, 0.25f * float(i / 300));
    }
    zqCreateHandle(&polygons, kPolygons, ZQM_POLYGON);
    for (int p = 0; p < kPolygons; ++p) {
        ZQR_HANDLE corners;
        zqCreateHandle(&corners, 3, ZQM_POLYVTX);
        // The modulo keeps the last polygons within the vertex list: polygon 99999 gets corners
        // 99999, 0 and 1.
        for (int k = 0; k < 3; ++k) zqSetValueSint32(&corners, k, ZQM_VERTEX, (p + k) % kVertices);
        zqSetValueSint32(&polygons, p, ZQM_ID, p);
        zqSetHandle(&polygons, p, ZQM_POLYVTX, &corners);
    }
    zqCreateHandle(&materials, kMaterials, ZQM_MATERIAL);
    // The third component runs from 0 to just under 1 (material 2500 gets 0.5), so that the
    // materials differ from one another.
    for (int m = 0; m < kMaterials; ++m)
        zqSetValueFloatX3(&materials, m, ZQM_DIFFUSE, 0.5f, 0.25f, float(m) / kMaterials);
    zqSetHandle(&model, 0, ZQM_POLYGON, &polygons);
    zqSetHandle(&model, 0, ZQM_VERTEX, &vertices);
    zqSetHandle(&model, 0, ZQM_MATERIAL, &materials);
    zqSetValueSint32(&top, 0, ZQM_ITEMTYPE, ZQM_MODEL);
    zqSetHandle(&top, 0, ZQM_ITEM, &model);
    ZQR_HANDLE previous;
    for (int s = 0; s < kSiblings; ++s) {
        ZQR_HANDLE node;
        zqCreateHandle(&node, 1, ZQM_NODE);
        zqSetValueSint32(&node, 0, ZQM_ID, s + 1);
        // The first node becomes the child of top and each later one the sibling of the node
        // before it, which gives one long chain under a single parent. previous is not read while
        // s is 0.
        zqSetHandle(s ? &previous : &top, 0, s ? ZQM_SIBLING : ZQM_CHILD, &node);
        previous = node;
    }
    zqSetHandle(&object, 0, ZQM_NODE, &top);
    zqSetHandle(scene, 0, ZQM_OBJECT, &object);
}

// Writers, readers and the cleanup in main find the files through these names alone, for example
// /tmp/scene_gen090_files_bench_090.zqb for 0.90 binary.
std::string PathOf(bool gen090, bool binary) {
    return std::string("/tmp/scene_gen090_files_bench") + (gen090 ? "_090" : "_gen1") + (binary ? ".zqb" : ".zqa");
}

// Each iteration handles the whole file once, hence iterations times file size. file_MB counts
// millions of bytes, while HeapMegabytes divides by 1024 * 1024.
void Finish(benchmark::State& state, const std::string& path) {
    state.SetBytesProcessed(state.iterations() * FileSize(path));
    state.counters["file_MB"] = static_cast<double>(FileSize(path)) / 1e6;
    state.counters["peak_MB"] = kxbench::PeakMegabytes();
}

void BM_Write090(benchmark::State& state, bool binary) {
    g.init();
    ZQR090_HANDLE scene;
    bench::BuildScene090(g, bench::Scene090Shape{}, &scene);
    const std::string path = PathOf(true, binary);
    // The scene is built once before the loop, so only the export is timed. Each pass overwrites
    // the same file, and the last one stays for BM_Read090.
    for (auto _ : state)
        if (g.save(&scene, 0, binary ? 0x80000000u : 0, path.c_str(), nullptr)) state.SkipWithError("write failed");
    g.exit();
    Finish(state, path);
}

void BM_WriteGen1(benchmark::State& state, bool binary) {
    zqSysInitSystem();
    ZQR_HANDLE scene;
    BuildGen1(&scene);
    const std::string path = PathOf(false, binary);
    for (auto _ : state)
        if (zquExportZQRFile(&scene, 0, binary ? ZQRFILE_ATTR_BINARY : 0, path.c_str(), nullptr))
            state.SkipWithError("write failed");
    zqSysExitSystem();
    Finish(state, path);
}

void BM_Read090(benchmark::State& state, bool binary) {
    const std::string path = PathOf(true, binary);
    double held = 0;
    for (auto _ : state) {
        g.init();
        // Taken after init, so that what the library allocates at startup does not count as scene
        // memory.
        const double before = HeapMegabytes();
        ZQR090_HANDLE scene{};
        uint32_t attribute = 0;
        if (g.load(&scene, path.c_str(), &attribute, nullptr)) state.SkipWithError("read failed");
        state.PauseTiming();
        // Must come before g.exit, while the scene still exists. The value of the last iteration
        // is the one reported.
        held = HeapMegabytes() - before;
        g.exit();
        state.ResumeTiming();
    }
    Finish(state, path);
    state.counters["scene_MB"] = held;
}

// Keeps the same steps as BM_Read090, with library start timed and shutdown not, so that the two
// times can be compared.
void BM_ReadGen1(benchmark::State& state, bool binary) {
    const std::string path = PathOf(false, binary);
    double held = 0;
    for (auto _ : state) {
        zqSysInitSystem();
        const double before = HeapMegabytes();
        ZQR_HANDLE scene;
        uint32_t attribute = 0;
        if (zquImportZQRFile(&scene, path.c_str(), &attribute, nullptr)) state.SkipWithError("read failed");
        state.PauseTiming();
        held = HeapMegabytes() - before;
        zqSysExitSystem();
        state.ResumeTiming();
    }
    Finish(state, path);
    state.counters["scene_MB"] = held;
}

// Writes come first: the reads use their files.
BENCHMARK_CAPTURE(BM_Write090, text, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_WriteGen1, text, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Write090, binary, true)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_WriteGen1, binary, true)->Unit(benchmark::kMillisecond)->Iterations(3);
// Each read needs the write of the same generation and form to have run in this process, as main
// deletes the files at the end.
BENCHMARK_CAPTURE(BM_Read090, text, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_ReadGen1, text, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Read090, binary, true)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_ReadGen1, binary, true)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    if (!g_module.Load(ZQR090_LIBRARY)) {
        std::fprintf(stderr, "cannot load %s: %s\n", ZQR090_LIBRARY, g_module.Error().c_str());
        return 1;
    }
    Bind(g.init, "zqSysInitSystem");
    Bind(g.exit, "zqSysExitSystem");
    // These four fields belong to the scene builder. If BuildScene090 comes to use another call
    // for the default shape, it needs its own Bind here.
    Bind(g.create, "zqCreateHandle");
    Bind(g.setLink, "zqSetValueDataHandle");
    Bind(g.setInt, "zqSetValueSint32");
    Bind(g.setFloat3, "zqSetValueFloatX3");
    Bind(g.save, "zquFIOExportZQRFile");
    Bind(g.load, "zquFIOImportZQRFile");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    kxbench::PrintPeak();
    for (bool a : {false, true})
        for (bool b : {false, true}) std::remove(PathOf(a, b).c_str());
    return 0;
}
