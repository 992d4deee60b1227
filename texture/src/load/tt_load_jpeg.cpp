// JPEG texels through libjpeg. Its fatal errors jump back here and become
// result codes instead of ending the process.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
// After jpeglib.h, which it needs: the warning codes.
#include <jerror.h>

#include "core/tt_internal.h"
#include "load/tt_load_api.h"

namespace {

struct ErrorJump {
    jpeg_error_mgr base;
    jmp_buf back;
    // libjpeg's first warning and the picture rows its data had reached then.
    bool warned = false;
    bool endOfData = false;
    int64_t rowsRead = 0;
    char text[JMSG_LENGTH_MAX] = "";
};

void ErrorExit(j_common_ptr info) { longjmp(reinterpret_cast<ErrorJump*>(info->err)->back, 1); }
void Quiet(j_common_ptr) {}

// libjpeg goes on past damaged or missing data (a cut file decodes as grey);
// its first warning is kept, the end of the data before any other, so the
// load can tell what the picture lacks.
void KeepWarning(j_common_ptr info, int level) {
    auto* error = reinterpret_cast<ErrorJump*>(info->err);
    const bool end = info->err->msg_code == JWRN_JPEG_EOF;
    if (level >= 0 || error->endOfData || (error->warned && !end)) return;
    error->warned = true;
    error->endOfData = end;
    info->err->format_message(info, error->text);
    if (end && info->is_decompressor) {
        auto* d = reinterpret_cast<j_decompress_ptr>(info);
        error->rowsRead = static_cast<int64_t>(d->input_iMCU_row) * d->max_v_samp_factor * DCTSIZE;
    }
}

// Kept apart from the caller so no object with a destructor spans the jump.
int Decode(FILE* file, const char* path, TTTexelLevel* level, int32_t* widthOnly, int32_t* heightOnly) {
    jpeg_decompress_struct info;
    ErrorJump error;
    info.err = jpeg_std_error(&error.base);
    error.base.error_exit = ErrorExit;
    error.base.output_message = Quiet;
    error.base.emit_message = KeepWarning;
    uint8_t* volatile texels = nullptr;
    uint8_t* volatile row = nullptr;
    if (setjmp(error.back)) {
        TTFree(texels);
        TTFree(row);
        if (path && *path) {
            char text[JMSG_LENGTH_MAX];
            info.err->format_message(reinterpret_cast<j_common_ptr>(&info), text);
            TTError("Error : \"%s\" is a damaged JPEG (%s)\n", path, text);
        }
        jpeg_destroy_decompress(&info);
        return TT_ERR_READ;
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = 256L << 20;
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    if (!ttSideOk(info.image_width) || !ttSideOk(info.image_height)) {
        if (path && *path)
            TTError("Error : \"%s\" is a JPEG of %u x %u; sides of 1 to %d are read\n", path,
                    static_cast<unsigned>(info.image_width), static_cast<unsigned>(info.image_height), TT_LOAD_MAX_SIDE);
        if (widthOnly) {
            *widthOnly = static_cast<int32_t>(info.image_width & 0x7FFFFFFF);
            *heightOnly = static_cast<int32_t>(info.image_height & 0x7FFFFFFF);
        }
        jpeg_destroy_decompress(&info);
        return TT_ERR_CONTENT;
    }
    if (widthOnly) {
        *widthOnly = static_cast<int32_t>(info.image_width);
        *heightOnly = static_cast<int32_t>(info.image_height);
        jpeg_destroy_decompress(&info);
        return TT_OK;
    }
    // The scans must be able to fill the picture before libjpeg or this loader
    // allocates it. Sequential Huffman data spends two bits on a block at least
    // (a DC code and an end-of-block code), progressive data one in its first DC
    // scan. Arithmetic coding can spend far less than a bit on a block, so it
    // has no bound worth checking.
    if (!info.arith_code) {
        int64_t blocks = 0;
        for (int c = 0; c < info.num_components; ++c)
            blocks += int64_t{info.comp_info[c].width_in_blocks} * info.comp_info[c].height_in_blocks;
        // libjpeg has read ahead into its buffer: what it holds unread is still to come.
        const int64_t left = ttBytesLeft(file) + static_cast<int64_t>(info.src->bytes_in_buffer);
        if (left * 8 < blocks * (info.progressive_mode ? 1 : 2)) {
            if (path && *path)
                TTError("Error : \"%s\" is cut short: %lld bytes of scans cannot fill a JPEG of %u x %u\n", path,
                        static_cast<long long>(left), static_cast<unsigned>(info.image_width),
                        static_cast<unsigned>(info.image_height));
            jpeg_destroy_decompress(&info);
            return TT_ERR_READ;
        }
    }
    // CMYK and YCCK come out as CMYK and are turned into RGB below; files with
    // an Adobe marker store the inks inverted, as Photoshop writes them.
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    const bool inverted = cmyk && info.saw_Adobe_marker;
    if (cmyk) info.out_color_space = JCS_CMYK;
    jpeg_start_decompress(&info);
    const int32_t w = static_cast<int32_t>(info.output_width), h = static_cast<int32_t>(info.output_height);
    const int comps = info.output_components;
    if (!ttSideOk(w) || !ttSideOk(h) || comps < 1 || comps > 4) {
        jpeg_destroy_decompress(&info);
        return TT_ERR_UNSUPPORTED;
    }
    texels = static_cast<uint8_t*>(ttMallocPicture(ttPictureBytes(w, h, 4)));
    row = static_cast<uint8_t*>(TTMalloc(w * 4));
    if (!texels || !row) {
        TTFree(texels);
        TTFree(row);
        jpeg_destroy_decompress(&info);
        return TT_ERR_MEMORY;
    }
    const bool grey = info.out_color_space == JCS_GRAYSCALE;
    while (info.output_scanline < info.output_height) {
        const int32_t y = static_cast<int32_t>(info.output_scanline);
        JSAMPROW rows[1] = {row};
        if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
        uint8_t* out = texels + static_cast<size_t>(y) * w * 4;
        for (int32_t x = 0; x < w; ++x, out += 4) {
            const uint8_t* p = row + static_cast<size_t>(x) * comps;
            if (grey || comps < 3) {
                out[0] = out[1] = out[2] = p[0];
            } else if (cmyk && comps == 4) {
                // With inks i and black k (0 none): channel = (255 - i)(255 - k) / 255.
                const uint32_t c = inverted ? p[0] : 255u - p[0], m = inverted ? p[1] : 255u - p[1],
                               yl = inverted ? p[2] : 255u - p[2], k = inverted ? p[3] : 255u - p[3];
                out[0] = static_cast<uint8_t>((yl * k + 127) / 255);
                out[1] = static_cast<uint8_t>((m * k + 127) / 255);
                out[2] = static_cast<uint8_t>((c * k + 127) / 255);
            } else {
                out[0] = p[2], out[1] = p[1], out[2] = p[0];
            }
            out[3] = 255;
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    TTFree(row);
    if (error.warned) {
        char text[TT_PATH_FIELD + JMSG_LENGTH_MAX + 64];
        if (error.endOfData) {
            const int64_t missing = h - (error.rowsRead < h ? error.rowsRead : h);
            std::snprintf(text, sizeof text, "truncated JPEG \"%s\" (%s): %lld of %d rows missing", path, error.text,
                          static_cast<long long>(missing), static_cast<int>(h));
        } else {
            std::snprintf(text, sizeof text, "damaged JPEG \"%s\" (%s)", path, error.text);
        }
        TTReportError(__FILE__, __LINE__, text, 3);
    }
    level->width = w;
    level->height = h;
    level->texels = texels;
    return TT_OK;
}

}  // namespace

int ttGetJpegSizeOf(FILE* file, const char* path, int32_t* width, int32_t* height, int32_t* bits) {
    int32_t w = 0, h = 0;
    int rc = Decode(file, path ? path : "", nullptr, &w, &h);
    if (width) *width = w;
    if (height) *height = h;
    if (rc) return rc;
    if (bits) *bits = 32;
    return TT_OK;
}

int TTGetJpegSize(FILE* file, int32_t* width, int32_t* height, int32_t* bits) {
    int32_t w = 0, h = 0;
    int rc = ttGetJpegSizeOf(file, nullptr, &w, &h, bits);
    if (rc) return rc;
    if (width) *width = w;
    if (height) *height = h;
    return TT_OK;
}

int TTLoadJpegTexels(TTTexelLevel* level, const char* path) {
    level->width = level->height = 0;
    level->texels = nullptr;
    FILE* file = TTFileOpen(path, "rb");
    if (!file) return TT_ERR_OPEN;
    int rc = Decode(file, path, level, nullptr, nullptr);
    TTFileClose(file);
    return rc;
}
