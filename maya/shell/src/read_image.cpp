// Reading a baked image, with an optional second image whose colour
// becomes the alpha, into 8-bit RGBA pixels.
#include "layer.h"

#include <mth_image_file.h>

#include <cstdio>

namespace {

// Sizes of an opened image that fit the caller's int outputs and whose
// pixels can be counted.
bool SizeOf(const MthImageFile& image, unsigned* width, unsigned* height, size_t* pixels) {
  if (!image.GetSize(*width, *height) || *width > INT32_MAX || *height > INT32_MAX) return false;
  return !__builtin_mul_overflow(static_cast<size_t>(*width), static_cast<size_t>(*height), pixels);
}

// Byte k of pixel i: the first byte of the channel, also for 16-bit ones.
inline unsigned char Channel(const unsigned char* pixels, size_t i, int k, unsigned bytesPerChannel) {
  return pixels[(i * 4 + k) * bytesPerChannel];
}

}  // namespace

std::vector<unsigned char> MtReadImage(const char* fileName, const char* transparencyFile, int useTransparency,
                                       int* width, int* height, int* components) {
  std::vector<unsigned char> out;
  MthImageFile image;
  if (!image.Open(fileName ? fileName : "")) {
    std::fprintf(stderr, "Error reading file %s %s\n", fileName ? fileName : "", MthImageFile::GetErrorText().asChar());
    return out;
  }
  unsigned w = 0, h = 0;
  size_t pixels = 0;
  if (!SizeOf(image, &w, &h, &pixels)) return out;
  unsigned bytes = image.GetBytesPerChannel();
  if ((bytes != 1 && bytes != 2) || !image.Load() || !image.GetColourPixels()) return out;
  const unsigned char* source = image.GetColourPixels();
  out.resize(pixels * 4);
  for (size_t i = 0; i < pixels; ++i)
    for (int k = 0; k < 4; ++k) out[i * 4 + k] = Channel(source, i, k, bytes);
  image.Close();
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  *components = 4;
  if (!useTransparency) return out;

  MthImageFile alpha;
  if (!alpha.Open(transparencyFile ? transparencyFile : "")) {
    std::fprintf(stderr, "Error reading transparency file %s %s\n", transparencyFile ? transparencyFile : "",
                 MthImageFile::GetErrorText().asChar());
    return out;
  }
  unsigned aw = 0, ah = 0;
  size_t alphaPixels = 0;
  if (!SizeOf(alpha, &aw, &ah, &alphaPixels)) return out;
  // Both are baked at one size; another size would be read out of bounds.
  if (aw != w || ah != h) {
    std::fprintf(stderr, "Transparency file %s is %ux%u, not %ux%u as %s: not used\n",
                 transparencyFile ? transparencyFile : "", aw, ah, w, h, fileName ? fileName : "");
    return out;
  }
  unsigned alphaBytes = alpha.GetBytesPerChannel();
  if ((alphaBytes != 1 && alphaBytes != 2) || !alpha.Load() || !alpha.GetColourPixels()) return out;
  const unsigned char* a = alpha.GetColourPixels();
  for (size_t i = 0; i < pixels; ++i) {
    double mean = (Channel(a, i, 0, alphaBytes) + Channel(a, i, 1, alphaBytes) + Channel(a, i, 2, alphaBytes)) / 3.0;
    out[i * 4 + 3] = static_cast<unsigned char>(255.0 - mean);
  }
  return out;
}
