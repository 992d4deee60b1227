// The Maya road of a generated skinned scene to DirectX Generation 2.0
// files: grids of quads (1M triangles by default, as convert_bench builds
// them) on two joints each, the faces spread over 200 materials, exported
// by the plug-in's writer through the scene export and the converter.
// Prints the time of loading the host scene, of the export up to the
// hand-off and of the conversion, beside convert_bench's phases. --digest
// prints a hash of the scene at the hand-off and of the written files
// instead: equal before and after a change that must not alter results.
//   maya_mesh_bench [--digest] [meshes quads-x quads-y] [materials]
#include <mth_export.h>
#include <mth_plugin.h>
#include <mth_shell.h>
#include <zqc.h>

#include <maya/host.h>
#include <maya/plugin.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "support/bench_memory.h"
#include "support/fixture_text.h"
#include "support/scene_digest.h"

namespace {

using kxbench::Append;

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// The hand-off callback has no parameter for a context, so the timings pass through these globals:
// main sets g_start just before the writer runs, TimedHandOff fills in both durations, main prints
// them.
Clock::time_point g_start;
double g_toHandOff = 0, g_conversion = 0;
int messages = 0;
// Stays -1 if the writer never reaches the hand-off, which makes main exit with 1.
int g_result = -1;
bool g_digest = false;

// Runs inside the translator's writer, at the point where the built scene is passed on. It does
// the conversion itself, so export and conversion can be timed apart within one call.
int TimedHandOff(ZQR_HANDLE scene, const KXRConvertOptions* options) {
  // The clock is read before anything else: hashing the scene below must not count as export time.
  // It still falls into the writer total.
  g_toHandOff = Since(g_start);
  if (g_digest) {
    kxbench::SceneDigest digest;
    digest.Add(scene);
    std::printf("scene at the hand-off %s\n", digest.Text().c_str());
  }
  auto convert = Clock::now();
  g_result = zqcConvertScene(scene, options);
  g_conversion = Since(convert);
  return g_result;
}

// Writes the whole scene as one text for LoadFixtureText. Every mesh gets its own rig, joints and
// skin cluster; the materials are shared and come last, once all their face members are known.
std::string SceneText(int meshes, int qx, int qy, int materials) {
  std::string nodes, connections;
  auto add = [&](const std::string& entry) { Append(&nodes, entry, ",\n"); };
  auto connect = [&](const std::string& from, const std::string& to) {
    Append(&connections, "[\"" + from + "\", \"" + to + "\"]", ",\n");
  };
  const int facesPerMesh = qx * qy;
  std::vector<std::string> members(static_cast<size_t>(materials));
  for (int m = 0; m < meshes; ++m) {
    std::string id = std::to_string(m);
    // The mesh and its joints in one hierarchy: one Object.
    add("{\"name\": \"rig" + id + "\", \"type\": \"transform\"}");
    add("{\"name\": \"root" + id + "\", \"type\": \"joint\", \"parents\": [\"rig" + id + "\"]}");
    add("{\"name\": \"tip" + id + "\", \"type\": \"joint\", \"parents\": [\"root" + id +
        "\"], \"attributes\": {\"translate\": [0, " + std::to_string(qy) + ", 0]}}");
    const auto [points, faces, uvs, weights] = kxbench::GridText(qx, qy, double(m));
    add("{\"name\": \"grid" + id + "\", \"type\": \"transform\", \"parents\": [\"rig" + id + "\"]}");
    // The face index text serves twice, as the faces and as the UV ids, so each face corner uses
    // the UV with the same index as its point.
    add("{\"name\": \"gridShape" + id + "\", \"type\": \"mesh\", \"parents\": [\"grid" + id + "\"], \"mesh\": {\"points\": [" +
        points + "], \"faces\": [" + faces + "], \"uvSets\": [{\"name\": \"map1\", \"uvs\": [" + uvs + "], \"ids\": [" +
        faces + "]}]}}");
    add("{\"name\": \"skin" + id + "\", \"type\": \"skinCluster\", \"weights\": [" + weights + "]}");
    // The set spans every vertex of the grid. The range is inclusive, hence the -1: 250 x 125
    // quads have 251 x 126 = 31,626 points, so it ends at 31625.
    add("{\"name\": \"skin" + id + "Set\", \"type\": \"objectSet\", \"members\": [\"|rig" + id + "|grid" + id + "|gridShape" + id +
        ".vtx[0:" + std::to_string((qx + 1) * (qy + 1) - 1) + "]\"]}");
    connect("root" + id + ".worldMatrix[0]", "skin" + id + ".matrix[0]");
    connect("tip" + id + ".worldMatrix[0]", "skin" + id + ".matrix[1]");
    connect("skin" + id + ".outputGeometry[0]", "gridShape" + id + ".inMesh");
    connect("skin" + id + ".message", "skin" + id + "Set.usedBy[0]");
    connect("gridShape" + id + ".instObjGroups[0].objectGroups[0]", "skin" + id + "Set.dagSetMembers[0]");
    connect("root" + id + ".scale", "tip" + id + ".inverseScale");
    // Consecutive runs of faces per material.
    int run = std::max(1, facesPerMesh / materials);
    // The last material also takes the remainder of the division. With 31,250 faces and 200
    // materials a run is 156 faces; material 199 starts at 31,044 and ends at 31,249, so it gets
    // 206.
    for (int k = 0; k < materials; ++k) {
      int first = k * run, last = k == materials - 1 ? facesPerMesh - 1 : first + run - 1;
      // With fewer faces than materials a run is one face and the later materials get none: 2
      // faces and 5 materials stop at k = 2, and materials 2 to 4 end up with an empty member
      // list.
      if (first >= facesPerMesh) break;
      Append(&members[static_cast<size_t>(k)], "\"|rig" + id + "|grid" + id + "|gridShape" + id + ".f[" + std::to_string(first) + ":" +
                                                   std::to_string(last) + "]\"");
    }
  }
  for (int k = 0; k < materials; ++k) {
    std::string id = std::to_string(k);
    add("{\"name\": \"mat" + id + "\", \"type\": \"lambert\", \"attributes\": {\"outColor\": {\"type\": \"float3\"}}}");
    add("{\"name\": \"mat" + id + "SG\", \"type\": \"shadingEngine\", \"attributes\": {\"surfaceShader\": {\"type\": \"float3\"}}, "
        "\"members\": [" + members[static_cast<size_t>(k)] + "]}");
    connect("mat" + id + ".outColor", "mat" + id + "SG.surfaceShader");
  }
  return "{\"nodes\": [\n" + nodes + "\n],\n\"connections\": [\n" + connections + "\n]}\n";
}

}  // namespace

