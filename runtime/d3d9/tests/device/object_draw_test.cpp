// Vertex declarations, object buffers and object drawing on a recording
// device.
#include <algorithm>
#include <cstring>

#include "std_shader_fixture.h"

namespace {

// Checks three layers that build on each other: the shared cache of vertex declarations, the
// vertex and index buffers made for an object, and the draws that use them. ObjectDrawTest keeps
// the whole object in its own members, linked by pointers, and SetUp gives it device buffers in
// place, so the tests work on the same structures that the draw functions read. Draw calls are
// judged by their recorded text, matrices and bones by the getters after a draw. Buffers and
// declarations are counted by user, so what a test takes it must release.
struct Element {
    uint16_t offset;
    int type, usage, index;
};

// Copies the elements up to the end marker, whose stream number is 0xFF, so the size of the result
// is the number of real elements.
std::vector<Element> Read(IDirect3DVertexDeclaration9 *d)
{
    D3DVERTEXELEMENT9 e[MAXD3DDECLLENGTH];
    UINT n = MAXD3DDECLLENGTH;
    d->GetDeclaration(e, &n);
    std::vector<Element> out;
    for (UINT i = 0; i < n && e[i].Stream != 0xFF; ++i) out.push_back({e[i].Offset, e[i].Type, e[i].Usage, e[i].UsageIndex});
    return out;
}

// Lets EXPECT_EQ compare single elements and, through std::vector, whole declarations.
bool operator==(const Element &a, const Element &b)
{
    return a.offset == b.offset && a.type == b.type && a.usage == b.usage && a.index == b.index;
}

TEST_F(D3dDeviceTest, DeclarationsFollowTheFormatAndAreSharedPerFormat)
{
    // Counts are taken relative to this value, since other code may already hold declarations in
    // the cache.
    const Sint32 before = kxGetVertexDeclarationCacheCount();
    IDirect3DVertexDeclaration9 *plain = kxGetVertexDeclaration(0x10002, 0);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(Read(plain), (std::vector<Element>{{0, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0},
                                                 {12, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL, 0},
                                                 {24, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD, 0}}));
    IDirect3DVertexDeclaration9 *half = kxGetVertexDeclaration(0x310002, 0);
    EXPECT_EQ(Read(half)[2], (Element{24, D3DDECLTYPE_FLOAT16_2, D3DDECLUSAGE_TEXCOORD, 0}));
    IDirect3DVertexDeclaration9 *skinned = kxGetVertexDeclaration(0x7402, 1);
    // With envelope on, 12 bytes of weights and 4 of indices come before the normal, which moves
    // from offset 12 to 28.
    EXPECT_EQ(Read(skinned), (std::vector<Element>{{0, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0},
                                                   {12, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_BLENDWEIGHT, 0},
                                                   {24, D3DDECLTYPE_UBYTE4, D3DDECLUSAGE_BLENDINDICES, 0},
                                                   {28, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL, 0}}));
    // Envelope bits do not count without envelope; the same format shares.
    EXPECT_EQ(kxGetVertexDeclaration(0x7402, 0), kxGetVertexDeclaration(0x2, 0));
    EXPECT_EQ(kxGetVertexDeclaration(0x10002, 0), plain);
    // Six requests so far, but four distinct layouts: 0x10002 was asked for twice, and 0x7402
    // without envelope is the same as 0x2.
    EXPECT_EQ(kxGetVertexDeclarationCacheCount(), before + 4);
    kxReleaseVertexDeclaration(plain);
    EXPECT_EQ(kxGetVertexDeclarationCacheCount(), before + 4);  // one user left
    // The first release dropped one of two users, so the declaration must still be readable.
    EXPECT_EQ(Read(plain).size(), 3u);
    kxReleaseVertexDeclaration(plain);
    EXPECT_EQ(kxGetVertexDeclarationCacheCount(), before + 3);
    for (IDirect3DVertexDeclaration9 *d : {half, skinned}) kxReleaseVertexDeclaration(d);
    IDirect3DVertexDeclaration9 *two = kxGetVertexDeclaration(0x2, 0);
    // Three users to drop: two from the comparison of 0x7402 with 0x2 above and one from the line
    // before.
    for (int i = 0; i < 3; ++i) kxReleaseVertexDeclaration(two);
    EXPECT_EQ(kxGetVertexDeclarationCacheCount(), before);
}

// An object of two sub-objects (rigid opaque, pliable transparent), each
// with one meshset over a strip list of lengths 3 and 4.
class ObjectDrawTest : public StdShaderDeviceTest {
protected:
    void SetUp() override
    {
        StdShaderDeviceTest::SetUp();
        // A skipped or failed base SetUp may leave no device, so nothing may be created after it.
        if (IsSkipped() || HasFatalFailure()) return;
        for (int i = 0; i < 7; ++i) {
            vertices[i * 3] = static_cast<Float32>(i % 2);
            vertices[i * 3 + 1] = static_cast<Float32>(i / 2);
        }
        list.format = 0x1;
        list.stride = 12;
        list.num = 7;
        list.list = vertices;
        strips.indexNum = 7;
        strips.stripNum = 2;
        strips.lenPtr = lengths;
        strips.idxPtr = indices;
        vlists[0] = {1, &list};
        plists[0] = {1, &strips};
        // Both meshsets use the same vertex list and the same strip list, so their draw calls have
        // identical text.
        meshsets[0].vtxList = meshsets[1].vtxList = 0;
        meshsets[0].node = 0;
        meshsets[1].node = 1;
        // A matrix number picks a palette entry, here the one moved by 3 along x; -1 means the
        // identity.
        meshsets[0].matrix = 1;
        meshsets[1].matrix = -1;
        // 0x100 is rigid and 0x200 pliable, 0x1 opaque and 0x2 transparent. The draw masks use the
        // same bits.
        subs[0] = {0x101, 1, &meshsets[0], 0, nullptr};
        subs[1] = {0x202, 1, &meshsets[1], 0, nullptr};
        object.n_mat = 1;
        object.matptr_list = &material.entry;
        object.n_vtxlist = 1;
        object.vtxlistptr_list = vlists;
        object.n_primlist = 1;
        object.primlistptr_list = plists;
        object.n_node = 2;
        object.n_mtxpal = 2;
        object.n_subobj = 2;
        object.subobj_list = subs;
        // The same object as target and source means that the buffers are stored in list and
        // strips themselves, without a copy.
        ASSERT_EQ(kxSetupObjectBuffers(&object, &object, 0), 0);
        palette[0] = palette[1] = kIdentity;
        palette[1].m[12] = 3.0f;
    }
    void TearDown() override
    {
        // Must come before the base class takes the device down. Some tests have released the
        // buffers already, so this can be a second release of the same object.
        if (device) kxReleaseObjectBuffers(&object);
        StdShaderDeviceTest::TearDown();
    }
    // Draws the object once and returns the recorded indexed draw calls in order. The recording is
    // cleared first so that calls from SetUp or an earlier draw are not counted.
    std::vector<std::string> Draws(Uint32 mask, Uint32 flags, const Uint32 *nodeFlags = nullptr)
    {
        KxD3dClearRecording(device);
        KxD3dSetRecording(device, true);
        kxDrawObject(&object, palette, nodeFlags, mask, flags, 0);
        KxD3dSetRecording(device, false);
        std::vector<std::string> out;
        for (const std::string &l : KxD3dRecording(device))
            if (l.rfind("DrawIndexedPrimitive", 0) == 0) out.push_back(l);
        return out;
    }

