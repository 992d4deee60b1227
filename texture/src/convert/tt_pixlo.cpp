// Pixlo, the image I/O front end: describes images and target files,
// converts a source into the target's texture file and reuses target files
// that already exist.
#include "pixlo.h"

#include <strings.h>
#include <sys/stat.h>
#include <utime.h>

#include <cstring>
#include <string>

#include "core/tt_internal.h"
#include "kxr.h"
#include "kxr_records.h"
#include "load/tt_load_api.h"
#include "ttlib.h"

namespace {

void SetName(PixloImageInfo* info, const char* path) {
    const char* name = TTGetFileName(path ? path : "");
    size_t n = std::strlen(name);
    if (n >= sizeof info->fileName) n = sizeof info->fileName - 1;
    std::memcpy(info->fileName, name, n);
    info->fileName[n] = '\0';
}

bool IsImageKind(int kind) {
    switch (kind) {
        case 1: case 2: case 3: case 4: case 13: case 14: case 15: case 16: case 17: case 19: case 20: case 21:
            return true;
        default: return false;
    }
}

// The path as found on disk (letter case retried), or "" when it is missing.
std::string Existing(const std::string& path) {
    if (path.empty()) return "";
    TTPushReportMode(0);
    FILE* f = TTFileOpen(path.c_str(), "rb");
    TTPopReportMode();
    if (!f) return "";
    TTFileClose(f);
    std::string native = ttNativePath(path.c_str());
    struct stat st;
    if (stat(native.c_str(), &st) == 0) return path;
    std::string found = ttFindCaseInsensitive(native);
    return found.empty() ? path : found;
}

std::string Suffix(const std::string& path) {
    size_t base = static_cast<size_t>(TTGetFileName(path.c_str()) - path.c_str());
    size_t dot = path.rfind('.');
    return dot != std::string::npos && dot >= base ? path.substr(dot) : std::string();
}

std::string WithSuffix(const std::string& path, const char* suffix) {
    std::string s = Suffix(path);
    return path.substr(0, path.size() - s.size()) + suffix;
}

std::string DirOf(const std::string& path) {
    return path.substr(0, static_cast<size_t>(TTGetFileName(path.c_str()) - path.c_str()));
}

}  // namespace

