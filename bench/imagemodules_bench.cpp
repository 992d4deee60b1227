// 4096x4096 images through OpenImage (PNG, TGA, BMP) beside libpng's
// simplified read API, and the peak memory of one open of each, measured in
// a fresh process of its own.
#include <benchmark/benchmark.h>
#include <png.h>
#include <quillet.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/bench_memory.h"
#include "support/value_noise.h"

namespace {

// Side of the square test image in pixels. Decoded to four bytes a pixel it takes 4096 * 4096 * 4
// = 67,108,864 bytes, or 64 MB.
constexpr uint32_t kSide = 4096;
std::string gFolder;

// Photograph-like RGB: smooth gradients with fine noise, so PNG compresses
// as real textures do rather than as flat colour.
std::vector<uint8_t> MakeRgb() {
  std::vector<uint8_t> rgb(size_t{kSide} * kSide * 3);
  for (uint32_t y = 0; y < kSide; ++y)
    for (uint32_t x = 0; x < kSide; ++x) {
      // One hash supplies the noise of all three channels, three bits for each, so every channel
      // gets 0 to 7 added. At x = 4095 the red gradient is 255, and the cast wraps a sum such as
      // 262 to 6.
      const uint32_t h = kxbench::Hash(x, y, 7);
      uint8_t* p = &rgb[(size_t{y} * kSide + x) * 3];
      p[0] = static_cast<uint8_t>((x >> 4) + (h & 7));
      p[1] = static_cast<uint8_t>((y >> 4) + ((h >> 3) & 7));
      p[2] = static_cast<uint8_t>(((x + y) >> 5) + ((h >> 6) & 7));
    }
  return rgb;
}

// The temporary stream is closed at the end of the statement, so the data has been handed to the
// system when this returns.
void WriteFile(const std::string& path, const std::vector<uint8_t>& data) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()),
                                              static_cast<std::streamsize>(data.size()));
}

// Appends the low n bytes of v, least significant first: 4096 in two bytes becomes 0x00, 0x10. n
// may be at most 4, since a shift by 32 bits is undefined.
void Le(std::vector<uint8_t>& b, uint32_t v, int n) {
  for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void WriteImages(const std::vector<uint8_t>& rgb) {
  // TGA, 24 bits, top row first, B, G, R.
  std::vector<uint8_t> tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  // Width and height complete bytes 12 to 15 of the 18-byte header; the depth and the descriptor
  // follow.
  Le(tga, kSide, 2);
  Le(tga, kSide, 2);
  tga.push_back(24);
  // Descriptor bit 5 puts the origin at the top, which matches the row order of rgb. Without it
  // the image would be read upside down.
  tga.push_back(0x20);
  for (size_t i = 0; i < rgb.size(); i += 3) tga.insert(tga.end(), {rgb[i + 2], rgb[i + 1], rgb[i]});
  WriteFile(gFolder + "/image.tga", tga);
  // BMP, 24 bits, bottom row first.
  std::vector<uint8_t> bmp = {'B', 'M'};
  // File size: 14 bytes of file header, 40 of info header, then the pixels. The same 54 is written
  // below as the offset of the pixels.
  Le(bmp, 54 + kSide * kSide * 3, 4);
  Le(bmp, 0, 4);
  Le(bmp, 54, 4);
  Le(bmp, 40, 4);
  Le(bmp, kSide, 4);
  // A positive height means that the bottom row comes first, as the loop below writes it.
  Le(bmp, kSide, 4);
  Le(bmp, 1, 2);
  Le(bmp, 24, 2);
  // Compression, image size, two resolutions and two colour counts; zero compression means plain
  // pixels.
  for (int i = 0; i < 6; ++i) Le(bmp, 0, 4);
  // Counts from 4095 down to 0; with an unsigned y a test for y >= 0 would not end. BMP rows are
  // padded to four bytes, and 4096 * 3 = 12288 already divides by four, so a kSide that is not a
  // multiple of four would need padding here.
  for (uint32_t y = kSide; y-- > 0;)
    for (uint32_t x = 0; x < kSide; ++x) {
      const uint8_t* p = &rgb[(size_t{y} * kSide + x) * 3];
      bmp.insert(bmp.end(), {p[2], p[1], p[0]});
    }
  WriteFile(gFolder + "/image.bmp", bmp);
  // PNG through libpng's simplified writer.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kSide;
  image.height = kSide;
  image.format = PNG_FORMAT_RGB;
  png_image_write_to_file(&image, (gFolder + "/image.png").c_str(), 0, rgb.data(), 0, nullptr);
}

// Creates the library object and registers the decoders on every call, so this set-up is part of
// each measured open.
bool OpenWithQuillet(const std::string& path) {
  Quillet* q = qlCreateQuillet();
  q->Init(64);
  for (QlModuleStartFn start : {ModulePNGStart, ModuleBMPStart, ModulePICStart, ModuleTGAStart})
    q->AddStaticDecoder(start, nullptr);
  const QlDecodeOptions options{QL_PIXELS_BGRA32, 0, 0};
  QlDecodeResult* r = nullptr;
  const bool ok = q->OpenImage(path.c_str(), nullptr, &options, &r) == QL_OK;
  q->FreeDecodeResult(r);
  q->Release();
  return ok;
}

bool OpenWithLibpng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Set after the header is read, which fills in the file's own format, and before PNG_IMAGE_SIZE,
  // which depends on it.
  image.format = PNG_FORMAT_BGRA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  const bool ok = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

void BM_OpenImage(benchmark::State& state, const char* file) {
  const std::string path = gFolder + "/" + file;
  for (auto _ : state)
    if (!OpenWithQuillet(path)) state.SkipWithError("OpenImage failed");
  // Counts decoded bytes, not file bytes, so the rates of the formats compare directly. The
  // product starts from a 64-bit value and so does not overflow.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSide * kSide * 4);
}

void BM_LibpngSimplified(benchmark::State& state) {
  const std::string path = gFolder + "/image.png";
  for (auto _ : state)
    if (!OpenWithLibpng(path)) state.SkipWithError("libpng failed");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSide * kSide * 4);
}

