// Material steps of the model conversion: preparation, order and merging,
// material motions, names, the name list and texture order.
#pragma once

#include <cstdint>

#include "kxc_records.h"

// ---- preparation -------------------------------------------------------------
// Every material's flags, vertex needs and texture sizes, then the target's
// attribute mapping; specular colours of materials left without specular
// are cleared last.
int zqcPrepareMaterials(KXC_OBJECT* object, const KXRConvertOptions* options);
void zqcUnpackColor(uint32_t packed, float out[4]);
int zqcChangeDiffuseColor(KXC_ARRAY<KXC_MATERIAL>* materials, float value);
int zqcChangeAmbientColor(KXC_ARRAY<KXC_MATERIAL>* materials, float value);
void zqcSetMaterialTransparency(KXC_MATERIAL* material, const KXC_ARRAY<KXC_PICTURE>* pictures,
                                const KXRConvertOptions* options);
int zqcSetMaterialAlphaModes(KXC_ARRAY<KXC_MATERIAL>* materials, const KXC_ARRAY<KXC_PICTURE>* pictures,
                             const KXRConvertOptions* options);
int zqcCheckUvIndices(KXC_ARRAY<KXC_MATERIAL>* materials);

// ---- order, merging, motions ----------------------------------------------------
// `object` supplies the node tree for objects with separate subtrees; may be null.
int zqcCompareMaterials(const KXC_MATERIAL* a, const KXC_MATERIAL* b, const KXC_OBJECT* object);
int zqcSortMaterials(KXC_OBJECT* object, const KXRConvertOptions* options);
void zqcRemapMaterialIndices(const int32_t* map, KXC_OBJECT* object);
int zqcCountMaterialMotions(KXC_OBJECT* object);
int zqcRemoveConstantMaterialChannels(KXC_ARRAY<KXC_MATERIAL>* materials, KXC_MOTIONLIST* motions,
                                      const KXRConvertOptions* options);

// ---- names and texture order --------------------------------------------------------
int zqcSortTextures(KXC_OBJECT* object);
int zqcBuildMaterialNameList(KXC_ARRAY<KXC_MATERIALNAME>* list, const KXC_ARRAY<KXC_MATERIAL>* materials);
// Cuts a material name at its tag section, in place.
char* zqcStripMaterialTags(char* name);
int zqcSortMaterialNameList(KXC_ARRAY<KXC_MATERIALNAME>* list, const KXRConvertOptions* options);
int zqcMakeMaterialNames(KXC_ARRAY<KXC_MATERIAL>* materials, const char* objectName);

// Parts of the preparation, for the steps that need them singly.
int zqcApplyMaterialAttributes(KXC_MATERIAL* material, KXC_ARRAY<KXC_PICTURE>* pictures,
                               const KXRConvertOptions* options);
void zqcAssignTextureKinds(KXC_TEXTURE* textures, int32_t count, KXC_ARRAY<KXC_PICTURE>* pictures,
                           const KXC_MOTION* firstMotion, int32_t motionCount);
int zqcPrepareMaterialMotions(KXC_OBJECT* object, const KXRConvertOptions* options);
