// Texture information: the lines mode 8 prints for a container.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/tt_fixture.h"
#include "ttlib.h"

namespace {

// Returns what the conversion prints and stores its code in result. Settings are reset first, so
// nothing from the previous file carries over.
std::string Info(const std::filesystem::path& path, int* result) {
    TTResetConvertSettings();
    TTConvertSettings* s = TTGetConvertSettings();
    s->textureMode = 8;
    // s points at the shared settings, so the path is copied into their fixed buffer, cut short if
    // it is too long.
    std::snprintf(s->inputPath, sizeof s->inputPath, "%s", path.c_str());
    // Capture starts just before the call and must be ended by GetCapturedStdout, so do not return
    // between the two.
    testing::internal::CaptureStdout();
    *result = TTConvertTexture(s);
    return testing::internal::GetCapturedStdout();
}

TEST(TtTextureInfo, LinesByContainer) {
    tttest::Captured captured;
    auto dir = tttest::ScratchDir("tt_texture_info");
    // One buffer serves the three files: 64 bytes are 8 x 16 texels at 4 bits or 8 x 8 at 8 bits.
    std::vector<uint8_t> data(64, 0);
    // An index of -1 leaves out the index chunk, so the file is 16 header bytes and 64 of data,
    // the 80 expected below.
    ASSERT_EQ(TTWritePvrFile((dir / "clut.svr").c_str(), -1, 0, 0x6208, 8, 16, 64, data.data(), 0), 1);
    // Data size counts the palette too: 64 index bytes and 256 entries of 2 bytes make 576. The
    // temporary vector lives until the call has returned.
    ASSERT_EQ(TTWriteGvrBindFile((dir / "bind.gvr").c_str(), 7, 3, 0x2809, 8, 8, 64, data.data(), 5, 256, std::vector<uint8_t>(512).data()),
              1);
    // 0x7F is not a known texture type, while the low byte 05 still names a pixel format, so one
    // line is unknown and the other is not.
    ASSERT_EQ(TTWritePvrFile((dir / "odd.pvr").c_str(), 0x10, 2, 0x7F05, 8, 8, 64, data.data(), 0), 1);
    struct Case {
        const char* file;
        // Each text is looked for on its own, so their order in the output is not checked.
        std::vector<std::string> lines;
    } cases[] = {
        {"clut.svr",
         {"GLOBAL INDEX  : not exist\n", "PALETTE BANKID: undefined\n",
          "TEXTURE FORMAT: PLAYSTATION2 COLOR LOOKUP TABLE4\n", "PIXEL FORMAT  : RGBA5551\n", "WIDTH         : 8 pixel\n",
          "HEIGHT        : 16 pixel\n", "DATA SIZE     : 64 (00000040h) bytes (except header)\n",
          "FILE SIZE     : 80 (00000050h) bytes\n"}},
        {"bind.gvr",
         {"GLOBAL INDEX  : 7 (00000007h)\n", "TEXTURE FORMAT: GAMECUBE 8BIT BIND. 16BPP COLOR TABLE\n",
          "PIXEL FORMAT  : RGB5A3\n", "DATA SIZE     : 576 (00000240h) bytes (except header)\n"}},
        {"odd.pvr",
         {"GLOBAL INDEX  : 16 (00000010h)\n", "TEXTURE FORMAT: UNKNOWN(00007F00h)\n", "PIXEL FORMAT  : RGB555(PCX)\n"}},
    };
    for (const Case& c : cases) {
        int result = -1;
        std::string text = Info(dir / c.file, &result);
        EXPECT_EQ(result, 0) << c.file;
        // The file name has to open the output, after one empty line.
        EXPECT_EQ(text.rfind("\nFILENAME      : " + (dir / c.file).string() + "\n", 0), 0u) << text;
        for (const std::string& line : c.lines) EXPECT_NE(text.find(line), std::string::npos) << c.file << ": " << line << text;
        // The bank line belongs to the palette texture alone; the other two must not print it even
        // as undefined.
        if (std::string(c.file) != "clut.svr") {
            EXPECT_EQ(text.find("PALETTE BANKID"), std::string::npos) << text;
        }
    }
    // Not a container; not a file.
    tttest::WriteFile(dir / "junk.pvr", {1, 2, 3});
    // A file too short to be a container gives 2005, a missing one 1002.
    int result = 0;
    Info(dir / "junk.pvr", &result);
    EXPECT_EQ(result, 2005);
    Info(dir / "none.pvr", &result);
    EXPECT_EQ(result, 1002);
    // A texture chunk shorter than its own type/size header has no size to print.
    tttest::WriteFile(dir / "short.pvr",
                      tttest::Join({tttest::Chunk("PVRT", {1, 2, 3, 4}), tttest::Chunk("GBIX", std::vector<uint8_t>(8))}));
    // The chunk holds 4 bytes where type and size need 8. The GBIX chunk behind it means the file
    // itself goes on, so only the chunk's own length shows that the header is incomplete.
    std::string text = Info(dir / "short.pvr", &result);
    EXPECT_EQ(result, 2005);
    EXPECT_EQ(text.find("DATA SIZE"), std::string::npos) << text;
    // There is no fixture here, so the test itself clears mode 8 and the last path from the shared
    // settings.
    TTResetConvertSettings();
}

// The path forms read the header of the family's own chunk and answer the
// texel bytes after it; C reaches them as the ...File names, the stream forms
// keep the shared names.
TEST(TtTextureInfo, HeaderReadersByPath) {
    tttest::Captured captured;
    auto dir = tttest::ScratchDir("tt_texture_info_paths");
    std::vector<uint8_t> data(64, 0x11);
    ASSERT_EQ(TTWritePvrFile((dir / "a.svr").c_str(), 3, 0, 0x6208, 8, 16, 64, data.data(), 0), 1);
    ASSERT_EQ(TTWriteUvrFile((dir / "b.uvr").c_str(), 3, 0, 0x8001, 16, 2, 64, data.data(), 0), 1);
    ASSERT_EQ(TTWriteGvrFile((dir / "c.gvr").c_str(), 3, 0, 0x0105, 4, 8, 64, data.data()), 1);
    tttest::WriteFile(dir / "short.pvr", tttest::Chunk("PVRT", {1, 2, 3, 4}));
    // A size of 0 marks a read that must fail: a file of the other family, a cut header or a
    // missing file.
    struct Case {
        const char* file;
        bool gc;
        uint32_t size, type;
        int width, height;
    } cases[] = {
        {"a.svr", false, 64, 0x6208, 8, 16}, {"b.uvr", false, 64, 0x8001, 16, 2}, {"c.gvr", true, 64, 0x0105, 4, 8},
        {"c.gvr", false, 0, 0, 0, 0},        {"a.svr", true, 0, 0, 0, 0},         {"short.pvr", false, 0, 0, 0, 0},
        {"none.pvr", false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.gc ? " as GVRT" : " as PVRT/UVRT"));
        // Start values that no case expects, so a field the reader did not touch can be
        // recognised.
        TTTextureHeader header{0xDEAD, 7, 7};
        std::string path = (dir / c.file).string();
        uint32_t size = c.gc ? TTReadGvrtHeader(&header, path.c_str()) : TTReadTextureHeader(&header, path.c_str());
        EXPECT_EQ(size, c.size);
        TTTextureHeader byName{0xDEAD, 7, 7};
        // The ...File name must give the same size and type as the shared name.
        EXPECT_EQ(c.gc ? TTReadGvrtHeaderFile(&byName, path.c_str()) : TTReadTextureHeaderFile(&byName, path.c_str()),
                  c.size);
        EXPECT_EQ(byName.type, header.type);
        if (!c.size) {
            EXPECT_EQ(header.type, 0xDEADu);  // left as it was
            // After a failure the header still holds its start values, so comparing it with the
            // zeros of the case would fail.
            continue;
        }
        EXPECT_EQ(header.type, c.type);
        EXPECT_EQ(header.width, c.width);
        EXPECT_EQ(header.height, c.height);
    }
    // Failed reads are reported by the size of 0 alone; even the missing file must not raise an
    // error message.
    EXPECT_TRUE(captured.errors.empty());
}

}  // namespace
