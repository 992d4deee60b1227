// The scene export's node walk and node tree on 20,000 transforms beside
// the scene layer's own build of the same scene (the tree is built through
// the generation-2 scene library, as the plug-ins do). --digest prints a
// hash of the scene the walk and tree build instead: equal before and after
// a change that must not alter results.
//   maya_export_bench --digest [transforms]   (default 5000)
#include <benchmark/benchmark.h>

#include <mdt.h>
#include <mth_export.h>

#include <maya/host.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "exporter.h"
#include "support/maya_layer.h"
#include "support/bench_memory.h"
#include "support/scene_digest.h"

namespace {

// Groups of four: a top transform with three below, the middle one with
// a child of its own.
std::string ManyTransforms(int transforms) {
  std::string nodes;
  auto add = [&](const std::string& entry) { nodes += (nodes.empty() ? "" : ",\n") + entry; };
  for (int g = 0; g < transforms / 4; ++g) {
    std::string id = std::to_string(g);
    add("{\"name\": \"g" + id + "\", \"type\": \"transform\", \"attributes\": {\"translate\": [" + id + ", 0, 0]}}");
    add("{\"name\": \"a" + id + "\", \"type\": \"transform\", \"parents\": [\"g" + id + "\"]}");
    add("{\"name\": \"b" + id + "\", \"type\": \"transform\", \"parents\": [\"a" + id + "\"]}");
    add("{\"name\": \"c" + id + "\", \"type\": \"transform\", \"parents\": [\"g" + id + "\"]}");
  }
  return "{\"nodes\": [\n" + nodes + "\n]}\n";
}

void Load(benchmark::State& state, int transforms) {
  std::string error;
  if (!kxmaya::LoadFixtureText(ManyTransforms(transforms), "/bench", &error)) state.SkipWithError(error.c_str());
}

void Setup() { SetupMayaSceneLayer(1); }

void BM_SceneLayerBuild(benchmark::State& state) {
  Load(state, static_cast<int>(state.range(0)));
  Setup();
  for (auto _ : state) {
    DtSceneBuild();
    state.PauseTiming();
    DtSceneFree();
    state.ResumeTiming();
  }
  state.counters["peakMB"] = kxbench::PeakMegabytes();
}

// Both walks (unique names on, so every name is looked at) and the tree of
// every Object, on a built scene layer.
void BM_ExportWalkAndTree(benchmark::State& state) {
  Load(state, static_cast<int>(state.range(0)));
  Setup();
  DtSceneBuild();
  MthExportSettings settings;
  settings.shapeCount = DtShapeGetCount();
  settings.assignUniqueNodeName = true;
  int nodes = 0;
  for (auto _ : state) {
    MthExportZQR exporter(settings);
    exporter.Prepare();
    zqSysInitSystem();
    exporter.BuildNodesAnimated();
    exporter.BuildScene();
    nodes = exporter.nodeCount;
    state.PauseTiming();
    zqSysExitSystem();
    exporter.ReleaseNodeData();
    state.ResumeTiming();
  }
  DtSceneFree();
  state.counters["nodes"] = nodes;
  state.counters["peakMB"] = kxbench::PeakMegabytes();
}

// The walks alone, without the scene library.
void BM_ExportWalk(benchmark::State& state) {
  Load(state, static_cast<int>(state.range(0)));
  Setup();
  DtSceneBuild();
  MthExportSettings settings;
  settings.shapeCount = DtShapeGetCount();
  settings.assignUniqueNodeName = true;
  for (auto _ : state) {
    MthExportZQR exporter(settings);
    exporter.Prepare();
    exporter.BuildNodesAnimated();
    state.PauseTiming();
    exporter.ReleaseNodeData();
    state.ResumeTiming();
  }
  DtSceneFree();
}

BENCHMARK(BM_SceneLayerBuild)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportWalk)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportWalkAndTree)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// One walk and tree, as BM_ExportWalkAndTree builds them, hashed.
int PrintDigest(int transforms) {
  std::string error;
  if (!kxmaya::LoadFixtureText(ManyTransforms(transforms), "/bench", &error)) {
    std::fprintf(stderr, "fixture: %s\n", error.c_str());
    return 1;
  }
  Setup();
  DtSceneBuild();
  MthExportSettings settings;
  settings.shapeCount = DtShapeGetCount();
  settings.assignUniqueNodeName = true;
  MthExportZQR exporter(settings);
  exporter.Prepare();
  zqSysInitSystem();
  exporter.BuildNodesAnimated();
  exporter.BuildScene();
  kxbench::SceneDigest digest;
  digest.Add(*exporter.scene());
  std::printf("%d transforms, %d nodes: scene %s\n", transforms, exporter.nodeCount, digest.Text().c_str());
  zqSysExitSystem();
  exporter.ReleaseNodeData();
  DtSceneFree();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--digest") == 0)
    return PrintDigest(argc >= 3 ? std::atoi(argv[2]) : 5000);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
