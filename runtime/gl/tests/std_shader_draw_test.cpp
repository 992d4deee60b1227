// Standard shader programs in use: pictures through the plain textured and
// a lit program, and an assembly pair stored by the caller, found by key,
// bound with its parameters.
#include "draw_fixture.h"
#include "std_shader_fixture.h"

#include <cstdlib>
#include <cstring>

namespace {

using kxgl_test::StdShaderGl;

// Both matrices are set to identity, so the vertices are already clip coordinates and the quad
// from -1 to 1 fills the whole viewport, with texture coordinate (0, 0) at the lower left. The
// clear comes first, so each call replaces the previous picture and the tests can draw again and
// again on one target. The program, texture and lights in force are left alone; only the matrices,
// the clear colour and the current colour, normal and texture coordinate change.
void DrawQuad()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor4f(1, 1, 1, 1);
    // The normal points along +z in eye space, because the modelview matrix is identity. The lit
    // test takes its N.L from this value.
    glNormal3f(0, 0, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
}

// Compares red, green and blue, not alpha. The bytes are promoted to int before the subtraction,
// so a value below the expected one gives a negative difference and does not wrap. A tolerance of
// 2 steps out of 255 leaves room for rounding: 0.5 * 255 is 127.5 and may be stored as 127 or 128.
void ExpectPixel(const kxgl_test::Offscreen &target, int x, int y, int r, int g, int b, int tolerance = 2)
{
    std::uint8_t p[4];
    target.Read(x, y, p);
    EXPECT_LE(std::abs(p[0] - r), tolerance) << x << "," << y << " red " << int(p[0]);
    EXPECT_LE(std::abs(p[1] - g), tolerance) << x << "," << y << " green " << int(p[1]);
    EXPECT_LE(std::abs(p[2] - b), tolerance) << x << "," << y << " blue " << int(p[2]);
}

// Makes a program name, binds it and loads the text into it. The program stays bound to the target
// on return. The name is returned even when the text is rejected, because the check is an EXPECT
// and the function returns a value. Once the caller stores the name in the shader table, the table
// deletes it.
GLuint LoadAssembly(GLenum target, const char *text)
{
    GLuint program = 0;
    glGenProgramsARB(1, &program);
    glBindProgramARB(target, program);
    glProgramStringARB(target, GL_PROGRAM_FORMAT_ASCII_ARB, static_cast<GLsizei>(std::strlen(text)), text);
    // The error position is -1 when the program string was accepted; otherwise it is the byte
    // offset where parsing stopped.
    GLint at = 0;
    glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &at);
    EXPECT_EQ(at, -1) << glGetString(GL_PROGRAM_ERROR_STRING_ARB);
    return program;
}

TEST_F(StdShaderGl, PlainTexturedProgramShowsItsTexture)
{
    ASSERT_EQ(Compile(), 0);
    // The first row given to glTexImage2D is the one at t = 0, so red and green form the lower
    // half of the picture, blue and white the upper half.
    const std::uint8_t texels[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    GLuint texture = 0;
    glActiveTexture(GL_TEXTURE0);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter needs mipmaps, and with level 0 alone the texture would be
    // incomplete. GL_NEAREST also keeps the four colours from blending at the sampled points.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    kxBindPlainTexturedStdShader();
    const KXS_STDSHADER_PROGRAM *r = kxGetCurrentStdShader();
    ASSERT_NE(r, nullptr);
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), r->program);
    DrawQuad();
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Each texel covers a 32x32 quarter of the 64x64 target, so 16 and 48 are quarter centres, far
    // from any edge between texels.
    ExpectPixel(*target_, 16, 16, 255, 0, 0);
    ExpectPixel(*target_, 48, 16, 0, 255, 0);
    ExpectPixel(*target_, 16, 48, 0, 0, 255);
    ExpectPixel(*target_, 48, 48, 255, 255, 255);

    // The plain program ignores the texture.
    kxBindPlainStdShader();
    DrawQuad();
    // The texture is still bound, so white here instead of red shows that the colour comes from
    // glColor4f alone.
    ExpectPixel(*target_, 16, 16, 255, 255, 255);
    glDeleteTextures(1, &texture);
}

