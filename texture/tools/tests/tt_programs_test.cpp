// Drives the six converter programs as a user would.
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <list>
#include <map>
#include <set>
#include <sstream>

#include "tools_support.h"

namespace {

namespace fs = std::filesystem;
using tttools_test::ContainerRead;

// One finished run of a converter: its exit status, or -1 when the shell did not end by an
// ordinary exit, and the full text of both streams. A merged run leaves err empty, since
// everything went to out.
struct Outcome {
    int status;
    std::string out, err;
};

// Gives the whole file as one string. A file that cannot be opened yields an empty string rather
// than a failure, which Program relies on when a merged run has no err.txt.
std::string Text(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Fixture for the tests below. Programs run with dir as their working folder, sources lie in
// dir/t, and a run given no output folder leaves its result directly in dir.
class TtPrograms : public ::testing::Test {
protected:
    void SetUp() override {
        dir = tttest::ScratchDir("tt_programs");
        fs::create_directories(dir / "t");
        tttest::WritePng(dir / "t" / "in.png", 32, 32, Colour);
    }
    // The test picture as 0xAARRGGBB: red grows with x, green with y, blue is fixed, alpha is
    // full. Up to 31 the ramps fit a byte (31 * 8 = 248). On the 2048 wide picture the excess bits
    // of x * 8 land in the alpha byte, which is already all ones, so red wraps and the texel stays
    // opaque.
    static uint32_t Colour(int x, int y) {
        return 0xFF000000u | static_cast<uint32_t>(x * 8) << 16 | static_cast<uint32_t>(y * 8) << 8 | 0x40;
    }
    // Runs a program of bin/ in the scratch folder; `merged`: both streams into out,
    // as a terminal shows them.
    Outcome Program(const std::string& commandLine, bool merged = false) {
        // The quote opened before the bin path is closed by the caller, straight after the
        // program's name: "pvrconv' -h" becomes '<bin>/pvrconv' -h. A command line without that
        // quote would be a shell syntax error. Quoting lets the folders hold spaces, though not a
        // single quote.
        std::string command = "cd '" + dir.string() + "' && '" KX_TOOLS_BIN_DIR "/" + commandLine +
                              (merged ? " >out.txt 2>&1" : " >out.txt 2>err.txt");
        // A merged run does not write err.txt, so one left by an earlier run would otherwise be
        // read back as this run's errors.
        if (merged) fs::remove(dir / "err.txt");
        // std::system returns a wait status, not the exit code, so it has to be taken apart before
        // it can be compared with 0, 1, 2 or 3.
        int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Text(dir / "out.txt"), Text(dir / "err.txt")};
    }
    // Largest difference of any channel against the source colours.
    static int MaxError(const uint32_t* argb) {
        // Expects 32 x 32 texels packed row by row, with no padding between rows. One bad channel
        // in one texel is enough to set the result.
        int worst = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                uint32_t a = argb[y * 32 + x], b = Colour(x, y);
                // Shift 24 is included, so lost or altered alpha counts as an error just as a
                // colour does.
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
    // Comparing the position with 0, rather than with npos, also demands that nothing is printed
    // ahead of the banner.
    EXPECT_EQ(help.out.find("\nPVR Converter Version 1.11.00\n\nUsage:\n-<command line>-\n"
                            "    convert      : pvrconv [options] <infile1> [<outpath>]\n"),
              0u)
        << help.out;
    EXPECT_NE(help.out.find("    outfile      : .pvr .pvp(palette)\n"), std::string::npos);
    EXPECT_NE(help.out.find("    -h or -help"), std::string::npos);
    EXPECT_NE(help.out.find("                   .gif .jpg .jpeg\n    outfile"), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");
    struct Case {
        const char *program, *line;
    } cases[] = {{"pvrconv", "PVR Converter Version 1.11.00\n"}, {"svrconv", "SVR Converter Version 1.11.01\n"},
                 {"gvrconv", "GVR Converter Version 1.11.01\n"}, {"xvrconv", "XVR Converter Version 1.11.01\n"},
                 {"uvrconv", "UVR Converter Version 1.11.00\n"}, {"ddsconv", "DDS Converter Version 1.11.00\n"}};
    // The version output is compared as a whole, so an extra line or a leading newline fails,
    // unlike the help text, whose banner follows a blank line.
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
    // The option stands last on the line, so its value is missing. The picture before it is valid,
    // and the check below shows that it was not converted all the same.
    Outcome missing = Program("xvrconv' t/in.png -mml");
    EXPECT_NE(missing.status, 0);
    EXPECT_EQ(missing.err, "not enough parameter.\"-mml\" needs 1 params\n");
    EXPECT_FALSE(fs::exists(dir / "in.xvr"));
    // None of these four files exists, yet the message is about their number: the count is judged
    // before any of them is opened.
    Outcome many = Program("uvrconv' a.png b.png c.png d.png");
    EXPECT_NE(many.status, 0);
    EXPECT_EQ(many.err, "too many file names\n");
    Outcome absent = Program("ddsconv' t/none.png");
    EXPECT_NE(absent.status, 0);
    EXPECT_NE(absent.err.find("conversion failed"), std::string::npos) << absent.err;

    // A command line the converter cannot take as typed stops before anything
    // is written (2); a place to write that is not there is refused naming it (1);
    // an option that cannot act on this picture is a warning (3).
    tttest::WritePng(dir / "t" / "big.png", 2048, 8, Colour);
    // The messages spell out the source's absolute path with symbolic links resolved. A scratch
    // folder reached through a link would not match them if dir were used as it stands.
    const std::string t = (fs::canonical(dir) / "t").string();
    struct Case {
        const char* line;
        int status;
        std::string says;  // on standard error
    } cases[] = {
        {"pvrconv' -zz t/in.png", 2, "unknown option \"-zz\""},
        {"pvrconv' -gi abc t/in.png", 2, "bad value \"abc\" for -gi"},
        {"pvrconv' -gi 99999999999 t/in.png", 2, "bad value \"99999999999\" for -gi"},
        {"svrconv' -mml abc t/in.png", 2, "bad value \"abc\" for -mml"},
        {"svrconv' -mml -1 t/in.png", 2, "bad value \"-1\" for -mml"},
        {"svrconv' -tc 300,0,0 t/in.png", 2, "bad value \"300,0,0\" for -tc"},
        {"svrconv' -ps a,b,c t/in.png", 2, "bad value \"a,b,c\" for -ps"},
        {"svrconv' -pa0 9x t/in.png", 2, "bad value \"9x\" for -pa0"},
        {"ddsconv' -p nosuch t/in.png", 2, "bad value \"nosuch\" for -p: no such folder"},
        {"ddsconv' -nm t/in.png t/b.png t/c.png", 2, "too many file names: \"" + t + "/c.png\""},
        {"ddsconv' -ddsout sub/x.dds -p t t/in.png", 2, "names a folder, and so does the output path"},
        {"ddsconv' -nm t/in.png outdir", 1, "\"" + fs::canonical(dir).string() + "/outdir\" is no folder, and a PNG source takes no alpha file"},
        {"ddsconv' -ddsout nosuch/x.dds t/in.png", 1, "cannot open file=\"nosuch/x.dds\" mode=wb (cannot write to the folder of"},
        {"pvrconv' t/big.png", 1, "\"" + t + "/big.png\" is 2048x8; this target takes sides of 1024 at most"},
        {"pvrconv' -8 t/in.png", 3, "-8 (ARGB8888) is for palettized textures (-p4, -p8) only; not applied"},
        {"pvrconv' -mm -r t/in.png", 3, "-mm: the texture was written without mipmaps"},
        {"pvrconv' -bu -v4 t/in.png", 3, "BUMP texture (-bu) is written twiddled; -v4 not applied"},
        {"svrconv' -c8 -ps 70,0,16 t/in.png", 1, ""},  // palettized from BMPs only
        {"uvrconv' -tc 1,2,3 t/in.png", 3, "no texel of \"" + t + "/in.png\" has the transparent colour 1,2,3"},
    };
    for (const Case& c : cases) {
        // Each row looks for these outputs, so leftovers of an earlier row, in particular one that
        // ended with status 3 and wrote its texture, have to go first.
        fs::remove(dir / "in.pvr"), fs::remove(dir / "in.dds"), fs::remove(dir / "in.svr");
        Outcome run = Program(c.line);
        EXPECT_EQ(run.status, c.status) << c.line << run.out << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.line << "\n" << run.err;
        // Status 3 means converted with a warning, so an output may be there. Rows ending in 1 or
        // 2 must leave none.
        if (c.status != 3) {
            EXPECT_FALSE(fs::exists(dir / "in.pvr") || fs::exists(dir / "in.dds") || fs::exists(dir / "in.svr")) << c.line;
        }
    }
    // An output name with its folder is written there, a relative or an absolute one.
    fs::create_directories(dir / "sub");
    // The scratch folder is the working folder, so sub/x.dds has to end up in dir/sub. The last
    // check rules out that the folder part was dropped and the file written to dir under its bare
    // name.
    EXPECT_EQ(Program("ddsconv' -ddsout sub/x.dds t/in.png").status, 0);
    EXPECT_EQ(Program("ddsconv' -ddsout '" + (dir / "sub" / "y.dds").string() + "' t/in.png").status, 0);
    EXPECT_TRUE(fs::exists(dir / "sub" / "x.dds") && fs::exists(dir / "sub" / "y.dds"));
    EXPECT_FALSE(fs::exists(dir / "x.dds") || fs::exists(dir / "y.dds"));
    // .jpeg as .jpg.
    ASSERT_EQ(std::system(("cd '" + t + "' && convert in.png in.jpeg").c_str()), 0);
    EXPECT_EQ(Program("ddsconv' t/in.jpeg").status, 0);
}

TEST_F(TtPrograms, DdsDxt1ReadsBackInImageMagick) {
    // The status of a pipeline is that of its last command, so this is grep's verdict: it fails
    // when convert is absent and also when another program of that name answers.
    ASSERT_EQ(std::system("convert -version 2>/dev/null | grep -q 'Version: ImageMagick'"), 0)
        << "ImageMagick reads the file back; ./test.sh installs it";
    Outcome run = Program("ddsconv' -d1 t/in.png");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_TRUE(fs::exists(dir / "in.dds")) << run.out;
    std::string command = "cd '" + dir.string() + "' && convert in.dds -depth 8 rgba:in.rgba 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto rgba = tttest::ReadFile(dir / "in.rgba");
    // Raw RGBA output holds the images of the file one after another, so mipmaps make it longer
    // than 32 * 32 * 4 = 4096 bytes. The size is therefore a lower bound and the loop below stops
    // after 1024 texels.
    ASSERT_GE(rgba.size(), 32u * 32 * 4);  // level 0 comes first
    // Repacks the R, G, B, A bytes into the 0xAARRGGBB words that MaxError compares.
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
    // The loader allocates the buffer and reports in offset where the 32 x 32 level starts,
    // counted in texels. The comparison uses texels + offset, but TTFree must be given the pointer
    // as it was returned.
    ASSERT_EQ(TTLoadPvrPreviewFile(&texels, &w, &h, 0, (dir / "in.pvr").c_str(), &offset), 0);
    ASSERT_EQ(w, 32);
    ASSERT_EQ(h, 32);
    // Example: red 248 is stored in 5 bits as 31, which expands to 248 by shifting or to 255 by
    // copying the top bits down. A limit of 7 admits either way.
    EXPECT_LE(MaxError(texels + offset), 7);  // 5 and 6 bits a channel
    TTFree(texels);
}

TEST_F(TtPrograms, GvrReadsBackThroughTheContainerDecoder) {
    Outcome run = Program("gvrconv' t/in.png");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ContainerRead read(dir / "in.gvr");
    ASSERT_GE(read.result, 0);
    ASSERT_NE(read.base, nullptr);
    ASSERT_EQ(read.w, 32);
    ASSERT_EQ(read.h, 32);
    // The decoder gives bytes in the order blue, green, red, alpha, which a little-endian machine
    // reads as 0xAARRGGBB, the layout of Colour. The limit is the one used for 5 and 6 bit
    // channels.
    EXPECT_LE(MaxError(reinterpret_cast<const uint32_t*>(read.base)), 7);
}

TEST_F(TtPrograms, NoSuffixSourceInAFolderWithADot) {
    // A 16 x 16 TGA without a suffix, in a folder named as mktemp -d names them.
    std::vector<uint8_t> tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 0, 16, 0, 24, 0x20};
    // Texels are stored as blue, green, red. The 256 of them carry red 0 to 255, so i just fits
    // the byte.
    for (int i = 0; i < 16 * 16; ++i) tga.insert(tga.end(), {0x20, 0x40, static_cast<uint8_t>(i)});
    fs::create_directories(dir / "work.d");
    tttest::WriteFile(dir / "work.d" / "tganoext", tga);
    for (const char* tool : {"pvrconv", "svrconv", "gvrconv", "xvrconv", "uvrconv", "ddsconv"}) {
        // The first three letters of a tool's name are its suffix: pvrconv writes .pvr and ddsconv
        // writes .dds.
        const std::string suffix = std::string(".") + std::string(tool).substr(0, 3);
        fs::remove(dir / ("tganoext" + suffix));
        // The only dot in the source path belongs to the folder. Taking it for the start of a
        // suffix would cut the name at "work", so the output is expected as tganoext plus the
        // tool's suffix, in the scratch folder.
        Outcome run = Program(std::string(tool) + "' -ns work.d/tganoext");
        EXPECT_EQ(run.status, 0) << tool << run.out << run.err;
        // With no suffix to go by, the picture's kind has to come from its content, and the tag
        // shows that it was recognised.
        EXPECT_NE(run.out.find("[TGA]"), std::string::npos) << tool << run.out;
        EXPECT_TRUE(fs::exists(dir / ("tganoext" + suffix))) << tool;
    }
}

TEST_F(TtPrograms, XboxLuminanceOptionsWriteTheFormatsTheyName) {
    // The four channels follow different formulas, so the texel read back tells which source
    // channel an option took. At x = 10, y = 3 they are alpha 215, red 80, green 24 and blue 74.
    tttest::WritePng(dir / "t" / "lum.png", 32, 32, [](int x, int y) {
        return static_cast<uint32_t>(255 - 4 * x) << 24 | static_cast<uint32_t>(8 * x) << 16 |
               static_cast<uint32_t>(8 * y) << 8 | static_cast<uint32_t>(0x40 + x);
    });
    // The expected texels show what each option stores. -8l spreads red over all three colours,
    // -8al puts it into alpha as well, -88al keeps the source alpha beside it, -8a1 keeps alpha
    // alone over white, and -16l keeps green and blue under a full red.
    struct Case {
        const char* option;
        uint32_t format;
        uint32_t (*texel)(int x, int y);  // what the written texture reads back as, 0xAARRGGBB
    } cases[] = {
        {"-8l", 0, [](int x, int) { return 0xFF000000u | 0x010101u * static_cast<uint32_t>(8 * x); }},
        {"-8al", 1, [](int x, int) { return 0x01010101u * static_cast<uint32_t>(8 * x); }},
        {"-88al", 11,
         [](int x, int) { return static_cast<uint32_t>(255 - 4 * x) << 24 | 0x010101u * static_cast<uint32_t>(8 * x); }},
        {"-8a1", 10, [](int x, int) { return static_cast<uint32_t>(255 - 4 * x) << 24 | 0xFFFFFFu; }},
        {"-16l", 17,
         [](int x, int y) { return 0xFFFF0000u | static_cast<uint32_t>(8 * y) << 8 | static_cast<uint32_t>(0x40 + x); }},
    };
    for (const Case& c : cases) {
        fs::remove(dir / "lum.xvr");
        Outcome run = Program(std::string("xvrconv' -nm ") + c.option + " t/lum.png");
        ASSERT_EQ(run.status, 0) << c.option << run.out << run.err;
        ContainerRead read(dir / "lum.xvr");
        ASSERT_GE(read.result, 0) << c.option;
        ASSERT_NE(read.base, nullptr) << c.option;
        // The low byte of the type is the format from the table and the part above it is the same
        // for all rows: -88al, format 11, must read 0x700B.
        EXPECT_EQ(read.type, 0x7000u | c.format) << c.option;
        // Counting the mismatches gives one failure line per option instead of up to 1024.
        int wrong = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const uint8_t* t = read.base + 4 * (y * 32 + x);
                uint32_t argb = static_cast<uint32_t>(t[3]) << 24 | t[2] << 16 | t[1] << 8 | t[0];
                wrong += argb != c.texel(x, y);
            }
        EXPECT_EQ(wrong, 0) << c.option;
    }
}

TEST_F(TtPrograms, DamagedAndRefusedPicturesSayWhyOnLinesOfTheirOwn) {
    ASSERT_EQ(std::system("convert -version 2>/dev/null | grep -q 'Version: ImageMagick'"), 0)
        << "ImageMagick makes the pictures; ./test.sh installs it";
    // Noise, so the cut falls in the scan data rather than in the headers.
    const std::string make = "cd '" + dir.string() + "/t' && convert -seed 7 -size 32x64 xc:gray +noise Random whole.jpg && " +
                             "head -c $(( $(stat -c %s whole.jpg) / 2 )) whole.jpg >cut.jpg && " +
                             "convert -size 32x32 gradient: -depth 16 deep.png";
    // The steps are joined by &&, so any of them failing stops the test here rather than in a
    // later check on a file that was not made.
    ASSERT_EQ(std::system(make.c_str()), 0);

    // A cut JPEG is written as libjpeg decodes it, with a warning and status 3.
    Outcome cut = Program("pvrconv' t/cut.jpg");
    EXPECT_EQ(cut.status, 3) << cut.out << cut.err;
    const std::string head = "warning : truncated JPEG \"" + (dir / "t" / "cut.jpg").string() +
                             "\" (Premature end of JPEG file): ";
    // rfind with position 0 can match at the start alone, so this reads "begins with": the warning
    // must be the very first thing on standard error.
    EXPECT_EQ(cut.err.rfind(head, 0), 0u) << cut.err;
    // The number of missing rows is left open, because it depends on how the encoder spread the
    // data over the file. Only the total of 64 rows and the closing count of warnings are fixed.
    EXPECT_NE(cut.err.find(" of 64 rows missing\npvrconv: converted with 1 warning\n"), std::string::npos) << cut.err;
    EXPECT_TRUE(fs::exists(dir / "cut.pvr"));

    // A refusal names the depth; neither it nor the failure trails the progress line.
    Outcome deep = Program("pvrconv' t/deep.png", true);
    EXPECT_EQ(deep.status, 1) << deep.out;
    // Both streams share out.txt in a merged run, so the text holds them in the order they were
    // written. Matching "]", a newline and then "Error" shows that the progress line was ended
    // before the message began.
    EXPECT_NE(deep.out.find("]\nError : \"" + (dir / "t" / "deep.png").string() +
                            "\" is a PNG of 16 bits per sample, which cannot be read (8 bits at most)\n"
                            "pvrconv: conversion failed (result 2000)\n"),
              std::string::npos)
        << deep.out;
}

// Every file under the folder but the captured streams, by relative path.
std::map<std::string, std::vector<uint8_t>> Snapshot(const fs::path& dir) {
    // Comparing two such maps finds files added, removed or changed. Folders are not recorded, so
    // creating an empty one does not count as a difference.
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        // fs::relative resolves symbolic links, so a link to a file is entered under its target's
        // name with the target's bytes. A write through a link therefore shows up as a change of
        // the target. A hard link keeps an entry of its own.
        const std::string name = fs::relative(entry.path(), dir).string();
        if (entry.is_regular_file() && name != "out.txt" && name != "err.txt")
            files[name] = tttest::ReadFile(entry.path());
    }
    return files;
}

