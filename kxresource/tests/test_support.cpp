/*
 * Turns resources into text and back through in-memory streams, so tests need no real file for a
 * round trip, and gives the fixtures a pinned clock. Both SetUp methods install the clock first
 * and both TearDown methods put null back, so it does not carry over into a later test.
 */
#include "test_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace kxrtest {

void FixedClock(struct tm* out) {
    std::memset(out, 0, sizeof *out);
    out->tm_year = 2011 - 1900;
    out->tm_mon = 6;
    out->tm_mday = 26;
    out->tm_hour = 14;
    out->tm_min = 38;
    out->tm_sec = 13;
}

std::string WriteText(const KXRAllRes* res) {
    char* data = nullptr;
    size_t size = 0;
    FILE* mem = open_memstream(&data, &size);
    kxrWriteFileHeader(mem);
    kxrWriteRes(res, mem);
    // open_memstream settles data and size only on a flush or close, so the stream is closed
    // before the text is copied.
    std::fclose(mem);
    std::string text(data, size);
    std::free(data);
    return text;
}

int32_t ReadText(KXRAllRes* res, const std::string& text) {
    // fmemopen may refuse a zero-length buffer, so empty text is passed on as a null stream.
    if (text.empty()) return kxrReadRes(res, nullptr);
    FILE* in = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
    int32_t rc = kxrReadRes(res, in);
    std::fclose(in);
    return rc;
}

std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFileText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

void ResourceTest::SetUp() {
    kxrSetClock(&FixedClock);
    kxrPoolInit(&pool_);
    res_ = NewResource();
}

void ResourceTest::TearDown() {
    kxrPoolFreeAll(&pool_);
    kxrSetClock(nullptr);
}

KXRAllRes* ResourceTest::NewResource() { return kxrAllResCreate(&pool_); }

void TempDirTest::SetUp() {
    kxrSetClock(&FixedClock);
    std::string tmpl = (std::filesystem::temp_directory_path() / "kxrtest-XXXXXX").string();
    // mkdtemp fills in the six X in place, so tmpl then holds the real folder name.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
}

void TempDirTest::TearDown() {
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing out of the teardown.
    std::filesystem::remove_all(dir_, ec);
    kxrSetClock(nullptr);
}

}  // namespace kxrtest
