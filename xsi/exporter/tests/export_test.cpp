// The export driver's file work: folders, picture copies, the scene file's
// name and failures that leave a file unwritten.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "export_driver.h"
#include "xsiexp_test_support.h"

namespace {

using namespace xsiexp;
using namespace xsiexp_test;

class ExportFiles : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    kxrGetZQRExportOptionsType()->setDefaults(&options);
    zqSysInitSystem();
    zqCreateHandle(&scene, 1, ZQM_SCENE);
  }
  void TearDown() override {
    zqSysExitSystem();
    HostTest::TearDown();
  }
  // One object holding pictures of these names.
  ZQR_HANDLE AddPictures(const std::vector<std::string>& names) {
    ZQR_HANDLE object{}, pictures{};
    zqCreateHandle(&object, 1, ZQM_OBJECT);
    zqCreateHandle(&pictures, static_cast<int32_t>(names.size()), ZQM_PICTURE);
    for (size_t i = 0; i < names.size(); ++i) zqSetValueString(&pictures, static_cast<int32_t>(i), ZQM_FILENAME, names[i].c_str());
    zqSetValueDataHandle(&object, 0, ZQM_PICTURE, &pictures);
    zqSetValueDataHandle(&scene, 0, ZQM_OBJECT, &object);
    return pictures;
  }
  ZQRExportOptions options;
  ZQR_HANDLE scene{};
};

TEST_F(ExportFiles, FoldersAreFoundAndMadeWithEitherSeparator) {
  EXPECT_TRUE(IsDirectory(dir_));
  EXPECT_TRUE(IsDirectory(dir_ + "/"));
  EXPECT_TRUE(IsDirectory(dir_ + "\\"));
  EXPECT_FALSE(IsDirectory(dir_ + "/none"));

  EXPECT_EQ(MakeDirectories(dir_ + "\\a\\b/c\\"), 0);
  EXPECT_TRUE(IsDirectory(dir_ + "/a/b/c"));
  EXPECT_EQ(MakeDirectories(dir_ + "/a/b/c/"), 0) << "an existing folder is fine";

  WriteText(dir_ + "/file", "x");
  std::string reason;
  EXPECT_EQ(MakeDirectories(dir_ + "/file/sub", &reason), -1);
  EXPECT_NE(reason.find(dir_ + "/file"), std::string::npos) << reason;
}

TEST_F(ExportFiles, PicturesAreCopiedAndRenamedOnlyWhenTheCopySucceeds) {
  std::string out = dir_ + "/out";
  ASSERT_EQ(MakeDirectories(out), 0);
  std::snprintf(options.outputDirName, sizeof options.outputDirName, "%s/", out.c_str());
  WriteText(out + "/wood.tga", "kept");
  ASSERT_EQ(MakeDirectories(dir_ + "/src"), 0);
  WriteText(dir_ + "/src/stone.tga", "stone bytes");
  ZQR_HANDLE pictures = AddPictures({"C:\\tex\\wood.tga", dir_ + "/src/Stone.TGA", "/nowhere/dirt.tga",
                                     "plain.tga"});
  options.overwritePicture = 0;
  CopyScenePictures(&scene, &options);

  // An existing copy is kept; the name becomes relative, separator kept.
  EXPECT_EQ(ReadText(out + "/wood.tga"), "kept");
  EXPECT_EQ(String(&pictures, ZQM_FILENAME, 0), ".\\wood.tga");
  // Found under another letter case, copied.
  EXPECT_EQ(ReadText(out + "/Stone.TGA"), "stone bytes");
  EXPECT_EQ(String(&pictures, ZQM_FILENAME, 1), "./Stone.TGA");
  // A failed copy keeps its source name and says so.
  EXPECT_EQ(String(&pictures, ZQM_FILENAME, 2), "/nowhere/dirt.tga");
  std::vector<std::string> log = LogTexts();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("// WARNING : ExportZQR: picture \"/nowhere/dirt.tga\""), std::string::npos) << log[0];
  // Without a separator the picture is left alone.
  EXPECT_EQ(String(&pictures, ZQM_FILENAME, 3), "plain.tga");

  // Overwriting replaces the existing copy.
  WriteText(dir_ + "/src/wood.tga", "new wood");
  AddPictures({dir_ + "/src/wood.tga"});
  options.overwritePicture = 1;
  CopyScenePictures(&scene, &options);
  EXPECT_EQ(ReadText(out + "/wood.tga"), "new wood");
}

