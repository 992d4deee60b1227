// Pictures of a scene object found by file name, over a generation-2 scene.
#include <mth_shading.h>

#include <gtest/gtest.h>

#include <string>

namespace {

class FindPictureTest : public ::testing::Test {
 protected:
  void SetUp() override { zqSysInitSystem(); }
  void TearDown() override { zqSysExitSystem(); }
};

TEST_F(FindPictureTest, FirstPictureOfTheNameAtAnyLength) {
  ZQR_HANDLE object{};
  ASSERT_EQ(zqCreateHandle(&object, 1, ZQM_OBJECT), ZQR_SUCCESS);
  EXPECT_EQ(mthFindPicture(&object, "wood.tga"), -1);

  const std::string longName = "textures/" + std::string(600, 'w') + ".tga";
  ZQR_HANDLE pictures{};
  ASSERT_EQ(zqCreateHandle(&pictures, 3, ZQM_PICTURE), ZQR_SUCCESS);
  ASSERT_EQ(zqSetString(&pictures, 0, ZQM_FILENAME, "wood.tga"), ZQR_SUCCESS);
  ASSERT_EQ(zqSetString(&pictures, 1, ZQM_FILENAME, longName.c_str()), ZQR_SUCCESS);
  ASSERT_EQ(zqSetString(&pictures, 2, ZQM_FILENAME, "wood.tga"), ZQR_SUCCESS);
  ASSERT_EQ(zqSetHandle(&object, 0, ZQM_PICTURE, &pictures), ZQR_SUCCESS);
  EXPECT_EQ(mthFindPicture(&object, "wood.tga"), 0);
  EXPECT_EQ(mthFindPicture(&object, longName.c_str()), 1);
  // The same up to 511 bytes is not the same name.
  EXPECT_EQ(mthFindPicture(&object, longName.substr(0, 511).c_str()), -1);
  EXPECT_EQ(mthFindPicture(&object, "Wood.tga"), -1);
  EXPECT_EQ(mthFindPicture(nullptr, "wood.tga"), -1);
}

}  // namespace
