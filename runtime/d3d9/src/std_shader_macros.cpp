// std_shader_macros.cpp - the preprocessor macros a profile and the library
// settings give the standard-shader sources.
#include <cstdio>
#include <cstring>

#include "std_shader.h"

namespace {

// Turns one profile and the library settings into the null-terminated macro list that the shader
// compile takes. kxBuildStdShaderMacros walks settings, vertex options, texture maps, shadows,
// samplers and user bits in a fixed order, numbering texture units and coordinate slots as it
// goes, and a MacroWriter appends each pair. Names and values are written into the caller's text
// buffer and the macros only point there, so that buffer must live as long as the list. The first
// overflow stops further additions and comes out as -1 from Finish.
class MacroWriter {
public:
    MacroWriter(KXStdShaderMacro *macros, char *text) : macros_(macros), text_(text) {}

    void Add(const char *prefix, const char *name, Sint32 value)
    {
        if (failed_) return;
        // One pair stays free for the terminator.
        if (count_ + 1 >= KXD_STDSHADER_MACRO_CAPACITY) return Fail();
        char *name_at = text_ + used_;
        int n = std::snprintf(name_at, KXD_STDSHADER_MACRO_TEXT - used_, "%s%s", prefix, name);
        // snprintf returns the length it wanted to write, so a cut string shows up here, and the
        // extra 1 counts its terminator. With 10 bytes left a 9-character name fits and a
        // 10-character one fails.
        if (n < 0 || used_ + n + 1 > KXD_STDSHADER_MACRO_TEXT) return Fail();
        used_ += n + 1;
        char *value_at = text_ + used_;
        n = std::snprintf(value_at, KXD_STDSHADER_MACRO_TEXT - used_, "%d", value);
        if (n < 0 || used_ + n + 1 > KXD_STDSHADER_MACRO_TEXT) return Fail();
        used_ += n + 1;
        macros_[count_++] = {name_at, value_at};
    }
    Sint32 Finish()
    {
        // The pair that Add keeps free lets the list be terminated even after a failure.
        macros_[count_] = {nullptr, nullptr};
        return failed_ ? -1 : 0;
    }

private:
    void Fail()
    {
        failed_ = true;
    }
    KXStdShaderMacro *macros_;
    char *text_;
    int count_ = 0, used_ = 0;
    bool failed_ = false;
};

const char kProf[] = "KXD_PROF_";
const char kOpt[] = "KXD_OPT_";

}  // namespace

