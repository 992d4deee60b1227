// Reading a 0.90 scene file that is already in memory: the body of
// zquFIOImportZQRFile, and what the fuzz targets call.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zqr090.h"

namespace zqr090::file {

int ImportMemory(ZQR090_HANDLE* root, const char* data, size_t size, uint32_t* attribute, int32_t* error);

}  // namespace zqr090::file
