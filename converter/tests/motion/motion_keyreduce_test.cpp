#include <array>
#include <chrono>
#include <cstring>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "support/zqc_test_support.h"
#include "motion/zqc_motion.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

class KeyReduce : public ConverterTest {
protected:
    RecordScene scene_;
    KXC_MOTIONLIST list_{};

    // A key type 0 channel with keys at frames 0, 1, 2, ...
    KXC_MOTION* Channel(const std::vector<float>& values, uint32_t channel = 0x1, uint32_t interp = 0x10002) {
        auto* m = static_cast<KXC_MOTION*>(ZQC_MALLOC(sizeof(KXC_MOTION)));
        zqcInitMotion(m);
        m->channel = channel;
        m->keyType = 0;
        m->keyCount = static_cast<int32_t>(values.size());
        m->runtimeKeyType = interp;
        m->keys = ZQC_MALLOC(8 * values.size());
        for (size_t k = 0; k < values.size(); ++k) {
            unsigned char* key = zqcGetKey(m, static_cast<int32_t>(k));
            zqcStoreFloat(key, static_cast<float>(k));
            zqcSetKeyValue(key, 0, values[k]);
        }
        zqcAppendMotion(&list_, m);
        return m;
    }

    static std::vector<float> Frames(const KXC_MOTION* m) {
        std::vector<float> f;
        for (int32_t k = 0; k < m->keyCount; ++k) f.push_back(zqcGetKeyFrame(zqcGetKey(m, k)));
        return f;
    }

    static void Reduce(KXC_MOTION* m, float epsilon, float tau = 0.0f, int repeatType = 0) {
        std::vector<uint8_t> flags(static_cast<size_t>(m->keyCount));
        ZQCReduceState s{m, flags.data(), epsilon, tau, zqcKeyErrorLinear, zqcKeyDiffValues, 0, repeatType};
        zqcOptimizeChannel(&s);
    }
};

TEST_F(KeyReduce, LinearChannelsKeepTheKeysInterpolationNeeds) {
    struct Case {
        const char* what;
        std::vector<float> values;
        uint32_t interp;
        int repeatType;
        std::vector<float> frames;
        uint32_t interpAfter;
    };
    const std::vector<Case> cases = {
        {"steps, no repeat", {0, 0, 0, 1, 1, 1}, 0x10002, 0, {0, 2, 3, 5}, 0x10002},
        {"steps, constant repeat", {0, 0, 0, 1, 1, 1}, 0x20002, 0, {2, 3}, 0x20002},
        {"steps, constant repeat with REPEAT", {0, 0, 0, 1, 1, 1}, 0x20002, 2, {0, 2, 3, 5}, 0x20002},
        {"flat, no repeat", {4, 4, 4, 4, 4}, 0x10002, 0, {0, 4}, 0x10002},
        {"flat, constant repeat", {4, 4, 4, 4, 4}, 0x20002, 0, {0}, 0x20004},
        {"ramp", {0, 0.5f, 1, 1.5f, 2, 2.5f}, 0x10002, 0, {0, 5}, 0x10002},
        {"peak", {0, 1, 2, 3, 2, 1, 0}, 0x10002, 0, {0, 3, 6}, 0x10002},
        {"quaternion interpolation is reduced too", {0, 0, 0, 1, 1, 1}, 0x10200, 0, {0, 2, 3, 5}, 0x10200},
        {"constant interpolation is left alone", {0, 0, 0, 1, 1, 1}, 0x10004, 0, {0, 1, 2, 3, 4, 5}, 0x10004},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KXC_MOTION* m = Channel(c.values, 0x1, c.interp);
        Reduce(m, 0.001f, 0.0f, c.repeatType);
        EXPECT_EQ(Frames(m), c.frames);
        EXPECT_EQ(m->runtimeKeyType, c.interpAfter);
    }
}

TEST_F(KeyReduce, HalfTurnThresholdKeepsTheKeyBeforeEachStep) {
    // The error test alone keeps only the ends; a step of pi or more between
    // kept keys needs the key before it.
    KXC_MOTION* loose = Channel({0.0f, 2.0f, 4.0f, 6.0f});
    Reduce(loose, 10.0f);
    EXPECT_EQ(Frames(loose), (std::vector<float>{0, 3}));

    KXC_MOTION* bounded = Channel({0.0f, 2.0f, 4.0f, 6.0f});
    Reduce(bounded, 10.0f, kPi);
    EXPECT_EQ(Frames(bounded), (std::vector<float>{0, 1, 2, 3}));
}

