// The material-motion copy and the material motion applied to it.
#include "gl_state.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Two standard-shader materials, each with a colour record and one map.
struct Materials {
    KXS_MATERIAL_STDSHADER_COLOR colour[2] = {};
    KXS_MATERIAL_STDSHADER_TEXMAP_DESC map[2] = {};
    KXS_MATERIAL_STDSHADER_DESC desc[2] = {};
    KXS_MATERIALPTR ptr[2] = {};
    KXS_OBJECT obj = {};

    // The records point at each other inside the struct, so it must stay where it was built. The
    // marks 0.5, 10 and 7 let a test tell the object's own values from animated ones.
    Materials()
    {
        for (int i = 0; i < 2; ++i) {
            colour[i].diffuse[0] = 0.5f;
            colour[i].shininess = 10.0f;
            // The no-transform flag is set on purpose, so that a test can see it cleared in the
            // copy of an animated map.
            map[i].mapType = KXD_TEXTURETYPE_BASE_MAP | KXD_TEXTURETYPE_NO_UV_TRANSFORM;
            map[i].blend = 1.0f;
            desc[i].pColor = &colour[i];
            desc[i].nTex = 1;
            desc[i].pTexDesc = &map[i];
            desc[i].user = 7;
            ptr[i] = {KXD_MATTYPE_GL_STDSHADERDESC, &desc[i]};
        }
        obj.n_mat = 2;
        obj.matptr_list = ptr;
    }
};

// Channels of material 1 (texture entry 0).
struct Motion {
    // Both channels run from frame 0 to 10, so frame 5 lies halfway: gloss 0.5 and offset (0.5,
    // 1).
    KXS_MOTION_KEY_FLOAT gloss[2] = {{0, 0}, {10, 1}};
    KXS_MOTION_KEY_OFFSET_UV offset[2] = {{0, {0, 0}}, {10, {1, 2}}};
    KXS_SUBMOTION sub[2] = {};
    KXS_MOTION motion = {};

    Motion()
    {
        sub[0].type = KXD_SMOTTYPE_SPECULAR_GLOSS;
        sub[1].type = KXD_SMOTTYPE_OFFSET_UV;
        for (KXS_SUBMOTION &s : sub) {
            s.iptype = KXD_SMOTIPTYPE_LINEAR | KXD_MOTIONTYPE_CONSTREPEAT;
            // The owner id is the index of the material the channel drives, so material 0 has no
            // channels.
            s.owner.id = 1;
            s.startframe = 0;
            s.endframe = 10;
            s.n_keyframe = 2;
        }
        sub[0].keylist = gloss;
        sub[1].keylist = offset;
        motion.type = KXD_MOTIONTYPE_MATERIAL | KXD_MOTIONTYPE_CONSTREPEAT;
        motion.start_frame = 0;
        motion.end_frame = 10;
        motion.n_submot = 2;
        motion.submotlist = sub;
    }
};

// Owns the memory of a material-motion copy. The 64-bit elements give the storage eight-byte
// alignment for the records and pointers placed in it.
struct Copy {
    std::vector<std::uint64_t> memory;
    KXS_OBJECT *obj;
    Copy(const KXS_OBJECT &o, const KXS_MOTION *m)
    {
        const Sint32 size = kxGetMaterialMotionObjectSize(&o, m);
        // Rounds the byte size up to whole words; 20 bytes would take (20 + 7) / 8 = 3 words, or
        // 24 bytes.
        memory.assign((size + 7) / 8, 0);
        obj = reinterpret_cast<KXS_OBJECT *>(memory.data());
        // EXPECT is used because GoogleTest's ASSERT macros return from the function and cannot be
        // used in a constructor.
        EXPECT_EQ(kxSetupMaterialMotionObject(obj, &o, m), size);
    }
    // The cast does not look at the type, so the index must name a standard-shader material. For a
    // shared material it returns the source's own record.
    KXS_MATERIAL_STDSHADER_DESC &Desc(int i) { return *static_cast<KXS_MATERIAL_STDSHADER_DESC *>(obj->matptr_list[i].ptr); }
};

