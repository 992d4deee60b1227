// File and pixel services.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "ql_test_util.h"

namespace {

using namespace ql_test;

class ServicesTest : public Framework {
 protected:
  QlFile* file() { return static_cast<QlFile*>(q->GetService(0)); }
  QlService* pixels() { return static_cast<QlService*>(q->GetService(1)); }
};

TEST(QlCountMipLevels, FullChains) {
  const struct { uint32_t w, h, levels; } cases[] = {{1, 1, 1}, {2, 2, 2}, {4, 4, 3}, {256, 1, 9}, {256, 64, 9}};
  for (const auto& c : cases) EXPECT_EQ(qlCountMipLevels(c.w, c.h), c.levels) << c.w << "x" << c.h;
}

TEST_F(ServicesTest, PathPieces) {
  char out[32];
  const struct { const char* path; int length; const char* text; } extensions[] = {
      {"x.tga", 3, "tga"}, {"a.b", 0, ""}, {"noext", 0, ""}, {"dir.v2/file", 7, "v2/file"}, {"/p/Wood.PNG", 3, "PNG"}};
  for (const auto& c : extensions) {
    out[0] = '\0';
    EXPECT_EQ(file()->GetExtension(c.path, out, sizeof out), c.length) << c.path;
    EXPECT_STREQ(out, c.text) << c.path;
  }
  EXPECT_EQ(file()->GetExtension("x.tga", out, 3), 2);  // cut to the buffer
  EXPECT_STREQ(out, "tg");
  file()->GetDirectory("/a/b/c.tga", out, sizeof out);
  EXPECT_STREQ(out, "/a/b/");
  file()->GetFileName("/a/b/c.tga", out, sizeof out);
  EXPECT_STREQ(out, "c.tga");
  file()->GetBaseName("/a/b.d/c.tga", out, sizeof out);
  EXPECT_STREQ(out, "c");
  char replaced[260];
  file()->ReplaceExtension("/a/b/c.tga", "dds", replaced);
  EXPECT_STREQ(replaced, "/a/b/c.dds");
}

TEST_F(ServicesTest, ShortReadsAndMissingFilesFail) {
  const std::string path = dir / "five.bin";
  WriteBytes(path, Bytes{1, 2, 3, 4, 5});
  uint8_t buf[16];
  EXPECT_EQ(file()->Read(buf, 1), QL_ERR_FILE_NOT_OPEN);
  ASSERT_EQ(file()->Open(path.c_str(), 1), QL_OK);
  EXPECT_EQ(file()->Read(buf, 4), QL_OK);
  EXPECT_EQ(file()->Read(buf, 4), QL_ERR_FILE_READ);  // one byte was left
  EXPECT_EQ(file()->ReadLine(reinterpret_cast<char*>(buf), 16), QL_ERR_OPEN_MODE);
  EXPECT_EQ(file()->Close(), QL_OK);
  EXPECT_EQ(file()->ReadFile(path.c_str(), buf, 6), QL_ERR_FILE_READ);
  int64_t size = -1;
  EXPECT_EQ(file()->GetFileSize((dir / "missing").c_str(), &size), QL_ERR_FILE_SIZE);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(file()->ReadFile((dir / "missing").c_str(), buf, 1), QL_ERR_FILE_OPEN);
  EXPECT_EQ(file()->RemoveFile((dir / "missing").c_str()), QL_ERR_FILE_REMOVE);
}

TEST_F(ServicesTest, WrittenFilesAppearWhole) {
  const std::string path = dir / "t.txt";
  ASSERT_EQ(file()->Open(path.c_str(), 2 | 8), QL_OK);
  EXPECT_EQ(file()->PrintF("%s %d\n", "line", 1), QL_OK);
  EXPECT_FALSE(std::filesystem::exists(path));  // only after Close
  EXPECT_EQ(file()->Close(), QL_OK);
  ASSERT_EQ(file()->Open(path.c_str(), 1 | 8), QL_OK);
  char line[32];
  EXPECT_EQ(file()->ReadLine(line, sizeof line), QL_OK);
  EXPECT_STREQ(line, "line 1\n");
  EXPECT_EQ(file()->WriteText("x"), QL_ERR_OPEN_MODE);
  file()->Close();
  EXPECT_EQ(file()->EnterDirectory((dir / "new/deeper/f.png").c_str(), 0), QL_OK);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "new/deeper"));
  EXPECT_EQ(file()->LeaveDirectory(), QL_OK);
  EXPECT_EQ(file()->LeaveDirectory(), QL_ERR_FILE_GENERIC);
}

