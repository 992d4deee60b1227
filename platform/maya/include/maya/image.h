// The host's image library: opens PNG and TIFF files, answers their size,
// channel depth and kind, and loads their pixels; errors are kept as one
// last error code with a text for it.
#pragma once

#include <maya/api_export.h>

extern "C" {

typedef struct ILimage ILimage;

// Kind bits of ILgettype.
enum {
  IL_TYPE_RGB = 0x01,    // colour channels
  IL_TYPE_DEPTH = 0x04,  // a depth channel (these readers never give one)
  IL_TYPE_ALPHA = 0x10,  // an alpha channel
};

// Error codes of FLerror.
enum {
  FL_OK = 0,
  FL_ERR_OPEN = 1,        // the file cannot be opened
  FL_ERR_FORMAT = 2,      // no PNG or TIFF
  FL_ERR_CORRUPT = 3,     // broken or truncated data
  FL_ERR_TOO_LARGE = 4,   // a size whose pixels cannot be held
  FL_ERR_HANDLE = 5,      // a null or closed image
  FL_ERR_ARGUMENT = 6,    // a bad mode or argument
  FL_ERR_WRITE = 7,       // the file cannot be written
};

// Opens for reading ("r" or "rb"); null with FLerror set on failure.
KXMAYA_API ILimage* ILopen(const char* name, const char* mode);
// 0 and the size, else non-zero.
KXMAYA_API int ILgetsize(ILimage* image, int* width, int* height);
// Bytes per channel: 1 or 2.
KXMAYA_API int ILgetbpp(ILimage* image);
KXMAYA_API int ILgettype(ILimage* image);
// Fills `colour` with width x height pixels of four channels (red, green,
// blue, alpha; alpha full when the file has none), rows top first, 16-bit
// channels high byte first; `depth` is never written. 0 on success.
KXMAYA_API int ILload(ILimage* image, void* colour, void* depth);
// Sets a reader control; the readers keep the values and need none.
KXMAYA_API int ILctrl(ILimage* image, int control, int value);
KXMAYA_API int ILclose(ILimage* image);

KXMAYA_API int FLerror(void);
KXMAYA_API const char* FLstrerror(int code);

}  // extern "C"