// Peak resident megabytes of a fresh process that opens one file: the child
// prints its own high-water mark, which a new program image starts afresh
// (the rusage of a child still counts the parent it was forked from).
double ChildPeak(const char* self, const char* what) {
  // The command goes through a shell; the quotes keep paths with spaces whole.
  const std::string command = std::string("'") + self + "' --peak " + what + " '" + gFolder + "'";
  FILE* child = popen(command.c_str(), "r");
  if (!child) return -1;
  double kb = -1;
  if (std::fscanf(child, "%lf", &kb) != 1) kb = -1;
  // pclose waits for the child, and its status counts as well: a child whose open failed still
  // prints a number, but the result is then -1.
  return pclose(child) == 0 ? kb / 1024.0 : -1;
}

// VmHWM of this process in kilobytes.
long HighWaterKb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long kb = -1;
  // Reads word by word, so the number follows directly after its key; -1 remains if the key is not
  // found.
  while (status >> key) {
    if (key == "VmHWM:") {
      status >> kb;
      break;
    }
  }
  return kb;
}

}  // namespace

int main(int argc, char** argv) {
  // Child mode for ChildPeak. "none" opens nothing and gives the idle baseline, and gFolder comes
  // from the command line because a new process starts with it empty.
  if (argc == 4 && std::strcmp(argv[1], "--peak") == 0) {
    gFolder = argv[3];
    const std::string what = argv[2];
    bool ok = true;
    if (what == "libpng") ok = OpenWithLibpng(gFolder + "/image.png");
    else if (what != "none") ok = OpenWithQuillet(gFolder + "/" + what);
    std::printf("%ld\n", HighWaterKb());
    return ok ? 0 : 1;
  }
  // mkdtemp replaces the X characters in place, so this must be a writable array.
  char tmpl[] = "/tmp/qlbench_XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  gFolder = tmpl;
  WriteImages(MakeRgb());

  // Computed in 32 bits before the division, which holds for 4096; a side of 32768 would wrap to
  // 0.
  const double decodedMb = kSide * kSide * 4 / (1024.0 * 1024.0);
  const double base = ChildPeak(argv[0], "none");
  std::printf("decoded image: %.1f MB; peak above an idle process (ratio to the decoded image):\n", decodedMb);
  for (const char* what : {"image.png", "image.tga", "image.bmp", "libpng"}) {
    // Leaves what the open itself adds: 96 MB above the baseline would print as 1.50x of the 64 MB
    // image.
    const double peak = ChildPeak(argv[0], what) - base;
    std::printf("  %-10s %7.1f MB  %.2fx  (file %.1f MB)\n", what, peak, peak / decodedMb,
                std::filesystem::file_size(gFolder + "/" + (std::strcmp(what, "libpng") ? what : "image.png")) / 1048576.0);
  }

  benchmark::RegisterBenchmark("OpenImage/png", BM_OpenImage, "image.png")->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("libpng_simplified/png", BM_LibpngSimplified)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("OpenImage/tga", BM_OpenImage, "image.tga")->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("OpenImage/bmp", BM_OpenImage, "image.bmp")->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Only after the last benchmark, since they all read their images from this folder.
  std::filesystem::remove_all(gFolder);
  kxbench::PrintPeak();
  return 0;
}
