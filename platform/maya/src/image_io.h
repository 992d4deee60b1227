// Whole-image reading and writing under the image library and the MEL
// commands that make images.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kxmaya::detail {

struct Node;

struct Image {
  int width = 0, height = 0;
  int bytesPerChannel = 1;  // 1 or 2
  bool alpha = false;
  // Four channels a pixel, rows top first; 16-bit channels high byte first.
  std::vector<uint8_t> pixels;
};

// Refuses sizes whose pixels do not fit the host's limit; the error code
// is one of FLerror's.
bool ReadImageHeader(const std::string& path, Image* image, int* error);
bool ReadImage(const std::string& path, Image* image, int* error);
// 8-bit RGBA; TIFF for a name ending in ".tif" or ".tiff", else PNG.
// A file texture's "outSize" from its image, when it has none yet and the
// image reads.
void FillOutSize(Node& file);
bool WriteImage(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, int* error);
// Keeps the last value each image-library control was given (LastImageControl).
void NoteImageControl(int control, int value);

}  // namespace kxmaya::detail