// One meshset of a lit standard-shader material, as the loader leaves it.
struct LitObject {
    KXS_MATERIAL_STDSHADER_COLOR color = {};
    KXS_MATERIAL_STDSHADER_DESC desc = {};
    KXS_MATERIALPTR mat = {};
    KXS_MESHSET meshset = {};
    KXS_SUBOBJ sub = {};
    KXS_OBJECT obj = {};

    // Links the structures from the material down to the object. The pointers refer to members of
    // this same LitObject, so a copy would still point into the original; keep it in place while
    // the library uses obj.
    LitObject()
    {
        desc.pColor = &color;
        mat.type = KXD_MATTYPE_GL_STDSHADERDESC;
        mat.ptr = &desc;
        sub.type = KXD_SUBOBJTYPE_OPAQUE | KXD_SUBOBJTYPE_RIGID;
        sub.nMsst = 1;
        sub.msstList = &meshset;
        obj.n_mat = 1;
        obj.matptr_list = &mat;
        obj.n_subobj = 1;
        obj.subobj_list = &sub;
    }
};

TEST_F(StdShaderGl, LitProgramGivesDiffuseTimesNDotL)
{
    Sint32 settings[KXE_STDSHADER_SETTINGS_COUNT];
    kxInitStdShaderSettings(settings);
    // The limit goes into the define block that precedes each shader source, so it must be set and
    // passed to Init before Compile. The default table made in SetUp has no compiled programs yet,
    // so it can be replaced without deleting anything.
    settings[KXE_STDSHADER_MAX_PARALLEL_LIGHT] = 1;
    Init(settings, 16);
    LitObject o;
    // Its profile is the lit primitive one, registered already.
    EXPECT_EQ(kxRegisterObjectStdShaderKeys(&o.obj, 0, 0), 6);
    ASSERT_EQ(Compile(), 0);

    KXS_LIGHT_PARALLEL light = {};
    const Float32 white[4] = {1, 1, 1, 1};
    // This is the direction in which the light travels, of unit length since 0.36 + 0.64 = 1. The
    // vector towards the light is its opposite.
    const KXS_VECTOR direction = {0.0f, -0.6f, -0.8f};
    kxMakeParallelLight(&light, white, 1.0f, &direction);
    kxSetLight(0, &light, KXD_LIGHTTYPE_PARALLEL);
    kxSetLightSwitch(0, 1);
    // With no ambient light, and with ambient, specular and emission black in the material below,
    // the diffuse product is the only term left in the pixel.
    kxSetAmbientLight(0, 0, 0);
    kxApplyLights();
    const GLfloat diffuse[4] = {0.8f, 0.6f, 0.4f, 1.0f}, none[4] = {0, 0, 0, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, none);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, none);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, none);

    KXS_DRAW_CONTEXT ctx = {};
    ctx.matPtr = &o.mat;
    ctx.lastMaterial = -1;
    kxBindMeshsetStdShader(&ctx);
    const KXS_STDSHADER_PROGRAM *r = kxGetCurrentStdShader();
    ASSERT_NE(r, nullptr);
    Sint32 profile[KXE_STDPROF_COUNT];
    // The key of the program that was bound is unpacked again to show that the binding chose a lit
    // profile for this material.
    kxUnpackStdShaderKey(&r->key, profile);
    EXPECT_EQ(profile[KXE_STDPROF_LIGHTING], 1);
    // Starts at -1 so that a query that fails and writes nothing cannot pass for the expected
    // count of 1.
    GLint count = -1;
    glGetUniformiv(r->program, r->uniform[KXE_STDU_NUM_PARALLEL_LIGHT], &count);
    EXPECT_EQ(count, 1);
    DrawQuad();
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // N.L = 0.8 for the light from (0, 0.6, 0.8).
    ExpectPixel(*target_, 32, 32, 163, 122, 82);
}

