// The Maya scene layer's whole build (DtSceneBuild) on generated scenes,
// beside what the host itself costs for the same scene: the bare DAG walk
// and the bulk mesh getters. Scenes are fixture text built in code.
#include <benchmark/benchmark.h>

#include <mdt.h>

#include <maya/global.h>
#include <maya/host.h>
#include <maya/mesh.h>

#include <string>

#include "support/bench_memory.h"

namespace {

constexpr int kShaders = 50;

// `transforms` transforms in groups of four: a top transform with a mesh
// transform and two empty ones below; every mesh is a cube in one of 50
// shading groups.
std::string ManyTransforms(int transforms) {
  int groups = transforms / 4;
  std::string nodes, connections;
  std::vector<std::string> members(kShaders);
  auto add = [&](const std::string& entry) { nodes += (nodes.empty() ? "" : ",\n") + entry; };
  const std::string cube =
      "{\"points\": [[-1,-1,1],[1,-1,1],[-1,1,1],[1,1,1],[-1,1,-1],[1,1,-1],[-1,-1,-1],[1,-1,-1]], "
      "\"faces\": [[0,1,3,2],[2,3,5,4],[4,5,7,6],[6,7,1,0],[1,7,5,3],[6,0,2,4]], "
      "\"uvSets\": [{\"name\": \"map1\", \"uvs\": [[0,0],[1,0],[1,1],[0,1]], "
      "\"ids\": [[0,1,2,3],[0,1,2,3],[0,1,2,3],[0,1,2,3],[0,1,2,3],[0,1,2,3]]}]}";
  for (int g = 0; g < groups; ++g) {
    std::string id = std::to_string(g);
    add("{\"name\": \"g" + id + "\", \"type\": \"transform\", \"attributes\": {\"translate\": [" + id + ", 0, 0]}}");
    add("{\"name\": \"a" + id + "\", \"type\": \"transform\", \"parents\": [\"g" + id + "\"]}");
    add("{\"name\": \"m" + id + "\", \"type\": \"mesh\", \"parents\": [\"a" + id + "\"], \"mesh\": " + cube + "}");
    add("{\"name\": \"b" + id + "\", \"type\": \"transform\", \"parents\": [\"g" + id + "\"]}");
    add("{\"name\": \"c" + id + "\", \"type\": \"transform\", \"parents\": [\"g" + id + "\"]}");
    std::string& list = members[g % kShaders];
    list += (list.empty() ? "\"|g" : ", \"|g") + id + "|a" + id + "|m" + id + "\"";
  }
  for (int s = 0; s < kShaders; ++s) {
    std::string id = std::to_string(s);
    add("{\"name\": \"mat" + id + "\", \"type\": \"blinn\", \"attributes\": {\"outColor\": [0, 0, 0]}}");
    add("{\"name\": \"sg" + id + "\", \"type\": \"shadingEngine\", \"attributes\": {\"surfaceShader\": [0, 0, 0]}, "
        "\"members\": [" + members[s] + "]}");
    connections += (connections.empty() ? "" : ",\n") + ("[\"mat" + id + ".outColor\", \"sg" + id + ".surfaceShader\"]");
  }
  return "{\"nodes\": [\n" + nodes + "\n],\n\"connections\": [\n" + connections + "\n]}\n";
}

// One mesh of `faces` triangles on a grid, in four shading groups over
// quarters of its faces, with two UV sets.
std::string BigMesh(int faces) {
  int cells = 1;
  while (2 * cells * cells < faces) ++cells;
  int side = cells + 1;
  std::string points, uvs, triangles, ids1, ids2;
  points.reserve(static_cast<size_t>(side) * side * 16);
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j) {
      std::string x = std::to_string(i), z = std::to_string(j);
      points += (points.empty() ? "[" : ",[") + x + ",0," + z + "]";
      uvs += (uvs.empty() ? "[" : ",[") + x + "," + z + "]";
    }
  int made = 0;
  for (int i = 0; i < cells && made < faces; ++i)
    for (int j = 0; j < cells && made < faces; ++j) {
      int a = i * side + j, b = a + side, c = b + 1, d = a + 1;
      for (int t = 0; t < 2 && made < faces; ++t, ++made) {
        std::string face = t == 0 ? std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c)
                                  : std::to_string(a) + "," + std::to_string(c) + "," + std::to_string(d);
        triangles += (triangles.empty() ? "[" : ",[") + face + "]";
        ids1 += (ids1.empty() ? "[" : ",[") + face + "]";
        ids2 += (ids2.empty() ? "[0,0,0]" : ",[0,0,0]");
      }
    }
  std::string nodes = "{\"name\": \"grid\", \"type\": \"transform\"},\n"
                      "{\"name\": \"gridShape\", \"type\": \"mesh\", \"parents\": [\"grid\"], \"mesh\": {"
                      "\"points\": [" + points + "], \"faces\": [" + triangles + "], "
                      "\"uvSets\": [{\"name\": \"map1\", \"uvs\": [" + uvs + "], \"ids\": [" + ids1 + "]}, "
                      "{\"name\": \"flat\", \"uvs\": [[0.5,0.5]], \"ids\": [" + ids2 + "]}]}}";
  std::string connections;
  int quarter = made / 4;
  for (int s = 0; s < 4; ++s) {
    std::string id = std::to_string(s);
    int first = s * quarter, last = s == 3 ? made - 1 : first + quarter - 1;
    nodes += ",\n{\"name\": \"mat" + id + "\", \"type\": \"phong\", \"attributes\": {\"outColor\": [0, 0, 0]}}";
    nodes += ",\n{\"name\": \"sg" + id + "\", \"type\": \"shadingEngine\", \"attributes\": {\"surfaceShader\": [0, 0, 0]}, "
             "\"members\": [\"|grid|gridShape.f[" + std::to_string(first) + ":" + std::to_string(last) + "]\"]}";
    connections += (connections.empty() ? "" : ",\n") + ("[\"mat" + id + ".outColor\", \"sg" + id + ".surfaceShader\"]");
  }
  return "{\"nodes\": [\n" + nodes + "\n],\n\"connections\": [\n" + connections + "\n]}\n";
}

