// Material state read back with glGet, the debug colours and the texture
// stage count.
#include "draw_fixture.h"

#include <utility>

namespace {

using kxgl_test::DrawGl;
using kxgl_test::QuadObject;

class MaterialState : public DrawGl {
protected:
    void SetUp() override
    {
        DrawGl::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // tested here before any state is set.
        if (HasFatalFailure()) return;
        kxSetFogSwitch(0);
        // AmbientOverrides ends with its last mode still set, so the overrides are cleared before
        // each test.
        kxSetAmbientOverride(0, 0, 0, 0);
        kxSetDiffuseOverride(0, 0, 0, 0);
    }

    // Applies the quad's material for one meshset with these draw flags.
    static void Apply(QuadObject &q, Uint32 f0 = 0, Uint32 f2 = 0)
    {
        // Fills the global draw context by hand and runs the material step alone, without drawing.
        // The context keeps pointers into q after the return.
        KXS_DRAW_CONTEXT &ctx = *kxGetDrawContext();
        ctx = KXS_DRAW_CONTEXT{};
        // No index equals -1, so nothing counts as already applied. A zero would name the quad's
        // own material and list as the last ones used.
        ctx.lastMaterial = ctx.lastVtxList = -1;
        ctx.matPtr = &q.mat;
        ctx.vtxListPtr = &q.vptr;
        ctx.object = &q.obj;
        ctx.drawFlags = f0;
        ctx.drawFlags2 = f2;
        kxApplyMeshsetMaterial(&ctx);
    }

    static void Colour(Float32 out[4])
    {
        glGetFloatv(GL_CURRENT_COLOR, out);
    }
};

TEST_F(MaterialState, ShininessIsCappedAtTheRenderersMaximum)
{
    QuadObject q;
    // Fixed-function GL accepts shininess from 0 to 128 and rejects larger values with an error,
    // so 200 has to be capped before the call.
    q.colour.shininess = 200.0f;
    Apply(q);
    Float32 s = 0;
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &s);
    EXPECT_FLOAT_EQ(s, 128.0f);
}