TEST_F(TtPrograms, AnOutputThatNamesAFileTheConversionReadsIsRefused) {
    const fs::path here = fs::canonical(dir);
    // A source of each tool's own kind beside the picture's copy, and a
    // palettized one whose palette file lies beside it.
    for (const char* tool : {"pvrconv", "svrconv", "gvrconv", "xvrconv", "uvrconv", "ddsconv"})
        ASSERT_EQ(Program(std::string(tool) + "' -nm -p . t/in.png").status, 0) << tool;
    // Two colours, red on the left half and blue on the right, so that the palettized texture
    // below needs very few entries.
    tttest::WritePng(dir / "t" / "few.png", 16, 16, [](int x, int) { return x < 8 ? 0xFFFF0000u : 0xFF0000FFu; });
    ASSERT_EQ(Program("svrconv' -a -nm t/few.png").status, 0);
    // Two rows of the table depend on this palette file. Without it they would test an absent
    // source instead of a refusal.
    ASSERT_TRUE(fs::exists(dir / "few.svp"));
    // A second name for the same file. Comparing paths cannot tell that link.xvr is in.xvr, so the
    // row using it passes only if the file itself is identified.
    fs::create_hard_link(dir / "in.xvr", dir / "link.xvr");

    struct Case {
        const char* line;         // program and arguments
        // The output is expected as it was typed, "./in.dds" included, while the source is
        // expected as a full resolved path, built from here.
        const char *output, *source;  // as the refusal names them; the source under the folder
    } cases[] = {
        {"pvrconv' in.pvr", "in.pvr", "in.pvr"},  // the same-kind copy
        {"pvrconv' -nm -1 in.pvr", "in.pvr", "in.pvr"},
        {"svrconv' in.svr", "in.svr", "in.svr"},
        {"svrconv' -8a in.svr", "in.svr", "in.svr"},
        {"gvrconv' in.gvr", "in.gvr", "in.gvr"},
        {"xvrconv' -8 in.xvr", "in.xvr", "in.xvr"},
        {"xvrconv' in.xvr -xvrout link.xvr", "link.xvr", "in.xvr"},
        {"uvrconv' in.uvr", "in.uvr", "in.uvr"},
        {"ddsconv' -nm in.dds", "in.dds", "in.dds"},
        {"ddsconv' -d1 -p . ./in.dds", "./in.dds", "in.dds"},
        {"gvrconv' t/in.png -gvrout in.png -p t", "t/in.png", "t/in.png"},
        {"svrconv' few.svp", "few.svp", "few.svp"},  // a palette file source
        {"svrconv' few.svr -svrout few.svp", "few.svp", "few.svp"},
    };
    for (const Case& c : cases) {
        // Taken anew for each row, so a row is judged by its own effect and not by what an earlier
        // one did.
        const auto before = Snapshot(dir);
        Outcome run = Program(c.line);
        EXPECT_EQ(run.status, 1) << c.line << run.out << run.err;
        EXPECT_NE(run.err.find(std::string("the output \"") + c.output + "\""), std::string::npos) << c.line << run.err;
        EXPECT_NE(run.err.find("\"" + (here / c.source).string() + "\"; nothing was written\n"), std::string::npos)
            << c.line << run.err;
        // A plain truth check rather than EXPECT_EQ, which would print the contents of the files
        // when they differ.
        EXPECT_TRUE(Snapshot(dir) == before) << c.line;
    }
}

