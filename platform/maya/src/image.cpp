// The host's image library over libpng and libtiff. Sizes are checked
// against the pixels a caller must hold before anything is allocated, and
// every libpng or libtiff failure becomes an error code, never an abort.
#include "image_io.h"

#include <maya/image.h>

#include <platform/read_open.h>

#include <png.h>
#include <tiffio.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

namespace kxmaya::detail {
namespace {

// The largest colour buffer (four channels) an image may ask for.
constexpr uint64_t kMaxPixelBytes = uint64_t{1} << 30;

// Width and height are each held to INT32_MAX because Image stores them as int, and both products
// are overflow-checked before the comparison. With one byte a channel, 16384 by 16384 gives
// exactly 2^30 bytes and is accepted; the same size with two bytes a channel gives 2^31 and is
// refused.
bool SizeFits(uint64_t width, uint64_t height, int bytesPerChannel) {
  if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX) return false;
  uint64_t bytes;
  return !__builtin_mul_overflow(width, height, &bytes) && !__builtin_mul_overflow(bytes, 4u * bytesPerChannel, &bytes) &&
         bytes <= kMaxPixelBytes;
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

enum class Format { kUnknown, kPng, kTiff };

// Picks the decoder from the leading bytes, whatever the file's name says. The head is zeroed and
// n is checked, so a file shorter than a signature falls through to kUnknown.
Format Sniff(std::FILE* f) {
  unsigned char head[8] = {};
  size_t n = std::fread(head, 1, sizeof head, f);
  // Both the test here and libpng start at offset zero: ReadPng never tells libpng that signature
  // bytes were consumed, so without the rewind each PNG would be rejected.
  std::rewind(f);
  if (n == 8 && png_sig_cmp(head, 0, 8) == 0) return Format::kPng;
  // "II" means little-endian and "MM" big-endian; the number 42 follows as two bytes in that
  // order, hence the mirrored tests.
  if (n >= 4 && ((head[0] == 'I' && head[1] == 'I' && head[2] == 42 && head[3] == 0) ||
                 (head[0] == 'M' && head[1] == 'M' && head[2] == 0 && head[3] == 42)))
    return Format::kTiff;
  return Format::kUnknown;
}

// ---- PNG

void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
// Passing a null handler instead would make libpng print its warnings to stderr.
void PngWarning(png_structp, png_const_charp) {}

// Everything a longjmp may leave behind lives here, outside the frame
// that calls setjmp.
struct PngRead {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<png_bytep> rows;
  // Runs on success, early return and error alike. Either pointer may still be null if its
  // creation failed, and rows outlives this call because members are destroyed after the body.
  ~PngRead() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// Fills the header fields first, then the pixels if asked. The caller owns r, so whatever was
// allocated before a longjmp is still released when r goes out of scope. On failure the image may
// be partly filled.
bool ReadPng(std::FILE* f, bool pixels, Image* image, int* error, PngRead* r) {
  r->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  if (!r->png) return *error = FL_ERR_CORRUPT, false;
  r->info = png_create_info_struct(r->png);
  if (!r->info) return *error = FL_ERR_CORRUPT, false;
  // PngError jumps back here with 1 from any libpng call below, so this must be set before the
  // first call that reads the file.
  if (setjmp(png_jmpbuf(r->png))) {
    *error = FL_ERR_CORRUPT;
    return false;
  }
  png_init_io(r->png, f);
  // Lifts libpng's own default limit on width and height, so that a huge image reaches SizeFits
  // and reports FL_ERR_TOO_LARGE and not FL_ERR_CORRUPT.
  png_set_user_limits(r->png, INT32_MAX, INT32_MAX);
  png_read_info(r->png, r->info);
  png_uint_32 width = png_get_image_width(r->png, r->info), height = png_get_image_height(r->png, r->info);
  int depth = png_get_bit_depth(r->png, r->info), type = png_get_color_type(r->png, r->info);
  image->width = static_cast<int>(width);
  image->height = static_cast<int>(height);
  // Depths below 8 count as one byte, since png_set_expand widens them.
  image->bytesPerChannel = depth == 16 ? 2 : 1;
  // A tRNS chunk counts as alpha because png_set_expand turns it into a real alpha channel; adding
  // a filler as well would give one channel too many.
  image->alpha = (type & PNG_COLOR_MASK_ALPHA) || png_get_valid(r->png, r->info, PNG_INFO_tRNS);
  if (!SizeFits(width, height, image->bytesPerChannel)) {
    *error = FL_ERR_TOO_LARGE;
    return false;
  }
  if (!pixels) return true;
  // From here each colour type is brought to four channels: palettes become RGB, low-depth gray
  // becomes 8-bit, grays are tripled, and images without alpha get an opaque one.
  png_set_expand(r->png);
  if (!(type & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(r->png);
  if (!image->alpha) png_set_add_alpha(r->png, 0xffff, PNG_FILLER_AFTER);
  png_set_interlace_handling(r->png);
  // Applies the transforms to the info struct; before this call png_get_rowbytes would still
  // describe the rows as stored in the file.
  png_read_update_info(r->png, r->info);
  size_t rowBytes = static_cast<size_t>(width) * 4 * image->bytesPerChannel;
  // The row pointers below are spaced by rowBytes, so a longer libpng row would write past its
  // slot. A 100-pixel row takes 400 bytes at 8 bits and 800 at 16.
  if (png_get_rowbytes(r->png, r->info) != rowBytes) {
    *error = FL_ERR_CORRUPT;
    return false;
  }
  image->pixels.assign(rowBytes * height, 0);
  r->rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) r->rows[y] = image->pixels.data() + rowBytes * y;
  // PNG stores 16-bit samples high byte first and no swap is requested, which already gives the
  // order Image promises.
  png_read_image(r->png, r->rows.data());
  return true;
}

struct PngWrite {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<png_bytep> rows;
  ~PngWrite() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

// Expects width * height * 4 bytes in rgba, which WriteImage checks. The rows point straight into
// that buffer, so it must stay alive until the write ends.
bool WritePng(std::FILE* f, int width, int height, const std::vector<uint8_t>& rgba, PngWrite* w) {
  w->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  if (!w->png) return false;
  w->info = png_create_info_struct(w->png);
  if (!w->info) return false;
  if (setjmp(png_jmpbuf(w->png))) return false;
  png_init_io(w->png, f);
  png_set_IHDR(w->png, w->info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  w->rows.resize(height);
  for (int y = 0; y < height; ++y)
    w->rows[y] = const_cast<png_bytep>(rgba.data() + static_cast<size_t>(width) * 4 * y);
  png_set_rows(w->png, w->info, w->rows.data());
  png_write_png(w->png, w->info, PNG_TRANSFORM_IDENTITY, nullptr);
  return true;
}

// ---- TIFF

struct TiffCloser {
  void operator()(TIFF* t) const { TIFFClose(t); }
};
using Tiff = std::unique_ptr<TIFF, TiffCloser>;

Tiff OpenTiff(const std::string& path, const char* mode) {
  // libtiff would print its complaints; the error code says enough.
  static const bool quiet = [] {
    // The handlers are global to libtiff, so this silences it for the whole process; the static
    // initialiser makes it happen once, even with several threads.
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    return true;
  }();
  (void)quiet;
  return Tiff(TIFFOpen(path.c_str(), mode));
}

struct TiffLayout {
  uint32_t width = 0, height = 0;
  uint16_t bits = 0, samples = 1, planar = PLANARCONFIG_CONTIG, photometric = PHOTOMETRIC_RGB;
  bool direct16 = false;  // 16-bit samples read as they are
};

// Takes one of two routes: plain 16-bit data is read line by line at full depth, and everything
// else goes through libtiff's RGBA conversion, which yields 8 bits a channel.
bool ReadTiff(const std::string& path, bool pixels, Image* image, int* error) {
  Tiff tif = OpenTiff(path, "r");
  if (!tif) return *error = FL_ERR_CORRUPT, false;
  TiffLayout l;
  if (!TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &l.width) || !TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &l.height))
    return *error = FL_ERR_CORRUPT, false;
  TIFFGetFieldDefaulted(tif.get(), TIFFTAG_BITSPERSAMPLE, &l.bits);
  TIFFGetFieldDefaulted(tif.get(), TIFFTAG_SAMPLESPERPIXEL, &l.samples);
  TIFFGetFieldDefaulted(tif.get(), TIFFTAG_PLANARCONFIG, &l.planar);
  TIFFGetFieldDefaulted(tif.get(), TIFFTAG_PHOTOMETRIC, &l.photometric);
  // A 16-bit RGB file with interleaved samples qualifies and reports two bytes a channel; the same
  // picture in separate planes does not, and reports one.
  l.direct16 = l.bits == 16 && l.planar == PLANARCONFIG_CONTIG && l.samples >= 1 && l.samples <= 4 &&
               (l.photometric == PHOTOMETRIC_RGB ? l.samples >= 3 : l.photometric == PHOTOMETRIC_MINISBLACK);
  image->width = static_cast<int>(l.width);
  image->height = static_cast<int>(l.height);
  image->bytesPerChannel = l.direct16 ? 2 : 1;
  image->alpha = l.samples == 4 || l.samples == 2;
  // Checks the unsigned sizes from the file, not the int fields above, where a value over
  // INT32_MAX would no longer be itself.
  if (!SizeFits(l.width, l.height, image->bytesPerChannel)) return *error = FL_ERR_TOO_LARGE, false;
  if (!pixels) return true;
  size_t pixelsCount = static_cast<size_t>(l.width) * l.height;
  image->pixels.assign(pixelsCount * 4 * image->bytesPerChannel, 0);
  if (!l.direct16) {
    std::vector<uint32_t> raster(pixelsCount);
    // The orientation is asked for explicitly because TIFFReadRGBAImage puts the bottom row first,
    // while Image keeps the top row first.
    if (!TIFFReadRGBAImageOriented(tif.get(), l.width, l.height, raster.data(), ORIENTATION_TOPLEFT, 0))
      return *error = FL_ERR_CORRUPT, false;
    for (size_t i = 0; i < pixelsCount; ++i) {
      uint32_t p = raster[i];
      uint8_t* out = image->pixels.data() + i * 4;
      // Red sits in the lowest byte of the packed word: 0xff332211 unpacks to 0x11, 0x22, 0x33 and
      // alpha 0xff.
      out[0] = TIFFGetR(p), out[1] = TIFFGetG(p), out[2] = TIFFGetB(p), out[3] = image->alpha ? TIFFGetA(p) : 255;
    }
    return true;
  }
  tmsize_t lineBytes = TIFFScanlineSize(tif.get());
  // TIFFReadScanline writes a full scanline into line without knowing its size, so the two must
  // agree: 100 pixels of 3 samples make 600 bytes.
  if (lineBytes != static_cast<tmsize_t>(l.width) * l.samples * 2) return *error = FL_ERR_CORRUPT, false;
  std::vector<uint16_t> line(static_cast<size_t>(l.width) * l.samples);
  for (uint32_t y = 0; y < l.height; ++y) {
    if (TIFFReadScanline(tif.get(), line.data(), y, 0) < 0) return *error = FL_ERR_CORRUPT, false;
    uint8_t* out = image->pixels.data() + static_cast<size_t>(y) * l.width * 8;
    for (uint32_t x = 0; x < l.width; ++x) {
      const uint16_t* s = line.data() + static_cast<size_t>(x) * l.samples;
      uint16_t c[4];
      if (l.samples >= 3) {
        c[0] = s[0], c[1] = s[1], c[2] = s[2], c[3] = l.samples == 4 ? s[3] : 0xffff;
      } else {
        c[0] = c[1] = c[2] = s[0], c[3] = l.samples == 2 ? s[1] : 0xffff;
      }
      for (int k = 0; k < 4; ++k) {
        // libtiff hands samples over in the host's byte order; shifting stores the high byte first
        // on any host, so 0x1234 becomes 0x12, 0x34.
        out[x * 8 + k * 2] = static_cast<uint8_t>(c[k] >> 8);
        out[x * 8 + k * 2 + 1] = static_cast<uint8_t>(c[k] & 0xff);
      }
    }
  }
  return true;
}

bool WriteTiff(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  Tiff tif = OpenTiff(path, "w");
  if (!tif) return false;
  // Marks the fourth sample as alpha that has not been multiplied into the colours.
  uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
  TIFFSetField(tif.get(), TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width));
  TIFFSetField(tif.get(), TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(height));
  TIFFSetField(tif.get(), TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif.get(), TIFFTAG_SAMPLESPERPIXEL, 4);
  TIFFSetField(tif.get(), TIFFTAG_EXTRASAMPLES, 1, extra);
  TIFFSetField(tif.get(), TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tif.get(), TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif.get(), TIFFTAG_ROWSPERSTRIP, 1);
  for (int y = 0; y < height; ++y) {
    auto* row = const_cast<uint8_t*>(rgba.data() + static_cast<size_t>(width) * 4 * y);
    if (TIFFWriteScanline(tif.get(), row, y, 0) < 0) return false;
  }
  return true;
}

bool Read(const std::string& path, bool pixels, Image* image, int* error) {
  // The File takes over the stream, so every return below closes it.
  File f(kxplat::OpenRegularFileStream(path));
  if (!f) return *error = FL_ERR_OPEN, false;
  switch (Sniff(f.get())) {
    case Format::kPng: {
      // Lives in this frame, outside the one that calls setjmp, and is destroyed before the stream
      // it reads from.
      PngRead state;
      return ReadPng(f.get(), pixels, image, error, &state);
    }
    case Format::kTiff:
      // libtiff opens the path by itself, so the stream used for sniffing is closed first.
      f.reset();
      return ReadTiff(path, pixels, image, error);
    case Format::kUnknown:
      break;
  }
  return *error = FL_ERR_FORMAT, false;
}

}  // namespace

bool ReadImageHeader(const std::string& path, Image* image, int* error) { return Read(path, false, image, error); }
bool ReadImage(const std::string& path, Image* image, int* error) { return Read(path, true, image, error); }

bool WriteImage(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, int* error) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4)
    return *error = FL_ERR_ARGUMENT, false;
  // Only the path is lowered, so suffixes must be given in lower case; "A.TIFF" matches ".tiff".
  auto ends = [&](const char* suffix) {
    size_t n = std::strlen(suffix);
    if (path.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
      if (std::tolower(static_cast<unsigned char>(path[path.size() - n + i])) != suffix[i]) return false;
    return true;
  };
  bool ok;
  if (ends(".tif") || ends(".tiff")) {
    ok = WriteTiff(path, width, height, rgba);
  } else {
    File f(std::fopen(path.c_str(), "wb"));
    // Declared after f so that libpng's state is destroyed before the stream is closed.
    PngWrite state;
    ok = f && WritePng(f.get(), width, height, rgba, &state);
    // Buffered bytes may fail to reach the disk only now, and FileCloser drops the result of
    // fclose, so the flush is where such a failure is noticed.
    if (f && std::fflush(f.get()) != 0) ok = false;
  }
  if (!ok) *error = FL_ERR_WRITE;
  return ok;
}

}  // namespace kxmaya::detail

