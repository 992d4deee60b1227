// The standard shader on a device: profiles against the device's texture
// stages, object registration, compiling our sources into the sorted table,
// constant handles, selection and uploads.
#include <algorithm>

#include "std_shader_fixture.h"

namespace {

using ::testing::Test;

// Fields not listed keep what kxInitStdShaderProfile put there, so a test names just the ones it
// cares about. The pairs are applied in order, so the later of two pairs with the same index wins.
// The index is not range-checked.
KXStdShaderProfile Profile(std::initializer_list<std::pair<int, Sint32>> fields)
{
    KXStdShaderProfile p;
    kxInitStdShaderProfile(&p);
    for (const auto &f : fields) p.field[f.first] = f.second;
    return p;
}

// The maps claim their stages first, then the shadows, then the samplers. Both profiles below end
// up with four stages in use, and whatever no longer fits is cut down silently:
// kxMakeStdShaderProfile still returns 0.
TEST_F(StdShaderDeviceTest, ShadowsAndSamplersTakeOnlyTheStagesTheMapsLeave)
{
    Stop();
    Start(64, 64, D3DVS_VERSION(3, 0), D3DPS_VERSION(3, 0), 4, 4, 4);
    StdMaterial m({KXD_TEXTURETYPE_STDSHADER_NORMAL_MAP | KXD_TEXTURETYPE_STDSHADER_NORMAL_MAP_AXLY,
                   KXD_TEXTURETYPE_STDSHADER_BASE_MAP, KXD_TEXTURETYPE_STDSHADER_DECAL2_MAP});
    m.maps[0].texCoord = 1;
    m.maps[1].texCoord = -1;
    m.maps[2].texCoord = 9;  // from data: held inside the slot's range
    KXStdShaderProfile p;
    // The six top bits of 0xFC000000 ask for all six samplers. Three maps plus one shadow already
    // make four, so the second shadow is dropped and every sampler field stays 0.
    ASSERT_EQ(kxMakeStdShaderProfile(&p, &m.entry, 0x40000000, 0xFC000000u, 0x101, 0x10003), 0);
    EXPECT_EQ(p.field[KXE_STDPROF_TEX_NORMAL], 2);
    EXPECT_EQ(p.field[KXE_STDPROF_TEX_BASE], 1);
    EXPECT_EQ(p.field[KXE_STDPROF_TEX_DECAL], 2);
    EXPECT_EQ(p.field[KXE_STDPROF_TEXCOORD0], 1);
    // A coordinate of -1 passes through unchanged, while the 9 of the third map comes out as 4,
    // the top of its range.
    EXPECT_EQ(p.field[KXE_STDPROF_TEXCOORD0 + 1], -1);
    EXPECT_EQ(p.field[KXE_STDPROF_TEXCOORD0 + 2], 4);
    EXPECT_EQ(p.field[KXE_STDPROF_TEX_SHADOW], 1);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(p.field[KXE_STDPROF_SAMPLER2D1 + k], 0);

    // With room to spare: both shadows and the first samplers up to the limit.
    StdMaterial one({KXD_TEXTURETYPE_STDSHADER_BASE_MAP});
    // 0x0C000000 asks for two samplers. One map, two shadows and one sampler make four, so the
    // first sampler is kept and the second is not.
    ASSERT_EQ(kxMakeStdShaderProfile(&p, &one.entry, 0x40000000, 0x0C000000u, 0x101, 0), 0);
    EXPECT_EQ(p.field[KXE_STDPROF_TEX_SHADOW], 2);
    EXPECT_EQ(p.field[KXE_STDPROF_SAMPLER2D1], 1);
    EXPECT_EQ(p.field[KXE_STDPROF_SAMPLER2D2], 0);
}

// The count returned by the registration is that of the whole table, not of the keys just added,
// which is why the same call made twice must give the same number.
TEST_F(StdShaderDeviceTest, AnEnvelopeMeshsetRegistersItsProcessorFormTooAndRepeatsAddNothing)
{
    StdMaterial m({KXD_TEXTURETYPE_STDSHADER_BASE_MAP});
    KXS_VTXLIST_DX_DESC skinned{}, rigid{};
    skinned.format = 0x7000 | 0x400 | 0x3;
    rigid.format = 0x8 | 0x3;
    KXS_VTXLISTPTR lists[2] = {{1, &skinned}, {1, &rigid}};
    KXS_MESHSET meshsets[2] = {};
    // vtxList is an index into lists: the first meshset draws the skinned vertices, the second the
    // rigid ones. All other meshset fields stay zero.
    meshsets[0].vtxList = 0;
    meshsets[1].vtxList = 1;
    KXS_SUBOBJ sub{0x201, 2, meshsets, 0, nullptr};
    KXS_OBJECT object{};
    // The object only points at the arrays above, so they have to outlive each registration call.
    object.n_mat = 1;
    object.matptr_list = &m.entry;
    object.n_vtxlist = 2;
    object.vtxlistptr_list = lists;
    object.n_subobj = 1;
    object.subobj_list = &sub;

    // The table starts with 30 keys. The rigid meshset adds one and the envelope meshset two, its
    // own form and the processor form, which gives 33.
    EXPECT_EQ(kxRegisterObjectStdShaderKeys(&object, 0, 0), 33);
    EXPECT_EQ(kxRegisterObjectStdShaderKeys(&object, 0, 0), 33);
    KXStdShaderProfile p;
    // The return value is the number of keys still waiting for a compile. Nothing has been
    // compiled here, so it equals the registered count.
    EXPECT_EQ(kxGetNextStdShaderProfile(&p), 33);

    // A material without a standard-shader description fails the object.
    KXS_MATERIALPTR bare{0, nullptr};
    // Only the material list is swapped. The meshsets and vertex lists that registered a moment
    // ago stay, so the -1 can come from nothing but the null description.
    object.matptr_list = &bare;
    EXPECT_EQ(kxRegisterObjectStdShaderKeys(&object, 0, 0), -1);
}

// The starting keys are compiled first and three more are added afterwards, so the second compile
// has to merge new programs into a table that is already sorted.
TEST_F(StdShaderDeviceTest, CompiledProgramsLandSortedAndFindableWhateverTheirOrder)
{
    StartTable(nullptr, 40);
    ASSERT_EQ(Compile(), 0);
    std::vector<KXStdShaderKey> keys;
    for (int i = 0; i < 3; ++i) {
        KXStdShaderKey k;
        // The coordinate runs 2, 1, 0 over the loop, which makes three profiles that differ in a
        // single field and so three distinct keys.
        const KXStdShaderProfile p = Profile({{KXE_STDPROF_TEX_OPACITY, 1}, {KXE_STDPROF_TEXCOORD0, 2 - i}});
        kxPackStdShaderKey(&k, &p);
        keys.push_back(k);
    }
    // The comparison is turned round, so the largest key comes first. Adding them in this order is
    // the reverse of the table's order, and a table that merely appended would fail the check
    // below.
    std::sort(keys.begin(), keys.end(),
              [](const KXStdShaderKey &a, const KXStdShaderKey &b) { return kxCompareStdShaderKey(&a, &b) > 0; });
    // With 30 keys present, a new one must report 30 or more. The assertion ends the test on a
    // refused key, before the lookups that depend on it.
    for (const KXStdShaderKey &k : keys) ASSERT_GE(kxAddStdShaderKey(&k), 30);
    ASSERT_EQ(Compile(), 0);
    Sint32 registered = 0, compiled = 0;
    // The first count is not wanted here, so its pointer is null.
    kxGetStdShaderCounts(nullptr, &registered, &compiled);
    EXPECT_EQ(compiled, 33);
    EXPECT_EQ(registered, 33);
    const KXStdShaderKey *sorted = kxGetStdShaderKeys();
    // Strictly less than zero, not less or equal: this rules out duplicates as well as a wrong
    // order.
    for (int i = 1; i < compiled; ++i) EXPECT_LT(kxCompareStdShaderKey(&sorted[i - 1], &sorted[i]), 0) << i;
    for (const KXStdShaderKey &k : keys) {
        const KXStdShaderProgram *p = kxFindStdShaderProgram(&k);
        ASSERT_NE(p, nullptr);
        // The found program must carry the very key that was asked for; a search that stopped at a
        // neighbour would also return a non-null pointer.
        EXPECT_EQ(kxCompareStdShaderKey(&p->key, &k), 0);
        EXPECT_EQ(p->compiled, 1);
        EXPECT_NE(p->vertexShader, nullptr);
        // Read the double negative as "the handle is null".
        EXPECT_NE(p->ps.texBaseAlpha == nullptr, false);  // no base map: not looked up
    }
    KXStdShaderKey unknown{};
    EXPECT_EQ(kxFindStdShaderProgram(&unknown), nullptr);
}

// The error callback has no user-data argument, so what it receives has to go into a global. It
// outlives a test, hence the clear at the start of the one that uses it.
std::vector<std::pair<Sint32, std::string>> g_errors;
// Copies the text by its given length, so it needs no terminator and keeps no pointer after the
// callback returns.
void Collect(Sint32 stage, const char *text, Sint32 length)
{
    g_errors.emplace_back(stage, std::string(text, static_cast<size_t>(length)));
}

// A failed compile must consume nothing: the pending count and the first pending profile are
// compared before and after. The return value and the reported stage tell the two kinds of failure
// apart, -3 with stage 1 for pixel and -1 with stage 0 for vertex.
TEST_F(StdShaderDeviceTest, APixelCompileErrorIsReportedAndTheKeyStaysFirstInLine)
{
    g_errors.clear();
    kxSetShaderErrorCallback(Collect);
    KXStdShaderProfile before, after;
    ASSERT_EQ(kxGetNextStdShaderProfile(&before), 30);
    // The vertex source passed along with this one is the good one, so the vertex stage gets
    // through and the failure comes from the undeclared name in the pixel source.
    const std::string broken = "void main() { gl_FragColor = undefinedThing; }\n";
    EXPECT_EQ(kxCompileStdShaderPrograms(vertexText.data(), static_cast<Sint32>(vertexText.size()), broken.data(),
                                         static_cast<Sint32>(broken.size())),
              -3);
    // Exactly one report, although 30 keys are waiting: the run stops at the first failure. The
    // assertion also protects the g_errors[0] reads that follow.
    ASSERT_EQ(g_errors.size(), 1u);
    EXPECT_EQ(g_errors[0].first, 1);
    EXPECT_FALSE(g_errors[0].second.empty());
    EXPECT_EQ(kxGetNextStdShaderProfile(&after), 30);
    // Compares every byte of the profile, so the same key is still first in line and not just some
    // key with the same count behind it.
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);

