/*
 * ttlib.h - C interface of the texture library.
 *
 * Base services (reporting, errors, pool memory, files, memory streams,
 * paths), texture type codes and size rules, container chunks, C-source
 * texts, pixel packing, twiddling and DXT decoding, console encoders,
 * conversion settings, container rewriting, byte readers and writers, mip
 * level sizes and texture entry lists.
 *
 * Single-threaded: all state (callbacks, report switch, last error, working
 * settings, texture list) is process-wide.
 */
#ifndef TTLIB_H
#define TTLIB_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- result codes and error kinds ---------------------------------------- */

#define TT_OK                 0
#define TT_ERR_LAST           999
#define TT_ERR_NULL           1000
#define TT_ERR_MEMORY         1001
#define TT_ERR_OPEN           1002
#define TT_ERR_READ           1003
#define TT_ERR_WRITE          1004
#define TT_ERR_NO_NAME        1005
#define TT_ERR_UNSUPPORTED    2000
#define TT_ERR_CONTENT        2001
#define TT_ERR_NOT_SQUARE     2002
#define TT_ERR_LEVEL_COUNT    2003
#define TT_ERR_NO_CHUNK       2005
#define TT_ERR_NO_BANK        2007
#define TT_ERR_BANK_INDEX     2008
#define TT_ERR_TRUNCATED      2009  /* a chunk shorter than its fields say */

#define TT_MAX_LEVELS         14
#define TT_FULL_PATH_MAX      4096
#define TT_JOIN_PATH_MAX      256
#define TT_PATH_FIELD         512

/* ---- reporting ----------------------------------------------------------- */

typedef void (*TTMessageCallback)(const char* text);

void TTSetMessageCallback(TTMessageCallback callback);
void TTSetErrorCallback(TTMessageCallback callback);
void TTSetWarningCallback(TTMessageCallback callback);
/* One function into the five slots beside the three above (which stay). */
#define TT_FURTHER_CALLBACKS 5
void TTSetFurtherCallbacks(TTMessageCallback callback);
TTMessageCallback TTGetFurtherCallback(int slot);  /* null outside 0..4 */

void TTPrintLog(const char* format, ...);
void TTPrintErrorLog(const char* format, ...);
void TTMessage(const char* format, ...);
void TTError(const char* format, ...);
void TTWarning(const char* format, ...);
void TTShowError(const char* format, ...);
void TTReportError(const char* sourceFile, int line, const char* text, int severity);
void TTPushReportMode(int value);
int  TTPopReportMode(void);
int  TTGetReportMode(void);
void TTSetLastError(int kind);
int  TTGetLastError(void);
int  TTErrorCode(int kind);
int  TTIsValidString(const char* text);

/* ---- memory -------------------------------------------------------------- */

void* TTMalloc(int32_t size);
void* TTAlloc(int32_t size);
int   TTFree(void* block);
char* TTStrDup(const char* text);
char* TTStrCpy(char* destination, const char* source);
char* TTStrCat(char* destination, const char* source);

/* ---- files (handles are C streams) ---------------------------------------- */

FILE*   TTFileOpen(const char* path, const char* mode);
int     TTFileRead(FILE* file, void* destination, int32_t count);
int     TTFileWrite(FILE* file, const void* source, int32_t count);
int     TTFilePutDword(FILE* file, uint32_t value);
int     TTFileClose(FILE* file);
int32_t TTFileTell(FILE* file);
int     TTFileSeek(FILE* file, int32_t offset, int method);
int     TTFileEof(void* handle, int diskFlag);
int32_t TTFileGetSize(FILE* file);
void*   TTReadWholeFile(int32_t* sizeOut, const char* path);
int     TTCopyFile(const char* source, const char* target, int keep);

/* ---- paths (both separators accepted; '/' written) ----------------------- */

int   TTMakeFullPath(char* destination /* TT_FULL_PATH_MAX */, const char* path);
int   TTJoinPath(char* destination /* TT_JOIN_PATH_MAX */, const char* folder, const char* path);
int   TTGetDirName(char* destination /* at least strlen(path)+1 */, const char* path);
char* TTGetPathPart(const char* path, int part);
/* folder: drive and folder with a closing '/', file: the name; either may be
 * none. Both TT_FULL_PATH_MAX. */
void  TTSplitPath(const char* path, char* folder, char* file);
/* The parts of TTSplitPath put together again: '/' separators. */
void  TTNormalizePath(char* out /* TT_FULL_PATH_MAX */, const char* path);
const char* TTGetFileName(const char* path);

/* ---- memory streams ------------------------------------------------------ */

typedef struct TTMemFile {
    uint8_t* base;
    int32_t  position;
    int32_t  size;
} TTMemFile;

#define TT_MEM_INVALID ((TTMemFile*)(intptr_t)-1)

TTMemFile* TTMemOpen(void* base, int32_t size);
int        TTMemClose(TTMemFile* handle);
int        TTMemSeek(TTMemFile* handle, int32_t offset, int method);
int32_t    TTMemTell(TTMemFile* handle);
void*      TTMemGetPointer(TTMemFile* handle);
int        TTMemEof(TTMemFile* handle);
int        TTMemRead(TTMemFile* handle, void* destination, int32_t count);
int        TTMemWrite(TTMemFile* handle, const void* source, int32_t count);

/* ---- texture types ------------------------------------------------------- */

typedef uint16_t TTTextureType;

int TTIsPvrType(uint32_t type);
int TTIsSvrType(uint32_t type);
int TTIsSvrKxType(uint32_t type);
int TTIsXvrType(uint32_t type);
int TTIsUvrType(uint32_t type);
int TTIsDdsType(uint32_t type);
int TTIsMipmapType(uint32_t type);
int TTIsTwiddledType(uint32_t type);
int TTIsPaletteType(uint32_t type);
int TTIsVqType(uint32_t type);
int TTIsSmallVqType(uint32_t type);
int TTIsBindType(uint32_t type);
int TTIsUvrBindType(uint32_t type);
int TTIsSwizzledType(uint32_t type);
int TTIsDxtType(uint32_t type);
int TTGetTypeBpp(uint32_t type);
int TTGetSvrBindPaletteSize(uint32_t type);
int TTGetUvrBindPaletteSize(uint32_t type);
const char* TTGetTypeName(uint32_t type);

int TTPvrFormatHasAlpha(int format);
int TTGetPvrFormatBpp(int format);
const char* TTGetPvrPixelFormatName(int format);
int TTXvrFormatHasAlpha(int format);
int TTGetXvrFormatBpp(int format);
const char* TTGetXvrPixelFormatName(int format);
int TTUvrFormatHasAlpha(int format);
int TTGetUvrFormatBpp(int format);

int32_t TTPaletteDataSize(int format, uint16_t count);
int32_t TTUvrPaletteDataSize(int format, uint16_t count);

int TTCheckTextureSize(int width, int height);
int TTCheckVqSize(int width, int height, int mipmap, int smallCodebook, int* entryCount);
int TTCheckPs2Size(uint32_t type, int width, int height);
int TTCheckXboxSize(uint32_t type, int width, int height);
int TTCheckPspSize(uint32_t type, int width, int height);
int TTCheckXboxLinearWidth(uint32_t type, int width);
int TTResolvePaletteMode(int* mode, int indexBits);
int TTCheckSvrPixelFormat(int mode, int format);
int TTCheckXvrPixelFormat(int mode, int format);
int TTCheckUvrPixelFormat(int mode, int format);

/* ---- container chunks ---------------------------------------------------- */

#define TT_ID(a, b, c, d) \
    (((uint32_t)(a) << 24) | ((uint32_t)(b) << 16) | ((uint32_t)(c) << 8) | (uint32_t)(d))
#define TT_ID_GBIX TT_ID('G', 'B', 'I', 'X')
#define TT_ID_GCIX TT_ID('G', 'C', 'I', 'X')
#define TT_ID_PVRT TT_ID('P', 'V', 'R', 'T')
#define TT_ID_GVRT TT_ID('G', 'V', 'R', 'T')
#define TT_ID_UVRT TT_ID('U', 'V', 'R', 'T')
#define TT_ID_PVPL TT_ID('P', 'V', 'P', 'L')
#define TT_ID_GVPL TT_ID('G', 'V', 'P', 'L')
#define TT_ID_UVPL TT_ID('U', 'V', 'P', 'L')

typedef struct TTChunkHeader {
    uint32_t id;
    uint32_t length;
} TTChunkHeader;

int TTBufRead(uint8_t** cursor, void* destination, int32_t count, int advance);
int TTBufWrite(uint8_t** cursor, const void* source, int32_t count, int advance);
int TTBufWrite16(uint8_t** cursor, uint16_t value);
int TTBufWrite32(uint8_t** cursor, uint32_t value);
int TTBufWriteBytes(uint8_t** cursor, const void* bytes, int32_t count);

int TTReadChunkHeader(void* stream, TTChunkHeader* header, int diskFlag);
int TTBufReadChunkHeader(uint8_t** cursor, TTChunkHeader* header, int advance);
int TTWriteChunkHeader(void* stream, uint32_t id, uint32_t length, int diskFlag);
int TTBufWriteChunkHeader(uint8_t** cursor, uint32_t id, uint32_t length, int advance);
int TTSeekChunk(TTChunkHeader* header, void* stream, uint32_t id, int stepBack, int diskFlag);
uint32_t TTFindChunk(void* payload, void* stream, uint32_t id, int32_t count, int keep, int diskFlag);
uint32_t TTFindPvrtChunk(void* payload, void* stream, uint32_t firstId, uint32_t secondId,
                         int32_t count, int* kind, int keep, int diskFlag);
uint32_t TTFindUvrtChunk(void* payload, void* stream, uint32_t id, int32_t count, int* kind,
                         int keep, int diskFlag);

/* Header readers fill 8 payload bytes decoded to machine order. */
typedef struct TTIndexHeader {
    uint32_t globalIndex;
    uint32_t bankId;
} TTIndexHeader;
typedef struct TTTextureHeader {
    uint32_t type;
    uint16_t width;
    uint16_t height;
} TTTextureHeader;
typedef struct TTPaletteHeader {
    uint16_t pixelFormat;
    uint16_t bankId;
    uint16_t start;
    uint16_t entryCount;
} TTPaletteHeader;

uint32_t TTReadGbixHeader(TTIndexHeader* out, void* stream, int keep, int diskFlag);
uint32_t TTReadGlobalIndex(TTIndexHeader* out, void* stream, int* kind, int keep, int diskFlag);
uint32_t TTReadPvrtHeader(TTTextureHeader* out, void* stream, int keep, int diskFlag);
uint32_t TTReadTextureHeader(TTTextureHeader* out, void* stream, int* kind, int keep, int diskFlag);
uint32_t TTReadPaletteHeader(TTPaletteHeader* out, void* stream, int* kind, int keep, int diskFlag);
uint32_t TTReadPvplHeader(TTPaletteHeader* out, void* stream, int keep, int diskFlag);
uint32_t TTReadUvplHeader(TTPaletteHeader* out, void* stream, int keep, int diskFlag);

int32_t  TTPvplChunkSize(int format, uint16_t count);
int32_t  TTUvplChunkSize(int format, uint16_t count);
/* GameCube chunks; fields big-endian, chunk headers as everywhere. */
int32_t  TTGcPaletteDataSize(int format, int count);
uint8_t* TTBuildGcixChunk(int32_t* size, uint32_t globalIndex, uint32_t secondWord);
uint8_t* TTBuildGvrtChunk(int32_t* size, uint32_t type, int width, int height, int32_t dataLength, const void* data);
uint8_t* TTBuildGvrtBindChunk(int32_t* size, uint32_t type, int width, int height, int32_t dataLength,
                              const void* data, int paletteFormat, int entryCount, const void* palette);
uint8_t* TTBuildGvplChunk(int32_t* size, int format, int bankId, int start, int entryCount, const void* entries);
uint8_t* TTBuildGbixChunk(int32_t* size, uint32_t globalIndex, uint32_t bankId);
uint8_t* TTBuildPvrtChunk(int32_t* size, uint32_t type, int width, int height, int32_t dataLength,
                          const void* data, int copy);
uint8_t* TTBuildUvrtChunk(int32_t* size, uint32_t type, int width, int height, int32_t dataLength,
                          const void* data, int copy);
uint8_t* TTBuildPvrtBindChunk(int32_t* size, uint32_t type, int width, int height, int32_t dataLength,
                              const void* data, int copy, int paletteFormat, int entryCount,
                              const void* palette);
uint8_t* TTBuildUvrtBindChunk(int32_t* size, uint32_t type, int width, int height, int32_t dataLength,
                              const void* data, int copy, int paletteFormat, int entryCount,
                              const void* palette);
uint8_t* TTBuildPvplChunk(int32_t* size, int format, int bankId, int start, int entryCount,
                          const void* entries);
uint8_t* TTBuildUvplChunk(int32_t* size, int format, int bankId, int start, int entryCount,
                          const void* entries);

int TTWritePvrFile(const char* path, int32_t globalIndex, uint32_t bankId, uint32_t type, int width,
                   int height, int32_t dataLength, const void* data, int copy);
int TTWritePvrBindFile(const char* path, int32_t globalIndex, uint32_t bankId, uint32_t type, int width,
                       int height, int32_t dataLength, const void* data, int copy, int paletteFormat,
                       int entryCount, const void* palette);