// ---- The C interface

struct ILimage {
  // Kept because ILload reads the file again from the start.
  std::string path;
  // Sizes and type only; its pixels stay empty.
  kxmaya::detail::Image header;
  std::map<int, int> controls;
};

namespace {

// Each thread sees its own last failure. Success does not reset it, so it means something only
// after a call has reported failure.
thread_local int g_lastError = FL_OK;

int Failed(int code) {
  g_lastError = code;
  return -1;
}

}  // namespace

extern "C" {

// Reads just the header. The handle belongs to the caller, who gives it back through ILclose; on
// failure the unique_ptr frees it.
ILimage* ILopen(const char* name, const char* mode) {
  if (!name || !mode || (std::strcmp(mode, "r") != 0 && std::strcmp(mode, "rb") != 0)) {
    g_lastError = FL_ERR_ARGUMENT;
    return nullptr;
  }
  auto image = std::make_unique<ILimage>();
  image->path = name;
  int error = FL_OK;
  if (!kxmaya::detail::ReadImageHeader(image->path, &image->header, &error)) {
    g_lastError = error;
    return nullptr;
  }
  return image.release();
}

int ILgetsize(ILimage* image, int* width, int* height) {
  if (!image || !width || !height) return Failed(FL_ERR_HANDLE);
  *width = image->header.width;
  *height = image->header.height;
  return 0;
}

int ILgetbpp(ILimage* image) {
  // The comma drops Failed's -1, so failure shows as 0 here.
  if (!image) return Failed(FL_ERR_HANDLE), 0;
  return image->header.bytesPerChannel;
}

int ILgettype(ILimage* image) {
  if (!image) return Failed(FL_ERR_HANDLE), 0;
  return IL_TYPE_RGB | (image->header.alpha ? IL_TYPE_ALPHA : 0);
}

// The caller's buffer must hold width * height * 4 * ILgetbpp bytes: 640 by 480 at two bytes a
// channel needs 2,457,600. With a null colour the file is still decoded and compared, but nothing
// is copied.
int ILload(ILimage* image, void* colour, void*) {
  if (!image) return Failed(FL_ERR_HANDLE);
  kxmaya::detail::Image full;
  int error = FL_OK;
  if (!kxmaya::detail::ReadImage(image->path, &full, &error)) return Failed(error);
  // The file may have changed since it was opened; the caller's buffer has
  // the size the header gave.
  if (full.width != image->header.width || full.height != image->header.height ||
      full.bytesPerChannel != image->header.bytesPerChannel)
    return Failed(FL_ERR_CORRUPT);
  if (colour) std::memcpy(colour, full.pixels.data(), full.pixels.size());
  return 0;
}

// Any control number is accepted, and a repeated one replaces the earlier value.
int ILctrl(ILimage* image, int control, int value) {
  if (!image) return Failed(FL_ERR_HANDLE);
  image->controls[control] = value;
  kxmaya::detail::NoteImageControl(control, value);
  return 0;
}

int ILclose(ILimage* image) {
  if (!image) return Failed(FL_ERR_HANDLE);
  delete image;
  return 0;
}

int FLerror(void) { return g_lastError; }

// Returns string literals, which the caller must not free; codes outside the list get the final
// text.
const char* FLstrerror(int code) {
  switch (code) {
    case FL_OK: return "no error";
    case FL_ERR_OPEN: return "cannot open the file";
    case FL_ERR_FORMAT: return "not an image format this library reads";
    case FL_ERR_CORRUPT: return "the image data is broken or truncated";
    case FL_ERR_TOO_LARGE: return "the image is too large";
    case FL_ERR_HANDLE: return "no open image";
    case FL_ERR_ARGUMENT: return "bad argument";
    case FL_ERR_WRITE: return "cannot write the file";
  }
  return "unknown error";
}

}  // extern "C"
