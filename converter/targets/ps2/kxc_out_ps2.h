// The PlayStation 2 back-end: material preparation for the GS, QM and QMPLUS
// material records, the material pointer list and the specular light file.
//
// Every writer emits through one writer chain and reads the options of the
// running output (kxcRecordOptions), like the other back-ends.
#pragma once

#include <cstdint>

#include "kxc_records.h"
#include "kxr_records.h"

struct KXWriter;

// ---- runtime values ---------------------------------------------------------------

// Map type word (KXD_TEXMAPTYPE_*); the low four bits are the texture function.
inline constexpr uint32_t KXC_PS2_TEXMAP_MODULATE = 0x1, KXC_PS2_TEXMAP_DECAL = 0x2, KXC_PS2_TEXMAP_HIGHLIGHT = 0x4,
                          KXC_PS2_TEXMAP_HIGHLIGHT2 = 0x8, KXC_PS2_TEXMAP_FUNCTION = 0xf,
                          KXC_PS2_TEXMAP_TCC_RGB = 0x10, KXC_PS2_TEXMAP_TCC_RGBA = 0x20, KXC_PS2_TEXMAP_LCM1 = 0x40,
                          KXC_PS2_TEXMAP_UV0 = 0x100, KXC_PS2_TEXMAP_UV1 = 0x200,
                          KXC_PS2_TEXMAP_ENVIRONMENT = 0x400, KXC_PS2_TEXMAP_BUMP = 0x800,
                          KXC_PS2_TEXMAP_NO_UV_TRANSFORM = 0x20000000, KXC_PS2_TEXMAP_CALLBACK = 0x80000000;

// Material flag word (KXD_MATFLAG_*).
inline constexpr uint32_t KXC_PS2_MATFLAG_DOUBLESIDE = 0x1, KXC_PS2_MATFLAG_DISABLE_LIGHTING = 0x8,
                          KXC_PS2_MATFLAG_HIDE = 0x10, KXC_PS2_MATFLAG_DISABLE_FOGGING = 0x20,
                          KXC_PS2_MATFLAG_DISABLE_TEXMATRIX = 0x40, KXC_PS2_MATFLAG_DISABLE_ZBUF_UPDATE = 0x10000,
                          KXC_PS2_MATFLAG_DISABLE_ZBUF_UPDATE_CTX2 = 0x20000,
                          KXC_PS2_MATFLAG_SPECULAR_LIGHT = 0x1000000, KXC_PS2_MATFLAG_TEXTURE1 = 0x4000000,
                          KXC_PS2_MATFLAG_TEXTURE2 = 0x8000000, KXC_PS2_MATFLAG_CALLBACK = 0x80000000;

// Wrap mode values per direction; V values are these shifted by 2.
inline constexpr uint16_t KXC_PS2_WRAP_REPEAT = 0, KXC_PS2_WRAP_CLAMP = 1, KXC_PS2_WRAP_REGION_CLAMP = 2,
                          KXC_PS2_WRAP_REGION_REPEAT = 3;

// Material types of the pointer list.
inline constexpr uint32_t KXC_PS2_MATTYPE_SINGLE = 0x400, KXC_PS2_MATTYPE_MULTI = 0x800,
                          KXC_PS2_MATTYPE_MATERIAL_DESC = 0x1000;

inline constexpr int32_t KXC_PS2_OBJECT_FORMAT_QM = 0, KXC_PS2_OBJECT_FORMAT_QMPLUS = 1;

// ---- position formats ------------------------------------------------------------

// Object position formats: 0 FLOAT, k = 1-17 FIXED16_(k-1), 18 AUTO (options only).
inline constexpr int32_t KXC_PS2_POS_FLOAT = 0, KXC_PS2_POS_FIXED16_LAST = 17, KXC_PS2_POS_AUTO = 18;

// Fraction bits of a position format, -1 for FLOAT.
int32_t kxcPs2PositionBits(int32_t posFormat);
// QMPLUS: the object's position format from `vtxPosFormat` and its largest
// coordinate, with the range warning; QM keeps floats. Always 0.
int kxcChoosePositionFormatPS2(KXC_OBJECT* object, const KXRConvertOptions* options);
// Rounds the positions of the object's mesh models to the format's grid. Always 0.
int kxcQuantizePositionsPS2(KXC_OBJECT* object, const KXRConvertOptions* options);

// ---- material preparation --------------------------------------------------------

// Every material of the object for the GS: texture cap, vertex members,
// "__Ks" attributes (or "__Kg" ones with `useMatAttrGC`), contexts and map
// types, picture sizes. Replaces the core's material preparation.
int kxcPrepareMaterialsPS2(KXC_OBJECT* object, const KXRConvertOptions* options);
// The attribute mapping of one material; `pictures` takes the palette banks.
int kxcApplyMaterialAttrPS2(KXC_MATERIAL* material, KXC_ARRAY<KXC_PICTURE>* pictures,
                            const KXRConvertOptions* options);
