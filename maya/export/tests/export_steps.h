// The export's steps in process, up to the finished scene, which is taken
// as at the hand-off before it is freed; `inspect` sees the exporter then.
#pragma once

#include "export_support.h"
#include "exporter.h"

namespace export_test {

template <class Inspect>
void RunExportSteps(Inspect inspect) {
  MthExportSettings settings;
  mthReadExportSettings(&settings);
  DtSceneFree();
  mthBuildSceneLayer();
  settings.shapeCount = DtShapeGetCount();
  MthExportZQR exporter(settings);
  exporter.Prepare();
  zqSysInitSystem();
  exporter.BuildNodesAnimated();
  exporter.BuildScene();
  inspect(exporter);
  Captured() = Snapshot{};
  KXRConvertOptions record{};
  CaptureScene(*exporter.scene(), &record);
  zqSysExitSystem();
  exporter.ReleaseNodeData();
}

}  // namespace export_test