    const std::string vertexBroken = "void main() { gl_Position = nothing; }\n";
    EXPECT_EQ(kxCompileStdShaderPrograms(vertexBroken.data(), static_cast<Sint32>(vertexBroken.size()),
                                         pixelText.data(), static_cast<Sint32>(pixelText.size())),
              -1);
    // Looks at the last report because the pixel error from above is still in the list.
    EXPECT_EQ(g_errors.back().first, 0);
    // The same table then compiles to the end with the good sources, so the two failures left
    // nothing behind that blocks it.
    ASSERT_EQ(Compile(), 0);
    EXPECT_EQ(kxGetNextStdShaderProfile(&after), 0);
}

// What a program of our sources must hold, given its profile and settings.
void ExpectHandles(const KXStdShaderProgram &p, const KXStdShaderProfile &profile, const Sint32 *s)
{
    const Sint32 *f = profile.field;
    const bool lighting = f[KXE_STDPROF_LIGHTING] != 0;
    // True when the profile itself asks for at least one parallel or point light per pixel. A
    // normal map does not count here; it enters through tangent.
    const bool frag = f[KXE_STDPROF_NUM_FRAG_PARALLEL_LIGHT] + f[KXE_STDPROF_NUM_FRAG_POINT_LIGHT] > 0;
    const bool tangent = f[KXE_STDPROF_TEX_NORMAL] != 0;
    // However high the setting, at most four lights of a kind are used: the second settings block
    // asks for 6 parallel lights and gets 4.
    const Sint32 maxp = std::min(s[KXE_STDSET_MAX_PARALLEL_LIGHT], 4), maxq = std::min(s[KXE_STDSET_MAX_POINT_LIGHT], 4),
                 maxs = std::min(s[KXE_STDSET_MAX_SPOT_LIGHT], 4);
    // A normal map moves all parallel and point lights to the pixel stage. With limits of 2 and 3,
    // a profile with a normal map has fragp 2 and fragq 3, whatever its own counts say.
    const Sint32 fragp = tangent ? maxp : f[KXE_STDPROF_NUM_FRAG_PARALLEL_LIGHT];
    const Sint32 fragq = tangent ? maxq : f[KXE_STDPROF_NUM_FRAG_POINT_LIGHT];
    // The vertex stage keeps spot lights and whatever the pixel stage does not take. With limits 4
    // and 1, no spot lights and a normal map, nothing is left for it and the light handles must be
    // null.
    const bool vertexLights = lighting && (maxs > 0 || fragp < maxp || fragq < maxq);
    const bool pixelLights = lighting && maxp + maxq + maxs > 0 && (fragp > 0 || fragq > 0);
    const bool fog = s[KXE_STDSET_FOG_MODEL] != 0, fragFog = s[KXE_STDSET_FRAG_FOG] != 0;
    // The texture matrix is needed once any map is sampled by mesh coordinates. The dual
    // paraboloid map is left out, so a profile with that map alone expects no matrix. The loop
    // relies on the texture fields lying next to each other in the enumeration.
    bool coordinates = f[KXE_STDPROF_TEX_SHADOW] != 0;
    for (int i = KXE_STDPROF_TEX_NORMAL; i <= KXE_STDPROF_TEX_USER1 + 7; ++i)
        if (i != KXE_STDPROF_TEX_DUALPARABOLOID) coordinates = coordinates || f[i] != 0;
    const Sint32 decals = f[KXE_STDPROF_TEX_DECAL];
    // One row for each uniform: the name is used in failure messages, with vs or ps where it
    // matters which stage holds it. Storing the handles as const void * lets a single table serve
    // both stages.
    const struct {
        const char *name;
        const void *handle;
        bool expected;
    } checks[] = {
        {"u_ModelViewProjectionMatrix", p.vs.modelViewProjectionMatrix, f[KXE_STDPROF_VTX_TFM_MODE] == 0},
        {"u_ModelViewBoneMatrix", p.vs.modelViewBoneMatrix, f[KXE_STDPROF_VTX_TFM_MODE] != 0},
        {"u_ProjectionMatrix", p.vs.projectionMatrix, f[KXE_STDPROF_VTX_TFM_MODE] != 0},
        {"vs u_TextureMatrix", p.vs.textureMatrix, coordinates},
        {"vs u_FrontMaterial.diffuse", p.vs.material.diffuse, f[KXE_STDPROF_VTX_COLOR] == 0},
        {"vs u_FrontLightModelProduct", p.vs.frontLightModelProduct, lighting && !frag},
        {"ps u_FrontLightModelProduct", p.ps.frontLightModelProduct, lighting && frag && pixelLights},
        {"vs u_Fog.scale", p.vs.fogMembers.scale, fog && !fragFog},
        {"ps u_Fog.color", p.ps.fogMembers.color, fog},
        {"vs u_LightSource[0]", p.vs.lights[0].element, vertexLights},
        {"vs u_LightSource[0].diffuse", p.vs.lights[0].diffuse, vertexLights},
        {"vs u_NumSpotLight", p.vs.numSpotLight, vertexLights && maxs > 0},
        {"vs u_SpotLightAngleScale", p.vs.spotLightAngleScale, vertexLights && maxs > 0},
        {"ps u_LightSource[0]", p.ps.lights[0].element, pixelLights},
        {"ps u_PointLightFallOffScale", p.ps.pointLightFallOffScale,
         pixelLights && fragq > 0 && (s[KXE_STDSET_POINTLIGHT_DISTATTEN] & 1)},
        {"u_TexBaseAlpha", p.ps.texBaseAlpha, f[KXE_STDPROF_TEX_BASE] != 0},
        {"u_TexDecalAlpha", p.ps.texDecalAlpha, decals >= 1},
        {"u_TexDecal3Alpha", p.ps.texDecal3Alpha, decals >= 3},
        {"u_TexShininessLevel", p.ps.texShininessLevel, f[KXE_STDPROF_TEX_SHININESS] != 0},
        {"u_TexDualParaboloidLevel", p.ps.texDualParaboloidLevel, f[KXE_STDPROF_TEX_DUALPARABOLOID] != 0},
        {"u_DualParaboloidMatrix", p.ps.dualParaboloidMatrix, f[KXE_STDPROF_TEX_DUALPARABOLOID] != 0},
        {"u_TexAddLevel", p.ps.texAddLevel, f[KXE_STDPROF_TEX_ADD] != 0},
        {"u_TexShadowColor", p.ps.texShadowColor, f[KXE_STDPROF_TEX_SHADOW] >= 1},
        {"u_TexShadow2Color", p.ps.texShadow2Color, f[KXE_STDPROF_TEX_SHADOW] == 2},
        {"u_TexUser1Param", p.ps.texUserParam[0], f[KXE_STDPROF_TEX_USER1] != 0},
        {"u_TexUser4Param", p.ps.texUserParam[3], f[KXE_STDPROF_TEX_USER1 + 3] != 0},
        {"ps u_UserUniform", p.ps.userUniform,
         s[KXE_STDSET_MAX_USER_UNIFORM] > 0 && (f[KXE_STDPROF_USER_PROFILE] & 1)},
    };
    // Compares both ways: a handle that is present where the shader should not use the uniform
    // fails just like a missing one.
    for (const auto &c : checks) EXPECT_EQ(c.handle != nullptr, c.expected) << c.name;
    // Pixel fog with the distance from the vertex stage needs its range.
    if (fog && fragFog) {
        EXPECT_NE(p.ps.fogMembers.scale, nullptr);
    }
}

