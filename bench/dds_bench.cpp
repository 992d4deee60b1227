// 2048x2048 photo-like, gradient and normal-map images to DXT1 and DXT5 DDS
// files with full mip chains through the DDS module, beside NVIDIA's
// nvcompress (libnvtt-bin) when it is installed: time and RMSE of level 0.
#include <quillet.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "support/bench_memory.h"
#include "support/value_noise.h"

namespace {

constexpr uint32_t kSide = 2048;
using Bytes = std::vector<uint8_t>;

// B, G, R, A pixels from a function of (x, y) giving 0xAARRGGBB.
Bytes Make(const std::function<uint32_t(uint32_t, uint32_t)>& f) {
  Bytes p(size_t{kSide} * kSide * 4);
  for (uint32_t y = 0; y < kSide; ++y)
    for (uint32_t x = 0; x < kSide; ++x) {
      const uint32_t c = f(x, y);
      uint8_t* o = &p[(size_t{y} * kSide + x) * 4];
      // Lowest byte first: 0x80102030 is stored as 30 20 10 80, which is blue, green, red, alpha.
      o[0] = uint8_t(c), o[1] = uint8_t(c >> 8), o[2] = uint8_t(c >> 16), o[3] = uint8_t(c >> 24);
    }
  return p;
}

void WriteTga(const std::string& path, const Bytes& bgra) {
  // The 18-byte TGA header: type 2 is uncompressed true colour, the sizes are 16-bit little-endian
  // and each pixel has 32 bits. 0x28 means 8 alpha bits and the top row first, matching the order
  // in which Make fills the pixels; without the origin bit the picture would be read upside down.
  Bytes b = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, uint8_t(kSide), uint8_t(kSide >> 8), uint8_t(kSide),
             uint8_t(kSide >> 8), 32, 0x28};
  b.insert(b.end(), bgra.begin(), bgra.end());
  // The temporary stream closes at the end of the statement, so the file is complete before
  // nvcompress opens it.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// Level 0 of a DDS file, decoded by the DDS module.
Bytes Level0(Quillet* q, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const Bytes file((std::istreambuf_iterator<char>(in)), {});
  const QlDecodeOptions options{QL_PIXELS_BGRA32, 0, 0};
  QlDecodeResult* r = nullptr;
  // A failed decode returns an empty image, which Rmse reports as -1 because the sizes differ.
  if (q->DecodeImage(file.data(), file.size(), nullptr, 0, &options, &r) != QL_OK) return {};
  const auto* p = static_cast<const uint8_t*>(r->imageSet.images[0].levels[0].pixels);
  // The pixels belong to the decode result, so they are copied before it is freed. The level must
  // measure kSide x kSide.
  Bytes out(p, p + size_t{kSide} * kSide * 4);
  q->FreeDecodeResult(r);
  return out;
}

double Rmse(const Bytes& a, const Bytes& b, bool alpha) {
  if (a.size() != b.size()) return -1;
  // The mean is over channels, not pixels: one pixel with errors 3, 0 and 0 gives sqrt(9 / 3) =
  // 1.73. Alpha is left out for DXT1, so its figure covers colour only.
  double sum = 0;
  size_t n = 0;
  for (size_t i = 0; i < a.size(); i += 4)
    for (int c = 0; c < (alpha ? 4 : 3); ++c, ++n) sum += double(a[i + c] - b[i + c]) * (a[i + c] - b[i + c]);
  return std::sqrt(sum / n);
}

double Seconds(const std::function<void()>& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main() {
  const std::string folder = (std::filesystem::temp_directory_path() / ("dds_bench_" + std::to_string(getpid()))).string();
  std::filesystem::create_directories(folder);
  const bool haveNv = std::system("command -v nvcompress > /dev/null 2>&1") == 0;
  if (!haveNv) std::printf("nvcompress not found (libnvtt-bin): the module's figures only\n");

  struct Image {
    const char* name;
    Bytes pixels;
  } images[] = {
      {"photo", Make([](uint32_t x, uint32_t y) {
         // Slow ramps with up to 15 levels of noise per colour channel from separate bits of the
         // hash. The mask wraps sums above 255: 255 + 15 becomes 14.
         const uint32_t h = kxbench::Hash(x, y, 3);
         const uint32_t r = ((x >> 3) + (h & 15)) & 0xFF, g = ((y >> 3) + ((h >> 4) & 15)) & 0xFF;
         const uint32_t b = (((x + y) >> 4) + ((h >> 8) & 15)) & 0xFF, a = ((x ^ y) >> 3) & 0xFF;
         return a << 24 | r << 16 | g << 8 | b;
       })},
      {"gradient", Make([](uint32_t x, uint32_t y) {
         return ((x + y) >> 4) << 24 | (x >> 3) << 16 | (y >> 3) << 8 | (((x + y) >> 4) & 0xFF);
       })},
      {"normal", Make([](uint32_t x, uint32_t y) {
         // Both u and v stay within 0.5, so the root is taken of at least 0.5. q maps -1..1 to
         // 0..255: 0 becomes 128 and 0.5 becomes 191.
         const double u = std::sin(x * 0.02) * 0.5, v = std::cos(y * 0.03) * 0.5, w = std::sqrt(1 - u * u - v * v);
         auto q = [](double c) { return uint32_t(std::lround((c * 0.5 + 0.5) * 255)); };
         return 0xFF000000u | q(u) << 16 | q(v) << 8 | q(w);
       })},
  };

  Quillet* q = qlCreateQuillet();
  q->Init(64);
  QlImageModule* dds = nullptr;
  q->AddStaticDecoder(ModuleDDSStart, &dds);
  std::printf("%-9s %-5s %12s %12s %10s %10s\n", "image", "fmt", "module s", "nvcompress s", "module", "nvcompress");
  for (Image& image : images) {
    const std::string tga = folder + "/" + image.name + ".tga";
    WriteTga(tga, image.pixels);
    for (int fmt : {1, 4}) {  // DXT positions: DXT1, DXT5
      const bool alpha = fmt == 4;
      const std::string ours = folder + "/ours.dds", theirs = folder + "/theirs.dds";
      // Each encode starts from a fresh single-level image, as the phase does.
      const double tOurs = Seconds([&] {
        QlDecodeResult* r = q->AllocDecodeResult(1, 0);
        QlImage& im = r->imageSet.images[0];
        im.kind = 0x11, im.width = im.height = kSide, im.levelCount = 1;
        // Allocation and copy fall inside the timed call, together with the encoding and the
        // writing of the file.
        auto* p = static_cast<uint8_t*>(q->Alloc(image.pixels.size()));
        std::copy(image.pixels.begin(), image.pixels.end(), p);
        im.levels[0] = QlLevel{uint16_t(kSide), uint16_t(kSide), p, 0, 0, nullptr};
        QlEncodeParams params{};
        params.texType = 1, params.pixelFormat = fmt, params.pixelKind = QL_PIXELS_BGRA32;
        params.imageCount = 1, params.levelCount = 0, params.imageSet = r->imageSet;
        // Set after imageSet has been assigned, since that assignment replaces the whole member.
        params.imageSet.pixelKind = QL_PIXELS_BGRA32;
        QlEncodeResult* out = nullptr;
        if (q->EncodeFile(dds, ours.c_str(), &params, &out) != QL_OK) std::printf("encode failed\n");
        q->FreeEncodeResult(out);
        q->FreeDecodeResult(r);
      });
      // The value -1 stays in the printed row when nvcompress is not installed.
      double tTheirs = -1, eTheirs = -1;
      if (haveNv) {
        const std::string cmd = std::string("nvcompress -nocuda ") + (alpha ? "-alpha -bc3 " : "-bc1 ") + tga + " " +
                                theirs + " > /dev/null 2>&1";
        // This time includes starting the process and reading the TGA file, which the module's
        // time does not.
        tTheirs = Seconds([&] { std::system(cmd.c_str()); });
        eTheirs = Rmse(image.pixels, Level0(q, theirs), alpha);
      }
      const double eOurs = Rmse(image.pixels, Level0(q, ours), alpha);
      std::printf("%-9s %-5s %12.3f %12.3f %10.3f %10.3f\n", image.name, alpha ? "DXT5" : "DXT1", tOurs, tTheirs,
                  eOurs, eTheirs);
    }
  }
  q->Release();
  std::filesystem::remove_all(folder);
  kxbench::PrintPeak();
  return 0;
}
