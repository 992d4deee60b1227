// Reads a scene of many small objects from an XML file and from the same
// scene as a .zqa file, each read after the library was restarted as the
// front end does. The object chain is what grows here, so a read that is not
// linear in the number of objects shows at once.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "support/bench_memory.h"
#include "zqr.h"
#include "zqrfile.h"
#include "zqrxml.h"

namespace {

// N empty objects chained by NEXT: nothing but the chain and the IDs.
void BuildScene(ZQR_HANDLE* scene, int32_t objects) {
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

struct Files {
    std::string xml;
    std::string text;
};

std::map<int32_t, Files>& AllPrepared() {
    static std::map<int32_t, Files> prepared;
    return prepared;
}

const Files& Prepared(int32_t objects) {
    std::map<int32_t, Files>& prepared = AllPrepared();
    auto found = prepared.find(objects);
    if (found != prepared.end()) return found->second;
    const std::string stem = "/tmp/scene_xml_bench_" + std::to_string(::getpid()) + "_" + std::to_string(objects);
    Files f{stem + ".xml", stem + ".zqa"};
    zqSysExitSystem();
    zqSysInitSystem();
    ZQR_HANDLE scene;
    BuildScene(&scene, objects);
    int32_t error = -1;
    zquXMLExportZQRFile(&scene, 0, f.xml.c_str(), 0, &error);
    const int written = zquExportZQRFile(&scene, 0, 0, f.text.c_str(), nullptr);
    zqSysExitSystem();
    if (error != 0 || written != 0) std::fprintf(stderr, "could not write the scene files\n");
    return prepared.emplace(objects, f).first->second;
}

long FileSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    return static_cast<long>(in.tellg());
}

void Read(benchmark::State& state, bool xml) {
    const int32_t objects = static_cast<int32_t>(state.range(0));
    const Files& files = Prepared(objects);
    const std::string& path = xml ? files.xml : files.text;
    for (auto _ : state) {
        state.PauseTiming();
        zqSysInitSystem();
        state.ResumeTiming();
        ZQR_HANDLE scene;
        zqInitHandle(&scene, 0);
        int failed = 0;
        if (xml) {
            int32_t error = -1;
            zquXMLImportZQRFile(&scene, path.c_str(), 0, &error);
            failed = error;
        } else {
            uint32_t attribute = 0;
            failed = zquImportZQRFile(&scene, path.c_str(), &attribute, nullptr);
        }
        if (failed) state.SkipWithError("read failed");
        state.PauseTiming();
        zqSysExitSystem();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * FileSize(path));
    state.counters["file_MB"] = static_cast<double>(FileSize(path)) / 1e6;
    // The process peak so far: the benchmarks run smallest first, so it is this read's or an earlier one's.
    state.counters["peak_MB"] = kxbench::PeakMegabytes();
}

void BM_ReadXml(benchmark::State& state) { Read(state, true); }
void BM_ReadText(benchmark::State& state) { Read(state, false); }

BENCHMARK(BM_ReadXml)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadText)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [objects, files] : AllPrepared()) {
        std::remove(files.xml.c_str());
        std::remove(files.text.c_str());
    }
    return 0;
}
