// Texture information lists, the envelope work copy and skinning on the
// processor.
#include "egl_context.h"
#include "gl_state.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// A pliable object: list 0 weighted (position, two influences, normal,
// colour), list 1 plain positions.
struct SkinnedObject {
    // The layout is 32 bytes: pad puts the normal at offset 16, and the colour follows at 28. The
    // single weight byte is the share of idx[0]; idx[1] gets the rest up to 255.
    struct Vertex0 {
        Float32 pos[3];
        Uint8 wgt[1];
        Uint8 idx[2];
        Uint8 pad;
        Float32 nrm[3];
        Uint8 col[4];
    };
    // The array descriptors point into these two vectors, so they must not be resized, nor the
    // object copied, once the constructor has run.
    std::vector<Vertex0> v0;
    std::vector<Float32> p1;
    KXS_VTXARRAY_GL a0[4] = {};
    KXS_VTXARRAY_GL a1[1] = {};
    Uint16 pal[2] = {0, 1};
    KXS_VTXLIST_GL_DESC d0 = {}, d1 = {};
    KXS_VTXLISTPTR lists[2] = {};
    KXS_MESHSET ms[2] = {};
    KXS_SUBOBJ sub = {};
    KXS_OBJECT obj = {};

    // Takes 2 or 1 influences. With 1 the weight array and its type bit are left out and the index
    // array has size 1, so idx[0] alone decides.
    explicit SkinnedObject(Sint32 influences = 2)
    {
        // The three vertices cover the weight range: the first is wholly on idx[0], the second has
        // 128/255 on matrix 1 and 127/255 on matrix 0, and the third is wholly on idx[1].
        v0 = {{{1, 0, 0}, {255}, {0, 1}, 0, {0, 0, 1}, {10, 20, 30, 40}},
              {{0, 1, 0}, {128}, {1, 0}, 0, {0, 1, 0}, {50, 60, 70, 80}},
              {{0, 0, 1}, {0}, {0, 1}, 0, {1, 0, 0}, {90, 100, 110, 120}}};
        p1 = {1, 2, 3, 4, 5, 6};
        const Sint32 stride = sizeof(Vertex0);
        a0[0] = {KXD_VTXARRAYTYPE_GL_POS, 3, KXD_DATATYPE_GL_FLOAT, stride, &v0[0].pos};
        a0[1] = {KXD_VTXARRAYTYPE_GL_WGT, 1, KXD_DATATYPE_GL_UNSIGNED_BYTE, stride, &v0[0].wgt};
        a0[2] = {KXD_VTXARRAYTYPE_GL_MTXIDX, influences, KXD_DATATYPE_GL_UNSIGNED_BYTE, stride, &v0[0].idx};
        a0[3] = {KXD_VTXARRAYTYPE_GL_NRM, 3, KXD_DATATYPE_GL_FLOAT, stride, &v0[0].nrm};
        colour = {KXD_VTXARRAYTYPE_GL_COL, 4, KXD_DATATYPE_GL_UNSIGNED_BYTE, stride, &v0[0].col};
        arrays0 = {a0[0], a0[1], a0[2], a0[3], colour};
        // Entry 1 is the weight array, in the order given just above.
        if (influences == 1) arrays0.erase(arrays0.begin() + 1);
        d0.type = KXD_VTXARRAYTYPE_GL_POS | KXD_VTXARRAYTYPE_GL_MTXIDX | KXD_VTXARRAYTYPE_GL_NRM |
                  KXD_VTXARRAYTYPE_GL_COL | (influences > 1 ? KXD_VTXARRAYTYPE_GL_WGT : 0);
        d0.nVtx = 3;
        d0.nArray = static_cast<Sint32>(arrays0.size());
        d0.pArray = arrays0.data();
        d0.nMtx = 2;
        d0.pMtx = pal;
        a1[0] = {KXD_VTXARRAYTYPE_GL_POS, 3, KXD_DATATYPE_GL_FLOAT, 12, p1.data()};
        d1.type = KXD_VTXARRAYTYPE_GL_POS;
        d1.nVtx = 2;
        d1.nArray = 1;
        d1.pArray = a1;
        lists[0] = {KXD_VTXTYPE_GL_VERTEXDESC, &d0};
        lists[1] = {KXD_VTXTYPE_GL_VERTEXDESC, &d1};
        // Both meshsets use list 0 but sit on different nodes, which lets a test see which of them
        // decides the list's node. No meshset names list 1.
        ms[0].node = 1;
        ms[0].vtxList = 0;
        ms[1].node = 0;
        ms[1].vtxList = 0;
        sub.type = KXD_SUBOBJTYPE_OPAQUE | KXD_SUBOBJTYPE_PLIABLE;
        sub.nMsst = 2;
        sub.msstList = ms;
        obj.n_vtxlist = 2;
        obj.vtxlistptr_list = lists;
        obj.n_subobj = 1;
        obj.subobj_list = &sub;
        obj.n_node = 2;
        obj.version = 3;
    }