TEST_F(StdShaderGl, StoredAssemblyPairIsFoundAndBound)
{
    // Only the position is written, from the four rows of the combined matrix. No colour or
    // texture coordinate is passed on, because the fragment program below reads neither.
    static const char vertex[] =
        "!!ARBvp1.0\n"
        "DP4 result.position.x, state.matrix.mvp.row[0], vertex.position;\n"
        "DP4 result.position.y, state.matrix.mvp.row[1], vertex.position;\n"
        "DP4 result.position.z, state.matrix.mvp.row[2], vertex.position;\n"
        "DP4 result.position.w, state.matrix.mvp.row[3], vertex.position;\n"
        "END\n";
    // Shows the base map's blend value, the parameter the binding sets.
    static const char fragment[] = "!!ARBfp1.0\nMOV result.color, program.local[8];\nEND\n";
    const GLuint vp = LoadAssembly(GL_VERTEX_PROGRAM_ARB, vertex);
    const GLuint fp = LoadAssembly(GL_FRAGMENT_PROGRAM_ARB, fragment);

    // A base-mapped unlit material has the plain textured profile.
    KXS_MATERIAL_STDSHADER_TEXMAP_DESC map = {};
    map.mapType = KXD_TEXTURETYPE_BASE_MAP;
    map.blend = 0.5f;
    KXS_MATERIAL_STDSHADER_DESC desc = {};
    desc.flag = KXD_MATFLAG_DISABLE_LIGHTING;
    desc.texType = KXD_TEXTURETYPE_BASE_MAP;
    desc.nTex = 1;
    desc.pTexDesc = &map;
    KXS_MATERIALPTR mat = {KXD_MATTYPE_GL_STDSHADERDESC, &desc};
    Sint32 profile[KXE_STDPROF_COUNT];
    ASSERT_EQ(kxBuildMeshsetProfile(profile, &mat, nullptr, 0, 0), 0);
    KXS_STDSHADER_KEY key;
    kxPackStdShaderKey(&key, profile);
    // The profile built from the material gives the same key as a default one. Storing under it
    // therefore fills an entry that is already registered, which is why the counts below are one
    // compiled and still six registered.
    EXPECT_EQ(kxCompareStdShaderKey(&key, &kxgl::GlState().shader.plainTexturedKey), 0);

    const KXS_STDSHADER_HANDLES pair = {KXD_STDSHADER_ASM, 0, vp, fp};
    ASSERT_GE(kxStoreStdShaderProgram(&pair, profile), 0);
    const KXS_STDSHADER_PROGRAM *r = kxFindStdShaderProgram(&key);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->kind, KXD_STDSHADER_ASM);
    EXPECT_EQ(r->vertexProgram, vp);
    EXPECT_EQ(r->fragmentProgram, fp);
    Sint32 registered, compiled;
    kxGetStdShaderCounts(nullptr, &registered, &compiled);
    EXPECT_EQ(compiled, 1);
    EXPECT_EQ(registered, 6);

    // Primitives: textured sets the blend value 1.
    kxBindPrimitiveStdShader(0, 1, 0);
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_PROGRAM_ARB));
    EXPECT_TRUE(glIsEnabled(GL_FRAGMENT_PROGRAM_ARB));
    DrawQuad();
    // Parameter 8 is copied straight to the colour, so a blend value of 1 in x with zero in y and
    // z gives pure red.
    ExpectPixel(*target_, 32, 32, 255, 0, 0);

    // A meshset: the map's own blend value; the same material and pass again
    // sets nothing, another pass sets it anew.
    KXS_DRAW_CONTEXT ctx = {};
    ctx.matPtr = &mat;
    kxBindMeshsetStdShader(&ctx);
    DrawQuad();
    ExpectPixel(*target_, 32, 32, 128, 0, 0);
    // Overwrites the parameter directly with 0.25, or 64 of 255. If the next binding wrote the
    // map's 0.5 again, the pixel would be 128; reading 64 shows that the repeated binding left it
    // alone. The call acts on the bound fragment program, so the pair must still be bound here.
    glProgramLocalParameter4fARB(GL_FRAGMENT_PROGRAM_ARB, 8, 0.25f, 0, 0, 0);
    kxBindMeshsetStdShader(&ctx);
    DrawQuad();
    ExpectPixel(*target_, 32, 32, 64, 0, 0);
    ctx.pass = 1;
    kxBindMeshsetStdShader(&ctx);
    DrawQuad();
    ExpectPixel(*target_, 32, 32, 128, 0, 0);

    // Storing the key again replaces the pair in place.
    const GLuint vp2 = LoadAssembly(GL_VERTEX_PROGRAM_ARB, vertex);
    const GLuint fp2 = LoadAssembly(GL_FRAGMENT_PROGRAM_ARB, fragment);
    const KXS_STDSHADER_HANDLES pair2 = {KXD_STDSHADER_ASM, 0, vp2, fp2};
    ASSERT_GE(kxStoreStdShaderProgram(&pair2, profile), 0);
    // The table owns stored programs: replacing the pair deletes the old names, so the caller must
    // not use or delete vp and fp after this.
    EXPECT_FALSE(glIsProgramARB(vp));
    EXPECT_EQ(kxFindStdShaderProgram(&key)->vertexProgram, vp2);
    kxGetStdShaderCounts(nullptr, nullptr, &compiled);
    EXPECT_EQ(compiled, 1);

    // Deleting also switches the assembly targets off and empties the lookup. TearDown calls it
    // once more afterwards, so a second call with nothing stored has to work.
    kxDeleteStdShaderPrograms();
    EXPECT_FALSE(glIsEnabled(GL_FRAGMENT_PROGRAM_ARB));
    EXPECT_FALSE(glIsProgramARB(vp2));
    EXPECT_EQ(kxFindStdShaderProgram(&key), nullptr);
}

}  // namespace