// Once the triangles exist: transparency kinds, alpha references and alpha
// fail modes not given by attribute, UV map types, then the areas.
int kxcFinishMaterialsPS2(KXC_OBJECT* object, const KXRConvertOptions* options);
// Polygon area and UV areas of sets 0 and 1 per material, from the object's
// mesh models (single precision, as the runtime's tools computed them).
int kxcComputeMaterialAreasPS2(KXC_OBJECT* object);

// ---- materials -------------------------------------------------------------------

// QM: one KXS_MATERIAL_SINGLE array per material; QMPLUS: the shared colour,
// logic and texture map records and one descriptor per material. Then the
// material pointer list.
void kxcOutputMaterialListPS2(KXWriter* chain, const KXC_OBJECT* object);
void kxcOutputMaterialSinglePS2(KXWriter* chain, const KXC_MATERIAL* material);
void kxcOutputMaterialPtrListPS2(KXWriter* chain, const KXC_OBJECT* object);
// One entry of a material pointer list.
void kxcOutputMaterialPtrPS2(KXWriter* chain, const KXC_MATERIAL* material, bool qmplus);
// Mipmap K from the material's texel density on screen, clamped to the
// 12-bit signed range; `material` names it in the warning a zero area gives.
int32_t kxcComputeLodKPS2(int32_t pictureWidth, float polygonArea, float uvArea, float fovy, float screenHeight,
                          int32_t pictureHeight, float bias, const char* material = nullptr);
int kxcMaterialNeedsTexMatrixPS2(const KXC_MATERIAL* material);

// ---- QMPLUS --------------------------------------------------------------------------

// Per material the index of the material whose colour, logic and texture map
// record it uses (-2: no texture map).
struct KXCShareTablePS2 {
    int32_t color, logic, texMap;
};
void kxcBuildMaterialShareTablesQmplus(KXCShareTablePS2* table, const KXC_MATERIAL* materials, int32_t count);
void kxcOutputMaterialColorQmplus(KXWriter* chain, const KXCShareTablePS2* table, const KXC_MATERIAL* materials,
                                  int32_t count);
void kxcOutputMaterialLogicQmplus(KXWriter* chain, const KXCShareTablePS2* table, const KXC_MATERIAL* materials,
                                  int32_t count);
void kxcOutputTexMapDescQmplus(KXWriter* chain, const KXCShareTablePS2* table, const KXC_MATERIAL* materials,
                               int32_t count);
void kxcOutputMaterialDescQmplus(KXWriter* chain, const KXCShareTablePS2* table, const KXC_MATERIAL* materials,
                                 int32_t count);

// ---- vertex lists ----------------------------------------------------------------

// Per meshset its vertex buffer (a VU1 packet in the layout `objectFormat`
// and `vertexType` choose), the bone matrix lists, per meshset its
// descriptor, then the object's vertex-list pointer list. Failures are
// reported through kxcError and end the output of the lists.
void kxcOutputVertexListPS2(KXWriter* chain, const KXC_OBJECT* object);

// ---- morph targets ---------------------------------------------------------------

// Per meshset and morph target its member arrays in strip order, then their
// descriptors, then per morph target of the object its list over the
// object's vertex lists.
void kxcOutputMorphTargetsPS2(KXWriter* chain, const KXC_OBJECT* object);

// ---- object ----------------------------------------------------------------------

// The whole object chunk: nodes, materials, vertex and primitive lists, the
// node-ex records or the subobjects, and the OBJECT2 record. Always 0.
int kxcOutputObjectPS2(KXWriter* chain, KXC_OBJECT* object, const KXRConvertOptions* options);
// One entry per meshset, each without primitive data: the strips are in the vertex buffers.
void kxcOutputPrimListPtrListPS2(KXWriter* chain, const KXC_OBJECT* object);
// The node-ex records with the PlayStation 2 per-node lists; true when the
// node pointer list was written.
bool kxcOutputNodeExListPS2(KXWriter* chain, const KXC_OBJECT* object, const KXC_OBJECT* tree);

// ---- specular lights -------------------------------------------------------------

// The light chunk of a parallel light's specular record under `name`.
void kxcOutputSpecularLightPS2(KXWriter* chain, const KXC_LIGHT* light, const char* name);
// The "_spec" file of a parallel light; 0 (no file) for the other kinds, or
// the error code of opening the output.
int kxcOutputSpecularLightFilePS2(const KXC_LIGHT* light);
// Its light chunk alone; false for a light that has none.
bool kxcOutputSpecularLightChunkPS2(KXWriter* chain, const KXC_LIGHT* light);
