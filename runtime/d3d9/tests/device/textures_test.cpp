// Texture lists, filter kinds, binding and DDS images from target texels.
#include <cstring>
#include <vector>

#include "device_fixture.h"

namespace {

// Reads four bytes at a byte offset, in the machine's own byte order. Copying avoids a misaligned
// access. The offset is not checked, so at + 4 must not pass the end.
Uint32 Word(const std::vector<uint8_t> &b, size_t at)
{
    Uint32 v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// The second argument picks what is set: 1 the minifying, mip and anisotropy values, 2 the
// magnifying filter. Kinds 12 and 0 show the fallback of point filtering without mip levels.
TEST(TextureFilters, KindsGiveTheSamplerValues)
{
    struct Case {
        Sint32 kind;
        Uint32 min, mip, anisotropy;
    } cases[] = {{1, D3DTEXF_LINEAR, D3DTEXF_NONE, 1},   {3, D3DTEXF_POINT, D3DTEXF_LINEAR, 1},
                 {8, D3DTEXF_ANISOTROPIC, D3DTEXF_LINEAR, 2}, {11, D3DTEXF_ANISOTROPIC, D3DTEXF_LINEAR, 4},
                 {12, D3DTEXF_POINT, D3DTEXF_NONE, 4},    {0, D3DTEXF_POINT, D3DTEXF_NONE, 4}};
    for (const Case &c : cases) {
        // A fresh, zeroed entry for each case, so no value can carry over from the previous kind.
        KXTexInfo e{};
        kxSetTextureFilter(&e, 1, c.kind);
        EXPECT_EQ(e.minFilter, c.min) << c.kind;
        EXPECT_EQ(e.mipFilter, c.mip) << c.kind;
        EXPECT_EQ(e.maxAnisotropy, c.anisotropy) << c.kind;
    }
    KXTexInfo e{};
    // The same kind 1 that gave linear for minifying gives anisotropic for magnifying.
    kxSetTextureFilter(&e, 2, 1);
    EXPECT_EQ(e.magFilter, static_cast<Uint32>(D3DTEXF_ANISOTROPIC));
    kxSetTextureFilter(&e, 3, 1);  // kind 3 keeps what was there
    EXPECT_EQ(e.magFilter, static_cast<Uint32>(D3DTEXF_ANISOTROPIC));
}

// The recorded lines read stage, state, value. States 1 and 2 are the two address modes and value
// 3 is clamp; 6, 7, 10 and 5 are the minifying, mip, anisotropy and magnifying states.
TEST_F(D3dDeviceTest, BindingWritesFiltersUnlessKeptAndAlwaysClampsLinearTargetTexels)
{
    KXTexInfo e{};
    e.typeCode = 0x7206;
    kxSetTextureFilter(&e, 1, 5);
    KxD3dSetRecording(device, true);
    kxSetKeepSamplerStates(1);
    EXPECT_EQ(kxSetTexture(2, &e), 1);
    const std::vector<std::string> kept = {"SetSamplerState(2,1,3)", "SetSamplerState(2,2,3)"};
    // With the sampler states kept, the two clamps are still written but no filter is. Comparing
    // whole vectors fixes the number and order of the calls as well.
    EXPECT_EQ(Lines("SetSamplerState"), kept);
    KxD3dClearRecording(device);
    kxSetKeepSamplerStates(0);
    // This type code gets no clamp, so the list that follows holds the four filter states alone.
    e.typeCode = 0x7006;
    kxSetTexture(1, &e);
    const std::vector<std::string> filters = {"SetSamplerState(1,6,2)", "SetSamplerState(1,7,2)",
                                              "SetSamplerState(1,10,1)", "SetSamplerState(1,5,2)"};
    EXPECT_EQ(Lines("SetSamplerState"), filters);
    // Direct3D 9 numbers its pixel samplers 0 to 15, so 16 is the first one refused, with a
    // texture or without.
    EXPECT_EQ(kxSetTexture(16, &e), -1);
    EXPECT_EQ(kxSetTexture(16, nullptr), -1);
}

TEST_F(D3dDeviceTest, ListTexturesBindByIndex)
{
    std::vector<uint8_t> memory(static_cast<size_t>(kxGetTexInfoListSize(5)) + 16);
    KXTexInfoList *list = nullptr;
    kxInitTexInfoList(&list, 5, memory.data());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count, 5);
    EXPECT_EQ(list->entries[0].user[0], -1);
    // The entries must end within the size asked for; the 16 extra bytes of the buffer do not
    // count.
    EXPECT_LE(reinterpret_cast<uint8_t *>(list->entries + 5), memory.data() + kxGetTexInfoListSize(5));
    IDirect3DTexture9 *textures[5] = {};
    for (int i = 0; i < 5; ++i) {
        device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &textures[i], nullptr);
        list->entries[i].texture = textures[i];
    }
    IDirect3DTexture9 *bound = nullptr;
    kxSetListTexture(0, 3);  // no list current yet: unbinds
    device->GetTexture(0, &bound);
    EXPECT_EQ(bound, nullptr);
    EXPECT_EQ(kxSetTexInfoList(list), 1);
    kxSetListTexture(4, 3);
    device->GetTexture(4, &bound);
    EXPECT_EQ(bound, textures[3]);
    // GetTexture adds a reference, which has to be given back here or the texture would outlive
    // the test.
    if (bound) bound->Release();
    // An index of -1 unbinds the stage, so the null read back below needs no release.
    kxSetListTexture(4, -1);
    device->GetTexture(4, &bound);
    EXPECT_EQ(bound, nullptr);
    EXPECT_EQ(kxSetTexInfoList(nullptr), -1);
    for (IDirect3DTexture9 *t : textures) t->Release();
}

