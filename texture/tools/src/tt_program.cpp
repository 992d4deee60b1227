// The body of the six converter programs: messages on standard output,
// errors and warnings on standard error, the library's target set up, the
// command line read, and one conversion.
#include <cstdio>
#include <cstring>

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
    int named = ScanFileNames(c, argc, argv);
    int parsed = ParseOptions(c, argc, argv);
    if (!named || !parsed) {
        EndProgressLine();
        return 2;
    }

    int result = TTConvertTexture(TTGetConvertSettings());
    const char* program = argv && argv[0] ? TTGetFileName(argv[0]) : "";
    EndProgressLine();
    if (result != TT_OK) {
        std::fprintf(stderr, "%s: conversion failed (result %d)\n", program, result);
        return 1;
    }
    // Written, but not as the source asked: the warnings above say what changed.
    if (gWarnings) {
        std::fprintf(stderr, "%s: converted with %d warning%s\n", program, gWarnings, gWarnings == 1 ? "" : "s");
        return 3;
    }
    return 0;
}
