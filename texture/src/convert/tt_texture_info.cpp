// Texture information (mode 8): the index and texture chunk headers of a
// container described line by line on the log channel.
#include <cstdio>
#include <string>

#include "core/tt_internal.h"
#include "ttlib.h"

namespace {

const char* Pick(const char* const* names, int count, unsigned index) {
    return index < static_cast<unsigned>(count) ? names[index] : nullptr;
}

std::string Unknown(unsigned value) {
    char text[40];
    std::snprintf(text, sizeof text, "UNKNOWN(%08Xh)", value);
    return text;
}

std::string ConsoleFormat(unsigned category) {
    static const char* const kPvr[0x13] = {
        nullptr, "QUORLANE TWIDDLED", "QUORLANE TWIDDLED MIPMAP", "QUORLANE VQ", "QUORLANE VQ MIPMAP",
        "QUORLANE PALETTIZE4", "QUORLANE PALETTIZE4 MIPMAP", "QUORLANE PALETTIZE8", "QUORLANE PALETTIZE8 MIPMAP",
        "QUORLANE RECTANGLE", "QUORLANE RECTANGLE MIPMAP", "QUORLANE STRIDE", "QUORLANE STRIDE MIPMAP",
        "QUORLANE TWIDDLED-RECTANGLE", "QUORLANE DOREB-BMP", nullptr, "QUORLANE SMALL-VQ",
        "QUORLANE SMALL-VQ MIPMAP", "QUORLANE TWIDDLED MIPMAP DMA"};
    static const char* const kPs2[14] = {
        "GS FORMAT", "GS FORMAT MIPMAP", "COLOR LOOKUP TABLE4", "COLOR LOOKUP TABLE4 MIPMAP", "COLOR LOOKUP TABLE8",
        "COLOR LOOKUP TABLE8 MIPMAP", "4BIT BIND. 16BPP COLOR TABLE", "4BIT BIND MIPMAP. 16BPP COLOR TABLE",
        "4BIT BIND. 32BPP COLOR TABLE", "4BIT BIND MIPMAP. 32BPP COLOR TABLE", "8BIT BIND. 16BPP COLOR TABLE",
        "8BIT BIND MIPMAP. 16BPP COLOR TABLE", "8BIT BIND. 32BPP COLOR TABLE", "8BIT BIND MIPMAP. 32BPP COLOR TABLE"};
    static const char* const kXbox[13] = {
        "Xbox SWIZZLE", "Xbox SWIZZLE MIPMAP", "Xbox LINEAR", "Xbox DXT1 COMPRESS", "Xbox DXT1 COMPRESS MIPMAP",
        "Xbox DXT2 COMPRESS", "Xbox DXT2 COMPRESS MIPMAP", "Xbox DXT3 COMPRESS", "Xbox DXT3 COMPRESS MIPMAP",
        "Xbox DXT4 COMPRESS", "Xbox DXT4 COMPRESS MIPMAP", "Xbox DXT5 COMPRESS", "Xbox DXT5 COMPRESS MIPMAP"};
    static const char* const kPsp[14] = {
        "PSP Format", "PSP Format MIPMAP", "PSP COLOR LOOKUP TABLE4", "PSP COLOR LOOKUP TABLE4 MIPMP",
        "PSP COLOR LOOKUP TABLE8", "PSP COLOR LOOKUP TABLE8 MIPMP", "PSP 4BIT BIND. 16BPP COLOR TABLE",
        "PSP 4BIT BIND MIPMAP. 16BPP COLOR TABLE", "PSP 4BIT BIND. 32BPP COLOR TABLE",
        "PSP 4BIT BIND MIPMAP. 32BPP COLOR TABLE", "PSP 8BIT BIND. 16BPP COLOR TABLE",
        "PSP 8BIT BIND MIPMAP. 16BPP COLOR TABLE", "PSP 8BIT BIND. 32BPP COLOR TABLE",
        "PSP 8BIT BIND MIPMAP. 32BPP COLOR TABLE"};
    const char* name = nullptr;
    if (category < 0x13)
        name = kPvr[category];
    else if ((category >= 0x60 && category <= 0x6D) || (category >= 0x90 && category <= 0x9D))
        return std::string(category >= 0x90 ? "PLAYSTATION2 KX " : "PLAYSTATION2 ") + kPs2[category & 0x0F];
    else if (category >= 0x70 && category <= 0x7C)
        name = kXbox[category - 0x70];
    else if (category >= 0x80 && category <= 0x8D)
        name = kPsp[category - 0x80];
    return name ? name : Unknown(category << 8);  // printed as the type's high byte in place
}

std::string GcFormat(unsigned category, unsigned low) {
    bool four = low == 8, eight = low == 9;
    switch (category) {
        case 0x00: return "GAMECUBE TILE FORMAT";
        case 0x01: return "GAMECUBE TILE FORMAT MIPMAP";
        case 0x02: case 0x03:
            if (!four && !eight) break;
            return std::string("GAMECUBE TEXTURE LOOKUP TABLE") + (four ? "4" : "8") + (category == 3 ? " MIPMAP" : "");
        case 0x08: case 0x18: case 0x28: case 0x09: case 0x19: case 0x29:
            if (!four && !eight) break;
            return std::string("GAMECUBE ") + (four ? "4BIT BIND" : "8BIT BIND") + (category & 1 ? " MIPMAP" : "") +
                   ". 16BPP COLOR TABLE";
        default: break;
    }
    return Unknown(category << 8);
}

std::string PixelFormat(bool gc, unsigned category, unsigned low) {
    if (gc) {
        static const char* const kDirect[15] = {"I4", "I8", "IA4", "IA8", "RGB565", "RGB5A3", "RGBA8", nullptr,
                                                nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "COMPRESS(8A1)"};
        if (category == 0x02 || category == 0x03) return Unknown(low) + ". PIXEL FORMAT IN GVP FILE";
        if ((category & 0x0E) == 0x08) {
            static const char* const kBind[3] = {"IA8", "RGB565", "RGB5A3"};
            if (const char* n = Pick(kBind, 3, category >> 4)) return n;
            return Unknown(low);
        }
        const char* n = category <= 1 ? Pick(kDirect, 15, low) : nullptr;
        return n ? n : Unknown(low);
    }
    if (category >= 0x70 && category <= 0x7C) {
        static const char* const kXbox[27] = {
            "L8", "AL8", "ARGB1555", "XRGB1555", "ARGB4444", "RGB565", "ARGB8888", "XRGB8888", "XLVU8888",
            nullptr, "A8", "AL88", "RGB655", "LVU655", "VU88", "GB88", "RB88", "L16", "V16U16", "RGBA5551",
            "RGBA4444", "ABGR8888", "QWVU8888", "BGRA8888", "RGBA8888", "YUY2", "UYVY"};
        const char* n = Pick(kXbox, 27, low);
        return n ? n : Unknown(low);
    }
    if (category >= 0x80 && category <= 0x8D) {
        static const char* const kPsp[29] = {
            "RGBA5551", "RGB565", "RGBA4444", "RGBA8888", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
            "PSP-DXT1", "PSP-DXT3", "PSP-DXT5", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "PSP-DXT1EXT", "PSP-DXT3EXT", "PSP-DXT5EXT"};
        const char* n = Pick(kPsp, 29, low);
        return n ? n : Unknown(low);
    }
    static const char* const kOther[11] = {"ARGB1555", "RGB565", "ARGB4444", "YUV422", "BUMP", "RGB555(PCX)",
                                           "ARGB8888", nullptr, "RGBA5551", "RGBA8888", "RGB888"};
    const char* n = Pick(kOther, 11, low);
    return n ? n : Unknown(low);
}

// CLUT and Quorlane palettized types keep their palette outside the texture.
bool PaletteOutside(bool gc, unsigned category) {
    if (gc) return category == 0x02 || category == 0x03;
    return (category >= 0x05 && category <= 0x08) || (category >= 0x62 && category <= 0x65) ||
           (category >= 0x92 && category <= 0x95) || (category >= 0x82 && category <= 0x85);
}

}  // namespace

