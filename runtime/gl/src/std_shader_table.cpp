// std_shader_table.cpp - standard shader settings, profile keys and the
// program table in caller memory: registration, sorted storage of compiled
// programs, lookup, deletion and reset.
#include "std_shader.h"

#include <epoxy/gl.h>

#include <cstring>

namespace kxgl {

namespace {

// Profiles of settings are packed into 128-bit keys, and a table in the caller's memory maps those
// keys to GL programs. Records below the compiled count hold programs and are sorted by key, with
// the keys array as their sorted copy; records from there up to the registered count are pending
// and unsorted. Adding a key makes a pending record, kxNextPendingStdShader hands out its profile,
// and kxStoreStdShaderProgram moves it into the sorted part that kxFindStdShaderProgram searches.
// The state lives in GlState().shader, so kxInitStdShader has to supply the memory before keys can
// be registered.
struct Field {
    Sint8 base;
    Uint8 width;
};

// Field i packs profile word i as value - base in width bits, field 0 in
// the lowest bits.
constexpr Field kFields[KXE_STDPROF_COUNT] = {
    {0, 1}, {0, 1}, {0, 1}, {0, 2}, {0, 2}, {0, 2}, {0, 1}, {0, 2},                  // 0..7
    {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1},  // 8..17
    {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1},                                          // 18..22
    {0, 2},                                                                          // 23
    {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1},                                  // 24..29
    {-3, 3}, {-3, 3}, {-3, 3}, {-3, 3}, {-3, 3}, {-3, 3}, {-3, 3}, {-3, 3},          // 30..37
    {0, 6}, {0, 8}, {0, 3},                                                          // 38..40
};

// The unlit plain and unlit textured cases of the loop repeat the two keys added before it, so
// they take no new records. A table too small for the rest just leaves them unregistered, but
// plainKey and plainTexturedKey are packed regardless.
void RegisterDefaultProfiles()
{
    StdShader &sh = GlState().shader;
    Sint32 profile[KXE_STDPROF_COUNT];
    KXS_STDSHADER_KEY key;
    kxInitStdShaderProfile(profile);
    kxPackStdShaderKey(&sh.plainKey, profile);
    kxAddStdShaderKey(&sh.plainKey);
    profile[KXE_STDPROF_BASE_MAP] = 1;
    kxPackStdShaderKey(&sh.plainTexturedKey, profile);
    kxAddStdShaderKey(&sh.plainTexturedKey);
    kxAddStdShaderKey(&sh.plainKey);
    kxAddStdShaderKey(&sh.plainTexturedKey);
    for (int lit = 0; lit < 2; ++lit)
        for (int tex = 0; tex < 2; ++tex)
            for (int sphere = 0; sphere <= tex; ++sphere) {
                PrimitiveProfile(profile, lit, tex, sphere);
                kxPackStdShaderKey(&key, profile);
                kxAddStdShaderKey(&key);
            }
}

// Frees the GL objects but leaves their names in the record, so the caller must overwrite the
// record or set its kind to KXD_STDSHADER_NONE.
void DeleteObjects(const KXS_STDSHADER_PROGRAM &r)
{
    if (r.kind == KXD_STDSHADER_GLSL && r.program) glDeleteProgram(r.program);
    if (r.kind == KXD_STDSHADER_ASM) {
        if (r.vertexProgram) glDeleteProgramsARB(1, &r.vertexProgram);
        if (r.fragmentProgram) glDeleteProgramsARB(1, &r.fragmentProgram);
    }
}

// Slot i gets the location of name i, so both lists must keep the order of their enumerations. The
// program must be linked already; a uniform it does not use yields -1.
void LookUpLocations(KXS_STDSHADER_PROGRAM &r)
{
    static const char *const uniforms[KXE_STDU_COUNT] = {
        "kxgluNumParallelLight", "kxgluNumPointLight", "kxgluNumSpotLight", "kxgluPointLightFallOffEnd",
        "kxgluPointLightFallOffScale", "kxgluSpotLightFallOffEnd", "kxgluSpotLightFallOffScale",
        "kxgluSpotLightAngleScale", "kxgluTexBaseAlpha", "kxgluTexDecalAlpha", "kxgluTexDecal2Alpha",
        "kxgluTexDecal3Alpha", "kxgluTexShininessLevel", "kxgluTexDualParaboloidLevel", "kxgluTexAddLevel",
        "kxgluTexShadowColor", "kxgluTexShadow2Color", "kxgluTexUser1Param", "kxgluTexUser2Param",
        "kxgluTexUser3Param", "kxgluTexUser4Param", "kxgluTexUser5Param", "kxgluTexUser6Param",
        "kxgluTexUser7Param", "kxgluTexUser8Param",
    };
    static const char *const samplers[KXE_STDS_COUNT] = {
        "kxgltexNormal", "kxgltexBase", "kxgltexDecal", "kxgltexDecal2", "kxgltexDecal3", "kxgltexSpecular",
        "kxgltexShininess", "kxgltexDualParaboloid", "kxgltexEnvMask", "kxgltexModulate", "kxgltexAdd",
        "kxgltexOpacity", "kxgltexUser1", "kxgltexUser2", "kxgltexUser3", "kxgltexUser4", "kxgltexUser5",
        "kxgltexUser6", "kxgltexUser7", "kxgltexUser8", "kxgltexShadow", "kxgltexShadow2",
        "kxgltexUserSampler2D1", "kxgltexUserSampler2D2", "kxgltexUserSampler3D1", "kxgltexUserSampler3D2",
        "kxgltexUserSamplerCube1", "kxgltexUserSamplerCube2",
    };
    for (int i = 0; i < KXE_STDU_COUNT; ++i) r.uniform[i] = glGetUniformLocation(r.program, uniforms[i]);
    for (int i = 0; i < KXE_STDS_COUNT; ++i) r.sampler[i] = glGetUniformLocation(r.program, samplers[i]);
    r.dualParaboloidMatrix = glGetUniformLocation(r.program, "kxgluDualParaboloidMatrix");
    r.userUniform = glGetUniformLocation(r.program, "kxgluUserUniform");
    r.positionMatrix = glGetUniformLocation(r.program, "kxgluPositionMatrix");
    r.normalMatrix = glGetUniformLocation(r.program, "kxgluNormalMatrix");
}

bool SameKey(const KXS_STDSHADER_KEY &a, const KXS_STDSHADER_KEY &b)
{
    return std::memcmp(a.w, b.w, sizeof a.w) == 0;
}

}  // namespace

void InitStdShaderState(StdShader &sh)
{
    sh = StdShader{};
    kxInitStdShaderSettings(sh.settings);
    // A packed key has its unused top bits clear, so all ones cannot equal one.
    std::memset(&sh.lastKey, 0xFF, sizeof sh.lastKey);
    for (int i = 0; i < 9; ++i) sh.dualParaboloid[i] = (i % 4 == 0) ? 1.0f : 0.0f;
}

// A sphere map counts only with a texture: lit = 1, textured = 0, sphereMap = 1 gives the plain
// lit profile.
void PrimitiveProfile(Sint32 profile[KXE_STDPROF_COUNT], Sint32 lit, Sint32 textured, Sint32 sphereMap)
{
    kxInitStdShaderProfile(profile);
    profile[KXE_STDPROF_LIGHTING] = lit ? 1 : 0;
    if (textured) {
        profile[KXE_STDPROF_BASE_MAP] = 1;
        profile[KXE_STDPROF_TEXCOORD] = sphereMap ? -1 : 0;
    }
}

}  // namespace kxgl

