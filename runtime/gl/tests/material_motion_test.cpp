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

    Materials()
    {
        for (int i = 0; i < 2; ++i) {
            colour[i].diffuse[0] = 0.5f;
            colour[i].shininess = 10.0f;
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

struct Copy {
    std::vector<std::uint64_t> memory;
    KXS_OBJECT *obj;
    Copy(const KXS_OBJECT &o, const KXS_MOTION *m)
    {
        const Sint32 size = kxGetMaterialMotionObjectSize(&o, m);
        memory.assign((size + 7) / 8, 0);
        obj = reinterpret_cast<KXS_OBJECT *>(memory.data());
        EXPECT_EQ(kxSetupMaterialMotionObject(obj, &o, m), size);
    }
    KXS_MATERIAL_STDSHADER_DESC &Desc(int i) { return *static_cast<KXS_MATERIAL_STDSHADER_DESC *>(obj->matptr_list[i].ptr); }
};

TEST(MaterialMotion, CopiesOnlyWhatTheMotionAnimates)
{
    Materials m;
    Motion mo;
    Copy c(m.obj, &mo.motion);
    EXPECT_NE(c.obj->matptr_list, m.obj.matptr_list);
    EXPECT_EQ(c.obj->matptr_list[0].ptr, &m.desc[0]) << "no channels: shared";
    KXS_MATERIAL_STDSHADER_DESC &d = c.Desc(1);
    EXPECT_NE(&d, &m.desc[1]);
    EXPECT_NE(d.pColor, &m.colour[1]);
    EXPECT_NE(d.pTexDesc, &m.map[1]);
    // The offset channel's entry takes the UV transform.
    EXPECT_EQ(d.pTexDesc[0].mapType, KXD_TEXTURETYPE_BASE_MAP);
    EXPECT_EQ(m.map[1].mapType & KXD_TEXTURETYPE_NO_UV_TRANSFORM, KXD_TEXTURETYPE_NO_UV_TRANSFORM);

    // Without a motion every standard-shader material is copied whole.
    Copy all(m.obj, nullptr);
    EXPECT_NE(all.obj->matptr_list[0].ptr, &m.desc[0]);
    EXPECT_EQ(all.Desc(0).pTexDesc[0].mapType, m.map[0].mapType);
    // Another motion kind: the pointer list alone.
    Motion other;
    other.motion.type = KXD_MOTIONTYPE_NODE;
    Copy none(m.obj, &other.motion);
    EXPECT_EQ(none.obj->matptr_list[1].ptr, &m.desc[1]);
}

TEST(MaterialMotion, ChannelsAtAFrame)
{
    Materials m;
    Motion mo;
    Copy c(m.obj, &mo.motion);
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