    const KXS_MATRIX kIdentity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    Float32 vertices[21] = {};
    Uint16 lengths[2] = {3, 4};
    Uint16 indices[7] = {0, 1, 2, 2, 3, 4, 5};
    KXS_VTXLIST_DX_DESC list{};
    KXS_PRIMTYPE_DX_STRIPLIST strips{};
    KXS_VTXLISTPTR vlists[1];
    KXS_PRIMLISTPTR plists[1];
    KXS_MESHSET meshsets[2] = {};
    KXS_SUBOBJ subs[2];
    KXS_OBJECT object{};
    KXS_MATRIX palette[2];
    StdMaterial material;
};

TEST_F(ObjectDrawTest, BuffersAreMadeInPlaceAndReleasedWithTheirDeclaration)
{
    EXPECT_EQ(list.hdrLock & 0x11, 0x11);
    EXPECT_NE(kxGetVertexListBuffer(&list), nullptr);
    EXPECT_NE(kxGetVertexListOwnDeclaration(&list), nullptr);
    EXPECT_NE(strips.idxBuf, nullptr);
    const Sint32 cached = kxGetVertexDeclarationCacheCount();
    kxReleaseObjectBuffers(&object);
    EXPECT_EQ(kxGetVertexListBuffer(&list), nullptr);
    EXPECT_EQ(strips.idxBuf, nullptr);
    // The list was the last user of its layout, so the release takes one entry out of the cache.
    EXPECT_EQ(kxGetVertexDeclarationCacheCount(), cached - 1);
}

TEST_F(ObjectDrawTest, ACopyGetsBuffersOfItsOwnAndTheSourceKeepsItsOwn)
{
    // The buffers from SetUp go first, so a buffer found on the source later could only have come
    // from setting up the copy.
    kxReleaseObjectBuffers(&object);
    const Sint32 size = kxSetupObjectBuffers(nullptr, &object, 0);
    // Rounding up to 16 bytes can skip 8, and the two extra words cover that. A size of 100 gives
    // 14 words or 112 bytes, of which at least 104 remain.
    std::vector<uint64_t> memory(static_cast<size_t>(size) / 8 + 2);
    auto *copy = reinterpret_cast<KXS_OBJECT *>((reinterpret_cast<uintptr_t>(memory.data()) + 15) & ~uintptr_t(15));
    EXPECT_EQ(kxSetupObjectBuffers(copy, &object, 0x2), size);
    auto *d = static_cast<KXS_VTXLIST_DX_DESC *>(copy->vtxlistptr_list[0].list);
    EXPECT_NE(d, &list);
    EXPECT_NE(kxGetVertexListBuffer(d), nullptr);
    EXPECT_EQ(kxGetVertexListBuffer(&list), nullptr);
    // The copy points at the same vertex array, so the source's vertices must outlive it.
    EXPECT_EQ(d->list, list.list);  // flag 0x2: the source's vertices
    EXPECT_NE(static_cast<KXS_PRIMTYPE_DX_STRIPLIST *>(copy->primlistptr_list[0].list)->idxBuf, nullptr);
    kxReleaseObjectBuffers(copy);
    EXPECT_EQ(kxGetVertexListBuffer(d), nullptr);
    ASSERT_EQ(kxSetupObjectBuffers(&object, &object, 0), 0);
}

TEST_F(ObjectDrawTest, StripsDrawFromTheSumOfTheEarlierLengthsAndMasksPickSubObjects)
{
    // The arguments are strip type 5, base vertex, lowest vertex, vertex count, first index and
    // triangle count. The strip of 3 indices starts at 0 and gives 1 triangle; the strip of 4
    // starts at 3 and gives 2.
    const std::vector<std::string> one = {"DrawIndexedPrimitive(5,0,0,7,0,1)", "DrawIndexedPrimitive(5,0,0,7,3,2)"};
    std::vector<std::string> both = one;
    both.insert(both.end(), one.begin(), one.end());
    EXPECT_EQ(Draws(0x80000000u, 0), both);
    EXPECT_EQ(Draws(0x101, 0), one);
    // Rigid and transparent: each sub-object matches one of the two bits, but a draw needs both
    // kinds to match.
    EXPECT_EQ(Draws(0x102, 0), std::vector<std::string>{});
    EXPECT_EQ(Draws(0x80000000u, 0x1), std::vector<std::string>{});
    // One entry for each node. A 1 hides node 1, which belongs to the second meshset, so the first
    // remains.
    const Uint32 hidden[2] = {0, 1};
    EXPECT_EQ(Draws(0x80000000u, 0, hidden), one);

    KXS_OBJECT empty = object;
    empty.n_subobj = 0;
    KxD3dClearRecording(device);
    KxD3dSetRecording(device, true);
    kxDrawObject(&empty, palette, nullptr, 0x80000000u, 0, 0);
    KxD3dSetRecording(device, false);
    // Without sub-objects no device call at all may be made, not even a state change.
    EXPECT_TRUE(KxD3dRecording(device).empty());
}

TEST_F(ObjectDrawTest, TheEnvelopedDrawTakesOnlyPliableSubObjectsWhateverTheMask)
{
    object.type = 0x10;
    object.version = 3;
    std::vector<uint64_t> memory(static_cast<size_t>(kxGetSetupObjectSize(&object, 0)) / 8 + 1);
    auto *work = reinterpret_cast<KXWorkObject *>(memory.data());
    ASSERT_EQ(kxSetupObject(work, &object, 0), kxGetSetupObjectSize(&object, 0));
    subs[1].type = 0x302;  // rigid and pliable: still pliable
    for (Uint32 mask : {0x80000000u, 0x103u}) {
        KxD3dClearRecording(device);
        KxD3dSetRecording(device, true);
        kxDrawEnvelopedObject(work, &kIdentity, nullptr, mask, 0, 0);
        KxD3dSetRecording(device, false);
        int draws = 0;
        for (const std::string &l : KxD3dRecording(device)) draws += l.rfind("DrawIndexedPrimitive", 0) == 0;
        // Two draws are the two strips of the pliable sub-object. Mask 0x103 also fits the rigid
        // one, which would make four if the mask were obeyed.
        EXPECT_EQ(draws, 2) << std::hex << mask;
        EXPECT_EQ(kxGetDrawContext()->subObject, 1);
    }
    kxReleaseSetupObject(work);
}

TEST_F(ObjectDrawTest, MeshsetMatricesComeFromThePaletteOrAreTheIdentity)
{
    KXDrawContext *c = kxGetDrawContext();
    kxDrawObject(&object, palette, nullptr, 0x101, 0, 0);
    EXPECT_FLOAT_EQ(kxGetModelMatrix()->m[12], 3.0f);
    kxDrawObject(&object, palette, nullptr, 0x80000000u, 0, 0);
    EXPECT_EQ(c->subObject, 1);
    // The pliable sub-object is drawn last with matrix -1, so the identity must replace the
    // translation of 3 set by the one before it.
    EXPECT_EQ(std::memcmp(kxGetModelMatrix(), &kIdentity, sizeof kIdentity), 0);
}

TEST_F(ObjectDrawTest, AWeightedUnindexedListResetsTheBonesItDoesNotName)
{
    // Blend slot 0 takes palette entry 1 and slot 1 takes entry 0, so a swapped or ignored table
    // shows in the translations 3 and 0 below.
    Sint32 mtx[2] = {1, 0};
    KXS_VTXLIST_DX_DESC skinned = list;
    skinned.format = 0x7001;
    skinned.blendNum = 2;
    skinned.mtx = mtx;
    KXS_VTXLISTPTR entry{1, &skinned};
    // An indexed list of four fills every entry first.
    Sint32 fourMtx[4] = {1, 1, 1, 1};
    KXS_VTXLIST_DX_DESC four = skinned;
    four.format = 0x7401;
    four.blendNum = 4;
    four.mtx = fourMtx;
    KXS_VTXLISTPTR fourEntry{1, &four};
    kxDrawObject(&object, palette, nullptr, 0x101, 0, 0);
    // A copy taken after a real draw already has its palette and object filled in, and changing
    // its list entry does not disturb the shared context.
    KXDrawContext c = *kxGetDrawContext();
    c.vertexListEntry = &fourEntry;
    kxSetBonePalette(&c);
    // Proves that slot 3 held a translation, so the identity found there later was written by the
    // second call.
    EXPECT_FLOAT_EQ(kxGetBoneMatrix(3)->m[12], 3.0f);

    c.vertexListEntry = &entry;
    kxSetBonePalette(&c);
    EXPECT_EQ(kxGetBoneCount(), 2);
    EXPECT_FLOAT_EQ(kxGetBoneMatrix(0)->m[12], 3.0f);
    EXPECT_FLOAT_EQ(kxGetBoneMatrix(1)->m[12], 0.0f);
    EXPECT_EQ(std::memcmp(kxGetBoneMatrix(2), &kIdentity, sizeof kIdentity), 0);
    EXPECT_EQ(std::memcmp(kxGetBoneMatrix(3), &kIdentity, sizeof kIdentity), 0);

    // More blend matrices than the arrays hold take none.
    KXS_VTXLIST_DX_DESC many = four;
    // The matrix table still has four entries, so a count of 17 must be turned down before any of
    // it is read.
    many.blendNum = 17;
    KXS_VTXLISTPTR manyEntry{1, &many};
    c.vertexListEntry = &manyEntry;
    kxSetBonePalette(&c);
    EXPECT_EQ(kxGetBoneCount(), 0);
}

}  // namespace
