// The scene export's node motions: 1,000 nodes sampled over 1,000 frames
// beside the host's bare evaluation of the same curves at the same frames,
// and two 10,000-key curves put on shared key times.
#include <benchmark/benchmark.h>

#include <mdt.h>
#include <mth_export.h>

#include <maya/anim.h>
#include <maya/graph.h>
#include <maya/host.h>
#include <maya/transform.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "exporter.h"
#include "support/maya_layer.h"

namespace {

// `nodes` transforms, translateX driven by a curve of `keys` keys from
// frame 1 to `frames`; `second` adds a curve on translateY half a frame
// later, `all` curves on all nine channels.
std::string CurveScene(int nodes, int keys, int frames, bool second, bool all = false) {
  std::string list, connections;
  auto curve = [&](const std::string& name, double shift) {
    std::string k;
    for (int i = 0; i < keys; ++i) {
      double t = 1 + shift + (frames - 1.0) * i / (keys - 1);
      k += (i ? ", [" : "[") + std::to_string(t) + ", " + std::to_string(i % 7) + "]";
    }
    return "{\"name\": \"" + name + "\", \"type\": \"animCurveTL\", \"keys\": [" + k + "]}";
  };
  for (int n = 0; n < nodes; ++n) {
    std::string id = std::to_string(n);
    list += (n ? ",\n" : "") + std::string("{\"name\": \"t") + id + "\", \"type\": \"transform\"},\n" +
            curve("kx" + id, 0);
    connections += (n ? ",\n" : "") + std::string("[\"kx") + id + ".output\", \"t" + id + ".translateX\"]";
    if (second) {
      list += ",\n" + curve("ky" + id, 0.5);
      connections += ",\n[\"ky" + id + ".output\", \"t" + id + ".translateY\"]";
    }
    if (all)
      for (const char* channel :
           {"translateY", "translateZ", "rotateX", "rotateY", "rotateZ", "scaleX", "scaleY", "scaleZ"}) {
        list += ",\n" + curve(std::string("k") + channel + id, 0);
        connections += ",\n[\"k" + std::string(channel) + id + ".output\", \"t" + id + "." + channel + "\"]";
      }
  }
  return "{\"frames\": {\"start\": 1, \"end\": " + std::to_string(frames) +
         ", \"current\": 1, \"rate\": 24},\n\"nodes\": [\n" + list + "\n],\n\"connections\": [\n" + connections +
         "\n]}\n";
}

void Load(benchmark::State& state, const std::string& text) {
  std::string error;
  if (!kxmaya::LoadFixtureText(text, "/bench", &error)) state.SkipWithError(error.c_str());
}

void BuildLayer(int frames) {
  SetupMayaSceneLayer(frames);
  DtSceneBuild();
}

// FNV-1a over every node's rotation type and TRS key lists (frames and
// keys, empty links marked), so a faster build can be shown to write the
// same motions.
struct Digest {
  uint64_t hash = 1469598103934665603ull;
  void Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  }
  void Add(int32_t value) { Add(&value, sizeof value); }
  void Add(float value) { Add(&value, sizeof value); }
};

void DigestList(Digest& digest, ZQR_HANDLE* list, int width) {
  if (!zqIsValidHandle(list)) {
    digest.Add(-1);
    return;
  }
  int count = zqGetHandleDataCount(list);
  digest.Add(count);
  for (int i = 0; i < count; ++i) {
    float frame = 0, key[4] = {};
    zqGetValueFloat(list, i, ZQM_FRAME, &frame);
    if (width == 1)
      zqGetValueFloat(list, i, ZQM_KEY, key);
    else
      zqGetFloatX(list, i, ZQM_KEY, key);
    digest.Add(frame);
    digest.Add(key, sizeof(float) * static_cast<size_t>(width));
  }
}

std::string DigestMotions(MthExportZQR& exporter) {
  Digest digest;
  for (int k = 0; k < exporter.nodeCount; ++k) {
    MthNodeEntry& entry = exporter.nodes[static_cast<size_t>(k)];
    int32_t rotationType = -1;
    zqGetValueSint32(&entry.motion, 0, ZQM_ROTATIONTYPE, &rotationType);
    digest.Add(rotationType);
    for (uint32_t member : {ZQM_TRANSLATION, ZQM_ROTATION, ZQM_SCALE}) {
      ZQR_HANDLE lists[3] = {};
      zqGetHandleX(&entry.trsMotion, 0, member, lists);
      for (ZQR_HANDLE& list : lists) DigestList(digest, &list, 1);
    }
    ZQR_HANDLE quaternion{};
    zqGetHandle(&entry.trsMotion, 0, ZQM_QUATERNION, &quaternion);
    DigestList(digest, &quaternion, 4);
  }
  char text[32];
  std::snprintf(text, sizeof text, "digest %016llx", static_cast<unsigned long long>(digest.hash));
  return text;
}