// Runs every profile under both settings blocks and lets ExpectHandles work out from the same
// numbers which uniforms must survive in each program.
TEST_F(StdShaderDeviceTest, EveryFixtureProfileCompilesAndHoldsTheHandlesItsShaderUses)
{
    const KXStdShaderProfile profiles[] = {
        Profile({{KXE_STDPROF_LIGHTING, 1}, {KXE_STDPROF_VTX_NORMAL, 1}, {KXE_STDPROF_SPECULAR, 1}}),
        Profile({{KXE_STDPROF_LIGHTING, 1}, {KXE_STDPROF_VTX_NORMAL, 1}, {KXE_STDPROF_TWOSIDED_LIGHTING, 1},
                 {KXE_STDPROF_NUM_FRAG_PARALLEL_LIGHT, 1}, {KXE_STDPROF_NUM_FRAG_POINT_LIGHT, 2},
                 {KXE_STDPROF_VTX_COLOR, 1}, {KXE_STDPROF_VTX_COLOR_SPECULAR, 1}}),
        Profile({{KXE_STDPROF_LIGHTING, 1}, {KXE_STDPROF_VTX_TFM_MODE, 1}, {KXE_STDPROF_TEX_BASE, 1},
                 {KXE_STDPROF_TEX_DECAL, 3}, {KXE_STDPROF_TEXCOORD0, 0}, {KXE_STDPROF_TEXCOORD0 + 1, 1},
                 {KXE_STDPROF_TEXCOORD0 + 2, -1}, {KXE_STDPROF_TEXCOORD0 + 3, -2}}),
        Profile({{KXE_STDPROF_LIGHTING, 1}, {KXE_STDPROF_VTX_TFM_MODE, 2}, {KXE_STDPROF_TEX_NORMAL, 2},
                 {KXE_STDPROF_VTX_REVERSE_TANGENT, 1}, {KXE_STDPROF_TEX_SPECULAR, 1}, {KXE_STDPROF_TEX_SHININESS, 1},
                 {KXE_STDPROF_TEX_DUALPARABOLOID, 1}, {KXE_STDPROF_TEX_ENVMASK, 1}, {KXE_STDPROF_SPECULAR, 1}}),
        Profile({{KXE_STDPROF_TEX_MODULATE, 1}, {KXE_STDPROF_TEX_ADD, 1}, {KXE_STDPROF_TEX_OPACITY, 1},
                 {KXE_STDPROF_TEX_USER1, 1}, {KXE_STDPROF_TEX_USER1 + 3, 1}, {KXE_STDPROF_TEX_SHADOW, 2},
                 {KXE_STDPROF_USER_PROFILE, 1}}),
        Profile({{KXE_STDPROF_TEX_BASE, 1}, {KXE_STDPROF_TEX_SHADOW, 1}, {KXE_STDPROF_SAMPLER2D1, 1},
                 {KXE_STDPROF_SAMPLER3D2, 1}, {KXE_STDPROF_SAMPLERCUBE1, 1}, {KXE_STDPROF_DRAWOBJ_USER_PROFILE, 0xA5}}),
    };
    // All settings start at zero, so whatever is not named below is off. The first block has spot
    // lights, vertex fog and user uniforms; the second has none of the spot lights or user
    // uniforms and moves the fog to the pixel stage.
    Sint32 settings[2][KXE_STDSET_COUNT] = {};
    settings[0][KXE_STDSET_MAX_PARALLEL_LIGHT] = 2;
    settings[0][KXE_STDSET_MAX_POINT_LIGHT] = 3;
    settings[0][KXE_STDSET_MAX_SPOT_LIGHT] = 2;
    settings[0][KXE_STDSET_POINTLIGHT_DISTATTEN] = 3;
    settings[0][KXE_STDSET_SPOTLIGHT_DISTATTEN] = 1;
    settings[0][KXE_STDSET_FOG_MODEL] = 1;
    settings[0][KXE_STDSET_MAX_USER_UNIFORM] = 4;
    settings[0][KXE_STDSET_LIGHT_AMBIENT] = 1;
    settings[1][KXE_STDSET_MAX_PARALLEL_LIGHT] = 6;
    settings[1][KXE_STDSET_MAX_POINT_LIGHT] = 1;
    settings[1][KXE_STDSET_POINTLIGHT_DISTATTEN] = 1;
    settings[1][KXE_STDSET_FOG_MODEL] = 1;
    settings[1][KXE_STDSET_FRAG_FOG] = 1;
    settings[1][KXE_STDSET_DISTANCE_FOG] = 1;
    settings[1][KXE_STDSET_CALC_VTX_BINORMAL] = 1;
    settings[1][KXE_STDSET_NORMALIZE_VTX_NORMAL] = 1;
    settings[1][KXE_STDSET_NO_SCALE_ENVELOPE] = 1;
    for (const auto &s : settings) {
        // Each settings block gets a fresh table, because the programs depend on the settings as
        // well as on the key.
        StartTable(s, 64);
        for (const KXStdShaderProfile &p : profiles) ASSERT_GE(kxRegisterStdShaderProfile(&p), 0);
        ASSERT_EQ(Compile(), 0);
        for (const KXStdShaderProfile &p : profiles) {
            KXStdShaderKey k;
            // Programs are looked up by key, not by the order of registration, since the table is
            // kept sorted.
            kxPackStdShaderKey(&k, &p);
            const KXStdShaderProgram *program = kxFindStdShaderProgram(&k);
            ASSERT_NE(program, nullptr);
            // Adds the profile's index, counted from 0, to failure messages; inside ExpectHandles
            // the uniform's name alone would not tell which profile failed.
            SCOPED_TRACE(&p - profiles);
            ExpectHandles(*program, p, s);
        }
    }
}