int TTWriteUvrFile(const char* path, int32_t globalIndex, uint32_t bankId, uint32_t type, int width,
                   int height, int32_t dataLength, const void* data, int copy);
int TTWriteUvrBindFile(const char* path, int32_t globalIndex, uint32_t bankId, uint32_t type, int width,
                       int height, int32_t dataLength, const void* data, int copy, int paletteFormat,
                       int entryCount, const void* palette);
int TTWritePvplFile(const char* path, int format, int bankId, int start, int entryCount,
                    const void* entries);
int TTWriteUvplFile(const char* path, int format, int bankId, int start, int entryCount,
                    const void* entries);

/* ---- C-source texts ------------------------------------------------------ */

/* Seconds since the epoch for the text headers; null restores time(). */
typedef int64_t (*TTClockHook)(void);
void  TTSetClockHook(TTClockHook hook);
void  TTGetDateText(char* text /* 16 */);
void  TTGetTimeText(char* text /* 16 */);
void  TTMakeSymbolName(const char* path, char* symbol /* strlen(file name)+1 */);
char* TTMakeTextureSourceHeader(int32_t* length, int32_t firstSize, int32_t secondSize,
                                int32_t globalIndex, uint32_t bankId, uint32_t type, int width,
                                int height);
char* TTMakePaletteSourceHeader(int32_t* length, int32_t chunkSize, uint32_t textureType, int format,
                                int bankId, int entryCount);
char* TTMakeUvrPaletteSourceHeader(int32_t* length, int32_t chunkSize, uint32_t textureType,
                                   int format, int bankId, int entryCount);
int   TTAppendHexLines(int32_t* length, char** cursor, const uint8_t* bytes, int32_t count);
char* TTMakeSourceText(int32_t* length, const char* header, int32_t headerLength, const uint8_t* first,
                       int32_t firstSize, const uint8_t* second, int32_t secondSize);
int   TTWritePvrText(const char* path, int32_t globalIndex, uint32_t bankId, uint32_t type, int width,
                     int height, int32_t dataLength, const void* data, int copy);
int   TTWritePvrBindText(const char* path, int32_t globalIndex, uint32_t bankId, uint32_t type,
                         int width, int height, int32_t dataLength, const void* data, int copy,
                         int paletteFormat, int entryCount, const void* palette);
int   TTWriteUvrBindText(const char* path, int32_t globalIndex, uint32_t bankId, uint32_t type,
                         int width, int height, int32_t dataLength, const void* data, int copy,
                         int paletteFormat, int entryCount, const void* palette);
int   TTWriteUvrText(const char* path, int32_t globalIndex, uint32_t bankId, uint32_t type, int width,
                     int height, int32_t dataLength, const void* data, int copy);
int   TTWritePvplText(const char* path, uint32_t textureType, int format, int bankId, int start,
                      int entryCount, const void* entries);
int   TTWriteUvplText(const char* path, uint32_t textureType, int format, int bankId, int start,
                      int entryCount, const void* entries);
/* Banner shown first in every C-source text. */
void        TTSetVersionText(const char* text);
const char* TTGetVersionText(void);

/* ---- pixels and palettes ------------------------------------------------- */

typedef struct TTPalette {
    int32_t pixelFormat;
    int32_t bankId;
    int32_t entryCount;
    int32_t start;
    void*   entries;
} TTPalette;

void TTUnpackARGB8888(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int expand);
void TTUnpackABGR8888(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int expand);
void TTUnpackRGBA8888(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int expand);
void TTUnpackBGRA8888(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int expand);
void TTUnpackPs2RGBA8888(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int expand);
void TTUnpackRGB888(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int expand);
void TTUnpackARGB1555(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int expand);
void TTUnpackRGBA5551(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int expand);
void TTUnpackXvrRGBA5551(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int expand);
void TTUnpackRGB565(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int expand);
void TTUnpackRGB655(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int expand);
void TTUnpackARGB4444(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int expand);
void TTUnpackRGBA4444(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int expand);
void TTUnpackHiLo(uint8_t* first, uint8_t* second, uint32_t v);
void TTUnpackIA8(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v);
void TTUnpackBump(uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v);
void TTSetChannel(uint8_t* out, uint8_t value);
void TTSetGrey3(uint8_t* r, uint8_t* g, uint8_t* b, uint8_t value);
void TTSetGrey(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint8_t value);

void TTUnpackPvrPixel(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int format, int expand);
void TTUnpackXvrPixel(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int format, int expand);
void TTUnpackUvrPixel(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int format, int expand);
/* texel points at the value (two 16-bit words for YUV422); out gets 4 bytes (8 for YUV422). */
void TTUnpackPvrTexel(uint8_t* out, const void* texel, int format, int internalOrder);
void TTDecodeYuv422Pvr(uint8_t* out, uint16_t w0, uint16_t w1, int which);
void TTDecodeYuv422YLow(uint8_t* out, uint16_t w0, uint16_t w1, int which);
void TTDecodeYuv422YHigh(uint8_t* out, uint16_t w0, uint16_t w1, int which);

/* c0..c3: blue, green, red, alpha when internalOrder is set, else alpha, red, green, blue. */
uint32_t TTPackPvrPixel(uint8_t c0, uint8_t c1, uint8_t c2, uint8_t c3, int format, int internalOrder);
uint32_t TTPackUvrPixel(uint8_t c0, uint8_t c1, uint8_t c2, uint8_t c3, int format, int internalOrder);
/* GameCube texels by the pixel format in the type's low byte; bytes are blue,
 * green, red, alpha (reversed with `order`). */
uint32_t TTPackGcTexel(const uint8_t* bytes, uint32_t type, int order);
void TTUnpackGcTexel(uint32_t type, uint32_t texel, uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, int expand);

void TTSetPaletteEntry(void* entry, int alpha, int red, int green, int blue, int format);
int  TTConvertPalette(TTPalette* destination, const TTPalette* source, int format);
int  TTConvertUvrPalette(TTPalette* destination, const TTPalette* source, int format);
void TTSwizzlePs2Clut(int format, void* entries, int count);
void TTSwapNibbles(uint8_t* byte);

/* ---- twiddling and DXT decoding ------------------------------------------ */

int TTTwiddleSquare(uint8_t* destination, const uint8_t* source, int side, int bits);
int TTUntwiddleSquare(uint8_t* destination, const uint8_t* source, int side, int bits);
int TTTwiddleRect(uint8_t* destination, const uint8_t* source, int width, int height, int bits);
int TTUntwiddleRect(uint8_t* destination, const uint8_t* source, int width, int height, int bits);
int TTLog2Side(int side);
int32_t TTMipmapTailSize(int shift, int width, int height);
void TTSplitBits(uint32_t value, uint32_t* odd, uint32_t* even);
int TTDecodeDxt1Image(uint8_t* destination, const uint8_t* source, int width, int height);
int TTDecodeDxt3Image(uint8_t* destination, const uint8_t* source, int width, int height, int premultiplied);
int TTDecodeDxt5Image(uint8_t* destination, const uint8_t* source, int width, int height, int premultiplied);

/* ---- DXT block compression and image encoding ---------------------------- */

/* One 4x4 block's colour points (0..1 each) in, endpoints and indices out. */
typedef struct TTDxtColorBlock {
    int    count;
    double points[16][3];
    double weights[3];
    int    modeIn;   /* 4: every pixel inside the image is a point; 3: some excluded */
    int    modeOut;  /* 3 or 4 */
    int    endpoints[6];
    int    indices[16];
    int    pixelMap[16]; /* point number per block pixel, -1 when excluded or outside */
} TTDxtColorBlock;

typedef struct TTDxtAlphaBlock {
    int   count;
    float values[16];
    int   modeOut;   /* 8 or 6 */
    int   alpha0, alpha1;
    int   indices[16];
    int   pixelMap[16];
} TTDxtAlphaBlock;

typedef struct TTDxtSurface {
    int      width;
    int      height;
    int      pitch;
    void*    pixels;
    int      flags;
    int      bitsPerPixel;
    uint32_t redMask, greenMask, blueMask, alphaMask;
} TTDxtSurface;

typedef struct TTDxtSourceMasks {
    uint32_t red, green, blue, alpha;
    int      bytes;
} TTDxtSourceMasks;

#define TT_E_INVALIDARG ((int32_t)0x80070057)

/* fourColorOnly: 0 any palette; 1 four colours where every pixel is a point;
   2 four colours in every block, single-colour ones too (DXT3 and DXT5, whose
   colour blocks are always read as four colours). */
void TTDxtFitColorBlock(TTDxtColorBlock* block, int fourColorOnly);
void TTDxtFitAlphaBlock(TTDxtAlphaBlock* block);
/* Block bytes after a fit: 8 colour bytes, 8 interpolated alpha bytes. */
void TTDxtWriteColorBlock(uint8_t* out, TTDxtColorBlock* block);
void TTDxtWriteAlphaBlock(uint8_t* out, TTDxtAlphaBlock* block);

int32_t  TTDxtEncodeRect(void* dest, uint32_t destFormat, uint32_t destPitch, uint32_t width, uint32_t height,
                         const void* src, uint32_t srcFormat, uint32_t srcPitch, float alphaRef, uint32_t flags);
int32_t  TTDxtEncode(const TTDxtSurface* src, TTDxtSurface* out, void* dest, uint32_t encodeType);
void     TTSetDxtColorWeights(float red, float green, float blue);
void     TTSetDxtAlphaRef(int ref);
uint32_t TTDxtDataSize(uint32_t width, uint32_t height, uint32_t encodeType);
int      TTDxtMaskShift(uint32_t mask);
int32_t  TTDxtSourceFormat(uint32_t code, TTDxtSourceMasks* masks);

/* DXT1 blocks to 0xAARRGGBB pixels. */
void     TTDxtDecode(const TTDxtSurface* src, TTDxtSurface* out, void* dest);
void     TTDxtDecodeColorBlock(const uint16_t colours[2], uint32_t palette[4]);
uint32_t TTDxtDecodedSize(uint32_t width, uint32_t height);

/* ---- image information, settings ----------------------------------------- */

typedef struct TTImageInfo {
    int32_t width;
    int32_t height;
    int32_t bitsPerTexel;
    int32_t alphaKind;
    int32_t globalIndex;
    int32_t paletteBank;
    int32_t paletteEntries;
    int32_t pixelFormat;
    int32_t typeCode;
    int32_t textureMode;
    int32_t mipmapped;
    int32_t sourceFlag;
    int32_t sizeInvalid;
    int32_t fileKind;
    char    foundPath[TT_PATH_FIELD];
    int32_t levelCount;
} TTImageInfo;

typedef struct TTConvertSettings {
    int32_t target;
    int32_t textureMode;
    int32_t outputHasAlpha;
    int32_t mipmap;
    int32_t forceMipmap;
    int32_t maxMipLevel;
    int32_t dither;
    int32_t alphaDither;
    int32_t bmpAlphaMode;
    int32_t pixelFormat;
    int32_t addToTextureList;
    int32_t writerSwitch1;
    int32_t writerSwitch2;
    int32_t autoForm;
    int32_t bilevelPixelFormat;
    int32_t gradedPixelFormat;
    char    outputFolder[TT_PATH_FIELD];
    char    searchFolder[TT_PATH_FIELD];
    char    inputPath[TT_PATH_FIELD];
    char    extraPath[TT_PATH_FIELD];
    char    outputPath[TT_PATH_FIELD];
    char    paletteOutputPath[TT_PATH_FIELD];
    char    maskPath[TT_PATH_FIELD];
    char    vqPath[TT_PATH_FIELD];
    char    textOutputPath[TT_PATH_FIELD];
    char    paletteTextOutputPath[TT_PATH_FIELD];
    int32_t globalIndex;
    int32_t globalIndexWord2;
    int32_t noSuffix;
    int32_t readAlpha;
    int32_t reverseAlpha;
    int32_t loaderSwitch;
    int32_t bmpAlphaSwitch;
    int32_t textureFlip;
    int32_t vqKind;
    int32_t vqAutoMipmap;
    int32_t vqPriority;
    int32_t autoSmallVq;
    int32_t paletteAlphaZero;
    uint8_t paletteEntryFlags[256];
    TTImageInfo info;
    int32_t paletteBank;
    int32_t paletteStart;
    int32_t paletteEntries;
    int32_t paletteBankCheck;
    int32_t baseLevel;
    int32_t transparentColorOn;
    uint8_t transparentColor[4];
    int32_t oldTwiddledMipmap;
    int32_t paletteBankIndex;
    int32_t excludePalette;
    int32_t paletteWriteSwitch;
    int32_t makeSourceText;
    /* Command-line fields: the third file name, the mark that the second
     * one is an alpha file, the over-bank switch. */
    char    thirdInputPath[TT_PATH_FIELD];
    int32_t alphaFileMark;
    int32_t overBankOn;
} TTConvertSettings;

#define TT_TARGET_PVR  (-1)
#define TT_TARGET_PS2  14
#define TT_TARGET_GC   21
#define TT_TARGET_XBOX 28
#define TT_TARGET_PSP  36
#define TT_TARGET_DDS  68

