// std_shader_defines.cpp - the define preamble that specialises the
// standard shader sources for one profile (GLSL lines or cgc options), the
// texture units it hands out, and the cgc command lines.
#include "std_shader.h"

#include <cstdio>
#include <cstring>

namespace kxgl {

namespace {

// Builds either form into a bounded buffer.
class DefineWriter {
public:
    // Turns a profile and the global settings into defines, written either as GLSL lines or as cgc
    // command options. WriteDefines produces both forms through DefineWriter, which bounds the
    // text and picks the syntax. GetProfileUnits numbers the texture units for the preamble as
    // well as for the sampler uniforms at bind time, so both sides depend on the order of kMaps.
    // The GLSL preamble is padded to a fixed size so that it can be replaced in front of an
    // unchanged source.
    DefineWriter(char *buffer, size_t capacity, bool cgc) : buf_(buffer), cap_(capacity), cgc_(cgc) {}

    // Form A, or form B (a blank before a value that is not negative).
    void Put(const char *prefix, const char *name, Sint32 value, bool formB)
    {
        // With LIGHTING at 1 the cgc form is "-DKXGLD_OPT_LIGHTING=1 " and form A is "#define
        // KXGLD_OPT_LIGHTING (1)". Form B would give "( 1)", or "(-1)" for -1, so both signs take
        // the same width.
        if (cgc_)
            Append("%s%s%s=%d ", "-D", prefix, name, value);
        else
            Append(formB ? "%s %s%s (% d)\n" : "%s %s%s (%d)\n", "#define", prefix, name, value);
    }
    void A(const char *prefix, const char *name, Sint32 value) { Put(prefix, name, value, false); }
    void B(const char *prefix, const char *name, Sint32 value) { Put(prefix, name, value, true); }

