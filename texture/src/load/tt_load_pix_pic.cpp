// PIX texels (runs, optional mask file as alpha) and Softimage PIC texels.
#include <cstring>

#include "core/tt_internal.h"
#include "load/tt_load_api.h"

namespace {

int LastErrorCode() {
    int code = TTErrorCode(TTGetLastError());
    return code ? code : TT_ERR_OPEN;
}

uint16_t Get16Be(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

// Header and the rest of the file; the caller frees `data`.
struct PixFile {
    uint16_t fields[5] = {};
    uint8_t* data = nullptr;
    int32_t size = 0;
    ~PixFile() { TTFree(data); }
};

int ReadPixFile(const char* path, PixFile* pix) {
    FILE* file = TTFileOpen(path, "rb");
    if (!file) return LastErrorCode();
    int rc = TTReadPixHeader(file, pix->fields) ? TT_OK : TT_ERR_READ;
    if (rc == TT_OK) {
        int32_t total = TTFileGetSize(file);
        pix->size = total > 10 ? total - 10 : 0;
        pix->data = static_cast<uint8_t*>(TTMalloc(pix->size > 0 ? pix->size : 1));
        if (!pix->data) rc = TT_ERR_MEMORY;
        else if (!TTFileRead(file, pix->data, pix->size)) rc = TT_ERR_READ;
    }
    TTFileClose(file);
    return rc;
}

// Hands out one alpha value per pixel from the mask runs; 255 once they run out.
struct MaskRuns {
    const uint8_t* data = nullptr;
    int32_t size = 0, pos = 0;
    int depth = 0, left = 0;
    uint8_t alpha = 255;
    uint8_t Next() {
        if (!data) return 255;
        const int step = depth == 8 ? 2 : 4;
        while (left == 0) {
            if (size - pos < step) return 255;
            const uint8_t* r = data + pos;
            pos += step;
            left = r[0];
            alpha = depth == 8 ? static_cast<uint8_t>(255 - r[1])
                               : static_cast<uint8_t>(255 - (r[1] + r[2] + r[3]) / 3);
        }
        --left;
        return alpha;
    }
};

}  // namespace

int TTReadPixHeader(FILE* file, uint16_t header[5]) {
    uint8_t b[10];
    if (!TTFileRead(file, b, 10)) return 0;
    for (int i = 0; i < 5; ++i) header[i] = Get16Be(b + 2 * i);
    return 1;
}

int TTGetPixSize(FILE* file, int32_t* width, int32_t* height, int32_t* bits) {
    uint16_t h[5];
    if (!TTReadPixHeader(file, h)) return TT_ERR_READ;
    if (width) *width = static_cast<int16_t>(h[0]);
    if (height) *height = static_cast<int16_t>(h[1]);
    if (bits) *bits = h[4];
    return TT_OK;
}

int TTLoadPixTexels(TTTexelLevel* level, const char* path, const char* maskPath) {
    level->width = level->height = 0;
    level->texels = nullptr;
    PixFile image;
    if (int rc = ReadPixFile(path, &image)) return rc;
    const int32_t w = static_cast<int16_t>(image.fields[0]), h = static_cast<int16_t>(image.fields[1]);
    if (w < 0 || h < 0) {
        TTError("illegal pix size. (%s)", path);
        return TT_ERR_CONTENT;
    }
    if (!ttSideOk(w) || !ttSideOk(h)) return TT_ERR_CONTENT;
    // A run of four bytes covers at most 255 pixels.
    const int64_t count = ttPictureBytes(w, h, 1);
    if (image.size < ttCeilDiv(count, 255) * 4) return TT_ERR_READ;

    PixFile mask;
    MaskRuns alpha;
    if (maskPath && maskPath[0]) {
        if (int rc = ReadPixFile(maskPath, &mask)) return rc;
        const int depth = mask.fields[4];
        if (depth == 8 || depth == 24) {
            TTMessage("[MASKFILE (%d bit-mode)]", depth);
            ttMarkReadAlpha();
            alpha.data = mask.data;
            alpha.size = mask.size;
            alpha.depth = depth;
        } else {
            TTReportError(__FILE__, __LINE__, "The Maskfile Mode is not support", 2);
        }
    }

    auto* texels = static_cast<uint8_t*>(ttMallocPicture(count * 4));
    if (!texels) return TT_ERR_MEMORY;
    int64_t written = 0;
    for (int32_t pos = 0; written < count && image.size - pos >= 4; pos += 4) {
        const uint8_t* run = image.data + pos;
        for (int n = 0; n < run[0] && written < count; ++n, ++written) {
            uint8_t* out = texels + 4 * written;
            std::memcpy(out, run + 1, 3);
            out[3] = alpha.Next();
        }
    }
    // Runs that end early leave part of the picture undefined.
    if (written < count) {
        TTFree(texels);
        return TT_ERR_READ;
    }
    level->width = w;
    level->height = h;
    level->texels = texels;
    return TT_OK;
}

// ---- PIC ----

namespace {

constexpr int kPicHeader = 104;

struct PicPacket {
    uint8_t chained, size, type, channels;
};

// Bytes after the packets; reading past the end sets `ended`.
struct PicCursor {
    const uint8_t* data;
    int32_t size, pos = 0;
    bool ended = false;
    int Byte() {
        if (pos >= size) {
            ended = true;
            return -1;
        }
        return data[pos++];
    }
};

bool ReadPixel(PicCursor& in, uint8_t channels, uint8_t px[4]) {
    static const uint8_t bits[4] = {0x80, 0x40, 0x20, 0x10};
    for (int c = 0; c < 4; ++c) {
        if (!(channels & bits[c])) continue;
        int v = in.Byte();
        if (v < 0) return false;
        px[c] = static_cast<uint8_t>(v);
    }
    return true;
}

// Red, green, blue, alpha of the pixel into texel n; only the packet's channels.
void Place(uint8_t* texels, int64_t n, int64_t count, uint8_t channels, const uint8_t px[4]) {
    if (n < 0 || n >= count) return;
    uint8_t* out = texels + 4 * n;
    if (channels & 0x80) out[2] = px[0];
    if (channels & 0x40) out[1] = px[1];
    if (channels & 0x20) out[0] = px[2];
    if (channels & 0x10) out[3] = px[3];
}

}  // namespace

int TTReadPicHeader(FILE* file, int32_t* width, int32_t* height, int32_t* bits) {
    uint8_t b[kPicHeader];
    if (!TTFileRead(file, b, kPicHeader)) return TT_ERR_READ;
    if (width) *width = Get16Be(b + 92);
    if (height) *height = Get16Be(b + 94);
    if (bits) {
        // Slots are read one at a time so a file that ends at its last packet still counts.
        *bits = 0;
        int total = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t p[4];
            if (!TTFileRead(file, p, 4)) return TT_ERR_READ;
            for (int c = 0x80; c >= 0x10; c >>= 1)
                if (p[3] & c) total += p[1];
            if (p[0] == 0) {
                *bits = total;
                break;
            }
        }
    }
    return TT_OK;
}