// The container type code of a file, 0 when it does not read back.
uint32_t TypeOf(const fs::path& path) {
    // Any negative result counts as unreadable. Otherwise the code has the pixel format in its low
    // byte and the texel layout in the byte above, which the layout test below takes apart.
    ContainerRead read(path);
    return read.result < 0 ? 0 : read.type;
}

TEST_F(TtPrograms, SameKindSourcesAreCopiedOnlyWhenNothingAskedChangesThem) {
    // made holds the options that produce the source texture from the picture, asked those of the
    // later run that takes this texture as its input.
    struct Case {
        const char *tool, *made, *asked, *file;
    } cases[] = {
        {"pvrconv", "-nm -5", "-nm -1", "in.pvr"}, {"pvrconv", "-5", "-nm", "in.pvr"},  // levels dropped
        {"svrconv", "-nm", "-nm -8a", "in.svr"},    {"gvrconv", "-nm", "-nm -8", "in.gvr"},
        {"xvrconv", "-nm -5", "-nm -8", "in.xvr"}, {"uvrconv", "-nm", "-nm -8", "in.uvr"},
    };
    for (const Case& c : cases) {
        const std::string tool = c.tool;
        // Emptied for every row: pvrconv comes twice with the same file name, and a texture left
        // by its first row could satisfy the second.
        for (const char* folder : {"src", "ref", "copy", "asked"}) {
            fs::remove_all(dir / folder);
            fs::create_directories(dir / folder);
        }
        ASSERT_EQ(Program(tool + "' " + c.made + " -p src t/in.png").status, 0) << tool;
        // What the asked options give from the picture itself.
        ASSERT_EQ(Program(tool + "' " + c.asked + " -p ref t/in.png").status, 0) << tool;
        // Precondition of the row: the asked options must lead to another type than the source
        // has. If they did not, an unwanted copy would pass the type check at the end.
        ASSERT_NE(TypeOf(dir / "ref" / c.file), TypeOf(dir / "src" / c.file)) << tool << " " << c.asked;

        // No format option is given here, so nothing asked changes the texture. The index message
        // marks this road, and the texture must come out byte for byte the same.
        Outcome copy = Program(tool + "' -p copy src/" + c.file);
        EXPECT_EQ(copy.status, 0) << tool << copy.out << copy.err;
        EXPECT_NE(copy.out.find("[UPDATE GLOBAL INDEX"), std::string::npos) << tool << copy.out;
        EXPECT_EQ(tttest::ReadFile(dir / "copy" / c.file), tttest::ReadFile(dir / "src" / c.file)) << tool;

        Outcome asked = Program(tool + "' " + c.asked + " -p asked src/" + c.file);
        EXPECT_EQ(asked.status, 0) << tool << " " << c.asked << asked.out << asked.err;
        EXPECT_EQ(asked.out.find("[UPDATE GLOBAL INDEX"), std::string::npos) << tool << asked.out;
        // Only the type is compared with the direct conversion. The texels went through the
        // source's format first and may have lost bits there that the picture still has.
        EXPECT_EQ(TypeOf(dir / "asked" / c.file), TypeOf(dir / "ref" / c.file)) << tool << " " << c.asked;
    }
}

