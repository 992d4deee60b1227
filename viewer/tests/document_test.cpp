// .kxv documents: the saved text, and opening one again.
#include <filesystem>
#include <fstream>

#include "platform/atomic_file.h"
#include "viewer/document.h"
#include "viewer_test_dir.h"

using namespace kxview;

namespace {

class DocumentTest : public ViewerDirTest {
protected:
    void PutText(const std::string& name, const std::string& text) {
        std::ofstream((dir_ / name).string(), std::ios::binary) << text;
    }
    std::string TexList(const std::string& name) { return Put(name, kxdata_test::TexListFile()); }
    ViewerDataTable t_;
};

TEST_F(DocumentTest, TwoGroupsSaveTheirFilesInGroupOrder) {
    ASSERT_EQ(t_.LoadObjectFiles({TexList("b.qkt"), Object("b.qko"), TexList("a.qkt"), Object("a.qko")}), 0);
    const std::string expected = "[DATAVER]\n0\n[ObjectData]\na.qko\na.qkt\nb.qko\nb.qkt\n[EndData]\n";
    EXPECT_EQ(DocumentText(t_), expected);
    std::string path = (dir_ / "scene.kxv").string();
    ASSERT_TRUE(SaveDocument(path, t_));
    auto bytes = kxplat::ReadWholeFile(path);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), expected);
}

TEST_F(DocumentTest, RepeatedFileInAGroupGivesOneLinePerRun) {
    std::string m = NodeMotion("a.qkm");
    ASSERT_EQ(t_.LoadObjectFiles({Object("a.qko"), m}), 0);
    ASSERT_EQ(t_.LoadObjectFile(m), 0);  // a second item of the same file
    ASSERT_EQ(t_.LoadCameraFile(Put("c.qkc", kxdata_test::CameraFile())), 0);
    EXPECT_EQ(DocumentText(t_), "[DATAVER]\n0\n[ObjectData]\na.qko\na.qkm\na.qkm\n[CameraData]\nc.qkc\n[EndData]\n");
}

TEST_F(DocumentTest, MovedDocumentOpensWithItsFiles) {
    ASSERT_EQ(t_.LoadObjectFiles({Object("a.qko"), NodeMotion("a.qkm")}), 0);
    ASSERT_EQ(t_.LoadLightFile(Put("l.qkl", kxdata_test::LightFile())), 0);
    ASSERT_TRUE(SaveDocument((dir_ / "scene.kxv").string(), t_));
    std::filesystem::path moved = dir_ / "elsewhere";
    std::filesystem::create_directories(moved);
    for (const char* f : {"scene.kxv", "a.qko", "a.qkm", "l.qkl"}) std::filesystem::rename(dir_ / f, moved / f);

    ViewerDataTable other;
    DataTableLoader loader(other);
    ASSERT_TRUE(OpenDocument((moved / "scene.kxv").string(), loader));
    EXPECT_EQ(other.GroupCount(kObjectTable), 1);
    EXPECT_EQ(other.Group(kObjectTable, 0).entries[1].kind, KXD_KIND_NODE_MOTION);
    EXPECT_EQ(other.GroupCount(kLightTable), 1);
    EXPECT_EQ(other.Item(0).path, (moved / "a.qko").string());
}

TEST_F(DocumentTest, SectionsAndLineEndingsAsWritten) {
    std::filesystem::create_directories(dir_ / "sub");
    Object("sub/a.qko");
    Put("c.qkc", kxdata_test::CameraFile());
    Object("late.qko");
    struct Case {
        const char* name;
        const char* text;
        int objects, cameras;
    } cases[] = {
        {"CrLfAndBackslash", "[DATAVER]\r\n0\r\n[ObjectData]\r\nsub\\a.qko\r\n[EndData]\r\n", 1, 0},
        {"EmptyObjectSectionThenCameras", "[DATAVER]\n0\n[ObjectData]\n[CameraData]\nc.qkc\n[EndData]\n", 0, 1},
        {"NoEndLine", "[DATAVER]\n0\n[ObjectData]\nlate.qko", 1, 0},
        {"BadFirstLine", "[DATAVER] \n0\n[ObjectData]\nlate.qko\n[EndData]\n", 0, 0},
        {"NameBeforeAnySection", "[DATAVER]\n0\nlate.qko\n[ObjectData]\nlate.qko\n", 0, 0},
        {"MissingFileIsSkipped", "[DATAVER]\n0\n[ObjectData]\nnone.qko\nlate.qko\n[EndData]\n", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewerDataTable table;
        ASSERT_EQ(table.LoadObjectFile(Object("old.qko")), 0);
        DataTableLoader loader(table);
        PutText("doc.kxv", c.text);
        ASSERT_TRUE(OpenDocument((dir_ / "doc.kxv").string(), loader));
        EXPECT_EQ(table.GroupCount(kObjectTable), c.objects);
        EXPECT_EQ(table.GroupCount(kCameraTable), c.cameras);
        EXPECT_EQ(table.ItemCount(), c.objects + c.cameras);  // the old object is cleared
    }
}

}  // namespace
