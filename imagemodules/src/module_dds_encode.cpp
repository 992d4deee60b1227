// DDS module, encoding: format choice, the header, and the writers of
// direct colour, DXT (DDS tools library) and ETC / ATC (block compression).
#include <platform/ati_compress.h>
#include <platform/dds_tools.h>

#include "module_dds.h"

namespace quillet {
namespace {

// Shift_JIS: "PixelFormat automatic setting".
constexpr char kAutoFormat[] = "PixelFormat \x8E\xA9\x93\xAE\x90\xDD\x92\xE8";

// Header masks and pixel-format flags of the direct colour formats.
struct DirectLayout {
  // The initialisers in LayoutOf are positional and depend on this order.
  uint32_t r, g, b, a, flags;
};

// Each row must agree with the word Pack builds for the same format, because readers find the
// channels by these masks. For BGRA8888, Pack puts blue in the top byte and alpha in the lowest,
// hence 0xFF000000 and 0xFF. In the flags, 0x40 marks colour masks, 0x1 an alpha mask and 0x20000
// luminance, whose mask goes in the red field.
DirectLayout LayoutOf(int pf) {
  switch (pf) {
    case kPfArgb8888: return {0xFF0000, 0xFF00, 0xFF, 0xFF000000, 0x41};
    case kPfXrgb8888: return {0xFF0000, 0xFF00, 0xFF, 0, 0x40};
    case kPfAbgr2101010: return {0x3FF, 0xFFC00, 0x3FF00000, 0xC0000000, 0x41};
    case kPfRgb888: return {0xFF0000, 0xFF00, 0xFF, 0, 0x40};
    case kPfArgb1555: return {0x7C00, 0x3E0, 0x1F, 0x8000, 0x41};
    case kPfXrgb1555: return {0x7C00, 0x3E0, 0x1F, 0, 0x40};
    case kPfArgb4444: return {0xF00, 0xF0, 0xF, 0xF000, 0x41};
    case kPfRgb565: return {0xF800, 0x7E0, 0x1F, 0, 0x40};
    case kPfAl88: return {0xFF, 0, 0, 0xFF00, 0x20001};
    case kPfA8: return {0, 0, 0, 0xFF, 0x1};
    case kPfL8: return {0xFF, 0, 0, 0, 0x20000};
    case kPfBgra8888: return {0xFF00, 0xFF0000, 0xFF000000, 0xFF, 0x41};
    case kPfBgrx8888: return {0xFF00, 0xFF0000, 0xFF000000, 0, 0x40};
    default: return {0, 0, 0, 0, 0x40};
  }
}

// The index is not checked; pf has to be a DdsPixelFormat value, as ChooseFormat delivers.
uint32_t BitsOf(int pf) { return DdsFormatTable().pixelFormats[pf].bitsPerPixel; }

// 8-bit channel to 10 bits, its top bits repeated below.
uint32_t Widen10(uint32_t v) { return (v << 2) | (v >> 6); }

// Packs `count` B, G, R, A pixels into the format's little-endian words.
void Pack(int pf, const uint8_t* s, uint8_t* out, size_t count) {
  // Writing byte by byte fixes the order in the file whatever the host's byte order, and out needs
  // no alignment.
  auto put16 = [&](uint32_t v) { out[0] = uint8_t(v), out[1] = uint8_t(v >> 8), out += 2; };
  auto put32 = [&](uint32_t v) {
    out[0] = uint8_t(v), out[1] = uint8_t(v >> 8), out[2] = uint8_t(v >> 16), out[3] = uint8_t(v >> 24), out += 4;
  };
  for (size_t i = 0; i < count; ++i, s += 4) {
    const uint32_t B = s[0], G = s[1], R = s[2], A = s[3];
    switch (pf) {
      case kPfArgb8888: put32(A << 24 | R << 16 | G << 8 | B); break;
      case kPfXrgb8888: put32(R << 16 | G << 8 | B); break;
      // Alpha keeps its top two bits only, so 0 to 63 become 0 and 192 to 255 become 3.
      case kPfAbgr2101010: put32((A >> 6) << 30 | Widen10(B) << 20 | Widen10(G) << 10 | Widen10(R)); break;
      case kPfRgb888: out[0] = uint8_t(B), out[1] = uint8_t(G), out[2] = uint8_t(R), out += 3; break;
      // Alpha is cut at the middle: 128 and above set bit 15, lower values clear it. Full red
      // gives 0xF8 << 7 = 0x7C00, which is exactly the red mask in LayoutOf.
      case kPfArgb1555: put16((A & 0x80) << 8 | (R & 0xF8) << 7 | (G & 0xF8) << 2 | (B & 0xF8) >> 3); break;
      case kPfXrgb1555: put16((R & 0xF8) << 7 | (G & 0xF8) << 2 | (B & 0xF8) >> 3); break;
      case kPfArgb4444: put16((A & 0xF0) << 8 | (R & 0xF0) << 4 | (G & 0xF0) | (B & 0xF0) >> 4); break;
      case kPfRgb565: put16((R & 0xF8) << 8 | (G & 0xFC) << 3 | (B & 0xF8) >> 3); break;
      // Luminance is the red channel as it stands, not a mix of the three colours. It goes in the
      // low byte with alpha above it, the order DecodeLevels reads back.
      case kPfAl88: put16(A << 8 | R); break;
      case kPfA8: *out++ = uint8_t(A); break;
      case kPfL8: *out++ = uint8_t(R); break;
      case kPfBgra8888: put32(B << 24 | G << 16 | R << 8 | A); break;
      case kPfBgrx8888: put32(B << 24 | G << 16 | R << 8); break;
      default: break;
    }
  }
}

void Put32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v), p[1] = uint8_t(v >> 8), p[2] = uint8_t(v >> 16), p[3] = uint8_t(v >> 24);
}