extern "C" {

int TTPrintTextureInfo(void) {
    const char* path = TTGetWorkingSettings()->inputPath;
    TTPrintLog("\nFILENAME      : %s\n", path);
    FILE* file = TTFileOpen(path, "rb");
    if (!file) {
        int code = TTErrorCode(TTGetLastError());
        return code ? code : TT_ERR_OPEN;
    }
    int32_t fileSize = TTFileGetSize(file);
    TTPushReportMode(0);  // missing chunks are answers here, not errors
    TTIndexHeader index{};
    bool hasIndex = TTReadGbixHeader(&index, file, 0, 1) != 0;
    bool gc = false;
    if (!hasIndex) {
        TTFileSeek(file, 0, 0);
        gc = hasIndex = TTReadGcixHeader(&index, file, 0, 1) != 0;
    }
    TTFileSeek(file, 0, 0);
    TTTextureHeader header{};
    int kind = 0;
    uint32_t length = gc ? TTReadGvrtHeader(&header, file, 0, 1) : TTReadTextureHeader(&header, file, &kind, 0, 1);
    if (kind == 8) gc = true;
    TTPopReportMode();
    TTFileClose(file);

    if (hasIndex)
        TTPrintLog("GLOBAL INDEX  : %d (%08Xh)\n", static_cast<int32_t>(index.globalIndex), index.globalIndex);
    else
        TTPrintLog("GLOBAL INDEX  : not exist\n");
    if (!length) return TT_ERR_NO_CHUNK;
    unsigned category = (header.type >> 8) & 0xFF, low = header.type & 0xFF;
    if (PaletteOutside(gc, category)) {
        if (hasIndex)
            TTPrintLog("PALETTE BANKID: %d (%08Xh)\n", static_cast<int32_t>(index.bankId), index.bankId);
        else
            TTPrintLog("PALETTE BANKID: undefined\n");
    }
    TTPrintLog("TEXTURE FORMAT: %s\n", (gc ? GcFormat(category, low) : ConsoleFormat(category)).c_str());
    TTPrintLog("PIXEL FORMAT  : %s\n", PixelFormat(gc, category, low).c_str());
    TTPrintLog("WIDTH         : %d pixel\n", header.width);
    TTPrintLog("HEIGHT        : %d pixel\n", header.height);
    int32_t data = static_cast<int32_t>(length) - 8;
    TTPrintLog("DATA SIZE     : %d (%08Xh) bytes (except header)\n", data, static_cast<uint32_t>(data));
    TTPrintLog("FILE SIZE     : %d (%08Xh) bytes\n", fileSize, static_cast<uint32_t>(fileSize));
    return TT_OK;
}

}  // extern "C"

