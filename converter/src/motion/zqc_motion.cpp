// Node, camera and light motion processing: channel merging, rotation
// conversion and continuity, sub-motion split, runtime bits, global scale and
// output names.
#include "motion/zqc_motion.h"

#include <cmath>
#include <numbers>
#include <string>
#include <unordered_map>

#include "driver/zqc_internal.h"
#include "driver/zqc_stages.h"
#include "platform/runtime_names.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

struct ChannelRow {
    uint32_t source, runtime;
    const char* name;
};

constexpr ChannelRow kNodeRows[] = {
    {0x1, 0x100, "posx"},      {0x2, 0x200, "posy"},      {0x4, 0x400, "posz"},     {0x7, 0x700, "pos"},
    {0x8, 0x800, "rotx"},      {0x10, 0x1000, "roty"},    {0x20, 0x2000, "rotz"},   {0x38, 0x3800, "rot"},
    {0x40, 0x4000, "quat"},    {0x80, 0x8000, "sclx"},    {0x100, 0x10000, "scly"}, {0x200, 0x20000, "sclz"},
    {0x380, 0x38000, "scl"},   {0x400, 0x80000, "usrf"},  {0x800, 0x40000, "usr"},  {0x1000, 0x100000, "hide"},
};

constexpr ChannelRow kCameraRows[] = {
    {0x1, 0x100, "posx"},           {0x2, 0x200, "posy"},           {0x4, 0x400, "posz"},
    {0x7, 0x700, "pos"},            {0x8, 0x800, "rotx"},           {0x10, 0x1000, "roty"},
    {0x20, 0x2000, "rotz"},         {0x38, 0x3800, "rot"},          {0x40, 0x4000, "quat"},
    {0x100, 0x40000, "tgtx"},       {0x200, 0x80000, "tgty"},       {0x400, 0x100000, "tgtz"},
    {0x700, 0x1C0000, "tgt"},       {0x800, 0x200000, "roll"},      {0x8000, 0x400000, "uptx"},
    {0x10000, 0x800000, "upty"},    {0x20000, 0x1000000, "uptz"},   {0x38000, 0x1C00000, "upt"},
    {0x1000, 0x2000000, "upvx"},    {0x2000, 0x4000000, "upvy"},    {0x4000, 0x8000000, "upvz"},
    {0x7000, 0xE000000, "upv"},     {0x40000, 0x10000000, "fovy"},  {0x80000, 0x20000000, "znear"},
    {0x100000, 0x40000000, "zfar"}, {0x200000, 0x80000000, "aspect"},
};

constexpr ChannelRow kLightRows[] = {
    {0x1, 0x100, "posx"},          {0x2, 0x200, "posy"},             {0x4, 0x400, "posz"},
    {0x7, 0x700, "pos"},           {0x8, 0x800, "rotx"},             {0x10, 0x1000, "roty"},
    {0x20, 0x2000, "rotz"},        {0x38, 0x3800, "rot"},            {0x40, 0x4000, "quat"},
    {0x100, 0x40000, "tgtx"},      {0x200, 0x80000, "tgty"},         {0x400, 0x100000, "tgtz"},
    {0x700, 0x1C0000, "tgt"},      {0x800, 0x200000, "red"},         {0x1000, 0x400000, "grn"},
    {0x2000, 0x800000, "blue"},    {0x3800, 0xE00000, "col"},        {0x4000, 0x1000000, "alpha"},
    {0x8000, 0x2000000, "intn"},   {0x10000, 0x4000000, "falloffstart"}, {0x20000, 0x8000000, "falloffend"},
    {0x40000, 0x10000000, "inang"}, {0x80000, 0x20000000, "outang"}, {0x100000, 0x40000000, "inrange"},
    {0x200000, 0x80000000, "outrange"},
};

constexpr ChannelRow kMaterialRows[] = {
    {0x1, 0x100, "hide"},            {0x2, 0x200, "r"},               {0x4, 0x400, "g"},
    {0x8, 0x800, "b"},               {0x10, 0x1000, "a"},             {0x20, 0x2000, "spec_r"},
    {0x40, 0x4000, "spec_g"},        {0x80, 0x8000, "spec_b"},        {0x100, 0x10000, "spec_level"},
    {0x200, 0x20000, "spec_gloss"},  {0x400, 0x40000, "ambi_r"},      {0x800, 0x80000, "ambi_g"},
    {0x1000, 0x100000, "ambi_b"},    {0x2000, 0x200000, "tex_idx"},   {0x4000, 0x400000, "tex_blend"},
    {0x8000, 0x800000, "offset_u"},  {0x10000, 0x1000000, "offset_v"}, {0x20000, 0x2000000, "user"},
    {0xE, 0xE00, "rgb"},             {0xE0, 0xE000, "spec_rgb"},      {0x1C00, 0x1C0000, "ambi_rgb"},
    {0x18000, 0x1800000, "offset_uv"},
};

template <size_t N>
const ChannelRow* Rows(const ChannelRow (&rows)[N], size_t* count) {
    *count = N;
    return rows;
}

const ChannelRow* TableOf(int kind, size_t* count) {
    switch (kind) {
    case ZQC_MOTION_NODE: return Rows(kNodeRows, count);
    case ZQC_MOTION_CAMERA: return Rows(kCameraRows, count);
    case ZQC_MOTION_LIGHT: return Rows(kLightRows, count);
    case ZQC_MOTION_MATERIAL: return Rows(kMaterialRows, count);
    default: *count = 0; return nullptr;
    }
}