TEST_F(TtPrograms, LayoutRewriteSaysWhatItDoesNotApply) {
    fs::create_directories(dir / "src");
    fs::create_directories(dir / "dma");
    ASSERT_EQ(Program("pvrconv' -tmo -p src t/in.png").status, 0);
    // Fixes the starting point: layout 0x02, read from the second byte of the type. >> binds
    // tighter than &, so the shift is done first.
    ASSERT_EQ(TypeOf(dir / "src" / "in.pvr") >> 8 & 0xFF, 0x02u);
    Outcome run = Program("pvrconv' -2tmd -1 -p dma src/in.pvr");
    EXPECT_EQ(run.status, 3) << run.out << run.err;
    EXPECT_NE(run.err.find("not applied: pixel format\n"), std::string::npos) << run.err;
    // The layout byte alone may change: a source of 0x0201 would have to become 0x1201. The low
    // byte stays, which is what the warning about the pixel format announces.
    EXPECT_EQ(TypeOf(dir / "dma" / "in.pvr"), (TypeOf(dir / "src" / "in.pvr") & ~0xFF00u) | 0x1200u);
}

// A slow gradient: every 16 x 16 window is nearly flat, away from the
// formats' reconstruction values.
uint32_t Gradient(int x, int y) {
    // Rounds to the nearest integer. Over 64 x 64 texels red runs from 70 to 82, green from 150
    // down to 138 and blue from 101 to 107, so no channel comes near a limit where dithering would
    // be clipped.
    auto c = [](double v) { return static_cast<uint32_t>(std::lround(v)); };
    return 0xFF000000u | c(70 + (x + 2 * y) / 16.0) << 16 | c(150 - (2 * x + y) / 16.0) << 8 | c(101 + (x + y) / 20.0);
}