// Must halve as the decoder does, or the levels written would not lie where it looks for them.
uint32_t Half(uint32_t v) { return v > 1 ? v / 2 : 1; }

// The ATI_Compress format an ETC or ATI_TC file is written in.
int TargetFormat(int texType, int pf, bool transparent) {
  // ETC has one target here, so alpha and the pixel format make no difference. MakeHeader and
  // WriteAtiTc both ask this function and must pass the same transparency, or the code in the
  // header would not match the blocks behind it.
  if (texType == kDdsEtc) return ati::kEtcRgb;
  if (pf == kPfArgb8888Exp || (pf == kPfAuto && transparent)) return ati::kAtcRgbaExplicit;
  if (pf == kPfArgb8888Int) return ati::kAtcRgbaInterpolated;
  return ati::kAtcRgb;
}

// Analyses the alpha of the encoded image set; bit 0 an alpha of 0, bit 1 graded alpha.
int AlphaOf(Quillet* q, const QlEncodeParams* params) {
  // Works on a copy, so that the pixel kind and count set for the analysis do not reach the
  // caller's parameters.
  QlImageSet set = params->imageSet;
  set.pixelKind = params->pixelKind;
  // One image at most is analysed. A count of 0 is passed on as 0, because ChooseFormat runs
  // before Encode has checked that there is an image.
  set.imageCount = set.imageCount ? 1 : 0;
  // Starts as opaque, which is what counts if the analysis leaves it unset.
  int alpha = 0;
  static_cast<QlService*>(q->GetService(1))->AnalyzeAlpha(&set, 1, &alpha);
  return alpha;
}

// Carries the open file through the library's untyped user pointer to WriteToFile.
struct WriteTarget {
  QlFile* file;
};

// Output callback for nvdds::Compress; the result of the file's Write goes back to the library as
// it is.
int WriteToFile(const void* data, size_t size, void* user) {
  QlFile* file = static_cast<WriteTarget*>(user)->file;
  if (!file) return -45;
  return file->Write(data, size);
}

}  // namespace