TEST(MaterialMotion, CopiesOnlyWhatTheMotionAnimates)
{
    Materials m;
    Motion mo;
    Copy c(m.obj, &mo.motion);
    // The pointer list is new even though one of its entries still leads to the source.
    EXPECT_NE(c.obj->matptr_list, m.obj.matptr_list);
    EXPECT_EQ(c.obj->matptr_list[0].ptr, &m.desc[0]) << "no channels: shared";
    KXS_MATERIAL_STDSHADER_DESC &d = c.Desc(1);
    EXPECT_NE(&d, &m.desc[1]);
    EXPECT_NE(d.pColor, &m.colour[1]);
    EXPECT_NE(d.pTexDesc, &m.map[1]);
    // The offset channel's entry takes the UV transform.
    EXPECT_EQ(d.pTexDesc[0].mapType, KXD_TEXTURETYPE_BASE_MAP);
    // The flag is cleared in the copy only; the source's map keeps it.
    EXPECT_EQ(m.map[1].mapType & KXD_TEXTURETYPE_NO_UV_TRANSFORM, KXD_TEXTURETYPE_NO_UV_TRANSFORM);

    // Without a motion every standard-shader material is copied whole.
    Copy all(m.obj, nullptr);
    EXPECT_NE(all.obj->matptr_list[0].ptr, &m.desc[0]);
    // With no motion to say which maps move, the flags are copied unchanged, including the
    // no-transform one.
    EXPECT_EQ(all.Desc(0).pTexDesc[0].mapType, m.map[0].mapType);
    // Another motion kind: the pointer list alone.
    Motion other;
    // The channels still name material 1, so it is the motion's type alone that keeps the material
    // from being copied.
    other.motion.type = KXD_MOTIONTYPE_NODE;
    Copy none(m.obj, &other.motion);
    EXPECT_EQ(none.obj->matptr_list[1].ptr, &m.desc[1]);
}

TEST(MaterialMotion, ChannelsAtAFrame)
{
    Materials m;
    Motion mo;
    Copy c(m.obj, &mo.motion);
    // One reference serves all frames, because each calculation writes into the records made at
    // setup.
    KXS_MATERIAL_STDSHADER_DESC &d = c.Desc(1);
    const struct {
        Uint32 repeat;
        Float32 frame;
        Float32 shininess, u, v;
    } cases[] = {
        {KXD_MOTIONTYPE_CONSTREPEAT, 0.0f, 4.0f, 0.0f, 0.0f},      // gloss 0
        {KXD_MOTIONTYPE_CONSTREPEAT, 10.0f, 4096.0f, 1.0f, 2.0f},  // gloss 1
        {KXD_MOTIONTYPE_CONSTREPEAT, 5.0f, 128.0f, 0.5f, 1.0f},
        {KXD_MOTIONTYPE_NOREPEAT, 20.0f, 10.0f, 0.0f, 0.0f},       // outside the range: the object's values
    };
    // The order matters: the no-repeat case runs last, after 128 and (0.5, 1) were written.
    // Getting 10 and (0, 0) back proves that the object's values are restored and not left over
    // from the previous frame.
    for (const auto &k : cases) {
        mo.motion.type = KXD_MOTIONTYPE_MATERIAL | k.repeat;
        kxCalcMaterialMotion(c.obj, &m.obj, &mo.motion, k.frame);
        EXPECT_FLOAT_EQ(d.pColor->shininess, k.shininess) << k.frame;
        EXPECT_FLOAT_EQ(d.pTexDesc[0].offset[0], k.u) << k.frame;
        EXPECT_FLOAT_EQ(d.pTexDesc[0].offset[1], k.v) << k.frame;
    }
    EXPECT_EQ(m.colour[1].shininess, 10.0f) << "the object is never written";
    EXPECT_EQ(d.user, 7u);
}

}  // namespace

