// Writes and reads a generated scene of one million triangles as .zqa and
// .zqb files: throughput of both directions, and the peak memory of a read
// in a fresh process next to the size of the scene it builds.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "zqr.h"
#include "zqrfile.h"

namespace {

constexpr int kGrid = 708;  // 707 x 707 cells, two triangles each: 999,698 triangles

// High-water mark of the resident size, which Linux gives in kilobytes. It never falls during a
// process, so a reading after earlier work would include that work.
long PeakKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The second field of statm is the resident size in pages; the first is read only to get past it.
// With 4096-byte pages each page counts as 4 KB.
long CurrentKb() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// A grid model: positions, normals and UVs per vertex, three corners per
// triangle, hung at one node of one object.
void BuildScene(ZQR_HANDLE* scene) {
    // 708 x 708 gives 501,264 vertices, and 707 x 707 gives 499,849 cells.
    const int verts = kGrid * kGrid;
    const int cells = (kGrid - 1) * (kGrid - 1);
    ZQR_HANDLE object, node, model, vertices, normals, uvs, polygons;
    zqCreateHandle(scene, 1, ZQM_SCENE);
    zqSetString(scene, 0, ZQM_NAME, "million_triangles");
    zqCreateHandle(&object, 1, ZQM_OBJECT);
    zqCreateHandle(&node, 1, ZQM_NODE);
    zqSetString(&node, 0, ZQM_NAME, "grid");
    zqCreateHandle(&model, 1, ZQM_MODEL);
    zqCreateHandle(&vertices, verts, ZQM_VERTEX);
    zqCreateHandle(&normals, verts, ZQM_VECTOR3);
    zqCreateHandle(&uvs, verts, ZQM_UV);
    for (int i = 0; i < verts; ++i) {
        // Column and row of the vertex, a quarter unit apart: vertex 709 is column 1 of row 1, so
        // x and z are both 0.25.
        const float x = static_cast<float>(i % kGrid) * 0.25f, z = static_cast<float>(i / kGrid) * 0.25f;
        zqSetValueSint32(&vertices, i, ZQM_ID, i);
        zqSetValueFloatX3(&vertices, i, ZQM_POSITION, x, 0.5f, z);
        zqSetValueSint32(&normals, i, ZQM_ID, i);
        zqSetValueFloatX3(&normals, i, ZQM_VALUE, 0.0f, 1.0f, 0.0f);
        zqSetValueSint32(&uvs, i, ZQM_ID, i);
        zqSetValueFloatX2(&uvs, i, ZQM_VALUE, x / 64.0f, z / 64.0f);
    }
    zqCreateHandle(&polygons, cells * 2, ZQM_POLYGON);
    for (int c = 0; c < cells; ++c) {
        // v is the cell's corner with the lowest index. A row has 707 cells but 708 vertices, so
        // cell 707 starts row 1 at v = 708.
        const int x = c % (kGrid - 1), y = c / (kGrid - 1), v = y * kGrid + x;
        // The two triangles share the diagonal from v + 1 to v + kGrid. Cell 0 gives 0, 708, 1 and
        // 1, 708, 709.
        const int corners[2][3] = {{v, v + kGrid, v + 1}, {v + 1, v + kGrid, v + kGrid + 1}};
        for (int t = 0; t < 2; ++t) {
            // Cell c owns polygons 2c and 2c + 1, so the IDs run from 0 without gaps.
            const int p = c * 2 + t;
            ZQR_HANDLE pv;
            zqSetValueSint32(&polygons, p, ZQM_ID, p);
            zqCreateHandle(&pv, 3, 0x5001);
            for (int k = 0; k < 3; ++k) {
                zqSetValueSint32(&pv, k, ZQM_VERTEX, corners[t][k]);
                zqSetValueSint32(&pv, k, ZQM_NORMAL, corners[t][k]);
            }
            zqSetHandle(&polygons, p, ZQM_POLYVTX, &pv);
        }
    }
    zqSetHandle(&model, 0, ZQM_POLYGON, &polygons);
    zqSetHandle(&model, 0, ZQM_VERTEX, &vertices);
    zqSetHandle(&model, 0, ZQM_NORMAL, &normals);
    zqSetHandle(&model, 0, ZQM_UV, &uvs);
    zqSetValueSint32(&node, 0, ZQM_ITEMTYPE, ZQM_MODEL);
    zqSetHandle(&node, 0, ZQM_ITEM, &model);
    zqSetHandle(&object, 0, ZQM_NODE, &node);
    zqSetHandle(scene, 0, ZQM_OBJECT, &object);
}

struct Files {
    std::string text = "/tmp/scene_files_bench.zqa";
    std::string binary = "/tmp/scene_files_bench.zqb";
    // Growth of the resident size while the scene was built, in kilobytes; the base of the
    // peak_per_scene ratio.
    long sceneKb = 0;
};

// Builds the scene and writes both files on the first call; later calls return the same paths and
// size. It opens and closes the scene library itself, so callers must call it before their own
// zqSysInitSystem.
Files& Prepared() {
    static Files files = [] {
        Files f;
        zqSysInitSystem();
        // Taken after the library has started and read again before the exports, so neither
        // startup nor the writers' buffers count as scene memory.
        const long before = CurrentKb();
        ZQR_HANDLE scene;
        BuildScene(&scene);
        f.sceneKb = CurrentKb() - before;
        zquExportZQRFile(&scene, 0, 0, f.text.c_str(), nullptr);
        zquExportZQRFile(&scene, 0, ZQRFILE_ATTR_BINARY, f.binary.c_str(), nullptr);
        zqSysExitSystem();
        return f;
    }();
    return files;
}

// The file is opened positioned at its end, so the read position is the size in bytes. If the file
// can't be opened, tellg gives -1.
long FileSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    return static_cast<long>(in.tellg());
}

