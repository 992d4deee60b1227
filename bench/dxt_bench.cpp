// DXT1/3/5 compression of 1024x1024 images: time and RMSE of our encoder
// beside libsquish's cluster fit and range fit, all single-threaded.
//
//   dxt_bench [repeats]     (best of `repeats` runs, default 3)
#include <png.h>
#include <squish.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "pixlo.h"
#include "support/bench_memory.h"
#include "support/value_noise.h"
#include "ttlib.h"

namespace {

// Both block loops and the offset arithmetic need this to be a multiple of 4: it gives 256 by 256
// blocks with no partial ones at the edges. As a power of two it also halves evenly down to 1.
constexpr int kSide = 1024;

// No size is stored: pixel (x, y) starts at byte (y * kSide + x) * 4, and every function taking an
// Rgba assumes a kSide square.
struct Rgba {
    std::vector<uint8_t> bytes;  // R, G, B, A
};

using kxbench::Byte;
using kxbench::Fractal;
using kxbench::Hash;
using kxbench::Noise;

// Photograph-like: a sky gradient, textured hills with shading, a few hard
// object edges and grain; alpha a soft vignette with a cut-out.
Rgba Photo() {
    Rgba img{std::vector<uint8_t>(kSide * kSide * 4)};
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            double u = x / double(kSide), v = y / double(kSide);
            // The second noise coordinate is fixed, so each column gets one horizon and the sky
            // meets the ground along a line, not in patches.
            double ground = 0.45 + 0.15 * Fractal(u * 3, 0.5, 7);
            double r, g, b;
            if (v < ground) {
                double cloud = Fractal(u * 6, v * 10, 11);
                r = 90 + 120 * v + 80 * cloud, g = 140 + 90 * v + 70 * cloud, b = 220 + 30 * cloud;
            } else {
                double t = Fractal(u * 24, v * 24, 3), shade = Fractal(u * 4, v * 4, 5);
                r = 60 + 110 * t * shade + 40 * shade, g = 90 + 120 * t, b = 40 + 60 * shade * t;
            }
            double cx = u - 0.7, cy = v - 0.6;
            // The squared radius 0.01 is a radius of 0.1, about 102 pixels, around (0.7, 0.6). It
            // reaches left only to u = 0.6, so it never overlaps the dark post between 0.15 and
            // 0.25.
            if (cx * cx + cy * cy < 0.01) r = 200 + 40 * Noise(u * 40, v * 40, 9), g = 40, b = 30;
            if (u > 0.15 && u < 0.25 && v > 0.3 && v < 0.9) r *= 0.4, g *= 0.4, b *= 0.5;
            // The low four bits give 0 to 15; taking off 7.5 centres that on zero, so the grain
            // runs from -6 to +6. One value serves all three channels, which changes brightness
            // but not hue.
            double grain = (static_cast<int>(Hash(x, y, 1) & 15) - 7.5) * 0.8;
            size_t at = (static_cast<size_t>(y) * kSide + x) * 4;
            img.bytes[at] = Byte(r + grain), img.bytes[at + 1] = Byte(g + grain), img.bytes[at + 2] = Byte(b + grain);
            double d = std::sqrt((u - 0.5) * (u - 0.5) + (v - 0.5) * (v - 0.5));
            // The fade starts where d is 1/7 and comes down to about 54 in the corners. The
            // cut-out zeroes only alpha; its colours stay and still count in the colour error.
            img.bytes[at + 3] = (u > 0.8 && v < 0.2) ? 0 : Byte(255 * (1.2 - d * 1.4));
        }
    return img;
}

Rgba Gradient() {
    Rgba img{std::vector<uint8_t>(kSide * kSide * 4)};
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            size_t at = (static_cast<size_t>(y) * kSide + x) * 4;
            // Dividing by kSide - 1 makes the last column exactly 255. The value steps about every
            // four pixels, so a block's row holds at most two neighbouring red values, a hard case
            // for endpoint precision.
            img.bytes[at] = static_cast<uint8_t>(x * 255 / (kSide - 1));
            img.bytes[at + 1] = static_cast<uint8_t>(y * 255 / (kSide - 1));
            // x + y reaches 2046 in the last corner, which is 2 * kSide - 2, so blue also ends at
            // exactly 255.
            img.bytes[at + 2] = static_cast<uint8_t>((x + y) * 255 / (2 * kSide - 2));
            img.bytes[at + 3] = static_cast<uint8_t>(255 - x * 255 / (kSide - 1));
        }
    return img;
}

