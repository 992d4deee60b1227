// Node steps of the object preparation: name tags, usage marks, sibling
// order, matrices, type flags, node tables, freezing, removal and renumbering.
#pragma once

#include <cstdint>

#include "kxc_records.h"

// Node flag bits of the tags and usage marks.
inline constexpr uint32_t ZQC_NODE_RIGID_MESH = 0x2;
inline constexpr uint32_t ZQC_NODE_ENVELOPE_MESH = 0x4;
inline constexpr uint32_t ZQC_NODE_BONE = 0x8;
inline constexpr uint32_t ZQC_NODE_SKIP = 0x100;
inline constexpr uint32_t ZQC_NODE_BREAK = 0x200;
inline constexpr uint32_t ZQC_NODE_FREEZE = 0x400;
inline constexpr uint32_t ZQC_NODE_CIRCUMSPHERE = 0x800;
inline constexpr uint32_t ZQC_NODE_FREEZE_PARENT = 0x1000;
inline constexpr uint32_t ZQC_NODE_HIDE = 0x2000;
inline constexpr uint32_t ZQC_NODE_HIDE_BRANCH = 0x4000;
inline constexpr uint32_t ZQC_NODE_NO_BREAK = 0x8000;
inline constexpr uint32_t ZQC_NODE_ROTATION_RESET = 0x10000;
inline constexpr uint32_t ZQC_NODE_IK_ROOT = 0x20000;
inline constexpr uint32_t ZQC_NODE_IK_EFFECTOR = 0x40000;
inline constexpr uint32_t ZQC_NODE_IK_JOINT = 0x80000;
inline constexpr uint32_t ZQC_NODE_SI_CHAIN = 0x100000;
inline constexpr uint32_t ZQC_NODE_NO_SCALE_X = 0x200000;
inline constexpr uint32_t ZQC_NODE_NO_SCALE_Y = 0x400000;
inline constexpr uint32_t ZQC_NODE_NO_SCALE_Z = 0x800000;
inline constexpr uint32_t ZQC_NODE_XSI_CHAIN = 0x1000000;

// Runtime node type bits.
inline constexpr uint32_t KXD_NODETYPE_UNIT_TRANSLATION = 0x1;
inline constexpr uint32_t KXD_NODETYPE_UNIT_ROTATION = 0x2;
inline constexpr uint32_t KXD_NODETYPE_UNIT_SCALING = 0x4;
inline constexpr uint32_t KXD_NODETYPE_UNIT_INIT_MATRIX = 0x8;
inline constexpr uint32_t KXD_NODETYPE_HIDE = 0x10;
inline constexpr uint32_t KXD_NODETYPE_HIDE_BRANCH = 0x20;
inline constexpr uint32_t KXD_NODETYPE_UNIT33_INIT_MATRIX = 0x40;
inline constexpr uint32_t KXD_NODETYPE_ORTHO33_INIT_MATRIX = 0x80;
inline constexpr uint32_t KXD_NODETYPE_ROTATE_TYPE_XYZ = 0;
inline constexpr uint32_t KXD_NODETYPE_ROTATE_TYPE_XZY = 0x100;
inline constexpr uint32_t KXD_NODETYPE_ROTATE_TYPE_YXZ = 0x200;
inline constexpr uint32_t KXD_NODETYPE_ROTATE_TYPE_YZX = 0x300;
inline constexpr uint32_t KXD_NODETYPE_ROTATE_TYPE_ZXY = 0x400;
inline constexpr uint32_t KXD_NODETYPE_ROTATE_TYPE_ZYX = 0x500;
inline constexpr uint32_t KXD_NODETYPE_INHERIT_ONLY_TRANSLATION = 0x1000;
inline constexpr uint32_t KXD_NODETYPE_SIIK_EFFECTOR = 0x2000;
inline constexpr uint32_t KXD_NODETYPE_SIIK_1BONE_IK_JOINT1 = 0x4000;
inline constexpr uint32_t KXD_NODETYPE_SIIK_2BONE_IK_JOINT1 = 0x8000;
inline constexpr uint32_t KXD_NODETYPE_SIIK_2BONE_IK_JOINT2 = 0x10000;
inline constexpr uint32_t KXD_NODETYPE_SIIK_MINUS_PREFROT_Z = 0x20000;
inline constexpr uint32_t KXD_NODETYPE_XSIIK_1BONE_IK_CHAIN_ROOT = 0xa000000;
inline constexpr uint32_t KXD_NODETYPE_XSIIK_2BONE_IK_CHAIN_ROOT = 0xc000000;
inline constexpr uint32_t KXD_NODETYPE_XSIIK_EFFECTOR = 0x8002000;
inline constexpr uint32_t KXD_NODETYPE_XSIIK_1BONE_IK_JOINT1 = 0x8004000;
inline constexpr uint32_t KXD_NODETYPE_XSIIK_2BONE_IK_JOINT1 = 0x8008000;
inline constexpr uint32_t KXD_NODETYPE_XSIIK_2BONE_IK_JOINT2 = 0x8010000;
inline constexpr uint32_t KXD_NODETYPE_XSIIK_MINUS_PREFROT_Z = 0x8020000;
inline constexpr uint32_t KXD_NODETYPE_RESET_SCALING_X = 0x40000;
inline constexpr uint32_t KXD_NODETYPE_RESET_SCALING_Y = 0x80000;
inline constexpr uint32_t KXD_NODETYPE_RESET_SCALING_Z = 0x100000;
inline constexpr uint32_t KXD_NODETYPE_BBOX_DATA = 0x200000;
inline constexpr uint32_t KXD_NODETYPE_BBOX_PRIOR_SPHERE = 0x400000;
inline constexpr uint32_t KXD_NODETYPE_BBOX_DOMINATE_X = 0x800000;
inline constexpr uint32_t KXD_NODETYPE_BBOX_DOMINATE_Y = 0x1000000;
inline constexpr uint32_t KXD_NODETYPE_BBOX_DOMINATE_Z = 0x1800000;