extern "C" {

void PixloSetWarningCallback(PixloCallback callback) { TTSetWarningCallback(callback); }
void PixloSetErrorCallback(PixloCallback callback) { TTSetErrorCallback(callback); }
void PixloSetMessageCallback(PixloCallback callback) { TTSetMessageCallback(callback); }

int PixloLoadImage(PixloImageInfo* info, const char* path) {
    if (!info) return PIXLO_ERR_NO_PATH;
    std::memset(info, 0, sizeof *info);
    if (!path) return PIXLO_ERR_NO_PATH;
    int kind = TTGetFileKind(path);
    int result;
    if (IsImageKind(kind)) {
        PVR_Input* input = nullptr;
        result = TTCreateInput(&input, 0);
        if (result == TT_OK) {
            input->MipmapCnt = 1, input->bits = 32;
            // The mask file of PIX sources is not used here.
            char mask[TT_PATH_FIELD];
            std::memcpy(mask, TTGetWorkingSettings()->maskPath, sizeof mask);
            TTGetWorkingSettings()->maskPath[0] = '\0';
            result = TTLoadTexelsOfKind(input, kind, path);
            std::memcpy(TTGetWorkingSettings()->maskPath, mask, sizeof mask);
            const TTTexelLevel& top = input->levels[0];
            info->width = top.width, info->height = top.height;
            if (result == TT_OK) {
                TTImageInfo image{};
                std::string folder = DirOf(path);
                result = TTGetImageInfo(path, &image, folder.c_str());
                info->bits = image.bitsPerTexel;
                info->mipmapped = image.mipmapped;
                info->typeCode = static_cast<uint32_t>(image.typeCode);
                info->pixelFormat = image.pixelFormat;
                TTPushReportMode(0);
                info->alphaKind = top.texels ? TTAnalyzeAlpha(top.texels, top.width * top.height, 6) : 0;
                TTPopReportMode();
                info->levelCount = image.mipmapped ? image.levelCount : 1;
            }
            TTDeleteInput(&input);
        }
    } else if (TTIsContainerKind(kind)) {
        TTImageInfo image{};
        std::string folder = DirOf(path);
        // The container's palette file is read with its texels.
        result = TTGetContainerInfo(path, &image, folder.c_str()) ? 0 : PIXLO_ERR_OPEN;
        if (result == 0) {
            info->width = image.width, info->height = image.height;
            info->typeCode = static_cast<uint32_t>(image.typeCode);
            info->globalIndex = image.globalIndex;
            info->paletteBank = image.paletteBank;
            info->alphaKind = image.alphaKind;
            info->pixelFormat = image.pixelFormat;
            info->mipmapped = image.mipmapped;
            info->levelCount = image.mipmapped ? image.levelCount : 1;
            if (TTIsPaletteType(static_cast<uint32_t>(image.typeCode)) && !TTIsBindType(static_cast<uint32_t>(image.typeCode))) {
                const char* suffix = kind == 7 ? ".svp" : kind == 8 ? ".gvp" : kind == 22 ? ".uvp" : ".pvp";
                TTImageInfo palette{};
                std::string beside = WithSuffix(path, suffix);
                if (!TTGetPaletteFileInfo(beside.c_str(), &palette, folder.c_str())) {
                    result = PIXLO_ERR_OPEN;
                } else {
                    info->paletteBank = palette.paletteBank;
                    info->paletteEntries = palette.paletteEntries;
                }
            }
        }
    } else {
        result = PIXLO_ERR_KIND;
    }
    info->fileKind = kind;
    SetName(info, path);
    return result;
}

int PixloReadTexOptions(PixloTexSettings* settings, const char* imagePath, int target, int tryVrr, int tryKxr) {
    if (!imagePath || !settings) return PIXLO_ERR_NO_PATH;
    std::string path = imagePath, file;
    std::string own = Suffix(path);
    if (strcasecmp(own.c_str(), ".vrr") == 0 || strcasecmp(own.c_str(), ".kxr") == 0) {
        file = Existing(path);
        if (file.empty()) return PIXLO_ERR_OPEN;
    } else {
        if (tryVrr) file = Existing(WithSuffix(path, ".vrr"));
        if (file.empty() && tryKxr) file = Existing(WithSuffix(path, ".kxr"));
        if (file.empty()) return PIXLO_ERR_OPEN;
    }
    KXRChunkTypeGetter getter;
    switch (target) {
        case 0: getter = kxrGetPS2TexConvertOptionsType; break;
        case 1: getter = kxrGetGCTexConvertOptionsType; break;
        case 2: getter = kxrGetXboxTexConvertOptionsType; break;
        case 3: getter = kxrGetQLTexConvertOptionsType; break;
        case 4: getter = kxrGetPSPTexConvertOptionsType; break;
        default: return PIXLO_ERR_KIND;
    }
    KXRTexConvertOptions options{};
    if (kxrReadFile(ttNativePath(file.c_str()).c_str(), &options, nullptr, getter) != KXR_FILE_DONE)
        return PIXLO_ERR_OPTIONS;
    if (!options.autoGlobalIndex) settings->globalIndex = options.globalIndex;
    if (!options.autoPaletteBank) settings->paletteBank = options.paletteBank;
    settings->textureType = options.textureType;
    settings->pixelFormat = options.pixelFormat;
    settings->mipmapOn = options.mipmapOn;
    settings->maxMipLevel = options.maxMipLevel;
    settings->dither = options.dither;
    settings->alphaDither = options.alphaDither;
    settings->target = target;
    if (options.lockOn) return PIXLO_ERR_LOCKED;
    if (!options.overWrite) return PIXLO_ERR_KEEP;
    return 0;
}

}  // extern "C"