void TTInitPvrSettings(TTConvertSettings* settings);
void TTInitPs2Settings(TTConvertSettings* settings);
void TTInitXboxSettings(TTConvertSettings* settings);
void TTInitPspSettings(TTConvertSettings* settings);
void TTInitDdsSettings(TTConvertSettings* settings);
/* Returns the target kept (another console's) or 21 after the reset. */
int  TTInitGcSettings(TTConvertSettings* settings);
void TTInitImageInfo(TTImageInfo* info);
void TTInitPs2ImageInfo(TTImageInfo* info);
void TTInitXboxImageInfo(TTImageInfo* info);
void TTInitPspImageInfo(TTImageInfo* info);
void TTInitDdsImageInfo(TTImageInfo* info);
void TTInitGcImageInfo(TTImageInfo* info);
void TTSuggestMode(int target, TTImageInfo* info);
int  TTCheckImageSize(TTImageInfo* info);
int  TTCategoryToMode(uint32_t typeCode, int32_t* mode, int32_t* mipmapped);
int  TTGcCategoryToMode(uint32_t typeCode, int32_t* mode, int32_t* mipmapped);
/* The settings every encoder and writer of a conversion reads. */
TTConvertSettings* TTGetWorkingSettings(void);
/* The settings the option setters write; a conversion copies them into the
 * working settings. */
TTConvertSettings* TTGetConvertSettings(void);
/* Zeroes the option settings and forgets which targets were initialised. */
void TTResetConvertSettings(void);
/* Whether a target's option settings were initialised in this run; the
 * ensure form initialises them once, as the target's setters do. */
int  TTIsTargetInitialised(int target);
void TTEnsureTargetSettings(int target);

/* Option setters: a target's setters initialise its settings on first use. */
int  TTSelectPvrTarget(void);
int  TTSelectPs2Target(void);
int  TTSelectGcTarget(void);
int  TTSelectXboxTarget(void);
int  TTSelectPspTarget(void);
int  TTSelectDdsTarget(void);
int  TTIsBumpCompatibleMode(int mode);
void TTSetPvrTextureMode(int mode);
void TTSetPs2TextureMode(int mode);
void TTSetGcTextureMode(int mode);
void TTSetXboxTextureMode(int mode);
void TTSetPspTextureMode(int mode);
void TTSetPvrTwiddled(void);
void TTSetPvrRectangle(void);
void TTSetPvrStride(void);
void TTSetPvrVqAuto(void);
void TTSetPvrSmallVq(void);
void TTSetVqAlgorithm3(void);
void TTSetVqAlgorithm4(void);
void TTSetPs2GsFormat(void);
void TTSetPs2AutoMode(int mode);   /* -2 to -7 */
void TTSetGcFormat(void);
void TTSetGcAutoMode(int mode);    /* -8, -9 */
void TTSetXboxMode(int mode);      /* 28 to 34 */
void TTSetPspGeFormat(void);
void TTSetPspAutoMode(int mode);   /* -10 to -15 */
void TTSetPvrPalette4(void);
void TTSetPvrPalette8(void);
void TTSetPs2Clut4(void);
void TTSetPs2Clut8(void);
void TTSetPs2Bind4(void);
void TTSetPs2Bind8(void);
void TTSetGcClut4(void);
void TTSetGcClut8(void);
void TTSetGcBind4(void);
void TTSetGcBind8(void);
void TTSetPspClut4(void);
void TTSetPspClut8(void);
void TTSetPspBind4(void);
void TTSetPspBind8(void);
/* Pixel formats: explicit (automatic form -16). */
void TTSetPvrPixelFormat(int value);
void TTSetPvrPixelFormatARGB1555(void);
void TTSetPvrPixelFormatRGB565(void);
void TTSetPvrPixelFormatARGB4444(void);
void TTSetPvrPixelFormatYUV422(void);
void TTSetPvrPixelFormatRGB555(void);
void TTSetPvrPixelFormatARGB8888(void);
void TTSetPs2PixelFormat(int format);
void TTSetPs2PixelFormatRGBA5551(void);
void TTSetPs2PixelFormatRGBA8888(void);
void TTSetPs2PixelFormatRGB888(void);
void TTSetGcPixelFormat(int format);
void TTSetGcPixelFormatI4(void);
void TTSetGcPixelFormatI8(void);
void TTSetGcPixelFormatIA4(void);
void TTSetGcPixelFormatIA8(void);
void TTSetGcPixelFormatRGB565(void);
void TTSetGcPixelFormatRGB5A3(void);
void TTSetGcPixelFormatRGBA8(void);
void TTSetGcPixelFormatCMPR(void);
void TTSetXboxPixelFormat(int format);
void TTSetXboxPixelFormatL8(void);
void TTSetXboxPixelFormatAL8(void);
void TTSetXboxPixelFormatARGB1555(void);
void TTSetXboxPixelFormatXRGB1555(void);
void TTSetXboxPixelFormatARGB4444(void);
void TTSetXboxPixelFormatRGB565(void);
void TTSetXboxPixelFormatARGB8888(void);
void TTSetXboxPixelFormatXRGB8888(void);
void TTSetXboxPixelFormatA8(void);
void TTSetXboxPixelFormatAL88(void);
void TTSetXboxPixelFormatRGB655(void);
void TTSetXboxPixelFormatGB88(void);
void TTSetXboxPixelFormatRB88(void);
void TTSetXboxPixelFormatL16(void);
void TTSetXboxPixelFormatRGBA5551(void);
void TTSetXboxPixelFormatRGBA4444(void);
void TTSetXboxPixelFormatABGR8888(void);
void TTSetXboxPixelFormatBGRA8888(void);
void TTSetXboxPixelFormatRGBA8888(void);
void TTSetXboxPixelFormatYUY2(void);
void TTSetXboxPixelFormatUYVY(void);
void TTSetPspPixelFormat(int format);
void TTSetPspPixelFormatRGBA5551(void);
void TTSetPspPixelFormatRGB565(void);
void TTSetPspPixelFormatRGBA4444(void);
void TTSetPspPixelFormatRGBA8888(void);
void TTSetPspPixelFormatDXT1(void);
void TTSetPspPixelFormatDXT3(void);
void TTSetPspPixelFormatDXT5(void);
void TTSetPspPixelFormatDXT1EXT(void);
void TTSetPspPixelFormatDXT3EXT(void);
void TTSetPspPixelFormatDXT5EXT(void);
void TTSetDdsPixelFormat(int format);
void TTSetDdsPixelFormatR8G8B8(void);
void TTSetDdsPixelFormatA8R8G8B8(void);
void TTSetDdsPixelFormatX8R8G8B8(void);
void TTSetDdsPixelFormatR5G6B5(void);
void TTSetDdsPixelFormatX1R5G5B5(void);
void TTSetDdsPixelFormatA1R5G5B5(void);
void TTSetDdsPixelFormatA4R4G4B4(void);
void TTSetDdsPixelFormatR3G3B2(void);
void TTSetDdsPixelFormatA8(void);
void TTSetDdsPixelFormatA8R3G3B2(void);
void TTSetDdsPixelFormatX4R4G4B4(void);
void TTSetDdsPixelFormatA2R10G10B10(void);
void TTSetDdsPixelFormatL8(void);
void TTSetDdsPixelFormatA8L8(void);
void TTSetDdsPixelFormatDxt(int n); /* 1 to 5: DXT1 to DXT5 */
/* Flags and values. */
void TTSetGradedAlphaFormat1555(void);
void TTSetBilevelAlphaFormat4444(void);
void TTSetReverseAlpha(void);
void TTSetDither(void);
void TTSetAlphaDither(void);
void TTSetRepeat(void);
void TTSetFlip(void);
void TTSetVqPriority(void);
void TTSetExcludeTexture(void);
void TTSetListByName(void);
void TTSetListWithData(void);
void TTSetTextOutput(void);
void TTSetLevelSkip(int skip);      /* 1 to 7 */
int  TTCanMipmap(void);
void TTSetMipmapOn(void);
void TTSetMipmapOff(void);
void TTSetVqMipmapOn(void);
void TTSetVqMipmapOff(void);
void TTSetMaxMipLevel(int level);
void TTSetOldTwiddledMipmap(int value);
void TTSetGlobalIndex(int32_t index);
int32_t TTGetGlobalIndex(void);
void TTSetPaletteBankId(int id);
void TTSetReadAlphaMark(void);
void TTClearReadAlphaMark(void);
void TTSetOutputPath(const char* text);
void TTSetPaletteOutputPath(const char* text);
void TTSetOutputFolder(const char* path);
/* Initialises the Quorlane settings on first use; clears the read-alpha mark. */
void TTBeginWrite(void);

/* ---- texel input and encoded textures ------------------------------------ */

typedef struct TTTexelLevel {
    int32_t  width;
    int32_t  height;
    uint8_t* texels;
} TTTexelLevel;

typedef struct TTPaletteBankList {
    int32_t    count;
    TTPalette* banks;
} TTPaletteBankList;

typedef struct PVR_Input {
    int32_t            texelType;  /* 0 or 1 direct colour, 2 palette indices */
    int32_t            bits;
    int32_t            MipmapCnt;
    TTTexelLevel       levels[TT_MAX_LEVELS];
    uint8_t*           priorityMap;
    TTPaletteBankList* paletteBanks;
} PVR_Input;

/* The library's working input, cleared by the image information initialisers. */
PVR_Input* TTGetWorkingInput(void);
/* Adopts a copy of a loaded input as the working input; 0 or a result code. */
int TTSetInputFromMemory(const char* name, const PVR_Input* input);

int TTCreateInput(PVR_Input** out, int texelType);
/* Frees levels, priority map and palette banks and clears their pointers. */
int PVR_FreeInput(PVR_Input* input);
int TTDeleteInput(PVR_Input** input);
/* Box-filter chain from the last level down to 1x1. */
int PVR_SetMipmaps(PVR_Input* input);
/* Half-size level with the wrap-around 1-2-2-1 filter; destination texels are new. */
int TTHalveLevelWrapped(const TTTexelLevel* source, TTTexelLevel* destination);
void TTFilterRowWrapped(uint8_t* out, const uint8_t* const rows[4], int width);
int TTLoadInput(PVR_Input** out, const char* path);
/* Every level of the image as 32-bit texels (blue, green, red, alpha; rows of
 * width texels, top row first) in one new buffer pre-filled with 0xFF, level
 * 0 first, each level as large as it was loaded (the halving of the sides
 * whenever the loader halved them). 0 and level 0's sides, or the result code
 * and a null buffer. Free it with TTFree. */
int TTLoadTexelLevels(const char* path, uint8_t** texels, int32_t* width, int32_t* height);
/* The writers' first step: source texels into the working input and the
 * automatic pixel format. */
int TTLoadSourceTexels(PVR_Input* input, const char* path);
/* format 0, 2, 6, 8 or 9; 1 none, 2 bilevel, 3 graded. */
int TTAnalyzeAlpha(const uint8_t* texels, int32_t count, int format);
void TTInvertAlpha(TTTexelLevel* level);
int  TTFlipRowsVertical(TTTexelLevel* level);
int  TTApplyColorKey(TTTexelLevel* level, const uint8_t key[4]);
const char* TTGetPixelFormatName(int target, int format);
/* The conversion's output type code: pixel format low byte, category above. */
uint32_t* TTWorkingOutputType(void);

/* ---- source probing and the conversion driver ---------------------------- */

/* 1 .bmp 2 .pic 3 .tga 4 .pix 5 .pvr 7 .svr 8 .gvr 9 .xvr 10 .pvp 11 .svp
 * 12 .gvp 13 .iff 14 .rla 15 .png 16 .tm2 17 .jpg 19 .tif/.tiff 20 .gif
 * 21 .dds 22 .uvr 23 .uvp; 0 other. */
int   TTGetFileKind(const char* path);
/* Tries the path, the search folder, then "./"; records where it was found. */
FILE* TTOpenSourceFile(const char* path, TTImageInfo* info, const char* searchFolder);
int   TTGetBmpInfo(const char* path, TTImageInfo* info, const char* searchFolder);
int   TTGetPicInfo(const char* path, TTImageInfo* info, const char* searchFolder);
int   TTGetTgaInfo(const char* path, TTImageInfo* info, const char* searchFolder);
int   TTGetPixInfo(const char* path, TTImageInfo* info, const char* searchFolder);
int   TTGetIffInfo(const char* path, TTImageInfo* info, const char* searchFolder);
int   TTGetRlaInfo(const char* path, TTImageInfo* info, const char* searchFolder);
int   TTGetPngInfo(const char* path, TTImageInfo* info, const char* searchFolder);
int   TTGetTm2Info(const char* path, TTImageInfo* info, const char* searchFolder);
int   TTGetJpegInfo(const char* path, TTImageInfo* info, const char* searchFolder);
int   TTGetTiffInfo(const char* path, TTImageInfo* info, const char* searchFolder);
int   TTGetGifInfo(const char* path, TTImageInfo* info, const char* searchFolder);
int   TTGetDdsInfo(const char* path, TTImageInfo* info, const char* searchFolder);
int   TTGetImageInfo(const char* path, TTImageInfo* info, const char* searchFolder);
/* 1 when the container's or palette file's information was read, else 0. */
int   TTGetContainerInfo(const char* path, TTImageInfo* info, const char* searchFolder);
int   TTGetPaletteFileInfo(const char* path, TTImageInfo* info, const char* searchFolder);

