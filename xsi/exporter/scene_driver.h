// The conversion driver: builds the generation-1 scene from the host scene,
// one object item per exported top object, chained in order.
#pragma once

#include <kxr_records.h>
#include <zqr.h>

#include <string>

namespace xsiexp {

// The maker's text written as the scene's developer name.
inline constexpr const char kDeveloperName[] = "KX Graphics Section";

// Creates the scene item in `scene` and fills it; `options` becomes the
// CurrentExportOptions of the conversion. Answers 1.
int ConvertXsiScene(ZQR_HANDLE* scene, const ZQRExportOptions* options);
// The scene's ZQM_NAME: the full name of the active scene.
void SetZqrSceneName(ZQR_HANDLE* scene);
// The name the export dialog proposes for the output file.
std::string GetDefaultOutputName(bool useSelection);

}  // namespace xsiexp
