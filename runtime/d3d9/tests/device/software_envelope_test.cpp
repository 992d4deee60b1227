// The setup copy and the processor envelope writing its device buffers.
#include <cmath>
#include <cstring>

#include "device_fixture.h"

namespace {

// Sets up an object whose vertices carry blend weights, lets kxCalcSoftwareEnvelope blend them on
// the processor with a two-matrix palette, and reads the results back from the device vertex
// buffer. Make builds a one-list object and its setup record, Work gives the record's converted
// list, and Out copies the buffer's contents as floats. Make reuses the fixture's members, so the
// record of an earlier Make has to be released before the next one. Matrices hold their
// translation in the last row.
KXS_MATRIX Translation(Float32 x, Float32 y, Float32 z)
{
    return KXS_MATRIX{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1}};
}
const KXS_MATRIX kTurnZ{{0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};  // +X to +Y

// One weighted list of two vertices drawn by one meshset on node 0.
class EnvelopeTest : public D3dDeviceTest {
protected:
    void Make(Uint32 format, Sint32 stride, const std::vector<Float32> &data)
    {
        // Copied into the fixture because the list holds only a pointer, and the argument may be
        // gone once Make returns.
        bytes.assign(reinterpret_cast<const Uint8 *>(data.data()),
                     reinterpret_cast<const Uint8 *>(data.data()) + data.size() * 4);
        list = KXS_VTXLIST_DX_DESC{};
        list.format = format;
        list.stride = stride;
        list.num = static_cast<Sint32>(bytes.size()) / stride;
        list.list = bytes.data();
        list.blendNum = 2;
        list.mtx = mtx;
        entry = {1, &list};
        meshset.vtxList = 0;
        meshset.node = 0;
        sub = {0x201, 1, &meshset, 0, nullptr};
        object = KXS_OBJECT{};
        object.n_vtxlist = 1;
        object.vtxlistptr_list = &entry;
        object.n_node = 1;
        object.n_subobj = 1;
        object.subobj_list = &sub;
        object.type = 0x10;
        object.version = 3;
        // Eight-byte elements give the work memory its alignment, and the extra one covers the
        // division's remainder: 100 bytes would take 100 / 8 + 1 = 13 elements.
        work.assign(static_cast<size_t>(kxGetSetupObjectSize(&object, 0)) / 8 + 1, 0);
        record = reinterpret_cast<KXWorkObject *>(work.data());
        ASSERT_EQ(kxSetupObject(record, &object, 0), kxGetSetupObjectSize(&object, 0));
    }
    void TearDown() override
    {
        // Released while the device still exists; null means there is no record left to release.
        if (record) kxReleaseSetupObject(record);
        record = nullptr;
        D3dDeviceTest::TearDown();
    }
    KXS_VTXLIST_DX_DESC *Work() { return static_cast<KXS_VTXLIST_DX_DESC *>(record->vertexLists[0].list); }
    std::vector<Float32> Out()
    {
        KXS_VTXLIST_DX_DESC *w = Work();
        void *at = nullptr;
        IDirect3DVertexBuffer9 *b = kxGetVertexListBuffer(w);
        EXPECT_NE(b, nullptr);
        // Google Test's ASSERT macros need a void function, so the null case returns by hand.
        if (!b) return {};
        b->Lock(0, 0, &at, D3DLOCK_READONLY);
        std::vector<Float32> out(static_cast<size_t>(w->stride * w->num) / 4);
        std::memcpy(out.data(), at, out.size() * 4);
        b->Unlock();
        return out;
    }

    // The first weight goes with palette entry 0, the second with entry 1.
    Sint32 mtx[2] = {0, 1};
    std::vector<Uint8> bytes;
    KXS_VTXLIST_DX_DESC list{};
    KXS_VTXLISTPTR entry{};
    KXS_MESHSET meshset{};
    KXS_SUBOBJ sub{};
    KXS_OBJECT object{};
    std::vector<uint64_t> work;
    KXWorkObject *record = nullptr;
};

TEST_F(EnvelopeTest, WeightsPairWithTheirMatricesAndTinyWeightsAddNothing)
{
    // Position, three float weights, float normal.
    Make(0x7000 | 0x1 | 0x2, 36,
         {1, 2, 3, 1, 0, 0, 1, 0, 0,  //
          1, 2, 3, 0.0001f, 0.9999f, 0, 1, 0, 0});
    const KXS_VTXLIST_DX_DESC *w = Work();
    // The weights are used up: 36 bytes of position, weights and normal become 24 of position and
    // normal.
    EXPECT_EQ(w->stride, 24);
    EXPECT_EQ(w->format, 0x3u);
    EXPECT_EQ(w->hdrLock & 0x31, 0x31);
    KXS_MATRIX palette[2] = {Translation(10, 0, 0), kTurnZ};
    kxCalcSoftwareEnvelope(record, palette, nullptr);
    const std::vector<Float32> v = Out();
    ASSERT_EQ(v.size(), 12u);
    EXPECT_FLOAT_EQ(v[0], 11.0f);
    EXPECT_FLOAT_EQ(v[1], 2.0f);
    EXPECT_FLOAT_EQ(v[3], 1.0f);  // a translation leaves the normal
    // The turn takes (1, 2, 3) to (-2, 1, 3). The weight 0.0001 is left out; blended in, the
    // translation would add 0.0001 * 11 to x.
    EXPECT_FLOAT_EQ(v[6], -2.0f * 0.9999f);
    EXPECT_FLOAT_EQ(v[7], 1.0f * 0.9999f);
    EXPECT_FLOAT_EQ(v[8], 3.0f * 0.9999f);
    EXPECT_NEAR(v[10], 0.9999f, 1e-6f);  // turned, scaled by its weight, not renormalised
}

TEST_F(EnvelopeTest, HiddenListsKeepTheirContentsAndUnsplitObjectsAreLeftAlone)
{
    Make(0x7000 | 0x1, 24, {1, 0, 0, 1, 0, 0});
    KXS_MATRIX first[2] = {Translation(1, 0, 0), Translation(0, 0, 0)};
    KXS_MATRIX second[2] = {Translation(5, 0, 0), Translation(0, 0, 0)};
    kxCalcSoftwareEnvelope(record, first, nullptr);
    const Uint32 hidden[1] = {1};
    // A nonzero entry skips the list, so x stays 1 + 1 = 2 from the first call; once shown, it
    // becomes 1 + 5 = 6.
    kxCalcSoftwareEnvelope(record, second, hidden);
    EXPECT_FLOAT_EQ(Out()[0], 2.0f);
    const Uint32 shown[1] = {0};
    kxCalcSoftwareEnvelope(record, second, shown);
    EXPECT_FLOAT_EQ(Out()[0], 6.0f);

    kxReleaseSetupObject(record);
    object.type = 0;
    KXWorkObject plain{};
    EXPECT_EQ(kxSetupObject(&plain, &object, 0), kxGetSetupObjectSize(&object, 0));
    EXPECT_EQ(plain.vertexLists, nullptr);
    kxCalcSoftwareEnvelope(&plain, second, nullptr);  // nothing to do
    EXPECT_EQ(kxSetupObject(&plain, &object, 1), 0);
    // Already released above; without this, TearDown would release it again.
    record = nullptr;
}

TEST_F(EnvelopeTest, PackedNormalsStayPackedAndObjectSpaceListsGetTurnedFrames)
{
    const Uint32 packed = kxPackNormal(1.0f, 0.0f, 0.0f);
    Float32 word;
    // memcpy keeps the packed bits as they are, where a cast would convert the number.
    std::memcpy(&word, &packed, 4);
    Make(0x7000 | 0x1 | 0x4, 28, {0, 0, 0, 0, 1, 0, word});
    KXS_MATRIX palette[2] = {Translation(0, 0, 0), kTurnZ};
    kxCalcSoftwareEnvelope(record, palette, nullptr);
    std::vector<Float32> v = Out();
    Uint32 out;
    std::memcpy(&out, &v[3], 4);
    EXPECT_EQ(out, kxPackNormal(0.0f, 1.0f, 0.0f));
    kxReleaseSetupObject(record);

    // Implied directions; the reverse-tangent bit turns the tangent to -X.
    Make(0x7000 | 0x1 | 0x40000000 | 0x10000000, 24, {0, 0, 0, 0, 1, 0});
    const KXS_VTXLIST_DX_DESC *w = Work();
    EXPECT_EQ(w->format, 0x1u | 0x2u | 0x40u | 0x100u);
    EXPECT_EQ(w->stride, 48);
    kxCalcSoftwareEnvelope(record, palette, nullptr);
    v = Out();
    const int t = kxGetVtxTangentOffset(w->format) / 4;
    EXPECT_NEAR(v[t], 0.0f, 1e-6f);
    // The implied tangent -X is turned to -Y.
    EXPECT_NEAR(v[t + 1], -1.0f, 1e-6f);
    EXPECT_NEAR(v[3 + 2], 1.0f, 1e-6f);  // the normal (0, 0, 1) stays
}

}  // namespace
