/*
 * Checks Value, which holds up to four components together with a type that says how their words
 * are read and a mask that says which of them are present. Values are built by constructors,
 * SetKind, Merge or the in-place setters, then converted, compared and scaled. The tests need no
 * library start, so they use no fixture. Tables carry a name or number per row that is printed
 * when a case fails.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "value.h"

using ZQR2::Value;

namespace {

// Uses non-fatal checks, so one wrong shape does not hide the cases after it.
void ExpectShape(const Value& v, int32_t type, int32_t mask, const char* name) {
    EXPECT_EQ(v.GetType(), type) << name;
    EXPECT_EQ(v.GetMask(), mask) << name;
}

TEST(ValueTest, DefaultValueIsClearedAndConstructorsSetTheirMask) {
    Value none;
    ExpectShape(none, 0, 0, "default");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(none.At(i).word, 0u);

    ExpectShape(Value(int32_t{1}, 2, 3), Value::kSint32, 7, "three sint32");
    ExpectShape(Value(uint32_t{5}), Value::kUint32, 1, "uint32");
    ExpectShape(Value(1.0f, 2.0f), Value::kFloat, 3, "two floats");
    ExpectShape(Value(true), Value::kBool, 1, "bool");
    ExpectShape(Value("a", "b", "c", "d"), Value::kString, 15, "four texts");
    // Stored as a bare 32-bit pattern: -1 gives 0xFFFFFFFF in the word, without sign extension
    // above it.
    const Value three(int32_t{-1}, int32_t{-2}, int32_t{-3});
    EXPECT_EQ(three.At(3).word, 0u) << "components outside the mask stay zero";
    EXPECT_EQ(three.At(0).word, 0xFFFFFFFFu) << "a number keeps the upper part of its word clear";
}

TEST(ValueTest, TextAtOneMaskBit) {
    // The second argument is a mask and not a component number: 2 is the bit of component 1, so
    // component 0 stays null.
    const Value second("name", 2);
    ExpectShape(second, Value::kString, 2, "bit 2");
    EXPECT_EQ(second.Text(0), nullptr);
    EXPECT_STREQ(second.Text(1), "name");
    // A mask with two bits is kept as given, but the text is then stored in neither component.
    const Value odd("name", 3);
    ExpectShape(odd, Value::kString, 3, "bits 1 and 2");
    EXPECT_EQ(odd.Text(0), nullptr);
    EXPECT_EQ(odd.Text(1), nullptr);
}

TEST(ValueTest, SetKind) {
    // Kinds come in groups of four starting at 1, 9, 13, 17, 21 and 25; the place in the group
    // gives the component count. Kind 11 is the third in the group of 9, so the type is 9 and the
    // mask 7. Kinds outside the groups, here 0, 5 and 29, are kept as the type with mask 1.
    const struct {
        int32_t kind, type, mask;
    } cases[] = {
        {1, 1, 1},   {4, 1, 15},  {9, 9, 1},    {11, 9, 7},   {13, 13, 1}, {16, 13, 15}, {19, 17, 7},
        {20, 17, 15}, {21, 21, 1}, {22, 21, 3},  {25, 25, 1}, {28, 25, 15}, {5, 5, 1},    {0, 0, 1},
        {29, 29, 1},
    };
    for (const auto& c : cases) {
        Value v;
        v.SetKind(c.kind);
        EXPECT_EQ(v.GetType(), c.type) << c.kind;
        EXPECT_EQ(v.GetMask(), c.mask) << c.kind;
    }
}

TEST(ValueTest, ConversionsBetweenNumbers) {
    // Fractions are cut toward zero, so -1.5 becomes -1, which reads as 0xFFFFFFFF in a uint32.
    // Too large a float saturates for sint32 but keeps its low 32 bits for uint32: 4294968320 is
    // 2^32 + 1024 and leaves 1024. A text converts to its length, and a null text counts as length
    // 0.
    const struct {
        const char* name;
        Value from;
        int32_t to;
        uint32_t word;  // component 0 after the conversion
    } cases[] = {
        {"sint32 -1 to uint32", Value(int32_t{-1}), Value::kUint32, 0xFFFFFFFFu},
        {"uint32 max to sint32", Value(uint32_t{0xFFFFFFFFu}), Value::kSint32, 0xFFFFFFFFu},
        {"float -1.5 to sint32", Value(-1.5f), Value::kSint32, 0xFFFFFFFFu},
        {"float 2.9 to sint32", Value(2.9f), Value::kSint32, 2},
        {"float -1.5 to uint32", Value(-1.5f), Value::kUint32, 0xFFFFFFFFu},
        {"float 2^32 + 2^10 to uint32 keeps the low bits", Value(4294968320.0f), Value::kUint32, 1024},
        {"float too large for sint32 saturates", Value(1e10f), Value::kSint32, 0x7FFFFFFFu},
        {"float NaN to sint32", Value(std::numeric_limits<float>::quiet_NaN()), Value::kSint32, 0},
        {"float infinity to uint32", Value(std::numeric_limits<float>::infinity()), Value::kUint32, 0xFFFFFFFFu},
        {"bool to sint32", Value(true), Value::kSint32, 1},
        {"sint32 to bool", Value(int32_t{-4}), Value::kBool, 1},
        {"float 0 to bool", Value(0.0f), Value::kBool, 0},
        {"text to sint32", Value("abc"), Value::kSint32, 3},
        {"text to uint32", Value("abcd"), Value::kUint32, 4},
        {"text to bool", Value("abc"), Value::kBool, 1},
        {"empty text to sint32", Value(""), Value::kSint32, 0},
        {"empty text to bool", Value(""), Value::kBool, 0},
        {"null text to sint32", Value(static_cast<const char*>(nullptr)), Value::kSint32, 0},
    };
    for (const auto& c : cases) {
        // Converts a copy, so the row's own value still supplies the mask that the result has to
        // keep.
        Value v(c.from);
        EXPECT_TRUE(v.ConvertTo(c.to)) << c.name;
        EXPECT_EQ(v.GetType(), c.to) << c.name;
        EXPECT_EQ(v.GetMask(), c.from.GetMask()) << c.name;
        EXPECT_EQ(v.At(0).word, c.word) << c.name;
    }

    Value floats(int32_t{-3}, int32_t{7});
    ASSERT_TRUE(floats.ConvertTo(Value::kFloat));
    EXPECT_EQ(floats.Float(0), -3.0f);
    EXPECT_EQ(floats.Float(1), 7.0f);
    Value length("abcde");
    ASSERT_TRUE(length.ConvertTo(Value::kFloat));
    EXPECT_EQ(length.Float(0), 5.0f);
}

TEST(ValueTest, BoolsArePackedIntoTheFirstWord) {
    // The flags become 0, 1, 1 inside the first word, and the other words are cleared. Converting
    // back gives 0, 1, 1 and not 0, 5, -1. The flags share their word with component 0, so they
    // must be read before its number replaces them.
    Value v(int32_t{0}, int32_t{5}, int32_t{-1});
    ASSERT_TRUE(v.ConvertTo(Value::kBool));
    EXPECT_FALSE(v.Bool(0));
    EXPECT_TRUE(v.Bool(1));
    EXPECT_TRUE(v.Bool(2));
    EXPECT_EQ(v.At(1).word, 0u);
    EXPECT_EQ(v.At(2).word, 0u);
    ASSERT_TRUE(v.ConvertTo(Value::kSint32));
    EXPECT_EQ(v.Sint32(0), 0);
    EXPECT_EQ(v.Sint32(1), 1);
    EXPECT_EQ(v.Sint32(2), 1);
}

TEST(ValueTest, RefusedConversionsKeepTheValue) {
    int dummy = 0;
    // The address of an int passes for an object here, so Value has to copy and compare it as a
    // bare pointer. A call through it would be undefined behaviour.
    auto* object = reinterpret_cast<ZQR_CORE::IRef*>(&dummy);
    const struct {
        const char* name;
        Value from;
        int32_t to;
    } cases[] = {
        {"float to string", Value(1.25f), Value::kString},
        {"float to handle", Value(1.25f), Value::kHandle},
        {"sint32 to string", Value(int32_t{3}), Value::kString},
        {"string to handle", Value("abc"), Value::kHandle},
        {"handle to sint32", Value(object), Value::kSint32},
        {"handle to handle", Value(object), Value::kHandle},
    };
    // The handle row is refused although source and target type are the same, whereas float to
    // float below succeeds.
    for (const auto& c : cases) {
        Value v(c.from);
        EXPECT_FALSE(v.ConvertTo(c.to)) << c.name;
        EXPECT_TRUE(v.Equals(c.from, 0.5f)) << c.name;
    }
    Value f(1.25f);
    EXPECT_TRUE(f.ConvertTo(Value::kFloat));
    EXPECT_EQ(f.Float(0), 1.25f);
    // A target outside the table only replaces the type.
    EXPECT_TRUE(f.ConvertTo(5));
    EXPECT_EQ(f.GetType(), 5);
    EXPECT_EQ(f.Float(0), 1.25f);
}

TEST(ValueTest, MergeBuildsMultiComponentStrings) {
    Value v;
    // The mask decides where a text lands, so the second component can be merged before the first.
    ASSERT_TRUE(v.Merge(Value("second", 2)));
    ExpectShape(v, Value::kString, 2, "first merge adopts the type");
    ASSERT_TRUE(v.Merge(Value("first", 1)));
    ExpectShape(v, Value::kString, 3, "masks join");
    EXPECT_STREQ(v.Text(0), "first");
    EXPECT_STREQ(v.Text(1), "second");
    EXPECT_FALSE(v.Merge(Value(int32_t{7})));
    ExpectShape(v, Value::kString, 3, "a sint32 changes nothing");

    Value b(false);
    // Moves the flag to component 1. The packed word of a false is 0, so the flag reads false
    // there too, and merging must leave the target's true in component 0 alone.
    b.SetMask(2);
    Value target(true);
    ASSERT_TRUE(target.Merge(b));
    EXPECT_TRUE(target.Bool(0));
    EXPECT_FALSE(target.Bool(1));
    EXPECT_EQ(target.GetMask(), 3);

    Value unknown;
    unknown.SetKind(5);
    Value into;
    // A refused merge can still change the target: it takes over type 5 and mask 1 before
    // returning false.
    EXPECT_FALSE(into.Merge(unknown));
    ExpectShape(into, 5, 1, "an unknown type is adopted, then refused");
}

TEST(ValueTest, EqualsWithTolerance) {
    // The difference is about 0.0004, inside a tolerance of 0.001 and outside 0.0001. The
    // comparison is strict, which is why even equal floats fail at tolerance 0.
    EXPECT_TRUE(Value(1.0f).Equals(Value(1.0004f), 0.001f));
    EXPECT_FALSE(Value(1.0f).Equals(Value(1.0004f), 0.0001f));
    EXPECT_FALSE(Value(1.0f).Equals(Value(1.0f), 0.0f)) << "a tolerance of 0 never matches";
    EXPECT_TRUE(Value(int32_t{1}).Equals(Value(int32_t{1}), 0.0f)) << "integers ignore the tolerance";
    EXPECT_FALSE(Value(1.0f, 2.0f).Equals(Value(1.0f), 1.0f)) << "masks differ";
    EXPECT_FALSE(Value(int32_t{1}).Equals(Value(uint32_t{1}), 1.0f)) << "types differ";
    EXPECT_FALSE(Value(int32_t{1}, 2).Equals(Value(int32_t{1}, 3), 1.0f));

    // A separate array guarantees a different address from the literal, so only a comparison of
    // the characters can succeed.
    char copy[] = "abc";
    EXPECT_TRUE(Value("abc").Equals(Value(copy), 0.0f)) << "texts compare by their bytes";
    EXPECT_FALSE(Value("abc").Equals(Value("abd"), 0.0f));
    EXPECT_TRUE(Value(static_cast<const char*>(nullptr)).Equals(Value(""), 0.0f)) << "a null text is empty";

    Value five;
    five.SetKind(5);
    EXPECT_TRUE(five.Equals(five, 0.0f)) << "other types are equal";
}

TEST(ValueTest, ScaleMultipliesEveryPresentFloat) {
    Value v(1.0f, -2.0f, 0.5f);
    v.Scale(57.29578f);
    // Exact comparison works because the expected value comes from the same float multiplication.
    EXPECT_EQ(v.Float(0), 57.29578f);
    EXPECT_EQ(v.Float(1), -2.0f * 57.29578f);
    EXPECT_EQ(v.Float(2), 0.5f * 57.29578f);
    EXPECT_EQ(v.Float(3), 0.0f);

    Value text("abc");
    text.Scale(2.0f);
    EXPECT_STREQ(text.Text(0), "abc") << "only floats scale";
}

TEST(ValueTest, InPlaceSettersReplaceTheWholeValue) {
    Value v("abc", "def");
    const float xyz[] = {1.0f, 2.0f, 3.0f};
    // The count turns into a mask with that many low bits: 3 gives 7, and 2 gives 3.
    v.SetFloat(xyz, 3);
    ExpectShape(v, Value::kFloat, 7, "three floats");
    EXPECT_EQ(v.Float(2), 3.0f);
    const uint32_t pair[] = {7, 9};
    v.SetUint32(pair, 2);
    ExpectShape(v, Value::kUint32, 3, "two uint32");
    // The third word held 3.0f a moment ago; a shorter value has to clear what the longer one
    // left.
    EXPECT_EQ(v.At(2).word, 0u);
    v.SetBool(1);
    ExpectShape(v, Value::kBool, 1, "bool");
    EXPECT_EQ(v.At(0).word, 1u);
    Value copy;
    copy.Assign(v);
    EXPECT_TRUE(copy.Equals(v, 0.0f));
    copy.Clear();
    ExpectShape(copy, 0, 0, "cleared");
}

}  // namespace
