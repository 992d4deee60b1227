// The body of the six converter programs: messages on standard output,
// errors and warnings on standard error, the library's target set up, the
// command line read, and one conversion.
#include <cstdio>
#include <cstring>

#include "tt_tools_internal.h"

namespace {

void ToStream(FILE* stream, const char* text) {
    std::fputs(text, stream);
    size_t n = std::strlen(text);
    if (n == 0 || text[n - 1] != '\n') std::fputc('\n', stream);
}

void OnMessage(const char* text) { std::fputs(text, stdout); }
void OnError(const char* text) { ToStream(stderr, text); }
void OnWarning(const char* text) { ToStream(stderr, text); }

}  // namespace

using namespace tttools;

extern "C" int TTRunConverter(int kind, int argc, char** argv) {
    const Converter& c = GetConverter(kind);
    TTSetMessageCallback(OnMessage);
    TTSetErrorCallback(OnError);
    TTSetWarningCallback(OnWarning);

    if (TTFindOption(argc, argv, "-h", "-help") > 0) {
        PrintUsage(c, argv);
        return 0;
    }
    if (TTFindOption(argc, argv, "-v", "-ver") > 0) {
        TTPrintLog("%s Converter Version %s\n", c.name, c.version);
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
        std::fflush(stdout);
        return 2;
    }

    int result = TTConvertTexture(TTGetConvertSettings());
    std::fflush(stdout);
    if (result != TT_OK) {
        std::fprintf(stderr, "%s: conversion failed (result %d)\n", argv && argv[0] ? TTGetFileName(argv[0]) : "",
                     result);
        return 1;
    }
    std::fputc('\n', stdout);
    return 0;
}
