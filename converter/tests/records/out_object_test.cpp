/*
 * Checks the object writer: a node array and an object record go out as one chunk and as C source,
 * and fields are read back at fixed offsets. The fixture supplies nodes, sub-objects and the
 * options, which are both registered globally and passed to kxcOutputObject by Write. Further
 * tests vary the object kind, which decides chunk id, type bits, version and whether a node list
 * exists, and use names that are awkward in C. The angle test stands apart and needs no fixture,
 * as the conversion depends on its argument alone.
 */
#include <cmath>
#include <numbers>

#include "records/kxc_out_common.h"
#include "records/kxc_out_object.h"
#include "records/out_chunk_reader.h"
#include "support/zqc_test_support.h"
#include "driver/zqc_internal.h"
#include "driver/zqc_stages.h"

namespace {

using outtest::Capture;
using outtest::CompileC;

class OutObject : public ConverterTest {
protected:
    void SetUp() override {
        ConverterTest::SetUp();
        zqcSetOutputOptions(&options_);
    }
    void TearDown() override {
        zqcSetOutputOptions(nullptr);
        ConverterTest::TearDown();
    }

    // The result points into the object's growing array, so the tests finish filling one node
    // before they add the next.
    KXC_NODE* AddNode(KXC_OBJECT* o, const char* name) {
        KXC_NODE* n = zqcGrowArray(&o->nodes);
        zqcInitNode(n);
        zqcSetText(&n->name, name);
        return n;
    }

    KXC_SUBOBJECT* AddSubObject(KXC_OBJECT* o, uint32_t key) {
        // A sub-object is allocated singly and appended to the object, unlike nodes, which live in
        // one array.
        auto* s = static_cast<KXC_SUBOBJECT*>(ZQC_MALLOC(sizeof(KXC_SUBOBJECT)));
        zqcInitSubObject(s);
        s->key = key;
        zqcAppendSubObject(&o->subObjects, s);
        return s;
    }

    void Write(Capture& out, KXC_OBJECT* o) {
        out.Run([&](KXWriter* c) { kxcOutputObject(c, o, KXC_DATA_OBJECT, &options_); });
    }