void Write(benchmark::State& state, uint32_t attribute) {
    // Called before this benchmark opens the library: the first call ends in zqSysExitSystem,
    // which must not happen while the scene below is in use.
    const Files& files = Prepared();
    zqSysInitSystem();
    ZQR_HANDLE scene;
    BuildScene(&scene);
    // A path apart from the prepared files, so that writing and then removing it leaves the input
    // of the read benchmarks alone.
    const std::string path = attribute ? "/tmp/scene_files_bench_w.zqb" : "/tmp/scene_files_bench_w.zqa";
    for (auto _ : state) benchmark::DoNotOptimize(zquExportZQRFile(&scene, 0, attribute, path.c_str(), nullptr));
    state.SetBytesProcessed(state.iterations() * FileSize(path));
    zqSysExitSystem();
    std::remove(path.c_str());
    (void)files;
}

// Peak memory of one read in a fresh process (this program run with
// --read-peak), in kilobytes: a forked child would inherit our heap.
long ReadPeakKb(const std::string& path) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        // Makes the pipe the child's standard output, which survives the exec, so the number
        // printed by ReadPeakMain arrives here.
        dup2(fds[1], STDOUT_FILENO);
        // /proc/self/exe is the running program itself. The arguments give argc 3, as main
        // expects, and the variadic list needs a terminator of pointer type.
        execl("/proc/self/exe", "scene_files_bench", "--read-peak", path.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit skips the exit handlers and the stdio buffers copied
        // from the parent.
        _exit(1);
    }
    // While the parent held a write end, read would never see end of file and would block if the
    // child ended without printing.
    close(fds[1]);
    char text[64] = {};
    // One byte less than the buffer, so the zero that ends the text for atol remains.
    const ssize_t n = read(fds[0], text, sizeof text - 1);
    waitpid(child, nullptr, 0);
    close(fds[0]);
    return n > 0 ? std::atol(text) : -1;
}

int ReadPeakMain(const char* path) {
    zqSysInitSystem();
    ZQR_HANDLE scene;
    uint32_t attribute = 0;
    const int rc = zquImportZQRFile(&scene, path, &attribute, nullptr);
    // A failed import prints -1, which reaches the caller of ReadPeakKb as the same value that it
    // returns when nothing was read.
    std::printf("%ld\n", rc == 0 ? PeakKb() : -1L);
    return rc;
}

void Read(benchmark::State& state, bool binary) {
    const Files& files = Prepared();
    const std::string& path = binary ? files.binary : files.text;
    for (auto _ : state) {
        // Library start and exit are kept out of the timing; only the import is measured, each
        // time into a newly started library.
        state.PauseTiming();
        zqSysInitSystem();
        state.ResumeTiming();
        ZQR_HANDLE scene;
        uint32_t attribute = 0;
        if (zquImportZQRFile(&scene, path.c_str(), &attribute, nullptr) != 0) state.SkipWithError("read failed");
        state.PauseTiming();
        zqSysExitSystem();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * FileSize(path));
    // Runs after the timed loop, so the additional read in the child process does not enter the
    // timings.
    const long peak = ReadPeakKb(path);
    // The file is counted in units of 1,000,000 bytes, while the two memory counters below divide
    // kilobytes by 1024.
    state.counters["file_MB"] = static_cast<double>(FileSize(path)) / 1e6;
    state.counters["scene_MB"] = static_cast<double>(files.sceneKb) / 1024.0;
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
    // Both values are in kilobytes: a peak of 300,000 over a scene of 200,000 gives 1.5. A scene
    // size of zero yields 0 instead of a division by zero. The peak covers the whole child
    // process, not just its scene.
    state.counters["peak_per_scene"] = files.sceneKb ? static_cast<double>(peak) / static_cast<double>(files.sceneKb) : 0;
}

void BM_WriteText(benchmark::State& state) { Write(state, 0); }
void BM_WriteBinary(benchmark::State& state) { Write(state, ZQRFILE_ATTR_BINARY); }
void BM_ReadText(benchmark::State& state) { Read(state, false); }
void BM_ReadBinary(benchmark::State& state) { Read(state, true); }

BENCHMARK(BM_WriteText)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_WriteBinary)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ReadText)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ReadBinary)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    // Checked before the benchmark library starts, so the child does the one read and nothing else
    // that could raise its peak.
    if (argc == 3 && std::string(argv[1]) == "--read-peak") return ReadPeakMain(argv[2]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
