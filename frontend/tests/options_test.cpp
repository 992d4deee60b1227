#include <gtest/gtest.h>

#include <cstring>

#include "frontend/zqkg.h"
#include "support/fe_support.h"

namespace {

using fetest::TempDir;

enum Row { kPS2, kGC, kXbox, kBoard, kPSP, kX360, kDXG20, kPS3, kGLES11 };

KXRConvertOptions NewEntry(int row) {
  KXRConvertOptions o;
  std::memset(&o, 0xAB, sizeof o);
  zqkg::GetTargetChunkType(row)->setDefaults(&o);
  return o;
}

TEST(TargetDefaults, NewEntriesOfEachTarget) {
  KXRConvertOptions ps2 = NewEntry(kPS2);
  EXPECT_EQ(ps2.stripMaxCount, 26);
  EXPECT_EQ(ps2.maxMatrixInMeshset, 28);
  EXPECT_EQ(ps2.vtxMaxBoneCount, 4);
  EXPECT_EQ(ps2.uniteVertexList, 2);
  EXPECT_EQ(ps2.alphaCompRefP, 64);
  EXPECT_EQ(ps2.fovy, 45.0f);
  EXPECT_EQ(ps2.screenWidth, 640);
  EXPECT_EQ(ps2.screenHeight, 448);
  EXPECT_EQ(ps2.aspectRatio, 640.0f / 448.0f);
  EXPECT_EQ(ps2.mipmapLODBias, -0.55f);
  EXPECT_EQ(ps2.morphVtxPosFormat, 1);

  KXRConvertOptions ps3 = NewEntry(kPS3);
  EXPECT_EQ(ps3.newStrip, 0);
  EXPECT_EQ(ps3.useNvTriStirp, 1);
  EXPECT_EQ(ps3.nvVertexCacheSize, 48);
  EXPECT_EQ(ps3.specMapPixelFormat, 32);
  EXPECT_EQ(ps3.opacMapPixelFormat, 8);

  const struct {
    int row, primitive, maxMatrix, bones;
  } rows[] = {{kPS2, 1, 28, 4},  {kGC, 0, -1, -1},   {kXbox, 1, 4, 4}, {kBoard, 1, 16, 4}, {kPSP, 1, 4, 4},
              {kX360, 1, 16, 4}, {kDXG20, 1, 16, 4}, {kPS3, 1, 16, 4}, {kGLES11, 1, 9, 3}};
  for (const auto& r : rows) {
    KXRConvertOptions o = NewEntry(r.row);
    EXPECT_EQ(o.commonPrimitiveType, r.primitive) << r.row;
    EXPECT_EQ(o.maxMatrixInMeshset, r.maxMatrix) << r.row;
    EXPECT_EQ(o.vtxMaxBoneCount, r.bones) << r.row;
    EXPECT_EQ(o.newStrip, r.row == kPS3 ? 0 : 1) << r.row;
    EXPECT_STREQ(o.outputDirName, ".") << r.row;
    EXPECT_EQ(o.outputLogFile, 1) << r.row;
  }
}

// A copy from another target keeps the common values but takes this
// target's own part.
TEST(TargetDefaults, CopiedEntryTakesTheTargetPartOnly) {
  KXRConvertOptions o = NewEntry(kPS2);
  o.globalScale = 2.5f;
  zqkg::SetTargetDefaults(kXbox, &o);
  EXPECT_EQ(o.stripMaxCount, -1);
  EXPECT_EQ(o.vtxMaxBoneCount, 4);
  EXPECT_EQ(o.maxMatrixInMeshset, 4);
  EXPECT_EQ(o.ddsFormat_T, 34);
  EXPECT_EQ(o.globalScale, 2.5f);
  EXPECT_EQ(o.uniteVertexList, 2);  // not part of the Xbox part: kept
}

class EntryLists : public ::testing::Test {
 protected:
  void SetUp() override { zqkg::InitTargetOptionLists(); }
  void TearDown() override { zqkg::FreeTargetOptionLists(); }
  static std::vector<std::string> Names(int row) {
    std::vector<std::string> names;
    KxrOptions* list = zqkg::GetTargetList(row);
    for (int i = 0; i < list->count; ++i) names.push_back(list->entries[i].name);
    return names;
  }
  TempDir dir_;
};

TEST_F(EntryLists, NoResourceGivesEveryTargetOneDefaultEntry) {
  zqkg::LoadOptionResource((dir_ / "none.kxr").c_str());
  for (int row = 0; row < zqkg::kTargetCount; ++row) EXPECT_EQ(Names(row), std::vector<std::string>{"default"});
  EXPECT_EQ(zqkg::GetCurrentTargetRow(), 0);
  ASSERT_NE(zqkg::GetCurrentOptions(), nullptr);
  EXPECT_EQ(zqkg::GetCurrentOptions()->stripMaxCount, 26);
}

TEST_F(EntryLists, EntriesOfEveryNameReachEveryTarget) {
  KxrOptions ps2{}, psp{};
  kxrInitKxrOptions(&ps2, zqkg::GetTargetRow(kPS2).getType);
  kxrInitKxrOptions(&psp, zqkg::GetTargetRow(kPSP).getType);
  kxrAddEntryKxrOptions(&ps2, "a");
  static_cast<KXRConvertOptions*>(ps2.entries[0].data)->globalScale = 3.0f;
  kxrAddEntryKxrOptions(&ps2, "b");
  kxrAddEntryKxrOptions(&psp, "b");
  const std::string path = dir_ / "r.kxr";
  ASSERT_NE(kxrWriteFileOptions(path.c_str(), &ps2), KXR_FILE_FAIL);
  ASSERT_NE(kxrWriteFileOptions(path.c_str(), &psp), KXR_FILE_FAIL);
  kxrFreeKxrOptions(&ps2);
  kxrFreeKxrOptions(&psp);

  zqkg::LoadOptionResource(path.c_str());
  for (int row = 0; row < zqkg::kTargetCount; ++row) {
    std::vector<std::string> names = Names(row);
    EXPECT_NE(std::find(names.begin(), names.end(), "a"), names.end()) << row;
    EXPECT_NE(std::find(names.begin(), names.end(), "b"), names.end()) << row;
    EXPECT_EQ(std::find(names.begin(), names.end(), "default"), names.end()) << row;
  }
  KXRConvertOptions* pspA = zqkg::FindEntryByName(zqkg::GetTargetList(kPSP), "a");
  ASSERT_NE(pspA, nullptr);
  EXPECT_EQ(pspA->globalScale, 3.0f);          // PS2's value
  EXPECT_EQ(pspA->stripMaxCount, -1);           // PSP's own part
  EXPECT_EQ(pspA->maxMatrixInMeshset, 4);
}

TEST_F(EntryLists, DeletingTheLastEntryLeavesANewEntryEverywhere) {
  zqkg::LoadOptionResource("default");
  zqkg::DeleteEntryByName("default");
  for (int row = 0; row < zqkg::kTargetCount; ++row) EXPECT_EQ(Names(row), std::vector<std::string>{"New Entry"});
  zqkg::SelectOrAddEntry("New Entry");
  zqkg::SelectOrAddEntry("New Entry");
  EXPECT_EQ(Names(kGLES11), std::vector<std::string>{"New Entry"});
  zqkg::SelectEntryByName("second");
  EXPECT_EQ(Names(kPS3), (std::vector<std::string>{"New Entry", "second"}));
  zqkg::SelectPreviousEntry();
  EXPECT_EQ(zqkg::GetCurrentTargetList()->current, 0);
}

// Chunks of other builds' types are kept when the front end rewrites a file.
TEST_F(EntryLists, RewriteKeepsChunksOfUnknownTypes) {
  const std::string path = dir_ / "r.kxr";
  fetest::WriteText(path,
                    "/* KXR */\n\nChunk \"FutureConvertOptions\" Entry=1 Current=0\n\n! 0 \"keep\"\n"
                    "\tsomeField  42\n\n");
  zqkg::LoadOptionResource(path.c_str());
  ASSERT_EQ(zqkg::WriteOptionResource(path.c_str()), 1);
  std::string text = fetest::ReadText(path);
  EXPECT_NE(text.find("FutureConvertOptions"), std::string::npos) << text;
  EXPECT_NE(text.find("someField"), std::string::npos) << text;
  EXPECT_NE(text.find("DirectXG20ConvertOptions"), std::string::npos);
}

}  // namespace
