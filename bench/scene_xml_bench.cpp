// XML scene files beside .zqa and .zqb.
//
// Objects: a scene of many small objects read from XML and from .zqa, each
// read after the library was restarted as the front end does. The object
// chain is what grows here, so a read that is not linear in the number of
// objects shows at once.
//
// Grids: the benchmark grid of 125k, 250k and 500k triangles written and read
// in all three formats. Beside the time, each direction is run once more in a
// fresh process (this program with --peak), which reports its peak resident
// size, what stays resident once the call has returned, and the scene's own
// size; a forked child would inherit our heap.
//
// XML grids read beside them: with an "&" in a name, and in Japanese.
//
// Models: the largest Wavefront models of the Debian package
// assimp-testmodels, as XML and .zqb, read the same way.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <tuple>

#include "support/bench_memory.h"
#include "support/grid_scene.h"
#include "support/obj_scene.h"
#include "zqr.h"
#include "zqrfile.h"
#include "zqrxml.h"

namespace {

long FileSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    return static_cast<long>(in.tellg());
}

// ---- many objects ------------------------------------------------------------

// N empty objects chained by NEXT: nothing but the chain and the IDs.
void BuildChainScene(ZQR_HANDLE* scene, int32_t objects) {
    zqCreateHandle(scene, 1, ZQM_SCENE);
    ZQR_HANDLE previous;
    for (int32_t i = 0; i < objects; ++i) {
        ZQR_HANDLE object;
        zqCreateHandle(&object, 1, ZQM_OBJECT);
        if (i == 0) zqSetHandle(scene, 0, ZQM_OBJECT, &object);
        else zqSetHandle(&previous, 0, ZQM_NEXT, &object);
        previous = object;
    }
}

enum Format { kXml, kText, kBinary };
constexpr const char* kExtension[] = {".xml", ".zqa", ".zqb"};

std::string TempStem(const char* what, int32_t size) {
    return "/tmp/scene_xml_bench_" + std::to_string(::getpid()) + "_" + what + std::to_string(size);
}

std::map<std::string, bool>& TempFiles() {
    static std::map<std::string, bool> files;
    return files;
}

int WriteScene(ZQR_HANDLE* scene, Format format, const std::string& path) {
    if (format == kXml) {
        int32_t error = -1;
        zquXMLExportZQRFile(scene, 0, path.c_str(), 0, &error);
        return error;
    }
    return zquExportZQRFile(scene, 0, format == kBinary ? ZQRFILE_ATTR_BINARY : 0, path.c_str(), nullptr);
}

int ReadScene(ZQR_HANDLE* scene, Format format, const std::string& path) {
    zqInitHandle(scene, 0);
    if (format == kXml) {
        int32_t error = -1;
        zquXMLImportZQRFile(scene, path.c_str(), 0, &error);
        return error;
    }
    uint32_t attribute = 0;
    return zquImportZQRFile(scene, path.c_str(), &attribute, nullptr);
}

const std::string& ChainFile(int32_t objects, Format format) {
    static std::map<std::pair<int32_t, int>, std::string> prepared;
    const auto key = std::make_pair(objects, static_cast<int>(format));
    auto found = prepared.find(key);
    if (found != prepared.end()) return found->second;
    const std::string path = TempStem("objects", objects) + kExtension[format];
    zqSysExitSystem();
    zqSysInitSystem();
    ZQR_HANDLE scene;
    BuildChainScene(&scene, objects);
    if (WriteScene(&scene, format, path) != 0) std::fprintf(stderr, "could not write %s\n", path.c_str());
    zqSysExitSystem();
    TempFiles()[path] = true;
    return prepared.emplace(key, path).first->second;
}

