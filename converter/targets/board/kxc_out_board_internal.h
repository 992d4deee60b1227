// Pieces shared by the board's vertex, morph and material writers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kxc_records.h"

struct KXWriter;

// One row of an array descriptor table.
struct KXCBoardArray {
    uint32_t type;
    const char* typeName;
    int32_t size, dataType, stride;
    std::string label;
    bool diff;  // morph target differences
};

// A colour component as a byte: × 255 rounded half away from zero, 0..255.
int32_t kxcColorByteGL(float component);
// Texture coordinate factor of the UV format: 256, 1,024, or 0 for floats.
int32_t kxcUvFactorGL(int32_t format);
// One coordinate × factor, rounded, wrapped to a signed short.
int32_t kxcUvShortGL(float coordinate, int32_t factor);
// UV sets a list writes (at most four).
int32_t kxcUvSetsGL(const KXC_MESH* list);

// The array descriptor table `prefix` + `owner` ("KXS_VTXARRAY_GL", or
// "KXS_VTXARRAY_PS3" with the PlayStation 3 data type names).
void kxcOutputVertexArrayTable(KXWriter* chain, const std::vector<KXCBoardArray>& arrays, const char* prefix,
                               const std::string& owner, bool ps3 = false);
// The VDESC_TYPE field: value, and as text the array type names.
void kxcOutputVertexDescTypeGL(KXWriter* chain, uint32_t word, bool ps3 = false);
