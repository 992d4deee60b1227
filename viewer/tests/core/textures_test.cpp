// DDS files into textures: levels, formats, filters, user values, the
// built-in picture for what cannot be shown, and short or inconsistent
// files refused before anything is read past their end.
#include <epoxy/gl.h>

#include "viewer/textures.h"
#include "viewer_gl_fixture.h"

namespace kxview_test {
namespace {

using namespace kxview;

class Textures : public ViewerGl {
protected:
    void SetUp() override
    {
        ViewerGl::SetUp();
        SetTextureFolder(dir() + "/");
        CreateBuiltinTexture();
    }
    void TearDown() override
    {
        ForgetBuiltinTexture();
        ViewerGl::TearDown();
    }
    GLint Level(GLint level, GLenum what)
    {
        GLint v = -1;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, what, &v);
        return v;
    }
    GLint Param(GLenum what)
    {
        GLint v = -1;
        glGetTexParameteriv(GL_TEXTURE_2D, what, &v);
        return v;
    }
};

KXS_TEXFILE Entry(const char* name, int flags = 0, int minFilter = 0, int magFilter = 0, int u1 = 0, int u2 = 0)
{
    KXS_TEXFILE e{};
    e.rsv0 = flags;
    e.filename = name;
    e.min_filter = Sint16(minFilter);
    e.mag_filter = Sint16(magFilter);
    e.rsv1 = u1;
    e.rsv2 = u2;
    return e;
}

TEST_F(Textures, CompressedChainStopsBelowFourTexels)
{
    Write("a.dds", Dds({256, 256, 9, "DXT1"}));
    KXS_TEXINFO r{};
    const KXS_TEXFILE e = Entry("a.dds");
    ASSERT_EQ(LoadTexture(&r, &e), 1);
    ASSERT_NE(r.name, 0u);
    glBindTexture(GL_TEXTURE_2D, r.name);
    EXPECT_EQ(Param(GL_TEXTURE_MAX_LEVEL), 6);
    EXPECT_EQ(Level(6, GL_TEXTURE_WIDTH), 4);
    EXPECT_EQ(Level(0, GL_TEXTURE_INTERNAL_FORMAT), GL_COMPRESSED_RGBA_S3TC_DXT1_EXT);
    EXPECT_EQ(Level(7, GL_TEXTURE_WIDTH), 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(Textures, UncompressedRowsByMasks)
{
    const struct {
        uint32_t bits, a, r, g, b;
        GLint alphaBits, redBits;
    } cases[] = {
        {32, 0, 0xFF0000, 0xFF00, 0xFF, 0, 8},                   // X8R8G8B8 without alpha
        {32, 0xFF000000u, 0xFF0000, 0xFF00, 0xFF, 8, 8},         // A8R8G8B8
        {16, 0, 0xF800, 0x07E0, 0x001F, 0, 5},                    // R5G6B5
        {16, 0xF000, 0xF00, 0xF0, 0xF, 4, 4},                     // A4R4G4B4
        {8, 0xFF, 0, 0, 0, 8, 0},                                 // A8
    };
    for (const auto& c : cases) {
        Write("u.dds", Dds({8, 2, 2, "", c.bits, c.a, c.r, c.g, c.b}));
        KXS_TEXINFO r{};
        const KXS_TEXFILE e = Entry("u.dds");
        ASSERT_EQ(LoadTexture(&r, &e), 1) << c.bits;
        glBindTexture(GL_TEXTURE_2D, r.name);
        EXPECT_EQ(Param(GL_TEXTURE_MAX_LEVEL), 1);
        EXPECT_EQ(Level(1, GL_TEXTURE_WIDTH), 4);
        EXPECT_EQ(Level(0, GL_TEXTURE_ALPHA_SIZE) > 0, c.alphaBits > 0) << std::hex << c.r;
        EXPECT_GE(Level(0, GL_TEXTURE_RED_SIZE), c.redBits) << std::hex << c.r;
        glDeleteTextures(1, &r.name);
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(Textures, FiltersAndAnisotropyByFilterType)
{
    Write("f.dds", Dds({16, 16, 3, "DXT5"}));
    const struct {
        int flags, type, mag;
        GLint min, magOut;
        float aniso;
    } cases[] = {
        {0, 11, 1, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, 4},
        {0, 0, 0, GL_NEAREST, GL_NEAREST, 1},
        {0, 2, 1, GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR, 1},
        {0, 7, 0, GL_LINEAR_MIPMAP_NEAREST, GL_NEAREST, 2},
        {0, 12, 1, GL_LINEAR, GL_LINEAR, 8},
        {0, 15, 1, GL_NEAREST, GL_LINEAR, 1},
        {int(kTexNoFilter), 14, 1, GL_NEAREST, GL_NEAREST, 1},
    };
    for (const auto& c : cases) {
        KXS_TEXINFO r{};
        const KXS_TEXFILE e = Entry("f.dds", c.flags, c.type, c.mag);
        ASSERT_EQ(LoadTexture(&r, &e), 1);
        glBindTexture(GL_TEXTURE_2D, r.name);
        EXPECT_EQ(Param(GL_TEXTURE_MIN_FILTER), c.min) << c.type;
        EXPECT_EQ(Param(GL_TEXTURE_MAG_FILTER), c.magOut) << c.type;
        GLfloat aniso = 0;
        glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &aniso);
        EXPECT_EQ(aniso, c.aniso) << c.type;
        glDeleteTextures(1, &r.name);
    }
}

TEST_F(Textures, ListKeepsUserValuesAndShowsBuiltinForFailures)
{
    Write("ok.dds", Dds({4, 4, 0, "DXT3"}));
    Write("bad.dds", Dds({4, 4, 0, "ATI2"}));
    KXS_TEXFILE files[] = {
        Entry("nothing", int(kTexNoFile), 0, 0, 7, 9),        // no file: both values, whatever the flags
        Entry("ok.dds", int(kTexUser2), 0, 0, 7, 9),          // only the flagged value
        Entry("missing.dds", int(kTexUser1 | kTexUser2), 0, 0, 7, 9),
        Entry("bad.dds"),
    };
    const KXS_TEXFILELIST list = {4, files};
    std::vector<unsigned char> memory(size_t(kxGetTexInfoListWorkSize(4)));
    KXS_TEXINFO_LIST* infos = nullptr;
    kxInitTexInfoList(&infos, 4, memory.data());
    EXPECT_EQ(LoadTextures(infos, &list), 1);
    const unsigned builtin = BuiltinTextureName();
    ASSERT_NE(builtin, 0u);
    const KXS_TEXINFO* r = infos->entries;
    EXPECT_EQ(r[0].name, 0u);
    EXPECT_EQ(r[0].user0, 7u);
    EXPECT_EQ(r[0].user1, 9u);
    EXPECT_NE(r[1].name, 0u);
    EXPECT_NE(r[1].name, builtin);
    EXPECT_EQ(r[1].user0, 0u);
    EXPECT_EQ(r[1].user1, 9u);
    for (int i : {2, 3}) {
        EXPECT_EQ(r[i].name, builtin) << i;
        EXPECT_EQ(r[i].user0 | r[i].user1, 0u) << i;
    }
    // Deleting the list leaves the built-in picture to the scene's release.
    EXPECT_EQ(DeleteTextures(infos), 1);
    EXPECT_TRUE(glIsTexture(builtin));
    EXPECT_FALSE(glIsTexture(r[1].name));
}

TEST_F(Textures, ShortOrInconsistentImagesAreRefused)
{
    const struct {
        const char* what;
        std::vector<uint8_t> image;
    } cases[] = {
        {"last level cut", Dds({64, 64, 5, "DXT1", 32, 0, 0, 0, 0, 4})},
        {"first level cut", Dds({64, 64, 0, "DXT5", 32, 0, 0, 0, 0, 100})},
        {"uncompressed cut", Dds({16, 16, 2, "", 32, 0, 0xFF0000, 0xFF00, 0xFF, 1})},
        {"header only", Dds({4, 4, 0, "DXT1", 32, 0, 0, 0, 0, 8})},
        {"short header", std::vector<uint8_t>(60, 0)},
        {"24-bit", Dds({4, 4, 0, "", 24, 0, 0xFF0000, 0xFF00, 0xFF})},
        {"unknown masks", Dds({4, 4, 0, "", 32, 0, 0xFF, 0xFF00, 0xFF0000})},
        {"zero width", Dds({0, 4, 0, "DXT1"})},
        {"huge level count", Dds({4, 4, 0, "DXT1"})},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> image = c.image;
        if (std::string(c.what) == "huge level count") {
            image[10] |= 0x02;  // mipmap count flag
            image[28] = 0xFF;
            image[29] = 0xFF;
        }
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        // Copied to a block of exactly its size, so reading past it is seen.
        auto exact = std::make_unique<unsigned char[]>(image.size());
        std::copy(image.begin(), image.end(), exact.get());
        EXPECT_EQ(UploadDds(exact.get(), image.size()), -1) << c.what;
        EXPECT_EQ(Level(0, GL_TEXTURE_WIDTH), 0) << c.what;
        glDeleteTextures(1, &name);
    }
}

}  // namespace
}  // namespace kxview_test
