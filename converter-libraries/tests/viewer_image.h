// Reading what a preview hands to the viewer.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace viewertest {

// A record image is a whole runtime data file without a length of its own:
// its chunk sizes (little-endian in either byte order) lead to the end chunk.
inline std::vector<uint8_t> ImageBytes(const void* image) {
    const auto* p = static_cast<const uint8_t*>(image);
    size_t at = 0;
    for (int chunks = 0; chunks < 1000; ++chunks) {
        const bool end = std::memcmp(p + at, "KEND", 4) == 0;
        at += 8 + (uint32_t(p[at + 4]) | uint32_t(p[at + 5]) << 8 | uint32_t(p[at + 6]) << 16 |
                   uint32_t(p[at + 7]) << 24);
        if (end) break;
    }
    return {p, p + at};
}

}  // namespace viewertest
