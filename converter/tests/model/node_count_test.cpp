// Node lists index their nodes in 16 bits: an object with more nodes than
// that stops the conversion instead of losing the nodes beyond.
#include <string>
#include <vector>

#include "driver/zqc_stages.h"
#include "model/zqc_model.h"
#include "nodes/zqc_node.h"
#include "support/read_scene_builder.h"
#include "support/zqc_test_support.h"

namespace {

class NodeCount : public ConverterTest {};

// A root with `children` leaf children, the last `skipped` of them tagged to be skipped.
void FlatTree(KXC_OBJECT* object, int32_t children, int32_t skipped) {
    // The bound is inclusive, so the object ends up with children + 1 nodes, node 0 being the
    // root.
    for (int32_t i = 0; i <= children; ++i) {
        KXC_NODE* n = zqcGrowArray(&object->nodes);
        zqcInitNode(n);
        zqcSetText(&n->name, ("n" + std::to_string(i)).c_str());
        if (i == 0) continue;
        n->parent = 0;
        // The last child gets no sibling link here, since i + 1 would point past the end of the
        // node list.
        if (i < children) n->nextSibling = i + 1;
        // Tags the highest indices: with 32769 children and 2 skipped, nodes 32768 and 32769 get
        // the flag, which leaves exactly 32768 nodes to write.
        if (i > children - skipped) n->flags |= ZQC_NODE_SKIP;
    }
    object->nodes[0].firstChild = children > 0 ? 1 : -1;
}

TEST_F(NodeCount, TheNodesWrittenMustFitSixteenBitIndices) {
    const struct {
        int32_t nodes, skipped;
        int outputObject;
        int code;
    } cases[] = {
        {ZQC_MAX_OBJECT_NODES, 0, 1, 0},
        {ZQC_MAX_OBJECT_NODES + 1, 0, 1, 100},
        {ZQC_MAX_OBJECT_NODES + 2, 2, 1, 0},  // skipped nodes are not written
        {ZQC_MAX_OBJECT_NODES + 1, 0, 0, 0},  // without a node list, motions name nodes in 32 bits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nodes);
        // The recorder outlives a loop turn, so without this reset the error of the second case
        // would fail the empty check of the third.
        Rec() = Recorded{};
        RecordScene scene;
        KXC_OBJECT* object = scene.AddObject("big");
        FlatTree(object, c.nodes - 1, c.skipped);
        options_.outputObject = c.outputObject;
        EXPECT_EQ(zqcPrepareObject(object, &options_), c.code);
        if (c.code == 0) {
            EXPECT_TRUE(Rec().errors.empty());
        } else {
            EXPECT_EQ(Rec().errors, (std::vector<ErrorMessage>{
                                        {100, "Too many nodes in Object.(\"big\" 32769 nodes, a node list holds at "
                                              "most 32768)"}}));
        }
    }
}

TEST_F(NodeCount, FortyThousandChildrenStopTheConversionBeforeAnyFile) {
    using namespace readtest;
    SceneParts s = DemoScene("tip");
    ZQR_HANDLE last{};
    zqGetHandle(&s.root, 0, ZQM_CHILD, &last);
    // Walks to the end of the root's child chain. last moves only after a call that returned 0
    // with a valid handle, so it still names a real node when the loop ends and the new nodes can
    // be hung behind it.
    for (ZQR_HANDLE next{}; zqGetHandle(&last, 0, ZQM_SIBLING, &next) == 0 && zqIsValidHandle(&next); next = {})
        last = next;
    for (int i = 0; i < 40000; ++i) {
        ZQR_HANDLE node = Make(ZQM_NODE);
        zqSetString(&node, 0, ZQM_NAME, ("extra" + std::to_string(i)).c_str());
        zqSetHandle(&last, 0, ZQM_SIBLING, &node);
        last = node;
    }
    options_.outputObject = 1;
    options_.outputFileType = 3;
    EXPECT_EQ(zqcConvertScene(s.scene, &options_), 100);
    // The count covers the whole object: 40000 nodes added above plus the 7 that the demo scene
    // brings.
    EXPECT_EQ(Rec().errors, (std::vector<ErrorMessage>{
                                {100, "Too many nodes in Object.(\"demo_cube\" 40007 nodes, a node list holds at most "
                                      "32768)"}}));
    EXPECT_EQ(Rec().phases, (std::vector<int>{0, 1})) << "no texture or output phase";
    EXPECT_TRUE(OutputFiles().empty());
}

}  // namespace
