// libFuzzer target: the scene file reader on text files.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Inputs without the text tag get one, so the fuzzer spends its time on
    // the body rather than on finding the tag.
    static const std::string kTag = "ZQRFormatText\n";
    std::string bytes;
    if (size >= 13 && std::string(reinterpret_cast<const char*>(data), 13) == "ZQRFormatText") {
        bytes.assign(reinterpret_cast<const char*>(data), size);
    } else {
        bytes = kTag;
        bytes.append(reinterpret_cast<const char*>(data), size);
    }
    ReadSceneForFuzzing(bytes);
    return 0;
}