TEST_F(MaterialState, AmbientOverrides)
{
    // The material's ambient is (0.5, 0.5, 0.5, 0.25) and the override (0.2, 0.4, 0.6). Mode 1
    // replaces the colour and sets alpha to 1, mode 2 adds (0.5 + 0.2 = 0.7, with 1.1 left
    // unclamped) and mode 3 multiplies (0.5 * 0.2 = 0.1). Mode 7 leaves the colour alone, and all
    // but mode 1 keep the material's alpha.
    struct Case {
        Sint32 mode;
        Float32 expect[4];
    } cases[] = {
        {1, {0.2f, 0.4f, 0.6f, 1.0f}},
        {2, {0.7f, 0.9f, 1.1f, 0.25f}},
        {3, {0.1f, 0.2f, 0.3f, 0.25f}},
        {7, {0.5f, 0.5f, 0.5f, 0.25f}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        QuadObject q;
        for (int i = 0; i < 3; ++i) q.colour.ambient[i] = 0.5f;
        q.colour.ambient[3] = 0.25f;
        kxSetAmbientOverride(c.mode, 0.2f, 0.4f, 0.6f);
        Apply(q, KXD_DRAWOBJ_AMBIENT_OVERRIDE);
        Float32 a[4];
        glGetMaterialfv(GL_FRONT, GL_AMBIENT, a);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(a[i], c.expect[i], 1e-6);
    }
}

TEST_F(MaterialState, DisableFoggingTurnsFogOffPastTheFarPlane)
{
    kxSetFogLinear(5.0f, 50.0f);
    kxSetFogSwitch(1);
    QuadObject q;
    q.desc.flag = KXD_MATFLAG_DISABLE_FOGGING;
    Apply(q);
    EXPECT_FALSE(glIsEnabled(GL_FOG));
    // The density begins at -1 so that a query that writes nothing cannot pass for the expected 0.
    Float32 start = 0, end = 0, density = -1;
    glGetFloatv(GL_FOG_START, &start);
    glGetFloatv(GL_FOG_END, &end);
    glGetFloatv(GL_FOG_DENSITY, &density);
    EXPECT_FLOAT_EQ(start, kxGetViewVolume()->zfar);
    // Linear fog begins only at the far plane, so nothing in view would be fogged even if fog were
    // on. The extra 1 keeps end and start apart, as the fog formula divides by their difference.
    EXPECT_FLOAT_EQ(end, kxGetViewVolume()->zfar + 1.0f);
    EXPECT_FLOAT_EQ(density, 0.0f);
    // Applying the material again without the flag must bring back both the switch and the range
    // set at the top.
    q.desc.flag = 0;
    Apply(q);
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    glGetFloatv(GL_FOG_START, &start);
    EXPECT_FLOAT_EQ(start, 5.0f);
    kxSetFogSwitch(0);
}

TEST_F(MaterialState, DebugColoursFollowTheGenerator)
{
    // The colours are three generator outputs divided by 32767, so seed 0 gives about (0.001,
    // 0.236, 0.648).
    struct Case {
        Sint32 seed;
        Float32 r, g, b;
    } cases[] = {{0, 38, 7719, 21238}, {1, 9327, 23702, 29827}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.seed);
        // The second round must give the same colour, which shows that each call starts again from
        // its seed and does not continue the sequence.
        for (int twice = 0; twice < 2; ++twice) {
            kxSetDebugColorBy1(c.seed);
            Float32 col[4];
            Colour(col);
            EXPECT_NEAR(col[0], c.r / 32767.0f, 1e-6);
            EXPECT_NEAR(col[1], c.g / 32767.0f, 1e-6);
            EXPECT_NEAR(col[2], c.b / 32767.0f, 1e-6);
        }
    }
}

TEST_F(MaterialState, MoreMapsThanUnitsGiveOneStagePerUnit)
{
    QuadObject q;
    GLuint tex[3];
    glGenTextures(3, tex);
    KXS_TEXINFO info[3] = {{tex[0], 0, 0, 0}, {tex[1], 0, 0, 0}, {tex[2], 0, 0, 0}};
    KXS_MATERIAL_STDSHADER_TEXMAP_DESC maps[3] = {};
    const Uint32 kinds[3] = {KXD_TEXTURETYPE_BASE_MAP, KXD_TEXTURETYPE_DECAL_MAP, KXD_TEXTURETYPE_DECAL2_MAP};
    for (int i = 0; i < 3; ++i) {
        maps[i].mapType = kinds[i];
        maps[i].pTexInfo = &info[i];
        maps[i].wrapS = maps[i].wrapT = GL_REPEAT;
        maps[i].scale[0] = maps[i].scale[1] = 1.0f;
    }
    q.desc.nTex = 3;
    q.desc.pTexDesc = maps;
    q.desc.texType = kinds[0] | kinds[1] | kinds[2];
    const Sint32 units = kxgl::GlState().caps.textureUnits;
    // Pretends that there are two units for this one call. The real count is put back before any
    // check runs, so a failing check cannot leave the wrong value behind.
    kxgl::GlState().caps.textureUnits = 2;
    Apply(q);
    kxgl::GlState().caps.textureUnits = units;
    GLint bound[3];
    for (int u = 0; u < 3; ++u) {
        glActiveTexture(GL_TEXTURE0 + u);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound[u]);
    }
    // The loop leaves unit 2 active, while later code expects unit 0.
    glActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(bound[0], static_cast<GLint>(tex[0]));
    EXPECT_EQ(bound[1], static_cast<GLint>(tex[1]));
    // The third map must be dropped, not bound to a unit past the count.
    EXPECT_EQ(bound[2], 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glDeleteTextures(3, tex);
}