int ModuleDDS::ChooseFormat(QlEncodeParams* params, int* texType, int* pixelFormat) {
  const QlFormatTable& table = DdsFormatTable();
  // The sign is tested before the cast, which would turn a negative value into a large index.
  if (params->texType < 0 || static_cast<uint32_t>(params->texType) >= table.texTypeCount) return -201;
  const QlTexType& tex = table.texTypes[params->texType];
  Quillet* q = GetFramework();
  q->ReportAt(0, "TexType = %d(%s)", params->texType, tex.name);
  if (params->pixelFormat < 0 || static_cast<uint32_t>(params->pixelFormat) >= tex.formatCount) return -202;
  // Turns the position in this type's list into an index of the pixel format table: type 1 with
  // format 3 gives 15, DXT3.
  int pf = tex.formats[params->pixelFormat];
  // For ETC and ATI_TC the automatic value passes through unchanged, and TargetFormat settles it
  // later.
  if (pf == kPfAuto && (params->texType == kDdsDirectColor || params->texType == kDdsDxt)) {
    q->ReportAt(0, "%s", kAutoFormat);
    const int alpha = AlphaOf(q, params);
    const bool direct = params->texType == kDdsDirectColor;
    // Graded alpha is tested first, so it wins when both bits are set (alpha 3). It needs several
    // alpha bits, hence ARGB4444 or DXT3; alpha that is only on or off fits in the single bit of
    // ARGB1555 or DXT1A.
    if (alpha & 2) pf = direct ? kPfArgb4444 : kPfDxt3;
    else if (alpha & 1) pf = direct ? kPfArgb1555 : kPfDxt1a;
    else pf = direct ? kPfRgb565 : kPfDxt1;
  }
  q->ReportAt(0, "PixelFormat = %d(%s)", pf, table.pixelFormats[pf].name);
  *texType = params->texType;
  *pixelFormat = pf;
  return QL_OK;
}

int ModuleDDS::Encode(const char* fileName, QlEncodeParams* params, QlEncodeResult** out) {
  // Cleared before the other arguments are checked, so every error leaves the caller with a null
  // result.
  if (out) *out = nullptr;
  if (!fileName || !params || !out) return QL_ERR_MISSING_ARGUMENT;
  int texType = 0, pf = 0;
  int rc = ChooseFormat(params, &texType, &pf);
  if (rc != QL_OK) return rc;
  QlImageSet& set = params->imageSet;
  if (set.imageCount == 0 || !set.images || !set.images[0].levels[0].pixels) return QL_ERR_MISSING_ARGUMENT;
  QlImage& image = set.images[0];
  const uint32_t w = image.levels[0].width, h = image.levels[0].height;
  // Block formats need whole 4 x 4 blocks in the top level. Only that level is tested, since the
  // smaller ones go below 4 anyway.
  if (texType != kDdsDirectColor && (w % 4 || h % 4)) return QL_ERR_NOT_SUPPORTED;
  // More levels than the chain has would walk levels without pixels.
  const uint32_t chain = qlCountMipLevels(w, h) < 32 ? qlCountMipLevels(w, h) : 32;
  // A request of 0 means the full chain. The settled count is written back to params, where
  // MakeHeader and the writers read it.
  if (params->levelCount == 0 || params->levelCount > chain) params->levelCount = chain;
  // Missing levels are generated only when more than one is wanted; an image that already has
  // enough keeps its own.
  if (params->levelCount != 1 && image.levelCount < params->levelCount) {
    // The service takes the pixel kind from the set, so the encoder's kind stands in for the call.
    // The old value is put back before the result is tested, which covers the error path as well.
    const uint32_t kind = set.pixelKind;
    set.pixelKind = params->pixelKind;
    rc = static_cast<QlService*>(GetFramework()->GetService(1))->GenerateMipLevels(&set, 0, 1);
    set.pixelKind = kind;
    if (rc < 0) return rc;
    // Success from the service is not enough: the writers index the levels up to this count.
    if (image.levelCount < params->levelCount) return QL_ERR_NOT_SUPPORTED;
  }
  // Pack and the compression calls read the pixels as four bytes in B, G, R, A order.
  if (params->pixelKind != QL_PIXELS_BGRA32) return QL_ERR_NOT_SUPPORTED;
  switch (texType) {
    case kDdsDirectColor: return WriteDirectColor(fileName, params, texType, pf, out);
    case kDdsDxt: return WriteDxt(fileName, params, texType, pf, out);
    default: return WriteAtiTc(fileName, params, texType, pf, out);
  }
}

