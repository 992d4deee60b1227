// Shared by the 0.90 reader fuzz targets and their corpus replay.
#pragma once

#include <string>

#include "file_import.h"
#include "zqr090_api.h"

// Reads the bytes as a 0.90 scene file; a fresh library period per input
// frees whatever a read left behind.
inline void ReadScene090ForFuzzing(const std::string& bytes) {
    zqSysInitSystem();
    ZQR090_HANDLE root{};
    uint32_t attribute = 0;
    int32_t error = 0;
    if (zqr090::file::ImportMemory(&root, bytes.data(), bytes.size(), &attribute, &error) == 0) zqDeleteModule(&root);
    zqSysExitSystem();
}
