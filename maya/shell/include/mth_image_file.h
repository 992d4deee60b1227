// A small reader of image files through the host's image library: open by
// name (then through the texture search folders), size and channel depth,
// pixels in buffers the reader owns, and the library's last error text.
#pragma once

#include <maya/image.h>
#include <maya/values.h>

#include <cstdint>
#include <memory>

class MthImageFile {
 public:
  MthImageFile() = default;
  ~MthImageFile();
  MthImageFile(const MthImageFile&) = delete;
  MthImageFile& operator=(const MthImageFile&) = delete;

  // Closes what is open, then opens the file, or the first folder of the
  // search path ("|"-separated) that holds it.
  MStatus Open(const MString& fileName);
  MStatus GetSize(unsigned& width, unsigned& height) const;
  // 1 for 8-bit channels, 2 for 16-bit ones.
  unsigned GetBytesPerChannel() const;
  // Reads the pixels once: fails when nothing is open or they are loaded
  // already, and when the image's buffers cannot be had.
  MStatus Load();
  // Four channels a pixel of GetBytesPerChannel bytes each; null before Load.
  unsigned char* GetColourPixels() const { return colour_.get(); }
  static MString GetErrorText();
  // Keeps the buffers when the library fails to close the image.
  MStatus Close();
  // Closes the image and frees both buffers; what the library answers to the
  // close is not asked.
  void Release();

 private:
  ILimage* image_ = nullptr;
  std::unique_ptr<unsigned char[]> colour_;
  std::unique_ptr<uint32_t[]> depth_;
};
