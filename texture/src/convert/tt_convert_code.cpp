// The one-word conversion code: option mappers, the code's fields and the
// output file names.
#include <cstring>
#include <string>

#include "core/tt_internal.h"
#include "ttlib.h"

namespace {

// Pixel-format mappers switch the automatic pixel format off for an explicit value.
int Explicit(int value) {
    TTGetConvertSettings()->autoForm = -16;
    return value;
}
// Counterpart of Explicit: passes the value through and switches the automatic format on. Both
// write the shared settings, so merely asking a format mapper for a number changes later
// behaviour.
int Automatic(int value) {
    TTGetConvertSettings()->autoForm = 1;
    return value;
}

// One row of a mapper: value is the caller's option, mode is the result when form is non-zero, and
// code is the number packed into the conversion code when form is 0.
struct Pair {
    int value, mode, code;
};

// Looks `value` up; `fallback` for any other value.
Pair Find(const Pair* table, int count, int value, Pair fallback) {
    for (int i = 0; i < count; ++i)
        if (table[i].value == value) return table[i];
    return fallback;
}

// Picks the mode or code column for a texture type. Unlike FormatMap it leaves autoForm alone, so
// a type can be looked up without side effects.
template <int N>
int TypeMap(const Pair (&table)[N], int value, Pair fallback, int form) {
    Pair p = Find(table, N, value, fallback);
    return form ? p.mode : p.code;
}

// Looks a pixel format up and records in autoForm whether it was listed. With the PS2 table and
// form 0, value 2 returns 8 and sets autoForm to -16, while value 0 misses, returns 0 and sets
// autoForm to 1.
template <int N>
int FormatMap(const Pair (&table)[N], int value, Pair fallback, int form) {
    for (const Pair& p : table)
        if (p.value == value) return Explicit(form ? p.mode : p.code);
    return Automatic(form ? fallback.mode : fallback.code);
}

// Index of the first character after the last separator of either kind, or 0 for a bare name. A
// path ending in a separator yields its own length, which is an empty file name.
size_t BaseStart(const std::string& path) {
    size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? 0 : cut + 1;
}

// The name without its suffix (the last dot of the file-name part).
std::string WithoutSuffix(const std::string& path) {
    // The dot must lie in the file-name part, or a dotted folder would be cut: "v1.2/wood" stays
    // whole, while "v1.2/wood.a.bmp" becomes "v1.2/wood.a".
    size_t base = BaseStart(path), dot = path.rfind('.');
    return dot != std::string::npos && dot >= base ? path.substr(0, dot) : path;
}

}  // namespace

