// Shared by the reader fuzz targets and their corpus replay.
#pragma once

#include <string>

#include "reader.h"
#include "zqr.h"

// Reads the bytes as a scene file; a fresh library period per input frees
// whatever a read left behind, so leaks of the reader itself still show.
inline void ReadSceneForFuzzing(const std::string& bytes) {
    zqSysInitSystem();
    ZQR_HANDLE scene;
    uint32_t attribute = 0;
    int32_t detail = 0;
    if (zqFileImportMemory(&scene, bytes.data(), bytes.size(), &attribute, &detail) == 0) zqDeleteHandle(&scene);
    zqSysExitSystem();
}
