// Size queries by path and expected file sizes from headers in memory.
#include <cstring>

#include "core/tt_internal.h"
#include "load/tt_load_api.h"
#include "preview/tt_preview_internal.h"
#include "ttlib.h"

namespace {

void Clear(int32_t* a, int32_t* b, int32_t* c, int32_t* d = nullptr) {
    for (int32_t* p : {a, b, c, d})
        if (p) *p = 0;
}

using SizeReader = int (*)(FILE*, int32_t*, int32_t*, int32_t*);

int QueryFile(const char* path, int32_t* width, int32_t* height, int32_t* bits, SizeReader reader) {
    Clear(width, height, bits);
    FILE* file = TTFileOpen(path, "rb");
    if (!file) return TT_ERR_OPEN;
    int32_t w = 0, h = 0, b = 0;
    int r = reader(file, &w, &h, &b);
    TTFileClose(file);
    if (r) return r;
    if (width) *width = w;
    if (height) *height = h;
    if (bits) *bits = b;
    return TT_OK;
}

// Texture header of a Quorlane, PS2, Xbox or PSP container; 2005 without one.
int ContainerInfo(const char* path, int32_t* width, int32_t* height, int32_t* bits, int32_t* texels, bool gc) {
    Clear(width, height, bits, texels);
    FILE* file = TTFileOpen(path, "rb");
    if (!file) return TTErrorCode(TTGetLastError());
    TTTextureHeader header{};
    TTPushReportMode(0);
    bool found = gc ? TTReadGvrtHeader(&header, file, 0, 1) != 0 : TTReadPvrtHeader(&header, file, 0, 1) != 0;
    if (!gc && !found && TTFileSeek(file, 0, 0) == 1) found = TTReadUvrtHeader(&header, file, 0, 1) != 0;
    TTPopReportMode();
    TTFileClose(file);
    if (!found) return TT_ERR_NO_CHUNK;
    int mipmapped = gc ? TTIsGcMipmapType(header.type) : TTIsMipmapType(header.type);
    if (width) *width = header.width;
    if (height) *height = header.height;
    if (bits) *bits = gc ? TTGetGcTypeBpp(header.type) : TTGetTypeBpp(header.type);
    if (texels) {
        int64_t count = static_cast<int64_t>(header.width) * header.height;
        if (mipmapped) count += TTMipmapTailSize(0, header.width, header.height);
        *texels = static_cast<int32_t>(count);
    }
    return TT_OK;
}

uint32_t Be16(const uint8_t* p) { return static_cast<uint32_t>(p[0] << 8 | p[1]); }

}  // namespace

int ttPreviewKind(const char* path) {
    if (!path) return 0;
    const char* name = TTGetFileName(path);
    const char* slash = strrchr(name, '/');
    if (slash) name = slash + 1;
    if (!strchr(name, '.')) return TT_ERR_NO_NAME;
    return TTGetFileKind(name);
}

