// Operations on image files and data: information, opening, decoding,
// encoding, conversion, encode defaults and format lookup by name.
#include <cstdlib>
#include <string>

#include <platform/path.h>

#include "file_service.h"
#include "quillet_impl.h"

namespace {

// Shift_JIS texts of the second-file path.
constexpr char kSecondFileNamed[] =
    "\x91\xE6" "2\x83t\x83@\x83" "C\x83\x8B %s\x82\xAA\x83\x82\x83W\x83\x85\x81[\x83\x8B\x82\xA9\x82\xE7\x8Ew\x92\xE8"
    "\x82\xB3\x82\xEA\x82\xDC\x82\xB5\x82\xBD\x81" "B";
constexpr char kSecondFileUnreadable[] =
    "\x91\xE6" "2\x83t\x83@\x83" "C\x83\x8B %s\x82\xAA\x8AJ\x82\xAF\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD"
    "\x81" "B";
constexpr char kSecondFileNoMemory[] =
    "\x91\xE6" "2\x83t\x83@\x83" "C\x83\x8B\x97p\x83\x81\x83\x82\x83\x8A\x82\xAA\x8Am\x95\xDB\x82\xC5\x82\xAB\x82\xDC"
    "\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD\x81" "B";

constexpr size_t kProbeSize = 256;

}  // namespace

int QuilletImpl::ReadWhole(const char* path, uint8_t** buffer, size_t* size) {
  *buffer = nullptr;
  *size = 0;
  int64_t fileSize = 0;
  int rc = fileService_->GetFileSize(path, &fileSize);
  if (rc != QL_OK) return rc;
  auto* data = static_cast<uint8_t*>(Alloc(static_cast<size_t>(fileSize)));
  if (!data) return QL_ERR_OUT_OF_MEMORY;
  rc = fileService_->ReadFile(path, data, static_cast<size_t>(fileSize));
  if (rc != QL_OK) {
    Free(data);
    return rc;
  }
  *buffer = data;
  *size = static_cast<size_t>(fileSize);
  return QL_OK;
}

int QuilletImpl::ReadImageInfo(const void* data, size_t size, QlDecodeResult** out) {
  if (out) *out = nullptr;
  if (!data || !out) return QL_ERR_DECODER_NOT_FOUND;
  QlImageModule* module = FindModuleByData(data, size < kProbeSize ? size : kProbeSize, QL_OP_INFO);
  if (!module) return QL_ERR_DECODER_NOT_FOUND;
  return module->ReadInfo(data, size, out);
}

int QuilletImpl::ReadImageInfoFile(const char* path, QlDecodeResult** out) {
  if (out) *out = nullptr;
  char ext[32];
  if (!path || !out || fileService_->GetExtension(path, ext, sizeof ext) == 0) return QL_ERR_DECODER_NOT_FOUND;
  QlImageModule* module = FindModuleByExtension(ext, QL_OP_DECODE);
  if (auto* byName = dynamic_cast<IQlDecodeByFileName*>(module); byName && byName->IsAvailable())
    return byName->ReadInfoByName(path, out);
  uint8_t* buffer = nullptr;
  size_t size = 0;
  int rc = ReadWhole(path, &buffer, &size);
  if (rc != QL_OK) return rc;
  if (!module) module = FindModuleByData(buffer, size, QL_OP_DECODE);
  rc = module ? module->ReadInfo(buffer, size, out) : QL_ERR_DECODER_NOT_FOUND;
  Free(buffer);
  return rc;
}

namespace {

void Stamp(QlDecodeResult* result, const QlDecodeOptions* options) {
  if (!result) return;
  if (options) {
    result->options = *options;
    result->imageSet.pixelKind = options->pixelKind;
  }
}

}  // namespace