TEST_F(ExportFiles, TheSceneFileIsNamedSafelyAndFailuresAreReported) {
  std::snprintf(options.outputDirName, sizeof options.outputDirName, "%s", dir_.c_str());
  // No scene name, no file name: nothing written, an error logged.
  EXPECT_EQ(SaveZqrFile(&scene, &options), 0);
  std::vector<std::string> log = LogTexts();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].rfind("// ERROR : ", 0), 0u) << log[0];

  // A scene name with separators stays inside the output folder.
  zqSetValueString(&scene, 0, ZQM_NAME, "../up\\shot");
  EXPECT_EQ(SaveZqrFile(&scene, &options), 1);
  EXPECT_TRUE(Exists(dir_ + "/___up_shot.zqb"));
  log = LogTexts();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("___up_shot"), std::string::npos) << log[0];

  // An output folder given with Windows separators.
  ASSERT_EQ(MakeDirectories(dir_ + "/w"), 0);
  options.useOutputFileName = 1;
  std::snprintf(options.outputFileName, sizeof options.outputFileName, "named");
  std::snprintf(options.outputDirName, sizeof options.outputDirName, "%s\\w\\", dir_.c_str());
  options.outputFileType = 0;
  EXPECT_EQ(SaveZqrFile(&scene, &options), 1);
  EXPECT_TRUE(Exists(dir_ + "/w/named.zqa"));

  // An empty folder is the current one.
  options.outputDirName[0] = '\0';
  char* cwd = getcwd(nullptr, 0);
  ASSERT_EQ(chdir((dir_ + "/w").c_str()), 0);
  options.outputFileType = 1;
  EXPECT_EQ(SaveZqrFile(&scene, &options), 1);
  EXPECT_EQ(chdir(cwd), 0);
  free(cwd);
  EXPECT_TRUE(Exists(dir_ + "/w/named.zqb"));

  // A folder that is not there: the path and the reason.
  std::snprintf(options.outputDirName, sizeof options.outputDirName, "%s/missing", dir_.c_str());
  EXPECT_EQ(SaveZqrFile(&scene, &options), 0);
  log = LogTexts();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find(dir_ + "/missing/named.zqb"), std::string::npos) << log[0];
}

// A text scene file cannot hold every text: the reader takes "//" for a
// comment and "}" for a block's end. The writer names each such value; the
// export fails then and leaves the file before it alone.
TEST_F(ExportFiles, AValueATextSceneFileCannotHoldIsNamedAndFailsTheExport) {
  struct Case {
    std::string picture;
    int32_t fileType;
    bool kept;
    const char* what;
  };
  const Case cases[] = {
      {"//server/textures/wood.tga", 0, false, "\"//\""},
      {"C:\\textures\\set}.tga", 0, false, "\"}\""},
      {"//server/textures/wood.tga", 1, true, nullptr},
  };
  options.useOutputFileName = 1;
  std::snprintf(options.outputFileName, sizeof options.outputFileName, "shot");
  std::snprintf(options.outputDirName, sizeof options.outputDirName, "%s", dir_.c_str());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture + (c.fileType ? " in .zqb" : " in .zqa"));
    AddPictures({c.picture});
    options.outputFileType = c.fileType;
    const std::string path = dir_ + (c.fileType ? "/shot.zqb" : "/shot.zqa");
    WriteText(path, "the last export");
    EXPECT_EQ(SaveZqrFile(&scene, &options), c.kept ? 1 : 0);
    std::vector<std::string> log = LogTexts();
    if (c.kept) {
      EXPECT_TRUE(log.empty()) << log.front();
      ZQR_HANDLE read{};
      uint32_t attribute = 0;
      ASSERT_EQ(zquImportZQRFile(&read, path.c_str(), &attribute, nullptr), 0);
      ZQR_HANDLE object = Link(&read, ZQM_OBJECT);
      ZQR_HANDLE pictures = Link(&object, ZQM_PICTURE);
      EXPECT_EQ(String(&pictures, ZQM_FILENAME), c.picture);
      continue;
    }
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].rfind("// WARNING : ExportZQR: ", 0), 0u) << log[0];
    EXPECT_NE(log[0].find("\"" + c.picture + "\""), std::string::npos) << log[0];
    EXPECT_NE(log[0].find(c.what), std::string::npos) << log[0];
    EXPECT_EQ(log[1].rfind("// ERROR : ExportZQR: ", 0), 0u) << log[1];
    EXPECT_NE(log[1].find(path), std::string::npos) << log[1];
    EXPECT_EQ(ReadText(path), "the last export");
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u) << "no temporary file stays";
  }
}

TEST(ExportNames, SceneNamesBecomeFileNamesWithoutSeparatorsOrParentSteps) {
  struct Case {
    const char* in;
    const char* out;
  };
  for (Case c : {Case{"Shot1", "Shot1"}, Case{"a/b", "a_b"}, Case{"..", "__"}, Case{"a\\..\\b", "a____b"},
                 Case{"v1.2", "v1.2"}, Case{"", "_"}})
    EXPECT_EQ(SanitizeFileName(c.in), c.out) << c.in;
}

}  // namespace