// The motions of every node, from the tree to the pruned lists.
// The walks and the tree are set up outside the timing; the host's time
// changes are counted for the motions alone.
void RunMotions(benchmark::State& state, MthExportSettings settings, int* nodes, uint64_t* timeChanges,
                std::string* digest = nullptr) {
  settings.shapeCount = DtShapeGetCount();
  settings.outputModelMotion = true;
  *timeChanges = 0;
  for (auto _ : state) {
    state.PauseTiming();
    MthExportZQR exporter(settings);
    exporter.Prepare();
    zqSysInitSystem();
    exporter.BuildNodesAnimated();
    exporter.BuildScene();
    uint64_t before = kxmaya::TimeChangeCount();
    state.ResumeTiming();
    exporter.BuildNodeMotions();
    *timeChanges += kxmaya::TimeChangeCount() - before;
    *nodes = exporter.nodeCount;
    state.PauseTiming();
    if (digest) *digest = DigestMotions(exporter);
    zqSysExitSystem();
    exporter.ReleaseNodeData();
    state.ResumeTiming();
  }
}

// Samples every node's motion over the frames, with every channel driven or
// only the translation; the label is a digest of the lists written.
void SampleMotions(benchmark::State& state, bool allChannels) {
  int count = static_cast<int>(state.range(0)), frames = static_cast<int>(state.range(1));
  Load(state, CurveScene(count, 20, frames, false, allChannels));
  BuildLayer(frames);
  MthExportSettings settings;
  settings.animStartFrame = 1;
  settings.animEndFrame = static_cast<float>(frames);
  settings.modelKeyType = 0;
  int nodes = 0;
  uint64_t timeChanges = 0;
  std::string digest;
  RunMotions(state, settings, &nodes, &timeChanges, &digest);
  DtSceneFree();
  state.SetLabel(digest);
  state.counters["nodes"] = nodes;
  state.counters["timeChanges/iteration"] =
      static_cast<double>(timeChanges) / static_cast<double>(state.iterations());
}

void BM_SampledNodeMotions(benchmark::State& state) { SampleMotions(state, false); }

// Out of line, so that an instruction count can be taken of the loop alone.
[[gnu::noinline]] void EvaluateFrames(const std::vector<MPlug>& plugs, int frames) {
  for (int f = 1; f <= frames; ++f) {
    MAnimControl::setCurrentTime(MTime(f, MTime::kFilm));
    for (const MPlug& plug : plugs) benchmark::DoNotOptimize(plug.asDouble());
  }
}

// Every channel driven: no list can be left unwritten, every key goes
// through the scene library.
void BM_SampledAllChannels(benchmark::State& state) { SampleMotions(state, true); }

// The same curves read at the same frames with nothing around them.
void BM_BareCurveEvaluation(benchmark::State& state) {
  int count = static_cast<int>(state.range(0)), frames = static_cast<int>(state.range(1));
  Load(state, CurveScene(count, 20, frames, false));
  std::vector<MPlug> plugs;
  for (int n = 0; n < count; ++n) {
    MSelectionList list;
    MObject node;
    list.add(MString(std::string("t").append(std::to_string(n)).c_str()));
    list.getDependNode(0, node);
    plugs.push_back(MFnDependencyNode(node).findPlug("translateX"));
  }
  for (auto _ : state) EvaluateFrames(plugs, frames);
}

// What the sampling reads of each node at each frame (translation,
// rotation with its order, scale) over the same scene: a second reference,
// beside the bare read of the one driven plug.
[[gnu::noinline]] void ReadTransforms(const std::vector<MFnTransform>& transforms, int frames) {
  for (int f = 1; f <= frames; ++f) {
    MAnimControl::setCurrentTime(MTime(f, MTime::kFilm));
    for (const MFnTransform& fn : transforms) {
      MEulerRotation rotation;
      double scale[3];
      benchmark::DoNotOptimize(fn.translation(MSpace::kTransform));
      benchmark::DoNotOptimize(fn.getRotation(rotation, MSpace::kTransform));
      benchmark::DoNotOptimize(fn.getScale(scale));
    }
  }
}

void BM_BareTransformReads(benchmark::State& state) {
  int count = static_cast<int>(state.range(0)), frames = static_cast<int>(state.range(1));
  Load(state, CurveScene(count, 20, frames, false));
  std::vector<MFnTransform> transforms;
  for (int n = 0; n < count; ++n) {
    MSelectionList list;
    MObject node;
    list.add(MString(std::string("t").append(std::to_string(n)).c_str()));
    list.getDependNode(0, node);
    transforms.emplace_back(node);
  }
  for (auto _ : state) ReadTransforms(transforms, frames);
}

// Two long curves on one node, merged onto the union of their key times.
void BM_MergedLongCurves(benchmark::State& state) {
  int keys = static_cast<int>(state.range(0));
  Load(state, CurveScene(1, keys, keys, true));
  BuildLayer(keys);
  MthExportSettings settings;
  settings.animStartFrame = 1;
  settings.animEndFrame = static_cast<float>(keys + 1);
  settings.modelKeyType = 1;
  settings.mergeNodeKeys[0] = true;
  int nodes = 0;
  uint64_t timeChanges = 0;
  std::string digest;
  RunMotions(state, settings, &nodes, &timeChanges, &digest);
  DtSceneFree();
  state.SetLabel(digest);
}

BENCHMARK(BM_SampledNodeMotions)->Args({1000, 1000})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BareCurveEvaluation)->Args({1000, 1000})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BareTransformReads)->Args({1000, 1000})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SampledAllChannels)->Args({1000, 1000})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MergedLongCurves)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