unsigned char* Keys(KXC_MOTION* m) { return static_cast<unsigned char*>(m->keys); }

// Unwraps v by whole turns to lie within half a turn of p.
double Unwrap(double v, double p) { return v - kTwoPi * std::floor((v - p) / kTwoPi + 0.5); }

void UnlinkAndFree(KXC_MOTIONLIST* list, KXC_MOTION* m) {
    zqcRemoveMotion(list, m);
    zqcFreeMotion(m);
}

// Adjusts three partner channels together, choosing per key between the
// plain unwrapped angles and the same rotation written the other way round.
void AdjustTriple(KXC_MOTION* mx, KXC_MOTION* my, KXC_MOTION* mz, int order) {
    for (int32_t k = 1; k < mx->keyCount; ++k) {
        unsigned char* kx = zqcGetKey(mx, k);
        unsigned char* ky = zqcGetKey(my, k);
        unsigned char* kz = zqcGetKey(mz, k);
        const double p[3] = {zqcGetKeyValue(zqcGetKey(mx, k - 1), 0), zqcGetKeyValue(zqcGetKey(my, k - 1), 0),
                             zqcGetKeyValue(zqcGetKey(mz, k - 1), 0)};
        const double x = zqcGetKeyValue(kx, 0), y = zqcGetKeyValue(ky, 0), z = zqcGetKeyValue(kz, 0);
        const double pi = std::numbers::pi;
        double a[3] = {Unwrap(x, p[0]), Unwrap(y, p[1]), Unwrap(z, p[2])};
        double b[3];
        bool haveB = true;
        switch (order) {
        case 0: case 5: b[0] = x + pi; b[1] = pi - y; b[2] = z + pi; break;
        case 1: case 2: b[0] = x + pi; b[1] = y + pi; b[2] = pi - z; break;
        case 3: case 4: b[0] = pi - x; b[1] = y + pi; b[2] = z + pi; break;
        default: haveB = false; break;
        }
        const double* chosen = a;
        if (haveB) {
            for (int i = 0; i < 3; ++i) b[i] = Unwrap(b[i], p[i]);
            double da = 0.0, db = 0.0;
            for (int i = 0; i < 3; ++i) {
                da += std::fabs(a[i] - p[i]);
                db += std::fabs(b[i] - p[i]);
            }
            if (da > db) chosen = b;
        }
        zqcSetKeyValue(kx, 0, static_cast<float>(chosen[0]));
        zqcSetKeyValue(ky, 0, static_cast<float>(chosen[1]));
        zqcSetKeyValue(kz, 0, static_cast<float>(chosen[2]));
    }
}

const char* NodeName(const KXC_OBJECT* object, int32_t index) {
    return index >= 0 && index < object->nodes.count ? object->nodes[index].name.c_str() : "";
}

bool IsRotationSource(uint32_t c) { return (c & 0x38) != 0; }

// Interpolation bits of a non-split channel of a camera or light.
uint32_t DefaultInterpolation(const KXC_MOTION* m, int32_t rotKeyType) {
    if (m->keyCount == 1) return 0x20004;
    if ((m->channel == 0x38 && rotKeyType == 2) || m->channel == 0x40) return 0x20200;
    return 0x20002;
}

int MergeRequested(KXC_MOTIONLIST* list, int32_t keyTypeOption, uint32_t b1, uint32_t b2, uint32_t b3) {
    return keyTypeOption != 0 ? zqcMergeMotionKey3(list, b1, b2, b3) : 0;
}

int ConvertQuaternions(KXC_MOTIONLIST* list, int order) {
    for (KXC_MOTION* m = list->head; m; m = m->next) {
        if (m->channel != 0x38) continue;
        if (int code = zqcEulerToQuatMotion(m, order)) return code;
    }
    return 0;
}

// Names, interpolation bits and splits of camera and light channels.
int NameAndSplit(KXC_MOTIONLIST* list, int kind, const char* ownerName, int32_t rotKeyType) {
    for (KXC_MOTION* m = list->head; m;) {
        KXC_MOTION* next = m->next;
        m->flags = zqcGetMotionChannelFlag(kind, m->channel);
        const char* channelName = zqcGetMotionChannelName(kind, m->flags);
        if (zqcSetText(&m->name, zqcFormat("%s_%s", channelName, ownerName).c_str())) return KXC_ERR_MEMORY;
        if (m->keyCount == 1) m->runtimeKeyType = 0x20004;
        else if (m->keyType == 4) {
            if (int code = zqcSplitSubMotion(m, list, channelName, ownerName)) return code;
        } else m->runtimeKeyType = DefaultInterpolation(m, rotKeyType);
        m = next;
    }
    return 0;
}

// A 16-bit frame holds a whole frame only: the writer would move a key
// between whole frames to the nearest one (keys of 25 a second in a scene of
// 24 each move up to half a frame, and two can land on one), so such a
// channel keeps float frames, and with them 32-bit angles, as a Bezier
// channel does. A key within a thousandth of a whole frame is on it.
bool KeysOnWholeFrames(const KXC_MOTION* m) {
    if (!m->keys || zqcGetKeySize(m->keyType) == 0) return true;
    for (int32_t k = 0; k < m->keyCount; ++k) {
        const double f = zqcGetKeyFrame(zqcGetKey(m, k));
        if (std::fabs(f - std::nearbyint(f)) > 1e-3) return false;
    }
    return true;
}