int TTIsContainerKind(int fileKind);
int TTIsPvrMode(int mode);
int TTIsPs2Mode(int mode);
int TTIsGcMode(int mode);
int TTIsXboxMode(int mode);
int TTIsPspMode(int mode);
int TTIsDdsMode(int mode);
int TTModeHasMipmaps(int mode);
int TTModeAllowsRectMipmaps(int mode);
int TTGetOutputAlphaKind(int mode);
/* Converts the source the settings name; writes the result into settings->info. */
int TTConvertTexture(TTConvertSettings* settings);
/* Mode 8: the header lines of the container named by the working input path,
 * on the log channel. 2005 for a file without a texture chunk. */
int TTPrintTextureInfo(void);
/* Path forms of the texture chunk header readers (the stream readers keep the
 * names TTReadTextureHeader and TTReadGvrtHeader in C; C++ also has them as
 * overloads at the end of this header). Open the file, find its "PVRT" or
 * "UVRT" chunk (TTReadTextureHeaderFile) or its "GVRT" chunk
 * (TTReadGvrtHeaderFile), fill *out with type, width and height in machine
 * order and answer the payload size after the 8-byte type/size header; 0 with
 * *out untouched when the file cannot be opened or holds no such chunk. */
uint32_t TTReadTextureHeaderFile(TTTextureHeader* out, const char* path);
uint32_t TTReadGvrtHeaderFile(TTTextureHeader* out, const char* path);
/* The DDS writer (category 0xA000). */
int TTWriteDdsTexture(uint32_t category);
/* Direct-colour writers: Quorlane 0x0100/0x0900/0x0B00/0x0E00, PS2 0x6000,
 * Xbox 0x7000/0x7200 and DXT 0x7300-0x7B00, PSP 0x8000. */
int TTWritePvrDirect(uint32_t category);
int TTWritePs2Direct(uint32_t category);
int TTWriteXboxTexture(uint32_t category);
int TTWritePspDirect(uint32_t category);

/* Palettized writers (modes 6, 7, 20; 15-18; 22, 23, 26, 27; 38-41 and the
 * automatic ones): indices and a bank from an indexed BMP or TGA, a
 * palettized container and its companion palette, or the working input. */
int TTWritePvrPalettized(void);
int TTWritePs2Palettized(void);
int TTWriteGcPalettized(void);
int TTWritePspPalettized(void);
/* Palette conversion writers: a palette file into another console's. */
int TTConvertPaletteToPvp(void);
int TTConvertPaletteToSvp(void);
int TTConvertPaletteToGvp(void);
int TTConvertPaletteToUvp(void);
/* Palettized sources; fill the input with byte-per-index level 0 (every
 * stored level for containers) and banks of 32-bit entries, resolving the
 * working mode from the index width. */
int TTLoadIndexedBmp(const char* path, PVR_Input* input);
int TTLoadIndexedTga(PVR_Input* input, const char* path);
/* fileKind 5, 7, 8 or 22; a CLUT container without its companion palette
 * prints "[NOT PALETTE FILE]" and sets *excludePalette. */
int TTLoadPalettizedContainer(PVR_Input* input, const char* path, int fileKind, int* excludePalette);
/* Explicit modes check the width, automatic ones take it; 2001 on a mismatch. */
int TTResolvePalettizedMode(int* mode, int bits);
void TTReportBitsMismatch(int required, int found);
/* Every bank to pixel format 6 by the rule of its console (fileKind as TTGetFileKind). */
int TTConvertBanksToArgb(TTPaletteBankList* list, int fileKind);
/* Palette file sources: every bank of the file into input->paletteBanks as
 * 32-bit entries (.pvp and .svp "PVPL", .gvp "GVPL", .uvp "UVPL"). */
int TTLoadPaletteFilePvp(PVR_Input* input, const char* path);
int TTLoadPaletteFileGvp(PVR_Input* input, const char* path);
int TTLoadPaletteFileUvp(PVR_Input* input, const char* path);
/* Alpha kind (1 none, 2 bilevel, 3 graded) of GameCube entries: texel formats
 * 2 (IA4, one byte), 3-5 (two bytes) and 6 (four bytes); palettes in formats
 * 3-5. Entries little-endian; formats without alpha give 1. */
int TTPaletteAlphaKind(const void* entries, int count, int format);
int TTGcPaletteAlphaKind(const void* entries, int count, int format);
/* Bank lists: every palette chunk of the reader's id from the stream's
 * position on (at most 65,535), entries little-endian, linear, in the file's
 * pixel format (GameCube formats 3-5). 1001 memory, 1003 a chunk that cannot
 * hold its entries; an empty list when there is none. */
int TTReadPvplBanks(TTPaletteBankList** out, void* stream, int diskFlag);
int TTReadUvplBanks(TTPaletteBankList** out, void* stream, int diskFlag);
int TTReadGvplBanks(TTPaletteBankList** out, void* stream, int diskFlag);
int TTReadPvplBankFile(TTPaletteBankList** out, const char* path);
int TTReadUvplBankFile(TTPaletteBankList** out, const char* path);
int TTReadGvplBankFile(TTPaletteBankList** out, const char* path);
int TTReadPvplBankMemory(TTPaletteBankList** out, const void* data, int32_t size);
int TTReadBankListMemory(TTPaletteBankList** out, uint32_t id, const void* data, int32_t size);
int TTFreeBankList(TTPaletteBankList* list);
int TTFreePaletteRecord(TTPalette* palette);

/* Automatic palettes: up to 256 colours of the input into one bank. */
int  TTSetInputFormat(PVR_Input* input, int bits, int width, int height);
/* Entry room by the console's entry size (TTPaletteDataSize, TTGcPaletteDataSize,
 * TTUvrPaletteDataSize) for `entries` entries. */
int  TTCreatePalette(TTPalette** out, int format, int bank, int entries, int start, int allocate);
int  TTCreateGcPalette(TTPalette** out, int format, int bank, int entries, int start, int allocate);
int  TTCreatePspPalette(TTPalette** out, int format, int bank, int entries, int start, int allocate);
int  TTAppendPalette(TTPaletteBankList** out, TTPalette* bank, int count);
/* Distinct colours of the scanned levels; 257 means more than 256. */
int  TTCollectColours(const PVR_Input* input, uint32_t table[256]);
void TTIndexTexels(int count, const uint32_t* table, uint8_t* out, const uint8_t* texels, int64_t n);
/* Modes -15 to -2 resolved from the colour count; 2009 over 16, 2010 over 256. */
int  TTMakeAutoPalette(PVR_Input* input, const char* path, int* mode);
/* A VQ .pvr as indices and one bank for a palettized mode; other modes keep 32 bits. */
int  TTPalettizeVqPvr(PVR_Input* input, const char* path, int mode);

typedef struct TTEncodedTexture {
    int32_t      typeCode;
    int32_t      levelCount;
    int32_t      bits;
    TTTexelLevel levels[TT_MAX_LEVELS];
} TTEncodedTexture;

int TTEncodePvrTexture(TTEncodedTexture** out, const PVR_Input* input, int bits, int mipmap,
                       uint32_t category, int format, int flip);
int TTEncodeSvrTexture(TTEncodedTexture** out, const PVR_Input* input, int bits, int mipmap,
                       uint32_t category, int format, int flip);
int TTEncodeXvrTexture(TTEncodedTexture** out, const PVR_Input* input, int bits, int mipmap,
                       uint32_t category, int format, int flip);
int TTEncodeUvrTexture(TTEncodedTexture** out, const PVR_Input* input, int bits, int mipmap,
                       uint32_t category, int format, int flip);
int TTFreeEncodedTexture(TTEncodedTexture** texture);
int TTAssemblePvrData(uint8_t** data, int32_t* size, const TTEncodedTexture* texture, int twiddle);
int TTAssembleXvrData(uint8_t** data, int32_t* size, const TTEncodedTexture* texture, int mode);
int TTUvrMipmapAllowed(const TTTexelLevel* level, int bits);
void TTMakeXboxHeader(int width, int height, uint32_t type, int bits, int levelCount, int formatCode,
                      uint32_t dataSize, uint8_t header[32]);
int TTGetXboxFormatCode(uint32_t type);
int TTGetXboxHeaderLevels(const uint8_t header[32]);
int TTAssembleSvrData(uint8_t** data, int32_t* size, const TTEncodedTexture* texture);
int TTAssembleUvrData(uint8_t** data, int32_t* size, const TTEncodedTexture* texture);
/* One level into (or out of) a console's memory order; bits 4, 8, 16, 24 or 32. */
int TTSwizzleSvrLevel(uint8_t* destination, const uint8_t* source, int width, int height, int bits, uint32_t type);
int TTUnswizzleSvrLevel(uint8_t* destination, const uint8_t* source, int width, int height, int bits, uint32_t type);
int TTSwizzleUvrLevel(uint8_t* destination, const uint8_t* source, int width, int height, int bits, uint32_t type);
int TTUnswizzleUvrLevel(uint8_t* destination, const uint8_t* source, int width, int height, int bits, uint32_t type);
int TTSwizzleXvrLevel(uint8_t* destination, const uint8_t* source, int width, int height, int bits);
int TTUnswizzleXvrLevel(uint8_t* destination, const uint8_t* source, int width, int height, int bits);
/* Levels of a container file (file kind as TTGetFileKind) or a palette file
 * into the input's level slots as 32-bit texels. */
int TTLoadContainerTexels(PVR_Input* input, int fileKind, const char* path);
int TTLoadPaletteFileTexels(PVR_Input* input, const char* path);
/* The first palette chunk of a palette file (from the stream's position) as a
 * 16 x 16 image of 32-bit texels; format is the chunk's pixel format and kind
 * the file kind of its family (5, 8 or 22). 2005 without a palette chunk. */
int TTLoadPaletteFileInput(PVR_Input* image, int* width, int* height, int* format, int* kind, void* stream,
                           int diskFlag);
/* The texture chunk of a container (from the stream's position) by its kind
 * (5, 7, 9, 8 or 22); 2005 without a texture chunk, 1003 for a short one. */
int TTLoadContainerInput(PVR_Input* input, int32_t* globalIndex, int* width, int* height, uint32_t* type, int* kind,
                         void* stream, int diskFlag);
int TTLoadContainerInputFile(PVR_Input* input, int32_t* globalIndex, int* width, int* height, uint32_t* type,
                             int* kind, const char* path);
/* The texel chunk of a whole container image into `input` (levels, indices
 * with the embedded palette for BIND types, or 32-bit texels). */
int TTDecodeContainerImage(PVR_Input* input, uint32_t* type, int* width, int* height, int32_t* globalIndex,
                           const uint8_t* image, int32_t size);
/* Decoders of one texel chunk's data (after type, width and height). */
int TTDecodePvrTexels(PVR_Input* input, const uint8_t* payload, int32_t length, int width, int height,
                      uint32_t type);
int TTDecodeSvrTexels(PVR_Input* input, const uint8_t* payload, int32_t length, int width, int height,
                      uint32_t type);
int TTDecodeXvrTexels(PVR_Input* input, const uint8_t* payload, int32_t length, int width, int height,
                      uint32_t type);
int TTDecodeUvrTexels(PVR_Input* input, const uint8_t* payload, int32_t length, int width, int height,
                      uint32_t type);
/* Frees the levels and palette banks a decoder made; the record stays. */
void TTFreeDecodedInput(PVR_Input* input);
/* GameCube "GVRT" data (fields already in machine order); BIND palettes become
 * a bank of little-endian words in pixel format 3, 4 or 5. */
int TTDecodeGvrTexels(PVR_Input* input, const uint8_t* payload, int32_t length, int width, int height,
                      uint32_t type);
/* Row code of the GameCube property table; unlisted codes map to themselves. */
uint32_t TTGcTypeRow(uint32_t type);

/* ---- GameCube types, levels and files ------------------------------------ */

/* Properties by the row of TTGcTypeRow; 0 (or null) for rows 28 and above. */
int TTIsGcMipmapType(uint32_t type);
int TTIsGcPaletteType(uint32_t type);
int TTIsGcTypeDefined(uint32_t type);
int TTGetGcTypeBpp(uint32_t type);
int TTIsGcBindType(uint32_t type);
const char* TTGetGcTypeName(uint32_t type);
const char* TTGetGcTypeSymbol(uint32_t type);
/* 32 for the 4-bit BIND codes, 512 for the 8-bit ones, else 0. */
int TTGetGcEmbeddedPaletteSize(uint32_t type);
/* By the pixel format in the low byte. */
int TTGcFormatHasAlpha(uint32_t type);
int TTGetGcFormatBpp(uint32_t type);
/* Palette formats 0 IA8, 1 RGB565, 2 RGB5A3. */
int TTGcPaletteFormatHasAlpha(int format);
/* BIND types: the palette format's name (bits 12-15); others the pixel format's. */
const char* TTGetGcFormatName(uint32_t type);
/* One texel as bytes blue, green, red, alpha (alpha, red, green, blue with alphaFirst). */
void TTGcTexelToArgb(uint32_t type, uint32_t texel, uint8_t out[4], int alphaFirst);
/* Linear texels of 4 (two a byte, high first), 8, 16 or 32 bits (machine
 * order) into 32-bit texels; 999 for other depths. */
int  TTExpandGcTexels(uint8_t* out, int width, int height, int bits, const uint8_t* data, uint32_t format);
/* 0 when both sides are powers of two from 1 to 1024, else 2000 with a message. */
int TTCheckGcSize(uint32_t type, int width, int height);
/* A new palette of 256 entries in `format` (3 IA8, 4 RGB565, 5 RGB5A3, 6 RGBA8),
 * entries little-endian in memory. */