// What a stored field of `bits` stands for, by the dither's reconstruction.
int Reconstructed(int k, int bits) {
    // Field k stands for the middle of the range it covers: 5 bits with k = 8 gives 68, the middle
    // of 64 to 71. Four bits use a quarter point instead, the lower one below 8 and the upper one
    // from 8 on, so 4 gives 68 and 8 gives 140. Eight bits pass unchanged.
    switch (bits) {
        case 6: return 4 * k + 2;
        case 5: return 8 * k + 4;
        case 4: return 16 * k + (k & 8 ? 12 : 4);
        case 3: return 32 * k + 16;
        case 2: return 64 * k + 32;
        default: return k;
    }
}

// Holds w * h entries row by row, or none when the file could not be read. Callers test the number
// of entries before using them.
struct Stored {
    int w = 0, h = 0;
    std::vector<std::array<int, 3>> fields;  // red, green, blue as stored
};

// Level 0 of a container read back, each channel cut to the bits it was stored in.
Stored FromContainer(const fs::path& path, const int bits[3]) {
    ContainerRead read(path);
    if (read.result < 0 || !read.base) return {};
    Stored out{read.w, read.h, {}};
    for (int i = 0; i < out.w * out.h; ++i) {
        const uint8_t* t = read.base + 4 * i;
        // The bytes are blue, green, red, alpha. Shifting keeps the top bits, where an expanded
        // field still stands whole: a 5-bit 17 expanded to 140 gives 140 >> 3 = 17. With 8 bits
        // the byte stays as it is, and with 0 bits the result is 0 for any byte.
        out.fields.push_back({t[2] >> (8 - bits[0]), t[1] >> (8 - bits[1]), t[0] >> (8 - bits[2])});
    }
    return out;
}

// Level 0 of an uncompressed DDS file, unpacked by the format's layout.
Stored FromDds(const fs::path& path, int format) {
    auto file = tttest::ReadFile(path);
    Stored out{64, 64, {}};
    // Bytes per texel: one for format 8, three for format 1, four for formats 2 and 3, two for the
    // others.
    const int bytes = format == 8 ? 1 : format == 1 ? 3 : format == 2 || format == 3 ? 4 : 2;
    // The texels start after a 128 byte header. At two bytes each, level 0 needs 128 + 8192 = 8320
    // bytes. A shorter file gives an empty result, which the caller's count check reports.
    if (file.size() < 128u + 64 * 64 * bytes) return {};
    for (int i = 0; i < 64 * 64; ++i) {
        const uint8_t* p = &file[128 + static_cast<size_t>(i) * bytes];
        // Little-endian. The second byte is read only when the format has one, since for single
        // byte texels the last p[1] could lie beyond the end of the file.
        uint32_t v = p[0] | (bytes > 1 ? p[1] << 8 : 0);
        // The fields are cut out from the top down and alpha bits are ignored. In format 4, for
        // example, 0xF81F gives 31, 0, 31. Formats 8 and 10 share the 3-3-2 layout, the latter
        // with an alpha byte above it.
        switch (format) {
            case 4: out.fields.push_back({int(v >> 11), int(v >> 5 & 63), int(v & 31)}); break;
            case 5: case 6: out.fields.push_back({int(v >> 10 & 31), int(v >> 5 & 31), int(v & 31)}); break;
            case 7: case 11: out.fields.push_back({int(v >> 8 & 15), int(v >> 4 & 15), int(v & 15)}); break;
            case 8: case 10: out.fields.push_back({int(v >> 5 & 7), int(v >> 2 & 7), int(v & 3)}); break;
            default: out.fields.push_back({p[2], p[1], p[0]}); break;  // B, G, R bytes
        }
    }
    return out;
}

// The largest distance, in steps of the stored field, between the mean of a
// 16 x 16 window as stored and the mean of the source there.
double WorstWindowMean(const Stored& stored, const int bits[3]) {
    double worst = 0;
    // Windows are not clipped at the border, so width and height have to be multiples of 16. The
    // 64 x 64 picture gives 16 windows per channel.
    for (int wy = 0; wy < stored.h; wy += 16)
        for (int wx = 0; wx < stored.w; wx += 16)
            for (int c = 0; c < 3; ++c) {
                // Zero bits mean that the format has no such channel. For -i4 and -ia4 this leaves
                // red alone to be compared.
                if (!bits[c]) continue;
                double sum = 0;
                for (int y = wy; y < wy + 16; ++y)
                    for (int x = wx; x < wx + 16; ++x) {
                        const int source = static_cast<int>(Gradient(x, y) >> (16 - 8 * c) & 0xFF);
                        // Signed differences are summed, so texels rounded up and down cancel out.
                        // What remains is the shift of the average, which dithering is meant to
                        // keep near zero.
                        sum += Reconstructed(stored.fields[static_cast<size_t>(y) * stored.w + x][c], bits[c]) - source;
                    }
                // 256 texels to a window, then scaled by the step of the field. With 5 bits a step
                // is 8 levels, so a mean that is off by 0.8 levels counts as 0.1.
                worst = std::max(worst, std::fabs(sum / 256) / (1 << (8 - bits[c])));
            }
    return worst;
}

