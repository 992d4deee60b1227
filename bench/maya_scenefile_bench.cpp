// The Maya scene-file exporter on a generated textured, skinned mesh of
// 1M triangles (a grid of quads on two joints, a file texture on its
// lambert), built in the host and exported by the plug-in's writer to .zqb;
// beside it the scene file writer alone writing the same scene (the file
// read back), as scene_files_bench's writer case writes its scene. Prints
// the median of the runs, the ratio and a digest of the written file.
//   maya_scenefile_bench [quads-x quads-y] [runs]
#include <mth_zqr_plugin.h>

#include <zqr_common.h>
#include <zqrfile.h>

#include <maya/host.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "support/bench_memory.h"
#include "support/fixture_text.h"

namespace {


using Clock = std::chrono::steady_clock;
double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// One rig, one skinned grid and one textured lambert, written as a single text. The connections
// run from the joints through the skin cluster into the mesh, and from the file texture through
// the material into the shading group; image becomes the texture's file name.
std::string SceneText(int qx, int qy, const std::string& image) {
  const auto [points, faces, uvs, weights] = kxbench::GridText(qx, qy, 0);
  // The full path names the mesh twice: with a vertex range for the skin's set, and alone for the
  // shading group, which so takes the whole shape. At 1000 x 500 quads the range ends at 1001 x
  // 501 - 1 = 501,500.
  const std::string shape = "|rig|grid|gridShape";
  return "{\"nodes\": [\n"
         "{\"name\": \"rig\", \"type\": \"transform\"},\n"
         "{\"name\": \"root\", \"type\": \"joint\", \"parents\": [\"rig\"]},\n"
         "{\"name\": \"tip\", \"type\": \"joint\", \"parents\": [\"root\"], \"attributes\": {\"translate\": [0, " +
         std::to_string(qy) + ", 0]}},\n"
         "{\"name\": \"grid\", \"type\": \"transform\", \"parents\": [\"rig\"]},\n"
         "{\"name\": \"gridShape\", \"type\": \"mesh\", \"parents\": [\"grid\"], \"mesh\": {\"points\": [" + points +
         "], \"faces\": [" + faces + "], \"uvSets\": [{\"name\": \"map1\", \"uvs\": [" + uvs + "], \"ids\": [" + faces +
         "]}]}},\n"
         "{\"name\": \"skin\", \"type\": \"skinCluster\", \"weights\": [" + weights + "]},\n"
         "{\"name\": \"skinSet\", \"type\": \"objectSet\", \"members\": [\"" + shape + ".vtx[0:" +
         std::to_string((qx + 1) * (qy + 1) - 1) + "]\"]},\n"
         "{\"name\": \"paint\", \"type\": \"file\", \"attributes\": {\"outColor\": {\"type\": \"float3\"}, "
         "\"fileTextureName\": \"" + image + "\"}},\n"
         "{\"name\": \"mat\", \"type\": \"lambert\", \"attributes\": {\"outColor\": {\"type\": \"float3\"}}},\n"
         "{\"name\": \"matSG\", \"type\": \"shadingEngine\", \"attributes\": {\"surfaceShader\": {\"type\": \"float3\"}}, "
         "\"members\": [\"" + shape + "\"]}\n"
         "],\n\"connections\": [\n"
         "[\"root.worldMatrix[0]\", \"skin.matrix[0]\"], [\"tip.worldMatrix[0]\", \"skin.matrix[1]\"],\n"
         "[\"skin.outputGeometry[0]\", \"gridShape.inMesh\"], [\"skin.message\", \"skinSet.usedBy[0]\"],\n"
         "[\"gridShape.instObjGroups[0].objectGroups[0]\", \"skinSet.dagSetMembers[0]\"],\n"
         "[\"root.scale\", \"tip.inverseScale\"], [\"paint.outColor\", \"mat.color\"], [\"mat.outColor\", \"matSG.surfaceShader\"]\n"
         "]}\n";
}

// FNV-1a of a file's bytes.
uint64_t Digest(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  uint64_t hash = 1469598103934665603ull;
  // c is unsigned so that bytes from 0x80 up are not sign-extended into the upper bits of the
  // hash.
  for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

// Takes a copy, so the caller's order is kept. The list must not be empty. An even count gives the
// upper of the two middle values: of four, the third smallest.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  // 1000 x 500 quads: one million triangles.
  int qx = 1000, qy = 500, runs = 3;
  if (argc >= 3) {
    qx = std::atoi(argv[1]);
    qy = std::atoi(argv[2]);
  }
  if (argc >= 4) runs = std::atoi(argv[3]);
  // atoi turns text that is no number into 0, which ends up here too.
  if (qx <= 0 || qy <= 0 || runs <= 0) {
    std::fprintf(stderr, "usage: maya_scenefile_bench [quads-x quads-y] [runs]\n");
    return 2;
  }
  // One folder name, so that the picture path and with it the digest stay
  // the same from run to run.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "maya_scenefile_bench";
  // The name is fixed, so files of an earlier run may still be there; they go before anything new
  // is written.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  // A 2 x 2 TGA for the texture's picture.
  {
    const unsigned char header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0};
    // The enclosing block closes the stream, so the picture is written out before the scene that
    // names it is loaded.
    std::ofstream image(folder / "paint.tga", std::ios::binary);
    image.write(reinterpret_cast<const char*>(header), sizeof header);
    // 12 bytes are 2 x 2 pixels of 3 bytes; the values run from 0 to 220 and so fit one byte.
    for (int i = 0; i < 12; ++i) image.put(static_cast<char>(i * 20));
  }

