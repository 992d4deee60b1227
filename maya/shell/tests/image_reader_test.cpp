// The image file reader and MtReadImage over images the tests write:
// alpha from a transparency image, 16-bit channels, a second Load, and a
// transparency image of another size.
#include "image_support.h"
#include "layer.h"

#include <mth_image_file.h>

namespace {

using mdt_test::ImageTest;
using mdt_test::Rgba;
using mdt_test::Solid;

class ImageReaderTest : public ImageTest {};

TEST_F(ImageReaderTest, TransparencyColourBecomesTheAlpha) {
  mdt_test::WritePng(File("colour.png"), 3, 1, [](int x, int) { return Rgba{x * 10, 20, 30, 77}; });
  const Rgba transparency[] = {Solid(0, 0, 0), Solid(255, 255, 255), Solid(1, 0, 0)};
  mdt_test::WritePng(File("alpha.png"), 3, 1, [&](int x, int) { return transparency[x]; });
  int width = 0, height = 0, components = 0;
  std::vector<unsigned char> pixels =
      MtReadImage(File("colour.png").c_str(), File("alpha.png").c_str(), 1, &width, &height, &components);
  ASSERT_EQ(pixels.size(), 12u);
  EXPECT_EQ(width, 3);
  EXPECT_EQ(height, 1);
  EXPECT_EQ(components, 4);
  const unsigned char expected[] = {0, 20, 30, 255, 10, 20, 30, 0, 20, 20, 30, 254};
  EXPECT_EQ(std::vector<unsigned char>(expected, expected + 12), pixels);
  // Without the transparency the colour image's own alpha stays.
  pixels = MtReadImage(File("colour.png").c_str(), File("alpha.png").c_str(), 0, &width, &height, &components);
  ASSERT_EQ(pixels.size(), 12u);
  EXPECT_EQ(pixels[3], 77);
}

TEST_F(ImageReaderTest, ImagesThatCannotBeUsed) {
  mdt_test::WritePng(File("colour.png"), 3, 1, [](int, int) { return Solid(1, 2, 3); });
  mdt_test::WritePng(File("small.png"), 2, 1, [](int, int) { return Solid(255, 255, 255); });
  int width = 0, height = 0, components = 0;
  // A transparency image of another size is left out, with a message.
  testing::internal::CaptureStderr();
  std::vector<unsigned char> pixels =
      MtReadImage(File("colour.png").c_str(), File("small.png").c_str(), 1, &width, &height, &components);
  std::string message = testing::internal::GetCapturedStderr();
  ASSERT_EQ(pixels.size(), 12u);
  EXPECT_EQ(pixels[3], 255);
  EXPECT_NE(message.find("small.png"), std::string::npos) << message;
  // A missing transparency image: the colour alone.
  testing::internal::CaptureStderr();
  pixels = MtReadImage(File("colour.png").c_str(), File("none.png").c_str(), 1, &width, &height, &components);
  message = testing::internal::GetCapturedStderr();
  EXPECT_EQ(pixels.size(), 12u);
  EXPECT_EQ(message.rfind("Error reading transparency file " + File("none.png") + " ", 0), 0u) << message;
  // A missing colour image: nothing.
  testing::internal::CaptureStderr();
  pixels = MtReadImage(File("none.png").c_str(), nullptr, 0, &width, &height, &components);
  message = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(pixels.empty());
  EXPECT_EQ(message.rfind("Error reading file " + File("none.png") + " ", 0), 0u) << message;
}

TEST_F(ImageReaderTest, SixteenBitChannels) {
  mdt_test::WritePng(File("eight.png"), 2, 1, [](int, int) { return Solid(1, 2, 3); });
  mdt_test::WritePng(File("sixteen.png"), 2, 1, [](int x, int) { return Rgba{x + 1, 2, 3, 4}; }, 16);
  MthImageFile image;
  ASSERT_TRUE(image.Open(File("eight.png").c_str()));
  EXPECT_EQ(image.GetBytesPerChannel(), 1u);
  EXPECT_EQ(kxmaya::LastImageControl(0x100000), 0);
  ASSERT_TRUE(image.Open(File("sixteen.png").c_str()));
  EXPECT_EQ(image.GetBytesPerChannel(), 2u);
  EXPECT_EQ(kxmaya::LastImageControl(0x100000), 1);
  EXPECT_EQ(kxmaya::LastImageControl(0x40000), 0);
  EXPECT_EQ(kxmaya::LastImageControl(0x200000), 0);
  ASSERT_TRUE(image.Load());
  // Eight bytes a pixel: the second pixel's red starts at byte 8.
  const unsigned char* pixels = image.GetColourPixels();
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(pixels[0], 1);
  EXPECT_EQ(pixels[8], 2);
  EXPECT_EQ(pixels[14], 4);
  EXPECT_TRUE(image.Close());
  int width = 0, height = 0, components = 0;
  std::vector<unsigned char> rgba = MtReadImage(File("sixteen.png").c_str(), nullptr, 0, &width, &height, &components);
  EXPECT_EQ(rgba, (std::vector<unsigned char>{1, 2, 3, 4, 2, 2, 3, 4}));
}

TEST_F(ImageReaderTest, LoadTwiceFailsAndKeepsThePixels) {
  mdt_test::WritePng(File("colour.png"), 2, 2, [](int x, int y) { return Solid(x, y, 9); });
  MthImageFile image;
  EXPECT_FALSE(image.Load());
  EXPECT_FALSE(image.Close());
  ASSERT_TRUE(image.Open(File("colour.png").c_str()));
  unsigned width = 0, height = 0;
  ASSERT_TRUE(image.GetSize(width, height));
  EXPECT_EQ(width, 2u);
  EXPECT_EQ(height, 2u);
  ASSERT_TRUE(image.Load());
  const unsigned char* first = image.GetColourPixels();
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(image.Load());
  EXPECT_EQ(image.GetColourPixels(), first);
  EXPECT_EQ(first[4 * 3 + 0], 1);
  EXPECT_EQ(first[4 * 3 + 1], 1);
  EXPECT_TRUE(image.Close());
  EXPECT_EQ(image.GetColourPixels(), nullptr);
  // A failed open leaves the object closed; the search path is empty.
  EXPECT_FALSE(image.Open(File("none.png").c_str()));
  EXPECT_FALSE(image.Close());
  EXPECT_NE(std::string(MthImageFile::GetErrorText().asChar()), "");
}

}  // namespace