int QuilletImpl::OpenImage(const char* path, const char* secondPath, const QlDecodeOptions* options,
                           QlDecodeResult** out) {
  if (out) *out = nullptr;
  char ext[32];
  if (!path || !out || fileService_->GetExtension(path, ext, sizeof ext) == 0) return QL_ERR_DECODER_NOT_FOUND;
  QlImageModule* module = FindModuleByExtension(ext, QL_OP_DECODE);
  if (auto* byName = dynamic_cast<IQlDecodeByFileName*>(module); byName && byName->IsAvailable()) {
    const int rc = byName->DecodeByName(path, secondPath, options, out);
    if (rc == QL_OK) Stamp(*out, options);
    return rc;
  }
  uint8_t* buffer = nullptr;
  size_t size = 0;
  int rc = ReadWhole(path, &buffer, &size);
  if (rc != QL_OK) return rc;
  if (!module) module = FindModuleByData(buffer, size, QL_OP_DECODE);
  if (!module) {
    Free(buffer);
    return QL_ERR_DECODER_NOT_FOUND;
  }
  char named[260] = {};
  if ((!secondPath || !*secondPath) &&
      module->GetSecondFileName(path, buffer, size, QL_OP_INFO, named, sizeof named) != 0) {
    named[sizeof named - 1] = '\0';
    secondPath = named;
  }
  uint8_t* buffer2 = nullptr;
  size_t size2 = 0;
  if (secondPath && *secondPath) {
    ReportAt(1, kSecondFileNamed, secondPath);
    rc = ReadWhole(secondPath, &buffer2, &size2);
    if (rc == QL_ERR_OUT_OF_MEMORY) {
      ReportAt(3, "%s", kSecondFileNoMemory);
    } else if (rc != QL_OK) {
      ReportAt(3, kSecondFileUnreadable, secondPath);
    }
    if (rc != QL_OK) {
      Free(buffer);
      return rc;
    }
  }
  rc = module->Decode(buffer, size, buffer2, size2, options, out);
  if (rc == QL_OK) {
    Stamp(*out, options);
  } else if (*out) {
    FreeDecodeResult(*out);
    *out = nullptr;
  }
  Free(buffer2);
  Free(buffer);
  return rc;
}

int QuilletImpl::DecodeImage(const void* data, size_t size, const void* data2, size_t size2,
                             const QlDecodeOptions* options, QlDecodeResult** out) {
  if (out) *out = nullptr;
  if (!data || !out) return QL_ERR_DECODER_NOT_FOUND;
  QlImageModule* module = FindModuleByData(data, size, QL_OP_DECODE);
  if (!module) return QL_ERR_DECODER_NOT_FOUND;
  const int rc = module->Decode(data, size, data2, size2, options, out);
  if (rc == QL_OK) {
    Stamp(*out, options);
  } else if (*out) {
    FreeDecodeResult(*out);
    *out = nullptr;
  }
  return rc;
}

int QuilletImpl::EncodeFile(QlImageModule* encoder, const char* path, QlEncodeParams* params,
                            QlEncodeResult** out) {
  if (out) *out = nullptr;
  if (!path || !params) return QL_ERR_ENCODER_NOT_FOUND;
  if (!encoder) {
    char ext[32] = {};
    if (params->formatExtension[0]) {
      quillet::CopyText(ext, sizeof ext, params->formatExtension,
                        strnlen(params->formatExtension, sizeof params->formatExtension));
    } else {
      fileService_->GetExtension(path, ext, sizeof ext);
    }
    if (ext[0]) encoder = FindModuleByExtension(ext, QL_OP_ENCODE);
    if (!encoder) return QL_ERR_ENCODER_NOT_FOUND;
  }
  if (fileService_->EnterDirectory(path, 0) != QL_OK) return QL_ERR_FILE_GENERIC;
  // The encoder gets the whole path: the current directory is never changed.
  const std::string native = kxplat::ToNativePath(path);
  const int rc = encoder->EncodeFile(native.c_str(), params, out);
  fileService_->LeaveDirectory();
  return rc;
}

int QuilletImpl::EncodeMemory(QlImageModule* encoder, QlEncodeParams* params, void* out) {
  if (!encoder) encoder = FindModuleByData(params, 0, QL_OP_ENCODE);
  if (!encoder) return QL_ERR_ENCODER_NOT_FOUND;
  return encoder->EncodeMemory(params, out);
}

int QuilletImpl::ChooseEncodeDefaults(QlImageModule* encoder, const QlImageSet* set, int32_t* texType,
                                      int32_t* pixelFormat, int32_t* levelCount) {
  if (!encoder || !set || !set->images || set->imageCount == 0) return QL_ERR_NOT_SUPPORTED;
  const QlImage& image = set->images[0];
  const uint64_t model = image.kind & 15;
  if (model != 1 && model != 2) return QL_ERR_NOT_SUPPORTED;
  const QlFormatTable* table = encoder->GetFormatTable();
  uint32_t chosen = 0;
  for (uint32_t i = 0; i < table->texTypeCount; ++i) {
    if ((table->texTypes[i].kind & 15) == model) {
      chosen = i;
      break;
    }
  }
  *texType = static_cast<int32_t>(chosen);
  *pixelFormat = 0;
  if (chosen < table->texTypeCount) {
    const QlTexType& tex = table->texTypes[chosen];
    auto formatAt = [&](uint32_t pos) -> const QlPixelFormat* {
      const uint8_t index = tex.formats[pos];
      return index < table->pixelFormatCount ? &table->pixelFormats[index] : nullptr;
    };
    int32_t position = -1;
    for (uint32_t pos = 0; pos < tex.formatCount && position < 0; ++pos)
      if (const QlPixelFormat* f = formatAt(pos); f && f->channelBits == image.channelBits)
        position = static_cast<int32_t>(pos);
    const uint64_t alpha = (image.channelBits >> 24) & 0xFF;
    for (uint32_t pos = 0; pos < tex.formatCount && position < 0; ++pos)
      if (const QlPixelFormat* f = formatAt(pos); f && ((f->channelBits >> 24) & 0xFF) > alpha)
        position = static_cast<int32_t>(pos);
    *pixelFormat = position < 0 ? 0 : position;
  }
  *levelCount = image.levelCount;
  return QL_OK;
}

