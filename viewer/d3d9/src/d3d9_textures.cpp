// Viewer textures of the Direct3D 9 build: files of a texture list into the
// library's texture information list.
#include "viewer/d3d9_textures.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "kxd3d9.h"
#include "platform/path.h"
#include "platform/read_open.h"

namespace kxview {
namespace {

constexpr unsigned kTexNoFile = 0x100;
constexpr unsigned kTexNoFilter = 0x200;
constexpr unsigned kTexUser1 = 0x400;
constexpr unsigned kTexUser2 = 0x800;
constexpr int kBuiltinSide = 128;
constexpr size_t kHeaderBytes = 64;

std::string g_folder;
IDirect3DTexture9* g_builtin = nullptr;

uint32_t Word(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// Red with yellow diagonal bands, bottom-up BGRA as TGA stores it.
std::vector<uint8_t> MakeBuiltinImage()
{
    std::vector<uint8_t> tga(18 + size_t(kBuiltinSide) * kBuiltinSide * 4);
    tga[2] = 2;  // uncompressed true colour
    tga[12] = uint8_t(kBuiltinSide), tga[13] = uint8_t(kBuiltinSide >> 8);
    tga[14] = uint8_t(kBuiltinSide), tga[15] = uint8_t(kBuiltinSide >> 8);
    tga[16] = 32;
    tga[17] = 8;  // eight alpha bits
    uint8_t* p = tga.data() + 18;
    for (int y = 0; y < kBuiltinSide; ++y)
        for (int x = 0; x < kBuiltinSide; ++x, p += 4) {
            const bool band = ((x + y) & 31) < 6 || ((x - y + 256) & 31) < 3;
            p[0] = 0;
            p[1] = band ? 255 : 0;
            p[2] = 255;
            p[3] = 255;
        }
    return tga;
}

std::vector<uint8_t> ReadWhole(const std::string& name)
{
    std::string path = kxplat::ToNativePath(g_folder + name);
    if (auto found = kxplat::ResolveCaseInsensitive(path)) path = *found;
    std::vector<uint8_t> data;
    std::FILE* f = kxplat::OpenRegularFileStream(path);
    if (f == nullptr) return data;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        const long n = std::ftell(f);
        if (n > 0 && std::fseek(f, 0, SEEK_SET) == 0) {
            data.resize(size_t(n));
            if (std::fread(data.data(), 1, data.size(), f) != data.size()) data.clear();
        }
    }
    std::fclose(f);
    return data;
}

// The file's header into the entry's header block. The target's 32-bit
// texture word (bytes 16..19) is no pointer here; the library fills it.
void CopyHeader(KXTexInfo* e, const uint8_t* h)
{
    std::memcpy(&e->textureType, h, 4);
    std::memcpy(&e->typeCode, h + 4, 2);
    std::memcpy(&e->width, h + 6, 2);
    std::memcpy(&e->height, h + 8, 2);
    std::memcpy(&e->mipWord, h + 10, 2);
    std::memcpy(&e->reserved0, h + 12, 4);
    e->texture = nullptr;
    std::memcpy(e->header, h + 20, sizeof e->header);
}

void ClearHeader(KXTexInfo* e)
{
    e->textureType = 0;
    e->typeCode = e->width = e->height = e->mipWord = 0;
    e->reserved0 = 0;
    e->texture = nullptr;
    std::memset(e->header, 0, sizeof e->header);
}

}  // namespace

void SetD3d9TextureFolder(const std::string& folder) { g_folder = folder; }

const uint8_t* BuiltinTgaImage(size_t* size)
{
    static const std::vector<uint8_t> image = MakeBuiltinImage();
    if (size != nullptr) *size = image.size();
    return image.data();
}

void CreateBuiltinTexture()
{
    IDirect3DDevice9* device = kxGetDevice();
    if (g_builtin != nullptr || device == nullptr) return;
    size_t size = 0;
    const uint8_t* image = BuiltinTgaImage(&size);
    if (FAILED(D3DXCreateTextureFromFileInMemory(device, image, UINT(size), &g_builtin))) g_builtin = nullptr;
}

void ReleaseBuiltinTexture()
{
    if (g_builtin != nullptr) g_builtin->Release();
    g_builtin = nullptr;
}

IDirect3DTexture9* BuiltinTexture() { return g_builtin; }

int LoadTextureFile(KXTexInfo* entry, const KXS_TEXFILE* file)
{
    const unsigned flags = unsigned(file->rsv0);
    if (flags & kTexNoFile) {
        entry->user[0] = file->rsv1;
        entry->user[1] = file->rsv2;
        entry->user[2] = 0;
        return 1;
    }
    if (file->filename == nullptr) return -1;
    const std::vector<uint8_t> data = ReadWhole(file->filename);
    // Shorter than the header block: nothing to copy it from.
    if (data.size() < kHeaderBytes) return -1;
    size_t start = 0;
    if (std::memcmp(data.data(), "GBIX", 4) == 0) {
        CopyHeader(entry, data.data());
        start = Word(data.data() + 13 * 4) != 0 ? kHeaderBytes : 2048;
        if (start >= data.size()) {
            ClearHeader(entry);
            return -1;
        }
    } else {
        ClearHeader(entry);
    }
    const bool filters = !(flags & kTexNoFilter);
    kxLoadTextureDefault(entry, data.data() + start, filters ? file->min_filter : 0, filters ? file->mag_filter : 0,
                         (flags & kTexUser1) ? file->rsv1 : 0, (flags & kTexUser2) ? (file->rsv2 & 0xFFFF) : 0, 1,
                         Uint32(data.size() - start));
    return 1;
}

int LoadTextureList(KXTexInfoList* list, const KXS_TEXFILELIST* files)
{
    if (list == nullptr || files == nullptr || files->texfile == nullptr) return 1;
    const Sint32 n = std::min(list->count, files->n_texfile);
    for (Sint32 i = 0; i < n; ++i) {
        KXTexInfo* e = &list->entries[i];
        if (LoadTextureFile(e, &files->texfile[i]) != -1) continue;
        e->user[0] = e->user[1] = e->user[2] = 0;
        e->minKind = e->magKind = 0;
        e->width = e->height = kBuiltinSide;
        e->texture = g_builtin;
    }
    return 1;
}

void ReleaseTextureList(KXTexInfoList* list)
{
    if (list == nullptr) return;
    for (Sint32 i = 0; i < list->count; ++i) {
        KXTexInfo* e = &list->entries[i];
        if (e->texture == g_builtin) e->texture = nullptr;
        else if (e->texture != nullptr) kxReleaseTexture(e);
    }
}

}  // namespace kxview
