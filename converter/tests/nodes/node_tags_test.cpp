/*
 * Checks the steps that prepare an object's nodes: reading codes out of node names, marking how
 * nodes are used, dropping empty branches and ordering siblings. The fixture builds a small tree
 * in which nodes refer to each other by index, with a negative index meaning none. Each test then
 * runs one step directly on that object and looks at the flags, names or child order it leaves
 * behind.
 */
#include <string>
#include <vector>

#include "nodes/zqc_node.h"
#include "driver/zqc_stages.h"
#include "support/zqc_test_support.h"

namespace {

class NodeTags : public ConverterTest {
protected:
    void SetUp() override {
        ConverterTest::SetUp();
        object_ = scene_.AddObject("obj");
        // Both options start off, so a test sees their effect only after turning them on itself.
        options_.optimizeTerminalNode = 0;
        options_.sortSiblingNode = 0;
    }

    // Appends a node as the last child of `parent` (-1 for the root).
    int32_t Add(const char* name, int32_t parent, uint32_t flags = 0) {
        KXC_NODE* n = zqcGrowArray(&object_->nodes);
        zqcInitNode(n);
        zqcSetText(&n->name, name);
        n->flags = flags;
        n->parent = parent;
        const int32_t index = object_->nodes.count - 1;
        if (parent >= 0) {
            // link points at the index to be filled in, so a first child needs no special case.
            // With children 1 and 2 in place, it moves from the parent's firstChild to the
            // nextSibling of 1, then of 2, where the negative value is replaced. This needs
            // zqcInitNode to leave both links negative.
            int32_t* link = &object_->nodes[parent].firstChild;
            while (*link >= 0) link = &object_->nodes[*link].nextSibling;
            *link = index;
        }
        return index;
    }

    // A rigid model with one vertex on `node`.
    void AddMesh(int32_t node) {
        KXC_MESHMODEL* model = zqcGrowArray(&object_->meshModels);
        zqcInitMeshModel(model);
        model->nodeIndex = node;
        *zqcGrowArray(&model->mesh.polygonVertices) = {};
    }

    std::vector<std::string> Children(int32_t parent) {
        std::vector<std::string> names;
        for (int32_t c = object_->nodes[parent].firstChild; c >= 0; c = object_->nodes[c].nextSibling)
            names.push_back(object_->nodes[c].name.c_str());
        return names;
    }