    template <class... Args>
    void Append(const char *format, Args... args)
    {
        if (len_ >= cap_) return;
        const int n = std::snprintf(buf_ + len_, cap_ - len_, format, args...);
        // snprintf returns the length it wanted, not what it wrote. With a capacity of 10, a
        // length of 8 and a result of 5, the length becomes 9, the last place before the
        // terminator. Later calls then have room for the terminator alone, so overlong text is cut
        // and never overruns.
        if (n > 0) len_ = len_ + static_cast<size_t>(n) < cap_ ? len_ + n : cap_ - 1;
    }
    size_t length() const { return len_; }

private:
    // The buffer belongs to the caller and must outlive the writer.
    char *buf_;
    size_t cap_;
    size_t len_ = 0;
    bool cgc_;
};

constexpr const char *kProf = "KXGLD_PROF_";
constexpr const char *kOpt = "KXGLD_OPT_";

// Ties one map's define name to its sampler slot and to the profile word that switches it on. The
// decal rows share one word and differ in least, so a word of 2 makes DECAL and DECAL2 present but
// not DECAL3. A row without texcoord takes a texture unit but no coordinate word.
struct MapEntry {
    const char *kind;  // define suffix
    Sint32 sampler;    // sampler slot
    Sint32 word;       // profile word
    Sint32 least;      // present when the word is at least this
    bool texcoord;
};

// The maps in preamble order.
constexpr MapEntry kMaps[] = {
    {"NORMAL", KXE_STDS_NORMAL, KXE_STDPROF_NORMAL_MAP, 1, true},
    {"BASE", KXE_STDS_BASE, KXE_STDPROF_BASE_MAP, 1, true},
    {"DECAL", KXE_STDS_DECAL, KXE_STDPROF_DECAL_MAPS, 1, true},
    {"DECAL2", KXE_STDS_DECAL2, KXE_STDPROF_DECAL_MAPS, 2, true},
    {"DECAL3", KXE_STDS_DECAL3, KXE_STDPROF_DECAL_MAPS, 3, true},
    {"SPECULAR", KXE_STDS_SPECULAR, KXE_STDPROF_SPECULAR_MAP, 1, true},
    {"SHININESS", KXE_STDS_SHININESS, KXE_STDPROF_SHININESS_MAP, 1, true},
    {"DUALPARABOLOID", KXE_STDS_DUALPARABOLOID, KXE_STDPROF_DUALPARABOLOID_MAP, 1, false},
    {"ENVMASK", KXE_STDS_ENVMASK, KXE_STDPROF_ENVMASK_MAP, 1, true},
    {"MODULATE", KXE_STDS_MODULATE, KXE_STDPROF_MODULATE_MAP, 1, true},
    {"ADD", KXE_STDS_ADD, KXE_STDPROF_ADD_MAP, 1, true},
    {"OPACITY", KXE_STDS_OPACITY, KXE_STDPROF_OPACITY_MAP, 1, true},
    {"USER1", KXE_STDS_USER1 + 0, KXE_STDPROF_USER1_MAP + 0, 1, true},
    {"USER2", KXE_STDS_USER1 + 1, KXE_STDPROF_USER1_MAP + 1, 1, true},
    {"USER3", KXE_STDS_USER1 + 2, KXE_STDPROF_USER1_MAP + 2, 1, true},
    {"USER4", KXE_STDS_USER1 + 3, KXE_STDPROF_USER1_MAP + 3, 1, true},
    {"USER5", KXE_STDS_USER1 + 4, KXE_STDPROF_USER1_MAP + 4, 1, true},
    {"USER6", KXE_STDS_USER1 + 5, KXE_STDPROF_USER1_MAP + 5, 1, true},
    {"USER7", KXE_STDS_USER1 + 6, KXE_STDPROF_USER1_MAP + 6, 1, true},
    {"USER8", KXE_STDS_USER1 + 7, KXE_STDPROF_USER1_MAP + 7, 1, true},
};

// The order must follow the consecutive slots from KXE_STDS_USER_SAMPLER2D1, because the loop in
// WriteDefines pairs them by index.
constexpr const char *kSamplerNames[6] = {"TEX_SAMPLER2D1", "TEX_SAMPLER2D2", "TEX_SAMPLER3D1",
                                          "TEX_SAMPLER3D2", "TEX_SAMPLERCUBE1", "TEX_SAMPLERCUBE2"};

void WriteDefines(DefineWriter &w, const Sint32 *settings, const Sint32 *p)
{
    w.A(kProf, "NORMALIZE_VTX_NORMAL", settings[KXE_STDSHADER_NORMALIZE_VTX_NORMAL]);
    w.A(kProf, "RESCALE_NORMAL", settings[KXE_STDSHADER_RESCALE_NORMAL]);
    w.A(kProf, "VTX_SPECULAR", settings[KXE_STDSHADER_VTX_SPECULAR]);
    w.B(kProf, "MAX_PARALLEL_LIGHT", settings[KXE_STDSHADER_MAX_PARALLEL_LIGHT]);
    w.B(kProf, "MAX_POINT_LIGHT", settings[KXE_STDSHADER_MAX_POINT_LIGHT]);
    w.B(kProf, "MAX_SPOT_LIGHT", settings[KXE_STDSHADER_MAX_SPOT_LIGHT]);
    w.A(kProf, "LIGHT_AMBIENT", settings[KXE_STDSHADER_LIGHT_AMBIENT]);
    w.B(kProf, "POINTLIGHT_DISTATTEN", settings[KXE_STDSHADER_POINTLIGHT_DISTATTEN]);
    w.B(kProf, "SPOTLIGHT_DISTATTEN", settings[KXE_STDSHADER_SPOTLIGHT_DISTATTEN]);
    w.A(kProf, "CALC_VTX_BINORMAL", settings[KXE_STDSHADER_CALC_VTX_BINORMAL]);
    w.B(kProf, "FOG_MODEL", settings[KXE_STDSHADER_FOG_MODEL]);
    w.A(kProf, "DISTANCE_FOG", settings[KXE_STDSHADER_DISTANCE_FOG]);
    w.A(kProf, "FRAG_FOG", settings[KXE_STDSHADER_FRAG_FOG]);
    w.A(kProf, "MAX_USER_UNIFORM", settings[KXE_STDSHADER_MAX_USER_UNIFORM]);
    w.A(kProf, "HALF_FLOAT", settings[KXE_STDSHADER_HALF_FLOAT]);
    w.A(kProf, "NO_SCALE_ENVELOPE", settings[KXE_STDSHADER_NO_SCALE_ENVELOPE]);

    w.A(kOpt, "LIGHTING", p[KXE_STDPROF_LIGHTING]);
    w.A(kOpt, "SPECULAR", p[KXE_STDPROF_SPECULAR]);
    w.A(kOpt, "TWOSIDED_LIGHTING", p[KXE_STDPROF_TWOSIDED_LIGHTING]);
    // The normal map word can be 1 or 2; both give 1 here, and NORMALMAP_AXLY below tells them
    // apart.
    w.A(kOpt, "TANGENT_SPACE", p[KXE_STDPROF_NORMAL_MAP] != 0);
    // Either count above zero turns per-fragment lighting on.
    w.A(kOpt, "FRAG_LIGHTING", p[KXE_STDPROF_NUM_FRAG_PARALLEL_LIGHT] > 0 || p[KXE_STDPROF_NUM_FRAG_POINT_LIGHT] > 0);
    w.B(kOpt, "NUM_FRAG_PARALLEL_LIGHT", p[KXE_STDPROF_NUM_FRAG_PARALLEL_LIGHT]);
    w.B(kOpt, "NUM_FRAG_POINT_LIGHT", p[KXE_STDPROF_NUM_FRAG_POINT_LIGHT]);

    ProfileUnits units;
    GetProfileUnits(p, units);
    char name[40];
    for (const MapEntry &m : kMaps) {
        const Sint32 unit = units.unit[m.sampler];
        std::snprintf(name, sizeof name, "TEX_%s", m.kind);
        // An absent map is still defined, with unit -1, so the shader source can test the macro
        // without checking that it exists.
        w.B(kOpt, name, unit);
        if (m.sampler == KXE_STDS_NORMAL) w.B(kOpt, "NORMALMAP_AXLY", unit >= 0 && p[KXE_STDPROF_NORMAL_MAP] == 2);
        if (m.texcoord) {
            std::snprintf(name, sizeof name, "TEXCOORD_%s", m.kind);
            // Absent maps get coordinate 0. The unit has to be consulted as well, since 0 is also
            // a valid coordinate.
            w.B(kOpt, name, unit >= 0 ? units.coord[m.sampler] : 0);
        }
    }
    w.B(kOpt, "TEX_SHADOW", units.unit[KXE_STDS_SHADOW]);
    w.B(kOpt, "TEX_SHADOW2", units.unit[KXE_STDS_SHADOW2]);
    for (int i = 0; i < 6; ++i) w.B(kOpt, kSamplerNames[i], units.unit[KXE_STDS_USER_SAMPLER2D1 + i]);

    // These two names carry their full prefix themselves, hence the empty one.
    w.B("", "KXGLD_USER_PROFILE", p[KXE_STDPROF_USER_PROFILE]);
    w.B("", "KXGLD_USER_PROFILE_DRAWOBJ", p[KXE_STDPROF_USER_PROFILE_DRAWOBJ]);
    w.B(kOpt, "VERTEX_BLEND", p[KXE_STDPROF_VERTEX_BLEND]);
}

Sint32 MakeCgcCommand(char *buffer, const Sint32 *profile, const char *output, const char *source,
                      const char *include, const char *compiler, const char *target)
{
    // Commands are written into caller buffers of unstated size; 8 KB holds
    // the defines with room for long paths.
    DefineWriter w(buffer, 8192, true);
    // Null compiler and output strings become empty text, but target must not be null. The whole
    // command is cut at 8191 characters.
    w.Append("%s -oglsl -profile %s -o %s ", compiler ? compiler : "", target, output ? output : "");
    w.Append("%s%s ", "-D", "KXGLD_PRECOMPILE_BY_CGC");
    WriteDefines(w, GlState().shader.settings, profile);
    // The option is left out for a null or empty path, so that -I does not stand alone.
    if (include && *include) w.Append("-I%s ", include);
    w.Append("%s", source ? source : "");
    return static_cast<Sint32>(w.length());
}

}  // namespace

void GetProfileUnits(const Sint32 p[KXE_STDPROF_COUNT], ProfileUnits &out)
{
    // Units and coordinates are counted apart because the dual paraboloid map takes a unit but no
    // coordinate. With base, dual paraboloid and add maps the units are 0, 1 and 2, while base and
    // add read coordinate words 0 and 1.
    Sint32 u = 0, c = 0;
    for (Sint32 &x : out.unit) x = -1;
    for (Sint32 &x : out.coord) x = 0;
    for (const MapEntry &m : kMaps) {
        if (p[m.word] < m.least) continue;
        out.unit[m.sampler] = u++;
        if (m.texcoord) {
            // The profile has eight coordinate words. A map past the eighth falls back to 0
            // instead of reading the next word.
            out.coord[m.sampler] = c < 8 ? p[KXE_STDPROF_TEXCOORD + c] : 0;
            ++c;
        }
    }
    const Sint32 shadows = p[KXE_STDPROF_SHADOW_MAPS];
    // Shadow maps follow the material maps, and the user samplers come last. Textures must be
    // bound to units in this same order.
    if (shadows >= 1) out.unit[KXE_STDS_SHADOW] = u++;
    if (shadows >= 2) out.unit[KXE_STDS_SHADOW2] = u++;
    for (int i = 0; i < 6; ++i)
        if (p[KXE_STDPROF_SAMPLER2D1 + i]) out.unit[KXE_STDS_USER_SAMPLER2D1 + i] = u++;
}

}  // namespace kxgl