    RecordScene records_;
};

TEST(OutAngles, RadiansBecomeRuntimeUnitsRoundedHalfAwayFromZero) {
    const double pi = std::numbers::pi;
    // One unit is pi / 32768 radians, and 10430.378... is its inverse. The half-unit cases are
    // nudged just past 0.5, so floating-point error in the product cannot tip them to 0. Values
    // out of range stop at the int32_t limits, and NaN gives 0.
    const struct {
        double radians;
        int32_t units;
    } cases[] = {{-pi / 2, -16384}, {pi / 4, 8192}, {pi, 32768}, {-pi, -32768}, {0.0, 0},
                 {0.5 / 10430.378350470453 * 1.0000001, 1}, {-0.5 / 10430.378350470453 * 1.0000001, -1},
                 {1e300, INT32_MAX}, {-1e300, INT32_MIN}, {std::nan(""), 0}};
    for (const auto& c : cases) EXPECT_EQ(kxcAngle32(c.radians), c.units) << c.radians;
    // Half a turn is 32768, or 0x8000, which reads as -32768 in a signed 16-bit field.
    EXPECT_EQ(kxcAngle16(pi), -32768) << "low 16 bits";
}

TEST_F(OutObject, NodeAndObjectRecordsFollowTheirLayouts) {
    options_.uniteVertexList = 0;  // OBJECT
    KXC_OBJECT* o = records_.AddObject("box");
    KXC_NODE* root = AddNode(o, "root");
    // Three separate parts that come back combined as 0x200310 in the binary and as three joined
    // names in the source.
    root->runtimeFlags = 0x300 | 0x10 | 0x200000;
    root->firstChild = 1;
    root->rotation = {float(-std::numbers::pi / 2), 0.0f, 0.0f};
    root->translation = {1, 2, 3};
    root->radius = 1.5f;
    root->boxSize = {2, 4, 6};
    root->userValue = 0x1234;
    // Element 12 opens the fourth row. With the matrix at +48 in the node record it lands 12 * 4 =
    // 48 bytes further on, at +96.
    root->inverseInitMatrix[12] = 7.0f;
    // The name holds a comment terminator, which the source must break up because node names are
    // printed inside comments.
    KXC_NODE* joint = AddNode(o, "joint*/x");
    joint->runtimeFlags = 0x4000;
    joint->parent = 0;
    joint->matrixIndex = 0;
    joint->boneLength = 2.5f;
    o->maxNodeDepth = 2;
    o->matrixCount = 1;
    o->radius = 9.0f;
    o->boxMin = {-1, -2, -3};
    o->boxMax = {1, 2, 3};
    // Gives the object its opaque and rigid type bits: 0x29 is 0x09 from this key plus the marker
    // 0x20. It has no meshsets, so the log lists it with a count of 0.
    AddSubObject(o, 0x101);

    Capture out;
    Write(out, o);
    const outtest::Chunk* chunk = out.file.Find("KZOB");
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(chunk->version, 2u);
    const uint32_t obj = uint32_t(chunk->mainOffset);
    EXPECT_EQ(out.file.I32(obj + 40), 2) << "OBJ_N_NODE";
    EXPECT_EQ(out.file.I32(obj + 44), 2) << "OBJ_MAXNODEDEPTH";
    EXPECT_EQ(out.file.U32(obj + 20), 0u) << "no materials: NULL";
    EXPECT_FALSE(out.file.IsRelocated(obj + 20));
    EXPECT_EQ(out.file.I32(obj + 52), 1) << "OBJ_N_MTXPAL";
    EXPECT_EQ(out.file.I32(obj + 56), 1) << "OBJ_N_SUBOBJ";
    EXPECT_EQ(out.file.U32(obj + 68), 0x29u) << "opaque rigid, binary marker 0x20";
    EXPECT_EQ(out.file.U32(obj + 72), 2u);
    EXPECT_EQ(out.file.F32(obj + 12), 9.0f);
    EXPECT_EQ(out.file.F32(obj + 84), 6.0f) << "last field of the 88-byte record";

    const uint32_t nodes = out.file.Ptr(obj + 48);
    EXPECT_EQ((32 + nodes) % 16, 0u) << "node array on a 16-byte boundary of the file";
    EXPECT_EQ(out.file.U32(nodes), 0x200310u);
    // The root was never given a matrix index, so it shows the -1 left by zqcInitNode, printed as
    // KXD_MTXIDX_NIL. The joint was given 0, which is a valid index.
    EXPECT_EQ(out.file.I16(nodes + 4), -1) << "no matrix";
    EXPECT_EQ(out.file.I16(nodes + 6), -1);
    EXPECT_EQ(out.file.I16(nodes + 8), 1);
    EXPECT_EQ(out.file.F32(nodes + 20), 3.0f);
    EXPECT_EQ(out.file.I32(nodes + 24), -16384);
    EXPECT_EQ(out.file.F32(nodes + 36), 1.0f) << "scale";
    EXPECT_EQ(out.file.F32(nodes + 48 + 48), 7.0f) << "inverse initial matrix, row 4";
    EXPECT_EQ(out.file.F32(nodes + 124), 1.5f);
    EXPECT_EQ(out.file.U32(nodes + 128), 0x1234u);
    // The root's box size of 2, 4, 6 is stored as the half extents 1, 2, 3.
    EXPECT_EQ(out.file.F32(nodes + 132), 1.0f) << "half the box";
    EXPECT_EQ(out.file.F32(nodes + 136), 2.0f);
    EXPECT_EQ(out.file.F32(nodes + 140), 3.0f);
    const uint32_t second = nodes + 144;
    EXPECT_EQ(out.file.U32(second), 0x4000u) << "records are 144 bytes";
    EXPECT_EQ(out.file.I16(second + 4), 0);
    // The offset that held the first half extent in the root holds the bone length in a joint, and
    // the word after it is zero. The meaning of these fields therefore depends on the node's type
    // flags.
    EXPECT_EQ(out.file.F32(second + 132), 2.5f) << "bone length";
    EXPECT_EQ(out.file.U32(second + 136), 0u);

    EXPECT_TRUE(out.Has("\tNODE(\n\t\tNODE_TYPE(\n\t\t\tKXD_NODETYPE_ROTATE_TYPE_YZX |\n\t\t\tKXD_NODETYPE_HIDE |\n"
                        "\t\t\tKXD_NODETYPE_BBOX_DATA\n\t\t),\n\t\tNODE_MATRIX( KXD_MTXIDX_NIL ),\n"))
        << out.source;
    EXPECT_TRUE(out.Has("NODE_ROT( -90.00000"));
    EXPECT_TRUE(out.Has("\t/* Node 1 : joint* /x */\n")) << "a name cannot close the comment";
    EXPECT_TRUE(out.Has("\t\tOBJ_TYPE(\n\t\t\tKXD_OBJTYPE_OPAQUE |\n\t\t\tKXD_OBJTYPE_RIGID |\n"
                        "\t\t\tKXD_OBJTYPE_COMPILED_TEXT\n\t\t),\n"));
    EXPECT_TRUE(out.Has("KXS_OBJECT kxobj_box[] =\n"));
    const std::string log = LogText();
    EXPECT_NE(log.find("OBJECT\n\tnMaterial    : 0\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\t\tSUBOBJTYPE              nMeshset\n\t\tOPAQUE       | RIGID      0\n"), std::string::npos)
        << log;
}

TEST_F(OutObject, ObjectKindsChooseChunkIdTypeAndNodeList) {
    // These objects have no sub-objects, so the type is the marker 0x20 plus one bit for the kind:
    // 0x40000 for a mesh object, 0x20000 for a node tree, 0x80000 for priority nodes. Uniting
    // vertices, per meshset or per node, leaves the type alone and raises the version from 2 to 3.
    const struct {
        const char* what;
        uint32_t flags;
        int32_t unite, priorityNode;
        const char* chunk;
        uint32_t type, version;
        bool nodeArray;
    } cases[] = {
        {"object", 0, 0, 0, "KZOB", 0x20, 2, true},
        {"mesh object", ZQC_OBJECT_MESH_ONLY, 0, 0, "KZME", 0x40020, 2, true},
        {"node tree", ZQC_OBJECT_NODE_TREE_ONLY, 0, 0, "KZNT", 0x20020, 2, true},
        {"united per meshset", 0, 2, 0, "KZOB", 0x20, 3, true},
        {"united per node", 0, 3, 0, "KZOB", 0x20, 3, true},
        {"priority nodes", 0, 0, 1, "KZOB", 0x80020, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both options are set in every round, so no case inherits a value from the one before.
        options_.uniteVertexList = c.unite;
        options_.priorityNodeObject = c.priorityNode;
        KXC_OBJECT* o = records_.AddObject("obj");
        o->flags = c.flags;
        AddNode(o, "n");
        Capture out;
        Write(out, o);
        ASSERT_EQ(out.file.chunks().size(), 1u);
        const outtest::Chunk& chunk = out.file.chunks()[0];
        EXPECT_EQ(chunk.id, c.chunk);
        EXPECT_EQ(chunk.version, c.version);
        const uint32_t obj = uint32_t(chunk.mainOffset);
        EXPECT_EQ(out.file.U32(obj + 68), c.type);
        EXPECT_EQ(out.file.U32(obj + 72), c.version);
        EXPECT_EQ(out.Has("kxnodelist_obj[] ="), c.nodeArray);
        // This target writes no node records of its own: with priority nodes
        // the object points at no node list rather than at a missing one.
        EXPECT_EQ(out.file.IsRelocated(obj + 48), c.nodeArray);
        if (!c.nodeArray) { EXPECT_TRUE(out.Has("OBJ_NODELIST( NULL ),")) << out.source; }
        if (c.nodeArray) { EXPECT_EQ(CompileC(out.source, "kind"), "") << out.source; }
    }
    // The last case left priority nodes on, which would null the node list by itself and hide what
    // an object without nodes does. Assigning to options_ keeps its address, so the registered
    // pointer stays valid.
    options_ = {};
    // A C identifier can neither start with a digit nor contain a space. The name becomes
    // _9_lives, and after the kxobj_ prefix the symbol has two underscores in a row. The log
    // reports the renaming.
    KXC_OBJECT* empty = records_.AddObject("9 lives");
    Capture out;
    Write(out, empty);
    const uint32_t obj = uint32_t(out.file.chunks()[0].mainOffset);
    EXPECT_EQ(out.file.U32(obj + 48), 0u) << "no nodes: NULL";
    EXPECT_FALSE(out.file.IsRelocated(obj + 48));
    EXPECT_TRUE(out.Has("KXS_OBJECT kxobj__9_lives[] =")) << out.source;
    EXPECT_NE(LogText().find("\"9 lives\" is written as \"_9_lives\""), std::string::npos) << LogText();
    EXPECT_EQ(CompileC(out.source, "empty"), "");
}

TEST_F(OutObject, GeneratedSourceCompilesAgainstTheFormatHeader) {
    KXC_OBJECT* o = records_.AddObject("box");
    // Quotes and a backslash could break a string literal, and the final characters could end a
    // comment early, so one name tries both places.
    KXC_NODE* root = AddNode(o, "root \"quoted\" \\ */");
    root->runtimeFlags = 0x500 | 0x8002000;
    root->radius = 1.0f;
    KXC_NODE* joint = AddNode(o, "j");
    joint->runtimeFlags = 0x8000;
    joint->parent = 0;
    AddNode(o, "plain")->parent = 0;
    Capture out;
    Write(out, o);
    const std::string result = CompileC(out.source, "object");
    // Without a C compiler nothing can be concluded, so the test counts as skipped and not as
    // failed.
    if (result == "skip") GTEST_SKIP() << "no C compiler";
    EXPECT_EQ(result, "") << out.source;
}

}  // namespace
