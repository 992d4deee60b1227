// Key reduction of sampled channels and the quaternion math it shares with
// the rotation conversion.
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "motion/zqc_motion.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Hamilton product q * r. The order matters: as a rotation of a vector, r acts first and q second.
ZQCQuat Multiply(const ZQCQuat& q, const ZQCQuat& r) {
    return {q.w * r.x + q.x * r.w + q.y * r.z - q.z * r.y, q.w * r.y - q.x * r.z + q.y * r.w + q.z * r.x,
            q.w * r.z + q.x * r.y - q.y * r.x + q.z * r.w, q.w * r.w - q.x * r.x - q.y * r.y - q.z * r.z};
}

// Quaternions hold half angles. The halving and the sine run in double and are narrowed only at
// the end.
float HalfSin(float a) { return static_cast<float>(std::sin(static_cast<double>(a) / 2.0)); }
float HalfCos(float a) { return static_cast<float>(std::cos(static_cast<double>(a) / 2.0)); }

// Position of a key between two others by frame, not by index: 0 at first, 1 at last. The two end
// keys must lie on different frames, since their distance is the divisor.
float FrameT(const ZQCReduceState* s, int32_t key, int32_t first, int32_t last) {
    const float f = zqcGetKeyFrame(zqcGetKey(s->motion, key));
    const float ff = zqcGetKeyFrame(zqcGetKey(s->motion, first));
    const float fl = zqcGetKeyFrame(zqcGetKey(s->motion, last));
    return (f - ff) / (fl - ff);
}

// Reads the first four components of the key as x, y, z, w; used for channels whose keys already
// hold quaternions.
ZQCQuat KeyQuat(const ZQCReduceState* s, int32_t index) {
    const unsigned char* k = zqcGetKey(s->motion, index);
    return {zqcGetKeyValue(k, 0), zqcGetKeyValue(k, 1), zqcGetKeyValue(k, 2), zqcGetKeyValue(k, 3)};
}

// Needs s->rotationOrder, which the drivers set before the reduction runs. An order outside 0 to 5
// leaves q at the identity it starts with.
ZQCQuat KeyEuler(const ZQCReduceState* s, int32_t index) {
    const unsigned char* k = zqcGetKey(s->motion, index);
    ZQCQuat q{0.0f, 0.0f, 0.0f, 1.0f};
    zqcEulerToQuat(&q, zqcGetKeyValue(k, 0), zqcGetKeyValue(k, 1), zqcGetKeyValue(k, 2), s->rotationOrder);
    return q;
}

// Compares a key with the interpolation between keys a and b. The result is 1 - |dot|, which for
// unit quaternions is 0 for equal rotations and 1 for a half turn apart; zqcQuatEpsilon puts the
// tolerance on this same scale.
float QuatError(const ZQCReduceState* s, const ZQCQuat& key, const ZQCQuat& first, const ZQCQuat& last, int32_t k,
                int32_t a, int32_t b, bool spherical) {
    ZQCQuat q{};
    const float f = zqcGetKeyFrame(zqcGetKey(s->motion, k));
    const float ff = zqcGetKeyFrame(zqcGetKey(s->motion, a));
    const float fl = zqcGetKeyFrame(zqcGetKey(s->motion, b));
    // The two functions take the output in different places, but both expect last before first.
    if (spherical) zqcQuatSlerp(&q, &last, &first, f, ff, fl);
    else zqcQuatLerp(&last, &first, &q, f, ff, fl);
    // q and -q are the same rotation, so the sign of the dot product must not count as an error.
    return 1.0f - std::fabs(zqcQuatDot(key, q));
}

bool IsIn(uint32_t v, std::initializer_list<uint32_t> set) {
    for (uint32_t x : set)
        if (v == x) return true;
    return false;
}

// Accepts a single axis or all three together; a pair such as 0x3 is not matched. The bits mean
// this only for node, camera and light channels, as the material driver reads the same values
// differently.
bool IsTranslation(uint32_t c) { return IsIn(c, {0x1, 0x2, 0x4, 0x7}); }
bool IsRotation(uint32_t c) { return IsIn(c, {0x8, 0x10, 0x20, 0x38}); }
bool IsQuatInterpolation(uint32_t interp) { return interp == 0x200 || interp == 0x400; }