int  TTConvertGcPalette(TTPalette* destination, const TTPalette* source, int format);
/* Byte-swaps count 16-bit words for pixel formats 0-5; others stay. */
void TTSwapGcWords(int format, void* data, int count);
/* Linear levels of a GameCube type: category 0 direct (format = pixel
 * format), 0x200 CLUT or 0x800 BIND (format = palette pixel format 3-5) over
 * 4- or 8-bit indices. Levels land from the level skip on. 999 for other
 * depths or categories. */
int TTEncodeGcLevels(TTEncodedTexture** out, const PVR_Input* input, uint32_t category, int format, int mipmap,
                     int flip);
/* The levels in tiles at the offsets of TTGcDataSize*, as one TTMalloc block. */
int TTTileGcLevels(uint8_t** data, int32_t* size, const TTEncodedTexture* texture);
uint32_t TTReadGcixHeader(TTIndexHeader* out, void* stream, int keep, int diskFlag);
uint32_t TTReadGvrtHeader(TTTextureHeader* out, void* stream, int keep, int diskFlag);
uint32_t TTReadGvplHeader(TTPaletteHeader* out, void* stream, int keep, int diskFlag);
/* Files and texts; palettes and BIND palettes are passed big-endian. 1 when written. */
int TTWriteGvrFile(const char* path, int32_t globalIndex, uint32_t secondWord, uint32_t type, int width, int height,
                   int32_t dataLength, const void* data);
int TTWriteGvrBindFile(const char* path, int32_t globalIndex, uint32_t secondWord, uint32_t type, int width,
                       int height, int32_t dataLength, const void* data, int paletteFormat, int entryCount,
                       const void* palette);
int TTWriteGvplFile(const char* path, int format, int bankId, int start, int entryCount, const void* entries);
char* TTMakeGcTextureSourceHeader(int32_t* length, int32_t arraySize, int32_t globalIndex, uint32_t bankId,
                                  uint32_t type, int width, int height);
char* TTMakeGcPaletteSourceHeader(int32_t* length, int32_t arraySize, int format, int bankId, int entryCount);
int TTWriteGvrText(const char* path, int32_t globalIndex, uint32_t secondWord, uint32_t type, int width, int height,
                   int32_t dataLength, const void* data);
int TTWriteGvrBindText(const char* path, int32_t globalIndex, uint32_t secondWord, uint32_t type, int width,
                       int height, int32_t dataLength, const void* data, int paletteFormat, int entryCount,
                       const void* palette);
int TTWriteGvplText(const char* path, int format, int bankId, int start, int entryCount, const void* entries);
/* GameCube direct writer (category 0). */
int TTWriteGcTexture(uint32_t category);

/* ---- containers and palette files as 32-bit texels ------------------------ */

/* Entries of a bank in the container family of fileKind (8 GameCube, 22 PSP,
 * else Quorlane/PS2) as 32-bit texels. */
int TTExpandBankEntries(uint8_t* colours /* count x 4 */, const void* entries, int count, int format, int fileKind);
/* Bank `index` (bank 0 when index is not below the bank count) of a palette
 * file image as 32-bit texels: 0, 2007 without a palette chunk, 1003 for a
 * chunk that cannot hold its entries. record->entries stays null. */
int TTReadPaletteBank(TTPalette* record, uint8_t* colours /* 256 x 4 */, int* bankId, int* count, const void* data,
                      int32_t size, int index);
/* Every level of a container image as 32-bit texels; indices are replaced by
 * the embedded palette or by the palette file beside `path`. 2007 when that
 * file does not exist. `type` gets the type code (GameCube rows adjusted). */
int TTContainerArgbLevels(PVR_Input* out, uint32_t* type, const uint8_t* image, int32_t size, const char* path);
/* One TTMalloc block (free with TTFree) holding all levels, smallest first and
 * the largest last; base points at the largest. The result is the largest
 * level's texel offset. A missing container or palette file clears every
 * output and gives 0; other failures clear them and give a result code. */
int TTLoadContainerArgb(int* width, int* height, uint8_t** texels, uint32_t* type, const char* path, uint8_t** base,
                        int* levels);
/* The same for level 0 alone (result 0). */
int TTLoadContainerArgbDirect(int* width, int* height, uint8_t** texels, uint32_t* type, const char* path,
                              uint8_t** base, int* levels);

typedef struct TTContainerInfo {
    int32_t  globalIndex;   /* -1 without an index chunk */
    int32_t  dataOffset;    /* bytes from the image start to the texel data */
    int32_t  width;
    int32_t  height;
    uint32_t type;
    int32_t  paletteCount;  /* from the palette data, when given */
    int32_t  paletteBankId;
    uint8_t  palette[256 * 4];
} TTContainerInfo;

/* Header of a palettized or VQ container held in memory: 0, 2000 for other
 * types or the PS2 size error, 999 when the memory stream cannot be opened,
 * 2005 without a texel chunk; palette data, when given, is read first. */
int TTGetContainerInfoFromMemory(TTContainerInfo* info, const void* data, int32_t size, const void* paletteData,
                                 int32_t paletteSize, int paletteIndex);

/* ---- console memory layouts ---------------------------------------------- */

/* Xbox: Morton order adapted to rectangles; pitch 0 means width x bytes. */
void TTSwizzleMasks(uint32_t width, uint32_t height, uint32_t depth, uint32_t* mu, uint32_t* mv, uint32_t* mw);
void TTSwizzleRect(const void* source, uint32_t pitch, void* destination, uint32_t width, uint32_t height,
                   uint32_t bytesPerTexel);
void TTUnswizzleRect(const void* source, uint32_t width, uint32_t height, void* destination, uint32_t pitch,
                     uint32_t bytesPerTexel);
/* PSP: 16-byte x 8-row blocks. 0, or 999 (swizzle) / 1 (unswizzle) for another depth. */
int TTPspSwizzle(uint8_t* destination, const uint8_t* source, int width, int height, int bits);
int TTPspUnswizzle(uint8_t* destination, const uint8_t* source, int width, int height, int bits);
/* PSP DXT blocks (pixel formats 10-12, 26-28) from and to 32-bit texels. */
int TTPspDxtEncode(uint8_t* destination, const uint8_t* source, int format, int width, int height);
int TTPspDxtDecode(uint8_t* destination, const uint8_t* source, int format, int width, int height);
int32_t TTPspDxtDataSize(int format, int width, int height);
/* GameCube tiles (32 bytes; 64 for 32-bit) to and from linear levels: 16-bit
 * texels big-endian in tiles, 32-bit as alpha/red then green/blue halves,
 * 4- and 8-bit bytes kept. Levels inside one tile keep the tile's row pitch. */
int TTGcTile4(int width, int height, const uint8_t* source, uint8_t* destination);
int TTGcTile8(int width, int height, const uint8_t* source, uint8_t* destination);
int TTGcTile16(int width, int height, const uint8_t* source, uint8_t* destination);
int TTGcTile32(int width, int height, const uint8_t* source, uint8_t* destination);
int TTGcUntile4(int width, int height, const uint8_t* source, uint8_t* destination);
int TTGcUntile8(int width, int height, const uint8_t* source, uint8_t* destination);
int TTGcUntile16(int width, int height, const uint8_t* source, uint8_t* destination);
int TTGcUntile32(int width, int height, const uint8_t* source, uint8_t* destination);
typedef struct TTGcImage {
    int32_t  width;
    int32_t  height;
    uint8_t* data;
} TTGcImage;
/* CMPR tiles <-> a standard DXT1 image (rows of (width + 3) / 4 blocks). */
void    TTGcCmprToDxt1(uint8_t* destination, const TTGcImage* cmpr);
void    TTDxt1ToGcCmpr(const TTGcImage* dxt1, uint8_t* destination);
int32_t TTGcCmprDataSize(int width, int height);
/* Decodes max(32, w*h/2) CMPR bytes into width x height texels; returns the
 * padded image's byte size (sides at least 8), or 1001. */
int32_t TTDecodeGcCmpr(int width, int height, const uint8_t* source, uint8_t* destination);
/* DXT1 as CMPR of a level padded to 8x8 with opaque white; byte size or 1001. */
int32_t TTCompressDxtImage(int width, int height, const uint8_t* texels, uint8_t* destination);
int     TTGcLevelCount(int width, int height);
/* Total bytes of a GameCube level chain; offsets (up to 14) and the count of
 * levels below level 0 when mipmapped, limited by the settings' maximum. */
int32_t TTGcDataSize4(int width, int height, int mipmap, int32_t* offsets, int* count);
int32_t TTGcDataSize16(int width, int height, int bits, int mipmap, int32_t* offsets, int* count);
int32_t TTGcDataSize8(int width, int height, int bits, int mipmap, int32_t* offsets, int* count);
/* PS2 GS memory order; 0, or -1 when a side is no power of two up to 1024. */
int TTGsConvert4To32(int width, int height, const uint8_t* source, uint8_t* destination);
int TTGsConvert8To32(int width, int height, const uint8_t* source, uint8_t* destination);
int TTGsConvert16To32(int width, int height, const uint8_t* source, uint8_t* destination);
int TTGsConvert32To4(int width, int height, const uint8_t* source, uint8_t* destination);
int TTGsConvert32To8(int width, int height, const uint8_t* source, uint8_t* destination);
int TTGsConvert32To16(int width, int height, const uint8_t* source, uint8_t* destination, int32_t offset);
int TTGsSplitPages4(int width, int height, const uint8_t* source, uint8_t* destination);
int TTGsSplitPages8(int width, int height, const uint8_t* source, uint8_t* destination);
int TTGsSplitPages16(int width, int height, const uint8_t* source, uint8_t* destination);
int TTGsSplitPages32(int width, int height, const uint8_t* source, uint8_t* destination);
int TTGsJoinPages4(int width, int height, const uint8_t* source, uint8_t* destination);
int TTGsJoinPages8(int width, int height, const uint8_t* source, uint8_t* destination);
int TTGsJoinPages16(int width, int height, const uint8_t* source, uint8_t* destination);
int TTGsJoinPages32(int width, int height, const uint8_t* source, uint8_t* destination);
int TTGsReorderStrips4(int width, int height, const uint8_t* source, uint8_t* destination);
int TTGsReorderStrips8(int width, int height, const uint8_t* source, uint8_t* destination);
int TTGsReorderStrips16(int width, int height, const uint8_t* source, uint8_t* destination);
int TTGsRestoreStrips4(int width, int height, const uint8_t* source, uint8_t* destination);
int TTGsRestoreStrips8(int width, int height, const uint8_t* source, uint8_t* destination);
int TTGsRestoreStrips16(int width, int height, const uint8_t* source, uint8_t* destination);
/* Quorlane BUMP and the YUV pairs of Quorlane format 3 and Xbox formats 26 and 25. */
uint16_t TTEncodeBump(const uint8_t* texels, int x, int y, int width, int height);
void TTEncodeYuv422Pair(uint8_t* destination, const uint8_t* first, const uint8_t* second);
void TTEncodeXboxYuvPair(uint8_t* destination, const uint8_t* first, const uint8_t* second);
void TTEncodeXboxYuvPairLow(uint8_t* destination, const uint8_t* first, const uint8_t* second);

/* ---- DDS output ----------------------------------------------------------- */

/* A new 128-byte header (free()); null when memory is short. */
uint8_t* TTMakeDdsHeader(int32_t* size, uint32_t type, int width, int height, const TTEncodedTexture* packed);
void     TTSetDdsPixelMasks(uint8_t* header, int bitCount, uint32_t red, uint32_t green, uint32_t blue,
                            uint32_t alpha);
/* All levels as one buffer (free()): DXT codes compressed, other formats copied. */
int      TTCompressDdsLevels(uint8_t** data, int32_t* size, int levelCount, const TTEncodedTexture* packed,
                             int noAlpha);
/* Header (unless globalIndex is -1) and data; 1 when written, else 0. */
int      TTWriteDdsFile(const char* path, int32_t globalIndex, uint32_t type, int width, int height,
                        const TTEncodedTexture* packed, const uint8_t* data, int32_t dataSize);
/* 32-bit levels packed into a DDS pixel format (free with TTFreeDdsLevels).
 * Level i of the output lands at index i - level skip; levelCount counts
 * the skipped levels too. 999 for bits other than 4, 8, 16, 24, 32. */
int      TTPackDdsLevels(TTEncodedTexture** packed, const PVR_Input* levels, int bits, int mipmapped,
                         uint32_t category, int pixelFormat, int flip);
void     TTFreeDdsLevels(TTEncodedTexture** packed);
/* A TTMalloc copy of count bytes. */
uint8_t* TTDupBuffer(int32_t* size, int32_t count, const void* source);
/* Header and data as one texture-list entry, named after the input or not. */
int      TTAddDdsListEntry(int32_t globalIndex, uint32_t type, int width, int height, const TTEncodedTexture* packed,
                           const uint8_t* data, int32_t dataSize, int withName);
/* Header and data as C-source text; 1 when written. */
int      TTWriteDdsSourceFile(const char* path, int32_t globalIndex, uint32_t bankId, uint32_t type, int width,
                              int height, const TTEncodedTexture* packed, const uint8_t* data, int32_t dataSize);