void ReadObjects(benchmark::State& state, Format format) {
    const int32_t objects = static_cast<int32_t>(state.range(0));
    const std::string& path = ChainFile(objects, format);
    for (auto _ : state) {
        state.PauseTiming();
        zqSysInitSystem();
        state.ResumeTiming();
        ZQR_HANDLE scene;
        if (ReadScene(&scene, format, path) != 0) state.SkipWithError("read failed");
        state.PauseTiming();
        zqSysExitSystem();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * FileSize(path));
    state.counters["file_MB"] = static_cast<double>(FileSize(path)) / 1e6;
}

void BM_ReadXml(benchmark::State& state) { ReadObjects(state, kXml); }
void BM_ReadText(benchmark::State& state) { ReadObjects(state, kText); }

BENCHMARK(BM_ReadXml)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadText)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);

// ---- grids -------------------------------------------------------------------

// Quads per side: 250 gives 125,000 triangles, 354 250,632, 500 500,000.
constexpr int32_t kGridSides[] = {250, 354, 500};

const std::string& GridFile(int32_t quads, Format format) {
    static std::map<std::pair<int32_t, int>, std::string> prepared;
    const auto key = std::make_pair(quads, static_cast<int>(format));
    auto found = prepared.find(key);
    if (found != prepared.end()) return found->second;
    const std::string path = TempStem("grid", quads) + kExtension[format];
    zqSysExitSystem();
    zqSysInitSystem();
    ZQR_HANDLE scene;
    kxbench::BuildGridScene(&scene, quads);
    if (WriteScene(&scene, format, path) != 0) std::fprintf(stderr, "could not write %s\n", path.c_str());
    zqSysExitSystem();
    TempFiles()[path] = true;
    return prepared.emplace(key, path).first->second;
}

long CurrentKb() { return static_cast<long>(kxbench::CurrentMegabytes() * 1024.0); }
long PeakKb() { return static_cast<long>(kxbench::HighWaterMegabytes() * 1024.0); }

// The child's side: one write (of a grid it builds) or one read, then
// "peak_kb resident_after_kb scene_kb" on standard output. The scene's size is
// what building it added to the resident size.
int PeakMain(const char* op, const char* format, const char* quadsText, const char* path) {
    const Format f = std::strcmp(format, "xml") == 0 ? kXml : std::strcmp(format, "zqa") == 0 ? kText : kBinary;
    zqSysInitSystem();
    ZQR_HANDLE scene;
    long sceneKb = 0;
    int rc = 0;
    if (std::strcmp(op, "write") == 0) {
        const long before = CurrentKb();
        kxbench::BuildGridScene(&scene, std::atoi(quadsText));
        sceneKb = CurrentKb() - before;
        rc = WriteScene(&scene, f, path);
    } else {
        rc = ReadScene(&scene, f, path);
    }
    std::printf("%ld %ld %ld\n", rc == 0 ? PeakKb() : -1L, CurrentKb(), sceneKb);
    return rc;
}

struct Peak {
    long peakKb = -1, afterKb = -1, sceneKb = 0;
};

Peak RunPeak(const char* op, Format format, int32_t quads, const std::string& path) {
    static std::map<std::tuple<std::string, int, int32_t>, Peak> done;
    const auto key = std::make_tuple(std::string(op), static_cast<int>(format), quads);
    auto found = done.find(key);
    if (found != done.end()) return found->second;
    static constexpr const char* kNames[] = {"xml", "zqa", "zqb"};
    Peak p;
    int fds[2];
    if (pipe(fds) != 0) return p;
    const pid_t child = fork();
    if (child == 0) {
        dup2(fds[1], STDOUT_FILENO);
        const std::string q = std::to_string(quads);
        execl("/proc/self/exe", "scene_xml_bench", "--peak", op, kNames[format], q.c_str(), path.c_str(),
              static_cast<char*>(nullptr));
        _exit(1);
    }
    close(fds[1]);
    char text[128] = {};
    const ssize_t n = read(fds[0], text, sizeof text - 1);
    waitpid(child, nullptr, 0);
    close(fds[0]);
    if (n > 0) std::sscanf(text, "%ld %ld %ld", &p.peakKb, &p.afterKb, &p.sceneKb);
    return done.emplace(key, p).first->second;
}

