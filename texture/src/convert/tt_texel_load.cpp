// Source texels for the writers: loading into the working input, the colour
// key, alpha inversion and flip of the settings, alpha classification and
// the automatic pixel format.
#include <cstring>

#include "core/tt_internal.h"
#include "load/tt_load_api.h"
#include "ttlib.h"

namespace {

uint32_t gOutputType;

bool In(int value, std::initializer_list<int> set) {
    for (int v : set)
        if (v == value) return true;
    return false;
}

const char* const kPvrNames[] = {"ARGB1555", "RGB565", "ARGB4444", "YUV422", "BUMP", "RGB555",
                                 "ARGB8888", "",       "RGBA5551", "RGBA8888", "RGB888"};
const char* const kGcNames[] = {"I4", "I8", "IA4", "IA8", "RGB565", "RGB5A3", "RGBA8", "",
                                "C4", "C8", "C14X2", "",  "",       "",       "S3TC"};
const char* const kXboxNames[] = {"L8",       "AL8",      "ARGB1555", "XRGB1555", "ARGB4444", "RGB565",   "ARGB8888",
                                  "XRGB8888", "XLVU8888", "P8",       "A8",       "AL88",     "RGB655",   "LVU655",
                                  "VU88",     "GB88",     "RB88",     "L16",      "V16U16",   "RGBA5551", "RGBA4444",
                                  "ABGR8888", "QWVU8888", "BGRA8888", "RGBA8888", "YUY2",     "UYVY",     "DXT1",
                                  "DXT2",     "DXT3",     "DXT4",     "DXT5"};

template <int N>
const char* Pick(const char* const (&table)[N], int format) {
    return format >= 0 && format < N ? table[format] : "";
}

void SetOutputAlpha(TTConvertSettings* s) {
    int f = s->pixelFormat;
    int& out = s->outputHasAlpha;
    switch (s->target) {
        case TT_TARGET_PVR:
        case TT_TARGET_PS2:
            if (In(f, {0, 2, 8, 9})) out = 1;
            else if (In(f, {1, 3, 4, 10})) out = 0;
            break;
        case TT_TARGET_GC:
            if (In(f, {2, 3, 5, 6})) out = 1;
            else if (In(f, {0, 1, 4, 8, 9, 10, 14, 1024})) out = 0;
            break;
        case TT_TARGET_XBOX:
            if (In(f, {1, 2, 4, 6, 10, 11, 19, 20, 21, 23, 24, 0x7300, 0x7500, 0x7700, 0x7900, 0x7B00})) out = 1;
            else if (In(f, {0, 3, 5, 7, 8, 9, 22, 25, 26}) || (f >= 12 && f <= 18)) out = 0;
            break;
        case TT_TARGET_PSP:
            if (In(f, {0, 2, 3, 10, 11, 12, 26, 27, 28})) out = 1;
            else if (f == 1) out = 0;
            break;
        case TT_TARGET_DDS:
            if (In(f, {2, 6, 7, 9, 10, 21}) || (f >= 33 && f <= 37)) out = 1;
            else if (In(f, {1, 3, 4, 5, 8, 11, 20})) out = 0;
            break;
        default: break;
    }
}

void ChooseAutoFormat(TTConvertSettings* s, int alpha) {
    int mode = s->textureMode, f = s->pixelFormat;
    bool bilevel = alpha == 2, graded = alpha == 3;
    switch (s->target) {
        case TT_TARGET_PVR:
            f = bilevel ? (s->bilevelPixelFormat == 2 ? 2 : 0) : graded ? (s->gradedPixelFormat ? 2 : 0) : 1;
            break;
        case TT_TARGET_PS2: f = graded ? 9 : 8; break;
        case TT_TARGET_GC: f = bilevel || graded ? 5 : 4; break;
        case TT_TARGET_XBOX: {
            bool dxt = mode >= 31 && mode <= 34;
            f = bilevel ? (dxt ? 4 : 2) : graded ? (mode == 30 ? 2 : 4) : (dxt ? 4 : 5);
            break;
        }
        case TT_TARGET_PSP: f = bilevel ? 0 : graded ? 3 : 1; break;
        case TT_TARGET_DDS: f = bilevel ? 6 : graded ? 2 : 4; break;
        default: return;
    }
    s->pixelFormat = f;
    s->outputHasAlpha = bilevel || graded ? 1 : 0;
}

int LoadByKind(PVR_Input* input, int kind, const char* path) {
    switch (kind) {
        case 1: case 2: case 3: case 4: case 13: case 14: case 15: case 16: case 17: case 19: case 20: case 21:
            return TTLoadTexelsOfKind(input, kind, path);
        case 5: case 7: case 8: case 9: case 22:
            return TTLoadContainerTexels(input, kind, path);
        case 10: case 11: case 12: case 23:
            return TTLoadPaletteFileTexels(input, path);
        default:
            TTError("Error : You must set filename suffix\n");
            return TT_ERR_UNSUPPORTED;
    }
}

}  // namespace

