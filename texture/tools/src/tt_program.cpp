// The body of the six converter programs: messages on standard output,
// errors and warnings on standard error, the library's target set up, the
// command line read, and one conversion.
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/file_batch.h"
#include "platform/path.h"
#include "tt_tools_internal.h"

namespace {

// Progress texts come without line ends. A line still open on standard
// output is ended before anything goes to standard error, so an error never
// trails the progress line on a terminal that shows both.
bool gLineOpen = false;
int gWarnings = 0;

ssize_t ToStdout(void*, const char* bytes, size_t size) {
    size_t written = std::fwrite(bytes, 1, size, stdout);
    if (written) gLineOpen = bytes[written - 1] != '\n';
    return static_cast<ssize_t>(written);
}

// The library's log texts and the message callback both go through here.
FILE* ProgressStream() {
    static FILE* stream = [] {
        cookie_io_functions_t io{};
        io.write = ToStdout;
        FILE* f = fopencookie(nullptr, "w", io);
        if (f) std::setvbuf(f, nullptr, _IONBF, 0);
        return f ? f : stdout;
    }();
    return stream;
}

void EndProgressLine() {
    std::fflush(ProgressStream());
    if (gLineOpen) std::fputc('\n', stdout), gLineOpen = false;
    std::fflush(stdout);
}

void ToStderr(const char* text) {
    EndProgressLine();
    std::fputs(text, stderr);
    size_t n = std::strlen(text);
    if (n == 0 || text[n - 1] != '\n') std::fputc('\n', stderr);
}

void OnMessage(const char* text) { std::fputs(text, ProgressStream()); }
void OnError(const char* text) { ToStderr(text); }
void OnWarning(const char* text) {
    ++gWarnings;
    ToStderr(text);
}

}  // namespace

namespace tttools {
namespace {

// The palette setting as typed: its parser marks the value in the argument list.
struct {
    bool given;
    std::string text;
    int fields[3];
} gPaletteAsked;

// The row of an option by its short name; null when the converter has none.
const Row* RowOf(const Converter& c, const char* shortName) {
    for (int r = 0; r < c.rowCount; ++r)
        if (std::strcmp(c.rows[r].shortName, shortName) == 0) return &c.rows[r];
    return nullptr;
}

// Index of the option's first occurrence, either spelling; -1 when not given.
int Given(const Converter& c, int argc, char** argv, const char* shortName) {
    const Row* row = RowOf(c, shortName);
    return row ? TTFindOption(argc, argv, row->shortName, row->longName) : -1;
}

// A whole signed decimal number within [low, high].
bool Number(const char* text, long long low, long long high, long long* out = nullptr) {
    const char* p = text;
    bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    if (!*p) return false;
    long long v = 0;
    for (; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        v = v * 10 + (*p - '0');
        if (v > high + 1 && v > -low + 1) return false;
    }
    if (negative) v = -v;
    if (out) *out = v;
    return v >= low && v <= high;
}

// Numbers between separators, each within [0, high]; their count.
int Numbers(const std::string& text, const char* separators, long long high, bool emptyAllowed) {
    int count = 0;
    std::string piece;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || std::strchr(separators, text[i])) {
            if (piece.empty()) {
                if (!emptyAllowed) return -1;
            } else if (!Number(piece.c_str(), 0, high)) {
                return -1;
            } else {
                ++count;
            }
            piece.clear();
        } else {
            piece += text[i];
        }
    }
    return count;
}

bool BadValue(const char* option, const char* value, const char* what) {
    TTError("bad value \"%s\" for %s: %s\n", value, option, what);
    return false;
}

