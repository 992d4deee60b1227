// Standard shader programs on llvmpipe: our sources compile for the default
// profiles and a fixture set of profiles, names are located, failures keep
// their objects and texts, assembly pairs are stored and bound.
#include "std_shader_fixture.h"

#include <cstring>
#include <functional>

namespace {

using kxgl_test::StdShaderGl;

using Profile = std::vector<Sint32>;

// Words that are not listed stay 0, and a word listed twice keeps the later value. The index is
// not checked, so it must be below KXE_STDPROF_COUNT.
Profile MakeProfile(std::initializer_list<std::pair<int, Sint32>> words)
{
    Profile p(KXE_STDPROF_COUNT, 0);
    for (const auto &w : words) p[w.first] = w.second;
    return p;
}

TEST_F(StdShaderGl, DefaultProfilesCompile)
{
    std::string log;
    ASSERT_EQ(Compile(&log), 0) << log;
    Sint32 capacity, registered, compiled;
    kxGetStdShaderCounts(&capacity, &registered, &compiled);
    EXPECT_EQ(registered, 6);
    EXPECT_EQ(compiled, 6);
    Sint32 unused[KXE_STDPROF_COUNT];
    // Zero pending profiles after the compile, so nothing needs to be read from the profile
    // argument.
    EXPECT_EQ(kxNextPendingStdShader(unused), 0);
    const kxgl::StdShader &sh = kxgl::GlState().shader;
    for (Sint32 i = 1; i < compiled; ++i) EXPECT_LT(kxCompareStdShaderKey(&sh.keys[i - 1], &sh.keys[i]), 0);
    for (Sint32 i = 0; i < compiled; ++i) {
        const KXS_STDSHADER_PROGRAM *r = kxFindStdShaderProgram(&sh.keys[i]);
        // Keys and records are parallel arrays in the same sorted order, so the record found for
        // key i must be record i itself.
        ASSERT_EQ(r, &sh.records[i]);
        EXPECT_EQ(r->kind, KXD_STDSHADER_GLSL);
        EXPECT_NE(r->program, 0u);
    }
    // The assembled texts can be read only after a failure; a successful compile leaves null.
    EXPECT_EQ(kxGetStdShaderVertexText(), nullptr);
}

// Profiles under one settings block; each must compile and find the names
// its maps and options use.
struct FixtureSet {
    const char *name;
    std::function<void(Sint32 *settings)> settings;
    std::vector<Profile> profiles;
};

// Each set gets its own settings and table, and its profiles are compiled along with the six
// defaults, so these too must build under every settings block here. Afterwards the sampler and
// uniform locations are compared with what the profile asks for.
TEST_F(StdShaderGl, FixtureProfilesCompileAndLocateTheirNames)
{
    using P = std::pair<int, Sint32>;
    // First of the eight coordinate words; tc + n is the word taken by the (n + 1)th map that uses
    // a coordinate.
    const int tc = KXE_STDPROF_TEXCOORD;
    const std::vector<FixtureSet> sets = {
        {"maps",
         [](Sint32 *s) {
             s[KXE_STDSHADER_MAX_PARALLEL_LIGHT] = 1;
             s[KXE_STDSHADER_MAX_POINT_LIGHT] = 1;
         },
         {
             // normal (AXLY), base, three decals, specular, shininess, dual-paraboloid, envmask
             MakeProfile({P{KXE_STDPROF_LIGHTING, 1}, P{KXE_STDPROF_SPECULAR, 1}, P{KXE_STDPROF_NORMAL_MAP, 2},
                          P{KXE_STDPROF_BASE_MAP, 1}, P{KXE_STDPROF_DECAL_MAPS, 3}, P{KXE_STDPROF_SPECULAR_MAP, 1},
                          P{KXE_STDPROF_SHININESS_MAP, 1}, P{KXE_STDPROF_DUALPARABOLOID_MAP, 1},
                          P{KXE_STDPROF_ENVMASK_MAP, 1}, P{tc + 1, 1}, P{tc + 2, 2}, P{tc + 3, 3}, P{tc + 4, -1}}),
             // modulate, add, opacity and the user maps
             MakeProfile({P{KXE_STDPROF_MODULATE_MAP, 1}, P{KXE_STDPROF_ADD_MAP, 1}, P{KXE_STDPROF_OPACITY_MAP, 1},
                          P{KXE_STDPROF_USER1_MAP, 1}, P{KXE_STDPROF_USER1_MAP + 1, 1}, P{KXE_STDPROF_USER1_MAP + 2, 1},
                          P{KXE_STDPROF_USER1_MAP + 3, 1}, P{KXE_STDPROF_USER1_MAP + 4, 1}}),
             MakeProfile({P{KXE_STDPROF_USER1_MAP + 5, 1}, P{KXE_STDPROF_USER1_MAP + 6, 1},
                          P{KXE_STDPROF_USER1_MAP + 7, 1}, P{tc, 3}}),
             // a plain normal map, two shadow maps, every user sampler, two-sided lighting
             MakeProfile({P{KXE_STDPROF_LIGHTING, 1}, P{KXE_STDPROF_TWOSIDED_LIGHTING, 1}, P{KXE_STDPROF_NORMAL_MAP, 1},
                          P{KXE_STDPROF_SHADOW_MAPS, 2}, P{KXE_STDPROF_SAMPLER2D1, 1}, P{KXE_STDPROF_SAMPLER2D2, 1},
                          P{KXE_STDPROF_SAMPLER3D1, 1}, P{KXE_STDPROF_SAMPLER3D2, 1}, P{KXE_STDPROF_SAMPLERCUBE1, 1},
                          P{KXE_STDPROF_SAMPLERCUBE2, 1}, P{KXE_STDPROF_USER_PROFILE, 63},
                          P{KXE_STDPROF_USER_PROFILE_DRAWOBJ, 255}}),
         }},
        {"lights",
         [](Sint32 *s) {
             s[KXE_STDSHADER_MAX_PARALLEL_LIGHT] = 3;
             s[KXE_STDSHADER_MAX_POINT_LIGHT] = 3;
             s[KXE_STDSHADER_MAX_SPOT_LIGHT] = 3;
             s[KXE_STDSHADER_LIGHT_AMBIENT] = 1;
             s[KXE_STDSHADER_POINTLIGHT_DISTATTEN] = 1;
             // The low bit of this value is what the attenuated check below reads: 1 and 3 have
             // it, 2 does not. The point lights here use 1 and those of the next set use 2, so the
             // falloff uniform is required in one and not in the other.
             s[KXE_STDSHADER_SPOTLIGHT_DISTATTEN] = 3;
             s[KXE_STDSHADER_MAX_USER_UNIFORM] = 2;
             s[KXE_STDSHADER_NORMALIZE_VTX_NORMAL] = 1;
             s[KXE_STDSHADER_RESCALE_NORMAL] = 1;
             s[KXE_STDSHADER_VTX_SPECULAR] = 1;
         },
         {
             MakeProfile({P{KXE_STDPROF_LIGHTING, 1}, P{KXE_STDPROF_SPECULAR, 1}}),
             MakeProfile({P{KXE_STDPROF_LIGHTING, 1}, P{KXE_STDPROF_SPECULAR, 1},
                          P{KXE_STDPROF_NUM_FRAG_PARALLEL_LIGHT, 2}, P{KXE_STDPROF_NUM_FRAG_POINT_LIGHT, 3}}),
             MakeProfile({P{KXE_STDPROF_LIGHTING, 1}, P{KXE_STDPROF_SPECULAR, 1},
                          P{KXE_STDPROF_NUM_FRAG_PARALLEL_LIGHT, 1}, P{KXE_STDPROF_TWOSIDED_LIGHTING, 1},
                          P{KXE_STDPROF_SHININESS_MAP, 1}}),
         }},
        {"one light of each kind, fog linear by distance per fragment",
         [](Sint32 *s) {
             s[KXE_STDSHADER_MAX_PARALLEL_LIGHT] = 1;
             s[KXE_STDSHADER_MAX_POINT_LIGHT] = 1;
             s[KXE_STDSHADER_MAX_SPOT_LIGHT] = 1;
             s[KXE_STDSHADER_FOG_MODEL] = 1;
             s[KXE_STDSHADER_DISTANCE_FOG] = 1;
             s[KXE_STDSHADER_FRAG_FOG] = 1;
             s[KXE_STDSHADER_POINTLIGHT_DISTATTEN] = 2;
         },
         {MakeProfile({P{KXE_STDPROF_LIGHTING, 1}, P{KXE_STDPROF_SPECULAR, 1}, P{KXE_STDPROF_BASE_MAP, 1}})}},
        {"two lights of each kind, fog exp per vertex, vertex blending",
         [](Sint32 *s) {
             s[KXE_STDSHADER_MAX_PARALLEL_LIGHT] = 2;
             s[KXE_STDSHADER_MAX_POINT_LIGHT] = 2;
             s[KXE_STDSHADER_MAX_SPOT_LIGHT] = 2;
             s[KXE_STDSHADER_FOG_MODEL] = 2;
         },
         {
             MakeProfile({P{KXE_STDPROF_LIGHTING, 1}, P{KXE_STDPROF_VERTEX_BLEND, 1}}),
             MakeProfile({P{KXE_STDPROF_LIGHTING, 1}, P{KXE_STDPROF_VERTEX_BLEND, 2}}),
             MakeProfile({P{KXE_STDPROF_LIGHTING, 1}, P{KXE_STDPROF_VERTEX_BLEND, 3}, P{KXE_STDPROF_NORMAL_MAP, 1}}),
             MakeProfile({P{KXE_STDPROF_VERTEX_BLEND, 4}}),
         }},
        {"fog exp2 per fragment, rigid envelopes, binormals computed",
         [](Sint32 *s) {
             s[KXE_STDSHADER_FOG_MODEL] = 3;
             s[KXE_STDSHADER_FRAG_FOG] = 1;
             s[KXE_STDSHADER_MAX_PARALLEL_LIGHT] = 1;
             s[KXE_STDSHADER_NO_SCALE_ENVELOPE] = 1;
             s[KXE_STDSHADER_CALC_VTX_BINORMAL] = 1;
         },
         {MakeProfile({P{KXE_STDPROF_LIGHTING, 1}, P{KXE_STDPROF_VERTEX_BLEND, 4}, P{KXE_STDPROF_NORMAL_MAP, 1}})}},
        {"fog exp2 per vertex", [](Sint32 *s) { s[KXE_STDSHADER_FOG_MODEL] = 3; },
         {MakeProfile({P{KXE_STDPROF_BASE_MAP, 1}})}},
    };
    for (const FixtureSet &set : sets) {
        SCOPED_TRACE(set.name);
        // The records in table_ hold the program names of the previous set, or nothing on the
        // first pass. They must be deleted before Init fills that memory with zeros, or the names
        // would be lost.
        if (!table_.empty()) kxDeleteStdShaderPrograms();
        Sint32 settings[KXE_STDSHADER_SETTINGS_COUNT];
        kxInitStdShaderSettings(settings);
        set.settings(settings);
        Init(settings, 64);
        KXS_STDSHADER_KEY key;
        for (const Profile &p : set.profiles) {
            kxPackStdShaderKey(&key, p.data());
            // A profile equal to a default one, or listed twice, returns its existing index, so
            // only a negative result means that the table is full.
            ASSERT_GE(kxAddStdShaderKey(&key), 0);
        }
        std::string log;
        ASSERT_EQ(Compile(&log), 0) << log << "\n" << (kxGetStdShaderVertexText() ? kxGetStdShaderVertexText() : "");
        for (const Profile &p : set.profiles) {
            const KXS_STDSHADER_PROGRAM *r = Find(p.data());
            ASSERT_NE(r, nullptr);
            // Works out from the profile alone which texture unit each map gets, with a negative
            // value for a map it does not use. This is the expected side of the sampler check.
            kxgl::ProfileUnits units;
            kxgl::GetProfileUnits(p.data(), units);
            // Every map the shader reads has its sampler (user samplers are
            // for user profiles' code).
            for (int s = 0; s < KXE_STDS_USER_SAMPLER2D1; ++s)
                EXPECT_EQ(r->sampler[s] >= 0, units.unit[s] >= 0) << "sampler " << s;
            const bool lit = p[KXE_STDPROF_LIGHTING] != 0;
            const auto attenuated = [&](int word) { return (settings[word] & 1) != 0; };
            // Pairs a condition with a location and its name. Only entries whose condition holds
            // are checked; a location found without need is not reported. The second shadow
            // colour, for example, is required only when the profile has exactly two shadow maps.
            const struct {
                bool used;
                Sint32 location;
                const char *name;
            } names[] = {
                {lit && settings[KXE_STDSHADER_MAX_PARALLEL_LIGHT] > 0, r->uniform[KXE_STDU_NUM_PARALLEL_LIGHT],
                 "kxgluNumParallelLight"},
                {lit && settings[KXE_STDSHADER_MAX_POINT_LIGHT] > 0 && attenuated(KXE_STDSHADER_POINTLIGHT_DISTATTEN),
                 r->uniform[KXE_STDU_POINT_FALLOFF_SCALE], "kxgluPointLightFallOffScale"},
                {lit && settings[KXE_STDSHADER_MAX_SPOT_LIGHT] > 0, r->uniform[KXE_STDU_SPOT_ANGLE_SCALE],
                 "kxgluSpotLightAngleScale"},
                {p[KXE_STDPROF_BASE_MAP] != 0, r->uniform[KXE_STDU_TEX_BASE_ALPHA], "kxgluTexBaseAlpha"},
                {p[KXE_STDPROF_DUALPARABOLOID_MAP] != 0, r->dualParaboloidMatrix, "kxgluDualParaboloidMatrix"},
                {p[KXE_STDPROF_SHADOW_MAPS] == 2, r->uniform[KXE_STDU_TEX_SHADOW2_COLOR], "kxgluTexShadow2Color"},
                {p[KXE_STDPROF_VERTEX_BLEND] != 0, r->positionMatrix, "kxgluPositionMatrix"},
                {p[KXE_STDPROF_USER1_MAP + 7] != 0, r->uniform[KXE_STDU_TEX_USER1_PARAM + 7], "kxgluTexUser8Param"},
            };
            for (const auto &n : names)
                if (n.used) {
                    EXPECT_GE(n.location, 0) << n.name;
                }
        }
    }
}

// Breaks one stage at a time and leaves the other on the default source, then checks the result
// code, the object that is kept and the texts. The three cases share one table, so each also shows
// that the failure before it left the profiles as they were.
TEST_F(StdShaderGl, FailuresKeepTheFailingObjectAndBothTexts)
{
    const std::string broken = "void main() { gl_Position = undeclared; }\n";
    // Compiles without error, but a program whose vertex stage has no main cannot link, so the
    // failure appears only in the last step.
    const std::string noMain = "void helper() {}\n";
    struct Case {
        const char *name;
        const std::string *vertex;
        const std::string *fragment;
        Sint32 rc;
    } cases[] = {
        {"vertex", &broken, nullptr, -1},
        {"fragment", nullptr, &broken, -2},
        {"link", &noMain, nullptr, -3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Compile(nullptr, c.vertex, c.fragment), c.rc);
        // The result code names the stage: -1 vertex, -2 fragment, -3 link. The failed object is
        // kept so that its log can still be read.
        const GLuint failed = c.rc == -1 ? kxGetFailedVertexShader() : c.rc == -2 ? kxGetFailedFragmentShader()
                                                                                   : kxGetFailedProgram();
        ASSERT_NE(failed, 0u);
        EXPECT_FALSE(FailureLog().empty());
        const char *v = kxGetStdShaderVertexText();
        const char *f = kxGetStdShaderFragmentText();
        ASSERT_NE(v, nullptr);
        ASSERT_NE(f, nullptr);
        // Each text is the define block followed by its source.
        EXPECT_EQ(std::strncmp(v, "#define KXGLD_PROF_NORMALIZE_VTX_NORMAL (0)\n", 44), 0);
        // Both stages get the same define block, so they are built for the same profile and
        // settings.
        EXPECT_EQ(std::strncmp(f, v, KXD_STDSHADER_DEFINES_SIZE), 0);
        // The string is read up to its terminator. Since Compile fills the buffer with '#', a
        // missing terminator would add characters and break the equality.
        EXPECT_EQ(std::string(v + KXD_STDSHADER_DEFINES_SIZE), c.vertex ? *c.vertex : vertex_);
        EXPECT_EQ(std::string(f + KXD_STDSHADER_DEFINES_SIZE), c.fragment ? *c.fragment : fragment_);
        // The library leaves the failed object to the caller, so it is deleted here, with the call
        // that suits its kind.
        if (c.rc == -3)
            glDeleteProgram(failed);
        else
            glDeleteShader(failed);
        // Nothing was compiled; everything stays pending.
        Sint32 profile[KXE_STDPROF_COUNT];
        // All six defaults are still pending, so the next Compile starts from the same state.
        EXPECT_EQ(kxNextPendingStdShader(profile), 6);
    }
    // With valid sources the same table compiles after three failures, and the success clears the
    // texts and the failed handle.
    ASSERT_EQ(Compile(), 0);
    EXPECT_EQ(kxGetStdShaderVertexText(), nullptr);
    EXPECT_EQ(kxGetFailedVertexShader(), 0u);
}

}  // namespace
