// The PlayStation 3 records of the object chunk: interleaved vertex lists
// named by vertex type, their descriptors and the vertex list pointer list.
#pragma once

#include <cstdint>

#include "kxc_records.h"
#include "kxr_records.h"

struct KXWriter;

// Constant and structure names of a vertex format word; null when the word
// names no type.
struct KXCVtxTypePS3 {
    uint32_t format;
    const char* constantName;  // KXD_VTXTYPE_PS3_<code>
    const char* structName;    // KXS_VTXTYPE_PS3_<code>
};

// Member word of a vertex list.
uint32_t kxcGetVtxFormatFlagsPS3(const KXC_MESH* list, const KXRConvertOptions* options);
// Bytes per vertex: every member the word names, each once.
int32_t kxcGetVtxStridePS3(uint32_t format);
KXCVtxTypePS3 kxcFindVtxTypePS3(uint32_t format);
// x × 1,023 in bits 0-10, y × 1,023 in bits 11-21, z × 511 in bits 22-31.
uint32_t kxcPackFixed11_11_10(float x, float y, float z);

// Phase 1: per list its bone matrix list and descriptor, then the pointer
// list; phase 2: the interleaved arrays. A list whose word names no type
// fails the output with error 100.
void kxcOutputVertexListsPS3(KXWriter* chain, const KXC_OBJECT* object, int phase);