namespace {

// Adds nothing to the fixture; it only gives the skinning test a suite name of its own.
class ShaderEnvelope : public kxgl_test::StdShaderGl {};

// Draws the same bent object twice, first without programs and then through the compiled ones, and
// compares the two pictures byte by byte. The reference must come first, since it relies on there
// being no compiled programs.
TEST_F(ShaderEnvelope, MatchesSkinningOnTheProcessor)
{
    kxgl_test::BentStrip b;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Reads the whole target. The 64 by 64 size has to agree with the Offscreen made in SetUp; at
    // four bytes a pixel it gives 16384 bytes.
    auto image = [] {
        std::vector<std::uint8_t> out(64 * 64 * 4);
        glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        return out;
    };
    auto clear = [] {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    };
    clear();
    kxDrawObject(&b.obj, b.palette, nullptr, KXD_SUBOBJTYPE_ALL, 0, 0);  // no programs yet: immediate skinning
    const auto reference = image();
    ASSERT_GT(kxRegisterObjectStdShaderKeys(&b.obj, 0, KXD_DRAWOBJ2_SHADER_ENVELOPE), 0);
    std::string log;
    ASSERT_EQ(Compile(&log), 0) << log;
    clear();
    kxDrawObject(&b.obj, b.palette, nullptr, KXD_SUBOBJTYPE_ALL, 0, KXD_DRAWOBJ2_SHADER_ENVELOPE);
    // Without a current program the second drawing would have taken the same path as the
    // reference, and the comparison would pass without testing anything.
    ASSERT_NE(kxGetCurrentStdShader(), nullptr);
    const auto shaded = image();
    // Keeps the largest difference of any channel in any pixel, so one wrong pixel is enough to
    // fail the test.
    int worst = 0;
    for (size_t i = 0; i < shaded.size(); ++i) worst = std::max(worst, std::abs(int(shaded[i]) - int(reference[i])));
    EXPECT_LE(worst, 2);
}

}  // namespace
