// The morph copy and blending weighted targets into it.
#include <cstring>
#include <vector>

#include "device_fixture.h"

namespace {

// Two lists: list 0 (position, colour, a float coordinate set) that the
// targets morph, list 1 that none touches.
class MorphTest : public D3dDeviceTest {
protected:
    struct Vertex {
        Float32 p[3];
        Uint32 colour;
        Float32 uv[2];
    };
    void SetUp() override
    {
        D3dDeviceTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        source[0] = {{1, 2, 3}, 0x80402010u, {0.5f, 0.5f}};
        source[1] = {{4, 5, 6}, 0xFF000000u, {0.0f, 1.0f}};
        lists[0] = KXS_VTXLIST_DX_DESC{};
        lists[0].format = 0x1 | 0x8 | 0x10000;
        lists[0].stride = sizeof(Vertex);
        lists[0].num = 2;
        lists[0].list = source;
        lists[1] = lists[0];
        entries[0] = {1, &lists[0]};
        entries[1] = {1, &lists[1]};
        object.n_vtxlist = 2;
        object.vtxlistptr_list = entries;

        // Target A: absolute positions and colours; B: position differences.
        const Float32 a[2][4] = {{11, 12, 13, 0}, {14, 15, 16, 0}};
        std::memcpy(targetA, a, sizeof a);
        Uint32 white = 0xFFFFFFFFu;
        std::memcpy(&targetA[0][3], &white, 4);
        std::memcpy(&targetA[1][3], &white, 4);
        const Float32 b[2][3] = {{2, 0, 0}, {0, 4, 0}};
        std::memcpy(targetB, b, sizeof b);
        ta = KXS_VTXLIST_DX_DESC_MORPH_TARGET{};
        ta.morphFormat = KXD_VTXMEMBER_DX_MORPH_TARGET_POS_F32 | KXD_VTXMEMBER_DX_MORPH_TARGET_COL_U32;
        ta.stride = 16;
        ta.num = 2;
        ta.list = targetA;
        tb = ta;
        tb.morphFormat = KXD_VTXMEMBER_DX_MORPH_TARGET_POS_F32_DIFF;
        tb.stride = 12;
        tb.list = targetB;
        aLists[0] = {KXD_VTXTYPE_DX_VERTEXDESC_MORPH_TARGET, &ta};
        aLists[1] = {KXD_VTXTYPE_DX_VERTEXDESC_MORPH_TARGET_NULL, nullptr};
        bLists[0] = {KXD_VTXTYPE_DX_VERTEXDESC_MORPH_TARGET, &tb};
        bLists[1] = {KXD_VTXTYPE_DX_VERTEXDESC_MORPH_TARGET_NULL, nullptr};
        targets[0] = {2, aLists};
        targets[1] = {2, bLists};
        list = {2, targets};

        const Sint32 size = kxGetSetupMorphObjectSize(&object, &list, 0x3FF);
        memory.assign(static_cast<size_t>(size) / 8 + 1, 0);
        copy = reinterpret_cast<KXS_OBJECT *>(memory.data());
        ASSERT_EQ(kxSetupMorphObject(copy, &object, &list, 0x3FF), size);
    }
    void TearDown() override
    {
        if (copy) kxReleaseMorphObject(copy);
        D3dDeviceTest::TearDown();
    }
    const Vertex *Morphed() { return static_cast<const Vertex *>(static_cast<KXS_VTXLIST_DX_DESC *>(copy->vtxlistptr_list[0].list)->list); }