void SetLinear(ZQCReduceState* s) {
    s->error = zqcKeyErrorLinear;
    s->diff = zqcKeyDiffValues;
}

// The error function must match the interpolation, 0x400 slerp or 0x200 lerp, or keys would be
// judged against a curve other than the one played. euler says that the keys hold angles to be
// converted first.
void SetQuat(ZQCReduceState* s, uint32_t interp, bool euler) {
    if (euler) {
        s->error = interp == 0x400 ? zqcKeyErrorEulerSlerp : zqcKeyErrorEulerLerp;
        s->diff = zqcKeyDiffEuler;
    } else {
        s->error = interp == 0x400 ? zqcKeyErrorQuatSlerp : zqcKeyErrorQuatLerp;
        s->diff = zqcKeyDiffQuat;
    }
}

// Runs `pick` on every motion of the list with enough keys; `pick` fills the
// tolerances and functions and returns false to leave the motion alone.
template <class Pick>
int OptimizeList(KXC_MOTIONLIST* list, const KXRConvertOptions* options, int32_t minKeys, Pick pick) {
    // One flag table, sized for the longest motion, serves the whole list. That works because
    // zqcOptimizeChannel clears the part it uses and reduction never adds keys beyond the original
    // count.
    const int32_t longest = zqcGetMaxKeyCount(list);
    if (longest <= 0) return 0;
    auto* flags = static_cast<uint8_t*>(ZQC_MALLOC(static_cast<size_t>(longest)));
    if (!flags) {
        kxcError(KXC_ERR_MEMORY, "Memory allocation error[Motion Optimize Key Table]");
        return KXC_ERR_MEMORY;
    }
    for (KXC_MOTION* m = list->head; m; m = m->next) {
        if (m->keyCount < minKeys || zqcGetKeySize(m->keyType) == 0) continue;
        // A fresh state for each motion, so epsilon, tau and rotationOrder are 0 unless pick sets
        // them, and nothing carries over from the previous motion.
        ZQCReduceState s{};
        s.motion = m;
        s.flags = flags;
        s.repeatType = options->motionRepeatType;
        // Set before pick runs, so that pick only has to replace the functions for quaternion
        // interpolation.
        SetLinear(&s);
        if (!pick(m, &s)) continue;
        // A tolerance of 0 or less turns the reduction off for this motion. Written as a negation,
        // the test also skips a NaN.
        if (!(s.epsilon > 0.0f)) continue;
        zqcOptimizeChannel(&s);
    }
    zqcFree(flags);
    return 0;
}

}  // namespace

// ---- quaternions ----------------------------------------------------------------------------

void zqcQuatSetRotateX(ZQCQuat* q, float a) { *q = {HalfSin(a), 0.0f, 0.0f, HalfCos(a)}; }
void zqcQuatSetRotateY(ZQCQuat* q, float a) { *q = {0.0f, HalfSin(a), 0.0f, HalfCos(a)}; }
void zqcQuatSetRotateZ(ZQCQuat* q, float a) { *q = {0.0f, 0.0f, HalfSin(a), HalfCos(a)}; }

// Multiplies on the right, so the new turn acts on a vector before the turns already in q.
// zqcEulerToQuat relies on this and adds its axes from the last applied to the first.
void zqcQuatRotateX(ZQCQuat* q, float a) {
    ZQCQuat r;
    zqcQuatSetRotateX(&r, a);
    *q = Multiply(*q, r);
}
void zqcQuatRotateY(ZQCQuat* q, float a) {
    ZQCQuat r;
    zqcQuatSetRotateY(&r, a);
    *q = Multiply(*q, r);
}
void zqcQuatRotateZ(ZQCQuat* q, float a) {
    ZQCQuat r;
    zqcQuatSetRotateZ(&r, a);
    *q = Multiply(*q, r);
}