// What the option tables take as they stand is read leniently; a user's
// command line is read strictly: an option this converter does not have, or a
// value that does not read as the option's kind of value, stops the run
// before anything is written.
bool CheckCommandLine(const Converter& c, int argc, char** argv) {
    for (int i = 1; argv && i < argc; ++i) {
        const char* arg = argv[i];
        if (!arg) continue;
        if (const Row* hit = FindRow(c, arg)) {
            i += hit->params;
            continue;
        }
        if (arg[0] == '-' && !TTIsDirectory(Slashes(arg).c_str())) {
            TTError("unknown option \"%s\" (%s -h lists the options)\n", arg, argv[0] ? TTGetFileName(argv[0]) : "");
            return false;
        }
    }
    auto value = [&](const char* shortName, const char** option) -> const char* {
        int at = Given(c, argc, argv, shortName);
        if (at < 0 || at + 1 >= argc || !argv[at + 1]) return nullptr;
        *option = argv[at];
        return argv[at + 1];
    };
    const char* option = nullptr;
    if (const char* v = value("-gi", &option))
        if (!Number(v, INT32_MIN, INT32_MAX)) return BadValue(option, v, "a whole number of 32 bits");
    if (const char* v = value("-mml", &option))
        if (!Number(v, 0, INT32_MAX)) return BadValue(option, v, "a whole number, 0 or more");
    if (const char* v = value("-tc", &option)) {
        int n = Numbers(v, ", ", 255, true);
        if (n != 1 && n != 3) return BadValue(option, v, "a palette index or R,G,B, each 0 to 255");
    }
    gPaletteAsked = {};
    if (const char* v = value("-ps", &option)) {
        int n = Numbers(v, ",", INT32_MAX, true);
        if (n < 1 || std::string(v).find_first_not_of("0123456789,") != std::string::npos)
            return BadValue(option, v, "<bankID>,<start>,<count> in decimal");
        // Fields as typed: bank, start, count.
        long long f[3] = {0, 0, 0};
        int k = 0;
        for (const char* p = v; *p && k < 3; ++p) {
            if (*p == ',') ++k;
            else f[k] = f[k] * 10 + (*p - '0');
        }
        gPaletteAsked.given = true;
        gPaletteAsked.text = v;
        for (int i = 0; i < 3; ++i) gPaletteAsked.fields[i] = static_cast<int>(f[i]);
    }
    if (const char* v = value("-pa0", &option)) {
        if (Numbers(v, ",_", 255, false) < 1) return BadValue(option, v, "palette entries 0 to 255, as 3 or 10_12, by commas");
    }
    if (const char* v = value("-p", &option))
        if (!TTIsDirectory(Slashes(v).c_str())) return BadValue(option, v, "no such folder");
    return true;
}

bool IsPaletteMode(int m) {
    auto in = [m](int lo, int hi) { return m >= lo && m <= hi; };
    return in(6, 7) || m == 20 || in(15, 18) || in(-7, -2) || in(22, 23) || in(26, 27) || in(-9, -8) || in(38, 41) ||
           in(-15, -10);
}

// Options that the command line took but that cannot act on this texture:
// said before the conversion where the command line alone tells.
void WarnBeforeConversion(const Converter& c, int argc, char** argv) {
    TTConvertSettings* s = TTGetConvertSettings();
    if (c.kind == TT_CONVERTER_PVR) {
        if (Given(c, argc, argv, "-8") > 0 && s->pixelFormat != 6)
            TTWarning("Warning : -8 (ARGB8888) is for palettized textures (-p4, -p8) only; not applied\n");
        if (Given(c, argc, argv, "-bu") > 0)
            for (const char* other : {"-v3", "-v3a", "-sv3", "-v4", "-v4a", "-sv4", "-p4", "-p8"})
                if (int at = Given(c, argc, argv, other); at > 0)
                    TTWarning("Warning : a BUMP texture (-bu) is written twiddled; %s not applied\n", argv[at]);
    }
    if (gPaletteAsked.given &&
        (s->paletteBank != gPaletteAsked.fields[0] || s->paletteStart != gPaletteAsked.fields[1] ||
         s->paletteEntries != gPaletteAsked.fields[2]))
        TTWarning("Warning : -ps \"%s\" was corrected to bank %d, start %d, count %d\n", gPaletteAsked.text.c_str(),
                  s->paletteBank, s->paletteStart, s->paletteEntries);
}

