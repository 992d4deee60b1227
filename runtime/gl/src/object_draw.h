// object_draw.h - the steps the palette, envelope and simple object draws
// share.
#pragma once

#include "gl_state.h"

namespace kxgl {

// Fills the draw context for a new call, sets shading and polygon mode.
void BeginObjectDraw(KXS_DRAW_CONTEXT &ctx, const KXS_OBJECT *obj, const KXS_MATRIX *palette, const Uint32 *nodeFlags,
                     Uint32 typeMask, Uint32 f0, Uint32 f2);
// Unlocks the arrays and drops the caches the draw kept.
void EndObjectDraw();
// The meshset part of the context; false when its node is not drawn.
bool EnterMeshset(KXS_DRAW_CONTEXT &ctx, const KXS_OBJECT *obj, const KXS_VTXLISTPTR *lists, Sint32 nLists,
                  const KXS_MESHSET &ms, Sint32 index);
const KXS_PRIMLISTPTR *PrimOf(const KXS_OBJECT *obj, const KXS_MESHSET &ms);
// The pass loop of one meshset. pliable: skinned at draw time unless the
// shader skins; simple: arrays bound without skinning attributes;
// skipPassOnly: a refused pass skips only itself.
void DrawMeshsetPasses(KXS_DRAW_CONTEXT &ctx, const KXS_PRIMLISTPTR *prim, bool pliable, bool simple,
                       bool skipPassOnly);

}  // namespace kxgl