    KXS_VTXARRAY_GL colour = {};
    // The array table that d0 points to. A test that adds or removes entries has to update
    // d0.nArray, and d0.pArray as well after an addition, since growth can move the storage.
    std::vector<KXS_VTXARRAY_GL> arrays0;
};

// Builds a work copy in two calls: the first, with a null target, returns the size, and the second
// fills memory of that size. Both have to report the same size, which the header must hold too.
// The copy refers to the source object, so that has to outlive it.
struct WorkCopy {
    std::vector<std::uint64_t> memory;
    KXS_ENVELOPE_OBJECT *work = nullptr;

    WorkCopy(const KXS_OBJECT &obj, Uint32 mode = 0)
    {
        const Sint32 size = kxSetupObject(nullptr, &obj, mode);
        // The size is rounded up to whole 64-bit words, which also aligns the block. The 0xCD
        // filling makes a field that set-up leaves unwritten differ from a zero.
        memory.assign((size + 7) / 8, 0xCDCDCDCDCDCDCDCDull);
        work = reinterpret_cast<KXS_ENVELOPE_OBJECT *>(memory.data());
        EXPECT_EQ(kxSetupObject(work, &obj, mode), size);
        EXPECT_EQ(work->size, size);
    }
    // Meant for lists that were converted; for the others the list pointer is null.
    const KXS_VTXLIST_GL_DESC &List(int i) const { return *static_cast<KXS_VTXLIST_GL_DESC *>(work->lists[i].list); }
    // Finds an array by kind and returns null if the list has none. The cast suits float arrays.
    // In buffer mode the pointer is an offset and must not be read through.
    const Float32 *Array(int i, Uint32 kind) const
    {
        const KXS_VTXLIST_GL_DESC &d = List(i);
        for (Sint32 a = 0; a < d.nArray; ++a)
            if (d.pArray[a].type == kind) return static_cast<const Float32 *>(d.pArray[a].ptr);
        return nullptr;
    }
    // True for an address within the size bytes of the copy; the rounding bytes at the end do not
    // count.
    bool Inside(const void *p) const
    {
        const char *c = static_cast<const char *>(p), *b = reinterpret_cast<const char *>(memory.data());
        return c >= b && c < b + work->size;
    }
};