// Said after the conversion, from what was written.
void WarnAfterConversion(const Converter& c, int argc, char** argv) {
    const TTConvertSettings* s = TTGetConvertSettings();
    const TTConvertSettings* w = TTGetWorkingSettings();
    const TTImageInfo& out = s->info;
    auto given = [&](const char* name) {
        int at = Given(c, argc, argv, name);
        return at > 0 ? argv[at] : nullptr;
    };
    if (const char* o = given("-mm"); o && !out.mipmapped)
        TTWarning("Warning : %s: the texture was written without mipmaps, which its type or size does not take\n", o);
    for (const char* name : {"-rep", "-mml"})
        if (const char* o = given(name); o && !out.mipmapped)
            TTWarning("Warning : %s is for mipmaps, and the texture was written without; not applied\n", o);
    // A DDS or container source with mip levels of its own keeps them: none are made.
    TTImageInfo source{};
    if (const char* o = given("-rep"); o && out.mipmapped && (out.fileKind == 21 || TTIsContainerKind(out.fileKind)) &&
                                       TTGetImageInfo(w->inputPath, &source, nullptr) == TT_OK && source.mipmapped)
        TTWarning("Warning : %s is for new mip levels, and the source's own were kept; not applied\n", o);
    const bool vq = out.textureMode == 4 || out.textureMode == 5;
    if (const char* o = given("-nvm"); o && !vq)
        TTWarning("Warning : %s is for VQ textures, and the texture is not VQ; not applied\n", o);
    if (const char* o = given("-v4p"); o && !(vq && w->vqKind == 4))
        TTWarning("Warning : %s is for VQ algorithm 4 (-v4, -v4a, -sv4), which was not used; not applied\n", o);
    const bool twiddled = out.textureMode == -1 || out.textureMode == 1 || out.textureMode == 12;
    if (const char* o = given("-tmo"); o && !(twiddled && out.mipmapped))
        TTWarning("Warning : %s is for twiddled textures with mipmaps; not applied\n", o);
    for (const char* name : {"-2tmd", "-2tmo"})
        if (const char* o = given(name); o && out.fileKind != 5)
            TTWarning("Warning : %s rewrites .pvr textures, and the source is none; not applied\n", o);
    if (const char* o = given("-t1"); o && !(w->autoForm == 1 && w->info.alphaKind == 3))
        TTWarning("Warning : %s is for sources with graded alpha and no pixel format given; not applied\n", o);
    if (const char* o = given("-b4"); o && !(w->autoForm == 1 && w->info.alphaKind == 2))
        TTWarning("Warning : %s is for sources with bilevel alpha and no pixel format given; not applied\n", o);
    if (!IsPaletteMode(out.textureMode))
        for (const char* name : {"-pa0", "-ps", "-ob"})
            if (const char* o = given(name))
                TTWarning("Warning : %s is for palettized textures, and the texture written is not; not applied\n", o);
}

}  // namespace
}  // namespace tttools

using namespace tttools;

extern "C" int TTRunConverter(int kind, int argc, char** argv) {
    const Converter& c = GetConverter(kind);
    TTSetInfoLogFile(ProgressStream());
    TTSetMessageCallback(OnMessage);
    TTSetErrorCallback(OnError);
    TTSetWarningCallback(OnWarning);
    gWarnings = 0;

    if (TTFindOption(argc, argv, "-h", "-help") > 0) {
        PrintUsage(c, argv);
        EndProgressLine();
        return 0;
    }
    if (TTFindOption(argc, argv, "-v", "-ver") > 0) {
        TTPrintLog("%s Converter Version %s\n", c.name, c.version);
        EndProgressLine();
        return 0;
    }

    switch (kind) {
        case TT_CONVERTER_PVR: TTInitPvrLibrary(); break;
        case TT_CONVERTER_SVR: TTInitPs2Library(); break;
        case TT_CONVERTER_GVR: TTInitGcLibrary(); break;
        case TT_CONVERTER_XVR: TTInitXboxLibrary(); break;
        case TT_CONVERTER_UVR: TTInitPspLibrary(); break;
        default: TTInitDdsLibrary(); break;
    }
    if (!CheckCommandLine(c, argc, argv)) {
        EndProgressLine();
        return 2;
    }
    int named = ScanFileNames(c, argc, argv);
    int parsed = named ? ParseOptions(c, argc, argv) : 0;
    TTConvertSettings* s = TTGetConvertSettings();
    // A third name is read only as the priority file of VQ algorithm 4.
    if (named && s->thirdInputPath[0] && !(c.kind == TT_CONVERTER_PVR && Given(c, argc, argv, "-v4p") > 0)) {
        TTError("too many file names: \"%s\" is neither a folder nor a file this conversion reads\n",
                s->thirdInputPath);
        named = 0;
    }
    if (!named || !parsed) {
        EndProgressLine();
        return 2;
    }
    WarnBeforeConversion(c, argc, argv);

    // The texture and its palette file take their places together, or
    // neither does.
    kxplat::FileBatch files;
    kxplat::FolderNamesKept names;
    int result = TTConvertTexture(s);
    if (result == TT_OK) WarnAfterConversion(c, argc, argv);
    const char* program = argv && argv[0] ? TTGetFileName(argv[0]) : "";
    EndProgressLine();
    if (result != TT_OK) {
        std::fprintf(stderr, "%s: conversion failed (result %d)\n", program, result);
        return 1;
    }
    std::string why;
    if (!files.PutInPlace(&why)) {
        std::fprintf(stderr, "%s: %s\n", program, why.c_str());
        return 1;
    }
    // Written, but not as the source asked: the warnings above say what changed.
    if (gWarnings) {
        std::fprintf(stderr, "%s: converted with %d warning%s\n", program, gWarnings, gWarnings == 1 ? "" : "s");
        return 3;
    }
    return 0;
}