int TTLoadPicTexels(TTTexelLevel* level, const char* path) {
    level->width = level->height = 0;
    level->texels = nullptr;
    FILE* file = TTFileOpen(path, "rb");
    if (!file) return LastErrorCode();
    int32_t w = 0, h = 0;
    int rc = TTReadPicHeader(file, &w, &h, nullptr);
    PicPacket packets[4];
    int packetCount = 0;
    bool anyAlpha = false;
    while (rc == TT_OK) {
        uint8_t p[4];
        if (!TTFileRead(file, p, 4)) {
            TTError("cannot load channel infomation");
            rc = TT_ERR_READ;
            break;
        }
        if (p[3] < 0x10) {
            TTError("Error : illegal channel code. (%s)", path);
            rc = TT_ERR_CONTENT;
            break;
        }
        if (p[3] & 0x10) {
            ttMarkReadAlpha();
            anyAlpha = true;
        }
        packets[packetCount++] = {p[0], p[1], p[2], p[3]};
        if (p[0] == 0) break;
        if (packetCount == 4) {
            TTError("illegal channel information. (%s)", path);
            rc = TT_ERR_CONTENT;
        }
    }
    if (rc == TT_OK && packets[0].type != 0 && packets[0].type != 2) {
        TTError("Error : illegal encode type. (%s)\n", path);
        rc = TT_ERR_CONTENT;
    }
    if (rc == TT_OK && (!ttSideOk(w) || !ttSideOk(h))) rc = TT_ERR_CONTENT;
    const int64_t count = ttPictureBytes(w, h, 1);
    uint8_t* rest = nullptr;
    PicCursor in{nullptr, 0};
    if (rc == TT_OK) {
        in.size = static_cast<int32_t>(ttBytesLeft(file));
        // A file cut short keeps what it decodes, but one too small for any
        // encoding of its picture is refused before the picture is allocated: a
        // mixed run of 3 + c bytes (c channels) repeats one pixel at most 65535 times.
        int64_t least = 0;
        for (int k = 0; k < packetCount; ++k) {
            int channels = 0;
            for (int c = 0x80; c >= 0x10; c >>= 1) channels += (packets[k].channels & c) != 0;
            least += count * (3 + channels);
        }
        if (in.size < ttCeilDiv(least, 65535)) {
            TTError("Error : bad size of PIC file(%s).", path);
            rc = TT_ERR_READ;
        }
    }
    if (rc == TT_OK) {
        rest = static_cast<uint8_t*>(TTMalloc(in.size > 0 ? in.size : 1));
        if (!rest || !TTFileRead(file, rest, in.size)) rc = rest ? TT_ERR_READ : TT_ERR_MEMORY;
        in.data = rest;
    }
    TTFileClose(file);
    uint8_t* texels = nullptr;
    if (rc == TT_OK) {
        texels = static_cast<uint8_t*>(ttMallocPicture(count * 4));
        if (!texels) rc = TT_ERR_MEMORY;
    }
    if (rc != TT_OK) {
        TTFree(rest);
        return rc;
    }
    if (!anyAlpha)
        for (int64_t i = 0; i < count; ++i) texels[4 * i + 3] = 255;
    const bool mixed = packets[0].type == 2;
    int64_t done[4] = {0, 0, 0, 0};  // running pixel count of each packet
    for (int32_t y = 0; y < h && !in.ended; ++y) {
        for (int k = 0; k < packetCount && !in.ended; ++k) {
            const uint8_t ch = packets[k].channels;
            const int64_t rowEnd = ttPictureBytes(y + 1, w, 1);
            while (done[k] < rowEnd && !in.ended) {
                uint8_t px[4] = {0, 0, 0, 0};
                if (!mixed) {
                    if (!ReadPixel(in, ch, px)) break;
                    Place(texels, done[k]++, count, ch, px);
                    continue;
                }
                int c = in.Byte();
                if (c < 0) break;
                if (c < 128) {
                    for (int i = 0; i <= c && !in.ended; ++i)
                        if (ReadPixel(in, ch, px)) Place(texels, done[k]++, count, ch, px);
                    continue;
                }
                int32_t repeat = c - 127;
                if (c == 128) {
                    int hi = in.Byte(), lo = in.Byte();
                    if (lo < 0) break;
                    repeat = hi << 8 | lo;
                }
                if (!ReadPixel(in, ch, px)) break;
                // Pixels past the image are dropped.
                for (int32_t i = 0; i < repeat && done[k] < count; ++i) Place(texels, done[k]++, count, ch, px);
            }
        }
    }
    if (in.ended) TTWarning("Warning : bad size of PIC file(%s).\n", path);
    TTFree(rest);
    level->width = w;
    level->height = h;
    level->texels = texels;
    return TT_OK;
}
