/*
 * Checks the text side of the option resource: cutting lines into tokens, parsing chunk and entry
 * lines, reading and writing field values, and naming flag sets. Many of the tests walk a table of
 * cases. The field tests share AllTypes, a record described to the library by kAllFields and
 * kAllType, and Seed gives some members non-zero values so that a refused read can be told from a
 * stored zero. ReadBack goes from text to record to text, while the random test goes from record
 * to text to record.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "fields.h"
#include "kxr.h"

namespace {

// ---- tokens and line forms ----

TEST(KxrText, CutTokenSplitsAtBlanks) {
    struct Case {
        const char* line;
        const char* token;  // null: no token
        const char* rest;
    };
    const Case cases[] = {
        {"  Chunk  \"A B\" Entry=1", "Chunk", "\"A B\" Entry=1"}, {"ChunkEnd", "ChunkEnd", ""},
        {"\tglobalScale\t 2.5 ", "globalScale", "2.5 "},          {"   \t ", nullptr, ""},
        {"\x82\xA0\x82\xA2 x", "\x82\xA0\x82\xA2", "x"},
    };
    for (const Case& c : cases) {
        // kxrCutToken takes a writable buffer, so each case works on a copy of its literal.
        std::string buf = c.line;
        char* rest = nullptr;
        char* token = kxrCutToken(buf.data(), &rest);
        if (!c.token) {
            EXPECT_EQ(token, nullptr) << c.line;
        } else {
            ASSERT_NE(token, nullptr) << c.line;
            EXPECT_STREQ(token, c.token);
        }
        // Checked without a token too: for a line of blanks, rest must point at an empty string
        // and not stay null.
        EXPECT_STREQ(rest, c.rest) << c.line;
    }
}

// The size counts the terminating zero: "abcdef" with size 4 gives "abc". After "ab" only one byte
// is left before the terminator, too little for a two-byte character, so the result stops at "ab".
// The returned pointer stands behind the whole token even when the copy was cut, and keeps the
// blank that follows it.
TEST(KxrText, ReadStringTokenTakesQuotedOrBareAndCutsWholeCharacters) {
    struct Case {
        const char* text;
        size_t size;
        const char* out;
        const char* after;  // null: no token
    };
    const Case cases[] = {
        {"  \"two words\" tail", 256, "two words", " tail"},
        {"bare tail", 256, "bare", " tail"},
        {"\"unterminated", 256, "unterminated", ""},
        {"\"\" x", 256, "", " x"},
        {"abcdef", 4, "abc", ""},
        // A double-byte character that does not fit is left out whole.
        {"ab\x82\xA0", 4, "ab", ""},
        {"   ", 256, "", nullptr},
    };
    for (const Case& c : cases) {
        char out[256];
        // Filled without any zero byte, so the test also shows that the reader ends the string
        // itself, even when it finds no token and must give "".
        std::memset(out, 'Z', sizeof out);
        const char* after = kxrReadStringToken(c.size, out, c.text);
        EXPECT_STREQ(out, c.out) << c.text;
        if (!c.after) {
            EXPECT_EQ(after, nullptr) << c.text;
        } else {
            ASSERT_NE(after, nullptr) << c.text;
        }
        if (after && c.after) {
            EXPECT_STREQ(after, c.after) << c.text;
        }
    }
}

// Current may run from 0 up to and including Entry, and the upper end means that no entry is
// current: with Entry=2, the values 0 and 1 pick an entry, 2 picks none and 3 is refused. Entry
// must be at least 1 and fit 32 bits, and the name must not be empty.
TEST(KxrText, ChunkLineNeedsANameAndCurrentUpToEntry) {
    struct Case {
        const char* rest;
        int32_t valid;
        const char* name;
    };
    const Case cases[] = {
        {"\"PS2ConvertOptions\" Entry=3 Current=1", 1, "PS2ConvertOptions"},
        {"PS2ConvertOptions Entry= 3 Current= 2", 1, "PS2ConvertOptions"},
        {"\"A\" Entry=2 Current=2", 1, "A"},  // no entry is current
        {"\"A\" Entry=2 Current=3", 0, "A"},
        {"\"A\" Entry=0 Current=0", 0, "A"},
        {"\"A\" Entry=2 Current=-1", 0, "A"},
        {"\"A\" Entry=2", 0, "A"},
        {"\"A\" Entry=99999999999 Current=0", 0, "A"},
        {"\"A\" Entry=2147483647 Current=5", 1, "A"},
        {"\"\" Entry=1 Current=0", 0, ""},
        {"\"A\"", 0, "A"},
    };
    for (const Case& c : cases) {
        char name[KXR_NAME_SIZE];
        int32_t entries = -7, current = -7;
        EXPECT_EQ(kxrParseChunkLine(c.rest, name, &entries, &current), c.valid) << c.rest;
        // The name has to come out on refused lines as well, such as "A" when Current is absent.
        EXPECT_STREQ(name, c.name) << c.rest;
    }
}

// A leading 0 means octal and 0x hexadecimal, so "010" is 8 and "0x10" is 16. The name must be
// present but may be empty: -3 followed by an empty pair of quotes is valid, while "5" alone is
// not.
TEST(KxrText, EntryLineReadsNumbersInCNotation) {
    struct Case {
        const char* rest;
        int32_t valid;
        int64_t number;
        const char* name;
    };
    const Case cases[] = {
        {"0 \"default\"", 1, 0, "default"},
        {"010 \"octal\"", 1, 8, "octal"},
        {"0x10 hex", 1, 16, "hex"},
        {"-3 \"\"", 1, -3, ""},
        {"abc \"x\"", 0, 0, ""},
        {"5", 0, 0, ""},
    };
    for (const Case& c : cases) {
        int64_t number = 0;
        char name[KXR_NAME_SIZE];
        EXPECT_EQ(kxrParseEntryLine(c.rest, &number, name), c.valid) << c.rest;
        // Number and name are compared for accepted lines only; the test promises nothing about
        // them after a refusal.
        if (c.valid) {
            EXPECT_EQ(number, c.number) << c.rest;
            EXPECT_STREQ(name, c.name) << c.rest;
        }
    }
}

// ---- field values: one record with a member of every field type ----

struct AllTypes {
    int32_t sw;
    char ch;
    int8_t i8;
    uint8_t u8;
    int16_t i16;
    uint16_t u16;
    int32_t i32;
    uint32_t u32;
    int32_t l32;
    uint32_t ul32;
    char t64[64];
    char t256[256];
    // Has to stay directly behind t256: the overrun test uses it as a guard. It sits at offset
    // 348, where t256 ends, with no padding between them.
    float f;
    double d;
    uint8_t b3[3];
    uint8_t b4[4];
    float f3[3];
    float f4[4];
    int32_t autoInt;
    int32_t en;
    uint32_t flags;
};

// The values differ from the positions in the table, so taking one for the other would show up as
// a wrong name.
constexpr KXREnumItem kColors[] = {{2, "RED"}, {5, "GREEN"}};
// NONE, with 0 in its first column, is no flag but stands for a whole value: reading it replaces
// what was gathered before, so "RT|NONE" gives 0. The other rows each add one bit, so "RT|RS"
// gives 1 + 4 = 5.
constexpr KXRFlagItem kFlagRows[] = {{0, 0, "NONE"}, {1, 0x1, "RT"}, {1, 0x2, "RR"}, {1, 0x4, "RS"}};

// Takes the field's name and its offset from the same member, so the two cannot drift apart. The
// tests look fields up by these names.
#define F(type, m) kxr::MakeField(type, #m, offsetof(AllTypes, m))
const KXRField kAllFields[] = {
    F(KXR_FIELD_SWITCH, sw),
    F(KXR_FIELD_CHAR, ch),
    F(KXR_FIELD_INT8, i8),
    F(KXR_FIELD_UINT8, u8),
    F(KXR_FIELD_INT16, i16),
    F(KXR_FIELD_UINT16, u16),
    F(KXR_FIELD_INT32, i32),
    F(KXR_FIELD_UINT32, u32),
    F(KXR_FIELD_LONG, l32),
    F(KXR_FIELD_ULONG, ul32),
    F(KXR_FIELD_TEXT64, t64),
    F(KXR_FIELD_TEXT256, t256),
    F(KXR_FIELD_FLOAT, f),
    F(KXR_FIELD_DOUBLE, d),
    F(KXR_FIELD_UBYTE3, b3),
    F(KXR_FIELD_UBYTE4, b4),
    F(KXR_FIELD_FLOAT3, f3),
    F(KXR_FIELD_FLOAT4, f4),
    F(KXR_FIELD_AUTOINT, autoInt),
    kxr::MakeEnum("en", offsetof(AllTypes, en), kColors),
    kxr::MakeFlags<kFlagRows>("flags", offsetof(AllTypes, flags)),
};
#undef F

// The values here are what a refused read must leave behind: 77 for i32, GREEN (5) for en and
// "seed" for t256. The expected texts in the tests depend on them.
void Seed(void* r) {
    auto* o = static_cast<AllTypes*>(r);
    std::memset(o, 0, sizeof *o);
    o->sw = 1;
    o->i32 = 77;
    o->en = 5;
    std::strcpy(o->t256, "seed");
}

const KXRChunkType kAllType = {"AllTypes", kAllFields, static_cast<int32_t>(std::size(kAllFields)), &Seed,
                               sizeof(AllTypes)};

// The name must be one of the rows in kAllFields, because the result of the lookup is dereferenced
// directly.
std::string Written(const char* field, const AllTypes& rec) {
    std::string out;
    kxr::FormatValue(*kxrFindField(&kAllType, field), &rec, out);
    return out;
}

// Reads `rest` into a seeded record and returns the field as written again.
std::string ReadBack(const char* field, const char* rest) {
    AllTypes rec;
    Seed(&rec);
    // The result is 1 even when the value itself is refused, as with "0xZZ" for i32. A refusal can
    // therefore be seen only in the text that is written back.
    EXPECT_EQ(kxrParseField(&kAllType, &rec, field, rest), 1);
    return Written(field, rec);
}

// Integers narrower than 32 bits wrap: 300 in an int8 becomes 300 - 256 = 44, and 70000 in an
// int16 becomes 70000 - 65536 = 4464. An int32 keeps its old value when the number does not fit or
// has text behind it, whereas a uint32 that overflows becomes 0. For autoInt, -1 and "auto" are
// the same value.
TEST(KxrText, EveryFieldTypeReadsByItsRule) {
    struct Case {
        const char* field;
        const char* rest;
        const char* written;
    };
    // A float is written with six significant digits and a double with fifteen, and with more only
    // where those would read back as another value: 2.5 gives 2.50000, but 1.2345678 keeps all its
    // digits. A float too large for its type, such as 1e40, becomes 0.
    const Case cases[] = {
        {"sw", "on", "on"},
        {"sw", "1", "on"},
        {"sw", "yes", "off"},
        {"sw", "ON", "off"},
        {"sw", "0", "off"},
        {"sw", "", "on"},  // no token: the value stays
        {"ch", "'x'", "'x'"},
        {"ch", "65", "'A'"},
        {"ch", "7", "7"},
        {"i8", "300", "44"},
        {"u8", "257", "1"},
        {"i16", "70000", "4464"},
        {"u16", "-1", "65535"},
        {"i32", "010", "8"},
        {"i32", "0x1F", "31"},
        {"i32", "-5 trailing", "77"},  // not of its kind: the value stays
        {"i32", "99999999999", "77"},
        {"i32", "0xZZ", "77"},
        {"i32", "", "77"},
        {"u32", "-1", "4294967295"},
        {"u32", "99999999999", "0"},
        {"l32", "-12", "-12"},
        {"ul32", "0x10", "16"},
        {"t64", "\"a text with blanks\" # gone", "\"a text with blanks\""},
        {"t256", "bare words", "\"bare words\""},  // taken whole, and told
        {"t256", "", "\"\""},
        {"f", "2.5", "2.50000"},
        {"f", "0.0001", "0.000100000"},
        {"f", "1e40", "0.00000"},
        {"f", "abc", "0.00000"},
        {"f", "1.2345678", "1.2345678"},  // six digits would give back another float
        {"f", "16777217", "16777216"},  // the float nearest
        {"f", "3.4028235e38", "3.4028235e+38"},
        {"f", "1e-45", "1.40130e-45"},
        {"f", "-0", "-0.00000"},
        {"d", "0.1", "0.100000000000000"},
        {"d", "0.30000000000000004", "0.30000000000000004"},
        {"d", "2.2250738585072014e-308", "2.2250738585072014e-308"},
        {"b3", "1 2", "1 2 0"},
        {"b3", "256 -1 3", "0 255 3"},
        {"b4", "9 8 7 6", "9 8 7 6"},
        {"f3", "1 2.5 -3", "1.00000 2.50000 -3.00000"},
        {"f3", "0.1 0.33333334 7", "0.100000 0.33333334 7.00000"},
        {"f4", "1", "1.00000 0.00000 0.00000 0.00000"},
        {"autoInt", "auto", "auto"},
        {"autoInt", "-1", "auto"},
        {"autoInt", "0", "0"},
        {"en", "RED", "RED"},
        {"en", "BLUE", "GREEN"},  // unknown names leave the value
        {"en", "red", "GREEN"},
        {"flags", "RT|RS", "RT|RS"},
        {"flags", "RT|NONE", "NONE"},
        {"flags", "RT | RR ", "RT|RR"},
        {"flags", "", "NONE"},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadBack(c.field, c.rest), c.written) << c.field << " <- " << c.rest;
}

// Whatever a record holds, the file gives it back bit for bit.
TEST(KxrText, EveryFloatAndDoubleReadsBackAsWritten) {
    // The fixed seed gives the same sequence on every run, so a failure can be repeated.
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        AllTypes rec{}, back{};
        // Random bits, not random numbers from a range, reach subnormals and extreme exponents as
        // well as ordinary values.
        const uint32_t bits = static_cast<uint32_t>(random());
        float f;
        std::memcpy(&f, &bits, sizeof f);
        uint64_t dbits = random();
        double d;
        std::memcpy(&d, &dbits, sizeof d);
        // Infinities and NaNs are outside the promise. Both draws are already made here, so a
        // skipped round does not shift the pairs that follow.
        if (!std::isfinite(f) || !std::isfinite(d)) continue;
        rec.f = f;
        rec.d = d;
        // Only the middle component is set, so the zeros around it show whether each component
        // returns to its own place.
        rec.f3[1] = f;
        for (const char* field : {"f", "d", "f3"})
            ASSERT_EQ(kxrParseField(&kAllType, &back, field, Written(field, rec).c_str()), 1) << field;
        // Compares bytes because == would accept 0 for -0.
        EXPECT_EQ(std::memcmp(&back.f, &rec.f, sizeof f), 0) << Written("f", rec);
        EXPECT_EQ(std::memcmp(&back.d, &rec.d, sizeof d), 0) << Written("d", rec);
        EXPECT_EQ(std::memcmp(&back.f3, &rec.f3, sizeof rec.f3), 0) << Written("f3", rec);
    }
}

TEST(KxrText, TextFieldsNeverOverrunTheirBuffer) {
    AllTypes rec;
    Seed(&rec);
    std::memset(&rec.f, 0x5A, sizeof rec.f);  // the member after t256
    // 400 characters exceed both the 64-byte and the 256-byte field.
    std::string longText(400, 'q');
    kxrParseField(&kAllType, &rec, "t64", longText.c_str());
    kxrParseField(&kAllType, &rec, "t256", longText.c_str());
    // Too long for its field: refused whole rather than cut.
    EXPECT_STREQ(rec.t64, "");
    // The old text survives a refused read; t64 above is empty only because Seed zeroes it.
    EXPECT_STREQ(rec.t256, "seed");
    uint32_t guard;
    std::memcpy(&guard, &rec.f, 4);
    EXPECT_EQ(guard, 0x5A5A5A5Au);
}

// The name is padded to 28 characters, with at least one blank in any case: 5 characters get 23
// blanks and 27 get one. From 28 on, the single blank pushes the value further right.
TEST(KxrText, ValueStartsAfterTheTwentyEighthCharacter) {
    struct Case {
        size_t nameLength;
        size_t blanks;
    };
    for (Case c : {Case{5, 23}, Case{27, 1}, Case{28, 1}, Case{30, 1}}) {
        std::string name(c.nameLength, 'n');
        KXRField field = kxr::MakeField(KXR_FIELD_INT32, name.c_str(), offsetof(AllTypes, i32));
        AllTypes rec;
        Seed(&rec);
        char* data = nullptr;
        size_t size = 0;
        FILE* mem = open_memstream(&data, &size);
        kxrPrintField(mem, &field, &rec);
        std::fclose(mem);
        EXPECT_EQ(std::string(data, size), name + std::string(c.blanks, ' ') + "77\n") << c.nameLength;
        std::free(data);
    }
}

// ---- flag sets of the built-in records ----

std::string FlagsText(const KXRChunkType* type, const char* field, uint32_t value) {
    const KXRField* f = kxrFindField(type, field);
    char text[512];
    // The conversion goes through the function the field itself carries, so each case runs the
    // flag table of its own record type.
    f->flagsToText(value, text, sizeof text);
    return text;
}

uint32_t FlagsValue(const KXRChunkType* type, const char* field, const char* text) {
    return kxrFindField(type, field)->textToFlags(text);
}

TEST(KxrText, FlagSetsOfTheOptionRecords) {
    const KXRChunkType* conv = kxrGetKXRConvertOptionsType();
    const KXRChunkType* zqr = kxrGetZQRExportOptionsType();
    const KXRChunkType* base = kxrGetKXRBaseExportOptionsType();
    struct Case {
        const KXRChunkType* type;
        const char* field;
        uint32_t value;
        const char* text;
        uint32_t readBack;
    };
    // readBack stands apart from value because the text does not always lead back to it. A bit
    // without a name, like 0x1000 in currentPlatform, is written as nothing and returns as 0.
    // Names can also overlap: the four bits of 0xF are written as five names.
    const Case cases[] = {
        // 0 is written as its non-flag row, which reads back as the three flags.
        {conv, "zqrFileAttribute", 0, "DEC|VIEWDEFAULT|OPTIMIZE", 13},
        {conv, "zqrFileAttribute", 13, "DEC|VIEWDEFAULT|OPTIMIZE", 13},
        {conv, "nodeMotionType", 27, "RT|RR|CT|CR", 27},
        {zqr, "outputShapeMotion", 0xF, "VERTEX|NORMAL|DIFFUSE|COLOR|UV", 0xF},
        {zqr, "outputNode", 0xFFFFFFFFu, "FULL", 0xFFFFFFFFu},
        {zqr, "outputNode", 0x40000003u, "MODEL|ENVELOPE|OUTPUT", 0x40000003u},
        {base, "currentPlatform", 0x1000, "", 0},
        {base, "currentPlatform", 0x180, "DXG20|PS3", 0x180},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FlagsText(c.type, c.field, c.value), c.text) << c.field;
        EXPECT_EQ(FlagsValue(c.type, c.field, c.text), c.readBack) << c.field;
    }
    EXPECT_EQ(FlagsValue(conv, "nodeMotionType", "RT|NONE"), 0u) << "a non-flag row drops what came before";
    // 0x11 is RT and CR together: the unknown name between them neither ends the reading nor
    // clears RT.
    EXPECT_EQ(FlagsValue(conv, "nodeMotionType", "RT|bogus|CR"), 0x11u) << "unknown names are ignored";
}

}  // namespace
