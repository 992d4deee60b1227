// The XSI exporter's mesh road: the merge of near-equal UVs and colours
// beside meshoptimizer's exact vertex remap on the same arrays, and the
// export of generated enveloped meshes (built in the host's SDK layer)
// phase by phase, to show the time grows with the triangles alone; and one
// polygon of many corners, whose time should grow with its corners alone.
#include <meshoptimizer.h>

#include <xsi/host.h>
#include <xsi/scene.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <kxr.h>
#include <kxr_records.h>
#include <zqr.h>

#include "support/bench_memory.h"
#include "writer/object_writer.h"
#include "xe/export_options.h"
#include "xe/value_merge.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// n values of N components: distinct values, a quarter exact copies of
// earlier ones, a tenth within the tolerance of earlier ones.
template <int N>
std::vector<double> Values(size_t n, unsigned seed) {
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::uniform_int_distribution<int> kind(0, 99);
  std::vector<double> v(n * N);
  for (size_t i = 0; i < n; ++i) {
    int k = kind(random);
    if (i > 0 && k < 35) {
      size_t from = std::uniform_int_distribution<size_t>(0, i - 1)(random);
      for (int c = 0; c < N; ++c)
        v[i * N + c] = v[from * N + c] + (k < 25 ? 0.0 : (unit(random) - 0.5) * xsiexp::kMergeEpsilon);
    } else {
      for (int c = 0; c < N; ++c) v[i * N + c] = unit(random);
    }
  }
  return v;
}

template <int N>
void MergeBeside(const char* what, size_t n) {
  std::vector<double> values = Values<N>(n, 7);
  std::vector<int> map, kept;
  std::vector<unsigned int> remap(n);
  size_t unique = 0;
  // The best of three: the machine is shared.
  double merge = 1e9, meshopt = 1e9;
  for (int round = 0; round < 3; ++round) {
    auto start = Clock::now();
    xsiexp::MergeNearValues<N>(n, [&](size_t i, double* out) {
      for (int c = 0; c < N; ++c) out[c] = values[i * N + c];
    }, map, kept);
    merge = std::min(merge, Seconds(start));
    start = Clock::now();
    unique = meshopt_generateVertexRemap(remap.data(), nullptr, n, values.data(), n, sizeof(double) * N);
    meshopt = std::min(meshopt, Seconds(start));
  }
  std::printf("%-8s %8zu values: merge %7.1f ms (%zu kept)   meshopt remap %7.1f ms (%zu unique)   ratio %.2f\n",
              what, n, merge * 1e3, kept.size(), meshopt * 1e3, unique, merge / meshopt);
}

// An n x n grid of quads (2 n^2 triangles) enveloped by four nulls below
// it, each point weighted to two of them.
bool BuildSkin(int n) {
  std::string error;
  if (!kxxsi::LoadFixtureText(R"({"objects": [{"name": "b0", "type": "null"}, {"name": "b1", "type": "null"},
      {"name": "b2", "type": "null"}, {"name": "b3", "type": "null"}]})", ".", &error))
    return std::fprintf(stderr, "%s\n", error.c_str()), false;
  std::vector<double> points;
  points.reserve(size_t(n + 1) * (n + 1) * 3);
  for (int y = 0; y <= n; ++y)
    for (int x = 0; x <= n; ++x) points.insert(points.end(), {double(x), double(y), 0.0});
  std::vector<std::vector<int>> quads;
  quads.reserve(size_t(n) * n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      int a = y * (n + 1) + x;
      quads.push_back({a, a + 1, a + n + 2, a + n + 1});
    }
  std::vector<double> weights;
  const size_t count = points.size() / 3;
  weights.reserve(count * 4);
  for (size_t i = 0; i < count; ++i) {
    double w = double(i % 101);
    int first = int(i % 4), second = int((i + 1) % 4);
    for (int d = 0; d < 4; ++d) weights.push_back(d == first ? w : d == second ? 100.0 - w : 0.0);
  }
  if (!kxxsi::AddPolygonMesh("skin", points, quads, &error) ||
      !kxxsi::AddEnvelope("skin", {"b0", "b1", "b2", "b3"}, weights, &error))
    return std::fprintf(stderr, "%s\n", error.c_str()), false;
  for (const char* bone : {"b0", "b1", "b2", "b3"})
    if (!kxxsi::MoveUnder(bone, "skin", &error)) return std::fprintf(stderr, "%s\n", error.c_str()), false;
  return true;
}