// One hash over the names and contents of the written files; the log is
// left out, it holds the clock times.
std::string FilesDigest(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().extension() != ".log") files.push_back(entry.path());
  // Directory iteration has no defined order; without the sort, equal folders could hash
  // differently.
  std::sort(files.begin(), files.end());
  kxbench::SceneDigest digest;
  for (const auto& file : files) {
    // Relative to the folder, whose own name holds the process id and would change the hash from
    // run to run.
    const std::string name = std::filesystem::relative(file, folder).string();
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The extra byte is the terminating zero. It separates the name from the content, so that
    // moving a character from one to the other changes the hashed bytes.
    digest.AddBytes(name.c_str(), name.size() + 1);
    digest.AddBytes(bytes.data(), bytes.size());
    kxbench::SceneDigest one;
    one.AddBytes(bytes.data(), bytes.size());
    std::printf("  %016llx %s\n", static_cast<unsigned long long>(one.Hash()), name.c_str());
  }
  char text[32];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest.Hash()));
  return std::to_string(files.size()) + " files " + text;
}

int main(int argc, char** argv) {
  int meshes = 16, qx = 250, qy = 125, materials = 200;
  // Only recognised as the first argument. It is then shifted away, so the positions below hold
  // with and without it.
  if (argc >= 2 && std::strcmp(argv[1], "--digest") == 0) {
    g_digest = true;
    --argc;
    ++argv;
  }
  if (argc >= 4) {
    meshes = std::atoi(argv[1]);
    qx = std::atoi(argv[2]);
    qy = std::atoi(argv[3]);
  }
  if (argc >= 5) materials = std::atoi(argv[4]);
  // atoi gives 0 for text that is no number, so this catches such input as well as zero and
  // negative sizes.
  if (meshes <= 0 || qx <= 0 || qy <= 0 || materials <= 0) {
    std::fprintf(stderr, "usage: maya_mesh_bench [meshes quads-x quads-y] [materials]\n");
    return 2;
  }
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("maya_mesh_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);

  auto loadStart = Clock::now();
  std::string text = SceneText(meshes, qx, qy, materials);
  std::string error;
  if (!kxmaya::LoadFixtureText(text, "/bench", &error)) {
    std::fprintf(stderr, "fixture: %s\n", error.c_str());
    return 1;
  }
  const double load = Since(loadStart);

  mthSetProduct(MthProduct{"VAZA2010 VUVudozivi zuv ArozazI V2.0", "DIRI2010 KX Exporter for DirectX G2.0", "KX Tools",
                           "Dec 18 2026 12:00:00"});
  // The writer gets neither function as an argument, so both have to be registered before it is
  // called.
  mthSetSceneExport(mthExportScene);
  mthSetSceneHandOff(TimedHandOff);
  // Messages are counted, the first few shown.
  kxmaya::SetOutputSink([](const std::string& text) {
    // The search is by substring, so the wording here has to match that of the messages.
    bool problem = text.find("KX Convert Error") != std::string::npos || text.find("KX Convert Warnning") != std::string::npos;
    if (problem && ++messages <= 3) std::fprintf(stderr, "%s\n", text.c_str());
  });
  mayaToZQR translator;
  MFileObject file;
  file.setRawFullName(MString((folder / "out.zko").c_str()));
  g_start = Clock::now();
  translator.writer(file, MString("outputFileType=1;outputModel=1"), MPxFileTranslator::kExportAccessMode);
  const double total = Since(g_start);

  std::printf("maya_mesh_bench: %d meshes of %d x %d quads (%lld triangles), 2 joints each, %d materials\n", meshes, qx,
              qy, 2LL * meshes * qx * qy, materials);
  std::printf("  %-22s %9.3f s\n", "host scene loading", load);
  std::printf("  %-22s %9.3f s\n", "export to the hand-off", g_toHandOff);
  std::printf("  %-22s %9.3f s\n", "conversion", g_conversion);
  std::printf("  %-22s %9.3f s\n", "writer total", total);
  std::printf("  result %d, %d converter errors and warnings, peak resident size %.1f MB\n", g_result, messages,
              kxbench::PeakMegabytes());
  // The files have to be hashed before the folder goes. FilesDigest runs before this printf
  // prints, so its line for each file comes first.
  if (g_digest) std::printf("written files %s\n", FilesDigest(folder).c_str());
  std::filesystem::remove_all(folder);
  return g_result == 0 ? 0 : 1;
}