void Load(benchmark::State& state, const std::string& text) {
  std::string error;
  if (!kxmaya::LoadFixtureText(text, "/bench", &error)) state.SkipWithError(error.c_str());
}

// The switches the plug-in sets for an export of everything.
void Setup() {
  DtExtSetWalkMode(0);
  DtExtSetTransformMode(2);
  DtExtSetShapeChildren(1);
  DtExtSetKeepEmptyTransforms(1);
  DtExtSetAmbientTextures(1);
  DtExtSetPlacementRestore(1);
  DtSceneInit("bench");
  DtFrameSetStart(1);
  DtFrameSetEnd(1);
  DtFrameSetBy(1);
}

void Build(benchmark::State& state) {
  Setup();
  int shapes = 0;
  for (auto _ : state) {
    DtSceneBuild();
    shapes = DtShapeGetCount();
    state.PauseTiming();
    DtSceneFree();
    state.ResumeTiming();
  }
  state.counters["shapes"] = shapes;
  state.counters["peakMB"] = kxbench::PeakMegabytes();
}

// What the host costs for the same reads: every DAG path, and each mesh's
// arrays through the bulk getters.
void Reference(benchmark::State& state) {
  size_t values = 0;
  for (auto _ : state) {
    for (MItDag it(MItDag::kDepthFirst); !it.isDone(); it.next()) {
      MDagPath path;
      it.getPath(path);
      benchmark::DoNotOptimize(path.fullPathName());
      MObject node = it.item();
      if (!node.hasFn(MFn::kMesh)) continue;
      MFnMesh mesh(node);
      MPointArray points;
      mesh.getPoints(points);
      MFloatVectorArray normals;
      mesh.getNormals(normals);
      MStringArray sets;
      mesh.getUVSetNames(sets);
      for (unsigned s = 0; s < sets.length(); ++s) {
        MFloatArray u, v;
        mesh.getUVs(u, v, &sets[s]);
        values += u.length();
      }
      MIntArray vertices;
      int faces = mesh.numPolygons();
      for (int f = 0; f < faces; ++f) {
        mesh.getPolygonVertices(f, vertices);
        MVector n;
        mesh.getPolygonNormal(f, n);
        values += vertices.length();
      }
      values += points.length() + normals.length();
    }
  }
  benchmark::DoNotOptimize(values);
  state.counters["peakMB"] = kxbench::PeakMegabytes();
}

void BM_BuildTransforms(benchmark::State& state) {
  Load(state, ManyTransforms(static_cast<int>(state.range(0))));
  Build(state);
}

void BM_ReferenceTransforms(benchmark::State& state) {
  Load(state, ManyTransforms(static_cast<int>(state.range(0))));
  Reference(state);
}

void BM_BuildBigMesh(benchmark::State& state) {
  Load(state, BigMesh(static_cast<int>(state.range(0))));
  Build(state);
}

void BM_ReferenceBigMesh(benchmark::State& state) {
  Load(state, BigMesh(static_cast<int>(state.range(0))));
  Reference(state);
}

}  // namespace

BENCHMARK(BM_BuildTransforms)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceTransforms)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildBigMesh)->Arg(250000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceBigMesh)->Arg(250000)->Arg(1000000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