TEST(EnvelopeCopy, LayoutOfTheWorkCopy)
{
    SkinnedObject o;
    WorkCopy w(o.obj);
    EXPECT_EQ(w.work->object, &o.obj);
    EXPECT_EQ(w.work->lists[0].type, KXD_VTXTYPE_GL_VERTEXDESC);
    // List 1 has no matrix indices, so it is not converted and its entry stays empty.
    EXPECT_EQ(w.work->lists[1].type, 0);
    EXPECT_EQ(w.work->lists[1].list, nullptr);
    const Sint32 *nodes = kxGetSetupObjectNodeTable(w.work);
    EXPECT_EQ(nodes[0], 0) << "the last meshset naming the list";
    EXPECT_EQ(nodes[1], -1);

    const KXS_VTXLIST_GL_DESC &d = w.List(0);
    // Weights and matrix indices are used up by the skinning, so the output list does not carry
    // them.
    EXPECT_EQ(d.type, KXD_VTXARRAYTYPE_GL_POS | KXD_VTXARRAYTYPE_GL_NRM | KXD_VTXARRAYTYPE_GL_COL);
    EXPECT_EQ(d.nVtx, 3);
    ASSERT_EQ(d.nArray, 3);
    EXPECT_EQ(d.nMtx, 0);
    // 36 bytes of positions, 36 of normals and 96 of colours make 168. The colours take their full
    // 32-byte stride for each vertex, not 4 bytes.
    EXPECT_EQ(d.bufSize, 3 * 12 + 3 * 12 + 3 * static_cast<Sint32>(sizeof(SkinnedObject::Vertex0)));
    for (Sint32 a = 0; a < d.nArray; ++a) EXPECT_TRUE(w.Inside(d.pArray[a].ptr)) << a;
    EXPECT_EQ(d.pArray[0].stride, 12);
    EXPECT_EQ(d.pArray[0].dataType, static_cast<Uint32>(KXD_DATATYPE_GL_FLOAT));
    // This is y of vertex 1, which is 1 in the source: set-up leaves zeros, and positions appear
    // once the envelope is calculated.
    EXPECT_EQ(w.Array(0, KXD_VTXARRAYTYPE_GL_POS)[4], 0.0f);
    // The colours are copied with their stride.
    const auto *col = static_cast<const Uint8 *>(d.pArray[2].ptr);
    EXPECT_EQ(d.pArray[2].stride, static_cast<Sint32>(sizeof(SkinnedObject::Vertex0)));
    EXPECT_EQ(col[sizeof(SkinnedObject::Vertex0) + 1], 60);

    // An object-space-normal list without normals gets zeroed NRM, TAN, BNRM.
    SkinnedObject os;
    os.d0.type |= KXD_VTXARRAYTYPE_OBJECT_SPACE_NORMAL;
    // Entry 3 is the normal array. Erasing keeps the vector's storage in place, so pArray stays
    // valid and nArray alone needs the new count.
    os.arrays0.erase(os.arrays0.begin() + 3);
    os.d0.nArray = static_cast<Sint32>(os.arrays0.size());
    os.d0.type &= ~KXD_VTXARRAYTYPE_GL_NRM;
    WorkCopy ow(os.obj);
    const KXS_VTXLIST_GL_DESC &od = ow.List(0);
    EXPECT_EQ(od.type & 0xC8u, 0xC8u);
    // Positions and colours remain, and the three added directions come after them.
    ASSERT_EQ(od.nArray, 5);
    EXPECT_EQ(od.pArray[2].type, KXD_VTXARRAYTYPE_GL_NRM);
    EXPECT_EQ(od.pArray[3].type, KXD_VTXARRAYTYPE_GL_TAN);
    EXPECT_EQ(od.pArray[4].type, KXD_VTXARRAYTYPE_GL_BNRM);
    EXPECT_EQ(ow.Array(0, KXD_VTXARRAYTYPE_GL_BNRM)[8], 0.0f);

    // No weighted list: the header and the tables alone.
    SkinnedObject none;
    none.lists[0].type = 0;
    // With no list to convert, what remains is the header, two list entries and two node numbers.
    EXPECT_EQ(kxGetSetupObjectSize(&none.obj, 0),
              static_cast<Sint32>(sizeof(KXS_ENVELOPE_OBJECT) + 2 * sizeof(KXS_VTXLISTPTR) + 2 * sizeof(Sint32)));
}

// The skinned vertex in double precision.
void Reference(const SkinnedObject &o, const KXS_MATRIX *pal, int v, double pos[3], double nrm[3])
{
    const auto &x = o.v0[v];
    // The influence count comes from the index array's size, as o may be built with 1 or 2.
    const int n = o.a0[2].size;
    double w[2] = {n == 1 ? 1.0 : x.wgt[0] / 255.0, 0};
    // The second weight is what the first leaves: 128 gives about 0.502 and 0.498. With one
    // influence it is 0 and the loop below does not reach it.
    w[1] = 1.0 - w[0];
    for (int k = 0; k < 3; ++k) pos[k] = nrm[k] = 0;
    for (int i = 0; i < n; ++i) {
        // A vertex index goes through the list's palette to the matrix. Matrices are stored by
        // columns, so m[12] to m[14] hold the translation.
        const Float32 *m = pal[o.pal[x.idx[i]]].m;
        for (int r = 0; r < 3; ++r)
            pos[r] += w[i] * (m[r] * x.pos[0] + m[4 + r] * x.pos[1] + m[8 + r] * x.pos[2] + m[12 + r]);
        Float32 nm[9];
        // Normals use the 3x3 matrix from the library, without a translation. The blended sum is
        // not normalised, and the skinning under test must not do so either.
        kxCalcNormalMatrix33(&pal[o.pal[x.idx[i]]], nm);
        for (int r = 0; r < 3; ++r) nrm[r] += w[i] * (nm[r] * x.nrm[0] + nm[3 + r] * x.nrm[1] + nm[6 + r] * x.nrm[2]);
    }
}

