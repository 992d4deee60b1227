// The XSI host stand-in on meshes built in code: reading a mesh at a frame,
// walking its triangles the way an exporter's polygon list does (samples,
// node normals), and looking up each triangle's UVs through the cluster.
#include <benchmark/benchmark.h>

#include <xsi/host.h>
#include <xsi/scene.h>

#include <string>
#include <vector>

#include "support/bench_memory.h"

namespace {

using namespace XSI;

// An n x n grid of quads with UV triples on every sample.
void BuildGrid(benchmark::State& state, int n) {
  kxxsi::ResetScene();
  std::vector<double> points;
  for (int y = 0; y <= n; ++y)
    for (int x = 0; x <= n; ++x) points.insert(points.end(), {double(x), double(y), 0.0});
  std::vector<std::vector<int>> quads;
  std::vector<double> uvs;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      int a = y * (n + 1) + x;
      quads.push_back({a, a + 1, a + n + 2, a + n + 1});
      for (int k = 0; k < 4; ++k) uvs.insert(uvs.end(), {double(x) / n, double(y) / n, 0.0});
    }
  std::string error;
  if (!kxxsi::AddPolygonMesh("grid", points, quads, &error) ||
      !kxxsi::AddSampleProperty("grid", "uvspace", uvs, &error))
    state.SkipWithError(error.c_str());
}

Geometry GridGeometry() {
  CRef ref;
  ref.Set(L"grid");
  return X3DObject(ref).GetActivePrimitive().GetGeometry();
}

void BM_TriangleWalk(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  BuildGrid(state, n);
  for (auto _ : state) {
    Geometry geometry = GridGeometry();
    CFacetRefArray facets = geometry.GetFacets();
    CTriangleRefArray triangles = geometry.GetTriangles();
    double sum = 0;
    for (long t = 0; t < triangles.GetCount(); ++t) {
      Triangle triangle = triangles[t];
      Facet facet = facets[triangle.GetPolygonIndex()];
      CLongArray samples = facet.GetSamples().GetIndexArray();
      CLongArray corners = triangle.GetIndexArray();
      MATH::CVector3Array normals = triangle.GetPolygonNodeNormalArray();
      sum += samples[0] + corners[2] + normals[1].GetZ();
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["triangles/s"] =
      benchmark::Counter(2.0 * n * n * state.iterations(), benchmark::Counter::kIsRate);
  kxxsi::ResetScene();
}
BENCHMARK(BM_TriangleWalk)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);

void BM_UVLookupPerTriangle(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  BuildGrid(state, n);
  for (auto _ : state) {
    Geometry geometry = GridGeometry();
    Cluster cluster(geometry.GetClusters()[0]);
    ClusterProperty uv(cluster.GetProperties()[0]);
    CTriangleRefArray triangles = geometry.GetTriangles();
    double sum = 0;
    for (long t = 0; t < triangles.GetCount(); ++t) {
      CLongArray positions;
      cluster.FindIndices(triangles[t].GetPolygonNodeIndexArray(), positions);
      CDoubleArray values = uv.GetElements().GetItemsByIndex(positions);
      sum += values[0];
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["triangles/s"] =
      benchmark::Counter(2.0 * n * n * state.iterations(), benchmark::Counter::kIsRate);
  kxxsi::ResetScene();
}
BENCHMARK(BM_UVLookupPerTriangle)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  kxbench::PrintPeak();
  return 0;
}