// Writes past a file size limit fail: a short write answers -103 and no file
// is left under the target name. Runs in a child, which alone takes the limit.
TEST_F(ServicesTest, FailedWritesLeaveNoFile) {
  const std::string path = dir / "big.bin";
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const Bytes big(5000, 7);
    int status = 0;
    if (file()->WriteFile(path.c_str(), big.data(), big.size()) != QL_ERR_FILE_WRITE) status |= 1;
    if (file()->Open(path.c_str(), 2) != QL_OK) status |= 2;
    const int w = file()->Write(big.data(), big.size());
    const int c = file()->Close();
    if (w != QL_ERR_FILE_WRITE && c != QL_ERR_FILE_WRITE) status |= 4;
    if (std::filesystem::exists(path) || std::distance(std::filesystem::directory_iterator(dir.path()), {}) != 0) status |= 8;
    std::_Exit(status);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(ServicesTest, ConvertPixelsLayouts) {
  uint8_t out[4] = {};
  const uint8_t w302[2] = {0x0F, 0xF0};  // word 0xF00F
  ASSERT_EQ(pixels()->ConvertPixels(out, w302, 1, 1, 0, 302), QL_OK);
  EXPECT_EQ(Bytes(out, out + 4), (Bytes{0, 0, 255, 255}));
  const uint8_t w400[2] = {0x00, 0xF8};  // word 0xF800
  ASSERT_EQ(pixels()->ConvertPixels(out, w400, 1, 1, 0, 400), QL_OK);
  EXPECT_EQ(Bytes(out, out + 4), (Bytes{0, 0, 255, 255}));
  const uint8_t bgra[4] = {0x12, 0x34, 0x56, 0x78};
  ASSERT_EQ(pixels()->ConvertPixels(out, bgra, 1, 1, 2, 0), QL_OK);
  EXPECT_EQ(Bytes(out, out + 4), (Bytes{0x78, 0x12, 0x34, 0x56}));
  // Through the canonical layout: 202 to 302 keeps the top bits of each channel.
  const uint8_t w202[2] = {0x01, 0xF8};  // red 31, alpha set
  uint8_t word[2] = {};
  ASSERT_EQ(pixels()->ConvertPixels(word, w202, 1, 1, 302, 202), QL_OK);
  EXPECT_EQ(word[0] | (word[1] << 8), 0xF00F);
  EXPECT_EQ(pixels()->ConvertPixels(out, bgra, 1, 1, 999, 999), QL_ERR_MISSING_ARGUMENT);
}

TEST_F(ServicesTest, ResizeBilinearAndNearest) {
  // 4x4 source whose blue channel is the pixel number, the others fixed.
  uint8_t src[4 * 4 * 4];
  for (int i = 0; i < 16; ++i) {
    src[i * 4] = static_cast<uint8_t>(i);
    src[i * 4 + 1] = 10;
    src[i * 4 + 2] = 20;
    src[i * 4 + 3] = 255;
  }
  uint8_t dst[2 * 2 * 4];
  ASSERT_EQ(pixels()->Resize(dst, 2, 2, src, 4, 4, QL_PIXELS_BGRA32, 1), QL_OK);
  EXPECT_EQ(dst[0], (0 + 1 + 4 + 5) / 4);  // average of the 2x2 block, truncated
  EXPECT_EQ(dst[4], (2 + 6) / 2);           // last column: (2,0) and (2,1)
  EXPECT_EQ(dst[8], (8 + 9) / 2);           // last row: (0,2) and (1,2)
  EXPECT_EQ(dst[12], 10);                   // corner: (2,2)
  EXPECT_EQ(dst[1], 10);
  EXPECT_EQ(dst[3], 255);
  const uint32_t row[3] = {0xAAAAAAAA, 0xBBBBBBBB, 0xCCCCCCCC};
  uint32_t one = 0;
  ASSERT_EQ(pixels()->Resize(&one, 1, 1, row, 3, 1, QL_PIXELS_BGRA32, 0), QL_OK);
  EXPECT_EQ(one, 0xAAAAAAAAu);
  EXPECT_EQ(pixels()->Resize(&one, 1, 1, row, 3, 1, 7, 0), QL_ERR_BRIDGE_MISMATCH);
}

TEST_F(ServicesTest, GenerateMipLevelsCompletesTheChain) {
  QlDecodeResult* r = q->AllocDecodeResult(1, 0);
  r->imageSet.pixelKind = QL_PIXELS_BGRA32;
  QlImage& im = r->imageSet.images[0];
  im.levelCount = 1;
  im.levels[0] = QlLevel{256, 64, q->Alloc(256 * 64 * 4), 0, 0, nullptr};
  std::memset(im.levels[0].pixels, 0x40, 256 * 64 * 4);
  EXPECT_EQ(pixels()->GenerateMipLevels(&r->imageSet, 0, 1), 9);
  ASSERT_EQ(im.levelCount, 9);
  const uint16_t sizes[9][2] = {{256, 64}, {128, 32}, {64, 16}, {32, 8}, {16, 4}, {8, 2}, {4, 1}, {2, 1}, {1, 1}};
  for (int k = 0; k < 9; ++k) {
    EXPECT_EQ(im.levels[k].width, sizes[k][0]) << k;
    EXPECT_EQ(im.levels[k].height, sizes[k][1]) << k;
    ASSERT_NE(im.levels[k].pixels, nullptr);
    EXPECT_EQ(static_cast<uint8_t*>(im.levels[k].pixels)[0], 0x40);
  }
  q->FreeDecodeResult(r);
}

TEST_F(ServicesTest, AnalyzeAlpha) {
  const struct { Bytes alphas; int expected; } cases[] = {
      {{255, 255, 255}, 0}, {{255, 0, 255}, 1}, {{255, 128, 0}, 2}};
  for (const auto& c : cases) {
    QlDecodeResult* r = q->AllocDecodeResult(1, 0);
    r->imageSet.pixelKind = QL_PIXELS_BGRA32;
    QlImage& im = r->imageSet.images[0];
    im.levelCount = 1;
    im.levels[0] = QlLevel{3, 1, q->Alloc(12), 0, 0, nullptr};
    for (int i = 0; i < 3; ++i) static_cast<uint8_t*>(im.levels[0].pixels)[i * 4 + 3] = c.alphas[i];
    int out = -1;
    EXPECT_EQ(pixels()->AnalyzeAlpha(&r->imageSet, 1, &out), QL_OK);
    EXPECT_EQ(out & 2 ? 2 : out, c.expected);
    q->FreeDecodeResult(r);
  }
  int out = 0;
  EXPECT_EQ(pixels()->AnalyzeAlpha(nullptr, 1, &out), QL_ERR_MISSING_ARGUMENT);
}

TEST_F(ServicesTest, PaletteNumbersColoursAndRefusesThe257th) {
  ASSERT_EQ(pixels()->BeginPalette(300), QL_OK);
  std::vector<uint32_t> colours(257);
  for (uint32_t i = 0; i < 257; ++i) colours[i] = 0xFF000000u | (i * 7919u);
  colours[3] = colours[1];
  std::vector<uint8_t> indices(257, 0xEE);
  EXPECT_EQ(pixels()->IndexColours(indices.data(), colours.data(), 4, 1), QL_OK);
  EXPECT_EQ(indices[0], 0);
  EXPECT_EQ(indices[1], 1);
  EXPECT_EQ(indices[2], 2);
  EXPECT_EQ(indices[3], 1);
  colours[3] = 0xFF000000u | (3 * 7919u);
  // 257 distinct colours: numbers run out on the last one instead of wrapping to 0.
  EXPECT_EQ(pixels()->IndexColours(indices.data(), colours.data(), 257, 1), QL_ERR_PALETTE_FULL);
  EXPECT_EQ(indices[255], 255);
  std::vector<uint32_t> palette(300, 1);
  EXPECT_EQ(pixels()->GetPalette(palette.data()), QL_OK);
  EXPECT_EQ(palette[2], colours[2]);
  EXPECT_EQ(palette[299], 0u);
  std::vector<uint32_t> expanded(4);
  const uint8_t idx[4] = {2, 0, 2, 1};
  EXPECT_EQ(pixels()->ExpandIndices(expanded.data(), palette.data(), idx, 2, 2), QL_OK);
  EXPECT_EQ(expanded[0], colours[2]);
  EXPECT_EQ(expanded[3], colours[1]);
}

}  // namespace
