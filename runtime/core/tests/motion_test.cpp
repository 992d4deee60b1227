// Motion frames, key interpolation, trigger keys and user channels.
#include "records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

TEST(RuntimeMotion, FrameMappingByRepeatType)
{
    const float start = 10.0f, end = 30.0f, span = 20.0f;
    struct Case {
        const char *name;
        Uint32 type;
        float frame;
        Sint32 applies;
        float mapped;
    } cases[] = {
        {"norepeat inside", KXD_MOTIONTYPE_NOREPEAT, 15.0f, 1, 15.0f},
        {"norepeat at end", KXD_MOTIONTYPE_NOREPEAT, end, 0, end},
        {"constrepeat at end", KXD_MOTIONTYPE_CONSTREPEAT, end, 1, end},
        {"constrepeat before", KXD_MOTIONTYPE_CONSTREPEAT, 2.0f, 1, start},
        {"repeat after", KXD_MOTIONTYPE_REPEAT, 45.0f, 1, 25.0f},
        {"repeat at start - span", KXD_MOTIONTYPE_REPEAT, start - span, 1, start + span},
        {"mirror at 1.5 spans", KXD_MOTIONTYPE_MIRROR, start + 1.5f * span, 1, start + 0.5f * span},
        {"mirror at 2.25 spans", KXD_MOTIONTYPE_MIRROR, start + 2.25f * span, 1, start + 0.25f * span},
        {"offset", KXD_MOTIONTYPE_OFFSET, 15.0f, 0, 15.0f},
        {"two repeat bits", KXD_MOTIONTYPE_REPEAT | KXD_MOTIONTYPE_MIRROR, 15.0f, 0, 15.0f},
        {"trigger passes", KXD_SMOTIPTYPE_TRIGGER | KXD_MOTIONTYPE_NOREPEAT, 99.0f, 1, 99.0f},
    };
    for (const Case &c : cases) {
        float out = -1.0f;
        EXPECT_EQ(kxCalcMotionFrame(&out, c.type, start, end, c.frame), c.applies) << c.name;
        EXPECT_FLOAT_EQ(out, c.mapped) << c.name;
    }
}

TEST(RuntimeMotion, RepeatOverAnEmptyRangeStaysAtStart)
{
    float out = 0.0f;
    EXPECT_EQ(kxCalcMotionFrame(&out, KXD_MOTIONTYPE_REPEAT, 5.0f, 5.0f, 9.0f), 1);
    EXPECT_EQ(out, 5.0f);
}

TEST(RuntimeMotion, FloatKeys)
{
    const KXS_MOTION_KEY_FLOAT lin[] = {{0, 0}, {10, 100}, {20, 50}};
    float v = 0;
    kxInterpolateFloatLinear(lin, 3, 5.0f, &v);
    EXPECT_FLOAT_EQ(v, 50.0f);
    kxInterpolateFloatLinear(lin, 3, 25.0f, &v);
    EXPECT_FLOAT_EQ(v, 50.0f);  // the last key holds
    kxInterpolateFloatLinear(lin, 3, -10.0f, &v);
    EXPECT_FLOAT_EQ(v, -100.0f);  // before the first key: along the first span
    kxInterpolateFloatConstant(lin, 3, 19.0f, &v);
    EXPECT_FLOAT_EQ(v, 100.0f);

    const KXS_MOTION_KEY_FLOAT_SI_SPLINE sp[] = {{0, 0, 0, 0}, {10, 10, 0, 0}};
    kxInterpolateFloatSpline(sp, 2, 2.5f, &v);
    EXPECT_FLOAT_EQ(v, 1.5625f);

    // Handles a third along the chord make the Bezier curve a straight line.
    const KXS_MOTION_KEY_FLOAT_BEZIER bz[] = {{0, 0, {0, 0}, {10.0f / 3, 20.0f / 3}},
                                              {10, 20, {-10.0f / 3, -20.0f / 3}, {0, 0}}};
    kxInterpolateFloatBezier(bz, 2, 2.5f, &v);
    EXPECT_NEAR(v, 5.0f, 1e-3);
}

