// The morph copy and morph blending into it.
#include "gl_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// List 0: positions (floats), byte normals, unsigned byte colours; list 1
// positions no target touches. Target 0 moves positions (differences) and
// colours (absolute); target 1 covers only the first vertex's normal.
struct MorphObject {
    // Vertices are interleaved: 12 bytes of position, 3 of normal, the pad, then 4 of colour, so
    // the stride is 20 and the colour starts at byte 16.
    struct Vertex {
        Float32 pos[3];
        Sint8 nrm[3];
        Uint8 pad;
        Uint8 col[4];
    };
    std::vector<Vertex> base = {{{0, 0, 0}, {0, 0, 127}, 0, {250, 10, 0, 255}},
                                {{1, 1, 1}, {127, 0, 0}, 0, {0, 100, 200, 255}}};
    std::vector<Float32> basePos1 = {5, 5, 5};
    KXS_VTXARRAY_GL arrays[3] = {};
    KXS_VTXARRAY_GL arrays1[1] = {};
    KXS_VTXLIST_GL_DESC d0 = {}, d1 = {};
    KXS_VTXLISTPTR lists[2] = {};
    KXS_OBJECT obj = {};

    std::vector<Float32> tPos = {2, 0, 0, 0, 4, 0};
    std::vector<Uint8> tCol = {255, 10, 0, 255, 0, 100, 200, 255};
    std::vector<Float32> tNrm = {1, 0, 0};
    KXS_VTXARRAY_GL t0Arrays[2] = {}, t1Arrays[1] = {};
    KXS_VTXLIST_GL_DESC t0 = {}, t1 = {};
    KXS_VTXLISTPTR t0Lists[2] = {}, t1Lists[2] = {};
    KXS_MORPHTARGETPTR targets[2] = {};
    KXS_MORPHTARGETLIST list = {};

    // The descriptors hold raw pointers into this object's own members and vectors, so a copied
    // instance would still refer to the first one. Build it in place and do not resize the vectors
    // afterwards.
    MorphObject()
    {
        const Sint32 s = sizeof(Vertex);
        arrays[0] = {KXD_VTXARRAYTYPE_GL_POS, 3, KXD_DATATYPE_GL_FLOAT, s, &base[0].pos};
        arrays[1] = {KXD_VTXARRAYTYPE_GL_NRM, 3, KXD_DATATYPE_GL_BYTE, s, &base[0].nrm};
        arrays[2] = {KXD_VTXARRAYTYPE_GL_COL, 4, KXD_DATATYPE_GL_UNSIGNED_BYTE, s, &base[0].col};
        d0 = {KXD_VTXARRAYTYPE_GL_POS | KXD_VTXARRAYTYPE_GL_NRM | KXD_VTXARRAYTYPE_GL_COL, 2, 3, arrays, 0, nullptr, 0,
              nullptr, 0};
        arrays1[0] = {KXD_VTXARRAYTYPE_GL_POS, 3, KXD_DATATYPE_GL_FLOAT, 12, basePos1.data()};
        d1 = {KXD_VTXARRAYTYPE_GL_POS, 1, 1, arrays1, 0, nullptr, 0, nullptr, 0};
        lists[0] = {KXD_VTXTYPE_GL_VERTEXDESC, &d0};
        lists[1] = {KXD_VTXTYPE_GL_VERTEXDESC, &d1};
        obj.n_vtxlist = 2;
        obj.vtxlistptr_list = lists;

        // The difference flag makes the values offsets that are added as weight * value. The
        // colour array below lacks the flag, so its values are end points and the blend adds
        // weight * (target - base).
        t0Arrays[0] = {KXD_VTXARRAYTYPE_GL_POS | KXD_VTXARRAYTYPE_MORPH_TARGET_DIFF, 3, KXD_DATATYPE_GL_FLOAT, 12,
                       tPos.data()};
        t0Arrays[1] = {KXD_VTXARRAYTYPE_GL_COL, 4, KXD_DATATYPE_GL_UNSIGNED_BYTE, 4, tCol.data()};
        t0 = {KXD_VTXARRAYTYPE_GL_POS | KXD_VTXARRAYTYPE_GL_COL, 2, 2, t0Arrays, 0, nullptr, 0, nullptr, 0};
        t1Arrays[0] = {KXD_VTXARRAYTYPE_GL_NRM, 3, KXD_DATATYPE_GL_FLOAT, 12, tNrm.data()};
        t1 = {KXD_VTXARRAYTYPE_GL_NRM, 1, 1, t1Arrays, 0, nullptr, 0, nullptr, 0};
        t0Lists[0] = {KXD_VTXTYPE_GL_VERTEXDESC_MORPH_TARGET, &t0};
        // A target has one entry for each vertex list of the object, in the same order, so a list
        // it leaves alone still needs this null entry.
        t0Lists[1] = {KXD_VTXTYPE_GL_VERTEXDESC_MORPH_TARGET_NULL, nullptr};
        t1Lists[0] = {KXD_VTXTYPE_GL_VERTEXDESC_MORPH_TARGET, &t1};
        t1Lists[1] = {KXD_VTXTYPE_GL_VERTEXDESC_MORPH_TARGET_NULL, nullptr};
        targets[0] = {2, t0Lists};
        targets[1] = {2, t1Lists};
        list = {2, targets};
    }
};

