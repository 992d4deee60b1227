/*
 * Drives the converters' command-line functions through the public C interface: help and option
 * tables, option parsing, file name scanning and absolute paths. The parsing and scanning tests
 * start from a reset settings record, call a converter's init function, then its parser or
 * scanner, and read the outcome through S(). Messages are checked in the fixture's `captured`
 * lists. The file name tests also move into a scratch folder, since bare names are resolved
 * against the current one, and go back afterwards.
 */
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "tools_support.h"

namespace {

namespace fs = std::filesystem;
using tttools_test::Args;
using tttools_test::Has;
using tttools_test::Tools;

using Parser = int (*)(int, char**);

TEST(TtHelpTables, RowCountsAndFieldWidths) {
    struct Case {
        int kind, helpRows, idCount;
    } cases[] = {{TT_CONVERTER_PVR, 67, 48}, {TT_CONVERTER_SVR, 53, 35}, {TT_CONVERTER_GVR, 57, 41},
                 {TT_CONVERTER_XVR, 67, 61}, {TT_CONVERTER_UVR, 61, 42}, {TT_CONVERTER_DDS, 50, 53}};
    for (const Case& c : cases) {
        int count = 0;
        const TTHelpLine* rows = TTGetHelpTable(c.kind, &count);
        EXPECT_EQ(count, c.helpRows) << c.kind;
        bool full = false;
        for (int i = 0; i < count; ++i) {
            EXPECT_LE(std::strlen(rows[i].text), 80u) << rows[i].text;
            // 80 characters is the longest help text allowed. `full` records that some row really
            // reaches it, so the limit is tested at its edge and not only from below.
            full = full || std::strlen(rows[i].text) == 80;
        }
        if (c.kind != TT_CONVERTER_DDS && c.kind != TT_CONVERTER_XVR) {
            EXPECT_TRUE(full) << c.kind;  // the palette alpha-zero help line
        }
        int options = 0;
        const TTCommandOption* table = TTGetOptionTable(c.kind, &options);
        // The option count includes a closing row, which has no name and carries the number of ids
        // in its id field.
        EXPECT_EQ(table[options - 1].shortName, nullptr);
        EXPECT_EQ(table[options - 1].id, c.idCount);
    }
}

// The two numbers in a row say whether it shows in the brief and in the detailed help. The last
// two print arguments filter on them: 0, 0 prints the three rows, 1, 0 drops "not brief" and 0, 1
// drops "not detail".
TEST(TtHelpTables, FullWidthRowHasNoLineBreakAndSwitchesFilter) {
    TTHelpLine rows[3] = {{1, 1, ""}, {0, 1, "not brief"}, {1, 0, "not detail"}};
    // Fills exactly 80 characters; the terminator after them comes from the empty string the row
    // was initialised with.
    std::memset(rows[0].text, 'x', 80);
    FILE* log = std::tmpfile();
    TTSetInfoLogFile(log);
    TTPrintHelpTable(rows, 3, 0, 0);
    TTPrintHelpTable(rows, 3, 1, 0);
    TTPrintHelpTable(rows, 3, 0, 1);
    // The log goes back to stdout before the temporary file is closed, or the library would keep a
    // closed stream.
    TTSetInfoLogFile(stdout);
    std::rewind(log);
    char text[1024] = {};
    size_t n = std::fread(text, 1, sizeof text - 1, log);
    std::fclose(log);
    std::string x(80, 'x');
    EXPECT_EQ(std::string(text, n), x + "not brief\nnot detail\n" + x + "not detail\n" + x + "not brief\n");
}

// Both options write textureMode. The parser walks its option table and not argv, so either typing
// order has to end at mode 2.
TEST_F(Tools, TableOrderDecidesNotCommandLineOrder) {
    for (Args args : {Args{"pvrconv", "-t", "-r", "a.png"}, Args{"pvrconv", "-r", "-t", "a.png"}}) {
        // SetUp runs once per test and not per loop pass, so each case needs its own reset.
        TTResetConvertSettings();
        TTInitPvrLibrary();
        TTParsePvrOptions(args.argc(), args.argv());
        EXPECT_EQ(S()->textureMode, 2);
        EXPECT_EQ(S()->target, TT_TARGET_PVR);
    }
}

// A failed parse is not rolled back: it stops at the row that fails and keeps what earlier rows
// have set. "-mml" stands last in argv so that no value can follow it.
TEST_F(Tools, TrailingMaxMipLevelLacksItsParameter) {
    struct Case {
        int (*init)(void);
        Parser parse;
    } cases[] = {{TTInitPs2Library, TTParseSvrOptions},  {TTInitGcLibrary, TTParseGvrOptions},
                 {TTInitXboxLibrary, TTParseXvrOptions}, {TTInitPspLibrary, TTParseUvrOptions},
                 {TTInitDdsLibrary, TTParseDdsOptions}};
    for (const Case& c : cases) {
        TTResetConvertSettings();
        // Without this, the message of the previous converter would satisfy the check for the next
        // one.
        captured.errors.clear();
        c.init();
        Args args{"conv", "a.png", "-di", "-nm", "-mml"};
        EXPECT_EQ(c.parse(args.argc(), args.argv()), 0);
        EXPECT_TRUE(Has(captured.errors, "not enough parameter.\"-mml\" needs 1 params")) << captured.All();
        EXPECT_EQ(S()->mipmap, 0);  // "-nm" comes before "-mml" and stays applied
        EXPECT_EQ(S()->dither, 0);  // "-di" comes after and never runs
    }
}

// A value that is no number is not refused: "x" sets the index to 0, and " -12abc" is read up to
// the first letter.
TEST_F(Tools, NumbersAndUnsupportedDdsFormats) {
    struct Case {
        const char* value;
        int index;
    } cases[] = {{"x", 0}, {" -12abc", -12}, {"+7", 7}, {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}};
    for (const Case& c : cases) {
        TTResetConvertSettings();
        TTInitPvrLibrary();
        Args args{"pvrconv", "-gi", c.value, "a.png"};
        TTParsePvrOptions(args.argc(), args.argv());
        EXPECT_EQ(S()->globalIndex, c.index) << c.value;
    }
    // Formats without a packing are set as given, for the writer to refuse by name.
    const struct {
        const char* option;
        int format;
    } formats[] = {{"-2b", 12}, {"-8b", 13}, {"-8bx", 14}, {"-gr", 15}, {"-16", 17}};
    for (const auto& [option, format] : formats) {
        TTResetConvertSettings();
        TTInitDdsLibrary();
        Args args{"ddsconv", option, "a.png"};
        EXPECT_EQ(TTParseDdsOptions(args.argc(), args.argv()), 1);
        EXPECT_EQ(S()->pixelFormat, format) << option;
        // -16 marks a format that was given explicitly, the same value QlFormat stores for an
        // option record.
        EXPECT_EQ(S()->autoForm, -16) << option;
        // The name scan gets its own argument list, as argv is writable and the parser has already
        // had the first one. It must step over the format option and find only the image.
        Args named{"ddsconv", option, "a.png"};
        EXPECT_EQ(TTParseDdsFileNames(named.argc(), named.argv()), 1);
        EXPECT_STREQ(TTGetFileName(S()->inputPath), "a.png");
    }
}

// Gives each test an empty-handed start in a scratch folder that holds a subfolder "out", so that
// a name on the command line can turn out to be a folder.
class TtFileNames : public Tools {
protected:
    void SetUp() override {
        Tools::SetUp();
        dir = tttest::ScratchDir("tt_file_names");
        fs::create_directories(dir / "out");
        // The current folder belongs to the whole process, so it is saved before the change and
        // restored in TearDown; otherwise later tests would run in the scratch folder.
        old = fs::current_path();
        fs::current_path(dir);
    }
    void TearDown() override {
        fs::current_path(old);
        Tools::TearDown();
    }
    std::string Abs(const char* name) { return (dir / name).string(); }
    fs::path dir, old;
};

// The first name is the input and the second the alpha file. With "-v4p" the last name is the
// priority file instead: two names fill input and vq, three fill input, mask and vq, and one alone
// is an error. In the "-gi" case, "5" and "2" are option values and not names, so no input is
// left.
TEST_F(TtFileNames, NamesGoToInputAlphaAndPriorityFiles) {
    struct Case {
        int (*init)(void);
        Parser scan;
        Args args;
        int result;
        // An empty mask or vq means the field must stay empty; a null error means no message is
        // checked.
        const char *mask, *vq, *error;
    } cases[] = {
        {TTInitPs2Library, TTParseSvrFileNames, {"svrconv", "a.bmp", "b.bmp"}, 1, "b.bmp", "", nullptr},
        {TTInitPvrLibrary, TTParsePvrFileNames, {"pvrconv", "-v4p", "a.bmp", "b.bmp"}, 1, "", "b.bmp", nullptr},
        {TTInitPvrLibrary, TTParsePvrFileNames, {"pvrconv", "a.bmp", "b.bmp", "c.bmp", "-v4p"}, 1, "b.bmp", "c.bmp",
         nullptr},
        {TTInitPvrLibrary, TTParsePvrFileNames, {"pvrconv", "-v4p", "a.bmp"}, 0, "", "",
         "not specified VQ4 priority file\n"},
        {TTInitXboxLibrary, TTParseXvrFileNames, {"xvrconv", "-gi", "5", "-mml", "2", "-unknown"}, 0, "", "",
         "not specified input file\n"},
        {TTInitGcLibrary, TTParseGvrFileNames, {"gvrconv", "a.bmp", "b.bmp", "c.bmp", "d.bmp"}, 0, "", "",
         "too many file names\n"},
    };
    for (Case& c : cases) {
        TTResetConvertSettings();
        captured.errors.clear();
        c.init();
        EXPECT_EQ(c.scan(c.args.argc(), c.args.argv()), c.result) << c.args.texts[1];
        // Abs is skipped for an empty text, because it would give the scratch folder's own path
        // and not an empty one.
        std::string mask = *c.mask ? Abs(c.mask) : "", vq = *c.vq ? Abs(c.vq) : "";
        EXPECT_EQ(S()->maskPath, mask) << c.args.texts[1];
        EXPECT_EQ(S()->alphaFileMark, *c.mask ? 1 : 0);
        EXPECT_EQ(S()->vqPath, vq);
        if (c.error) {
            EXPECT_TRUE(Has(captured.errors, c.error)) << captured.All();
        }
    }
    // The fourth name stopped the scan with the first three kept.
    EXPECT_EQ(S()->inputPath, Abs("a.bmp"));
    // These checks rely on the four-name case being the last in the table, since each pass resets
    // the record. The second name is in extraPath while maskPath is still empty: it becomes the
    // alpha file only when the scan succeeds.
    EXPECT_EQ(S()->extraPath, Abs("b.bmp"));
    EXPECT_EQ(S()->thirdInputPath, Abs("c.bmp"));
}

// "out" exists as a folder, so the scan takes it as the output folder and not as a second image.
// The option pass comes afterwards and replaces it with the value of "-p".
TEST_F(TtFileNames, FolderAfterNamesAndPathOption) {
    TTInitPs2Library();
    Args args{"svrconv", "a.png", "out", "-p", "given\\folder"};
    ASSERT_EQ(TTParseSvrFileNames(args.argc(), args.argv()), 1);
    EXPECT_EQ(S()->outputFolder, Abs("out"));
    EXPECT_EQ(S()->inputPath, Abs("a.png"));
    EXPECT_STREQ(S()->extraPath, "");  // "given\folder" is the value of "-p"
    ASSERT_EQ(TTParseSvrOptions(args.argc(), args.argv()), 1);
    EXPECT_STREQ(S()->outputFolder, "given/folder");  // as typed, not made absolute
}

// A null `absolute` means the name comes back with only its backslashes turned. That includes
// "ab/c.png", which stays relative because it already has a folder in it, while "../a.png" is
// joined to the current folder without being resolved.
TEST_F(TtFileNames, AbsolutePaths) {
    std::string cwd = fs::current_path().string() + "/";
    struct Case {
        const char *name, *absolute;
    } cases[] = {{"./a.png", "a.png"}, {".\\a.png", "a.png"}, {"../a.png", "../a.png"}, {".x", ".x"},
                 {"abc.png", "abc.png"}, {"/abs/x.png", nullptr},  {"\\abs\\x.png", nullptr},
                 {"c:\\x.png", nullptr}, {"ab/c.png", nullptr}};
    for (const Case& c : cases) {
        char out[TT_PATH_FIELD] = "unchanged";
        ASSERT_EQ(TTMakeAbsolutePath(out, c.name), 1) << c.name;
        std::string expected = c.absolute ? cwd + c.absolute : std::string(c.name);
        for (char& ch : expected)
            if (ch == '\\') ch = '/';
        EXPECT_EQ(out, expected) << c.name;
    }
    // The marker text shows that a refused name leaves the buffer alone.
    char out[TT_PATH_FIELD] = "unchanged";
    EXPECT_EQ(TTMakeAbsolutePath(out, ""), 0);
    EXPECT_STREQ(out, "unchanged");
    // Too long for the field: refused, never cut.
    EXPECT_EQ(TTMakeAbsolutePath(out, std::string(600, 'n').c_str()), 0);
    EXPECT_STREQ(out, "unchanged");
    EXPECT_FALSE(captured.errors.empty());
}

// Adds folders of 40 letters until the path is longer than 255 characters, so the current folder
// is too long while each single name stays short enough to create.
TEST_F(TtFileNames, DeepCurrentFolderIsRefused) {
    fs::path deep = dir;
    while (deep.string().size() <= 255) deep /= std::string(40, 'd');
    fs::create_directories(deep);
    fs::current_path(deep);
    char out[TT_PATH_FIELD] = "unchanged";
    EXPECT_EQ(TTMakeAbsolutePath(out, "a.png"), 0);
    EXPECT_STREQ(out, "unchanged");
    EXPECT_EQ(captured.errors.size(), 1u);
    EXPECT_EQ(TTMakeAbsolutePath(out, "/abs/a.png"), 0);  // the folder is read before the name is looked at
}

// Both texts are longer than a settings field. Each must be refused with a message of its own, and
// the fields keep the empty value from the reset.
TEST_F(TtFileNames, OverlongValuesAreRefused) {
    TTInitPs2Library();
    std::string longName(600, 'f');
    Args args{"svrconv", "-p", longName, "-svrout", longName};
    TTParseSvrOptions(args.argc(), args.argv());
    EXPECT_STREQ(S()->outputFolder, "");
    EXPECT_STREQ(S()->outputPath, "");
    EXPECT_GE(captured.errors.size(), 2u);
}

// "-p4" is typed first but handled after "-r", so it sees the rectangle option, warns, and its own
// mode 6 with 16 entries is what remains.
TEST_F(Tools, PalettizedAfterRectangleWarnsAndWins) {
    TTInitPvrLibrary();
    Args args{"pvrconv", "-p4", "-r", "a.bmp"};
    TTParsePvrOptions(args.argc(), args.argv());
    EXPECT_EQ(S()->textureMode, 6);
    EXPECT_EQ(S()->paletteEntries, 16);
    EXPECT_EQ(S()->pixelFormat, 1);
    EXPECT_TRUE(Has(captured.warnings,
                    "not supported Rectangle type in palettized texture.\nwill be forced into Twiddled-Rectangle type.\n"));
}

}  // namespace