// Tangent-space normals of a bumpy height field; alpha carries the height.
Rgba NormalMap() {
    Rgba img{std::vector<uint8_t>(kSide * kSide * 4)};
    auto height = [](int x, int y) {
        double u = x / 64.0, v = y / 64.0;
        return 6.0 * Fractal(u, v, 21) + 2.0 * std::sin(u * 3) * std::cos(v * 2);
    };
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // Heights are computed, not read from the image, so edge pixels can use neighbours at
            // -1 and kSide without an index check.
            double dx = height(x + 1, y) - height(x - 1, y), dy = height(x, y + 1) - height(x, y - 1);
            double nx = -dx, ny = -dy, nz = 1.0, len = std::sqrt(nx * nx + ny * ny + nz * nz);
            size_t at = (static_cast<size_t>(y) * kSide + x) * 4;
            // Maps -1..1 to 0..255: a flat spot with normal (0, 0, 1) gives 127.5, 127.5 and 255.
            // Since nz is positive, blue stays above the middle.
            img.bytes[at] = Byte(127.5 + 127.5 * nx / len);
            img.bytes[at + 1] = Byte(127.5 + 127.5 * ny / len);
            img.bytes[at + 2] = Byte(127.5 + 127.5 * nz / len);
            img.bytes[at + 3] = Byte(height(x, y) * 30);
        }
    return img;
}

// RMSE over the colour channels, and over alpha for the alpha formats.
double Rmse(const Rgba& a, const std::vector<uint8_t>& b, bool alpha) {
    double sum = 0;
    // Counts channel values, three or four a pixel, so the result is an error per value.
    // WeightedRmse divides by pixels instead, and the two figures can't be compared with each
    // other.
    size_t n = 0;
    for (size_t i = 0; i < a.bytes.size(); i += 4)
        for (int c = 0; c < (alpha ? 4 : 3); ++c, ++n) {
            double d = static_cast<double>(a.bytes[i + c]) - b[i + c];
            sum += d * d;
        }
    return std::sqrt(sum / static_cast<double>(n));
}

// Colour RMSE with the fit's channel weights (the error both encoders minimise).
double WeightedRmse(const Rgba& a, const std::vector<uint8_t>& b) {
    static const double w[3] = {0.3086, 0.6094, 0.0820};
    double sum = 0;
    for (size_t i = 0; i < a.bytes.size(); i += 4)
        for (int c = 0; c < 3; ++c) {
            // The weight is applied before squaring, so it counts squared: an error of 10 adds
            // about 37.1 in green but only 0.67 in blue.
            double d = (static_cast<double>(a.bytes[i + c]) - b[i + c]) * w[c];
            sum += d * d;
        }
    return std::sqrt(sum / static_cast<double>(a.bytes.size() / 4));
}

