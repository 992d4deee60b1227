// The runtime library calls of the viewer whose form differs between back
// ends, under the names the viewer uses. One adapter file per build maps
// them onto its back end (library_gl.cpp for OpenGL, viewer/d3d9's
// library_d3d9.cpp for Direct3D 9). Called qualified
// (lib::name) so a back end's own function of the same name never competes.
#pragma once

#include "kxruntime.h"
#include "viewer/scene.h"

namespace kxview::lib {

void kxSetFogSwitch(Sint32 on);
void kxSetFogColor(Float32 r, Float32 g, Float32 b);
void kxSetFogLinear(Float32 start, Float32 end);
void kxSetFogExp(Float32 density);
void kxSetFogExp2(Float32 density);
void kxSetTexMapLodBias(Sint32 kind, Sint32 mode, Float32 value);

void kxDrawObject(const KXS_OBJECT* object, const KXS_MATRIX* palette, const Uint32* nodeFlags, Uint32 mask,
                  Uint32 drawFlags, Uint32 drawFlags2);
void kxDrawEnvelopedObject(ViewerEnvelopeWork* work, const KXS_MATRIX* modelView, const Uint32* nodeFlags,
                           Uint32 mask, Uint32 drawFlags, Uint32 drawFlags2);
void kxDrawObjectAtMatrix(const KXS_OBJECT* object, const KXS_MATRIX* matrix, const KXS_MATRIX* nodeMatrices,
                          Uint32 mask, Uint32 drawFlags, Uint32 drawFlags2);
void kxSetDrawColorOverride(Sint32 on, Float32 r, Float32 g, Float32 b);
void kxSetDrawColorOverride2(Sint32 on, Float32 r, Float32 g, Float32 b);

void kxClearObjectStatistics(ViewerStatistics* record);
void kxCountObjectStatistics(ViewerStatistics* staticRecord, ViewerStatistics* drawnRecord, const KXS_OBJECT* object,
                             const Uint32* nodeFlags, Uint32 mask);

void kxSetPrimitiveMatrix(const KXS_MATRIX* m);
void kxSetPrimitiveMaterial(const Float32 diffuse[4], const Float32 ambient[3], Float32 specular);
void kxSetPrimitiveBlendMode(Sint32 mode);
void kxBeginDrawLines(const Float32 color[4], Sint32 blend);
void kxDrawLines(Sint32 strip, const Float32* vertices, Sint32 count);
// Formats 0 position, 1 position and normal; lighting 0 unlit, 1 and 2 lit.
void kxBeginDrawPolygons(Sint32 format, Sint32 blend, Sint32 lighting);
void kxDrawPolygons(Sint32 strip, const Float32* vertices, Sint32 count);
void kxEndDrawPrimitive();

void kxSetGridWork(void* work, Sint32 n, Sint32 m);
void kxDrawGrid(const KXS_VECTOR* centre, Float32 spacing, const KXS_MATRIX* view);
void kxDrawPlane(Sint32 a, Sint32 b, Float32 spacing, const KXS_MATRIX* view, const Float32 color[4]);
void kxDrawAxis(const KXS_VECTOR* point, Float32 length, const KXS_MATRIX* view);
void kxDrawIKNodes(const KXS_OBJECT* object, const KXS_MATRIX* base, const KXS_MATRIX* nodeMatrices, Sint32 wire);
void kxDrawNodeTree(const KXS_OBJECT* object, const KXS_MATRIX* base, const KXS_MATRIX* nodeMatrices, Uint32 flags);
void kxDrawCircumspheres(const KXS_OBJECT* object, const KXS_NODE_TRANSFORM* transforms, const KXS_MATRIX* base,
                         KXS_MATRIX_STACK* stack, Uint32 flags);

Sint32 kxGetPrintWorkSize(Sint32 capacity);
void kxInitPrint(void* queue, Sint32 capacity, const Uint32* fontTexture);
void kxSetPrintColor(Uint32 rgba);
// Queues an already formatted text.
void kxPrintText(Sint32 x, Sint32 y, const char* text);
void kxDrawPrint();
void kxReleasePrintTexture();

}  // namespace kxview::lib
