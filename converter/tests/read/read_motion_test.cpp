// Reading animation key lists into motion channels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "support/read_scene_builder.h"
#include "support/zqc_test_support.h"
#include "read/zqc_read_motion.h"
#include "driver/zqc_stages.h"

using namespace readtest;

namespace {

std::vector<float> Floats(const KXC_MOTION* m) {
    std::vector<float> out(zqcKeySize(m->keyType) / 4 * static_cast<size_t>(m->keyCount));
    std::memcpy(out.data(), m->keys, out.size() * 4);
    return out;
}

std::vector<const KXC_MOTION*> Channels(const KXC_MOTIONLIST& list) {
    std::vector<const KXC_MOTION*> out;
    for (const KXC_MOTION* m = list.head; m; m = m->next) out.push_back(m);
    return out;
}

class ReadMotionTest : public ConverterTest {
protected:
    void SetUp() override {
        ConverterTest::SetUp();
        options_.outputObject = 1;
        options_.outputNodeMotion = 1;
        options_.outputNodeHideMotion = 1;
        options_.outputNodeUserDataMotion = 1;
        records_.get()->startFrame = 0;
        records_.get()->endFrame = 30;
    }
    // A node under the root with a motion holding one TRS track.
    ZQR_HANDLE AnimatedNode(ZQR_HANDLE* root, const char* name, ZQR_HANDLE* trs, ZQR_HANDLE* motion) {
        ZQR_HANDLE node = AddNode(root, name);
        *motion = Make(ZQM_MOTION);
        *trs = Make(ZQM_TRSMOTION);
        zqSetHandle(motion, 0, ZQM_TRSMOTION, trs);
        zqSetHandle(&node, 0, ZQM_MOTION, motion);
        return node;
    }
    int Read(ZQR_HANDLE* scene) { return zqcReadObjects(scene, records_.get(), &options_); }
    RecordScene records_;
};

TEST_F(ReadMotionTest, NodeChannelsSpanTheSceneAndConvertHideKeys) {
    SceneParts s = MakeScene("obj", "root");
    ZQR_HANDLE trs{}, motion{};
    AnimatedNode(&s.root, "a", &trs, &motion);
    ZQR_HANDLE translation[3] = {FloatKeys({{5, 1}, {20, 2}}), {}, FloatKeys({{-5, 0}, {10, 1}})};
    zqSetValueDataHandleX3(&trs, 0, ZQM_TRANSLATION, translation);
    ZQR_HANDLE display = FloatKeys({{0, 1}, {10, 0}});
    zqSetHandle(&motion, 0, ZQM_DISPLAY, &display);

    ZQR_HANDLE trs2{}, motion2{};
    AnimatedNode(&s.root, "b", &trs2, &motion2);
    zqSetValueSint32(&motion2, 0, ZQM_ROTATIONTYPE, 6);
    ZQR_HANDLE quaternions = Make(ZQM_QUATERNIONKEY, 1);
    zqSetValueFloatX4(&quaternions, 0, ZQM_KEY, 0, 0, 1, 0);
    zqSetHandle(&trs2, 0, ZQM_QUATERNION, &quaternions);
    ZQR_HANDLE rotation[3] = {FloatKeys({{0, 1}}), FloatKeys({{0, 1}}), FloatKeys({{0, 1}})};
    zqSetValueDataHandleX3(&trs2, 0, ZQM_ROTATION, rotation);

    ASSERT_EQ(Read(&s.scene), 1);
    std::vector<const KXC_MOTION*> c = Channels(records_.get()->objects[0].nodeMotions);
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0]->channel, 0x1u);
    EXPECT_EQ(c[0]->owner, 1);
    EXPECT_EQ(c[0]->keyType, 0);
    EXPECT_EQ(c[0]->startFrame, 0.0f);
    EXPECT_EQ(c[0]->endFrame, 30.0f);
    EXPECT_EQ(Floats(c[0]), (std::vector<float>{5, 1, 20, 2}));
    EXPECT_EQ(c[1]->channel, 0x4u);
    EXPECT_EQ(c[1]->startFrame, -5.0f);
    EXPECT_EQ(c[2]->channel, 0x1000u);
    EXPECT_EQ(c[2]->keyType, 6);
    std::vector<int32_t> hide(4);
    std::memcpy(hide.data(), c[2]->keys, 16);
    EXPECT_EQ(hide[1], 0);
    EXPECT_EQ(hide[3], 1);
    // A quaternion node reads one channel instead of the three Euler ones.
    EXPECT_EQ(c[3]->channel, 0x40u);
    EXPECT_EQ(c[3]->owner, 2);
    EXPECT_EQ(c[3]->keyType, 3);
    EXPECT_EQ(Floats(c[3]), (std::vector<float>{0, 0, 0, 1, 0}));
}

