// The x64 builds' picture probe. Each probe makes its own framework and
// releases it before returning, so none outlives the export's call.
#include <mth_export.h>

#include <quillet.h>

// Decodes the image at path with statically added decoders, then reports its alpha kind and first
// image's size; out is written only after the alpha analysis succeeds, so a false return leaves it
// untouched.
bool mthQuilletImageProbe(const char* path, MthImageProbeResult* out) {
  Quillet* framework = qlCreateQuillet();
  if (!framework) return false;
  if (framework->Init(64) != QL_OK) {
    framework->Release();
    return false;
  }
  for (QlModuleStartFn start : {ModuleTGAStart, ModuleDDSStart, ModulePICStart, ModuleBMPStart, ModulePNGStart})
    framework->AddStaticDecoder(start, nullptr);
  const QlDecodeOptions options{QL_PIXELS_BGRA32, 0, 0};
  QlDecodeResult* decoded = nullptr;
  bool read = false;
  if (framework->OpenImage(path, nullptr, &options, &decoded) == QL_OK && decoded) {
    auto* pixels = static_cast<QlService*>(framework->GetService(1));
    int flags = 0;
    if (pixels && pixels->AnalyzeAlpha(&decoded->imageSet, 1, &flags) == QL_OK) {
      // The 2 bit outranks the 1 bit: flags 3 or 2 give 3, flags 1 gives 2, flags 0 gives 1.
      out->alphaKind = (flags & 2) ? 3 : (flags & 1) ? 2 : 1;
      if (decoded->imageSet.imageCount > 0 && decoded->imageSet.images) {
        out->width = static_cast<int>(decoded->imageSet.images[0].width);
        out->height = static_cast<int>(decoded->imageSet.images[0].height);
      }
      read = true;
    }
  }
  // Freed through the framework, so this has to come before its Release.
  if (decoded) framework->FreeDecodeResult(decoded);
  framework->Release();
  return read;
}