// The form of an angle channel stored in 16 bits: 16-bit frames and angles,
// or float frames and 32-bit angles when its keys need them; the log names
// those.
struct ShortForms {
    int32_t kept = 0;
    const KXC_MOTION* first = nullptr;

    uint32_t Of(const KXC_MOTION* m) {
        if (KeysOnWholeFrames(m)) return 0x12u;
        if (!kept++) first = m;
        return 9u;
    }
    uint32_t Angle(const KXC_MOTION* m, int32_t angleOption) {
        return angleOption == 1 || (m->runtimeKeyType & 0xE77) == 0x10 ? 9u : Of(m);
    }
    void Log(const char* owner) const {
        if (first)
            kxcPrintLog("%s :    %d angle motion(s) with keys between whole frames keep float frames and 32-bit "
                        "angles (first: %s)\n",
                        owner, kept, first->name.c_str());
    }
};

void ScaleVector(KXC_FLOAT3* v, float s) {
    v->x *= s;
    v->y *= s;
    v->z *= s;
}

void ScaleMotionsOf(KXC_MOTIONLIST* list, std::initializer_list<uint32_t> sources, float scale) {
    for (KXC_MOTION* m = list->head; m; m = m->next)
        for (uint32_t s : sources)
            if (m->channel == s) {
                zqcScaleMotionKeys(m, scale);
                break;
            }
}

}  // namespace

// ---- keys --------------------------------------------------------------------------------------

size_t zqcGetKeySize(int32_t keyType) { return zqcKeySize(keyType); }

int zqcGetKeyComponentCount(int32_t keyType) {
    switch (keyType) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 3;
    case 3: return 4;
    case 4: return 1;
    default: return 0;
    }
}

unsigned char* zqcGetKey(KXC_MOTION* motion, int32_t index) {
    return Keys(motion) + zqcGetKeySize(motion->keyType) * static_cast<size_t>(index);
}

const unsigned char* zqcGetKey(const KXC_MOTION* motion, int32_t index) {
    return static_cast<const unsigned char*>(motion->keys) + zqcGetKeySize(motion->keyType) * static_cast<size_t>(index);
}

int32_t zqcGetKeyKind(const KXC_MOTION* motion, int32_t index) {
    if (index < 0 || index >= motion->keyCount) return -1;
    if (motion->keyType == 4) return zqcLoadInt(zqcGetKey(motion, index) + ZQC_KEY4_KIND);
    if (motion->keyType == 5) return zqcLoadInt(zqcGetKey(motion, index) + 8);
    return -1;
}

uint32_t zqcGetKeyTypeFlag(int32_t kind) {
    static constexpr KXCFlagPair kTable[] = {{0, 0x2}, {1, 0x4}, {2, 0x2}, {3, 0x1}, {4, 0x10}, {5, 0x20}, {6, 0x40}};
    return static_cast<uint32_t>(kxcConvertFlag(kind, kTable, 7));
}

int zqcGetKeyTangentCount(int32_t kind) { return kind == 4 ? 2 : kind == 5 ? 1 : 0; }

uint32_t zqcGetMotionChannelFlag(int kind, uint32_t sourceBits) {
    size_t n;
    const ChannelRow* rows = TableOf(kind, &n);
    for (size_t i = 0; i < n; ++i)
        if (rows[i].source == sourceBits) return rows[i].runtime;
    return 0;
}

const char* zqcGetMotionChannelName(int kind, uint32_t runtimeBits) {
    size_t n;
    const ChannelRow* rows = TableOf(kind, &n);
    const uint32_t bits = runtimeBits & ~0xFFu;
    for (size_t i = 0; i < n; ++i)
        if (rows[i].runtime == bits) return rows[i].name;
    return "";
}

// ---- merging and conversion ------------------------------------------------------------------

int zqcSameKeyFrames(const KXC_MOTION* a, const KXC_MOTION* b) {
    if (a->owner != b->owner || a->secondOwner != b->secondOwner) return 0;
    if (a->keyType != 0 || b->keyType != 0 || a->keyCount != b->keyCount) return 0;
    for (int32_t k = 0; k < a->keyCount; ++k)
        if (zqcGetKeyFrame(zqcGetKey(a, k)) != zqcGetKeyFrame(zqcGetKey(b, k))) return 0;
    return 1;
}