// Angles are in radians. Order 0 builds Z * Y * X, which turns a vector about X first, then Y,
// then Z; order 5 builds X * Y * Z and turns about Z first. Any other order leaves out unwritten,
// so the caller has to initialize it.
void zqcEulerToQuat(ZQCQuat* out, float x, float y, float z, int order) {
    switch (order) {
    case 0: zqcQuatSetRotateZ(out, z); zqcQuatRotateY(out, y); zqcQuatRotateX(out, x); break;
    case 1: zqcQuatSetRotateY(out, y); zqcQuatRotateZ(out, z); zqcQuatRotateX(out, x); break;
    case 2: zqcQuatSetRotateX(out, x); zqcQuatRotateZ(out, z); zqcQuatRotateY(out, y); break;
    case 3: zqcQuatSetRotateZ(out, z); zqcQuatRotateX(out, x); zqcQuatRotateY(out, y); break;
    case 4: zqcQuatSetRotateY(out, y); zqcQuatRotateX(out, x); zqcQuatRotateZ(out, z); break;
    case 5: zqcQuatSetRotateX(out, x); zqcQuatRotateY(out, y); zqcQuatRotateZ(out, z); break;
    default: break;
    }
}

float zqcQuatDot(const ZQCQuat& a, const ZQCQuat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

void zqcQuatLerp(const ZQCQuat* last, const ZQCQuat* first, ZQCQuat* out, float f, float fFirst, float fLast) {
    // fFirst and fLast must differ.
    const float t = (f - fFirst) / (fLast - fFirst);
    ZQCQuat l = *last;
    // Flipping one end when the dot product is negative makes the blend take the shorter way
    // round.
    if (zqcQuatDot(*first, l) < 0.0f) l = {-l.x, -l.y, -l.z, -l.w};
    ZQCQuat r{first->x + t * (l.x - first->x), first->y + t * (l.y - first->y), first->z + t * (l.z - first->z),
              first->w + t * (l.w - first->w)};
    const float len = std::sqrt(zqcQuatDot(r, r));
    // Blending shortens the quaternion, so it is scaled back to unit length. A zero result is left
    // as it is rather than divided by 0.
    if (len > 0.0f) r = {r.x / len, r.y / len, r.z / len, r.w / len};
    *out = r;
}

// Works without trigonometric calls: the weights come from t and the cosine between the two ends.
// At t = 0 the result is first; at t = 1 it is last, negated if the dot product was negative.
void zqcQuatSlerp(ZQCQuat* out, const ZQCQuat* last, const ZQCQuat* first, float f, float fFirst, float fLast) {
    const float t = (f - fFirst) / (fLast - fFirst);
    const float d = zqcQuatDot(*first, *last);
    // Carries the shorter-way flip into the weight of last, while c keeps the size of the cosine.
    const float sign = d < 0.0f ? -1.0f : 1.0f;
    const float c = std::fabs(d);
    float wf, wl;
    if (c < 0.99999f) {
        const float k = 2.0f - 2.828427f / std::sqrt(1.0f + c);
        const float g = t * k;
        const float a = (1.0f - g) * (1.0f - t);
        const float b = t - g * (1.0f - t);
        const float l = std::sqrt(a * a + b * b + 2.0f * a * b * c);
        wf = a * l;
        wl = sign * b * l;
    } else {
        // Ends this close together are blended with plain linear weights.
        wf = 1.0f - t;
        wl = sign * t;
    }
    *out = {wf * first->x + wl * last->x, wf * first->y + wl * last->y, wf * first->z + wl * last->z,
            wf * first->w + wl * last->w};
}

// ---- error and difference functions ----------------------------------------------------------

float zqcKeyErrorLinear(const ZQCReduceState* s, int32_t key, int32_t first, int32_t last) {
    const float t = FrameT(s, key, first, last);
    const unsigned char* k = zqcGetKey(s->motion, key);
    const unsigned char* a = zqcGetKey(s->motion, first);
    const unsigned char* b = zqcGetKey(s->motion, last);
    float worst = 0.0f;
    for (int c = 0, n = zqcGetKeyComponentCount(s->motion->keyType); c < n; ++c) {
        const float va = zqcGetKeyValue(a, c);
        const float e = std::fabs(zqcGetKeyValue(k, c) - (va + t * (zqcGetKeyValue(b, c) - va)));
        if (e > worst) worst = e;
    }
    return worst;
}

// Largest difference in any one component. zqcReduceKeyRuns tests it against exactly 0 to find
// stretches where the value stands still.
float zqcKeyDiffValues(const ZQCReduceState* s, int32_t a, int32_t b) {
    const unsigned char* ka = zqcGetKey(s->motion, a);
    const unsigned char* kb = zqcGetKey(s->motion, b);
    float worst = 0.0f;
    for (int c = 0, n = zqcGetKeyComponentCount(s->motion->keyType); c < n; ++c) {
        const float e = std::fabs(zqcGetKeyValue(ka, c) - zqcGetKeyValue(kb, c));
        if (e > worst) worst = e;
    }
    return worst;
}

float zqcKeyErrorQuatLerp(const ZQCReduceState* s, int32_t key, int32_t first, int32_t last) {
    return QuatError(s, KeyQuat(s, key), KeyQuat(s, first), KeyQuat(s, last), key, first, last, false);
}
float zqcKeyErrorQuatSlerp(const ZQCReduceState* s, int32_t key, int32_t first, int32_t last) {
    return QuatError(s, KeyQuat(s, key), KeyQuat(s, first), KeyQuat(s, last), key, first, last, true);
}
// The angles of each key become a quaternion before interpolation, so the error measures the
// resulting rotation and not the single angles.
float zqcKeyErrorEulerLerp(const ZQCReduceState* s, int32_t key, int32_t first, int32_t last) {
    return QuatError(s, KeyEuler(s, key), KeyEuler(s, first), KeyEuler(s, last), key, first, last, false);
}
float zqcKeyErrorEulerSlerp(const ZQCReduceState* s, int32_t key, int32_t first, int32_t last) {
    return QuatError(s, KeyEuler(s, key), KeyEuler(s, first), KeyEuler(s, last), key, first, last, true);
}
// 0 for q and -q alike, since both are the same rotation.
float zqcKeyDiffQuat(const ZQCReduceState* s, int32_t a, int32_t b) {
    return 1.0f - std::fabs(zqcQuatDot(KeyQuat(s, a), KeyQuat(s, b)));
}
float zqcKeyDiffEuler(const ZQCReduceState* s, int32_t a, int32_t b) {
    return 1.0f - std::fabs(zqcQuatDot(KeyEuler(s, a), KeyEuler(s, b)));
}

// ---- reduction ---------------------------------------------------------------------------------

// Splits each range at its worst key until interpolation holds everywhere.
// The ranges wait on a heap stack rather than the call stack, so a channel of
// any length is safe; the kept keys do not depend on the order of the ranges.
int32_t zqcReduceKeyRange(ZQCReduceState* s, int32_t first, int32_t last) {
    // The result counts both end keys, although their flags are set by the caller. Adjacent keys
    // have nothing between them to drop.
    if (last - first <= 1) return 2;
    int32_t kept = 2;
    std::vector<std::pair<int32_t, int32_t>> ranges{{first, last}};
    while (!ranges.empty()) {
        const auto [a, b] = ranges.back();
        ranges.pop_back();
        if (b - a <= 1) continue;
        float worst = 0.0f;
        int32_t split = -1;
        for (int32_t k = a + 1; k < b; ++k) {
            const float e = s->error(s, k, a, b);
            // The strict comparison keeps the earliest key on a tie, and leaves split at -1 when
            // every key lies exactly on the curve.
            if (e > worst) {
                worst = e;
                split = k;
            }
        }
        // An error equal to epsilon is still accepted.
        if (split < 0 || worst <= s->epsilon) continue;
        s->flags[split] = 1;
        ++kept;
        // The split key ends one range and starts the other, but was counted once above.
        ranges.push_back({split, b});
        ranges.push_back({a, split});
    }
    return kept;
}

// Cuts the keys where the value starts or stops changing, so that a hold keeps both its ends and
// is not blended into the movement beside it. For values 0, 0, 0, 5, 9, 9 on frames 0 to 5 and
// epsilon 1, the runs end at keys 2, 4 and 5; key 3 is 0.5 off the line and goes, which leaves
// keys 0, 2, 4, 5 and returns 4.
int32_t zqcReduceKeyRuns(ZQCReduceState* s, int32_t a, int32_t b) {
    if (b - a == 1) return 2;
    // Stands for the first key, flagged by the caller. Each run then adds only the keys after its
    // start; with a equal to b the loop never runs and 1 is returned.
    int32_t count = 1;
    while (a < b) {
        int32_t i = a + 1;
        if (s->diff(s, a, a + 1) != 0.0f) {
            while (i < b && s->diff(s, i, i + 1) != 0.0f) ++i;
            s->flags[i] = 1;
            // The start of the run is already in count as the end of the run before it, hence the
            // -1.
            count += zqcReduceKeyRange(s, a, i) - 1;
        } else {
            while (i < b && s->diff(s, a, i + 1) == 0.0f) ++i;
            // A hold is measured against its first key and not from neighbour to neighbour, so
            // steps too small to show in diff cannot add up unnoticed.
            s->flags[i] = 1;
            count += 1;
        }
        a = i;
    }
    return count;
}

// Puts dropped keys back where two kept neighbours lie tau or more apart. With tau = pi and values
// 0, 2, 4, 6 of which only the ends are kept, the gap is 6; keys 1 and 2 return and each step is 2
// again.
int32_t zqcAddThresholdKeys(ZQCReduceState* s) {
    const int32_t n = s->motion->keyCount;
    int32_t added = 0;
    int32_t i = 0;
    while (i < n && !s->flags[i]) ++i;
    while (i < n) {
        int32_t j = i + 1;
        while (j < n && !s->flags[j]) ++j;
        if (j >= n) break;
        // Without a key in between there is nothing to restore, however wide the gap.
        if (j - i >= 2 && s->diff(s, j, i) >= s->tau) {
            int32_t q = i;
            for (int32_t k = i + 1; k < j; ++k) {
                // Looks one key ahead: k is kept when waiting for k + 1 would leave a step of tau
                // or more from q, the last key kept.
                if (s->diff(s, k + 1, q) >= s->tau) {
                    s->flags[k] = 1;
                    q = k;
                    ++added;
                }
            }
        }
        i = j;
    }
    return added;
}

// Slides the flagged keys to the front in their old order and shrinks the array. This is where
// keys really go; until then the flags index the original, complete key array.
void zqcCompactKeys(ZQCReduceState* s) {
    KXC_MOTION* m = s->motion;
    const size_t size = zqcGetKeySize(m->keyType);
    auto* keys = static_cast<unsigned char*>(m->keys);
    int32_t kept = 0;
    for (int32_t k = 0; k < m->keyCount; ++k) {
        if (!s->flags[k]) continue;
        // kept never exceeds k, so no key is overwritten before it has been read.
        if (kept != k) std::memmove(keys + size * static_cast<size_t>(kept), keys + size * static_cast<size_t>(k), size);
        ++kept;
    }
    if (kept == m->keyCount) return;
    m->keyCount = kept;
    // With nothing kept the block stays as it is, which avoids a reallocation to size 0.
    if (kept > 0) {
        // If shrinking fails, the old block is still valid and holds the kept keys, so the failure
        // can be ignored.
        if (void* shrunk = ZQC_REALLOC(m->keys, size * static_cast<size_t>(kept))) m->keys = shrunk;
    }
}

void zqcOptimizeChannel(ZQCReduceState* s) {
    KXC_MOTION* m = s->motion;
    const int32_t count = m->keyCount;
    if (count <= 0) return;
    const int32_t last = count - 1;
    // The table still holds the flags of the previous motion.
    std::memset(s->flags, 0, static_cast<size_t>(count));
    // Masks off the repeat bits (0x1F0000), which are looked at separately below.
    const uint32_t interp = m->runtimeKeyType & 0xE77;
    if (interp == 0x2 || IsQuatInterpolation(interp)) {
        // The first and last keys are fixed before the split, because the reduction only ever
        // flags keys after its start. With a single key both are key 0.
        s->flags[0] = s->flags[last] = 1;
        int32_t n = zqcReduceKeyRuns(s, 0, last);
        // Must follow the reduction, as it works on the gaps the reduction leaves.
        if (s->tau > 0.0f) n += zqcAddThresholdKeys(s);
        const uint32_t repeat = m->runtimeKeyType & 0x1F0000;
        // Only the end keys are left. If they also agree within epsilon, the channel is constant:
        // one key remains and the whole key type, repeat bits included, is replaced.
        if (n == 2) {
            if ((repeat == 0x20000 || repeat == 0x40000 || repeat == 0x80000) && s->diff(s, 0, last) < s->epsilon) {
                m->runtimeKeyType = 0x20004;
                s->flags[last] = 0;
            }
        } else if (count >= 3 && s->repeatType != 2 && repeat == 0x20000) {
            // n is at least 3 here, so some key between the ends is flagged and both searches stop
            // on one. An end key goes when its nearest kept neighbour has the same value within
            // epsilon; even if both ends go, that inner key remains.
            int32_t k = 1;
            while (k < last && !s->flags[k]) ++k;
            if (s->diff(s, 0, k) < s->epsilon) s->flags[0] = 0;
            int32_t j = last - 1;
            while (j > 0 && !s->flags[j]) --j;
            if (s->diff(s, last, j) < s->epsilon) s->flags[last] = 0;
        }
    } else if (interp == 0x20) {
        // Leaves before zqcCompactKeys on purpose: the flags are all 0 at this point, and
        // compacting would delete every key.
        if (m->keyType != 4) return;
        s->flags[0] = s->flags[last] = 1;
        // An inner key goes only if its value equals both neighbours exactly and the group floats
        // on the sides facing each other are 0. Epsilon plays no part in this test. Neighbours are
        // read from the uncompacted keys, so a long flat stretch loses all its inner keys.
        for (int32_t k = 1; k < last; ++k) {
            const unsigned char* p = zqcGetKey(m, k - 1);
            const unsigned char* c = zqcGetKey(m, k);
            const unsigned char* n = zqcGetKey(m, k + 1);
            const bool flat = zqcGetKeyValue(p, 0) == zqcGetKeyValue(c, 0) &&
                              zqcGetKeyValue(c, 0) == zqcGetKeyValue(n, 0) &&
                              zqcLoadFloat(p + ZQC_KEY4_GROUP_B) == 0.0f && zqcLoadFloat(c + ZQC_KEY4_GROUP_A) == 0.0f &&
                              zqcLoadFloat(c + ZQC_KEY4_GROUP_B) == 0.0f && zqcLoadFloat(n + ZQC_KEY4_GROUP_A) == 0.0f;
            if (!flat) s->flags[k] = 1;
        }
    } else {
        // Other interpolation types keep all their keys; as above, compacting with empty flags
        // would remove them.
        return;
    }
    zqcCompactKeys(s);
}

// Turns an angle in radians into the 1 - |dot| measure of the quaternion functions: pi / 2 gives 1
// - cos(pi / 4), about 0.293. An angle of 0 or less gives 0, which OptimizeList takes as no
// reduction; from pi on the result is 1, the largest value the measure has for unit quaternions.
float zqcQuatEpsilon(float angle) {
    if (angle <= 0.0f) return 0.0f;
    if (angle >= kPi) return 1.0f;
    return 1.0f - static_cast<float>(std::cos(static_cast<double>(angle) / 2.0));
}

// 0 for an empty list, on which OptimizeList returns before it allocates anything.
int32_t zqcGetMaxKeyCount(const KXC_MOTIONLIST* list) {
    int32_t longest = 0;
    for (const KXC_MOTION* m = list->head; m; m = m->next)
        if (m->keyCount > longest) longest = m->keyCount;
    return longest;
}

// ---- drivers --------------------------------------------------------------------------------------

int zqcOptimizeNodeMotion(KXC_MOTIONLIST* list, const KXC_ARRAY<KXC_NODE>* nodes, const KXRConvertOptions* o) {
    // Ten tolerance sets, indexed by the reNumber of the node that owns the motion; entry 0 is the
    // default. rotSets must keep the same order.
    const float quatSets[] = {o->nodeMotQuatEpsilon,  o->nodeMotQuatEpsilon1, o->nodeMotQuatEpsilon2,
                              o->nodeMotQuatEpsilon3, o->nodeMotQuatEpsilon4, o->nodeMotQuatEpsilon5,
                              o->nodeMotQuatEpsilon6, o->nodeMotQuatEpsilon7, o->nodeMotQuatEpsilon8,
                              o->nodeMotQuatEpsilon9};
    const float rotSets[] = {o->nodeMotRotEpsilon,  o->nodeMotRotEpsilon1, o->nodeMotRotEpsilon2, o->nodeMotRotEpsilon3,
                             o->nodeMotRotEpsilon4, o->nodeMotRotEpsilon5, o->nodeMotRotEpsilon6, o->nodeMotRotEpsilon7,
                             o->nodeMotRotEpsilon8, o->nodeMotRotEpsilon9};
    return OptimizeList(list, o, 2, [&](const KXC_MOTION* m, ZQCReduceState* s) {
        // Without a node array, or with an owner outside it, the motion is still reduced, with set
        // 0 and rotation order 0.
        const KXC_NODE* node = nodes && m->owner >= 0 && m->owner < nodes->count ? &(*nodes)[m->owner] : nullptr;
        // Numbers outside 1 to 9 fall back to set 0, so the index always lies inside both tables.
        const int set = node && node->reNumber >= 1 && node->reNumber <= 9 ? node->reNumber : 0;
        s->rotationOrder = node ? node->rotationOrder : 0;
        const uint32_t interp = m->runtimeKeyType & 0xE77;
        const uint32_t c = m->channel;
        if (IsQuatInterpolation(interp)) {
            s->epsilon = zqcQuatEpsilon(quatSets[set]);
            // Channel 0x38 holds three Euler angles even under quaternion interpolation; other
            // channels are read as quaternions. tau stays 0 on this path, so no threshold keys are
            // added.
            SetQuat(s, interp, c == 0x38);
            return true;
        }
        if (interp != 0x2 && interp != 0x20) return false;
        // The tolerance grows with globalScale, like the lengths it is compared with; the rotation
        // and scale tolerances are used as they are.
        if (IsTranslation(c)) s->epsilon = o->nodeMotTrnEpsilon * o->globalScale;
        else if (IsRotation(c)) {
            s->epsilon = rotSets[set];
            // With the angle option at 0, kept keys that lie half a turn or more apart get their
            // inner keys back through zqcAddThresholdKeys. Any other setting leaves tau at 0 and
            // skips that step.
            s->tau = o->nodeMotionAngle == 0 ? kPi : 0.0f;
        } else if (IsIn(c, {0x80, 0x100, 0x200, 0x380})) s->epsilon = o->nodeMotSclEpsilon;
        else return false;
        return true;
    });
}

// Shares the translation and rotation bits with nodes, but from 0x100 on the channel values mean
// something else, so the chains of the drivers cannot be merged. Tolerances for positions and
// distances are scaled by gs; those for angles, the up vector and the aspect are not.
int zqcOptimizeCameraMotion(KXC_CAMERA* camera, const KXRConvertOptions* o) {
    const float gs = o->globalScale;
    return OptimizeList(&camera->motions, o, 2, [&](const KXC_MOTION* m, ZQCReduceState* s) {
        s->rotationOrder = camera->rotationOrder;
        const uint32_t interp = m->runtimeKeyType & 0xE77;
        const uint32_t c = m->channel;
        if (IsQuatInterpolation(interp)) {
            s->epsilon = zqcQuatEpsilon(o->cameraMotQuatEpsilon);
            SetQuat(s, interp, c == 0x38);
            return true;
        }
        if (interp != 0x2 && interp != 0x20) return false;
        if (IsTranslation(c)) s->epsilon = o->cameraMotTrnEpsilon * gs;
        else if (IsRotation(c)) {
            s->epsilon = o->cameraMotRotEpsilon;
            s->tau = o->cameraMotionRotAngle == 0 ? kPi : 0.0f;
        } else if (IsIn(c, {0x100, 0x200, 0x400, 0x700})) s->epsilon = o->cameraMotTgtEpsilon * gs;
        else if (c == 0x800) {
            s->epsilon = o->cameraMotRollEpsilon;
            s->tau = o->cameraMotionRollAngle == 0 ? kPi : 0.0f;
        } else if (IsIn(c, {0x1000, 0x2000, 0x4000, 0x7000})) s->epsilon = o->cameraMotUpVecEpsilon;
        else if (IsIn(c, {0x8000, 0x10000, 0x20000, 0x38000})) s->epsilon = o->cameraMotUpTgtEpsilon * gs;
        else if (c == 0x40000) {
            s->epsilon = o->cameraMotFovyEpsilon;
            // Roll and field of view are angles too, and each follows its own angle option rather
            // than the one for rotation.
            s->tau = o->cameraMotionFovyAngle == 0 ? kPi : 0.0f;
        } else if (c == 0x80000) s->epsilon = o->cameraMotZNearEpsilon * gs;
        else if (c == 0x100000) s->epsilon = o->cameraMotZFarEpsilon * gs;
        else if (c == 0x200000) s->epsilon = o->cameraMotAspectEpsilon;
        else return false;
        return true;
    });
}

// Same scheme as for cameras with the channel values of lights: 0x800 is a color here and 0x40000
// the inner angle. Only the rotation channels set tau; the falloff and range distances are scaled
// by gs.
int zqcOptimizeLightMotion(KXC_LIGHT* light, const KXRConvertOptions* o) {
    const float gs = o->globalScale;
    return OptimizeList(&light->motions, o, 2, [&](const KXC_MOTION* m, ZQCReduceState* s) {
        s->rotationOrder = light->rotationOrder;
        const uint32_t interp = m->runtimeKeyType & 0xE77;
        const uint32_t c = m->channel;
        if (IsQuatInterpolation(interp)) {
            s->epsilon = zqcQuatEpsilon(o->lightMotQuatEpsilon);
            SetQuat(s, interp, c == 0x38);
            return true;
        }
        if (interp != 0x2 && interp != 0x20) return false;
        if (IsTranslation(c)) s->epsilon = o->lightMotTrnEpsilon * gs;
        else if (IsRotation(c)) {
            s->epsilon = o->lightMotRotEpsilon;
            s->tau = o->lightMotionRotAngle == 0 ? kPi : 0.0f;
        } else if (IsIn(c, {0x100, 0x200, 0x400, 0x700})) s->epsilon = o->lightMotTgtEpsilon * gs;
        else if (IsIn(c, {0x800, 0x1000, 0x2000, 0x3800})) s->epsilon = o->lightMotColorEpsilon;
        else if (c == 0x4000) s->epsilon = o->lightMotAlphaEpsilon;
        else if (c == 0x8000) s->epsilon = o->lightMotIntensityEpsilon;
        else if (c == 0x10000) s->epsilon = o->lightMotFalloffStartEpsilon * gs;
        else if (c == 0x20000) s->epsilon = o->lightMotFalloffEndEpsilon * gs;
        else if (c == 0x40000) s->epsilon = o->lightMotInnerAngleEpsilon;
        else if (c == 0x80000) s->epsilon = o->lightMotOuterAngleEpsilon;
        else if (c == 0x100000) s->epsilon = o->lightMotInnerRangeEpsilon * gs;
        else if (c == 0x200000) s->epsilon = o->lightMotOuterRangeEpsilon * gs;
        else return false;
        return true;
    });
}

int zqcOptimizeMorphWeightMotion(KXC_MOTIONLIST* list, const KXRConvertOptions* o) {
    // One tolerance covers the whole list, so a disabled one can return before the flag table is
    // allocated.
    if (!(o->morphWtMotEpsilon > 0.0f)) return 0;
    // The minimum of 1 lets single-key motions in; they come out unchanged, since their only key
    // is both first and last.
    return OptimizeList(list, o, 1, [&](const KXC_MOTION* m, ZQCReduceState* s) {
        const uint32_t interp = m->runtimeKeyType & 0xE77;
        if (interp != 0x2 && interp != 0x20) return false;
        s->epsilon = o->morphWtMotEpsilon;
        return true;
    });
}

// Material channels have a numbering of their own, in which 0x8 belongs to the diffuse color and
// not to a rotation. Each color accepts one component or all three. No tolerance is scaled, and no
// tau or quaternion function is used.
int zqcOptimizeMaterialMotion(KXC_MOTIONLIST* list, const KXRConvertOptions* o) {
    return OptimizeList(list, o, 2, [&](const KXC_MOTION* m, ZQCReduceState* s) {
        const uint32_t interp = m->runtimeKeyType & 0xE77;
        if (interp != 0x2 && interp != 0x20) return false;
        const uint32_t c = m->channel;
        if (IsIn(c, {0x2, 0x4, 0x8, 0xE})) s->epsilon = o->materialMotDiffuseEpsilon;
        else if (c == 0x10) s->epsilon = o->materialMotAlphaEpsilon;
        else if (IsIn(c, {0x20, 0x40, 0x80, 0xE0})) s->epsilon = o->materialMotSpecularEpsilon;
        else if (c == 0x100) s->epsilon = o->materialMotSpecLevelEpsilon;
        else if (c == 0x200) s->epsilon = o->materialMotSpecGlossEpsilon;
        else if (IsIn(c, {0x400, 0x800, 0x1000, 0x1C00})) s->epsilon = o->materialMotAmbientEpsilon;
        else if (c == 0x4000) s->epsilon = o->materialMotTexBlendEpsilon;
        else if (IsIn(c, {0x8000, 0x10000, 0x18000})) s->epsilon = o->materialMotOffsetUvEpsilon;
        else return false;
        return true;
    });
}