TEST_F(TtPrograms, DitherKeepsTheLocalMeanInTheWrittenFormat) {
    tttest::WritePng(dir / "t" / "grad.png", 64, 64, Gradient);
    struct Case {
        const char *program, *option, *output;
        int bits[3];     // red, green, blue as stored; 0: not a channel of the format; 8: exact
        int ddsFormat;   // the DDS pixel format; 0 for containers
    };
    const Case cases[] = {
        {"pvrconv", "-5", "grad.pvr", {5, 6, 5}, 0},  {"pvrconv", "-4", "grad.pvr", {4, 4, 4}, 0},
        {"pvrconv", "-1", "grad.pvr", {5, 5, 5}, 0},  {"svrconv", "-5", "grad.svr", {5, 5, 5}, 0},
        {"svrconv", "-8a", "grad.svr", {8, 8, 8}, 0}, {"svrconv", "-8", "grad.svr", {8, 8, 8}, 0},
        {"gvrconv", "-5", "grad.gvr", {5, 6, 5}, 0},  {"gvrconv", "-5a", "grad.gvr", {5, 5, 5}, 0},
        {"gvrconv", "-i4", "grad.gvr", {4, 0, 0}, 0}, {"gvrconv", "-ia4", "grad.gvr", {4, 0, 0}, 0},
        {"gvrconv", "-8", "grad.gvr", {8, 8, 8}, 0},  {"xvrconv", "-5", "grad.xvr", {5, 6, 5}, 0},
        {"xvrconv", "-4", "grad.xvr", {4, 4, 4}, 0},  {"xvrconv", "-1", "grad.xvr", {5, 5, 5}, 0},
        {"xvrconv", "-1x", "grad.xvr", {5, 5, 5}, 0}, {"xvrconv", "-6", "grad.xvr", {6, 5, 5}, 0},
        {"xvrconv", "-4r", "grad.xvr", {4, 4, 4}, 0}, {"xvrconv", "-5r", "grad.xvr", {5, 5, 5}, 0},
        {"xvrconv", "-8", "grad.xvr", {8, 8, 8}, 0},  {"xvrconv", "-8r", "grad.xvr", {8, 8, 8}, 0},
        {"uvrconv", "-6", "grad.uvr", {5, 6, 5}, 0},  {"uvrconv", "-5", "grad.uvr", {5, 5, 5}, 0},
        {"uvrconv", "-4", "grad.uvr", {4, 4, 4}, 0},  {"uvrconv", "-8", "grad.uvr", {8, 8, 8}, 0},
        {"ddsconv", "-5", "grad.dds", {5, 6, 5}, 4},  {"ddsconv", "-1x", "grad.dds", {5, 5, 5}, 5},
        {"ddsconv", "-1", "grad.dds", {5, 5, 5}, 6},  {"ddsconv", "-4", "grad.dds", {4, 4, 4}, 7},
        {"ddsconv", "-4x", "grad.dds", {4, 4, 4}, 11}, {"ddsconv", "-83", "grad.dds", {3, 3, 2}, 10},
        {"ddsconv", "-3", "grad.dds", {3, 3, 2}, 8},  {"ddsconv", "-8", "grad.dds", {8, 8, 8}, 2},
        {"ddsconv", "-8r", "grad.dds", {8, 8, 8}, 1},
    };
    // -di turns dithering on and -nm leaves mipmaps out, so each file holds just the level that
    // the two readers take apart.
    for (const Case& c : cases) {
        const std::string label = std::string(c.program) + " " + c.option;
        fs::remove(dir / c.output);
        Outcome run = Program(std::string(c.program) + "' -di -nm " + c.option + " t/grad.png");
        ASSERT_EQ(run.status, 0) << label << run.out << run.err;
        Stored stored = c.ddsFormat ? FromDds(dir / c.output, c.ddsFormat) : FromContainer(dir / c.output, c.bits);
        // Both readers return no entries on failure, so this also guards the indexing in the
        // checks below.
        ASSERT_EQ(stored.fields.size(), 64u * 64) << label;
        if (c.bits[0] == 8) {
            // Nothing to spread: 8-bit channels come back as they went in.
            int changed = 0;
            // Entry i lies at column i % 64 and row i / 64: entry 130 is x = 2, y = 2.
            for (size_t i = 0; i < stored.fields.size(); ++i)
                for (int ch = 0; ch < 3; ++ch)
                    changed += stored.fields[i][ch] != int(Gradient(int(i % 64), int(i / 64)) >> (16 - 8 * ch) & 0xFF);
            EXPECT_EQ(changed, 0) << label;
        } else {
            // Plain rounding would miss this limit: an even 70 cut to 5 bits is field 8, rebuilt
            // as 68, which is 2 levels or 0.25 of a step off.
            EXPECT_LT(WorstWindowMean(stored, c.bits), 0.1) << label;
        }
    }
}

}  // namespace

