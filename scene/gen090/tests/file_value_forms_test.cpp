// 0.90 scene files: the single numbers, integer tuples, link marks and key
// types as written and read back, and the forms that only write a line.
#include <string>
#include <vector>

#include "file_reader.h"
#include "file_writer.h"
#include "file_test_support.h"

namespace zqr090_test {
namespace {

using namespace zqr090::file;

// Picks which pair of Writer and Reader calls a case goes through, so that one table can hold all
// three kinds.
enum class Shape { kInts, kMarks, kKeyTypes };

// The count comes from `v`, so the row's own count has to agree with it. The default branch serves
// kKeyTypes and gives the function a return on each path.
int WriteForm(Writer& w, Shape shape, const Keyword& row, const std::vector<int32_t>& v) {
    const int n = static_cast<int>(v.size());
    switch (shape) {
        case Shape::kInts: return w.Ints(row, v.data(), n, 0);
        case Shape::kMarks: return w.LinkMarks(row, v.data(), n, 0);
        default: return w.KeyTypes(row, v.data(), n, 0);
    }
}

// The caller sizes `out` beforehand, because its size is the number of values asked for. A failure
// of Next is answered like one of the value call, so a case sees a single code. Key types take no
// form, and `form` is ignored for them.
int ReadForm(const std::string& bytes, uint32_t attribute, Shape shape, int form, std::vector<int32_t>* out) {
    Reader r(bytes.data(), bytes.size(), 0, attribute, (attribute & kBinary) != 0);
    Line line;
    if (int rc = r.Next(&line)) return rc;
    const int n = static_cast<int>(out->size());
    switch (shape) {
        case Shape::kInts: return r.Ints(line, form, out->data(), n);
        case Shape::kMarks: return r.LinkMarks(line, form, out->data(), n);
        default: return r.KeyTypes(line, out->data(), n);
    }
}

// Each case is written as text and as binary, and both are read back. The binary sizes are a tag
// of four bytes plus the values: three integers or key types give 4 + 3 * 4 = 16, while a link
// mark takes one byte, so three give 7. 0x104000 is written as the number 1064960 where other key
// types have a name, and must still read back as the same type.
TEST(Zqr090ValueForms, TuplesMarksAndKeyTypesReadBack) {
    struct Case {
        Shape shape;
        int form;
        std::vector<int32_t> values;
        const char* text;     // after the keyword
        size_t binaryBytes;   // the record with its tag
    } cases[] = {
        {Shape::kInts, kFormXyzInt, {0, 4, -7}, "0,4,-7", 16},
        {Shape::kInts, kFormArgbInt, {1, 2, 3, 4}, "1,2,3,4", 20},
        {Shape::kInts, kFormInt2, {5, 6}, "5,6", 12},
        {Shape::kMarks, kFormLink3Xyz, {0, 1, 0}, "NULL,----,NULL", 7},
        {Shape::kMarks, kFormLink4, {0, 0, 0, 1}, "NULL,NULL,NULL,----", 8},
        {Shape::kMarks, kFormLink3Rgb, {1, 0, 1}, "----,NULL,----", 7},
        {Shape::kKeyTypes, 47, {0x100000, 0x105000, 0x102000}, "NormalKey,TypicalKey,QuatKey", 16},
        {Shape::kKeyTypes, 46, {0x106000, 0x104000}, "UIDKey,1064960", 12},
    };
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.values.size());
        // 3 is the length of "Row" without its tabs; the tabs belong to the keyword text and
        // appear in the expected line.
        const Keyword row{"Row\t\t", 3, 0, 0.0f, 0x7123456, c.form, n};
        // This attribute leaves out the type word, so the line has 0,4,-7 where the next test
        // reads xyz(1,2,3).
        Writer text(kUntypedTuples);
        ASSERT_EQ(WriteForm(text, c.shape, row, c.values), 0);
        EXPECT_EQ(text.Bytes(), std::string("\tRow\t\t") + c.text + "\n");
        Writer binary(kBinary);
        ASSERT_EQ(WriteForm(binary, c.shape, row, c.values), 0);
        EXPECT_EQ(binary.Bytes().size(), c.binaryBytes) << c.text;
        // The bytes must be read with the attribute they were written with, so each string travels
        // with its own.
        for (auto [bytes, attribute] : {std::pair{text.Bytes(), kUntypedTuples}, std::pair{binary.Bytes(), kBinary}}) {
            std::vector<int32_t> back(c.values.size(), 0);
            ASSERT_EQ(ReadForm(bytes, attribute, c.shape, c.form, &back), 0) << c.text;
            EXPECT_EQ(back, c.values) << c.text;
        }
    }
}

