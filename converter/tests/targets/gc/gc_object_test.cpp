// GameCube object chunk: chunk id and version, the object record, the
// summary's position format line, 32-byte chunks, and a whole conversion
// through the GameCube row.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "support/read_scene_builder.h"
#include "support/zqc_test_support.h"
#include "targets/gc/gc_test_support.h"

using namespace d3d9test;
using namespace gctest;

namespace {

// Checks the object chunk at three levels: the writer run into a capture, the text summary, and a
// conversion of a demo scene to files on disk. The print callback is a plain function, so the
// summary text is gathered in a string at file scope that has to be cleared between tests and
// between rounds. Record fields are read at fixed offsets from the chunk's main offset, which must
// agree with the object's label. The conversion test uses a separate fixture, since it needs the
// GameCube row in place while the converter runs.
std::string g_log;
void Log(const char* text) { g_log += text; }

class GcObjectTest : public GcWriterTest {
protected:
    // The log outlives each fixture, so text left by an earlier test has to go before the callback
    // starts adding to it.
    void SetUp() override {
        GcWriterTest::SetUp();
        g_log.clear();
        kxcSetPrintLogCallback(Log);
    }
    // Undoes SetUp in reverse: the callback is taken out first, so nothing printed during the base
    // clean-up lands in the log.
    void TearDown() override {
        kxcSetPrintLogCallback(nullptr);
        GcWriterTest::TearDown();
    }
};

TEST_F(GcObjectTest, ChunkIdVersionAndRecord) {
    struct Case {
        const char* what;
        uint32_t flags;
        bool nodes;
        const char* id;
    };
    const Case cases[] = {
        {"node-tree object", ZQC_OBJECT_NODE_TREE_ONLY, true, "KGNT"},
        {"mesh object", ZQC_OBJECT_MESH_ONLY, false, "KGME"},
        {"object without nodes", 0, false, "KGOB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object obj("o");
        if (c.nodes) obj.AddNode("root", 0);
        List& l = obj.AddList("L", 0, 0x1);
        for (int i = 0; i < 3; ++i) l.AddVertex({float(i), 0, 0});
        obj.AddMeshset(obj.AddSubObject("s", 0x101), "m", &l, {{1, {0, 1, 2}}});
        KXC_OBJECT* o = obj.Bind();
        // The flags alone pick the chunk id. With 0 the id is KGOB, although the object holds a
        // mesh like the other two cases.
        o->flags = c.flags;
        o->centre = {1, 2, 3};
        o->radius = 4;
        o->matrixCount = 5;
        o->maxNodeDepth = c.nodes ? 1 : 0;
        Capture cap;
        // The chunk id passed to Run is 0 because the object writer chooses the id itself. The
        // other writers in these tests are run inside a chunk opened for them.
        cap.Run([&](KXWriter* chain) { EXPECT_EQ(kxcOutputGcObject(chain, o, &options_), 0); }, 0);
        // An assertion rather than an expectation: the next line indexes the first chunk, which
        // must exist.
        ASSERT_EQ(cap.file.chunks().size(), 1u);
        const outtest::Chunk& chunk = cap.file.chunks()[0];
        EXPECT_EQ(chunk.id, c.id);
        EXPECT_EQ(chunk.version, 0u);
        EXPECT_EQ(cap.file.Unresolved(), 0);
        const uint32_t r = uint32_t(chunk.mainOffset);
        EXPECT_EQ(r, cap.Label("kxobj_o"));
        // The centre takes three floats from offset 0, so offset 8 is its z, 3, and the radius
        // follows at 12.
        EXPECT_EQ(cap.F32(r + 8), 3.0f);
        EXPECT_EQ(cap.F32(r + 12), 4.0f);
        EXPECT_EQ(cap.U32(r + 16), 0u);  // no materials
        EXPECT_TRUE(cap.IsNull(r + 20));
        EXPECT_EQ(cap.U32(r + 24), 1u);
        EXPECT_TRUE(cap.PointsTo(r + 28, "kxvtxlistptrlist_o"));
        EXPECT_EQ(cap.U32(r + 32), 1u);
        EXPECT_TRUE(cap.PointsTo(r + 36, "kxprimlistptrlist_o"));
        EXPECT_EQ(cap.U32(r + 40), c.nodes ? 1u : 0u);
        if (c.nodes) {
            EXPECT_TRUE(cap.PointsTo(r + 48, "kxnodelist_o"));
        } else {
            EXPECT_TRUE(cap.IsNull(r + 48));
        }
        // Without nodes the source has a literal NULL and the node list label is not defined at
        // all, so no empty array is left behind.
        EXPECT_EQ(cap.Has("OBJ_NODELIST( NULL )"), !c.nodes);
        EXPECT_EQ(cap.HasLabel("kxnodelist_o"), c.nodes);
        EXPECT_EQ(cap.U32(r + 52), 5u);
        EXPECT_EQ(cap.U32(r + 56), 1u);
        EXPECT_TRUE(cap.PointsTo(r + 60, "kxsubobjlist_o"));
        // The record ends with the texture count: 60 bytes, nothing after it.
        EXPECT_TRUE(cap.Has("\t\tOBJ_N_TEX( 0 )\n\t)\n};\n\n/* OBJECT END */"));
        EXPECT_FALSE(cap.Has("\t\tOBJ_TYPE"));
        EXPECT_TRUE(cap.Has("/* OBJECT START */\n\n"));
    }
}

TEST_F(GcObjectTest, CommonVertexFormatTakesTheCommonLists) {
    // This choice also outranks the display list setting: the aligned arrays that go with display
    // lists must be missing from the output below.
    options_.vertexFormat = 1;
    Object obj("o");
    List& l = obj.AddList("L", 0, 0x1);
    for (int i = 0; i < 3; ++i) l.AddVertex({float(i), 0, 0});
    obj.AddMeshset(obj.AddSubObject("s", 0x1), "m", &l, {{1, {0, 1, 2}}});
    KXC_OBJECT* o = obj.Bind();
    Capture cap;
    cap.Run([&](KXWriter* chain) { kxcOutputGcObject(chain, o, &options_); }, 0);
    EXPECT_TRUE(cap.Has("KXS_VTXLIST_COMMON_DESC"));
    EXPECT_FALSE(cap.Has("kxvertex_gc_"));
    EXPECT_FALSE(cap.Has("ATTRIBUTE_ALIGN"));
    EXPECT_EQ(cap.file.Unresolved(), 0);
}

TEST_F(GcObjectTest, SummaryEndsWithThePositionFormat) {
    struct Case {
        int32_t format;
        const char* line;
    };
    // The misspelt word is part of the text the writer prints, so both must change together.
    // Format 12 has no name and still yields the line, with nothing after the colon.
    const Case cases[] = {{0, "Vertex Positon Format : FLOAT\n"},
                          {4, "Vertex Positon Format : FIXED16_6\n"},
                          {9, "Vertex Positon Format : FIXED16_16\n"},
                          {12, "Vertex Positon Format : \n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        g_log.clear();
        Object obj("o");
        obj.AddSubObject("s", 0x201);
        KXC_OBJECT* o = obj.Bind();
        o->posFormat = c.format;
        kxcOutputGcObjectSummary(o);
        // A reverse search limited to position 0 finds the text only at the very start, so this
        // tests the first line of the summary.
        EXPECT_EQ(g_log.rfind("OBJECT\n", 0), 0u);
        EXPECT_NE(g_log.find("\t\tOPAQUE       | PLIABLE    0\n"), std::string::npos) << g_log;
        // Stops the test before the subtraction below could wrap round for a short log and make
        // substr throw.
        ASSERT_GE(g_log.size(), std::string(c.line).size());
        EXPECT_EQ(g_log.substr(g_log.size() - std::string(c.line).size()), c.line);
    }
}

// The 16-byte chunk head and the data end on a 32-byte boundary of the file.
TEST_F(GcObjectTest, ChunksArePaddedTo32Bytes) {
    // 10 words are 40 bytes, 56 with the chunk head, and need 8 bytes of padding. 12 words make
    // exactly 64 and need none. 8 words make 48 and need 16, which would be missed if the data
    // were padded without counting the head.
    for (int words : {10, 12, 8}) {
        SCOPED_TRACE(words);
        Capture cap;
        cap.Run([&](KXWriter* chain) {
            for (int i = 0; i < words; ++i) kxwPrintBinary(chain, "i", {i});
        }, kxwChunkId("KGOB"));
        const outtest::Chunk& c = cap.file.chunks().at(0);
        EXPECT_EQ((32 + c.dataEnd) % 32, 0u);
        EXPECT_EQ(c.dataEnd - c.dataBegin + 16, 64u);
    }
}

}  // namespace

namespace {

// A whole conversion through the GameCube row with its back-end.
class GcConversionTest : public ConverterTest {
protected:
    void SetUp() override {
        ConverterTest::SetUp();
        options_.outputFileType = 2;  // C source and binary
        options_.outputObject = 1;
        options_.outputTexture = 0;
        options_.outputLight = 0;
        options_.useOutputFileName = 0;
        options_.vtxPosFormat = KXC_GC_POS_AUTO;
        options_.displayList = 1;
        // After the common set-up, which chooses the default target.
        row_.emplace();
    }
    // The row goes before the common clean-up, the reverse of the order in SetUp.
    void TearDown() override {
        row_.reset();
        ConverterTest::TearDown();
    }
    // Opened in binary mode so that no byte is translated. A file that cannot be opened gives an
    // empty vector, not an error.
    std::vector<uint8_t> Bytes(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Optional because the row must be created in the middle of SetUp and dropped in TearDown; a
    // plain member would already exist before the common set-up runs.
    std::optional<GcRow> row_;
};

TEST_F(GcConversionTest, SceneConvertsWithFixedPositionsInto32ByteChunks) {
    readtest::SceneParts s = readtest::DemoScene("tip");
    ASSERT_EQ(zqcConvertScene(s.scene, &options_), 0) << LogText();
    const std::vector<uint8_t> b = Bytes("demo_cube.gko");
    outtest::ChunkFile file;
    ASSERT_EQ(file.Parse(b), "");
    EXPECT_TRUE(file.BigEndian());
    const outtest::Chunk* chunk = file.Find("KGOB");
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(chunk->version, 0u);
    // Applies to each chunk of the file, not just the object's. The 32 stands for the bytes ahead
    // of the first chunk.
    for (const outtest::Chunk& c : file.chunks()) EXPECT_EQ((32 + c.dataEnd) % 32, 0u) << c.id;
    // Offset 24 of the object record holds the number of vertex lists, as in the record test
    // above.
    EXPECT_GE(file.I32(uint32_t(chunk->mainOffset) + 24), 1) << "vertex lists";
    // The automatic format is a fixed-point one, named last in the summary.
    EXPECT_NE(LogText().find("Vertex Positon Format : FIXED16_"), std::string::npos) << LogText();
    const std::string source = Read("demo_cube.gto");
    EXPECT_NE(source.find("KXS_VTXMEMBERTYPE_GC_POS_S16_"), std::string::npos);
    EXPECT_NE(source.find("ATTRIBUTE_ALIGN(32)"), std::string::npos);
}

}  // namespace
