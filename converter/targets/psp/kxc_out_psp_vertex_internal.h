// Pieces the PSP vertex, descriptor and morph writers share: the packed
// vertex layout, the quantisation of its elements and the array names of an
// object's meshsets.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "psp/kxc_out_psp.h"

struct KXWriter;

// ---- element formats (option values) --------------------------------------------

inline constexpr int32_t KXC_PSP_WEIGHT_FLOAT = 0, KXC_PSP_WEIGHT_UINT8_7 = 1, KXC_PSP_WEIGHT_UINT16_15 = 2;
inline constexpr int32_t KXC_PSP_COL_RGB565 = 0, KXC_PSP_COL_RGBA5551 = 1, KXC_PSP_COL_RGBA4444 = 2,
                         KXC_PSP_COL_RGBA8888 = 3;
inline constexpr int32_t KXC_PSP_NRM_FLOAT = 0, KXC_PSP_NRM_SINT8_7 = 1, KXC_PSP_NRM_SINT16_15 = 2;
// The graphics engine blends at most this many matrices per vertex.
inline constexpr int32_t KXC_PSP_MAX_PALETTE = 8;

// ---- layout ---------------------------------------------------------------------

// One packed vertex of a list. Elements in buffer order: weights, texture
// coordinates, colour, normal, position.
enum KXCElementPSP { KXC_PSP_WEIGHTS, KXC_PSP_UVS, KXC_PSP_COLOR, KXC_PSP_NORMAL, KXC_PSP_POSITION };

struct KXCVertexLayoutPSP {
    bool present[5];
    int32_t palette;                 // weight components, 0 without weights
    int32_t weightFormat, uvFormat, colorFormat, normalFormat, positionFormat;
    int32_t padding[5];              // zero bytes behind each element
    int32_t bytes[5];                // each element with the padding behind it
    int32_t stride;
};

// Weights count only on a skinned list with a palette; a palette above
// KXC_PSP_MAX_PALETTE has no layout and is refused before anything is written.
bool kxcSkinnedPSP(const KXC_MESH* list);
KXCVertexLayoutPSP kxcVertexLayoutPSP(const KXC_MESH* list, const KXRConvertOptions* options);

// ---- quantisation -----------------------------------------------------------------

// trunc(value) masked to `mask`; a value no integer holds (NaN, infinities,
// beyond 64 bits) keeps defined bits instead of reaching an undefined conversion.
uint32_t kxcTruncMaskPSP(double value, uint32_t mask);
// 0.5 away from zero (+0.5 at zero).
inline double kxcHalfAwayPSP(double v) { return v < 0 ? -0.5 : 0.5; }

// ---- meshsets and their array names --------------------------------------------------

// A meshset that has a vertex list. `name` names its own arrays (buffer in
// strip mode, strip lengths, descriptor, morph members and descriptors): the
// list's name when no other meshset uses the list, else the list's name with
// the meshset's number among the list's users, kept unique.
struct KXCMeshsetPSP {
    const KXC_TRIGROUP* group;
    const KXC_MESH* list;
    std::string listName;
    std::string name;
    bool firstOfList;  // writes the list's bone matrix list
};

class KXCVtxListIndexPSP {
public:
    explicit KXCVtxListIndexPSP(const KXC_OBJECT* object);

    const KXC_OBJECT* object() const { return object_; }
    // In subobject order.
    const std::vector<KXCMeshsetPSP>& meshsets() const { return meshsets_; }
    // The last meshset that uses the list, null when none does.
    const KXCMeshsetPSP* Last(const KXC_MESH* list) const;
    // The list's C name.
    const std::string& ListName(const KXC_MESH* list);

private:
    const KXC_OBJECT* object_;
    std::vector<KXCMeshsetPSP> meshsets_;
    std::unordered_map<const KXC_MESH*, size_t> last_;
    std::unordered_map<const KXC_MESH*, std::string> listNames_;
};

// The material that decides SINGLE or MULTI, null when the index is outside
// the object's materials.
const KXC_MATERIAL* kxcMeshsetMaterialPSP(const KXC_OBJECT* object, const KXC_TRIGROUP* group);
// Vertices a meshset's buffer holds per copy: its strip lengths, or the
// list's vertex count with indexed primitives.
int32_t kxcMeshsetVertexCountPSP(const KXC_TRIGROUP* group, bool indexed);

// ---- writers --------------------------------------------------------------------

// Strip writer: the meshset's strips in order, vertices repeated per use.
void kxcOutputVertexBufferPSP(KXWriter* chain, const KXC_OBJECT* object, const KXCMeshsetPSP& meshset);
// Index writer: every vertex of the list in list order.
void kxcOutputVertexBufferIdxPSP(KXWriter* chain, const KXC_OBJECT* object, const KXC_MESH* list,
                                 const std::string& name);
// The meshset's strip lengths "kxvtxnumlist_".
void kxcOutputVtxNumListPSP(KXWriter* chain, const KXCMeshsetPSP& meshset);
// One descriptor "kxvertexdesc_"; MULTI when the material has two textures.
void kxcOutputVertexDescPSP(KXWriter* chain, const KXC_OBJECT* object, const KXCMeshsetPSP& meshset, bool indexed);