extern "C" {

// Types 5 and 6 have modes 15 and 16 but share code 17, and types 2 and 3 share 18. The code
// therefore doesn't tell them apart; CompletePaletteMode settles the choice later from the bits
// per pixel of the input.
int TTPs2TextureMode(int value, int form) {
    static const Pair t[] = {{1, -3, 20}, {2, 17, 18}, {3, 18, 18}, {4, -2, 19}, {5, 15, 17}, {6, 16, 17}};
    return TypeMap(t, value, {0, 14, 16}, form);
}
int TTPs2PixelFormat(int value, int form) {
    static const Pair t[] = {{1, 8, 7}, {2, 9, 8}, {3, 10, 9}};
    return FormatMap(t, value, {0, 8, 0}, form);
}
int TTGcTextureMode(int value, int form) {
    static const Pair t[] = {{1, -9, 37}, {2, 26, 34}, {3, 27, 34}, {4, -8, 36}, {5, 22, 33}, {6, 23, 33}};
    return TypeMap(t, value, {0, 21, 32}, form);
}
int TTGcPixelFormat(int value, int form) {
    static const Pair t[] = {{1, 4, 20}, {2, 5, 21}, {3, 6, 22}, {4, 14, 23},
                             {5, 0, 16}, {6, 1, 17}, {7, 2, 18}, {8, 3, 19}};
    return FormatMap(t, value, {0, 4, 0}, form);
}
// Codes 49 to 55 run parallel to modes 28 to 34, and ApplyKind relies on that fixed distance to
// get the mode back. Any type outside 2 to 7 becomes 28 or 49.
int TTXboxTextureMode(int textureType, int pixelFormat, int form) {
    (void)pixelFormat;
    static const Pair t[] = {{2, 29, 50}, {3, 30, 51}, {4, 31, 52}, {5, 32, 53}, {6, 33, 54}, {7, 34, 55}};
    return TypeMap(t, textureType, {0, 28, 49}, form);
}
// The code column is undone by ApplyIndex, so a changed row needs the same change there. For
// example, format 9 gives code 50, which ApplyIndex turns back into mode 24.
int TTXboxPixelFormat(int textureType, int pixelFormat, int form) {
    static const Pair t[] = {{1, 2, 34},   {2, 19, 46},  {3, 3, 35},   {4, 5, 37},   {5, 12, 42},  {6, 4, 36},
                             {7, 20, 47},  {8, 6, 38},   {9, 24, 50},  {10, 21, 48}, {11, 23, 49}, {12, 7, 39},
                             {13, 15, 43}, {14, 16, 44}, {15, 10, 40}, {16, 0, 32},  {17, 17, 45}, {18, 1, 33},
                             {19, 11, 41}, {20, 25, 51}, {21, 26, 52},
                             // Named formats without a packing: the writer refuses
                             // them by name instead of writing RGB565. Their code
                             // indices are ones no other Xbox format uses.
                             {22, 14, 10}, {23, 13, 11}, {24, 18, 12}, {25, 8, 13}, {26, 22, 14}, {27, 9, 15}};
    // Compressed types default to the alpha-capable automatic format.
    Pair fallback = pixelFormat == 0 && textureType >= 4 && textureType <= 7 ? Pair{0, 4, 0} : Pair{0, 5, 0};
    return FormatMap(t, pixelFormat, fallback, form);
}
int TTPspTextureMode(int textureType, int pixelFormat, int form) {
    (void)pixelFormat;
    static const Pair t[] = {{1, -11, 43}, {2, 40, 41}, {3, 41, 41}, {4, -10, 42}, {5, 38, 40}, {6, 39, 40}};
    return TypeMap(t, textureType, {0, 36, 39}, form);
}
int TTPspPixelFormat(int textureType, int pixelFormat, int form) {
    (void)textureType;
    static const Pair t[] = {{1, 0, 46},  {2, 3, 50},  {3, 2, 47},  {4, 1, 42},  {5, 10, 58},
                             {6, 26, 59}, {7, 11, 60}, {8, 27, 61}, {9, 12, 62}, {10, 28, 63}};
    // Format 0 returns 0 in either form. The fallback below serves unlisted non-zero formats,
    // which give 8 when form is set and 0 otherwise.
    if (pixelFormat == 0) return Automatic(0);
    return FormatMap(t, pixelFormat, {0, 8, 0}, form);
}
int TTDdsTextureMode(int textureType, int pixelFormat, int form) {
    (void)textureType, (void)pixelFormat;
    return form ? 68 : 56;
}
int TTDdsPixelFormat(int textureType, int pixelFormat, int form) {
    (void)textureType;
    static const Pair t[] = {{0, 1, 24},   {2, 3, 26},   {3, 4, 27},   {4, 5, 28},   {5, 6, 29},   {6, 7, 30},
                             {7, 8, 31},   {8, 9, 53},   {9, 10, 54},  {10, 11, 55}, {15, 16, 56}, {19, 20, 32},
                             {20, 21, 41}, {32, 33, 58}, {33, 34, 59}, {34, 35, 60}, {35, 36, 61}, {36, 37, 62}};
    // Here 0 is a listed format and an unlisted one becomes mode 2 or code 25. Both outcomes go
    // through Explicit, so this mapper never turns the automatic format on.
    Pair p = Find(t, static_cast<int>(sizeof t / sizeof t[0]), pixelFormat, Pair{1, 2, 25});
    return Explicit(form ? p.mode : p.code);
}

// Packs the choices into one word: bit 31 means no mipmaps, bits 25 to 30 hold the kind, 19 to 24
// the index and 12 to 15 the highest mipmap level. Bits 16 to 18 and the low 12, which
// TTConvertByCode reads as level skip and flags, stay 0 here. PS2 type 2 with format 1, mipmaps on
// and form 0 gives kind 18 and index 7, so 0x24000000 | 0x380000 = 0x24380000.
uint32_t TTMakeConvertCode(int textureType, int pixelFormat, int mipmap, int callerTarget, int form,
                           int maxMipLevel) {
    int kind = 0, index = 0;
    switch (callerTarget) {
    case 0:
        kind = TTPs2TextureMode(textureType, form), index = TTPs2PixelFormat(pixelFormat, form);
        break;
    case 1:
        kind = TTGcTextureMode(textureType, form), index = TTGcPixelFormat(pixelFormat, form);
        break;
    case 2:
        kind = TTXboxTextureMode(textureType, pixelFormat, form);
        index = TTXboxPixelFormat(textureType, pixelFormat, form);
        break;
    case 4:
        kind = TTPspTextureMode(textureType, pixelFormat, form);
        index = TTPspPixelFormat(textureType, pixelFormat, form);
        break;
    case 6:
        kind = TTDdsTextureMode(textureType, pixelFormat, form);
        index = TTDdsPixelFormat(textureType, pixelFormat, form);
        break;
    default:
        // Other targets keep kind and index at 0 and leave autoForm as it was.
        break;
    }
    uint32_t code = mipmap ? 0u : 0x80000000u;
    // With form set the mappers return modes, some of them negative, that don't belong in these
    // fields. They were still called, so autoForm has been updated all the same.
    if (!form) code |= static_cast<uint32_t>(kind & 63) << 25 | static_cast<uint32_t>(index & 63) << 19;
    // The field is four bits wide; a level of 16 would spill into the level-skip bits.
    // Out-of-range levels leave it at 0.
    if (maxMipLevel > 0 && maxMipLevel < 16) code |= static_cast<uint32_t>(maxMipLevel) << 12;
    return code;
}

// Recovers the target family from the kind field alone, so the kind numbers of different targets
// must not overlap. Kinds outside the listed ranges give 5, which TTConvertByCode handles as the
// PVR target.
int TTCodeFileKind(uint32_t code) {
    int kind = static_cast<int>((code >> 25) & 63);
    if (kind >= 16 && kind <= 24) return 7;
    if (kind == 32 || kind == 33 || kind == 34 || kind == 36 || kind == 37) return 8;
    if (kind >= 39 && kind <= 47) return 22;
    if (kind >= 49 && kind <= 55) return 9;
    if (kind == 56) return 21;
    return 5;
}

// Both separators end the folder part, so a '/' path cannot carry a
// folder into the output name. Refuses (empty buffer) what would not fit.
int TTMakeOutputPath(const char* sourcePath, const char* outputFolder, char* buffer, int callerTarget) {
    if (!buffer) return TT_ERR_NULL;
    // Emptied before the checks, so each later refusal leaves a valid empty string.
    buffer[0] = '\0';
    if (!sourcePath) return TT_ERR_NO_NAME;
    std::string source = sourcePath;
    const char* suffix = callerTarget == 0   ? ".svr"
                         : callerTarget == 1 ? ".gvr"
                         : callerTarget == 2 ? ".xvr"
                         : callerTarget == 4 ? ".uvr"
                         : callerTarget == 6 ? ".dds"
                                             : ".pvr";
    // The folder goes first, then the old suffix: "art/wood.bmp" for target 2 becomes "wood.xvr".
    std::string name = WithoutSuffix(source.substr(BaseStart(source))) + suffix;
    std::string path;
    if (!outputFolder) {
        path = "./" + name;
    } else {
        std::string folder = outputFolder;
        bool ends = !folder.empty() && (folder.back() == '/' || folder.back() == '\\');
        path = folder + (ends ? "" : "/") + name;
    }
    // A length equal to the limit is refused too, because the terminator needs the last byte. The
    // caller's buffer must hold TT_JOIN_PATH_MAX bytes.
    if (path.size() >= TT_JOIN_PATH_MAX) return TT_ERR_NO_NAME;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return TT_OK;
}

// Swaps the suffix but keeps the folder, unlike TTMakeOutputPath. Returns buffer on success and
// null when the result doesn't fit; a null path or suffix counts as empty.
char* TTMakeSuffixedPath(char* buffer, const char* path, const char* suffix) {
    if (!buffer) return nullptr;
    // The result is complete in its own string before buffer is written, so path may point into
    // buffer.
    std::string result = WithoutSuffix(path ? path : "") + (suffix ? suffix : "");
    if (result.size() >= TT_JOIN_PATH_MAX) {
        buffer[0] = '\0';
        return nullptr;
    }
    std::memcpy(buffer, result.c_str(), result.size() + 1);
    return buffer;
}

// This and the wrappers below fix the suffix and inherit the buffer size and null result of
// TTMakeSuffixedPath.
char* TTMakePvrPath(char* buffer, const char* path) { return TTMakeSuffixedPath(buffer, path, ".pvr"); }
char* TTMakeSvrPath(char* buffer, const char* path) { return TTMakeSuffixedPath(buffer, path, ".svr"); }
char* TTMakeGvrPath(char* buffer, const char* path) { return TTMakeSuffixedPath(buffer, path, ".gvr"); }
char* TTMakeXvrPath(char* buffer, const char* path) { return TTMakeSuffixedPath(buffer, path, ".xvr"); }
char* TTMakeUvrPath(char* buffer, const char* path) { return TTMakeSuffixedPath(buffer, path, ".uvr"); }
char* TTMakeDdsPath(char* buffer, const char* path) { return TTMakeSuffixedPath(buffer, path, ".dds"); }
char* TTMakePtrPath(char* buffer, const char* path) { return TTMakeSuffixedPath(buffer, path, ".ptr"); }
char* TTMakeStrPath(char* buffer, const char* path) { return TTMakeSuffixedPath(buffer, path, ".str"); }
char* TTMakeGtrPath(char* buffer, const char* path) { return TTMakeSuffixedPath(buffer, path, ".gtr"); }
char* TTMakeXtrPath(char* buffer, const char* path) { return TTMakeSuffixedPath(buffer, path, ".xtr"); }
char* TTMakeUtrPath(char* buffer, const char* path) { return TTMakeSuffixedPath(buffer, path, ".utr"); }
char* TTMakePtpPath(char* buffer, const char* path) { return TTMakeSuffixedPath(buffer, path, ".ptp"); }
char* TTMakeStpPath(char* buffer, const char* path) { return TTMakeSuffixedPath(buffer, path, ".stp"); }
char* TTMakeGtpPath(char* buffer, const char* path) { return TTMakeSuffixedPath(buffer, path, ".gtp"); }
char* TTMakeUtpPath(char* buffer, const char* path) { return TTMakeSuffixedPath(buffer, path, ".utp"); }

}  // extern "C"
