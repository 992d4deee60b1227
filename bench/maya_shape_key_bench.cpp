// The scene export's shape keys: a 50,000-vertex mesh, moved by a blend
// shape whose weight is keyed, keyed by "kxShapeKey" at each of 240 frames
// in a 5,000-node scene, beside the host's bare getPoints at each frame.
// --digest prints a hash of the scene after the shape keys instead: equal
// before and after a change that must not alter results.
#include <benchmark/benchmark.h>

#include <mdt.h>
#include <mth_export.h>

#include <maya/anim.h>
#include <maya/graph.h>
#include <maya/host.h>
#include <maya/mesh.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "exporter.h"
#include "support/maya_layer.h"
#include "support/scene_digest.h"

namespace {

constexpr int kFrames = 240;

// A flat mesh of side x side quads at the given z, with a kxShapeKey attribute that a curve can
// drive. It makes both the moved mesh and its blend target, whose points so match one to one.
std::string Grid(const std::string& name, const std::string& parent, int side, double z) {
  std::string points, faces;
  for (int y = 0; y <= side; ++y)
    for (int x = 0; x <= side; ++x)
      points += (points.empty() ? "[" : ", [") + std::to_string(x) + ", " + std::to_string(y) + ", " +
                std::to_string(z) + "]";
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      // Points were written row by row, side + 1 to a row, so a is the quad's first corner and the
      // next row lies side + 1 further on. With side 223, x = 0 and y = 1 give the face 224, 225,
      // 449, 448, a ring around the quad.
      int a = y * (side + 1) + x;
      faces += (faces.empty() ? "[" : ", [") + std::to_string(a) + ", " + std::to_string(a + 1) + ", " +
               std::to_string(a + side + 2) + ", " + std::to_string(a + side + 1) + "]";
    }
  return "{\"name\": \"" + name + "\", \"type\": \"mesh\", \"parents\": [\"" + parent +
         "\"], \"attributes\": {\"kxShapeKey\": {\"type\": \"float\", \"value\": 0}}, \"mesh\": {\"points\": [" +
         points + "], \"faces\": [" + faces + "]}}";
}

// 223 x 223 quads: 50,176 points.
std::string Scene(int nodes) {
  const int side = 223;
  std::string list = "{\"name\": \"skin\", \"type\": \"transform\"},\n" + Grid("skinShape", "skin", side, 0) +
                     ",\n{\"name\": \"goal\", \"type\": \"transform\"},\n" + Grid("goalShape", "goal", side, 5) +
                     ",\n{\"name\": \"bend\", \"type\": \"blendShape\"}";
  std::string keys, weights;
  for (int f = 1; f <= kFrames; ++f) {
    keys += (f > 1 ? ", [" : "[") + std::to_string(f) + ", " + std::to_string(f) + "]";
    // The weight cycles through 0.1 to 0.9 and back to 0, so each frame's mesh differs from the
    // one before: frame 9 has 0.9, frame 10 has 0, frame 11 has 0.1.
    weights += (f > 1 ? ", [" : "[") + std::to_string(f) + ", " + std::to_string((f % 10) / 10.0) + "]";
  }
  list += ",\n{\"name\": \"shapeKey\", \"type\": \"animCurveTU\", \"keys\": [" + keys + "]}";
  list += ",\n{\"name\": \"weight\", \"type\": \"animCurveTU\", \"keys\": [" + weights + "]}";
  // Starts at 2 because skin and goal are already two transforms; the shapes, the blend shape and
  // the curves come on top of nodes.
  for (int n = 2; n < nodes; ++n) list += ",\n{\"name\": \"t" + std::to_string(n) + "\", \"type\": \"transform\"}";
  return "{\"frames\": {\"start\": 1, \"end\": " + std::to_string(kFrames) +
         ", \"current\": 1, \"rate\": 24},\n\"nodes\": [\n" + list +
         "\n],\n\"connections\": [[\"shapeKey.output\", \"skinShape.kxShapeKey\"], [\"weight.output\", "
         "\"bend.weight[0]\"], [\"goalShape.worldMesh[0]\", "
         "\"bend.inputTarget[0].inputTargetGroup[0].inputTargetItem[6000].inputGeomTarget\"], "
         "[\"bend.outputGeometry[0]\", \"skinShape.inMesh\"]]}\n";
}