namespace {

// The older kinds: material 0 fixed-function, material 1 the six-word kind.
TEST(MaterialMotion, OlderKindsTakeTheirChannels)
{
    KXS_MATERIAL_GL_COLOR front = {};
    front.specular[0] = front.specular[1] = front.specular[2] = 0.5f;
    KXS_MATERIAL_GL_TEXDESC fixedMap = {};
    fixedMap.mapType = KXD_TEXTURETYPE_BASE_MAP | KXD_TEXTURETYPE_NO_UV_TRANSFORM;
    KXS_MATERIAL_GL_DESC fixed = {};
    // Both faces use one record, so the level must not be applied to it once per face.
    fixed.pFront = fixed.pBack = &front;
    fixed.nTex = 1;
    fixed.pTexDesc = &fixedMap;
    KXS_MATERIAL_STDSHADER_COLOR colour = {};
    KXS_MATERIAL_GL_SHORT_TEXDESC shortMap = {};
    KXS_MATERIAL_GL_SHORT_DESC shortDesc = {};
    shortDesc.pColor = &colour;
    shortDesc.nTex = 1;
    shortDesc.pTexDesc = &shortMap;
    KXS_MATERIALPTR ptr[2] = {{KXD_MATTYPE_GL_FIXEDDESC, &fixed}, {KXD_MATTYPE_GL_SHORTDESC, &shortDesc}};
    KXS_OBJECT obj = {};
    obj.n_mat = 2;
    obj.matptr_list = ptr;

    // With a single key a channel has the same value at every frame inside its range.
    KXS_MOTION_KEY_FLOAT level[1] = {{0, 0.5f}}, blend[1] = {{0, 0.25f}};
    KXS_MOTION_KEY_OFFSET_UV offset[1] = {{0, {3, 4}}};
    KXS_SUBMOTION sub[3] = {};
    sub[0].type = KXD_SMOTTYPE_SPECULAR_LEVEL;
    sub[0].keylist = level;
    sub[0].owner.id = 0;
    sub[1].type = KXD_SMOTTYPE_TEXTURE_BLEND;
    sub[1].keylist = blend;
    sub[1].owner.id = 0;
    sub[2].type = KXD_SMOTTYPE_OFFSET_UV;
    sub[2].keylist = offset;
    sub[2].owner.id = 1;
    // The start frames stay 0 from the zeroed structs, so frame 5 lies inside each channel's
    // range.
    for (KXS_SUBMOTION &s : sub) {
        s.iptype = KXD_SMOTIPTYPE_LINEAR | KXD_MOTIONTYPE_CONSTREPEAT;
        s.endframe = 10;
        s.n_keyframe = 1;
    }
    KXS_MOTION motion = {};
    motion.type = KXD_MOTIONTYPE_MATERIAL | KXD_MOTIONTYPE_CONSTREPEAT;
    motion.end_frame = 10;
    motion.n_submot = 3;
    motion.submotlist = sub;

    Copy c(obj, &motion);
    // The same frame is calculated twice to catch accumulation. Scaling the source gives 0.5 * 0.5
    // = 0.25 both times, while scaling the copy's last result would give 0.125 on the second run.
    for (int frame = 0; frame < 2; ++frame) kxCalcMaterialMotion(c.obj, &obj, &motion, 5.0f);
    const auto &f = *static_cast<const KXS_MATERIAL_GL_DESC *>(c.obj->matptr_list[0].ptr);
    const auto &s = *static_cast<const KXS_MATERIAL_GL_SHORT_DESC *>(c.obj->matptr_list[1].ptr);
    // Stops here if a material was left shared, since the checks below would then read the
    // source's own records.
    ASSERT_NE(&f, &fixed);
    ASSERT_NE(&s, &shortDesc);
    // The level scales the colour, from the object's values each frame.
    EXPECT_FLOAT_EQ(f.pFront->specular[0], 0.25f);
    EXPECT_FLOAT_EQ(front.specular[0], 0.5f);
    // In the fixed-function kind the blend goes into the red, green and blue of the environment
    // colour.
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(f.pTexDesc[0].envColor[i], 0.25f);
    EXPECT_FLOAT_EQ(s.pTexDesc[0].offset[0], 3.0f);
    EXPECT_FLOAT_EQ(s.pTexDesc[0].offset[1], 4.0f);
    EXPECT_EQ(s.pColor, &colour);  // no colour channel: shared
}

}  // namespace
