// GameCube primitives: display lists byte by byte, index types, strip index
// and length arrays, primitive records and the pointer list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "targets/gc/gc_test_support.h"

using namespace d3d9test;
using namespace gctest;

namespace {

// Checks both forms in which a mesh set's strips can be written: as a display list, a stream of
// bytes padded to 32, or as separate arrays of indices and strip lengths. A small scene gives each
// vertex member its own range of index values, so a number in the output tells which member and
// vertex it came from. The display list option picks the form, and it belongs to the fixture, so a
// test that switches it must set it again before expecting the other form. The primitive record
// and the pointer list differ between the forms as well.
class GcPrimTest : public GcWriterTest {};

using Strips = std::vector<std::pair<int32_t, std::vector<int32_t>>>;

// One meshset "m" over list "L" of `vertices` vertices; vertex i has
// position index i, normal index 10 + i, colour 20 + i and set k 30 + 10k + i.
struct Scene {
    Object obj{"o"};
    // Points into `obj`, so it is usable only as long as this scene lives; a copied scene would
    // still refer to the list of the first one.
    List* list;
    KXC_OBJECT* object = nullptr;
    Scene(uint32_t attributes, int32_t sets, int vertices, const Strips& strips, bool skinned = false) {
        list = &obj.AddList("L", sets, attributes);
        for (int i = 0; i < vertices; ++i) {
            list->AddVertex({float(i), 0, 0});
            KXC_POLYVERTEX& v = list->vertices.back();
            v.normal = 10 + i;
            v.diffuse = 20 + i;
            // Vertex 1 gets 31 for set 0 and 41 for set 1. The ranges stay apart only below ten
            // vertices; the longer scenes of the size test look at sizes, not at index values.
            for (int k = 0; k < 4; ++k) v.uv[k] = 30 + 10 * k + i;
            if (skinned) v.weightStart = 0, v.weightCount = 1;
        }
        if (skinned) list->weights = {{0, 1.0f}};
        obj.AddMeshset(obj.AddSubObject("s", 0x1), "m", list, strips);
        object = obj.Bind();
    }
};

// Label offsets do not count the 32 bytes at the front of the capture, so they are added here. The
// range must lie within the captured bytes.
std::vector<uint8_t> Bytes(const Capture& c, uint32_t at, uint32_t n) {
    return std::vector<uint8_t>(c.bytes.begin() + 32 + at, c.bytes.begin() + 32 + at + n);
}

TEST_F(GcPrimTest, DisplayListOfOneStrip) {
    Scene s(0x1, 1, 3, {{1, {0, 1, 2}}});
    Capture cap;
    cap.Run([&](KXWriter* chain) { kxcOutputGcPrimitiveLists(chain, s.object); });
    const uint32_t list = cap.Label("kxstrip_m");
    EXPECT_EQ(list % 32, 0u);
    // The last three bytes are the strip command and the vertex count, 3, so the set-up before
    // them takes 21 bytes and the indices start at 24.
    const std::vector<uint8_t> head = {0x08, 0x50, 0x00, 0x00, 0x1E, 0x00, 0x08, 0x60, 0x00, 0x00, 0x00, 0x03,
                                       0x10, 0x00, 0x00, 0x10, 0x08, 0x00, 0x00, 0x00, 0x14, 0x99, 0x00, 0x03};
    EXPECT_EQ(Bytes(cap, list, 24), head);
    // Position, normal and set 0 index of each vertex, then zeros to 64 bytes.
    const std::vector<uint8_t> body = {0, 0, 0, 10, 0, 30, 0, 1, 0, 11, 0, 31, 0, 2, 0, 12, 0, 32};
    EXPECT_EQ(Bytes(cap, list + 24, 18), body);
    // 24 + 3 vertices * 3 indices * 2 bytes = 42, and 22 zeros fill up to 64, the size stored in
    // the record.
    EXPECT_EQ(Bytes(cap, list + 42, 22), std::vector<uint8_t>(22, 0));
    const uint32_t record = cap.Label("kxprimitive_m");
    EXPECT_EQ(cap.U32(record), 0x00C9002Au);
    EXPECT_TRUE(cap.PointsTo(record + 4, "kxstrip_m"));
    EXPECT_EQ(cap.U32(record + 8), 64u);
    EXPECT_TRUE(cap.IsNull(record + 12));
    const uint32_t ptrs = cap.Label("kxprimlistptrlist_o");
    // The word in front of the pointer tells the forms apart: 4 for a display list, 0 for strip
    // arrays.
    EXPECT_EQ(cap.U32(ptrs), 4u);
    EXPECT_TRUE(cap.PointsTo(ptrs + 4, "kxprimitive_m"));
    // The source holds the same bytes paired into 16-bit words, high byte first, so 0x08, 0x50
    // appears as 0x0850.
    EXPECT_TRUE(cap.Has("Uint16 kxstrip_m[] ATTRIBUTE_ALIGN(32) =\n{\n\t0x0850, 0x0000, 0x1E00, 0x0860, 0x0000, "
                        "0x0003, 0x1000, 0x0010, \n\t0x0800"));
    EXPECT_TRUE(cap.Has("PRIM_IDX_TYPE( KXD_IDXTYPE_GC_P16_N16_T16 ),"));
}

TEST_F(GcPrimTest, DisplayListSizeIsTheContentPaddedTo32) {
    struct Case {
        const char* what;
        uint32_t attributes;
        int32_t sets;
        bool skinned;
        int strips, length;
        uint32_t size;
    };
    // Size is 21 bytes of set-up plus, per strip, 3 bytes and the indices. One strip of 4
    // positions gives 21 + 3 + 8 = 32, and 5 positions give 34, padded to 64. In the last case a
    // vertex has seven indices: 50 * (3 + 40 * 14) + 21 = 28171, padded to 28192.
    const Case cases[] = {
        {"content ends on 32 bytes: no padding", 0x0, 0, false, 1, 4, 32},
        {"one byte over", 0x0, 0, false, 1, 5, 64},
        {"everything, many strips", 0x1F, 4, true, 50, 40, 28192},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int32_t> run;
        for (int i = 0; i < c.length; ++i) run.push_back(i);
        Scene s(c.attributes, c.sets, c.length, Strips(size_t(c.strips), {1, run}), c.skinned);
        Capture cap;
        cap.Run([&](KXWriter* chain) { kxcOutputGcPrimitiveLists(chain, s.object); });
        EXPECT_EQ(cap.U32(cap.Label("kxprimitive_m") + 8), c.size);
        // The record follows directly after the list, so this shows that the padding is really
        // written and not just counted in the size.
        EXPECT_EQ(cap.Label("kxprimitive_m") - cap.Label("kxstrip_m"), c.size);
    }
}

TEST_F(GcPrimTest, IndexTypesAndTheirValues) {
    struct Case {
        const char* what;
        uint32_t attributes;
        int32_t sets;
        bool skinned;
        const char* suffix;
        uint32_t word;
        const char* row;                // strip index row of vertex 1
        std::vector<uint8_t> dlVertex;  // display list values of vertex 0
    };
    // The two forms differ where members share an index. For a skinned list with normals the strip
    // row names the vertex once, while the display list writes the vertex number twice, for
    // position and for normal. The normal's own index, 10, is then not used.
    const Case cases[] = {
        {"plain with one set", 0x1, 1, false, "P16_N16_T16", 0x00C9002A, "VIDX_P_N_T( 1 , 11, 31 ),",
         {0, 0, 0, 10, 0, 30}},
        {"skinned, normals, one set: one index for both", 0x1, 1, true, "PNW16_T16", 0x1085000A,
         "VIDX_PNW_T( 1 , 31 ),", {0, 0, 0, 0, 0, 30}},
        {"positions, colours and a set", 0x8, 1, false, "P16_C16_T16", 0x00E1002A, "VIDX_P_C_T( 1 , 21, 31 ),",
         {0, 0, 0, 20, 0, 30}},
        {"skinned with a set", 0x0, 1, true, "PW16_T16", 0x1081000A, "VIDX_PW_T( 1 , 31 ),", {0, 0, 0, 30}},
        {"tangent space, colours, two sets", 0xF, 2, false, "P16_NBT16_C16_T16_T16", 0x4B3902AA,
         "VIDX_P_NBT_C_T_T( 1 , 21, 31, 41 ),", {0, 0, 0, 0, 0, 20, 0, 30, 0, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s(c.attributes, c.sets, 3, {{1, {0, 1, 2}}}, c.skinned);
        const KXCGcIndexType t = kxcGcVertexIndexType(&s.list->mesh, &options_);
        EXPECT_EQ(t.suffix, c.suffix);
        EXPECT_EQ(t.word, c.word);
        Capture dl;
        dl.Run([&](KXWriter* chain) { kxcOutputGcPrimitiveLists(chain, s.object); });
        // Vertex 0 is the first of the strip, so its indices come straight after the 24 bytes of
        // set-up and strip command.
        EXPECT_EQ(Bytes(dl, dl.Label("kxstrip_m") + 24, uint32_t(c.dlVertex.size())), c.dlVertex);
        options_.displayList = 0;
        Capture strips;
        strips.Run([&](KXWriter* chain) { kxcOutputGcPrimitiveLists(chain, s.object); });
        // Put back because the next case starts with the display list form.
        options_.displayList = 1;
        EXPECT_TRUE(strips.Has(c.row)) << strips.Array("kxstrip_m");
        EXPECT_TRUE(strips.Has(std::string("KXS_VTXIDXTYPE_GC_") + c.suffix + " kxstrip_m[]"));
        EXPECT_EQ(strips.U32(strips.Label("kxprimitive_m")), c.word);
    }
}

TEST_F(GcPrimTest, MembersAVertexLacksReadElementZero) {
    options_.displayList = 0;
    Scene s(0x8, 2, 3, {{1, {0, 1, 2}}});
    // The stored index, 41, is still there; the count decides that the set is missing. The scene
    // is already bound, and changing elements in place is enough for the writer to see it.
    s.list->vertices[1].uvCount = 1;   // no second set
    // Index values are 16 bits wide, so -1 written as it stands would come out as 65535.
    s.list->vertices[2].diffuse = -1;  // no colour
    Capture cap;
    cap.Run([&](KXWriter* chain) { kxcOutputGcPrimitiveLists(chain, s.object); });
    EXPECT_TRUE(cap.Has("VIDX_P_C_T_T( 1 , 21, 31, 0 ),")) << cap.Array("kxstrip_m");
    EXPECT_TRUE(cap.Has("VIDX_P_C_T_T( 2 , 0, 32, 42 ),")) << cap.Array("kxstrip_m");
}

TEST_F(GcPrimTest, StripFormArraysAndRecord) {
    options_.displayList = 0;
    Strips strips;
    // The last index alternates between 2 and 3, so that neighbouring strips can be told apart in
    // the joined index array.
    for (int i = 0; i < 21; ++i) strips.push_back({2, {0, 1, i % 2 + 2}});  // left strips
    Scene s(0x0, 0, 4, strips);
    Capture cap;
    cap.Run([&](KXWriter* chain) { kxcOutputGcPrimitiveLists(chain, s.object); });
    const std::string ten = "\t 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,\n";
    EXPECT_TRUE(cap.Has("Uint16 kxstriplength_m[] =\n{\n" + ten + ten + "\t 3,\n};")) << cap.source;
    const uint32_t lengths = cap.Label("kxstriplength_m");
    // The 21st length: 20 entries of 2 bytes come before it.
    EXPECT_EQ(cap.U16(lengths + 40), 3u);
    const uint32_t record = cap.Label("kxprimitive_m");
    EXPECT_EQ(cap.U32(record), 0x00010002u);
    EXPECT_EQ(cap.U32(record + 4), 21u);
    EXPECT_TRUE(cap.PointsTo(record + 8, "kxstriplength_m"));
    EXPECT_TRUE(cap.PointsTo(record + 12, "kxstrip_m"));
    // Strips are joined without separators and a position-only vertex is one 16-bit index. Element
    // 5 is therefore the end of strip 1, where 1 % 2 + 2 = 3.
    EXPECT_EQ(cap.U16(cap.Label("kxstrip_m") + 2 * 5), 3u);  // strip 1, vertex 2
    EXPECT_TRUE(cap.Has("KXS_PRIMTYPE_GC_ONLY_STRIP_R kxprimitive_m[]"));
    const uint32_t ptrs = cap.Label("kxprimlistptrlist_o");
    EXPECT_EQ(cap.U32(ptrs), 0u);
    EXPECT_TRUE(cap.Has("PRIMTYPE( KXD_PRIMTYPE_GC_ONLY_STRIP_R )"));

    // Twenty strips: two full lines and nothing more.
    strips.pop_back();
    Scene twenty(0x0, 0, 4, strips);
    Capture cap20;
    cap20.Run([&](KXWriter* chain) { kxcOutputGcPrimitiveLists(chain, twenty.object); });
    // A count that is a multiple of ten must close the array right after the last full line,
    // without an empty row.
    EXPECT_TRUE(cap20.Has("{\n" + ten + ten + "};"));

    // Left strips still draw with the strip command.
    options_.displayList = 1;
    Capture dl;
    dl.Run([&](KXWriter* chain) { kxcOutputGcPrimitiveLists(chain, twenty.object); });
    EXPECT_EQ(dl.U8(dl.Label("kxstrip_m") + 21), 0x99u);
}

TEST_F(GcPrimTest, EmptyStripsDrawNothing) {
    // A strip without vertices first (no index list to read), another in the middle.
    for (int32_t form : {1, 0}) {
        SCOPED_TRACE(form);
        options_.displayList = form;
        Object obj("o");
        List& l = obj.AddList("L", 0, 0x0);
        for (int i = 0; i < 3; ++i) l.AddVertex({0, 0, 0});
        KXC_TRIGROUP& g =
            obj.AddMeshset(obj.AddSubObject("s", 0x1), "m", &l, {{1, {0, 1, 2}}, {1, {}}, {1, {2, 1, 0}}});
        // The count is 0 and the index pointer is null, so a writer that looked at the first index
        // before checking the count would read through null.
        obj.strips.back().insert(obj.strips.back().begin(), KXC_STRIP{1, 0, 5, nullptr});
        // Inserting may move the vector's storage and makes it longer, so the group has to be
        // pointed at it again before binding.
        Point(g.strips, obj.strips.back());
        KXC_OBJECT* o = obj.Bind();
        Capture cap;
        cap.Run([&](KXWriter* chain) { kxcOutputGcPrimitiveLists(chain, o); });
        if (form == 1) {
            const uint32_t list = cap.Label("kxstrip_m");
            // The first command belongs to the second strip, as nothing is written for the leading
            // empty one. It takes 3 + 6 bytes, so the next command must stand at 30, with no
            // zero-length draw between them.
            EXPECT_EQ(Bytes(cap, list + 21, 9), (std::vector<uint8_t>{0x99, 0, 3, 0, 0, 0, 1, 0, 2}));
            EXPECT_EQ(Bytes(cap, list + 30, 3), (std::vector<uint8_t>{0x99, 0, 3}));
            // 21 + 2 * 9 = 39 bytes of content, padded to 64.
            EXPECT_EQ(cap.U32(cap.Label("kxprimitive_m") + 8), 64u);
        } else {
            // The strip count has to leave out the empty strips too, so that it matches the two
            // entries of the length array.
            EXPECT_EQ(cap.U32(cap.Label("kxprimitive_m") + 4), 2u);
            EXPECT_TRUE(cap.Has("\t 3, 3,\n"));
        }
    }
}

}  // namespace