// The x bit is the lower one of each pair in the element index: (1,1) is 3, (2,0) is 4 and (3,3)
// is 15. An oblong image is a row or column of such squares, each of 16 elements here.
TEST(DdsImage, TwiddledTexelsLandAtTheirPlaces)
{
    // 4 x 4 of 32-bit elements: element i holds i.
    Uint32 src[32];
    for (Uint32 i = 0; i < 32; ++i) src[i] = i;
    KXTexInfo e{};
    e.typeCode = 0x7006;
    e.width = 4;
    e.height = 4;
    std::vector<uint8_t> image(kxGetDdsImageSize(4, 4, e.typeCode));
    ASSERT_EQ(image.size(), 128u + 64u);
    kxMakeDdsImage(image.data(), src, &e);
    // Skips the 128 header bytes, then counts rows of w texels of 4 bytes.
    auto at = [&](int x, int y, int w) { return Word(image, 128 + static_cast<size_t>(y * w + x) * 4); };
    EXPECT_EQ(at(1, 1, 4), 3u);
    EXPECT_EQ(at(2, 0, 4), 4u);
    EXPECT_EQ(at(3, 3, 4), 15u);
    // 8 x 4: two squares side by side.
    e.width = 8;
    image.assign(kxGetDdsImageSize(8, 4, e.typeCode), 0);
    kxMakeDdsImage(image.data(), src, &e);
    EXPECT_EQ(at(4, 0, 8), 16u);
    // x 5 lies in the second square at (1,1), so it is 16 + 3 = 19.
    EXPECT_EQ(at(5, 1, 8), 19u);
    // 4 x 8: one above the other.
    e.width = 4;
    e.height = 8;
    // 4 x 8 needs as many bytes as 8 x 4, so the buffer is used again at its size.
    kxMakeDdsImage(image.data(), src, &e);
    EXPECT_EQ(at(0, 4, 4), 16u);
}

TEST(DdsImage, HeaderAndSizeFollowTheLayoutClassAndFormat)
{
    // 256 x 256 DXT5 with mip levels counts 7 levels of w*h bytes.
    EXPECT_EQ(kxGetDdsImageSize(256, 256, 0x7C00), 128u + 65536 + 16384 + 4096 + 1024 + 256 + 64 + 16);
    // DXT1 levels are 8 bytes a 4 x 4 block, back to back.
    EXPECT_EQ(kxGetDdsImageSize(16, 16, 0x7400), 128u + 128 + 32 + 8);
    EXPECT_EQ(kxGetDdsImageSize(16, 16, 0x7016), 0u);   // format 22
    EXPECT_EQ(kxGetDdsImageSize(16, 16, 0x701B), 0u);   // format 27
    EXPECT_EQ(kxGetDdsImageSize(3, 3, 0x7205), 128u + 32u);  // 18 bytes rounded to 16s
    // The two types with mip levels, 0x7102 and 0x7C00, differ from the others by the flag 0x20000
    // and the larger caps value. The compressed ones name their format by the four characters and
    // leave the bit count 0.
    struct Case {
        Uint32 type;
        Uint32 flags, pfFlags, fourcc, bits, caps;
    } cases[] = {
        {0x7006, 0x100F, 0x41, 0, 32, 0x1000},
        {0x7007, 0x100F, 0x40, 0, 32, 0x1000},
        {0x7102, 0x2100F, 0x41, 0, 16, 0x401008},
        {0x7300, 0x81007, 0x4, MAKEFOURCC('D', 'X', 'T', '1'), 0, 0x1000},
        {0x7C00, 0xA1007, 0x4, MAKEFOURCC('D', 'X', 'T', '5'), 0, 0x401008},
    };
    std::vector<uint8_t> src(1 << 20, 0);
    for (const Case &c : cases) {
        KXTexInfo e{};
        e.typeCode = static_cast<Uint16>(c.type);
        e.width = e.height = 8;
        e.mipWord = 0x12;
        std::vector<uint8_t> image(kxGetDdsImageSize(8, 8, c.type));
        kxMakeDdsImage(image.data(), src.data(), &e);
        EXPECT_EQ(std::memcmp(image.data(), "DDS ", 4), 0);
        // Offsets count from the start of the file, so the 4 magic bytes are included: the
        // header's first field, its own size of 124, is at 4.
        EXPECT_EQ(Word(image, 4), 124u);
        EXPECT_EQ(Word(image, 8), c.flags) << std::hex << c.type;
        EXPECT_EQ(Word(image, 28), 2u);  // the mip word's low bits
        EXPECT_EQ(Word(image, 80), c.pfFlags) << std::hex << c.type;
        EXPECT_EQ(Word(image, 84), c.fourcc) << std::hex << c.type;
        EXPECT_EQ(Word(image, 88), c.bits) << std::hex << c.type;
        EXPECT_EQ(Word(image, 108), c.caps) << std::hex << c.type;
    }
}

