// GameCube morph targets: member arrays per record, descriptors with absent
// members, and the descriptor pointers of every target over every list.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "targets/gc/gc_test_support.h"

using namespace d3d9test;
using namespace gctest;

namespace {

// Each test builds an object in memory, gives its vertex lists morph targets, runs the morph
// writer into a capture and reads the output back by label, as source text and as binary. Targets
// copy the list's arrays as they stand at the call, so vertices must be added and edited before a
// target is made. Names and the bound object come after that, and fields of the bound object, such
// as the position format, are set last, just before the run. The copies live in the fixture
// because a target holds pointers to them.
class GcMorphTest : public GcWriterTest {
protected:
    // A record of target `id` on `l`, with the list's arrays moved by `dx`.
    KXC_MORPHTARGET& AddTarget(List& l, uint32_t id, const std::string& name, uint32_t presence, float dx) {
        l.morphStore.emplace_back();
        KXC_MORPHTARGET& t = l.morphStore.back();
        zqcInitMorphTarget(&t);
        t.id = id;
        Name(t.name, name);
        t.presence = presence;
        // The copy is taken here, so later changes to the list's positions do not reach the
        // target. Growing a deque at its end leaves references to its elements valid, so `p` and
        // the pointers of earlier targets survive further calls.
        auto& p = keep3_.emplace_back(l.positions);
        for (KXC_FLOAT3& v : p) v.x += dx;
        Point(t.positions, p);
        Point(t.normals, keep3_.emplace_back(l.normals));
        // The four arrays are attached whatever `presence` says. A member that is left out of the
        // output is therefore left out because of its presence bit, not because its data is
        // missing.
        Point(t.diffuse, keepC_.emplace_back(l.diffuse));
        auto& uv = keep2_.emplace_back(l.uvs);
        // The fixed shift of half a unit gives the coordinates a value that can be recognised in
        // S16_8: 0.5 * 256 = 128.
        for (KXC_FLOAT2& v : uv) v.u += 0.5f;
        Point(t.uvs, uv);
        return t;
    }
    void Names(Object& obj, std::vector<std::string> names) {
        obj.morphNames.resize(names.size());
        for (size_t i = 0; i < names.size(); ++i) Name(obj.morphNames[i], names[i]);
    }
    // Deques rather than vectors: a growing vector could move its elements and break the
    // references that AddTarget holds while it fills them.
    std::deque<std::vector<KXC_FLOAT3>> keep3_;
    std::deque<std::vector<KXC_COLOR>> keepC_;
    std::deque<std::vector<KXC_FLOAT2>> keep2_;
};

// `pointer` is the offset at which the descriptor's pointer is stored, not its value, so it can be
// handed to PointsTo and IsNull.
struct MemberAt {
    uint32_t type, count, pointer;
};
MemberAt Member(const Capture& c, const std::string& desc, int k) {
    // A descriptor is a row of 8-byte members, each a 16-bit type, a 16-bit count and a 32-bit
    // pointer. Member 2 of a descriptor at offset 100 thus starts at 116 and its pointer at 120.
    // The order is position, normal, colour, then texture.
    const uint32_t at = c.Label(desc) + 8 * k;
    return {c.U16(at), c.U16(at + 2), at + 4};
}

TEST_F(GcMorphTest, PositionRowsFollowTheListsOwn) {
    struct Case {
        const char* what;
        bool skinned;
        int32_t morphFormat;
        int rows;
        uint32_t type;
        const char* macro;
    };
    const Case cases[] = {
        {"unskinned: per stored position", false, 0, 2, 257, "MT_POS_F32("},
        {"skinned: per vertex", true, 0, 3, 257, "MT_POS_F32("},
        {"FIXED16_8", false, 6, 2, 262, "MT_POS_S16_8("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object obj("o");
        List& l = obj.AddList("L", 0, 0x1);
        l.AddVertex({1, 0, 0});
        l.AddVertex({0, 1, 0});
        l.AddVertex({1, 0, 0});
        // Vertices 0 and 2 now share position 0 and the spare third position is dropped. Two
        // stored positions against three vertices is what lets the row count show whether rows
        // follow positions or vertices.
        l.vertices[2].position = 0;
        l.positions.pop_back();
        if (c.skinned) {
            // One weight entry serves the three vertices, each of which refers to start 0 and
            // count 1. That is enough for the list to count as skinned.
            l.weights = {{0, 1.0f}};
            for (KXC_POLYVERTEX& v : l.vertices) v.weightStart = 0, v.weightCount = 1;
        }
        AddTarget(l, 0, "T", 0x1, 0.5f);
        Names(obj, {"T"});
        KXC_OBJECT* o = obj.Bind();
        o->morphPosFormat = c.morphFormat;
        Capture cap;
        cap.Run([&](KXWriter* chain) { kxcOutputGcMorphTargets(chain, o); }, kxwChunkId("KGMT"));
        EXPECT_EQ(Count(cap.Array("kxvertex_morph_gc_pos_LT"), c.macro), c.rows);
        const MemberAt pos = Member(cap, "kxmorphtgtdesc_LT", 0);
        EXPECT_EQ(pos.type, c.type);
        EXPECT_EQ(pos.count, uint32_t(c.rows));
        EXPECT_TRUE(cap.PointsTo(pos.pointer, "kxvertex_morph_gc_pos_LT"));
        if (c.morphFormat == 6) {
            // The first position has x = 1 and the target moves it by 0.5, so the value also shows
            // that the moved copy was written and not the list's own array.
            EXPECT_EQ(cap.I16(cap.Label("kxvertex_morph_gc_pos_LT")), 384);  // 1.5 * 256
        }
    }
}

TEST_F(GcMorphTest, AbsentMembersAndTargetsOfOtherLists) {
    Object obj("o");
    List& a = obj.AddList("A", 1, 0x9);
    a.AddVertex({0, 0, 0});
    List& b = obj.AddList("B", 1, 0x9);
    b.AddVertex({0, 0, 0});
    // The lists get different target ids, 0 and 1, so each list lacks one of the two targets. This
    // is what produces the null descriptor pointers checked at the end.
    AddTarget(a, 0, "first", 0x1, 1.0f);
    AddTarget(b, 1, "second", 0x1 | 0x10 | 0x40, 1.0f);
    Names(obj, {"first", "second"});
    KXC_OBJECT* o = obj.Bind();
    Capture cap;
    cap.Run([&](KXWriter* chain) { kxcOutputGcMorphTargets(chain, o); }, kxwChunkId("KGMT"));
    // Only positions: normal, colour and both texture members are absent.
    for (int k : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(k);
        const MemberAt m = Member(cap, "kxmorphtgtdesc_Afirst", k);
        EXPECT_EQ(m.type, 256u);
        EXPECT_EQ(m.count, 0u);
        EXPECT_TRUE(cap.IsNull(m.pointer));
    }
    EXPECT_TRUE(cap.Has("MTVTX_NRM_TYPE( KXD_VTXMEMBER_GC_MORPH_TARGET_NRM_NULL ),"));
    // Six members of 8 bytes: absent members keep their place in the descriptor, and the next
    // descriptor follows directly.
    EXPECT_EQ(cap.Label("kxmorphtgtdesc_Bsecond") - cap.Label("kxmorphtgtdesc_Afirst"), 48u);
    const MemberAt col = Member(cap, "kxmorphtgtdesc_Bsecond", 2);
    EXPECT_EQ(col.type, 257u);
    EXPECT_TRUE(cap.PointsTo(col.pointer, "kxvertex_morph_gc_col_Bsecond"));
    EXPECT_EQ(cap.U32(cap.Label("kxvertex_morph_gc_col_Bsecond")), 0xFF7F00FFu);
    // Coordinates are S16_8 although the list's own are floats.
    const MemberAt tex = Member(cap, "kxmorphtgtdesc_Bsecond", 3);
    EXPECT_EQ(tex.type, 258u);
    EXPECT_TRUE(cap.Has("KXS_VTXMEMBERTYPE_GC_TEX_S16_8 kxvertex_morph_gc_uv_Bsecond[]"));
    EXPECT_EQ(cap.I16(cap.Label("kxvertex_morph_gc_uv_Bsecond")), 128);
    // Each target points at its own list's descriptor and at nothing for the other.
    const uint32_t first = cap.Label("kxmorphtgtptr_first"), second = cap.Label("kxmorphtgtptr_second");
    // A target's pointer array has one 8-byte entry per list, in list order: a word, then the
    // descriptor pointer. The word is 2 where a descriptor exists and 4 where the pointer is null,
    // so list B's entry starts at offset 8.
    EXPECT_EQ(cap.U32(first), 2u);
    EXPECT_TRUE(cap.PointsTo(first + 4, "kxmorphtgtdesc_Afirst"));
    EXPECT_EQ(cap.U32(first + 8), 4u);
    EXPECT_TRUE(cap.IsNull(first + 12));
    EXPECT_EQ(cap.U32(second), 4u);
    EXPECT_TRUE(cap.IsNull(second + 4));
    EXPECT_TRUE(cap.PointsTo(second + 12, "kxmorphtgtdesc_Bsecond"));
}

TEST_F(GcMorphTest, DifferencesAndNormalEncodings) {
    struct Case {
        const char* what;
        int32_t posFormat, nrmFormat;
        uint32_t attributes;
        const char* normalArray;
        uint32_t normalType;
        int normalRows;
    };
    const Case cases[] = {
        {"float differences", 1, 1, 0x1, "kxvertex_morph_gc_nrm_LT", 769, 1},
        {"FIXED16_14_DIFFERENCE writes FIXED16_14", 0, 4, 0x1, "kxvertex_morph_gc_nrm_LT", 258, 1},
        {"tangent space: one triple array", 0, 2, 0x7, "kxvertex_morph_gc_nbt_LT", 262, 3},
        {"tangent space, differences", 1, 1, 0x7, "kxvertex_morph_gc_nbt_LT", 772, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The writer is given only the chain and the object, so the normal format travels through
        // the shared options while the position format is a field of the object. Each round must
        // set both.
        options_.morphVtxNrmFormat = c.nrmFormat;
        Object obj("o");
        List& l = obj.AddList("L", 0, c.attributes);
        // The position is far from zero and the normal is a unit vector along z. A writer that put
        // out absolute values instead of differences would show 2, 3, 4 and 1 here.
        l.AddVertex({2, 3, 4}, {0, 0, 1});
        KXC_MORPHTARGET& t = AddTarget(l, 0, "T", 0x3, 0.0f);  // nothing moved
        Names(obj, {"T"});
        KXC_OBJECT* o = obj.Bind();
        o->morphPosFormat = c.posFormat;
        Capture cap;
        cap.Run([&](KXWriter* chain) { kxcOutputGcMorphTargets(chain, o); }, kxwChunkId("KGMT"));
        const MemberAt nrm = Member(cap, "kxmorphtgtdesc_LT", 1);
        EXPECT_EQ(nrm.type, c.normalType);
        EXPECT_EQ(nrm.count, 1u);
        EXPECT_TRUE(cap.PointsTo(nrm.pointer, c.normalArray));
        // Tangent space counts as one element in the descriptor but takes three macro rows:
        // normal, binormal and tangent.
        EXPECT_EQ(Count(cap.Array(c.normalArray), "MT_"), c.normalRows);
        const uint32_t normals = cap.Label(c.normalArray);
        if (c.posFormat == 1) {
            // Unmoved: every difference is zero.
            const uint32_t pos = cap.Label("kxvertex_morph_gc_pos_LT");
            for (int k = 0; k < 3; ++k) EXPECT_EQ(cap.F32(pos + 4 * k), 0.0f);
            for (int k = 0; k < 3 * c.normalRows; ++k) EXPECT_EQ(cap.F32(normals + 4 * k), 0.0f);
            EXPECT_TRUE(cap.Has("MT_POS_F32_D(  0.000000F,  0.000000F,  0.000000F ),"));
        } else if (c.nrmFormat == 4) {
            // The z of the normal, after two 16-bit components. With 14 fraction bits 1.0 becomes
            // 1 * 16384.
            EXPECT_EQ(cap.I16(normals + 4), 16384);
        } else {
            // Three signed bytes per vector with 6 fraction bits, so 1.0 is 64. The vectors lie
            // back to back at offsets 0, 3 and 6.
            EXPECT_EQ(cap.U8(normals + 2), 64u);      // normal z
            EXPECT_EQ(cap.U8(normals + 3 + 1), 64u);  // binormal y
            EXPECT_EQ(cap.U8(normals + 6), 64u);      // tangent x
            EXPECT_TRUE(cap.Has("MT_BNM_S8("));
        }
        (void)t;
    }
}

}  // namespace