namespace {

int MergeN(KXC_MOTIONLIST* list, const uint32_t* bits, int n) {
    uint32_t wanted = 0;
    for (int i = 0; i < n; ++i) wanted |= bits[i];
    for (KXC_MOTION* m = list->head; m; m = m->next) {
        KXC_MOTION* group[3] = {m, nullptr, nullptr};
        bool ok = true;
        for (int i = 1; i < n; ++i) {
            group[i] = group[i - 1]->next;
            if (!group[i] || !zqcSameKeyFrames(m, group[i])) {
                ok = false;
                break;
            }
        }
        if (!ok) continue;
        uint32_t have = 0;
        for (int i = 0; i < n; ++i) have |= group[i]->channel;
        if (have != wanted) continue;
        // The channel that carries each requested bit, in request order.
        const KXC_MOTION* source[3] = {};
        for (int b = 0; b < n; ++b)
            for (int i = 0; i < n; ++i)
                if (group[i]->channel & bits[b]) {
                    source[b] = group[i];
                    break;
                }
        if (!source[0] || !source[1] || (n == 3 && !source[2])) continue;
        const int keyType = n == 3 ? 2 : 1;
        const size_t size = zqcGetKeySize(keyType);
        auto* keys = static_cast<unsigned char*>(ZQC_MALLOC(size * static_cast<size_t>(m->keyCount ? m->keyCount : 1)));
        if (!keys) {
            kxcError(KXC_ERR_MEMORY, "Memory allocation error.[Merge Motion Key]");
            return KXC_ERR_MEMORY;
        }
        for (int32_t k = 0; k < m->keyCount; ++k) {
            unsigned char* out = keys + size * static_cast<size_t>(k);
            zqcStoreFloat(out, zqcGetKeyFrame(zqcGetKey(source[0], k)));
            for (int b = 0; b < n; ++b) zqcSetKeyValue(out, b, zqcGetKeyValue(zqcGetKey(source[b], k), 0));
        }
        zqcFree(m->keys);
        m->keys = keys;
        m->keyType = keyType;
        m->channel = wanted;
        for (int i = 1; i < n; ++i) UnlinkAndFree(list, group[i]);
    }
    return 0;
}

}  // namespace

int zqcMergeMotionKey3(KXC_MOTIONLIST* list, uint32_t bit1, uint32_t bit2, uint32_t bit3) {
    const uint32_t bits[3] = {bit1, bit2, bit3};
    return MergeN(list, bits, 3);
}

int zqcMergeMotionKeyXYZ(KXC_MOTIONLIST* list, uint32_t bit1, uint32_t bit2, uint32_t bit3) {
    return zqcMergeMotionKey3(list, bit1, bit2, bit3);
}

int zqcMergeMotionKey2(KXC_MOTIONLIST* list, uint32_t bit1, uint32_t bit2) {
    const uint32_t bits[2] = {bit1, bit2};
    return MergeN(list, bits, 2);
}

int zqcEulerToQuatMotion(KXC_MOTION* motion, int order) {
    if (motion->keyType != 2) return 0;
    const size_t size = zqcGetKeySize(3);
    auto* keys = static_cast<unsigned char*>(
        ZQC_MALLOC(size * static_cast<size_t>(motion->keyCount ? motion->keyCount : 1)));
    if (!keys) {
        kxcError(KXC_ERR_MEMORY, "Memory allocation error [Quaternion Keys(XYZ->Quaternion)]");
        return KXC_ERR_MEMORY;
    }
    for (int32_t k = 0; k < motion->keyCount; ++k) {
        const unsigned char* in = zqcGetKey(motion, k);
        unsigned char* out = keys + size * static_cast<size_t>(k);
        ZQCQuat q{0.0f, 0.0f, 0.0f, 1.0f};
        zqcEulerToQuat(&q, zqcGetKeyValue(in, 0), zqcGetKeyValue(in, 1), zqcGetKeyValue(in, 2), order);
        zqcStoreFloat(out, zqcGetKeyFrame(in));
        zqcSetKeyValue(out, 0, q.x);
        zqcSetKeyValue(out, 1, q.y);
        zqcSetKeyValue(out, 2, q.z);
        zqcSetKeyValue(out, 3, q.w);
    }
    zqcFree(motion->keys);
    motion->keys = keys;
    motion->keyType = 3;
    motion->channel = 0x40;
    return 0;
}

int zqcAdjustRotationMotion(KXC_MOTION* motion, uint32_t rotationBits, int order) {
    if (motion->keyType != 0 || !(motion->channel & rotationBits)) return 0;
    KXC_MOTION* second = motion->next;
    KXC_MOTION* third = second ? second->next : nullptr;
    if (second && third && zqcSameKeyFrames(motion, second) && zqcSameKeyFrames(motion, third) &&
        (motion->channel | second->channel | third->channel) == rotationBits &&
        motion->channel != second->channel && motion->channel != third->channel && second->channel != third->channel) {
        KXC_MOTION* byAxis[3] = {};
        const uint32_t axis[3] = {0x8, 0x10, 0x20};
        for (KXC_MOTION* m : {motion, second, third})
            for (int i = 0; i < 3; ++i)
                if (m->channel == axis[i]) byAxis[i] = m;
        if (byAxis[0] && byAxis[1] && byAxis[2]) {
            AdjustTriple(byAxis[0], byAxis[1], byAxis[2], order);
            return 0;
        }
    }
    for (int32_t k = 1; k < motion->keyCount; ++k) {
        const double p = zqcGetKeyValue(zqcGetKey(motion, k - 1), 0);
        unsigned char* key = zqcGetKey(motion, k);
        zqcSetKeyValue(key, 0, static_cast<float>(Unwrap(zqcGetKeyValue(key, 0), p)));
    }
    return 0;
}