namespace {

// The files a run says it wrote, as named in its "[OUTPUT]" lines.
std::set<fs::path> Reported(const std::string& out, const fs::path& cwd) {
    std::set<fs::path> files;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        for (size_t at = line.find("[OUTPUT]"); at != std::string::npos; at = line.find("[OUTPUT]", at + 1)) {
            // Skips the 8 characters of "[OUTPUT]". The name may follow after " : " or after a
            // single space, and the longer separator has to be tried first because it begins with
            // that space too.
            std::string name = line.substr(at + 8);
            if (name.rfind(" : ", 0) == 0) name = name.substr(3);
            else if (name.rfind(" ", 0) == 0) name = name.substr(1);
            // The name ends where the next bracketed tag opens, or at the end of the line when
            // there is none. Trailing blanks are stripped afterwards, so " : w/in.pvr [" gives
            // "w/in.pvr".
            name = name.substr(0, name.find('['));
            while (!name.empty() && (name.back() == ' ' || name.back() == '\r')) name.pop_back();
            fs::path p = name;
            // Names are resolved against the folder the program ran in. weakly_canonical also
            // accepts paths that do not exist, and the caller resolves its own names the same way,
            // so different spellings of one file compare equal.
            files.insert(fs::weakly_canonical(p.is_absolute() ? p : cwd / p));
        }
    return files;
}

TEST_F(TtPrograms, NoRunReplacesAFileTheUserNamedOrThatItDidNotWrite) {
    const fs::path here = fs::canonical(dir);
    // Red on the left half, green at the upper right and blue at the lower right: three colours,
    // few enough for the 4-bit palettes used below.
    tttest::WritePng(dir / "t" / "few.png", 32, 32, [](int x, int y) { return x < 16 ? 0xFFFF0000u : y < 16 ? 0xFF00FF00u : 0xFF0000FFu; });
    ASSERT_EQ(std::system(("cd '" + dir.string() + "/t' && convert few.png -type palette -compress none BMP3:p.bmp && "
                           "convert -size 32x32 gradient: -type palette -compress none BMP3:m.bmp && "
                           "convert -size 32x32 xc:white -type palette BMP3:prio.bmp && convert few.png c.tga && mv c.tga c")
                              .c_str()),
              0)
        << "ImageMagick makes the pictures; ./test.sh installs it";
    struct Tool {
        const char *name, *suffix, *palette, *palettize;  // palette suffix and option; null for none
    } tools[] = {{"pvrconv", "pvr", "pvp", "-p4"}, {"svrconv", "svr", "svp", "-c4"}, {"gvrconv", "gvr", "gvp", "-t4"},
                 {"xvrconv", "xvr", nullptr, nullptr}, {"uvrconv", "uvr", "uvp", "-c4"}, {"ddsconv", "dds", nullptr, nullptr}};
    for (const Tool& tool : tools) {
        // T ends with the quote that Program's command line needs after the tool's name. For
        // pvrconv, out becomes " -pvrout ".
        const std::string k = tool.suffix, T = std::string(tool.name) + "' ", out = " -" + k + "out ";
        // Every tool starts from a fresh w, so links and textures of the previous one cannot
        // influence its cases.
        fs::remove_all(dir / "w");
        fs::create_directories(dir / "w" / "keep");
        fs::create_directories(dir / "w" / "sub");
        for (const char* f : {"in.png", "few.png", "p.bmp", "m.bmp", "prio.bmp", "c"}) fs::copy(dir / "t" / f, dir / "w" / f);
        const fs::path w = dir / "w";
        auto run = [&](const std::string& line) {
            return Program(T + line);  // from the scratch folder: paths below start with w/
        };
        ASSERT_EQ(run("-nm w/few.png -p w").status, 0) << tool.name;  // the own-kind source w/few.<k>
        ASSERT_EQ(run("-nm w/few.png -p w" + out + "c." + k).status, 0) << tool.name;
        ASSERT_EQ(run("w/in.png -p w/keep" + out + "x." + k).status, 0) << tool.name;
        // x.<k> is made from few.png, whereas keep/x.<k> above came from in.png. Their bytes
        // differ, so replacing the one in keep by a conversion of this one can be noticed.
        fs::copy(w / ("few." + k), w / ("x." + k));
        if (tool.palette) {
            ASSERT_EQ(run(std::string(tool.palettize) + " -nm w/p.bmp -p w").status, 0) << tool.name;
        }
        // The links come after the conversions, because a hard link needs an existing file. The
        // symbolic ones hold targets relative to w, the folder they lie in.
        fs::create_hard_link(w / ("few." + k), w / ("hard." + k));
        fs::create_symlink("in.png", w / "sym.png");
        fs::create_symlink("keep/x." + k, w / ("elsewhere." + k));

        struct Case {
            std::string line;
            // The input is given relative to w and matched as a full path, while for the output
            // just the end of the printed path is matched.
            std::string output, input;  // a refusal names both; empty: the run may write
            std::string stays = "";     // a file the run must leave as it was
        };
        std::vector<Case> cases = {
            {"w/in.png" + out + "in.png -p w", "in.png", "in.png"},                    // image road, by name
            {"w/few." + k + " -p w", "few." + k, "few." + k},                        // container road onto itself
            {"-nm -f w/few." + k + " -p w", "few." + k, "few." + k},                  // re-encoded onto itself
            {"w/few." + k + out + "hard." + k + " -p w", "hard." + k, "few." + k},    // a hard link
            {"w/in.png" + out + "sym.png -p w", "sym.png", "in.png"},                  // a symbolic link
            {"w/in.png" + out + "w/in.png", "w/in.png", "in.png"},                     // an output name with its folder
            {"w/in.png w" + out + "in.png", "in.png", "in.png"},                      // the positional folder
            {"w/p.bmp w/m.bmp" + out + "m.bmp -p w", "m.bmp", "m.bmp"},                // the alpha file
            {"-ns w/c." + k + " -p w", "c." + k, "c." + k},                            // -ns reads c; c.<k> was named
            {"-ns w/c." + k + " -p w/sub", "", ""},                                    // elsewhere: sub/c.<k>
            {"w/in.png" + out + "w/sub/y." + k, "", ""},                               // written where named
            {"-ra w/x." + k + " -p w/keep", "", ""},
        };
        // The tools without palette files, xvrconv and ddsconv, have no p.<k> in w and skip these
        // two cases.
        if (tool.palette) {
            cases.push_back({"w/x." + k + " -p w/keep -x" + k, "", "", "keep/x." + k});  // excluded
            cases.push_back({"w/p." + k + out + "p." + tool.palette + " -p w", std::string("p.") + tool.palette,
                             std::string("p.") + tool.palette});  // the source's palette file
        }
        // Here pvrconv reads a third picture, prio.bmp, beside the source. Naming that one as the
        // output must be refused as well.
        if (k == "pvr") cases.push_back({"-v4p -v4 w/in.png w/prio.bmp" + out + "prio.bmp -p w", "prio.bmp", "prio.bmp"});
        // Last: the link is replaced, not the file it points to.
        cases.push_back({"w/in.png" + out + "elsewhere." + k + " -p w", "", ""});
        // The cases run in order on one folder. A refused case changes nothing, and each writing
        // case is compared with a snapshot taken just before it.
        for (const Case& c : cases) {
            const std::string label = std::string(tool.name) + " " + c.line;
            const auto before = Snapshot(w);
            Outcome r = run(c.line);
            const auto after = Snapshot(w);
            if (!c.output.empty()) {
                EXPECT_EQ(r.status, 1) << label << r.out << r.err;
                EXPECT_NE(r.err.find(c.output + "\" is the "), std::string::npos) << label << r.err;
                EXPECT_NE(r.err.find("\"" + (here / "w" / c.input).string() + "\""), std::string::npos) << label << r.err;
                EXPECT_TRUE(after == before) << label;
                continue;
            }
            // A warning is acceptable here, since these cases are about which files change and not
            // about how well the options fit the picture.
            EXPECT_TRUE(r.status == 0 || r.status == 3) << label << r.out << r.err;
            if (!c.stays.empty()) {
                // at throws when the file is gone, so its removal fails the test as surely as a
                // change of its bytes.
                EXPECT_TRUE(after.at(c.stays) == before.at(c.stays)) << label;
            }
            const std::set<fs::path> written = Reported(r.out, dir);
            // Only files that existed before are walked. New ones need no entry in the report, but
            // an old file that changed or vanished must have been named as an output by the run.
            for (const auto& [name, bytes] : before) {
                auto now = after.find(name);
                if (now == after.end() || now->second != bytes) {
                    EXPECT_TRUE(written.count(fs::weakly_canonical(w / name))) << label << ": " << name << " changed\n"
                                                                                << r.out;
                }
            }
        }
        // is_symlink looks at the link and not at its target: after the last case an ordinary file
        // must stand in its place. Snapshot could not tell, as it records links under their
        // targets.
        EXPECT_FALSE(fs::is_symlink(w / ("elsewhere." + k))) << tool.name;
        // These two show that the permitted runs did write. The loop above would be content with a
        // run that left everything alone.
        EXPECT_TRUE(fs::exists(w / "sub" / ("c." + k))) << tool.name;
        EXPECT_TRUE(fs::exists(w / "sub" / ("y." + k))) << tool.name;
    }
}

}  // namespace

