/*
 * Checks String in three groups: how an unset string differs from an empty one, the edits, and the
 * searches and comparisons. The edits run from a table whose rows each take a fresh String by
 * value and return the result, so no row sees the changes of another. Each test runs between
 * zqSysInitSystem and zqSysExitSystem.
 */
#include <gtest/gtest.h>

#include "zqr.h"
#include "zstring.h"

using ZQR_CORE::String;

namespace {

class SceneStringTest : public ::testing::Test {
protected:
    void SetUp() override { zqSysInitSystem(); }
    void TearDown() override { zqSysExitSystem(); }
};

TEST_F(SceneStringTest, UnsetAndEmptyAreDifferentStates) {
    String s;
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_STREQ(s.CStr(), "");
    s.Assign("");
    EXPECT_FALSE(s.IsEmpty());
    EXPECT_EQ(s.Length(), 0);
    // No characters plus the terminator make a capacity of 1.
    EXPECT_EQ(s.Capacity(), 1u);
    // Assigning a null pointer brings back the unset state, in which both searches answer -1
    // instead of failing.
    s.Assign(static_cast<const char*>(nullptr));
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(s.Find("a"), -1);
    EXPECT_EQ(s.ReverseFindChar('a'), -1);
}

TEST_F(SceneStringTest, EditingOperations) {
    struct Case {
        const char* name;
        const char* start;
        String (*edit)(String);
        const char* expected;
    } cases[] = {
        {"insert in the middle", "abef", [](String s) { s.Insert(2, "cd"); return s; }, "abcdef"},
        {"insert beyond the end appends", "ab", [](String s) { s.Insert(99, "cd"); return s; }, "abcd"},
        {"insert empty changes nothing", "ab", [](String s) { s.Insert(1, ""); return s; }, "ab"},
        {"erase to the end", "abcdef", [](String s) { s.Erase(2, -1); return s; }, "ab"},
        {"erase a run", "abcdef", [](String s) { s.Erase(1, 2); return s; }, "adef"},
        {"erase beyond changes nothing", "abcdef", [](String s) { s.Erase(7, 1); return s; }, "abcdef"},
        {"append a byte and text", "ab", [](String s) { s.Append('c').Append("de"); return s; }, "abcde"},
        {"append itself", "ab", [](String s) { s.Append(s); return s; }, "abab"},
        {"mid", "abcdef", [](String s) { return s.Mid(4); }, "ef"},
        {"mid past the end", "abc", [](String s) { return s.Mid(3); }, ""},
        {"concat keeps left first", "ab", [](String s) { return s + String("cde"); }, "abcde"},
        {"byte plus string", "bc", [](String s) { return 'a' + s; }, "abc"},
    };
    for (const auto& c : cases) {
        String result = c.edit(String(c.start));
        EXPECT_STREQ(result.CStr(), c.expected) << c.name;
        // Length leaves out the terminator, so "abcdef" needs a capacity of at least 7.
        EXPECT_GE(result.Capacity(), static_cast<uint32_t>(result.Length()) + 1) << c.name;
    }
}

TEST_F(SceneStringTest, SearchAndCompare) {
    String s("a__b__c");
    EXPECT_EQ(s.Find("__"), 1);
    // The search starts at index 2, past the match at 1, and so finds the pair at 4.
    EXPECT_EQ(s.Find("__", 2), 4);
    EXPECT_EQ(s.ReverseFind("__"), 4);
    EXPECT_EQ(s.ReverseFind("zz"), -1);
    EXPECT_EQ(s.FindChar('c'), 6);
    // The last single underscore is at 5, while the last pair above is reported by its start, 4.
    EXPECT_EQ(s.ReverseFindChar('_'), 5);
    EXPECT_EQ(s.At(6), 'c');
    // The length is 7, so index 7 is one past the last character. It reads as a terminator, and so
    // does a negative index.
    EXPECT_EQ(s.At(7), '\0');
    EXPECT_EQ(s.At(-1), '\0');
    EXPECT_TRUE(s.Equals("a__b__c"));
    EXPECT_TRUE(s.NotEquals("A__B__C"));
    EXPECT_EQ(s.CompareNoCase("A__B__C"), 0);
    EXPECT_EQ(String("a").Compare("b"), -1);
    EXPECT_EQ(String("\xff").Compare("a"), 1) << "bytes compare as unsigned";
    EXPECT_EQ(String().Compare(""), 0) << "unset reads as empty";
}

}  // namespace
