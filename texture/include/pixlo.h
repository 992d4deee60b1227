/*
 * pixlo.h - image I/O front end over the texture library: what an image or
 * target texture file is, and a source image converted into the target's
 * texture file (per-texture options read from a file beside the image).
 *
 * Single-threaded; callbacks and the library's working state are process-wide.
 */
#ifndef PIXLO_H
#define PIXLO_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PIXLO_NAME_SIZE 256

typedef struct PixloImageInfo {
    int32_t  width;
    int32_t  height;
    int32_t  bits;          /* of the source; 0 for containers */
    uint32_t typeCode;      /* 0xFFFF after a refused conversion */
    int32_t  alphaKind;     /* 1 none, 2 bilevel, 3 graded */
    int32_t  globalIndex;   /* -1 after a refused conversion */
    int32_t  paletteBank;
    int32_t  paletteEntries;
    int32_t  pixelFormat;
    int32_t  mipmapped;
    int32_t  fileKind;
    char     fileName[PIXLO_NAME_SIZE];  /* without folder */
    int32_t  levelCount;
} PixloImageInfo;

/* target: 0 PS2, 1 GameCube, 2 Xbox, 3 Quorlane, 4 PSP, 6 DDS. */
typedef struct PixloTexSettings {
    int32_t globalIndex;
    int32_t paletteBank;
    int32_t textureType;
    int32_t pixelFormat;
    int32_t mipmapOn;
    int32_t maxMipLevel;
    int32_t dither;
    int32_t alphaDither;
    int32_t target;
} PixloTexSettings;

/* A palette file's header. */
typedef struct PixloPaletteInfo {
    int32_t pixelFormat;
    int32_t bank;
    int32_t entries;
    int32_t bitsPerIndex;   /* 4 for 16 entries, else 8 */
    int32_t fileKind;
    char    fileName[PIXLO_NAME_SIZE];  /* without folder */
} PixloPaletteInfo;

typedef void (*PixloCallback)(const char* text);

#define PIXLO_ERR_NO_NAME   999
#define PIXLO_ERR_NO_PATH   1000
#define PIXLO_ERR_OPEN      1002
#define PIXLO_ERR_LOCKED    1004
#define PIXLO_ERR_KEEP      1006
#define PIXLO_ERR_KIND      2000
#define PIXLO_ERR_NOT_MADE  2001
#define PIXLO_ERR_OPTIONS   2005

/* "Pixlo Ver " and the version of the deliverable's build, then "Build:"
 * and the build's date and time. */
const char* PixloGetVersion(void);
void PixloSetWarningCallback(PixloCallback callback);
void PixloSetErrorCallback(PixloCallback callback);
void PixloSetMessageCallback(PixloCallback callback);
/* The texture library's further message slots; the three above stay. */
void PixloSetAllCallbacks(PixloCallback callback);

/* Header of a target texture container (its palette file is not read); the
 * names point at constant texts and may be null. 0, or 1002 when it cannot
 * be read. */
int PixloGetContainerInfo(PixloImageInfo* info, const char** pixelFormatName, const char** textureTypeName,
                          const char* path);
/* Header of a palette file; 0, or 1002. */
int PixloGetPaletteInfo(PixloPaletteInfo* info, const char** pixelFormatName, const char* path);
/* gameCube 1: 1 for a palettised GameCube type. Otherwise 0 without a
 * palette, 1 palettised, 2 with the palette bound to the texels. */
int PixloGetPaletteKind(uint32_t textureType, int gameCube);
/* 1 when the texture type and pixel format numbers (of the options' lists)
 * go together for the target kind (0 to 4), else 0; mipmapQuery 1 asks
 * whether the type can be mipmapped. */
int PixloIsTextureComboAllowed(int textureType, int pixelFormat, int mipmapQuery, int targetKind);

int PixloLoadImage(PixloImageInfo* info, const char* path);
/* Every level of the image as 32-bit texels in one new buffer filled with
 * 0xFF first, level 0 first, each level as large as it was loaded (see
 * TTLoadTexelLevels); 0, or the result code and a null buffer. */
int PixloLoadTexels(const char* path, uint8_t** texels);
/* Frees a PixloLoadTexels buffer; null is ignored. */
void PixloFree(void* texels);
/* 0, 1004 (locked), 1006 (no overwrite), 1002, 2000 or 2005. */
int PixloReadTexOptions(PixloTexSettings* settings, const char* imagePath, int target, int tryVrr, int tryKxr);
int PixloConvertTexture(PixloImageInfo* info, const char* sourcePath, const char* outputFolder,
                        const PixloTexSettings* settings, int tryVrr, int tryKxr);
/* 1 when copied with the source's time stamps. */
int PixloCopyFileWithTime(const char* sourcePath, const char* targetPath, int keep);
/* The texture phase's entry: describes, copies or converts the image into the
 * output folder (null: beside the image). */
int PixloPrepareTexture(PixloImageInfo* info, int reconvert, const char* imagePath, const char* outputFolder,
                        const PixloTexSettings* settings);
/* As PixloPrepareTexture, with the output file's base name given (its suffix
 * comes from the target); null names it after the image. */
int PixloPrepareTextureAs(PixloImageInfo* info, int reconvert, const char* imagePath, const char* outputFolder,
                          const char* outputBaseName, const PixloTexSettings* settings);

#ifdef __cplusplus
}
#endif

#endif /* PIXLO_H */
