// The Maya host stand-in on generated scenes: loading a fixture, the DAG
// walk a plug-in's scene build makes, attribute reads, connection queries
// and the scene dump. Scenes are built in code as fixture text.
#include <benchmark/benchmark.h>

#include <maya/anim.h>
#include <maya/host.h>

#include <string>
#include <vector>

#include "support/bench_memory.h"

namespace {

// `groups` top transforms, each with a child transform holding a mesh; every
// tenth mesh is instanced under a second transform; one shader with a file
// texture per 50 meshes, each mesh a member of its shader's set.
std::string SceneText(int groups) {
  // Kept apart because one pass of the loop adds to both lists, while the fixture text holds them
  // as two arrays, joined at the end.
  std::string nodes, connections;
  // The comma goes before every entry but the first, so the JSON array has no trailing comma.
  auto add = [&](const std::string& entry) { nodes += (nodes.empty() ? "" : ",\n") + entry; };
  auto connect = [&](const std::string& from, const std::string& to) {
    connections += (connections.empty() ? "" : ",\n") + ("[\"" + from + "\", \"" + to + "\"]");
  };
  for (int g = 0; g < groups; ++g) {
    std::string id = std::to_string(g);
    add("{\"name\": \"grp" + id + "\", \"type\": \"transform\", \"attributes\": {\"translate\": [" + id + ", 0, 0]}}");
    add("{\"name\": \"xf" + id + "\", \"type\": \"transform\", \"parents\": [\"grp" + id +
        "\"], \"attributes\": {\"rotate\": [0, 30, 0]}}");
    std::string parents = "\"xf" + id + "\"";
    // The second parent gives the mesh two DAG paths: mesh10 lies under both xf10 and inst10,
    // while mesh11 lies under xf11 alone.
    if (g % 10 == 0) {
      add("{\"name\": \"inst" + id + "\", \"type\": \"transform\", \"parents\": [\"grp" + id + "\"]}");
      parents += ", \"inst" + id + "\"";
    }
    add("{\"name\": \"mesh" + id + "\", \"type\": \"mesh\", \"parents\": [" + parents + "]}");
    // Integer division groups the meshes: mesh 120 uses shader 2 and takes slot 120 % 50 = 20 of
    // its set.
    std::string shader = std::to_string(g / 50);
    // The first mesh of each fifty creates the material, texture and set that the following ones
    // share, so the names are in place whatever the group count. If that is not a multiple of 50,
    // the last set is only partly filled.
    if (g % 50 == 0) {
      add("{\"name\": \"mat" + shader + "\", \"type\": \"lambert\", \"attributes\": {\"color\": {\"type\": \"float3\"}}}");
      add("{\"name\": \"tex" + shader + "\", \"type\": \"file\", \"attributes\": {\"outColor\": {\"type\": \"float3\"}, "
          "\"fileTextureName\": {\"type\": \"path\", \"value\": \"tex/t" + shader + ".tga\"}}}");
      add("{\"name\": \"set" + shader + "\", \"type\": \"shadingEngine\", \"attributes\": "
          "{\"dagSetMembers\": {\"type\": \"message\", \"array\": true}}}");
      connect("tex" + shader + ".outColor", "mat" + shader + ".color");
    }
    // The mesh's visibility plug is the source of the membership, and BM_ConnectedTo queries
    // exactly this plug. Connecting another attribute here would leave that benchmark with nothing
    // to find.
    connect("mesh" + id + ".visibility", "set" + shader + ".dagSetMembers[" + std::to_string(g % 50) + "]");
  }
  return "{\"nodes\": [\n" + nodes + "\n],\n\"connections\": [\n" + connections + "\n]}\n";
}

// Puts the scene in place for the benchmark that calls it; a fixture that cannot be loaded ends
// that benchmark with the loader's message.
void Load(benchmark::State& state, const std::string& text) {
  std::string error;
  if (!kxmaya::LoadFixtureText(text, "/bench", &error)) state.SkipWithError(error.c_str());
}

void BM_LoadFixture(benchmark::State& state) {
  // The text is built once outside the loop, so only the loading is timed.
  std::string text = SceneText(static_cast<int>(state.range(0)));
  for (auto _ : state) Load(state, text);
  state.counters["bytes"] = static_cast<double>(text.size());
  state.counters["nodes/s"] = benchmark::Counter(static_cast<double>(state.range(0)) * 3.25 * state.iterations(),
                                                 benchmark::Counter::kIsRate);
}

// What a scene build does per visited node: path name, shape, world matrix.
void BM_DagWalk(benchmark::State& state) {
  Load(state, SceneText(static_cast<int>(state.range(0))));
  // Runs on over all iterations, because a rate counter divides the total by the total time.
  size_t visited = 0;
  for (auto _ : state) {
    for (MItDag it(MItDag::kDepthFirst); !it.isDone(); it.next()) {
      MDagPath path;
      it.getPath(path);
      // The name is not used otherwise; DoNotOptimize keeps the compiler from dropping the work
      // being measured.
      benchmark::DoNotOptimize(path.fullPathName());
      // extendToShape changes the path it is called on, so it works on a copy. The matrix is
      // computed only where it succeeds.
      MDagPath shape = path;
      if (shape.extendToShape()) benchmark::DoNotOptimize(shape.inclusiveMatrix());
      ++visited;
    }
  }
  state.counters["paths/s"] = benchmark::Counter(static_cast<double>(visited), benchmark::Counter::kIsRate);
}

void BM_AttributeReads(benchmark::State& state) {
  Load(state, SceneText(static_cast<int>(state.range(0))));
  size_t reads = 0;
  for (auto _ : state) {
    for (MItDag it(MItDag::kDepthFirst, MFn::kMesh); !it.isDone(); it.next()) {
      MFnDependencyNode node(it.item());
      // The lookup by name is timed together with the read, as both happen for each mesh. The two
      // reads here must agree with the += 2 below.
      benchmark::DoNotOptimize(node.findPlug("visibility").asBool());
      benchmark::DoNotOptimize(node.findPlug("intermediateObject").asBool());
      reads += 2;
    }
  }
  state.counters["reads/s"] = benchmark::Counter(static_cast<double>(reads), benchmark::Counter::kIsRate);
}

// Connections of every mesh as a source, as a shading-group lookup makes.
void BM_ConnectedTo(benchmark::State& state) {
  Load(state, SceneText(static_cast<int>(state.range(0))));
  size_t queries = 0;
  for (auto _ : state) {
    for (MItDag it(MItDag::kDepthFirst, MFn::kMesh); !it.isDone(); it.next()) {
      MPlugArray plugs;
      // The flags ask for connections with this plug as the source and not as the destination, so
      // the result is the set member slot that SceneText connected.
      MFnDependencyNode(it.item()).findPlug("visibility").connectedTo(plugs, false, true);
      benchmark::DoNotOptimize(plugs.length());
      ++queries;
    }
  }
  state.counters["queries/s"] = benchmark::Counter(static_cast<double>(queries), benchmark::Counter::kIsRate);
}

void BM_Dump(benchmark::State& state) {
  Load(state, SceneText(static_cast<int>(state.range(0))));
  // The dump's text is handed to DoNotOptimize and then dropped, so the time includes building and
  // freeing it.
  for (auto _ : state) benchmark::DoNotOptimize(kxmaya::DumpScene());
}

// `curves` transforms, each translateX driven by a curve of 20 keys over
// frames 1 to 1000.
std::string CurveSceneText(int curves) {
  std::string nodes, connections;
  for (int c = 0; c < curves; ++c) {
    std::string id = std::to_string(c), keys;
    // Keys lie 52 frames apart, from 1 to 1 + 19 * 52 = 989, so the last frames of a 1000-frame
    // run fall after the final key. Values cycle through 0 to 6, shifted by the curve number:
    // curve 3 starts with [1, 3], [53, 4], [105, 5].
    for (int k = 0; k < 20; ++k)
      keys += (k ? ", [" : "[") + std::to_string(1 + k * 52) + ", " + std::to_string((c + k) % 7) + "]";
    // Each pass adds one connection and a pair of nodes, so one test serves the separators of both
    // lists.
    if (c) {
      nodes += ",\n";
      connections += ",\n";
    }
    nodes += "{\"name\": \"t" + id + "\", \"type\": \"transform\"},\n"
             "{\"name\": \"k" + id + "\", \"type\": \"animCurveTL\", \"keys\": [" + keys + "]}";
    connections += "[\"k" + id + ".output\", \"t" + id + ".translateX\"]";
  }
  return "{\"nodes\": [\n" + nodes + "\n],\n\"connections\": [\n" + connections + "\n]}\n";
}

// Every driven plug read at every frame: the time per evaluation is the
// reference for the exporters' sampling.
void BM_CurveEvaluation(benchmark::State& state) {
  // The two numbers given to Args at the registration: curves first, then frames.
  int curves = static_cast<int>(state.range(0)), frames = static_cast<int>(state.range(1));
  Load(state, CurveSceneText(curves));
  std::vector<MPlug> plugs;
  // Finds the plugs by node name before the timing starts, so the loop below measures no lookups.
  // The names must match the "t" nodes of CurveSceneText.
  for (int c = 0; c < curves; ++c) {
    MSelectionList list;
    MObject node;
    list.add(MString(std::string("t").append(std::to_string(c)).c_str()));
    list.getDependNode(0, node);
    plugs.push_back(MFnDependencyNode(node).findPlug("translateX"));
  }
  // Read after loading and lookup, so the difference below covers the timed loop only.
  uint64_t before = kxmaya::EvaluationCount();
  for (auto _ : state) {
    for (int f = 1; f <= frames; ++f) {
      // Moving the time is what calls for new curve values; the time is set once per frame, and
      // then all plugs are read at it.
      MAnimControl::setCurrentTime(MTime(f, MTime::kFilm));
      for (const MPlug& plug : plugs) benchmark::DoNotOptimize(plug.asDouble());
    }
  }
  state.counters["evaluations"] = static_cast<double>(kxmaya::EvaluationCount() - before);
  // kIsRate with kInvert gives seconds per evaluation instead of evaluations per second:
  // 10,000,000 evaluations in 5 seconds show as 0.5 microseconds.
  state.counters["s/evaluation"] = benchmark::Counter(
      static_cast<double>(kxmaya::EvaluationCount() - before),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Fixed at one iteration, since a single pass already makes 10,000 * 1,000 = 10 million plug
// reads.
BENCHMARK(BM_CurveEvaluation)->Args({10000, 1000})->Unit(benchmark::kMillisecond)->Iterations(1);
// The arguments here and below are group counts for SceneText; the number of nodes is more than
// three times as high.
BENCHMARK(BM_LoadFixture)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DagWalk)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AttributeReads)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConnectedTo)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dump)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Printed after the last benchmark, so the figure belongs to the run as a whole and not to a
  // single benchmark.
  kxbench::PrintPeak();
  return 0;
}
