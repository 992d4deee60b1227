// The batch mode on a real model from the test models, as the importer of
// those models builds it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "assimp_scene.h"
#include "frontend/zqkg.h"
#include "kxr.h"
#include "support/batch_fixture.h"
#include "support/fe_support.h"

namespace {

namespace fs = std::filesystem;

constexpr int kGcRow = 1;
constexpr int32_t kGcPosAuto = 10;

class BatchRealModel : public fetest::BatchTest {};

// The house's thin window and door parts lie on a line once positions are on
// the grid of the format that holds the whole house.
TEST_F(BatchRealModel, GameCubeAutoPositionsNameTheHouseTrianglesTheyFlatten) {
  const std::string model = "/usr/share/assimp/models/IFC/AC14-FZK-Haus.ifc";
  if (!fs::exists(model)) GTEST_SKIP() << "the test models (assimp-testmodels) are not installed";
  std::string why;
  zqSysInitSystem();
  const bool written = kxtest::WriteAssimpZqb(model, (dir_.Path() / "house.zqb").string(), &why);
  zqSysExitSystem();
  ASSERT_TRUE(written) << why;
  KxrOptions list{};
  kxrInitKxrOptions(&list, zqkg::GetTargetRow(kGcRow).getType);
  kxrAddEntryKxrOptions(&list, "default");
  auto* options = static_cast<KXRConvertOptions*>(list.entries[0].data);
  options->vtxPosFormat = kGcPosAuto;
  options->outputFileType = 1;  // binary only
  ASSERT_NE(kxrWriteFileOptions((dir_.Path() / "house.kxr").c_str(), &list), KXR_FILE_FAIL);
  kxrFreeKxrOptions(&list);

  auto run = Go({"StandAlone", "house.zqb", "-gc"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("ZqrToKxGui: warning: Position format FIXED16_10 of object \"AC14_FZK_Haus_AC14_FZK_Haus\" "
                         "flattens 3450 of 35906 triangles to zero area; every FIXED16 format that holds the object "
                         "flattens some.\n"),
            std::string::npos)
      << run.err;
}

}  // namespace
