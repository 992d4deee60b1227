// Statistics and deep copies of a small hand-built Direct3D object: two
// materials sharing one colour record, a weighted vertex list, a strip list
// and two sub-objects.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "kxruntime_d3d9.h"

namespace {

// Builds one small object in memory, which the tests count and copy. The constructor links the
// members by pointer from the bottom up: records into descriptors, descriptors into typed lists,
// lists into the object. Because those pointers lead back into the same Fixture, a copied Fixture
// would still refer to the first one, so each test makes its own and passes its object by address.
// The statistics tests compare totals with what a mask and node flags let through, and the copy
// test checks one contiguous block.
struct Fixture {
    KXS_MATERIAL_STDSHADER_COLOR color{};
    KXS_MATERIAL_STDSHADER_LOGIC logic{};
    KXS_TEXTURE_FILTERMODE_STDSHADER filter{2, 2, 1, 0};
    KXS_MATERIAL_STDSHADER_TEXMAP_DESC tex[2]{};
    KXS_MATERIAL_STDSHADER_DESC desc[2]{};
    KXS_MATERIALPTR mats[2]{};
    std::vector<float> vertices = std::vector<float>(200 * 9, 0.5f);
    Sint32 blend[3] = {0, 1, 2};
    KXS_VTXLIST_DX_DESC vdesc{};
    KXS_VTXLISTPTR vtx[1]{};
    Uint16 lengths[3] = {4, 3, 5};
    Uint16 indices[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    KXS_PRIMTYPE_DX_STRIPLIST strips{};
    KXS_PRIMLISTPTR prims[1]{};
    KXS_NODE nodes[3]{};
    KXS_MESHSET meshsets[3]{};
    Sint32 texnums[1] = {0};
    KXS_SUBOBJ subs[2]{};
    KXS_OBJECT object{};

    Fixture() {
        color.diffuse[0] = 1.0f;
        logic.srcFactorRgb = 5;
        for (int m = 0; m < 2; ++m) {
            tex[m].pFilterMode = &filter;
            // Both descriptors name the same colour record, while only material 0 has a logic
            // record. The copy must therefore keep one pointer shared and another null.
            desc[m] = KXS_MATERIAL_STDSHADER_DESC{0, 0, &color, m ? nullptr : &logic, 2, 1, &tex[m]};
            mats[m] = KXS_MATERIALPTR{KXD_MATTYPE_STDSHADERDESC, &desc[m]};
        }
        // A vertex takes 36 bytes, or nine floats, so 200 vertices fill the 200 * 9 float array
        // exactly. The count of 3 must match the entries in blend.
        vdesc = KXS_VTXLIST_DX_DESC{0x7001 | 0x2, 0, 36, 200, vertices.data(), 3, blend, 7, 8, 9, {0, 0}};
        vtx[0] = KXS_VTXLISTPTR{KXD_VTXTYPE_DX_VERTEXDESC, &vdesc};
        // The strip lengths 4 + 3 + 5 must add up to the 12 indices.
        strips = KXS_PRIMTYPE_DX_STRIPLIST{0x10, 12, 3, lengths, indices, nullptr, {0, 0}};
        prims[0] = KXS_PRIMLISTPTR{KXD_PRIMTYPE_DX_STRIPLIST, &strips};
        // The parents become -1, 0 and 1, a chain in which node 2 hangs below node 1.
        for (int n = 0; n < 3; ++n) nodes[n].parent = Sint16(n - 1);
        // Opaque rigid: two meshsets on nodes 0 and 1; transparent pliable: one.
        meshsets[0] = KXS_MESHSET{{0, 0, 0}, 1, 0, 0, 0, 0, 0, 0};
        meshsets[1] = KXS_MESHSET{{0, 0, 0}, 1, 1, 1, 1, 0, 0, 0};
        meshsets[2] = KXS_MESHSET{{0, 0, 0}, 1, 2, 2, 1, 0, 0, 0};
        subs[0] = KXS_SUBOBJ{0x101, 2, &meshsets[0], 1, texnums};
        subs[1] = KXS_SUBOBJ{0x202, 1, &meshsets[2], 0, nullptr};
        object.n_mat = 2;
        object.matptr_list = mats;
        object.n_vtxlist = 1;
        object.vtxlistptr_list = vtx;
        object.n_primlist = 1;
        object.primlistptr_list = prims;
        object.n_node = 3;
        object.nodelist = nodes;
        object.n_mtxpal = 3;
        object.n_subobj = 2;
        object.subobj_list = subs;
        object.n_tex = 1;
    }
};

TEST(ObjectStatistics, TotalsDoubleWhenCountedTwice) {
    Fixture f;
    KXObjectStatistics once, twice;
    kxClearObjectStatistics(&once);
    kxCountObjectStatistics(&once, nullptr, &f.object, nullptr, nullptr, 0x80000000u);
    EXPECT_EQ(once.objects, 1);
    EXPECT_EQ(once.subObjects, 2);
    EXPECT_EQ(once.nodes, 3);
    EXPECT_EQ(once.meshsets, 3);
    // Primitives are counted as strips, not triangles, and the list counts once although three
    // meshsets draw from it.
    EXPECT_EQ(once.primitives, 3);
    EXPECT_EQ(once.vertices, 12);
    kxClearObjectStatistics(&twice);
    kxCountObjectStatistics(&twice, nullptr, &f.object, nullptr, nullptr, 0x80000000u);
    kxCountObjectStatistics(&twice, nullptr, &f.object, nullptr, nullptr, 0x80000000u);
    const Sint32* a = &once.objects;
    const Sint32* b = &twice.objects;
    // Indexing from the address of the first counter needs the nine Sint32 counters to lie back to
    // back in the structure.
    for (int k = 0; k < 9; ++k) EXPECT_EQ(b[k], 2 * a[k]) << k;
}

TEST(ObjectStatistics, DrawnFollowsMaskAndHiddenNodes) {
    Fixture f;
    KXObjectStatistics drawn;
    kxClearObjectStatistics(&drawn);
    kxCountObjectStatistics(nullptr, &drawn, &f.object, nullptr, nullptr, 0);
    KXObjectStatistics nodesOnly{};
    nodesOnly.nodes = 3;
    // With a zero mask no sub-object passes, yet the three nodes are still counted. The byte
    // comparison also proves that the other counters stay zero.
    EXPECT_EQ(std::memcmp(&drawn, &nodesOnly, sizeof drawn), 0);

    // Opaque rigid only, node 1 hidden: one meshset, its envelope's three
    // matrices, one material with one texture, the whole strip list.
    Uint32 flags[3] = {0, 1, 0};
    kxClearObjectStatistics(&drawn);
    kxCountObjectStatistics(nullptr, &drawn, &f.object, nullptr, flags, 0x101);
    EXPECT_EQ(drawn.objects, 1);
    EXPECT_EQ(drawn.subObjects, 1);
    EXPECT_EQ(drawn.meshsets, 1);
    EXPECT_EQ(drawn.matrices, 3);
    EXPECT_EQ(drawn.materials, 1);
    EXPECT_EQ(drawn.textures, 1);
    EXPECT_EQ(drawn.primitives, 3);
    EXPECT_EQ(drawn.vertices, 12);
    // Hiding node 1 takes away just that node; its child, node 2, still counts.
    EXPECT_EQ(drawn.nodes, 2);
}

TEST(ObjectCopy, SizesAndSharing) {
    Fixture f;
    // One list: its entry, its descriptor, 3 blend words and 200 x 36 bytes.
    EXPECT_EQ(kxCopyVertexLists(nullptr, f.vtx, 1),
              Sint32(sizeof(KXS_VTXLISTPTR) + sizeof(KXS_VTXLIST_DX_DESC) + 12 + 7200));
    // Three strips: 6 bytes of lengths rounded to 8, 24 of indices.
    EXPECT_EQ(kxCopyPrimitiveLists(nullptr, f.prims, 1),
              Sint32(sizeof(KXS_PRIMLISTPTR) + sizeof(KXS_PRIMTYPE_DX_STRIPLIST) + 8 + 24));

    Sint32 size = kxGetObjectCopySize(&f.object);
    // aligned_alloc wants a size that is a multiple of the alignment, so a size of 100 is rounded
    // up to 112.
    void* block = std::aligned_alloc(16, size_t(size + 15) / 16 * 16);
    // The fill makes a member that the copy forgets to write show up as 0xCD bytes instead of a
    // lucky zero.
    std::memset(block, 0xCD, size_t(size));
    ASSERT_EQ(kxCopyObject(block, &f.object), size);
    auto* o = static_cast<KXS_OBJECT*>(block);
    // The range is half open: the block's first byte is inside, the byte at offset size is not.
    auto inside = [&](const void* p) {
        return p >= block && static_cast<const char*>(p) < static_cast<char*>(block) + size;
    };
    auto* d0 = static_cast<KXS_MATERIAL_STDSHADER_DESC*>(o->matptr_list[0].ptr);
    auto* d1 = static_cast<KXS_MATERIAL_STDSHADER_DESC*>(o->matptr_list[1].ptr);
    EXPECT_TRUE(inside(d0) && inside(d1) && inside(d0->pColor) && inside(d0->pTexDesc->pFilterMode));
    // The shared colour is still one record in the copy, not one for each material.
    EXPECT_EQ(d0->pColor, d1->pColor);
    EXPECT_EQ(d0->pColor->diffuse[0], 1.0f);
    EXPECT_EQ(d1->pLogic, nullptr);
    EXPECT_EQ(o->matptr_list[0].type, 0x10000000u);
    auto* v = static_cast<KXS_VTXLIST_DX_DESC*>(o->vtxlistptr_list[0].list);
    EXPECT_TRUE(inside(v->list) && inside(v->mtx));
    EXPECT_EQ(v->hdrCommon, 0);
    EXPECT_EQ(v->hdrLock, 0);
    EXPECT_EQ(v->mtx[2], 2);
    // This is the last of the 1800 floats, so a vertex copy that stops short is noticed.
    EXPECT_EQ(static_cast<float*>(v->list)[200 * 9 - 1], 0.5f);
    auto* s = static_cast<KXS_PRIMTYPE_DX_STRIPLIST*>(o->primlistptr_list[0].list);
    EXPECT_EQ(s->lenPtr[2], 5);
    EXPECT_EQ(s->idxPtr[11], 11);
    // An address aligned to 16 here relies on the block itself starting on such a boundary.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(o->nodelist) % 16, 0u);
    EXPECT_EQ(o->nodelist[2].parent, 1);
    EXPECT_EQ(o->subobj_list[1].msstList[0].node, 2);
    EXPECT_EQ(o->subobj_list[0].texNumList[0], 0);
    // The copied parts lie within the one block, so a single free releases them together.
    std::free(block);
}

}  // namespace