    RecordScene scene_;
    KXC_OBJECT* object_ = nullptr;
};

TEST_F(NodeTags, CodesSetFlagsAndValuesAndLeaveTheName) {
    struct Case {
        const char* name;
        const char* cut;
        uint32_t flags;
        uint32_t user;
        int32_t re;
    };
    // The name is cut at the two underscores directly before Kn, so arm___KnSp keeps one. Hdb sets
    // 0x4000 and also the 0x2000 of Hd. A single underscore between codes is skipped, but a double
    // one ends the section, and rest is dropped. Numbers after X follow C prefixes: 0x10 is 16,
    // 010 is 8, and a value too large for 32 bits stops at the maximum.
    const Case cases[] = {
        {"arm__KnSpHd", "arm", 0x100 | 0x2000, 0, 0},
        {"arm___KnSp", "arm_", 0x100, 0, 0},
        {"leg__KnFzpHdb", "leg", 0x1000 | 0x400 | 0x4000 | 0x2000, 0, 0},  // prefixes also match
        {"hand__KnCs_Rr__rest", "hand", 0x800 | 0x10000, 0, 0},
        {"tip__KnX0x10", "tip", 0, 16, 0},
        {"tip__KnX010", "tip", 0, 8, 0},
        {"tip__KnX12345678901234", "tip", 0, 0xFFFFFFFFu, 0},
        {"fin__KnRe3Nb", "fin", 0x8000, 0, 3},
        {"a__Kx__KnBk", "a__Kx", 0x200, 0, 0},  // only a "Kn" section counts
        {"plain_name", "plain_name", 0, 0, 0},
        {"low__Knbk", "low", 0, 0, 0},  // a code starts with a capital
    };
    // The first case becomes the root and the others its children, so node i belongs to cases[i],
    // as the loop below expects.
    for (const Case& c : cases) Add(c.name, object_->nodes.count ? 0 : -1);
    ASSERT_EQ(zqcApplyNodeNameTags(object_, &options_), 0);
    for (int32_t i = 0; i < object_->nodes.count; ++i) {
        const Case& c = cases[i];
        const KXC_NODE& n = object_->nodes[i];
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(n.name.c_str(), c.cut);
        EXPECT_EQ(n.name.length, std::string(c.cut).size());
        EXPECT_EQ(n.flags, c.flags);
        EXPECT_EQ(n.userValue, c.user);
        EXPECT_EQ(n.reNumber, c.re);
    }
    EXPECT_EQ(object_->flags, 0u);
}

TEST_F(NodeTags, ObjectTagsComeFromTheRootName) {
    Add("root__KnStDf", -1);
    Add("child__KnSt", 0);
    ASSERT_EQ(zqcApplyNodeNameTags(object_, &options_), 0);
    EXPECT_EQ(object_->flags, ZQC_OBJECT_SEPARATE_NODES | ZQC_OBJECT_FOG_OFF);
    EXPECT_STREQ(object_->nodes[0].name.c_str(), "root");
}

TEST_F(NodeTags, UsageMarksGeometryAndBones) {
    const int32_t root = Add("root", -1);
    const int32_t body = Add("body", root);
    const int32_t bone = Add("bone", root);
    KXC_MESHMODEL* model = zqcGrowArray(&object_->meshModels);
    zqcInitMeshModel(model);
    model->nodeIndex = body;
    *zqcGrowArray(&model->mesh.weights) = {bone, 1.0f};
    KXC_POLYVERTEX weighted{};
    weighted.weightCount = 1;
    *zqcGrowArray(&model->mesh.polygonVertices) = weighted;
    *zqcGrowArray(&model->mesh.polygonVertices) = KXC_POLYVERTEX{};
    object_->nodes[bone].flags = 0xf;  // stale marks are cleared first
    object_->flags = ZQC_OBJECT_SEPARATE_NODES;

    ASSERT_EQ(zqcMarkNodeUsage(object_, &options_), 0);
    // body carries one weighted and one unweighted vertex. 0x20 lies within 0x30, so its flags
    // come to 0x36; bone gets 0x18, where uncleared marks would have left 0x1f.
    EXPECT_EQ(object_->nodes[body].flags, 0x2u | 0x4u | 0x20u | 0x30u);
    EXPECT_EQ(object_->nodes[bone].flags, 0x8u | 0x10u);
}

TEST_F(NodeTags, TerminalOptimisationRemovesEmptyBranchesUnlessKept) {
    const int32_t root = Add("root", -1);
    const int32_t holder = Add("holder", root);
    const int32_t locator = Add("locator", holder);
    const int32_t mesh = Add("mesh", root);
    const int32_t skip = Add("skip", mesh, ZQC_NODE_SKIP);
    AddMesh(mesh);
    options_.optimizeTerminalNode = 1;
    // The result has to travel upwards: holder is empty only because its one child, locator, is
    // removed. root stays because mesh below it has geometry.
    ASSERT_EQ(zqcMarkNodeUsage(object_, &options_), 0);
    EXPECT_TRUE(object_->nodes[locator].flags & ZQC_NODE_BREAK);
    EXPECT_TRUE(object_->nodes[holder].flags & ZQC_NODE_BREAK);
    EXPECT_TRUE(object_->nodes[skip].flags & ZQC_NODE_BREAK);
    EXPECT_FALSE(object_->nodes[mesh].flags & ZQC_NODE_BREAK);
    EXPECT_FALSE(object_->nodes[root].flags & ZQC_NODE_BREAK);

    // A kept locator keeps its parent; a sibling without "Nb" still goes.
    const int32_t other = Add("other", holder);
    object_->nodes[locator].flags = ZQC_NODE_NO_BREAK;
    // holder still has ZQC_NODE_BREAK from the first run, so this run must take that mark off as
    // well as pass ZQC_NODE_NO_BREAK up from locator.
    ASSERT_EQ(zqcMarkNodeUsage(object_, &options_), 0);
    EXPECT_FALSE(object_->nodes[locator].flags & ZQC_NODE_BREAK);
    EXPECT_FALSE(object_->nodes[holder].flags & ZQC_NODE_BREAK);
    EXPECT_TRUE(object_->nodes[holder].flags & ZQC_NODE_NO_BREAK);
    EXPECT_TRUE(object_->nodes[other].flags & ZQC_NODE_BREAK);

    options_.optimizeTerminalNode = 0;
    for (int32_t i = 0; i < object_->nodes.count; ++i) object_->nodes[i].flags &= ~ZQC_NODE_BREAK;
    ASSERT_EQ(zqcMarkNodeUsage(object_, &options_), 0);
    EXPECT_FALSE(object_->nodes[holder].flags & ZQC_NODE_BREAK);
}

TEST_F(NodeTags, SiblingsSortByIkKindThenName) {
    const int32_t root = Add("root", -1);
    Add("b", root);
    Add("A", root);
    Add("a", root);
    Add("effector", root, ZQC_NODE_IK_EFFECTOR);
    Add("joint", root, ZQC_NODE_IK_JOINT);
    struct Case {
        int32_t sort, type;
        std::vector<std::string> order;
    };
    // IK joints and then effectors lead even with sorting off, when the rest keep their order.
    // Type 0 sorts names upwards with A before a, and type 1 is the exact reverse.
    const Case cases[] = {
        {0, 0, {"joint", "effector", "b", "A", "a"}},
        {1, 0, {"joint", "effector", "A", "a", "b"}},
        {1, 1, {"joint", "effector", "b", "a", "A"}},
    };
    // The cases reorder the same tree one after another. The unsorted case has to run first, since
    // it expects the order in which the nodes were added.
    for (const Case& c : cases) {
        options_.sortSiblingNode = c.sort;
        options_.sortSiblingNodeType = c.type;
        ASSERT_EQ(zqcSortSiblingNodes(object_, &options_), 0);
        EXPECT_EQ(Children(root), c.order) << c.sort << c.type;
    }
}

}  // namespace