TEST(SoftwareEnvelope, MatchesAReferenceAndKeepsTheInverseScale)
{
    KXS_MATRIX pal[2];
    // A uniform scale of 2 makes a missing inverse visible: a normal comes out at half its length,
    // not at double.
    kxMakeScaleMatrix(&pal[0], 2, 2, 2);
    kxMakeRotateZMatrix(&pal[1], 0x2000);
    kxTranslateMatrixSelf(&pal[1], 1, 2, 3);
    // With one influence the same vertices give other results: vertex 2 moves from matrix 1 to
    // matrix 0, because its weight byte is no longer used.
    for (int influences : {2, 1}) {
        SkinnedObject o(influences);
        WorkCopy w(o.obj);
        kxCalcSoftwareEnvelope(w.work, pal, 0);
        const Float32 *pos = w.Array(0, KXD_VTXARRAYTYPE_GL_POS);
        const Float32 *nrm = w.Array(0, KXD_VTXARRAYTYPE_GL_NRM);
        for (int v = 0; v < 3; ++v) {
            double rp[3], rn[3];
            Reference(o, pal, v, rp, rn);
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(pos[3 * v + k], rp[k], 1e-5) << influences << " " << v << " " << k;
                EXPECT_NEAR(nrm[3 * v + k], rn[k], 1e-5) << influences << " " << v << " " << k;
            }
        }
        // Vertex 0: weight byte 255 puts everything on matrix 0 (scale 2),
        // or one influence on its only index: position (2, 0, 0) and the
        // normal at half length, not renormalised.
        EXPECT_FLOAT_EQ(pos[0], 2.0f);
        EXPECT_FLOAT_EQ(nrm[2], 0.5f);
    }
}

// All three directions in floats (the path without decoding): each is
// skinned as the normal is, and an index past the palette adds nothing.
TEST(SoftwareEnvelope, FloatNormalsTangentsAndBinormalsMatchTheReference)
{
    KXS_MATRIX pal[2];
    kxMakeScaleMatrix(&pal[0], 2, 2, 2);
    kxMakeRotateZMatrix(&pal[1], 0x2000);
    kxTranslateMatrixSelf(&pal[1], 1, 2, 3);
    SkinnedObject o(2);
    const Sint32 stride = sizeof(SkinnedObject::Vertex0);
    // Tangents and binormals read the same memory as the normals, so one reference result serves
    // all three.
    o.arrays0.push_back({KXD_VTXARRAYTYPE_GL_TAN, 3, KXD_DATATYPE_GL_FLOAT, stride, &o.v0[0].nrm});
    o.arrays0.push_back({KXD_VTXARRAYTYPE_GL_BNRM, 3, KXD_DATATYPE_GL_FLOAT, stride, &o.v0[0].nrm});
    o.d0.type |= KXD_VTXARRAYTYPE_GL_TAN | KXD_VTXARRAYTYPE_GL_BNRM;
    o.d0.nArray = static_cast<Sint32>(o.arrays0.size());
    // push_back may have moved the table, so the pointer is set again along with the count.
    o.d0.pArray = o.arrays0.data();
    o.v0[2].idx[1] = 7;  // weight 255 / 255 on index 7: nothing at all
    WorkCopy w(o.obj);
    kxCalcSoftwareEnvelope(w.work, pal, 0);
    const Uint32 kinds[3] = {KXD_VTXARRAYTYPE_GL_NRM, KXD_VTXARRAYTYPE_GL_TAN, KXD_VTXARRAYTYPE_GL_BNRM};
    const Float32 *pos = w.Array(0, KXD_VTXARRAYTYPE_GL_POS);
    // Stops before vertex 2, whose index 7 would take Reference past the end of the two-entry
    // palette.
    for (int v = 0; v < 2; ++v) {
        double rp[3], rn[3];
        Reference(o, pal, v, rp, rn);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(pos[3 * v + k], rp[k], 1e-5) << v << " " << k;
            for (Uint32 kind : kinds) {
                ASSERT_NE(w.Array(0, kind), nullptr) << kind;
                EXPECT_NEAR(w.Array(0, kind)[3 * v + k], rn[k], 1e-5) << kind << " " << v << " " << k;
            }
        }
    }
    for (int k = 0; k < 3; ++k) {
        // Elements 6 to 8 belong to vertex 2. Its whole weight is on the bad index, so nothing is
        // added and the sums stay 0.
        EXPECT_EQ(pos[6 + k], 0.0f);
        for (Uint32 kind : kinds) EXPECT_EQ(w.Array(0, kind)[6 + k], 0.0f) << kind;
    }
}

