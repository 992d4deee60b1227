// Truevision TGA decoder: colour-mapped, true colour and grey, plain or
// run-length encoded, into 32-bit B, G, R, A pixels.
#include "module_common.h"

namespace {

using namespace quillet;

// Reads the fixed 18-byte header of a TGA picture, describes the picture it announces and decodes
// its pixels into 32-bit B, G, R, A. ReadHeader fills a TgaHeader, and Describe and DecodeTo work
// from that struct instead of parsing header bytes again. DecodeTo settles format, size and
// offsets first, unpacks run-length data into a scratch buffer where needed, then converts row by
// row into top-down, left-to-right order. Colour-mapped pixels are looked up during decoding, so
// the result carries no palette.
const char* const kExtensions[] = {"tga"};
const QlModuleInfo kInfo = {2, QL_MODULE_DECODER, "RD_TGA.QLI", "Quillet TGA Image Module(Decode)", "RD_TGA",
                            "0.30.00", "Jul 19 2011", "18:04:32", kBuildKind, "", "TGA", kExtensions, 1};
const uint8_t kDirectFormats[] = {0, 1, 2, 3};
const QlTexType kTexTypes[] = {{0x11, "Direct Color", 4, kDirectFormats, 0}};
const QlPixelFormat kPixelFormats[] = {
    {0, "AUTO", 0}, {0x08080808, "ARGB8888", 32}, {0x080808, "RGB888", 24}, {0x01050505, "ARGB1555", 16}};
// The counts 1 and 4 must follow the lengths of kTexTypes and kPixelFormats.
const QlFormatTable kFormats = {0x303, kTexTypes, 1, kPixelFormats, 4};

constexpr size_t kHeaderSize = 18;

// Offsets count from the start of the data. ReadHeader computes them without comparing them with
// the data size, so dataOffset has to be checked before the map or the pixels are read.
struct TgaHeader {
  uint8_t idLength, mapType, imageType;
  uint16_t mapLength;
  uint8_t mapEntryBits;
  uint16_t width, height;
  uint8_t depth, descriptor;
  size_t mapOffset;   // colour map start
  size_t mapBytes;    // colour map size
  size_t dataOffset;  // image data start
};

class ModuleTGABase final : public StaticModuleBase {
 public:
  explicit ModuleTGABase(Quillet* framework) : StaticModuleBase(framework, &kInfo) {}
};

class ModuleTGA final : public HeaderDecoder<ModuleTGA, TgaHeader> {
 public:
  using HeaderDecoder::HeaderDecoder;
  static constexpr uint32_t kDecodePalettes = 0;
  int GetCapability() override { return 3; }
  const QlFormatTable* GetFormatTable() override { return &kFormats; }

  static int ReadHeader(const uint8_t* d, size_t size, TgaHeader* h) {
    if (!d || size < kHeaderSize) return QL_ERR_GENERIC;
    h->idLength = d[0];
    h->mapType = d[1];
    h->imageType = d[2];
    h->mapLength = Le16(d + 5);
    h->mapEntryBits = d[7];
    h->width = Le16(d + 12);
    h->height = Le16(d + 14);
    h->depth = d[16];
    h->descriptor = d[17];
    // The depth must be a whole number of bytes because DecodeTo divides it by 8; a 15-bit header
    // is refused.
    if ((h->depth != 8 && h->depth != 16 && h->depth != 24 && h->depth != 32) || h->mapType > 1)
      return QL_ERR_GENERIC;
    h->mapOffset = kHeaderSize + h->idLength;
    // Entry bits round up to bytes: 256 entries of 24 bits take 768 bytes, and a 15-bit entry
    // takes 2. The map is counted for true colour pictures too, so that their pixels are found
    // behind it.
    h->mapBytes = h->mapType == 1 ? size_t{h->mapLength} * ((h->mapEntryBits + 7u) / 8u) : 0;
    h->dataOffset = h->mapOffset + h->mapBytes;
    return QL_OK;
  }

