// Text and binary forms of single values, checked against hand-made lines.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "export.h"
#include "keywords.h"
#include "zqrfile.h"

namespace {

// Gives the bit pattern of a float, so that one list of 32-bit words can hold floats and integers
// together: F(1) is 0x3F800000.
uint32_t F(float f) { return std::bit_cast<uint32_t>(f); }

// A writer of depth 0 whose output stays in memory.
struct Harness {
    // Members are built in this order. The writer is handed a pointer to shared, and shared is
    // given a pointer to out, so a copied Harness would still write into the first one's buffer.
    // Create it in place.
    LDataCustom out{1000};
    ZQR_ExportShared shared;
    ZQR_AsciiExport writer{&shared, 0};
    explicit Harness(uint32_t attribute) {
        zqFilePrepareKeywordTables();
        // There is no stream here, and direct output without one fails at the first write.
        out.SetDirect(false);
        shared.out = &out;
        shared.attribute = attribute;
    }
    std::string Text() const {
        std::string s;
        // Joins the blocks until Block answers null. The used size is taken, not a terminator,
        // because binary records contain zero bytes.
        for (int32_t i = 0; out.Block(i); ++i) s.append(out.Block(i)->data.get(), size_t(out.Block(i)->used));
        return s;
    }
};

// Finds the row whose keyword, without its tabs, equals the given one. Comparing the lengths as
// well keeps a row from matching when it is merely the beginning of the wanted word. The tables
// must have been prepared, so the tests build their Harness first. The pointer leads into the
// shared table.
const ZQR_KeywordRow* RowOf(int32_t itemType, const char* keyword) {
    int32_t n = 0;
    const ZQR_KeywordRow* rows = zqFileKeywordTable(itemType, &n);
    for (int32_t i = 0; i < n; ++i)
        if (std::strncmp(rows[i].keyword, keyword, size_t(rows[i].length)) == 0 &&
            size_t(rows[i].length) == std::strlen(keyword))
            return &rows[i];
    return nullptr;
}

// The kind is given apart from the row, so a row can be written in a form that is not its own, as
// the 16-bit case does with the version row.
struct TextCase {
    const char* name;
    uint32_t attribute;
    int32_t itemType;
    const char* keyword;  // nullptr: no row
    int32_t kind;
    std::vector<uint32_t> values;
    int32_t count;
    const char* expected;
};

constexpr uint32_t kShort = ZQRFILE_ATTR_SHORTFORMS, kHex = ZQRFILE_ATTR_HEX, kNoComment = ZQRFILE_ATTR_NOHEXCOMMENT,
                   kOpt = ZQRFILE_ATTR_OPTIMIZE;

// Plain integers are right-aligned in five characters, so 7 becomes four blanks and the digit, and
// the same width appears in hex comments: -2 is FFFFFFFEh with "//   -2". Short hex drops leading
// zeros: 26 is 1Ah, with 26 in the comment. A link prints just whether it is set: 0 is NULL, 3 is
// four dashes. Optimising drops a line when all of its values equal the default, so 1, 1, 2 for
// Scale is written whole.
const TextCase kTextCases[] = {
    {"float list", 0, 0x3000, "Scale", kZqfFloat, {F(1), F(1), F(2)}, 3, "\tScale\t\t\t\t 1.000000, 1.000000, 2.000000\n"},
    {"short forms keep the fixed float list", kShort, 0x10000, "UVRepeat", kZqfFloatPair, {F(2.5f), F(-1)}, 2,
     "\tUVRepeat\t\t\t 2.500000,-1.000000\n"},
    {"integer", 0, 0x3000, "ID", kZqfInt, {7}, 1, "\tID\t\t\t\t\t    7\n"},
    {"short integer keeps its width", kShort, 0x3000, "ID", kZqfInt, {7}, 1, "\tID\t\t\t\t\t    7\n"},
    {"hex float with comment", kHex, 0x3000, "Scale", kZqfFloat, {F(1), F(1), F(1)}, 3,
     "\tScale\t\t\t\t3F800000h,3F800000h,3F800000h\t// 1.000000f, 1.000000f, 1.000000f\n"},
    {"hex float without comment", kHex | kNoComment, 0x3000, "Scale", kZqfFloat, {F(1), F(0), F(-2)}, 3,
     "\tScale\t\t\t\t3F800000h,00000000h,C0000000h\n"},
    {"short hex float", kHex | kShort, 0x3000, "Scale", kZqfFloat, {F(1), F(0), F(2.5f)}, 3,
     "\tScale\t\t\t\t3F800000h,0h,40200000h\t//1.f,0.f,2.5f\n"},
    {"hex integer", kHex, 0x3000, "ID", kZqfInt, {uint32_t(-2)}, 1, "\tID\t\t\t\t\tFFFFFFFEh\t//   -2\n"},
    {"short hex integer", kHex | kShort, 0x3000, "ID", kZqfInt, {26}, 1, "\tID\t\t\t\t\t1Ah\t//26\n"},
    {"bools", 0, 0x3000, "TransInherit", kZqfBools, {1, 0, 1}, 3, "\tTransInherit\t\tTrue_,False,True_\n"},
    {"links", 0, 0x26000, "TargetPtr", kZqfLink, {0, 3, 0}, 3, "\tTargetPtr\t\t\tNULL,----,NULL\n"},
    {"key types by name or number", 0, 0x19000, "TranslationDataType", kZqfKeyType, {0x100000, 0, 0x104000}, 3,
     "\tTranslationDataType\tNormalKey,0,TypicalKey\n"},
    {"string", 0, 0x2000, "FullName", kZqfString, {}, -1, "\tFullName\t\t\tname with  blanks\n"},
    {"version word", 0, 0x1000, "ZQRVersion", kZqfVersion, {0x01000322}, 1,
     "\tZQRVersion\t\t\t01000322h\t//1.0.3.34\n"},
    {"short version word", kShort, 0x1000, "ZQRVersion", kZqfVersion, {0x01000322}, 1,
     "\tZQRVersion\t\t\t01000322h\n"},
    {"16-bit words", 0, 0x1000, "ZQRVersion", kZqfHex16, {0x1A, 0xBEEF}, 2, "\tZQRVersion\t\t\t001A,BEEF\n"},
    {"structure error", 0, 0, nullptr, kZqfStructureError, {}, 0, "\t// Structure error occuerd\n"},
    {"parameter error", 0, 0x3000, "ID", kZqfParamError, {}, 0, "\t//ID\t\t\t\t\t Parametor error occuerd\n"},
    {"optimise leaves out the default", kOpt, 0x3000, "Scale", kZqfFloat, {F(1), F(1), F(1)}, 3, ""},
    {"optimise writes all values when one differs", kOpt, 0x3000, "Scale", kZqfFloat, {F(1), F(1), F(2)}, 3,
     "\tScale\t\t\t\t 1.000000, 1.000000, 2.000000\n"},
    {"optimise keeps always-write rows", kOpt, 0x3000, "ID", kZqfInt, {0}, 1, "\tID\t\t\t\t\t    0\n"},
    {"optimise: aspect 0x3FAAAAA8 is the default", kOpt, 0x13000, "ImageAspect", kZqfFloat, {0x3FAAAAA8}, 1, ""},
    {"optimise: aspect 4/3 is not", kOpt, 0x13000, "ImageAspect", kZqfFloat, {0x3FAAAAAB}, 1,
     "\tImageAspect\t\t\t 1.333333\n"},
    {"optimise never drops enumerations written as such", kOpt, 0x15000, "Decline", kZqfEnum, {1}, 1,
     "\tDecline\t\t\t\t    1\n"},
};

class WriterValueForms : public ::testing::TestWithParam<TextCase> {};

TEST_P(WriterValueForms, TextLine) {
    const TextCase& c = GetParam();
    Harness h(c.attribute);
    const ZQR_KeywordRow* row = c.keyword ? RowOf(c.itemType, c.keyword) : nullptr;
    if (c.keyword) {
        ASSERT_NE(row, nullptr) << c.keyword;
    }
    const void* values = c.values.data();
    // A string does not fit the word list, so its text is put in here. The double blank shows that
    // the writer does not tidy it.
    if (c.kind == kZqfString) values = "name with  blanks";
    EXPECT_EQ(h.writer.WriteValue(values, c.kind, row, c.count), 0);
    EXPECT_EQ(h.Text(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(All, WriterValueForms, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) {
                             // Test names may hold letters, digits and underscores, so "hex float
                             // with comment" becomes hex_float_with_comment. Names that differ
                             // just in punctuation would collide.
                             std::string n = info.param.name;
                             // The cast matters because isalnum is undefined for negative values,
                             // which a plain char can have.
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// Key lines are written by a writer whose root is the key list.
struct KeyCase {
    const char* name;
    uint32_t attribute;
    int32_t listType;
    int32_t kind;
    // The frame is word 2 but is printed first. The ID key 3, 0, F(10) becomes 10.000000 and then
    // 3; an item ID key of 5, 1, F(12) becomes 12.000000, then 5, then 1.
    std::vector<uint32_t> key;  // words 0, 1, frame, floats
    const char* expected;
};

// ID forms end with a comma and float forms do not. For typical keys word 0 is the interpolation:
// 257 has a name and prints SI_Linear, while 300 has none and prints as a number. In the short
// forms a float loses its trailing zeros but keeps the point, so 10 becomes "10.".
const KeyCase kKeyCases[] = {
    {"ID key", 0, ZQM_IDKEY, kZqfIDKey, {3, 0, F(10)}, "\t 10.000000,    3,\n"},
    {"float key", 0, ZQM_FLOATKEY, kZqfFloatKey, {0, 0, F(0), F(0.5f)}, "\t 0.000000, 0.500000\n"},
    {"short float key", kShort, ZQM_FLOATKEY, kZqfFloatKey, {0, 0, F(2.5f), F(10)}, "\t2.5,10.\n"},
    {"short quaternion key marks inner floats with f", kShort, ZQM_QUATERNIONKEY, kZqfQuaternionKey,
     {0, 0, F(1), F(0), F(0.5f), F(0), F(1)}, "\t1.,0.f,0.5f,0.f,1.\n"},
    {"typical key by interpolation name", 0, ZQM_TFLOATKEY, kZqfTypicalKey,
     {257, 0, F(1), F(2), 0, 0, 0, 0, 0, 0},
     "\t 1.000000,SI_Linear, 2.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000\n"},
    {"typical key with an unknown interpolation", kShort, ZQM_TFLOATKEY, kZqfTypicalKey,
     {300, 0, F(1), F(2), 0, 0, 0, 0, 0, 0}, "\t1.,300,2.f,0.f,0.f,0.f,0.f,0.f,0.\n"},
    {"item ID key: item, then object", 0, ZQM_ITEMIDKEY, kZqfItemIDKey, {5, 1, F(12)}, "\t 12.000000,    5,    1,\n"},
    {"typical UID key", kShort, ZQM_TUIDKEY, kZqfTypicalUIDKey, {2054, 9, F(0)}, "\t0.,MAYA_OneShot,9,\n"},
    {"hex float key", kHex, ZQM_FLOATKEY, kZqfFloatKey, {0, 0, F(1), F(-1)},
     "\t3F800000h,BF800000h\t// 1.000000f,-1.000000f\n"},
    {"hex ID key: integers as images, decimal in the comment", kHex, ZQM_IDKEY, kZqfIDKey, {26, 0, F(2)},
     "\t40000000h,0000001Ah,\t// 2.000000f,   26,\n"},
    {"hex typical key keeps the interpolation name", kHex | kNoComment | kShort, ZQM_TFLOATKEY, kZqfTypicalKey,
     {513, 0, F(0), F(1), 0, 0, 0, 0, 0, 0}, "\t0h,XSI_Linear,3F800000h,0h,0h,0h,0h,0h,0h\n"},
};

class WriterKeyLines : public ::testing::TestWithParam<KeyCase> {};

// Unlike the value lines, these need a real list: the handle is created with the case's list type
// and set as the writer's root before the key is written.
TEST_P(WriterKeyLines, TextLine) {
    const KeyCase& c = GetParam();
    zqSysInitSystem();
    ZQR_HANDLE list{};
    ASSERT_EQ(zqCreateHandle(&list, 1, c.listType), 0);
    Harness h(c.attribute);
    h.writer.SetRoot(&list);
    std::vector<uint32_t> key = c.key;
    // The longest form, a typical key, takes 10 words: two leading words, the frame, the value and
    // six more floats. Shorter keys are filled up with zeros so that the writer never reads past
    // the vector.
    key.resize(10);
    EXPECT_EQ(h.writer.WriteValue(key.data(), c.kind, nullptr, 0), 0);
    EXPECT_EQ(h.Text(), c.expected);
    zqSysExitSystem();
}

INSTANTIATE_TEST_SUITE_P(All, WriterKeyLines, ::testing::ValuesIn(kKeyCases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST(WriterIndexedFloats, ListLineForms) {
    const float f[6] = {1, 0, 0, 0, 1, 0.5f};
    // The end of the line depends on the count: six floats are followed by a comma, two are not,
    // and hex without floats keeps the comma after the index. Short forms leave the decimal index
    // five wide and the floats at six decimals; they shorten hex, where 00000004h becomes 4h.
    struct {
        uint32_t attribute;
        int32_t count;
        const char* expected;
    } const cases[] = {
        {0, 0, "\t    4\n"},
        {0, 2, "\t    4,1.000000,0.000000\n"},
        {0, 6, "\t    4,1.000000,0.000000,0.000000,0.000000,1.000000,0.500000,\n"},
        {kShort, 2, "\t    4,1.000000,0.000000\n"},
        {kHex, 2, "\t00000004h,3F800000h,00000000h\t//    4, 1.000000f, 0.000000f\n"},
        {kHex | kShort, 2, "\t4h,3F800000h,0h\t//4,1.000000f,0.000000f\n"},
        {kHex | kNoComment, 0, "\t00000004h,\n"},
    };
    for (const auto& c : cases) {
        Harness h(c.attribute);
        EXPECT_EQ(h.writer.WriteIndexedFloats(4, f, c.count, nullptr), 0);
        EXPECT_EQ(h.Text(), c.expected) << std::hex << c.attribute << " count " << c.count;
    }
}

// A value found in the table is written by name, and any other falls back to the integer form with
// its hex variant. BlendType 12 gives darken, while 11 has no name and is printed five wide.
TEST(WriterEnum, NameOrNumber) {
    struct {
        uint32_t attribute;
        int32_t value;
        const char* expected;
    } const cases[] = {
        {0, 12, "\tBlendType\t\t\tdarken\n"},
        {0, 11, "\tBlendType\t\t\t   11\n"},  // no name: a number
        {kHex, 11, "\tBlendType\t\t\t0000000Bh\t//   11\n"},
        {kOpt, 0, ""},  // optimise compares the value like an integer
    };
    for (const auto& c : cases) {
        Harness h(c.attribute);
        EXPECT_EQ(h.writer.WriteEnum(c.value, zqEnumBlendType, RowOf(0x10000, "BlendType")), 0);
        EXPECT_EQ(h.Text(), c.expected) << c.value;
    }
}

// Takes ints because a value such as 0xFF would be a narrowing error in a list of char. Zero bytes
// are kept, since they are appended one by one.
std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int v : b) s += char(v);
    return s;
}

TEST(WriterBinaryRecords, RecordBytes) {
    // Tags, counts and values are little-endian words. A count word comes after the tag for three
    // values but not for one. Bools and links take one byte each, and a link stores just whether
    // it is set, so 0, 5, 1 becomes 0, 1, 1. A typical key puts its interpolation first, 257 as 1,
    // 1, 0, 0, unlike the text line, which starts with the frame; seven floats then fill 28 bytes.
    struct {
        const char* name;
        int32_t itemType;
        const char* keyword;
        int32_t kind;
        std::vector<uint32_t> values;
        int32_t count;
        std::string expected;
        // An empty record is not by itself a failure: the error kinds write nothing and return a
        // code, while an item header of no block type and a clip-plane count of one write nothing
        // and return 0.
        int result;
    } const cases[] = {
        {"link of one: the tag alone", 0x2000, "NodePtr", kZqfLink, {1}, 1, Bytes({3, 0, 0, 0}), 0},
        {"three bools: tag, count, bytes", 0x3000, "TransInherit", kZqfBools, {1, 0, 1}, 3,
         Bytes({24, 0, 0, 0, 3, 0, 0, 0, 1, 0, 1}), 0},
        {"one float: tag, word", 0x13000, "Roll", kZqfFloat, {F(1)}, 1, Bytes({3, 0, 0, 0, 0, 0, 0x80, 0x3F}), 0},
        {"three links", 0x19000, "TranslationPtr", kZqfLink, {0, 5, 1}, 3,
         Bytes({2, 0, 0, 0, 3, 0, 0, 0, 0, 1, 1}), 0},
        {"open mark", 0, nullptr, kZqfOpen, {}, 0, Bytes({0xFF, 0xFF, 0xFF, 0x7F}), 0},
        {"close mark", 0, nullptr, kZqfClose, {}, 0, Bytes({0xEE, 0xEE, 0xEE, 0x7E}), 0},
        {"item header", 0, nullptr, kZqfItemHeader, {0x3000}, 0, Bytes({'#', '#', 0, 0x30, 0, 0}), 0},
        {"item header of no block type", 0, nullptr, kZqfItemHeader, {0x800}, 0, "", 0},
        {"clip-plane key count: tag, word", 0x25000, "NearDataNumber", kZqfListLength, {3}, 1,
         Bytes({13, 0, 0, 0, 3, 0, 0, 0}), 0},
        {"clip-plane key count of one: the link record tells it", 0x25000, "FarDataNumber", kZqfListLength, {1}, 1,
         "", 0},
        {"structure error", 0, nullptr, kZqfStructureError, {}, 0, "", ZQRFILE_ERR_KEYWORD},
        {"parameter error", 0, nullptr, kZqfParamError, {}, 0, "", ZQRFILE_ERR_FEWVALUES},
        {"kind without record", 0, nullptr, 99, {}, 0, "", ZQRFILE_ERR_VALUEFORM},
        {"float key", 0, nullptr, kZqfFloatKey, {0, 0, F(1), F(2)}, 0, Bytes({0, 0, 0x80, 0x3F, 0, 0, 0, 0x40}), 0},
        {"typical key: interpolation before frame", 0, nullptr, kZqfTypicalKey, {257, 0, F(1), 0, 0, 0, 0, 0, 0, 0}, 0,
         Bytes({1, 1, 0, 0, 0, 0, 0x80, 0x3F}) + std::string(28, '\0'), 0},
    };
    for (const auto& c : cases) {
        Harness h(ZQRFILE_ATTR_BINARY);
        const ZQR_KeywordRow* row = c.keyword ? RowOf(c.itemType, c.keyword) : nullptr;
        std::vector<uint32_t> v = c.values;
        // Cases with few or no values get zero words, so that no kind reads beyond the vector.
        v.resize(16);
        EXPECT_EQ(h.writer.WriteValue(v.data(), c.kind, row, c.count), c.result) << c.name;
        EXPECT_EQ(h.Text(), c.expected) << c.name;
    }
    Harness h(ZQRFILE_ATTR_BINARY);
    // The record is 8 bytes, with no terminator after the zero length.
    EXPECT_EQ(h.writer.WriteValue("", kZqfString, RowOf(0x2000, "FullName"), -1), 0);
    EXPECT_EQ(h.Text(), Bytes({1, 0, 0, 0, 0, 0, 0, 0})) << "empty string: tag and a zero length";
}

// The result is the number of tabs needed to reach the value column, with a tab stop every four
// characters. "Scale" has 5 letters, so its four tabs lead to columns 8, 12, 16 and 20;
// "InitQuaternion" has 14, so two tabs also lead to 20. Five tabs reach the same column. Each call
// replaces the old contents of out, as the empty keyword shows.
TEST(WriterKeywordPadding, TabsLineUpWithTheValues) {
    std::string out;
    zquFIOKeywordPadding("Scale\t\t\t\t", out);
    EXPECT_EQ(out, "\t\t\t\t\t");
    zquFIOKeywordPadding("InitQuaternion\t\t", out);
    EXPECT_EQ(out, "\t\t\t\t\t");
    zquFIOKeywordPadding("", out);
    EXPECT_EQ(out, "");
}

TEST(WriterOutputBuffer, BufferedUntilFlushDirectAtOnce) {
    // Blocks of 4 bytes: "abc" leaves one byte free, and "de" is not split to use it but starts
    // block 1. A text is thus always whole within one block.
    LDataCustom buffered(4);
    buffered.SetDirect(false);
    EXPECT_EQ(buffered.WriteText("abc"), 0);
    EXPECT_EQ(buffered.WriteText("de"), 0);  // does not fit: a new block
    EXPECT_EQ(buffered.WriteText("0123456789"), 0);  // larger than a block: a block of its own
    ASSERT_EQ(buffered.BlockCount(), 3);
    EXPECT_EQ(std::string(buffered.Block(0)->data.get(), size_t(buffered.Block(0)->used)), "abc");
    EXPECT_EQ(std::string(buffered.Block(2)->data.get(), size_t(buffered.Block(2)->used)), "0123456789");
    // Harness::Text relies on this null to find the end of the blocks.
    EXPECT_EQ(buffered.Block(3), nullptr);
    // Without a stream the held blocks cannot be written, so the flush has to report it.
    EXPECT_EQ(buffered.Flush(), -1) << "no stream";

    // SetDirect is not called, so direct output is the default and the first write fails at once.
    // Nothing is held back, which is why the flush then succeeds even without a stream.
    LDataCustom direct(4);
    EXPECT_EQ(direct.WriteText("abc"), 1) << "direct output needs a stream";
    EXPECT_EQ(direct.Flush(), 0);
}

}  // namespace