TEST(RuntimeMotion, EmptyKeyListsAreNotRead)
{
    float v = 42.0f;
    kxInterpolateFloatConstant(nullptr, 0, 1.0f, &v);
    kxInterpolateFloatLinear(nullptr, 0, 1.0f, &v);
    EXPECT_EQ(v, 42.0f);
    std::vector<KXS_MOTION_KEY_FLOAT> none;
    KXS_SUBMOTION sm = kxtest::Sub(KXD_SMOTTYPE_TRANSLATION_X, KXD_SMOTIPTYPE_CONSTANT, 0, none);
    EXPECT_EQ(kxCalcFloatChannel(&sm, 1.0f, &v), 0);
    EXPECT_EQ(v, 42.0f);
}

TEST(RuntimeMotion, ShortAnglesTakeTheShorterWay)
{
    const KXS_MOTION_KEY_ROTATION_X_A16 k[] = {{0, 0x7000}, {10, -0x7000}};
    Sint32 a = 0;
    kxInterpolateAngle16Linear(k, 2, 5.0f, &a);
    EXPECT_EQ(static_cast<Sint16>(a), static_cast<Sint16>(0x8000));
    kxInterpolateAngle16Linear(k, 2, 2.5f, &a);
    EXPECT_EQ(a, 0x7800);
    // 32-bit keys are not wrapped: the long way through 0.
    const KXS_MOTION_KEY_ROTATION_X w[] = {{0, 0x7000}, {10, -0x7000}};
    kxInterpolateAngleLinear(w, 2, 5.0f, &a);
    EXPECT_EQ(a, 0);
}

TEST(RuntimeMotion, ShortFrameSearchTruncatesTheFrame)
{
    const KXS_MOTION_KEY_ROTATION_X_A16 k[] = {{0, 0}, {4, 100}, {8, 200}};
    Sint32 a = 0;
    kxInterpolateAngle16Constant(k, 3, 3.9f, &a);
    EXPECT_EQ(a, 0);
    kxInterpolateAngle16Constant(k, 3, 4.0f, &a);
    EXPECT_EQ(a, 100);
}

// Long lists are searched from where the frame falls on an even spacing:
// whatever the spacing, the key found is the one a scan finds.
TEST(RuntimeMotion, LongKeyListsFindTheKeyAScanFinds)
{
    const auto scan = [](const auto &frames, float x) {
        size_t first = 0;
        while (first < frames.size() && !(x < frames[first])) ++first;
        return static_cast<int>(first == 0 ? 0 : first - 1);
    };
    struct Shape {
        const char *name;
        float (*frame)(int i);
    };
    const Shape shapes[] = {
        {"even", [](int i) { return i * 2.0f; }},
        {"repeated frames", [](int i) { return static_cast<float>(i / 4); }},
        {"clustered at the start", [](int i) { return static_cast<float>(i * i * i) / 64.0f; }},
        {"clustered at the end", [](int i) { return 100.0f - static_cast<float>((40 - i) * (40 - i)) / 16.0f; }},
        {"one jump", [](int i) { return i < 39 ? i * 0.5f : 1000.0f; }},
        {"all on one frame", [](int) { return 7.0f; }},
    };
    const float inf = std::numeric_limits<float>::infinity();
    for (const Shape &shape : shapes) {
        std::vector<KXS_MOTION_KEY_FLOAT> keys;
        std::vector<float> frames;
        std::vector<KXS_MOTION_KEY_ROTATION_X_A16> shortKeys;
        std::vector<Sint16> shortFrames;
        for (int i = 0; i < 40; ++i) {
            keys.push_back({shape.frame(i), static_cast<float>(i)});
            frames.push_back(shape.frame(i));
            const Sint16 f16 = static_cast<Sint16>(shape.frame(i));
            shortKeys.push_back({f16, static_cast<Sint16>(i)});
            shortFrames.push_back(f16);
        }
        std::vector<float> probes = {-inf, inf, std::nanf(""), -5.0f, 2000.0f};
        for (float f : frames) probes.insert(probes.end(), {f, f - 0.25f, f + 0.25f});
        for (float x : probes) {
            SCOPED_TRACE(std::string(shape.name) + " at " + std::to_string(x));
            float v = -1.0f;
            kxInterpolateFloatConstant(keys.data(), 40, x, &v);
            EXPECT_EQ(v, static_cast<float>(scan(frames, x)));
            if (!std::isfinite(x)) continue;
            Sint32 a = -1;
            kxInterpolateAngle16Constant(shortKeys.data(), 40, x, &a);
            EXPECT_EQ(a, scan(shortFrames, static_cast<Sint16>(static_cast<int>(x))));
        }
    }
}