namespace {

// The conversion of PixloConvertTexture into a given output path.
int ConvertTo(PixloImageInfo* info, const char* sourcePath, const char* output, const PixloTexSettings* settings,
              int tryVrr, int tryKxr) {
    PixloTexSettings s = *settings;
    if (tryVrr || tryKxr) {
        int r = PixloReadTexOptions(&s, sourcePath, s.target, tryVrr, tryKxr);
        if (r == PIXLO_ERR_LOCKED) {
            SetName(info, output);
            return r;
        }
        if (r == PIXLO_ERR_KEEP && !Existing(output).empty()) {
            SetName(info, output);
            return r;
        }
    }
    PVR_Input* input = nullptr;
    int result = TTLoadInput(&input, sourcePath);
    if (result != TT_OK) {
        SetName(info, output);
        return result;
    }
    const TTTexelLevel& top = input->levels[0];
    if (!TTCheckTextureSize(top.width, top.height)) {
        info->width = top.width, info->height = top.height;
        TTPushReportMode(0);
        info->alphaKind = TTAnalyzeAlpha(top.texels, top.width * top.height, 6);
        TTPopReportMode();
        info->fileKind = TTGetFileKind(output);
        info->typeCode = 0xFFFF;
        info->globalIndex = -1;
        SetName(info, output);
        TTDeleteInput(&input);
        return PIXLO_ERR_NOT_MADE;
    }
    int type = s.target == 1 && (s.pixelFormat == 3 || s.pixelFormat == 4) ? 0 : s.textureType;
    TTConvertCode code = TTMakeConvertCode(type, s.pixelFormat, s.mipmapOn, s.target, 0, s.maxMipLevel);
    TTImageInfo image{};
    result = TTConvertByCode(&image, output, nullptr, input, 0, s.globalIndex, s.paletteBank, code);
    TTDeleteInput(&input);
    info->width = image.width, info->height = image.height;
    info->typeCode = static_cast<uint32_t>(image.typeCode);
    info->alphaKind = image.alphaKind;
    info->paletteBank = image.paletteBank, info->paletteEntries = image.paletteEntries;
    info->globalIndex = image.globalIndex;
    info->mipmapped = image.mipmapped;
    info->fileKind = image.fileKind;
    info->pixelFormat = image.pixelFormat;
    info->levelCount = 1;
    SetName(info, output);
    return result;
}

}  // namespace

