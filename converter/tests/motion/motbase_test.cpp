#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <platform_testing/unprivileged.h>

#include "support/zqc_test_support.h"
#include "motion/zqc_motion.h"
#include "motion/zqc_motion_base.h"
#include "driver/zqc_stages.h"

namespace {

class MotionBase : public ConverterTest {
protected:
    RecordScene scene_;

    void SetUp() override {
        ConverterTest::SetUp();
        options_.outputObject = 1;
        options_.outputMotBaseInfo = 1;
        options_.sortSiblingNode = 0;
    }

    // root -> {arm -> hand, leg}
    KXC_OBJECT* Body(const char* name = "body") {
        KXC_OBJECT* o = scene_.AddObject(name);
        zqcSetText(&o->sceneName, name);
        struct N {
            const char* name;
            int32_t parent, child, sibling;
            uint32_t flags;
        };
        for (const N& n : {N{"root", -1, 1, -1, 0}, N{"arm", 0, 2, 3, 0x200 | 0x800}, N{"hand", 1, -1, -1, 0x100},
                           N{"leg", 0, -1, -1, 0}}) {
            KXC_NODE* node = zqcGrowArray(&o->nodes);
            zqcInitNode(node);
            zqcSetText(&node->name, n.name);
            zqcSetText(&node->sceneName, n.name);
            node->parent = n.parent;
            node->firstChild = n.child;
            node->nextSibling = n.sibling;
            node->flags = n.flags;
            node->translation = {1.0f, 2.0f, 3.0f};
            node->rotationOrder = 4;
        }
        return o;
    }

    std::string WriteScene() {
        EXPECT_EQ(zqcCreateMotBaseInfo(scene_.get(), &options_), 0);
        zqcFillMotBaseInfo(scene_.get());
        EXPECT_EQ(zqcWriteMotBaseInfo(&options_), 0);
        zqcReleaseMotBaseInfo();
        return Read("scene.tvo");
    }

    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::stringstream s(text);
        for (std::string line; std::getline(s, line);) lines.push_back(line);
        return lines;
    }

    void WriteFile(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }

    static KXC_MOTION* Scalar(KXC_MOTIONLIST* list, uint32_t channel, int32_t owner, std::vector<float> values) {
        auto* m = static_cast<KXC_MOTION*>(ZQC_MALLOC(sizeof(KXC_MOTION)));
        zqcInitMotion(m);
        m->channel = channel;
        m->owner = owner;
        m->keyCount = static_cast<int32_t>(values.size());
        m->keys = ZQC_MALLOC(8 * values.size());
        for (size_t k = 0; k < values.size(); ++k) {
            zqcStoreFloat(zqcGetKey(m, static_cast<int32_t>(k)), static_cast<float>(k));
            zqcSetKeyValue(zqcGetKey(m, static_cast<int32_t>(k)), 0, values[k]);
        }
        zqcAppendMotion(list, m);
        return m;
    }
};

