// Pieces the PlayStation 2 vertex buffer layouts share: the layout choice,
// the vertex and weight reads, the packet words every layout writes and the
// C-source conventions of the buffers.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "kxc_records.h"
#include "kxwriter.h"
// Meshset names as the PSP gives them: a vertex list that several meshsets
// draw gets one buffer and descriptor per meshset, each under its own name.
#include "psp/kxc_out_psp_vertex_internal.h"

namespace ps2vtx {

inline constexpr const char* T1 = "\t";
inline constexpr const char* T2 = "\t\t";
inline constexpr const char* T3 = "\t\t\t";
inline constexpr const char* T4 = "\t\t\t\t";

// VIF codes and GIF tag words.
inline constexpr uint32_t kStcycl44 = 0x01000404, kStcycl31 = 0x01000103, kStcycl41 = 0x01000104;
inline constexpr uint32_t kMscnt = 0x17000000, kUnpackV4_32 = 0x6C000000;
inline constexpr uint32_t kGifTag1 = 0x300E4000, kGifTag2 = 0x00000412;
// VU addresses of the two buffers strips alternate between.
inline constexpr uint32_t kAddressEven = 0x200, kAddressOdd = 0;
// The VIF NUM field of an UNPACK holds 8 bits.
inline constexpr int32_t kMaxUnpack = 255;
// QMPLUS strips: the UNPACK count has 8 bits and the weight block's address 10.
inline constexpr int32_t kMaxQmplusStrip = 254;

enum class Layout { Uncompressed, Small, Reduced, Qmplus };

Layout LayoutOf(const KXC_MESH* list, const KXRConvertOptions* o);

inline bool HasNormals(const KXC_MESH* l) { return (l->attributeFlags & 0x1) != 0; }
inline bool HasColors(const KXC_MESH* l) { return (l->attributeFlags & 0x8) != 0; }
inline int32_t UvSets(const KXC_MESH* l) { return l->uvSetCount <= 0 ? 0 : l->uvSetCount >= 2 ? 2 : 1; }
inline int32_t WeightMax(const KXC_MESH* l) { return l->weightsPerVertex > 0 ? l->weightsPerVertex : 0; }

inline uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

// A vertex of the list; an index outside it reads as a vertex of no members.
const KXC_POLYVERTEX& VertexAt(const KXC_MESH* l, int32_t i);
KXC_FLOAT2 UvOf(const KXC_MESH* l, const KXC_POLYVERTEX& v, int32_t set);

// Matrix slots of a list's palette by node index.
class Slots {
public:
    // False when its table cannot be had (reported as 201).
    bool Build(const KXC_MESH* l);
    int32_t Of(int32_t node) const;

private:
    std::vector<int32_t> table_;
};

// A vertex's first four (slot, weight) pairs, padded with (0, 0.0).
struct Weights {
    int32_t m[4];
    float w[4];
};
Weights WeightsOf(const KXC_MESH* l, const KXC_POLYVERTEX& v, const Slots& slots);

// The value comment under `floatValueComment`, else the line's end.
void Comment(KXWriter* chain, const char* format, KXWArgs args);

// "Uint32 vertexbuffer_<name>[] ALIGN16 =\n{\n", 16-aligned in the binary.
void BufferHead(KXWriter* chain, const std::string& name);

// Layout writers: the buffer of one meshset; its DMA quadword count, -1
// when the slot table cannot be had (201 reported), or kRefused when the
// writer reported why it wrote nothing.
inline constexpr int32_t kRefused = -2;
int32_t OutputUncompressed(KXWriter* chain, const KXC_OBJECT* object, const KXCMeshsetPSP& m);
int32_t OutputSmall(KXWriter* chain, const KXC_OBJECT* object, const KXCMeshsetPSP& m);
int32_t OutputReduced(KXWriter* chain, const KXC_OBJECT* object, const KXCMeshsetPSP& m);
int32_t OutputQmplus(KXWriter* chain, const KXC_OBJECT* object, const KXCMeshsetPSP& m);

// Quadwords one vertex takes in the uncompressed layout: those it writes.
int32_t UncompressedQuadwords(const KXC_MESH* l);

// The DMA quadword count the layout's writer gives these strips of the list,
// without writing them; -1 when the writer would refuse a strip's length.
// `posBits` are the QMPLUS position bits (-1: floats).
int64_t BufferQuadwords(Layout layout, const KXC_MESH* l, const KXC_ARRAY<KXC_STRIP>& strips, int32_t posBits);

// The warning beside the refusal of a buffer over 65535 quadwords: which
// other layouts (and QMPLUS position formats) hold the meshset, and how large
// a meshset the chosen layout holds.
std::string FittingLayoutsText(const KXC_OBJECT* object, const KXCMeshsetPSP& m, const KXRConvertOptions* o,
                               int64_t quadwords);

}  // namespace ps2vtx
