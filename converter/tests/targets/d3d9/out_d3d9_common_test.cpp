// Common vertex lists and morph target vertex records read back from the
// binary file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "targets/d3d9/out_d3d9_fixture.h"

using namespace d3d9test;

namespace {

// Checks the Direct3D and common vertex records: which list members fill the four slots of a
// vertex descriptor, how blend weights are packed beside positions, and which members a morph
// target writes. Tests build a list, alone or through a fixture that adds one morph record, then
// bind it, run a writer and follow labels to descriptors, elements and pointer lists. The slot
// check is shared by ordinary lists and the common morph form, since both use the same descriptor
// layout. Floats that the Direct3D form prints as hexadecimal words are compared by bit pattern.
uint32_t Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// The expected type and element size of one descriptor slot. The vertex count is passed
// separately, because it is the same for each used slot.
struct SlotWant {
    uint32_t type, size;
    const char* array;  // label, or null for an empty slot
};

// A slot is 16 bytes: type, count, element size and pointer. An empty slot must have a count of
// zero and a null pointer, not just a missing type. Taking the array by reference makes the
// compiler insist on four entries.
void ExpectSlots(const Output& out, size_t desc, const SlotWant (&want)[4], int32_t count) {
    for (int s = 0; s < 4; ++s) {
        SCOPED_TRACE(s);
        const size_t at = desc + 16 * size_t(s);
        EXPECT_EQ(out.U32(at), want[s].type);
        EXPECT_EQ(out.U32(at + 8), want[s].size);
        if (want[s].array) {
            EXPECT_EQ(out.I32(at + 4), count);
            EXPECT_TRUE(out.PointsTo(at + 12, want[s].array));
        } else {
            EXPECT_EQ(out.I32(at + 4), 0);
            EXPECT_TRUE(out.IsNull(at + 12));
        }
    }
}

class CommonVertexTest : public WriterTest {};

TEST_F(CommonVertexTest, SlotsFollowTheListMembersAndTheUniteOption) {
    struct Case {
        const char* what;
        uint32_t attributes;
        int32_t uvSets;
        bool unite;
        SlotWant slots[4];
    };
    // Separate positions, normals, colours and one UV set already fill the four slots, so a second
    // set has no place. Uniting positions and normals as type 0x3 frees a slot, and both UV sets
    // then fit, pointing at the same coordinate array.
    const Case cases[] = {
        {"separate arrays",
         0x9,
         1,
         false,
         {{0x1, 12, "kxvertex_pos_v"}, {0x2, 12, "kxvertex_nrm_v"}, {0x8, 16, "kxvertex_col_v"}, {0x20, 8, "kxvertex_tex_v"}}},
        {"two sets, no room for the second",
         0x9,
         2,
         false,
         {{0x1, 12, "kxvertex_pos_v"}, {0x2, 12, "kxvertex_nrm_v"}, {0x8, 16, "kxvertex_col_v"}, {0x20, 8, "kxvertex_tex_v"}}},
        {"united positions and normals, two sets",
         0x1,
         2,
         true,
         {{0x3, 24, "kxvertex_pn_v"}, {0x20, 8, "kxvertex_tex_v"}, {0x40, 8, "kxvertex_tex_v"}, {0, 0, nullptr}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        options_.commonVtxUnitePosNrmIdx = c.unite;
        Object obj("obj");
        List& l = obj.AddList("v", c.uvSets, c.attributes);
        for (int i = 0; i < 3; ++i) l.AddVertex({float(i), 0, 0}, {0, 1, 0}, {0.5f, 0.25f});
        KXC_OBJECT* o = obj.Bind();
        Chain chain;
        kxcOutputCommonVtxDesc(chain, o);
        const Output out = chain.Finish();
        ExpectSlots(out, out.Label("kxvertexdesc_v"), c.slots, 3);
        const size_t first = out.Label(c.slots[0].array);
        // Reading one element size past the start lands on the second vertex, whose x is 1, so
        // this also proves the stride.
        EXPECT_EQ(out.F32(first + c.slots[0].size), 1.0f) << "x of the second position";
        if (c.unite) {
            // The position takes 12 bytes of the element, which puts the normal's y at 12 + 4.
            EXPECT_EQ(out.F32(first + 16), 1.0f) << "normal y inside the pn element";
        }
        const size_t ptrs = out.Label("kxvtxlistptrlist_obj");
        EXPECT_EQ(out.I32(ptrs), 0x10000);
        EXPECT_TRUE(out.PointsTo(ptrs + 4, "kxvertexdesc_v"));
    }
}

TEST_F(CommonVertexTest, BlendWeightsRepeatTheLastNamedNode) {
    struct Case {
        int32_t perVertex;
        std::vector<KXC_WEIGHT> weights;
        const char* array;
        uint32_t type, size;
        std::vector<int32_t> nodes;  // after the position
    };
    // Four weights are stored as node and weight pairs: 12 + 4 × 8 = 44 bytes. Two weights are
    // stored as both nodes and a single weight: 12 + 8 + 4 = 24. A node of -1 marks an unused
    // place and is written as the last named node, so every index stays valid.
    const Case cases[] = {
        {4, {{1, 0.5f}, {2, 0.5f}, {-1, 0}, {-1, 0}}, "kxvertex_pw4_v", 0x1001, 44, {1, 2, 2, 2}},
        {2, {{5, 1.0f}, {-1, 0}}, "kxvertex_pw2_v", 0x401, 24, {5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.perVertex);
        Object obj("obj");
        List& l = obj.AddList("v", 0, 0x0);
        l.mesh.weightsPerVertex = c.perVertex;
        l.weights = c.weights;
        l.AddVertex({1, 2, 3});
        KXC_OBJECT* o = obj.Bind();
        Chain chain;
        kxcOutputCommonVtxDesc(chain, o);
        const Output out = chain.Finish();
        const size_t desc = out.Label("kxvertexdesc_v");
        EXPECT_EQ(out.U32(desc), c.type);
        EXPECT_EQ(out.U32(desc + 8), c.size);
        const size_t element = out.Label(c.array);
        EXPECT_EQ(out.F32(element + 8), 3.0f);
        if (c.perVertex == 4) {
            for (size_t j = 0; j < 4; ++j) EXPECT_EQ(out.I32(element + 12 + 8 * j), c.nodes[j]) << j;
            // In the paired form the first weight sits right behind its node, at 12 + 4.
            EXPECT_EQ(out.F32(element + 16), 0.5f);
        } else {
            EXPECT_EQ(out.I32(element + 12), 5);
            EXPECT_EQ(out.I32(element + 16), 5);
            EXPECT_EQ(out.F32(element + 20), 1.0f);
        }
    }
}

// A list "v" with three vertices and one morph target record "t0" for target 0.
struct MorphFixture {
    Object obj{"obj"};
    List* list;
    KXC_MORPHTARGET* target;
    std::vector<KXC_FLOAT3> positions, normals;
    std::vector<KXC_COLOR> colours;
    std::vector<KXC_FLOAT2> uvs;

    // Attributes say what the list has and presence what the target supplies; the two use
    // different bit values. The record's own name, t0, goes into descriptor labels, while the name
    // smile on the object labels the pointer list.
    MorphFixture(uint32_t attributes, int32_t uvSets, uint32_t presence) {
        list = &obj.AddList("v", uvSets, attributes);
        for (int i = 0; i < 3; ++i) list->AddVertex({float(i), 1, 2}, {0, 0, 1}, {0.5f, 0.5f});
        list->morphStore.emplace_back();
        target = &list->morphStore.back();
        zqcInitMorphTarget(target);
        Name(target->name, "t0");
        target->presence = presence;
        for (int i = 0; i < 3; ++i) {
            positions.push_back({float(i) + 1, 1, 2});
            normals.push_back({0, 1, 0});
            colours.push_back({0, 1, 0, 1});
            uvs.push_back({0.5f, 0.5f});
        }
        obj.morphNames.emplace_back();
        Name(obj.morphNames.back(), "smile");
    }
    // The arrays are hooked up only now, so a test may freely change them, even in size, up to
    // this call. Afterwards they must not grow, because the record refers to their storage.
    KXC_OBJECT* Bind() {
        Point(target->positions, positions);
        Point(target->normals, normals);
        Point(target->diffuse, colours);
        Point(target->uvs, uvs);
        return obj.Bind();
    }
};

class MorphVertexTest : public WriterTest {};

TEST_F(MorphVertexTest, MembersTakingPartSetFormatsAndStride) {
    struct Case {
        const char* what;
        uint32_t attributes, presence;
        int32_t uvSets;
        float uvDelta;
        uint32_t format, morphFormat;
        int32_t stride;
        const char* line;  // of the first vertex, or null when no array is written
    };
    // A member is written when the target supplies it and the list has it. The first case gives x
    // = 1.0, the difference, as 0x3f800000; the UV case gives u = 0.75, the target's own value 0.5
    // + 0.25, as 0x3f400000. Adding only 0.0005 counts as unmoved, so nothing is written.
    const Case cases[] = {
        {"positions as differences", 0x1, 0x1, 0, 0, 0x1, 0x2, 12, "\tPOS_U32( 0x3f800000, 0x00000000, 0x00000000 ),\n"},
        {"colours only", 0x9, 0x10, 0, 0, 0x8, 0x100, 4, "\tRGBA8888( 0, 255, 0, 255 ),\n"},
        {"coordinates within the epsilon", 0x1, 0x40, 1, 0.0005f, 0x0, 0x0, 0, nullptr},
        {"first of two sets moved", 0x1, 0x40, 2, 0.25f, 0x20000, 0x10000, 8, "\tST0_U32( 0x3f400000, 0x3f000000 ),\n"},
        {"normals need the list's normals", 0x0, 0x3, 0, 0, 0x1, 0x2, 12, "\tPOS_U32("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        options_.morphVtxPosFormat = 1;
        MorphFixture f(c.attributes, c.uvSets, c.presence);
        // Vertices 0 and 1 move in set 0; set 1 reads the unmoved entry 2.
        f.uvs[0].u += c.uvDelta;
        f.uvs[1].u += c.uvDelta;
        // Set 1 is redirected to an entry that never moves, so in the two-set case only the first
        // set is written and the stride is 8, not 16.
        for (KXC_POLYVERTEX& v : f.list->vertices) v.uv[1] = 2;
        KXC_OBJECT* o = f.Bind();
        Chain chain;
        kxcOutputMorphTargetVertexListsDX(chain, o);
        const Output out = chain.Finish();
        const size_t desc = out.Label("kxmorphtgtdesc_vt0");
        EXPECT_EQ(out.U32(desc), c.format);
        EXPECT_EQ(out.U32(desc + 4), c.morphFormat);
        EXPECT_EQ(out.I32(desc + 8), c.stride);
        // The vertex count stays 3 even where no array is written.
        EXPECT_EQ(out.I32(desc + 12), 3);
        EXPECT_TRUE(out.IsNull(desc + 24));
        if (c.line) {
            EXPECT_TRUE(out.PointsTo(desc + 16, "kxvertex_morph_dx_vt0"));
            EXPECT_NE(out.text.find(c.line), std::string::npos) << out.text;
        } else {
            // An empty target keeps its descriptor, with zero formats and stride and a null data
            // pointer.
            EXPECT_FALSE(out.Has("kxvertex_morph_dx_vt0"));
            EXPECT_TRUE(out.IsNull(desc + 16));
            EXPECT_EQ(out.text.find("ST0_U32"), std::string::npos);
        }
    }
}

TEST_F(MorphVertexTest, PositionDifferencesReadBackAsBitPatterns) {
    options_.morphVtxPosFormat = 1;
    MorphFixture f(0x1, 0, 0x1);
    // The base vertex is (2, 1, 2), so the differences are 0.5, -2 and 0. All are exact in binary,
    // which makes a comparison of bits reliable.
    f.positions[2] = {2.5f, -1, 2};
    KXC_OBJECT* o = f.Bind();
    Chain chain;
    kxcOutputMorphTargetVertexListsDX(chain, o);
    const Output out = chain.Finish();
    const size_t data = out.Label("kxvertex_morph_dx_vt0");
    // Vertex 2 starts at 2 × 12 = 24.
    EXPECT_EQ(out.U32(data + 24), Bits(0.5f));
    EXPECT_EQ(out.U32(data + 28), Bits(-2.0f));
    // Unlike a float comparison, this one also rejects a negative zero.
    EXPECT_EQ(out.U32(data + 32), Bits(0.0f));
}

TEST_F(MorphVertexTest, PointerArraysNameEveryListOfTheObject) {
    for (bool direct3d : {true, false}) {
        SCOPED_TRACE(direct3d);
        MorphFixture f(0x1, 0, 0x1);
        // A first list without a record for target 0.
        f.obj.lists.emplace_front("w");
        f.obj.lists.front().AddVertex({0, 0, 0});
        KXC_OBJECT* o = f.Bind();
        Chain chain;
        if (direct3d) kxcOutputMorphTargetVertexListsDX(chain, o);
        else kxcOutputMorphTargetVertexListsCommon(chain, o);
        const Output out = chain.Finish();
        const size_t ptrs = out.Label("kxmorphtgtptr_smile");
        // The list without a record still has an entry, of the null type, so the entry for v stays
        // second. The common form uses the same two type numbers shifted up by 16 bits.
        EXPECT_EQ(out.I32(ptrs), direct3d ? 4 : 0x40000);
        EXPECT_TRUE(out.IsNull(ptrs + 4));
        EXPECT_EQ(out.I32(ptrs + 8), direct3d ? 2 : 0x20000);
        EXPECT_TRUE(out.PointsTo(ptrs + 12, "kxmorphtgtdesc_vt0"));
    }
}

TEST_F(MorphVertexTest, CommonFormWithoutPositionsLeavesSlotZeroEmpty) {
    // Normals need a slot of their own here, so positions and normals must not be united.
    options_.commonVtxUnitePosNrmIdx = 0;
    MorphFixture f(0x1, 0, 0x2);
    KXC_OBJECT* o = f.Bind();
    Chain chain;
    kxcOutputMorphTargetVertexListsCommon(chain, o);
    const Output out = chain.Finish();
    // Slots are not closed up: without positions the normals stay in slot 1, and slot 0 is left
    // empty.
    const SlotWant want[4] = {{0, 0, nullptr}, {0x2, 12, "kxmorphvtx_nrm_vt0"}, {0, 0, nullptr}, {0, 0, nullptr}};
    ExpectSlots(out, out.Label("kxmorphtgtdesc_vt0"), want, 3);
    EXPECT_EQ(out.F32(out.Label("kxmorphvtx_nrm_vt0") + 4), 1.0f);
}

}  // namespace