// Adds to the device fixture a table with small light limits, so a test can exceed them, and
// helpers that read the device's recording.
class StdShaderUploadTest : public StdShaderDeviceTest {
protected:
    void SetUp() override
    {
        StdShaderDeviceTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be tested here before the table is started.
        if (IsSkipped() || HasFatalFailure()) return;
        Sint32 s[KXE_STDSET_COUNT] = {};
        s[KXE_STDSET_MAX_PARALLEL_LIGHT] = 1;
        s[KXE_STDSET_MAX_POINT_LIGHT] = 2;
        s[KXE_STDSET_POINTLIGHT_DISTATTEN] = 1;
        StartTable(s, 64);
    }
    // Returns the shader-related lines since the last clear and then clears the recording, so
    // consecutive calls never overlap. A line counts if it contains Shader anywhere or begins with
    // VS. or PS.; rfind with position 0 is the prefix test.
    std::vector<std::string> Recorded()
    {
        std::vector<std::string> lines;
        for (const std::string &l : KxD3dRecording(device))
            if (l.find("Shader") != std::string::npos || l.rfind("VS.", 0) == 0 || l.rfind("PS.", 0) == 0)
                lines.push_back(l);
        KxD3dClearRecording(device);
        return lines;
    }
    // Whole lines are compared, so the arguments in the recorded call must match too.
    static bool Has(const std::vector<std::string> &lines, const std::string &text)
    {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string &l) { return l == text; });
    }
};

