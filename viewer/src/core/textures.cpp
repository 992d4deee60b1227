// Viewer textures: DDS files of a texture file list into OpenGL textures.
#include "viewer/textures.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/read_open.h"

namespace kxview {
namespace {

std::string g_folder;
GLuint g_builtin = 0;

uint32_t Le32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

constexpr size_t kDataStart = 128;
constexpr uint32_t kHasMipCount = 0x20000;
constexpr uint32_t kHasFourCC = 4;

struct MaskRow {
    uint32_t a, r, g, b;
    GLint internal;
    GLenum format, type;
};

constexpr std::array<MaskRow, 12> kRows = {{
    {0, 0xE0, 0x1C, 0x03, GL_RGB, GL_RGB, GL_UNSIGNED_BYTE_3_3_2},
    {0xFF, 0, 0, 0, GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE},
    {0, 0xF800, 0x07E0, 0x001F, GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
    {0, 0x7C00, 0x03E0, 0x001F, GL_RGB, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV},
    {0x8000, 0x7C00, 0x03E0, 0x001F, GL_RGBA, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV},
    {0xF000, 0xF00, 0xF0, 0xF, GL_RGBA, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV},
    {0, 0xF00, 0xF0, 0xF, GL_RGB, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV},
    {0xFF000000u, 0xFF0000, 0xFF00, 0xFF, GL_RGBA, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV},
    {0, 0xFF0000, 0xFF00, 0xFF, GL_RGB, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV},
    {0xC0000000u, 0x3FF00000, 0x000FFC00, 0x000003FF, GL_RGBA, GL_BGRA, GL_UNSIGNED_INT_2_10_10_10_REV},
    {0, 0xFF, 0, 0, GL_LUMINANCE8, GL_LUMINANCE, GL_UNSIGNED_BYTE},
    {0xFF00, 0xFF, 0, 0, GL_LUMINANCE8_ALPHA8, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE},
}};

uint64_t RoundUp4(uint64_t n) { return (n + 3) & ~uint64_t(3); }

struct Level {
    GLsizei w, h;
    uint64_t offset, bytes;
};

// The picture: red with a yellow diagonal band of letter-like marks.
std::vector<uint32_t> BuiltinPixels()
{
    constexpr int n = 128;
    std::vector<uint32_t> px(n * n, 0xFFFF0000u);  // A8R8G8B8 red
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int d = x - y;
            if (d >= -6 && d <= 6 && ((x / 8 + y / 8) % 2 == 0 || d == 0)) px[size_t(y * n + x)] = 0xFFFFFF00u;
        }
    return px;
}

}  // namespace

void SetTextureFolder(const std::string& folder) { g_folder = folder; }
const std::string& TextureFolder() { return g_folder; }

void CreateBuiltinTexture()
{
    if (g_builtin != 0) return;
    const std::vector<uint32_t> px = BuiltinPixels();
    glGenTextures(1, &g_builtin);
    glBindTexture(GL_TEXTURE_2D, g_builtin);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 128, 128, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, px.data());
}

void ForgetBuiltinTexture()
{
    // Deleted here rather than through the lists that share it, so a build
    // that used it for no entry does not leak it.
    if (g_builtin != 0) glDeleteTextures(1, &g_builtin);
    g_builtin = 0;
}

unsigned BuiltinTextureName() { return g_builtin; }

