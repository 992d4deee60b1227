/*
 * Exercises the general helpers: wildcard matching, hash tables, memory streams, file search, path
 * splitting, backup and line search. Hash creation and file search report failure with a pointer
 * of value -1 instead of null, so the tests compare against that cast value. Where messages
 * matter, a Captured object is made before the calls and its text is searched afterwards. The
 * tests that need files create them in a scratch directory of their own.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <set>
#include <string>

#include "support/tt_fixture.h"
#include "ttlib.h"

// A star needs at least one character, so "a*" does not match "a" and "*" does not match empty
// text. A question mark takes exactly one character, letter case is ignored, and a null pattern
// matches.
TEST(TtMisc, WildcardMatch) {
    const struct {
        const char* text;
        const char* pattern;
        int match;
    } kCases[] = {
        {"abc", "a*", 1}, {"a", "a*", 0},     {"ABC", "a?c", 1},  {"abc", "a?", 0},  {"", "*", 0},
        {"x", "*", 1},    {"aXbYc", "a*b*c", 1}, {"abcd", "*d", 1}, {"d", "*d", 0},  {"tex.BMP", "*.bmp", 1},
        {"abc", nullptr, 1}, {"abd", "ab?c", 0},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(TTWildcardMatch(c.text, c.pattern), c.match) << c.text << " / " << (c.pattern ? c.pattern : "null");
    std::string many(10000, 'a');
    // There is no b to find, so every way of placing the stars fails. A matcher that went back
    // over each star in turn would need an enormous number of steps on 10000 letters.
    EXPECT_EQ(TTWildcardMatch(many.c_str(), "*a*a*a*a*b"), 0);
    EXPECT_EQ(TTWildcardMatch((many + "b").c_str(), "*a*a*a*a*b"), 1);
}

TEST(TtMisc, HashSlotsAndRefusedEmptyTable) {
    tttest::Captured c;
    TTHash* bad = reinterpret_cast<TTHash*>(static_cast<intptr_t>(-1));
    // A table without slots would divide by zero on every lookup.
    EXPECT_EQ(TTHashCreate(0, 8, 0), bad);
    EXPECT_EQ(TTHashCreate(-3, 8, 0), bad);
    TTHash* hash = TTHashCreate(7, 8, 0);
    // The later checks use the table, so the test has to stop here if creation failed.
    ASSERT_NE(hash, bad);
    uint8_t* base = nullptr;
    int32_t count = 0;
    ASSERT_EQ(TTHashGetInfo(hash, reinterpret_cast<void**>(&base), &count, nullptr, nullptr), 1);
    EXPECT_EQ(count, 7);
    // In numbers: 65 % 7 = 2, then 2 * 256 + 66 = 578, and 578 % 7 = 4; the slots are 8 bytes
    // wide.
    EXPECT_EQ(static_cast<uint8_t*>(TTHashFind(hash, "AB")), base + 4 * 8);       // ((65 % 7) * 256 + 66) % 7
    // Probe 5 from slot 4 gives (4 + 5) % 7 = 2.
    EXPECT_EQ(static_cast<uint8_t*>(TTHashSlot(hash, "AB", 5)), base + 2 * 8);    // probes wrap around
    // The third argument limits the key to its first two characters. Folding in both Z characters
    // the same way would lead to slot 3 instead of 4, so the comparison below does tell the two
    // apart.
    TTHash* fixed = TTHashCreate(7, 4, 2);
    EXPECT_EQ(static_cast<uint8_t*>(TTHashFind(fixed, "ABZZ")), static_cast<uint8_t*>(TTHashFind(fixed, "AB")));
    EXPECT_EQ(TTHashDestroy(fixed), 1);
    EXPECT_EQ(TTHashDestroy(hash), 1);
    EXPECT_EQ(TTHashFind(nullptr, "x"), nullptr);
    EXPECT_NE(c.All().find("invalid handle of hash"), std::string::npos);
}

TEST(TtMisc, MemWritePastTheEnd) {
    tttest::Captured c;
    uint8_t block[100] = {};
    TTMemFile* m = TTMemOpen(block, 100);
    TTMemSeek(m, 95, 0);
    uint8_t ten[10];
    memset(ten, 7, sizeof ten);
    // Only 5 of the 10 bytes fit after position 95. They are still written into the caller's block
    // and the position moves to 100, but the result is 0, so a zero here does not mean that
    // nothing changed.
    EXPECT_EQ(TTMemWrite(m, ten, 10), 0);
    EXPECT_EQ(TTMemTell(m), 100);
    EXPECT_EQ(block[99], 7);
    EXPECT_EQ(TTGetLastError(), 9);
    EXPECT_NE(c.All().find("end of memory"), std::string::npos);
    EXPECT_EQ(TTMemAtEnd(m), 1);
    EXPECT_EQ(TTMemGetSize(m), 100);
    TTMemClose(m);
    EXPECT_EQ(TTMemGetSize(nullptr), -1);
}

TEST(TtMisc, FindFilesListsEveryNameForStarPatterns) {
    auto dir = tttest::ScratchDir("find");
    for (const char* name : {"a.bmp", "B.BMP", "noext", "c.tga"}) tttest::WriteFile(dir / name, {1});
    // Names go into a set because the order of a directory listing is not fixed.
    auto list = [&](const std::string& pattern) {
        std::set<std::string> names;
        TTFindRecord record{};
        TTFindHandle* h = TTFindFirst((dir.string() + "/" + pattern).c_str(), &record);
        if (h == reinterpret_cast<TTFindHandle*>(static_cast<intptr_t>(-1))) return names;
        // TTFindFirst has already filled the record, so the name is taken before asking for the
        // next one.
        do names.insert(record.name);
        while (TTFindNext(h, &record));
        EXPECT_EQ(TTFindClose(h), 1);
        return names;
    };
    std::set<std::string> all = {"a.bmp", "B.BMP", "noext", "c.tga"};
    EXPECT_EQ(list("*"), all);
    // This pattern also lists "noext", although that name has no dot.
    EXPECT_EQ(list("*.*"), all);
    EXPECT_EQ(list("*.bmp"), (std::set<std::string>{"a.bmp", "B.BMP"}));
    EXPECT_TRUE(list("*.png").empty());
    TTFindRecord record{};
    // A backslash works as the folder separator here too.
    TTFindHandle* h = TTFindFirst((dir.string() + "\\a.*").c_str(), &record);
    ASSERT_NE(h, reinterpret_cast<TTFindHandle*>(static_cast<intptr_t>(-1)));
    EXPECT_STREQ(record.name, "a.bmp");
    EXPECT_EQ(record.size, 1u);
    EXPECT_EQ(record.attributes, TT_FIND_NORMAL);
    EXPECT_EQ(TTFindNext(h, &record), 0);
    TTFindClose(h);
    EXPECT_EQ(TTFindClose(nullptr), 0);
}

TEST(TtMisc, PathsAndNames) {
    char out[TT_FULL_PATH_MAX];
    EXPECT_EQ(TTMakeCwdPath(out, "/abs/file.tga"), 0);
    EXPECT_STREQ(out, "/abs/file.tga");
    // A drive letter marks a path as absolute just as a leading slash does; both are copied
    // unchanged and give 0.
    EXPECT_EQ(TTMakeCwdPath(out, "C:\\tex\\a.bmp"), 0);
    EXPECT_STREQ(out, "C:\\tex\\a.bmp");
    char cwd[TT_FULL_PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // A relative path gives 1, and only its last part is joined to the working directory: "sub"
    // does not appear in the result.
    EXPECT_EQ(TTMakeCwdPath(out, "sub\\b.bmp"), 1);
    EXPECT_EQ(std::string(out), std::string(cwd) + "/b.bmp");

    char name[TT_PATH_FIELD];
    TTGetBaseName("dir.v2/texture", name);
    EXPECT_STREQ(name, "dir.v2/texture");  // a folder's dot is no suffix
    TTGetSuffixPart("dir.v2/texture", name);
    EXPECT_STREQ(name, "");
    // The base name keeps its folder and loses only the suffix and its dot.
    TTGetBaseName("a/b.tga", name);
    EXPECT_STREQ(name, "a/b");
    TTGetSuffixPart("a/b.tga", name);
    EXPECT_STREQ(name, "tga");
    TTGetSuffixPart("none", name);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(TTStrCompare("a", "b"), -1);
    EXPECT_EQ(TTStrCompare("b", "b"), 0);
    EXPECT_EQ(TTIsSwapped32(0x11223344u, 0x44332211u), 1);
}

TEST(TtMisc, BackupAndLineSearch) {
    auto dir = tttest::ScratchDir("backup");
    // A source that does not exist also gives 1, so the result alone does not tell whether a copy
    // was made.
    EXPECT_EQ(TTBackupFile(nullptr, (dir / "missing.txt").c_str(), 0), 1);
    tttest::WriteFile(dir / "a.txt", {'o', 'n', 'e', '\n', 'k', 'e', 'y', '=', '1', '\n'});
    EXPECT_EQ(TTBackupFile(nullptr, (dir / "a.txt").c_str(), 0), 1);
    // The backup name is the whole file name with ".old" appended, not a replaced suffix.
    EXPECT_EQ(tttest::ReadFile(dir / "a.txt.old"), tttest::ReadFile(dir / "a.txt"));
    FILE* f = fopen((dir / "a.txt").c_str(), "rb");
    char line[TT_LINE_MAX];
    EXPECT_EQ(TTFindLineWithText(line, f, "key"), 1);
    // The line keeps its newline.
    EXPECT_STREQ(line, "key=1\n");
    EXPECT_EQ(TTFindLineWithText(nullptr, f, "key"), 0);
    fclose(f);

    TTMemFileRecord* r = TTMemFileOpen((dir / "a.txt").c_str(), "rb");
    ASSERT_NE(r, reinterpret_cast<TTMemFileRecord*>(static_cast<intptr_t>(-1)));
    // The two lines hold 4 and 6 bytes.
    EXPECT_EQ(TTMemGetSize(r->memory), 10);
    EXPECT_EQ(r->writeFlag, 0);
    EXPECT_EQ(TTMemFileClose(r), 1);
}