TEST_F(StdShaderUploadTest, AMeshsetLikeThePreviousOneUploadsOnlyItsMatrices)
{
    kxInitLights();
    // Switches on three point lights where the table admits two, so the limit shows in the
    // uploads.
    for (Sint32 i = 0; i < 3; ++i) {
        KXS_LIGHT_POINT l{0, {1, 1, 1, 1}, 1.0f, {Float32(i), 0, 0}, 1.0f, 5.0f};
        kxSetLight(i, &l, 2);
        kxSetLightSwitch(i, 1);
    }
    kxApplyLights();
    StdMaterial m({KXD_TEXTURETYPE_STDSHADER_BASE_MAP});
    KXDrawContext c = Context(m, 0x10003, 0x20000000);
    KXStdShaderProfile p;
    // Built from the same entry, flags and format as the context. With other values a different
    // key would be compiled and the selection below would not find its program.
    kxMakeStdShaderProfile(&p, c.materialEntry, c.drawFlags, 0, c.subObjectType, 0x10003);
    ASSERT_GE(kxRegisterStdShaderProfile(&p), 0);
    ASSERT_EQ(Compile(), 0);

    KxD3dSetRecording(device, true);
    kxApplyMeshsetMaterial(&c);
    kxSelectMeshsetShader(&c, 0);
    auto first = Recorded();
    EXPECT_TRUE(Has(first, "VS.SetInt(u_NumPointLight,2)"));
    EXPECT_TRUE(Has(first, "VS.SetFloatArray(u_PointLightFallOffEnd,2)"));
    // The draw flags carry just one of the two shadow bits, and in that case the shadow colour is
    // uploaded.
    EXPECT_TRUE(Has(first, "PS.SetFloatArray(u_TexShadowColor,3)"));
    EXPECT_TRUE(Has(first, "PS.SetFloat(u_TexBaseAlpha,1)"));
    EXPECT_EQ(std::count_if(first.begin(), first.end(),
                            [](const std::string &l) { return l.rfind("VS.SetVector(diffuse)", 0) == 0; }),
              1 + 2);  // the material and the two admitted point lights

    // Tells the layer that the previous meshset had this very material. Context, lights and shader
    // are unchanged as well, so only the matrices are left to send.
    c.previousMaterial = c.material;
    kxApplyMeshsetMaterial(&c);
    kxSelectMeshsetShader(&c, 0);
    auto second = Recorded();
    for (const std::string &l : second) EXPECT_NE(l.find("SetMatrix"), std::string::npos) << l;
    // The loop above would also pass on an empty recording, so this makes sure that a matrix
    // really was sent.
    EXPECT_TRUE(Has(second, "VS.SetMatrix(u_ModelViewProjectionMatrix)"));

    // Both shadow bits: no shadow colour.
    KXDrawContext both = Context(m, 0x10003, 0x60000000);
    kxMakeStdShaderProfile(&p, both.materialEntry, both.drawFlags, 0, both.subObjectType, 0x10003);
    kxRegisterStdShaderProfile(&p);
    // The second shadow bit makes a different profile, whose program has to be compiled before it
    // can be selected.
    ASSERT_EQ(Compile(), 0);
    // Result dropped on purpose: recording is still on, and this empties it of anything noted
    // since the last read.
    Recorded();
    kxApplyMeshsetMaterial(&both);
    kxSelectMeshsetShader(&both, 0);
    auto shadows = Recorded();
    EXPECT_FALSE(std::any_of(shadows.begin(), shadows.end(),
                             [](const std::string &l) { return l.find("u_TexShadow") != std::string::npos; }));
    KxD3dSetRecording(device, false);
}

// Only the starting keys are compiled, and the opacity material's key is not among them. Selection
// then has to clear both shaders and the current program, so that the meshset is not drawn with
// the one set before.
TEST_F(StdShaderUploadTest, AnUnknownKeySetsNullShaders)
{
    ASSERT_EQ(Compile(), 0);
    StdMaterial m({KXD_TEXTURETYPE_STDSHADER_OPACITY_MAP});
    KXDrawContext c = Context(m, 0x10001);
    KxD3dSetRecording(device, true);
    kxApplyMeshsetMaterial(&c);
    kxSelectMeshsetShader(&c, 0);
    auto lines = Recorded();
    KxD3dSetRecording(device, false);
    EXPECT_TRUE(Has(lines, "SetVertexShader(null)"));
    EXPECT_TRUE(Has(lines, "SetPixelShader(null)"));
    EXPECT_EQ(kxGetCurrentStdShader(), nullptr);
}

}  // namespace