int UploadDds(const unsigned char* image, size_t size)
{
    if (image == nullptr || size < kDataStart || std::memcmp(image, "DDS ", 4) != 0) return -1;
    const unsigned char* h = image + 4;  // the 124-byte header
    const uint32_t flags = Le32(h + 4);
    const uint32_t height = Le32(h + 8), width = Le32(h + 12);
    const uint32_t mipCount = Le32(h + 24);
    const unsigned char* pf = h + 72;
    const uint32_t pfFlags = Le32(pf + 4);
    const uint32_t bits = Le32(pf + 12);
    const uint32_t rMask = Le32(pf + 16), gMask = Le32(pf + 20), bMask = Le32(pf + 24), aMask = Le32(pf + 28);
    if (width == 0 || height == 0 || width > 65536 || height > 65536) return -1;

    uint32_t levels = (flags & kHasMipCount) ? mipCount : 1;
    if (levels == 0) levels = 1;
    if (levels > 32) return -1;

    const bool compressed = pfFlags == kHasFourCC;
    GLenum cformat = 0;
    uint64_t block = 0, bpp = 0;
    const MaskRow* row = nullptr;
    if (compressed) {
        if (std::memcmp(pf + 8, "DXT1", 4) == 0) {
            cformat = GL_COMPRESSED_RGBA_S3TC_DXT1_EXT;
            block = 8;
        } else if (std::memcmp(pf + 8, "DXT3", 4) == 0) {
            cformat = GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
            block = 16;
        } else if (std::memcmp(pf + 8, "DXT5", 4) == 0) {
            cformat = GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
            block = 16;
        } else {
            return -1;
        }
    } else {
        if (bits == 8) bpp = 1;
        else if (bits == 16) bpp = 2;
        else if (bits == 32) bpp = 4;
        else return -1;
        for (const MaskRow& r : kRows)
            if (r.a == aMask && r.r == rMask && r.g == gMask && r.b == bMask) row = &r;
        if (row == nullptr) return -1;
    }

    // Every level is measured against the file before anything is uploaded.
    std::vector<Level> plan;
    uint64_t at = kDataStart;
    for (uint32_t i = 0; i < levels; ++i) {
        const uint32_t w = std::max<uint32_t>(1, width >> i), hh = std::max<uint32_t>(1, height >> i);
        uint64_t bytes;
        if (compressed) {
            if (w < 4 || hh < 4) break;
            bytes = uint64_t(std::max<uint32_t>(1, w / 4)) * std::max<uint32_t>(1, hh / 4) * block;
        } else {
            bytes = bpp * w * hh;
        }
        if (at > size || bytes > size - at) return -1;
        plan.push_back({GLsizei(w), GLsizei(hh), at, bytes});
        at += RoundUp4(bytes);
    }
    if (plan.empty()) return -1;

    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (size_t i = 0; i < plan.size(); ++i) {
        const Level& l = plan[i];
        if (compressed)
            glCompressedTexImage2D(GL_TEXTURE_2D, GLint(i), cformat, l.w, l.h, 0, GLsizei(l.bytes), image + l.offset);
        else
            glTexImage2D(GL_TEXTURE_2D, GLint(i), row->internal, l.w, l.h, 0, row->format, row->type, image + l.offset);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(plan.size() - 1));
    return 1;
}

int LoadTexture(KXS_TEXINFO* record, const KXS_TEXFILE* entry)
{
    const uint32_t flags = uint32_t(entry->rsv0);
    if (flags & kTexNoFile) {
        record->name = 0;
        record->user0 = uint32_t(entry->rsv1);
        record->user1 = uint32_t(entry->rsv2);
        record->reserved = 0;
        return 1;
    }
    if (entry->filename == nullptr) return -1;
    std::FILE* f = kxplat::OpenRegularFileStream(g_folder + entry->filename);
    if (f == nullptr) return -1;
    std::vector<unsigned char> image;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        const long n = std::ftell(f);
        if (n > 0 && std::fseek(f, 0, SEEK_SET) == 0) {
            image.resize(size_t(n));
            if (std::fread(image.data(), 1, image.size(), f) != image.size()) image.clear();
        }
    }
    std::fclose(f);
    if (image.empty()) return -1;

    glGenTextures(1, &record->name);
    glBindTexture(GL_TEXTURE_2D, record->name);
    if (UploadDds(image.data(), image.size()) < 0) return -1;

    int t = entry->min_filter, m = entry->mag_filter;
    if (flags & kTexNoFilter) t = m = 0;
    GLint min = GL_NEAREST;
    switch (t) {
    case 2: min = GL_NEAREST_MIPMAP_NEAREST; break;
    case 3: min = GL_NEAREST_MIPMAP_LINEAR; break;
    case 4: case 7: case 10: case 13: min = GL_LINEAR_MIPMAP_NEAREST; break;
    case 5: case 8: case 11: case 14: min = GL_LINEAR_MIPMAP_LINEAR; break;
    case 1: case 6: case 9: case 12: min = GL_LINEAR; break;
    default: break;
    }
    const float aniso = (t >= 6 && t <= 8) ? 2.0f : (t >= 9 && t <= 11) ? 4.0f : (t >= 12 && t <= 14) ? 8.0f : 1.0f;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, aniso);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, m == 1 ? GL_LINEAR : GL_NEAREST);
    record->user1 = (flags & kTexUser2) ? uint32_t(entry->rsv2) : 0;
    record->user0 = (flags & kTexUser1) ? uint32_t(entry->rsv1) : 0;
    record->reserved = 0;
    return 1;
}

int LoadTextures(KXS_TEXINFO_LIST* list, const KXS_TEXFILELIST* files)
{
    const int n = std::min(list->count, files->n_texfile);
    for (int i = 0; i < n; ++i) {
        KXS_TEXINFO* r = &list->entries[i];
        if (LoadTexture(r, &files->texfile[i]) < 0) {
            // A name made for a file that then failed goes, so it does not leak.
            if (r->name != 0) glDeleteTextures(1, &r->name);
            r->name = g_builtin;
            r->user0 = r->user1 = 0;
        }
    }
    return 1;
}

int DeleteTextures(KXS_TEXINFO_LIST* list)
{
    for (int i = 0; i < list->count; ++i) {
        KXS_TEXINFO& r = list->entries[i];
        if (r.name != 0 && r.name != g_builtin) glDeleteTextures(1, &r.name);
        r.name = 0;
    }
    return 1;
}

}  // namespace kxview
