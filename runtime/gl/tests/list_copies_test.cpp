// List copies: two passes of one size, rebased pointers, shared records
// copied once, element buffers; morph copies of every list and in buffers.
#include "draw_fixture.h"

#include <cstring>

namespace {

using kxgl_test::DrawGl;
using kxgl_test::ExpectNear;
using kxgl_test::QuadObject;

// True when p lies in [base, base + size).
bool Within(const void *p, const void *base, size_t size)
{
    // Comparing as bytes with an open upper end rejects a pointer just past the copy. Only the
    // start of a record is tested, not whether its whole length fits.
    const auto *c = static_cast<const unsigned char *>(p), *b = static_cast<const unsigned char *>(base);
    return c >= b && c < b + size;
}

class ListCopies : public DrawGl {
protected:
    // Runs a copy function's two passes: a null destination returns the byte size, then the real
    // pass must report the same size. The 0xCD fill keeps a field that the copy leaves unwritten
    // from reading as zero or null.
    template <class T, class F>
    std::vector<unsigned char> Build(F copy, const T *src, Sint32 count)
    {
        const Sint32 size = copy(nullptr, src, count);
        std::vector<unsigned char> memory(static_cast<size_t>(size) + 16, 0xCD);
        EXPECT_EQ(copy(reinterpret_cast<T *>(memory.data()), src, count), size);
        // Shrinking a vector does not reallocate, and returning it hands over the same storage.
        // Both matter, because the copied records hold absolute pointers into this memory.
        memory.resize(static_cast<size_t>(size));
        return memory;
    }
};

// Sharing is tested within one material, between materials of one kind and across kinds. Each
// record reached from several places in the source must appear once in the copy.
TEST_F(ListCopies, MaterialsShareCopiedRecordsAndRebaseEveryPointer)
{
    QuadObject q;
    KXS_RGBA border = {1, 0, 0, 1};
    KXS_TEXTURE_FILTERMODE filter = {GL_NEAREST, GL_LINEAR, 1.0f};
    KXS_MATERIAL_STDSHADER_TEXMAP_DESC map = {};
    map.mapType = KXD_TEXTURETYPE_BASE_MAP;
    map.pBorderColor = &border;
    map.pFilterMode = &filter;
    KXS_MATERIAL_LOGIC logic2 = {};
    // Copying the descriptor keeps its pColor, so materials 0 and 1 share one colour record, while
    // the next line gives this one its own logic record.
    KXS_MATERIAL_STDSHADER_DESC desc2 = q.desc;
    desc2.pLogic = &logic2;
    desc2.nTex = 1;
    desc2.pTexDesc = &map;
    KXS_MATERIAL_GL_COLOR front = {};
    // Every number differs, so a field copied to the wrong place would show; the check below reads
    // the last one, 14.
    KXS_MATERIAL_GL_COMBINE combine = {1, {2, 3, 4}, {5, 6, 7}, 8, {9, 10, 11}, {12, 13, 14}};
    KXS_MATERIAL_GL_TEXDESC fixedMap = {};
    fixedMap.pCombine = &combine;
    KXS_MATERIAL_GL_DESC fixed = {};
    // Front and back name the same record, and the logic record is the one desc2 uses.
    fixed.pFront = fixed.pBack = &front;
    fixed.pLogic = &logic2;
    fixed.nTex = 1;
    fixed.pTexDesc = &fixedMap;
    const KXS_MATERIALPTR src[4] = {{KXD_MATTYPE_GL_STDSHADERDESC, &q.desc},
                                    {KXD_MATTYPE_GL_STDSHADERDESC, &desc2},
                                    {KXD_MATTYPE_GL_FIXEDDESC, &fixed},
                                    {0x40, &q.desc}};
    const auto copy = Build(kxCopyMaterialList, src, 4);
    const auto *m = reinterpret_cast<const KXS_MATERIALPTR *>(copy.data());
    const size_t n = copy.size();
    // These stop the test before the pointers are cast to the descriptor of each kind.
    ASSERT_EQ(m[0].type, 2u);
    ASSERT_EQ(m[2].type, 1u);
    EXPECT_EQ(m[3].ptr, &q.desc);  // a kind that is not copied stays shared
    const auto *c0 = static_cast<const KXS_MATERIAL_STDSHADER_DESC *>(m[0].ptr);
    const auto *c1 = static_cast<const KXS_MATERIAL_STDSHADER_DESC *>(m[1].ptr);
    const auto *c2 = static_cast<const KXS_MATERIAL_GL_DESC *>(m[2].ptr);
    // Every pointer the copy owns must land inside its memory. One that was copied without
    // rebasing would still point at the source records on the stack and fail here.
    for (const void *p : {static_cast<const void *>(c0), static_cast<const void *>(c1), static_cast<const void *>(c2),
                          static_cast<const void *>(c0->pColor), static_cast<const void *>(c0->pLogic),
                          static_cast<const void *>(c1->pLogic), static_cast<const void *>(c1->pTexDesc),
                          static_cast<const void *>(c1->pTexDesc->pBorderColor),
                          static_cast<const void *>(c1->pTexDesc->pFilterMode),
                          static_cast<const void *>(c2->pFront), static_cast<const void *>(c2->pTexDesc),
                          static_cast<const void *>(c2->pTexDesc->pCombine)})
        EXPECT_TRUE(Within(p, copy.data(), n));
    EXPECT_EQ(c0->pColor, c1->pColor);  // one record for both
    EXPECT_NE(c0->pLogic, c1->pLogic);
    EXPECT_EQ(c2->pFront, c2->pBack);
    EXPECT_EQ(c2->pLogic, c1->pLogic);  // shared with an earlier material
    // An optional record that is absent must stay null and not be turned into an address inside
    // the copy.
    EXPECT_EQ(c1->pTexDesc->pLodParam, nullptr);
    EXPECT_EQ(std::memcmp(c1->pTexDesc->pBorderColor, &border, sizeof border), 0);
    EXPECT_EQ(c2->pTexDesc->pCombine->operandAlpha[2], 14);
    EXPECT_EQ(c0->pColor->shininess, q.colour.shininess);
}

TEST_F(ListCopies, PrimitiveIndicesPointIntoTheCopy)
{
    QuadObject q;
    const auto copy = Build(kxCopyPrimitiveList, &q.pptr, 1);
    const auto *e = reinterpret_cast<const KXS_PRIMLISTPTR *>(copy.data());
    const auto *d = static_cast<const KXS_PRIMLIST_GL_DESC *>(e->list);
    ASSERT_TRUE(Within(d, copy.data(), copy.size()));
    EXPECT_TRUE(Within(d->pIndex[0], copy.data(), copy.size()));
    EXPECT_TRUE(Within(d->pCount, copy.data(), copy.size()));
    // The first primitive's indices begin at the start of the index storage, so both pointers must
    // be rebased to the same address.
    EXPECT_EQ(d->pIndex[0], d->pBuf);
    EXPECT_EQ(d->pIndex[0][3], 3);
    EXPECT_EQ(d->pCount[0], 4);
}

TEST_F(ListCopies, SubObjectsCarryTheirMeshsetsAndTextureNumbers)
{
    QuadObject q(2);
    Sint32 texNums[2] = {7, 9};
    q.sub.nTex = 2;
    q.sub.texNumList = texNums;
    // The mark sits in the second meshset, so copying only the first one would be noticed.
    q.ms[1].material = 5;
    const auto copy = Build(kxCopySubObjectList, &q.sub, 1);
    const auto *s = reinterpret_cast<const KXS_SUBOBJ *>(copy.data());
    ASSERT_TRUE(Within(s->msstList, copy.data(), copy.size()));
    ASSERT_TRUE(Within(s->texNumList, copy.data(), copy.size()));
    EXPECT_EQ(s->msstList[1].material, 5);
    EXPECT_EQ(s->texNumList[1], 9);
}

// With element buffers the indices live in GL and pIndex holds byte offsets, so the descriptor's
// pointers can no longer be read as memory.
TEST_F(ListCopies, ElementBuffersHoldTheIndicesAndOffsets)
{
    QuadObject q;
    const auto copy = Build(kxCopyPrimitiveListToBuffers, &q.pptr, 1);
    const auto *e = reinterpret_cast<const KXS_PRIMLISTPTR *>(copy.data());
    EXPECT_EQ(e->type, KXD_PRIMTYPE_GL_PRIMITIVEDESC | KXD_PRIMTYPE_GL_BUFFER);
    auto *d = static_cast<KXS_PRIMLIST_GL_DESC *>(e->list);
    EXPECT_EQ(d->pIndex[0], nullptr);  // offset 0
    ASSERT_TRUE(glIsBuffer(d->bufName));
    Uint16 idx[4] = {};
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d->bufName);
    glGetBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, sizeof idx, idx);
    // While an element buffer stays bound, GL reads index pointers as offsets into it, so it is
    // unbound before anything else draws.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    EXPECT_EQ(idx[3], 3);
    // The copy draws like the source.
    q.pptr = *e;
    // The list entry now points into the vector, which must therefore outlive the draw.
    q.Draw();
    ExpectNear(Pixel(32, 32), 200, 100, 50);
    // The vector frees only the descriptors; the GL buffer has to be deleted separately.
    glDeleteBuffers(1, &d->bufName);
}

