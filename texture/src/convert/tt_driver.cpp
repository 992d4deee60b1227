// The texture conversion driver: one source into one texture of a target,
// as a settings record asks. It identifies the source, applies the size,
// mipmap and VQ rules, names the output and calls the writer of the mode.
#include <cstring>
#include <string>

#include "core/tt_internal.h"
#include "ttlib.h"

namespace {

// The index base is read once, at the first conversion that identifies a file, and kept for the
// rest of the process.
bool gFirstCall = true;
// A base of -1 means automatic numbering: the counter starts at -1 and is raised before use, so
// the first plain picture gets 0 and the next one 1.
int32_t gIndexBase = 0, gIndexCounter = 0;

// Both ends belong to the range.
bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }

// `TT_ERR_LAST` is no final code; it means that the reason is held by the last reported error,
// which is translated here.
int Mapped(int result) { return result == TT_ERR_LAST ? TTErrorCode(TTGetLastError()) : result; }

// Cuts a text that does not fit and always terminates it, so `capacity` must be at least 1.
void CopyField(char* field, size_t capacity, const std::string& text) {
    size_t n = text.size() < capacity ? text.size() : capacity - 1;
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

// Null means that no banner is printed, as for the VQ modes 4 and 5.
const char* Banner(int mode) {
    switch (mode) {
        case -1: case 1: return "[Twiddled]";
        case 2: return "[Rectangle]";
        case 3: return "[Stride]";
        case 6: case 7: case 20: return "[Palettized][Twiddled]";
        case 11: return "[DorebBMP]";
        case 14: return "[GS Format]";
        case 15: case 16: case -5: case -4: case -2: return "[GS Format][CLUT]";
        case 17: case 18: case -7: case -6: case -3: return "[GS Format][BIND]";
        case 21: return "[GC Format]";
        case 22: case 23: case -8: return "[GC Format][CLUT]";
        case 26: case 27: case -9: return "[GC Format][BIND]";
        case 28: return "[Swizzled]";
        case 29: return "[Linear]";
        case 30: return "[DXT1]";
        case 31: return "[DXT2]";
        case 32: return "[DXT3]";
        case 33: return "[DXT4]";
        case 34: return "[DXT5]";
        case 36: return "[GE Format]";
        case 38: case 39: case -13: case -12: case -10: return "[PSP Format][CLUT]";
        case 40: case 41: case -15: case -14: case -11: return "[PSP Format][BIND]";
        case 68: return "[DDS]";
        default: return nullptr;
    }
}

bool IsPaletteFileKind(int kind) { return kind == 10 || kind == 11 || kind == 12 || kind == 23; }

// A palette file source becomes a palette file of the target.
int PaletteWriter(int mode) {
    // The comma prints the banner first and returns the writer's result. PVR modes and mode 20
    // fall through to the last line.
    if (TTIsPs2Mode(mode)) return TTMessage("[GS Format][CLUT]"), TTConvertPaletteToSvp();
    if (TTIsGcMode(mode)) return TTMessage("[GC Format][CLUT]"), TTConvertPaletteToGvp();
    if (TTIsPspMode(mode)) return TTMessage("[GE Format][CLUT]"), TTConvertPaletteToUvp();
    return TTMessage("[Palettized][Twiddled]"), TTConvertPaletteToPvp();
}

// Modes with one fixed type number are handled by the switch, palettized and VQ modes by the
// ranges after it. The automatic ranges are accepted too, since palettized writers can settle the
// mode themselves.
int Writer(int mode) {
    switch (mode) {
        case 68: return TTWriteDdsTexture(0xA000);
        case -1: case 1: return TTWritePvrDirect(0x0100);
        case 2: return TTWritePvrDirect(0x0900);
        case 3: return TTWritePvrDirect(0x0B00);
        case 11: return TTWritePvrDirect(0x0E00);
        case 14: return TTWritePs2Direct(0x6000);
        case 21: return TTWriteGcTexture(0);
        case 28: return TTWriteXboxTexture(0x7000);
        case 29: return TTWriteXboxTexture(0x7200);
        case 30: case 31: case 32: case 33: case 34:
            // The type rises by 0x200 for each DXT mode: 30 gives 0x7300 and 34 gives 0x7B00.
            return TTWriteXboxTexture(0x7300 + 0x200 * static_cast<uint32_t>(mode - 30));
        case 36: return TTWritePspDirect(0x8000);
        default: break;
    }
    if (mode == 4 || mode == 5) return TTWriteVqTexture();
    if (In(mode, 6, 7) || mode == 20) return TTWritePvrPalettized();
    if (In(mode, 15, 18) || In(mode, -7, -2)) return TTWritePs2Palettized();
    if (In(mode, 22, 23) || In(mode, 26, 27) || In(mode, -9, -8)) return TTWriteGcPalettized();
    if (In(mode, 38, 41) || In(mode, -15, -10)) return TTWritePspPalettized();
    // The code returned next is looked up from the last error, so this message must be reported
    // first.
    TTError("invalid texture mode = %d\n", mode);
    return TTErrorCode(TTGetLastError());
}

// The palette file a mode writes beside its texture, by suffix; null for the
// direct and BIND modes.
const char* PaletteSuffixOf(int mode, bool paletteSource) {
    // Lists the modes that carry a palette of their own. The BIND modes, such as 17, 27 or -3, are
    // left out on purpose.
    bool clut = In(mode, 6, 7) || mode == 20 || In(mode, 15, 16) || mode == -2 || In(mode, -5, -4) ||
                In(mode, 22, 23) || mode == -8 || In(mode, 38, 39) || mode == -10 || In(mode, -13, -12);
    // A palette file as source yields a palette file in any mode, so it gets a suffix even for
    // BIND and direct modes.
    if (!clut && !paletteSource) return nullptr;
    if (TTIsPs2Mode(mode)) return ".svp";
    if (TTIsGcMode(mode)) return ".gvp";
    if (TTIsPspMode(mode)) return ".uvp";
    return ".pvp";
}

// The writers replace their output whole, so an output that names a file the
// conversion reads would leave the user without it.
int RefuseOverwrite(const TTConvertSettings* W, int mode, int sourceKind, const char* named) {
    // Collects the paths the conversion may write and those it may read, and compares every pair
    // before a writer runs. The output names must therefore be final when this is called.
    char palette[TT_JOIN_PATH_MAX] = "";
    const char* suffix = PaletteSuffixOf(mode, IsPaletteFileKind(sourceKind));
    // The palette name is derived from the output path only if the caller gave none. A name too
    // long to build is left empty.
    if (suffix && !W->paletteOutputPath[0] && !TTMakeSuffixedPath(palette, W->outputPath, suffix)) palette[0] = '\0';
    const char* const outputs[] = {W->outputPath, suffix && W->paletteOutputPath[0] ? W->paletteOutputPath : palette,
                                   W->textOutputPath};
    // A palettized container keeps its palette in a file beside it.
    char ownPalette[TT_JOIN_PATH_MAX] = "";
    uint32_t type = static_cast<uint32_t>(W->info.typeCode);
    // GameCube types are numbered apart from the others.
    bool palettized = sourceKind == 8 ? TTIsGcPaletteType(type) && !TTIsGcBindType(type)
                                      : TTIsPaletteType(type) && !TTIsBindType(type);
    // Kind 9 is excepted from the search for a palette beside the source.
    if (TTIsContainerKind(sourceKind) && sourceKind != 9 && palettized) {
        // The palette suffix follows the source's kind, not the target's: a PS2 source being
        // converted for another target still has its `.svp` beside it.
        const char* own = sourceKind == 7 ? ".svp" : sourceKind == 8 ? ".gvp" : sourceKind == 22 ? ".uvp" : ".pvp";
        if (!TTMakeSuffixedPath(ownPalette, W->inputPath, own)) ownPalette[0] = '\0';
    }
    // Pairs each path with the words used for it in the message.
    const struct {
        const char *what, *path;
    } sources[] = {{"source", W->inputPath},
                   {"file named as the source", named},
                   {"source's palette file", ownPalette},
                   {"alpha file", W->maskPath},
                   // The second file name is the priority file when no alpha file is taken.
                   {!W->maskPath[0] && std::strcmp(W->extraPath, W->vqPath) == 0 ? "VQ4 priority file" : "alpha file",
                    W->extraPath},
                   {"VQ4 priority file", W->vqPath}};
    for (const char* output : outputs)
        for (const auto& source : sources)
            if (ttSameFile(output, source.path)) {
                TTError("Error : the output \"%s\" is the %s \"%s\"; nothing was written\n", output, source.what,
                        source.path);
                // The first match ends the test, and the caller returns this code before any
                // output is opened.
                return TT_ERR_NO_NAME;
            }
    return TT_OK;
}

// What the caller asked, beyond its target's defaults and the global index,
// that a copy of a container with a new index chunk cannot give.
std::string AskedChanges(const TTConvertSettings* s, const TTImageInfo* source) {
    // The defaults of the same target serve as the yardstick, because a value equal to them is no
    // request. An empty result means that a copy would lose nothing.
    TTConvertSettings d;
    ttTargetDefaults(s->target, &d);
    std::string asked;
    auto add = [&](bool yes, const char* what) {
        // Builds a readable list such as "dither, flip" for the driver's warning.
        if (yes) asked += (asked.empty() ? "" : ", ") + std::string(what);
    };
    // 1 is the automatic form; the format setters store -16.
    add(s->autoForm != 1, "pixel format");
    // Only the Quorlane automatic form reads the formats for alpha.
    add(s->target == TT_TARGET_PVR &&
            (s->bilevelPixelFormat != d.bilevelPixelFormat || s->gradedPixelFormat != d.gradedPixelFormat),
        "pixel format for alpha");
    // Mipmap wishes count only where they would change the source: "no mipmap" for one that has
    // them, "mipmap" for one that has none.
    add(source->mipmapped && s->mipmap == 0, "no mipmap");
    add(!source->mipmapped && s->forceMipmap, "mipmap");
    add(source->mipmapped && s->maxMipLevel != d.maxMipLevel, "max mip level");
    add(s->dither != 0, "dither");
    add(s->alphaDither != 0, "alpha dither");
    add(s->textureFlip != 0, "flip");
    add(s->transparentColorOn != 0, "transparent color");
    add(s->paletteAlphaZero != 0, "palette alpha zero");
    add(s->paletteBank != 0 || s->paletteStart != 0 || s->paletteEntries != 0, "palette setting");
    add(s->maskPath[0] || s->extraPath[0], "alpha file");
    add(s->oldTwiddledMipmap != 0, "old Twiddled-Mipmap");
    add(s->makeSourceText != 0, "text output");
    add(s->reverseAlpha != 0, "reverse alpha");
    add(s->paletteWriteSwitch != 0, "exclude texture");
    return asked;
}

}  // namespace

