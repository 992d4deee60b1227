// Every option the six converters list in their help, run as a user runs
// them: the file written is of the format the option names, read back by the
// library (DDS files by ImageMagick and NVIDIA's texture tools too), or the
// run fails with exit status 1 and writes nothing.
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <list>
#include <map>
#include <set>
#include <sstream>

#include "kxr.h"
#include "kxr_records.h"
#include "tools_support.h"

namespace {

namespace fs = std::filesystem;
using tttools_test::ContainerRead;

// The exit code as Shell returns it, and the texts the run sent to its two output streams.
struct Outcome {
    int status;
    std::string out, err;
};

// A file that cannot be opened gives an empty text, not an error, so a test that needs output has
// to check for it.
std::string Text(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int Shell(const std::string& command) {
    // std::system returns a wait status, which has to be unpacked before it can be compared with 0
    // to 3. A shell that did not start or died from a signal gives -1, which matches none of the
    // expected values.
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Opaque, and smooth enough for every format's quantisation.
uint32_t Opaque(int x, int y) {
    // Meant for sides up to 64: 4 * 63 = 252 still fits its byte, while a coordinate of 64 would
    // spill into the next channel. Pixel (24, 0) is red 96, green 0, blue 96, the colour the -tc
    // option is given.
    return 0xFF000000u | static_cast<uint32_t>(4 * x) << 16 | static_cast<uint32_t>(4 * y) << 8 | 0x60;
}

// What a written file must be: its type's pixel format (the low byte of the
// container type, the DDS format code), a property of its layout, or neither.
enum class Layout { Any, Twiddled, Rectangle, Vq, SmallVq, Palette, Bind, Mipmap, NoMipmap, Swizzled, Linear, Dxt };

// GameCube types are numbered apart from the others.
bool Has(Layout layout, uint32_t type, bool gc) {
    if (gc) {
        switch (layout) {
            case Layout::Palette: return TTIsGcPaletteType(type) != 0;
            case Layout::Bind: return TTIsGcBindType(type) != 0;
            case Layout::Mipmap: return TTIsGcMipmapType(type) != 0;
            case Layout::NoMipmap: return !TTIsGcMipmapType(type);
            // A layout without a GameCube test passes only if it is Any, so a row asking for such
            // a layout fails instead of being skipped.
            default: return layout == Layout::Any;
        }
    }
    switch (layout) {
        case Layout::Any: return true;
        case Layout::Twiddled: return TTIsTwiddledType(type) != 0;
        // The second byte of the type holds the layout: 0x0901 would be layout 0x09 with pixel
        // format 1.
        case Layout::Rectangle: return ((type >> 8) & 0xFF) == 0x09;
        // Small codebooks are shut out here, so the files of -v3 and -sv3 cannot pass for each
        // other.
        case Layout::Vq: return TTIsVqType(type) && !TTIsSmallVqType(type);
        case Layout::SmallVq: return TTIsSmallVqType(type) != 0;
        case Layout::Palette: return TTIsPaletteType(type) != 0;
        case Layout::Bind: return TTIsBindType(type) || TTIsUvrBindType(type);
        case Layout::Mipmap: return TTIsMipmapType(type) != 0;
        case Layout::NoMipmap: return !TTIsMipmapType(type);
        case Layout::Swizzled: return TTIsSwizzledType(type) != 0;
        case Layout::Linear: return ((type >> 8) & 0xFF) == 0x72;
        case Layout::Dxt: return TTIsDxtType(type) != 0;
    }
    return false;
}

// Both marks are below -1, so they can be confused neither with a pixel format, which is one byte,
// nor with the -1 that accepts any.
constexpr int kRefused = -100;  // exit status 1, nothing written
constexpr int kNothing = -200;  // exit status 0, nothing written (help, version, information, exclusion)

// One run of a converter and what it must leave. args goes to the shell as it stands and may hold
// several options; only its first word counts as the option tried, so "-sv3 -nvm" covers -sv3.
struct Row {
    const char* args;    // the option and its parameter
    const char* source;  // under t/
    int format;          // pixel format of the written type; -1 any; kRefused, kNothing
    Layout layout = Layout::Any;
    const char* output = nullptr;  // the file written, when not o/<source>.<suffix>
    // The exit status wanted of a run that writes; with 3 the file is still required. Rows with
    // kRefused or kNothing ignore this field, as their format already fixes the status.
    int status = 0;
};

// Gives each test a scratch directory with its sources under t/ and runs the real converter
// programs in it through the shell. RunTable takes the rows of one tool through Run, checks what
// was written, and holds the rows against the option names that Listed finds in the help.
class TtOptions : public ::testing::Test {
protected:
    void SetUp() override {
        dir = tttest::ScratchDir("tt_options");
        fs::create_directories(dir / "t");
        tttest::WritePng(dir / "t" / "in.png", 64, 64, Opaque);
        // A 64 x 64 TGA without a suffix, for -ns.
        std::vector<uint8_t> tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 64, 0, 64, 0, 24, 0x20};
        // Three bytes a pixel, in TGA's order of blue, green, red. Green climbs slowly to 4095 /
        // 16 = 255, while red, the low byte of i, starts over every 256 pixels, that is, every
        // four rows.
        for (int i = 0; i < 64 * 64; ++i) tga.insert(tga.end(), {0x60, static_cast<uint8_t>(i / 16), static_cast<uint8_t>(i)});
        tttest::WriteFile(dir / "t" / "noext", tga);
        // Up to 200 colours need eight-bit indices and up to 12 fit in four bits, which gives the
        // 8-bit and 4-bit palette options a source each.
        const std::string make = "cd '" + (dir / "t").string() +
                                 "' && convert in.png -colors 200 -type palette -compress none BMP3:p8.bmp && "
                                 "convert in.png -colors 12 -type palette -compress none BMP3:p4.bmp && "
                                 "convert -size 64x64 xc:white -type palette BMP3:prio.bmp";
        ASSERT_EQ(Shell(make), 0) << "ImageMagick makes the palettized pictures; ./test.sh installs it";
    }

    Outcome Run(const std::string& line) {
        // The quote opened before the program path is closed by the caller, right after the tool's
        // name, as in "pvrconv' -h"; without it the shell line is unbalanced. The run starts
        // inside the scratch directory, so t/ and o in the arguments are found there.
        const std::string command =
            "cd '" + dir.string() + "' && '" KX_TOOLS_BIN_DIR "/" + line + " >out.txt 2>err.txt";
        const int status = Shell(command);
        return {status, Text(dir / "out.txt"), Text(dir / "err.txt")};
    }

    // The options the help of `tool` lists.
    std::set<std::string> Listed(const std::string& tool) {
        // Help lines for options start with four spaces and a dash, and the name runs from column
        // 4 to the next space. For -mm that space is at 7, so 7 - 4 = 3 characters are taken; with
        // no space, the rest of the line is.
        Outcome help = Run(tool + "' -h");
        std::set<std::string> names;
        std::istringstream lines(help.out);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("    -", 0) == 0) names.insert(line.substr(4, line.find(' ', 4) - 4));
        return names;
    }

    // Runs every row of `tool`, then checks that the rows are the help's options.
    void RunTable(const std::string& tool, const std::string& suffix, const std::vector<Row>& rows,
                  bool (*checkFile)(const fs::path&, const Row&, std::string*) = nullptr) {
        std::set<std::string> tried;
        for (const Row& row : rows) {
            const std::string label = tool + " " + row.args;
            // Keeps the text up to the first space; an option without a parameter has none and is
            // kept whole.
            tried.insert(std::string(row.args).substr(0, std::string(row.args).find(' ')));
            // Both folders are emptied for each row, so a file found afterwards was written by
            // this run.
            for (const char* folder : {"o", "o2"}) {
                fs::remove_all(dir / folder);
                fs::create_directories(dir / folder);
            }
            const std::string source = row.source;
            const std::string stem = source.substr(0, source.rfind('.'));
            // "t/in.png" gives the stem "t/in" and, with .pvr, the path "o/in.pvr". The search is
            // for the last dot, so a row with two sources would be named after the second and has
            // to state its output.
            const fs::path written =
                dir / (row.output ? std::string(row.output) : "o/" + stem.substr(stem.rfind('/') + 1) + suffix);
            // -p o goes last. The row "-p o2" therefore passes two folders, and the file it
            // expects in o2 means that the earlier one wins.
            Outcome run = Run(tool + "' " + row.args + " " + source + " -p o");
            const bool none = fs::is_empty(dir / "o") && fs::is_empty(dir / "o2");
            if (row.format == kRefused) {
                EXPECT_EQ(run.status, 1) << label << run.out << run.err;
                EXPECT_TRUE(none) << label;
                EXPECT_NE(run.err.find("Error"), std::string::npos) << label << run.err;
                continue;
            }
            if (row.format == kNothing) {
                EXPECT_EQ(run.status, 0) << label << run.err;
                EXPECT_TRUE(none) << label;
                EXPECT_FALSE(run.out.empty()) << label;
                continue;
            }
            EXPECT_EQ(run.status, row.status) << label << run.out << run.err;
            // Checked before anything opens the file. The failure is recorded and the loop goes
            // on, so one bad row does not hide the ones after it.
            if (!fs::exists(written)) {
                ADD_FAILURE() << label << ": no " << written << run.out << run.err;
                continue;
            }
            std::string why;
            // Palette files end in p (.pvp, .svp, .gvp, .uvp) and the texture suffixes in r or s,
            // so the last letter tells them apart.
            if (written.extension().string().back() == 'p') {
                // A palette file alone: no texture beside it.
                TTImageInfo info{};
                EXPECT_EQ(TTGetImageInfo(written.c_str(), &info, nullptr), 0) << label;
                EXPECT_TRUE(info.fileKind == 10 || info.fileKind == 11 || info.fileKind == 12 || info.fileKind == 23)
                    << label << " kind " << info.fileKind;
                EXPECT_EQ(std::distance(fs::directory_iterator(dir / "o"), fs::directory_iterator()), 1) << label;
                continue;
            }
            // A checker takes over from here: the container reading and the layout test below are
            // not reached for its rows.
            if (checkFile) {
                EXPECT_TRUE(checkFile(written, row, &why)) << label << ": " << why;
                continue;
            }
            ContainerRead read(written);
            if (read.result < 0 || !read.base) {
                ADD_FAILURE() << label << ": the library does not read it back";
                continue;
            }
            EXPECT_EQ(read.w, 64) << label;
            if (row.format >= 0) {
                EXPECT_EQ(static_cast<int>(read.type & 0xFF), row.format) << label << std::hex << " type " << read.type;
            }
            EXPECT_TRUE(Has(row.layout, read.type, tool == "gvrconv")) << label << std::hex << " type " << read.type;
        }
        // This works one way only: a listed option without a row fails, while a row for an option
        // the help leaves out is allowed, as with the refused ddsconv ones.
        for (const std::string& name : Listed(tool)) EXPECT_TRUE(tried.count(name)) << tool << " lists " << name;
    }

    // An option resource for `type` with one texture entry.
    void WriteKxr(const std::string& name, KXRChunkTypeGetter type, int textureType, int pixelFormat, int mipmap = 1) {
        // Fields not set here stay zero. A failed ASSERT marks the test as failed but leaves only
        // this helper, so the caller runs on without the resource.
        KXRTexConvertOptions record{};
        record.mipmapOn = mipmap;
        record.textureType = textureType;
        record.pixelFormat = pixelFormat;
        ASSERT_GT(kxrWriteFile((dir / "t" / name).c_str(), &record, nullptr, type), 0);
    }

    fs::path dir;
};

// Rows every tool shares; `format` is what the tool writes for the opaque
// picture by itself.
std::vector<Row> Common(const char* suffix, int format, const char* kxr) {
    // Row keeps bare pointers, so the texts built here must outlive the rows. A list does not move
    // its elements as it grows; in a vector, growth could move short strings and leave earlier
    // pointers dangling.
    static std::list<std::string> keep;  // texts the rows point into
    auto text = [](std::string s) { return keep.emplace_back(std::move(s)).c_str(); };
    const std::string ext = suffix;
    // The tool's default format is expected wherever the option should not alter it; -ra and -tc
    // leave the format open with -1.
    std::vector<Row> rows = {
        {"-mm", "t/in.png", format, Layout::Mipmap},
        {"-nm", "t/in.png", format, Layout::NoMipmap},
        // An opaque picture: nothing to reverse, and the TGA and BMP switches are for those kinds.
        {"-ra", "t/in.png", -1, Layout::Any, nullptr, 3},
        {"-tra", "t/in.png", format, Layout::Any, nullptr, 3},
        {"-bra", "t/in.png", format, Layout::Any, nullptr, 3},
        {"-tc 96,0,96", "t/in.png", -1},
        {"-di", "t/in.png", format},
        {"-adi", "t/in.png", format},
        {"-f", "t/in.png", format},
        {"-ns", "t/noext", format},
        {"-p o2", "t/in.png", format, Layout::Any, text("o2/in" + ext)},
        {"-v", "t/in.png", kNothing},
        {"-h", "t/in.png", kNothing},
    };
    // Must stay the last row: callers that pass a resource reach it through rows.back() to set the
    // format their record asks for.
    if (kxr) rows.push_back({text(std::string("-kxr t/") + kxr), "t/in.png", -1});
    return rows;
}

void Add(std::vector<Row>& rows, std::initializer_list<Row> more) { rows.insert(rows.end(), more); }

TEST_F(TtOptions, PvrconvOptionsWriteWhatTheyName) {
    // The record's pixel format 3 is written as 2 in the container type, hence the change to
    // rows.back() below.
    WriteKxr("ql.kxr", kxrGetQLTexConvertOptionsType, 0, 3);  // ARGB4444
    // Leaves t/in.pvr as the source of the -2tmd row. The next run needs a name of its own,
    // made.pvr, or it would overwrite that file. RunTable does not empty t/, so both last for the
    // whole table.
    ASSERT_EQ(Run("pvrconv' -tmo t/in.png -p t").status, 0);  // an old twiddled-mipmap source
    ASSERT_EQ(Run("pvrconv' t/in.png -p t -pvrout made.pvr").status, 0);
    std::vector<Row> rows = Common(".pvr", 1, "ql.kxr");
    rows.back().format = 2;
    // Some options appear twice, once on a source they suit and once on one where they must act
    // differently: -p4 makes a palette texture from p4.bmp and is refused for in.png.
    Add(rows, {
        {"-t", "t/in.png", 1, Layout::Twiddled},
        {"-r", "t/in.png", 1, Layout::Rectangle},
        {"-s", "t/in.png", 1},
        {"-v3", "t/in.png", 1, Layout::Vq},
        {"-v3a", "t/in.png", 1, Layout::Vq},
        {"-sv3 -nvm", "t/in.png", 1, Layout::SmallVq},
        {"-v4", "t/in.png", 1, Layout::Vq},
        {"-v4a", "t/in.png", 1, Layout::Vq},
        {"-sv4 -nvm", "t/in.png", 1, Layout::SmallVq},
        {"-v4p -v4", "t/in.png t/prio.bmp", 1, Layout::Vq, "o/in.pvr"},
        {"-p4", "t/p4.bmp", -1, Layout::Palette},
        {"-p8", "t/p8.bmp", -1, Layout::Palette},
        {"-p4", "t/in.png", kRefused},  // palettized from BMPs only
        {"-5", "t/in.png", 1},
        {"-4", "t/in.png", 2},
        {"-1", "t/in.png", 0},
        {"-8 -p8", "t/p8.bmp", 6, Layout::Palette},
        {"-y", "t/in.png", 3},
        {"-bu", "t/in.png", 4},
        {"-nvm", "t/in.png", 1, Layout::Any, nullptr, 3},  // not VQ
        {"-rep", "t/in.png", 1, Layout::Mipmap},
        {"-t1", "t/in.png", 1, Layout::Any, nullptr, 3},  // no graded alpha
        {"-b4", "t/in.png", 1, Layout::Any, nullptr, 3},  // no bilevel alpha
        {"-pa0 0 -p8", "t/p8.bmp", -1, Layout::Palette},
        {"-gi 5", "t/in.png", 1},
        {"-ps 0,0,16", "t/p4.bmp", -1, Layout::Any, nullptr, 3},  // not palettized
        {"-tmo", "t/in.png", 1, Layout::Mipmap},
        {"-2tmd", "t/in.pvr", 1, Layout::Mipmap},
        {"-2tmo", "t/made.pvr", 1, Layout::Mipmap, "o/made.pvr"},
        {"-xpvr", "t/in.png", kNothing},
        {"-xpvr -p8", "t/p8.bmp", -1, Layout::Any, "o/p8.pvp"},
        {"-pvri", "t/made.pvr", kNothing},
        {"-pvrout named.pvr", "t/in.png", 1, Layout::Any, "o/named.pvr"},
    });
    RunTable("pvrconv", ".pvr", rows);
}

TEST_F(TtOptions, SvrconvOptionsWriteWhatTheyName) {
    WriteKxr("ps2.kxr", kxrGetPS2TexConvertOptionsType, 0, 2);  // RGBA8888
    // Makes t/in.svr, the file the -svri row reads.
    ASSERT_EQ(Run("svrconv' t/in.png -p t").status, 0);
    std::vector<Row> rows = Common(".svr", 8, "ps2.kxr");
    // The record's 2 is written as 9, the format of the -8a row; 8 is what svrconv picks by
    // itself.
    rows.back().format = 9;
    Add(rows, {
        {"-a", "t/p8.bmp", -1, Layout::Palette},
        {"-b", "t/p8.bmp", -1, Layout::Bind},
        {"-c4", "t/p4.bmp", -1, Layout::Palette},
        {"-c8", "t/p8.bmp", -1, Layout::Palette},
        {"-c4b", "t/p4.bmp", -1, Layout::Bind},
        {"-c8b", "t/p8.bmp", -1, Layout::Bind},
        {"-c8", "t/in.png", kRefused},
        {"-5", "t/in.png", 8},
        {"-8a", "t/in.png", 9},
        {"-8", "t/in.png", 10},
        {"-mml 2", "t/in.png", 8, Layout::Mipmap},
        {"-rep", "t/in.png", 8},
        {"-pa0 0 -c8", "t/p8.bmp", -1, Layout::Palette},
        {"-gi 5", "t/in.png", 8},
        {"-ob -c8", "t/p8.bmp", -1, Layout::Palette},
        {"-ps 0,0,16", "t/p4.bmp", -1, Layout::Any, nullptr, 3},  // not palettized
        {"-xsvr -c8", "t/p8.bmp", -1, Layout::Any, "o/p8.svp"},  // the palette alone
        {"-svri", "t/in.svr", kNothing},
        {"-svrout named.svr", "t/in.png", 8, Layout::Any, "o/named.svr"},
    });
    RunTable("svrconv", ".svr", rows);
}

TEST_F(TtOptions, GvrconvOptionsWriteWhatTheyName) {
    // 6 is the record's number for the format; the written file carries 1, as with the -i8 row.
    WriteKxr("gc.kxr", kxrGetGCTexConvertOptionsType, 0, 6);  // I8
    ASSERT_EQ(Run("gvrconv' t/in.png -p t").status, 0);
    std::vector<Row> rows = Common(".gvr", 4, "gc.kxr");
    rows.back().format = 1;
    Add(rows, {
        {"-a", "t/p8.bmp", -1, Layout::Palette},
        {"-b", "t/p8.bmp", -1, Layout::Bind},
        {"-t4", "t/p4.bmp", -1, Layout::Palette},
        {"-t8", "t/p8.bmp", -1, Layout::Palette},
        {"-t4b", "t/p4.bmp", -1, Layout::Bind},
        {"-t8b", "t/p8.bmp", -1, Layout::Bind},
        {"-t8", "t/in.png", kRefused},
        {"-5", "t/in.png", 4},
        {"-5a", "t/in.png", 5},
        {"-8", "t/in.png", 6},
        {"-c", "t/in.png", 14},
        {"-i4", "t/in.png", 0},
        {"-i8", "t/in.png", 1},
        {"-ia4", "t/in.png", 2},
        {"-ia8", "t/in.png", 3},
        {"-mml 2", "t/in.png", 4, Layout::Mipmap},
        {"-rep", "t/in.png", 4},
        {"-pa0 0 -t8", "t/p8.bmp", -1, Layout::Palette},
        {"-gi 5", "t/in.png", 4},
        {"-ps 0,0,16", "t/p4.bmp", -1, Layout::Any, nullptr, 3},  // not palettized
        {"-xgvr -t8", "t/p8.bmp", -1, Layout::Any, "o/p8.gvp"},
        {"-gvri", "t/in.gvr", kNothing},
        {"-gvrout named.gvr", "t/in.png", 4, Layout::Any, "o/named.gvr"},
    });
    RunTable("gvrconv", ".gvr", rows);
}

TEST_F(TtOptions, XvrconvOptionsWriteWhatTheyName) {
    WriteKxr("xbox.kxr", kxrGetXboxTexConvertOptionsType, 0, 10);  // ABGR8888
    // Too narrow for the linear layout: at two bytes a texel, 32 texels make 64 bytes a row, while
    // the 64 texels of in.png make exactly the 128 required.
    tttest::WritePng(dir / "t" / "small.png", 32, 32, Opaque);
    ASSERT_EQ(Run("xvrconv' t/in.png -p t").status, 0);
    std::vector<Row> rows = Common(".xvr", 5, "xbox.kxr");
    // The record's 10 is written as 21, the format of the -8a row.
    rows.back().format = 21;
    Add(rows, {
        {"-s", "t/in.png", 5, Layout::Swizzled},
        {"-l", "t/in.png", 5, Layout::Linear},
        {"-l", "t/small.png", kRefused},  // rows of 128 bytes at least
        {"-d1", "t/in.png", -1, Layout::Dxt},
        {"-d2", "t/in.png", -1, Layout::Dxt},
        {"-d3", "t/in.png", -1, Layout::Dxt},
        {"-d4", "t/in.png", -1, Layout::Dxt},
        {"-d5", "t/in.png", -1, Layout::Dxt},
        {"-d15", "t/in.png", -1, Layout::Dxt},
        {"-5", "t/in.png", 5},   {"-4", "t/in.png", 4},   {"-1", "t/in.png", 2},    {"-8", "t/in.png", 6},
        {"-8x", "t/in.png", 7},  {"-6", "t/in.png", 12},  {"-1x", "t/in.png", 3},   {"-8a1", "t/in.png", 10},
        {"-8a", "t/in.png", 21}, {"-8b", "t/in.png", 23}, {"-4r", "t/in.png", 20},  {"-5r", "t/in.png", 19},
        {"-8r", "t/in.png", 24}, {"-8rb", "t/in.png", 16}, {"-8gb", "t/in.png", 15}, {"-8l", "t/in.png", 0},
        {"-88al", "t/in.png", 11}, {"-8al", "t/in.png", 1}, {"-16l", "t/in.png", 17},
        {"-y", "t/in.png", 25, Layout::Linear},
        {"-u", "t/in.png", 26, Layout::Linear},
        {"-mml 2", "t/in.png", 5, Layout::Mipmap},
        {"-rep", "t/in.png", 5},
        {"-gi 5", "t/in.png", 5},
        {"-xvri", "t/in.xvr", kNothing},
        {"-xvrout named.xvr", "t/in.png", 5, Layout::Any, "o/named.xvr"},
    });
    RunTable("xvrconv", ".xvr", rows);
}

TEST_F(TtOptions, UvrconvOptionsWriteWhatTheyName) {
    ASSERT_EQ(Run("uvrconv' t/in.png -p t").status, 0);
    // With a null resource there is no -kxr row; the last row is then -h, and its format must be
    // left alone.
    std::vector<Row> rows = Common(".uvr", 1, nullptr);
    Add(rows, {
        {"-a", "t/p8.bmp", -1, Layout::Palette},
        {"-b", "t/p8.bmp", -1, Layout::Bind},
        {"-c4", "t/p4.bmp", -1, Layout::Palette},
        {"-c8", "t/p8.bmp", -1, Layout::Palette},
        {"-c4b", "t/p4.bmp", -1, Layout::Bind},
        {"-c8b", "t/p8.bmp", -1, Layout::Bind},
        {"-c4", "t/in.png", kRefused},
        {"-6", "t/in.png", 1},      {"-5", "t/in.png", 0},      {"-4", "t/in.png", 2},      {"-8", "t/in.png", 3},
        {"-dxt1", "t/in.png", 10},  {"-dxt1e", "t/in.png", 26}, {"-dxt3", "t/in.png", 11}, {"-dxt3e", "t/in.png", 27},
        {"-dxt5", "t/in.png", 12},  {"-dxt5e", "t/in.png", 28},
        {"-mml 2", "t/in.png", 1, Layout::Mipmap},
        {"-rep", "t/in.png", 1},
        {"-pa0 0 -c8", "t/p8.bmp", -1, Layout::Palette},
        {"-gi 5", "t/in.png", 1},
        {"-ob -c8", "t/p8.bmp", -1, Layout::Palette},
        {"-ps 0,0,16", "t/p4.bmp", -1, Layout::Any, nullptr, 3},  // not palettized
        {"-xuvr -c8", "t/p8.bmp", -1, Layout::Any, "o/p8.uvp"},
        {"-uvri", "t/in.uvr", kNothing},
        {"-uvrout named.uvr", "t/in.png", 1, Layout::Any, "o/named.uvr"},
    });
    RunTable("uvrconv", ".uvr", rows);
}

// DDS pixel formats as Direct3D defines them: bit count and masks, or the
// four-character code.
struct DdsFormat {
    // The number the ddsconv rows expect. A DDS header does not hold it, so DdsCodeOf works it out
    // from the fields below.
    int code;
    uint32_t bits, r, g, b, a;
    const char* fourcc;
    int precision;  // bits of the coarsest colour channel; 0: no colour
};
// Entries may share a bit count and colour masks and differ in alpha alone, as 2 and 3 do, or 5
// and 6, so the alpha mask has to be part of the match. Entries with a four-character code leave
// the masks at zero and are matched by that code.
const DdsFormat kDdsFormats[] = {
    {1, 24, 0xFF0000, 0xFF00, 0xFF, 0, nullptr, 8},
    {2, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, nullptr, 8},
    {3, 32, 0xFF0000, 0xFF00, 0xFF, 0, nullptr, 8},
    {4, 16, 0xF800, 0x7E0, 0x1F, 0, nullptr, 5},
    {5, 16, 0x7C00, 0x3E0, 0x1F, 0, nullptr, 5},
    {6, 16, 0x7C00, 0x3E0, 0x1F, 0x8000, nullptr, 5},
    {7, 16, 0xF00, 0xF0, 0xF, 0xF000, nullptr, 4},
    {8, 8, 0xE0, 0x1C, 0x3, 0, nullptr, 2},
    {9, 8, 0, 0, 0, 0xFF, nullptr, 0},
    {10, 16, 0xE0, 0x1C, 0x3, 0xFF00, nullptr, 2},
    {11, 16, 0xF00, 0xF0, 0xF, 0, nullptr, 4},
    {16, 32, 0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000, nullptr, 8},  // A2R10G10B10: red in the high field
    {33, 0, 0, 0, 0, 0, "DXT1", 4}, {34, 0, 0, 0, 0, 0, "DXT2", 4}, {35, 0, 0, 0, 0, 0, "DXT3", 4},
    {36, 0, 0, 0, 0, 0, "DXT4", 4}, {37, 0, 0, 0, 0, 0, "DXT5", 4},
};

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    // No bounds check: the caller makes sure that four bytes are there. The top byte is cast first
    // because a value of 128 or more, shifted left by 24 as an int, would pass the int range.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// The format whose bit count and masks, or code, the header holds; 0 none.
int DdsCodeOf(const std::vector<uint8_t>& file) {
    // 128 bytes are the four magic bytes and the 124-byte header. The last field read below ends
    // at byte 107, so this check covers each offset used.
    if (file.size() < 128) return 0;
    for (const DdsFormat& f : kDdsFormats) {
        // In a DDS file the four-character code is at 84 and the bit count at 88; the masks for
        // red, green, blue and alpha follow from 92 in steps of four.
        if (f.fourcc ? std::equal(f.fourcc, f.fourcc + 4, file.begin() + 84)
                     : Le32(file, 88) == f.bits && Le32(file, 92) == f.r && Le32(file, 96) == f.g &&
                           Le32(file, 100) == f.b && Le32(file, 104) == f.a)
            return f.code;
    }
    return 0;
}

// Level 0 as `program` decodes it to 8-bit RGBA, against the picture; the
// largest colour difference, or -1 when it does not read the file.
int DecodedError(const fs::path& dds, const std::string& program) {
    const fs::path rgba = dds.parent_path() / "decoded.rgba";
    // Removed first, so a decoder that writes nothing cannot be credited with the pixels of the
    // run before.
    fs::remove(rgba);
    std::string command;
    if (program == "convert") {
        // [0] selects the first image in the file, the full-size level; a DDS with mip levels
        // could otherwise decode to several pictures.
        command = "convert '" + dds.string() + "[0]' -depth 8 rgba:'" + rgba.string() + "' 2>/dev/null";
    } else {
        // nvdecompress writes a TGA beside its source.
        const fs::path tga = dds.parent_path() / (dds.stem().string() + ".tga");
        // Each step runs only if the one before it succeeded, so a failure in any of them reaches
        // Shell as a nonzero status.
        command = "nvdecompress '" + dds.string() + "' >/dev/null 2>&1 && convert '" + tga.string() +
                  "' -depth 8 rgba:'" + rgba.string() + "' && rm -f '" + tga.string() + "'";
    }
    if (Shell(command) != 0) return -1;
    const auto bytes = tttest::ReadFile(rgba);
    // The loop below needs 64 * 64 * 4 = 16384 bytes. A shorter result counts as unreadable, and
    // bytes beyond that are ignored.
    if (bytes.size() < 64u * 64 * 4) return -1;
    int worst = 0;
    for (int i = 0; i < 64 * 64; ++i) {
        const uint32_t c = Opaque(i % 64, i / 64);
        // k runs over red, green and blue, which Opaque keeps at shifts 16, 8 and 0. Alpha is not
        // compared.
        for (int k = 0; k < 3; ++k)
            worst = std::max(worst, std::abs(bytes[i * 4 + k] - static_cast<int>(c >> (16 - 8 * k) & 0xFF)));
    }
    return worst;
}

// Takes the place of RunTable's container checks. The header is looked at first, then the library
// reads the file, then the outside decoders do, and the first check to fail puts its reason in
// why.
bool CheckDds(const fs::path& path, const Row& row, std::string* why) {
    // Only the picture itself, upright, is compared with its colours.
    const bool comparable = std::string(row.source) == "t/in.png" && std::string(row.args) != "-f";
    const auto file = tttest::ReadFile(path);
    const int code = DdsCodeOf(file);
    if (row.format >= 0 && code != row.format) {
        *why = "header holds format " + std::to_string(code);
        return false;
    }
    PVR_Input* input = nullptr;
    const bool read = TTLoadInput(&input, path.c_str()) == 0 && input && input->levels[0].width == 64;
    // The contents are released before the structure that holds them, and ahead of the early
    // return below, so a file that fails the check is freed too. The comma keeps both calls under
    // the if.
    if (input) PVR_FreeInput(input), TTFree(input);
    if (!read) {
        *why = "the library does not read it back";
        return false;
    }
    // Looked up by the code found in the header, not by row.format, so a row that accepts any
    // format still gets the tolerance of what was written.
    const DdsFormat* format = nullptr;
    for (const DdsFormat& f : kDdsFormats)
        if (f.code == code) format = &f;
    if (!format || !format->precision || !comparable) return true;  // no colour to compare
    // Half a step of the coarsest channel, and DXT's interpolation on top.
    const int allowed = (256 >> format->precision) + (format->fourcc ? 8 : 1);
    const int nv = DecodedError(path, "nvdecompress");
    if (nv < 0 || nv > allowed) {
        *why = "NVIDIA's decoder reads it " + std::to_string(nv) + " levels off";
        return false;
    }
    // ImageMagick 6 reads these formats (and 32-bit ones without looking at their masks).
    static const std::set<int> kMagick = {1, 2, 3, 4, 6, 7, 33, 35, 37};
    // Formats outside the set are judged by nvdecompress alone.
    if (kMagick.count(code)) {
        const int im = DecodedError(path, "convert");
        if (im < 0 || im > allowed) {
            *why = "ImageMagick reads it " + std::to_string(im) + " levels off";
            return false;
        }
    }
    return true;
}

TEST_F(TtOptions, DdsconvOptionsWriteWhatTheyName) {
    // Without the decoder DecodedError would return -1 for each file it compares, so the test
    // stops here with a clear reason instead.
    ASSERT_EQ(Shell("command -v nvdecompress >/dev/null"), 0) << "libnvtt-bin reads the files back; ./test.sh installs it";
    std::vector<Row> rows = Common(".dds", 4, nullptr);
    Add(rows, {
        {"-8r", "t/in.png", 1},  {"-8", "t/in.png", 2},  {"-8x", "t/in.png", 3},  {"-5", "t/in.png", 4},
        {"-1", "t/in.png", 6},   {"-1x", "t/in.png", 5}, {"-4", "t/in.png", 7},   {"-3", "t/in.png", 8},
        {"-a8", "t/in.png", 9},  {"-83", "t/in.png", 10}, {"-4x", "t/in.png", 11}, {"-2", "t/in.png", 16},
        {"-d1", "t/in.png", 33}, {"-d2", "t/in.png", 34}, {"-d3", "t/in.png", 35}, {"-d4", "t/in.png", 36},
        {"-d5", "t/in.png", 37},
        {"-mml 2", "t/in.png", 4},
        {"-ddsout named.dds", "t/in.png", 4, Layout::Any, "o/named.dds"},
        // Recognised, but no packing for them: refused by name, left out of the help.
        {"-8b", "t/in.png", kRefused}, {"-8bx", "t/in.png", kRefused}, {"-2b", "t/in.png", kRefused},
        {"-gr", "t/in.png", kRefused}, {"-16", "t/in.png", kRefused},
    });
    // Common asks for mipmap layouts, which Has judges from a container type. A DDS file has no
    // such type, so only the format counts for these rows.
    for (Row& row : rows) row.layout = Layout::Any;
    RunTable("ddsconv", ".dds", rows, CheckDds);
    const std::set<std::string> listed = Listed("ddsconv");
    // RunTable accepts rows for options the help does not list, so their absence is checked here.
    for (const char* hidden : {"-8b", "-8bx", "-2b", "-gr", "-16"}) EXPECT_FALSE(listed.count(hidden)) << hidden;
    // The help has to name the default as R5G6B5, which is the format 4 passed to Common above.
    EXPECT_NE(Run("ddsconv' -h").out.find("pixel format       : R5G6B5 at no transparency"), std::string::npos);
}

}  // namespace