const char* ttSourceKindName(int kind) {
    switch (kind) {
        case 1: return "BMP";
        case 2: return "PIC";
        case 3: return "TGA";
        case 4: return "PIX";
        case 13: return "IFF";
        case 14: return "RLA";
        case 15: return "PNG";
        case 16: return "TM2";
        case 17: return "JPEG";
        case 19: return "TIFF";
        case 20: return "GIF";
        case 21: return "DDS";
        case 10: case 11: case 12: case 23: return "palette file";
        default: return "texture container";
    }
}

namespace {

// Reverse alpha of a file source, one rule for every kind: a TGA by its own
// switch, a BMP by its own (which the loader applies to the translucent
// bitmap), any other kind by the general one. A switch meant for another
// kind, or a picture with nothing but opaque texels, is said and left alone.
void ReverseSourceAlpha(const TTConvertSettings* s, PVR_Input* input, int kind, const char* path) {
    const bool tga = kind == 3, bmp = kind == 1;
    if (!tga && (s->loaderSwitch != 0) != (s->reverseAlpha != 0))
        TTWarning("Warning : TGA reverse alpha is for TGA sources; \"%s\" is a %s: not applied\n", path, ttSourceKindName(kind));
    if (!bmp && (s->bmpAlphaSwitch != 0) != (s->reverseAlpha != 0))
        TTWarning("Warning : BMP reverse alpha is for BMP sources; \"%s\" is a %s: not applied\n", path, ttSourceKindName(kind));
    bool reverse = tga ? s->loaderSwitch != 0 : bmp ? s->bmpAlphaSwitch != 0 : s->reverseAlpha != 0;
    if (!reverse) return;
    if (bmp && s->maskPath[0]) return;  // read reversed with the translucent bitmap
    int levels = input->MipmapCnt < 1 ? 1 : input->MipmapCnt;
    bool opaque = true;
    for (int l = 0; l < levels && l < 14 && opaque; ++l) {
        const TTTexelLevel& level = input->levels[l];
        const int64_t n = level.texels ? static_cast<int64_t>(level.width) * level.height : 0;
        for (int64_t i = 0; i < n && opaque; ++i) opaque = level.texels[4 * i + 3] == 255;
    }
    if (opaque) {
        TTWarning("Warning : \"%s\" has no alpha to reverse (every texel is opaque); reverse alpha not applied\n", path);
        return;
    }
    for (int l = 0; l < levels && l < 14; ++l) TTInvertAlpha(&input->levels[l]);
}

// Makes the texels of the key's colour transparent; whether any has it.
bool KeyTexels(TTTexelLevel* level, const uint8_t key[4]) {
    if (!level || !level->texels) return false;
    bool keyed = false;
    const int64_t count = static_cast<int64_t>(level->width) * level->height;
    for (int64_t i = 0; i < count; ++i) {
        uint8_t* t = level->texels + 4 * i;
        if (t[0] == key[0] && t[1] == key[1] && t[2] == key[2]) t[3] = 0, keyed = true;
    }
    return keyed;
}

}  // namespace