int QuilletImpl::ConvertFile(const char* source, const char* /*reserved*/, const char* destination,
                             const QlConvertOverrides* overrides, QlConvertResult** out) {
  if (out) *out = nullptr;
  QlDecodeResult* info = nullptr;
  QlDecodeResult* decoded = nullptr;
  QlEncodeResult* encoded = nullptr;
  uint8_t* buffer = nullptr;
  size_t size = 0;
  int rc = QL_OK;
  char ext[32];
  do {
    if (!source || fileService_->GetExtension(source, ext, sizeof ext) == 0) {
      rc = QL_ERR_DECODER_NOT_FOUND;
      break;
    }
    if ((rc = ReadWhole(source, &buffer, &size)) != QL_OK) break;
    if ((rc = ReadImageInfo(buffer, size, &info)) != QL_OK) break;
    // Palette images are expanded too: no encoder takes indices.
    const QlDecodeOptions options{QL_PIXELS_BGRA32, 1, 1};
    if ((rc = DecodeImage(buffer, size, nullptr, 0, &options, &decoded)) != QL_OK) break;
    int32_t texType = QL_DEFAULT, pixelFormat = QL_DEFAULT, levelCount = QL_DEFAULT;
    QlImageModule* encoder = nullptr;
    if (destination && fileService_->GetExtension(destination, ext, sizeof ext) != 0)
      encoder = FindModuleByExtension(ext, QL_OP_ENCODE);
    if (!encoder) {
      rc = QL_ERR_ENCODER_NOT_FOUND;
      break;
    }
    ChooseEncodeDefaults(encoder, &decoded->imageSet, &texType, &pixelFormat, &levelCount);
    if (overrides) {
      if (overrides->levelCount != QL_DEFAULT) levelCount = overrides->levelCount;
      if (overrides->texType != QL_DEFAULT) {
        if (overrides->texType != texType) pixelFormat = 0;
        texType = overrides->texType;
      }
      if (overrides->pixelFormat != QL_DEFAULT) pixelFormat = overrides->pixelFormat;
    }
    QlEncodeParams params{};
    params.pixelKind = options.pixelKind;
    params.imageCount = decoded->imageSet.imageCount;
    params.levelCount = static_cast<uint32_t>(levelCount);
    params.texType = texType;
    params.pixelFormat = pixelFormat;
    params.imageSet = decoded->imageSet;
    encoder->PrepareEncode(&params, nullptr);
    rc = EncodeFile(encoder, destination, &params, &encoded);
  } while (false);

  QlConvertResult* result = AllocConvertResult();
  if (result) {
    if (overrides) result->overrides = *overrides;
    if (encoded) {
      result->encode = *encoded;
      encoded->outputName = nullptr;  // now the convert result's
    }
  }
  if (out) {
    *out = result;
  } else {
    FreeConvertResult(result);
  }
  FreeEncodeResult(encoded);
  FreeDecodeResult(decoded);
  FreeDecodeResult(info);
  Free(buffer);
  return rc;
}

int QuilletImpl::FindTexType(QlImageModule* module, const char* name, const QlTexType** out) {
  if (!module || !name) return -1;
  const QlFormatTable* table = module->GetFormatTable();
  for (uint32_t i = 0; i < table->texTypeCount; ++i) {
    if (table->texTypes[i].name && quillet::CompareNoCase(table->texTypes[i].name, name) == 0) {
      if (out) *out = &table->texTypes[i];
      return static_cast<int>(i);
    }
  }
  return -1;
}

int QuilletImpl::FindPixelFormat(QlImageModule* module, const char* name, int texType,
                                 const QlPixelFormat** out) {
  if (!module || !name) return -1;
  const QlFormatTable* table = module->GetFormatTable();
  if (texType < 0 || static_cast<uint32_t>(texType) >= table->texTypeCount) return -1;
  const QlTexType& tex = table->texTypes[texType];
  for (uint32_t pos = 0; pos < tex.formatCount; ++pos) {
    const uint8_t index = tex.formats[pos];
    if (index >= table->pixelFormatCount) continue;
    const QlPixelFormat& f = table->pixelFormats[index];
    if (f.name && quillet::CompareNoCase(f.name, name) == 0) {
      if (out) *out = &f;
      return static_cast<int>(pos);
    }
  }
  return -1;
}
