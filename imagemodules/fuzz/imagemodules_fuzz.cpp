// Fuzz entry of the image decoders: the first byte picks the module (PNG,
// BMP, PIC, TGA, DDS), the rest is the image data, read for its information and
// decoded as 32-bit pixels and as indices.
#include <quillet.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const QlModuleStartFn kStarts[] = {ModulePNGStart, ModuleBMPStart, ModulePICStart, ModuleTGAStart,
                                            ModuleDDSStart};
  Quillet* q = qlCreateQuillet();
  if (!q || q->Init(4) != QL_OK) abort();
  q->AddStaticDecoder(kStarts[data[0] % 5], nullptr);
  const uint8_t* image = data + 1;
  const size_t imageSize = size - 1;

  QlDecodeResult* info = nullptr;
  q->ReadImageInfo(image, imageSize, &info);
  q->FreeDecodeResult(info);
  for (uint32_t kind : {QL_PIXELS_BGRA32, QL_PIXELS_INDEX8}) {
    const QlDecodeOptions options{kind, 0, 0};
    QlDecodeResult* decoded = nullptr;
    if (q->DecodeImage(image, imageSize, nullptr, 0, &options, &decoded) == QL_OK) {
      // Touch every pixel of every level so a short buffer shows.
      const QlImage& im = decoded->imageSet.images[0];
      volatile uint8_t sum = 0;
      for (uint32_t l = 0; l < im.levelCount && l < 32; ++l) {
        const auto* p = static_cast<const uint8_t*>(im.levels[l].pixels);
        const size_t bytes = size_t{im.levels[l].width} * im.levels[l].height * (kind == QL_PIXELS_BGRA32 ? 4 : 1);
        for (size_t i = 0; p && i < bytes; ++i) sum = sum + p[i];
      }
    }
    q->FreeDecodeResult(decoded);
  }
  q->Release();
  return 0;
}
