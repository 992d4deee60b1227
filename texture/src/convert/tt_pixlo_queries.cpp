// Pixlo's header queries and type rules: what a target texture container or
// palette file holds without reading its texels, and which texture type and
// pixel format choices of the option lists go together.
#include <cstring>
#include <string>

#include "pixlo.h"
#include "ttlib.h"

namespace {

constexpr int kGcContainerKind = 8;
constexpr int kGcPaletteKind = 12;

const char* OrEmpty(const char* text) { return text ? text : ""; }

void CopyName(char (&field)[PIXLO_NAME_SIZE], const char* path) {
    const char* name = TTGetFileName(path);
    std::strncpy(field, name, PIXLO_NAME_SIZE - 1);
    field[PIXLO_NAME_SIZE - 1] = '\0';
}

std::string FolderOf(const char* path) { return std::string(path, size_t(TTGetFileName(path) - path)); }

bool Within(int value, int low, int high) { return value >= low && value <= high; }

}  // namespace

extern "C" {

void PixloSetAllCallbacks(PixloCallback callback) { TTSetFurtherCallbacks(callback); }

int PixloGetContainerInfo(PixloImageInfo* info, const char** pixelFormatName, const char** textureTypeName,
                          const char* path) {
    if (info) std::memset(info, 0, sizeof *info);
    if (pixelFormatName) *pixelFormatName = "";
    if (textureTypeName) *textureTypeName = "";
    if (!info || !path) return PIXLO_ERR_OPEN;
    TTImageInfo image{};
    const std::string folder = FolderOf(path);
    if (!TTGetContainerInfo(path, &image, folder.c_str())) return PIXLO_ERR_OPEN;
    const uint32_t type = static_cast<uint32_t>(image.typeCode);
    info->width = image.width, info->height = image.height;
    info->bits = image.bitsPerTexel;
    info->typeCode = type;
    info->alphaKind = image.alphaKind;
    info->globalIndex = image.globalIndex;
    info->paletteBank = image.paletteBank;
    info->paletteEntries = image.paletteEntries;
    info->pixelFormat = image.pixelFormat;
    info->mipmapped = image.mipmapped;
    info->levelCount = image.mipmapped ? image.levelCount : 1;
    info->fileKind = TTGetFileKind(path);
    CopyName(info->fileName, path);
    const bool gameCube = info->fileKind == kGcContainerKind;
    if (pixelFormatName)
        *pixelFormatName = OrEmpty(gameCube ? TTGetGcFormatName(type) : TTGetPixelFormatName(TT_TARGET_PVR, image.pixelFormat));
    // The common type names cover the Xbox and PSP categories as well.
    if (textureTypeName) *textureTypeName = OrEmpty(gameCube ? TTGetGcTypeName(type) : TTGetTypeName(type));
    return 0;
}

int PixloGetPaletteInfo(PixloPaletteInfo* info, const char** pixelFormatName, const char* path) {
    if (info) std::memset(info, 0, sizeof *info);
    if (pixelFormatName) *pixelFormatName = "";
    if (!info || !path) return PIXLO_ERR_OPEN;
    TTImageInfo image{};
    const std::string folder = FolderOf(path);
    if (!TTGetPaletteFileInfo(path, &image, folder.c_str())) return PIXLO_ERR_OPEN;
    info->pixelFormat = image.pixelFormat;
    info->bank = image.paletteBank;
    info->entries = image.paletteEntries;
    info->bitsPerIndex = image.bitsPerTexel;
    info->fileKind = image.fileKind;
    CopyName(info->fileName, path);
    if (pixelFormatName) {
        static const char* const kGcPalette[3] = {"IA8", "RGB565", "RGB5A3"};
        if (image.fileKind == kGcPaletteKind)
            *pixelFormatName = Within(image.pixelFormat, 0, 2) ? kGcPalette[image.pixelFormat] : "";
        else
            *pixelFormatName = OrEmpty(TTGetPixelFormatName(TT_TARGET_PVR, image.pixelFormat));
    }
    return 0;
}

int PixloGetPaletteKind(uint32_t textureType, int gameCube) {
    if (gameCube == 1) return TTIsGcPaletteType(textureType) ? 1 : 0;
    if (!TTIsPaletteType(textureType)) return 0;
    return TTIsBindType(textureType) ? 2 : 1;
}

int PixloIsTextureComboAllowed(int type, int format, int query, int targetKind) {
    switch (targetKind) {
        case 0: return Within(type, 1, 6) && format == 3 ? 0 : 1;
        case 1: return Within(type, 1, 6) && Within(format, 3, 7) ? 0 : 1;
        case 2:
            if (Within(format, 22, 27)) return 0;
            if (type == 1 && (format == 20 || format == 21)) return 0;
            if ((type == 1 || type == 2) && query == 1) return 0;
            if (type == 3 && !(Within(format, 0, 5) || format == 12)) return 0;
            if (Within(type, 4, 7) && !(format == 0 || Within(format, 6, 11))) return 0;
            return 1;
        case 3:
            if (type == 2 && query == 1) return 0;
            if ((type == 6 || type == 7) && (format == 4 || format == 5)) return 0;
            if (format == 6 && type != 6 && type != 7) return 0;
            return 1;
        case 4: return type < 0 || type > 6 ? 0 : 1;
        default: return 1;
    }
}

}  // extern "C"
