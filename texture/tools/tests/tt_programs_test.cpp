// Drives the six converter programs as a user would.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools_support.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status;
    std::string out, err;
};

std::string Text(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class TtPrograms : public ::testing::Test {
protected:
    void SetUp() override {
        dir = tttest::ScratchDir("tt_programs");
        fs::create_directories(dir / "t");
        tttest::WritePng(dir / "t" / "in.png", 32, 32, Colour);
    }
    static uint32_t Colour(int x, int y) {
        return 0xFF000000u | static_cast<uint32_t>(x * 8) << 16 | static_cast<uint32_t>(y * 8) << 8 | 0x40;
    }
    // Runs a program of bin/ in the scratch folder.
    Outcome Program(const std::string& commandLine) {
        std::string command = "cd '" + dir.string() + "' && '" KX_TOOLS_BIN_DIR "/" + commandLine + " >out.txt 2>err.txt";
        int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Text(dir / "out.txt"), Text(dir / "err.txt")};
    }
    // Largest difference of any channel against the source colours.
    static int MaxError(const uint32_t* argb) {
        int worst = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                uint32_t a = argb[y * 32 + x], b = Colour(x, y);
                for (int shift : {0, 8, 16, 24}) {
                    int d = std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
                    if (d > worst) worst = d;
                }
            }
        return worst;
    }
    fs::path dir;
};

TEST_F(TtPrograms, UsageAndVersions) {
    Outcome help = Program("pvrconv' -h");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.find("\nPVR Converter Version 1.11.00\n\nUsage:\n-<command line>-\n"
                            "    convert      : pvrconv [options] <infile1> [<outpath>]\n"),
              0u)
        << help.out;
    EXPECT_NE(help.out.find("    outfile      : .pvr .pvp(palette)\n"), std::string::npos);
    EXPECT_NE(help.out.find("    -h or -help"), std::string::npos);
    EXPECT_EQ(help.err, "");
    struct Case {
        const char *program, *line;
    } cases[] = {{"pvrconv", "PVR Converter Version 1.11.00\n"}, {"svrconv", "SVR Converter Version 1.11.01\n"},
                 {"gvrconv", "GVR Converter Version 1.11.01\n"}, {"xvrconv", "XVR Converter Version 1.11.01\n"},
                 {"uvrconv", "UVR Converter Version 1.11.00\n"}, {"ddsconv", "DDS Converter Version 1.11.00\n"}};
    for (const Case& c : cases) {
        Outcome version = Program(std::string(c.program) + "' -v");
        EXPECT_EQ(version.status, 0);
        EXPECT_EQ(version.out, c.line);
    }
}

TEST_F(TtPrograms, CommandLineFaultsExitNonZero) {
    Outcome none = Program("svrconv'");
    EXPECT_NE(none.status, 0);
    EXPECT_EQ(none.err, "not specified input file\n");
    Outcome missing = Program("xvrconv' t/in.png -mml");
    EXPECT_NE(missing.status, 0);
    EXPECT_EQ(missing.err, "not enough parameter.\"-mml\" needs 1 params\n");
    EXPECT_FALSE(fs::exists(dir / "in.xvr"));
    Outcome many = Program("uvrconv' a.png b.png c.png d.png");
    EXPECT_NE(many.status, 0);
    EXPECT_EQ(many.err, "too many file names\n");
    Outcome absent = Program("ddsconv' t/none.png");
    EXPECT_NE(absent.status, 0);
    EXPECT_NE(absent.err.find("conversion failed"), std::string::npos) << absent.err;
}

TEST_F(TtPrograms, DdsDxt1ReadsBackInImageMagick) {
    ASSERT_EQ(std::system("convert -version 2>/dev/null | grep -q 'Version: ImageMagick'"), 0)
        << "ImageMagick reads the file back; ./test.sh installs it";
    Outcome run = Program("ddsconv' -d1 t/in.png");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_TRUE(fs::exists(dir / "in.dds")) << run.out;
    std::string command = "cd '" + dir.string() + "' && convert in.dds -depth 8 rgba:in.rgba 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto rgba = tttest::ReadFile(dir / "in.rgba");
    ASSERT_GE(rgba.size(), 32u * 32 * 4);  // level 0 comes first
    std::vector<uint32_t> argb(32 * 32);
    for (size_t i = 0; i < argb.size(); ++i)
        argb[i] = static_cast<uint32_t>(rgba[i * 4 + 3]) << 24 | rgba[i * 4] << 16 | rgba[i * 4 + 1] << 8 |
                  rgba[i * 4 + 2];
    EXPECT_LE(MaxError(argb.data()), 24);  // DXT1 endpoints are RGB565, the rest interpolated
}

TEST_F(TtPrograms, PvrTwiddledRgb565DecodesInThePreview) {
    Outcome run = Program("pvrconv' -t -5 t/in.png");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    uint32_t* texels = nullptr;
    int32_t w = 0, h = 0, offset = 0;
    ASSERT_EQ(TTLoadPvrPreviewFile(&texels, &w, &h, 0, (dir / "in.pvr").c_str(), &offset), 0);
    ASSERT_EQ(w, 32);
    ASSERT_EQ(h, 32);
    EXPECT_LE(MaxError(texels + offset), 7);  // 5 and 6 bits a channel
    TTFree(texels);
}

TEST_F(TtPrograms, GvrReadsBackThroughTheContainerDecoder) {
    Outcome run = Program("gvrconv' t/in.png");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    int w = 0, h = 0, levels = 0;
    uint8_t *texels = nullptr, *base = nullptr;
    uint32_t type = 0;
    ASSERT_GE(TTLoadContainerArgb(&w, &h, &texels, &type, (dir / "in.gvr").c_str(), &base, &levels), 0);
    ASSERT_NE(base, nullptr);
    ASSERT_EQ(w, 32);
    ASSERT_EQ(h, 32);
    EXPECT_LE(MaxError(reinterpret_cast<const uint32_t*>(base)), 7);
    TTFree(texels);
}

}  // namespace
