// The material-motion work object and its channels.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "kxruntime_d3d9.h"

namespace {

// Checks that a work object built from a source object and a motion gets private copies of
// animated materials and that evaluation writes to those copies. SetUp builds two one-map
// materials and four channels for material 1, sizes the work memory from the object and motion,
// then sets the work object up in it. The tests read the result through Work and compare it with
// the source arrays. The work object still points at source descriptors, so the fixture's members
// must outlive it.
class MaterialMotion : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 2; ++i) {
            colors[i] = KXS_MATERIAL_STDSHADER_COLOR{};
            colors[i].diffuse[0] = 0.25f;
            colors[i].specular[0] = 0.5f;
            maps[i] = KXS_MATERIAL_STDSHADER_TEXMAP_DESC{};
            maps[i].mapType = KXD_TEXTURETYPE_STDSHADER_BASE_MAP | KXD_TEXTURETYPE_STDSHADER_NO_UV_TRANSFORM;
            descs[i] = KXS_MATERIAL_STDSHADER_DESC{};
            descs[i].pColor = &colors[i];
            descs[i].pLogic = &logic;
            descs[i].nTex = 1;
            descs[i].pTexDesc = &maps[i];
            materials[i] = {KXD_MATTYPE_STDSHADERDESC, &descs[i]};
        }
        object.n_mat = 2;
        object.matptr_list = materials;
        // Material 1: diffuse red from frame 10, offset U of map 0, the
        // specular level, and offset V of a map it does not have.
        sub[0] = Channel(0x200, 1, 10.0f, 20.0f, red);
        sub[1] = Channel(0x800000, 1, 0.0f, 20.0f, offset);
        sub[2] = Channel(0x10000, 1, 0.0f, 20.0f, red);
        sub[3] = Channel(0x1000000, 1 | (3 << 16), 0.0f, 20.0f, offset);
        motion = KXS_MOTION{};
        motion.type = 0x10 | KXD_MOTIONTYPE_NOREPEAT;
        motion.start_frame = 0.0f;
        motion.end_frame = 30.0f;
        motion.n_submot = 4;
        motion.submotlist = sub;
        // Dividing by 8 and adding one rounds the byte size up to whole 64-bit words, so 100 bytes
        // become 13 words or 104 bytes. The word type also gives the block 8-byte alignment for
        // the KXS_OBJECT placed at its start.
        memory.assign(static_cast<size_t>(kxGetMaterialMotionObjectSize(&object, &motion)) / 8 + 1, 0);
        work = reinterpret_cast<KXS_OBJECT *>(memory.data());
        kxSetupMaterialMotionObject(work, &object, &motion);
    }
    // The id holds the material index in its low 16 bits and the map index above them, so 1 | (3
    // << 16) means map 3 of material 1. Key and frame ranges are made equal, so key times are
    // plain frame numbers.
    static KXS_SUBMOTION Channel(Uint32 type, Sint32 id, Float32 start, Float32 end, const KXS_MOTION_KEY_FLOAT *keys)
    {
        KXS_SUBMOTION s{};
        s.type = type;
        s.iptype = KXD_SMOTIPTYPE_NOREPEAT | KXD_SMOTIPTYPE_LINEAR;
        s.owner.id = id;
        s.startframe = start;
        s.endframe = end;
        s.startkey = start;
        s.endkey = end;
        s.n_keyframe = 2;
        s.keysize = sizeof(KXS_MOTION_KEY_FLOAT);
        s.keylist = const_cast<KXS_MOTION_KEY_FLOAT *>(keys);
        return s;
    }
    const KXS_MATERIAL_STDSHADER_DESC *Work(int i) const
    {
        return static_cast<const KXS_MATERIAL_STDSHADER_DESC *>(work->matptr_list[i].ptr);
    }

    KXS_MOTION_KEY_FLOAT red[2] = {{10.0f, 0.0f}, {20.0f, 1.0f}};
    KXS_MOTION_KEY_FLOAT offset[2] = {{0.0f, 0.0f}, {20.0f, 2.0f}};
    KXS_MATERIAL_STDSHADER_COLOR colors[2];
    KXS_MATERIAL_STDSHADER_LOGIC logic{};
    KXS_MATERIAL_STDSHADER_TEXMAP_DESC maps[2];
    KXS_MATERIAL_STDSHADER_DESC descs[2];
    KXS_MATERIALPTR materials[2];
    KXS_OBJECT object{};
    KXS_SUBMOTION sub[4];
    KXS_MOTION motion{};
    std::vector<uint64_t> memory;
    KXS_OBJECT *work = nullptr;
};

TEST_F(MaterialMotion, OnlyAnimatedMaterialsAreCopied)
{
    EXPECT_EQ(work->matptr_list[0].ptr, &descs[0]);
    // Material 1 is the target of the channels, so its descriptor, colour and map array must be
    // separate from the source.
    EXPECT_NE(work->matptr_list[1].ptr, &descs[1]);
    EXPECT_NE(Work(1)->pColor, &colors[1]);
    EXPECT_NE(Work(1)->pTexDesc, &maps[1]);
    EXPECT_EQ(Work(1)->pColor->diffuse[0], 0.25f);
}

TEST_F(MaterialMotion, ChannelsApplyInTheirRangeOnTopOfTheRestoredSource)
{
    kxCalcMaterialMotion(work, &object, &motion, 15.0f);
    // Halfway between the keys at frames 10 and 20, red is 0.5; offset U is 15 / 20 * 2 = 1.5.
    EXPECT_FLOAT_EQ(Work(1)->pColor->diffuse[0], 0.5f);
    EXPECT_FLOAT_EQ(Work(1)->pTexDesc[0].offset[0], 1.5f);
    EXPECT_EQ(Work(1)->pTexDesc[0].mapType & KXD_TEXTURETYPE_STDSHADER_NO_UV_TRANSFORM, 0u);
    EXPECT_FLOAT_EQ(Work(1)->pColor->specular[0], 0.5f);  // the specular level changes nothing
    EXPECT_FLOAT_EQ(Work(1)->pTexDesc[0].offset[1], 0.0f);  // map 3 is not there
    EXPECT_EQ(maps[1].mapType & KXD_TEXTURETYPE_STDSHADER_NO_UV_TRANSFORM,
              KXD_TEXTURETYPE_STDSHADER_NO_UV_TRANSFORM);  // the source stays

    // Before the red channel starts: the restored source value.
    kxCalcMaterialMotion(work, &object, &motion, 5.0f);
    EXPECT_FLOAT_EQ(Work(1)->pColor->diffuse[0], 0.25f);
    EXPECT_FLOAT_EQ(Work(1)->pTexDesc[0].offset[0], 0.5f);

    // Not a material motion: nothing happens.
    motion.type = KXD_MOTIONTYPE_NOREPEAT;
    // Frame 15 would give 1.5 and a restore would give 0, so the remaining 0.5 shows that neither
    // happened.
    kxCalcMaterialMotion(work, &object, &motion, 15.0f);
    EXPECT_FLOAT_EQ(Work(1)->pTexDesc[0].offset[0], 0.5f);
}

}  // namespace
