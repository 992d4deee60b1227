// 0.90 scene files: the integer tuple, link mark and key type value forms
// as written and read back.
#include <string>
#include <vector>

#include "file_reader.h"
#include "file_writer.h"
#include "file_test_support.h"

namespace zqr090_test {
namespace {

using namespace zqr090::file;

enum class Shape { kInts, kMarks, kKeyTypes };

int WriteForm(Writer& w, Shape shape, const Keyword& row, const std::vector<int32_t>& v) {
    const int n = static_cast<int>(v.size());
    switch (shape) {
        case Shape::kInts: return w.Ints(row, v.data(), n, 0);
        case Shape::kMarks: return w.LinkMarks(row, v.data(), n, 0);
        default: return w.KeyTypes(row, v.data(), n, 0);
    }
}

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
        const Keyword row{"Row\t\t", 3, 0, 0.0f, 0x7123456, c.form, n};
        Writer text(kUntypedTuples);
        ASSERT_EQ(WriteForm(text, c.shape, row, c.values), 0);
        EXPECT_EQ(text.Bytes(), std::string("\tRow\t\t") + c.text + "\n");
        Writer binary(kBinary);
        ASSERT_EQ(WriteForm(binary, c.shape, row, c.values), 0);
        EXPECT_EQ(binary.Bytes().size(), c.binaryBytes) << c.text;
        for (auto [bytes, attribute] : {std::pair{text.Bytes(), kUntypedTuples}, std::pair{binary.Bytes(), kBinary}}) {
            std::vector<int32_t> back(c.values.size(), 0);
            ASSERT_EQ(ReadForm(bytes, attribute, c.shape, c.form, &back), 0) << c.text;
            EXPECT_EQ(back, c.values) << c.text;
        }
    }
}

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
        if (!c.result) EXPECT_EQ(back, c.values) << c.line;
    }
    // Under optimise a row whose values all equal its default is left out.
    const Keyword counts{"Number\t", 6, 0, 0.0f, 0x7123457, kFormXyzInt, 3};
    const int32_t zero[3] = {0, 0, 0}, some[3] = {0, 4, 0};
    Writer w(kOptimise);
    EXPECT_EQ(w.Ints(counts, zero, 3, 0), 0);
    EXPECT_EQ(w.LinkMarks(counts, zero, 3, 0), 0);
    EXPECT_EQ(w.Bytes(), "");
    EXPECT_EQ(w.LinkMarks(counts, some, 3, 0), 0);
    EXPECT_EQ(w.Bytes(), "\tNumber\tNULL,----,NULL\n");
}

}  // namespace
}  // namespace zqr090_test