namespace {

// The formats without a texel packing in the layout asked, as an option
// resource names them, and as the refusal names them.
TEST_F(TtOptions, FormatsWithoutAPackingAreRefusedFromAnOptionResource) {
    // value is the number stored in the record; the refusal shows the format's other number, so
    // record value 22 is reported as 14.
    const struct {
        int value;
        const char* refusal;
    } formats[] = {{22, "Xbox pixel format 14 (VU88)"},     {23, "Xbox pixel format 13 (LVU655)"},
                   {24, "Xbox pixel format 18 (V16U16)"},   {25, "Xbox pixel format 8 (XLVU8888)"},
                   {26, "Xbox pixel format 22 (QWVU8888)"}, {27, "Xbox pixel format 9 (P8)"}};
    // Three layouts by six formats make 18 runs. x.kxr is written anew for each, and o is emptied
    // so that the check for no output speaks of this run.
    for (int layout : {0, 1, 2})  // AUTO, Swizzled, Linear
        for (const auto& f : formats) {
            const std::string label = std::to_string(layout) + "/" + f.refusal;
            WriteKxr("x.kxr", kxrGetXboxTexConvertOptionsType, layout, f.value);
            fs::remove_all(dir / "o");
            fs::create_directories(dir / "o");
            Outcome run = Run("xvrconv' -kxr t/x.kxr t/in.png -p o");
            EXPECT_EQ(run.status, 1) << label << run.out << run.err;
            // The newline is part of the text searched for, so nothing may follow the refusal on
            // its line.
            EXPECT_NE(run.err.find(std::string(f.refusal) + " has no texel packing; no texture written\n"),
                      std::string::npos)
                << label << run.err;
            EXPECT_TRUE(fs::is_empty(dir / "o")) << label;
        }
    // ARGB8888 is a palette format of the PVR target: every other layout refuses it by name.
    const struct {
        // The record's texture type and the layout name its refusal must use; 0, 1 and 8 are all
        // reported as Twiddled.
        int layout;
        const char* named;
    } pvr[] = {{0, "Twiddled"}, {1, "Twiddled"}, {2, "Rectangle"}, {3, "Stride"}, {4, "VQ"}, {8, "Twiddled"}};
    for (const auto& c : pvr) {
        WriteKxr("q.kxr", kxrGetQLTexConvertOptionsType, c.layout, 6);
        fs::remove_all(dir / "o");
        fs::create_directories(dir / "o");
        Outcome run = Run("pvrconv' -kxr t/q.kxr t/in.png -p o");
        EXPECT_EQ(run.status, 1) << c.layout << run.out << run.err;
        EXPECT_NE(run.err.find(std::string("PVR pixel format 6 (ARGB8888) has no texel packing in a ") + c.named +
                               " texture"),
                  std::string::npos)
            << c.layout << run.err;
        // The refusal is about the pixel format, so a complaint about the texture mode, which
        // would blame the wrong setting, must not appear with it.
        EXPECT_EQ(run.err.find("invalid texture mode"), std::string::npos) << run.err;
        EXPECT_TRUE(fs::is_empty(dir / "o")) << c.layout;
    }
    // Twiddled_DMA is the twiddled layout with its mip levels in the DMA order.
    WriteKxr("q.kxr", kxrGetQLTexConvertOptionsType, 8, 2);
    fs::remove_all(dir / "o");
    fs::create_directories(dir / "o");
    Outcome dma = Run("pvrconv' -kxr t/q.kxr t/in.png -p o");
    EXPECT_EQ(dma.status, 0) << dma.err;
    ContainerRead read(dir / "o" / "in.pvr");
    // Stops here if the file cannot be read, as its type would then mean nothing.
    ASSERT_GE(read.result, 0);
    // The low byte is the pixel format and the byte above it the layout, so the record's format 2
    // is written as 1 under layout 0x12.
    EXPECT_EQ(read.type, 0x1201u);  // Twiddled-Mipmap DMA, RGB565

    // A resource without the target's entry stops the run before anything is written.
    fs::remove_all(dir / "o");
    fs::create_directories(dir / "o");
    WriteKxr("ps2only.kxr", kxrGetPS2TexConvertOptionsType, 0, 0);
    Outcome missing = Run("xvrconv' -kxr t/ps2only.kxr t/in.png -p o");
    // A resource without the entry ends the run with 2, where the refused formats above end with
    // 1. The error text is compared whole, so no other message may come with it.
    EXPECT_EQ(missing.status, 2) << missing.err;
    EXPECT_EQ(missing.err, "not found \"XboxTexConvertOptions\" chunk\n");
    EXPECT_TRUE(fs::is_empty(dir / "o"));
}

// Damaged and mislabelled pictures, made from ImageMagick's files: each
// refusal is a line naming the whole path and what is wrong with the file.
TEST_F(TtOptions, DamagedPicturesAreRefusedWithTheirReason) {
    // The loop keeps the first half of each file it cuts, so the TGA, BMP and DDS headers stay
    // whole and describe more data than follows. The seed keeps the JPEG's random picture the same
    // from run to run, and lie.bmp is a TGA under the wrong suffix.
    const std::string make =
        "cd '" + (dir / "t").string() + "' && convert in.png PNG32:a.png && convert a.png a.tga && convert a.png BMP3:a.bmp && "
        "convert a.png -define dds:compression=dxt1 d1.dds && convert a.png -define dds:compression=none u.dds && "
        "convert a.png a.tif && convert -seed 3 -size 64x64 plasma:fractal -quality 90 s.jpg && "
        "convert -size 5640x3172 xc:gray big.jpg && "
        "for f in a.tga a.bmp d1.dds a.tif; do head -c $(( $(stat -c %s $f) / 2 )) $f >cut_$f; done && "
        "head -c 120 s.jpg >head.jpg && cp a.tga lie.bmp";
    ASSERT_EQ(Shell(make), 0);
    // Overwrites bytes in place from offset at, where the file must have room for them, and saves
    // the result under a new name. A nonzero keep then cuts the file to that size; 0 leaves its
    // length alone.
    auto patch = [&](const char* from, const char* to, size_t at, std::vector<uint8_t> bytes, size_t keep = 0) {
        auto file = tttest::ReadFile(dir / "t" / from);
        std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
        if (keep) file.resize(keep);
        tttest::WriteFile(dir / "t" / to, file);
    };
    // Offset 88 is the bit count of the DDS header, low byte first. Flags and masks stay as they
    // were, so the count alone makes the format unreadable.
    patch("u.dds", "bits0.dds", 88, {0, 0, 0, 0});
    patch("u.dds", "bits128.dds", 88, {128, 0, 0, 0});
    // PNG sizes are big-endian in IHDR, whose CRC follows: a bad CRC would be
    // the first complaint, so the CRC is made anew.
    auto ihdr = [&](const char* to, uint32_t width) {
        auto file = tttest::ReadFile(dir / "t" / "a.png");
        // The width starts at byte 16, after the 8-byte signature, the 4-byte chunk length and the
        // 4-byte chunk type, with the highest byte first.
        for (int i = 0; i < 4; ++i) file[16 + i] = static_cast<uint8_t>(width >> (24 - 8 * i));
        uint32_t crc = 0xFFFFFFFFu;
        // A PNG chunk's CRC covers the type and the data but not the length: bytes 12 to 28, which
        // is 4 + 13 of them. It is stored right after, from byte 29.
        for (size_t i = 12; i < 29; ++i) {
            crc ^= file[i];
            // 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so the
            // polynomial is applied exactly when a one is shifted out.
            for (int k = 0; k < 8; ++k) crc = crc >> 1 ^ (0xEDB88320u & (0u - (crc & 1)));
        }
        crc = ~crc;
        for (int i = 0; i < 4; ++i) file[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
        tttest::WriteFile(dir / "t" / to, file);
    };
    ihdr("w0.png", 0);
    ihdr("w100000.png", 100000);
    // A colour-mapped TGA that claims 65535 map entries and holds a few bytes.
    std::vector<uint8_t> map = {0, 1, 1, 0, 0, 0xFF, 0xFF, 24, 0, 0, 0, 0, 4, 0, 4, 0, 8, 0};
    // The header promises 65535 entries of 24 bits, which is 196605 bytes, and only 100 follow it.
    map.resize(map.size() + 100);
    tttest::WriteFile(dir / "t" / "map.tga", map);
    ASSERT_EQ(Run("pvrconv' t/in.png -p t").status, 0);
    auto pvr = tttest::ReadFile(dir / "t" / "in.pvr");
    // Half of a container that pvrconv has just written, so its length is the only thing wrong
    // with it.
    pvr.resize(pvr.size() / 2);
    tttest::WriteFile(dir / "t" / "cut.pvr", pvr);

    struct Case {
        const char* file;
        const char* reason;  // after the quoted path
    } cases[] = {
        {"cut_a.tga", " is damaged: it ends before the data its TGA header describes"},
        {"cut_a.bmp", " is damaged: it ends before the data its BMP header describes"},
        {"cut_d1.dds", " is damaged: it ends before the data its DDS header describes"},
        {"map.tga", " is damaged: it ends before the data its TGA header describes"},
        {"cut_a.tif", " cannot be read as a TIFF ("},
        {"head.jpg", " is a damaged JPEG ("},
        {"big.jpg", " is a JPEG of 5640 x 3172; sides of 1 to 4096 are read"},
        {"w0.png", " is a damaged PNG (Invalid IHDR data: Image width is zero in IHDR)"},
        {"w100000.png", " is a damaged PNG (Invalid IHDR data: Image width exceeds user limit in IHDR)"},
        {"bits0.dds", " is a DDS of a pixel format this converter does not read (flags 0x41, 0 bits"},
        {"bits128.dds", " is a DDS of a pixel format this converter does not read (flags 0x41, 128 bits"},
        {"cut.pvr", " holds no whole texture chunk (the file is cut short, or not a pvr container)"},
        {"lie.bmp", " is not a BMP file (it does not begin with \"BM\")"},
    };
    // The messages give the full path, so links in the scratch path are resolved before the texts
    // are compared.
    const fs::path here = fs::canonical(dir / "t");
    for (const Case& c : cases) {
        fs::remove_all(dir / "o");
        fs::create_directories(dir / "o");
        Outcome run = Run(std::string("ddsconv' t/") + c.file + " -p o");
        EXPECT_EQ(run.status, 1) << c.file << run.out << run.err;
        // The quoted path and the reason must follow each other directly. Reasons that stop at an
        // opening bracket leave the detail after it open.
        EXPECT_NE(run.err.find("\"" + (here / c.file).string() + "\"" + c.reason), std::string::npos)
            << c.file << "\n" << run.err;
        // The result number itself is left open; the line only has to be there after the reason.
        EXPECT_NE(run.err.find("ddsconv: conversion failed (result "), std::string::npos) << c.file;
        EXPECT_TRUE(fs::is_empty(dir / "o")) << c.file;
    }

    // -ns probes the content, under the name without its suffix or the file as named.
    ASSERT_EQ(Shell("cp '" + (dir / "t" / "a.tga").string() + "' '" + (dir / "t" / "my.tex.v2").string() + "'"), 0);
    // lie.bmp was refused above because of its suffix; with -ns the content decides, and it is
    // read as a TGA. No my.tex exists, so my.tex.v2 is found only under its full name.
    for (const char* named : {"lie.bmp", "my.tex.v2"}) {
        Outcome run = Run(std::string("ddsconv' -ns t/") + named + " -p o");
        EXPECT_EQ(run.status, 0) << named << run.err;
        EXPECT_NE(run.out.find("[TGA]"), std::string::npos) << named << run.out;
    }
    Outcome png = Run("ddsconv' -ns t/a.png -p o");
    EXPECT_EQ(png.status, 1);
    // The file exists, but PNG is not among the probed kinds. The message has to list those kinds,
    // and must not ask for a suffix when -ns says there is none.
    EXPECT_NE(png.err.find("\"" + (here / "a.png").string() + "\" is none of the kinds -ns probes (BMP, PIC, TGA, PIX, "
                                                              "Maya IFF, texture container, palette file)"),
              std::string::npos)
        << png.err;
    EXPECT_EQ(png.err.find("You must set suffix"), std::string::npos) << png.err;
    Outcome absent = Run("ddsconv' -ns t/none.png -p o");
    EXPECT_EQ(absent.status, 1);
    EXPECT_NE(absent.err.find("-ns (no suffix) looked for \"" + (here / "none").string() + "\" and for \"" +
                              (here / "none.png").string() + "\"; neither was found"),
              std::string::npos)
        << absent.err;
}

// The banners name the format written.
TEST_F(TtOptions, PspBannersNameTheFormatWritten) {
    const struct {
        const char *option, *banner;
    } cases[] = {{"-6", "[RGB565]"}, {"-5", "[RGBA5551]"}, {"-4", "[RGBA4444]"}, {"-8", "[RGBA8888]"}};
    fs::create_directories(dir / "o");
    for (const auto& c : cases) {
        // Only the status and the printed text are checked, so a file left in o by the run before
        // does no harm.
        Outcome run = Run(std::string("uvrconv' ") + c.option + " t/in.png -p o");
        EXPECT_EQ(run.status, 0) << c.option;
        EXPECT_NE(run.out.find(c.banner), std::string::npos) << c.option << run.out;
    }
}

}  // namespace

namespace {

// Every option of a tool's help on a source of each kind. A run that ends
// with status 0 must show the option in what it wrote: the file reads back and
// differs from the same run without the option (or with another value of
// it, where the option is the default); status 3 must say why with a
// warning; a refusal must say why and write nothing.
class TtOptionKinds : public TtOptions {
protected:
    // What RunKinds has to know of a converter. An empty typeBaseline stands for a run without
    // options, and a null kxr makes it skip -kxr.
    struct Tool {
        const char *name, *suffix;
        const char* quantize;       // a format that shows dithering
        const char *formatA, *formatB;  // two pixel formats, each the other's baseline
        const char* typeBaseline;   // for the default texture type
        const char* kxr;            // under t/, for -kxr
    };

