// The tiled high-resolution capture: an s x s picture assembled from one
// render-sized tile per frame and written as a 24-bit "capture.bmp".
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace kxview {

inline constexpr const char* kCaptureFileName = "capture.bmp";

// Bytes of a 24-bit bitmap file of width x height with no row padding.
uint64_t BitmapFileSize(uint64_t width, uint64_t height);

// The memory the system can give now without its allocator over-committing
// (MemAvailable); 0 when unknown.
uint64_t AvailableMemory();

// The largest scale from `scale` down whose buffer fits in `memoryLimit`
// (0: no limit) and whose file fits a bitmap's 32-bit size fields; 0 when
// not even scale 1 does.
int FitCaptureScale(int scale, int tileWidth, int tileHeight, uint64_t memoryLimit);

// A 24-bit bitmap, bottom row first, rows of width x 3 bytes (the width is
// a multiple of 4, so none is padded). The file is replaced only once it is
// complete. 1, or -1 when it cannot be written (`error` says why).
int WriteBitmap(const std::string& path, int width, int height, const uint8_t* pixels, std::string* error = nullptr);

class TiledCapture {
public:
    // Tiles are the render size rounded down to multiples of 4. The scale
    // shrinks until the buffer can be had; false when even 1 cannot (or the
    // render size leaves no tile).
    bool Begin(int renderWidth, int renderHeight, int requestedScale, uint64_t memoryLimit);
    // A tile's W x H pixels as read (BGRA, bottom row first) into its place.
    void StoreTile(const uint8_t* bgra);
    // The next tile; false after the last.
    bool Advance();
    int WriteFile(const std::string& path, std::string* error = nullptr) const;
    void End();

    bool active() const { return buffer_ != nullptr; }
    int scale() const { return scale_; }
    int tileWidth() const { return tileWidth_; }
    int tileHeight() const { return tileHeight_; }
    int tileX() const { return tileX_; }
    int tileY() const { return tileY_; }
    const uint8_t* pixels() const { return buffer_.get(); }

private:
    std::unique_ptr<uint8_t[]> buffer_;
    int scale_ = 0, tileWidth_ = 0, tileHeight_ = 0, tileX_ = 0, tileY_ = 0;
};

}  // namespace kxview
