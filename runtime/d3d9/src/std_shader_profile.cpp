// std_shader_profile.cpp - standard-shader settings, profiles made from a
// meshset's material and vertex format, 128-bit program keys and the key
// table the programs are registered in before they are compiled.
#include <cstring>

#include "std_shader.h"

namespace kxd3d9 {

// Describes each shader variant as a profile of small integer fields, packs it into a 128-bit key
// and keeps the keys in a table until they are compiled. kxInitStdShader sets the table up in the
// caller's memory and must come first; profiles then arrive from a meshset's material, from
// primitive options or from the default list, and kxAddStdShaderKey enters each key once. New keys
// go behind the compiled ones, where the compile step picks them up. StdShader() returns the one
// table that holds this state, built on first use.
StdShaderTable &StdShader()
{
    static StdShaderTable table;
    return table;
}

}  // namespace kxd3d9

using kxd3d9::StdShader;

namespace {

// A field is stored as its value minus base, in width bits. A coordinate slot, 3 bits from -3,
// covers -3 to 4 and stores 0 as 3, so even an all-zero profile has a non-zero key. The widths add
// up to 80 bits.
struct FieldLayout {
    Sint32 width, base;
};

// Width and base of every profile field in key order.
constexpr FieldLayout kLayout[KXE_STDPROF_COUNT] = {
    {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {2, 0}, {1, 0}, {1, 0}, {1, 0}, {2, 0}, {2, 0},  // vertex, lighting
    {2, 0}, {1, 0}, {2, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0},          // maps
    {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0},                          // user maps
    {2, 0},                                                                                  // shadows
    {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0},                                          // samplers
    {3, -3}, {3, -3}, {3, -3}, {3, -3}, {3, -3}, {3, -3}, {3, -3}, {3, -3},                  // coordinate slots
    {6, 0}, {8, 0},                                                                          // user profiles
};

using Bits = unsigned __int128;

// The three decal kinds write 1, 2 and 3 to the same field, so the last decal listed in the
// material decides the count.
struct MapKind {
    Uint32 bit;
    Sint32 field;
    Sint32 value;
};

// Map kind bits and the profile field each sets (decals by their count).
constexpr MapKind kMapKinds[] = {
    {0x1, KXE_STDPROF_TEX_NORMAL, 1},          {0x2, KXE_STDPROF_TEX_BASE, 1},
    {0x4, KXE_STDPROF_TEX_DECAL, 1},           {0x80, KXE_STDPROF_TEX_DECAL, 2},
    {0x100, KXE_STDPROF_TEX_DECAL, 3},         {0x8, KXE_STDPROF_TEX_SPECULAR, 1},
    {0x200, KXE_STDPROF_TEX_SHININESS, 1},     {0x400, KXE_STDPROF_TEX_DUALPARABOLOID, 1},
    {0x800, KXE_STDPROF_TEX_ENVMASK, 1},       {0x10, KXE_STDPROF_TEX_MODULATE, 1},
    {0x20, KXE_STDPROF_TEX_ADD, 1},            {0x40, KXE_STDPROF_TEX_OPACITY, 1},
    {0x1000, KXE_STDPROF_TEX_USER1, 1},        {0x2000, KXE_STDPROF_TEX_USER1 + 1, 1},
    {0x4000, KXE_STDPROF_TEX_USER1 + 2, 1},    {0x8000, KXE_STDPROF_TEX_USER1 + 3, 1},
    {0x10000, KXE_STDPROF_TEX_USER1 + 4, 1},   {0x20000, KXE_STDPROF_TEX_USER1 + 5, 1},
    {0x40000, KXE_STDPROF_TEX_USER1 + 6, 1},   {0x80000, KXE_STDPROF_TEX_USER1 + 7, 1},
};

Sint32 Clamp(Sint32 v, Sint32 lo, Sint32 hi) { return v < lo ? lo : v > hi ? hi : v; }

bool SpecularVisible(const KXS_MATERIAL_STDSHADER_COLOR *c)
{
    return c && c->specInten != 0.0f && (c->specular[0] != 0.0f || c->specular[1] != 0.0f || c->specular[2] != 0.0f);
}

// The lighting, normal and colour arguments go into 1-bit fields unchanged and so must be 0 or 1.
// The texture mode matters only when textured is set: mode 1 stores coordinate -1, other modes 0.
void PrimitiveProfile(KXStdShaderProfile *p, Sint32 lighting, Sint32 normal, Sint32 colour, Sint32 textured,
                      Sint32 mode)
{
    kxInitStdShaderProfile(p);
    p->field[KXE_STDPROF_LIGHTING] = lighting;
    p->field[KXE_STDPROF_VTX_NORMAL] = normal;
    p->field[KXE_STDPROF_SPECULAR] = 1;
    p->field[KXE_STDPROF_VTX_COLOR] = colour;
    if (textured) {
        p->field[KXE_STDPROF_TEX_BASE] = 1;
        p->field[KXE_STDPROF_TEXCOORD0] = mode == 1 ? -1 : 0;
    }
}

}  // namespace

namespace kxd3d9 {

// Asks for 30 keys: 8 combinations of lighting, normal and colour, each untextured and in two
// texture modes, then 2 colours by 3 transform modes. Results are ignored, so a table with less
// room simply gets the first ones.
void RegisterDefaultStdShaderKeys()
{
    for (Sint32 lighting = 0; lighting < 2; ++lighting)
        for (Sint32 normal = 0; normal < 2; ++normal)
            for (Sint32 colour = 0; colour < 2; ++colour) {
                kxAddPrimitiveStdShaderKey(lighting, normal, colour, 0, 0);
                kxAddPrimitiveStdShaderKey(lighting, normal, colour, 1, 0);
                kxAddPrimitiveStdShaderKey(lighting, normal, colour, 1, 1);
            }
    for (Sint32 colour = 0; colour < 2; ++colour)
        for (Sint32 mode = 0; mode < 3; ++mode) {
            KXStdShaderProfile p;
            kxInitStdShaderProfile(&p);
            p.field[KXE_STDPROF_VTX_COLOR] = colour;
            p.field[KXE_STDPROF_VTX_TFM_MODE] = mode;
            kxRegisterStdShaderProfile(&p);
        }
}

}  // namespace kxd3d9

extern "C" {

// One block holds all the keys followed by all the programs, which is the split kxInitStdShader
// makes.
Sint32 kxGetStdShaderWorkSize(Sint32 count)
{
    return count * static_cast<Sint32>(sizeof(KXStdShaderKey) + sizeof(KXStdShaderProgram));
}

void kxInitStdShaderSettings(Sint32 settings[KXE_STDSET_COUNT])
{
    std::memset(settings, 0, sizeof(Sint32) * KXE_STDSET_COUNT);
}

void kxInitStdShader(const Sint32 settings[KXE_STDSET_COUNT], void *memory, Sint32 capacity)
{
    kxd3d9::StdShaderTable &t = StdShader();
    std::memcpy(t.settings, settings, sizeof t.settings);
    // Without memory the capacity is 0, and the default registrations below each get -1 from
    // kxAddStdShaderKey.
    t.capacity = memory && capacity > 0 ? capacity : 0;
    t.keys = static_cast<KXStdShaderKey *>(memory);
    t.programs = reinterpret_cast<KXStdShaderProgram *>(static_cast<Uint8 *>(memory) +
                                                        sizeof(KXStdShaderKey) * static_cast<size_t>(t.capacity));
    t.registered = t.compiled = 0;
    t.current = nullptr;
    // All ones matches no in-range profile, since the top 48 bits of such a key are 0.
    std::memset(&t.remembered, 0xFF, sizeof t.remembered);
    t.started = memory != nullptr;
    kxd3d9::RegisterDefaultStdShaderKeys();
}

const Sint32 *kxGetStdShaderSettings(void) { return StdShader().settings; }

void kxResetStdShaderKeys(void)
{
    kxd3d9::StdShaderTable &t = StdShader();
    // Drops just the waiting keys, which own no shaders. Default keys already compiled are found
    // again and not added twice.
    t.registered = t.compiled;
    kxd3d9::RegisterDefaultStdShaderKeys();
}

void kxGetStdShaderCounts(Sint32 *capacity, Sint32 *registered, Sint32 *compiled)
{
    const kxd3d9::StdShaderTable &t = StdShader();
    if (capacity) *capacity = t.capacity;
    if (registered) *registered = t.registered;
    if (compiled) *compiled = t.compiled;
}

const KXStdShaderKey *kxGetStdShaderKeys(void) { return StdShader().keys; }

void kxInitStdShaderProfile(KXStdShaderProfile *profile) { std::memset(profile, 0, sizeof *profile); }

void kxPackStdShaderKey(KXStdShaderKey *key, const KXStdShaderProfile *profile)
{
    // Not masked to the widths: a field out of its range runs into the next.
    Bits v = 0;
    // Runs from the last field to the first, so field 0 ends up in the lowest bits. With field 0
    // at 1, field 5 at 2 and the others in the low byte at 0, that byte is 1 + (2 << 5) = 0x41.
    for (int i = KXE_STDPROF_COUNT - 1; i >= 0; --i)
        v = (v << kLayout[i].width) + static_cast<Bits>(static_cast<__int128>(profile->field[i] - kLayout[i].base));
    for (int b = 0; b < 16; ++b) key->bytes[b] = static_cast<Uint8>(v >> (8 * b));
}

void kxUnpackStdShaderKey(const KXStdShaderKey *key, KXStdShaderProfile *profile)
{
    Bits v = 0;
    for (int b = 15; b >= 0; --b) v = (v << 8) | key->bytes[b];
    for (int i = 0; i < KXE_STDPROF_COUNT; ++i) {
        const Sint32 w = kLayout[i].width;
        profile->field[i] = static_cast<Sint32>(v & ((Bits(1) << w) - 1)) + kLayout[i].base;
        v >>= w;
    }
}

// Byte 0 holds the lowest bits, so this is not numeric order: 0x0100 sorts before 0x0001. Storing
// and finding programs both depend on this one order.
Sint32 kxCompareStdShaderKey(const KXStdShaderKey *a, const KXStdShaderKey *b)
{
    for (int i = 0; i < 16; ++i)
        if (a->bytes[i] != b->bytes[i]) return a->bytes[i] < b->bytes[i] ? -1 : 1;
    return 0;
}

// Returns the key's index and adds it only if it is new, so a full table still accepts keys it
// holds. The search is linear because the waiting part is unsorted. The index holds only until a
// store moves entries.
Sint32 kxAddStdShaderKey(const KXStdShaderKey *key)
{
    kxd3d9::StdShaderTable &t = StdShader();
    if (!t.keys) return -1;
    for (Sint32 i = 0; i < t.registered; ++i)
        if (std::memcmp(t.keys[i].bytes, key->bytes, 16) == 0) return i;
    if (t.registered >= t.capacity) return -1;
    const Sint32 i = t.registered++;
    t.keys[i] = *key;
    KXStdShaderProgram &p = t.programs[i];
    std::memset(&p, 0, sizeof p);
    p.key = *key;
    return i;
}

Sint32 kxRegisterStdShaderProfile(const KXStdShaderProfile *profile)
{
    KXStdShaderKey key;
    kxPackStdShaderKey(&key, profile);
    return kxAddStdShaderKey(&key);
}

Uint32 kxGetTexMapEnableMask(Uint32, Uint32 drawFlags2)
{
    // Texture-off bits 0x400 .. 0x2000000 of draw flags 2, in order.
    static const Uint32 kinds[16] = {0x1,    0x8,    0x200,   0x400,   0x800,   0x10,    0x20,    0x40,
                                     0x1000, 0x2000, 0x4000,  0x8000,  0x10000, 0x20000, 0x40000, 0x80000};
    // The base map and the three decals have no off bit here and stay enabled. A flag of 0x800
    // clears kind 0x8 and gives 0xFFFF7.
    Uint32 mask = 0xFFFFF;
    for (int i = 0; i < 16; ++i)
        if (drawFlags2 & (0x400u << i)) mask &= ~kinds[i];
    return mask;
}

// Fills a profile from the material, draw flags and vertex format. Returns -1 with a zeroed
// profile when the material has no standard-shader description. Values are kept within the key's
// field widths, so packed fields cannot run into each other.
Sint32 kxMakeStdShaderProfile(KXStdShaderProfile *profile, const KXS_MATERIALPTR *material, Uint32 drawFlags,
                              Uint32 drawFlags2, Uint32 subObjectType, Uint32 vertexFormat)
{
    kxInitStdShaderProfile(profile);
    Sint32 *f = profile->field;
    if (!material || !(material->type & KXD_MATTYPE_STDSHADERDESC) || !material->ptr) return -1;
    const auto *m = static_cast<const KXS_MATERIAL_STDSHADER_DESC *>(material->ptr);

    f[KXE_STDPROF_VTX_COLOR] = (vertexFormat & 0x18) != 0;
    f[KXE_STDPROF_VTX_COLOR_SPECULAR] = (vertexFormat & 0x10) != 0;
    f[KXE_STDPROF_VTX_NORMAL] = (vertexFormat & 0x6) != 0;
    f[KXE_STDPROF_VTX_OBJECT_SPACE_NORMAL] = (vertexFormat & 0x40000000) != 0;
    f[KXE_STDPROF_VTX_REVERSE_TANGENT] = (vertexFormat & 0x10000000) != 0;
    // Type bit 0x100, or a format whose 0xF000 bits are not 0x7000, gives mode 0. Otherwise 0x7000
    // gives 1 and 0x7400 gives 2.
    if ((subObjectType & 0x100) || (vertexFormat & 0xF000) != 0x7000) f[KXE_STDPROF_VTX_TFM_MODE] = 0;
    else f[KXE_STDPROF_VTX_TFM_MODE] = (vertexFormat & 0x400) ? 2 : 1;

    // With lighting disabled the fields set in this block stay 0, so such materials can share keys
    // whatever their colours.
    if (!(m->flag & KXD_MATFLAG_STDSHADER_DISABLE_LIGHTING)) {
        f[KXE_STDPROF_LIGHTING] = (drawFlags & 0x80) ? 0 : 1;
        // The off flag 0x400 wins over 0x400000 when both are set; the material's colour decides
        // only when neither is.
        if (drawFlags & 0x400) f[KXE_STDPROF_SPECULAR] = 0;
        else if (drawFlags & 0x400000) f[KXE_STDPROF_SPECULAR] = 1;
        else f[KXE_STDPROF_SPECULAR] = SpecularVisible(m->pColor) ? 1 : 0;
        f[KXE_STDPROF_TWOSIDED_LIGHTING] = (m->flag & KXD_MATFLAG_STDSHADER_TWOSIDED_LIGHTING) ? 1 : 0;
        f[KXE_STDPROF_NUM_FRAG_PARALLEL_LIGHT] = static_cast<Sint32>((drawFlags >> 16) & 3);
        f[KXE_STDPROF_NUM_FRAG_POINT_LIGHT] = static_cast<Sint32>((drawFlags >> 18) & 3);
    }

    const Sint32 stages = kxGetMaxSimultaneousTextures();
    Sint32 taken = 0;
    if (!(drawFlags & 0x800)) {
        const Uint32 enabled = kxGetTexMapEnableMask(drawFlags, drawFlags2);
        const Sint32 limit = m->pTexDesc ? (stages < m->nTex ? stages : m->nTex) : 0;
        Sint32 slot = 0;
        while (taken < limit && slot < 8) {
            const KXS_MATERIAL_STDSHADER_TEXMAP_DESC &d = m->pTexDesc[taken++];
            const Uint32 kind = d.mapType & enabled;
            for (const MapKind &k : kMapKinds) {
                // Exact match: a map with two enabled kind bits sets no field. The mask has
                // already stripped the type bits above the twenty kinds.
                if (kind != k.bit) continue;
                f[k.field] = k.value;
                if (k.bit == 0x1 && (d.mapType & KXD_TEXTURETYPE_STDSHADER_NORMAL_MAP_AXLY)) f[k.field] = 2;
                // Coordinate values from data stay inside the slot's width.
                if (k.bit != 0x400) f[KXE_STDPROF_TEXCOORD0 + slot++] = Clamp(d.texCoord, -3, 4);
                break;
            }
        }
    }

    if (material->type & KXD_MATTYPE_USERPROFILE) {
        const auto *u = static_cast<const KXS_MATERIAL_STDSHADER_DESC_USER_PROFILE *>(material->ptr);
        f[KXE_STDPROF_USER_PROFILE] = static_cast<Sint32>(u->userProf & 0x3F);
    }

    if (!(drawFlags & 0x800)) {
        // Shadows and samplers get the stages the material maps left. With 8 stages, 7 taken and
        // two shadows asked for, 7 + 1 < 8 fails, so one shadow is set and no sampler fits.
        Sint32 n = taken;
        const Uint32 shadow = (drawFlags >> 29) & 3;
        if (shadow == 1 && n < stages) f[KXE_STDPROF_TEX_SHADOW] = 1, ++n;
        else if (shadow == 2 && n + 1 < stages) f[KXE_STDPROF_TEX_SHADOW] = 2, n += 2;
        else if (shadow == 2 && n < stages) f[KXE_STDPROF_TEX_SHADOW] = 1, ++n;
        for (int k = 0; k < 6; ++k)
            if ((drawFlags2 & (0x4000000u << k)) && n < stages) f[KXE_STDPROF_SAMPLER2D1 + k] = 1, ++n;
    }
    f[KXE_STDPROF_DRAWOBJ_USER_PROFILE] = static_cast<Sint32>((drawFlags2 >> 2) & 0xFF);
    return 0;
}

// Registers the keys an object's meshsets need under these draw flags. Stops at the first failure
// with the earlier keys kept; otherwise returns the table's total key count, not the number added.
Sint32 kxRegisterObjectStdShaderKeys(const KXS_OBJECT *object, Uint32 drawFlags, Uint32 drawFlags2)
{
    if (!object) return -1;
    for (Sint32 s = 0; s < object->n_subobj; ++s) {
        const KXS_SUBOBJ &sub = object->subobj_list[s];
        if (!(sub.type & 0x7) || !(sub.type & 0x300)) continue;
        for (Sint32 i = 0; i < sub.nMsst; ++i) {
            const KXS_MESHSET &ms = sub.msstList[i];
            // A material index out of range ends in -1 for the whole call, while a bad vertex list
            // only leaves the format at 0.
            const KXS_MATERIALPTR *material =
                ms.material >= 0 && ms.material < object->n_mat ? &object->matptr_list[ms.material] : nullptr;
            Uint32 format = 0;
            if (ms.vtxList >= 0 && ms.vtxList < object->n_vtxlist) {
                const KXS_VTXLISTPTR &v = object->vtxlistptr_list[ms.vtxList];
                if ((v.type & 0x1) && v.list) format = static_cast<const KXS_VTXLIST_DX_DESC *>(v.list)->format;
            }
            KXStdShaderProfile p;
            if (kxMakeStdShaderProfile(&p, material, drawFlags, drawFlags2, sub.type, format) < 0) return -1;
            if (kxRegisterStdShaderProfile(&p) < 0) return -1;
            // A meshset with a transform mode is also registered with mode 0, so it can cost two
            // table entries.
            if (p.field[KXE_STDPROF_VTX_TFM_MODE] != 0) {
                p.field[KXE_STDPROF_VTX_TFM_MODE] = 0;
                if (kxRegisterStdShaderProfile(&p) < 0) return -1;
            }
        }
    }
    return StdShader().registered;
}

// Builds the same key that kxAddPrimitiveStdShaderKey registers, so it can be used to find that
// program later.
void kxMakePrimitiveStdShaderKey(KXStdShaderKey *key, Sint32 lighting, Sint32 hasNormal, Sint32 hasColor,
                                 Sint32 textured, Sint32 textureMode)
{
    KXStdShaderProfile p;
    PrimitiveProfile(&p, lighting, hasNormal, hasColor, textured, textureMode);
    kxPackStdShaderKey(key, &p);
}

Sint32 kxAddPrimitiveStdShaderKey(Sint32 lighting, Sint32 hasNormal, Sint32 hasColor, Sint32 textured,
                                  Sint32 textureMode)
{
    KXStdShaderKey key;
    kxMakePrimitiveStdShaderKey(&key, lighting, hasNormal, hasColor, textured, textureMode);
    return kxAddStdShaderKey(&key);
}

}  // extern "C"
