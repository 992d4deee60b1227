// 0.90 scene files: key list blocks, their key lines in every number form,
// and the counts their parents declare.
#include <cstring>
#include <string>
#include <vector>

#include "file_blocks.h"
#include "file_test_support.h"

namespace zqr090_test {
namespace {

using namespace zqr090::file;

// Checks key list blocks alone, with no scene around them. SetKey fills a key from a KeyValues,
// Write turns the list into bytes, Read parses those or hand-written ones, and ExpectKey compares
// the members with the same KeyValues. Both key helpers walk the layout given by FloatMembers, so
// a wrong offset there can cancel out between them and has to be caught by the literal lines. Read
// must get the attribute that Write was given, because a key list has no header to say which form
// it is in.
class Zqr090KeyLists : public Library {};

// What must be filled depends on the key type: 0x107000 takes two ints and no floats, 0x105000 one
// int and seven floats. The floats must number at least as many as FloatMembers adds up to for the
// type.
struct KeyValues {
    float frame;
    std::vector<int32_t> ints;   // member +2, +3 (+2 is the interpolation where there is one)
    std::vector<float> floats;   // the float members in line order
};

// Float members of each key type as (offset, components).
std::vector<std::pair<uint32_t, int>> FloatMembers(int32_t type) {
    // Offsets are added to the type number, so {3, 1} of 0x105000 is member 0x105003. Its three
    // entries make 1 + 3 + 3 = 7 floats. Types that hold just ints fall to the default and get an
    // empty list.
    switch (type) {
        case 0x100000: return {{2, 1}};
        case 0x102000: return {{2, 4}};
        case 0x105000: return {{3, 1}, {4, 3}, {5, 3}};
        default: return {};
    }
}

// The frame is member +1 and the ints run on from +2 without gaps. A failed ASSERT leaves this
// function alone, so the calling test carries on after it.
void SetKey(ZQR090_HANDLE* h, int32_t i, const KeyValues& k) {
    const uint32_t base = static_cast<uint32_t>(h->itemType);
    float frame = k.frame;
    ASSERT_EQ(zqSetValue(h, i, base + 1, &frame), 0);
    for (size_t n = 0; n < k.ints.size(); ++n) SetWord(h, i, base + 2 + static_cast<uint32_t>(n), k.ints[n]);
    size_t at = 0;
    for (auto [offset, n] : FloatMembers(h->itemType)) {
        std::vector<float> v(k.floats.begin() + static_cast<long>(at), k.floats.begin() + static_cast<long>(at) + n);
        ASSERT_EQ(zqSetValue(h, i, base + offset, v.data()), 0);
        // Moves on by components, not members: for 0x105000 the slices start at 0, 1 and 4.
        at += static_cast<size_t>(n);
    }
}

// Floats are compared exactly, so the values in the cases must survive the six decimals of the
// plain text form, as 0.5 and 0.001 do.
void ExpectKey(ZQR090_HANDLE* h, int32_t i, const KeyValues& k, const std::string& where) {
    const uint32_t base = static_cast<uint32_t>(h->itemType);
    float frame = -1;
    EXPECT_EQ(zqGetValue(h, i, base + 1, &frame), 0);
    EXPECT_EQ(frame, k.frame) << where;
    for (size_t n = 0; n < k.ints.size(); ++n) {
        int32_t v = 0;
        EXPECT_EQ(zqGetValue(h, i, base + 2 + static_cast<uint32_t>(n), &v), 0);
        EXPECT_EQ(v, k.ints[n]) << where << " int " << n;
    }
    size_t at = 0;
    for (auto [offset, n] : FloatMembers(h->itemType)) {
        // Four is the largest component count in FloatMembers; a wider member would need a larger
        // buffer here.
        float v[4] = {};
        EXPECT_EQ(zqGetValue(h, i, base + offset, v), 0);
        for (int c = 0; c < n; ++c) EXPECT_EQ(v[c], k.floats[at + static_cast<size_t>(c)]) << where << " float " << at;
        at += static_cast<size_t>(n);
    }
}

// The bytes are returned whatever the result was, so a caller that cares about failure has to pass
// result.
std::string Write(ZQR090_HANDLE* h, uint32_t attribute, int* result = nullptr) {
    Writer w(attribute);
    const int r = WriteKeyList(w, h, h->count, 0);
    if (result) *result = r;
    return w.Bytes();
}

int Read(const std::string& bytes, uint32_t attribute, int32_t type, int32_t count, ZQR090_HANDLE* out,
         int* fileError = nullptr) {
    // The binary flag is taken from the attribute, so the two cannot disagree. The file error
    // number lives in the reader and is copied out before the reader goes.
    Reader r(bytes.data(), bytes.size(), 0, attribute, (attribute & kBinary) != 0);
    const int rc = ReadKeyList(r, type, out, count);
    if (fileError) *fileError = r.fileError;
    return rc;
}

TEST_F(Zqr090KeyLists, KeyLinesInEveryFormReadBack) {
    const uint32_t hex = kUntypedTuples | kHexNumbers;
    const uint32_t shortForm = kUntypedTuples | kShortNumbers;
    // An interpolation with a name is written as that name and one without as a decimal number,
    // even in the hex forms: 0x102 gives SI_Bezier, 0x301 gives 769 and 0x999 gives 2457. Other
    // ints are padded to five columns in the plain form. A line that ends in an int keeps a comma
    // after it, one that ends in a float does not.
    struct Case {
        int32_t type;
        uint32_t attribute;
        KeyValues key;
        const char* line;  // the key line without its indentation
    } cases[] = {
        {0x100000, kUntypedTuples, {12, {}, {0.5f}}, " 12.000000f, 0.500000f"},
        {0x104000, kUntypedTuples, {0, {3, 7}, {}}, " 0.000000f,    3,    7,"},
        {0x105000, kUntypedTuples, {1, {0x102}, {2, 0, 0, 0, 0, 0, 0}},
         " 1.000000f,SI_Bezier, 2.000000f, 0.000000f, 0.000000f, 0.000000f, 0.000000f, 0.000000f, 0.000000f"},
        {0x105000, kUntypedTuples, {1, {0x301}, {2, 1, 2, 3, 4, 5, 6}},
         " 1.000000f,769, 2.000000f, 1.000000f, 2.000000f, 3.000000f, 4.000000f, 5.000000f, 6.000000f"},
        {0x107000, kUntypedTuples, {2, {0x801, 5}, {}}, " 2.000000f,MAYA_Linear,    5,"},
        {0x106000, kUntypedTuples, {0, {-1}, {}}, " 0.000000f,   -1,"},
        {0x102000, kUntypedTuples, {3, {}, {0, 0.5f, 0, 1}}, " 3.000000f, 0.000000f, 0.500000f, 0.000000f, 1.000000f"},
        {0x100000, shortForm, {1, {}, {1}}, "1.f,1.f"},
        {0x103000, shortForm, {2.5f, {-4}, {}}, "2.5f,-4,"},
        {0x100000, hex, {1, {}, {0.5f}}, "3F800000h,3F000000h\t// 1.000000f, 0.500000f"},
        {0x103000, hex, {0, {12}, {}}, "00000000h,0000000Ch,\t// 0.000000f,   12,"},
        {0x100000, hex | kNoHexComment, {1, {}, {0.5f}}, "3F800000h,3F000000h"},
        {0x105000, hex | shortForm, {0, {0x806}, {1, 0, 0, 0, 0, 0, 0}},
         "0h,MAYA_OneShot,3F800000h,0h,0h,0h,0h,0h,0h\t//0.f,2054,1.f,0.f,0.f,0.f,0.f,0.f,0.f"},
        {0x107000, hex, {0, {0x999, 7}, {}}, "00000000h,2457,00000007h,\t// 0.000000f,2457,    7,"},
    };
    for (const Case& c : cases) {
        const std::string where = c.line;
        ZQR090_HANDLE list = Make(c.type, 1);
        SetKey(&list, 0, c.key);
        // These two types have their braces and key lines one tab further in, while the # line
        // stays at the left edge.
        const bool deeper = c.type == 0x102000 || c.type == 0x104000;
        const std::string tabs = deeper ? "\t\t" : "\t";
        const std::string expected = "#" + std::string(ItemName(c.type)) + "\n" + tabs + "{\n" + tabs + c.line + "\n" +
                                     tabs + "}\n";
        EXPECT_EQ(Write(&list, c.attribute), expected) << where;
        // The second pass sends the same key through binary, so both forms must give back equal
        // members.
        for (uint32_t form : {c.attribute, kBinary}) {
            ZQR090_HANDLE back;
            const std::string bytes = Write(&list, form);
            ASSERT_EQ(Read(bytes, form, c.type, 1, &back), 0) << where << " form " << std::hex << form;
            ExpectKey(&back, 0, c.key, where);
            zqDeleteModule(&back);
        }
        zqDeleteModule(&list);
    }
}

TEST_F(Zqr090KeyLists, LinesWithTheirTypeWordAndLinesThatDoNotParse) {
    // Without the untyped bit each line names its key type; other lines store nothing.
    const std::string text = "#TypicalUIDKey\n{\ntUIDkey( 1.f,SI_Linear,4)\nIDKey( 2.f,5,)\nTUIDKEY 3.f,9,6,\n}\n";
    ZQR090_HANDLE back;
    ASSERT_EQ(Read(text, 0, 0x107000, 2, &back), 0);
    ExpectKey(&back, 0, {1, {0x101, 4}, {}}, "first");
    ExpectKey(&back, 1, {3, {9, 6}, {}}, "second");
    zqDeleteModule(&back);
}

TEST_F(Zqr090KeyLists, DeclaredCountsAgainstTheLinesOfTheBlock) {
    ZQR090_HANDLE back;
    // Fewer lines: the rest keep their creation values.
    const std::string two = "#FloatKey\n{\n 1.0f, 2.0f\n 3.0f, 4.0f\n}\n";
    ASSERT_EQ(Read(two, kUntypedTuples, 0x100000, 3, &back), 0);
    // The list keeps the declared count of 3, not the two lines found.
    EXPECT_EQ(back.count, 3);
    ExpectKey(&back, 1, {3, {}, {4}}, "second");
    ExpectKey(&back, 2, {0, {}, {0}}, "third");
    zqDeleteModule(&back);
    // More lines than declared: the extra key cannot be stored.
    const std::string three = "#FloatKey\n{\n 1.0f, 2.0f\n 3.0f, 4.0f\n 5.0f, 6.0f\n}\n";
    int fileError = 0;
    EXPECT_NE(Read(three, kUntypedTuples, 0x100000, 2, &back, &fileError), 0);
    EXPECT_EQ(fileError, 25);
    // A failed read leaves an empty handle, so there is nothing to delete before the next one.
    EXPECT_EQ(back.count, 0);
    // "{" then "}" ends the block at once.
    ASSERT_EQ(Read("#FloatKey\n{\n}\n#FloatKey\n", kUntypedTuples, 0x100000, 2, &back), 0);
    zqDeleteModule(&back);
}

TEST_F(Zqr090KeyLists, BinaryRecordsAndTheirFailures) {
    ZQR090_HANDLE list = Make(0x102000, 2);
    SetKey(&list, 0, {1, {}, {1, 2, 3, 4}});
    SetKey(&list, 1, {2, {}, {5, 6, 7, 8}});
    const std::string bytes = Write(&list, kBinary);
    // That is 2 + 4 + 4 + 40 + 4. A key is five floats, the frame and four components, with no tag
    // of its own.
    EXPECT_EQ(bytes.size(), 54u);  // "##", type, open, 2 x 20, close
    zqDeleteModule(&list);

    // The head takes 10 bytes, so a cut at 40 leaves half of the second key, while a cut at 50
    // leaves both keys whole and drops the closing record, which gives kEndOfFile instead. Three
    // keys need 60 bytes where 44 remain, and 1 << 28 keys would need 5,368,709,120, more than 32
    // bits can hold.
    struct Case {
        const char* name;
        std::string bytes;
        int32_t count;
        int result;
        int fileError;
    } cases[] = {
        {"truncated record", bytes.substr(0, 40), 2, kStructure, 27},
        {"no closing record", bytes.substr(0, 50), 2, kEndOfFile, 27},
        {"count beyond the file", bytes, 1 << 28, kStructure, 27},
        {"one more key than records", bytes, 3, kStructure, 27},
        {"another key type", bytes, 2, kWrongBlock, 25},
    };
    for (const Case& c : cases) {
        ZQR090_HANDLE back;
        int fileError = 0;
        // The last case asks for 0x100000 although the bytes hold 0x102000. The error number
        // follows the type asked for, 25, not the type found.
        const int32_t type = c.fileError == 25 ? 0x100000 : 0x102000;
        EXPECT_EQ(Read(c.bytes, kBinary, type, c.count, &back, &fileError), c.result) << c.name;
        EXPECT_EQ(fileError, c.fileError) << c.name;
        EXPECT_EQ(back.count, 0) << c.name;
    }
}

TEST_F(Zqr090KeyLists, KeyTypesRoundTripInEveryMode) {
    // Some values sit at the edges: 123456 is wider than the five columns of the plain form and
    // must not be cut, and 0x80000001 sets the sign bit, so its eight hex digits must come back as
    // a negative int.
    const std::vector<std::pair<int32_t, KeyValues>> keys = {
        {0x100000, {1.25f, {}, {-3.5f}}},
        {0x102000, {2, {}, {0.1f, 0.2f, 0.3f, 0.9f}}},
        {0x103000, {3, {70000}, {}}},
        {0x104000, {4, {-2, 123456}, {}}},
        {0x105000, {5, {0x404}, {1.5f, 0.25f, -0.5f, 2, 3, 4, 1e-3f}}},
        {0x106000, {6, {static_cast<int32_t>(0x80000001u)}, {}}},
        {0x107000, {7, {0x203, -9}, {}}},
    };
    const uint32_t modes[] = {kUntypedTuples, kUntypedTuples | kHexNumbers, kUntypedTuples | kShortNumbers,
                              kUntypedTuples | kHexNumbers | kShortNumbers | kNoHexComment, kBinary};
    for (const auto& [type, key] : keys) {
        ZQR090_HANDLE list = Make(type, 2);
        SetKey(&list, 0, key);
        // The frame differs from the first key, so reading one record twice would show.
        SetKey(&list, 1, {key.frame + 1, key.ints, key.floats});
        for (uint32_t mode : modes) {
            ZQR090_HANDLE back;
            const std::string bytes = Write(&list, mode);
            ASSERT_EQ(Read(bytes, mode, type, 2, &back), 0) << std::hex << type << " " << mode;
            ExpectSameTree(list, back);
            if (!(mode & kBinary)) {
                EXPECT_EQ(Write(&back, mode), bytes);
            }
            zqDeleteModule(&back);
        }
        zqDeleteModule(&list);
    }
}

}  // namespace
}  // namespace zqr090_test
