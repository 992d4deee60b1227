/*
 * Exercises String around the difference between having no storage and having storage with no
 * characters in it. Comparison with null, IsEmpty and Find("") tell the two states apart, while
 * CStr and Length read the same for both. Each test runs between zqSysInitSystem and
 * zqSysExitSystem because the texts live on the library's memory. Strings local to a test body are
 * destroyed before TearDown, so their text goes back while the library is still up.
 */
#include <gtest/gtest.h>

#include "library.h"
#include "tracked_memory.h"
#include "zstring.h"

using ZQR_CORE::String;

namespace {

class SceneStringTest : public ::testing::Test {
protected:
    void SetUp() override { zqSysInitSystem(); }
    void TearDown() override { zqSysExitSystem(); }
};

// Without storage even the empty search text is not found, so Find("") gives -1 here but 0 for the
// erased string in EraseKeepsStorage.
TEST_F(SceneStringTest, EmptyStringReadsAsEmptyText) {
    String s;
    ASSERT_NE(s.CStr(), nullptr);
    EXPECT_STREQ(s.CStr(), "");
    EXPECT_EQ(s.Length(), 0);
    EXPECT_EQ(s.Find(""), -1);
    EXPECT_EQ(s.Find("a"), -1);
    EXPECT_EQ(s.Find(nullptr), -1);
}

// A string without storage equals only null; one with storage never does.
TEST_F(SceneStringTest, NullRule) {
    String unset;
    String erased("abc");
    // A count of -1 erases everything from the position to the end.
    erased.Erase(0, -1);
    String text("abc");
    const struct {
        const char* name;
        const String* s;
        const char* other;
        bool equal;
    } cases[] = {
        {"unset vs null", &unset, nullptr, true},
        {"unset vs empty text", &unset, "", false},
        {"erased vs null", &erased, nullptr, false},
        {"erased vs empty text", &erased, "", true},
        {"text vs null", &text, nullptr, false},
        {"text vs same", &text, "abc", true},
        {"text vs longer", &text, "abcd", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.s->Equals(c.other) != 0, c.equal) << c.name;
        EXPECT_EQ(c.s->NotEquals(c.other) != 0, !c.equal) << c.name;
    }

    EXPECT_TRUE(unset == String());
    EXPECT_TRUE(unset != String(""));
    EXPECT_TRUE(erased == String(""));
    EXPECT_TRUE(text == String("abc"));
    EXPECT_TRUE(text != String("abd"));
    EXPECT_FALSE(text != String("abc"));
}

TEST_F(SceneStringTest, EraseKeepsStorage) {
    String s("abc");
    // A position equal to the length is accepted and erases nothing.
    s.Erase(s.Length(), 1);
    EXPECT_STREQ(s.CStr(), "abc");
    s.Erase(1, 1);
    EXPECT_STREQ(s.CStr(), "ac");
    s.Erase(0, -1);
    EXPECT_EQ(s.Length(), 0);
    EXPECT_STREQ(s.CStr(), "");
    EXPECT_FALSE(s.IsEmpty()) << "the storage stays";
    EXPECT_EQ(s.Find(""), 0);
}

TEST_F(SceneStringTest, FindAndSubstr) {
    String s("a__b__c");
    EXPECT_EQ(s.Find(""), 0);
    EXPECT_EQ(s.Find("", 3), 3);
    EXPECT_EQ(s.Find("__"), 1);
    // The search starts at 2, past the match at 1, but the result still counts from the start of
    // the string: 4.
    EXPECT_EQ(s.Find("__", 2), 4);
    EXPECT_EQ(s.Find("x"), -1);
    EXPECT_STREQ(s.Substr(3).CStr(), "b__c");
    EXPECT_STREQ(s.Substr(7).CStr(), "");
    EXPECT_STREQ(s.Substr(99).CStr(), "");
}

TEST_F(SceneStringTest, CopiesOwnTheirText) {
    String a("name");
    String b(a);
    String c;
    c = a;
    a.Assign("other");
    EXPECT_STREQ(b.CStr(), "name");
    EXPECT_STREQ(c.CStr(), "name");
    String unset;
    String copy(unset);
    EXPECT_TRUE(copy.IsEmpty()) << "a copy of a string without storage has none";
}

// The text is copied before the old storage goes (ASan sees a use after free
// otherwise).
TEST_F(SceneStringTest, AssigningTheOwnTextKeepsIt) {
    String s("self");
    s.Assign(s.CStr());
    EXPECT_STREQ(s.CStr(), "self");
    // The source points into the string's own buffer, so releasing that buffer first would lose
    // the "lf" about to be copied.
    s.Assign(s.CStr() + 2);
    EXPECT_STREQ(s.CStr(), "lf");
    s = s;
    EXPECT_STREQ(s.CStr(), "lf");
    s.Assign(s);
    EXPECT_STREQ(s.CStr(), "lf");
}

TEST_F(SceneStringTest, TextsLiveOnTheLibrarysMemory) {
    // A null argument resolves to the library's own context. The inner scope ends the string's
    // life before the last check, which holds only while nothing else occupies this context.
    zqMemContext* own = ZQR_CORE::ResolveMemContext(nullptr);
    {
        String s("tracked");
        EXPECT_NE(own->firstBlock, nullptr);
    }
    EXPECT_EQ(own->firstBlock, nullptr) << "destruction gives the text back";
}

}  // namespace