// On failure the benchmark is only marked as skipped: the caller goes on with its setup, but its
// timing loop does not run.
void Load(benchmark::State& state) {
  std::string error;
  if (!kxmaya::LoadFixtureText(Scene(static_cast<int>(state.range(0))), "/bench", &error))
    state.SkipWithError(error.c_str());
}

// Call this after DtSceneBuild, as both callers do: the shape count is read from the scene layer
// here.
MthExportSettings Settings() {
  MthExportSettings settings;
  settings.shapeCount = DtShapeGetCount();
  settings.animStartFrame = 1;
  settings.animEndFrame = kFrames;
  settings.outputModelMotion = true;
  settings.morphTargetSource = 1;
  return settings;
}

void BM_ShapeKeysEveryFrame(benchmark::State& state) {
  Load(state);
  SetupMayaSceneLayer(kFrames);
  DtSceneBuild();
  const MthExportSettings settings = Settings();
  for (auto _ : state) {
    state.PauseTiming();
    MthExportZQR exporter(settings);
    exporter.Prepare();
    zqSysInitSystem();
    exporter.BuildNodesAnimated();
    exporter.BuildScene();
    state.ResumeTiming();
    // The step being measured; the setup and release calls around it run with the clock stopped.
    exporter.BuildModelMotions();
    state.PauseTiming();
    zqSysExitSystem();
    exporter.ReleaseNodeData();
    state.ResumeTiming();
  }
  DtSceneFree();
}

// The same mesh's points read at the same frames with nothing around them.
void BM_BareGetPoints(benchmark::State& state) {
  Load(state);
  MSelectionList list;
  MObject shape;
  list.add("skinShape");
  list.getDependNode(0, shape);
  for (auto _ : state)
    for (int f = 1; f <= kFrames; ++f) {
      // Moving the time changes the blend weight, so getPoints has to deliver a newly deformed
      // mesh; both calls belong to the measured time.
      MAnimControl::setCurrentTime(MTime(f, MTime::kFilm));
      MPointArray points;
      MFnMesh(shape).getPoints(points, MSpace::kObject);
      benchmark::DoNotOptimize(points.length());
    }
}

// 5000 nodes is also the count the --digest run uses, so its hash covers the same scene that is
// timed here.
BENCHMARK(BM_ShapeKeysEveryFrame)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BareGetPoints)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  // With --digest nothing is timed: the benchmark library is not initialised, and the build steps
  // of BM_ShapeKeysEveryFrame run once in the same order.
  if (argc >= 2 && std::strcmp(argv[1], "--digest") == 0) {
    std::string error;
    if (!kxmaya::LoadFixtureText(Scene(5000), "/bench", &error)) {
      std::fprintf(stderr, "fixture: %s\n", error.c_str());
      return 1;
    }
    SetupMayaSceneLayer(kFrames);
    DtSceneBuild();
    MthExportZQR exporter(Settings());
    exporter.Prepare();
    zqSysInitSystem();
    exporter.BuildNodesAnimated();
    exporter.BuildScene();
    exporter.BuildModelMotions();
    kxbench::SceneDigest digest;
    // The node motions are added apart from the scene handle, and both are read before
    // zqSysExitSystem shuts the library down.
    digest.Add(*exporter.scene());
    for (const MthNodeEntry& entry : exporter.nodes) digest.Add(entry.motion);
    std::printf("scene after the shape keys %s\n", digest.Text().c_str());
    zqSysExitSystem();
    exporter.ReleaseNodeData();
    DtSceneFree();
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