TEST_F(KeyReduce, SiSplineDropsOnlyFlatKeysWithZeroTangents) {
    auto* m = static_cast<KXC_MOTION*>(ZQC_MALLOC(sizeof(KXC_MOTION)));
    zqcInitMotion(m);
    m->keyType = 4;
    m->keyCount = 5;
    m->runtimeKeyType = 0x20020;
    m->keys = ZQC_MALLOC(36 * 5);
    std::memset(m->keys, 0, 36 * 5);
    const float values[] = {1, 1, 1, 1, 2};
    for (int32_t k = 0; k < 5; ++k) {
        zqcStoreFloat(zqcGetKey(m, k), static_cast<float>(k));
        zqcSetKeyValue(zqcGetKey(m, k), 0, values[k]);
        zqcStoreInt(zqcGetKey(m, k) + ZQC_KEY4_KIND, 5);
    }
    zqcStoreFloat(zqcGetKey(m, 2) + ZQC_KEY4_GROUP_B, 0.5f);  // a slope leaving key 2
    zqcAppendMotion(&list_, m);
    Reduce(m, 0.001f);
    // Key 1 is flat with zero tangents around it; key 2 has a slope, key 3 a
    // slope arriving from key 2 and a changing neighbour.
    EXPECT_EQ(Frames(m), (std::vector<float>{0, 2, 3, 4}));
}

TEST_F(KeyReduce, QuaternionToleranceComesFromAnAngle) {
    EXPECT_EQ(zqcQuatEpsilon(0.0f), 0.0f);
    EXPECT_EQ(zqcQuatEpsilon(-1.0f), 0.0f);
    EXPECT_EQ(zqcQuatEpsilon(kPi), 1.0f);
    EXPECT_EQ(zqcQuatEpsilon(4.0f), 1.0f);
    EXPECT_FLOAT_EQ(zqcQuatEpsilon(kPi / 2), 1.0f - std::cos(kPi / 4));
}

// Rotates v by the rotations about X, Y and Z in the order the letters name.
std::array<double, 3> RotateSequence(std::array<double, 3> v, const char* order, const double angles[3]) {
    for (const char* c = order; *c; ++c) {
        const int axis = *c - 'X';
        const double a = angles[axis], cs = std::cos(a), sn = std::sin(a);
        const int i = (axis + 1) % 3, j = (axis + 2) % 3;
        const double vi = v[i], vj = v[j];
        v[i] = cs * vi - sn * vj;
        v[j] = sn * vi + cs * vj;
    }
    return v;
}

std::array<double, 3> RotateByQuat(const ZQCQuat& q, std::array<double, 3> v) {
    // v' = q v q*
    const double x = q.x, y = q.y, z = q.z, w = q.w;
    const double tx = 2 * (y * v[2] - z * v[1]), ty = 2 * (z * v[0] - x * v[2]), tz = 2 * (x * v[1] - y * v[0]);
    return {v[0] + w * tx + (y * tz - z * ty), v[1] + w * ty + (z * tx - x * tz), v[2] + w * tz + (x * ty - y * tx)};
}

TEST(Quaternion, EulerOrdersApplyTheFirstLetterFirst) {
    const char* names[] = {"XYZ", "XZY", "YZX", "YXZ", "ZXY", "ZYX"};
    const double angles[3] = {0.3, -1.1, 2.0};
    for (int order = 0; order < 6; ++order) {
        SCOPED_TRACE(names[order]);
        ZQCQuat q{};
        zqcEulerToQuat(&q, 0.3f, -1.1f, 2.0f, order);
        for (const std::array<double, 3> v : {std::array<double, 3>{1, 0, 0}, {0, 1, 0}, {0.2, -0.5, 1}}) {
            const auto expected = RotateSequence(v, names[order], angles);
            const auto got = RotateByQuat(q, v);
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], expected[i], 1e-5);
        }
    }
    ZQCQuat untouched{1, 2, 3, 4};
    zqcEulerToQuat(&untouched, 1, 1, 1, 6);
    EXPECT_EQ(untouched.w, 4.0f);
}

TEST(Quaternion, InterpolationsMeetTheirEndsAndTakeTheShortWay) {
    ZQCQuat a{}, b{};
    zqcQuatSetRotateZ(&a, 0.2f);
    zqcQuatSetRotateZ(&b, 1.4f);
    const ZQCQuat negB{-b.x, -b.y, -b.z, -b.w};
    for (bool spherical : {false, true}) {
        SCOPED_TRACE(spherical ? "slerp" : "lerp");
        for (float f : {0.0f, 5.0f, 10.0f}) {
            ZQCQuat out{}, outNeg{};
            if (spherical) {
                zqcQuatSlerp(&out, &b, &a, f, 0, 10);
                zqcQuatSlerp(&outNeg, &negB, &a, f, 0, 10);
            } else {
                zqcQuatLerp(&b, &a, &out, f, 0, 10);
                zqcQuatLerp(&negB, &a, &outNeg, f, 0, 10);
            }
            ZQCQuat expected{};
            zqcQuatSetRotateZ(&expected, 0.2f + 1.2f * f / 10.0f);
            EXPECT_NEAR(zqcQuatDot(out, expected), 1.0f, 2e-4f);
            EXPECT_NEAR(zqcQuatDot(outNeg, expected), 1.0f, 2e-4f);
        }
    }
}