// Reads hand-written lines with type words. A word that does not fit the form is refused even if
// the count is right, too few values give kValueCount, and range is accepted for a pair of links
// where xyz is not. Key types may mix names and plain numbers: 4096 comes back as it is. No line
// ends with a break, so Next must also take a last line without one.
TEST(Zqr090ValueForms, TypeWordsShortLinesAndDefaults) {
    struct Case {
        Shape shape;
        int form;
        const char* line;
        int result;
        std::vector<int32_t> values;
    } cases[] = {
        {Shape::kInts, kFormXyzInt, "Row\txyz(1,2,3)", 0, {1, 2, 3}},
        {Shape::kInts, kFormXyzInt, "Row\trgb(1,2,3)", kBadForm, {}},
        {Shape::kInts, kFormRgbInt, "Row\trgb(1,2)", kValueCount, {}},
        {Shape::kMarks, kFormLink3Xyz, "Row\tuv(NULL,----,NULL)", kBadForm, {}},
        {Shape::kMarks, kFormLink2, "Row\txyz(NULL,----)", kWrongBlock, {}},
        {Shape::kMarks, kFormLink2, "Row\trange(NULL,----)", 0, {0, 1}},
        {Shape::kKeyTypes, 47, "Row\tkeytype(QuatKey,4096,TypicalUIDKey)", 0, {0x102000, 4096, 0x107000}},
        {Shape::kKeyTypes, 47, "Row\tkeytype(QuatKey)", kValueCount, {}},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> back(c.shape == Shape::kMarks ? (c.form == kFormLink2 ? 2 : 3) : 3, 0);
        EXPECT_EQ(ReadForm(c.line, 0, c.shape, c.form, &back), c.result) << c.line;
        // After an error the values are not looked at, which is why the failing cases list none.
        if (!c.result) {
            EXPECT_EQ(back, c.values) << c.line;
        }
    }
    // Under optimise a row whose values all equal its default is left out.
    const Keyword counts{"Number\t", 6, 0, 0.0f, 0x7123457, kFormXyzInt, 3};
    // One value off the default is enough to write the whole row. A mark only tells zero from
    // non-zero, so the 4 becomes ---- and its size is lost.
    const int32_t zero[3] = {0, 0, 0}, some[3] = {0, 4, 0};
    Writer w(kOptimise);
    EXPECT_EQ(w.Ints(counts, zero, 3, 0), 0);
    EXPECT_EQ(w.LinkMarks(counts, zero, 3, 0), 0);
    // The writer collects the output of all calls, so an empty string here shows that both rows
    // were skipped, though both calls answered 0.
    EXPECT_EQ(w.Bytes(), "");
    EXPECT_EQ(w.LinkMarks(counts, some, 3, 0), 0);
    EXPECT_EQ(w.Bytes(), "\tNumber\tNULL,----,NULL\n");
}

