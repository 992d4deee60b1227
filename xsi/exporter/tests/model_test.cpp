// Meshes through xsihost and the plug-in: polygons and poly-vertices,
// material clusters, colour sets, envelope weights, warnings, and the
// deformers the export switches and puts back.
#include "mesh_support.h"

namespace {

using namespace xsiexp_test;

TEST_F(MeshRun, Probe) {
  std::string path = ExportFile(XSI_SHARED_FIXTURES "/cube.json", [](ZQRExportOptions& o) { o.outputFileType = 0; });
  std::cerr << ReadText(path).substr(0, 6000);
}

}  // namespace