// The scene's size, from a fresh process that builds it.
long SceneKb(int32_t quads) {
    const std::string path = TempStem("sizing", quads) + ".zqb";
    TempFiles()[path] = true;
    return RunPeak("write", kBinary, quads, path).sceneKb;
}

void Report(benchmark::State& state, const std::string& path, const Peak& p, long sceneKb) {
    const double fileMb = static_cast<double>(FileSize(path)) / (1024.0 * 1024.0);
    const double sceneMb = static_cast<double>(sceneKb) / 1024.0;
    const double peakMb = static_cast<double>(p.peakKb) / 1024.0;
    state.SetBytesProcessed(state.iterations() * FileSize(path));
    state.counters["file_MB"] = fileMb;
    state.counters["scene_MB"] = sceneMb;
    state.counters["peak_MB"] = peakMb;
    state.counters["after_MB"] = static_cast<double>(p.afterKb) / 1024.0;
    // The aim: a peak within the scene plus twice the file.
    state.counters["peak_budget"] = fileMb > 0 ? (peakMb - sceneMb) / fileMb : 0;
}

void WriteGrid(benchmark::State& state, Format format) {
    const int32_t quads = static_cast<int32_t>(state.range(0));
    const std::string path = TempStem("write", quads) + kExtension[format];
    TempFiles()[path] = true;
    zqSysExitSystem();
    zqSysInitSystem();
    ZQR_HANDLE scene;
    kxbench::BuildGridScene(&scene, quads);
    for (auto _ : state)
        if (WriteScene(&scene, format, path) != 0) state.SkipWithError("write failed");
    zqSysExitSystem();
    zqSysInitSystem();
    Report(state, path, RunPeak("write", format, quads, path), SceneKb(quads));
}

// Each read after a restart of the library, as the front end does.
void TimedReads(benchmark::State& state, Format format, const std::string& path) {
    for (auto _ : state) {
        state.PauseTiming();
        zqSysExitSystem();
        zqSysInitSystem();
        state.ResumeTiming();
        ZQR_HANDLE scene;
        if (ReadScene(&scene, format, path) != 0) state.SkipWithError("read failed");
    }
    zqSysExitSystem();
    zqSysInitSystem();
}

void ReadGrid(benchmark::State& state, Format format) {
    const int32_t quads = static_cast<int32_t>(state.range(0));
    const std::string& path = GridFile(quads, format);
    TimedReads(state, format, path);
    Report(state, path, RunPeak("read", format, quads, path), SceneKb(quads));
}

// The grid as XML with an "&" in a name (as importers name roots
// "<3DSRoot>"), and in the Japanese vocabulary.
enum XmlKind { kNamed, kJapanese };
const std::string& XmlGridFile(int32_t quads, XmlKind kind) {
    static std::map<std::pair<int32_t, int>, std::string> prepared;
    const auto key = std::make_pair(quads, static_cast<int>(kind));
    auto found = prepared.find(key);
    if (found != prepared.end()) return found->second;
    const std::string path = TempStem(kind == kNamed ? "named" : "japanese", quads) + ".xml";
    zqSysExitSystem();
    zqSysInitSystem();
    ZQR_HANDLE scene;
    kxbench::BuildGridScene(&scene, quads);
    int32_t error = -1;
    if (kind == kNamed) zqSetString(&scene, 0, ZQM_NAME, "<3DSRoot> & grid");
    zquXMLExportZQRFile(&scene, kind == kJapanese ? ZQRXML_FLAG_JAPANESE : 0, path.c_str(), 0, &error);
    if (error != 0) std::fprintf(stderr, "could not write %s\n", path.c_str());
    zqSysExitSystem();
    TempFiles()[path] = true;
    return prepared.emplace(key, path).first->second;
}

