// VQ compression (algorithms 4 and 3) of 256², 512² and 1024² images with
// their mip chains, beside OpenCV's k-means on the same 2x2 vectors (same
// codebook size, 32 iterations, one thread): time and PSNR of level 0. Then
// the MB/s of each console layout's round trip beside memcpy.
//
//   vq_bench [repeats]     (best of `repeats` runs, default 1)
#include <opencv2/core.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "support/bench_memory.h"
#include "support/value_noise.h"
#include "ttlib.h"

namespace {

using kxbench::Byte;
using kxbench::Fractal;
using kxbench::Hash;
using kxbench::Noise;

// Texels B G R A, opaque.
std::vector<uint8_t> Photo(int side) {
    std::vector<uint8_t> t(static_cast<size_t>(side) * side * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            double u = x / double(side), v = y / double(side);
            // The horizon lies between 0.45 and 0.60 of the height and wavers with u; rows above
            // it become sky, rows below it ground.
            double ground = 0.45 + 0.15 * Fractal(u * 3, 0.5, 7);
            double r, g, b;
            if (v < ground) {
                double cloud = Fractal(u * 6, v * 10, 11);
                r = 90 + 120 * v + 80 * cloud, g = 140 + 90 * v + 70 * cloud, b = 220 + 30 * cloud;
            } else {
                double k = Fractal(u * 24, v * 24, 3), shade = Fractal(u * 4, v * 4, 5);
                r = 60 + 110 * k * shade + 40 * shade, g = 90 + 120 * k, b = 40 + 60 * shade * k;
            }
            double grain = (static_cast<int>(Hash(x, y, 1) & 15) - 7.5) * 0.8;
            uint8_t* p = &t[(static_cast<size_t>(y) * side + x) * 4];
            p[0] = Byte(b + grain), p[1] = Byte(g + grain), p[2] = Byte(r + grain), p[3] = 255;
        }
    return t;
}

std::vector<uint8_t> Gradient(int side) {
    std::vector<uint8_t> t(static_cast<size_t>(side) * side * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            uint8_t* p = &t[(static_cast<size_t>(y) * side + x) * 4];
            // x + y reaches 2 * side - 2 in the last corner, which gives exactly 255. The divisors
            // need a side of at least 2.
            p[0] = static_cast<uint8_t>((x + y) * 255 / (2 * side - 2));
            p[1] = static_cast<uint8_t>(y * 255 / (side - 1));
            p[2] = static_cast<uint8_t>(x * 255 / (side - 1)), p[3] = 255;
        }
    return t;
}

// The fastest run counts, as it is the one least disturbed by other work. f runs every time, so
// what it leaves behind comes from the last run, which need not be the fastest.
double Seconds(const std::function<void()>& f, int repeats) {
    double best = 1e30;
    for (int i = 0; i < repeats; ++i) {
        auto start = std::chrono::steady_clock::now();
        f();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// PSNR over red, green and blue of level 0 from a block lookup.
double Psnr(const std::vector<uint8_t>& source, int side, const std::function<const uint8_t*(int, int)>& block) {
    double sum = 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // A block is four texels of 4 bytes, row by row: texel (5, 3) is in block (2, 1) at (1
            // * 2 + 1) * 4 = byte 12.
            const uint8_t* b = block(x / 2, y / 2) + ((y & 1) * 2 + (x & 1)) * 4;
            const uint8_t* s = &source[(static_cast<size_t>(y) * side + x) * 4];
            for (int c = 0; c < 3; ++c) sum += (double(b[c]) - s[c]) * (b[c] - s[c]);
        }
    double mse = sum / (double(side) * side * 3);
    // Equal images would divide by zero, so they are given 99. A mean squared error of 65.025
    // gives 30 dB.
    return mse > 0 ? 10 * std::log10(255.0 * 255.0 / mse) : 99;
}

void Input(PVR_Input& in, const std::vector<uint8_t>& texels, int side) {
    in = PVR_Input{};
    in.bits = 32, in.MipmapCnt = 1;
    // A copy, so the caller's texels remain as they were for the PSNR. Each Input in this program
    // is paired with a PVR_FreeInput.
    auto* copy = static_cast<uint8_t*>(TTMalloc(static_cast<int32_t>(texels.size())));
    std::memcpy(copy, texels.data(), texels.size());
    in.levels[0] = {side, side, copy};
    PVR_SetMipmaps(&in);
}

void Compressors(int side, const char* name, const std::vector<uint8_t>& texels, int repeats) {
    VQSettings s{0, 5, PVR_OFF, PVR_ON, 1};
    s.format = 2;  // RGB565
    for (int kind : {4, 3}) {
        PVR_VQOutput* out = nullptr;
        double t = Seconds(
            [&] {
                // Drops the result of the previous repeat, so only the last one is left for the
                // PSNR below. The timed part also covers the copy of the texels and the mip chain,
                // whereas k-means gets its rows made beforehand.
                PVR_FreeVQOutput(&out);
                PVR_Input in;
                Input(in, texels, side);
                int r = kind == 4 ? VQCompress4(&in, &s, &out) : VQCompress3(&in, &s, &out);
                if (r) std::printf("VQ%d failed: %d\n", kind, r);
                PVR_FreeInput(&in);
            },
            repeats);
        int grid = side / 2;
        double p = Psnr(texels, side, [&](int x, int y) { return out->codebook[out->levels[0].indices[y * grid + x]]; });
        std::printf("%-8s %4d²  VQ%d        %8.3f s  PSNR %6.2f dB\n", name, side, kind, t, p);
        PVR_FreeVQOutput(&out);
    }
    // k-means on the same quantised vectors of every level (RGB, 12 floats).
    PVR_Input in;
    Input(in, texels, side);
    std::vector<float> rows;
    for (int i = 0; i < in.MipmapCnt; ++i) {
        const TTTexelLevel& l = in.levels[i];
        // A level one texel wide or high still gives a row: 1 / 2 is 0, raised to 1, and the clamp
        // of tx and ty repeats the edge texel to fill the block.
        for (int y = 0; y < std::max(1, l.height / 2); ++y)
            for (int x = 0; x < std::max(1, l.width / 2); ++x) {
                uint8_t v[16];
                for (int t = 0; t < 4; ++t) {
                    int tx = std::min(l.width - 1, 2 * x + (t & 1)), ty = std::min(l.height - 1, 2 * y + t / 2);
                    std::memcpy(v + 4 * t, l.texels + (static_cast<size_t>(ty) * l.width + tx) * 4, 4);
                }
                // The 2 is the value of s.format above; the two must agree for k-means to work on
                // the same colours as the compressors.
                ClampVectorComponents(v, 2);
                for (int t = 0; t < 4; ++t)
                    for (int c = 0; c < 3; ++c) rows.push_back(v[4 * t + c]);
            }
    }
    PVR_FreeInput(&in);
    // The matrix uses the memory of rows without copying it, so rows must stay alive and must not
    // grow until k-means is done.
    cv::Mat data(static_cast<int>(rows.size() / 12), 12, CV_32F, rows.data());
    cv::Mat labels, centers;
    double t = Seconds(
        [&] {
            cv::kmeans(data, 256, labels, cv::TermCriteria(cv::TermCriteria::MAX_ITER, 32, 0), 1, cv::KMEANS_PP_CENTERS,
                       centers);
        },
        repeats);
    std::vector<uint8_t> book(256 * 16);
    for (int e = 0; e < centers.rows; ++e)
        for (int t = 0; t < 4; ++t) {
            // Turns 12 floats back into 16 bytes: float 3 * 3 + 1 = 10 goes to byte 3 * 4 + 1 =
            // 13, the green of the last texel. Centres are rounded to 8 bits here and not to
            // RGB565.
            for (int c = 0; c < 3; ++c) book[e * 16 + t * 4 + c] = Byte(centers.at<float>(e, t * 3 + c));
            book[e * 16 + t * 4 + 3] = 255;
        }
    int grid = side / 2;
    // The rows of level 0 were pushed first, so its blocks own the first grid * grid labels.
    double p = Psnr(texels, side, [&](int x, int y) { return &book[labels.at<int>(y * grid + x) * 16]; });
    std::printf("%-8s %4d²  cv::kmeans %8.3f s  PSNR %6.2f dB\n", name, side, t, p);
}

void Layouts(int repeats) {
    const int side = 1024;
    const size_t bytes = static_cast<size_t>(side) * side * 4;
    std::vector<uint8_t> a(bytes), b(bytes + 64), c(bytes);
    for (size_t i = 0; i < bytes; ++i) a[i] = static_cast<uint8_t>(Hash(static_cast<uint32_t>(i), 0, 3));
    struct Row {
        const char* name;
        size_t bytes;  // moved each way
        std::function<void()> run;
    } rows[] = {
        {"memcpy", bytes, [&] { std::memcpy(b.data(), a.data(), bytes), std::memcpy(c.data(), b.data(), bytes); }},
        {"Xbox swizzle 32-bit", bytes,
         [&] { TTSwizzleXvrLevel(b.data(), a.data(), side, side, 32), TTUnswizzleXvrLevel(c.data(), b.data(), side, side, 32); }},
        {"PS2 GS 4-bit", bytes / 8, [&] {
             // Two texels share a byte, so 1024 x 1024 of them take bytes / 8, or 512 KiB.
             TTGsConvert4To32(side, side, a.data(), b.data()), TTGsConvert32To4(side, side, b.data(), c.data());
         }},
        {"PS2 GS 8-bit", bytes / 4, [&] {
             TTGsConvert8To32(side, side, a.data(), b.data()), TTGsConvert32To8(side, side, b.data(), c.data());
         }},
        {"PS2 GS 16-bit", bytes / 2, [&] {
             TTGsConvert16To32(side, side, a.data(), b.data()), TTGsConvert32To16(side, side, b.data(), c.data(), 0);
         }},
        {"PSP swizzle 32-bit", bytes,
         [&] { TTPspSwizzle(b.data(), a.data(), side, side, 32), TTPspUnswizzle(c.data(), b.data(), side, side, 32); }},
        {"GameCube tiles 16-bit", bytes, [&] {
             // Twice the height makes up for texels of half the size, so this row moves as much as
             // the 32-bit ones.
             TTGcTile16(side, 2 * side, a.data(), b.data()), TTGcUntile16(side, 2 * side, b.data(), c.data());
         }},
        {"GameCube tiles 32-bit", bytes,
         [&] { TTGcTile32(side, side, a.data(), b.data()), TTGcUntile32(side, side, b.data(), c.data()); }},
    };
    double base = 0;
    for (const Row& r : rows) {
        double t = Seconds(r.run, std::max(repeats, 3));
        double mbs = 2.0 * r.bytes / (1024.0 * 1024.0) / t;
        // The first row has to stay memcpy, because its rate is the base of the ratios. With 4 MiB
        // moved each way in 1 ms the rate is 8000 MB/s.
        if (base == 0) base = mbs;
        std::printf("%-24s %9.1f MB/s  (%.2f of memcpy)%s\n", r.name, mbs, mbs / base,
                    std::memcmp(a.data(), c.data(), r.bytes) ? "  ROUND TRIP DIFFERS" : "");
    }
}

}  // namespace

int main(int argc, char** argv) {
    // An argument that is not a number gives 0 and is raised to 1; with no run at all Seconds
    // would return 1e30 and leave no result to measure.
    int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    setvbuf(stdout, nullptr, _IOLBF, 0);
    cv::setNumThreads(1);
    // One thread and a fixed seed make the k-means centres repeatable from one start of the
    // program to the next.
    cv::setRNGSeed(1);
    for (int side : {256, 512, 1024}) {
        Compressors(side, "photo", Photo(side), repeats);
        Compressors(side, "gradient", Gradient(side), repeats);
    }
    Layouts(repeats);
    kxbench::PrintPeak();
    return 0;
}