TEST(RuntimeMotion, SquadServesOnlyTheInnerSpans)
{
    std::vector<KXS_MOTION_KEY_QUATERNION> k(4);
    const Sint32 angles[4][3] = {{0, 0, 0}, {0x2000, 0x800, 0}, {0x1000, 0x3000, 0x400}, {0, 0x1000, 0x3000}};
    for (int i = 0; i < 4; ++i) {
        KXS_QUATERNION q;
        kxMakeQuaternionXYZ(&q, angles[i][0], angles[i][1], angles[i][2]);
        k[i] = {10.0f * i, {q.x, q.y, q.z, q.w}};
    }
    for (float f : {5.0f, 15.0f, 25.0f}) {
        KXS_QUATERNION squad, slerp;
        kxInterpolateQuaternionSquad(k.data(), 4, f, &squad);
        kxInterpolateQuaternionSlerp(k.data(), 4, f, &slerp);
        const bool same = squad.x == slerp.x && squad.y == slerp.y && squad.z == slerp.z && squad.w == slerp.w;
        EXPECT_EQ(same, f != 15.0f) << f;
    }
}

TEST(RuntimeMotion, BezierSolveStaysInsideTheSpan)
{
    // Steep handles send Newton astray; bisection brings it back.
    for (float x : {0.5f, 5.0f, 9.5f}) {
        const float t = kxSolveBezierParameter(0.0f, 9.0f, 10.0f, -9.0f, x);
        EXPECT_GE(t, 0.0f);
        EXPECT_LE(t, 1.0f);
    }
}

std::vector<std::pair<float, Uint32>> g_fired;

void Collect(const KXS_USER_CHANNEL *c)
{
    g_fired.emplace_back(c->frame, c->value.u);
}

TEST(RuntimeMotion, TriggerKeysInTheWindow)
{
    const KXS_MOTION_KEY_USER_UINT32 k[] = {{1.0f, 11}, {2.0f, 22}, {2.5f, 25}, {6.0f, 60}};
    KXS_USER_CHANNEL rec = {};
    g_fired.clear();
    kxFireTriggerKeys(k, 4, 2.9f, 1.0f, Collect, &rec);
    ASSERT_EQ(g_fired.size(), 2u);
    EXPECT_EQ(g_fired[0].second, 25u);  // latest first
    EXPECT_EQ(g_fired[1].second, 22u);
    g_fired.clear();
    kxFireTriggerKeys(k, 4, 0.5f, 1.0f, Collect, &rec);
    EXPECT_TRUE(g_fired.empty());
    g_fired.clear();
    kxFireTriggerKeys(k, 4, 2.0f, -1.0f, Collect, &rec);  // keys in [2, 3), earliest first
    ASSERT_EQ(g_fired.size(), 2u);
    EXPECT_EQ(g_fired[0].second, 22u);
    EXPECT_EQ(g_fired[1].second, 25u);
    EXPECT_EQ(g_fired[1].first, 2.5f);

    Uint32 v = 99;
    EXPECT_EQ(kxFindTriggerKey(k, 4, 3.5f, &v), 1);
    EXPECT_EQ(v, 25u);
    EXPECT_EQ(kxFindTriggerKey(k, 4, 4.0f, &v), 0);
    EXPECT_EQ(v, 0u);
}