  static int Describe(const TgaHeader& h, QlDecodeResult* result) {
    result->imageSet.paletteCount = 0;
    QlImage& image = result->imageSet.images[0];
    image.kind = 0x11;
    DescribeSize(image, h.width, h.height, h.depth);
    const char* text = "";
    uint64_t bits = 0;
    // The key joins the low three type bits with the depth. Type 10 at 24 bits gives 2 * 100 + 24
    // = 224, and its bit of value 8 adds the suffix, so the text reads "RGB24 RLE". A pair without
    // a case still returns QL_OK, with zero channel bits.
    switch ((h.imageType & 7) * 100 + h.depth) {
      case 108: text = "INDEX8"; bits = 0x08080808; break;
      case 208: text = "RGB8"; break;
      case 216: text = "RGB16"; bits = 0x01050505; break;
      case 224: text = "RGB24"; bits = 0x080808; break;
      case 232: text = "RGBA32"; bits = 0x08080808; break;
      case 308: text = "L8"; bits = 0x0800000000; break;
      default: break;
    }
    image.channelBits = bits;
    std::snprintf(image.description, sizeof image.description, "%s%s", text, (h.imageType & 8) ? " RLE" : "");
    return QL_OK;
  }

 private:
  // DecodeTo is private, so the base template needs this friendship to call it.
  friend class HeaderDecoder<ModuleTGA, TgaHeader>;

  // Unpacks run-length packets into `out` (exactly `bytes` bytes). A run
  // that would pass the image's end, or data that ends first, is refused.
  static int UnpackRle(const uint8_t* src, size_t size, uint8_t* out, size_t bytes, size_t bpp) {
    // Neither cursor passes its limit, so the subtractions below cannot wrap. A packet may cross
    // the end of a row, because the image is filled as one block.
    size_t in = 0, done = 0;
    while (done < bytes) {
      if (in >= size) return QL_ERR_GENERIC;
      const uint8_t header = src[in++];
      // The low seven bits hold the pixel count less one: 0x83 repeats one pixel 4 times, while
      // 0x03 is followed by 4 separate pixels.
      const size_t count = size_t{header & 0x7Fu} + 1;
      if (count * bpp > bytes - done) return QL_ERR_GENERIC;
      if (header & 0x80) {
        if (size - in < bpp) return QL_ERR_GENERIC;
        for (size_t i = 0; i < count; ++i) std::memcpy(out + done + i * bpp, src + in, bpp);
        in += bpp;
      } else {
        if (size - in < count * bpp) return QL_ERR_GENERIC;
        std::memcpy(out + done, src + in, count * bpp);
        in += count * bpp;
      }
      done += count * bpp;
    }
    return QL_OK;
  }

