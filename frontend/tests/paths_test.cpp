#include <gtest/gtest.h>

#include "frontend/zqkg.h"
#include "support/fe_support.h"

namespace {

using fetest::TempDir;
using fetest::WriteText;

TEST(FileKind, ByExtensionIgnoringCaseAndFoldersFirst) {
  TempDir dir;
  std::filesystem::create_directories(dir.Path() / "look.zqa");
  const struct {
    std::string path;
    zqkg::FileKind kind;
  } cases[] = {
      {"a/scene.zqa", zqkg::kKindScene},        {"SCENE.ZQB", zqkg::kKindScene},
      {"x.Kxr", zqkg::kKindOptionResource},     {"m.tvo", zqkg::kKindMotionBase},
      {"s.XML", zqkg::kKindXmlScene},           {"f.fbx", zqkg::kKindFbx},
      {"a.vaf", zqkg::kKindAnimation},          {"a.txt", zqkg::kKindOther},
      {"noext", zqkg::kKindNoExtension},        {dir / "look.zqa", zqkg::kKindFolder},
  };
  for (const auto& c : cases) EXPECT_EQ(zqkg::GetFileKind(c.path), c.kind) << c.path;
}

TEST(PathParts, WindowsAndLinuxSeparators) {
  EXPECT_EQ(zqkg::GetFileNamePart("C:\\dir\\scene.zqa"), "scene.zqa");
  EXPECT_EQ(zqkg::GetFileNamePart("/dir/scene.zqa"), "scene.zqa");
  EXPECT_EQ(zqkg::GetFileNamePart("/dir/"), "/dir/");
  EXPECT_EQ(zqkg::ReplaceExtensionPart("/d.x/scene.zqa", ".kxr"), "/d.x/scene.kxr");
  EXPECT_EQ(zqkg::ReplaceExtensionPart("/d.x/scene", ".kxr"), "/d.x/scene.kxr");
  EXPECT_EQ(zqkg::GetExtensionPart("/d/a.b.zqa"), ".zqa");
  EXPECT_EQ(zqkg::MakeAbsolutePath("out/../data", "/work/t"), "/work/t/data");
  EXPECT_EQ(zqkg::MakeAbsolutePath("/abs/x", "/work/t"), "/abs/x");
  EXPECT_EQ(zqkg::MakeAbsoluteToBase("out", "/work/t/scene.zqa"), "/work/t/out");
}

TEST(SceneCopyPath, ElsewhereCreatesTheFolderAndLeavesTheSource) {
  TempDir dir;
  WriteText(dir / "scene.zqa", "source");
  std::string backup;
  std::string out = zqkg::MakeSceneOutputPath(dir / "scene.zqa", "sub/deeper", nullptr, false, ".zqa", &backup);
  EXPECT_EQ(out, dir / "sub/deeper/scene.zqa");
  EXPECT_TRUE(zqkg::IsDirectory(dir / "sub/deeper"));
  EXPECT_TRUE(backup.empty());
  EXPECT_EQ(fetest::ReadText(dir / "scene.zqa"), "source");

  std::string named = "my.name";
  EXPECT_EQ(zqkg::MakeSceneOutputPath(dir / "scene.zqa", "", &named, true, ".xml", &backup), dir / "my.xml");
}

// The copy that would replace its own source moves the source aside first,
// and never over an earlier backup.
TEST(SceneCopyPath, OverTheSourceKeepsEveryEarlierBackup) {
  TempDir dir;
  WriteText(dir / "scene.zqa", "third");
  WriteText(dir / "scene.old", "first");
  WriteText(dir / "scene.old1", "second");
  std::string backup;
  std::string out = zqkg::MakeSceneOutputPath(dir / "scene.zqa", dir.Path().string() + "/", nullptr, false, ".zqa",
                                              &backup);
  EXPECT_EQ(out, dir / "scene.zqa");
  EXPECT_EQ(backup, dir / "scene.old2");
  EXPECT_FALSE(zqkg::IsRegularFile(dir / "scene.zqa"));
  EXPECT_EQ(fetest::ReadText(dir / "scene.old"), "first");
  EXPECT_EQ(fetest::ReadText(dir / "scene.old1"), "second");
  EXPECT_EQ(fetest::ReadText(dir / "scene.old2"), "third");

  // Another extension or another name is no replacement.
  WriteText(dir / "scene.zqa", "again");
  EXPECT_EQ(zqkg::MakeSceneOutputPath(dir / "scene.zqa", "", nullptr, false, ".zqb", &backup), dir / "scene.zqb");
  EXPECT_TRUE(backup.empty());
}

}  // namespace