    Vertex source[2];
    KXS_VTXLIST_DX_DESC lists[2];
    KXS_VTXLISTPTR entries[2];
    KXS_OBJECT object{};
    Float32 targetA[2][4], targetB[2][3];
    KXS_VTXLIST_DX_DESC_MORPH_TARGET ta{}, tb{};
    KXS_VTXLISTPTR aLists[2], bLists[2];
    KXS_MORPHTARGETPTR targets[2];
    KXS_MORPHTARGETLIST list{};
    std::vector<uint64_t> memory;
    KXS_OBJECT *copy = nullptr;
};

TEST_F(MorphTest, OnlyMorphedListsGetCopiesAndBuffers)
{
    EXPECT_EQ(copy->type & 0x100, 0x100u);
    EXPECT_NE(copy->vtxlistptr_list[0].list, entries[0].list);
    EXPECT_EQ(copy->vtxlistptr_list[1].list, entries[1].list);
    auto *d = static_cast<KXS_VTXLIST_DX_DESC *>(copy->vtxlistptr_list[0].list);
    EXPECT_EQ(d->hdrLock & 0x91, 0x91);
    EXPECT_NE(kxGetVertexListBuffer(d), nullptr);
}

TEST_F(MorphTest, WeightsBlendAbsoluteAndDifferenceTargets)
{
    const Float32 full[2] = {1.0f, 0.0f};
    kxCalcMorph(copy, &object, &list, full, 0x3FF);
    EXPECT_FLOAT_EQ(Morphed()[0].p[0], 11.0f);
    EXPECT_FLOAT_EQ(Morphed()[1].p[2], 16.0f);
    EXPECT_EQ(Morphed()[0].colour, 0xFFFFFFFFu);

    const Float32 halves[2] = {0.0f, 0.5f};
    kxCalcMorph(copy, &object, &list, halves, 0x3FF);
    EXPECT_FLOAT_EQ(Morphed()[0].p[0], 2.0f);
    EXPECT_FLOAT_EQ(Morphed()[1].p[1], 7.0f);
    EXPECT_EQ(Morphed()[0].colour, 0x80402010u);  // weight 0 skips target A

    // A large weight pushes channels past 1: they stay at 255.
    const Float32 strong[2] = {3.0f, 0.0f};
    kxCalcMorph(copy, &object, &list, strong, 0x10);
    EXPECT_EQ(Morphed()[0].colour, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(Morphed()[0].p[0], 1.0f);  // positions not in the mask

    // The device buffer holds what was blended.
    auto *d = static_cast<KXS_VTXLIST_DX_DESC *>(copy->vtxlistptr_list[0].list);
    void *at = nullptr;
    kxGetVertexListBuffer(d)->Lock(0, 0, &at, D3DLOCK_READONLY);
    EXPECT_EQ(std::memcmp(at, Morphed(), sizeof source), 0);
    kxGetVertexListBuffer(d)->Unlock();
}

}  // namespace

namespace {

// An object of one list, targets of one list each, and its morph copy.
struct OneListMorph {
    KXS_VTXLISTPTR entry{};
    KXS_OBJECT object{};
    std::vector<KXS_VTXLISTPTR> lists;
    std::vector<KXS_MORPHTARGETPTR> ptrs;
    KXS_MORPHTARGETLIST targets{};
    std::vector<uint64_t> memory;
    KXS_OBJECT *copy = nullptr;

