// Big-endian Direct3D data beside a plain byte-swap loop over the same
// bytes: a generated object of 5,000 materials sharing one colour and one
// logic record, one list of 1M vertices and 5,000 meshsets, turned native
// (and expanded into host records); the Arg scales materials and vertices.
#define KXDATA_DIRECT3D
#include "support/bench_memory.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "d3d9_image.h"
#include "kxdata.h"

namespace {

// 1/4, 1/2 or all of 5,000 materials and 1M vertices, big-endian.
const std::vector<uint8_t>& BigObject(int quarter) {
    // Each size is built once, before a timed loop starts, and kept for the run; an empty vector
    // marks a size not built yet. References into a std::map stay valid when other sizes are
    // added.
    static std::map<int, std::vector<uint8_t>> files;
    std::vector<uint8_t>& file = files[quarter];
    if (!file.empty()) return file;
    // Arg 4 gives 5,000 materials and 1,048,576 vertices, Arg 1 gives 1,250 and 262,144.
    const uint32_t mats = 1250u * uint32_t(quarter), verts = (1u << 18) * uint32_t(quarter);
    d3d9test::Image im;
    uint32_t obj = im.Begin("KZOB");
    uint32_t o = im.Here();
    // Reserves the header as zeros. Counts are filled in at once, but a pointer is patched when
    // Here() has reached the table it leads to, so each SetPtr on the header must stand directly
    // before the first write of its table.
    for (int k = 0; k < 22; ++k) im.Put32(0);
    im.Set32(o + 16, mats);
    im.Set32(o + 24, 1);
    im.Set32(o + 32, 1);
    im.Set32(o + 40, 1);
    im.Set32(o + 52, 1);
    im.Set32(o + 56, 1);
    uint32_t color = im.Here();
    for (int k = 0; k < 19; ++k) im.PutF(0.5f);
    uint32_t logic = im.Here();
    im.Put32(1);
    for (uint16_t v : {5, 6, 2, 1}) im.Put16(v);
    im.Put32(0);
    for (uint16_t v : {1, 0x1503, 8, 4}) im.Put16(v);
    im.Put32(0);
    // The descriptors are written first and their positions kept, because the table that follows
    // is made of type and pointer pairs. They all point at the one color and the one logic record.
    std::vector<uint32_t> descs(mats);
    for (uint32_t m = 0; m < mats; ++m) {
        descs[m] = im.Here();
        im.Put32(0);
        im.Put32(m);
        im.PutPtr(color);
        im.PutPtr(logic);
        for (int k = 0; k < 3; ++k) im.Put32(0);
    }
    im.SetPtr(o + 20, im.Here());
    for (uint32_t m = 0; m < mats; ++m) {
        im.Put32(KXD_MATTYPE_STDSHADERDESC);
        im.PutPtr(descs[m]);
    }
    uint32_t vertexData = im.Here();
    // Eight floats make up the 32-byte stride given in the descriptor below. Vertex 1025 has v %
    // 1024 = 1, so its third float is 0.25 + 2 = 2.25.
    for (uint32_t v = 0; v < verts; ++v)
        for (int k = 0; k < 8; ++k) im.PutF(float(v % 1024) * 0.25f + float(k));
    uint32_t desc = im.Here();
    for (uint32_t w : {0x1u | 0x2u | 0x10000u, 0u, 32u, verts}) im.Put32(w);
    im.PutPtr(vertexData);
    for (int k = 0; k < 7; ++k) im.Put32(0);
    im.SetPtr(o + 28, im.Here());
    im.Put32(KXD_VTXTYPE_DX_VERTEXDESC);
    im.PutPtr(desc);
    uint32_t len = im.Here();
    im.Put16(65535);
    im.Put16(0);
    uint32_t idx = im.Here();
    for (uint32_t i = 0; i < 65535; ++i) im.Put16(uint16_t(i));
    // 65,535 is an odd number of 16-bit values; one more fills the block up to whole 32-bit words.
    im.Put16(0);
    uint32_t strips = im.Here();
    im.Put32(0x10);
    im.Put32(65535);
    im.Put32(1);
    im.PutPtr(len);
    im.PutPtr(idx);
    for (int k = 0; k < 3; ++k) im.Put32(0);
    im.SetPtr(o + 36, im.Here());
    im.Put32(KXD_PRIMTYPE_DX_STRIPLIST);
    im.PutPtr(strips);
    im.Pad();
    im.SetPtr(o + 48, im.Here());
    for (int k = 0; k < 36; ++k) im.Put32(k == 1 || k == 2 ? 0xFFFFFFFFu : 0);
    uint32_t meshsets = im.Here();
    // Ten words per meshset, alike except for the seventh, which carries the material number m.
    for (uint32_t m = 0; m < mats; ++m)
        for (uint32_t w : {0u, 0u, 0u, 0u, 0u, 0u, m, 0u, 0u, 0u}) im.Put32(w);
    im.SetPtr(o + 60, im.Here());
    im.Put32(0x101);
    im.Put32(mats);
    im.PutPtr(meshsets);
    im.Put32(0);
    im.Put32(0);
    im.End(obj);
    file = im.File();
    // The image is swapped in place. If that fails there is nothing meaningful to time, so the
    // whole run stops.
    if (kxdImageToBigEndian(file.data(), file.size(), nullptr, 0) != 1) std::abort();
    return file;
}

void BM_PlainByteSwap(benchmark::State& state) {
    const std::vector<uint8_t>& big = BigObject(int(state.range(0)));
    std::vector<uint8_t> image(big.size());
    for (auto _ : state) {
        // The swap works in place, so each pass needs a fresh copy; otherwise every second pass
        // would turn the data back. The conversion benchmarks copy too, so both sides carry this
        // cost.
        std::memcpy(image.data(), big.data(), big.size());
        for (size_t i = 0; i + 4 <= image.size(); i += 4) {
            uint32_t w;
            std::memcpy(&w, &image[i], 4);
            w = __builtin_bswap32(w);
            std::memcpy(&image[i], &w, 4);
        }
        benchmark::DoNotOptimize(image.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(big.size()));
}

void BM_ConvertToNative(benchmark::State& state) {
    const std::vector<uint8_t>& big = BigObject(int(state.range(0)));
    std::vector<uint8_t> image(big.size());
    for (auto _ : state) {
        std::memcpy(image.data(), big.data(), big.size());
        if (kxdImageToNative(image.data(), image.size(), nullptr, 0) != 1) state.SkipWithError("refused");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(big.size()));
}

void BM_ConvertAndExpand(benchmark::State& state) {
    const std::vector<uint8_t>& big = BigObject(int(state.range(0)));
    kxdSetPlatform(KXD_PLATFORM_DIRECT3D);
    for (auto _ : state) {
        // The block is not freed here because the loader takes it over, hence a new one for each
        // pass.
        void* image = std::malloc(big.size());
        std::memcpy(image, big.data(), big.size());
        KXD_FILE* file = kxdOpenImage(image, big.size(), "big.zko", nullptr, 0);
        if (!file) state.SkipWithError("refused");
        kxdClose(file);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(big.size()));
}

// Each step doubles the input, so a cost that grows linearly doubles in time and keeps its bytes
// per second level.
BENCHMARK(BM_PlainByteSwap)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertToNative)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertAndExpand)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The loader takes a malloc'd image each time: keep freed images on the
    // heap so every iteration does not pay fresh pages (slow on a VM) that
    // the byte-swap loop, reusing its buffer, never pays.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    kxbench::PrintPeak();
    return 0;
}
