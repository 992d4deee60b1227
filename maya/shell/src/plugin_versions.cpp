// The plug-in's identity and the version texts of the plug-in and of the
// libraries inside it, with the command that lists them.
#include <mth_plugin.h>

#include <kxnametag.h>
#include <kxr.h>
#include <pixlo.h>
#include <zqc.h>
#include <zqr_common.h>

#include "motion/kx_typed_struct_tvo.h"

#include <string>

namespace {

MthProduct g_product{"VAZA2010 VUVudozivi zuv ArozazI V2.0", "DIRI2010 KX Exporter for DirectX G2.0", "Unknown",
                     __DATE__ " " __TIME__};

}  // namespace

const char kMthPluginVersion[] = "Ver. 1.12.03";

void mthSetProduct(const MthProduct& product) { g_product = product; }

const MthProduct& mthGetProduct() { return g_product; }

extern "C" {

const char* mthGetExporterVersion(void) {
  static std::string text;
  text = std::string(g_product.product) + " " + kMthPluginVersion + " Build:" + g_product.buildStamp + "\n";
  return text.c_str();
}

const char** mthGetLibraryVersions(int* count) {
  static const char* list[7];
  list[0] = zqSysGetVersion();
  list[1] = kxcGetVersion();
  list[2] = kxMatNameAttrGetVersion();
  list[3] = TvoGetVersion();
  list[4] = PixloGetVersion();
  list[5] = zqcGetVersion();
  list[6] = kxrGetVersion();
  if (count) *count = 7;
  return list;
}

}  // extern "C"

mthGetVerDXG2::~mthGetVerDXG2() = default;

void* mthGetVerDXG2::creator() { return new (std::nothrow) mthGetVerDXG2; }

MStatus mthGetVerDXG2::doIt(const MArgList&) {
  MStringArray texts;
  texts.append(MString(mthGetExporterVersion()));
  int count = 0;
  const char** libraries = mthGetLibraryVersions(&count);
  for (int i = 0; i < count; ++i) texts.append(MString(libraries[i]));
  clearResult();
  setResult(texts);
  return MStatus::kSuccess;
}