    // Takes the options from the tool's own help, so a new one is tried without a table entry; if
    // it needs a parameter, that has to be added in the chain of ifs below. Each option is run on
    // six sources, and its output is held against a baseline run on the same source.
    void RunKinds(const Tool& tool) {
        // T closes the quote that Run opens. k is the suffix without its dot, since it also forms
        // option names such as -pvrout and -xpvr.
        const std::string T = std::string(tool.name) + "' ", k = tool.suffix;
        tttest::WritePng(dir / "t" / "k.png", 32, 32, [](int x, int y) {
            // 8 x 8 blocks of few colours (GIF keeps them), one of them the -tc colour, alpha graded by block.
            if (x < 8 && y < 8) return 0xFF600060u;
            // Alpha falls by 28 a step and does not reach zero: block (1, 0) gets 255 - 28 = 227,
            // and the lowest value is 255 - 28 * 7 = 59.
            const uint32_t a = 255 - 28 * static_cast<uint32_t>((x / 8 + 2 * (y / 8)) % 8);
            return a << 24 | static_cast<uint32_t>(40 * (x / 8) + 30) << 16 | static_cast<uint32_t>(50 * (y / 8)) << 8 | 0x80;
        });
        ASSERT_EQ(Shell("cd '" + (dir / "t").string() + "' && convert k.png k.tga && convert k.png k.tif && "
                        "convert k.png -define dds:compression=none k.dds && convert k.png k.gif"),
                  0);
        // Makes a source of the tool's own kind, t/own.pvr for pvrconv.
        ASSERT_EQ(Run(T + "t/k.png -p t -" + k + "out own." + k).status, 0);
        // Outputs of baseline runs, kept by arguments and source, because many options share a
        // baseline and it need not be run again.
        std::map<std::string, std::vector<uint8_t>> baselines;
        auto output = [&](const std::string& source) {
            const std::string name = source.substr(source.rfind('/') + 1);
            return dir / "o" / (name.substr(0, name.rfind('.')) + "." + k);
        };
        auto fresh = [&] {
            for (const char* folder : {"o", "o2"}) {
                fs::remove_all(dir / folder);
                fs::create_directories(dir / folder);
            }
        };
        // Uses and empties the same o folder as the tested run, so it has to be called before that
        // run and not after it. A baseline that writes no file is kept as an empty vector, which
        // any file with data in it differs from.
        auto baseline = [&](const std::string& args, const std::string& source) {
            const std::string key = args + "|" + source;
            if (!baselines.count(key)) {
                fresh();
                Run(T + args + " " + source + " -p o");
                baselines[key] = fs::exists(output(source)) ? tttest::ReadFile(output(source)) : std::vector<uint8_t>{};
            }
            return baselines[key];
        };
        std::string group;
        Outcome help = Run(T + "-h");
        std::istringstream lines(help.out);
        for (std::string line; std::getline(lines, line);) {
            // A heading stays in force for the option lines after it and decides below what those
            // options are compared with.
            if (line.rfind("  ---", 0) == 0) group = line;
            if (line.rfind("    -", 0) != 0) continue;
            const std::string option = line.substr(4, line.find(' ', 4) - 4);
            std::string args = option, base = "";
            const bool format = group.find("pixel format") != std::string::npos;
            // A format is not compared with itself: for pvrconv, -5 is held against -4 and the
            // other formats against -5.
            if (format) base = option == tool.formatA ? tool.formatB : tool.formatA;
            if (option == "-mm") base = "-nm";
            // For pvrconv, -r is compared with a run without options and the other types with -r,
            // so the type used by default can show a difference too.
            if (group.find("texture type") != std::string::npos) base = option == tool.typeBaseline ? "" : tool.typeBaseline;
            // Dithering needs a format that loses colour depth to show. Both runs get that format,
            // so the dithering option is the only difference between them.
            if (option == "-di" || option == "-adi") args += std::string(" ") + tool.quantize, base = tool.quantize;
            if (option == "-mml") args += " 1";
            if (option == "-tc") args += " 96,0,96";
            if (option == "-pa0") args += " 0";
            if (option == "-gi") args += " 5";
            if (option == "-ps") args += " 0,0,16";
            if (option == "-kxr" && !tool.kxr) continue;  // its own table covers it
            if (option == "-kxr") args += std::string(" t/") + tool.kxr;
            if (option == "-p") args += " o2";
            const bool named = option == "-" + k + "out";
            if (named) args += " named." + k;
            const bool nothing = option == "-v" || option == "-h" || option == "-" + k + "i" || option == "-x" + k;
            for (const std::string& source : std::vector<std::string>{"t/k.png", "t/k.tga", "t/k.tif", "t/k.dds", "t/k.gif", "t/own." + k}) {
                const std::string label = std::string(tool.name) + " " + args + " " + source;
                const std::vector<uint8_t> before = baseline(base, source);
                fresh();
                Outcome run = Run(T + args + " " + source + " -p o");
                if (run.status == 3) {
                    // The first letter is left out so that both Warning and warning match.
                    EXPECT_NE(run.err.find("arning"), std::string::npos) << label << run.err;
                    continue;
                }
                if (run.status == 1 || run.status == 2) {
                    EXPECT_FALSE(run.err.empty()) << label;
                    EXPECT_TRUE(fs::is_empty(dir / "o") && fs::is_empty(dir / "o2")) << label << run.err;
                    continue;
                }
                // This ASSERT leaves RunKinds, so an unexpected status ends the checks for the
                // tool's remaining options.
                ASSERT_EQ(run.status, 0) << label << run.out << run.err;
                if (nothing) continue;  // what they print, or nothing but a palette
                const fs::path file = option == "-p" ? dir / "o2" / output(source).filename()
                                      : named        ? dir / "o" / ("named." + k)
                                                     : output(source);
                ASSERT_TRUE(fs::exists(file)) << label << run.out;
                TTImageInfo info{};
                EXPECT_EQ(TTGetImageInfo(file.c_str(), &info, nullptr), 0) << label << ": does not read back";
                if (option == "-p" || named || option == "-ns") continue;  // the place, or the name read, is the effect
                // Bytes equal to the baseline would mean that the option was accepted and then had
                // no effect.
                EXPECT_NE(tttest::ReadFile(file), before) << label << ": written as without " << option << run.out;
            }
        }
    }
};

TEST_F(TtOptionKinds, Pvrconv) {
    WriteKxr("ql.kxr", kxrGetQLTexConvertOptionsType, 0, 2);  // RGB565
    // In the order of Tool's fields: dithering is shown in -4, formats -5 and -4 are each other's
    // baseline, and -r is the type baseline.
    RunKinds({"pvrconv", "pvr", "-4", "-5", "-4", "-r", "ql.kxr"});
}
TEST_F(TtOptionKinds, Svrconv) {
    // The final 0 turns mipmaps off, where the records of the other tools here keep the default of
    // 1.
    WriteKxr("ps2.kxr", kxrGetPS2TexConvertOptionsType, 0, 1, 0);  // RGBA5551 without mipmaps
    RunKinds({"svrconv", "svr", "-5", "-5", "-8", "", "ps2.kxr"});
}
TEST_F(TtOptionKinds, Gvrconv) {
    WriteKxr("gc.kxr", kxrGetGCTexConvertOptionsType, 0, 6);
    RunKinds({"gvrconv", "gvr", "-5a", "-5", "-8", "", "gc.kxr"});
}
TEST_F(TtOptionKinds, Xvrconv) {
    WriteKxr("xbox.kxr", kxrGetXboxTexConvertOptionsType, 0, 10);
    // -l has the part that -r plays for pvrconv: the other texture types are compared with it, and
    // it with a run without options.
    RunKinds({"xvrconv", "xvr", "-4", "-5", "-8", "-l", "xbox.kxr"});
}
// With a null resource, a -kxr line in the help is passed over.
TEST_F(TtOptionKinds, Uvrconv) { RunKinds({"uvrconv", "uvr", "-4", "-6", "-8", "", nullptr}); }
TEST_F(TtOptionKinds, Ddsconv) { RunKinds({"ddsconv", "dds", "-4", "-5", "-8", "", nullptr}); }

}  // namespace