// ---- tags, usage, sibling order ------------------------------------------------
// Cuts a node name at its "__Kn" tag section; returns the kept length.
size_t zqcNodeNameTagCut(const char* name);
int zqcFlagNodeGeometry(KXC_OBJECT* object);
int zqcMarkRemovableNodes(KXC_OBJECT* object);
int zqcKeepRequiredNodes(KXC_OBJECT* object);
int zqcSortSiblingNodes(KXC_OBJECT* object, const KXRConvertOptions* options);

// ---- matrices, type flags, tables -------------------------------------------------
void zqcMatrixMultiply(float* out, const float* a, const float* b);
void zqcMatrixInverse(float* out, const float* m);
void zqcMatrixTranspose(float* out, const float* m);
bool zqcIsUnit33(const float* m, float tolerance);
bool zqcIsOrtho33(const float* m, float tolerance);
int zqcComputeNodeMatrices(KXC_ARRAY<KXC_NODE>* nodes);
// The world matrix of `node` under its parent's (null: the identity), as
// zqcComputeNodeMatrices composes them (rows; translation in row 3).
void zqcComposeNodeMatrix(float* m, const float* parent, const KXC_NODE& node);
// A node rotation of an order as a matrix, and the angles of a rotation
// matrix (rows of unit length) in an order, so that the first gives it back.
void zqcRotationMatrix(float* m, int32_t order, const KXC_FLOAT3& rotation);
KXC_FLOAT3 zqcRotationAngles(const float* m, int32_t order);
int zqcSetIkEffectorTranslations(KXC_ARRAY<KXC_NODE>* nodes);
int zqcCopyInstanceMatrices(KXC_ARRAY<KXC_NODE>* nodes, const KXC_ARRAY<KXC_INDEXPAIR>* instances);
int zqcCopyInstanceBounds(KXC_ARRAY<KXC_NODE>* nodes, const KXC_ARRAY<KXC_INDEXPAIR>* instances);
int zqcUseLocalVertices(KXC_OBJECT* object);
int zqcTransformModelsToBindSpace(KXC_OBJECT* object);
int zqcApplyCircumspheres(KXC_OBJECT* object);
int zqcSetNodeTypeFlags(KXC_ARRAY<KXC_NODE>* nodes);
int32_t zqcComputeNodeDepth(KXC_ARRAY<KXC_NODE>* nodes);
int zqcBuildNodeMatrixTables(KXC_OBJECT* object);

// ---- freezing, removal, renumbering -------------------------------------------------
bool zqcFindFreezeParents(KXC_ARRAY<KXC_NODE>* nodes, int32_t first, int32_t inherited);
int zqcFreezeBones(KXC_OBJECT* object);
int zqcRemoveSkippedNodes(KXC_OBJECT* object);
int zqcNumberNodes(KXC_OBJECT* object);
int zqcRemapNodeMotions(KXC_OBJECT* object);
int zqcSortNodeMotions(KXC_MOTIONLIST* list);
int zqcRemapModels(KXC_OBJECT* object, const KXRConvertOptions* options);
int zqcRemapModelWeights(const KXC_ARRAY<KXC_NODE>* nodes, KXC_MESH* mesh, const KXRConvertOptions* options);
int zqcRelayoutNodes(KXC_OBJECT* object);
void* zqcAppendGrow(int32_t added, size_t size, int32_t oldCount, void* array, void* addedData);
