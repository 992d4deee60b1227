// Texture lists of the Direct3D 9 viewer: what each file entry hands to the
// library's texture creation, and the built-in image for the rest.
#include <cstring>

#include "d3d9_device_fixture.h"
#include "viewer/d3d9_textures.h"

namespace {

// Records what the texture creation was given, and answers a 2x2 image.
struct Seen {
    int calls = 0;
    std::vector<uint8_t> data;
} g_seen;

int RecordingDecode(const void* data, uint32_t size, int, uint8_t** texels, int* width, int* height)
{
    ++g_seen.calls;
    g_seen.data.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    *texels = new uint8_t[16]();
    *width = *height = 2;
    return 1;
}
void ReleaseTexels(uint8_t* texels) { delete[] texels; }
const KxD3dImageDecoder kRecording = {RecordingDecode, ReleaseTexels};

class D3d9TexturesTest : public D3d9ViewerTest {
protected:
    void TearDown() override
    {
        kxview::ReleaseTextureList(list);
        kxview::ReleaseBuiltinTexture();
        D3d9ViewerTest::TearDown();
    }
    // A list of one entry for `file`.
    KXTexInfo* LoadOne(KXS_TEXFILE file)
    {
        kxview::ReleaseTextureList(list);
        memory.assign(size_t(kxGetTexInfoListSize(1)), 0);
        kxInitTexInfoList(&list, 1, memory.data());
        files = {file};
        const KXS_TEXFILELIST l{1, files.data()};
        EXPECT_EQ(kxview::LoadTextureList(list, &l), 1);
        return &list->entries[0];
    }
    static std::vector<uint8_t> Gbix(size_t size, uint32_t word13)
    {
        std::vector<uint8_t> b(size);
        for (size_t i = 0; i < size; ++i) b[i] = uint8_t(i * 7);
        std::memcpy(b.data(), "GBIX", 4);
        // Type code 0: the data is a file image as it is.
        std::memset(b.data() + 4, 0, 4);
        std::memcpy(b.data() + 52, &word13, 4);
        return b;
    }

    std::vector<uint8_t> memory;
    KXTexInfoList* list = nullptr;
    std::vector<KXS_TEXFILE> files;
};

TEST_F(D3d9TexturesTest, BuiltinImageIsA128SquareTga)
{
    size_t size = 0;
    const uint8_t* tga = kxview::BuiltinTgaImage(&size);
    EXPECT_EQ(size, 65554u);
    EXPECT_EQ(tga[2], 2);
    EXPECT_EQ(tga[12] | tga[13] << 8, 128);
    EXPECT_EQ(tga[14] | tga[15] << 8, 128);
    EXPECT_EQ(tga[16], 32);
    KXV_REQUIRE_DEVICE();
    kxview::CreateBuiltinTexture();
    IDirect3DTexture9* t = kxview::BuiltinTexture();
    ASSERT_NE(t, nullptr);
    D3DSURFACE_DESC desc{};
    t->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 128u);
    EXPECT_EQ(desc.Height, 128u);
}

TEST_F(D3d9TexturesTest, FilesPassTheirDataPastAGbixHeader)
{
    KXV_REQUIRE_DEVICE();
    KxD3dSetImageDecoder(&kRecording);
    kxview::CreateBuiltinTexture();
    kxview::SetD3d9TextureFolder(dir_.string() + "/");
    Put("plain.dds", std::vector<uint8_t>(100, 0x5A));
    Put("long.gbx", Gbix(3000, 0));
    Put("short.gbx", Gbix(300, 5));
    Put("tiny.tga", std::vector<uint8_t>(63, 1));
    Put("past.gbx", Gbix(2048, 0));
    struct Case {
        const char* name;
        size_t from;  // the byte the data starts at; 0 with builtin: none read
        bool builtin;
    } cases[] = {
        {"plain.dds", 0, false},
        {"long.gbx", 2048, false},  // word 13 = 0: a 2,048-byte header
        {"short.gbx", 64, false},
        {"missing.dds", 0, true},
        {"tiny.tga", 0, true},      // shorter than a header
        {"past.gbx", 0, true},      // its data would start at its end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_seen = Seen{};
        const KXTexInfo* e = LoadOne({0, c.name, 1, 2, 3, 4});
        if (c.builtin) {
            EXPECT_EQ(g_seen.calls, 0);
            EXPECT_EQ(e->texture, kxview::BuiltinTexture());
            EXPECT_EQ(e->width, 128);
            EXPECT_EQ(e->height, 128);
            continue;
        }
        ASSERT_GT(g_seen.calls, 0);
        std::ifstream in(dir_ / c.name, std::ios::binary);
        std::vector<uint8_t> whole((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(g_seen.data, std::vector<uint8_t>(whole.begin() + long(c.from), whole.end()));
        EXPECT_NE(e->texture, nullptr);
        EXPECT_EQ(e->user[2], 1);
        // Filters and user words need their flags.
        EXPECT_EQ(e->user[0], 0);
        EXPECT_EQ(e->minKind, 1);
        EXPECT_EQ(e->magKind, 2);
    }
    KxD3dSetImageDecoder(nullptr);
}

TEST_F(D3d9TexturesTest, EntryFlagsChooseFiltersUserWordsOrNoFile)
{
    KXV_REQUIRE_DEVICE();
    KxD3dSetImageDecoder(&kRecording);
    kxview::SetD3d9TextureFolder(dir_.string() + "/");
    Put("a.dds", std::vector<uint8_t>(100, 1));
    g_seen = Seen{};
    const KXTexInfo* e = LoadOne({0x100, "a.dds", 1, 2, 7, 8});
    EXPECT_EQ(g_seen.calls, 0);
    EXPECT_EQ(e->texture, nullptr);
    EXPECT_EQ(e->user[0], 7);
    EXPECT_EQ(e->user[1], 8);
    EXPECT_EQ(e->user[2], 0);

    e = LoadOne({0x200 | 0x400 | 0x800, "a.dds", 1, 2, 7, 0x50009});
    EXPECT_GT(g_seen.calls, 0);
    EXPECT_EQ(e->minKind, 0);
    EXPECT_EQ(e->magKind, 0);
    EXPECT_EQ(e->user[0], 7);
    EXPECT_EQ(e->user[1], 9);
    KxD3dSetImageDecoder(nullptr);
}

}  // namespace