TEST_F(MotionBase, FileHoldsHeaderTreeViewAndStruct) {
    Body();
    const std::vector<std::string> lines = Lines(WriteScene());
    ASSERT_GT(lines.size(), 40u);
    EXPECT_EQ(lines[0], "Tvo Format Ver =0.01.03");
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(lines[i].size(), 71u) << lines[i];
        EXPECT_EQ(lines[i].substr(0, 3), "/* ");
        EXPECT_EQ(lines[i].substr(68), " */");
    }
    EXPECT_EQ(lines[1], "/* " + std::string(65, '*') + " */");
    EXPECT_EQ(lines[5].substr(0, 31), "/* Motion Base Information File");
    const std::vector<std::string> tree(lines.begin() + 7, lines.begin() + 30);
    const std::vector<std::string> expectedTree = {
        "",
        "",
        "/* *********************** */",
        "/* TreeView                */",
        "/* *********************** */",
        "",
        "body",
        "= SRC =",
        "0 | 0 : root",
        "1 |     1 : arm\t\t Bk Cs",
        "2 |         2 : hand\t\t Sp",
        "3 |     1 : leg",
        "",
        "= OUT = /* Motion Base */",
        "0 | 0 : root",
        "1 |     1 : arm\t\t Bk Cs",
        "2 |         2 : hand\t\t Sp",
        "3 |     1 : leg",
        "",
        "",
        "",
        "/* *********************** */",
        "/* Node Data               */",
    };
    EXPECT_EQ(tree, expectedTree);
    const std::string text = Read("scene.tvo");
    EXPECT_NE(text.find("\n<Struct Start>\nScene  {\nName                scene\nGlobalScale         1.000000\n"
                        "toObject            1\nObject  {\nName                body\ntoNodeOut           4\nNode  {\n"
                        "Name                root\nParentIdx           None\nChildIdx            1\n"
                        "SiblingIdx          None\nRotateType          ZXY\nTranslate           1.000000,2.000000,3.000000\n"),
              std::string::npos);
    EXPECT_EQ(text.find("Skip                True\n"), text.rfind("Skip                True\n"));
    EXPECT_EQ(lines.back(), "<Struct End>");
}

TEST_F(MotionBase, WrittenFileReadsBackWithOutputNodesOnly) {
    Body();
    KXC_OBJECT* second = Body("other");
    second->nodes[3].name.text[0] = 'L';
    WriteScene();
    TvoInfo* info = nullptr;
    ASSERT_EQ(zqcReadMotionBaseInfo(&info, (dir_ / "scene.tvo").c_str()), 0);
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(info->Name, "scene");
    EXPECT_EQ(info->NodeNameSort, 0);
    ASSERT_EQ(info->objectCount, 2);
    const TvoObject& other = info->objects[1];
    EXPECT_STREQ(other.Name, "other");
    EXPECT_EQ(other.srcNodeCount, 0);
    ASSERT_EQ(other.outNodeCount, 4);
    EXPECT_STREQ(other.outNodes[3].Name, "Leg");
    EXPECT_EQ(other.outNodes[1].SiblingIdx, 3);
    EXPECT_EQ(other.outNodes[0].ParentIdx, -1);
    EXPECT_EQ(other.outNodes[1].Break, 1);
    EXPECT_EQ(other.outNodes[1].Skip, 0);
    EXPECT_EQ(other.outNodes[2].Skip, 1);
    EXPECT_EQ(other.outNodes[2].RotateType, 4);
    EXPECT_EQ(other.outNodes[2].Translate[2], 3.0f);
    EXPECT_EQ(other.outNodes[2].Scale[0], 1.0f);
}

TEST_F(MotionBase, SceneNameCannotLeadOutOfTheOutputFolder) {
    zqcSetText(&scene_.get()->name, "../x");
    Body();
    ASSERT_EQ(zqcCreateMotBaseInfo(scene_.get(), &options_), 0);
    ASSERT_EQ(zqcWriteMotBaseInfo(&options_), 0);
    zqcReleaseMotBaseInfo();
    EXPECT_EQ(OutputFiles(), (std::vector<std::string>{"___x.tvo"}));
    EXPECT_FALSE(std::filesystem::exists(dir_.parent_path() / "x.tvo"));
}

TEST_F(MotionBase, UnwritableFolderIsReportedAndFails) {
    Body();
    std::snprintf(options_.outputDirName, sizeof options_.outputDirName, "%s", (dir_ / "no" / "such").c_str());
    ASSERT_EQ(zqcCreateMotBaseInfo(scene_.get(), &options_), 0);
    EXPECT_EQ(zqcWriteMotBaseInfo(&options_), KXC_ERR_FILE_OPEN);
    zqcReleaseMotBaseInfo();
    EXPECT_EQ(Rec().errors, (std::vector<ErrorMessage>{{202, "[MotionBaseInfo]Can't Open File."}}));
    EXPECT_TRUE(OutputFiles().empty());
}