extern "C" {

int PixloConvertTexture(PixloImageInfo* info, const char* sourcePath, const char* outputFolder,
                        const PixloTexSettings* settings, int tryVrr, int tryKxr) {
    if (!info || !sourcePath || !settings) return PIXLO_ERR_NO_PATH;
    std::memset(info, 0, sizeof *info);
    char output[TT_JOIN_PATH_MAX];
    if (int r = TTMakeOutputPath(sourcePath, outputFolder, output, settings->target)) {
        TTError("Error : output path too long \"%s\"\n", sourcePath);
        return r;
    }
    return ConvertTo(info, sourcePath, output, settings, tryVrr, tryKxr);
}

int PixloCopyFileWithTime(const char* sourcePath, const char* targetPath, int keep) {
    if (!sourcePath || !targetPath) return 0;
    int copied = TTCopyFile(sourcePath, targetPath, keep);
    if (copied != 1) return copied;
    struct stat st;
    if (stat(ttNativePath(sourcePath).c_str(), &st) != 0) return 0;
    struct utimbuf times = {st.st_atime, st.st_mtime};
    return utime(ttNativePath(targetPath).c_str(), &times) == 0 ? 1 : 0;
}

int PixloPrepareTextureAs(PixloImageInfo* info, int reconvert, const char* imagePath, const char* outputFolder,
                          const char* outputBaseName, const PixloTexSettings* settings) {
    if (!info || !settings) return PIXLO_ERR_NO_PATH;
    std::memset(info, 0, sizeof *info);
    const char* name = imagePath ? TTGetFileName(imagePath) : "";
    if (!*name) return PIXLO_ERR_NO_NAME;
    std::string image = imagePath, outName = outputBaseName && *outputBaseName ? outputBaseName : name;
    std::string outTexture, folder;
    if (outputFolder) {
        folder = outputFolder;
        outTexture = folder;
        if (!outTexture.empty() && outTexture.back() != '/' && outTexture.back() != '\\') outTexture += '/';
        outTexture += outName;
    } else {
        outTexture = outName;
        folder = DirOf(image);
    }
    static const struct {
        int target;
        const char *texture, *palette;
    } kSuffixes[] = {{0, ".svr", ".svp"}, {1, ".gvr", ".gvp"}, {2, ".xvr", ".xvp"}, {4, ".uvr", ".uvp"},
                     {6, ".dds", ".dds"}};
    std::string outPalette = outTexture, sourcePalette = image;
    for (const auto& k : kSuffixes)
        if (k.target == settings->target) {
            outTexture = WithSuffix(outTexture, k.texture);
            outPalette = WithSuffix(outPalette, k.palette);
            sourcePalette = WithSuffix(sourcePalette, k.palette);
        }
    if (outTexture.size() >= TT_JOIN_PATH_MAX) {
        TTError("Error: output path too long %s", outTexture.c_str());
        SetName(info, outTexture.c_str());
        return PIXLO_ERR_NO_NAME;
    }
    if (!Existing(outTexture).empty()) {
        int r = PixloLoadImage(info, outTexture.c_str());
        if (!reconvert) return r;
    }
    std::string found = Existing(image);
    if (!found.empty()) {
        if (strcasecmp(Suffix(found).c_str(), Suffix(outTexture).c_str()) != 0) {
            if (outputBaseName && *outputBaseName) {
                std::string target = folder;
                if (!target.empty() && target.back() != '/' && target.back() != '\\') target += '/';
                target += TTGetFileName(outTexture.c_str());
                std::memset(info, 0, sizeof *info);
                return ConvertTo(info, image.c_str(), target.c_str(), settings, 1, 0);
            }
            // The name asked for names the output; the file opens with its own case.
            return PixloConvertTexture(info, image.c_str(), folder.c_str(), settings, 1, 0);
        }
        // A source already in the output's format is copied, but only when its
        // header reads as that format: a misnamed file must not pass as a texture.
        int r = PixloLoadImage(info, found.c_str());
        if (r != 0) {
            TTError("Error : \"%s\" is not a readable %s file (%d); nothing was copied", found.c_str(),
                    Suffix(found).c_str(), r);
            SetName(info, outTexture.c_str());
            return r;
        }
        // A picture already in the output folder under its texture name is its
        // own output: copying it onto itself would only rewrite it.
        if (!ttSameFile(found.c_str(), outTexture.c_str())) PixloCopyFileWithTime(found.c_str(), outTexture.c_str(), 0);
        std::string palette = Existing(sourcePalette);
        if (!palette.empty() && palette != found && !ttSameFile(palette.c_str(), outPalette.c_str()))
            PixloCopyFileWithTime(palette.c_str(), outPalette.c_str(), 0);
        return r;
    }
    TTError("Error: Can't open file %s", imagePath);
    SetName(info, outTexture.c_str());
    return PIXLO_ERR_OPEN;
}

int PixloPrepareTexture(PixloImageInfo* info, int reconvert, const char* imagePath, const char* outputFolder,
                        const PixloTexSettings* settings) {
    return PixloPrepareTextureAs(info, reconvert, imagePath, outputFolder, nullptr, settings);
}

}  // extern "C"
