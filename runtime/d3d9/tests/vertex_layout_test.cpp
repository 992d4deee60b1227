// Member offsets of Direct3D vertices, packed directions and weight readers.
#include <gtest/gtest.h>

#include <cstring>

#include "kxruntime_d3d9.h"

namespace {

// Checks how a vertex format word decides where members lie and how packed directions and weights
// are read and written. The offset functions work from the format alone, each adding the sizes of
// the members before it. The direction readers and writers also depend on formats set beforehand
// by kxSetVtxAccessFormats, which stay in force between calls.
TEST(VertexLayout, MemberOffsets) {
    struct Case {
        const char* name;
        Uint32 format;
        Sint32 weights, indices, normal, texcoord, next;
    };
    // In the first row the position takes 12 bytes, three float weights 12, the normal 12 and one
    // coordinate set 8, giving 12, 24, 36 and 44.
    const Case cases[] = {
        {"float weights, normal, one set", 0x7001 | 0x2 | 0x10000, 12, 24, 24, 36, 44},
        {"packed indexed weights", 0x7C01, 12, 16, 20, 20, 20},
        {"half-float sets", 0x1 | 0x8 | 0x20000 | 0x300000, 12, 12, 12, 16, 24},
        {"zero-byte set format 1", 0x1 | 0x8 | 0x10 | 0x20000 | 0x100000, 12, 12, 12, 20, 20},
        {"zero-byte set format 2", 0x1 | 0x8 | 0x10 | 0x20000 | 0x200000, 12, 12, 12, 20, 20},
        {"unweighted 0x400 ignored", 0x1 | 0x400 | 0x2, 12, 12, 12, 24, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kxGetVtxWeightOffset(c.format), c.weights);
        EXPECT_EQ(kxGetVtxIndexOffset(c.format), c.indices);
        EXPECT_EQ(kxGetVtxNormalOffset(c.format), c.normal);
        EXPECT_EQ(kxGetVtxTexCoordOffset(c.format), c.texcoord);
        EXPECT_EQ(kxGetVtxTangentOffset(c.format), c.next);
    }
    Uint32 all = 0x1 | 0x7000 | 0x400 | 0x2 | 0x8 | 0x10 | 0x20000 | 0x40 | 0x100;
    EXPECT_EQ(kxGetVtxBinormalOffset(all), 12 + 12 + 4 + 12 + 4 + 4 + 16 + 12);
    EXPECT_EQ(kxGetVtxSize(all), kxGetVtxBinormalOffset(all) + 12);
}

TEST(PackedNormal, PackAndUnpack) {
    // Each part is scaled by 511 and cut to an integer: 511 is 1FF, -511 is 201 in ten bits, and
    // 255.5 becomes 0FF.
    EXPECT_EQ(kxPackNormal(1.0f, -1.0f, 0.5f), 0x0FF805FFu);
    struct Case {
        Uint32 word;
        float x;
    };
    // The lowest ten-bit value, -512, is not clamped and unpacks slightly below -1.
    for (Case c : {Case{0x1FF, 1.0f}, Case{0x201, -1.0f}, Case{0x200, -512.0f / 511.0f}, Case{0, 0.0f}}) {
        KXS_VECTOR v;
        kxUnpackNormal(c.word, &v);
        EXPECT_FLOAT_EQ(v.x, c.x) << c.word;
        EXPECT_EQ(v.y, 0.0f);
        EXPECT_EQ(v.z, 0.0f);
    }
    // No clamp: 1.5 wraps inside ten bits.
    EXPECT_EQ(kxPackNormal(1.5f, 0, 0), Uint32(766 & 0x3FF));
}

TEST(Weights, LastIsOneMinusTheRest) {
    float stored[2] = {0.25f, 0.5f}, out[4] = {};
    kxReadFloatWeights(out, 2, stored);
    // Two weights are stored and a third is written: 1 - 0.25 - 0.5 = 0.25. The output needs room
    // for one more than the count.
    EXPECT_FLOAT_EQ(out[2], 0.25f);
    Uint32 packed = 0x1FF | 0u << 10 | 0u << 20;
    kxReadPackedWeights(out, 3, &packed);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    EXPECT_FLOAT_EQ(out[3], 0.0f);
}

TEST(Directions, ReadAndWriteThroughTheFormats) {
    Uint32 src = 0x1 | 0x4 | 0x80;  // packed normal and tangent
    Uint32 dst = 0x1 | 0x2 | 0x40;  // float normal and tangent
    // A packed vertex needs 12 + 4 + 4 bytes and a float vertex 12 + 12 + 12.
    unsigned char in[20] = {}, out[36] = {};
    Uint32 n = kxPackNormal(0, 0, 1), t = kxPackNormal(1, 0, 0);
    std::memcpy(in + 12, &n, 4);
    std::memcpy(in + 16, &t, 4);
    kxSetVtxAccessFormats(src, dst);
    KXS_VECTOR v;
    kxReadVtxNormal(&v, in);
    EXPECT_FLOAT_EQ(v.z, 1.0f);
    kxWriteVtxNormal(out, &v);
    kxReadVtxTangent(&v, in);
    kxWriteVtxTangent(out, &v);
    float f[6];
    // The six floats span both members, so index 2 is the normal's z and index 3 the tangent's x.
    std::memcpy(f, out + 12, sizeof f);
    EXPECT_FLOAT_EQ(f[2], 1.0f);
    EXPECT_FLOAT_EQ(f[3], 1.0f);
    // Object-space normals store no directions; the reverse bit flips the tangent.
    kxSetVtxAccessFormats(0x1 | KXD_VTXMEMBER_DX_OBJECT_SPACE_NORMAL | KXD_VTXMEMBER_DX_REVERSE_TANGENT, dst);
    kxReadVtxTangent(&v, in);
    EXPECT_EQ(v.x, -1.0f);
    kxReadVtxBinormal(&v, in);
    EXPECT_EQ(v.y, 1.0f);
}

}  // namespace