void zqcCheckRotationJumps(const KXC_OBJECT* object, const KXRConvertOptions* options) {
    if (options->nodeMotionAngle != 0) return;
    for (const KXC_MOTION* m = object->nodeMotions.head; m; m = m->next) {
        const uint32_t c = m->channel;
        const char* letters;
        if (c == 0x8) letters = "X";
        else if (c == 0x10) letters = "Y";
        else if (c == 0x20) letters = "Z";
        else if (c == 0x38 && options->nodeMotRotKeyType != 2) letters = "XYZ";
        else continue;
        const int components = c == 0x38 ? 3 : 1;
        if (zqcGetKeyComponentCount(m->keyType) < components) continue;
        for (int32_t k = 1; k < m->keyCount; ++k) {
            const unsigned char* prev = zqcGetKey(m, k - 1);
            const unsigned char* key = zqcGetKey(m, k);
            for (int i = 0; i < components; ++i) {
                const float d = std::fabs(zqcGetKeyValue(key, i) - zqcGetKeyValue(prev, i));
                if (d >= std::numbers::pi_v<float>)
                    kxcWarning("The difference of 180 degrees or more is between rotation keys. (Node : %s %c-Axis "
                               "frame:%.1f-%.1f)",
                               NodeName(object, m->owner), letters[i], static_cast<double>(zqcGetKeyFrame(prev)),
                               static_cast<double>(zqcGetKeyFrame(key)));
            }
        }
    }
}

int zqcSplitSubMotion(KXC_MOTION* motion, KXC_MOTIONLIST* list, const char* channelName, const char* baseName) {
    if (motion->keyType != 4 || motion->keyCount < 2) return 0;
    const size_t size = zqcGetKeySize(4);
    const int32_t last = motion->keyCount - 1;
    int32_t start = 0;
    int32_t kind = zqcGetKeyKind(motion, 0);
    uint32_t number = 0;
    KXC_MOTION* previous = nullptr;
    float nextStart = motion->startFrame;
    for (int32_t i = 1; i <= last; ++i) {
        const int32_t kindI = zqcGetKeyKind(motion, i);
        if (kindI != kind || i == last) {
            const int c = zqcGetKeyTangentCount(kind);
            if (i == last && !previous) {
                motion->runtimeKeyType = zqcGetKeyTypeFlag(kind) | 0x20000;
                if (c > 0) {
                    for (int32_t k = last; k >= 1; --k)
                        std::memcpy(zqcGetKey(motion, k) + ZQC_KEY4_GROUP_A, zqcGetKey(motion, k - 1) + ZQC_KEY4_GROUP_A,
                                    12);
                    std::memset(zqcGetKey(motion, 0) + ZQC_KEY4_GROUP_A, 0, 12);
                }
            } else {
                auto* sub = static_cast<KXC_MOTION*>(ZQC_MALLOC(sizeof(KXC_MOTION)));
                const int32_t count = i - start + 1;
                auto* keys = sub ? static_cast<unsigned char*>(ZQC_MALLOC(size * static_cast<size_t>(count))) : nullptr;
                if (!keys) {
                    zqcFree(sub);
                    kxcError(KXC_ERR_MEMORY, "Memory allocation error.[Split SubMotion]");
                    return KXC_ERR_MEMORY;
                }
                zqcInitMotion(sub);
                sub->owner = motion->owner;
                sub->secondOwner = motion->secondOwner;
                sub->channel = motion->channel;
                sub->keyType = 4;
                sub->startFrame = nextStart;
                sub->keyCount = count;
                sub->keys = keys;
                sub->endFrame = zqcGetKeyFrame(zqcGetKey(motion, i));
                sub->flags = motion->flags;
                sub->runtimeKeyType = zqcGetKeyTypeFlag(kind) | 0x20000;
                if (zqcSetText(&sub->name, zqcFormat("%s_%u_%s", channelName, number, baseName).c_str())) {
                    zqcFreeMotion(sub);
                    kxcError(KXC_ERR_MEMORY, "Memory allocation error.[Split SubMotion]");
                    return KXC_ERR_MEMORY;
                }
                std::memset(keys, 0, size * static_cast<size_t>(count));
                for (int32_t j = 0; j < count; ++j) {
                    const int32_t s = start + j;
                    const unsigned char* src = zqcGetKey(motion, s);
                    unsigned char* out = keys + size * static_cast<size_t>(j);
                    std::memcpy(out, src, 8);
                    zqcStoreInt(out + ZQC_KEY4_KIND, kind);
                    if (j > 0) std::memcpy(out + ZQC_KEY4_GROUP_A, zqcGetKey(motion, s - 1) + ZQC_KEY4_GROUP_A, 4 * c);
                    if (j < count - 1) std::memcpy(out + ZQC_KEY4_GROUP_B, src + ZQC_KEY4_GROUP_B, 4 * c);
                }
                zqcInsertMotion(list, motion->prev, sub);
                previous = sub;
                nextStart = sub->endFrame;
                start = i;
                ++number;
            }
        }
        kind = kindI;
    }
    if (previous) {
        previous->endFrame = motion->endFrame;
        UnlinkAndFree(list, motion);
    }
    return 0;
}