// The quad with one morph target that moves every vertex right by 0.5.
struct MorphedQuad : QuadObject {
    Float32 delta[4][3] = {{0.5f, 0, 0}, {0.5f, 0, 0}, {0.5f, 0, 0}, {0.5f, 0, 0}};
    // The array holds differences to the base positions, three floats each, hence the stride of 12
    // bytes.
    KXS_VTXARRAY_GL tArray = {KXD_VTXARRAYTYPE_GL_POS | KXD_VTXARRAYTYPE_MORPH_TARGET_DIFF, 3, KXD_DATATYPE_GL_FLOAT,
                              12, delta};
    KXS_VTXLIST_GL_DESC tDesc = {KXD_VTXARRAYTYPE_GL_POS, 4, 1, &tArray, 0, nullptr, 0, nullptr, 0};
    KXS_VTXLISTPTR tList = {KXD_VTXTYPE_GL_VERTEXDESC_MORPH_TARGET, &tDesc};
    KXS_MORPHTARGETPTR target = {1, &tList};
    KXS_MORPHTARGETLIST list = {};
    KXS_NODE node = {};

    // The members point at one another and at the base object, so a copied MorphedQuad would still
    // refer to the original's arrays.
    MorphedQuad()
    {
        list.n_mrphtgt = 1;
        list.mrphtgtptr_list = &target;
        // The only node has index 0, so zeroed links would make it its own relative; -1 stands for
        // none.
        node.parent = node.child = node.sibling = -1;
        obj.nodelist = &node;
    }
};

