// libFuzzer target: the 0.90 scene file reader on binary files. The input is
// what follows the 14-byte tag: version, attribute, root type and body.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes("ZQRFormatBina", 14);
    bytes.append(reinterpret_cast<const char*>(data), size);
    ReadScene090ForFuzzing(bytes);
    return 0;
}
