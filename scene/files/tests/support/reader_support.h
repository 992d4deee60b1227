// Small helpers of the reader and round-trip tests.
#pragma once

#include <cstdint>
#include <string>

#include "zqr.h"

// A path in the test's temporary folder, unique per process.
std::string TempPath(const std::string& name);
std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);

struct ReadResult {
    int code = 0;
    int32_t detail = 0;
    uint32_t attribute = 0;
    bool handleEmpty = false;
};

// Reads bytes held in memory into *handle (the reader behind zquImportZQRFile).
ReadResult ReadSceneBytes(const std::string& bytes, ZQR_HANDLE* handle);
