// Pieces shared by the Direct3D 9 geometry and material writers.
#pragma once

#include <cstdint>
#include <string>

#include "kxc_records.h"
#include "records/kxc_out_geometry.h"

struct KXWriter;

// A colour component as a byte: × 255, truncated toward zero, clamped to 0..255.
int32_t kxcColorByte(float component);
// One "RGBA8888" line: binary an ARGB word, C source R, G, B, A.
void kxcOutputColorLineDX(KXWriter* chain, const KXC_COLOR& color);

// The end of a vertex descriptor row: the blend count, the bone matrix list
// pointer ("kxbonematrixlist_" + `matrixList`, NULL when empty), the three
// header words the runtime fills in, and the row's close.
void kxcOutputVertexDescEnd(KXWriter* chain, int32_t blendCount, const std::string& matrixList);