extern "C" {

uint32_t* TTWorkingOutputType(void) { return &gOutputType; }

const char* TTGetPixelFormatName(int target, int format) {
    switch (target) {
        case TT_TARGET_GC: return Pick(kGcNames, format);
        case TT_TARGET_XBOX: return Pick(kXboxNames, format);
        case TT_TARGET_PSP: {
            static const char* const kPsp[] = {"RGBA5551", "RGB565", "RGBA4444", "RGBA8888"};
            if (format >= 0 && format < 4) return kPsp[format];
            if (format >= 10 && format <= 12) return format == 10 ? "PSP_DXT1" : format == 11 ? "PSP_DXT3" : "PSP_DXT5";
            if (format >= 26 && format <= 28)
                return format == 26 ? "PSP_DXT1EXT" : format == 27 ? "PSP_DXT3EXT" : "PSP_DXT5EXT";
            return "";
        }
        case TT_TARGET_DDS: return "";
        default: return Pick(kPvrNames, format);
    }
}

int TTAnalyzeAlpha(const uint8_t* texels, int32_t count, int format) {
    if (!texels || count <= 0 || format == 0) {
        if (format == 0) {
            TTMessage("[BILEVEL]");
            return 2;
        }
        TTMessage("[NO ALPHA DATA]");
        return 1;
    }
    int32_t n = 0, z = 0;
    for (int32_t i = 0; i < count; ++i) {
        int alpha;
        switch (format) {
            case 2: alpha = ttGet16(texels + 2 * i) >> 12; if (alpha < 15) ++n; if (!alpha) ++z; continue;
            case 6: case 9: alpha = texels[4 * i + 3]; break;
            case 8: alpha = (ttGet16(texels + 2 * i) & 0x8000) ? 255 : 0; break;
            default: TTMessage("[NO ALPHA DATA]"); return 1;
        }
        if (alpha < 255) ++n;
        if (alpha == 0) ++z;
    }
    if (n == 0 || z == count) {
        TTMessage("[NO ALPHA DATA]");
        return 1;
    }
    if (z == n) {
        TTMessage("[BILEVEL]");
        return 2;
    }
    TTMessage("[ALPHA %d]", n);
    return 3;
}

void TTInvertAlpha(TTTexelLevel* level) {
    if (!level || !level->texels) return;
    int64_t count = static_cast<int64_t>(level->width) * level->height;
    for (int64_t i = 0; i < count; ++i) level->texels[4 * i + 3] = static_cast<uint8_t>(255 - level->texels[4 * i + 3]);
}

int TTFlipRowsVertical(TTTexelLevel* level) {
    if (!level || !level->texels) return TT_OK;
    int32_t row = level->width * 4;
    auto* flipped = static_cast<uint8_t*>(TTMalloc(row * level->height));
    if (!flipped) return TT_ERR_MEMORY;
    for (int y = 0; y < level->height; ++y)
        std::memcpy(flipped + static_cast<size_t>(y) * row, level->texels + static_cast<size_t>(level->height - 1 - y) * row,
                    static_cast<size_t>(row));
    TTFree(level->texels);
    level->texels = flipped;
    return TT_OK;
}

int TTApplyColorKey(TTTexelLevel* level, const uint8_t key[4]) {
    KeyTexels(level, key);
    return 1;
}

int TTLoadSourceTexels(PVR_Input* input, const char* path) {
    TTConvertSettings* s = TTGetWorkingSettings();
    TTImageInfo* info = &s->info;
    SetOutputAlpha(s);
    if (info->fileKind != 6) {
        PVR_FreeInput(input);
        input->MipmapCnt = 1;
        input->bits = 32;
        int kind = TTGetFileKind(path);
        // Without the suffix rule (-ns) the probed kind holds whatever the name says.
        if (!ttSuffixDot(path) || s->noSuffix) kind = info->fileKind;
        int result = LoadByKind(input, kind, path);
        if (result != TT_OK) return result;
        if (input->MipmapCnt < 1) input->MipmapCnt = 1;
        ReverseSourceAlpha(s, input, kind, path);
    } else if (s->readAlpha == 1 && s->reverseAlpha == 1) {
        TTInvertAlpha(&input->levels[0]);
    }
    TTTexelLevel* level = &input->levels[0];
    if (s->transparentColorOn) {
        TTPrintLog("[SET TRANSCOLOR]");
        if (!KeyTexels(level, s->transparentColor))
            TTWarning("Warning : no texel of \"%s\" has the transparent colour %d,%d,%d; nothing made transparent\n", path,
                      s->transparentColor[2], s->transparentColor[1], s->transparentColor[0]);
    }
    if (s->textureFlip == 1) {
        TTPrintLog("[TEXTURE FLIP]\n");
        if (int r = TTFlipRowsVertical(level)) return r;
    }
    info->alphaKind = TTAnalyzeAlpha(level->texels, level->width * level->height, 6);
    if (s->autoForm == 1) ChooseAutoFormat(s, info->alphaKind);
    gOutputType = (gOutputType & ~0xFFu) | (static_cast<uint32_t>(s->pixelFormat) & 0xFFu);
    if (s->target != TT_TARGET_DDS) TTMessage("[%s]", TTGetPixelFormatName(s->target, s->pixelFormat));
    return TT_OK;
}

int TTLoadInput(PVR_Input** out, const char* path) {
    if (!out) return TT_ERR_NULL;
    *out = nullptr;
    if (TTCreateInput(out, 0) != TT_OK) {
        TTShowError("Can't allocate memory for PVR_Input");
        return TT_ERR_MEMORY;
    }
    PVR_Input* input = *out;
    input->MipmapCnt = 1;
    TTImageInfo info;
    std::memset(&info, 0, sizeof info);
    char folder[TT_PATH_FIELD] = "";
    if (path && std::strlen(path) < sizeof folder) TTGetDirName(folder, path);
    TTGetImageInfo(path, &info, folder);
    input->texelType = info.bitsPerTexel == 32 && info.alphaKind == 1 ? 1 : 0;
    input->bits = 32;
    int kind = TTGetFileKind(path);
    int result;
    if (kind >= 1 && kind <= 23 && kind != 6 && kind != 18) {
        bool palette = kind == 10 || kind == 11 || kind == 12 || kind == 23;
        result = palette ? TTLoadPaletteFileTexels(input, path) : LoadByKind(input, kind, path);
        if (result == TT_OK)
            TTMessage("[INPUT] %s(%dx%d) ", path, input->levels[0].width, input->levels[0].height);
    } else {
        const char* dot = ttSuffixDot(path);
        TTMessage("[INPUT] %s", path ? path : "");
        TTError("Error : Can't convert filetype \"%s\"\n", dot ? dot : "");
        result = TT_ERR_UNSUPPORTED;
    }
    if (result != TT_OK) TTDeleteInput(out);
    return result;
}

}  // extern "C"
