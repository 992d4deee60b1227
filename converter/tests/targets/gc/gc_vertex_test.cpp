// GameCube vertex lists: member arrays per stored element or per vertex,
// fixed-point and colour values, descriptors and the pointer list.
#include <gtest/gtest.h>

#include <string>

#include "targets/gc/gc_test_support.h"

using namespace d3d9test;
using namespace gctest;

namespace {

// Each test builds an object in memory, lets the GameCube vertex writer emit it into a Capture,
// and compares the C text, the big-endian binary and the dump labels that come out. Labels turn
// array names into data offsets, and Member steps from a list's descriptor label to one of its
// entries, so values are checked where the descriptor points. The option defaults come from the
// base fixture, and a test that needs others sets them before it runs the writer.
class GcVertexTest : public GcWriterTest {};

// Three vertices over two stored positions and normals: vertex 2 repeats 0.
List& SharedList(Object& obj, uint32_t attributes, int32_t uvSets = 0) {
    // Redirects both indices of vertex 2 to element 0 and then drops the third stored position and
    // normal, which nothing refers to any more. The list ends with 3 vertices over 2 elements, so
    // a row count of 2 or 3 tells the two layouts apart.
    List& l = obj.AddList("L", uvSets, attributes);
    l.AddVertex({1, 0, 0});
    l.AddVertex({0, 1, 0});
    l.AddVertex({1, 0, 0});
    l.vertices[2].position = l.vertices[2].normal = 0;
    l.positions.pop_back();
    l.normals.pop_back();
    return l;
}

// Descriptor member k: type, count, pointer.
struct MemberAt {
    uint32_t type, count, pointer;
};
// An entry takes 8 bytes: a 16-bit type, a 16-bit count and a 32-bit pointer, so entry 2 starts 16
// bytes after the label. The result holds the offset of the pointer field, not its value, because
// PointsTo and IsNull also test whether that field is relocated.
MemberAt Member(const Capture& c, const std::string& list, int k) {
    const uint32_t at = c.Label("kxvertex_desc_" + list) + 8 * k;
    return {c.U16(at), c.U16(at + 2), at + 4};
}

TEST_F(GcVertexTest, RowsPerStoredElementOrPerVertex) {
    struct Case {
        const char* what;
        uint32_t attributes;
        bool skinned;
        const char* normalArray;
        int positionRows, normalRows;
        uint32_t normalType;
    };
    const Case cases[] = {
        {"plain: as stored", 0x1, false, "kxvertex_gc_nrm_L", 2, 2, 3},
        {"tangent space: per vertex, three rows each", 0x7, false, "kxvertex_gc_nbt_L", 3, 9, 6},
        {"skinned: per vertex", 0x1, true, "kxvertex_gc_nrm_L", 3, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object obj("o");
        List& l = SharedList(obj, c.attributes);
        if (c.skinned) {
            // All three vertices share the single weight at index 0, which is enough to make the
            // list count as skinned.
            l.weights = {{0, 1.0f}};
            for (KXC_POLYVERTEX& v : l.vertices) v.weightStart = 0, v.weightCount = 1;
        }
        KXC_OBJECT* o = obj.Bind();
        Capture cap;
        cap.Run([&](KXWriter* chain) { kxcOutputGcVertexLists(chain, o); });
        EXPECT_EQ(Count(cap.Array("kxvertex_gc_pos_L"), "POS_F32("), c.positionRows);
        EXPECT_EQ(Count(cap.Array(c.normalArray), "_S8("), c.normalRows);
        const MemberAt pos = Member(cap, "L", 0), nrm = Member(cap, "L", 1);
        EXPECT_EQ(pos.type, 1u);
        EXPECT_EQ(pos.count, uint32_t(c.positionRows));
        EXPECT_TRUE(cap.PointsTo(pos.pointer, "kxvertex_gc_pos_L"));
        EXPECT_EQ(nrm.type, c.normalType);
        // The count is in vertices even for the tangent-space array: 9 rows of text, three per
        // vertex, still give a count of 3.
        EXPECT_EQ(nrm.count, uint32_t(c.positionRows));
        EXPECT_TRUE(cap.PointsTo(nrm.pointer, c.normalArray));
        // Normal, binormal, tangent: nine bytes per vertex in that order.
        if (c.attributes & 0x6) {
            // With 6 fraction bits 1.0 is stored as 1 * 64 = 64. Reading past the 9 bytes of
            // vertex 0 checks the stride as well as the order.
            const uint32_t nbt = cap.Label("kxvertex_gc_nbt_L");
            EXPECT_EQ(cap.U8(nbt + 9 + 2), 64u);      // vertex 1 normal z = 1.0
            EXPECT_EQ(cap.U8(nbt + 9 + 3 + 1), 64u);  // its binormal y
            EXPECT_EQ(cap.U8(nbt + 9 + 6), 64u);      // its tangent x
        }
    }
}

TEST_F(GcVertexTest, FixedPointAndColourValues) {
    struct Case {
        const char* what;
        int32_t posFormat;
        float coordinate;
        int32_t stored;
    };
    // Format f keeps (f - 1) * 2 fraction bits: format 8 has 14, so 1.0 becomes 16384, and format
    // 1 has none. 40000 does not fit a signed 16-bit value and wraps to -25536 instead of being
    // clamped.
    const Case cases[] = {
        {"1.0 in FIXED16_14", 8, 1.0f, 16384},
        {"-0.5 in FIXED16_0: half away from zero", 1, -0.5f, -1},
        {"beyond the range: low 16 bits", 1, 40000.0f, 40000 - 65536},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object obj("o");
        List& l = obj.AddList("L", 0, 0x8);
        l.AddVertex({c.coordinate, 0, 0});
        // 0.999 * 255 is about 254.7, so truncating gives 254 where rounding would give 255.
        l.diffuse[0] = {1.0f, 0.999f, 0.0f, 1.0f};
        KXC_OBJECT* o = obj.Bind();
        o->posFormat = c.posFormat;
        Capture cap;
        cap.Run([&](KXWriter* chain) { kxcOutputGcVertexLists(chain, o); });
        EXPECT_EQ(cap.I16(cap.Label("kxvertex_gc_pos_L")), c.stored);
        // Format 8 gives 14 bits, hence the suffix S16_14 and type 2 + 7 = 9; format 1 gives S16_0
        // and type 2.
        const int32_t bits = (c.posFormat - 1) * 2;
        EXPECT_TRUE(cap.Has("KXS_VTXMEMBERTYPE_GC_POS_S16_" + std::to_string(bits)));
        EXPECT_EQ(Member(cap, "L", 0).type, uint32_t(2 + bits / 2));
        // Colours truncate: 0.999 is 254.
        EXPECT_EQ(cap.U32(cap.Label("kxvertex_gc_col_L")), 0xFFFE00FFu);
        EXPECT_TRUE(cap.Has("COL_RGBA( 255 , 254 , 0 , 255 )"));
    }
}

TEST_F(GcVertexTest, ColoursFollowTheOption) {
    options_.outputVtxColor = 0;
    Object obj("o");
    obj.AddList("L", 0, 0x8).AddVertex({0, 0, 0});
    KXC_OBJECT* o = obj.Bind();
    Capture cap;
    cap.Run([&](KXWriter* chain) { kxcOutputGcVertexLists(chain, o); });
    EXPECT_FALSE(cap.HasLabel("kxvertex_gc_col_L"));
    // The list does carry colours, but the option wins. The colour entry keeps its place with type
    // 0 and a null pointer, so the entries after it do not move.
    EXPECT_EQ(Member(cap, "L", 2).type, 0u);
    EXPECT_TRUE(cap.IsNull(Member(cap, "L", 2).pointer));
}

TEST_F(GcVertexTest, DescriptorKindFollowsTheTextureSets) {
    struct Case {
        const char* what;
        int32_t sets, uvFormat;
        uint32_t size, listType, texType;
    };
    const Case cases[] = {
        {"one S16_8 set: DESC", 1, 0, 56, 1, 2},
        {"three float sets: DESC2", 3, 2, 72, 16, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object obj("o");
        List& l = obj.AddList("L", c.sets, 0x0);
        l.mesh.uvFormat = c.uvFormat;
        // Just one UV is stored, whatever the number of sets, so each used texture entry has count
        // 1 and points to the same array.
        l.AddVertex({0, 0, 0}, {0, 0, 1}, {0.5f, -1.0f});
        KXC_OBJECT* o = obj.Bind();
        Capture cap;
        cap.Run([&](KXWriter* chain) { kxcOutputGcVertexLists(chain, o); });
        const uint32_t desc = cap.Label("kxvertex_desc_L"), ptrs = cap.Label("kxvtxlistptrlist_o");
        // The pointer list directly follows the descriptor, so the distance between the labels is
        // the descriptor's size: 7 entries of 8 bytes make 56, 9 make 72.
        EXPECT_EQ(ptrs - desc, c.size);
        EXPECT_EQ(cap.U32(ptrs), c.listType);
        EXPECT_TRUE(cap.PointsTo(ptrs + 4, "kxvertex_desc_L"));
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            // The 56-byte form has two texture entries, 3 and 4; entries 5 and 6 hold the weights
            // there, so the loop must stop before them.
            if (k >= 2 && c.size == 56) break;
            const MemberAt tex = Member(cap, "L", 3 + k);
            const bool used = k < c.sets;
            EXPECT_EQ(tex.type, used ? c.texType : 0u);
            EXPECT_EQ(tex.count, used ? 1u : 0u);
            if (used) {
                EXPECT_TRUE(cap.PointsTo(tex.pointer, "kxvertex_gc_uv_L"));
            } else {
                EXPECT_TRUE(cap.IsNull(tex.pointer));
            }
        }
        if (c.uvFormat == 0) {
            EXPECT_TRUE(cap.Has("VTX_TEX1_TYPE( KXD_VTXMEMBER_GC_TEX_NULL )"));
            EXPECT_TRUE(cap.Has("ST0_S16_8(  0.500000F,-1.000000F ),"));
            // V is the second 16-bit half of the row: -1.0 with 8 fraction bits is -256. The C
            // text keeps the unscaled float instead.
            EXPECT_EQ(cap.I16(cap.Label("kxvertex_gc_uv_L") + 2), -256);
        }
    }
}

TEST_F(GcVertexTest, WeightsInlineUpToTwoElseWithPointers) {
    struct Case {
        const char* what;
        std::vector<int32_t> counts;  // weights per vertex
        const char* rowMacro;
        int rows;
        uint32_t weightType, weightCount, pointerType;
    };
    // WEIGHT2 writes one row per vertex, so counts {1, 2} give 2 rows; WEIGHT writes one per
    // weight, so {1, 3} give 4. The opening bracket in the macro name keeps "WEIGHT(" from
    // matching a WEIGHT2 row.
    const Case cases[] = {
        {"two at most: WEIGHT2 rows", {1, 2}, "WEIGHT2(", 2, 1, 2, 0},
        {"one vertex with three: WEIGHT rows and pointers", {1, 3}, "WEIGHT(", 4, 8, 4, 1},
        {"no weights", {}, "WEIGHT", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object obj("o");
        List& l = obj.AddList("L", 0, 0x0);
        l.AddVertex({0, 0, 0});
        l.AddVertex({1, 0, 0});
        for (size_t v = 0; v < c.counts.size(); ++v) {
            // The start is taken before the vertex's weights are appended, so the ranges follow
            // one another: counts {1, 3} start at 0 and 1.
            l.vertices[v].weightStart = static_cast<int32_t>(l.weights.size());
            l.vertices[v].weightCount = c.counts[v];
            for (int32_t k = 0; k < c.counts[v]; ++k) l.weights.push_back({3 + k, k == 0 ? 0.5f : 0.25f});
        }
        KXC_OBJECT* o = obj.Bind();
        Capture cap;
        cap.Run([&](KXWriter* chain) { kxcOutputGcVertexLists(chain, o); });
        EXPECT_EQ(Count(cap.Array("kxvertex_gc_wgt_L"), c.rowMacro), c.rows);
        const MemberAt wgt = Member(cap, "L", 5), wtp = Member(cap, "L", 6);
        EXPECT_EQ(wgt.type, c.weightType);
        EXPECT_EQ(wgt.count, c.weightCount);
        EXPECT_EQ(wtp.type, c.pointerType);
        EXPECT_EQ(cap.HasLabel("kxvertex_gc_wtp_L"), c.pointerType == 1);
        if (c.weightType == 1) {
            // Single-weight vertex: second index 0; weight 0.5 as 8192.
            const uint32_t w = cap.Label("kxvertex_gc_wgt_L");
            // A row packs two index bytes and a 16-bit weight with 14 fraction bits: 0x2000 is 0.5
            // * 16384. The second row holds indices 3 and 4, but of its weights 0.5 and 0.25 only
            // the first is stored.
            EXPECT_EQ(cap.U32(w), 0x03002000u);
            EXPECT_EQ(cap.U32(w + 4), 0x03042000u);
            EXPECT_TRUE(cap.Has("WEIGHT2(   3 ,   0 ,  0.500000F ),"));
        }
        if (c.pointerType == 1) {
            const uint32_t p = cap.Label("kxvertex_gc_wtp_L");
            EXPECT_EQ(cap.U32(p), 0x00010000u);      // one weight, none before
            EXPECT_EQ(cap.U32(p + 4), 0x00030001u);  // three, one before
            EXPECT_EQ(wtp.count, 2u);
            EXPECT_TRUE(cap.PointsTo(wtp.pointer, "kxvertex_gc_wtp_L"));
        }
        if (c.weightType == 0) {
            EXPECT_TRUE(cap.IsNull(wgt.pointer));
        }
    }
}

// Counts and indices are 16 bits wide: more elements fail the output.
TEST_F(GcVertexTest, ListsBeyondSixteenBitCountsAreRefused) {
    for (int32_t uvs : {65535, 65536}) {
        SCOPED_TRACE(uvs);
        Object obj("o");
        List& l = obj.AddList("L", 1, 0x0);
        l.AddVertex({0, 0, 0});
        // The one vertex still refers to a low index, so the size of the array alone decides the
        // outcome. 65535 is the largest 16-bit count and passes; 65536 would wrap to 0 and must
        // give error 100.
        l.uvs.resize(size_t(uvs));
        KXC_OBJECT* o = obj.Bind();
        // The last error outlives the call that set it, so an old one would spoil the pass that
        // expects 0.
        kxcResetError();
        Capture cap;
        cap.Run([&](KXWriter* chain) { kxcOutputGcVertexArrays(chain, o); });
        EXPECT_EQ(kxcGetLastError(), uvs > 65535 ? 100 : 0);
    }
    // The last pass leaves error 100 behind, which later tests must not see.
    kxcResetError();
}

}  // namespace
