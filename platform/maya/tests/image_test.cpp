// The image library over PNG and TIFF files the tests write, broken and
// oversized files failed with an error code, and convertSolidTx.
#include "maya_test_support.h"

#include <maya/image.h>

#include <png.h>
#include <tiffio.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

class MayaImage : public kxmaya_test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    char pattern[] = "/tmp/maya_image_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    std::filesystem::remove_all(folder_);
    HostTest::TearDown();
  }
  std::string File(const char* name) const { return folder_ + "/" + name; }

  // RGBA with `depth` bits per channel; channel k of pixel i is i * 16 + k
  // (8-bit) or (i * 16 + k) * 257 (16-bit).
  void WritePng(const std::string& path, int width, int height, int depth) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, width, height, depth, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    int bytes = depth / 8;
    std::vector<png_byte> row(static_cast<size_t>(width) * 4 * bytes);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x)
        for (int k = 0; k < 4; ++k) {
          int value = ((y * width + x) * 16 + k) & 0xff;
          png_byte* at = row.data() + (x * 4 + k) * bytes;
          at[0] = static_cast<png_byte>(value);
          if (bytes == 2) at[1] = static_cast<png_byte>(value);
        }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
  }

  std::string folder_;
};

TEST_F(MayaImage, PngOf8And16BitChannels) {
  for (int depth : {8, 16}) {
    std::string path = File("rgba.png");
    WritePng(path, 3, 2, depth);
    ILimage* image = ILopen(path.c_str(), "rb");
    ASSERT_NE(image, nullptr) << FLstrerror(FLerror());
    int width = 0, height = 0;
    ASSERT_EQ(ILgetsize(image, &width, &height), 0);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    int bytes = depth / 8;
    EXPECT_EQ(ILgetbpp(image), bytes);
    EXPECT_EQ(ILgettype(image), IL_TYPE_RGB | IL_TYPE_ALPHA);
    EXPECT_EQ(ILctrl(image, 0x100000, bytes == 2), 0);
    std::vector<unsigned char> pixels(3 * 2 * 4 * bytes);
    ASSERT_EQ(ILload(image, pixels.data(), nullptr), 0);
    // Pixel 4 (second row, second column), channel 2: 4 * 16 + 2.
    EXPECT_EQ(pixels[(4 * 4 + 2) * bytes], 66);
    EXPECT_EQ(pixels[(5 * 4 + 3) * bytes], 83);
    EXPECT_EQ(ILclose(image), 0);
  }
}

TEST_F(MayaImage, TiffOf16BitChannelsWithoutAlpha) {
  std::string path = File("rgb16.tif");
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  ASSERT_NE(tif, nullptr);
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 2u);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 1u);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 16);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  uint16_t row[] = {0x1234, 0x5678, 0x9abc, 0xffff, 0x0000, 0x8001};
  ASSERT_GE(TIFFWriteScanline(tif, row, 0, 0), 0);
  TIFFClose(tif);

  ILimage* image = ILopen(path.c_str(), "rb");
  ASSERT_NE(image, nullptr) << FLstrerror(FLerror());
  EXPECT_EQ(ILgetbpp(image), 2);
  EXPECT_EQ(ILgettype(image), IL_TYPE_RGB);
  std::vector<unsigned char> pixels(2 * 4 * 2);
  ASSERT_EQ(ILload(image, pixels.data(), nullptr), 0);
  // High byte first; a full alpha where the file has none.
  EXPECT_EQ(pixels, (std::vector<unsigned char>{0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xff, 0xff,  //
                                                0xff, 0xff, 0x00, 0x00, 0x80, 0x01, 0xff, 0xff}));
  ILclose(image);
}