// Fills the 124 bytes that follow the magic. Encode must have settled levelCount before this, and
// level 0 must exist.
int ModuleDDS::MakeHeader(uint8_t* header, const QlEncodeParams* params, int texType, int pf) {
  std::memset(header, 0, 124);
  const QlImage& image = params->imageSet.images[0];
  const uint32_t w = image.levels[0].width, h = image.levels[0].height, levels = params->levelCount;
  // 0x8 declares the field at offset 16 to be the bytes of one row, 0x80000 the bytes of the whole
  // top level. 0x20000 announces the level count at offset 24.
  uint32_t flags = 0x1007 | (texType == kDdsDirectColor ? 0x8 : 0x80000);
  if (levels > 1) flags |= 0x20000;
  Put32(header + 0, 124);
  Put32(header + 4, flags);
  Put32(header + 8, h);
  Put32(header + 12, w);
  if (texType == kDdsDirectColor) {
    // Rows are not padded: a width of 3 in RGB565 gives 3 * 16 / 8 = 6.
    Put32(header + 16, w * BitsOf(pf) / 8);
  } else if (texType != kDdsDxt) {
    const bool transparent = pf == kPfAuto && texType == kDdsAtiTc && AlphaOf(GetFramework(), params) != 0;
    ati::Texture t{ati::kTextureRecordSize, w, h, 0, TargetFormat(texType, pf, transparent), 0, nullptr};
    // WriteAtiTc sizes its first level from the same format and sides, so this field equals the
    // length of that level's data.
    Put32(header + 16, ati::CalculateBufferSize(&t));
  }
  // A single level is stored as 0, which ReadHeader and WriteDxt both count as 1.
  Put32(header + 24, levels > 1 ? levels : 0);
  Put32(header + 72, 32);
  const char* fourCC = nullptr;
  if (texType == kDdsDirectColor) {
    const DirectLayout l = LayoutOf(pf);
    Put32(header + 76, l.flags);
    Put32(header + 84, BitsOf(pf));
    Put32(header + 88, l.r);
    Put32(header + 92, l.g);
    Put32(header + 96, l.b);
    Put32(header + 100, l.a);
  } else {
    Put32(header + 76, 0x4);
    if (texType == kDdsDxt) {
      // DXT1A shares the code of DXT1; the format has no code of its own for 1-bit alpha.
      fourCC = pf == kPfDxt3 ? "DXT3" : pf == kPfDxt5 ? "DXT5" : "DXT1";
    } else if (texType == kDdsEtc) {
      fourCC = "ETC ";
    } else {
      // The same test as for the size field above, so that the code and the size describe one
      // format.
      const bool transparent = pf == kPfAuto && AlphaOf(GetFramework(), params) != 0;
      const int target = TargetFormat(texType, pf, transparent);
      fourCC = target == ati::kAtcRgbaExplicit ? "ATCA" : target == ati::kAtcRgbaInterpolated ? "ATCI" : "ATC ";
    }
    // Copies the four letters without the terminator, to the offset where ReadHeader reads fourCC.
    std::memcpy(header + 80, fourCC, 4);
  }
  // 0x1000 marks a texture; with more than one level the mip-map and complex bits are added.
  Put32(header + 104, levels > 1 ? 0x401008 : 0x1000);
  return QL_OK;
}

// The file is closed first and removed only if that worked. An earlier error takes precedence over
// one from closing; if closing alone fails, its code is returned and the file stays.
int ModuleDDS::CloseFile(QlFile* file, const char* fileName, int rc) {
  const int closed = file->Close();
  // A failure after some bytes went out leaves no partial file behind.
  if (rc != QL_OK && closed == QL_OK) file->RemoveFile(fileName);
  return rc != QL_OK ? rc : closed;
}

