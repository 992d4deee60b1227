// libFuzzer target: the 0.90 scene file reader on text files.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Inputs without the text tag get one, so the fuzzer spends its time on
    // the header and body rather than on finding the tag.
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.compare(0, 13, "ZQRFormatText") != 0) bytes.insert(0, "ZQRFormatText\n");
    ReadScene090ForFuzzing(bytes);
    return 0;
}
