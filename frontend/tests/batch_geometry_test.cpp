// The batch mode on geometry that hits the runtime data's 16-bit limits and
// on names a text scene file cannot hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "frontend/zqkg.h"
#include "records/out_chunk_reader.h"
#include "support/fe_scenes.h"
#include "support/fe_support.h"
#include "support/read_scene_builder.h"
#include "zqrxml.h"

namespace {

namespace fs = std::filesystem;
using namespace readtest;

class BatchGeometry : public ::testing::Test {
 protected:
  void SetUp() override { fetest::UseProgramIn(dir_); }
  void TearDown() override { zqkg::SetProgramPath(""); }
  fetest::BatchRun Go(std::vector<std::string> args) { return fetest::Run(args, dir_.Path().string()); }
  fetest::TempDir dir_;
};

// A grid of n x n quads in one material: with no strip maximum the strip
// builder joins it into strips far longer than a 16-bit length holds.
ZQR_HANDLE Grid(int n) {
  SceneParts s = MakeScene("grid", "root");
  zqSetString(&s.scene, 0, ZQM_NAME, "big");
  ZQR_HANDLE node = AddNode(&s.root, "plane");
  ZQR_HANDLE vertices = Make(ZQM_VERTEX, (n + 1) * (n + 1));
  for (int y = 0; y <= n; ++y)
    for (int x = 0; x <= n; ++x) zqSetValueFloatX3(&vertices, y * (n + 1) + x, ZQM_POSITION, float(x), float(y), 0);
  std::vector<std::vector<int32_t>> quads;
  quads.reserve(size_t(n) * size_t(n));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const int32_t a = y * (n + 1) + x;
      quads.push_back({a, a + 1, a + n + 2, a + n + 1});
    }
  ZQR_HANDLE model = Model(&vertices, quads, {{0, 0, 1}}, -1);
  zqSetHandle(&node, 0, ZQM_ITEM, &model);
  return s.scene;
}

TEST_F(BatchGeometry, LongStripsOfAGridKeepEveryTriangle) {
  constexpr int kQuads = 190;
  fetest::WriteScene(dir_ / "t/scene.zqa", [] { return Grid(kQuads); });
  fetest::WriteOptions(dir_ / "t/scene.kxr", [](KXRConvertOptions& o) {
    o.stripMaxCount = -1;
    o.outputFileType = 1;
  });
  auto run = Go({"StandAlone", "t/scene.zqa", "-xe"});
  ASSERT_EQ(run.status, 0) << run.err;

  std::ifstream in(dir_ / "t/DirectX Generation2.0/big_grid.zko", std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  outtest::ChunkFile file;
  ASSERT_EQ(file.Parse(bytes), "");
  const outtest::Chunk* object = file.Find("KZOB");
  ASSERT_NE(object, nullptr);
  const uint32_t record = uint32_t(object->mainOffset);
  const int32_t lists = file.I32(record + 32);
  const uint32_t pointers = file.Ptr(record + 36);
  // Every strip decoded: lengths add up to the index count, and the
  // triangles (winding aside) are the grid's, each once.
  std::set<std::array<uint16_t, 3>> triangles;
  int64_t decoded = 0;
  for (int32_t l = 0; l < lists; ++l) {
    const uint32_t list = file.Ptr(pointers + 8 * uint32_t(l) + 4);
    const int32_t indexCount = file.I32(list + 4), stripCount = file.I32(list + 8);
    const uint32_t lengths = file.Ptr(list + 12), indices = file.Ptr(list + 16);
    int64_t sum = 0;
    uint32_t at = indices;
    for (int32_t s = 0; s < stripCount; ++s) {
      const uint16_t n = uint16_t(file.I16(lengths + 2 * uint32_t(s)));
      sum += n;
      for (uint16_t k = 0; k + 2 < n; ++k) {
        std::array<uint16_t, 3> t = {uint16_t(file.I16(at + 2 * k)), uint16_t(file.I16(at + 2 * k + 2)),
                                     uint16_t(file.I16(at + 2 * k + 4))};
        if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2]) continue;
        std::sort(t.begin(), t.end());
        ++decoded;
        triangles.insert(t);
      }
      at += 2 * uint32_t(n);
    }
    EXPECT_EQ(sum, indexCount) << "list " << l;
  }
  EXPECT_EQ(decoded, 2 * kQuads * kQuads);
  EXPECT_EQ(triangles.size(), size_t(2 * kQuads * kQuads));
}

// The text form has no escape for a tab: writing such a name into a .zqa
// copy says so; the XML source keeps it.
TEST_F(BatchGeometry, TextCopyReportsANameItCannotHold) {
  fs::create_directories(dir_.Path() / "t");
  zqSysInitSystem();
  SceneParts s = MakeScene("box", "root");
  AddNode(&s.root, "left\tarm");
  int32_t error = 0;
  zquXMLExportZQRFile(&s.scene, 0, (dir_ / "t/scene.xml").c_str(), 0, &error);
  zqSysExitSystem();
  ASSERT_EQ(error, 0);
  auto run = Go({"StandAlone", "t/scene.xml", "-zqr", "-d", "copy"});
  EXPECT_TRUE(fs::exists(dir_.Path() / "copy/scene.zqa")) << run.err;
  EXPECT_NE(run.err.find("ZqrToKxGui: warning: "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("left\\tarm"), std::string::npos) << run.err;
}

}  // namespace