using kxgl::GlState;

extern "C" {

// kxInitStdShader places one key and one record per entry in this memory, so the factor must cover
// both structs if either grows. 64 entries ask for 17920 bytes.
Sint32 kxGetStdShaderWorkSize(Sint32 count)
{
    return 280 * count;
}

void kxInitStdShaderSettings(Sint32 settings[KXE_STDSHADER_SETTINGS_COUNT])
{
    for (int i = 0; i < KXE_STDSHADER_SETTINGS_COUNT; ++i) settings[i] = 0;
    settings[KXE_STDSHADER_HALF_FLOAT] = 1;
}

// The memory is borrowed and must outlive the table; it need not be cleared, since records are
// written when added. Programs of an earlier table are not deleted here. The default profiles come
// last because adding them uses the pointers, capacity and counts set above.
void kxInitStdShader(const Sint32 settings[KXE_STDSHADER_SETTINGS_COUNT], void *memory, Sint32 capacity)
{
    kxgl::StdShader &sh = GlState().shader;
    std::memcpy(sh.settings, settings, sizeof sh.settings);
    if (capacity < 0 || !memory) capacity = 0;
    sh.keys = static_cast<KXS_STDSHADER_KEY *>(memory);
    sh.records = reinterpret_cast<KXS_STDSHADER_PROGRAM *>(static_cast<char *>(memory) +
                                                            sizeof(KXS_STDSHADER_KEY) * capacity);
    sh.capacity = capacity;
    sh.registered = sh.compiled = 0;
    sh.current = nullptr;
    std::memset(&sh.lastKey, 0xFF, sizeof sh.lastKey);
    kxgl::RegisterDefaultProfiles();
}

void kxPackStdShaderKey(KXS_STDSHADER_KEY *key, const Sint32 profile[KXE_STDPROF_COUNT])
{
    Uint32 w[4] = {};
    int bit = 0;
    for (int i = 0; i < KXE_STDPROF_COUNT; ++i) {
        const kxgl::Field f = kxgl::kFields[i];
        const Sint32 hi = f.base + (1 << f.width) - 1;
        Sint32 v = profile[i];
        // Out-of-range values are clamped, so different profiles can share a key: with base -3 and
        // width 3 the range is -3..4, and 7 packs like 4.
        v = v < f.base ? f.base : v > hi ? hi : v;
        const Uint32 field = static_cast<Uint32>(v - f.base);
        // Fields never straddle more than two words.
        w[bit >> 5] |= field << (bit & 31);
        // Field 38 starts at bit 59 and is 6 wide: 27 + 6 > 32, so its low five bits end word 1
        // and its top bit, field >> 5, starts word 2. The test also prevents a shift by 32 when a
        // field starts on a word boundary.
        if ((bit & 31) + f.width > 32) w[(bit >> 5) + 1] |= field >> (32 - (bit & 31));
        bit += f.width;
    }
    std::memcpy(key->w, w, sizeof w);
}

void kxUnpackStdShaderKey(const KXS_STDSHADER_KEY *key, Sint32 profile[KXE_STDPROF_COUNT])
{
    int bit = 0;
    for (int i = 0; i < KXE_STDPROF_COUNT; ++i) {
        const kxgl::Field f = kxgl::kFields[i];
        Uint32 field = key->w[bit >> 5] >> (bit & 31);
        if ((bit & 31) + f.width > 32) field |= key->w[(bit >> 5) + 1] << (32 - (bit & 31));
        // Bits of the following fields are still above this one until the mask removes them.
        field &= (1u << f.width) - 1;
        profile[i] = static_cast<Sint32>(field) + f.base;
        bit += f.width;
    }
}

// This byte order is not the numeric order of the words: 0x0100 sorts before 0x0001 because its
// lowest byte is smaller. Storing and finding must both use it.
Sint32 kxCompareStdShaderKey(const KXS_STDSHADER_KEY *a, const KXS_STDSHADER_KEY *b)
{
    // Byte 0 is the least significant byte of word 0, whatever the host.
    for (int i = 0; i < 16; ++i) {
        const unsigned x = (a->w[i >> 2] >> ((i & 3) * 8)) & 0xFF;
        const unsigned y = (b->w[i >> 2] >> ((i & 3) * 8)) & 0xFF;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

// Returns the index of an equal key if there is one, even in a full table, and -1 when there is no
// room for a new one. The index holds only until the next store, which may move records.
Sint32 kxAddStdShaderKey(const KXS_STDSHADER_KEY *key)
{
    kxgl::StdShader &sh = GlState().shader;
    for (Sint32 i = 0; i < sh.registered; ++i)
        if (kxgl::SameKey(sh.records[i].key, *key)) return i;
    if (sh.registered >= sh.capacity) return -1;
    KXS_STDSHADER_PROGRAM &r = sh.records[sh.registered];
    r = KXS_STDSHADER_PROGRAM{};
    r.key = *key;
    return sh.registered++;
}

void kxInitStdShaderProfile(Sint32 profile[KXE_STDPROF_COUNT])
{
    for (int i = 0; i < KXE_STDPROF_COUNT; ++i) profile[i] = 0;
}

// The count includes the profile handed out, and the same one comes back until it is stored. At 0
// the profile is left untouched.
Sint32 kxNextPendingStdShader(Sint32 profile[KXE_STDPROF_COUNT])
{
    const kxgl::StdShader &sh = GlState().shader;
    const Sint32 pending = sh.registered - sh.compiled;
    if (pending > 0) kxUnpackStdShaderKey(&sh.records[sh.compiled].key, profile);
    return pending;
}

// On success the table owns the GL objects and deletes them on replacement or in
// kxDeleteStdShaderPrograms. On -1 the table was full and the handles stay with the caller.
Sint32 kxStoreStdShaderProgram(const KXS_STDSHADER_HANDLES *program, const Sint32 profile[KXE_STDPROF_COUNT])
{
    kxgl::StdShader &sh = GlState().shader;
    KXS_STDSHADER_KEY key;
    kxPackStdShaderKey(&key, profile);
    Sint32 at = -1;
    for (Sint32 i = sh.compiled; i < sh.registered && at < 0; ++i)
        if (kxgl::SameKey(sh.records[i].key, key)) at = i;
    if (at < 0)
        for (Sint32 i = 0; i < sh.compiled && at < 0; ++i)
            if (kxgl::SameKey(sh.records[i].key, key)) at = i;
    if (at < 0) at = kxAddStdShaderKey(&key);
    if (at < 0) return -1;

    // Replacing keeps the key and so the sorted place. The old objects are deleted first, so the
    // new handles must name different ones.
    if (at < sh.compiled) {
        kxgl::DeleteObjects(sh.records[at]);
        if (sh.current == &sh.records[at]) sh.current = nullptr;
    } else {
        // The first pending record fills the hole; the compiled part grows
        // and the new program goes to its sorted place.
        const Sint32 c = sh.compiled;
        // With 2 compiled and 5 registered, storing record 4 copies record 2 into slot 4; slot 2
        // is then free for the shift below.
        sh.records[at] = sh.records[c];
        Sint32 pos = 0;
        while (pos < c && kxCompareStdShaderKey(&sh.keys[pos], &key) < 0) ++pos;
        std::memmove(&sh.records[pos + 1], &sh.records[pos], sizeof(KXS_STDSHADER_PROGRAM) * (c - pos));
        std::memmove(&sh.keys[pos + 1], &sh.keys[pos], sizeof(KXS_STDSHADER_KEY) * (c - pos));
        sh.compiled = c + 1;
        // The shift may have put another program where the pointer leads; pointers from
        // kxFindStdShaderProgram go stale in the same way.
        sh.current = nullptr;
        sh.keys[pos] = key;
        at = pos;
    }
    KXS_STDSHADER_PROGRAM &r = sh.records[at];
    r = KXS_STDSHADER_PROGRAM{};
    r.key = key;
    r.kind = program->kind;
    r.program = program->program;
    r.vertexProgram = program->vertexProgram;
    r.fragmentProgram = program->fragmentProgram;
    // 0 is a valid uniform location, so the cleared record needs -1 for absent ones.
    for (Sint32 &u : r.uniform) u = -1;
    for (Sint32 &s : r.sampler) s = -1;
    r.dualParaboloidMatrix = r.userUniform = r.positionMatrix = r.normalMatrix = -1;
    if (r.kind == KXD_STDSHADER_GLSL) kxgl::LookUpLocations(r);
    return at;
}

const KXS_STDSHADER_PROGRAM *kxFindStdShaderProgram(const KXS_STDSHADER_KEY *key)
{
    const kxgl::StdShader &sh = GlState().shader;
    if (sh.compiled <= 0) return nullptr;
    Sint32 lo = 0, hi = sh.compiled;
    // The key, if present, stays within lo..hi-1. For B in A, B, C: mid 1 is equal and becomes lo,
    // mid 2 is greater and becomes hi, leaving lo = 1. The equality test afterwards rejects keys
    // that are absent.
    while (lo + 1 < hi) {
        const Sint32 mid = (lo + hi) / 2;
        if (kxCompareStdShaderKey(&sh.keys[mid], key) > 0)
            hi = mid;
        else
            lo = mid;
    }
    return kxgl::SameKey(sh.keys[lo], *key) ? &sh.records[lo] : nullptr;
}

void kxDeleteStdShaderPrograms(void)
{
    kxgl::StdShader &sh = GlState().shader;
    for (Sint32 i = 0; i < sh.compiled; ++i) {
        kxgl::DeleteObjects(sh.records[i]);
        sh.records[i].kind = KXD_STDSHADER_NONE;
    }
    // Nothing deleted may stay bound.
    glUseProgram(0);
    glDisable(GL_VERTEX_PROGRAM_ARB);
    glDisable(GL_FRAGMENT_PROGRAM_ARB);
    sh.current = nullptr;
    std::memset(&sh.lastKey, 0xFF, sizeof sh.lastKey);
    // The registered count stays, so the deleted programs become pending again and can be rebuilt
    // from their keys.
    sh.compiled = 0;
}

// Drops the pending keys but keeps compiled programs; default keys already compiled are found
// again and not added twice.
void kxResetStdShaderKeys(void)
{
    kxgl::StdShader &sh = GlState().shader;
    sh.registered = sh.compiled;
    kxgl::RegisterDefaultProfiles();
}

void kxGetStdShaderCounts(Sint32 *capacity, Sint32 *registered, Sint32 *compiled)
{
    const kxgl::StdShader &sh = GlState().shader;
    if (capacity) *capacity = sh.capacity;
    if (registered) *registered = sh.registered;
    if (compiled) *compiled = sh.compiled;
}

const KXS_STDSHADER_PROGRAM *kxGetCurrentStdShader(void)
{
    return GlState().shader.current;
}

// An index out of range is ignored. The values are only stored here, not sent to GL.
void kxSetUserUniform(Sint32 index, Float32 x, Float32 y, Float32 z, Float32 w)
{
    if (index < 0 || index >= KXD_STDSHADER_USER_UNIFORMS) return;
    Float32 *v = GlState().shader.userUniform[index];
    v[0] = x, v[1] = y, v[2] = z, v[3] = w;
}

void kxSetDualParaboloidMatrix(const KXS_MATRIX *m)
{
    // Takes the three axes and skips elements 3, 7 and 11 and the translation, so d[3] comes from
    // m[4].
    static const int from[9] = {0, 1, 2, 4, 5, 6, 8, 9, 10};
    Float32 *d = GlState().shader.dualParaboloid;
    for (int i = 0; i < 9; ++i) d[i] = m->m[from[i]];
}

}  // extern "C"