// An error passes straight through with no result made, so each writer can end with this call
// whatever happened before.
int ModuleDDS::Finish(const char* fileName, int rc, QlEncodeResult** out) {
  Quillet* q = GetFramework();
  if (rc != QL_OK) return rc;
  QlEncodeResult* result = q->AllocEncodeResult();
  if (!result) return QL_ERR_OUT_OF_MEMORY;
  char name[260];
  auto* file = static_cast<QlFile*>(q->GetService(0));
  const int length = file->GetFileName(fileName, name, sizeof name);
  // The extra byte holds the terminator, which the copy below takes along.
  result->outputName = static_cast<char*>(q->Alloc(static_cast<size_t>(length) + 1));
  if (!result->outputName) {
    // The result is not yet in the caller's hands, so it has to be given back here.
    q->FreeEncodeResult(result);
    return QL_ERR_OUT_OF_MEMORY;
  }
  std::memcpy(result->outputName, name, static_cast<size_t>(length) + 1);
  result->fileCount = 1;
  *out = result;
  return QL_OK;
}

int ModuleDDS::WriteDirectColor(const char* fileName, QlEncodeParams* params, int texType, int pf,
                                QlEncodeResult** out) {
  Quillet* q = GetFramework();
  const QlImage& image = params->imageSet.images[0];
  const uint32_t bits = BitsOf(pf);
  // Each level's share is rounded up to 4 bytes, but the pixels are packed without gaps, so the
  // slack gathers at the end of the file. In RGB565, levels of 3 x 3 and 1 x 1 reserve 20 + 4
  // bytes and use 18 + 2, and the second starts at 18, where DecodeLevels expects it.
  size_t size = kDdsFileHeaderSize;
  for (uint32_t i = 0; i < params->levelCount; ++i)
    size += (size_t{image.levels[i].width} * image.levels[i].height * bits / 8 + 3) & ~size_t{3};
  auto* buffer = static_cast<uint8_t*>(q->Alloc(size));
  if (!buffer) return QL_ERR_OUT_OF_MEMORY;
  // Gives the unused bytes at the end a fixed value of 0.
  std::memset(buffer, 0, size);
  std::memcpy(buffer, "DDS ", 4);
  MakeHeader(buffer + 4, params, texType, pf);
  uint8_t* at = buffer + kDdsFileHeaderSize;
  for (uint32_t i = 0; i < params->levelCount; ++i) {
    const size_t count = size_t{image.levels[i].width} * image.levels[i].height;
    Pack(pf, static_cast<const uint8_t*>(image.levels[i].pixels), at, count);
    at += count * bits / 8;
  }
  auto* file = static_cast<QlFile*>(q->GetService(0));
  int rc = file->Open(fileName, 2);
  if (rc == QL_OK) {
    // The result of Write goes through CloseFile, so a failed write also removes the file. When
    // Open fails there is nothing to close.
    rc = CloseFile(file, fileName, file->Write(buffer, size));
  }
  // Reached whether the file was written or not, and before Finish allocates the result.
  q->Free(buffer);
  return Finish(fileName, rc, out);
}