    OneListMorph(KXS_VTXLIST_DX_DESC &list, std::vector<KXS_VTXLIST_DX_DESC_MORPH_TARGET *> t)
        : lists(t.size()), ptrs(t.size())
    {
        entry = {1, &list};
        object.n_vtxlist = 1;
        object.vtxlistptr_list = &entry;
        for (size_t k = 0; k < t.size(); ++k) {
            lists[k] = {KXD_VTXTYPE_DX_VERTEXDESC_MORPH_TARGET, t[k]};
            ptrs[k] = {1, &lists[k]};
        }
        targets = {static_cast<Sint32>(t.size()), ptrs.data()};
        // No slack after the copy: a write past it is caught.
        memory.assign((static_cast<size_t>(kxGetSetupMorphObjectSize(&object, &targets, 0x3FF)) + 7) / 8, 0);
        copy = reinterpret_cast<KXS_OBJECT *>(memory.data());
        kxSetupMorphObject(copy, &object, &targets, 0x3FF);
    }
    ~OneListMorph() { kxReleaseMorphObject(copy); }
    KXS_VTXLIST_DX_DESC *Work() const { return static_cast<KXS_VTXLIST_DX_DESC *>(copy->vtxlistptr_list[0].list); }
    void Blend(const Float32 *weights, Uint32 mask) { kxCalcMorph(copy, &object, &targets, weights, mask); }
};

// Packed normals and half-float coordinates: position, packed normal, one
// FLOAT16_2 coordinate set.
TEST_F(D3dDeviceTest, PackedNormalsBlendPackedAndHalfFloatCoordinatesStay)
{
    struct Vertex {
        Float32 p[3];
        Uint32 normal;
        Uint32 uv;
    } source[1] = {{{0, 0, 0}, kxPackNormal(1, 0, 0), 0x3C003C00u}};
    KXS_VTXLIST_DX_DESC list{};
    list.format = 0x1 | 0x4 | 0x310000;
    list.stride = sizeof(Vertex);
    list.num = 1;
    list.list = source;
    // Normal difference (-1, 1, 0) and a coordinate set the list cannot take.
    const Float32 target[5] = {-1, 1, 0, 0.25f, 0.25f};
    KXS_VTXLIST_DX_DESC_MORPH_TARGET t{};
    t.morphFormat = KXD_VTXMEMBER_DX_MORPH_TARGET_NRM_F32_DIFF | KXD_VTXMEMBER_DX_MORPH_TARGET_TEX1_F32;
    t.stride = sizeof target;
    t.num = 1;
    t.list = const_cast<Float32 *>(target);
    OneListMorph m(list, {&t});
    const auto *out = static_cast<const Vertex *>(m.Work()->list);

    const Float32 half[1] = {0.5f};
    m.Blend(half, 0x3FF);
    KXS_VECTOR n;
    kxUnpackNormal(out[0].normal, &n);
    EXPECT_NEAR(n.x, 0.5f, 0.01f);  // the blend's length, not renormalised
    EXPECT_NEAR(n.y, 0.5f, 0.01f);
    EXPECT_EQ(out[0].uv, 0x3C003C00u);
    m.Blend(half, 0x3FF | 0x400);
    kxUnpackNormal(out[0].normal, &n);
    EXPECT_NEAR(n.x * n.x + n.y * n.y + n.z * n.z, 1.0f, 0.01f);
}

}  // namespace

namespace {

// Targets whose members fill whole vertices blend as plain float arrays,
// the first from the source and the last into the buffer; beside them a
// target shorter than the list stops at its own end. Every vertex is checked
// and the buffer must hold the list. Whole numbers keep the sums exact.
TEST_F(D3dDeviceTest, WholeVertexTargetsBlendEveryVertexAndShortTargetsStopAtTheirEnd)
{
    constexpr Sint32 kCount = 1000, kShort = 500;
    struct Vertex {
        Float32 p[3], n[3];
    };
    std::vector<Vertex> source(kCount);
    for (Sint32 v = 0; v < kCount; ++v) source[v] = {{Float32(v), Float32(2 * v), 0}, {0, 0, 1}};
    KXS_VTXLIST_DX_DESC list{};
    list.format = 0x1 | 0x2;
    list.stride = sizeof(Vertex);
    list.num = kCount;
    list.list = source.data();

    // A: position and normal differences; B: position differences on the
    // first kShort vertices only; C: absolute positions and normals.
    std::vector<Vertex> a(kCount, Vertex{{2, 2, 2}, {0, 0, 2}}), c(kCount, Vertex{{8, 0, 4}, {0, 3, 0}});
    std::vector<Float32> b(3 * kShort, 0.0f);
    for (Sint32 v = 0; v < kShort; ++v) b[3 * v] = 4;
    KXS_VTXLIST_DX_DESC_MORPH_TARGET t[3] = {};
    t[0].morphFormat = KXD_VTXMEMBER_DX_MORPH_TARGET_POS_F32_DIFF | KXD_VTXMEMBER_DX_MORPH_TARGET_NRM_F32_DIFF;
    t[0].stride = sizeof(Vertex);
    t[0].num = kCount;
    t[0].list = a.data();
    t[1].morphFormat = KXD_VTXMEMBER_DX_MORPH_TARGET_POS_F32_DIFF;
    t[1].stride = 12;
    t[1].num = kShort;
    t[1].list = b.data();
    t[2] = t[0];
    t[2].morphFormat = KXD_VTXMEMBER_DX_MORPH_TARGET_POS_F32 | KXD_VTXMEMBER_DX_MORPH_TARGET_NRM_F32;
    t[2].list = c.data();
    OneListMorph m(list, {&t[0], &t[1], &t[2]});
    KXS_VTXLIST_DX_DESC *d = m.Work();
    const auto *out = static_cast<const Vertex *>(d->list);

    // Expected: x = ax * v + (v < kShort ? b0 : b1), y = ay * v + c.
    struct Case {
        Float32 weights[3];
        Uint32 mask;
        Float32 ax, b0, b1, ay, c, n[3];
    } cases[] = {
        {{0.5f, 0.25f, 0.0f}, 0x3, 1, 2, 1, 2, 1, {0, 0, 2}},
        {{0.0f, 0.5f, 0.0f}, 0x3, 1, 2, 0, 2, 0, {0, 0, 1}},
        {{0.5f, 0.0f, 0.0f}, 0x403, 1, 1, 1, 2, 1, {0, 0, 1}},  // renormalised
        {{0.0f, 0.0f, 1.0f}, 0x3, 0, 8, 8, 0, 0, {0, 3, 0}},    // the absolute target alone
        {{0.5f, 0.25f, 1.0f}, 0x3, 0, 10, 9, 0, 1, {0, 3, 1}},  // ... after the others
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << "weights " << k.weights[0] << " " << k.weights[1] << " " << k.weights[2]);
        m.Blend(k.weights, k.mask);
        for (Sint32 v = 0; v < kCount; ++v) {
            ASSERT_EQ(out[v].p[0], k.ax * Float32(v) + (v < kShort ? k.b0 : k.b1)) << "vertex " << v;
            ASSERT_EQ(out[v].p[1], k.ay * Float32(v) + k.c) << "vertex " << v;
            for (int i = 0; i < 3; ++i) ASSERT_EQ(out[v].n[i], k.n[i]) << "vertex " << v;
        }
        void *at = nullptr;
        ASSERT_EQ(kxGetVertexListBuffer(d)->Lock(0, 0, &at, D3DLOCK_READONLY), D3D_OK);
        EXPECT_EQ(std::memcmp(at, out, sizeof(Vertex) * kCount), 0);
        kxGetVertexListBuffer(d)->Unlock();
    }
}

}  // namespace

namespace {

// A list without a vertex stride has no room in its copy: blending leaves it
// alone instead of writing past the copy.
TEST_F(D3dDeviceTest, AListWithoutAStrideIsNotBlended)
{
    Float32 source[3] = {1, 2, 3};
    KXS_VTXLIST_DX_DESC list{};
    list.format = 0x1;
    list.stride = 0;
    list.num = 2;
    list.list = source;
    Float32 delta[3] = {1, 1, 1};
    KXS_VTXLIST_DX_DESC_MORPH_TARGET t{};
    t.morphFormat = KXD_VTXMEMBER_DX_MORPH_TARGET_POS_F32_DIFF;
    t.stride = 12;
    t.num = 1;
    t.list = delta;
    OneListMorph m(list, {&t});
    const Float32 one[1] = {1.0f};
    m.Blend(one, 0x3FF);
    EXPECT_EQ(source[0], 1.0f);
}

}  // namespace
