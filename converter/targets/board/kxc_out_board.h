// The board's OpenGL records of the object and morph target chunks: member
// vertex arrays with their descriptors, index arrays and meshset lists,
// morph target arrays and materials.
//
// Every writer emits through one writer chain and reads the options of the
// running output (kxcRecordOptions), like the Direct3D 9 writers.
#pragma once

#include <cstdint>

#include "kxc_records.h"
#include "kxr_records.h"

struct KXWriter;

// ---- vertex arrays ------------------------------------------------------------

// Per-vertex scale of the four-short position form: 32,767 below a largest
// coordinate of 1, else 32,767 / largest, truncated; 0 when a coordinate
// cannot be stored (larger than 32,767 or not a number).
int32_t kxcBoardPositionScale(const KXC_FLOAT3& p);
// x rounded half away from zero.
double kxcRoundHalfAway(double x);
// Weights as bytes summing to 255; `count` of the vertex's own weights (1 to 4).
void kxcQuantizeWeightsGL(const float* weights, int32_t count, int32_t out[4]);
// A normal component as a signed byte (shorts false) or signed short.
int32_t kxcQuantizeNormalGL(float component, bool shorts);
// Bytes a list's member arrays take, from the position array's start on.
int32_t kxcVertexBufferSizeGL(const KXC_MESH* list, const KXRConvertOptions* options);

// Per vertex list its member arrays, array descriptors, matrix palette and
// list descriptor, then the vertex list pointer array. Fails the output with
// error 100 when a position cannot be quantised.
void kxcOutputVertexListsGL(KXWriter* chain, const KXC_OBJECT* object);

// ---- primitives and meshsets ----------------------------------------------------------

// Per meshset its index, length and pointer arrays and primitive descriptor,
// then the primitive list pointer array.
void kxcOutputPrimitiveListsGL(KXWriter* chain, const KXC_OBJECT* object);
// The same in the PlayStation 3 form: its own descriptor type and names, mode
// 6, a null runtime pointer as the descriptor's last field.
void kxcOutputPrimitiveListsPS3(KXWriter* chain, const KXC_OBJECT* object);
// Per subobject its meshset array (three reserved words per meshset) and
// texture number list, then the subobject array.
void kxcOutputMeshsetListsGL(KXWriter* chain, const KXC_OBJECT* object);

// ---- morph targets --------------------------------------------------------------------

// Per vertex list and morph target the changed members, absolute or as
// differences, with their descriptors; then per morph target of the object
// its descriptor by vertex list ("kxmorphtgtptr_").
void kxcOutputMorphTargetArraysGL(KXWriter* chain, const KXC_OBJECT* object);
// The same in the PlayStation 3 form: colours always four bytes, UVs always
// floats, a descriptor without matrix fields.
void kxcOutputMorphTargetArraysPS3(KXWriter* chain, const KXC_OBJECT* object);

// ---- materials --------------------------------------------------------------------------

// The material hook: OpenGL states from each material's "__Kq" attributes
// (blend, logic, compare, wrap and filter values, LOD range). 9999 when a
// value has no OpenGL counterpart.
int kxcMapMaterialsGL(KXC_OBJECT* object, const KXRConvertOptions* options);
// Per material its colour and logic records (each shared with the first
// earlier material of equal values), texture records and descriptor, then
// the material pointer list.
void kxcOutputMaterialsGL(KXWriter* chain, const KXC_OBJECT* object);
// The same in the PlayStation 3 vocabulary: wrap, filter and alpha-reference
// values of its own, a LOD bias in place of the LOD record.
int kxcMapMaterialsPS3(KXC_OBJECT* object, const KXRConvertOptions* options);
void kxcOutputMaterialsPS3(KXWriter* chain, const KXC_OBJECT* object);