extern "C" {

int TTGetIffInfoFile(const char* path, int32_t* width, int32_t* height, int32_t* bits) {
    return QueryFile(path, width, height, bits, TTGetIffSize);
}
int TTGetPixInfoFile(const char* path, int32_t* width, int32_t* height, int32_t* depth) {
    return QueryFile(path, width, height, depth, TTGetPixSize);
}
int TTGetPicInfoFile(const char* path, int32_t* width, int32_t* height, int32_t* bits) {
    return QueryFile(path, width, height, bits, TTReadPicHeader);
}
int TTGetBmpInfoFile(const char* path, int32_t* width, int32_t* height, int32_t* bits) {
    return QueryFile(path, width, height, bits, TTGetBmpSize);
}
int TTGetPvrInfoFile(const char* path, int32_t* width, int32_t* height, int32_t* bits, int32_t* texels) {
    return ContainerInfo(path, width, height, bits, texels, false);
}
int TTGetGvrInfoFile(const char* path, int32_t* width, int32_t* height, int32_t* bits, int32_t* texels) {
    return ContainerInfo(path, width, height, bits, texels, true);
}

int32_t TTGetIffChunkSize(const void* chunk, int32_t size) {
    if (!chunk || size < 8) return 0;
    const auto* p = static_cast<const uint8_t*>(chunk);
    uint64_t length = static_cast<uint64_t>(Be16(p + 4)) << 16 | Be16(p + 6);
    return length + 8 > 0x7FFFFFFF ? 0 : static_cast<int32_t>(length + 8);
}

int32_t TTGetBmpMemSize(const void* header, int32_t size) {
    if (!header || size < 6) return 0;
    return static_cast<int32_t>(ttGet32(static_cast<const uint8_t*>(header) + 2));
}

int32_t TTGetTgaMemSize(const void* header, int32_t size) {
    if (!header || size < 18) return 0;
    const auto* p = static_cast<const uint8_t*>(header);
    int64_t texels = static_cast<int64_t>(ttGet16(p + 12)) * ttGet16(p + 14);
    switch (p[16]) {
        case 8: return static_cast<int32_t>(texels + 788);
        case 16: case 24: case 32: return static_cast<int32_t>(texels * p[16] / 8 + 20);
        default: return 0;
    }
}

int32_t TTGetPicMemSize(const void* header, int32_t size) {
    const int kHeader = 104;
    if (!header || size < kHeader) return 0;
    const auto* p = static_cast<const uint8_t*>(header);
    int64_t sum = 0;
    bool ended = false;
    for (int i = 0; i < 4 && kHeader + 4 * (i + 1) <= size; ++i) {
        const uint8_t* packet = p + kHeader + 4 * i;
        for (uint8_t bit : {0x80, 0x40, 0x20, 0x10})
            if (packet[3] & bit) sum += packet[1];
        if (packet[0] == 0) {
            ended = true;
            break;
        }
    }
    if (!ended || sum == 0) return 0;
    int64_t bytes = static_cast<int64_t>(Be16(p + 88)) * Be16(p + 90) * sum / 8 + 108;
    return bytes > 0x7FFFFFFF ? 0 : static_cast<int32_t>(bytes);
}

void TTPrintPixHeader(const uint16_t header[5]) {
    if (header) fprintf(stderr, "width(%d) height(%d) mode(%d)\n", header[0], header[1], header[4]);
}

int TTGetImageInfoFile(int32_t* texels, int32_t* width, int32_t* height, int32_t* depth, int32_t unused,
                       const char* path) {
    (void)unused;  // kept for the callers' argument lists; no kind reads it
    Clear(texels, width, height, depth);
    int kind = ttPreviewKind(path);
    if (kind == TT_ERR_NO_NAME) return kind;
    int32_t count = 0, w = 0, h = 0, d = 0;
    int r;
    switch (kind) {
        case 1: r = TTGetBmpInfoFile(path, &w, &h, &d); break;
        case 2: r = TTGetPicInfoFile(path, &w, &h, &d); break;
        case 3: r = TTGetTgaFileSize(path, &w, &h, &d); break;
        case 4: r = TTGetPixInfoFile(path, &w, &h, &d); break;
        case 5: case 7: case 9: case 22: r = TTGetPvrInfoFile(path, &w, &h, &d, &count); break;
        case 8: r = TTGetGvrInfoFile(path, &w, &h, &d, &count); break;
        default: return TT_ERR_UNSUPPORTED;
    }
    if (r) return r;
    if (count == 0) count = w * h;
    if (texels) *texels = count;
    if (width) *width = w;
    if (height) *height = h;
    if (depth) *depth = d;
    return TT_OK;
}

int TTSetFileGlobalIndex(const char* path, const char* outputPath, int32_t globalIndex) {
    switch (ttPreviewKind(path)) {
        case 5: case 7: case 9: case 22: return TTUpdateGlobalIndex(path, outputPath, globalIndex);
        case 8: return TTUpdateGcGlobalIndex(path, outputPath, globalIndex);
        default:
            TTError("Error : Can't convert filetype \"%s\"\n", path ? path : "");
            return TT_ERR_UNSUPPORTED;
    }
}

}  // extern "C"
