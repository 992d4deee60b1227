// core_internal.h - helpers the runtime core's sources share: safe float to
// angle conversion, key search and the depth-first node walk.
#pragma once

#include "kxruntime.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kxrt {

// pi/32768 as a float: integer angle to radians.
constexpr Float32 kAngleToRadian = 9.58738e-5f;
// 65536/2pi: radians to integer angle.
constexpr Float32 kRadianToAngle = 10430.378f;

// Truncation toward zero that saturates instead of overflowing (NaN gives 0),
// so bad key data cannot reach an undefined conversion.
inline Sint32 TruncToInt(double v)
{
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return static_cast<Sint32>(-2147483647 - 1);
    return static_cast<Sint32>(v);
}

// kxInvSqrt and kxSqrt, for the files that call them in inner loops.
inline Float32 InvSqrt(Float32 x) { return 1.0f / std::sqrt(x); }
inline Float32 SignedSqrt(Float32 x) { return x >= 0.0f ? std::sqrt(x) : -std::sqrt(-x); }

inline Sint32 RadiansToAngle(Float32 r) { return TruncToInt(static_cast<Float32>(r * kRadianToAngle)); }

inline Sint32 WrapAdd(Sint32 a, Sint32 b)
{
    return static_cast<Sint32>(static_cast<Uint32>(a) + static_cast<Uint32>(b));
}

inline Sint32 WrapNeg(Sint32 a)
{
    return static_cast<Sint32>(0u - static_cast<Uint32>(a));
}

// Record arrays of three floats as vectors and back.
inline KXS_VECTOR Vec3(const Float32 v[3])
{
    KXS_VECTOR r = {v[0], v[1], v[2]};
    return r;
}

inline void Store3(Float32 dst[3], const KXS_VECTOR &v)
{
    dst[0] = v.x;
    dst[1] = v.y;
    dst[2] = v.z;
}

// A node's stored inverse initial matrix as a matrix.
inline KXS_MATRIX InvInitMatrix(const KXS_NODE &node)
{
    KXS_MATRIX m;
    std::memcpy(m.m, node.invinit_mtx, sizeof m.m);
    return m;
}

inline KXS_MATRIX Identity()
{
    KXS_MATRIX m;
    kxMakeUnitMatrix(&m);
    return m;
}

// Last key whose frame is <= x (key 0 when x lies before it); n >= 1.
// xBefore(key) tells whether x lies before the key's frame. On sorted keys
// the answer is that of the halving search of the format's description.
// Long lists are mostly sampled at an even spacing, so the search starts
// where x falls on such a spacing and widens from there by doubling steps:
// a probe or two instead of a cache miss per halving, and never worse than
// twice the halvings on uneven lists.
template <typename Key, typename Before>
inline Sint32 FindKeyFrom(const Key *k, Sint32 n, Sint32 guess, Before xBefore)
{
    const auto bound = [&](Sint32 from, Sint32 to) {
        const Key *it = std::upper_bound(k + from, k + to, 0, [&](int, const Key &key) { return xBefore(key); });
        return static_cast<Sint32>(it - k);
    };
    Sint32 first;  // the first key x lies before, or n
    if (!xBefore(k[guess])) {
        Sint32 after = guess, i = guess + 1, step = 1;
        while (i < n && !xBefore(k[i])) {
            after = i;
            i += step;
            step *= 2;
        }
        first = bound(after + 1, i < n ? i : n);
    } else {
        Sint32 known = guess, i = guess - 1, step = 1;
        while (i >= 0 && xBefore(k[i])) {
            known = i;
            i -= step;
            step *= 2;
        }
        first = bound(i < 0 ? 0 : i + 1, known);
    }
    return first == 0 ? 0 : first - 1;
}

// Where x falls on an even spacing of the list's first and last frames.
inline Sint32 EvenSpacingGuess(Float32 first, Float32 last, Sint32 n, Float32 x)
{
    const Float32 span = last - first;
    if (!(span > 0.0f)) return 0;
    const Float32 t = (x - first) / span * static_cast<Float32>(n - 1);
    if (t >= static_cast<Float32>(n - 1)) return n - 1;
    return t > 0.0f ? static_cast<Sint32>(t) : 0;
}

constexpr Sint32 kShortKeyList = 16;

template <typename Key, typename Before>
inline Sint32 FindKey(const Key *k, Sint32 n, Before xBefore)
{
    const Key *it = std::upper_bound(k, k + n, 0, [&](int, const Key &key) { return xBefore(key); });
    return it == k ? 0 : static_cast<Sint32>(it - k) - 1;
}

template <typename Key>
inline Sint32 FindFloatKey(const Key *k, Sint32 n, Float32 x)
{
    const auto before = [x](const Key &key) { return x < key.frame; };
    if (n < kShortKeyList) return FindKey(k, n, before);
    return FindKeyFrom(k, n, EvenSpacingGuess(k[0].frame, k[n - 1].frame, n, x), before);
}

// Frames of keys with 16-bit frames are compared as the frame truncated to
// an integer and then to 16 bits.
inline Sint16 Frame16(Float32 x) { return static_cast<Sint16>(TruncToInt(x)); }

template <typename Key>
inline Sint32 FindShortKey(const Key *k, Sint32 n, Float32 x)
{
    const Sint16 xf = Frame16(x);
    const auto before = [xf](const Key &key) { return xf < key.frame; };
    if (n < kShortKeyList) return FindKey(k, n, before);
    return FindKeyFrom(k, n, EvenSpacingGuess(k[0].frame, k[n - 1].frame, n, xf), before);
}

inline bool NodeIndexOk(Sint32 i, Sint32 n) { return i >= 0 && i < n; }

// Depth first from `start`: a node, its child subtree, then its sibling
// chain, without recursion. Only links that agree with the list's order
// (each step goes to a node after every node seen) and with the parent
// links are followed, so bad links can neither loop nor skip the matching
// leave. enter(i) returns whether the node is walked (its subtree entered,
// leave(i) called after it).
template <typename Enter, typename Leave>
void WalkNodeTree(const KXS_NODE *nodes, Sint32 n, Sint32 start, Enter enter, Leave leave)
{
    if (!nodes || !NodeIndexOk(start, n)) return;
    Sint32 i = start, depth = 0, last = start;
    auto forward = [&](Sint32 to) { return to > last && to < n; };
    for (;;) {
        if (i > last) last = i;
        bool entered = enter(i);
        Sint32 c = nodes[i].child;
        if (entered && forward(c) && nodes[c].parent == i) {
            i = c;
            ++depth;
            continue;
        }
        if (entered) leave(i);
        for (;;) {
            Sint32 s = nodes[i].sibling;
            if (forward(s) && nodes[s].parent == nodes[i].parent) {
                i = s;
                break;
            }
            if (depth == 0) return;
            i = nodes[i].parent;
            --depth;
            leave(i);
        }
    }
}

// The user-channel callback and its pointer.
struct UserChannelHook {
    KXUserChannelCallback callback;
    void *user;
};
UserChannelHook &UserChannel();

}  // namespace kxrt
