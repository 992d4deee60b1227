/*
 * Moves file contents to and from strings in binary mode, so line ends and zero bytes survive, and
 * gathers what one in-memory read reports into a single struct.
 */
#include "support/reader_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "reader.h"

std::string TempPath(const std::string& name) {
    return testing::TempDir() + "zqr_reader_" + std::to_string(getpid()) + "_" + name;
}

std::string ReadWholeFile(const std::string& path) {
    // A file that cannot be opened gives an empty string, just as an empty file does.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

ReadResult ReadSceneBytes(const std::string& bytes, ZQR_HANDLE* handle) {
    ReadResult r;
    // Preset to -1 so that a detail of 0 can only come from the reader.
    r.detail = -1;
    r.code = zqFileImportMemory(handle, bytes.data(), bytes.size(), &r.attribute, &r.detail);
    r.handleEmpty = zqIsNullHandle(handle) != 0;
    return r;
}