// The fastest run is the one least disturbed by other work. Whatever `run` writes through its
// captures is left from the last run, which the callers then decode or print. With no repeats the
// result would be 1e30, so main keeps the count at 1 or more.
double BestSeconds(int repeats, const std::function<void()>& run) {
    double best = 1e30;
    for (int i = 0; i < repeats; ++i) {
        auto start = std::chrono::steady_clock::now();
        run();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// The channel weights our encoder fits with; squish gets the same metric so
// both minimise the same error.
float gMetric[3] = {0.3086f, 0.6094f, 0.0820f};

// One block at a time: squish's image entry spreads the blocks over threads.
void SquishCompress(const Rgba& img, std::vector<uint8_t>& out, int flags) {
    // The flags also carry the fit, so the format is tested by mask. The caller must size `out`
    // with the same 8 or 16 bytes a block.
    int blockBytes = (flags & squish::kDxt1) ? 8 : 16;
    uint8_t block[64];
    for (int by = 0; by < kSide; by += 4)
        for (int bx = 0; bx < kSide; bx += 4) {
            // Gathers four rows of 16 bytes, which lie 4096 bytes apart, into 64 contiguous bytes.
            // For by = 4, bx = 8 the first row starts at byte 16416, and the result is block 256 +
            // 2 = 258, at byte 2064 for DXT1.
            for (int y = 0; y < 4; ++y)
                std::copy_n(&img.bytes[((static_cast<size_t>(by) + y) * kSide + bx) * 4], 16, block + y * 16);
            squish::Compress(block, &out[(static_cast<size_t>(by / 4) * (kSide / 4) + bx / 4) * blockBytes], flags,
                             gMetric);
        }
}

void WritePng(const std::string& path, const Rgba& img) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, kSide, kSide, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows go out as they are stored, since PNG's RGBA order matches Rgba; only our block encoder
    // needs red and blue swapped.
    for (int y = 0; y < kSide; ++y)
        png_write_row(png, const_cast<uint8_t*>(&img.bytes[static_cast<size_t>(y) * kSide * 4]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

// The texture phase's road: a 1024x1024 PNG to a DXT1 .dds with mip levels,
// and the mip chain alone.
void ConversionTimes(const Rgba& photo, int repeats) {
    // The process id keeps two runs at the same time from overwriting each other's files.
    std::string dir = "/tmp/dxt_bench_" + std::to_string(getpid());
    std::string png = dir + "/photo.png";
    if (std::system(("mkdir -p " + dir).c_str()) != 0) return;
    WritePng(png, photo);
    PixloTexSettings settings{};
    settings.pixelFormat = 32;  // DXT1
    settings.mipmapOn = 1;
    settings.target = 6;
    PixloImageInfo info{};
    int result = 0;
    // The time covers the whole call on the file. `result` holds the last run's value and is
    // printed as it is, so a failed conversion shows there and not as a missing line.
    double convert = BestSeconds(repeats, [&] { result = PixloPrepareTexture(&info, 1, png.c_str(), dir.c_str(), &settings); });
    std::printf("\nPNG 1024x1024 -> DXT1 .dds with mips: %.3f s (result %d)\n", convert, result);

    std::vector<uint8_t> bgra(photo.bytes);
    double chain = BestSeconds(repeats, [&] {
        // A new input is built in every run, so the time includes allocating and copying 4 MiB and
        // releasing the levels, besides computing the chain.
        PVR_Input input{};
        input.MipmapCnt = 1;
        input.levels[0] = {kSide, kSide, static_cast<uint8_t*>(TTMalloc(kSide * kSide * 4))};
        std::copy(bgra.begin(), bgra.end(), input.levels[0].texels);
        PVR_SetMipmaps(&input);
        PVR_FreeInput(&input);
    });
    std::printf("mip chain of 1024x1024 (11 levels): %.3f s\n", chain);
    // The files go first because a directory can only be removed when empty.
    std::remove(png.c_str());
    std::remove((dir + "/photo.dds").c_str());
    std::remove(dir.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    // atoi gives 0 for text that isn't a number, so such an argument means one run, not the
    // default three.
    int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    struct Image {
        const char* name;
        Rgba rgba;
    } images[] = {{"photo", Photo()}, {"gradient", Gradient()}, {"normal", NormalMap()}};
    struct Format {
        const char* name;
        int squish;
        uint32_t ours;
    } formats[] = {{"DXT1", squish::kDxt1, 12}, {"DXT3", squish::kDxt3, 14}, {"DXT5", squish::kDxt5, 15}};

    std::printf("%-9s %-5s %22s %22s %22s %8s\n", "image", "fmt", "ours s / RMSE", "squish cluster s / RMSE",
                "squish range s / RMSE", "RMSE %");
    for (Image& image : images) {
        // Our encoder reads bytes B, G, R, A.
        std::vector<uint8_t> bgra(image.rgba.bytes);
        // Swapped in a copy: squish and the error functions still read the image as R, G, B, A.
        for (size_t i = 0; i < bgra.size(); i += 4) std::swap(bgra[i], bgra[i + 2]);
        for (const Format& f : formats) {
            bool dxt1 = f.squish == squish::kDxt1;
            size_t size = static_cast<size_t>(kSide / 4) * (kSide / 4) * (dxt1 ? 8 : 16);
            // All three encoders write into `blocks` and all decode into `decoded`, so each result
            // must be decoded and measured before the next encoder runs.
            std::vector<uint8_t> blocks(size), decoded(image.rgba.bytes.size());
            // DXT1 is measured opaque (source format without alpha) as colour maps use it.
            uint32_t sourceFormat = dxt1 ? 30u : 18u;
            double ours = BestSeconds(repeats, [&] {
                TTDxtEncodeRect(blocks.data(), f.ours, kSide / 4 * (dxt1 ? 8 : 16), kSide, kSide, bgra.data(),
                                sourceFormat, kSide * 4, 0.0f, 0);
            });
            // Our blocks go through squish's decoder too, so differences in the error come from
            // the encoders alone.
            squish::DecompressImage(decoded.data(), kSide, kSide, blocks.data(), f.squish);
            double oursRmse = Rmse(image.rgba, decoded, !dxt1);
            double oursW = WeightedRmse(image.rgba, decoded);

            Rgba opaque = image.rgba;
            // squish's DXT1 turns pixels with alpha below 128 transparent, which would spoil their
            // colour; full alpha keeps every pixel opaque, as in our own run. The error still
            // compares with the original image, but over colour only.
            if (dxt1)
                for (size_t i = 3; i < opaque.bytes.size(); i += 4) opaque.bytes[i] = 255;
            double seconds[2], rmse[2], weighted[2];
            int fits[2] = {squish::kColourClusterFit, squish::kColourRangeFit};
            for (int k = 0; k < 2; ++k) {
                seconds[k] = BestSeconds(repeats, [&] { SquishCompress(opaque, blocks, f.squish | fits[k]); });
                squish::DecompressImage(decoded.data(), kSide, kSide, blocks.data(), f.squish);
                rmse[k] = Rmse(image.rgba, decoded, !dxt1);
                weighted[k] = WeightedRmse(image.rgba, decoded);
            }
            // The percentage sets our error against the cluster fit: 5.1 beside 5.0 prints +2.00%,
            // and a negative figure means ours is closer.
            std::printf("%-9s %-5s %12.3f / %7.3f %12.3f / %7.3f %12.3f / %7.3f %+7.2f%%\n", image.name, f.name, ours,
                        oursRmse, seconds[0], rmse[0], seconds[1], rmse[1], 100.0 * (oursRmse / rmse[0] - 1.0));
            std::printf("%-15s weighted colour RMSE %7.3f %7.3f %7.3f\n", "", oursW, weighted[0], weighted[1]);
        }
    }
    // The loop changed only copies, so the photo is still the original here.
    ConversionTimes(images[0].rgba, repeats);
    kxbench::PrintPeak();
    return 0;
}
