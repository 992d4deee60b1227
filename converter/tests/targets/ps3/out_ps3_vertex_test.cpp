// PlayStation 3 vertex lists: format words, type names, strides, packed
// vectors, and interleaved records read back from the binary file.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ps3/kxc_out_ps3.h"
#include "targets/d3d9/out_d3d9_fixture.h"

using namespace d3d9test;

namespace {

// Checks PlayStation 3 vertex formats from the option values down to the written bytes. A mesh and
// options_ give a format word, the word gives a type name and a stride through the table, and the
// last test writes whole lists and finds the same word and stride in the binary descriptor. The
// table sweep and the packing test use neither options nor objects. Options are set before each
// list is bound or written, since the word depends on both.
class Ps3VertexTest : public WriterTest {};

TEST_F(Ps3VertexTest, FormatWordTypeAndStride) {
    struct Case {
        const char* what;
        uint32_t attributes;
        int32_t uvSets, weights, weightFormat, nrmFormat, uvFormat;
        uint32_t word;
        const char* type;
        int32_t stride;
    };
    // Words and strides can be added up by hand. The first is 0x1 for the position, 0x2 for a
    // float normal, 1 << 16 for one UV set and 0x100000 for float UVs, giving 0x110003; its stride
    // is 12 + 12 + 8 = 32. Object space needs no normal attribute: 0x20 alone brings in normal,
    // tangent and binormal, so 12 + 12 + 8 + 12 + 12 = 56.
    const Case cases[] = {
        {"float normal, one float set", 0x1, 1, 0, 0, 0, 0, 0x110003, "KXD_VTXTYPE_PS3_PNT", 32},
        {"packed weights and normal", 0x1, 0, 3, 1, 1, 0, 0x1405, "KXD_VTXTYPE_PS3_PWIN_UPUP", 24},
        {"one weight: weights and indices both counted", 0x0, 0, 1, 0, 0, 0, 0xC01, "KXD_VTXTYPE_PS3_PWI", 28},
        {"half sets", 0x8, 2, 0, 0, 0, 1, 0x220009, "KXD_VTXTYPE_PS3_PCTT_UUPP", 24},
        {"object space: constant frame", 0x20, 1, 0, 0, 0, 0, 0x110143, "KXD_VTXTYPE_PS3_PNTAB", 56},
        {"both colours", 0x18, 0, 0, 0, 0, 0, 0x19, "KXD_VTXTYPE_PS3_PCC", 20},
        // Named apart from a first colour alone (0x9, PC).
        {"second colour alone", 0x10, 1, 0, 0, 0, 1, 0x210011, "KXD_VTXTYPE_PS3_PST_UUP", 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        options_.weightFormat = c.weightFormat;
        options_.vtxNrmFormat = c.nrmFormat;
        options_.vtxUvFormat = c.uvFormat;
        Object obj("o");
        List& l = obj.AddList("l", c.uvSets, c.attributes);
        l.mesh.weightsPerVertex = c.weights;
        KXC_MESH* m = l.Bind();
        const uint32_t word = kxcGetVtxFormatFlagsPS3(m, &options_);
        EXPECT_EQ(word, c.word);
        // A null name means the table has no type for the word. The assert then ends the test,
        // leaving the remaining cases unchecked.
        ASSERT_NE(kxcFindVtxTypePS3(word).constantName, nullptr);
        EXPECT_STREQ(kxcFindVtxTypePS3(word).constantName, c.type);
        EXPECT_EQ(kxcGetVtxStridePS3(word), c.stride);
    }
    // The fullest packed record: 0x1400 weights, 0x4 normal, 0x18 both colours, 0x80 and 0x200 for
    // the frame, and 0x240000 for four half sets.
    EXPECT_STREQ(kxcFindVtxTypePS3(0x24169D).structName, "KXS_VTXTYPE_PS3_PWINCCTTTTAB_UPUPUUPPPPPP");
}

// Of every combination of member formats the table names those with a
// tangent frame only beside a normal and UV sets, each under a name of its
// own (the format header's values are checked with the C source).
TEST(Ps3VertexTypes, TangentFramesComeWithNormalAndUvsAndNamesAreDistinct) {
    std::set<std::string> names;
    int32_t rows = 0, frames = 0;
    for (uint32_t w : {0u, 0xC00u, 0x1400u})
        for (uint32_t n : {0u, 0x2u, 0x4u})
            for (uint32_t c : {0u, 0x8u, 0x10u, 0x18u})
                for (uint32_t uv = 0; uv < 9; ++uv)
                    for (uint32_t t : {0u, 0x40u, 0x80u})
                        for (uint32_t b : {0u, 0x100u, 0x200u}) {
                            // One counter covers both the number of sets and their format: 0 is no
                            // UVs, odd values are float and even ones half. So 3 gives two float
                            // sets, 4 two half sets and 8 four half sets.
                            const uint32_t sets = (uv + 1) / 2, half = uv && uv % 2 == 0;
                            // Without sets the format bits stay clear too, so the word for no UVs
                            // is the same in either format.
                            const uint32_t word = 0x1 | w | n | c | sets << 16 | (sets ? half ? 0x200000 : 0x100000 : 0) | t | b;
                            const KXCVtxTypePS3 type = kxcFindVtxTypePS3(word);
                            const bool frame = t || b;
                            SCOPED_TRACE(word);
                            // A tangent or a binormal alone has no name, nor has a full frame that
                            // lacks a normal or UVs.
                            EXPECT_EQ(type.constantName != nullptr, !frame || (t && b && n && sets));
                            if (!type.constantName) continue;
                            ++rows;
                            frames += frame;
                            EXPECT_TRUE(names.insert(type.constantName).second) << type.constantName;
                        }
    // Words without a frame make 3 * 3 * 4 * 9 = 324 rows, and the 768 with one bring the sum to
    // 1092.
    EXPECT_EQ(rows, 1092);
    EXPECT_EQ(frames, 3 * 4 * 2 * 8 * 4);  // weights, colours, normal, UV sets, frame formats
}

// The first component sits in bits 0 to 10, the second in bits 11 to 21 and the third in bits 22
// to 31, each in two's complement. One becomes 1023 in eleven bits and 511 in ten, so 511 << 22 is
// 0x7fc00000. Minus one becomes -1023, which is 0x401 in eleven bits.
TEST(Ps3Packing, VectorsPackElevenElevenTen) {
    EXPECT_EQ(kxcPackFixed11_11_10(0, 0, 1), 0x7fc00000u);
    EXPECT_EQ(kxcPackFixed11_11_10(1, 0, 0), 0x3ffu);
    EXPECT_EQ(kxcPackFixed11_11_10(0, -1, 0), 0x200800u);
    EXPECT_EQ(kxcPackFixed11_11_10(0, 1, 0), 0x1ff800u);
    EXPECT_EQ(kxcPackFixed11_11_10(-1, 0, 0) & 0x7FF, 0x401u);
}

TEST_F(Ps3VertexTest, RecordsAreAsLongAsTheStride) {
    struct Case {
        const char* what;
        uint32_t attributes;
        int32_t weights, uvSets;
    };
    const Case cases[] = {
        {"one weight", 0x1, 1, 1},
        {"object space with own normals", 0x1 | 0x2 | 0x4 | 0x20 | 0x40, 0, 1},
        {"colours and packed everything", 0x1F, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case with two weights is also the one that packs every member; the other two stay
        // float.
        options_.weightFormat = c.weights == 2;
        options_.vtxNrmFormat = options_.tangentFormat = options_.binomalFormat = c.weights == 2;
        options_.vtxUvFormat = c.weights == 2;
        Object obj("o");
        List& l = obj.AddList("L", c.uvSets, c.attributes);
        l.mesh.weightsPerVertex = c.weights;
        l.palette = {3, 5};
        for (int i = 0; i < 3; ++i) {
            l.AddVertex({float(i), 1, 2}, {0, 1, 0});
            l.weights.push_back({5, 0.25f});
            l.weights.push_back({3, 0.75f});
            l.vertices.back().weightStart = 2 * i;
            // Two weights are stored per vertex in every case, but only the first c.weights of
            // them count. With one weight that is the entry for bone 5.
            l.vertices.back().weightCount = c.weights;
        }
        KXC_OBJECT* o = obj.Bind();
        Chain chain;
        kxcOutputVertexListsPS3(chain, o, 1);
        kxcOutputVertexListsPS3(chain, o, 2);
        const Output out = chain.Finish();
        // Descriptor as read here: format word at 0, stride at 4, vertex count at 8, pointer to
        // the records at 12 and pointer to the bone list at 20.
        const size_t desc = out.Label("kxvtxdesc_L");
        const uint32_t word = out.U32(desc);
        const int32_t stride = out.I32(desc + 4);
        EXPECT_EQ(stride, kxcGetVtxStridePS3(word));
        EXPECT_EQ(out.I32(desc + 8), 3);
        EXPECT_TRUE(out.PointsTo(desc + 12, "kxvertex_L"));
        const size_t array = out.Label("kxvertex_L");
        // The array is the chunk's last data: three records of the stride, then padding.
        EXPECT_LE(size_t(3 * stride), out.chunks.at(0).end - array);
        // Together the two bounds allow 0 to 15 bytes of padding. For a stride of 48 the rest of
        // the chunk must be 144 to 159 bytes long.
        EXPECT_GT(size_t(3 * stride) + 16, out.chunks.at(0).end - array);
        EXPECT_EQ(out.F32(array + stride), 1.0f);  // x of the second vertex
        // The vertices were given the normal (0, 1, 0), whose z is 0. Reading 1 at offset 20, the
        // z after a 12-byte position, shows that the constant replaced it.
        if (c.attributes & 0x20) {
            // The constant normal follows the position, once.
            EXPECT_EQ(out.F32(array + 12 + 8), 1.0f);
        }
        if (c.weights) {
            EXPECT_TRUE(out.PointsTo(desc + 20, "kxbonematrixlist_L"));
            // Bone indexes are 16 bits wide and keep the palette's order {3, 5}, although the
            // weights name bone 5 first.
            EXPECT_EQ(out.U16(out.Label("kxbonematrixlist_L") + 2), 5);
        }
    }
}

}  // namespace
