// The two shapes a scene reaches the readers in. The older scene library keeps
// the frame range in the scene, vertex colours and UVs in plain model lists,
// one tangent list and shaders per material; the newer one keeps an animation
// control, colour and texture-coordinate sets with per-corner layers, tangent
// and binormal lists per tangent space, shaders per material cluster, and may
// wrap key lists in animation curves. The shape is told per scene at run time.
#pragma once

#include <cstdint>
#include <string>

#include "kxc_records.h"
#include "zqr_common.h"

enum class ZQCSceneForm { kFlat, kSets };

// Looks at the scene (one that answers ZQM_ANIMCONTROL has sets) and keeps
// the answer for the readers of this run.
ZQCSceneForm zqcDetectSceneForm(ZQR_HANDLE* scene);
ZQCSceneForm zqcSceneForm();

// Start frame, end frame and rate into the scene record; false (reported)
// when one cannot be read.
bool zqcReadSceneFrames(ZQR_HANDLE* scene, KXC_SCENE* out);

// The key list a channel handle stands for: an animation curve's keys, or the
// handle itself.
ZQR_HANDLE zqcKeyListOf(const ZQR_HANDLE& channel);

// The custom shader id of a cluster (sets) or of the cluster's material
// (flat); -1 for none.
int32_t zqcReadShaderId(ZQR_HANDLE* clusters, int32_t cluster, ZQR_HANDLE* materials, int32_t material);

// The per-vertex lists of one model.
struct ZQCModelSets {
    ZQR_HANDLE diffuse{}, specular{};  // colour values (ZQM_VALUE, four floats)
    // Flat: entries holding ZQM_TANGENT and ZQM_BINORMAL; sets: two value lists.
    ZQR_HANDLE tangents{}, binormals{};
    // Flat: the UV list of every layer; sets: the texture-coordinate sets.
    ZQR_HANDLE uvs{};
};
// False (reported with the reader's texts) when a list cannot be read.
bool zqcReadModelSets(ZQR_HANDLE* model, const std::string& nodeName, int32_t modelId, ZQCModelSets* sets);
int32_t zqcTangentCount(ZQCModelSets* sets);
// One tangent and binormal with the codes of their reads (0 or ZQR_ERR_*);
// a failed read gives zeros.
void zqcReadTangentAt(ZQCModelSets* sets, int32_t index, float tangent[3], float binormal[3], int* tangentCode,
                      int* binormalCode);
// The UV value list of a UV layer (empty when there is none).
ZQR_HANDLE zqcUvListOf(ZQCModelSets* sets, int32_t layer);
// The ids a corner's first tangent space layer names: flat gives one id for
// both. False when the corner has none.
bool zqcReadCornerTangentIds(ZQR_HANDLE* corners, int32_t corner, int32_t* tangent, int32_t* binormal);
// The diffuse and specular colour ids of a corner; each false when absent.
bool zqcReadCornerColourId(ZQR_HANDLE* corners, int32_t corner, bool specular, int32_t* id);

// Lists of a model or a morph target, for the morph reader; each false when
// the owner has none (no data, not a failure).
// Colour values: set 0 diffuse, set 1 specular.
bool zqcReadColourList(ZQR_HANDLE* owner, int32_t index, bool specular, ZQR_HANDLE* out);
// UV values of a UV layer.
bool zqcReadUvList(ZQR_HANDLE* owner, int32_t index, int32_t layer, ZQR_HANDLE* out);
// Tangent entries; sets give the binormals as a list of their own, flat
// gives the tangent list again (its entries hold both).
bool zqcReadTangentLists(ZQR_HANDLE* owner, int32_t index, ZQR_HANDLE* tangents, ZQR_HANDLE* binormals);
// One tangent entry and its binormal from the lists above.
void zqcReadTangentEntry(ZQR_HANDLE* tangents, ZQR_HANDLE* binormals, int32_t i, KXC_FLOAT3* tangent,
                         KXC_FLOAT3* binormal);
