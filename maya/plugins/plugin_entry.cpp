// The entry of one build of the DirectX Generation 2.0 Maya plug-in. The
// build names its product text, API version and texture phase; everything
// else is the shell's.
#include <mth_export.h>
#include <mth_plugin.h>

#include <zqc.h>

#include "driver/zqc_target.h"

#ifdef KX_PLUGIN_IMAGE_MODULES
#include <ql_texture_phase.h>
#endif

#define KX_EXPORT extern "C" __attribute__((visibility("default")))

KX_EXPORT const char MApiVersion[] = KX_PLUGIN_API_VERSION;

KX_EXPORT MStatus initializePlugin(MObject plugin) {
  mthSetProduct(MthProduct{KX_PLUGIN_PRODUCT, KX_PLUGIN_BANNER, KX_PLUGIN_VENDOR, __DATE__ " " __TIME__});
  // The converter linked in converts for this target alone.
  zqcSelectTarget(ZQC_TARGET_DXG20);
#ifdef KX_PLUGIN_IMAGE_MODULES
  zqcSetTexturePhase(QlConvertTextures);
  mthSetImageProbe(mthQuilletImageProbe);
#else
  zqcSetTexturePhase(nullptr);
  mthSetImageProbe(nullptr);
#endif
  mthSetExportBezierCurves(KX_PLUGIN_BEZIER_CURVES != 0);
  mthSetSceneExport(mthExportScene);
  return mthInitializePlugin(plugin);
}

KX_EXPORT MStatus uninitializePlugin(MObject plugin) { return mthUninitializePlugin(plugin); }