void zqcScaleMotionKeys(KXC_MOTION* motion, float scale) {
    for (int32_t k = 0; k < motion->keyCount; ++k) {
        unsigned char* key = zqcGetKey(motion, k);
        switch (motion->keyType) {
        case 0: zqcSetKeyValue(key, 0, zqcGetKeyValue(key, 0) * scale); break;
        case 2:
            for (int i = 0; i < 3; ++i) zqcSetKeyValue(key, i, zqcGetKeyValue(key, i) * scale);
            break;
        case 4: {
            zqcSetKeyValue(key, 0, zqcGetKeyValue(key, 0) * scale);
            const int32_t kind = zqcLoadInt(key + ZQC_KEY4_KIND);
            const size_t word = kind == 4 ? 4 : kind == 5 ? 0 : SIZE_MAX;
            if (word != SIZE_MAX)
                for (size_t group : {ZQC_KEY4_GROUP_A, ZQC_KEY4_GROUP_B})
                    zqcStoreFloat(key + group + word, zqcLoadFloat(key + group + word) * scale);
            break;
        }
        default: break;
        }
    }
}

// ---- node, camera and light motions -------------------------------------------------------------

int zqcConvertNodeMotion(KXC_OBJECT* object, const KXRConvertOptions* o) {
    KXC_MOTIONLIST* list = &object->nodeMotions;
    if (!list->head) return 0;
    int code = 0;
    if (o->outputNodeMotion) {
        if (o->adjustNodeRotMotion)
            for (KXC_MOTION* m = list->head; m; m = m->next)
                if (m->channel & 0x38)
                    zqcAdjustRotationMotion(m, 0x38,
                                            m->owner >= 0 && m->owner < object->nodes.count
                                                ? object->nodes[m->owner].rotationOrder
                                                : 0);
        if ((code = MergeRequested(list, o->nodeMotTrnKeyType, 0x1, 0x2, 0x4))) return code;
        if ((code = MergeRequested(list, o->nodeMotRotKeyType, 0x8, 0x10, 0x20))) return code;
        if (o->nodeMotRotKeyType == 3)
            for (KXC_MOTION* m = list->head; m; m = m->next) {
                if (m->channel != 0x38) continue;
                const int order =
                    m->owner >= 0 && m->owner < object->nodes.count ? object->nodes[m->owner].rotationOrder : 0;
                if ((code = zqcEulerToQuatMotion(m, order))) return code;
            }
        if ((code = MergeRequested(list, o->nodeMotSclKeyType, 0x80, 0x100, 0x200))) return code;
        zqcCheckRotationJumps(object, o);
    } else {
        for (KXC_MOTION* m = list->head; m;) {
            KXC_MOTION* next = m->next;
            if (m->channel & 0x3BF) UnlinkAndFree(list, m);
            m = next;
        }
    }
    for (KXC_MOTION* m = list->head; m;) {
        KXC_MOTION* next = m->next;
        if ((!o->outputNodeHideMotion && (m->channel & 0x1000)) ||
            (!o->outputNodeUserDataMotion && (m->channel & 0xC00)))
            UnlinkAndFree(list, m);
        m = next;
    }
    for (KXC_MOTION* m = list->head; m;) {
        KXC_MOTION* next = m->next;
        m->flags = zqcGetMotionChannelFlag(ZQC_MOTION_NODE, m->channel);
        const char* channelName = zqcGetMotionChannelName(ZQC_MOTION_NODE, m->flags);
        const std::string base = zqcFormat("%s_%s", object->name.c_str(), NodeName(object, m->owner));
        if (zqcSetText(&m->name, zqcFormat("%s_%s", channelName, base.c_str()).c_str())) return KXC_ERR_MEMORY;
        if (m->keyType == 4) {
            if (zqcGetKeyKind(m, 0) == 6) m->runtimeKeyType = 0x10040;
            else if (m->keyCount == 1) m->runtimeKeyType = 0x20004;
            else if ((code = zqcSplitSubMotion(m, list, channelName, base.c_str()))) return code;
        } else if (m->keyCount == 1) {
            m->runtimeKeyType = 0x20004;
        } else {
            switch (m->channel) {
            case 0x38: m->runtimeKeyType = o->nodeMotRotKeyType == 2 ? 0x20200 : 0x20002; break;
            case 0x40: m->runtimeKeyType = 0x20200; break;
            case 0x800: m->runtimeKeyType = zqcGetKeyKind(m, 0) == 6 ? 0x10040 : 0x20004; break;
            case 0x1000: m->runtimeKeyType = 0x20004; break;
            default: m->runtimeKeyType = 0x20002; break;
            }
        }
        m = next;
    }
    ShortForms forms;
    for (KXC_MOTION* m = list->head; m; m = m->next) {
        const bool rotation = IsRotationSource(m->channel);
        if ((m->runtimeKeyType & 0xE77) == 0x10) m->flags |= rotation ? 9u : 1u;
        else if (!rotation) m->flags |= 1u;
        else if (o->nodeMotionAngle == 0) m->flags |= forms.Of(m);
        else if (o->nodeMotionAngle == 1) m->flags |= 9u;
    }
    forms.Log(object->name.c_str());
    if (o->nodeMotOptimize && (code = zqcOptimizeNodeMotion(list, &object->nodes, o))) return code;
    const bool hides = o->outputNodeHideMotion && o->separateNodeHideMotion;
    const bool users = o->outputNodeUserDataMotion && o->separateNodeUserDataMotion;
    for (KXC_MOTION* m = list->head; m;) {
        KXC_MOTION* next = m->next;
        if (hides && (m->channel & 0x1000)) {
            zqcRemoveMotion(list, m);
            zqcAppendMotion(&object->hideMotions, m);
        } else if (users && (m->channel & 0xC00)) {
            zqcRemoveMotion(list, m);
            zqcAppendMotion(&object->userDataMotions, m);
        }
        m = next;
    }
    return 0;
}