TEST_F(KeyReduce, NodeDriverPicksTolerancesByChannelAndNode) {
    KXC_OBJECT* o = scene_.AddObject("o");
    for (int i = 0; i < 2; ++i) {
        KXC_NODE* n = zqcGrowArray(&o->nodes);
        zqcInitNode(n);
    }
    o->nodes[1].reNumber = 3;
    options_.nodeMotRotEpsilon = 0.001f;
    options_.nodeMotRotEpsilon3 = 0.5f;
    options_.nodeMotTrnEpsilon = 0.001f;
    options_.globalScale = 1000.0f;  // translation tolerance scales with it
    options_.nodeMotionAngle = 1;
    const std::vector<float> wobble = {0, 0.1f, 0, 0.1f, 0};
    KXC_MOTION* rot0 = Channel(wobble, 0x8);
    KXC_MOTION* rot1 = Channel(wobble, 0x8);
    rot1->owner = 1;
    KXC_MOTION* trn = Channel(wobble, 0x1);
    KXC_MOTION* hide = Channel(wobble, 0x1000);
    ASSERT_EQ(zqcOptimizeNodeMotion(&list_, &o->nodes, &options_), 0);
    EXPECT_EQ(rot0->keyCount, 5);
    EXPECT_EQ(rot1->keyCount, 2);
    EXPECT_EQ(trn->keyCount, 2);
    EXPECT_EQ(hide->keyCount, 5);
}

// Keeps the call count of the error function, to measure work without a clock.
long g_errorCalls = 0;
float CountingError(const ZQCReduceState* s, int32_t key, int32_t first, int32_t last) {
    ++g_errorCalls;
    return zqcKeyErrorLinear(s, key, first, last);
}

struct ReduceRun {
    int32_t kept;
    long errorCalls;
    double seconds;
};

ReduceRun ReduceSampled(int32_t n, float (*curve)(int32_t k, int32_t n)) {
    std::vector<unsigned char> keys(8 * static_cast<size_t>(n));
    KXC_MOTION m{};
    zqcInitMotion(&m);
    m.keyType = 0;
    m.keyCount = n;
    m.keys = keys.data();
    m.runtimeKeyType = 0x10002;
    for (int32_t k = 0; k < n; ++k) {
        zqcStoreFloat(zqcGetKey(&m, k), static_cast<float>(k));
        zqcSetKeyValue(zqcGetKey(&m, k), 0, curve(k, n));
    }
    std::vector<uint8_t> flags(static_cast<size_t>(n));
    ZQCReduceState s{&m, flags.data(), 0.001f, 0.0f, CountingError, zqcKeyDiffValues, 0, 0};
    g_errorCalls = 0;
    const auto start = std::chrono::steady_clock::now();
    std::memset(flags.data(), 0, flags.size());
    flags[0] = flags[static_cast<size_t>(n) - 1] = 1;
    const int32_t kept = zqcReduceKeyRuns(&s, 0, n - 1);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return {kept, g_errorCalls, seconds};
}

float Smooth(int32_t k, int32_t n) { return std::sin(6.0f * kPi * static_cast<float>(k) / static_cast<float>(n)); }
float Zigzag(int32_t k, int32_t) { return static_cast<float>(k % 2); }

TEST_F(KeyReduce, LongChannelsReduceWithoutDeepRecursionAndInNLogNOnSmoothCurves) {
    const ReduceRun small = ReduceSampled(10000, Smooth);
    const ReduceRun large = ReduceSampled(100000, Smooth);
    std::printf("[ bench    ] smooth 10000 keys: %.4f s, %d kept, %ld error calls\n", small.seconds, small.kept,
                small.errorCalls);
    std::printf("[ bench    ] smooth 100000 keys: %.4f s, %d kept, %ld error calls\n", large.seconds, large.kept,
                large.errorCalls);
    EXPECT_LT(small.kept, 1000);
    // Ten times the keys: about ten times the work plus a level or two.
    EXPECT_LT(static_cast<double>(large.errorCalls), 20.0 * static_cast<double>(small.errorCalls));

    // A zigzag keeps every key and splits its ranges one key at a time, as
    // deep as the channel is long.
    const ReduceRun zigzag = ReduceSampled(5000, Zigzag);
    EXPECT_EQ(zigzag.kept, 5000);
}

}  // namespace
