// Opening and converting image files.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "ql_test_util.h"

namespace {

using namespace ql_test;

using OperationsTest = Framework;

// 3x2 TGA, 24 bits, top row first, and the pixels it decodes to.
Bytes SourceTga() { return Tga(2, 24, 3, 2, 0x20, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}); }

TEST_F(OperationsTest, OpenImageNeedsAnExtensionAndFindsPicByData) {
  const std::string noExt = dir / "image";
  // The missing extension is noticed before the file is touched. With a known extension, as in
  // missing.tga below, the absent file gives QL_ERR_FILE_SIZE instead.
  EXPECT_EQ(Open(noExt).rc, QL_ERR_DECODER_NOT_FOUND);  // the file does not even exist
  const std::string pic = dir / "a.pic";
  WriteBytes(pic, Pic(1, 1, {{0, 8, 0, 0xF0}}, {1, 2, 3, 4}));
  const Decoded d = Open(pic);
  ASSERT_EQ(d.rc, QL_OK);
  // The stored bytes are R, G, B, A = 1, 2, 3, 4; decoded to B, G, R, A and read by Px they give
  // alpha 04, then 01 02 03.
  EXPECT_EQ(Px(d.pixels, 0), 0x04010203u);
  EXPECT_EQ(Open(dir / "missing.tga").rc, QL_ERR_FILE_SIZE);
  const std::string junk = dir / "junk.xyz";
  // Neither the extension nor forty zero bytes match a module, so both lookups have to fail before
  // this error is returned.
  WriteBytes(junk, Bytes(40, 0));
  EXPECT_EQ(Open(junk).rc, QL_ERR_DECODER_NOT_FOUND);
}

TEST_F(OperationsTest, ConvertFileNeedsAnEncoder) {
  const std::string src = dir / "src.tga";
  WriteBytes(src, SourceTga());
  // Three ways to have no encoder: no extension at all, and two formats whose modules only decode.
  for (const char* destination : {"out", "out.bmp", "out.tga"}) {
    QlConvertResult* r = nullptr;
    EXPECT_EQ(q->ConvertFile(src.c_str(), nullptr, (dir / destination).c_str(), nullptr, &r),
              QL_ERR_ENCODER_NOT_FOUND)
        << destination;
    ASSERT_NE(r, nullptr);  // handed out whatever happened
    q->FreeConvertResult(r);
  }
  QlConvertResult* r = nullptr;
  // The destination has an encoder here, so the error can only come from the source side.
  EXPECT_EQ(q->ConvertFile((dir / "noext").c_str(), nullptr, (dir / "o.png").c_str(), nullptr, &r),
            QL_ERR_DECODER_NOT_FOUND);
  q->FreeConvertResult(r);
}

TEST_F(OperationsTest, TgaAndPaletteBmpConvertToPng) {
  const std::string tga = dir / "src.tga";
  WriteBytes(tga, SourceTga());
  const std::string bmp = dir / "src.bmp";
  // Three 8-bit indices and one padding byte, since bitmap rows are padded to four bytes. Index
  // 200 selects the entry B=200, G=201, R=202.
  WriteBytes(bmp, Bmp(8, 3, 1, {4, 200, 9, 0}, 256));
  for (const std::string& src : {tga, bmp}) {
    const Decoded source = Open(src);
    ASSERT_EQ(source.rc, QL_OK);
    // The results are src_tga.png and src_bmp.png; adding the extension keeps the two sources from
    // sharing one file. The folders deep/dir do not exist yet, so the conversion has to create
    // them.
    const std::string dst = dir / ("deep/dir/" + std::filesystem::path(src).stem().string() + "_" +
                                   std::filesystem::path(src).extension().string().substr(1) + ".png");
    // The 9 falls on reserved3, which the result must hand back unchanged.
    QlConvertOverrides overrides{7, 8, QL_DEFAULT, QL_DEFAULT, 9, QL_DEFAULT};
    QlConvertResult* r = nullptr;
    ASSERT_EQ(q->ConvertFile(src.c_str(), nullptr, dst.c_str(), &overrides, &r), QL_OK) << src;
    EXPECT_EQ(r->overrides.reserved3, 9);
    q->FreeConvertResult(r);
    const Decoded back = Open(dst);
    ASSERT_EQ(back.rc, QL_OK) << dst;
    // PNG is lossless, so the pixels must match byte for byte, alpha included.
    EXPECT_EQ(back.pixels, source.pixels) << src;
  }
}

TEST_F(OperationsTest, EncodeDefaultsFollowTheImage) {
  QlImageModule* png = q->GetDecoder(0);
  QlImageModule* tga = q->GetDecoder(3);
  // Names match without regard to case and the result is the table index; an unknown name or a
  // null module gives -1.
  EXPECT_EQ(q->FindTexType(png, "png8", nullptr), 2);
  EXPECT_EQ(q->FindTexType(png, "DXT1", nullptr), -1);
  EXPECT_EQ(q->FindTexType(nullptr, "PNG8", nullptr), -1);
  const QlPixelFormat* f = nullptr;
  EXPECT_EQ(q->FindPixelFormat(tga, "argb1555", 0, &f), 3);
  EXPECT_EQ(f->bitsPerPixel, 16u);
  EXPECT_EQ(q->FindPixelFormat(tga, "ARGB1555", 1, nullptr), -1);
}

// A destination the encoder cannot finish leaves nothing under its name.
TEST_F(OperationsTest, FailedWriteLeavesNoFile) {
  const std::string src = dir / "big.tga";
  Bytes pixels(256 * 256 * 3);
  // The pixel values must not compress to under 4096 bytes, or the write would stay within the
  // limit set below and succeed.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
  WriteBytes(src, Tga(2, 24, 256, 256, 0, pixels));
  const std::string dst = dir / "out.png";
  // The file size limit applies to a whole process and the hard limit cannot normally be raised
  // again, so it is set in a child and the test runner keeps its own.
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Exceeding the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write fail with an error that the encoder can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    QlConvertResult* r = nullptr;
    const int rc = q->ConvertFile(src.c_str(), nullptr, dst.c_str(), nullptr, &r);
    q->FreeConvertResult(r);
    // The exit status is a set of bits: 1 for a wrong return code, 2 if the destination exists, 4
    // if the folder holds anything but big.tga. The last also catches a leftover under another
    // name.
    int status = rc == QL_ERR_FILE_WRITE ? 0 : 1;
    if (std::filesystem::exists(dst)) status |= 2;
    if (std::distance(std::filesystem::directory_iterator(dir.path()), {}) != 1) status |= 4;
    // Ends the child without running destructors. Returning would let its copy of the fixture
    // delete the folder the parent still uses, and would run the remaining tests twice.
    std::_Exit(status);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // The exit status has a meaning only if the child was not killed by a signal.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