// Builds the morph copy in a buffer it owns; obj points into memory, so it is valid as long as
// this struct lives. The 64-bit elements give the block 8-byte alignment.
struct MorphCopy {
    std::vector<std::uint64_t> memory;
    KXS_OBJECT *obj;
    MorphCopy(const MorphObject &o, Uint32 flags)
    {
        const Sint32 size = kxGetMorphObjectSize(&o.obj, &o.list, flags);
        // Rounds up to whole 8-byte words: 20 bytes would take 3 words. The non-zero fill keeps a
        // field that setup forgets from passing as zero.
        memory.assign((size + 7) / 8, 0xCDCDCDCDCDCDCDCDull);
        obj = reinterpret_cast<KXS_OBJECT *>(memory.data());
        EXPECT_EQ(kxSetupMorphObject(obj, &o.obj, &o.list, flags), size);
    }
    const KXS_VTXLIST_GL_DESC &List(int i) const
    {
        return *static_cast<const KXS_VTXLIST_GL_DESC *>(obj->vtxlistptr_list[i].list);
    }
    // Reads array a of list 0 as packed floats, three per vertex, so index 3 is the second
    // vertex's x. This fits the normals only if the copy was made with them requested; otherwise
    // the array is still the source's bytes.
    const Float32 *F(int a) const { return static_cast<const Float32 *>(List(0).pArray[a].ptr); }
    const Uint8 *C() const { return static_cast<const Uint8 *>(List(0).pArray[2].ptr); }
};

TEST(Morph, CopyLayout)
{
    MorphObject o;
    MorphCopy c(o, KXD_MORPH_POS | KXD_MORPH_COL);
    EXPECT_EQ(c.obj->type & 0x100u, 0x100u);
    EXPECT_EQ(c.obj->vtxlistptr_list[1].list, &o.d1) << "no target touches list 1";
    const KXS_VTXLIST_GL_DESC &d = c.List(0);
    ASSERT_NE(&d, &o.d0);
    EXPECT_EQ(d.pArray[0].dataType, static_cast<Uint32>(KXD_DATATYPE_GL_FLOAT));
    // Morphed positions leave the interleaved layout: three packed floats give 12, where the
    // source stride is 20. Colours keep both their byte type and the source stride.
    EXPECT_EQ(d.pArray[0].stride, 12);
    EXPECT_EQ(d.pArray[1].ptr, o.arrays[1].ptr) << "normals not requested";
    EXPECT_EQ(d.pArray[2].dataType, static_cast<Uint32>(KXD_DATATYPE_GL_UNSIGNED_BYTE));
    EXPECT_EQ(d.pArray[2].stride, static_cast<Sint32>(sizeof(MorphObject::Vertex)));
    EXPECT_EQ(d.pBuf, d.pArray[0].ptr);
    // All ten channels: the normals too.
    MorphCopy all(o, 1023);
    EXPECT_NE(all.List(0).pArray[1].ptr, o.arrays[1].ptr);
}

TEST(Morph, BlendingResetsAndAddsTheWeightedTargets)
{
    MorphObject o;
    const Uint32 flags = 1023 | KXD_MORPH_NORMALIZE_NRM;
    MorphCopy c(o, flags);
    // Some weights, then all 0: the base values decoded to floats.
    const Float32 some[2] = {0.5f, 1.0f};
    // Blending with real weights first leaves changed values in the copy, so the zero-weight call
    // passes only if each blend starts again from the base.
    kxCalcMorph(c.obj, &o.obj, &o.list, some, flags);
    const Float32 none[2] = {0.0f, 0.0f};
    kxCalcMorph(c.obj, &o.obj, &o.list, none, flags);
    EXPECT_EQ(c.F(0)[3], 1.0f);
    // Byte normals decode as (c + 0.5) / 127.5 (then renormalised).
    EXPECT_NEAR(c.F(1)[2], 1.0f, 1e-4);
    // Second vertex's x: byte 127 gives 127.5 / 127.5 = 1, but the zero bytes give 0.5 / 127.5,
    // about 0.004. The vector is therefore slightly too long until it is renormalised, hence the
    // tolerance.
    EXPECT_NEAR(c.F(1)[3], 1.0f, 1e-4);
    EXPECT_EQ(c.C()[0], 250);

    kxCalcMorph(c.obj, &o.obj, &o.list, some, flags);
    EXPECT_FLOAT_EQ(c.F(0)[0], 1.0f);   // 0 + 0.5 * 2 (a difference)
    EXPECT_FLOAT_EQ(c.F(0)[4], 3.0f);   // 1 + 0.5 * 4
    EXPECT_EQ(c.C()[0], 252);            // 250 + 0.5 * (255 - 250), truncated
    // Target 1 covers the first vertex only; the normal is renormalised.
    const Float32 *n0 = c.F(1);
    const Float32 len = std::sqrt(n0[0] * n0[0] + n0[1] * n0[1] + n0[2] * n0[2]);
    EXPECT_NEAR(len, 1.0f, 1e-5);
    // The base normal points along z with x near 0; the target's (1, 0, 0) at weight 1 must pull x
    // well past one half.
    EXPECT_GT(n0[0], 0.5f);

    // Unsigned byte colours stay in 0..255.
    const struct {
        Float32 w;
        Uint8 red;
    } cases[] = {{2.0f, 255}, {-100.0f, 0}};
    // Red is 250 with a target of 255: weight 2 gives 260, held at 255, and weight -100 gives
    // -250, held at 0. Without the limits the byte would wrap.
    for (const auto &k : cases) {
        const Float32 w[2] = {k.w, 0.0f};
        kxCalcMorph(c.obj, &o.obj, &o.list, w, flags);
        EXPECT_EQ(c.C()[0], k.red) << k.w;
    }
    EXPECT_EQ(o.base[0].col[0], 250) << "the object is never written";
}

}  // namespace
