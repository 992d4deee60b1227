/*
 * Pins down the error reporting, memory, file, memory stream and path functions, mostly through
 * the last error number and the texts that reach the callbacks. A tttest::Captured object collects
 * those texts as errors, warnings and messages, while stderr is captured separately where a call
 * may print to it. The report switch and the last error are shared by the whole process. A test
 * that changes the switch therefore has to put it back, and the last error has to be read before
 * another failing call replaces it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "support/tt_fixture.h"
#include "load/tt_load_api.h"
#include "ttlib.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

TEST(TtBase, ErrorWithoutCallbackPrintsNothing) {
    TTSetErrorCallback(nullptr);
    testing::internal::CaptureStderr();
    TTError("x %d", 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    tttest::Captured c;
    testing::internal::CaptureStderr();
    TTError("value %d\n", 7);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the callback alone carries the text";
    ASSERT_EQ(c.errors.size(), 1u);
    EXPECT_EQ(c.errors[0], "value 7\n");
}

TEST(TtBase, ReportSwitchAndSeverities) {
    tttest::Captured c;
    TTPushReportMode(0);
    testing::internal::CaptureStderr();
    // With the switch at 0, severities 2 and 3 are dropped, while 1 still reaches the message
    // callback and 4 still goes to stderr. A newline is added to the text in both cases.
    TTReportError("f.c", 1, "quiet fatal", 2);
    TTReportError("f.c", 1, "quiet warning", 3);
    TTReportError("f.c", 1, "info", 1);
    TTReportError("f.c", 1, "stderr text", 4);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "stderr text\n");
    EXPECT_TRUE(c.errors.empty());
    EXPECT_TRUE(c.warnings.empty());
    ASSERT_EQ(c.messages.size(), 1u);
    EXPECT_EQ(c.messages[0], "info\n");
    EXPECT_EQ(TTPopReportMode(), 0);  // answers the switch that was in force

    // The pop has turned reporting on again, so the same two severities now arrive with their
    // prefixes. Stderr is captured just to keep the test log quiet, and its text is thrown away.
    testing::internal::CaptureStderr();
    TTReportError("f.c", 1, "boom", 2);
    TTReportError("f.c", 1, "hmm", 3);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(c.errors.back(), "fatal error : boom\n");
    EXPECT_EQ(c.warnings.back(), "warning : hmm\n");

    // One saved value, not a stack: two quiet pushes leave it quiet.
    TTPushReportMode(0);
    // This push saves the 0 set by the push before it, so the pop restores 0 and the earlier 1 is
    // lost.
    TTPushReportMode(0);
    TTPopReportMode();
    EXPECT_EQ(TTGetReportMode(), 0);
    // No pop can bring the 1 back now, so reporting is switched on by hand for the tests that
    // follow.
    TTPushReportMode(1);
}

TEST(TtBase, ErrorCodes) {
    // Left is the last error number, right the code handed out for it. Numbers without a code of
    // their own, such as 4, 9, 10 and 42, fall back to 999.
    const int table[][2] = {{0, 0}, {1, 1001}, {3, 1002}, {4, 999}, {5, 1003},
                            {6, 1004}, {7, 1005}, {9, 999}, {10, 999}, {42, 999}};
    for (const auto& row : table) EXPECT_EQ(TTErrorCode(row[0]), row[1]) << row[0];
}

TEST(TtBase, MemoryAndStrings) {
    tttest::Captured c;
    auto* block = static_cast<uint8_t*>(TTMalloc(64));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(block[i], 0);
    EXPECT_EQ(TTFree(block), 1);

    // An empty string still gets a block of its own that must be freed, whereas null gives null
    // and sets error 10.
    char* empty = TTStrDup("");
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(empty, "");
    TTFree(empty);
    EXPECT_EQ(TTStrDup(nullptr), nullptr);
    EXPECT_EQ(TTGetLastError(), 10);

    // The size is signed, so a negative one has to be refused before it can turn into a huge
    // unsigned request.
    EXPECT_EQ(TTMalloc(-1), nullptr);
    EXPECT_EQ(TTGetLastError(), 1);
    EXPECT_EQ(c.errors.back(), "memory allocation failed. size=-1\n");
}

#if defined(__SANITIZE_ADDRESS__)
// Small blocks come from the option library's pool; a loader that reads one
// byte too far must still trip AddressSanitizer.
TEST(TtBase, SanitizerSeesPastSmallBlocks) {
    // None of these sizes is a multiple of 8, the granule of AddressSanitizer's shadow memory. A
    // pool that unpoisons the rounded-up size would pass the first check and fail the second.
    for (int32_t size : {1, 5, 52}) {
        auto* block = static_cast<uint8_t*>(TTMalloc(size));
        ASSERT_NE(block, nullptr);
        EXPECT_FALSE(__asan_address_is_poisoned(block + size - 1)) << size;
        EXPECT_TRUE(__asan_address_is_poisoned(block + size)) << size;
        TTFree(block);
    }
}
#endif

TEST(TtBase, FileOpenFailures) {
    tttest::Captured c;
    // An empty name fails silently with error 7; a missing file gives error 3 and a text for the
    // callback.
    EXPECT_EQ(TTFileOpen("", "rb"), nullptr);
    EXPECT_EQ(TTGetLastError(), 7);
    EXPECT_TRUE(c.errors.empty());
    testing::internal::CaptureStderr();
    EXPECT_EQ(TTFileOpen("/nonexistent/x.pvr", "rb"), nullptr);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(TTGetLastError(), 3);
    EXPECT_EQ(c.errors.back(), "cannot open file=\"/nonexistent/x.pvr\" mode=rb");
    // A FIFO named as a picture fails at once instead of blocking the conversion.
    auto dir = tttest::ScratchDir("fifo");
    // Opening a FIFO for reading normally waits until some process opens it for writing, and
    // nobody does here. A regression would therefore show as a hanging test, both in the plain
    // open and in the PNG loader.
    ASSERT_EQ(::mkfifo((dir / "pipe.png").c_str(), 0600), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(TTFileOpen((dir / "pipe.png").c_str(), "rb"), nullptr);
    PVR_Input input{};
    EXPECT_EQ(TTLoadTexelsOfKind(&input, TT_KIND_PNG, (dir / "pipe.png").c_str()), TT_ERR_OPEN);
    testing::internal::GetCapturedStderr();
}

TEST(TtBase, FileReadShortAndCaseInsensitiveOpen) {
    tttest::Captured c;
    auto dir = tttest::ScratchDir("files");
    tttest::WriteFile(dir / "Wood.PVR", {1, 2, 3});
    // On a case-sensitive file system the exact name does not exist, so the open has to find
    // Wood.PVR by ignoring case.
    FILE* f = TTFileOpen((dir / "wood.pvr").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(TTFileGetSize(f), 3);
    uint8_t buffer[8];
    testing::internal::CaptureStderr();
    // Asking for 8 bytes of a 3-byte file counts as a failed read: the result is 0, not 3, and the
    // text arrives as a warning, not as an error.
    EXPECT_EQ(TTFileRead(f, buffer, 8), 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(TTGetLastError(), 5);
    EXPECT_EQ(c.warnings.back(), "warning : end of file\n");
    EXPECT_EQ(TTFileSeek(f, 0, 7), -1);
    EXPECT_EQ(TTFileClose(f), 1);
}

TEST(TtBase, MemoryStreams) {
    tttest::Captured c;
    uint8_t data[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    TTMemFile* m = TTMemOpen(data, 10);
    ASSERT_NE(m, TT_MEM_INVALID);
    // Origin 2 counts from the last byte, unlike fseek: offset 0 in a 10-byte stream gives 9, and
    // offset 1 is needed to reach the end at 10.
    EXPECT_EQ(TTMemSeek(m, 0, 2), 1);
    EXPECT_EQ(TTMemTell(m), 9);  // from the last byte
    EXPECT_EQ(TTMemSeek(m, 1, 2), 1);
    EXPECT_EQ(TTMemTell(m), 10);
    EXPECT_EQ(TTMemEof(m), 1);
    testing::internal::CaptureStderr();
    // A seek out of range answers 0 but still moves, to the nearest end: 11 becomes 10, and 10 -
    // 20 becomes 0.
    EXPECT_EQ(TTMemSeek(m, 11, 0), 0);
    EXPECT_EQ(TTMemTell(m), 10);  // clamped
    EXPECT_EQ(TTMemSeek(m, -20, 1), 0);
    EXPECT_EQ(TTMemTell(m), 0);

    uint8_t out[10] = {};
    TTMemSeek(m, 6, 0);
    // Four bytes are left at position 6. They are copied and the position moves to the end, yet
    // the call answers 0, so callers must not take 0 to mean that nothing was read.
    EXPECT_EQ(TTMemRead(m, out, 10), 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(TTGetLastError(), 9);
    EXPECT_EQ(TTMemTell(m), 10);
    EXPECT_EQ(std::memcmp(out, data + 6, 4), 0);
    EXPECT_EQ(out[4], 0);
    EXPECT_EQ(c.warnings.back(), "warning : end of memory\n");
    EXPECT_EQ(TTMemClose(m), 1);
    EXPECT_EQ(TTMemClose(TT_MEM_INVALID), 0);
    EXPECT_EQ(TTMemClose(nullptr), 0);
}

TEST(TtBase, Paths) {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    char full[TT_FULL_PATH_MAX];
    // A result of 1 means the current folder was put in front. A drive letter counts as absolute
    // on this platform too, and absolute paths keep their backslashes, while relative ones have
    // them turned into slashes.
    struct Case {
        const char* in;
        int result;
        std::string out;
    } cases[] = {
        {"C:/tex/a.tga", 0, "C:/tex/a.tga"},
        {"c:\\tex\\a.tga", 0, "c:\\tex\\a.tga"},
        {"/abs/a.tga", 0, "/abs/a.tga"},
        {"tex/a.tga", 1, std::string(cwd) + "/tex/a.tga"},  // the folder is kept
        {"tex\\a.tga", 1, std::string(cwd) + "/tex/a.tga"},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(TTMakeFullPath(full, k.in), k.result) << k.in;
        EXPECT_EQ(std::string(full), k.out) << k.in;
    }

    char joined[TT_JOIN_PATH_MAX];
    // Only the file name of the second path is used, after either kind of separator, and an empty
    // folder adds no leading slash.
    TTJoinPath(joined, "out", "src\\dir\\wood.tga");
    EXPECT_STREQ(joined, "out/wood.tga");
    TTJoinPath(joined, "", "src/wood.tga");
    EXPECT_STREQ(joined, "wood.tga");
    // The joined text has to be too long for the buffer, so this length must grow if
    // TT_JOIN_PATH_MAX ever passes it.
    std::string longFolder(600, 'f');
    TTJoinPath(joined, longFolder.c_str(), "a.tga");  // cut, never overflows
    EXPECT_EQ(std::strlen(joined), TT_JOIN_PATH_MAX - 1u);

    char dir[64];
    EXPECT_EQ(TTGetDirName(dir, "a\\b/c.tga"), 1);
    EXPECT_STREQ(dir, "a\\b/");
    EXPECT_EQ(TTGetDirName(dir, "c.tga"), 0);
    EXPECT_STREQ(dir, "");

    // Parts 0 to 3 are drive, folder, base name and extension. The extension starts at the last
    // dot, and each part comes back as a block the caller frees.
    const char* parts[] = {"C:", "\\dir\\", "name.x", ".tga"};
    for (int i = 0; i < 4; ++i) {
        char* p = TTGetPathPart("C:\\dir\\name.x.tga", i);
        EXPECT_STREQ(p, parts[i]);
        TTFree(p);
    }

    struct Split {
        const char* path;
        const char* folder;
        const char* file;
    } splits[] = {
        {"C:\\dir\\sub\\a.tga", "C:/dir/sub/", "a.tga"},
        {"/x/y.pvr", "/x/", "y.pvr"},
        {"name.bmp", "", "name.bmp"},
        {"dir/", "dir/", ""},
        {"", "", ""},
    };
    for (const Split& c : splits) {
        char folder[TT_FULL_PATH_MAX], file[TT_FULL_PATH_MAX], whole[TT_FULL_PATH_MAX];
        TTSplitPath(c.path, folder, file);
        EXPECT_STREQ(folder, c.folder) << c.path;
        EXPECT_STREQ(file, c.file) << c.path;
        // Normalizing must give the same text as the two split halves put together, so both
        // functions have to treat separators alike.
        TTNormalizePath(whole, c.path);
        EXPECT_EQ(std::string(whole), std::string(c.folder) + c.file) << c.path;
    }
    std::string longPath(TT_FULL_PATH_MAX + 100, 'p');
    char cut[TT_FULL_PATH_MAX];
    TTNormalizePath(cut, longPath.c_str());  // cut, never overflows
    EXPECT_EQ(std::strlen(cut), TT_FULL_PATH_MAX - 1u);
}
