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
#include "support/maya_scenes.h"

namespace {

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
  Load(state, kxbench::ManyTransforms(static_cast<int>(state.range(0))));
  Build(state);
}

void BM_ReferenceTransforms(benchmark::State& state) {
  Load(state, kxbench::ManyTransforms(static_cast<int>(state.range(0))));
  Reference(state);
}

void BM_BuildBigMesh(benchmark::State& state) {
  Load(state, kxbench::BigMesh(static_cast<int>(state.range(0))));
  Build(state);
}

void BM_ReferenceBigMesh(benchmark::State& state) {
  Load(state, kxbench::BigMesh(static_cast<int>(state.range(0))));
  Reference(state);
}

}  // namespace

BENCHMARK(BM_BuildTransforms)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceTransforms)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildBigMesh)->Arg(250000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceBigMesh)->Arg(250000)->Arg(1000000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
