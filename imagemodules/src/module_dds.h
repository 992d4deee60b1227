// The DDS module: its format table, header reading, decoding and the three
// writers of its encoder. The only linked module that decodes and encodes.
#pragma once

#include "module_common.h"

namespace quillet {

// Second interface of the DDS module: two words a caller may hand it.
class IQlArgumentsParser {
 public:
  virtual int SetArguments(uint32_t word1, uint32_t word2) = 0;

 protected:
  ~IQlArgumentsParser() = default;
};

// What the module uses of a DDS file's 128 bytes ("DDS " and the header).
struct DdsHeader {
  uint8_t raw[124];
  uint32_t height, width, mipMapCount;
  uint32_t pixelFlags, fourCC, rgbBitCount;
  uint32_t rMask, gMask, bMask, aMask;
  uint32_t caps2;
  uint32_t levelCount;  // mip-map count, 0 counted as 1
};

// Positions in the module's tables.
enum DdsTexType : int { kDdsDirectColor = 0, kDdsDxt = 1, kDdsEtc = 2, kDdsAtiTc = 3, kDdsTexTypeCount = 4 };
enum DdsPixelFormat : int {
  kPfAuto = 0, kPfArgb8888, kPfXrgb8888, kPfAbgr2101010, kPfRgb888, kPfArgb1555, kPfXrgb1555, kPfArgb4444,
  kPfXrgb4444, kPfRgb565, kPfAl88, kPfA8, kPfL8, kPfDxt1, kPfDxt1a, kPfDxt3, kPfDxt5, kPfBgra8888, kPfBgrx8888,
  kPfArgb8888Exp, kPfArgb8888Int,
};

constexpr uint32_t kDdsFileHeaderSize = 128;

constexpr uint32_t DdsFourCC(const char (&t)[5]) {
  return uint32_t(uint8_t(t[0])) | uint32_t(uint8_t(t[1])) << 8 | uint32_t(uint8_t(t[2])) << 16 |
         uint32_t(uint8_t(t[3])) << 24;
}

const QlFormatTable& DdsFormatTable();

class ModuleDDS final : public DecoderModule, public IQlArgumentsParser {
 public:
  using DecoderModule::DecoderModule;

  int GetCapability() override { return 3; }
  bool AcceptsData(const void* data, size_t size, uint32_t ops) override;
  const QlFormatTable* GetFormatTable() override { return &DdsFormatTable(); }
  int ReadInfo(const void* data, size_t size, QlDecodeResult** out) override;
  int Decode(const void* data, size_t size, const void* data2, size_t size2, const QlDecodeOptions* options,
             QlDecodeResult** out) override;
  int EncodeMemory(QlEncodeParams*, void*) override { return QL_ERR_NOT_IMPLEMENTED; }
  int EncodeFile(const char* fileName, QlEncodeParams* params, QlEncodeResult** out) override {
    return Encode(fileName, params, out);
  }
  int SetArguments(uint32_t word1, uint32_t word2) override {
    arguments_[0] = word1;
    arguments_[1] = word2;
    return 0;
  }

  // 0 for data that begins with "DDS " and whose header holds up, else -10000.
  int ReadHeader(DdsHeader* header, const uint8_t* data, size_t size);
  static int Describe(const DdsHeader& header, QlDecodeResult* result);

  int Encode(const char* fileName, QlEncodeParams* params, QlEncodeResult** out);
  int ChooseFormat(QlEncodeParams* params, int* texType, int* pixelFormat);
  int MakeHeader(uint8_t* header, const QlEncodeParams* params, int texType, int pixelFormat);
  int WriteDirectColor(const char* fileName, QlEncodeParams* params, int texType, int pixelFormat,
                       QlEncodeResult** out);
  int WriteDxt(const char* fileName, QlEncodeParams* params, int texType, int pixelFormat, QlEncodeResult** out);
  int WriteAtiTc(const char* fileName, QlEncodeParams* params, int texType, int pixelFormat,
                 QlEncodeResult** out);

 private:
  int DecodeLevels(const DdsHeader& h, const uint8_t* data, size_t size, QlImage& image);
  int DecodeDxt(const DdsHeader& h, const uint8_t* data, size_t size, QlImage& image);
  int DecodeAtiTc(const DdsHeader& h, const uint8_t* data, size_t size, QlImage& image);
  // Closes the written file; after an error the file is removed.
  int CloseFile(QlFile* file, const char* fileName, int rc);
  // The encode result of a written file, or the error with no result.
  int Finish(const char* fileName, int rc, QlEncodeResult** out);

  uint32_t arguments_[2] = {};
};

}  // namespace quillet
