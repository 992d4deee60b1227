// The framework's pixel service: alpha analysis, palette building, pixel
// layout conversion, scaling and mip levels.
#pragma once

#include <quillet.h>

// Carries out pixel work for the framework on buffers the caller supplies, taking its own memory
// from framework_. Most methods keep nothing between calls. Palette building does: it runs from
// BeginPalette through IndexColours to GetPalette, so one object can build one palette at a time.
class QlServiceImpl final : public QlService {
 public:
  explicit QlServiceImpl(Quillet* framework) : framework_(framework) {}
  ~QlServiceImpl();

  int AnalyzeAlpha(const QlImageSet* set, uint32_t flags, int* out) override;
  int BeginPalette(uint32_t capacity) override;
  int IndexColours(uint8_t* indices, const uint32_t* colours, uint32_t width, uint32_t height) override;
  int GetPalette(uint32_t* colours) override;
  int ExpandIndices(uint32_t* out, const uint32_t* palette, const uint8_t* indices, uint32_t width,
                    uint32_t height) override;
  int ConvertPixels(void* dst, const void* src, uint32_t width, uint32_t height, int dstCode,
                    int srcCode) override;
  int Resize(void* dst, uint32_t dstWidth, uint32_t dstHeight, const void* src, uint32_t srcWidth,
             uint32_t srcHeight, uint32_t pixelKind, uint32_t filter) override;
  int GenerateMipLevels(QlImageSet* set, uint32_t imageIndex, uint32_t filter) override;

 private:
  // left and right are positions in pool_, not pointers.
  struct PaletteEntry {
    uint32_t colour;
    int32_t left, right;  // binary search tree over the colour values; -1 none
  };
  void EndPalette();

  Quillet* framework_;
  PaletteEntry* pool_ = nullptr;
  // Counts the entries in use and is also the index the next new colour receives.
  uint32_t next_ = 0;
  uint32_t capacity_ = 0;
};
