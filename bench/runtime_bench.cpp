// The runtime core's hot paths beside glm: matrix products, slerps, sine and
// cosine, a node motion of 200 nodes (3 channels of 1,000 keys each) at
// random frames beside std::upper_bound with glm, and sphere culling.
#include "support/bench_memory.h"

#include "kxruntime.h"

#include <benchmark/benchmark.h>

#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int kBatch = 1000;

std::vector<KXS_MATRIX> KxMatrices(int n)
{
    std::vector<KXS_MATRIX> m(n);
    for (int i = 0; i < n; ++i) {
        kxMakeRotateXYZMatrix(&m[i], i * 37, i * 91, i * 13);
        kxTranslateMatrixSelf(&m[i], i * 0.1f, 1.0f, -2.0f);
    }
    return m;
}

// 10^7 products in all: 10,000 iterations of 1,000.
void BM_MatrixProduct_kx(benchmark::State &state)
{
    const std::vector<KXS_MATRIX> m = KxMatrices(kBatch);
    KXS_MATRIX acc;
    kxMakeUnitMatrix(&acc);
    for (auto _ : state) {
        for (const KXS_MATRIX &b : m) kxMultiplyMatrix(&acc, &acc, &b);
        benchmark::DoNotOptimize(acc);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_MatrixProduct_glm(benchmark::State &state)
{
    const std::vector<KXS_MATRIX> src = KxMatrices(kBatch);
    std::vector<glm::mat4> m(kBatch);
    for (int i = 0; i < kBatch; ++i) std::memcpy(&m[i], src[i].m, sizeof src[i].m);
    glm::mat4 acc(1.0f);
    for (auto _ : state) {
        for (const glm::mat4 &b : m) acc = acc * b;
        benchmark::DoNotOptimize(acc);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

std::vector<KXS_QUATERNION> KxQuats(int n)
{
    std::vector<KXS_QUATERNION> q(n);
    for (int i = 0; i < n; ++i) kxMakeQuaternionXYZ(&q[i], i * 311, i * 97, -i * 53);
    return q;
}

void BM_Slerp_kx(benchmark::State &state)
{
    const std::vector<KXS_QUATERNION> q = KxQuats(kBatch + 1);
    KXS_QUATERNION r;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            kxSlerpQuaternion(&r, &q[i], &q[i + 1], 0.37f);
            benchmark::DoNotOptimize(r);
        }
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_Slerp_glm(benchmark::State &state)
{
    const std::vector<KXS_QUATERNION> src = KxQuats(kBatch + 1);
    std::vector<glm::quat> q;
    for (const KXS_QUATERNION &s : src) q.emplace_back(s.w, s.x, s.y, s.z);
    glm::quat r;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            r = glm::slerp(q[i], q[i + 1], 0.37f);
            benchmark::DoNotOptimize(r);
        }
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_SinCos_kx(benchmark::State &state)
{
    float s, c;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            kxSinCos(i * 65, &s, &c);
            benchmark::DoNotOptimize(s);
            benchmark::DoNotOptimize(c);
        }
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_SinCos_glm(benchmark::State &state)
{
    float s, c;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            const float r = static_cast<float>(i * 65) * 9.58738e-5f;
            s = glm::sin(r);
            c = glm::cos(r);
            benchmark::DoNotOptimize(s);
            benchmark::DoNotOptimize(c);
        }
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

// 200 nodes, each with a translation, a quaternion and a scaling channel of
// 1,000 keys, evaluated at random frames.
constexpr int kNodes = 200, kKeys = 1000;

struct MotionScene {
    std::vector<KXS_NODE> nodes;
    KXS_OBJECT object = {};
    std::vector<std::vector<KXS_MOTION_KEY_TRANSLATION_XYZ>> trn, scl;
    std::vector<std::vector<KXS_MOTION_KEY_QUATERNION>> rot;
    std::vector<KXS_SUBMOTION> subs;
    KXS_MOTION motion = {};
    std::vector<float> frames;

    MotionScene()
    {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> val(-1.0f, 1.0f);
        nodes.resize(kNodes);
        trn.resize(kNodes);
        scl.resize(kNodes);
        rot.resize(kNodes);
        for (int n = 0; n < kNodes; ++n) {
            KXS_NODE &node = nodes[n];
            node = {};
            node.parent = static_cast<Sint16>(n - 1);
            node.child = static_cast<Sint16>(n + 1 < kNodes ? n + 1 : -1);
            node.sibling = -1;
            node.matrix = -1;
            node.scl[0] = node.scl[1] = node.scl[2] = 1.0f;
            for (int k = 0; k < kKeys; ++k) {
                const float f = static_cast<float>(k);
                trn[n].push_back({f, {val(rng), val(rng), val(rng)}});
                scl[n].push_back({f, {1 + val(rng) * 0.1f, 1, 1}});
                KXS_QUATERNION q;
                kxMakeQuaternionXYZ(&q, k * 97, k * 31, n * 11);
                rot[n].push_back({f, {q.x, q.y, q.z, q.w}});
            }
            auto sub = [&](Uint32 type, Uint32 ip, void *keys) {
                KXS_SUBMOTION s = {};
                s.type = type;
                s.iptype = ip | KXD_SMOTIPTYPE_CONSTREPEAT;
                s.owner.id = n;
                s.endframe = s.endkey = kKeys - 1;
                s.n_keyframe = kKeys;
                s.keylist = keys;
                subs.push_back(s);
            };
            sub(KXD_SMOTTYPE_TRANSLATION_XYZ, KXD_SMOTIPTYPE_LINEAR, trn[n].data());
            sub(KXD_SMOTTYPE_QUATERNION, KXD_SMOTIPTYPE_QUAT_SLERP, rot[n].data());
            sub(KXD_SMOTTYPE_SCALING_XYZ, KXD_SMOTIPTYPE_LINEAR, scl[n].data());
        }
        object.nodelist = nodes.data();
        object.n_node = kNodes;
        motion.type = KXD_MOTIONTYPE_NODE | KXD_MOTIONTYPE_CONSTREPEAT;
        motion.end_frame = kKeys - 1;
        motion.n_submot = static_cast<Sint32>(subs.size());
        motion.submotlist = subs.data();
        std::uniform_real_distribution<float> frame(0.0f, kKeys - 1.0f);
        for (int i = 0; i < 1024; ++i) frames.push_back(frame(rng));
    }
};

void BM_NodeMotion_kx(benchmark::State &state)
{
    const MotionScene scene;
    std::vector<KXS_NODE_TRANSFORM> tr(kNodes);
    kxInitNodeTransforms(tr.data(), &scene.object);
    size_t i = 0;
    for (auto _ : state) {
        kxCalcNodeMotion(tr.data(), tr.data(), &scene.object, &scene.motion, scene.frames[i++ & 1023], 0);
        benchmark::DoNotOptimize(tr.data());
    }
    state.SetItemsProcessed(state.iterations() * kNodes * 3);
}

template <typename Key>
size_t Span(const std::vector<Key> &keys, float f)
{
    auto it = std::upper_bound(keys.begin(), keys.end(), f, [](float x, const Key &k) { return x < k.frame; });
    const size_t hi = static_cast<size_t>(it - keys.begin());
    return hi == 0 ? 0 : hi - 1;
}

void BM_NodeMotion_glm(benchmark::State &state)
{
    const MotionScene scene;
    struct Pose {
        glm::vec3 t, s;
        glm::quat q;
    };
    std::vector<Pose> pose(kNodes);
    size_t i = 0;
    for (auto _ : state) {
        const float f = scene.frames[i++ & 1023];
        for (int n = 0; n < kNodes; ++n) {
            // Each channel has its own key list, so each is searched.
            auto v3 = [](const float *v) { return glm::vec3(v[0], v[1], v[2]); };
            auto vec = [&](const std::vector<KXS_MOTION_KEY_TRANSLATION_XYZ> &k) {
                const size_t lo = std::min(Span(k, f), k.size() - 2);
                const float t = (f - k[lo].frame) / (k[lo + 1].frame - k[lo].frame);
                return glm::mix(v3(k[lo].value), v3(k[lo + 1].value), t);
            };
            pose[n].t = vec(scene.trn[n]);
            pose[n].s = vec(scene.scl[n]);
            const auto &rk = scene.rot[n];
            const size_t lo = std::min(Span(rk, f), rk.size() - 2);
            const float t = (f - rk[lo].frame) / (rk[lo + 1].frame - rk[lo].frame);
            const glm::quat a(rk[lo].value[3], rk[lo].value[0], rk[lo].value[1], rk[lo].value[2]);
            const glm::quat b(rk[lo + 1].value[3], rk[lo + 1].value[0], rk[lo + 1].value[1], rk[lo + 1].value[2]);
            pose[n].q = glm::slerp(a, b, t);
        }
        benchmark::DoNotOptimize(pose.data());
    }
    state.SetItemsProcessed(state.iterations() * kNodes * 3);
}

// 100,000 sphere tests against a perspective volume.
constexpr int kSpheres = 100000;

struct Spheres {
    std::vector<KXS_VECTOR> centers;
    std::vector<KXS_MATRIX> views;
    Spheres()
    {
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> d(-200.0f, 200.0f);
        for (int i = 0; i < kSpheres; ++i) {
            centers.push_back({d(rng), d(rng), d(rng) - 200.0f});
            KXS_MATRIX m;
            kxMakeRotateXYZMatrix(&m, i * 7, i * 3, i);
            views.push_back(m);
        }
        KXS_MATRIX p;
        kxMakePerspectiveMatrix(&p, 0x2AAA, 4.0f / 3.0f, 1.0f, 1000.0f);
        const Float32 screen[6] = {320, 240, -320, 319, -240, 239};
        kxSetNearFarClip(1.0f, 1000.0f);
        kxSetViewVolumeProjection(&p, 0, screen);
    }
};

void BM_SphereTest_kx(benchmark::State &state)
{
    const Spheres s;
    for (auto _ : state) {
        Uint32 sum = 0;
        for (int i = 0; i < kSpheres; ++i) sum += kxClipSphere(&s.centers[i], 5.0f, &s.views[i]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kSpheres);
}

void BM_SphereTest_glm(benchmark::State &state)
{
    const Spheres s;
    const KXS_VIEW_VOLUME vol = *kxGetViewVolume();
    std::vector<glm::mat4> views(kSpheres);
    for (int i = 0; i < kSpheres; ++i) std::memcpy(&views[i], s.views[i].m, sizeof s.views[i].m);
    const glm::vec2 planes[4] = {{vol.side[4], vol.side[5]}, {vol.side[6], vol.side[7]},
                                 {vol.side[0], vol.side[1]}, {vol.side[2], vol.side[3]}};
    for (auto _ : state) {
        Uint32 sum = 0;
        for (int i = 0; i < kSpheres; ++i) {
            const KXS_VECTOR &c = s.centers[i];
            const glm::vec4 v = views[i] * glm::vec4(c.x, c.y, c.z, 1.0f);
            const float r = 5.0f;
            Uint32 code = 2;
            if (v.z > r - vol.znear || v.z < -vol.zfar - r) {
                code = 0x10;
            } else {
                if (v.z > -vol.znear - r || v.z < r - vol.zfar) code = 0;
                for (int p = 0; p < 4 && code != 0x10; ++p) {
                    const float d = glm::dot(planes[p], glm::vec2(p < 2 ? v.x : v.y, v.z));
                    if (d > r) code = 0x10;
                    else if (d > -r) code = 0;
                }
            }
            sum += code;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kSpheres);
}

BENCHMARK(BM_MatrixProduct_kx)->Iterations(10000);
BENCHMARK(BM_MatrixProduct_glm)->Iterations(10000);
BENCHMARK(BM_Slerp_kx);
BENCHMARK(BM_Slerp_glm);
BENCHMARK(BM_SinCos_kx);
BENCHMARK(BM_SinCos_glm);
BENCHMARK(BM_NodeMotion_kx);
BENCHMARK(BM_NodeMotion_glm);
BENCHMARK(BM_SphereTest_kx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SphereTest_glm)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    kxbench::PrintPeak();
    return 0;
}
