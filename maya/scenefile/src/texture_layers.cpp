// The UV member of this format's Textures: the texture's UV layer (its
// place among the material's distinct UV-set keys), where the shared
// builder writes the key itself.
#include <zqr_common.h>

#include "exporter.h"

namespace mthzqr {

namespace {

int Count(ZQR_HANDLE* h) { return zqIsValidHandle(h) ? zqGetHandleDataCount(h) : 0; }

void ApplyObjectLayers(ZQR_HANDLE* object) {
  ZQR_HANDLE materials{};
  if (zqGetHandle(object, 0, ZQM_MATERIAL, &materials) != 0) return;
  for (int m = 0; m < Count(&materials); ++m) {
    ZQR_HANDLE textures{};
    if (zqGetHandle(&materials, m, ZQM_TEXTURE, &textures) != 0) continue;
    for (int t = 0; t < Count(&textures); ++t) {
      int32_t layer = 0;
      if (zqGetValueSint32(&textures, t, ZQM_TANGENTSPACELAYER, &layer) == 0)
        zqSetValueSint32(&textures, t, ZQM_UV, layer);
    }
  }
}

}  // namespace

void mthApplySceneFileTextureLayers(::MthExportZQR& exporter) {
  ZQR_HANDLE object{};
  for (int got = zqGetHandle(exporter.scene(), 0, ZQM_OBJECT, &object); got == 0 && zqIsValidHandle(&object);) {
    ApplyObjectLayers(&object);
    ZQR_HANDLE next{};
    got = zqGetHandle(&object, 0, ZQM_NEXT, &next);
    object = next;
  }
}

}  // namespace mthzqr