namespace {

// Level 0 of an A8R8G8B8 DDS, 0xAARRGGBB a texel.
std::vector<uint32_t> DdsArgb(const fs::path& path, int w, int h) {
    auto file = tttest::ReadFile(path);
    std::vector<uint32_t> out;
    // Stops at the end of a short file, so the result may hold fewer than w * h texels. The bound
    // is the last of the four bytes of texel i, behind the 128 byte header.
    for (size_t i = 0; i < static_cast<size_t>(w) * h && 128 + 4 * i + 3 < file.size(); ++i) {
        const uint8_t* p = &file[128 + 4 * i];
        out.push_back(static_cast<uint32_t>(p[3]) << 24 | p[2] << 16 | p[1] << 8 | p[0]);
    }
    return out;
}

// Picks one byte as an int, so that differences between two channels can go below zero before abs
// is taken.
int Channel(uint32_t v, int shift) { return static_cast<int>(v >> shift & 0xFF); }

// Pictures shaped as other tools write them, read as those tools read them.
TEST_F(TtPrograms, PicturesShapedAsOtherToolsWriteThem) {
    const std::string t = "cd '" + (dir / "t").string() + "' && ";
    // A DXT5 file whose header fills the bit count and masks too, as some
    // writers do: the four-character code decides.
    tttest::WritePng(dir / "t" / "grad.png", 32, 32, [](int x, int y) {
        return static_cast<uint32_t>(8 * y) << 24 | static_cast<uint32_t>(8 * x) << 16 | 0x8000u | static_cast<uint32_t>(255 - 8 * y);
    });
    ASSERT_EQ(std::system((t + "convert grad.png -define dds:compression=dxt5 -define dds:mipmaps=0 d5.dds && "
                               "convert d5.dds -depth 8 rgba:d5.rgba").c_str()),
              0);
    auto dds = tttest::ReadFile(dir / "t" / "d5.dds");
    // Five little-endian words: 32 bits per texel, then the masks for red, green, blue and alpha
    // of an A8R8G8B8 texture. They go to offset 88, directly behind the four-character code, and
    // describe a layout that the compressed data does not have.
    const std::vector<uint8_t> masks = {32, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0, 0xFF};
    std::copy(masks.begin(), masks.end(), dds.begin() + 88);
    tttest::WriteFile(dir / "t" / "masks.dds", dds);
    // masks.dds is already written at this point, so only flags.dds gets the extra flags. The
    // order gives one file with the masks alone and one with both.
    dds[80] |= 0x41;  // and the RGB and alpha flags beside the code's
    tttest::WriteFile(dir / "t" / "flags.dds", dds);
    const auto magick = tttest::ReadFile(dir / "t" / "d5.rgba");
    for (const char* name : {"masks", "flags"}) {
        Outcome run = Program(std::string("ddsconv' -8 -nm -p t -ddsout out_") + name + ".dds t/" + name + ".dds");
        ASSERT_EQ(run.status, 0) << name << run.err;
        const auto texels = DdsArgb(dir / "t" / (std::string("out_") + name + ".dds"), 32, 32);
        ASSERT_EQ(texels.size(), 32u * 32) << name;
        int worst = 0;
        for (size_t i = 0; i < texels.size(); ++i)
            for (int k = 0; k < 4; ++k)  // ImageMagick's bytes are R, G, B, A
                worst = std::max(worst, std::abs(Channel(texels[i], k == 3 ? 24 : 16 - 8 * k) - magick[4 * i + k]));
        EXPECT_LE(worst, 8) << name;  // endpoints expanded by shifting alone here, by bit copies there
    }

    // A cut-out DXT1 texture made again with mipmaps: the level below keeps
    // the colour of its visible texels, whatever colour a transparent one
    // decodes to.
    tttest::WritePng(dir / "t" / "fence.png", 64, 64, [](int x, int y) {
        return ((x + 1) / 2 + (y + 1) / 2) % 2 ? 0xFF808080u : 0x00000000u;
    });
    // The fence pattern is shifted by one texel, so every 2 x 2 block holds two grey and two
    // transparent texels: at the origin (1,0) and (0,1) are grey, (0,0) and (1,1) clear. Averaging
    // it therefore has to yield partly transparent texels at the next level.
    fs::create_directories(dir / "r1");
    ASSERT_EQ(Program("ddsconv' -nm -d1 -p r1 t/fence.png").status, 0);
    Outcome again = Program("xvrconv' -mm -8 -p r1 r1/fence.dds");
    ASSERT_EQ(again.status, 0) << again.err;
    ContainerRead read(dir / "r1" / "fence.xvr");
    ASSERT_GE(read.result, 0);
    // Also guards the pointer step below, which would leave the texels if there were no second
    // level.
    ASSERT_GT(read.levels, 1);
    // base points at level 0, and the 32 x 32 level lies right before it, 32 * 32 * 4 = 4096 bytes
    // back.
    const uint8_t* level1 = read.base - 32 * 32 * 4;  // smallest level first
    int partly = 0;
    double lean = 0;
    for (int i = 0; i < 32 * 32; ++i) {
        const uint8_t* p = level1 + 4 * i;  // blue, green, red, alpha
        // A fully transparent texel has no visible colour to judge, and a fully opaque one took
        // nothing from transparent neighbours.
        if (p[3] == 0 || p[3] == 255) continue;
        ++partly;
        // The visible texels are pure grey, so green and blue should average to red and the sum
        // should stay near 0. Colour mixed in from transparent texels that lacks red makes it
        // grow.
        lean += (p[1] + p[0]) / 2.0 - p[2];  // cyan against red
    }
    // Without any partly transparent texel the average below would prove nothing. As EXPECT does
    // not stop the test, the divisor there is kept at 1 or more.
    EXPECT_GT(partly, 0);
    EXPECT_LT(std::fabs(lean / std::max(partly, 1)), 4.0) << "partly transparent texels lean to cyan";

    // 16-bit premultiplied TIFF: colour made straight before it is cut to 8 bits.
    ASSERT_EQ(std::system((t + "convert -size 16x16 xc:'rgba(200,100,50,0.02)' -depth 16 -define tiff:alpha=associated "
                               "faint.tif").c_str()),
              0);
    // An alpha of 0.02 is about 5 of 255, so premultiplied red 200 is about 4 in 8 bits, and 4 *
    // 255 / 5 = 204 is already outside the limit of 3. The colour has to be divided by alpha while
    // it still has 16 bits.
    ASSERT_EQ(Program("ddsconv' -8 -nm -p t -ddsout faint.dds t/faint.tif").status, 0);
    for (uint32_t v : DdsArgb(dir / "t" / "faint.dds", 16, 16)) {
        EXPECT_LE(std::abs(Channel(v, 16) - 200), 3) << std::hex << v;
        EXPECT_LE(std::abs(Channel(v, 8) - 100), 3) << std::hex << v;
        EXPECT_LE(std::abs(Channel(v, 0) - 50), 3) << std::hex << v;
    }
}

}  // namespace
