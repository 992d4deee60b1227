// The command-line engine of the converters: option lookup, file-name
// scanning, option walking in table order, usage and the program body.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "tt_tools_internal.h"

namespace tttools {
namespace {

bool Equal(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

// Path fields of the settings that the scanner fills, in file-name order.
char* FileField(TTConvertSettings* s, int n) {
    switch (n) {
        case 0: return s->inputPath;
        case 1: return s->extraPath;
        default: return s->thirdInputPath;
    }
}

}  // namespace

int ParseInt(const char* text) {
    if (!text) return 0;
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    return static_cast<int>(value);
}

bool StoreField(char* field, const char* text, const char* what) {
    if (!text) return false;
    size_t n = std::strlen(text);
    if (n >= TT_PATH_FIELD) {
        TTError("%s too long (%d characters, at most %d): \"%.40s...\"\n", what, static_cast<int>(n),
                TT_PATH_FIELD - 1, text);
        return false;
    }
    std::memcpy(field, text, n + 1);
    return true;
}

std::string Slashes(const char* text) {
    std::string s = text ? text : "";
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

const Row* FindRow(const Converter& c, const char* arg) {
    for (int r = 0; r < c.rowCount; ++r)
        if (Equal(arg, c.rows[r].shortName) || Equal(arg, c.rows[r].longName)) return &c.rows[r];
    return nullptr;
}

int ScanFileNames(const Converter& c, int argc, char** argv) {
    TTConvertSettings* s = TTGetConvertSettings();
    bool priority = false;
    int names = 0;
    for (int i = 1; argv && i < argc; ++i) {
        const char* arg = argv[i];
        if (!arg) continue;
        if (const Row* hit = FindRow(c, arg)) {
            if (c.kind == TT_CONVERTER_PVR && Equal(hit->shortName, "-v4p")) priority = true;
            i += hit->params;
            continue;
        }
        std::string path = Slashes(arg);
        if (TTIsDirectory(path.c_str())) {
            char absolute[TT_PATH_FIELD];
            if (TTMakeAbsolutePath(absolute, path.c_str())) StoreField(s->outputFolder, absolute, "output folder");
            continue;
        }
        if (arg[0] == '-') continue;
        if (names == 3) {
            TTError("too many file names\n");
            return 0;
        }
        char absolute[TT_PATH_FIELD];
        if (TTMakeAbsolutePath(absolute, path.c_str())) StoreField(FileField(s, names), absolute, "file name");
        ++names;
    }
    if (names == 0) {
        TTError("not specified input file\n");
        return 0;
    }
    if (c.kind == TT_CONVERTER_PVR && priority) {
        if (names == 1) {
            TTError("not specified VQ4 priority file\n");
            return 0;
        }
        if (names == 2) {
            std::memcpy(s->vqPath, s->extraPath, sizeof s->vqPath);
        } else {
            std::memcpy(s->maskPath, s->extraPath, sizeof s->maskPath);
            s->alphaFileMark = 1;
            std::memcpy(s->vqPath, s->thirdInputPath, sizeof s->vqPath);
        }
        return 1;
    }
    if (names >= 2) {
        std::memcpy(s->maskPath, s->extraPath, sizeof s->maskPath);
        s->alphaFileMark = 1;
    }
    return 1;
}

int ParseOptions(const Converter& c, int argc, char** argv) {
    if (argc == 0 || !argv) return 1;
    TTConvertSettings* s = TTGetConvertSettings();
    if (!TTIsTargetInitialised(c.target))
        TTEnsureTargetSettings(c.kind == TT_CONVERTER_DDS ? TT_TARGET_PVR : c.target);
    if (c.kind != TT_CONVERTER_DDS) s->addToTextureList = 0;
    ParseState state{argc, argv, false};
    for (int r = 0; r < c.rowCount; ++r) {
        const Row& row = c.rows[r];
        int i = TTFindOption(argc, argv, row.shortName, row.longName);
        if (i < 0) continue;
        if (i + row.params >= argc) {
            TTError("not enough parameter.\"%s\" needs %d params", argv[i], row.params);
            return 0;
        }
        if (row.action && !row.action(row.params ? argv[i + 1] : nullptr, state)) return 0;
    }
    return 1;
}

void PrintUsage(const Converter& c, char** argv) {
    const char* program = argv && argv[0] ? TTGetFileName(argv[0]) : "";
    TTPrintLog("\n");
    TTPrintLog("%s Converter Version %s\n", c.name, c.version);
    TTPrintLog("\n");
    TTPrintLog("Usage:\n");
    TTPrintLog("-<command line>-\n");
    TTPrintLog("    convert      : %s %s <infile1> [<outpath>]\n", program, "[options]");
    TTPrintLog("    convert      : %s %s <infile1.bmp> [<alpha.bmp>] [<outpath>]\n", program, "[options]");
    TTPrintLog("    convert      : %s %s <infile1.pix> [<alpha.mask>] [<outpath>]\n", program, "[options]");
    TTPrintLog("    infile       : %s %s %s %s %s %s %s %s\n", ".bmp", ".tga", ".pic", ".pix", ".iff", ".rla", ".png",
               ".tm2");
    switch (c.kind) {
        case TT_CONVERTER_UVR:
            TTPrintLog("                   %s %s %s %s %s %s %s %s\n", ".pvr", ".svr", ".gvr", ".xvr", ".uvr", ".dds",
                       ".tif", ".tiff");
            break;
        case TT_CONVERTER_DDS:
            TTPrintLog("                   %s %s %s %s %s\n", ".pvr", ".svr", ".gvr", ".xvr", ".dds");
            break;
        default:
            TTPrintLog("                   %s %s %s %s %s %s %s\n", ".pvr", ".svr", ".gvr", ".xvr", ".dds", ".tif",
                       ".tiff");
            break;
    }
    // The pictures read beside those of the lists above.
    TTPrintLog("                   %s %s %s%s\n", ".gif", ".jpg", ".jpeg", c.kind == TT_CONVERTER_DDS ? " .tif .tiff" : "");
    switch (c.kind) {
        case TT_CONVERTER_PVR: TTPrintLog("    outfile      : %s %s(palette)\n", ".pvr", ".pvp"); break;
        case TT_CONVERTER_SVR: TTPrintLog("    outfile      : %s %s(palette)\n", ".svr", ".svp"); break;
        case TT_CONVERTER_GVR: TTPrintLog("    outfile      : %s %s(palette)\n", ".gvr", ".gvp"); break;
        case TT_CONVERTER_UVR: TTPrintLog("    outfile      : %s %s(palette)\n", ".uvr", ".uvp"); break;
        case TT_CONVERTER_XVR: TTPrintLog("    outfile      : %s\n", ".xvr"); break;
        default: TTPrintLog("    outfile      : %s\n", ".dds"); break;
    }
    TTPrintLog("\n");
    int count = 0;
    const TTHelpLine* rows = HelpRows(c.kind, &count);
    TTPrintHelpTable(rows, count, 0, 0);
}

}  // namespace tttools

using namespace tttools;

extern "C" {

int TTFindOption(int argc, char** argv, const char* shortName, const char* longName) {
    for (int i = 0; argv && i < argc; ++i) {
        if (!argv[i]) continue;
        if (Equal(argv[i], shortName) || Equal(argv[i], longName)) return i;
    }
    return -1;
}

int TTFindArgument(int count, char** texts, const char* text) {
    for (int i = 0; texts && i < count; ++i)
        if (texts[i] && Equal(texts[i], text)) return i;
    return -1;
}

int TTGetFileArgument(int argc, char** argv, int n) {
    int seen = 0;
    for (int i = 1; argv && i < argc; ++i) {
        if (!argv[i] || argv[i][0] == '-') continue;
        if (seen++ == n) return i;
    }
    return -1;
}

int TTIsDirectory(const char* path) {
    if (!path || !*path) return 0;
    std::string p = path;
    if (p.size() > 1 && (p.back() == '\\' || p.back() == '/')) p.pop_back();
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? 1 : 0;
}

int TTMakeAbsolutePath(char* destination, const char* name) {
    if (!destination || !name || !*name) return 0;
    std::string typed = Slashes(name);
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) {
        if (errno == ERANGE) TTError("current folder too long (at most 255 characters)\n");
        return 0;
    }
    size_t length = std::strlen(cwd);
    if (length == 0) return 0;
    if (length > 255) {
        TTError("current folder too long (%d characters, at most 255)\n", static_cast<int>(length));
        return 0;
    }
    std::string folder = cwd;
    if (folder.back() != '/') folder += '/';
    const char* n = typed.c_str();
    std::string result;
    if (n[0] == '.' && n[1] == '/')
        result = folder + (n + 2);
    else if (n[0] == '.')
        result = folder + n;
    else if (n[0] != '/' && (n[1] == '\0' || n[1] != ':') && (n[1] == '\0' || (n[2] != '/')))
        result = folder + n;
    else
        result = n;
    if (result.size() >= TT_PATH_FIELD) {
        TTError("path too long (%d characters, at most %d): \"%.40s...\"\n", static_cast<int>(result.size()),
                TT_PATH_FIELD - 1, result.c_str());
        return 0;
    }
    std::memcpy(destination, result.c_str(), result.size() + 1);
    return 1;
}

void TTSetInputFileName(const char* path) {
    if (path) StoreField(TTGetConvertSettings()->inputPath, path, "input file name");
}

void TTSetAlphaFileName(const char* path) {
    if (!path) return;
    TTConvertSettings* s = TTGetConvertSettings();
    if (StoreField(s->extraPath, path, "alpha file name")) std::memcpy(s->maskPath, s->extraPath, sizeof s->maskPath);
}

void TTSetOutputFileName(const char* name) {
    if (name) StoreField(TTGetConvertSettings()->outputPath, name, "output file name");
}

void TTSetPaletteFileName(const char* name) {
    if (name) StoreField(TTGetConvertSettings()->paletteOutputPath, name, "palette file name");
}

int TTSetPvrCommandLine(int argc, char** argv) {
    TTInitPvrLibrary();
    TTParsePvrOptions(argc, argv);
    return 1;
}

int TTInitPvrLibrary(void) { return TTSelectPvrTarget(); }
int TTInitPs2Library(void) { return TTSelectPs2Target(); }
int TTInitGcLibrary(void) { return TTSelectGcTarget(); }
int TTInitXboxLibrary(void) { return TTSelectXboxTarget(); }
int TTInitPspLibrary(void) { return TTSelectPspTarget(); }
int TTInitDdsLibrary(void) { return TTSelectDdsTarget(); }

#define TT_CONVERTER_FAMILY(Prefix, KIND)                                                                   \
    void TT##Prefix##Usage(int, char** argv) { PrintUsage(GetConverter(KIND), argv); }                  \
    int TTParse##Prefix##FileNames(int argc, char** argv) { return ScanFileNames(GetConverter(KIND), argc, argv); } \
    int TTParse##Prefix##Options(int argc, char** argv) { return ParseOptions(GetConverter(KIND), argc, argv); }     \
    const char* TTGet##Prefix##ConverterVersion(void) { return GetConverter(KIND).version; }            \
    void TTPrint##Prefix##HelpLines(int brief, int detail) {                                           \
        int count = 0;                                                                                \
        const TTHelpLine* rows = HelpRows(KIND, &count);                                              \
        TTPrintHelpTable(rows, count, brief, detail);                                                 \
    }                                                                                                 \
    void TTPrint##Prefix##OptionHelp(int all) { TTPrint##Prefix##HelpLines(all ? 0 : 1, 0); }

TT_CONVERTER_FAMILY(Pvr, TT_CONVERTER_PVR)
TT_CONVERTER_FAMILY(Svr, TT_CONVERTER_SVR)
TT_CONVERTER_FAMILY(Gvr, TT_CONVERTER_GVR)
TT_CONVERTER_FAMILY(Xvr, TT_CONVERTER_XVR)
TT_CONVERTER_FAMILY(Uvr, TT_CONVERTER_UVR)
TT_CONVERTER_FAMILY(Dds, TT_CONVERTER_DDS)

void TTPrintHelpTable(const TTHelpLine* rows, int count, int brief, int detail) {
    for (int i = 0; rows && i < count; ++i) {
        const TTHelpLine& row = rows[i];
        if ((brief == 0 || row.brief == 1) && (detail == 0 || row.detail == 1)) {
            // A full-width row wraps on the console by itself.
            TTPrintLog(std::strlen(row.text) == 80 ? "%s" : "%s\n", row.text);
        }
    }
}

}  // extern "C"
