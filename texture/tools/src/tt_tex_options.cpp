// Texture options taken from an option resource (.vrr or .kxr beside the
// image, or a named file) and the texture lock.
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "kxr.h"
#include "kxr_records.h"
#include "tt_tools_internal.h"

namespace {

using Record = KXRTexConvertOptions;

// Only a regular file counts, so a folder that happens to be called "a.vrr" is not taken for an
// option file.
bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// What differs between the targets. Apply calls the members in the order select, initWorking,
// mode, format; the last two turn the record's codes into the converter's own.
struct Mapping {
    int target;
    int (*select)(void);
    void (*initWorking)(TTConvertSettings*);
    int (*mode)(const Record&);
    int (*format)(const Record&);
};

void InitGcWorking(TTConvertSettings* s) { TTInitGcSettings(s); }

// Returns 1 when the record was applied; 0 for a null or locked record, with the settings
// untouched.
int Apply(const Record* r, const Mapping& m) {
    if (!r) return 0;
    if (r->lockOn == 1) {
        TTMessage("[TEXTURE LOCK] ");
        return 0;
    }
    // The reset must not lose the files and folders of the command line.
    TTConvertSettings* s = TTGetConvertSettings();
    // This has to be a copy by value taken before select(), because `s` points at the very record
    // that is reset.
    TTConvertSettings kept = *s;
    m.select();
    // The listed fields are arrays, so sizeof covers the whole field with its terminator. A new
    // path field in TTConvertSettings must be added here to survive the reset.
    for (auto field : {&TTConvertSettings::outputFolder, &TTConvertSettings::searchFolder, &TTConvertSettings::inputPath,
                       &TTConvertSettings::extraPath, &TTConvertSettings::thirdInputPath, &TTConvertSettings::maskPath,
                       &TTConvertSettings::vqPath, &TTConvertSettings::outputPath,
                       &TTConvertSettings::paletteOutputPath})
        std::memcpy(s->*field, kept.*field, sizeof(s->*field));
    s->alphaFileMark = kept.alphaFileMark;
    TTConvertSettings* w = TTGetWorkingSettings();
    w->target = m.target;
    m.initWorking(w);
    s->globalIndex = r->globalIndex;
    s->paletteBank = r->paletteBank;
    s->textureMode = m.mode(*r);
    // Must come before m.format: QlFormat stores -16 here for an explicit format, and setting 1
    // afterwards would turn that choice back into an automatic one.
    s->autoForm = 1;
    s->pixelFormat = m.format(*r);
    TTSetMipmap(r->mipmapOn);
    s->vqAutoMipmap = r->mipmapOn;
    s->maxMipLevel = r->maxMipLevel;
    s->dither = r->dither == 1 ? 1 : 0;
    s->alphaDither = r->alphaDither == 1 ? 1 : 0;
    return 1;
}

// Pixel formats 0 and 1 both map to 0, so only autoForm tells them apart: 0 leaves it at 1, while
// 1 sets it to -16.
int QlFormat(int pixelFormat) {
    // The mapping marks the choice as given, but for AUTO.
    int value = TTQLPixelFormat(pixelFormat);
    TTGetConvertSettings()->autoForm = pixelFormat == 0 ? 1 : -16;
    return value;
}

const Mapping kQl{TT_TARGET_PVR, TTSelectPvrTarget, TTInitPvrSettings,
                  [](const Record& r) { return TTQLTextureMode(r.textureType); },
                  [](const Record& r) { return QlFormat(r.pixelFormat); }};
const Mapping kPs2{TT_TARGET_PS2, TTSelectPs2Target, TTInitPs2Settings,
                   [](const Record& r) { return TTPs2TextureMode(r.textureType, 1); },
                   [](const Record& r) { return TTPs2PixelFormat(r.pixelFormat, 1); }};
const Mapping kGc{TT_TARGET_GC, TTSelectGcTarget, InitGcWorking,
                  [](const Record& r) { return TTGcTextureMode(r.textureType, 1); },
                  [](const Record& r) { return TTGcPixelFormat(r.pixelFormat, 1); }};
// For Xbox and PSP, mode and format both depend on the pair of texture type and pixel format, so
// both callbacks pass the two on.
const Mapping kXbox{TT_TARGET_XBOX, TTSelectXboxTarget, TTInitXboxSettings,
                    [](const Record& r) { return TTXboxTextureMode(r.textureType, r.pixelFormat, 1); },
                    [](const Record& r) { return TTXboxPixelFormat(r.textureType, r.pixelFormat, 1); }};
const Mapping kPsp{TT_TARGET_PSP, TTSelectPspTarget, TTInitPspSettings,
                   [](const Record& r) { return TTPspTextureMode(r.textureType, r.pixelFormat, 1); },
                   [](const Record& r) { return TTPspPixelFormat(r.textureType, r.pixelFormat, 1); }};

}  // namespace

