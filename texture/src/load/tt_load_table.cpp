// Loader table: file kind -> texel loader; what the loaders share.
#include <climits>

#include "load/tt_load_api.h"

void ttMarkReadAlpha() { TTGetWorkingSettings()->readAlpha = 1; }

int64_t ttBytesLeft(FILE* file) {
    const int32_t here = TTFileTell(file), total = TTFileGetSize(file);
    return here >= 0 && total > here ? total - here : 0;
}

void* ttMallocPicture(int64_t bytes) {
    if (bytes < 0 || bytes > INT32_MAX) {
        if (TTGetReportMode()) TTError("memory allocation failed. size=%lld\n", static_cast<long long>(bytes));
        TTSetLastError(1);
        return nullptr;
    }
    return TTMalloc(static_cast<int32_t>(bytes));
}

int TTLoadTexelsOfKind(PVR_Input* input, int kind, const char* path) {
    if (!input) return TT_ERR_NULL;
    TTTexelLevel* level = &input->levels[0];
    switch (kind) {
        case TT_KIND_BMP: return TTLoadBmpTexels(level, path);
        case TT_KIND_TGA: return TTLoadTgaTexels(level, path);
        case TT_KIND_PIC: return TTLoadPicTexels(level, path);
        case TT_KIND_PIX: return TTLoadPixTexels(level, path, TTGetWorkingSettings()->maskPath);
        case TT_KIND_GIF: return TTLoadGifTexels(level, path);
        case TT_KIND_DDS: return TTLoadDdsTexels(input, path);
        case TT_KIND_JPG: return TTLoadJpegTexels(level, path);
        case TT_KIND_TM2: return TTLoadTm2Texels(input, path);
        case TT_KIND_TIF: return TTLoadTiffTexels(level, path);
        case TT_KIND_IFF: return TTLoadIffTexels(level, path);
        case TT_KIND_RLA: return TTLoadRlaTexels(level, path);
        case TT_KIND_PNG: return TTLoadPngTexels(level, path);
        default: return TT_ERR_UNSUPPORTED;
    }
}
