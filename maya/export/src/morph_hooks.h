// How a family of plug-ins takes morph targets and shape keys: its own
// options instead of the shapes' attributes, and its scene generation's
// layout of their geometry. Unset, the shared export's ways hold.
#pragma once

#include <zqr_common.h>

class MthExportZQR;
struct MthMorphShapeAttributes;

struct MthMorphShapeHooks {
  // Over what the shape's attributes gave: switches, gates and key type.
  void (*switches)(int node, MthMorphShapeAttributes* attributes) = nullptr;
  // The geometry of one MorphTarget element (base: the node whose blend
  // shape the target feeds) or of one ShapeKey element (base -1) of the
  // node's mesh, in place of the shared lists.
  void (*geometry)(MthExportZQR* exporter, int node, int base, ZQR_HANDLE* list, int element) = nullptr;
};

void mthSetMorphShapeHooks(const MthMorphShapeHooks& hooks);
const MthMorphShapeHooks& mthGetMorphShapeHooks();