TEST(SoftwareEnvelope, BadPalettesAndHiddenNodes)
{
    KXS_MATRIX pal[2];
    kxMakeUnitMatrix(&pal[0]);
    kxMakeUnitMatrix(&pal[1]);
    {
        // More than 16 palette entries: the list is left alone.
        SkinnedObject o;
        o.d0.nMtx = 17;
        WorkCopy w(o.obj);
        kxCalcSoftwareEnvelope(w.work, pal, 0);
        // The source x is 1, so the 0 that set-up left shows that the list was not skinned.
        EXPECT_EQ(w.Array(0, KXD_VTXARRAYTYPE_GL_POS)[0], 0.0f);
    }
    {
        // An index past the list's palette adds nothing.
        SkinnedObject o;
        o.v0[0].idx[1] = 5;
        // A weight of 0 gives the whole share to idx[1], the index that is out of range.
        o.v0[0].wgt[0] = 0;
        WorkCopy w(o.obj);
        kxCalcSoftwareEnvelope(w.work, pal, 0);
        EXPECT_EQ(w.Array(0, KXD_VTXARRAYTYPE_GL_POS)[0], 0.0f);
        // Vertex 1 is still skinned: with two unit matrices its shares 128/255 and 127/255 add up
        // to the original y of 1.
        EXPECT_FLOAT_EQ(w.Array(0, KXD_VTXARRAYTYPE_GL_POS)[4], 1.0f);
    }
    for (Uint32 version : {3u, 2u}) {
        // The list's node (version 3: the last meshset's, node 0) hidden.
        SkinnedObject o;
        o.obj.version = version;
        // Both meshsets are now on node 0, so the result is the same whichever of them supplies
        // the list's node.
        o.ms[0].node = 0;
        WorkCopy w(o.obj);
        const Uint32 hidden[2] = {KXD_NODESTAT_NOT_DRAWN, KXD_NODESTAT_NOT_DRAWN};
        // The hidden call has to come first: it must leave the zeros from set-up, and after the
        // shown call the same copy would already hold 1.
        kxCalcSoftwareEnvelopeClip(w.work, pal, hidden, 0);
        EXPECT_EQ(w.Array(0, KXD_VTXARRAYTYPE_GL_POS)[0], 0.0f) << version;
        // Node 1 stays hidden here, which must not matter, since the list belongs to node 0.
        const Uint32 shown[2] = {0, KXD_NODESTAT_NOT_DRAWN};
        kxCalcSoftwareEnvelopeClip(w.work, pal, shown, 0);
        EXPECT_EQ(w.Array(0, KXD_VTXARRAYTYPE_GL_POS)[0], 1.0f) << version;
    }
}

TEST(TextureList, WorkSizeAndEntries)
{
    // A list with no entries still needs its header.
    EXPECT_EQ(kxGetTexInfoListWorkSize(0), static_cast<Sint32>(sizeof(KXS_TEXINFO_LIST)));
    std::vector<std::uint64_t> memory(8);
    KXS_TEXINFO_LIST *list = nullptr;
    kxInitTexInfoList(&list, 3, memory.data());
    ASSERT_EQ(list, reinterpret_cast<KXS_TEXINFO_LIST *>(memory.data()));
    EXPECT_EQ(list->count, 3);
    // The entries follow the header directly in the memory handed in, so that memory has to live
    // as long as the list.
    EXPECT_EQ(reinterpret_cast<char *>(list->entries), reinterpret_cast<char *>(list) + sizeof(KXS_TEXINFO_LIST));
    EXPECT_EQ(list->entries[2].name, 0u);
}

