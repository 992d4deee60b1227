// Texel loaders: every source image becomes 32-bit texels (bytes blue, green,
// red, alpha), top row first, no row padding.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "ttlib.h"

extern "C" {

// Largest side any loader accepts.
#define TT_LOAD_MAX_SIDE 4096

// File kinds of the loader table.
enum {
    TT_KIND_BMP = 1, TT_KIND_PIC = 2, TT_KIND_TGA = 3, TT_KIND_PIX = 4,
    TT_KIND_IFF = 13, TT_KIND_RLA = 14, TT_KIND_PNG = 15, TT_KIND_TM2 = 16,
    TT_KIND_JPG = 17, TT_KIND_TIF = 19, TT_KIND_GIF = 20, TT_KIND_DDS = 21
};

// Loads the file through the loader of its kind into level 0 of `input`
// (every stored level for the mip-carrying kinds). 2000 for kinds without a loader.
int TTLoadTexelsOfKind(PVR_Input* input, int kind, const char* path);

int TTLoadBmpTexels(TTTexelLevel* level, const char* path);
int TTGetBmpSize(FILE* file, int32_t* width, int32_t* height, int32_t* bits);
// Indices of a 4- or 8-bit BMP, one byte each, top row first, and its palette
// (256 entries blue, green, red, zero; paletteCount of them from the file).
// Other depths give 0 with only `bits` set. Both outputs are TTMalloc blocks.
int TTReadBmpIndices(const char* path, uint8_t** indices, uint8_t** palette, int32_t* width, int32_t* height,
                     int32_t* bits, int32_t* paletteCount);

int TTGetTgaSize(FILE* file, int32_t* width, int32_t* height, int32_t* bits);
int TTGetTgaFileSize(const char* path, int32_t* width, int32_t* height, int32_t* bits);
// Normalised raw form: rows top first; 4- and 8-bit indices one byte each,
// 16-bit pixels two bytes, 24/32-bit pixels 4-byte slots; palette of 4-byte
// entries blue, green, red, alpha. Both outputs are TTMalloc blocks.
int TTReadTgaPixels(const char* path, uint8_t** pixels, uint8_t** palette, int32_t* width,
                    int32_t* height, int32_t* bits);
// Entries of a colour-mapped TGA's map; 0 for other images or a bad header.
int TTGetTgaMapLength(const char* path);
int TTReadTgaImage(uint8_t** texels, int32_t* width, int32_t* height, int32_t* bits, const char* path);
int TTLoadTgaTexels(TTTexelLevel* level, const char* path);

// PIX: 10-byte big-endian header of five 16-bit fields (width, height, two
// offsets, depth); returns 0 when it cannot be read.
int TTReadPixHeader(FILE* file, uint16_t header[5]);
int TTGetPixSize(FILE* file, int32_t* width, int32_t* height, int32_t* bits);
int TTLoadPixTexels(TTTexelLevel* level, const char* path, const char* maskPath);

// PIC: bits, when asked for, is the sum over the chained packets of size per channel.
int TTReadPicHeader(FILE* file, int32_t* width, int32_t* height, int32_t* bits);
int TTLoadPicTexels(TTTexelLevel* level, const char* path);

// GIF: the LZW decoder writes indices into rows of `stride` bytes; a short
// stream leaves the rest at index 0.
int TTGifDecode(uint8_t* indices, const uint8_t* data, int32_t width, int32_t height, int32_t stride,
                int interlaced, int32_t dataLength);
int TTGetGifSize(FILE* file, int32_t* width, int32_t* height, int32_t* bits);
int TTLoadGifTexels(TTTexelLevel* level, const char* path);

// DDS: pixel-format code of a 128-byte header (0 when unknown); the loader
// fills every stored level (at most TT_MAX_LEVELS), bits 32 and the level count.
int TTClassifyDdsFormat(const uint8_t* header);
int TTLoadDdsTexels(PVR_Input* input, const char* path);

// TIM2: the first picture; every stored level (at most TT_MAX_LEVELS), bits 32.
int TTGetTm2Size(FILE* file, int32_t* width, int32_t* height, int32_t* bits, int32_t* mipmaps);
int TTLoadTm2Texels(PVR_Input* input, const char* path);

// TIFF: bits = samples per pixel x bits per sample; kind is always 9.
typedef struct tiff TIFF;
int TTGetTiffSize(TIFF* tiff, int32_t* width, int32_t* height, int32_t* bits, int32_t* kind);
int TTLoadTiffTexels(TTTexelLevel* level, const char* path);

// Maya IFF: 2005 without the "FOR4" form, 2000 for a zero size.
int TTGetIffSize(FILE* file, int32_t* width, int32_t* height, int32_t* bits);
int TTLoadIffTexels(TTTexelLevel* level, const char* path);
// RLA: bits = 8 per channel (4 channels with a matte, else 3).
int TTGetRlaSize(FILE* file, int32_t* width, int32_t* height, int32_t* bits, int32_t* channelBits);
int TTLoadRlaTexels(TTTexelLevel* level, const char* path);

int TTGetJpegSize(FILE* file, int32_t* width, int32_t* height, int32_t* bits);
// TTGetJpegSize naming `path` in its refusals; a size past the loader's
// limit is given back with the refusal.
int ttGetJpegSizeOf(FILE* file, const char* path, int32_t* width, int32_t* height, int32_t* bits);
int TTLoadJpegTexels(TTTexelLevel* level, const char* path);

// Diffuses the quantisation error of the packing chosen by the working
// settings (texture mode, pixel format of the type being written) in place.
// Levels of width or height 1 are left alone.
void TTDitherLevel(TTTexelLevel* level, int alphaDither);

int TTGetPngHeaderInfo(FILE* file, int32_t* width, int32_t* height, int32_t* bits, int32_t* code);
// libpng's text for the last error of TTGetPngHeaderInfo ("" when none).
const char* ttPngLastError();
int TTLoadPngTexels(TTTexelLevel* level, const char* path);

}  // extern "C"

// Shared by the loaders.
void ttMarkReadAlpha();
// "an OS/2 1.x BMP header (12 bytes)" and the like, for refusals.
std::string ttBmpHeaderKind(uint32_t headerSize);
// TTLoadTgaTexels; `report` false keeps its warnings for the load that uses the texels.
int ttLoadTgaTexels(TTTexelLevel* level, const char* path, bool report);
// TTGetBmpSize that names the file when it refuses a header kind.
int ttGetBmpSizeOf(FILE* file, const char* path, int32_t* width, int32_t* height, int32_t* bits);
inline bool ttSideOk(int64_t side) { return side >= 1 && side <= TT_LOAD_MAX_SIDE; }
// Sizes of pictures are worked out in 64 bits, so no side cap can make them wrap.
inline int64_t ttPictureBytes(int64_t width, int64_t height, int64_t bytesPerPixel) {
    return width * height * bytesPerPixel;
}
inline int64_t ttCeilDiv(int64_t value, int64_t divisor) { return (value + divisor - 1) / divisor; }
// Bytes from the file's position to its end; 0 when either cannot be told.
int64_t ttBytesLeft(FILE* file);
// TTMalloc of a picture-sized block; a size TTMalloc's int32_t cannot hold is
// refused like a failed allocation instead of wrapping.
void* ttMallocPicture(int64_t bytes);