TEST_F(MayaImage, BrokenFilesFailWithAnErrorCode) {
  // A PNG cut in half: its header reads, its pixels do not.
  std::string path = File("cut.png");
  WritePng(path, 64, 64, 8);
  std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
  ILimage* image = ILopen(path.c_str(), "rb");
  ASSERT_NE(image, nullptr);
  std::vector<unsigned char> pixels(64 * 64 * 4);
  EXPECT_NE(ILload(image, pixels.data(), nullptr), 0);
  EXPECT_EQ(FLerror(), FL_ERR_CORRUPT);
  ILclose(image);

  // A TIFF that claims 2^31 x 2^31 pixels is refused before anything is
  // allocated for them.
  std::string huge = File("huge.tif");
  {
    // Little-endian, one strip of one byte; IFD entries: tag, type (3 short,
    // 4 long), count 1, value.
    const uint32_t kHuge = 0x80000000u;
    const uint16_t tags[][2] = {{256, 4}, {257, 4}, {258, 3}, {259, 3}, {262, 3},
                                {273, 4}, {277, 3}, {278, 4}, {279, 4}};
    const uint32_t values[] = {kHuge, kHuge, 8, 1, 1, 8 + 2 + 9 * 12 + 4, 1, kHuge, 1};
    std::string bytes = std::string("II*\0", 4) + std::string("\x08\0\0\0", 4);
    auto put = [&](uint32_t v, int n) {
      for (int i = 0; i < n; ++i) bytes += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    put(9, 2);
    for (int e = 0; e < 9; ++e) {
      put(tags[e][0], 2);
      put(tags[e][1], 2);
      put(1, 4);
      put(values[e], 4);
    }
    put(0, 4);
    bytes += '\0';
    std::ofstream(huge, std::ios::binary) << bytes;
  }
  EXPECT_EQ(ILopen(huge.c_str(), "rb"), nullptr);
  EXPECT_NE(FLerror(), FL_OK);

  std::ofstream(File("text.png")) << "not an image";
  EXPECT_EQ(ILopen(File("text.png").c_str(), "rb"), nullptr);
  EXPECT_EQ(FLerror(), FL_ERR_FORMAT);
  EXPECT_EQ(ILopen(File("missing.png").c_str(), "rb"), nullptr);
  EXPECT_EQ(FLerror(), FL_ERR_OPEN);
  EXPECT_NE(ILclose(nullptr), 0);
  EXPECT_STREQ(FLstrerror(FL_ERR_HANDLE), "no open image");
}

TEST_F(MayaImage, ConvertSolidTxWritesTheTextureAtTheAskedSize) {
  std::string source = File("source.png");
  WritePng(source, 8, 8, 16);
  std::string scene = R"({"nodes": [
      {"name": "plane", "type": "transform"},
      {"name": "planeShape", "type": "mesh", "parents": ["plane"]},
      {"name": "wood", "type": "file", "attributes": {"fileTextureName": {"type": "path", "value": "source.png"}}},
      {"name": "paint", "type": "lambert", "attributes": {"color": [1, 0, 0]}}]})";
  std::string error;
  ASSERT_TRUE(kxmaya::LoadFixtureText(scene, folder_, &error)) << error;
  MIntArray size;
  ASSERT_TRUE(MGlobal::executeCommand("getAttr wood.outSize;", size));
  EXPECT_EQ(size.items(), (std::vector<int>{8, 8}));
  MStringArray types;
  ASSERT_TRUE(MGlobal::executeCommand("ls -st wood", types));
  EXPECT_EQ(types.items(), (std::vector<MString>{"wood", "file"}));
  struct {
    const char* source;
    const char* file;
    unsigned char red;  // of the first pixel
  } cases[] = {{"wood", "baked.tmp", 0}, {"paint.color", "colour.tif", 255}};
  for (const auto& c : cases) {
    std::string out = File(c.file);
    MStringArray made;
    ASSERT_TRUE(MGlobal::executeCommand(MString("convertSolidTx -rx 64 -ry 32 -n \"mdt_tmp_texture_name\" -fin \"") +
                                            out.c_str() + "\" -uvr 0.0 1.0 0.0 1.0 " + c.source + " |plane|planeShape",
                                        made))
        << c.source;
    ASSERT_EQ(made.length(), 1u);
    EXPECT_EQ(made[0], "mdt_tmp_texture_name");
    EXPECT_EQ(Plug("mdt_tmp_texture_name", "fileTextureName").asString(), out.c_str());
    ILimage* image = ILopen(out.c_str(), "rb");
    ASSERT_NE(image, nullptr) << c.file;
    int width = 0, height = 0;
    ILgetsize(image, &width, &height);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 32);
    EXPECT_EQ(ILgetbpp(image), 1);
    std::vector<unsigned char> pixels(64 * 32 * 4);
    ASSERT_EQ(ILload(image, pixels.data(), nullptr), 0);
    EXPECT_EQ(pixels[0], c.red) << c.source;
    ILclose(image);
    ASSERT_TRUE(MGlobal::executeCommand("delete mdt_tmp_texture_name"));
  }
  EXPECT_FALSE(MGlobal::executeCommand("convertSolidTx -rx 0 -ry 32 -fin \"x.png\" wood"));
  EXPECT_FALSE(MGlobal::executeCommand("convertSolidTx -rx 8 -ry 8 wood"));
  EXPECT_FALSE(MGlobal::executeCommand("convertSolidTx -rx 8 -ry 8 -fin \"x.png\" nobody"));
}

}  // namespace
