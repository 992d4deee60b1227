// The option-resource build the front end links and exports: its own chunk
// types, version and defaults, as its files and its plug-ins see them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frontend/zqkg.h"
#include "support/fe_support.h"

namespace {

using fetest::TempDir;

std::string FieldText(const KXRField& field, const void* record) {
  char* data = nullptr;
  size_t size = 0;
  FILE* mem = open_memstream(&data, &size);
  kxrPrintField(mem, &field, record);
  std::fclose(mem);
  std::string text(data, size);
  std::free(data);
  return text;
}

// A plug-in initialises its lists with the exported init functions; they must
// give the entries the front end's own rows give.
TEST(OptionBuild, ExportedInitFunctionsGiveTheRowDefaults) {
  KxrOptions* (*const inits[zqkg::kTargetCount])(KxrOptions*) = {
      kxrInitPS2ConvertOptions, kxrInitGCConvertOptions,   kxrInitXboxConvertOptions,
      kxrInitQVConvertOptions,  kxrInitPSPConvertOptions,  kxrInitX360ConvertOptions,
      kxrInitDXG20ConvertOptions, kxrInitPS3ConvertOptions, kxrInitGLES11ConvertOptions};
  for (int row = 0; row < zqkg::kTargetCount; ++row) {
    const KXRChunkType* rowType = zqkg::GetTargetChunkType(row);
    KxrOptions list;
    inits[row](&list);
    const KXRChunkType* type = list.getType();
    SCOPED_TRACE(type->name);
    ASSERT_STREQ(type->name, rowType->name);
    ASSERT_EQ(type->recordSize, sizeof(KXRConvertOptions));
    KXRConvertOptions exported, own;
    std::memset(&exported, 0x5A, sizeof exported);
    std::memset(&own, 0xA5, sizeof own);
    type->setDefaults(&exported);
    rowType->setDefaults(&own);
    for (int32_t i = 0; i < type->fieldCount; ++i)
      EXPECT_EQ(FieldText(type->fields[i], &exported), FieldText(type->fields[i], &own));
  }
}

// An entry copied from another target takes the fields of the target's part
// and keeps every other one: PSP's part has no strip sort order, Xbox's has.
TEST(OptionBuild, CopiedEntryTakesOnlyTheFieldsOfTheTargetPart) {
  enum { kPS2 = 0, kXbox = 2, kPSP = 4 };
  const struct {
    int row;
    int32_t sort;
  } cases[] = {{kPSP, 1}, {kXbox, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(zqkg::GetTargetChunkType(c.row)->name);
    KXRConvertOptions o;
    zqkg::GetTargetChunkType(kPS2)->setDefaults(&o);
    ASSERT_EQ(o.stripSortType, 1);  // UP
    o.globalScale = 2.5f;
    zqkg::SetTargetDefaults(c.row, &o);
    EXPECT_EQ(o.stripSortType, c.sort);
    EXPECT_EQ(o.stripMaxCount, -1);
    EXPECT_EQ(o.stripNumCost, 8);
    EXPECT_EQ(o.globalScale, 2.5f);
  }
}

class OptionFiles : public ::testing::Test {
 protected:
  void SetUp() override { zqkg::InitTargetOptionLists(); }
  void TearDown() override { zqkg::FreeTargetOptionLists(); }
  TempDir dir_;
};

TEST_F(OptionFiles, WrittenResourceCarriesTheFrontEndTypes) {
  const std::string path = dir_ / "r.kxr";
  zqkg::LoadOptionResource(path.c_str());
  ASSERT_EQ(zqkg::WriteOptionResource(path.c_str()), 1);
  const std::string text = fetest::ReadText(path);
  EXPECT_EQ(text.rfind("/* KXR Version 0.87.00 KXResource  Build: ", 0), 0u) << text.substr(0, 80);
  for (int row = 0; row < zqkg::kTargetCount; ++row) {
    const std::string chunk = std::string("Chunk \"") + zqkg::GetTargetChunkType(row)->name + "\" Entry=1";
    EXPECT_NE(text.find(chunk), std::string::npos) << chunk;
  }
  // Fields of this build only: the Pelta switch, none of the later ones.
  EXPECT_NE(text.find("\nxsiForPeltaExport "), std::string::npos);
  for (const char* later : {"outputFileCompress", "instanceToMesh", "xsiResetPointAt", "interleaveVertices"})
    EXPECT_EQ(text.find(later), std::string::npos) << later;
  EXPECT_EQ(text.find("GLES20"), std::string::npos);
}

TEST_F(OptionFiles, GLES11TextureEntryIsWritable) {
  const std::string path = dir_ / "t.kxr";
  KxrOptions list;
  kxrInitGLES11TexConvertOptions(&list);
  ASSERT_EQ(kxrAddEntryKxrOptions(&list, "tex"), 1);
  EXPECT_EQ(static_cast<KXRTexConvertOptions*>(list.entries[0].data)->pixelFormat, 4);  // OGL_RGBA8888
  EXPECT_EQ(kxrWriteFileOptions(path.c_str(), &list), KXR_FILE_DONE);
  kxrFreeKxrOptions(&list);
  const std::string text = fetest::ReadText(path);
  EXPECT_NE(text.find("Chunk \"GLES11TexConvertOptions\" Entry=1 Current=0\n"), std::string::npos) << text;
  EXPECT_NE(text.find("! 0 \"tex\"\n"), std::string::npos) << text;
  EXPECT_NE(text.find("OGL_RGBA8888"), std::string::npos) << text;
}

}  // namespace
