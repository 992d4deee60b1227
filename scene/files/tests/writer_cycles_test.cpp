// Trees and chains are linked by ID, so repeated IDs can make a link lead
// back to an item already written: every writer must still end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "zqrfile.h"
#include "zqrxml.h"

namespace fs = std::filesystem;

namespace {

// The writer's detail codes of an object and a node.
constexpr int32_t kDetailObject = 2, kDetailNode = 34;

// Picks the link of the fixture that is set back to its own item. SetUp, Header and Detail all
// branch on it, so a new value needs a branch in each of them and a row in the suite at the end.
enum class Loop { NodeSibling, NodeChild, ObjectNext };

struct Case {
    const char* name;
    Loop loop;
};

size_t Occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class WriterCycles : public ::testing::TestWithParam<Case> {
 protected:
    // The directory name holds the process ID and the case name, so cases run at the same time in
    // separate processes do not share or delete each other's output.
    void SetUp() override {
        zqSysInitSystem();
        dir_ = fs::temp_directory_path() / ("zqr_cycles_" + std::to_string(::getpid()) + "_" + GetParam().name);
        fs::create_directories(dir_);
        // scene -> object -> node, then the looping link.
        ZQR_HANDLE object{}, node{};
        ASSERT_EQ(zqCreateHandle(&scene_, 1, ZQM_SCENE), 0);
        ASSERT_EQ(zqCreateHandle(&object, 1, ZQM_OBJECT), 0);
        ASSERT_EQ(zqCreateHandle(&node, 1, ZQM_NODE), 0);
        ASSERT_EQ(zqSetHandle(&object, 0, ZQM_NODE, &node), 0);
        ASSERT_EQ(zqSetHandle(&scene_, 0, ZQM_OBJECT, &object), 0);
        // The loop is closed after the tree has been joined, by linking the item to itself. This
        // is the shortest possible cycle: the first step along the link is already the repeat.
        switch (GetParam().loop) {
            case Loop::NodeSibling: ASSERT_EQ(zqSetHandle(&node, 0, ZQM_SIBLING, &node), 0); break;
            case Loop::NodeChild: ASSERT_EQ(zqSetHandle(&node, 0, ZQM_CHILD, &node), 0); break;
            case Loop::ObjectNext: ASSERT_EQ(zqSetHandle(&object, 0, ZQM_NEXT, &object), 0); break;
        }
        // Reads the link back. Had it not been kept, the writers would walk a plain tree and the
        // tests would say nothing about cycles.
        ZQR_HANDLE back{};
        const uint32_t member = GetParam().loop == Loop::NodeSibling ? ZQM_SIBLING
                                : GetParam().loop == Loop::NodeChild ? ZQM_CHILD
                                                                     : ZQM_NEXT;
        ZQR_HANDLE* from = GetParam().loop == Loop::ObjectNext ? &object : &node;
        ASSERT_EQ(zqGetHandle(from, 0, member, &back), 0);
        ASSERT_EQ(back.object, from->object) << "the fixture must loop";
    }
    void TearDown() override {
        zqSysExitSystem();
        fs::remove_all(dir_);
    }
    std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Occurrences matches substrings, so a longer header that begins with the same text would be
    // counted too.
    const char* Header() const { return GetParam().loop == Loop::ObjectNext ? "#Object" : "#Node"; }
    int32_t Detail() const { return GetParam().loop == Loop::ObjectNext ? kDetailObject : kDetailNode; }

    ZQR_HANDLE scene_{};
    fs::path dir_;
};

TEST_P(WriterCycles, TextFailsAtTheLinkBack) {
    const fs::path path = dir_ / "out.zqa";
    // Starting from -1, which is no expected detail code, shows that the export itself stored the
    // value.
    int32_t detail = -1;
    EXPECT_EQ(zquExportZQRFile(&scene_, 0, 0, path.c_str(), &detail), 1);
    EXPECT_EQ(detail, Detail());
}

TEST_P(WriterCycles, GoingOnPastFailuresWritesTheItemOnce) {
    const fs::path path = dir_ / "out.zqa";
    int32_t detail = -1;
    // The result is not checked here. The detail code must still name the looping item although
    // the writer went on, and the item must be in the file exactly once.
    zquExportZQRFile(&scene_, 0, ZQRFILE_ATTR_GOON, path.c_str(), &detail);
    EXPECT_EQ(detail, Detail());
    EXPECT_EQ(Occurrences(Read(path), Header()), 1u);
}

TEST_P(WriterCycles, BinaryEnds) {
    const fs::path path = dir_ / "out.zqb";
    int32_t detail = -1;
    EXPECT_EQ(zquExportZQRFile(&scene_, 0, ZQRFILE_ATTR_BINARY, path.c_str(), &detail), 1);
    EXPECT_EQ(detail, Detail());
}

// A node link back fails the XML export as it fails the others; the object
// chain is written once.
TEST_P(WriterCycles, XmlEnds) {
    const fs::path path = dir_ / "out.xml";
    int32_t error = -1;
    zquXMLExportZQRFile(&scene_, 0, path.c_str(), 0, &error);
    if (GetParam().loop == Loop::ObjectNext) {
        EXPECT_EQ(error, 0);
    } else {
        EXPECT_EQ(error, ZQRXML_ERR_DUPLICATEID);
        // The failed export must leave no file under the target name, not even a partial one.
        EXPECT_FALSE(fs::exists(path));
    }
}

// The case name becomes both the test's suffix and part of its directory name, so it must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Loops, WriterCycles,
                         ::testing::Values(Case{"NodeSibling", Loop::NodeSibling}, Case{"NodeChild", Loop::NodeChild},
                                           Case{"ObjectNext", Loop::ObjectNext}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