TEST_F(ReadMotionTest, UserIdKeysTakeTheirInterpolationFromTheOption) {
    struct Case {
        int32_t mode;
        int32_t keyTypeCode;
        int32_t expected;
    } cases[] = {{1, 0x106, 1}, {2, 0x103, 6}, {0, 0x103, 1}, {0, 0x106, 6}, {0, 0x101, 0}};
    for (const Case& c : cases) {
        RecordScene records;
        records.get()->endFrame = 10;
        SceneParts s = MakeScene("obj", "root");
        ZQR_HANDLE trs{}, motion{};
        AnimatedNode(&s.root, "a", &trs, &motion);
        ZQR_HANDLE keys = Make(ZQM_TUIDKEY, 1);
        zqSetValueUint32(&keys, 0, ZQM_ID, 77);
        zqSetValueSint32(&keys, 0, ZQM_TYPE, c.keyTypeCode);
        zqSetHandle(&motion, 0, ZQM_NODEUSER_UID, &keys);
        options_.nodeUserDataMotIntp = c.mode;
        ASSERT_EQ(zqcReadObjects(&s.scene, records.get(), &options_), 1);
        std::vector<const KXC_MOTION*> channels = Channels(records.get()->objects[0].nodeMotions);
        ASSERT_EQ(channels.size(), 1u);
        EXPECT_EQ(channels[0]->channel, 0x800u);
        int32_t words[3];
        std::memcpy(words, channels[0]->keys, 12);
        EXPECT_EQ(words[1], 77);
        EXPECT_EQ(words[2], c.expected) << c.mode << " " << c.keyTypeCode;
    }
}

TEST_F(ReadMotionTest, CameraAngleKeysBecomeVertical) {
    SceneParts s = MakeScene("obj", "root");
    ZQR_HANDLE trs{}, motion{};
    ZQR_HANDLE node = AnimatedNode(&s.root, "cam", &trs, &motion);
    ZQR_HANDLE camera = Make(ZQM_CAMERA);
    zqSetValueSint32(&camera, 0, ZQM_TYPE, 1);
    zqSetValueSint32(&camera, 0, ZQM_FOVTYPE, 1);
    zqSetValueFloat(&camera, 0, ZQM_IMAGEASPECT, 2.0f);
    zqSetHandle(&node, 0, ZQM_ITEM, &camera);
    ZQR_HANDLE cameraMotion = Make(ZQM_CAMERAMOT);
    ZQR_HANDLE angle = FloatKeys({{0, 3.14159265f / 2}});
    zqSetHandle(&cameraMotion, 0, ZQM_ANGLE, &angle);
    zqSetHandle(&motion, 0, ZQM_ITEM, &cameraMotion);
    options_.cameraFileType = 1;

    ASSERT_EQ(Read(&s.scene), 1);
    ASSERT_EQ(records_.get()->cameras.count, 1);
    std::vector<const KXC_MOTION*> c = Channels(records_.get()->cameras[0].motions);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0]->channel, 0x40000u);
    EXPECT_EQ(c[0]->owner, 0);
    EXPECT_FLOAT_EQ(Floats(c[0])[1], 2.0f * std::atan(0.5f));
}

TEST_F(ReadMotionTest, MaterialMotionsShareTheirKeyRangeOnlyWhenRepeating) {
    struct Case {
        int32_t repeat;
        bool shared;
    } cases[] = {{2, true}, {1, false}};
    for (const Case& c : cases) {
        RecordScene records;
        records.get()->endFrame = 30;
        SceneParts s = MakeScene("obj", "root");
        ZQR_HANDLE materials = Make(ZQM_MATERIAL);
        ZQR_HANDLE animation = Make(ZQM_MATANI);
        ZQR_HANDLE diffuse[3] = {FloatKeys({{2, 0}, {8, 1}}), FloatKeys({{2, 0}, {8, 1}}), FloatKeys({{2, 0}, {8, 1}})};
        zqSetValueDataHandleX3(&animation, 0, ZQM_DIFFUSE, diffuse);
        ZQR_HANDLE transparency = FloatKeys({{2, 0.25f}, {8, 1}});
        zqSetHandle(&animation, 0, ZQM_TRANSPARENCY, &transparency);
        zqSetHandle(&materials, 0, ZQM_MATANI, &animation);
        zqSetHandle(&s.object, 0, ZQM_MATERIAL, &materials);
        ZQR_HANDLE clusters = Make(ZQM_MATERIALCLUSTER);
        zqSetValueSint32(&clusters, 0, ZQM_MATERIAL, IdOf(&materials));
        zqSetHandle(&s.object, 0, ZQM_MATERIALCLUSTER, &clusters);
        options_.outputMaterialMotion = 1;
        options_.materialMotionDiffuse = 1;
        options_.materialMotionAlpha = 1;
        options_.motionRepeatType = c.repeat;

        ASSERT_EQ(zqcReadObjects(&s.scene, records.get(), &options_), 1);
        const KXC_MOTIONLIST& list = records.get()->objects[0].materialMotions;
        std::vector<const KXC_MOTION*> m = Channels(list);
        ASSERT_EQ(m.size(), 4u);
        EXPECT_EQ(m[3]->channel, 0x10u);
        EXPECT_EQ(Floats(m[3])[1], 0.75f);  // alpha = 1 - transparency
        EXPECT_EQ(list.flags & 1u, c.shared ? 1u : 0u);
        EXPECT_EQ(m[0]->startFrame, c.shared ? 2.0f : 0.0f);
        EXPECT_EQ(m[0]->endFrame, c.shared ? 8.0f : 30.0f);
    }
}

}  // namespace