TEST_F(MaterialState, StagesPastTheCoordinateUnitsRaiseNoError)
{
    QuadObject q;
    // A renderer can have more image units than coordinate units, and coordinate state such as the
    // texture matrix raises an error on units beyond the latter. Twelve maps are meant to reach
    // past that number where it is eight.
    std::vector<KXS_MATERIAL_STDSHADER_TEXMAP_DESC> maps(12);
    KXS_TEXTURE_LOD_PARAM lod = {0, 1000, -10.0f, 10.0f, 0.5f};
    for (auto &m : maps) {
        m = {};
        m.mapType = KXD_TEXTURETYPE_USER1_MAP;
        m.wrapS = m.wrapT = GL_REPEAT;
        m.scale[0] = m.scale[1] = 1.0f;
        m.pLodParam = &lod;
    }
    q.desc.nTex = 12;
    q.desc.pTexDesc = maps.data();
    q.desc.texType = KXD_TEXTURETYPE_USER1_MAP;
    // GL can hold several error flags and returns one per call, so the loop empties them before
    // the step under test.
    while (glGetError() != GL_NO_ERROR) {
    }
    Apply(q);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glActiveTexture(GL_TEXTURE0);
}

TEST_F(MaterialState, TexInfoBindingByIndex)
{
    GLuint tex[2];
    glGenTextures(2, tex);
    std::vector<unsigned char> memory(kxGetTexInfoListWorkSize(1));
    KXS_TEXINFO_LIST *list = nullptr;
    // The list is built inside the caller's memory, so the vector must live as long as the list is
    // set.
    kxInitTexInfoList(&list, 1, memory.data());
    list->entries[0].name = tex[0];
    kxSetTexInfoList(list);
    glActiveTexture(GL_TEXTURE0 + 1);
    // Unit 1 starts with a texture that is not in the list, so a binding that was kept can be told
    // from one that was made.
    glBindTexture(GL_TEXTURE_2D, tex[1]);
    glActiveTexture(GL_TEXTURE0);
    kxBindTexInfo(1, -1);  // selects the unit, keeps its texture
    GLint active = 0, bound = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(active, GL_TEXTURE0 + 1);
    EXPECT_EQ(bound, static_cast<GLint>(tex[1]));
    kxBindTexInfo(1, 5);  // outside the list: nothing
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, static_cast<GLint>(tex[1]));
    kxBindTexInfo(1, 0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, static_cast<GLint>(tex[0]));
    glActiveTexture(GL_TEXTURE0);
    // Takes the list out of the global state before its memory goes away with the vector.
    kxSetTexInfoList(nullptr);
    glDeleteTextures(2, tex);
}