// Reads the host object into the exporter's model and writes it, timing both.
void TimeExport(const wchar_t* name, const ZQRExportOptions& options, double* read, double* write) {
  xsiexp::CurrentExportOptions = &options;
  zqSysInitSystem();
  XSI::CRef ref;
  ref.Set(name);
  auto start = Clock::now();
  {
    XSItoZQR::Object object(ref);
    *read = Seconds(start);
    start = Clock::now();
    object.Output();
    *write = Seconds(start);
  }
  zqSysExitSystem();
  xsiexp::CurrentExportOptions = nullptr;
}

void ExportSkin(int n, const ZQRExportOptions& options) {
  auto start = Clock::now();
  if (!BuildSkin(n)) return;
  double build = Seconds(start);
  double read = 0, write = 0;
  TimeExport(L"skin", options, &read, &write);
  const double triangles = 2.0 * n * n;
  std::printf("%8.0f triangles: host build %6.0f ms   read %6.0f ms   write %6.0f ms   %5.2f us/triangle   "
              "peak %.0f MB\n",
              triangles, build * 1e3, read * 1e3, write * 1e3, (read + write) * 1e6 / triangles,
              kxbench::PeakMegabytes());
}

// One polygon of n corners round a circle, with a UV and a colour on
// every corner: XSI triangulates it into n - 2 triangles of one facet.
bool BuildFan(int n) {
  std::string error;
  if (!kxxsi::LoadFixtureText(R"({"objects": []})", ".", &error))
    return std::fprintf(stderr, "%s\n", error.c_str()), false;
  std::vector<double> points, uvs, colours;
  std::vector<std::vector<int>> polygon(1);
  points.reserve(size_t(n) * 3);
  for (int i = 0; i < n; ++i) {
    const double a = 6.283185307179586 * i / n;
    points.insert(points.end(), {std::cos(a), std::sin(a), 0.0});
    uvs.insert(uvs.end(), {0.5 + 0.5 * std::cos(a), 0.5 + 0.5 * std::sin(a), 0.0});
    colours.insert(colours.end(), {double(i % 7) / 7, double(i % 11) / 11, 0.5, 1.0});
    polygon[0].push_back(i);
  }
  if (!kxxsi::AddPolygonMesh("fan", points, polygon, &error) ||
      !kxxsi::AddSampleProperty("fan", "uvspace", uvs, &error) ||
      !kxxsi::AddSampleProperty("fan", "vertexcolor", colours, &error))
    return std::fprintf(stderr, "%s\n", error.c_str()), false;
  return true;
}

void ExportFan(int n, const ZQRExportOptions& options) {
  auto start = Clock::now();
  if (!BuildFan(n)) return;
  double build = Seconds(start);
  double read = 0, write = 0;
  TimeExport(L"fan", options, &read, &write);
  std::printf("%8d corners in one polygon: host build %6.0f ms   read %7.1f ms   write %7.1f ms   %6.2f us/corner\n", n,
              build * 1e3, read * 1e3, write * 1e3, (read + write) * 1e6 / n);
}

}  // namespace

int main() {
  for (size_t n : {size_t(100000), size_t(1000000)}) {
    MergeBeside<2>("UVs", n);
    MergeBeside<4>("colours", n);
  }
  kxbench::PrintPeak("peak after the merges");
  ZQRExportOptions options;
  kxrGetZQRExportOptionsType()->setDefaults(&options);
  for (int n : {177, 354, 708}) ExportSkin(n, options);
  for (int n : {10000, 20000, 40000}) ExportFan(n, options);
  return 0;
}