/* ---- conversion code ------------------------------------------------------ */

/* Bit 31 no mipmaps, 25-30 kind, 19-24 pixel-format index, 16-18 level skip,
 * 12-15 maximum mip level, 0-11 option flags. */
typedef uint32_t TTConvertCode;

/* Mappers of option values: form 0 gives the code field, else the settings value. */
int TTPs2TextureMode(int value, int form);
int TTPs2PixelFormat(int value, int form);
int TTGcTextureMode(int value, int form);
int TTGcPixelFormat(int value, int form);
int TTXboxTextureMode(int textureType, int pixelFormat, int form);
int TTXboxPixelFormat(int textureType, int pixelFormat, int form);
int TTPspTextureMode(int textureType, int pixelFormat, int form);
int TTPspPixelFormat(int textureType, int pixelFormat, int form);
int TTDdsTextureMode(int textureType, int pixelFormat, int form);
int TTDdsPixelFormat(int textureType, int pixelFormat, int form);
/* Caller targets: 0 PS2, 1 GameCube, 2 Xbox, 4 PSP, 6 DDS, other PVR. */
TTConvertCode TTMakeConvertCode(int textureType, int pixelFormat, int mipmap, int callerTarget, int form,
                                int maxMipLevel);
int TTCodeFileKind(TTConvertCode code);
/* buffer: TT_JOIN_PATH_MAX characters; TT_OK, or TT_ERR_NO_NAME (empty buffer) when
 * the path is missing or would not fit. */
int   TTMakeOutputPath(const char* sourcePath, const char* outputFolder, char* buffer, int callerTarget);
/* buffer: TT_JOIN_PATH_MAX characters; null (empty buffer) when the result would not fit. */
char* TTMakeSuffixedPath(char* buffer, const char* path, const char* suffix);
char* TTMakePvrPath(char* buffer, const char* path);
char* TTMakeSvrPath(char* buffer, const char* path);
char* TTMakeGvrPath(char* buffer, const char* path);
char* TTMakeXvrPath(char* buffer, const char* path);
char* TTMakeUvrPath(char* buffer, const char* path);
char* TTMakeDdsPath(char* buffer, const char* path);
/* C-source text paths: textures .ptr .str .gtr .xtr .utr, palettes .ptp .stp .gtp .utp. */
char* TTMakePtrPath(char* buffer, const char* path);
char* TTMakeStrPath(char* buffer, const char* path);
char* TTMakeGtrPath(char* buffer, const char* path);
char* TTMakeXtrPath(char* buffer, const char* path);
char* TTMakeUtrPath(char* buffer, const char* path);
char* TTMakePtpPath(char* buffer, const char* path);
char* TTMakeStpPath(char* buffer, const char* path);
char* TTMakeGtpPath(char* buffer, const char* path);
char* TTMakeUtpPath(char* buffer, const char* path);
/* Sets the settings from the code and converts a loaded input; 0 or a result code. */
int TTConvertByCode(TTImageInfo* info, const char* outputPath, const char* paletteOutputPath, const PVR_Input* input,
                    int paletteBankIndex, int32_t globalIndex, int paletteBankId, TTConvertCode code);
/* Adopts the input under `name` and runs the conversion on the option settings. */
int TTRunConversion(const char* name, const PVR_Input* input, TTImageInfo* info);

/* ---- container rewriting ------------------------------------------------- */

int TTUpdateIndexChunk(const char* inputPath, const char* outputPath, const int32_t values[2]);
int TTUpdateGcIndexChunk(const char* inputPath, const char* outputPath, const int32_t values[2]);
int TTUpdateGlobalIndex(const char* inputPath, const char* outputPath, int32_t globalIndex);
int TTUpdateGcGlobalIndex(const char* inputPath, const char* outputPath, int32_t globalIndex);
int TTSetConvertToDma(int flag);
int TTSetConvertToOldMipmap(int flag);
int TTGetConvertToDma(void);
int TTGetConvertToOldMipmap(void);
int TTConvertTwiddledMipmapDma(const char* inputPath, const char* outputPath, int toDma);

/* ---- byte readers and writers, timing ------------------------------------ */

int      TTFileGetByte(FILE* handle);
uint32_t TTFileGetWord(FILE* handle);
uint32_t TTFileGetDword(FILE* handle);
int      TTGetByte(FILE* handle);
uint32_t TTGetWord(FILE* handle);
uint32_t TTGetDword(FILE* handle);
uint32_t TTGetLong(FILE* handle);
int      TTPutByte(FILE* stream, int byte);
int      TTPutWord(FILE* stream, uint32_t value, int bigEndian);
int      TTPutDword(FILE* stream, uint32_t value, int bigEndian);
void     TTShowVqProgress(float fraction);
void     TTTimerStart(void);
float    TTTimerElapsed(void);
void     TTSetSourcePath(const char* path);
const char* TTGetSourcePath(void);
/* Serves reads of `name` opened "rb" from memory; 0 when the 4 slots are taken. */
int      TTRegisterMemoryFile(const char* name, const void* data, int32_t size);
void     TTUnregisterMemoryFile(const char* name);

/* ---- mip levels and size limits ------------------------------------------ */

int     TTLog2Min(int width, int height);
int     TTLog2Max(int width, int height);
int     TTMipCountFrom8(int width, int height);
int     TTMipCountBySize(int width, int height, int bits);
int32_t TTLevelOffsetsSmallFirst(int width, int height, int mipmapped, int bits, int32_t* offsets);
/* offsets: room for TT_MAX_LEVELS values; levelCount receives the further levels. */
int32_t TTLevelOffsetsPs2(int width, int height, int mipmapped, int bits, int32_t* offsets, int* levelCount,
                          uint32_t type);
int32_t TTLevelOffsetsPs2Indexed(int width, int height, int mipmapped, int bits, int32_t* offsets, int* levelCount,
                                 uint32_t type);
int32_t TTLevelOffsetsPsp(int width, int height, int mipmapped, int bits, int32_t* offsets, int* levelCount,
                          uint32_t type);
int32_t TTLevelOffsetsPspIndexed(int width, int height, int mipmapped, int bits, int32_t* offsets, int* levelCount,
                                 uint32_t type);
int32_t TTLevelSizesDds(int width, int height, int levels, int bits, int32_t* offsets, int* lastLevel,
                        uint32_t dxt);
int32_t TTTexelCountPvr(int width, int height, int mipmapped, int bits);
int     TTTypeBits(uint32_t type);
int     TTCheckSizeLimits(int bits, int width, int height);
/* Quarter-size levels after level 0 that fit in `fileSize` bytes past the type's
 * palette with 31 bytes to spare; the second form stops at quarters of 3 bytes. */
int     TTCountStoredMips(int width, int height, uint32_t type, int32_t fileSize, int32_t* remainder);
int     TTCountStoredMips2(int width, int height, uint32_t type, int32_t fileSize, int32_t* remainder);
int     TTGetBmpBits(const char* path);

/* ---- texture entry lists ------------------------------------------------- */

int TTGetSizeCode(int width, int height);
int TTGetSizeCode512(int width, int height);

typedef struct TTTextureEntry {
    struct TTTextureEntry* next;
    uint16_t type;
    int32_t  globalIndex;
    uint16_t sizeCode;
    int32_t  nameLength;   /* with the terminator; 0 without a name */
    int32_t  dataSize;
    int32_t  paletteSize;
    char*    name;
    uint8_t* data;
    uint8_t* paletteData;
} TTTextureEntry;

typedef struct TTBufferCell {
    struct TTBufferCell* next;
    void* buffer;
} TTBufferCell;

#define TT_LIST_NO_MEMORY 1
#define TT_LIST_NO_PATH   16

typedef struct TTTextureList {
    TTTextureEntry* head;
    TTTextureEntry* tail;
    TTBufferCell*   cells;
    uint8_t         errorFlag;
    uint16_t        count;
    int32_t         reserved[2];
} TTTextureList;

const TTTextureList* TTGetTextureList(void);
void TTFreeTextureList(void);
/* Entries named after the working settings' inputPath ("with name") or
 * carrying an index chunk in front of their data ("with header"). */
/* A Quorlane texture (PVRT chunk) with the working global index. */
int TTAddTextureEntry(const void* data, int width, int height, int32_t dataLength, uint32_t type, int flags);
/* Quorlane, PS2 and Xbox entries ("PVRT" data): by name, or with a "GBIX" header. */
int TTAddPvrListEntry(uint32_t type, int32_t globalIndex, int width, int height, int32_t dataLength, const void* data);
int TTAddPvrDataListEntry(uint32_t type, int32_t globalIndex, uint32_t bankId, int width, int height,
                          int32_t dataLength, const void* data);
int TTAddPvrBindListEntry(uint32_t type, int32_t globalIndex, int width, int height, int32_t dataLength,
                          const void* data, int paletteFormat, int entryCount, const void* palette, int withName);
/* Adds a "PVPL" chunk as the palette data of the newest entry. */
int TTAddPvrPaletteEntry(int format, int bankId, int start, int entryCount, const void* entries);
int TTAddPspListEntry(uint32_t type, int32_t globalIndex, int width, int height, int32_t dataLength,
                      const void* data);
int TTAddPspDataListEntry(uint32_t type, int32_t globalIndex, uint32_t bankId, int width, int height,
                          int32_t dataLength, const void* data);
int TTAddPspListEntry2(uint32_t type, int32_t globalIndex, int width, int height, int32_t dataLength,
                       const void* data, int paletteFormat, int entryCount, const void* palette);
int TTAddPspDataListEntry2(uint32_t type, int32_t globalIndex, uint32_t bankId, int width, int height,
                           int32_t dataLength, const void* data, int paletteFormat, int entryCount,
                           const void* palette);
/* Adds a "UVPL" chunk as the palette data of the newest entry. */
int TTAddPspPaletteEntry(int format, int bankId, int start, int entryCount, const void* entries);
int TTAddPspDataPaletteEntry(int format, int bankId, int start, int entryCount, const void* entries);
/* GameCube entries: "GVRT" data, a big-endian "GCIX" header for the data forms,
 * and "GVPL" palette data for the palette forms. */
int TTAddGcListEntry(uint32_t type, int32_t globalIndex, int width, int height, int32_t dataLength, const void* data);
int TTAddGcDataListEntry(uint32_t type, int32_t globalIndex, uint32_t bankId, int width, int height,
                         int32_t dataLength, const void* data);
int TTAddGcListEntry2(uint32_t type, int32_t globalIndex, int width, int height, int32_t dataLength, const void* data,
                      int paletteFormat, int entryCount, const void* palette);
int TTAddGcDataListEntry2(uint32_t type, int32_t globalIndex, uint32_t bankId, int width, int height,
                          int32_t dataLength, const void* data, int paletteFormat, int entryCount,
                          const void* palette);
int TTAddGcPaletteEntry(uint32_t type, int32_t globalIndex, int bankId, int width, int height, int32_t dataLength,
                        const void* data, int paletteFormat, int start, int entryCount, const void* entries);
int TTAddGcDataPaletteEntry(uint32_t type, int32_t globalIndex, int bankId, int width, int height,
                            int32_t dataLength, const void* data, int paletteFormat, int start, int entryCount,
                            const void* entries);


/* ---- VQ compression (Quorlane VQ categories) ----------------------------- */

#define PVR_ON  1
#define PVR_OFF 0

typedef struct VQSettings {
    int32_t format;            /* 0 ARGB1555, 1 ARGB4444, 2 RGB565 */
    int32_t smallestLevelMode; /* how the 1x1 level picks its entry; the driver passes 5 */
    int32_t smallVQOn;
    int32_t mipmapOn;
    int32_t freeInput;         /* 1: the input's texels are consumed */
} VQSettings;

typedef struct PVR_VQLevel {
    int32_t  width;   /* of the vector grid */
    int32_t  height;
    uint8_t* indices; /* row-major, one byte per 2x2 vector */
} PVR_VQLevel;

typedef struct PVR_VQOutput {
    int32_t     categoryCode; /* category << 8 | pixel format */
    int32_t     MipmapCnt;
    PVR_VQLevel levels[TT_MAX_LEVELS];
    int32_t     codebookSize;
    uint8_t     codebook[256][16]; /* texels (0,0) (1,0) (0,1) (1,1), bytes B G R A */
} PVR_VQOutput;

typedef void (*TTVqProgressHook)(float fraction);
/* The compressors' progress hook; none restores the silent default. Returns 0. */
int  TTSetProgressCallback(TTVqProgressHook hook);
/* Algorithm 4 (sorted keys, priority map) and 3 (byte order, grid samples).
 * 0 or 1001, 2000, 2001, 2002, 2003; a partial output is the caller's to free. */
int  VQCompress4(PVR_Input* input, const VQSettings* settings, PVR_VQOutput** out);
int  VQCompress3(PVR_Input* input, const VQSettings* settings, PVR_VQOutput** out);
int  VQGetCodebookSize(int smallVQOn, int width, int height, int mipmapOn, int* size);
int  PVR_FreeVQOutput(PVR_VQOutput** output);
/* Quantises a vector's four texels to the output format, with bit replication. */
void ClampVectorComponents(uint8_t vector[16], int format);
int  GetCategoryCode(const VQSettings* settings, PVR_VQOutput* output);
/* The priority map (library-wide): adopted 8-bit values (freed with the map)
 * or the red channel of a 24-bit BMP file. 0 or a result code. */
