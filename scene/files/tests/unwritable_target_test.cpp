// A target the user may not write answers as a file that cannot be opened:
// 1001 from the text and binary writer, 259 from the XML save.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include <platform_testing/unprivileged.h>

#include "support/fixture_scene.h"
#include "xml_test_util.h"
#include "zqrfile.h"
#include "zqrxml.h"

namespace fs = std::filesystem;

namespace {

// Content of each read-only file; comparing with it afterwards shows that a refused save neither
// truncated nor replaced the file.
constexpr char kOld[] = "the user's own file";

// A folder the unprivileged user may write in, with one read-only file.
class UnwritableTarget : public ::testing::Test {
 protected:
    void SetUp() override {
        ResetSceneLibrary();
        ASSERT_EQ(BuildFixtureScene(&scene_), 0);
        std::string pattern = (fs::temp_directory_path() / "zqr_readonly_XXXXXX").string();
        // mkdtemp overwrites the X's in place, so it needs a writable buffer, and pattern holds
        // the real folder name afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // mkdtemp creates the folder for its owner alone. Opening it to everyone leaves the file's
        // own mode as the reason for a refusal.
        ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string ReadOnly(const std::string& name) {
        const std::string path = (dir_ / name).string();
        xmltest::Spit(path, kOld);
        // The mode is set after the content is written, since an ordinary user could not open a
        // 0444 file for writing.
        EXPECT_EQ(::chmod(path.c_str(), 0444), 0);
        return path;
    }

    ZQR_HANDLE scene_{};
    fs::path dir_;
};

TEST_F(UnwritableTarget, SceneFileAnswers1001AndKeepsTheFile) {
    struct Case {
        const char* name;
        uint32_t attribute;
    };
    const Case cases[] = {{"scene.zqa", 0}, {"scene.zqb", ZQRFILE_ATTR_BINARY}, {"direct.zqa", ZQRFILE_ATTR_DIRECT}};
    std::vector<std::string> paths;
    for (const Case& c : cases) paths.push_back(ReadOnly(c.name));
    // Only the exports run unprivileged: root would pass the 0444 mode and the refusal would not
    // occur.
    kxplat_test::RunUnprivileged([&] {
        for (size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(cases[i].name);
            int32_t detail = -1;
            EXPECT_EQ(zquExportZQRFile(&scene_, 0, cases[i].attribute, paths[i].c_str(), &detail), ZQRFILE_ERR_OPEN);
            EXPECT_EQ(detail, 0);
        }
        // A new file in the same folder must succeed, which shows that the refusals above come
        // from the files and not from the folder.
        const std::string writable = (dir_ / "writable.zqa").string();
        EXPECT_EQ(zquExportZQRFile(&scene_, 0, 0, writable.c_str(), nullptr), 0);
    });
    for (const std::string& path : paths) EXPECT_EQ(xmltest::Slurp(path), kOld) << path;
    // Three read-only files and writable.zqa make 4; a fifth entry would be a temporary file left
    // by a refused save.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 4) << "no temporary left";
}

TEST_F(UnwritableTarget, XmlSaveAnswers259AndKeepsTheFile) {
    const std::string path = ReadOnly("scene.xml");
    kxplat_test::RunUnprivileged([&] {
        int32_t error = -1;
        zquXMLExportZQRFile(&scene_, 0, path.c_str(), 0, &error);
        EXPECT_EQ(error, ZQRXML_ERR_NOTSAVED);
        // Reuses error, so the 259 of the refused save must be overwritten with 0.
        zquXMLExportZQRFile(&scene_, 0, (dir_ / "writable.xml").c_str(), 0, &error);
        EXPECT_EQ(error, 0);
    });
    EXPECT_EQ(xmltest::Slurp(path), kOld);
}

}  // namespace