extern "C" {

// Types 1 to 7 keep their number and 8 becomes 12. Type 0 and anything out of range give -1.
int TTQLTextureMode(int textureType) {
    static const int kModes[] = {-1, 1, 2, 3, 4, 5, 6, 7, 12};
    return textureType >= 0 && textureType <= 8 ? kModes[textureType] : -1;
}

// Not a plain shift by one: 3 gives 2, but 4 gives 4 and 5 gives 3. Out of range falls back to 0.
int TTQLPixelFormat(int pixelFormat) {
    static const int kFormats[] = {0, 0, 1, 2, 4, 3, 6};
    return pixelFormat >= 0 && pixelFormat <= 6 ? kFormats[pixelFormat] : 0;
}

// The five entry points take a void pointer so that they fit one table, yet each expects a
// KXRTexConvertOptions record behind it.
int TTApplyQLTexOptions(const void* record) { return Apply(static_cast<const Record*>(record), kQl); }
int TTApplyPS2TexOptions(const void* record) { return Apply(static_cast<const Record*>(record), kPs2); }
int TTApplyGCTexOptions(const void* record) { return Apply(static_cast<const Record*>(record), kGc); }
int TTApplyXboxTexOptions(const void* record) { return Apply(static_cast<const Record*>(record), kXbox); }
int TTApplyPSPTexOptions(const void* record) { return Apply(static_cast<const Record*>(record), kPsp); }

// A named file that is missing is reported as an error. Without a name, a missing option file
// beside the image is normal and gives a quiet 0.
int TTFindTexOptions(const char* optionFile, int target) {
    std::string path;
    if (optionFile) {
        if (!Exists(optionFile)) {
            TTError("not found kxr(vrr) file\n");
            return 0;
        }
        path = optionFile;
    } else {
        std::string input = TTGetConvertSettings()->inputPath;
        if (input.empty()) return 0;
        char buffer[TT_JOIN_PATH_MAX];
        // The first hit wins, so with both files present ".vrr" is used and ".kxr" ignored. A path
        // that can't be built just skips its suffix.
        for (const char* suffix : {".vrr", ".kxr"}) {
            if (TTMakeSuffixedPath(buffer, input.c_str(), suffix) && Exists(buffer)) {
                path = buffer;
                break;
            }
        }
        if (path.empty()) return 0;
    }
    TTMessage("[FIND RESOURCE] ");
    struct Row {
        int target;
        KXRChunkTypeGetter type;
        int (*apply)(const void*);
        const char* missing;
    };
    static const Row kRows[] = {
        {TT_TARGET_PS2, kxrGetPS2TexConvertOptionsType, TTApplyPS2TexOptions, "not found \"PS2TexConvertOptions\" chunk\n"},
        {TT_TARGET_GC, kxrGetGCTexConvertOptionsType, TTApplyGCTexOptions, "not found \"GCTexConvertOptions\" chunk\n"},
        {TT_TARGET_XBOX, kxrGetXboxTexConvertOptionsType, TTApplyXboxTexOptions,
         "not found \"XboxTexConvertOptions\" chunk\n"},
        {TT_TARGET_PSP, kxrGetPSPTexConvertOptionsType, TTApplyPSPTexOptions, "not found \"PSPTexConvertOptions\" chunk\n"},
        {TT_TARGET_PVR, kxrGetQLTexConvertOptionsType, TTApplyQLTexOptions, "not found \"QLTexConvertOptions\" chunk\n"},
    };
    for (const Row& row : kRows) {
        if (row.target != target) continue;
        // Zeroed first, so a field the reader doesn't fill counts as 0.
        Record record{};
        // The row's type picks the chunk to read. Any other result than KXR_FILE_DONE, an
        // unreadable file included, is reported as a missing chunk.
        if (kxrReadFile(path.c_str(), &record, nullptr, row.type) != KXR_FILE_DONE) {
            TTError("%s", row.missing);
            return 0;
        }
        // The result is dropped on purpose of the return value: a locked record still counts as
        // found and gives 1, though it changed no setting.
        row.apply(&record);
        return 1;
    }
    return 0;
}

}  // extern "C"