struct UserCall {
    Sint32 node;
    float value;
    Uint32 type;
    void *user;
};
std::vector<UserCall> g_user;

void CollectUser(const KXS_USER_CHANNEL *c)
{
    g_user.push_back({c->node, c->value.f, c->type, c->user});
}

TEST(RuntimeMotion, UserChannelsReachTheInstalledCallback)
{
    std::vector<KXS_MOTION_KEY_USER_FLOAT> keys = {{0, 1.0f}, {10, 3.0f}};
    std::vector<KXS_SUBMOTION> subs = {
        kxtest::Sub(KXD_SMOTTYPE_USER_FLOAT | KXD_SMOTTYPE_FRAME_FLOAT,
                    KXD_SMOTIPTYPE_LINEAR | KXD_SMOTIPTYPE_CONSTREPEAT, 1, keys, 0, 10)};
    KXS_MOTION m = kxtest::Motion(KXD_MOTIONTYPE_NODE | KXD_MOTIONTYPE_CONSTREPEAT, 0, 10, subs);
    kxtest::Tree t;
    t.Add(-1);
    t.Add(0);
    std::vector<KXS_NODE_TRANSFORM> tr(2);
    kxInitNodeTransforms(tr.data(), t.Object());

    g_user.clear();
    kxCalcNodeMotion(tr.data(), tr.data(), t.Object(), &m, 5.0f, 0);
    EXPECT_TRUE(g_user.empty());  // no callback installed

    int tag = 0;
    kxSetUserChannelCallback(CollectUser, &tag);
    kxCalcNodeMotion(tr.data(), tr.data(), t.Object(), &m, 5.0f, 0);
    kxSetUserChannelCallback(nullptr, nullptr);
    ASSERT_EQ(g_user.size(), 1u);
    EXPECT_EQ(g_user[0].node, 1);
    EXPECT_FLOAT_EQ(g_user[0].value, 2.0f);
    EXPECT_EQ(g_user[0].user, &tag);
}

}  // namespace

namespace {

std::vector<Uint32> g_triggered;

void CollectTrigger(const KXS_USER_CHANNEL *c)
{
    g_triggered.push_back(c->value.u);
}

TEST(RuntimeMotion, TriggerUserChannelFiresEachKeyInTheWindow)
{
    std::vector<KXS_MOTION_KEY_USER_UINT32> keys = {{1.0f, 10}, {4.5f, 45}, {5.0f, 50}};
    std::vector<KXS_SUBMOTION> subs = {kxtest::Sub(KXD_SMOTTYPE_USER_UINT32,
                                                   KXD_SMOTIPTYPE_TRIGGER | KXD_SMOTIPTYPE_NOREPEAT, 0, keys, 0, 10)};
    KXS_MOTION m = kxtest::Motion(KXD_MOTIONTYPE_NODE | KXD_MOTIONTYPE_NOREPEAT, 0, 10, subs);
    kxtest::Tree t;
    t.Add(-1);
    KXS_NODE_TRANSFORM tr;
    kxInitNodeTransforms(&tr, t.Object());
    kxSetUserChannelCallback(CollectTrigger, nullptr);
    g_triggered.clear();
    kxCalcNodeMotion(&tr, &tr, t.Object(), &m, 5.2f, 0);
    kxSetUserChannelCallback(nullptr, nullptr);
    EXPECT_EQ(g_triggered, (std::vector<Uint32>{50, 45}));
}

}  // namespace