  auto loadStart = Clock::now();
  std::string text = SceneText(qx, qy, (folder / "paint.tga").string());
  std::string error;
  if (!kxmaya::LoadFixtureText(text, "/bench", &error)) {
    std::fprintf(stderr, "fixture: %s\n", error.c_str());
    return 1;
  }
  text.clear();
  const double load = Since(loadStart);
  kxmaya::SetOutputSink([](const std::string& line) {
    if (line.find("Error") != std::string::npos) std::fprintf(stderr, "%s\n", line.c_str());
  });

  // Two names, because the rewrite must leave the exported file alone: it is the one whose size
  // and digest are printed.
  const std::filesystem::path exported = folder / "grid.zqb", rewritten = folder / "again.zqb";
  std::vector<double> exports, writes;
  bool ok = true;
  // Stops after the first failed run. The steps below fold their outcome into ok, and the && skips
  // the later file calls once one has failed.
  for (int r = 0; r < runs && ok; ++r) {
    mthzqr::mayaToZQR translator;
    MFileObject file;
    file.setRawFullName(MString(exported.c_str()));
    auto start = Clock::now();
    MStatus status = translator.writer(file, MString("FileType=1;OutputNode=1;OutputModel=1;OutputEnvelope=1"),
                                       MPxFileTranslator::kExportAccessMode);
    exports.push_back(Since(start));
    ok = status == MStatus::kSuccess;

    // The writer alone on the same scene.
    zqSysInitSystem();
    ZQR_HANDLE scene{};
    uint32_t attribute = 0;
    int32_t detail = 0;
    // Reads this run's export back untimed: the start is taken again only afterwards, so writes
    // holds the writer alone.
    ok = ok && zquImportZQRFile(&scene, exported.c_str(), &attribute, &detail) == 0;
    start = Clock::now();
    ok = ok && zquExportZQRFile(&scene, 0, 0x80000000u, rewritten.c_str(), &detail) == 0;
    writes.push_back(Since(start));
    // Reached after a failed step too, since ok is tested only at the loop head, so each init has
    // its exit.
    zqSysExitSystem();
  }
  if (!ok) {
    std::fprintf(stderr, "maya_scenefile_bench: the export or the rewrite failed\n");
    std::filesystem::remove_all(folder);
    return 1;
  }
  const double exportTime = Median(exports), writeTime = Median(writes);
  // 2LL widens the product before it can overflow an int.
  std::printf("maya_scenefile_bench: %d x %d quads (%lld triangles), skinned on 2 joints, one file texture\n", qx, qy,
              2LL * qx * qy);
  std::printf("  %-30s %9.3f s\n", "host scene loading", load);
  std::printf("  %-30s %9.3f s (median of %d)\n", "export to .zqb", exportTime, runs);
  std::printf("  %-30s %9.3f s (median of %d)\n", "writer alone, same scene", writeTime, runs);
  // Size and digest come from the last run's file, as each run writes to the same path, and must
  // be read before the folder is removed.
  std::printf("  export / writer %.2f (aim: within 2), file %.1f MB, digest %016llx, peak resident size %.1f MB\n",
              exportTime / writeTime, static_cast<double>(std::filesystem::file_size(exported)) / 1e6,
              static_cast<unsigned long long>(Digest(exported)), kxbench::PeakMegabytes());
  std::filesystem::remove_all(folder);
  return 0;
}
