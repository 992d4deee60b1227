// The entry of one build of the Maya scene-file exporter. The build names
// its translator, banner product and API version; everything else is the
// scene-file library's.
#include <mth_zqr_plugin.h>

#define KX_EXPORT extern "C" __attribute__((visibility("default")))

KX_EXPORT const char MApiVersion[] = KX_PLUGIN_API_VERSION;

KX_EXPORT MStatus initializePlugin(MObject plugin) {
  mthzqr::mthSetBuild(mthzqr::MthZqrBuild{KX_PLUGIN_TRANSLATOR, KX_PLUGIN_PRODUCT, KX_PLUGIN_JAPANESE != 0,
                                          KX_PLUGIN_SETS_NAME != 0, __DATE__ " " __TIME__});
  return mthzqr::mthZqrInitializePlugin(plugin);
}

KX_EXPORT MStatus uninitializePlugin(MObject plugin) { return mthzqr::mthZqrUninitializePlugin(plugin); }
