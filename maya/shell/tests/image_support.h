// Images the texture tests write, and a scratch folder that also serves as
// the temporary folder of bakes.
#pragma once

#include "shell_test_support.h"

#include <png.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

namespace mdt_test {

struct Rgba {
  int r, g, b, a;
};

// An RGBA PNG of 8 or 16 bits a channel; 16-bit channels repeat the 8-bit
// value in both bytes.
inline void WritePng(const std::string& path, int width, int height, const std::function<Rgba(int, int)>& pixel,
                     int depth = 8) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_set_IHDR(png, info, width, height, depth, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  int bytes = depth / 8;
  std::vector<png_byte> row(static_cast<size_t>(width) * 4 * bytes);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      Rgba p = pixel(x, y);
      int channels[4] = {p.r, p.g, p.b, p.a};
      for (int k = 0; k < 4; ++k)
        for (int b = 0; b < bytes; ++b) row[(x * 4 + k) * bytes + b] = static_cast<png_byte>(channels[k]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

inline Rgba Solid(int r, int g, int b) { return {r, g, b, 255}; }

// A scratch folder for images, which TMPDIR also names while the test runs.
class ImageTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    char pattern[] = "/tmp/maya_shell_images_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    temp_ = folder_ + "/tmp";
    std::filesystem::create_directory(temp_);
    const char* old = std::getenv("TMPDIR");
    hadTmpdir_ = old != nullptr;
    if (old) oldTmpdir_ = old;
    setenv("TMPDIR", temp_.c_str(), 1);
    unsetenv("MDT_USE_TEXTURE_TRANSFORMS");
  }
  void TearDown() override {
    if (hadTmpdir_)
      setenv("TMPDIR", oldTmpdir_.c_str(), 1);
    else
      unsetenv("TMPDIR");
    unsetenv("MDT_USE_TEXTURE_TRANSFORMS");
    std::filesystem::remove_all(folder_);
    ShellTest::TearDown();
  }
  std::string File(const std::string& name) const { return folder_ + "/" + name; }
  // A fixture whose relative image names are files of the scratch folder.
  void LoadHere(const std::string& fixture) {
    std::ifstream in(FixturePath(fixture));
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    ASSERT_TRUE(kxmaya::LoadFixtureText(text.str(), folder_, &error)) << error;
  }
  void LoadTextHere(const std::string& text) {
    std::string error;
    ASSERT_TRUE(kxmaya::LoadFixtureText(text, folder_, &error)) << error;
  }
  // The scene as a dump, without the commands run so far.
  static nlohmann::json Scene() {
    nlohmann::json scene = nlohmann::json::parse(kxmaya::DumpScene());
    scene.erase("commands");
    return scene;
  }
  // Files left in the temporary folder.
  std::vector<std::string> TempFiles() const {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(temp_)) out.push_back(entry.path().string());
    return out;
  }

  std::string folder_;
  std::string temp_;
  bool hadTmpdir_ = false;
  std::string oldTmpdir_;
};

}  // namespace mdt_test