TEST_F(MotionBase, ReadOnlyFileIsReportedAndKept) {
    Body();
    ReadOnlyFile("scene.tvo", "old");
    ASSERT_EQ(zqcCreateMotBaseInfo(scene_.get(), &options_), 0);
    kxplat_test::RunUnprivileged([&] {
        EXPECT_EQ(zqcWriteMotBaseInfo(&options_), KXC_ERR_FILE_OPEN);
        EXPECT_EQ(Rec().errors, (std::vector<ErrorMessage>{{202, "[MotionBaseInfo]Can't Open File."}}));
        zqcSetText(&scene_.get()->name, "other");
        zqcReleaseMotBaseInfo();
        ASSERT_EQ(zqcCreateMotBaseInfo(scene_.get(), &options_), 0);
        EXPECT_EQ(zqcWriteMotBaseInfo(&options_), 0) << "a new file beside it is written";
    });
    zqcReleaseMotBaseInfo();
    EXPECT_EQ(Read("scene.tvo"), "old");
}

TEST_F(MotionBase, NodeNamesAreRecordedUpTo255Characters) {
    KXC_OBJECT* o = Body();
    zqcSetText(&o->nodes[0].name, std::string(300, 'n').c_str());
    WriteScene();
    TvoInfo* info = nullptr;
    ASSERT_EQ(zqcReadMotionBaseInfo(&info, (dir_ / "scene.tvo").c_str()), 0);
    EXPECT_EQ(std::strlen(info->objects[0].outNodes[0].Name), 255u);
}

TEST_F(MotionBase, DamagedFilesGiveACodeAndNoInformation) {
    Body();
    const std::string good = WriteScene();
    struct Case {
        const char* what;
        std::string from, to;
    };
    const std::vector<Case> cases = {
        {"child index out of range", "ChildIdx            1\n", "ChildIdx            9\n"},
        {"negative index", "SiblingIdx          3\n", "SiblingIdx          -5\n"},
        {"child link back up the tree", "Name                hand\nParentIdx           1\nChildIdx            None\n",
         "Name                hand\nParentIdx           1\nChildIdx            1\n"},
        {"huge node count", "toNodeOut           4\n", "toNodeOut           99999999\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = good;
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.from.size(), c.to);
        WriteFile("bad.tvo", text);
        Rec().errors.clear();
        TvoInfo* info = reinterpret_cast<TvoInfo*>(1);
        EXPECT_EQ(zqcReadMotionBaseInfo(&info, (dir_ / "bad.tvo").c_str()), KXC_ERR_TEXTURE_SCALE);
        EXPECT_EQ(info, nullptr);
        ASSERT_FALSE(Rec().errors.empty());
        EXPECT_EQ(Rec().errors.back().code, KXC_ERR_TEXTURE_SCALE);
    }
    TvoInfo* info = nullptr;
    Rec().errors.clear();
    EXPECT_EQ(zqcReadMotionBaseInfo(&info, (dir_ / "missing.tvo").c_str()), KXC_ERR_FILE_OPEN);
    ASSERT_EQ(Rec().errors.size(), 1u);
    EXPECT_EQ(Rec().errors[0].code, KXC_ERR_FILE_OPEN);
    EXPECT_EQ(Rec().errors[0].text.rfind("[MotionBaseInfo]Can't Open File. :: ", 0), 0u);
}