TEST_F(ListCopies, MorphCopyOfEveryList)
{
    MorphedQuad q;
    const Uint32 flags = 1023 | KXD_MORPHSETUP_COPY_ALL;
    // The size and setup calls must get the same object, targets and flags, since the memory is
    // allocated from the first and filled by the second.
    const Sint32 size = kxGetMorphObjectSize(&q.obj, &q.list, flags);
    std::vector<unsigned char> memory(static_cast<size_t>(size));
    auto *copy = reinterpret_cast<KXS_OBJECT *>(memory.data());
    ASSERT_EQ(kxSetupMorphObject(copy, &q.obj, &q.list, flags), size);
    // Masking with 0x180 and comparing with the same value requires both bits, not just one of
    // them.
    EXPECT_EQ(copy->type & 0x180u, 0x180u);
    for (const void *p : {static_cast<const void *>(copy->matptr_list), static_cast<const void *>(copy->nodelist),
                          static_cast<const void *>(copy->subobj_list), static_cast<const void *>(copy->primlistptr_list),
                          static_cast<const void *>(copy->subobj_list->msstList),
                          static_cast<const void *>(copy->matptr_list->ptr),
                          static_cast<const void *>(copy->vtxlistptr_list->list)})
        EXPECT_TRUE(Within(p, memory.data(), memory.size()));
    const Float32 w = 1.0f;
    // Weight 1 adds the full 0.5 to each x. The pixel right of centre must then show the quad and
    // the one on the left must stay black.
    kxCalcMorph(copy, &q.obj, &q.list, &w, 1023);
    kxDrawObject(copy, q.palette, nullptr, KXD_SUBOBJTYPE_ALL, 0, 0);
    ExpectNear(Pixel(56, 32), 200, 100, 50);
    ExpectNear(Pixel(12, 32), 0, 0, 0);
}

// The same blend as above, but the blended vertices have to reach a GL buffer before the draw can
// show them.
TEST_F(ListCopies, MorphCopyInBuffersDrawsTheBlend)
{
    MorphedQuad q;
    const Uint32 flags = 1023 | KXD_MORPHSETUP_BUFFER;
    const Sint32 size = kxGetMorphObjectSize(&q.obj, &q.list, flags);
    std::vector<unsigned char> memory(static_cast<size_t>(size));
    auto *copy = reinterpret_cast<KXS_OBJECT *>(memory.data());
    ASSERT_EQ(kxSetupMorphObject(copy, &q.obj, &q.list, flags), size);
    EXPECT_TRUE(copy->type & 0x1000000u);
    EXPECT_EQ(copy->vtxlistptr_list[0].type, KXD_VTXTYPE_GL_VERTEXDESC | KXD_VTXTYPE_GL_BUFFER);
    EXPECT_EQ(copy->primlistptr_list[0].type, KXD_PRIMTYPE_GL_PRIMITIVEDESC | KXD_PRIMTYPE_GL_BUFFER);
    const Float32 w = 1.0f;
    kxCalcMorph(copy, &q.obj, &q.list, &w, 1023);
    kxDrawObject(copy, q.palette, nullptr, KXD_SUBOBJTYPE_ALL, 0, 0);
    ExpectNear(Pixel(56, 32), 200, 100, 50);
    ExpectNear(Pixel(12, 32), 0, 0, 0);
    const auto *d = static_cast<const KXS_VTXLIST_GL_DESC *>(copy->vtxlistptr_list[0].list);
    // Both names are taken before the release, so that they can be tested afterwards without
    // reading the released records.
    const GLuint vb = d->bufName;
    const GLuint ib = static_cast<const KXS_PRIMLIST_GL_DESC *>(copy->primlistptr_list[0].list)->bufName;
    // This deletes the GL buffers, while the records themselves stay in the vector's memory.
    kxReleaseMorphObject(copy, &q.obj);
    EXPECT_FALSE(glIsBuffer(vb));
    EXPECT_FALSE(glIsBuffer(ib));
}

}  // namespace