extern "C" Sint32 kxBuildStdShaderMacros(const KXStdShaderProfile *profile,
                                         KXStdShaderMacro macros[KXD_STDSHADER_MACRO_CAPACITY],
                                         char text[KXD_STDSHADER_MACRO_TEXT])
{
    const Sint32 *s = kxd3d9::StdShader().settings;
    const Sint32 *f = profile->field;
    MacroWriter w(macros, text);

    static const struct {
        const char *name;
        int index;
    } settings[] = {{"NORMALIZE_VTX_NORMAL", KXE_STDSET_NORMALIZE_VTX_NORMAL},
                    {"RESCALE_NORMAL", KXE_STDSET_RESCALE_NORMAL},
                    {"VTX_SPECULAR", KXE_STDSET_VTX_SPECULAR},
                    {"MAX_PARALLEL_LIGHT", KXE_STDSET_MAX_PARALLEL_LIGHT},
                    {"MAX_POINT_LIGHT", KXE_STDSET_MAX_POINT_LIGHT},
                    {"MAX_SPOT_LIGHT", KXE_STDSET_MAX_SPOT_LIGHT},
                    {"LIGHT_AMBIENT", KXE_STDSET_LIGHT_AMBIENT},
                    {"POINTLIGHT_DISTATTEN", KXE_STDSET_POINTLIGHT_DISTATTEN},
                    {"SPOTLIGHT_DISTATTEN", KXE_STDSET_SPOTLIGHT_DISTATTEN},
                    {"CALC_VTX_BINORMAL", KXE_STDSET_CALC_VTX_BINORMAL},
                    {"FOG_MODEL", KXE_STDSET_FOG_MODEL},
                    {"DISTANCE_FOG", KXE_STDSET_DISTANCE_FOG},
                    {"FRAG_FOG", KXE_STDSET_FRAG_FOG},
                    {"MAX_USER_UNIFORM", KXE_STDSET_MAX_USER_UNIFORM},
                    {"NO_SCALE_ENVELOPE", KXE_STDSET_NO_SCALE_ENVELOPE}};
    for (const auto &m : settings) w.Add(kProf, m.name, s[m.index]);

    static const char *const vertex[] = {"VTX_COLOR",   "VTX_COLOR_SPECULAR", "VTX_NORMAL",
                                         "VTX_OBJECT_SPACE_NORMAL", "VTX_REVERSE_TANGENT", "VTX_TFM_MODE",
                                         "LIGHTING",    "SPECULAR",           "TWOSIDED_LIGHTING"};
    // Fields are read by position, so these names have to follow the order of the first nine
    // profile fields.
    for (int i = 0; i < 9; ++i) w.Add(kOpt, vertex[i], f[i]);
    w.Add(kOpt, "TANGENT_SPACE", f[KXE_STDPROF_TEX_NORMAL] != 0 ? 1 : 0);
    w.Add(kOpt, "FRAG_LIGHTING",
          f[KXE_STDPROF_NUM_FRAG_PARALLEL_LIGHT] > 0 || f[KXE_STDPROF_NUM_FRAG_POINT_LIGHT] > 0 ? 1 : 0);
    w.Add(kOpt, "NUM_FRAG_PARALLEL_LIGHT", f[KXE_STDPROF_NUM_FRAG_PARALLEL_LIGHT]);
    w.Add(kOpt, "NUM_FRAG_POINT_LIGHT", f[KXE_STDPROF_NUM_FRAG_POINT_LIGHT]);

    Sint32 unit = 0, slot = 0, highest = -1;
    // Takes the next coordinate slot for a map and tracks the highest value seen. Negative values
    // never raise highest, which starts at -1.
    auto coordinate = [&]() {
        const Sint32 v = slot < 8 ? f[KXE_STDPROF_TEXCOORD0 + slot] : 0;
        ++slot;
        if (v > highest) highest = v;
        return v;
    };
    // The normal map is numbered first, so when present it holds unit 0 and the first coordinate
    // slot.
    if (f[KXE_STDPROF_TEX_NORMAL]) {
        w.Add(kOpt, "TEX_NORMAL", unit++);
        w.Add(kOpt, "NORMALMAP_AXLY", f[KXE_STDPROF_TEX_NORMAL] == 2 ? 1 : 0);
        w.Add(kOpt, "TEXCOORD_NORMAL", coordinate());
    } else {
        w.Add(kOpt, "TEX_NORMAL", -1);
        w.Add(kOpt, "NORMALMAP_AXLY", 0);
        w.Add(kOpt, "TEXCOORD_NORMAL", 0);
    }

    const Sint32 decals = f[KXE_STDPROF_TEX_DECAL];
    const bool decalsKnown = decals >= 0 && decals <= 3;
    struct Kind {
        const char *name;
        bool present;
        bool skip;
        bool coordinates;
    };
    const Kind kinds[] = {
        {"BASE", f[KXE_STDPROF_TEX_BASE] != 0, false, true},
        {"DECAL", decals >= 1, !decalsKnown, true},
        {"DECAL2", decals >= 2, !decalsKnown, true},
        {"DECAL3", decals >= 3, !decalsKnown, true},
        {"SPECULAR", f[KXE_STDPROF_TEX_SPECULAR] != 0, false, true},
        {"SHININESS", f[KXE_STDPROF_TEX_SHININESS] != 0, false, true},
        {"DUALPARABOLOID", f[KXE_STDPROF_TEX_DUALPARABOLOID] != 0, false, false},
        {"ENVMASK", f[KXE_STDPROF_TEX_ENVMASK] != 0, false, true},
        {"MODULATE", f[KXE_STDPROF_TEX_MODULATE] != 0, false, true},
        {"ADD", f[KXE_STDPROF_TEX_ADD] != 0, false, true},
        {"OPACITY", f[KXE_STDPROF_TEX_OPACITY] != 0, false, true},
        {"USER1", f[KXE_STDPROF_TEX_USER1] != 0, false, true},
        {"USER2", f[KXE_STDPROF_TEX_USER1 + 1] != 0, false, true},
        {"USER3", f[KXE_STDPROF_TEX_USER1 + 2] != 0, false, true},
        {"USER4", f[KXE_STDPROF_TEX_USER1 + 3] != 0, false, true},
        {"USER5", f[KXE_STDPROF_TEX_USER1 + 4] != 0, false, true},
        {"USER6", f[KXE_STDPROF_TEX_USER1 + 5] != 0, false, true},
        {"USER7", f[KXE_STDPROF_TEX_USER1 + 6] != 0, false, true},
        {"USER8", f[KXE_STDPROF_TEX_USER1 + 7] != 0, false, true},
    };
    // Present maps take units in table order and absent ones are defined as -1. With a normal map,
    // a base map, two decals and two shadows, the maps get units 0 to 3, the shadows 4 and 5, and
    // MAX_TEXMAP is 6. A decal count outside 0 to 3 leaves the decal macros undefined.
    for (const Kind &k : kinds) {
        if (k.skip) continue;
        char name[32];
        std::snprintf(name, sizeof name, "TEX_%s", k.name);
        w.Add(kOpt, name, k.present ? unit++ : -1);
        // The dual-paraboloid map uses a unit but no coordinate slot, matching
        // kxMakeStdShaderProfile, which gives that kind none.
        if (!k.coordinates) continue;
        std::snprintf(name, sizeof name, "TEXCOORD_%s", k.name);
        w.Add(kOpt, name, k.present ? coordinate() : 0);
    }

    const Sint32 shadows = f[KXE_STDPROF_TEX_SHADOW];
    if (shadows == 2) {
        w.Add(kOpt, "TEX_SHADOW", unit);
        w.Add(kOpt, "TEX_SHADOW2", unit + 1);
        unit += 2;
    } else if (shadows == 1) {
        w.Add(kOpt, "TEX_SHADOW", unit++);
        w.Add(kOpt, "TEX_SHADOW2", -1);
    } else if (shadows == 0) {
        w.Add(kOpt, "TEX_SHADOW", -1);
        w.Add(kOpt, "TEX_SHADOW2", -1);
    }
    static const char *const samplers[] = {"TEX_SAMPLER2D1", "TEX_SAMPLER2D2",   "TEX_SAMPLER3D1",
                                           "TEX_SAMPLER3D2", "TEX_SAMPLERCUBE1", "TEX_SAMPLERCUBE2"};
    // Sampler fields are read as a run from SAMPLER2D1, so the name list follows the enum order.
    for (int i = 0; i < 6; ++i) w.Add(kOpt, samplers[i], f[KXE_STDPROF_SAMPLER2D1 + i] ? unit++ : -1);
    // A count, not an index: slots holding 0, 1 and -1 give 2, and no coordinates at all give 0.
    w.Add(kOpt, "MAX_TEXCOORD", highest + 1);
    w.Add(kOpt, "MAX_TEXMAP", unit);

    const Sint32 user = f[KXE_STDPROF_USER_PROFILE], drawUser = f[KXE_STDPROF_DRAWOBJ_USER_PROFILE];
    w.Add("", "KXD_USER_PROFILE", user);
    w.Add("", "KXD_USER_PROFILE_DRAWOBJ", drawUser);
    static const char *const bits[] = {"01", "02", "04", "08", "10", "20", "40", "80"};
    // The value is the masked bit itself, not 1: a user value of 0x12 defines 02 as 2 and 10 as
    // 16. The key keeps six bits of this field, so 40 and 80 are 0 for a profile unpacked from
    // one.
    for (int i = 0; i < 8; ++i) w.Add("KXD_USER_PROFILE_", bits[i], user & (1 << i));
    for (int i = 0; i < 8; ++i) w.Add("KXD_USER_PROFILE_DRAWOBJ_", bits[i], drawUser & (1 << i));
    return w.Finish();
}