// Binary sizes are again four bytes of tag plus the width: 5, 6 or 8. 300 does not fit a byte and
// becomes 300 - 256 = 44, the one case whose value changes on the way. Short numbers drop the
// leading zeros of 002Ah but not those of the 32-bit form, and drop the remark after a version,
// where 5A hex is the 90 in 0.90.5.8.
TEST(Zqr090ValueForms, NumbersInEveryWidthReadBack) {
    struct Case {
        int form;
        int32_t value;
        const char* plain;  // after the keyword
        const char* shortText;
        size_t binaryBytes;  // the record with its tag
        int32_t readBack;
    } cases[] = {
        {kFormInt8, -5, "-5", "-5", 5, -5},
        {kFormInt8, 300, "44", "44", 5, 44},  // kept to its byte
        {kFormInt16, -1234, "-1234", "-1234", 6, -1234},
        {kFormInt32, 70000, "70000", "70000", 8, 70000},
        {kFormHex16, 0xBEEF, "BEEFh", "BEEFh", 6, 0xBEEF},
        {kFormHex16, 0x2A, "002Ah", "2Ah", 6, 0x2A},
        {kFormHex32, 0x1F, "0000001Fh", "0000001Fh", 8, 0x1F},
        {kFormVersion, 0x005A0508, "005A0508h\t//0.90.5.8", "005A0508h", 8, 0x005A0508},
    };
    for (const Case& c : cases) {
        const Keyword row{"Value\t\t", 5, 0, 0.0f, 0x7123458, c.form, 1};
        const std::string name = std::to_string(c.form) + " " + c.plain;
        for (uint32_t attribute : {0u, kShortNumbers, kBinary}) {
            Writer w(attribute | kUntypedTuples);
            ASSERT_EQ(w.Number(row, c.form, c.value, 0), 0) << name;
            if (attribute == kBinary) {
                EXPECT_EQ(w.Bytes().size(), c.binaryBytes) << name;
            } else {
                // Binary went the other way above, so a non-zero attribute can only be
                // kShortNumbers here.
                const std::string text = attribute ? c.shortText : c.plain;
                EXPECT_EQ(w.Bytes(), "\tValue\t\t" + text + "\n") << name;
            }
            Reader r(w.Bytes().data(), w.Bytes().size(), 0, attribute | kUntypedTuples, attribute == kBinary);
            Line line;
            ASSERT_EQ(r.Next(&line), 0) << name;
            int32_t back = 0;
            EXPECT_EQ(r.Number(line, c.form, &back), 0) << name;
            EXPECT_EQ(back, c.readBack) << name;
            // Nothing may be left over, including the remark that follows a version in the plain
            // text.
            EXPECT_EQ(r.Remaining(), 0u) << name;
        }
    }
    // Under optimise a number equal to its default is left out; the version never is.
    const Keyword row{"Value\t\t", 5, 0, 0.0f, 0x7123458, kFormInt16, 1};
    Writer w(kOptimise);
    EXPECT_EQ(w.Number(row, kFormInt16, 0, 0), 0);
    // The form passed in decides, not the one in the row: the same kFormInt16 row is skipped as a
    // hex number here and written as a version below.
    EXPECT_EQ(w.Number(row, kFormHex32, 0, 0), 0);
    EXPECT_EQ(w.Bytes(), "");
    EXPECT_EQ(w.Number(row, kFormVersion, 0, 0), 0);
    EXPECT_EQ(w.Bytes(), "\tValue\t\t00000000h\t//0.0.0.0\n");
}

// These forms answer an error and still leave a line in a text file, while a binary file gets
// nothing. The expected text is compared byte for byte, so the escapes must stay as they are.
TEST(Zqr090ValueForms, ErrorFormsWriteTheirLineAndAnswerTheirCode) {
    const Keyword row{"Value\t\t", 5, 0, 0.0f, 0x7123458, kFormInt32, 1};
    // "// " and the format's own text in its code page.
    const std::string unknownLine =
        "\t// \x95\x73\x90\xb3\x82\xc8\x83\x58\x83\x5e\x83\x43\x83\x8b\x49\x44\x82\xc5\x8f\x91\x82\xab\x8f"
        "\x6f\x82\xbb\x82\xa4\x82\xc6\x82\xb5\x82\xc4\x82\xa2\x82\xdc\x82\xb7\n";
    struct Case {
        int form;
        int result;
        std::string text;
    } cases[] = {
        {kFormParamError, kValueCount, "\t//Value\t\t Parametor error occuerd\n"},
        {6, kBadForm, unknownLine},
        {43, kBadForm, unknownLine},
        {54, kBadForm, unknownLine},
    };
    for (const Case& c : cases) {
        Writer text(kUntypedTuples);
        EXPECT_EQ(text.Number(row, c.form, 1, 0), c.result) << c.form;
        EXPECT_EQ(text.Bytes(), c.text) << c.form;
        Writer binary(kBinary);
        EXPECT_EQ(binary.Number(row, c.form, 1, 0), c.result) << c.form;
        EXPECT_EQ(binary.Bytes(), "") << c.form;
        Reader r(c.text.data(), c.text.size(), 0, 0, false);
        int32_t v;
        // The line is made by hand and holds a readable number, so the refusal comes from the form
        // alone. Reading answers kBadForm even for kFormParamError, where writing answers
        // kValueCount.
        EXPECT_EQ(r.Number(Line{"Value\t1"}, c.form, &v), kBadForm) << c.form;
    }
    Reader r("", 0, 0, 0, false);
    int32_t v;
    // With a valid form the fault lies in the text: no value after the tabs, or zz, which has no
    // hex digit, both give kStructure.
    EXPECT_EQ(r.Number(Line{"Value\t\t"}, kFormInt8, &v), kStructure);
    EXPECT_EQ(r.Number(Line{"Value\tzz"}, kFormHex32, &v), kStructure);
}

}  // namespace
}  // namespace zqr090_test