TEST(TextureList, BindingUnitsAndEntries)
{
    kxgl_test::EglContext context;
    ASSERT_TRUE(context.Create()) << context.error();
    // Needs the current context and supplies the unit count that the bounds check near the end
    // uses.
    kxProbeRendererCaps();
    GLuint names[2];
    glGenTextures(2, names);
    std::vector<std::uint64_t> memory(8);
    KXS_TEXINFO_LIST *list = nullptr;
    kxInitTexInfoList(&list, 2, memory.data());
    list->entries[0].name = names[0];
    list->entries[1].name = names[1];
    kxSetTexInfoList(list);
    EXPECT_EQ(kxBindTexInfo(1, 1), 1);
    GLint active = 0, bound = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(active, GL_TEXTURE1);
    EXPECT_EQ(static_cast<GLuint>(bound), names[1]);
    // -1 selects the unit and keeps its texture; an index past the list binds nothing.
    glActiveTexture(GL_TEXTURE0);
    // Unit 0 was made active just before, so finding unit 1 active shows that -1 still switches
    // the unit.
    kxBindTexInfo(1, -1);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(active, GL_TEXTURE1);
    EXPECT_EQ(static_cast<GLuint>(bound), names[1]);
    // The list has two entries, so index 2 is the first one past its end; the texture bound before
    // has to stay.
    kxBindTexInfo(1, 2);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), names[1]);
    // A unit past the renderer's count is ignored.
    kxBindTexInfo(kxgl::GlState().caps.textureUnits, 0);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Binding goes through the list set here, and its memory is local to this test, so it is taken
    // out before the test ends.
    kxSetTexInfoList(nullptr);
    glDeleteTextures(2, names);
}

// The bytes of list 0's work data, which buffer mode keeps out of the copy.
Sint32 w0DataSize()
{
    // 36 + 36 + 96 = 168, rounded up to a multiple of 8, which it already is.
    return (3 * 12 + 3 * 12 + 3 * static_cast<Sint32>(sizeof(SkinnedObject::Vertex0)) + 7) & ~7;
}

TEST(EnvelopeCopy, BufferModeSkinsIntoTheBuffer)
{
    // Buffer mode creates a GL buffer during set-up, so a context must be current before WorkCopy
    // is built.
    kxgl_test::EglContext context;
    ASSERT_TRUE(context.Create()) << context.error();
    SkinnedObject o;
    // The two modes differ in size by exactly the vertex data, which buffer mode puts in the GL
    // buffer.
    EXPECT_EQ(kxGetSetupObjectSize(&o.obj, KXD_SETUP_BUFFER) + w0DataSize(), kxGetSetupObjectSize(&o.obj, 0));
    WorkCopy w(o.obj, KXD_SETUP_BUFFER);
    const KXS_VTXLIST_GL_DESC &d = w.List(0);
    EXPECT_EQ(w.work->lists[0].type, KXD_VTXTYPE_GL_VERTEXDESC | KXD_VTXTYPE_GL_BUFFER);
    ASSERT_NE(d.bufName, 0u);
    // Kept aside so that the check after the release does not have to read the descriptor again.
    const GLuint name = d.bufName;
    EXPECT_EQ(d.pBuf, nullptr);
    KXS_MATRIX pal[2];
    // Vertex 0 is wholly on matrix 0, so (1, 0, 0) is expected to arrive at (1, 0, 5).
    kxMakeTranslateMatrix(&pal[0], 0, 0, 5);
    kxMakeUnitMatrix(&pal[1]);
    kxCalcSoftwareEnvelope(w.work, pal, 0);
    Float32 first[3] = {};
    glBindBuffer(GL_ARRAY_BUFFER, d.bufName);
    // In buffer mode ptr holds a byte offset into the buffer, not an address, hence the cast.
    glGetBufferSubData(GL_ARRAY_BUFFER, reinterpret_cast<GLintptr>(d.pArray[0].ptr), sizeof first, first);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    EXPECT_EQ(first[0], 1.0f);
    EXPECT_EQ(first[2], 5.0f);
    // Has to run while the context is current, as it deletes the GL buffer; the vector in WorkCopy
    // frees just the memory block.
    kxReleaseSetupObject(w.work);
    EXPECT_FALSE(glIsBuffer(name));
}

}  // namespace