int zqcConvertCameraMotion(KXC_CAMERA* camera, const KXRConvertOptions* o) {
    KXC_MOTIONLIST* list = &camera->motions;
    if (!list->head) return 0;
    int code;
    if ((code = MergeRequested(list, o->cameraMotTrnKeyType, 0x1, 0x2, 0x4))) return code;
    if ((code = MergeRequested(list, o->cameraMotRotKeyType, 0x8, 0x10, 0x20))) return code;
    if (o->cameraMotRotKeyType == 3 && (code = ConvertQuaternions(list, camera->rotationOrder))) return code;
    if ((code = MergeRequested(list, o->cameraMotTgtKeyType, 0x100, 0x200, 0x400))) return code;
    if ((code = MergeRequested(list, o->cameraMotUpVecKeyType, 0x1000, 0x2000, 0x4000))) return code;
    if ((code = MergeRequested(list, o->cameraMotUpTgtKeyType, 0x8000, 0x10000, 0x20000))) return code;
    if ((code = NameAndSplit(list, ZQC_MOTION_CAMERA, camera->name.c_str(), o->cameraMotRotKeyType))) return code;
    ShortForms forms;
    for (KXC_MOTION* m = list->head; m; m = m->next) {
        if (IsRotationSource(m->channel)) m->flags |= forms.Angle(m, o->cameraMotionRotAngle);
        else if (m->channel == 0x800) m->flags |= forms.Angle(m, o->cameraMotionRollAngle);
        else if (m->channel == 0x40000) m->flags |= forms.Angle(m, o->cameraMotionFovyAngle);
        else m->flags |= 1u;
    }
    forms.Log(camera->name.c_str());
    if (o->cameraMotOptimize && (code = zqcOptimizeCameraMotion(camera, o))) return code;
    return 0;
}

int zqcConvertLightMotion(KXC_LIGHT* light, const KXRConvertOptions* o) {
    KXC_MOTIONLIST* list = &light->motions;
    if (!list->head) return 0;
    int code;
    if ((code = MergeRequested(list, o->lightMotTrnKeyType, 0x1, 0x2, 0x4))) return code;
    if ((code = MergeRequested(list, o->lightMotRotKeyType, 0x8, 0x10, 0x20))) return code;
    if (o->lightMotRotKeyType == 3 && (code = ConvertQuaternions(list, light->rotationOrder))) return code;
    if ((code = MergeRequested(list, o->lightMotTgtKeyType, 0x100, 0x200, 0x400))) return code;
    if (o->lightMotColorKeyType != 0 && (code = zqcMergeMotionKeyXYZ(list, 0x800, 0x1000, 0x2000))) return code;
    if ((code = NameAndSplit(list, ZQC_MOTION_LIGHT, light->name.c_str(), o->lightMotRotKeyType))) return code;
    ShortForms forms;
    for (KXC_MOTION* m = list->head; m; m = m->next) {
        if (IsRotationSource(m->channel)) m->flags |= forms.Angle(m, o->lightMotionRotAngle);
        else if (m->channel == 0x40000 || m->channel == 0x80000) m->flags |= forms.Of(m);
        else m->flags |= 1u;
    }
    forms.Log(light->name.c_str());
    if (o->lightMotOptimize && (code = zqcOptimizeLightMotion(light, o))) return code;
    return 0;
}

// ---- stages ----------------------------------------------------------------------------------------

int zqcProcessNodeMotions(KXC_OBJECT* object, const KXRConvertOptions* options) {
    return zqcConvertNodeMotion(object, options);
}
int zqcProcessCameraMotions(KXC_CAMERA* camera, const KXRConvertOptions* options) {
    return zqcConvertCameraMotion(camera, options);
}
int zqcProcessLightMotions(KXC_LIGHT* light, const KXRConvertOptions* options) {
    return zqcConvertLightMotion(light, options);
}

void zqcScaleObject(KXC_OBJECT* object, float scale) {
    for (int32_t i = 0; i < object->nodes.count; ++i) {
        KXC_NODE& n = object->nodes[i];
        ScaleVector(&n.translation, scale);
        ScaleVector(&n.initTranslation, scale);
        n.boneLength *= scale;
    }
    for (int32_t i = 0; i < object->meshModels.count; ++i) {
        KXC_MESH& mesh = object->meshModels[i].mesh;
        for (int32_t v = 0; v < mesh.positions.count; ++v) ScaleVector(&mesh.positions[v], scale);
        for (int32_t t = 0; t < mesh.morphTargets.count; ++t) {
            KXC_MORPHTARGET& target = mesh.morphTargets[t];
            if (!(target.presence & 0x1)) continue;
            for (int32_t v = 0; v < target.positions.count; ++v) ScaleVector(&target.positions[v], scale);
        }
    }
    for (KXC_MOTION* m = object->nodeMotions.head; m; m = m->next)
        if (m->channel & 0x7) zqcScaleMotionKeys(m, scale);
}

