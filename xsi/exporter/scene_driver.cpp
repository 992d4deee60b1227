// Choosing the top objects to export and chaining their object items.
#include "scene_driver.h"

#include <xsi/scene.h>

#include <platform/runtime_names.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "export_driver.h"
#include "export_log.h"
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

// A member the item lacks is not asked for: asking would be reported as a fault.
std::string StringOf(ZQR_HANDLE* item, uint32_t member) {
  return zqHasMember(item, member) ? ReadString(item, 0, member) : std::string();
}

ZQR_HANDLE LinkOf(ZQR_HANDLE* item, uint32_t member) {
  ZQR_HANDLE out{};
  if (zqHasMember(item, member)) zqGetValueDataHandle(item, 0, member, &out);
  return out;
}

// Names that would meet in runtime data (the converter keeps letters and
// digits only) are numbered in the written scene, as the Maya exporter
// numbers them: two nodes of one object, two objects' files, two cameras'
// or lights' files. An instance names its source as renamed.
void NumberRuntimeNames(ZQR_HANDLE* firstObject) {
  kxplat::RuntimeNameSet set;
  std::vector<ZQR_HANDLE> objects, nodes;
  for (ZQR_HANDLE object = *firstObject; zqIsValidHandle(&object); object = LinkOf(&object, ZQM_NEXT)) {
    objects.push_back(object);
    set.objects.push_back(nodes.size());
    // Pre-order: a node, its children, then its next sibling.
    std::vector<ZQR_HANDLE> stack{LinkOf(&object, ZQM_NODE)};
    while (!stack.empty()) {
      ZQR_HANDLE node = stack.back();
      stack.pop_back();
      if (!zqIsValidHandle(&node)) continue;
      nodes.push_back(node);
      set.names.push_back(StringOf(&node, ZQM_NAME));
      ZQR_HANDLE item = LinkOf(&node, ZQM_ITEM);
      const int32_t type = zqIsValidHandle(&item) ? zqGetHandleType(&item) : 0;
      set.kinds.push_back(type == static_cast<int32_t>(ZQM_CAMERA) ? kxplat::RuntimeNameKind::kCamera
                          : type == static_cast<int32_t>(ZQM_LIGHT) ? kxplat::RuntimeNameKind::kLight
                                                                     : kxplat::RuntimeNameKind::kNode);
      stack.push_back(LinkOf(&node, ZQM_SIBLING));
      stack.push_back(LinkOf(&node, ZQM_CHILD));
    }
  }
  const std::vector<std::string> given = set.names;
  kxplat::AssignRuntimeNames(set, [](kxplat::RenameKind kind, const std::string& text) {
    ReportFinding(kind == kxplat::RenameKind::kObject ? Finding::kRenamedObject : Finding::kRenamedNode, text);
  });
  for (size_t r = 0; r < objects.size(); ++r) {
    const size_t first = set.objects[r], end = r + 1 < objects.size() ? set.objects[r + 1] : nodes.size();
    if (first < end && set.objectNames[r] != given[first])
      zqSetValueString(&objects[r], 0, ZQM_NAME, set.objectNames[r].c_str());
    // The converter finds an instance's source by name in its object: the
    // first node of that name.
    std::unordered_map<std::string, size_t> byName;
    bool renamed = false;
    for (size_t i = first; i < end; ++i) {
      byName.emplace(given[i], i);
      if (set.names[i] == given[i]) continue;
      zqSetValueString(&nodes[i], 0, ZQM_NAME, set.names[i].c_str());
      renamed = true;
    }
    if (!renamed) continue;
    for (size_t i = first; i < end; ++i) {
      ZQR_HANDLE item = LinkOf(&nodes[i], ZQM_ITEM);
      if (!zqIsValidHandle(&item) || zqGetHandleType(&item) != static_cast<int32_t>(ZQM_INSTMDL)) continue;
      const std::string sourceName = StringOf(&item, ZQM_SOURCENODENAME);
      if (sourceName.empty()) continue;
      auto source = byName.find(sourceName);
      if (source != byName.end() && set.names[source->second] != given[source->second])
        zqSetValueString(&item, 0, ZQM_SOURCENODENAME, set.names[source->second].c_str());
    }
  }
}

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
  NumberRuntimeNames(&first);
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
