// The Direct3D family's expander, seen from the family-neutral reader.
#pragma once

#include "expander.h"

namespace kxdata {

// Checks and expands a native ("KZIF") image; entries carry `reported` ids.
void ExpandDirect3D(uint8_t* image, size_t size, const std::string& name, Arena& arena,
                    std::vector<KXD_CHUNK>& chunks, const uint32_t* reported);

}  // namespace kxdata
