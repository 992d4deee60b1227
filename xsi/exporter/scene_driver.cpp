// Choosing the top objects to export and chaining their object items.
#include "scene_driver.h"

#include <xsi/scene.h>

#include "progress.h"
#include "writer/object_writer.h"
#include "xe/export_options.h"
#include "xe/play_control.h"
#include "xe/xsi_helpers.h"

namespace xsiexp {

using namespace XSI;

const ZQRExportOptions* CurrentExportOptions = nullptr;

namespace {

// The camera rig's root, which the host does not report as a camera.
constexpr const wchar_t* kCameraRootPrimType = L"CameraRoot";

CString ActiveSceneName() { return Application().GetActiveProject().GetActiveScene().GetFullName(); }

}  // namespace

void SetZqrSceneName(ZQR_HANDLE* scene) {
  zqSetValueString(scene, 0, ZQM_NAME, CStringToMultiByte(ActiveSceneName()).c_str());
}

int ConvertXsiScene(ZQR_HANDLE* scene, const ZQRExportOptions* options) {
  XEPlayControl playControl;
  CurrentExportOptions = options;
  zqCreateHandle(scene, 1, ZQM_SCENE);
  zqSetValueString(scene, 0, ZQM_DEVELOPERNAME, kDeveloperName);
  zqSetValueString(scene, 0, ZQM_TOOLNAME, "SOFTIMAGE|XSI");
  zqSetValueString(scene, 0, ZQM_TOOLVERSION, "6.0");
  zqSetValueFloat(scene, 0, ZQM_STARTFRAME, static_cast<float>(playControl.in));
  zqSetValueFloat(scene, 0, ZQM_ENDFRAME, static_cast<float>(playControl.out));
  zqSetValueFloat(scene, 0, ZQM_FRAMERATE, options->useUserFps == 1 ? options->UserFps : playControl.rate);

  Application app;
  CRefArray candidates =
      options->outputSelectObject == 1 ? app.GetSelection().GetArray() : app.GetActiveSceneRoot().GetChildren();
  SetZqrSceneName(scene);

  ZQR_HANDLE first{}, previous{};
  zqInitHandle(&first, ZQM_OBJECT);
  zqInitHandle(&previous, ZQM_OBJECT);
  int count = 0;
  for (long i = 0; i < candidates.GetCount(); ++i) {
    const CRef& candidate = candidates[i];
    int kind = GetNodeKind(candidate);
    if (kind != kKindOther && options->xsiOutputHideObject == 0 && !IsNodeVisible(candidate)) continue;
    if (!(options->outputNode & kOptOutput) && kind == kKindMesh) continue;
    CString type = SIObject(candidate).GetType();
    if (!(options->outputNode & kNodeCamera) && (kind == kKindCamera || type == kCameraRootPrimType)) continue;
    if (!(options->outputNode & kNodeLight) && (kind == kKindLight || type == siLightPrimType)) continue;

    ProgressReset();
    playControl.SetCurrentFrame(playControl.in);
    {
      XSItoZQR::Object object(candidate);
      object.SetIndex(count);
      playControl.SetCurrentFrame(playControl.in);
      object.Output();
      ZQR_HANDLE* item = object.GetHandle();
      if (zqIsValidHandle(item)) {
        if (!zqIsValidHandle(&first))
          first = *item;
        else
          zqSetValueDataHandle(&previous, 0, ZQM_NEXT, item);
        previous = *item;
        ++count;
      }
      ProgressFinish();
    }
  }
  zqSetValueDataHandle(scene, 0, ZQM_OBJECT, &first);
  return 1;
}

std::string GetDefaultOutputName(bool useSelection) {
  Application app;
  CRefArray list;
  if (useSelection) list = app.GetSelection().GetArray();
  if (list.GetCount() == 0) list = app.GetActiveSceneRoot().GetModels(true);
  CString name = list.GetCount() > 0 ? SIObject(list[0]).GetName() : ActiveSceneName();
  return CStringToMultiByte(name);
}

}  // namespace xsiexp
