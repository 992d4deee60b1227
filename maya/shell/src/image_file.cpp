// The image file reader over the host's image library.
#include <mdt.h>
#include <mth_image_file.h>

#include <cstring>
#include <new>
#include <string>

namespace {

// Controls of the image library set on every image opened.
constexpr int kControlA = 0x40000;
constexpr int kControl16Bit = 0x100000;
constexpr int kControlB = 0x200000;
// Type bits of the colour and alpha channels, and of a depth channel.
constexpr int kTypeColour = 0x01 | 0x10;
constexpr int kTypeDepth = 0x04;

constexpr size_t kMaxPath = 1023;

// Tries name under each folder of the '|'-separated search path, in order, skipping empty parts;
// the caller owns the first image that opens. With "a|b", the last part sets start to 4, past the
// size of 3, which ends the loop.
ILimage* OpenInFolders(const char* name) {
  const char* search = DtExtGetTextureSearchPath();
  if (!search || !*search) return nullptr;
  std::string folders = search;
  size_t start = 0;
  while (start <= folders.size()) {
    size_t end = folders.find('|', start);
    if (end == std::string::npos) end = folders.size();
    if (end > start) {
      std::string path = folders.substr(start, end - start) + "/" + name;
      if (path.size() <= kMaxPath)
        if (ILimage* image = ILopen(path.c_str(), "rb")) return image;
    }
    start = end + 1;
  }
  return nullptr;
}

template <class T>
std::unique_ptr<T[]> Allocate(size_t count) {
  // The elements are left unset until ILload fills them, and a failed allocation gives null
  // instead of throwing.
  return std::unique_ptr<T[]>(new (std::nothrow) T[count]);
}

}  // namespace

MthImageFile::~MthImageFile() { Close(); }

MStatus MthImageFile::Open(const MString& fileName) {
  // An image still open is closed first, so its handle is not lost when image_ is overwritten.
  Close();
  image_ = ILopen(fileName.asChar(), "rb");
  if (!image_) image_ = OpenInFolders(fileName.asChar());
  if (!image_) return MStatus::kFailure;
  ILctrl(image_, kControlA, 0);
  ILctrl(image_, kControl16Bit, ILgetbpp(image_) == 2 ? 1 : 0);
  ILctrl(image_, kControlB, 0);
  return MStatus::kSuccess;
}

MStatus MthImageFile::GetSize(unsigned& width, unsigned& height) const {
  int w = 0, h = 0;
  if (!image_ || ILgetsize(image_, &w, &h) != 0 || w < 0 || h < 0) return MStatus::kFailure;
  width = static_cast<unsigned>(w);
  height = static_cast<unsigned>(h);
  return MStatus::kSuccess;
}

unsigned MthImageFile::GetBytesPerChannel() const { return image_ ? static_cast<unsigned>(ILgetbpp(image_)) : 0; }

MStatus MthImageFile::Load() {
  // Buffers left from an earlier Load, even a failed one, refuse another until they are released.
  if (!image_ || colour_ || depth_) return MStatus::kFailure;
  int w = 0, h = 0;
  if (ILgetsize(image_, &w, &h) != 0 || w < 0 || h < 0) return MStatus::kFailure;
  size_t bytesPerChannel = static_cast<size_t>(ILgetbpp(image_));
  int type = ILgettype(image_);
  // Sizes come from the file's header: a product that overflows, or a
  // buffer that cannot be had, fails the load instead of a short buffer.
  size_t pixels = 0;
  if (__builtin_mul_overflow(static_cast<size_t>(w), static_cast<size_t>(h), &pixels)) return MStatus::kFailure;
  if (type & kTypeColour) {
    size_t bytes = 0;
    // Four channels whatever the colour type bits say: 640 by 480 at 2 bytes per channel takes
    // 2457600 bytes.
    if (__builtin_mul_overflow(pixels, 4 * bytesPerChannel, &bytes)) return MStatus::kFailure;
    colour_ = Allocate<unsigned char>(bytes);
    if (!colour_) return MStatus::kFailure;
  }
  if (type & kTypeDepth) {
    size_t bytes = 0;
    // The byte count must also fit 32 bits: 32768 by 32768 pixels need 4294967296 bytes, one over
    // the limit, and fail.
    if (__builtin_mul_overflow(pixels, sizeof(uint32_t), &bytes) || bytes > UINT32_MAX) return MStatus::kFailure;
    depth_ = Allocate<uint32_t>(pixels);
    if (!depth_) return MStatus::kFailure;
  }
  // A channel the type lacks has no buffer, so ILload gets null for it.
  return ILload(image_, colour_.get(), depth_.get()) == 0 ? MStatus::kSuccess : MStatus::kFailure;
}

MString MthImageFile::GetErrorText() { return MString(FLstrerror(FLerror())); }

MStatus MthImageFile::Close() {
  if (!image_) return MStatus::kFailure;
  int result = ILclose(image_);
  // Cleared before the result is tested, so the destructor does not close the handle a second time
  // after a failure. The buffers are then kept; Release() drops them regardless.
  image_ = nullptr;
  if (result != 0) return MStatus::kFailure;
  colour_.reset();
  depth_.reset();
  return MStatus::kSuccess;
}
