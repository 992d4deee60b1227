// Palettized writers of Quorlane, PS2, GameCube and PSP: indices from an
// indexed image or a palettized container, one palette bank, the console's
// CLUT (texture and palette file) or BIND (palette inside the texture) form.
#include <cstring>
#include <string>

#include "core/tt_internal.h"
#include "ttlib.h"

namespace {

enum class Console { Pvr, Ps2, Gc, Psp };

bool In(int v, std::initializer_list<int> set) {
    for (int s : set)
        if (s == v) return true;
    return false;
}

bool BindMode(int m) { return In(m, {17, 18, 26, 27, 40, 41}); }

const char* PaletteSuffix(Console c) {
    switch (c) {
        case Console::Pvr: return ".pvp";
        case Console::Ps2: return ".svp";
        case Console::Gc: return ".gvp";
        case Console::Psp: return ".uvp";
    }
    return "";
}

char* PaletteTextPath(Console c, char* buffer, const char* path) {
    switch (c) {
        case Console::Pvr: return TTMakePtpPath(buffer, path);
        case Console::Ps2: return TTMakeStpPath(buffer, path);
        case Console::Gc: return TTMakeGtpPath(buffer, path);
        case Console::Psp: return TTMakeUtpPath(buffer, path);
    }
    return nullptr;
}

// The palette pixel format the alpha kind of the entries asks for.
int AutomaticFormat(Console c, int alphaKind, const TTConvertSettings* W) {
    bool bilevel = alphaKind == 2, graded = alphaKind == 3;
    switch (c) {
        case Console::Ps2: return graded ? 9 : 8;
        case Console::Gc: return bilevel || graded ? 5 : 4;
        case Console::Psp: return bilevel ? 0 : graded ? 3 : 1;
        case Console::Pvr:
            if (bilevel) return W->bilevelPixelFormat == 2 ? 2 : 0;
            if (graded) return W->gradedPixelFormat != 0 ? 2 : 0;
            return 1;
    }
    return 0;
}

uint32_t Category(Console c, int bits, bool bind, int format) {
    switch (c) {
        case Console::Pvr: return bits == 4 ? 0x0500 : 0x0700;
        case Console::Ps2:
            if (!bind) return bits == 4 ? 0x6200 : 0x6400;
            return format == 9 ? (bits == 4 ? 0x6800 : 0x6C00) : (bits == 4 ? 0x6600 : 0x6A00);
        case Console::Gc: return bind ? 0x0800 : 0x0200;
        case Console::Psp:
            if (!bind) return bits == 4 ? 0x8200 : 0x8400;
            return format == 3 ? (bits == 4 ? 0x8800 : 0x8C00) : (bits == 4 ? 0x8600 : 0x8A00);
    }
    return 0;
}

int ConvertBank(Console c, TTPalette* out, const TTPalette* bank, int format) {
    switch (c) {
        case Console::Gc: return TTConvertGcPalette(out, bank, format);
        case Console::Psp: return TTConvertUvrPalette(out, bank, format);
        default: return TTConvertPalette(out, bank, format);
    }
}

struct Job {
    Console console;
    PVR_Input* input;
    TTConvertSettings* W;
    TTEncodedTexture* encoded = nullptr;
    uint8_t* data = nullptr;
    TTPalette palette{};
    TTPalette argb{};  // a bank given in another format, as 32-bit entries
    ~Job() {
        TTFree(argb.entries);
        TTFree(data);
        TTFreeEncodedTexture(&encoded);
        TTFree(palette.entries);
        PVR_FreeInput(input);
    }
};

int LoadSource(Job& job, int* excludePalette) {
    TTConvertSettings* W = job.W;
    if (W->info.fileKind == 6) {  // indices already in the input (memory or automatic palette)
        PVR_Input* input = job.input;
        if (input->bits == 4)  // held two a byte there; the encoders take a byte each
            for (int i = 0; i < input->MipmapCnt && i < TT_MAX_LEVELS; ++i) {
                TTTexelLevel& level = input->levels[i];
                if (!level.texels) continue;
                int64_t n = static_cast<int64_t>(level.width) * level.height;
                auto* wide = static_cast<uint8_t*>(TTMalloc(static_cast<int32_t>(n > 0 ? n : 1)));
                if (!wide) return TT_ERR_MEMORY;
                for (int64_t k = 0; k < n; ++k) wide[k] = level.texels[k / 2] >> (k & 1 ? 0 : 4) & 15;
                TTFree(level.texels);
                level.texels = wide;
            }
        if (!In(W->textureMode, {6, 7, 15, 16, 17, 18, 22, 23, 26, 27, 38, 39, 40, 41}))
            return TTResolvePalettizedMode(&W->textureMode, input->bits);
        return TT_OK;
    }
    const char* path = W->inputPath;
    const char* dot = ttSuffixDot(path);
    int kind = TTGetFileKind(path);
    if (!dot && W->noSuffix) kind = W->info.fileKind;
    switch (kind) {
        case 1: return TTLoadIndexedBmp(path, job.input);
        case 3: return TTLoadIndexedTga(job.input, path);
        case 5: case 7: case 8: case 22: return TTLoadPalettizedContainer(job.input, path, kind, excludePalette);
        default: break;
    }
    if (!dot)
        TTError("Error : Can't suffix filename \"%s\"\n", path);
    else
        TTError("Error : Can't convert filetype \"%s\"\n", dot);
    return TT_ERR_UNSUPPORTED;
}

// The alpha list and the transparent index on 32-bit entries. They run before
// the automatic format is chosen, so that an opaque palette made partly clear
// gets a format with alpha.
void ApplyAlphaRules(const TTConvertSettings* W, uint8_t* entries, int bits, int count) {
    if (W->paletteAlphaZero) {
        TTMessage("alpha value of some palette entries set ZERO\n");
        for (int i = 0; i < count && i < 256; ++i) {
            bool zero = W->paletteEntryFlags[i] == 0;
            if (W->reverseAlpha) zero = !zero;
            entries[i * 4 + 3] = zero ? 0 : 255;
        }
    }
    if (W->transparentColorOn) {
        TTMessage("[SET TRANSCOLOR]");
        uint32_t index = ttGet32(W->transparentColor);
        if (index > (1u << bits) - 1)
            TTError("transparent color index is over the num of entries, ignore\n");
        else if (index < static_cast<uint32_t>(count))  // past the bank's entries there is nothing to clear
            entries[index * 4 + 3] = 0;
    }
}

// Steps on the bank before it is written: id range, start and count; then
// the entries in `format`.
int PrepareBank(Job& job, const TTPalette& bank, int bits, int format, bool clut, int* bankId, int* start,
                int* count) {
    TTConvertSettings* W = job.W;
    bool testId = job.console == Console::Pvr || (clut && (job.console == Console::Gc || W->paletteBankCheck));
    if (testId && (*bankId < 0 || *bankId > 0xFFFE)) {
        TTWarning("palette bank No.(%d) is out of range 0-%d\n", *bankId, 0xFFFE);
        *bankId = *bankId < 0 ? 0 : 0xFFFE;
    }
    int limit = 1 << bits;
    if (*start < 0 || *start > limit - 1) {
        TTWarning("palette start offset is out of range\n");
        *start = *start < 0 ? 0 : limit - 1;
    }
    if (*start + *count > limit || *count < 0) {
        TTWarning("palette entry count is out of range\n");
        int cut = *count < 0 ? 0 : limit - *start;
        if (cut < *count) *count = cut;
        if (*count < 0) *count = 0;
    }
    if (clut || job.console == Console::Pvr) TTMessage("[Bank:%d Ofs:%d Cnt:%d]", *bankId, *start, *count);
    TTPalette source = bank;
    source.entryCount = bank.entryCount > 256 ? 256 : bank.entryCount;
    return ConvertBank(job.console, &job.palette, &source, format);
}

int Write(Console console) {
    Job job{console, TTGetWorkingInput(), TTGetWorkingSettings()};
    TTConvertSettings* W = job.W;
    int excludePalette = W->excludePalette;
    if (int r = LoadSource(job, &excludePalette)) return r;
    PVR_Input* input = job.input;
    int bits = input->bits;
    if ((bits != 4 && bits != 8) || !input->levels[0].texels) return TT_ERR_UNSUPPORTED;
    int mode = W->textureMode;
    bool bind = BindMode(mode), clut = !bind && console != Console::Pvr;

    TTPaletteBankList* banks = input->paletteBanks;
    TTPalette bank{};
    if (banks && banks->count > 0) {
        if (W->paletteBankIndex < 0 || W->paletteBankIndex >= banks->count) return TT_ERR_BANK_INDEX;
        bank = banks->banks[W->paletteBankIndex];
        if (bank.pixelFormat != 6 && bank.entries) {
            // Banks handed over in memory keep their console's format.
            if (bank.entryCount < 0 || bank.entryCount > 256) return TT_ERR_NO_BANK;
            if (int r = ConvertBank(console, &job.argb, &bank, 6)) return r;
            bank = job.argb;
        }
    } else if (!excludePalette) {
        return TT_ERR_NO_BANK;
    }
    if (bank.entries && !excludePalette) ApplyAlphaRules(W, static_cast<uint8_t*>(bank.entries), bits, bank.entryCount);
    if (bank.entries) {
        W->info.alphaKind = TTAnalyzeAlpha(static_cast<const uint8_t*>(bank.entries), bank.entryCount, 6);
        if (console == Console::Ps2 && bank.entryCount > 16 && bank.entryCount % 32) return TT_ERR_NO_BANK;
    }
    int format = W->pixelFormat;
    if (W->autoForm == 1) {
        format = W->pixelFormat = AutomaticFormat(console, W->info.alphaKind, W);
        W->outputHasAlpha = W->info.alphaKind == 2 || W->info.alphaKind == 3;
    }
    if (bind && excludePalette) return TT_ERR_NO_BANK;  // a BIND texture needs its palette

    bool excludeTexture = W->paletteWriteSwitch != 0;
    const TTTexelLevel& top = input->levels[0];
    int levelW = top.width, levelH = top.height;
    uint32_t type = 0;
    int32_t size = 0;
    // The palette file is named after the texture's, written or not.
    const std::string textureName = W->outputPath;
    if (excludeTexture) {
        W->outputPath[0] = '\0';
    } else {
        if (W->textureFlip) TTPrintLog("[TEXTURE FLIP]\n");
        if (top.width != top.height) W->mipmap = 0;
        int skip = W->baseLevel;
        int smallest = TTLog2Min(top.width, top.height);
        if (console == Console::Pvr && !(top.width == top.height && W->mipmap)) skip = W->baseLevel = 0;
        if (skip > 0 && skip > smallest) {
            TTError("Error : Bat texture output level size = %d %d(MAX SIZE)\n", skip, smallest);
            return TT_ERR_UNSUPPORTED;
        }
        levelW = top.width >> skip, levelH = top.height >> skip;
        if (levelW < 1) levelW = 1;
        if (levelH < 1) levelH = 1;
        uint32_t category = Category(console, bits, bind, format);
        uint32_t probe = category | static_cast<uint32_t>(format & 0xFF);
        int check = console == Console::Ps2   ? TTCheckPs2Size(probe, levelW, levelH)
                    : console == Console::Gc  ? TTCheckGcSize(probe, levelW, levelH)
                    : console == Console::Psp ? TTCheckPspSize(probe, levelW, levelH)
                                              : (TTCheckTextureSize(levelW, levelH) ? 0 : TT_ERR_UNSUPPORTED);
        if (check) return check;
        int flip = W->textureFlip != 0;
        int r;
        switch (console) {
            case Console::Pvr: r = TTEncodePvrTexture(&job.encoded, input, bits, W->mipmap, category, format, flip); break;
            case Console::Ps2: r = TTEncodeSvrTexture(&job.encoded, input, bits, W->mipmap, category, format, flip); break;
            case Console::Gc: r = TTEncodeGcLevels(&job.encoded, input, category, format, W->mipmap, flip); break;
            default: r = TTEncodeUvrTexture(&job.encoded, input, bits, W->mipmap, category, format, flip); break;
        }
        if (r) return r;
        switch (console) {
            case Console::Pvr: r = TTAssemblePvrData(&job.data, &size, job.encoded, 1); break;
            case Console::Ps2: r = TTAssembleSvrData(&job.data, &size, job.encoded); break;
            case Console::Gc: r = TTTileGcLevels(&job.data, &size, job.encoded); break;
            default: r = TTAssembleUvrData(&job.data, &size, job.encoded); break;
        }
        if (r) return r;
        type = static_cast<uint32_t>(job.encoded->typeCode);
    }
    int bankId = W->paletteBank ? W->paletteBank : bank.bankId;
    // The bank's own count, or fewer when the settings ask for fewer.
    int start = W->paletteStart, count = bank.entryCount;
    if (W->paletteEntries > 0 && W->paletteEntries < count) count = W->paletteEntries;
    if (!excludePalette) {
        if (int r = PrepareBank(job, bank, bits, format, clut, &bankId, &start, &count)) return r;
        if (!W->paletteOutputPath[0] && !bind && !textureName.empty()) {
            char path[TT_JOIN_PATH_MAX];
            if (TTMakeSuffixedPath(path, textureName.c_str(), PaletteSuffix(console)))
                std::snprintf(W->paletteOutputPath, sizeof W->paletteOutputPath, "%s", path);
        }
    }
    auto* entries = static_cast<uint8_t*>(job.palette.entries);
    int paletteEntries = bits == 4 ? 16 : 256;  // what a BIND block holds
    // PS2 8-bit palettes go out in the GS order; GameCube ones big-endian.
    if (entries && console == Console::Ps2 && bits == 8) TTSwizzlePs2Clut(format, entries, bind ? 256 : count);
    if (entries && console == Console::Gc) TTSwapGcWords(format, entries, 256);

    int32_t gi = W->globalIndex;
    if (W->addToTextureList || W->writerSwitch1) {
        int withName = W->addToTextureList != 0;
        int r = TT_OK;
        if (!excludeTexture) {
            uint32_t word2 = static_cast<uint32_t>(bankId);
            bool palette = !bind && !excludePalette;
            switch (console) {
                case Console::Gc:
                    if (bind)
                        r = withName ? TTAddGcListEntry2(type, gi, levelW, levelH, size, job.data, format, paletteEntries, entries)
                                     : TTAddGcDataListEntry2(type, gi, 0, levelW, levelH, size, job.data, format,
                                                             paletteEntries, entries);
                    else if (palette)
                        r = withName ? TTAddGcPaletteEntry(type, gi, bankId, levelW, levelH, size, job.data, format, start,
                                                           count, entries)
                                     : TTAddGcDataPaletteEntry(type, gi, bankId, levelW, levelH, size, job.data, format,
                                                               start, count, entries);
                    else
                        r = withName ? TTAddGcListEntry(type, gi, levelW, levelH, size, job.data)
                                     : TTAddGcDataListEntry(type, gi, word2, levelW, levelH, size, job.data);
                    break;
                case Console::Psp:
                    if (bind)
                        r = withName ? TTAddPspListEntry2(type, gi, levelW, levelH, size, job.data, format, paletteEntries, entries)
                                     : TTAddPspDataListEntry2(type, gi, 0, levelW, levelH, size, job.data, format,
                                                              paletteEntries, entries);
                    else
                        r = withName ? TTAddPspListEntry(type, gi, levelW, levelH, size, job.data)
                                     : TTAddPspDataListEntry(type, gi, word2, levelW, levelH, size, job.data);
                    if (!r && palette)
                        r = withName ? TTAddPspPaletteEntry(format, bankId, start, count, entries)
                                     : TTAddPspDataPaletteEntry(format, bankId, start, count, entries);
                    break;
                default:
                    if (console == Console::Pvr) withName = 1;  // Quorlane lists go by name only
                    r = bind ? TTAddPvrBindListEntry(type, gi, levelW, levelH, size, job.data, format, paletteEntries,
                                                     entries, withName)
                        : withName ? TTAddPvrListEntry(type, gi, levelW, levelH, size, job.data)
                                   : TTAddPvrDataListEntry(type, gi, word2, levelW, levelH, size, job.data);
                    if (!r && palette) r = TTAddPvrPaletteEntry(format, bankId, start, count, entries);
                    break;
            }
        }
        if (r) return r;
    } else if (bind) {
        int ok = console == Console::Gc
                     ? TTWriteGvrBindFile(W->outputPath, gi, 0, type, levelW, levelH, size, job.data, format, paletteEntries, entries)
                 : console == Console::Psp
                     ? TTWriteUvrBindFile(W->outputPath, gi, 0, type, levelW, levelH, size, job.data, 0, format, paletteEntries, entries)
                     : TTWritePvrBindFile(W->outputPath, gi, 0, type, levelW, levelH, size, job.data, 0, format, paletteEntries, entries);
        if (!ok) return TT_ERR_LAST;
        if (W->makeSourceText) {
            const char* text = W->textOutputPath;
            ok = console == Console::Gc
                     ? TTWriteGvrBindText(text, gi, 0, type, levelW, levelH, size, job.data, format, paletteEntries, entries)
                 : console == Console::Psp
                     ? TTWriteUvrBindText(text, gi, 0, type, levelW, levelH, size, job.data, 0, format, paletteEntries, entries)
                     : TTWritePvrBindText(text, gi, 0, type, levelW, levelH, size, job.data, 0, format, paletteEntries, entries);
            if (!ok) return TT_ERR_LAST;
        }
    } else {
        if (!excludeTexture) {
            uint32_t word2 = static_cast<uint32_t>(bankId);
            int ok = console == Console::Gc    ? TTWriteGvrFile(W->outputPath, gi, word2, type, levelW, levelH, size, job.data)
                     : console == Console::Psp ? TTWriteUvrFile(W->outputPath, gi, word2, type, levelW, levelH, size, job.data, 0)
                                               : TTWritePvrFile(W->outputPath, gi, word2, type, levelW, levelH, size, job.data, 0);
            if (!ok) return TT_ERR_LAST;
            if (W->makeSourceText) {
                const char* text = W->textOutputPath;
                ok = console == Console::Gc    ? TTWriteGvrText(text, gi, word2, type, levelW, levelH, size, job.data)
                     : console == Console::Psp ? TTWriteUvrText(text, gi, word2, type, levelW, levelH, size, job.data, 0)
                                               : TTWritePvrText(text, gi, word2, type, levelW, levelH, size, job.data, 0);
                if (!ok) return TT_ERR_LAST;
            }
        }
        if (!excludePalette) {
            const char* path = W->paletteOutputPath;
            int ok = console == Console::Gc    ? TTWriteGvplFile(path, format, bankId, start, count, entries)
                     : console == Console::Psp ? TTWriteUvplFile(path, format, bankId, start, count, entries)
                                               : TTWritePvplFile(path, format, bankId, start, count, entries);
            if (!ok) return TT_ERR_LAST;
            if (W->makeSourceText) {
                char textPath[TT_JOIN_PATH_MAX];
                if (!PaletteTextPath(console, textPath, path)) return TT_ERR_LAST;
                std::snprintf(W->paletteTextOutputPath, sizeof W->paletteTextOutputPath, "%s", textPath);
                uint32_t textureType = type ? type : Category(console, bits, false, format);
                ok = console == Console::Gc    ? TTWriteGvplText(textPath, format, bankId, start, count, entries)
                     : console == Console::Psp ? TTWriteUvplText(textPath, textureType, format, bankId, start, count, entries)
                                               : TTWritePvplText(textPath, textureType, format, bankId, start, count, entries);
                if (!ok) return TT_ERR_LAST;
            }
        }
    }
    W->info.paletteBank = bankId;
    if (!excludeTexture) W->info.typeCode = static_cast<int32_t>(type), W->info.bitsPerTexel = bits;
    if (!excludePalette) W->info.paletteEntries = count;
    return TT_OK;
}

// A palette file into the target's palette file: banks read by the source's
// own rule (a .uvp by the PSP one), one bank converted and written.
int ConvertPaletteFile(Console console) {
    Job job{console, TTGetWorkingInput(), TTGetWorkingSettings()};
    TTConvertSettings* W = job.W;
    const char* source = W->inputPath;
    int kind = TTGetFileKind(source);
    if (!ttSuffixDot(source)) kind = W->info.fileKind;
    int family = kind == 12 ? 8 : kind == 23 ? 22 : 5;
    int r = family == 8    ? TTLoadPaletteFileGvp(job.input, source)
            : family == 22 ? TTLoadPaletteFileUvp(job.input, source)
                           : TTLoadPaletteFilePvp(job.input, source);
    if (r) return r;
    const TTPaletteBankList* list = job.input->paletteBanks;
    if (W->paletteBankIndex < 0 || W->paletteBankIndex >= list->count) return TT_ERR_BANK_INDEX;
    const TTPalette& bank = list->banks[W->paletteBankIndex];
    ApplyAlphaRules(W, static_cast<uint8_t*>(bank.entries), bank.entryCount > 16 ? 8 : 4, bank.entryCount);
    W->info.alphaKind = TTAnalyzeAlpha(static_cast<const uint8_t*>(bank.entries), bank.entryCount, 6);
    int format = W->pixelFormat;
    if (W->autoForm == 1) format = W->pixelFormat = AutomaticFormat(console, W->info.alphaKind, W);
    int bits = bank.entryCount > 16 ? 8 : 4;
    int bankId = W->paletteBank ? W->paletteBank : bank.bankId;
    int start = W->paletteStart ? W->paletteStart : bank.start;
    int count = W->paletteEntries ? W->paletteEntries : bank.entryCount;
    int savedCheck = W->paletteBankCheck;
    W->paletteBankCheck = 1;  // the id range is checked for every palette file
    r = PrepareBank(job, bank, bits, format, true, &bankId, &start, &count);
    W->paletteBankCheck = savedCheck;
    if (r) return r;
    {
        // The driver named the output after the texture; a palette takes the palette suffix.
        char path[TT_JOIN_PATH_MAX];
        if (!TTMakeSuffixedPath(path, W->outputPath, PaletteSuffix(console))) return TT_ERR_NO_NAME;
        std::snprintf(W->outputPath, sizeof W->outputPath, "%s", path);
    }
    auto* entries = static_cast<uint8_t*>(job.palette.entries);
    if (console == Console::Ps2 && count > 16) TTSwizzlePs2Clut(format, entries, count);
    if (console == Console::Gc) TTSwapGcWords(format, entries, 256);
    int ok = console == Console::Gc    ? TTWriteGvplFile(W->outputPath, format, bankId, start, count, entries)
             : console == Console::Psp ? TTWriteUvplFile(W->outputPath, format, bankId, start, count, entries)
                                       : TTWritePvplFile(W->outputPath, format, bankId, start, count, entries);
    if (!ok) return TT_ERR_LAST;
    W->info.paletteEntries = count;
    W->info.paletteBank = bankId;
    return TT_OK;
}

}  // namespace

extern "C" {

int TTConvertPaletteToPvp(void) { return ConvertPaletteFile(Console::Pvr); }
int TTConvertPaletteToSvp(void) { return ConvertPaletteFile(Console::Ps2); }
int TTConvertPaletteToGvp(void) { return ConvertPaletteFile(Console::Gc); }
int TTConvertPaletteToUvp(void) { return ConvertPaletteFile(Console::Psp); }

int TTWritePvrPalettized(void) { return Write(Console::Pvr); }
int TTWritePs2Palettized(void) { return Write(Console::Ps2); }
int TTWriteGcPalettized(void) { return Write(Console::Gc); }
int TTWritePspPalettized(void) { return Write(Console::Psp); }

}  // extern "C"
