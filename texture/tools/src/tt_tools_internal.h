// Shared pieces of the converter tools: the converter descriptions the
// command-line engine walks, and small text helpers.
#pragma once

#include <cstdint>
#include <string>

#include "tttools.h"

namespace tttools {

struct ParseState {
    int argc;
    char** argv;
    bool rectangleSeen;  // "-r" found: "-p4" and "-p8" warn
};

// One option row with its action (false stops the walk) and its help:
// group 'T' texture type, 'P' pixel format, 'M' mipmap, 'A' alpha,
// 'O' other, 'E' the closing "-v" and "-h" rows, 0 no help row; `split`
// puts the help text on a row of its own.
struct Row {
    const char* shortName;
    const char* longName;
    int params;
    int id;
    bool (*action)(const char* param, ParseState& state);
    char group;
    const char* placeholder;
    const char* help;
    bool split;
};

struct Converter {
    int kind;
    const char* name;     // "PVR"
    const char* version;
    int target;
    const Row* rows;
    int rowCount;
    int idCount;
};

const Converter& GetConverter(int kind);
const TTHelpLine* HelpRows(int kind, int* count);

// The row an argument names, by either spelling; null when it names none.
const Row* FindRow(const Converter& c, const char* arg);
int ScanFileNames(const Converter& c, int argc, char** argv);
int ParseOptions(const Converter& c, int argc, char** argv);
void PrintUsage(const Converter& c, char** argv);

// Signed decimal as the option parameters are read: leading blanks and a
// sign, stops at the first other character, no digits give 0; values past
// the int range saturate.
int ParseInt(const char* text);

// Copies into a settings text field; a text that does not fit is refused
// through TTError and the field keeps its value.
bool StoreField(char* field, const char* text, const char* what);

// '\' as typed on the other system's command lines becomes '/'.
std::string Slashes(const char* text);

}  // namespace tttools