int  PriorityFromMemory(uint8_t* values, int width, int height);
int  PriorityReadFile(const char* path);
int  PriorityFree(void);
/* Quorlane VQ writers: modes 4 and 5, one compression of the working input,
 * the .pvr file and the texture-list entry. */
int  TTWriteVqTexture(void);
int  TTCompressVq(int vqKind);
int  PVR_WriteVQPVRFile(const char* path, const PVR_VQOutput* vq);
int  TTAddVqTexture(const PVR_VQOutput* vq);

/* ---- further utilities ---------------------------------------------------- */

/* The stream TTPrintLog writes to (standard output until set; null: none). */
void  TTSetInfoLogFile(FILE* stream);
/* Kept for callers that look at it; TTMessage uses the callback either way. */
void  TTSetMessageLogFile(FILE* stream);
FILE* TTGetMessageLogFile(void);
void* TTMallocAt(int32_t size, const char* sourceFile, int line);
char* TTStrDupAt(const char* text, const char* sourceFile, int line);
int   TTFreeAt(void* block);
void  TTNullMessage(const char* text);
void  TTNoConversion(void);
/* The typed-struct pool: set up once, allocations freed all at once. */
void  vbqInitMallocList(void);
void* vbqMalloc(int32_t size);
void  vbqFreeAll(void);

/* Fixed-size reads (host byte order) and writes; 1 or 0. */
int TTFileReadByte(FILE* stream, uint8_t* out);
int TTFileReadWord(FILE* stream, uint16_t* out);
int TTFileReadDword(FILE* stream, uint32_t* out);
int TTFilePutByte(FILE* stream, uint32_t value);
int TTFilePutWord(FILE* stream, uint32_t value);
int TTFileWriteBytes(FILE* stream, const void* data, int32_t length);
int TTFileWriteText(FILE* stream, const char* text); /* with its NUL */
int TTMemReadByte(TTMemFile* handle, uint8_t* out);
int TTMemReadWord(TTMemFile* handle, uint16_t* out);
int TTMemReadDword(TTMemFile* handle, uint32_t* out);
int TTMemPutByte(TTMemFile* handle, uint32_t value);
int TTMemPutWord(TTMemFile* handle, uint32_t value);
int TTMemPutDword(TTMemFile* handle, uint32_t value);
int TTMemWriteBytes(TTMemFile* handle, const void* data, int32_t length);
int TTMemWriteText(TTMemFile* handle, const char* text);
int TTBufReadByte(uint8_t** cursor, uint8_t* out);
int TTBufReadWord(uint8_t** cursor, uint16_t* out);
int TTBufReadDword(uint8_t** cursor, uint32_t* out);
uint32_t TTGetShort(FILE* stream);
int TTPutShort(FILE* stream, uint32_t value, int bigEndian);
int TTPutLong(FILE* stream, uint32_t value, int bigEndian);

/* -1 (size) or 0 (end test) with a report for a bad handle. */
int32_t TTMemGetSize(TTMemFile* handle);
int     TTMemAtEnd(TTMemFile* handle);

/* A whole file read into a memory file; (TTMemFileRecord*)-1 on failure. */
typedef struct TTMemFileRecord {
    TTMemFile* memory;
    int32_t    writeFlag;
    FILE*      file;
} TTMemFileRecord;
TTMemFileRecord* TTMemFileOpen(const char* path, const char* mode);
/* Frees the block and the record and closes the file. */
int TTMemFileClose(TTMemFileRecord* record);

/* Find files: (TTFindHandle*)-1 stands for no search. "*" and "*.*" name
 * every entry; entries come sorted by name without regard to case. */
#define TT_FIND_DIRECTORY 0x10u
#define TT_FIND_NORMAL    0x80u
typedef struct TTFindRecord {
    uint32_t attributes;
    int64_t  writeTime;   /* seconds since 1970 */
    uint32_t size;
    char     name[260];
} TTFindRecord;
typedef struct TTFindHandle TTFindHandle;
TTFindHandle* TTFindFirst(const char* pattern, TTFindRecord* record);
int TTFindNext(TTFindHandle* handle, TTFindRecord* record);
int TTFindClose(TTFindHandle* handle);
int TTCharEqualNoCase(int a, int b);
/* '?' one character, '*' one or more; letters without regard to case. */
int TTWildcardMatch(const char* text, const char* pattern);

/* Hash tables; (TTHash*)-1 when a table cannot be made (no slots, no memory). */
typedef struct TTHash TTHash;
TTHash* TTHashCreate(int32_t slotCount, int32_t slotSize, int32_t keyLength);
void*   TTHashSlot(TTHash* hash, const void* key, int32_t offset);
void*   TTHashFind(TTHash* hash, const void* key);
int     TTHashClear(TTHash* hash);
int     TTHashGetInfo(TTHash* hash, void** slots, int32_t* slotCount, int32_t* slotSize, int32_t* keyLength);
int     TTHashDestroy(TTHash* hash);

#define TT_LINE_MAX 255
int  TTIsDirectoryPath(const char* path);
/* out: TT_FULL_PATH_MAX. 0 when the path was already rooted, else 1. */
int  TTMakeCwdPath(char* out, const char* path);
/* out: TT_PATH_FIELD each. */
void TTGetBaseName(const char* path, char* out);
void TTGetSuffixPart(const char* path, char* out);
/* line: TT_LINE_MAX or null. */
int  TTFindLineWithText(char* line, FILE* stream, const char* text);
int  TTBackupFile(const char* backupPath, const char* sourcePath, int keep);
int  TTStrCompare(const char* a, const char* b);
int  TTIsSwapped32(uint32_t a, uint32_t b);

/* ---- chunks at a cursor or the stream position ---------------------------- */

/* Header readers at a cursor: the payload length, or 0 for another chunk
 * (the cursor stays); advance moves it past the header and 8 payload bytes.
 * The cursor must have 16 bytes. */
uint32_t TTBufReadGbixHeader(TTIndexHeader* out, uint8_t** cursor, int advance);
uint32_t TTBufReadGcixHeader(TTIndexHeader* out, uint8_t** cursor, int advance);
uint32_t TTBufReadPvrtHeader(TTTextureHeader* out, uint8_t** cursor, int advance);
uint32_t TTBufReadUvrtHeader(TTTextureHeader* out, uint8_t** cursor, int advance);
uint32_t TTBufReadGvrtHeader(TTTextureHeader* out, uint8_t** cursor, int advance);
uint32_t TTBufReadPvplHeader(TTPaletteHeader* out, uint8_t** cursor, int advance);
uint32_t TTBufReadGvplHeader(TTPaletteHeader* out, uint8_t** cursor, int advance);
/* kind: 8 GVRT, 5/7/9 PVRT (Quorlane/PS2/Xbox type), 22 UVRT. */
uint32_t TTBufReadTextureHeader(TTTextureHeader* out, int* kind, uint8_t** cursor, int advance);
uint32_t TTBufReadPaletteHeader(TTPaletteHeader* out, int* kind, uint8_t** cursor, int advance);
/* 1 when the chunk at the position is the index chunk (read), else 0 (the
 * position stays). */
int TTReadGbixHere(TTIndexHeader* out, void* stream, int diskFlag);
int TTReadGcixHere(TTIndexHeader* out, void* stream, int diskFlag);
uint32_t TTReadUvrtHeader(TTTextureHeader* out, void* stream, int keep, int diskFlag);
/* The stream stands after a chunk's identifier: the whole chunk (header
 * included) in a new block, its payload length in *length. 0; 1 no memory;
 * 5 read failure or a length past the stream's end: the stream is closed then. */
int TTReadWholeChunk(void* stream, uint8_t** block, uint32_t* length, int diskFlag);
/* A NUL-terminated text within the next `size` bytes: 1 with a TTStrDup copy
 * and the stream after the NUL; else 0 with the stream where it was. */
int TTReadTextHere(FILE* stream, char** text, int32_t size);
int TTCopyChunkHeader(TTChunkHeader* destination, const TTChunkHeader* source);
int TTCopyChunkHeaderSwapped(TTChunkHeader* destination, const TTChunkHeader* source);
/* 1 or 0 by the pixel format; 2000 without the texture chunk. */
int TTPvrFileHasAlpha(FILE* stream);
int TTXvrFileHasAlpha(FILE* stream);
int TTUvrFileHasAlpha(FILE* stream);
int TTFileReadBE16(FILE* stream, uint16_t* value);
int TTFileReadBE32(FILE* stream, uint32_t* value);
int TTFileWriteBE16(FILE* stream, uint32_t value);
int TTFileWriteBE32(FILE* stream, uint32_t value);
int TTMemReadBE16(TTMemFile* handle, uint16_t* value);
int TTMemReadBE32(TTMemFile* handle, uint32_t* value);
int TTMemWriteBE16(TTMemFile* handle, uint32_t value);
int TTMemWriteBE32(TTMemFile* handle, uint32_t value);
int TTBufReadBE16(uint8_t** cursor, uint16_t* value);
int TTBufReadBE32(uint8_t** cursor, uint32_t* value);
int TTBufWriteBE16(uint8_t** cursor, uint32_t value);
int TTBufWriteBE32(uint8_t** cursor, uint32_t value);
int TTWriteUvrSourceFile(const char* path, int32_t globalIndex, uint32_t secondWord, uint32_t type, int width,
                         int height, int32_t dataLength, const void* data, int swap, int paletteFormat,
                         int entryCount, const void* palette);

/* ---- type splits, data sizes, palette bank files -------------------------- */

int TTIsPvrPixelFormat(int format);
int TTIsSvrPixelFormat(int format);
int TTIsXvrPixelFormat(int format);
int TTIsUvrPixelFormat(int format);
/* 1 for a Quorlane or PS2 category with a texture mode, else 0 (mode 0). */
int TTSplitPvrType(uint32_t type, int* pixelFormat, int* textureMode, int* mipmap);
/* By the smaller side: 1 0, 2 1, 4 2, 16 4 ... 1024 10, any other 3. */
int TTGetMipLevelCount(int width, int height);
int32_t TTGetPaletteChainSize(int width, int height, int mipmapped, int bits);
/* offsets: TT_MAX_LEVELS or null. */
int32_t TTGetTwiddledSize(int width, int height, int mipmapped, int bits, int32_t* offsets);
int32_t TTGetPvrDataSize(uint32_t type, int width, int height);
int32_t TTGetUvrDataSize(uint32_t type, int width, int height);
int32_t TTGetGvrDataSize(uint32_t type, int width, int height);
int TTCheckXvrNotCompressed(uint32_t type);
int TTGetGcTypeDirect(uint32_t type);
int TTGetGcTypeBump(uint32_t type);
int TTGetGcPaletteBytes(uint32_t type);
/* Texels of a mip level counted up from the smallest. */
int32_t TTMipLevelTexels(int width, int height, int level);
/* The blocks of TTTwiddleRect without the twiddle. */
int TTCopyRectBlocks(uint8_t* destination, const uint8_t* source, int width, int height, int bits);
typedef struct TTSize {
    int32_t width;
    int32_t height;
} TTSize;
/* A 16-bit chain, smallest first, from a source with one pad texel in front;
 * `offset` bytes are added on the levels of parity 1 (parity flips per level). */
void TTShiftMipLevels16(uint8_t* destination, const uint8_t* source, const TTSize* size, int parity, int32_t offset);
/* Palette formats 0 IA8, 1 RGB565, 2 RGB5A3: 0; another returns format - 2. */
int TTUnpackGcPaletteEntry(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t value, int format, int expand);

/* Banks as "PVPL" / "UVPL" chunks: 1000 null list, 2008 no banks, 1001 memory,
 * 1004 a short write. Banks reordered into CLUT order for the write are put
 * back on every path. */
int TTWritePaletteBanks(const TTPaletteBankList* list, void* stream, int diskFlag);
int TTWriteUvrPaletteBanks(const TTPaletteBankList* list, void* stream, int diskFlag);
int TTWritePaletteBankFile(const char* path, const TTPaletteBankList* list);
int TTWriteUvrPaletteFile(const char* path, const TTPaletteBankList* list);
/* One new TTMalloc block. */
int TTWritePaletteMem(uint8_t** data, int32_t* size, const TTPaletteBankList* list);
int TTWriteUvrPaletteMem(uint8_t** data, int32_t* size, const TTPaletteBankList* list);
int TTReadUvrPaletteBanksMem(TTPaletteBankList** out, const void* data, int32_t size);
/* The palette bound in a PS2 ("PVRT") or PSP ("UVRT") BIND texture as a
 * one-bank list: 2005 without the chunk, 2000 for another type, 1003 short. */
int TTReadBindPaletteFile(TTPaletteBankList** out, const char* path);
int TTReadBindPaletteMem(TTPaletteBankList** out, const void* data, int32_t size);
int TTReadUvrBindPaletteFile(TTPaletteBankList** out, const char* path);
int TTReadUvrBindPaletteMem(TTPaletteBankList** out, const void* data, int32_t size);
/* Frees the list and nulls the holder; 2007 for a null holder or list. */
int TTFreePaletteBankList(TTPaletteBankList** holder);

/* ---- image information and previews --------------------------------------- */

/* Size queries by path: 1002 open, 1003 short header, 2001 a BMP without "BM";
 * the container queries give the last error's code and 2005 without the
 * texture chunk; texels counts the mip tail of mipmapped types. */
