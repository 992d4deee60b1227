// The release of the scene and the loaded data at the view's end, for both
// builds' render windows.
#include "viewer/app/render_window.h"

namespace kxview {

void ReleaseSceneAndData(CViewerScene& scene)
{
    scene.Release();
    scene.ReleaseRenderer();
    scene.FreeObjectEntries();
    scene.ClearCameraEntries();
    scene.FreeLightEntries();
    if (scene.table != nullptr) {
        scene.table->ClearObjectSlots();
        scene.table->ClearCameraSlots();
        scene.table->ClearLightSlots();
        scene.table->ReleaseUnusedData();
    }
}

}  // namespace kxview
