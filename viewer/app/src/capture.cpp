// The tiled capture and the bitmap writer.
#include "viewer/app/capture.h"

#include <cstdio>
#include <cstring>
#include <new>

#include <platform/atomic_file.h>

namespace kxview {

namespace {

// Collects a picture larger than the render area as a square grid of tiles and writes it as a
// 24-bit bitmap. Begin picks the scale and allocates the buffer, then StoreTile and Advance
// alternate until Advance returns false, and WriteFile and End finish the job. Tile sides are cut
// to multiples of 4, which makes a row's byte count a multiple of 4, as the bitmap format wants.
// The header takes 54 bytes: 14 for the file part and 40 for the picture part.
constexpr uint64_t kBitmapHeader = 54;

// Bitmap fields are little-endian; writing byte by byte gives 0x1234 as 34 12 on any host.
void Put16(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

void Put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

}  // namespace

// Counts no row padding, which holds for widths that are multiples of 4: 640 x 480 gives 921654.
uint64_t BitmapFileSize(uint64_t width, uint64_t height) { return width * height * 3 + kBitmapHeader; }

// Returns bytes, or 0 when the figure can't be read; FitCaptureScale takes a limit of 0 as no
// limit.
uint64_t AvailableMemory()
{
    FILE* f = std::fopen("/proc/meminfo", "r");
    if (f == nullptr) return 0;
    char line[256];
    uint64_t kb = 0;
    while (std::fgets(line, sizeof line, f) != nullptr) {
        unsigned long long v = 0;
        if (std::sscanf(line, "MemAvailable: %llu kB", &v) == 1) {
            kb = v;
            break;
        }
    }
    std::fclose(f);
    return kb * 1024;
}

// Returns the largest scale from the requested one downwards that fits, or 0 if none does. With
// 800 x 600 tiles and a limit of 20000000 bytes, scale 4 needs 23040000 and scale 3 needs
// 12960000, so 3 is returned.
int FitCaptureScale(int scale, int tileWidth, int tileHeight, uint64_t memoryLimit)
{
    if (tileWidth <= 0 || tileHeight <= 0) return 0;
    for (int s = scale; s >= 1; --s) {
        const uint64_t w = uint64_t(s) * uint64_t(tileWidth), h = uint64_t(s) * uint64_t(tileHeight);
        const uint64_t bytes = w * h * 3;
        // Comes before the size checks: with both sides below 2^31 the product times 3 can't wrap
        // in 64 bits.
        if (w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) continue;
        if (BitmapFileSize(w, h) > 0xFFFFFFFFu) continue;
        if (memoryLimit != 0 && bytes > memoryLimit) continue;
        return s;
    }
    return 0;
}

// Returns 1 or -1. Rows go out exactly as they lie in memory, so the width must be a multiple of
// 4. The positive height in the header means that the first row is the bottom one.
int WriteBitmap(const std::string& path, int width, int height, const uint8_t* pixels, std::string* error)
{
    if (width <= 0 || height <= 0 || BitmapFileSize(uint64_t(width), uint64_t(height)) > 0xFFFFFFFFu) {
        if (error) *error = "picture too large for a bitmap: " + path;
        return -1;
    }
    const uint64_t data = uint64_t(width) * uint64_t(height) * 3;
    uint8_t header[kBitmapHeader] = {};
    header[0] = 'B';
    header[1] = 'M';
    Put32(header + 2, uint32_t(data + kBitmapHeader));
    Put32(header + 10, uint32_t(kBitmapHeader));
    Put32(header + 14, 40);
    Put32(header + 18, uint32_t(width));
    Put32(header + 22, uint32_t(height));
    Put16(header + 26, 1);
    Put16(header + 28, 24);
    kxplat::AtomicFileWriter out;
    if (!out.Open(path) || !out.Write(header, sizeof header) || !out.Write(pixels, size_t(data)) || !out.Commit()) {
        if (error) *error = out.Error();
        return -1;
    }
    return 1;
}

bool TiledCapture::Begin(int renderWidth, int renderHeight, int requestedScale, uint64_t memoryLimit)
{
    End();
    // Rounds down, so 803 becomes 800; a side below 4 becomes 0 and Begin fails.
    tileWidth_ = renderWidth / 4 * 4;
    tileHeight_ = renderHeight / 4 * 4;
    // When the memory can't be had, the search goes on from the next smaller scale.
    for (int s = FitCaptureScale(requestedScale, tileWidth_, tileHeight_, memoryLimit); s >= 1;
         s = FitCaptureScale(s - 1, tileWidth_, tileHeight_, memoryLimit)) {
        const size_t bytes = size_t(s) * size_t(s) * size_t(tileWidth_) * size_t(tileHeight_) * 3;
        // Not filled: pages the tiles do not reach are never touched.
        buffer_.reset(new (std::nothrow) uint8_t[bytes]);
        if (buffer_ != nullptr) {
            scale_ = s;
            tileX_ = tileY_ = 0;
            return true;
        }
    }
    scale_ = 0;
    return false;
}

// The source must be tileWidth_ pixels wide without gaps; its fourth byte is dropped. At scale 2
// with 800 x 600 tiles a row has 4800 bytes, so row 0 of tile (1,1) starts at 600 * 4800 + 2400.
void TiledCapture::StoreTile(const uint8_t* bgra)
{
    if (!active()) return;
    const size_t rowBytes = size_t(scale_) * size_t(tileWidth_) * 3;
    for (int i = 0; i < tileHeight_; ++i) {
        const uint8_t* src = bgra + size_t(i) * size_t(tileWidth_) * 4;
        uint8_t* dst = buffer_.get() + (size_t(i) + size_t(tileY_) * size_t(tileHeight_)) * rowBytes +
                       size_t(tileX_) * size_t(tileWidth_) * 3;
        for (int j = 0; j < tileWidth_; ++j, src += 4, dst += 3) {
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
        }
    }
}

// Walks along a row of tiles, then to the next row. After false, tileY_ lies past the buffer, so
// no further tile may be stored.
bool TiledCapture::Advance()
{
    if (++tileX_ < scale_) return true;
    tileX_ = 0;
    return ++tileY_ < scale_;
}

int TiledCapture::WriteFile(const std::string& path, std::string* error) const
{
    if (!active()) return -1;
    return WriteBitmap(path, scale_ * tileWidth_, scale_ * tileHeight_, buffer_.get(), error);
}

void TiledCapture::End()
{
    buffer_.reset();
    scale_ = tileX_ = tileY_ = 0;
}

}  // namespace kxview