TEST_F(MotionBase, ChannelsMatchingTheRecordedPoseAreExtracted) {
    KXC_OBJECT* o = Body();
    options_.nodeMotTrnEpsilon = 0.01f;
    options_.nodeMotRotEpsilon = 0.01f;
    options_.nodeMotQuatEpsilon = 0.01f;
    o->nodes[1].rotation = {0.5f, 0.0f, 0.0f};
    ASSERT_EQ(zqcCreateMotBaseInfo(scene_.get(), &options_), 0);
    zqcFillMotBaseInfo(scene_.get());
    ASSERT_EQ(zqcWriteMotBaseInfo(&options_), 0);
    std::snprintf(options_.motBaseInfoFilename, sizeof options_.motBaseInfoFilename, "%s",
                  (dir_ / "scene.tvo").c_str());
    int sorted = -1;
    ASSERT_EQ(zqcLoadMotBaseInfo(&options_, &sorted), 0);
    EXPECT_EQ(sorted, 0);

    KXC_MOTION* same = Scalar(&o->nodeMotions, 0x2, 0, {2.0f, 2.005f, 1.995f});
    KXC_MOTION* moved = Scalar(&o->nodeMotions, 0x2, 1, {2.0f, 2.02f});
    KXC_MOTION* rotSame = Scalar(&o->nodeMotions, 0x8, 1, {0.5f, 0.505f});
    KXC_MOTION* hide = Scalar(&o->nodeMotions, 0x1000, 2, {0.0f});
    KXC_MOTION* scale = Scalar(&o->nodeMotions, 0x100, 3, {1.0f});
    KXC_MOTION* beyond = Scalar(&o->nodeMotions, 0x1, 7, {0.0f});
    (void)same;
    (void)rotSame;
    (void)scale;
    ASSERT_EQ(zqcExtractDiffMotion(o, &options_), 0);
    std::vector<KXC_MOTION*> left;
    for (KXC_MOTION* m = o->nodeMotions.head; m; m = m->next) left.push_back(m);
    EXPECT_EQ(left, (std::vector<KXC_MOTION*>{moved, hide, beyond}));
    EXPECT_EQ(Rec().warnings, (std::vector<std::string>{"No motion base information node. \"\""}));

    // Another object of the same scene is not in the information.
    KXC_OBJECT* stranger = Body("stranger");
    Rec().warnings.clear();
    Scalar(&stranger->nodeMotions, 0x2, 0, {2.0f});
    ASSERT_EQ(zqcExtractDiffMotion(stranger, &options_), 0);
    EXPECT_EQ(stranger->nodeMotions.count, 1);
    EXPECT_EQ(Rec().warnings,
              (std::vector<std::string>{"No corresponding object in the motion base information. \"stranger\""}));
    zqcReleaseMotBaseInfo();
}

TEST_F(MotionBase, QuaternionChannelsCompareByAngle) {
    TvoNode node{};
    node.Rotate[2] = 1.0f;
    node.RotateType = 0;
    options_.nodeMotQuatEpsilon = 0.02f;
    KXC_MOTIONLIST list{};
    auto* m = static_cast<KXC_MOTION*>(ZQC_MALLOC(sizeof(KXC_MOTION)));
    zqcInitMotion(m);
    m->channel = 0x40;
    m->keyType = 3;
    m->keyCount = 1;
    m->keys = ZQC_MALLOC(20);
    zqcAppendMotion(&list, m);
    struct Case {
        float angle;
        int matches;
    };
    for (const Case c : {Case{1.0f, 1}, Case{1.015f, 1}, Case{1.03f, 0}}) {
        SCOPED_TRACE(c.angle);
        ZQCQuat q{};
        zqcQuatSetRotateZ(&q, c.angle);
        unsigned char* key = zqcGetKey(m, 0);
        zqcSetKeyValue(key, 0, q.x);
        zqcSetKeyValue(key, 1, q.y);
        zqcSetKeyValue(key, 2, q.z);
        zqcSetKeyValue(key, 3, q.w);
        EXPECT_EQ(zqcMotionMatchesBase(&node, m, &options_), c.matches);
    }
    options_.nodeMotQuatEpsilon = 0.0f;
    EXPECT_EQ(zqcMotionMatchesBase(&node, m, &options_), 0);
}

}  // namespace