TEST(DdsImage, AMipWordBeyondTheSizedLevelsStaysInTheBuffer)
{
    // 4 x 4 twiddled with levels sizes 3 levels; the word claims 15.
    KXTexInfo e{};
    e.typeCode = 0x7106;
    e.width = e.height = 4;
    e.mipWord = 0xF;
    const Uint32 size = kxGetDdsImageSize(4, 4, e.typeCode);
    // The levels take 64, 16 and 16 bytes. The 1 x 1 level has only 4 bytes of texels but is
    // rounded up to 16.
    EXPECT_EQ(size, 128u + 64 + 16 + 16);
    // The source is all 0x5A and the image all zero, so a 0x5A in the last level proves that it
    // was written.
    std::vector<uint8_t> src(size, 0x5A), image(size);
    kxMakeDdsImage(image.data(), src.data(), &e);  // AddressSanitizer guards the bound
    EXPECT_EQ(image[128 + 64 + 16], 0x5A);  // the 1 x 1 level, the last one written
}

TEST_F(D3dDeviceTest, TargetTexelsReadBackThroughTheLayer)
{
    // An 8 x 4 twiddled A8R8G8B8 texture: element i = 0xFF0000i0 | i.
    Uint32 src[32];
    for (Uint32 i = 0; i < 32; ++i) src[i] = 0xFF000000u | (i << 8) | i;
    KXTexInfo e{};
    e.typeCode = 0x7006;
    e.width = 8;
    e.height = 4;
    EXPECT_EQ(kxLoadTextureDefault(&e, src, 5, 1, 7, 8, 1, sizeof src), 1);
    ASSERT_NE(e.texture, nullptr);
    EXPECT_EQ(e.width, 8);
    EXPECT_EQ(e.height, 4);
    // The fifth argument, 7, ends up in the entry's first user value.
    EXPECT_EQ(e.user[0], 7);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(e.texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    auto texel = [&](int x, int y) {
        Uint32 v;
        // Rows are stepped by the locked pitch, which may be larger than width times 4.
        std::memcpy(&v, static_cast<uint8_t *>(locked.pBits) + y * locked.Pitch + x * 4, 4);
        return v;
    };
    EXPECT_EQ(texel(0, 0), src[0]);
    EXPECT_EQ(texel(1, 1), src[3]);
    EXPECT_EQ(texel(2, 0), src[4]);
    EXPECT_EQ(texel(4, 0), src[16]);
    EXPECT_EQ(texel(7, 3), src[31]);
    e.texture->UnlockRect(0);
    EXPECT_EQ(kxReleaseTexture(&e), 1);
    EXPECT_EQ(e.texture, nullptr);
    // Release puts back the -1 that a freshly initialised list entry has.
    EXPECT_EQ(e.user[0], -1);
}

TEST_F(D3dDeviceTest, FileImagesLoadThroughTheTextureLibrary)
{
    Uint32 size = 0;
    const Uint8 *tga = kxGetPrintFontImage(&size);
    // An 18-byte TGA header and 128 x 128 texels of 4 bytes: 18 + 65536.
    EXPECT_EQ(size, 65554u);
    KXTexInfo e{};
    ASSERT_EQ(kxLoadTextureDefault(&e, tga, 1, 1, 0, 0, 1, size), 1);
    EXPECT_EQ(e.width, 128);
    EXPECT_EQ(e.height, 128);
    kxReleaseTexture(&e);
    const Uint8 junk[32] = {1, 2, 3};
    EXPECT_EQ(kxLoadTextureDefault(&e, junk, 1, 1, 0, 0, 1, sizeof junk), -1);
}

}  // namespace