int ModuleDDS::WriteDxt(const char* fileName, QlEncodeParams* params, int texType, int pf, QlEncodeResult** out) {
  Quillet* q = GetFramework();
  const QlImage& image = params->imageSet.images[0];
  uint8_t header[124];
  // This header is not written to the file. It is built for its level count; the bytes of the file
  // come from nvdds::Compress through WriteToFile.
  MakeHeader(header, params, texType, pf);
  nvdds::CompressOptions options = nvdds::DefaultOptions();
  // Anything other than the three named formats falls to plain DXT1.
  options.format = pf == kPfDxt1a ? nvdds::kDxt1a : pf == kPfDxt3 ? nvdds::kDxt3 : pf == kPfDxt5 ? nvdds::kDxt5
                                                                                                 : nvdds::kDxt1;
  const uint32_t levels = Le32(header + 24) ? Le32(header + 24) : 1;
  const uint32_t w = image.levels[0].width, h = image.levels[0].height;
  auto* file = static_cast<QlFile*>(q->GetService(0));
  int rc = file->Open(fileName, 2);
  if (rc != QL_OK) return rc;
  WriteTarget target{file};
  if (levels == 1) {
    options.mipMode = nvdds::kNoMipMaps;
    rc = nvdds::Compress(static_cast<const uint8_t*>(image.levels[0].pixels), w, h, w * 4, 1, options, WriteToFile,
                         &target);
  } else {
    // The levels side by side, each from row 0 at the column after the ones before it.
    const size_t pitch = size_t{w} * 2 * 4;
    auto* buffer = static_cast<uint8_t*>(q->Alloc(pitch * h));
    if (!buffer) {
      // Sets the code instead of returning, because the file is open by now and must still go
      // through CloseFile.
      rc = QL_ERR_OUT_OF_MEMORY;
    } else {
      std::memset(buffer, 0, pitch * h);
      size_t column = 0;
      for (uint32_t i = 0; i < levels; ++i) {
        const QlLevel& level = image.levels[i];
        for (uint32_t y = 0; y < level.height; ++y)
          std::memcpy(buffer + y * pitch + column * 4,
                      static_cast<const uint8_t*>(level.pixels) + size_t{y} * level.width * 4, size_t{level.width} * 4);
        column += level.width;
      }
      options.mipMode = nvdds::kGenerateMipMaps;
      options.mipCount = levels;
      rc = nvdds::Compress(buffer, w, h, static_cast<uint32_t>(pitch), 1, options, WriteToFile, &target);
      q->Free(buffer);
    }
  }
  // Translates two of the library's codes into the module's own; other values pass unchanged.
  if (rc == -2) rc = QL_ERR_OUT_OF_MEMORY;
  else if (rc == -1) rc = QL_ERR_NOT_SUPPORTED;
  // CloseFile is evaluated as an argument, so the file is closed, or removed after an error,
  // before Finish makes the result.
  return Finish(fileName, CloseFile(file, fileName, rc), out);
}

int ModuleDDS::WriteAtiTc(const char* fileName, QlEncodeParams* params, int texType, int pf,
                          QlEncodeResult** out) {
  Quillet* q = GetFramework();
  const QlImage& image = params->imageSet.images[0];
  auto* block = static_cast<uint8_t*>(q->Alloc(kDdsFileHeaderSize));
  if (!block) return QL_ERR_OUT_OF_MEMORY;
  std::memcpy(block, "DDS ", 4);
  MakeHeader(block + 4, params, texType, pf);
  // Must repeat the transparency test of MakeHeader, so that the blocks are in the format the
  // header names.
  const int target = TargetFormat(texType, pf, pf == kPfAuto && AlphaOf(q, params) != 0);
  auto* file = static_cast<QlFile*>(q->GetService(0));
  int rc = file->Open(fileName, 2);
  if (rc != QL_OK) {
    q->Free(block);
    return rc;
  }
  // If the header cannot be written, the loop condition skips all levels and the code goes on to
  // CloseFile.
  rc = file->Write(block, kDdsFileHeaderSize);
  q->Free(block);
  uint32_t w = image.levels[0].width, h = image.levels[0].height;
  for (uint32_t i = 0; i < params->levelCount && rc == QL_OK; ++i, w = Half(w), h = Half(h)) {
    ati::Texture src{ati::kTextureRecordSize, w, h, 0, ati::kArgb8888, 0,
                     static_cast<uint8_t*>(image.levels[i].pixels)};
    // The library computes the size from the other fields of the record, so it can be filled in
    // only after they are set. The same holds for dst.
    src.dataSize = ati::CalculateBufferSize(&src);
    ati::Texture dst{ati::kTextureRecordSize, w, h, 0, target, 0, nullptr};
    dst.dataSize = ati::CalculateBufferSize(&dst);
    dst.data = static_cast<uint8_t*>(q->Alloc(dst.dataSize));
    if (!dst.data) {
      rc = QL_ERR_OUT_OF_MEMORY;
      // Leaves only the loop; the file is still closed and removed below.
      break;
    }
    ati::CompressOptions options{};
    options.size = ati::kOptionsRecordSize;
    // Either failure is kept in rc, so the level's buffer is freed first and the loop then ends by
    // its condition.
    if (ati::ConvertTexture(&src, &dst, &options, nullptr, 0, 0) != 0) rc = QL_ERR_GENERIC;
    else rc = file->Write(dst.data, dst.dataSize);
    q->Free(dst.data);
  }
  return Finish(fileName, CloseFile(file, fileName, rc), out);
}

}  // namespace quillet
