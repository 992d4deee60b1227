// Twiddle round trips of 16-bit texels beside memcpy, preview decodes of
// twiddled-mipmap and VQ files beside ImageMagick reading a TGA of the same
// size, a limit-128 preview of a 4096 x 4096 stride file, and the wildcard
// match beside fnmatch(3).
#include <magick/MagickCore.h>
#include <benchmark/benchmark.h>
#include <fnmatch.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/bench_memory.h"
#include "ttlib.h"

namespace {

// Builds synthetic texture files in memory and times the library's decoding and matching on them
// against other implementations. Texels16 makes repeatable filler bytes, Container puts a 16-byte
// header in front of them, and Decode loads such a file once per iteration. Input is prepared
// ahead of the timed loops, so the figures cover only the work inside them. The benchmarks
// register themselves through BENCHMARK, and main runs them.
std::vector<uint8_t> Texels16(int w, int h) {
    std::vector<uint8_t> t(static_cast<size_t>(w) * h * 2);
    for (size_t i = 0; i < t.size(); ++i) t[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
    return t;
}

// The length field counts the type, the two sizes and the data but not the tag or itself, hence
// data + 8: 100 bytes of data give 108. Numbers are stored low byte first, so a width of 4096 is
// written as 00 10, and both sizes must fit in 16 bits.
std::vector<uint8_t> Container(uint32_t type, int w, int h, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> f = {'P', 'V', 'R', 'T'};
    uint32_t length = static_cast<uint32_t>(data.size() + 8);
    for (int i = 0; i < 4; ++i) f.push_back(static_cast<uint8_t>(length >> (8 * i)));
    for (int i = 0; i < 4; ++i) f.push_back(static_cast<uint8_t>(type >> (8 * i)));
    f.insert(f.end(), {static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(h),
                       static_cast<uint8_t>(h >> 8)});
    f.insert(f.end(), data.begin(), data.end());
    return f;
}

void TwiddleRoundTrip(benchmark::State& state) {
    int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    auto source = Texels16(w, h);
    std::vector<uint8_t> twiddled(source.size()), back(source.size());
    for (auto _ : state) {
        TTTwiddleRect(twiddled.data(), source.data(), w, h, 16);
        TTUntwiddleRect(back.data(), twiddled.data(), w, h, 16);
        benchmark::DoNotOptimize(back.data());
    }
    // Times 2 because each iteration moves the texels there and back; MemcpyTwice counts the same
    // way, which makes the two rates comparable.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(source.size()) * 2);
}
BENCHMARK(TwiddleRoundTrip)->Args({1024, 1024})->Args({1024, 256})->Unit(benchmark::kMillisecond);

// The same bytes moved twice, as a round trip moves them.
void MemcpyTwice(benchmark::State& state) {
    size_t bytes = static_cast<size_t>(state.range(0)) * state.range(1) * 2;
    std::vector<uint8_t> a(bytes, 1), b(bytes), c(bytes);
    for (auto _ : state) {
        memcpy(b.data(), a.data(), bytes);
        memcpy(c.data(), b.data(), bytes);
        benchmark::DoNotOptimize(c.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes) * 2);
}
BENCHMARK(MemcpyTwice)->Args({1024, 1024})->Args({1024, 256})->Unit(benchmark::kMillisecond);

// Each iteration frees what it loaded, so the time includes allocating and releasing the picture.
void Decode(benchmark::State& state, const std::vector<uint8_t>& file) {
    for (auto _ : state) {
        uint32_t* texels = nullptr;
        int32_t w = 0, h = 0, offset = 0;
        if (TTLoadPvrPreviewMem(&texels, &w, &h, 0, file.data(), static_cast<int32_t>(file.size()), &offset) != TT_OK)
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(texels);
        TTFree(texels);
    }
}

void PreviewTwiddledMipmap1024(benchmark::State& state) {
    // A chain from 1024 down to 1 has (4 * 1024 * 1024 - 1) / 3 = 1398101 texels; the file holds
    // one more. It is static because the benchmark library may call the function several times.
    static const auto file = Container(0x0201, 1024, 1024, Texels16(1, 1 + (4 * 1024 * 1024 - 1) / 3));
    Decode(state, file);
}
BENCHMARK(PreviewTwiddledMipmap1024)->Unit(benchmark::kMillisecond);

void PreviewVq1024(benchmark::State& state) {
    // 2048 bytes of codebook, 256 entries of four 16-bit texels, then one index byte for each 2x2
    // block, 262144 of them. The sum is halved because Texels16 counts in texels of two bytes.
    static const auto file = Container(0x0301, 1024, 1024, Texels16(1, (2048 + 1024 * 1024 / 4) / 2));
    Decode(state, file);
}
BENCHMARK(PreviewVq1024)->Unit(benchmark::kMillisecond);

// A 1024 x 1024 32-bit TGA read by ImageMagick into B, G, R, A bytes.
void ImageMagickTga1024(benchmark::State& state) {
    std::vector<uint8_t> tga(18 + 1024 * 1024 * 4);
    // Uncompressed true colour, width and height 0x0400 stored low byte first, 32 bits per pixel
    // with 8 of them alpha.
    tga[2] = 2, tga[12] = 0, tga[13] = 4, tga[14] = 0, tga[15] = 4, tga[16] = 32, tga[17] = 8;
    for (size_t i = 18; i < tga.size(); ++i) tga[i] = static_cast<uint8_t>(i * 31);
    MagickCoreGenesis(nullptr, MagickFalse);
    SetMagickResourceLimit(ThreadResource, 1);
    ImageInfo* info = AcquireImageInfo();
    // TGA has no signature at its start, so the format has to be named.
    strcpy(info->magick, "TGA");
    std::vector<uint8_t> out(1024 * 1024 * 4);
    for (auto _ : state) {
        ExceptionInfo* exception = AcquireExceptionInfo();
        Image* image = BlobToImage(info, tga.data(), tga.size(), exception);
        if (!image) {
            state.SkipWithError("ImageMagick could not read the TGA");
            DestroyExceptionInfo(exception);
            break;
        }
        ExportImagePixels(image, 0, 0, 1024, 1024, "BGRA", CharPixel, out.data(), exception);
        benchmark::DoNotOptimize(out.data());
        DestroyImage(image);
        DestroyExceptionInfo(exception);
    }
    DestroyImageInfo(info);
}
BENCHMARK(ImageMagickTga1024)->Unit(benchmark::kMillisecond);

// Only the rows the small picture samples are read, in one forward pass.
void ReducedPreview4096(benchmark::State& state) {
    std::string path = "/tmp/tt_bench_stride_4096.pvr";
    {
        // The inner block frees the 32 MiB image before timing starts.
        auto file = Container(0x0B01, 4096, 4096, Texels16(4096, 4096));
        FILE* f = fopen(path.c_str(), "wb");
        fwrite(file.data(), 1, file.size(), f);
        fclose(f);
    }
    for (auto _ : state) {
        uint32_t* texels = nullptr;
        int32_t w = 0, h = 0, offset = 0;
        // The width is checked as well, so a full decode 4096 texels wide cannot pass for a
        // reduced one.
        if (TTLoadPvrPreviewFile(&texels, &w, &h, 128, path.c_str(), &offset) != TT_OK || w != 128)
            state.SkipWithError("reduced preview failed");
        benchmark::DoNotOptimize(texels);
        TTFree(texels);
    }
    remove(path.c_str());
}
BENCHMARK(ReducedPreview4096)->Unit(benchmark::kMillisecond);

const std::string& ManyA() {
    static const std::string text(10000, 'a');
    return text;
}

void WildcardMatch(benchmark::State& state) {
    // The text has no b, so the match must fail, and a matcher that backtracks naively tries a
    // great many splits of the text before it knows.
    for (auto _ : state) benchmark::DoNotOptimize(TTWildcardMatch(ManyA().c_str(), "*a*a*a*a*b"));
}
BENCHMARK(WildcardMatch)->Unit(benchmark::kMicrosecond);

void Fnmatch(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(fnmatch("*a*a*a*a*b", ManyA().c_str(), 0));
}
BENCHMARK(Fnmatch)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    kxbench::PrintPeak();
    return 0;
}