// The file's clamp continues the edge texels, as the Direct3D 9 clamp does:
// a transparent black border colour never mixes into the edge pixels.
TEST_F(MaterialState, ClampedTexturesKeepTheirEdgeColour)
{
    const std::uint8_t white[2][2][4] = {{{255, 255, 255, 255}, {255, 255, 255, 255}},
                                         {{255, 255, 255, 255}, {255, 255, 255, 255}}};
    KXS_RGBA border = {0, 0, 0, 0};
    // Linear filtering is what makes the test sensitive: within half a texel of the edge it would
    // blend in the border colour, which nearest filtering might not touch.
    KXS_TEXTURE_FILTERMODE linear = {GL_LINEAR, GL_LINEAR, 1.0f};
    KXS_MATERIAL_STDSHADER_TEXMAP_DESC shader = {};
    shader.mapType = KXD_TEXTURETYPE_BASE_MAP;
    KXS_MATERIAL_GL_TEXDESC fixed = {};
    fixed.mapType = 0x100;
    fixed.envMode = GL_REPLACE;
    for (auto *m : {&shader.wrapS, &shader.wrapT, &fixed.wrapS, &fixed.wrapT}) *m = KXD_WRAPMODE_GL_CLAMP;
    shader.index = fixed.index = -1;  // the texture bound on the unit
    shader.pBorderColor = fixed.pBorderColor = &border;
    shader.pFilterMode = fixed.pFilterMode = &linear;
    KXS_DRAW_CONTEXT ctx = {};
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind == 0 ? "standard-shader map" : "fixed-function map");
        Clear(0, 0, 0);
        GLuint texture = 0;
        glActiveTexture(GL_TEXTURE0);
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        // Only level 0 is supplied, and GL's initial minifying filter wants mipmaps. The stage
        // setup must therefore set the linear filter, or the texture is incomplete.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        // Wrap modes, border and filter belong to the bound texture object, so the setup has to
        // follow the bind.
        if (kind == 0) kxSetupTexMapStages(&ctx, &shader, 1);
        else kxSetupGLTexStages(&ctx, &fixed, 1);
        glEnable(GL_TEXTURE_2D);
        // Without blending the texture's alpha reaches the framebuffer as it is and can be read
        // back below.
        glDisable(GL_BLEND);
        glBegin(GL_TRIANGLE_STRIP);
        const float corners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        for (const auto &c : corners) {
            glTexCoord2f(c[0], c[1]);
            // Maps texture coordinates 0 to 1 onto -1 to 1, so the quad fills the viewport and its
            // outer pixels sample the texture's edges.
            glVertex2f(2 * c[0] - 1, 2 * c[1] - 1);
        }
        glEnd();
        glDisable(GL_TEXTURE_2D);
        // Corners and edge points lie where a border would mix in; the centre pixel serves as the
        // control.
        for (const auto &at : {std::pair{0, 0}, {0, 32}, {32, 63}, {63, 63}, {32, 32}}) {
            const kxgl_test::Rgba p = Pixel(at.first, at.second);
            kxgl_test::ExpectNear(p, 255, 255, 255);
            EXPECT_EQ(p.a, 255) << at.first << "," << at.second;
        }
        // The record keeps the file's value.
        EXPECT_EQ(kind == 0 ? shader.wrapS : fixed.wrapS, Uint32(KXD_WRAPMODE_GL_CLAMP));
        glDeleteTextures(1, &texture);
    }
}

TEST_F(MaterialState, LodBiasOverrideIgnoresKindsOutsideTheTable)
{
    // These two kinds lie just outside the table, one at each end, and must leave every entry at
    // mode 0.
    kxSetTexMapLodBias(-1, 1, 5.0f);
    kxSetTexMapLodBias(KXD_TEXMAPKIND_COUNT, 1, 5.0f);
    for (const auto &e : kxgl::GlState().material.lodBias) EXPECT_EQ(e.mode, 0);
    kxSetTexMapLodBias(1, 1, 0.5f);
    EXPECT_EQ(kxgl::GlState().material.lodBias[1].mode, 1);
    // The table is global, so the entry is switched off again for later tests.
    kxSetTexMapLodBias(1, 0, 0.0f);
}

Sint32 CountingHook(KXS_DRAW_CONTEXT *ctx)
{
    // Asks for a second pass during pass 0 and for no more during pass 1, so one draw makes two
    // passes.
    ctx->anotherPass = ctx->pass == 0 ? 1 : 0;
    return 1;
}

TEST_F(MaterialState, HookReplacesTheMaterialStepAndCanAskForPasses)
{
    QuadObject q;
    kxSetMaterialStepHook(CountingHook);
    // The snapshot comes just before the draw, so the comparison below covers this draw alone.
    const auto before = kxgl::GlState().counters;
    q.Draw();
    // The hook is global and is removed before the checks, so later draws use the ordinary
    // material step.
    kxSetMaterialStepHook(nullptr);
    EXPECT_EQ(kxgl::GlState().counters.colorApplies, before.colorApplies);
    // The pass number is raised after each pass, so it ends at 2 after passes 0 and 1.
    EXPECT_EQ(kxGetDrawContext()->pass, 2);
}

}  // namespace