  int DecodeTo(const TgaHeader& h, const uint8_t* data, size_t size, uint32_t pixelKind, QlDecodeResult* result) {
    if (pixelKind != QL_PIXELS_BGRA32) return QL_ERR_NOT_SUPPORTED;
    QlImage& image = result->imageSet.images[0];
    const uint32_t type = h.imageType & 7;
    const size_t bpp = h.depth / 8;
    // Which combinations decode, before anything is allocated.
    if (type == 2 && h.depth == 8) return QL_ERR_NOT_IMPLEMENTED;
    if (type != 1 && type != 2 && type != 3) return QL_ERR_NOT_IMPLEMENTED;
    if ((type == 1 || type == 3) && h.depth != 8) return QL_ERR_GENERIC;
    if (h.width > QL_MAX_SIDE || h.height > QL_MAX_SIDE) return QL_ERR_GENERIC;
    // The map ends at dataOffset, so this check also keeps the map inside the data, and it stops
    // the subtraction for available from wrapping.
    if (h.dataOffset > size) return QL_ERR_GENERIC;
    const uint8_t* map = data + h.mapOffset;
    const size_t mapEntryBytes = (h.mapEntryBits + 7u) / 8u;
    // The lookup below copies whole B, G, R bytes, so entries of 15 or 16 bits are refused here.
    if (type == 1 && (h.mapType != 1 || (h.mapEntryBits != 24 && h.mapEntryBits != 32))) return QL_ERR_GENERIC;

    const size_t pixels = size_t{h.width} * h.height;
    const size_t bytes = pixels * bpp;
    const uint8_t* src = data + h.dataOffset;
    const size_t available = size - h.dataOffset;
    const bool rle = (h.imageType & 8) != 0;
    if (!rle && available < bytes) return QL_ERR_GENERIC;
    // A packet covers at most 128 pixels: too little data is refused before
    // any memory is taken for the image.
    if (rle && available / (1 + bpp) < (pixels + 127) / 128) return QL_ERR_GENERIC;

    // The pixel memory belongs to the image from here on. Later error returns leave it attached
    // and release only the scratch buffer.
    uint8_t* dst = AttachPixels(image, pixels * 4);
    if (!dst) return QL_ERR_OUT_OF_MEMORY;
    uint8_t* work = nullptr;
    if (rle) {
      work = static_cast<uint8_t*>(GetFramework()->Alloc(bytes));
      if (!work) return QL_ERR_OUT_OF_MEMORY;
      const int rc = UnpackRle(src, available, work, bytes, bpp);
      if (rc != QL_OK) {
        GetFramework()->Free(work);
        return rc;
      }
      // Unpacked pixels have the same layout as plain ones, so one loop serves both.
      src = work;
    }

    int rc = QL_OK;
    const bool topFirst = (h.descriptor & 0x20) != 0;
    const bool rightToLeft = (h.descriptor & 0x10) != 0;
    for (uint32_t y = 0; y < h.height && rc == QL_OK; ++y) {
      // Output rows run from the top. In a bottom-up picture of height 4, y = 0 reads stored row
      // 3.
      const uint8_t* row = src + size_t{topFirst ? y : h.height - 1 - y} * h.width * bpp;
      uint8_t* o = dst + size_t{y} * h.width * 4;
      for (uint32_t x = 0; x < h.width; ++x, o += 4) {
        const uint8_t* s = row + size_t{rightToLeft ? h.width - 1 - x : x} * bpp;
        if (type == 1) {
          // The map has mapLength entries, so the index is checked before the lookup. The break
          // leaves only the inner loop; rc then ends the outer one, and work is still freed below.
          if (s[0] >= h.mapLength) {
            rc = QL_ERR_GENERIC;
            break;
          }
          const uint8_t* e = map + size_t{s[0]} * mapEntryBytes;
          o[0] = e[0];
          o[1] = e[1];
          o[2] = e[2];
          o[3] = mapEntryBytes == 4 ? e[3] : 255;
        } else if (type == 3) {
          o[0] = o[1] = o[2] = s[0];
          o[3] = 255;
        } else if (bpp == 2) {
          const uint32_t w = Le16(s);
          auto widen = [](uint32_t v) { return static_cast<uint8_t>((v << 3) | (v >> 2)); };
          // Blue sits in the low five bits and red in bits 10 to 14. widen repeats the top bits at
          // the bottom to reach the full range: 31 becomes 255 and 16 becomes 132.
          o[0] = widen(w & 31);
          o[1] = widen((w >> 5) & 31);
          o[2] = widen((w >> 10) & 31);
          // Without attribute bits in the descriptor bit 15 is no alpha (ImageMagick
          // leaves it clear on opaque pictures): the picture is opaque.
          o[3] = (h.descriptor & 0x0F) == 0 || (w & 0x8000) ? 255 : 0;
        } else {
          o[0] = s[0];
          o[1] = s[1];
          o[2] = s[2];
          o[3] = bpp == 4 ? s[3] : 255;
        }
      }
    }
    if (work) GetFramework()->Free(work);
    return rc;
  }
};

}  // namespace

extern "C" QlImageModule* ModuleTGAStart(int command, Quillet* framework, QlImageModule* module, void*) {
  return StartModule<ModuleTGA, ModuleTGABase>(command, framework, module);
}