int TTGetIffInfoFile(const char* path, int32_t* width, int32_t* height, int32_t* bits);
int TTGetPixInfoFile(const char* path, int32_t* width, int32_t* height, int32_t* depth);
int TTGetPicInfoFile(const char* path, int32_t* width, int32_t* height, int32_t* bits);
int TTGetBmpInfoFile(const char* path, int32_t* width, int32_t* height, int32_t* bits);
int TTGetPvrInfoFile(const char* path, int32_t* width, int32_t* height, int32_t* bits, int32_t* texels);
int TTGetGvrInfoFile(const char* path, int32_t* width, int32_t* height, int32_t* bits, int32_t* texels);
/* Expected file sizes from headers in memory of `size` bytes; 0 when the
 * header is short or its fields give none. */
int32_t TTGetIffChunkSize(const void* chunk, int32_t size);
int32_t TTGetBmpMemSize(const void* header, int32_t size);
int32_t TTGetTgaMemSize(const void* header, int32_t size);
int32_t TTGetPicMemSize(const void* header, int32_t size);
/* Header fields as TTReadPixHeader gives them, on standard error. */
void TTPrintPixHeader(const uint16_t header[5]);
/* Previews: texels B, G, R, A (TTMalloc, the caller's), rows from the top.
 * width/height in: 0 full size, positive values capped at the image, two
 * negative values a box the image is fitted into; out: the delivered size.
 * Without a texel output only the image's size and depth are reported. */
int TTReadPixPreview(uint8_t** texels, int32_t* width, int32_t* height, int32_t* depth, const char* path);
int TTReadBmpPreview(uint8_t** texels, int32_t* width, int32_t* height, int32_t* bits, const char* path);
/* By file kind: 1005 a name without suffix, 2000 a kind without a reader. */
int TTGetImageInfoFile(int32_t* texels, int32_t* width, int32_t* height, int32_t* depth, int32_t unused,
                       const char* path);
int TTReadImagePreview(uint8_t** texels, int32_t* width, int32_t* height, int32_t* depth, const char* path);
int TTSetFileGlobalIndex(const char* path, const char* outputPath, int32_t globalIndex);

/* ---- PVR_ entries: file information, VQ files, BMP input ------------------ */

const char* PVR_GetVersion(void);
/* Index chunk (-1 without) and texture header; 2005 without the texture
 * chunk, 2000 for a type of another family. */
int PVR_GetPvrFileInfo(int32_t* globalIndex, uint32_t* type, int32_t* width, int32_t* height, const char* path);
int PVR_GetGvrFileInfo(int32_t* globalIndex, uint32_t* type, int32_t* width, int32_t* height, const char* path);
/* A VQ .pvr back into a VQ record (levels in row order); 2000 for a category
 * that is not VQ, 2005 without "PVRT", 1003 short data. */
int PVR_ReadVQFile(PVR_VQOutput** out, int32_t* globalIndex, const char* path);
int PVR_WriteVQFileIndexed(const char* path, const PVR_VQOutput* vq, int32_t globalIndex);
/* 24-bit BMP of a level's 2x2-expanded texels: B, G, R (rgb 1) or alpha x 3. */
int TTWriteVqLevelBitmap(const char* path, int level, const PVR_VQOutput* vq, int rgb);
/* With mip 1 one file per level: "<base>_<size>.<suffix>". */
int PVR_WriteVQtoBMPFile(const char* rgbPath, const char* alphaPath, const PVR_VQOutput* vq, int mip);
/* 24-bit BMP (rows padded to 4 bytes) with an optional alpha BMP; other depths
 * go to the palette reader. 4-bit indices are packed two a byte, high first. */
int PVR_ReadBmpInput(PVR_Input** out, const char* rgbPath, const char* alphaPath);
int PVR_ReadPaletteBmpInput(PVR_Input** out, const char* rgbPath, const char* alphaPath);
int PVR_LoadInput(PVR_Input** out, const char* path);
int PVR_DeleteInput(PVR_Input** input);
int PVR_FreeVQOutputEntry(PVR_VQOutput** output);
int PVR_ReadContainer(PVR_Input** out, int32_t* globalIndex, const char* path);
/* Loads any image or container the library reads and converts it by code into
 * outputPath (palette files beside it). options: {global index, palette bank
 * id} of the written index chunk, as TTUpdateIndexChunk takes them; null
 * writes no index chunk (-1) and bank id 0. 0 or a result code. */
int PVR_ConvertByCode(TTConvertCode code, const char* inputPath, const char* outputPath, const int32_t options[2]);
int PVR_ReadPaletteFile(TTPaletteBankList** out, const char* path);
int PVR_ReadGcPaletteFile(TTPaletteBankList** out, const char* path);
int PVR_WritePaletteFile(const char* path, const TTPaletteBankList* list);
/* Banks in formats 3-5 (little-endian) as "GVPL" chunks of formats 0-2. */
int PVR_WriteGcPaletteFile(const char* path, const TTPaletteBankList* list);
int PVR_FreePaletteBankList(TTPaletteBankList** list);
int PVR_Free(void* block);
int PVR_AllocInput(PVR_Input** out);
int PVR_AllocVQOutput(PVR_VQOutput** out);
int PVR_AllocPaletteBankList(TTPaletteBankList** out, int count);
int PVR_SetInputLevel(PVR_Input* input, int level, uint8_t* texels, int width, int height);
int PVR_SetVQLevel(PVR_VQOutput* vq, int level, uint8_t* indices, int width, int height);
void* PVR_AllocTexels(int width, int height, int bits);
void* PVR_AllocPaletteData(int format, int count);
void* PVR_AllocGcPaletteData(int format, int count);
void* PVR_AllocUvrPaletteData(int format, int count);
/* Texel unpackers: null outputs are skipped; expand widens short fields. */
void PVR_UnpackARGB8888(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int expand);
void PVR_UnpackABGR8888(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int expand);
void PVR_UnpackBGRA8888(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int expand);
void PVR_UnpackRGBA8888(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int expand);
void PVR_UnpackARGB4444(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int expand);
void PVR_UnpackRGBA4444(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int expand);
void PVR_UnpackARGB1555(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int expand);
void PVR_UnpackRGBA5551(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int expand);
void PVR_UnpackRGB565(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int expand);
void PVR_UnpackRGB655(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int expand);
void PVR_UnpackPs2RGBA5551(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int expand);
void PVR_UnpackPs2RGBA8888(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int expand);
void PVR_UnpackPs2RGB888(uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v);
void PVR_UnpackGB88(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v);
void PVR_UnpackRB88(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v);
void PVR_UnpackVU88(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v);
void PVR_UnpackA8(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v);
void PVR_UnpackL8(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v);
void PVR_UnpackAL88(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v);
void PVR_UnpackI8(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v);
void PVR_UnpackGcRGBA8(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int expand);
void PVR_UnpackGcRGB565(uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int expand);
void PVR_UnpackGcRGB555(uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int expand);
void PVR_UnpackGcA3RGB4(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int expand);
void PVR_UnpackGcI4(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int expand);
void PVR_UnpackGcIA4(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v, int expand);
void PVR_UnpackGcI8(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v);
void PVR_UnpackGcIA8(uint8_t* a, uint8_t* r, uint8_t* g, uint8_t* b, uint32_t v);

/* ---- preview decoding of target textures ---------------------------------- */

/* One static block (not reentrant) for requests up to 699,051 bytes; larger
 * ones are allocated. */
void* TTScratchAlloc(int32_t size);
void  TTScratchFree(void* block);
/* A texture chunk's texel data from the stream's position as 0xAARRGGBB
 * texels (TTMalloc, the caller's); mipmapped output holds every level,
 * smallest first, and the result is the largest level's texel offset.
 * *texels stays null when nothing was decoded. */
int32_t TTDecodePvrPreviewTexels(uint32_t** texels, int32_t* byteSize, void* stream, int width, int height,
                                 uint32_t type, int diskFlag);
/* "PVRT" from the stream's position; a texture over `limit` (0: none) is
 * sampled down (types that are not twiddled Quorlane ones) or decoded up to
 * the level of side `limit` (mipmapped ones). 0; 1003 nothing decoded; 2005
 * no "PVRT"; 2000 a twiddled texture that is not a power-of-two square. */
int TTLoadPvrPreview(uint32_t** texels, int32_t* width, int32_t* height, int limit, void* stream, int diskFlag,
                     int32_t* offset);
int TTLoadPvrPreviewFile(uint32_t** texels, int32_t* width, int32_t* height, int limit, const char* path,
                         int32_t* offset);
int TTLoadPvrPreviewMem(uint32_t** texels, int32_t* width, int32_t* height, int limit, const void* data,
                        int32_t size, int32_t* offset);
/* Row-order texel data sampled to `limit` on the longer side in one pass. */
int TTReadReducedTexels(uint32_t** texels, int32_t* width, int32_t* height, int limit, void* stream, int diskFlag,
                        uint32_t type);
int TTLoadContainerTexelsMem(PVR_Input* input, int32_t* globalIndex, int* width, int* height, uint32_t* type,
                             int* kind, const void* data, int32_t size);
/* TTLoadContainerTexelsMem into a new record (TTDeleteInput). */
int TTReadContainerBuf(PVR_Input** out, int32_t* globalIndex, int* width, int* height, uint32_t* type, int* kind,
                       const void* data, int32_t size);
/* Bank `bank` (bank 0 past the end) as ARGB entries (TTMalloc). */
int TTGetUvrPaletteBankMem(uint32_t** entries, int32_t* start, int32_t* count, int32_t* format, const void* data,
                           int32_t size, int bank);
int TTGetBindPaletteBankMem(uint32_t** entries, int32_t* start, int32_t* count, int32_t* format, const void* data,
                            int32_t size, int bank);
int TTGetGcPaletteBankMem(uint32_t** entries, int32_t* start, int32_t* count, int32_t* format, const void* data,
                          int32_t size, int bank);
/* raw points into `data`, which must outlive its use. */
int TTGetPs2BindTextureMem(uint32_t** palette, const uint8_t** raw, int32_t* width, int32_t* height, uint32_t* type,
                           const void* data, int32_t size);
int TTGetGcTextureMem(uint32_t** palette, const uint8_t** raw, int32_t* width, int32_t* height, uint32_t* type,
                      const void* data, int32_t size, const void* paletteData, int32_t paletteSize);
/* Both files read whole; raw is a TTMalloc copy of the texel data (the rest
 * of the texture file); 999 when a file cannot be read. PS2 CLUT textures
 * take bank 0 of the palette file, BIND textures their own palette. */
int TTGetPs2TextureFile(uint32_t** palette, uint8_t** raw, int32_t* rawSize, int32_t* width, int32_t* height,
                        uint32_t* type, const char* texturePath, const char* palettePath);
int TTGetGcTextureFile(uint32_t** palette, uint8_t** raw, int32_t* rawSize, int32_t* width, int32_t* height,
                       uint32_t* type, const char* texturePath, const char* palettePath);
/* Every level (largest first, one block) through bank 0 of the palette file. */
int TTDecodePs2ClutTexture(uint32_t** texels, int32_t* width, int32_t* height, int32_t* levelCount, int32_t* start,
                           int32_t* entryCount, uint32_t* type, const void* data, int32_t size, const void* paletteData,
                           int32_t paletteSize);
int TTDecodePs2ClutTextureFiles(uint32_t** texels, int32_t* width, int32_t* height, int32_t* levelCount,
                                int32_t* start, int32_t* entryCount, uint32_t* type, const char* texturePath,
                                const char* palettePath);
/* Bank 0 as an image 16 entries wide, the last row filled with zero entries. */
int TTGetPaletteImage(uint32_t** entries, int32_t* width, int32_t* rows, int32_t* count, int32_t* format,
                      const void* data, int32_t size);
int TTGetGcPaletteImage(uint32_t** entries, int32_t* width, int32_t* rows, int32_t* count, int32_t* format,
                        const void* data, int32_t size);
int TTGetPaletteImageFile(uint32_t** entries, int32_t* width, int32_t* rows, int32_t* count, int32_t* format,
                          const char* path);
int TTGetGcPaletteImageFile(uint32_t** entries, int32_t* width, int32_t* rows, int32_t* count, int32_t* format,
                            const char* path);
/* A bitmap in memory (information header, palette, rows padded to 4 bytes)
 * into level `level` of *input (a new record when null). The 8-bit alpha
 * bitmap has its pixels behind its header and 1024 palette bytes. */
int TTReadDibInput(PVR_Input** input, const void* dib, int32_t size, const void* alphaDib, int32_t alphaSize,
                   int level);
int TTReadDibPaletteInput(PVR_Input** input, const void* dib, int32_t size, const void* alphaDib, int32_t alphaSize,
                          int level);
const char* TTGetDdsFormatName(int row);
const char* TTGetDdsKindName(void);

#ifdef __cplusplus
}

/* The same path readers under the texture information's own names; C has no
 * overloads, so C callers use the ...File names above. */
inline uint32_t TTReadTextureHeader(TTTextureHeader* out, const char* path) { return TTReadTextureHeaderFile(out, path); }
inline uint32_t TTReadGvrtHeader(TTTextureHeader* out, const char* path) { return TTReadGvrtHeaderFile(out, path); }
#endif

#endif /* TTLIB_H */