namespace {

// Missing chunks and files answer 0 here; the caller decides what to say.
uint32_t ReadHeaderAt(TTTextureHeader* out, const char* path, bool gc) {
    if (!out || !path) return 0;
    TTPushReportMode(0);
    FILE* file = TTFileOpen(path, "rb");
    uint32_t length = 0;
    TTTextureHeader header{};
    if (file) {
        if (gc) {
            length = TTReadGvrtHeader(&header, file, 0, 1);
        } else {
            length = TTReadPvrtHeader(&header, file, 0, 1);
            if (!length) {
                TTFileSeek(file, 0, 0);
                uint8_t p[8];
                length = TTFindChunk(p, file, TT_ID_UVRT, 8, 0, 1);
                if (length) {
                    header.type = ttGet32(p);
                    header.width = ttGet16(p + 4);
                    header.height = ttGet16(p + 6);
                }
            }
        }
        TTFileClose(file);
    }
    TTPopReportMode();
    // A chunk too short for its own type/size header holds no texture.
    if (length < 8) return 0;
    *out = header;
    return length - 8;
}

}  // namespace

extern "C" {

uint32_t TTReadTextureHeaderFile(TTTextureHeader* out, const char* path) { return ReadHeaderAt(out, path, false); }
uint32_t TTReadGvrtHeaderFile(TTTextureHeader* out, const char* path) { return ReadHeaderAt(out, path, true); }

}  // extern "C"