void zqcScaleLight(KXC_LIGHT* light, float scale) {
    const int32_t kind = light->kind;
    if (kind >= 1 && kind <= 5) {
        ScaleVector(&light->position, scale);
        light->falloffStart *= scale;
        light->falloffEnd *= scale;
    }
    if (kind >= 2 && kind <= 4) ScaleVector(&light->target, scale);
    if (kind == 4 || kind == 5) {
        light->outerRange *= scale;
        light->innerRange *= scale;
    }
    ScaleMotionsOf(&light->motions,
                   {0x1, 0x2, 0x4, 0x7, 0x100, 0x200, 0x400, 0x700, 0x10000, 0x20000, 0x100000, 0x200000}, scale);
}

void zqcScaleCamera(KXC_CAMERA* camera, float scale, const KXRConvertOptions* options) {
    ScaleVector(&camera->position, scale);
    camera->nearZ *= scale;
    camera->farZ *= scale;
    if (camera->kind >= 0 && camera->kind <= 2) ScaleVector(&camera->target, scale);
    if (camera->kind == 2) ScaleVector(&camera->upTarget, scale);
    if (options->cameraFileType == 0) return;
    ScaleMotionsOf(&camera->motions,
                   {0x1, 0x2, 0x4, 0x7, 0x100, 0x200, 0x400, 0x700, 0x8000, 0x10000, 0x20000, 0x38000, 0x80000,
                    0x100000},
                   scale);
}

int zqcPrepareLight(KXC_LIGHT* light, const KXRConvertOptions*) {
    if (light->falloffStart < 0.0f) light->flags |= 1;
    if (light->falloffEnd < 0.0f) light->flags |= 2;
    if (light->outerRange < 0.0f) light->flags |= 4;
    if (light->innerRange < 0.0f) light->flags |= 8;
    return 0;
}

// ---- names -------------------------------------------------------------------------------------------

int zqcMakeValidName(KXC_TEXT* name) {
    // The exporters name their files by the same rule.
    kxplat::MakeRuntimeName(name->text, name->length);
    return 0;
}

int zqcMakeValidModelNames(KXC_OBJECT* object) {
    for (int32_t i = 0; i < object->materials.count; ++i) {
        KXC_MATERIAL& m = object->materials[i];
        zqcMakeValidName(&m.name);
        for (int32_t t = 0; t < m.textures.count; ++t) zqcMakeValidName(&m.textures[t].name);
    }
    for (KXC_MESH* mesh = object->meshes.head; mesh; mesh = mesh->next) zqcMakeValidName(&mesh->name);
    // Subobject and group names carry node names into C identifiers too.
    for (KXC_SUBOBJECT* sub = object->subObjects.head; sub; sub = sub->next) {
        zqcMakeValidName(&sub->name);
        for (KXC_TRIGROUP* g = sub->groups.head; g; g = g->next) zqcMakeValidName(&g->name);
    }
    return 0;
}

int zqcMakeValidMotionNames(KXC_MOTIONLIST* list) {
    for (KXC_MOTION* m = list->head; m; m = m->next) zqcMakeValidName(&m->name);
    return 0;
}

int zqcCheckNodeNameConflicts(KXC_OBJECT* object, const KXRConvertOptions* options) {
    KXC_ARRAY<KXC_NODE>& nodes = object->nodes;
    for (int32_t i = 0; i < nodes.count; ++i) {
        if (zqcSetText(&nodes[i].sceneName, nodes[i].name.c_str())) return KXC_ERR_MEMORY;
        zqcMakeValidName(&nodes[i].name);
    }
    const bool rename = options && options->assignUniqueNodeName;
    // Names of the output nodes still to come: a new name must not take one.
    std::unordered_map<std::string, int32_t> ahead;
    if (rename)
        for (int32_t i = 0; i < nodes.count; ++i)
            if (nodes[i].newIndex != -1) ++ahead[nodes[i].name.c_str()];
    std::unordered_map<std::string, int32_t> firstOf;  // final name -> first node with it
    std::unordered_map<std::string, int32_t> dups;     // name -> later nodes that had it
    int result = 0;
    for (int32_t i = 0; i < nodes.count; ++i) {
        KXC_NODE& node = nodes[i];
        if (node.newIndex == -1) continue;
        std::string name = node.name.c_str();
        if (rename) --ahead[name];
        auto earlier = firstOf.find(name);
        if (earlier == firstOf.end()) {
            firstOf.emplace(name, i);
            continue;
        }
        if (!rename) {
            kxcError(KXC_ERR_NODE_NAME, "Node Name Conflict.(\"%s\" ID %d and %d)", name.c_str(), earlier->second, i);
            result = KXC_ERR_NODE_NAME;
            continue;
        }
        // The second node of a name becomes name_dup1, the third name_dup2 ...;
        // a number whose name is already there is passed over.
        int32_t& number = dups[name];
        std::string unique;
        do {
            unique = name + "_dup" + std::to_string(++number);
            auto a = ahead.find(unique);
            if (firstOf.count(unique) == 0 && (a == ahead.end() || a->second <= 0)) break;
        } while (true);
        if (zqcSetText(&node.name, unique.c_str())) return KXC_ERR_MEMORY;
        kxcPrintLog("%s :    Node name is changed from \"%s\" to \"%s\"\n", object->name.c_str(),
                    node.sceneName.c_str(), unique.c_str());
        firstOf.emplace(unique, i);
    }
    return result;
}