extern "C" {

Sint32 kxGetStdShaderSourceSize(Sint32 vertexLength, Sint32 fragmentLength)
{
    // Two sources, two define areas and two terminators. Sources of 100 and 200 bytes need 302
    // bytes plus both define areas.
    return vertexLength + fragmentLength + 2 * KXD_STDSHADER_DEFINES_SIZE + 2;
}

Sint32 kxGetStdShaderSourceWorkSize(Sint32 vertexLength, Sint32 fragmentLength)
{
    return kxGetStdShaderSourceSize(vertexLength, fragmentLength);
}

Sint32 kxMakeStdShaderDefines(char *buffer, const Sint32 profile[KXE_STDPROF_COUNT])
{
    char text[KXD_STDSHADER_DEFINES_SIZE + 1];
    // The writer's capacity is the define size, so its text is at least one byte shorter. That
    // leaves room for the final newline, and the writer's terminator stays in the local array.
    kxgl::DefineWriter w(text, sizeof text - 1, false);
    kxgl::WriteDefines(w, kxgl::GlState().shader.settings, profile);
    const size_t n = w.length();
    std::memcpy(buffer, text, n);
    // Blanks fill the rest, so the area has the same length for any profile and the source behind
    // it need not move.
    std::memset(buffer + n, ' ', KXD_STDSHADER_DEFINES_SIZE - n);
    // The newline ends the last line, even one that was cut, before the source begins. No
    // terminator is written; the source that follows must supply it.
    buffer[KXD_STDSHADER_DEFINES_SIZE - 1] = '\n';
    return KXD_STDSHADER_DEFINES_SIZE;
}

Sint32 kxMakeCgcVertexCommand(char *buffer, const Sint32 profile[KXE_STDPROF_COUNT], const char *output,
                              const char *source, const char *include, const char *compiler)
{
    // The two command builders differ just in the cgc profile, vp40 here and fp40 for fragments.
    return kxgl::MakeCgcCommand(buffer, profile, output, source, include, compiler, "vp40");
}

Sint32 kxMakeCgcFragmentCommand(char *buffer, const Sint32 profile[KXE_STDPROF_COUNT], const char *output,
                                const char *source, const char *include, const char *compiler)
{
    return kxgl::MakeCgcCommand(buffer, profile, output, source, include, compiler, "fp40");
}

}  // extern "C"
