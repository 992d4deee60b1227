/*
 * tttools.h - C interface of the texture converter tools.
 *
 * The command-line layer of the six texture converters (pvrconv, svrconv,
 * gvrconv, xvrconv, uvrconv, ddsconv), their option handlers, conversion
 * support operations and texture data file utilities. Everything works on
 * the texture library's one global settings record (ttlib.h).
 *
 * Single-threaded, like the library under it.
 */
#ifndef TTTOOLS_H
#define TTTOOLS_H

#include <stdint.h>

#include "ttlib.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- command lines ------------------------------------------------------- */

/* One row of an option table; the last row has null names and the
 * converter's id count. */
typedef struct TTCommandOption {
    const char* shortName;
    const char* longName;
    int32_t     paramCount;
    int32_t     id;
} TTCommandOption;

/* One row of a help table: at most 80 characters, no line break. */
typedef struct TTHelpLine {
    int32_t brief;
    int32_t detail;
    char    text[84];
} TTHelpLine;

typedef enum TTConverterKind {
    TT_CONVERTER_PVR = 0,
    TT_CONVERTER_SVR,
    TT_CONVERTER_GVR,
    TT_CONVERTER_XVR,
    TT_CONVERTER_UVR,
    TT_CONVERTER_DDS
} TTConverterKind;

/* The constant tables of a converter and their row counts (the option
 * table's count includes its closing row). */
const TTCommandOption* TTGetOptionTable(int kind, int* count);
const TTHelpLine*      TTGetHelpTable(int kind, int* count);
/* Prints the rows that pass the two switches; a row of exactly 80
 * characters gets no line break of its own. */
void TTPrintHelpTable(const TTHelpLine* rows, int count, int brief, int detail);

/* Library initialisation of each converter's target. 1. */
int TTInitPvrLibrary(void);
int TTInitPs2Library(void);
int TTInitGcLibrary(void);
int TTInitXboxLibrary(void);
int TTInitPspLibrary(void);
int TTInitDdsLibrary(void);

/* Per converter: the version text, the usage (prints and returns; the
 * first argument is not read), the help rows, the option help, the
 * file-name scanner and the option parser. The scanner answers 0 when it
 * reported a fault (no name, too many names, no priority file), the parser 0
 * when it stopped (a missing parameter, a refused colour list), else 1. */
const char* TTGetPvrConverterVersion(void);
const char* TTGetSvrConverterVersion(void);
const char* TTGetGvrConverterVersion(void);
const char* TTGetXvrConverterVersion(void);
const char* TTGetUvrConverterVersion(void);
const char* TTGetDdsConverterVersion(void);
void TTPvrUsage(int unused, char** argv);
void TTSvrUsage(int unused, char** argv);
void TTGvrUsage(int unused, char** argv);
void TTXvrUsage(int unused, char** argv);
void TTUvrUsage(int unused, char** argv);
void TTDdsUsage(int unused, char** argv);
void TTPrintPvrHelpLines(int brief, int detail);
void TTPrintSvrHelpLines(int brief, int detail);
void TTPrintGvrHelpLines(int brief, int detail);
void TTPrintXvrHelpLines(int brief, int detail);
void TTPrintUvrHelpLines(int brief, int detail);
void TTPrintDdsHelpLines(int brief, int detail);
void TTPrintPvrOptionHelp(int all);
void TTPrintSvrOptionHelp(int all);
void TTPrintGvrOptionHelp(int all);
void TTPrintXvrOptionHelp(int all);
void TTPrintUvrOptionHelp(int all);
void TTPrintDdsOptionHelp(int all);
int TTParsePvrFileNames(int argc, char** argv);
int TTParseSvrFileNames(int argc, char** argv);
int TTParseGvrFileNames(int argc, char** argv);
int TTParseXvrFileNames(int argc, char** argv);
int TTParseUvrFileNames(int argc, char** argv);
int TTParseDdsFileNames(int argc, char** argv);
int TTParsePvrOptions(int argc, char** argv);
int TTParseSvrOptions(int argc, char** argv);
int TTParseGvrOptions(int argc, char** argv);
int TTParseXvrOptions(int argc, char** argv);
int TTParseUvrOptions(int argc, char** argv);
int TTParseDdsOptions(int argc, char** argv);

/* The whole program of a converter: initialise, scan, parse, convert.
 * "-v" prints the version line and "-h" the usage on standard output;
 * errors and warnings go to standard error. 0 on success. */
int TTRunConverter(int kind, int argc, char** argv);

int TTSetPvrCommandLine(int argc, char** argv);
int TTFindOption(int argc, char** argv, const char* shortName, const char* longName);
int TTFindArgument(int count, char** texts, const char* text);
int TTGetFileArgument(int argc, char** argv, int n);
int TTIsDirectory(const char* path);
/* destination: TT_PATH_FIELD. 0 for an empty name, an unreadable current
 * folder, or a current folder or result too long for the field. */
int TTMakeAbsolutePath(char* destination, const char* name);
void TTSetInputFileName(const char* path);
void TTSetAlphaFileName(const char* path);
void TTSetOutputFileName(const char* name);
void TTSetPaletteFileName(const char* name);

/* ---- option handlers ----------------------------------------------------- */

