// DDS module: identity, format table, header reading and decoding of
// uncompressed, DXT, ETC and ATC files into 32-bit B, G, R, A levels.
#include "module_dds.h"

#include <bit>

#include <platform/ati_compress.h>
#include <platform/dds_tools.h>

namespace quillet {
namespace {

// Shift_JIS: "unsupported DDS data".
constexpr char kUnsupportedData[] = "\x96\xA2\x91\xCE\x89\x9E" "DDS" "\x83\x66\x81\x5B\x83\x5E";

// The extension list holds one entry, matching the count of 1 at the end of kInfo.
const char* const kExtensions[] = {"dds"};
const QlModuleInfo kInfo = {2, QL_MODULE_DECODER, "RW_DDS.QLI", "Quillet DDS Image Module(Decode/Encode)",
                            "RW_DDS", "0.61.00", "Jul 19 2011", "18:04:40", kBuildKind, "", "DDS", kExtensions, 1};

// Each list holds positions in kPixelFormats, and a caller's pixelFormat is a position in the
// list, not in the table. For DXT, pixelFormat 2 gives 14, which is DXT1A. The direct list leaves
// out 8 (XRGB4444), for which LayoutOf and Pack have no case.
const uint8_t kDirectFormats[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 17, 18};
const uint8_t kDxtFormats[] = {0, 13, 14, 15, 16};
const uint8_t kEtcFormats[] = {0, 4};
const uint8_t kAtiFormats[] = {0, 4, 19, 20};
// Row order must follow DdsTexType, because ChooseFormat picks a row by position; the leading
// number of a row is not its index. The third value is the length of the format list and serves as
// its bound.
const QlTexType kTexTypes[] = {
    {1, "Direct Color", 14, kDirectFormats, 0},
    {3, "DXT", 5, kDxtFormats, 0},
    {5, "ETC", 2, kEtcFormats, 0},
    {6, "ATI_TC", 4, kAtiFormats, 0},
};
// Rows must stay in the order of DdsPixelFormat, since BitsOf and ChooseFormat use those values as
// indexes. The second value packs channel widths the way Describe does: red in the lowest byte,
// then green, blue and alpha, with luminance from bit 32. RGB565 is thus 0x50605 and AL88 is
// 0x808000000.
const QlPixelFormat kPixelFormats[] = {
    {0, "AUTO", 0},
    {0x8080808, "ARGB8888", 32},
    {0x80808, "XRGB8888", 32},
    {0x20A0A0A, "ABGR2101010", 32},
    {0x80808, "RGB888", 24},
    {0x1050505, "ARGB1555", 16},
    {0x50505, "XRGB1555", 16},
    {0x4040404, "ARGB4444", 16},
    {0x40404, "XRGB4444", 16},
    {0x50605, "RGB565", 16},
    {0x808000000, "AL88", 16},
    {0x8000000, "A8", 8},
    {0x800000000, "L8", 8},
    {0x50605, "DXT1", 32},
    {0x1050605, "DXT1A", 32},
    {0x4050605, "DXT3", 32},
    {0x8050605, "DXT5", 32},
    {0x8080808, "BGRA8888", 32},
    {0x80808, "BGRX8888", 32},
    {0x8080808, "ARGB8888_EXP", 32},
    {0x8080808, "ARGB8888_INT", 32},
};
const QlFormatTable kFormats = {0x292907, kTexTypes, 4, kPixelFormats, 21};

class ModuleDDSBase final : public StaticModuleBase {
 public:
  explicit ModuleDDSBase(Quillet* framework) : StaticModuleBase(framework, &kInfo) {}
};

uint32_t ChainLength(uint32_t w, uint32_t h) { return qlCountMipLevels(w, h); }

// Rounds down but never reaches 0, so a narrow level keeps a side of 1: 5 x 2 goes to 2 x 1 and
// then 1 x 1.
uint32_t Half(uint32_t v) { return v > 1 ? v / 2 : 1; }

// Shift that puts a mask's top bit on bit 7 (negative: to the left).
int MaskShift(uint32_t mask) { return std::countr_zero(mask) + std::popcount(mask) - 8; }

// Scales a channel to 8 bits by shifting alone. For red in RGB565, mask 0xF800 has 11 zeros below
// 5 bits, so the shift is 11 + 5 - 8 = 8 and full red gives 0xF8, not 0xFF. Blue with mask 0x1F
// gives -3 and moves left. A 10-bit channel loses its two lowest bits. The mask's bits must be
// contiguous for the result to be meaningful.
uint8_t MaskedChannel(uint32_t value, uint32_t mask) {
  const int shift = MaskShift(mask);
  const uint32_t v = value & mask;
  return static_cast<uint8_t>(shift > 0 ? v >> shift : v << -shift);
}

bool IsBlockFourCC(uint32_t f) {
  return f == DdsFourCC("ATC ") || f == DdsFourCC("ETC ") || f == DdsFourCC("ATCA") || f == DdsFourCC("ATCI");
}

bool IsDxtFourCC(uint32_t f) {
  // Le32 takes just the four letters, in the byte order the header uses, so the terminator plays
  // no part.
  for (const auto& name : {"DXT1", "DXT2", "DXT3", "DXT4", "DXT5"})
    if (f == Le32(reinterpret_cast<const uint8_t*>(name))) return true;
  return false;
}

// Any code not named here is taken as ETC, so callers must first let IsBlockFourCC rule out the
// rest.
int AtiFormatOf(uint32_t f) {
  if (f == DdsFourCC("ATC ")) return ati::kAtcRgb;
  if (f == DdsFourCC("ATCA")) return ati::kAtcRgbaExplicit;
  if (f == DdsFourCC("ATCI")) return ati::kAtcRgbaInterpolated;
  return ati::kEtcRgb;
}

// Read cursor over the file in memory. The position never passes size, which keeps the subtraction
// in ReadFromMemory from wrapping.
struct MemoryStream {
  const uint8_t* data;
  size_t size, position;
};

// Read callback for nvdds::ReadImage. A request beyond the end is cut short: with 100 bytes left
// and 128 asked for, it copies and returns 100, and the next call returns 0.
size_t ReadFromMemory(void* buffer, size_t size, void* user) {
  auto* s = static_cast<MemoryStream*>(user);
  const size_t n = size < s->size - s->position ? size : s->size - s->position;
  std::memcpy(buffer, s->data + s->position, n);
  s->position += n;
  return n;
}

}  // namespace

const QlFormatTable& DdsFormatTable() { return kFormats; }

int ModuleDDS::ReadHeader(DdsHeader* h, const uint8_t* d, size_t size) {
  // Cleared first, so that after an early failure the parsed fields read as 0.
  std::memset(h, 0, sizeof *h);
  if (!d || size < 4 || std::memcmp(d, "DDS ", 4) != 0) {
    GetFramework()->ReportAt(3, "%s", kUnsupportedData);
    // Even with a wrong magic the raw bytes are kept if there are enough of them; the parsed
    // fields stay 0.
    if (d && size >= kDdsFileHeaderSize) std::memcpy(h->raw, d + 4, sizeof h->raw);
    return QL_ERR_GENERIC;
  }
  // Every fixed offset read below lies within these 128 bytes, so this one test covers them all.
  if (size < kDdsFileHeaderSize) return QL_ERR_GENERIC;
  std::memcpy(h->raw, d + 4, sizeof h->raw);
  // Offsets count from the byte after the magic: r + 8 is byte 12 of the file. MakeHeader writes
  // with the same offsets.
  const uint8_t* r = d + 4;
  h->height = Le32(r + 8);
  h->width = Le32(r + 12);
  h->mipMapCount = Le32(r + 24);
  h->pixelFlags = Le32(r + 76);
  h->fourCC = Le32(r + 80);
  h->rgbBitCount = Le32(r + 84);
  h->rMask = Le32(r + 88);
  h->gMask = Le32(r + 92);
  h->bMask = Le32(r + 96);
  h->aMask = Le32(r + 100);
  h->caps2 = Le32(r + 108);
  h->levelCount = h->mipMapCount ? h->mipMapCount : 1;
  // Sizes and the level count bound every later walk over the levels.
  if (h->width == 0 || h->height == 0 || h->width > QL_MAX_SIDE || h->height > QL_MAX_SIDE) return QL_ERR_GENERIC;
  // The limit of 32 also keeps the shifts by level number in Describe and DecodeDxt below the
  // width of a 32-bit value.
  if (h->levelCount > 32 || h->levelCount > ChainLength(h->width, h->height)) return QL_ERR_GENERIC;
  return QL_OK;
}

// Looks at the magic only, so data accepted here can still fail in ReadHeader.
bool ModuleDDS::AcceptsData(const void* data, size_t size, uint32_t ops) {
  return data && size >= 4 && std::memcmp(data, "DDS ", 4) == 0 && OpsOffered(ops);
}

// Fills image 0 from the header alone, for both ReadInfo and Decode. The fields are filled in even
// when the return value is an error.
int ModuleDDS::Describe(const DdsHeader& h, QlDecodeResult* result) {
  result->imageSet.paletteCount = 0;
  QlImage& image = result->imageSet.images[0];
  // This kind stays for everything but the DXT codes, which replace it with 3 below.
  image.kind = 0x11;
  image.depth = h.rgbBitCount;
  image.width = h.width;
  image.height = h.height;
  image.levelCount = static_cast<uint16_t>(h.levelCount);
  for (uint32_t i = 0; i < h.levelCount; ++i) {
    // A shift can bring the shorter side to 0, which counts as 1: a width of 2 at level 2 is 2 >>
    // 2 = 0, stored as 1.
    image.levels[i].width = static_cast<uint16_t>(h.width >> i ? h.width >> i : 1);
    image.levels[i].height = static_cast<uint16_t>(h.height >> i ? h.height >> i : 1);
    // The decoding methods set this pointer as they allocate each level; for ReadInfo it stays
    // null.
    image.levels[i].pixels = nullptr;
  }
  char text[64] = "";
  size_t used = 0;
  auto append = [&](const char* format, int bits) {
    const int n = std::snprintf(text + used, sizeof text - used, format, bits);
    // snprintf returns the length it wanted, which may exceed the room left. The clamp keeps used
    // at 63 or less, so the size passed to the next call cannot wrap.
    if (n > 0) used = used + n < sizeof text ? used + n : sizeof text - 1;
  };
  const uint64_t a = std::popcount(h.aMask);
  // Luminance files keep their grey mask in the red field. Masks 0xFF and 0xFF00 give the text
  // "A8L8" and the bits 0x808000000, the same value as the AL88 row of kPixelFormats.
  if (h.pixelFlags & 0x20000) {
    const uint64_t l = std::popcount(h.rMask);
    if (h.aMask) append("A%d", static_cast<int>(a));
    if (h.rMask) append("L%d", static_cast<int>(l));
    image.channelBits = l << 32 | a << 24;
  } else {
    const uint64_t r = std::popcount(h.rMask), g = std::popcount(h.gMask), b = std::popcount(h.bMask);
    if (h.aMask) append("A%d", static_cast<int>(a));
    if (h.rMask) append("R%d", static_cast<int>(r));
    if (h.gMask) append("G%d", static_cast<int>(g));
    if (h.bMask) append("B%d", static_cast<int>(b));
    image.channelBits = a << 24 | b << 16 | g << 8 | r;
  }
  int rc = QL_OK;
  const char* block = nullptr;
  if (h.fourCC == DdsFourCC("DXT1")) {
    image.kind = 3;
    block = "DXT1";
    // For DXT1 the alpha mask tells the opaque kind from the one with 1-bit alpha. With any other
    // mask the channel bits counted above remain and no block name is added.
    if (h.aMask == 0) {
      image.channelBits = 0x050605;
    } else if (h.aMask == 0x8000) {
      image.channelBits = 0x01050505;
    } else {
      block = nullptr;  // the description ends here
    }
  } else if (h.fourCC == DdsFourCC("DXT2") || h.fourCC == DdsFourCC("DXT3")) {
    image.kind = 3;
    block = "DXT3";
    image.channelBits = 0x04050605;
  } else if (h.fourCC == DdsFourCC("DXT4") || h.fourCC == DdsFourCC("DXT5")) {
    image.kind = 3;
    block = "DXT5";
    image.channelBits = 0x08050605;
  } else if (h.fourCC != 0) {
    // ATC and ETC codes end here too. Decode ignores this value and chooses by the code itself.
    rc = QL_ERR_NOT_SUPPORTED;
  }
  // The space is added only after channel text, giving "R5G6B5 DXT1" or plain "DXT1".
  if (block) {
    std::snprintf(text + used, sizeof text - used, "%s%s", used ? " " : "", block);
  }
  SetDescription(image, text);
  return rc;
}

// The result is handed over before Describe runs, so with a code Describe does not support the
// caller receives an error and a filled result together.
int ModuleDDS::ReadInfo(const void* data, size_t size, QlDecodeResult** out) {
  if (!out) return QL_ERR_MISSING_ARGUMENT;
  *out = nullptr;
  DdsHeader h;
  const int rc = ReadHeader(&h, static_cast<const uint8_t*>(data), size);
  if (rc != QL_OK) return rc;
  QlDecodeResult* result = NewInfoResult();
  if (!result) return QL_ERR_OUT_OF_MEMORY;
  *out = result;
  return Describe(h, result);
}

int ModuleDDS::Decode(const void* data, size_t size, const void*, size_t, const QlDecodeOptions* options,
                      QlDecodeResult** out) {
  if (!out) return QL_ERR_MISSING_ARGUMENT;
  *out = nullptr;
  DdsHeader h;
  const auto* bytes = static_cast<const uint8_t*>(data);
  int rc = ReadHeader(&h, bytes, size);
  if (rc != QL_OK) return rc;
  QlDecodeResult* result = GetFramework()->AllocDecodeResult(1, 0);
  if (!result) return QL_ERR_OUT_OF_MEMORY;
  // The return value is dropped on purpose of the dispatch below, which makes its own choice by
  // fourCC.
  Describe(h, result);
  // Every decoding path writes four bytes per pixel in B, G, R, A order, so other requests, and a
  // call without options, are refused.
  if (!options || options->pixelKind != QL_PIXELS_BGRA32) return Fail(out, result, QL_ERR_NOT_SUPPORTED);
  QlImage& image = result->imageSet.images[0];
  if (IsDxtFourCC(h.fourCC)) {
    rc = DecodeDxt(h, bytes, size, image);
  } else if (IsBlockFourCC(h.fourCC)) {
    rc = DecodeAtiTc(h, bytes, size, image);
  } else if (h.fourCC == 0) {
    rc = DecodeLevels(h, bytes, size, image);
  } else {
    rc = QL_ERR_NOT_SUPPORTED;
  }
  // Levels finished before the error are already attached to the result, so passing it on keeps
  // them reachable.
  if (rc != QL_OK) return Fail(out, result, rc);
  *out = result;
  return QL_OK;
}

// Uncompressed levels: tightly packed rows, one level after the other.
int ModuleDDS::DecodeLevels(const DdsHeader& h, const uint8_t* data, size_t size, QlImage& image) {
  const bool luminance = (h.pixelFlags & 0x20000) != 0;
  enum Path { kL8, kA8L8, k24, kMasked } path;
  // The path is settled before anything is allocated. An 8-bit file without the luminance flag
  // goes by its masks: an A8 file has no colour masks, so it decodes to black with its alpha.
  switch (h.rgbBitCount) {
    case 8: path = luminance ? kL8 : kMasked; break;
    case 16: path = luminance ? kA8L8 : kMasked; break;
    case 24: path = k24; break;
    case 32: path = kMasked; break;
    default: return QL_ERR_NOT_SUPPORTED;  // no pixel path for this depth
  }
  const size_t bpp = h.rgbBitCount / 8;
  // Totals the bytes of all levels before the first allocation. A 4 x 4 image of 32 bits with
  // three levels needs 128 + 64 + 16 + 4 = 212 bytes.
  size_t need = kDdsFileHeaderSize;
  for (uint32_t i = 0, w = h.width, hh = h.height; i < h.levelCount; ++i, w = Half(w), hh = Half(hh))
    need += size_t{w} * hh * bpp;
  if (need > size) return QL_ERR_GENERIC;

  const uint8_t* src = data + kDdsFileHeaderSize;
  // Same order as the output bytes, so index c selects both the mask and the destination byte.
  const uint32_t masks[4] = {h.bMask, h.gMask, h.rMask, h.aMask};
  for (uint32_t i = 0, w = h.width, hh = h.height; i < h.levelCount; ++i, w = Half(w), hh = Half(hh)) {
    const size_t count = size_t{w} * hh;
    auto* dst = static_cast<uint8_t*>(GetFramework()->Alloc(count * 4));
    if (!dst) return QL_ERR_OUT_OF_MEMORY;
    // Stored before the pixel loop, which moves dst away from the start of the level.
    image.levels[i].pixels = dst;
    image.levels[i].width = static_cast<uint16_t>(w);
    image.levels[i].height = static_cast<uint16_t>(hh);
    // src is not reset between levels; it ends one level exactly where the next begins.
    for (size_t p = 0; p < count; ++p, src += bpp, dst += 4) {
      switch (path) {
        case kL8: dst[0] = dst[1] = dst[2] = src[0], dst[3] = 255; break;
        case kA8L8: dst[0] = dst[1] = dst[2] = src[0], dst[3] = src[1]; break;
        case k24: {
          const uint32_t v = src[0] | (uint32_t{src[1]} << 8) | (uint32_t{src[2]} << 16);
          // Only the position of the mask counts here, not its width: the cast keeps 8 bits from
          // the mask's lowest bit up. Red at 0xFF0000 is shifted by 16.
          for (int c = 0; c < 3; ++c) dst[c] = masks[c] ? static_cast<uint8_t>(v >> std::countr_zero(masks[c])) : 0;
          dst[3] = 255;
          break;
        }
        case kMasked: {
          const uint32_t v = bpp == 1 ? src[0] : bpp == 2 ? Le16(src) : Le32(src);
          for (int c = 0; c < 3; ++c) dst[c] = masks[c] ? MaskedChannel(v, masks[c]) : 0;
          // Without an alpha mask the pixel is opaque. A single alpha bit is spread to 0 or 255,
          // since MaskedChannel would give at most 128 for it.
          if (h.aMask == 0) dst[3] = 255;
          else if (std::popcount(h.aMask) == 1) dst[3] = (v & h.aMask) ? 255 : 0;
          else dst[3] = MaskedChannel(v, h.aMask);
          break;
        }
      }
    }
  }
  return QL_OK;
}

// DXT1-DXT5 through the DDS tools library, reading the file from its magic.
int ModuleDDS::DecodeDxt(const DdsHeader& h, const uint8_t* data, size_t size, QlImage& image) {
  // Every level's blocks must be in the file before any level is allocated:
  // a short file claiming 16384 x 16384 would otherwise cost a gigabyte first.
  const size_t blockBytes = h.fourCC == DdsFourCC("DXT1") ? 8 : 16;
  // Sides are rounded up to whole 4 x 4 blocks: a 5 x 3 level takes 2 x 1 blocks, which is 16
  // bytes in DXT1 and 32 in the others.
  size_t need = kDdsFileHeaderSize;
  for (uint32_t i = 0, w = h.width, hh = h.height; i < h.levelCount; ++i, w = Half(w), hh = Half(hh))
    need += size_t{(w + 3) / 4} * ((hh + 3) / 4) * blockBytes;
  if (need > size) return QL_ERR_GENERIC;
  MemoryStream stream{data, size, 0};
  nvdds::Image* dds = nvdds::ReadImage(ReadFromMemory, &stream, h.levelCount);
  if (!dds) return QL_ERR_GENERIC;
  int rc = QL_OK;
  for (uint32_t i = 0; i < h.levelCount && rc == QL_OK; ++i) {
    const nvdds::Level& level = dds->levels[i];
    // A cube map's first face takes the header's sizes halved per level.
    const uint32_t w = dds->cubeMap ? (h.width >> i ? h.width >> i : 1) : level.width;
    const uint32_t hh = dds->cubeMap ? (h.height >> i ? h.height >> i : 1) : level.height;
    // For a cube map this compares the header's sizes with those of the library; otherwise w and
    // hh come from the level itself. The copy loop handles three or four components only.
    if (i >= dds->levelCount || w != level.width || hh != level.height ||
        (level.components != 3 && level.components != 4)) {
      rc = QL_ERR_GENERIC;
      break;
    }
    const size_t count = size_t{w} * hh;
    auto* dst = static_cast<uint8_t*>(GetFramework()->Alloc(count * 4));
    if (!dst) {
      rc = QL_ERR_OUT_OF_MEMORY;
      break;
    }
    image.levels[i] = QlLevel{static_cast<uint16_t>(w), static_cast<uint16_t>(hh), dst, 0, 0, nullptr};
    const uint8_t* s = level.pixels;
    for (size_t p = 0; p < count; ++p, s += level.components, dst += 4) {
      // The library's pixels start with red, so the first and third bytes change places.
      dst[0] = s[2];
      dst[1] = s[1];
      dst[2] = s[0];
      dst[3] = level.components == 4 ? s[3] : 255;
    }
  }
  // Errors in the loop break out instead of returning, so that the library's image is released on
  // every path.
  nvdds::ReleaseImage(dds);
  return rc;
}

// ATC and ETC through the block compression library.
int ModuleDDS::DecodeAtiTc(const DdsHeader& h, const uint8_t* data, size_t size, QlImage& image) {
  const int format = AtiFormatOf(h.fourCC);
  // Replaces the bits Describe counted from the masks, which are 0 in the ATC and ETC headers
  // MakeHeader writes.
  image.channelBits = (format == ati::kAtcRgbaExplicit || format == ati::kAtcRgbaInterpolated) ? 0x08080808 : 0x080808;
  size_t offset = kDdsFileHeaderSize;
  for (uint32_t i = 0, w = h.width, hh = h.height; i < h.levelCount; ++i, w = Half(w), hh = Half(hh)) {
    ati::Texture src{ati::kTextureRecordSize, w, hh, 0, format, 0, nullptr};
    src.dataSize = ati::CalculateBufferSize(&src);
    // The offset starts within the file, as ReadHeader has checked, and grows only by sizes that
    // passed this test, so size - offset cannot wrap. A size of 0 would give the library nothing
    // to convert.
    if (src.dataSize == 0 || src.dataSize > size - offset) return QL_ERR_GENERIC;
    src.data = const_cast<uint8_t*>(data + offset);
    ati::Texture dst{ati::kTextureRecordSize, w, hh, 0, ati::kArgb8888, 0, nullptr};
    dst.dataSize = ati::CalculateBufferSize(&dst);
    dst.data = static_cast<uint8_t*>(GetFramework()->Alloc(dst.dataSize));
    if (!dst.data) return QL_ERR_OUT_OF_MEMORY;
    // Attached before the conversion, so a failure there leaves the buffer with the result.
    image.levels[i] = QlLevel{static_cast<uint16_t>(w), static_cast<uint16_t>(hh), dst.data, 0, 0, nullptr};
    ati::CompressOptions options{};
    options.size = ati::kOptionsRecordSize;
    if (ati::ConvertTexture(&src, &dst, &options, nullptr, 0, 0) != 0) return QL_ERR_GENERIC;
    offset += src.dataSize;
  }
  return QL_OK;
}

}  // namespace quillet

extern "C" QlImageModule* ModuleDDSStart(int command, Quillet* framework, QlImageModule* module, void*) {
  return quillet::StartModule<quillet::ModuleDDS, quillet::ModuleDDSBase>(command, framework, module);
}