extern "C" {

// In the driver these kinds pair with PVR, PS2, GameCube, Xbox and PSP modes, in that order; DDS
// has none here.
int TTIsContainerKind(int kind) { return kind == 5 || kind == 7 || kind == 8 || kind == 9 || kind == 22; }
// Mode 20 is not included although the PVR palettized writer handles it, so callers that need it
// test for it separately.
int TTIsPvrMode(int m) { return In(m, 1, 7) || In(m, 9, 12) || m == -1; }
int TTIsPs2Mode(int m) { return In(m, 14, 18) || In(m, -7, -2); }
int TTIsGcMode(int m) { return In(m, 21, 27) || In(m, -9, -8); }
// 35 is the automatic DXT mode, which the driver replaces with 30 or 34 early on.
int TTIsXboxMode(int m) { return In(m, 28, 35); }
int TTIsPspMode(int m) { return m == 36 || In(m, 38, 41) || In(m, -15, -10); }
int TTIsDdsMode(int m) { return m == 68; }
// Rectangle (2), stride (3) and linear (29) are among the modes without mipmaps.
int TTModeHasMipmaps(int m) {
    return m == 1 || In(m, 4, 7) || In(m, 14, 18) || In(m, 21, 23) || In(m, 26, 28) || In(m, 30, 34) || m == 36 ||
           In(m, 38, 41) || m == 68 || In(m, -15, -1);
}
// The PVR modes are missing here, so they keep mipmaps for square textures only. Modes 24 and 25
// are accepted, but `TTModeHasMipmaps` has already turned them down.
int TTModeAllowsRectMipmaps(int m) {
    return In(m, 14, 18) || In(m, 21, 28) || In(m, 30, 34) || m == 36 || In(m, 38, 41) || m == 68 || In(m, -15, -2);
}

// Returns 1 when the chosen pixel format cannot hold alpha and the source's own kind otherwise. It
// reads the working record, so mode and format must be settled before the call.
int TTGetOutputAlphaKind(int mode) {
    TTConvertSettings* w = TTGetWorkingSettings();
    int f = w->pixelFormat, source = w->info.alphaKind;
    if (TTIsPs2Mode(mode)) return f == 10 ? 1 : source;
    if (TTIsGcMode(mode)) {
        if (f == 0 || f == 1 || f == 4) return 1;
        // CMPR takes alpha kind 3 down to 2. The assignment also changes the working record, so
        // later readers see the lowered kind.
        if (f == 14 && source == 3) return w->info.alphaKind = 2;
        return source;
    }
    if (TTIsXboxMode(mode)) {
        // These are numbers in the Xbox format table, for example 0 for L8, 5 for RGB565 and 25
        // for YUY2.
        static const int kNone[] = {0, 3, 5, 7, 8, 9, 12, 13, 14, 15, 16, 17, 18, 22, 25, 26};
        for (int n : kNone)
            if (f == n) return 1;
        return source;
    }
    if (TTIsPspMode(mode)) return f == 1 ? 1 : source;
    // One test serves PVR, where 1 is RGB565, and DDS, where 1 is R8G8B8.
    return f == 1 ? 1 : source;
}

// Works on a copy of the caller's settings, so rules applied on the way do not alter the caller's
// options. Results go back through `settings->info`. The steps build on each other: identify the
// source, settle the mode, name and check the outputs, try a plain copy, then apply size and
// mipmap rules and write.
static int ConvertTexture(TTConvertSettings* settings) {
    if (!settings) return TT_ERR_NULL;
    TTConvertSettings* W = TTGetWorkingSettings();
    // The caller may pass the working record itself, and then there is nothing to copy.
    if (W != settings) std::memcpy(W, settings, sizeof *W);
    TTImageInfo* I = &W->info;

    // Mode 8 prints information about the texture and converts nothing.
    if (W->textureMode == 8) {
        TTMessage("[TEXTURE INFO]");
        return TTPrintTextureInfo();
    }

    char* dot = ttSuffixDot(W->inputPath);
    bool bySuffix = true;
    // The file as the user named it, when -ns reads another one: never an output.
    std::string named;
    if (W->noSuffix) {
        TTMessage("[NO SUFFIX] ");
        bySuffix = false;
        // `dot` points into `inputPath`, so writing a terminator there shortens the path in place.
        // For "tex.bmp" the name "tex" is tried first and the whole name second.
        if (dot) {
            // The name without its suffix first; a file that exists only under
            // the whole name is probed as it is named, whatever its suffix says.
            const std::string whole = W->inputPath;
            *dot = '\0';
            // Opens the file through the search folder, as a real read would, and closes it
            // straight away.
            auto exists = [&](const char* path) {
                FILE* f = TTOpenSourceFile(path, nullptr, W->searchFolder);
                if (f) TTFileClose(f);
                return f != nullptr;
            };
            if (exists(W->inputPath)) {
                // The name the user gave is remembered because another file is being read;
                // `RefuseOverwrite` then protects both.
                named = whole;
            } else {
                if (!exists(whole.c_str())) {
                    TTError("Error : -ns (no suffix) looked for \"%s\" and for \"%s\"; neither was found\n",
                            W->inputPath, whole.c_str());
                    return TT_ERR_OPEN;
                }
                CopyField(W->inputPath, sizeof W->inputPath, whole);
            }
        }
    } else if (!dot) {
        TTError("cannot specify the file type without suffix\nuse [-ns] option or include suffix in the file name\n");
        return TT_ERR_NO_NAME;
    }
    *TTWorkingOutputType() = 0;

    // 0 means not yet identified. A successful conversion stores the kind in the caller's record,
    // so `fileKind` must be 0 again before the same record is used for another file.
    if (I->fileKind == 0) {
        int r = ttGetImageInfoBy(W->inputPath, I, W->searchFolder, bySuffix);
        if (r != TT_OK) return Mapped(r);
        // From here on the path that was really found, perhaps in the search folder, is used for
        // reading, naming and messages.
        CopyField(W->inputPath, sizeof W->inputPath, I->foundPath);
        if (gFirstCall) {
            gIndexBase = gIndexCounter = TTGetConvertSettings()->globalIndex;
            gFirstCall = false;
        }
        if (TTIsContainerKind(I->fileKind)) {
            // Under automatic numbering a container keeps its own index and does not advance the
            // counter. With a fixed base, a missing index becomes 0.
            if (gIndexBase == -1)
                W->globalIndex = I->globalIndex;
            else if (W->globalIndex == -1)
                W->globalIndex = 0;
            if (W->paletteBank == 0 && I->paletteBank != 0) W->paletteBank = I->paletteBank;
        } else if (gIndexBase == -1) {
            W->globalIndex = ++gIndexCounter;
        } else if (W->globalIndex == -1) {
            W->globalIndex = 0;
        }
    }
    // Read from a file, whatever the steps below make of the working input.
    bool fileSource = I->fileKind != 6;
    int sourceKind = I->fileKind;
    // Only BMP and PIX sources read an alpha file; a second name is otherwise an output place that is not there.
    if (fileSource && W->maskPath[0] && sourceKind != 1 && sourceKind != 4) {
        TTError("Error : \"%s\" is no folder, and a %s source takes no alpha file; nothing was written\n", W->maskPath,
                ttSourceKindName(sourceKind));
        return TT_ERR_NO_NAME;
    }
    if (W->textureMode == 12) {
        // Twiddled in the DMA mipmap layout, which a twiddled texture gets by default.
        if (W->oldTwiddledMipmap) {
            TTWarning("Warning : the old Twiddled-Mipmap layout is not applied: Twiddled_DMA was asked\n");
            W->oldTwiddledMipmap = 0;
        }
        W->textureMode = 1;
    }
    // Mode 35 leaves the DXT kind open. A container whose alpha kind is not 3 becomes DXT1 with
    // RGB565; everything else, including a plain picture without alpha, becomes DXT5 with
    // ARGB4444.
    if (W->textureMode == 35) {
        bool dxt1 = TTIsContainerKind(I->fileKind) && I->alphaKind != 3;
        W->textureMode = dxt1 ? 30 : 34;
        W->pixelFormat = dxt1 ? 5 : 4;
    }
    int w = I->width, h = I->height;
    if (!TTCheckTextureSize(w, h)) return TT_ERR_CONTENT;
    // A container without mipmaps gets none merely because the defaults ask for them;
    // `forceMipmap` is needed.
    if (TTIsContainerKind(I->fileKind) && W->forceMipmap == 0 && I->mipmapped == 0) W->mipmap = 0;
    if (I->fileKind == 5 && TTIsVqType(static_cast<uint32_t>(I->typeCode)))
        if (int r = TTPalettizeVqPvr(TTGetWorkingInput(), W->inputPath,
                                     W->textureMode ? W->textureMode : settings->info.textureMode))
            return Mapped(r);
    // Mode 0 leaves the choice to the mode stored in the caller's info, which for a container is
    // first matched to its bit depth.
    if (W->textureMode == 0) {
        if (TTIsContainerKind(I->fileKind))
            if (int r = TTResolvePaletteMode(&settings->info.textureMode, I->bitsPerTexel)) return Mapped(r);
        W->textureMode = settings->info.textureMode;
    }

    // Output names: the mode's suffix, then into the output folder.
    int mode = W->textureMode;
    // Remembered now because `outputPath` is filled in just below, and the text output still has
    // to know where the name came from.
    bool givenOutput = W->outputPath[0] != '\0';
    const char* name = TTGetFileName(W->inputPath);
    char path[TT_JOIN_PATH_MAX];
    if (!givenOutput) {
        char* made = TTIsPs2Mode(mode)    ? TTMakeSvrPath(path, name)
                     : TTIsGcMode(mode)   ? TTMakeGvrPath(path, name)
                     : TTIsXboxMode(mode) ? TTMakeXvrPath(path, name)
                     : TTIsDdsMode(mode)  ? TTMakeDdsPath(path, name)
                     : TTIsPspMode(mode)  ? TTMakeUvrPath(path, name)
                                          : TTMakePvrPath(path, name);
        if (!made) {
            TTError("Error : output path too long \"%s\"\n", name);
            return TT_ERR_NO_NAME;
        }
        CopyField(W->outputPath, sizeof W->outputPath, path);
    }
    if (W->makeSourceText) {
        // With a given output the text file is named from the full input path and so keeps the
        // input's folder; otherwise it uses the bare file name.
        const char* from = givenOutput ? W->inputPath : name;
        char* made = TTIsPs2Mode(mode)                         ? TTMakeStrPath(path, from)
                     : TTIsGcMode(mode)                        ? TTMakeGtrPath(path, from)
                     : TTIsXboxMode(mode) || TTIsDdsMode(mode) ? TTMakeXtrPath(path, from)
                     : TTIsPspMode(mode)                       ? TTMakeUtrPath(path, from)
                                                               : TTMakePtrPath(path, from);
        if (!made) {
            TTError("Error : output path too long \"%s\"\n", name);
            return TT_ERR_NO_NAME;
        }
        CopyField(W->textOutputPath, sizeof W->textOutputPath, path);
    }
    if (W->outputFolder[0]) {
        // Without an output folder, a given output name keeps the folder it names.
        std::string joined = W->outputFolder;
        if (joined.back() != '/' && joined.back() != '\\') joined += '/';
        // Any folder in the output path is dropped here: folder "out" with "a/tex.pvr" gives
        // "out/tex.pvr".
        joined += TTGetFileName(W->outputPath);
        // A path that is too long is refused, because a cut one would name a different file.
        if (joined.size() >= TT_JOIN_PATH_MAX) {
            TTError("Error : output path too long \"%s\"\n", joined.c_str());
            return TT_ERR_NO_NAME;
        }
        CopyField(W->outputPath, sizeof W->outputPath, joined);
    }

    // Placed after the last change to the output names and before the first step that can write,
    // including the copy below. Input from memory has no file to protect.
    if (fileSource)
        if (int r = RefuseOverwrite(W, mode, sourceKind, named.c_str())) return r;

    // A source already in the target's format is rewritten, not encoded again,
    // unless the caller asked for something only encoding gives.
    {
        int kind = I->fileKind;
        bool sameKind = (kind == 5 && TTIsPvrMode(mode)) || (kind == 7 && TTIsPs2Mode(mode)) ||
                        (kind == 22 && TTIsPspMode(mode)) || (kind == 9 && TTIsXboxMode(mode)) ||
                        (kind == 8 && TTIsGcMode(mode));
        // A requested change of the twiddled mipmap layout applies to PVR containers only and is
        // done on the stored texels.
        bool layout = kind == 5 && (TTGetConvertToDma() || TTGetConvertToOldMipmap());
        std::string asked = sameKind ? AskedChanges(settings, I) : std::string();
        if (layout && settings->textureMode != 0 && settings->textureMode != 1)
            asked.insert(0, asked.empty() ? "texture mode" : "texture mode, ");
        if (layout && !asked.empty())
            TTWarning("Warning : the Twiddled-Mipmap layout is rewritten with the texels as they are; "
                      "not applied: %s\n",
                      asked.c_str());
        // A layout change goes ahead even if other options were asked, after the warning above. A
        // plain copy needs mode 0 and an empty list. The caller's mode is tested because the
        // working one has been filled in by now.
        if (sameKind && (layout || (settings->textureMode == 0 && asked.empty()))) {
            // What only acts on decoded texels of another kind, or on new mip levels, cannot act on a copy.
            if ((W->loaderSwitch != 0) != (W->reverseAlpha != 0))
                TTWarning("Warning : TGA reverse alpha is for TGA sources; \"%s\" is copied as it is\n", W->inputPath);
            if ((W->bmpAlphaSwitch != 0) != (W->reverseAlpha != 0))
                TTWarning("Warning : BMP reverse alpha is for BMP sources; \"%s\" is copied as it is\n", W->inputPath);
            if (W->writerSwitch2)
                TTWarning("Warning : repeat is for new mip levels; \"%s\" is copied with its own\n", W->inputPath);
            int r;
            // The last argument chooses the layout, 1 for DMA and 0 for the old one. The other
            // branches replace the index, with a separate function for GameCube files.
            if (kind == 5 && TTGetConvertToDma())
                r = TTConvertTwiddledMipmapDma(W->inputPath, W->outputPath, 1);
            else if (kind == 5 && TTGetConvertToOldMipmap())
                r = TTConvertTwiddledMipmapDma(W->inputPath, W->outputPath, 0);
            else if (kind == 8)
                r = TTUpdateGcGlobalIndex(W->inputPath, W->outputPath, W->globalIndex);
            else
                r = TTUpdateGlobalIndex(W->inputPath, W->outputPath, W->globalIndex);
            // With -1 no index was set, so the info reported back keeps the one read from the
            // source.
            if (r == TT_OK && W->globalIndex != -1) I->globalIndex = W->globalIndex;
            settings->info = *I;
            settings->info.sourceFlag = 0;
            return r;
        }
    }
    if (mode == 4) {
        // Small textures cannot fill a full codebook: a small one or twiddled.
        bool asked = (w > 32 && w != 64) || (w == 64 && W->vqAutoMipmap) || (W->vqKind != 3 && W->vqKind != 4);
        // VQ needs a square. For squares with kind 3 or 4: 128x128 stays mode 4; 64x64 stays too
        // unless `autoSmallVq` makes it 5; 32x32 becomes 5 with that switch and twiddled without
        // it.
        if (w != h) {
            TTWarning("Warning : Bad size. Ignore VQ option.\n");
            mode = 1;
        } else if (asked) {
        } else if (W->autoSmallVq) {
            if (w > 8) {
                TTMessage("Automatic SmallVQ(%dx%d).\n", w, h);
                mode = 5;
            } else {
                TTWarning("Warning : Too small size. Use Twiddled.\n");
                mode = 1;
            }
        } else if (w != 64) {
            TTWarning("Warning : Too small size. Use Twiddled.\n");
            mode = 1;
        }
        // Stored back so that the writers and the final report see the mode that was really used.
        W->textureMode = mode;
    }
    // These two tests follow the VQ rule because it may have changed the mode: a 64x32 texture
    // sent back to twiddled loses its mipmaps here.
    if (!TTModeHasMipmaps(mode)) W->mipmap = 0;
    if (!TTModeAllowsRectMipmaps(mode) && w != h) W->mipmap = 0;
    // The longest side depends on the target, so a size that passed the general check can still be
    // refused, such as 1024x1024 for the PSP.
    const int most = TTIsDdsMode(mode) ? 4096 : TTIsXboxMode(mode) ? 2048 : TTIsPspMode(mode) ? 512 : 1024;
    if (w > most || h > most) {
        if (fileSource)
            TTError("Error : \"%s\" is %dx%d; this target takes sides of %d at most\n", W->inputPath, w, h, most);
        else
            TTError("Error : Bad texture size from memory input (%dx%d).\n", w, h);
        return TT_ERR_UNSUPPORTED;
    }
    if (mode == 4 && W->vqKind == 1) W->vqAutoMipmap = 0;
    if (I->fileKind != 6) TTMessage("[INPUT] %s(%dx%d) ", W->inputPath, w, h);
    TTBeginWrite();
    if (mode != 4) TTMessage(W->mipmap == 1 ? "[AUTO MIPMAP]" : "[AUTO MIPMAP OFF]");
    if (W->autoForm == 1) TTMessage("[AUTO FORM]");
    if (mode >= -15 && mode <= -2) {
        static const char* const kBanners[] = {"[PS2 AUTO MODE]",      "[PS2 AUTO BIND MODE]", "[PS2 AUTO MODE]",
                                               "[PS2 AUTO MODE]",      "[PS2 AUTO BIND MODE]", "[PS2 AUTO BIND MODE]",
                                               "[GC AUTO MODE]",       "[GC AUTO BIND MODE]",  "[PSP AUTO MODE]",
                                               "[PSP AUTO BIND MODE]", "[PSP AUTO MODE]",      "[PSP AUTO MODE]",
                                               "[PSP AUTO BIND MODE]", "[PSP AUTO BIND MODE]"};
        // The table runs from -2 down to -15, so mode -2 reads entry 0, -8 entry 6 and -15 entry
        // 13. A new automatic mode needs its entry at the matching place.
        TTMessage("%s", kBanners[-2 - mode]);
        // Gets the address of `mode`, so the checks and the writer choice below go by the mode as
        // this call leaves it.
        if (int r = TTMakeAutoPalette(TTGetWorkingInput(), W->inputPath, &mode)) return Mapped(r);
    }
    int check = TTIsPs2Mode(mode)    ? TTCheckSvrPixelFormat(mode, W->pixelFormat)
                : TTIsXboxMode(mode) ? TTCheckXvrPixelFormat(mode, W->pixelFormat)
                : TTIsPspMode(mode)  ? TTCheckUvrPixelFormat(mode, W->pixelFormat)
                                     : 0;
    // Modes 22, 23, 26 and 27 need a colour format that can serve as a palette. I4, I8, IA4, RGBA8
    // and CMPR are turned down.
    if (TTIsGcMode(mode) && mode != 21 && mode != 24 && mode != 25 &&
        (W->pixelFormat <= 2 || W->pixelFormat == 6 || W->pixelFormat == 14)) {
        TTError("Error : Color LookUp Table Not Supported This Color Type.\n");
        check = TT_ERR_UNSUPPORTED;
    }
    if (check) return check;
    // Alpha dithering implies ordinary dithering, so both switches are on for the writer.
    if (W->alphaDither == 1) W->dither = 1, TTMessage("[ALPHA DITHER]");
    if (W->dither == 1) TTMessage("[DITHER]");
    if (W->globalIndex == -1)
        TTMessage("[GLOBAL INDEX none]");
    else
        TTMessage("[GLOBAL INDEX 0x%lx]", static_cast<unsigned long>(static_cast<uint32_t>(W->globalIndex)));

    int result;
    // Xbox and DDS have no palette file to write, so for them a palette source goes to the
    // ordinary writer.
    bool paletteTarget = TTIsPs2Mode(mode) || TTIsGcMode(mode) || TTIsPspMode(mode) || TTIsPvrMode(mode) || mode == 20;
    if (IsPaletteFileKind(I->fileKind) && paletteTarget) {
        result = PaletteWriter(mode);
    } else {
        if (const char* banner = Banner(mode)) TTMessage("%s", banner);
        result = Writer(mode);
    }
    if (result != TT_OK) return Mapped(result);
    mode = W->textureMode;  // the palettized sources resolve the automatic modes
    if (W->readAlpha) TTMessage("[READ ALPHA]");
    if (W->outputPath[0]) TTMessage("[OUTPUT] %s\n", W->outputPath);
    if (W->paletteOutputPath[0]) TTMessage("[OUTPUT] %s\n", W->paletteOutputPath);
    if (W->textOutputPath[0]) TTMessage("[OUTPUT TEXT FILE] %s\n", W->textOutputPath);

    // The full report is written only after success, so a failed conversion does not leave the
    // caller with a half-filled result.
    TTImageInfo* out = &settings->info;
    out->width = I->width, out->height = I->height, out->bitsPerTexel = I->bitsPerTexel;
    out->typeCode = I->typeCode;
    out->paletteBank = I->paletteBank, out->paletteEntries = I->paletteEntries;
    out->alphaKind = TTGetOutputAlphaKind(mode);
    out->globalIndex = W->globalIndex, out->pixelFormat = W->pixelFormat;
    // Twiddled in the default layout is reported as 12. Passed in again, 12 is turned back into
    // mode 1, so the report can serve as a request.
    out->textureMode = mode == 1 && W->oldTwiddledMipmap == 0 ? 12 : mode;
    out->mipmapped = W->mipmap;
    out->sourceFlag = 0;
    out->fileKind = I->fileKind;
    return TT_OK;
}

// A failure no step explained gets a line naming the source and what its
// result code means, so that no refusal ends with a bare number.
int TTConvertTexture(TTConvertSettings* settings) {
    // The error count taken before the call shows whether any step has already reported something.
    // Only a silent failure gets the general line, so the user does not read two explanations.
    // Null settings are skipped because the working record would describe an earlier conversion.
    const int before = ttErrorCount();
    const int result = ConvertTexture(settings);
    if (result == TT_OK || !settings || ttErrorCount() != before) return result;
    const TTConvertSettings* W = TTGetWorkingSettings();
    const char* dot = ttSuffixDot(W->inputPath);
    // "tex.bmp" gives "BMP" for the message; a name without a suffix, or ending in a dot, gives
    // "picture".
    std::string kind = dot && dot[1] ? dot + 1 : "picture";
    for (char& c : kind) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    const char* path = W->inputPath;
    switch (result) {
        case TT_ERR_MEMORY: TTError("Error : \"%s\": not enough memory to read it\n", path); break;
        case TT_ERR_OPEN:
            TTError("Error : \"%s\" cannot be opened as a %s file (missing, unreadable, or its header is not a %s "
                    "header)\n", path, kind.c_str(), kind.c_str());
            break;
        case TT_ERR_READ:
            TTError("Error : \"%s\" is damaged: it ends before the data its %s header describes, or a size or count "
                    "in that header is out of range\n", path, kind.c_str());
            break;
        case TT_ERR_UNSUPPORTED:
            TTError("Error : \"%s\" could not be converted as asked: its %s data or the options given are not "
                    "supported here (result 2000)\n", path, kind.c_str());
            break;
        case TT_ERR_CONTENT:
            TTError("Error : \"%s\" is %d x %d, a size this converter does not take (sides of 8 to 4096, powers of "
                    "two, for this target)\n", path, W->info.width, W->info.height);
            break;
        // The message does not alter the result, so callers get the same code whether or not a
        // line was added.
        default: TTError("Error : \"%s\" could not be converted (result %d)\n", path, result); break;
    }
    return result;
}

}  // extern "C"