void TTParsePaletteSetting(int argc, char** argv);
void TTSetPaletteSetting(int bank, int start, int count);
void TTParsePaletteAlphaZero(int argc, char** argv);
int  TTParseColorList(int32_t* value, const char* text);
/* *numbers: TTMalloc, the caller's (TTFree). */
int  TTParseNumberList(int32_t** numbers, int* count, const char* text, const char* separators);
void TTSetTransparentColor(int on, uint32_t value);
int  TTFindTexOptions(const char* optionFile, int target);
/* Records as the option resources hold them (kxr_records.h's
 * KXRTexConvertOptions), passed opaquely. */
int  TTApplyQLTexOptions(const void* record);
int  TTApplyPS2TexOptions(const void* record);
int  TTApplyGCTexOptions(const void* record);
int  TTApplyXboxTexOptions(const void* record);
int  TTApplyPSPTexOptions(const void* record);
int  TTQLTextureMode(int textureType);
int  TTQLPixelFormat(int pixelFormat);
/* out: TT_PATH_FIELD. */
void TTMakeOptionFilePath(const char* imagePath, char* out);
void TTSaveSettings(void);
void TTRestoreSettings(void);
void TTForgetSavedSettings(void);
int  TTConvertCurrent(TTImageInfo* info);
int  TTConvertFile(const char* path, TTImageInfo* info);
int  TTEndLibrary(void);
/* 1 stored, 0 refused (too long for the field). */
int  TTSetOutputFolderPath(const char* folder);
int  TTSetSearchFolder(const char* folder);

int  TTSetPalettizedFormat(void);
void TTSetVqAlgorithm(int number);
void TTSetPvrPaletteMode20(void);
void TTSetGradedAlphaFormat(int format);
void TTGradedAlphaFormat4444(void);
void TTBilevelAlphaFormat1555(void);
void TTSetMipmap(int value);
int  TTGetMipmap(void);
int  TTMipmapAllowed(void);
void TTMakeMipmapOn(void);
void TTSetVqMipmap(int value);
int  TTGetVqMipmap(void);
void TTDitherOff(void);
int  TTGetDither(void);
void TTAlphaDitherOff(void);
int  TTGetAlphaDither(void);
void TTSetNoSuffix(int value);
void TTNoSuffixOn(void);
void TTNoSuffixOff(void);
void TTFlipOff(void);
void TTRepeatOff(void);
void TTOverBankOn(void);
void TTExcludePaletteOutput(void);
void TTSetOutputMode8(void);
void TTSetPvrOverBankId(int value);
void TTSetPs2OverBankId(int value);
void TTSetGcOverBankId(int value);
void TTSetPspOverBankId(int value);
int  TTGetOverBankId(void);
void TTResetPvrSettings(void);
void TTResetPs2Settings(void);
void TTResetGcSettings(void);
void TTResetXboxSettings(void);
void TTResetPspSettings(void);
void TTResetPvrImageInfo(void);
void TTResetPs2ImageInfo(void);
void TTResetGcImageInfo(void);
void TTResetXboxImageInfo(void);
void TTResetPspImageInfo(void);
void TTToggleReverseAlpha(void);
void TTReverseAlphaOff(void);
void TTToggleTgaReverseAlpha(void);
void TTTgaReverseAlphaOn(void);
void TTTgaReverseAlphaOff(void);
void TTToggleBmpReverseAlpha(void);
void TTBmpReverseAlphaOn(void);
void TTBmpReverseAlphaOff(void);

/* ---- conversion support -------------------------------------------------- */

int  TTCheckBmp24(FILE* stream, const char* kind);
int  TTAnalyzePaletteAlpha(const void* entries, int count, int format);
int  TTAnalyzeXboxAlpha(const void* texels, int count, int format);
int  TTAnalyzePspAlpha(const void* texels, int count, int format);
int  TTStretchToSquare(TTTexelLevel* level);
int  TTShrinkToSquare(TTTexelLevel* level);
/* The file name up to its last '.' made a C identifier in place; null when
 * the name has no '.'. */
char* TTMakeSymbolNameInPlace(char* name);
int  TTGetMinSizeCode(int width, int height);
/* out: TT_PATH_FIELD + 1. */
int  TTGetOutputFolder(char* out);
const char* TTGetConvertedFileName(void);
const char* TTGetConvertedPaletteName(void);
int  TTNewLoadedInput(PVR_Input** out, const char* source);

/* ---- texture data files -------------------------------------------------- */

/* out: TT_JOIN_PATH_MAX; null (empty out) when the result would not fit. */
char* TTMakeBasePath(char* out, const char* path);
char* TTMakePvr0Path(char* out, const char* path);
char* TTMakePvr1Path(char* out, const char* path);
char* TTMakeCustomPath(char* out, const char* path, const char* suffix);
char* TTMakeBitmapPath(char* out, const char* path);
int   TTMergeFilesOr(const char* outputPath, const char* firstPath, const char* secondPath);
int   TTWriteUint16Header(const char* outputPath, const char* inputPath, const char* description);
const uint8_t* TTGetFirstEntryData(void);
const uint8_t* TTGetFirstEntryPalette(void);
int32_t TTGetFirstEntryDataSize(void);
int32_t TTGetFirstEntryPaletteSize(void);
void  TTDecodeSizeCode(int code, uint16_t* width, uint16_t* height);
void  TTDecodeSizeCode512(int code, uint16_t* width, uint16_t* height);

#ifdef __cplusplus
}
#endif

#endif /* TTTOOLS_H */