void ReadXmlGrid(benchmark::State& state, XmlKind kind) {
    const std::string& path = XmlGridFile(static_cast<int32_t>(state.range(0)), kind);
    TimedReads(state, kXml, path);
    state.SetBytesProcessed(state.iterations() * FileSize(path));
    state.counters["file_MB"] = static_cast<double>(FileSize(path)) / 1e6;
}

void BM_ReadGridXmlNamed(benchmark::State& state) { ReadXmlGrid(state, kNamed); }
void BM_ReadGridXmlJapanese(benchmark::State& state) { ReadXmlGrid(state, kJapanese); }

void BM_WriteGridXml(benchmark::State& state) { WriteGrid(state, kXml); }
void BM_WriteGridText(benchmark::State& state) { WriteGrid(state, kText); }
void BM_WriteGridBinary(benchmark::State& state) { WriteGrid(state, kBinary); }
void BM_ReadGridXml(benchmark::State& state) { ReadGrid(state, kXml); }
void BM_ReadGridText(benchmark::State& state) { ReadGrid(state, kText); }
void BM_ReadGridBinary(benchmark::State& state) { ReadGrid(state, kBinary); }

void GridSizes(benchmark::internal::Benchmark* b) {
    for (int32_t quads : kGridSides) b->Arg(quads);
    b->Unit(benchmark::kMillisecond)->Iterations(1);
}

// ---- real models ---------------------------------------------------------------

// Wavefront models of the Debian package assimp-testmodels, when installed.
const char* const kModels[] = {"WusonOBJ", "regr01", "spider"};
constexpr const char* kModelFolder = "/usr/share/assimp/models/OBJ/";

const std::string* ModelFile(size_t model, Format format) {
    static std::map<std::pair<size_t, int>, std::string> prepared;
    const auto key = std::make_pair(model, static_cast<int>(format));
    auto found = prepared.find(key);
    if (found != prepared.end()) return &found->second;
    const std::string path = TempStem(kModels[model], 0) + kExtension[format];
    zqSysExitSystem();
    zqSysInitSystem();
    ZQR_HANDLE scene;
    std::string why;
    const bool built = kxbench::BuildObjScene(std::string(kModelFolder) + kModels[model] + ".obj", &scene, &why);
    const bool written = built && WriteScene(&scene, format, path) == 0;
    zqSysExitSystem();
    if (!written) return nullptr;
    TempFiles()[path] = true;
    return &prepared.emplace(key, path).first->second;
}

void ReadModel(benchmark::State& state, Format format) {
    const size_t model = static_cast<size_t>(state.range(0));
    state.SetLabel(kModels[model]);
    const std::string* path = ModelFile(model, format);
    if (!path) {
        state.SkipWithError("model not found (assimp-testmodels) or not written");
        return;
    }
    TimedReads(state, format, *path);
    state.SetBytesProcessed(state.iterations() * FileSize(*path));
    state.counters["file_MB"] = static_cast<double>(FileSize(*path)) / 1e6;
}

void BM_ReadModelXml(benchmark::State& state) { ReadModel(state, kXml); }
void BM_ReadModelBinary(benchmark::State& state) { ReadModel(state, kBinary); }
BENCHMARK(BM_ReadModelXml)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadModelBinary)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_WriteGridXml)->Apply(GridSizes);
BENCHMARK(BM_WriteGridText)->Apply(GridSizes);
BENCHMARK(BM_WriteGridBinary)->Apply(GridSizes);
BENCHMARK(BM_ReadGridXml)->Apply(GridSizes);
BENCHMARK(BM_ReadGridText)->Apply(GridSizes);
BENCHMARK(BM_ReadGridBinary)->Apply(GridSizes);
BENCHMARK(BM_ReadGridXmlNamed)->Apply(GridSizes);
BENCHMARK(BM_ReadGridXmlJapanese)->Apply(GridSizes);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::string(argv[1]) == "--peak") return PeakMain(argv[2], argv[3], argv[4], argv[5]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [path, unused] : TempFiles()) std::remove(path.c_str());
    return 0;
}
