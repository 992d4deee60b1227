// Drops, "Draw", "Del" and "Clear" of the object, camera and light pages.
#include "viewer/app/data_pages.h"

#include <platform/path.h>

#ifdef KXVIEW_D3D9
#include "viewer/d3d9_data_table.h"
#endif

namespace kxview {

// ---- camera page

CameraDataPage::CameraDataPage(ViewerDataTable& data, CViewerScene& scene, kxgui::TreeList& tree)
    : data_(data), scene_(scene), tree_(kCameraTable, data, tree)
{
}

// Hands type and request to the scene directly instead of waiting for Publish. The entries are
// allocated before they are filled, because the number of cameras may have changed.
void CameraDataPage::TakeOverCameras()
{
    scene_.cameraType = cameraType;
    scene_.cameraRequest = 1;
    scene_.AllocCameraEntries();
    scene_.FillCameraEntries(1);
}

// Loads and lists the file only; unlike a drop, it leaves the scene's camera entries alone.
void CameraDataPage::LoadCameraFile(const std::string& path)
{
    data_.LoadCameraFile(path);
    tree_.Rebuild();
}

void CameraDataPage::OnTreeEvent(const kxgui::TreeEvent& e)
{
    if (e.kind == kxgui::TreeEvent::FilesDropped) {
        data_.LoadCameraFiles(e.files);
        tree_.Rebuild();
        TakeOverCameras();
    } else if (e.kind == kxgui::TreeEvent::CheckClicked) {
        // The boxes must reach the data table before the entries are filled again. A check adds or
        // removes no slot, so nothing is allocated anew.
        tree_.CopyChecks();
        scene_.FillCameraEntries(1);
    }
}

// Does nothing without a selected row. Otherwise the slot goes first, so that the tree and the
// scene's entries are made from the shortened table.
void CameraDataPage::Delete()
{
    if (!tree_.DeleteSelected()) return;
    tree_.Rebuild();
    scene_.AllocCameraEntries();
    scene_.FillCameraEntries(1);
}

// Besides emptying tree, scene entries and slots, this returns to camera type 1 and leaves a
// request 0 for the next Publish.
void CameraDataPage::Clear()
{
    tree_.Clear();
    scene_.ClearCameraEntries();
    data_.ClearCameraSlots();
    cameraType = 1;
    request = 0;
}

// The type is copied on each call, but a request goes out once: after a 0 or 1 has been passed on,
// request returns to the idle 5, so that later calls don't reset the frames again.
void CameraDataPage::Publish()
{
    scene_.cameraType = cameraType;
    if (request == 0 || request == 1) {
        scene_.cameraRequest = request;
        scene_.resetFrames = 1;
        request = 5;
    }
}

// ---- light page

LightDataPage::LightDataPage(ViewerDataTable& data, CViewerScene& scene, kxgui::TreeList& tree)
    : data_(data), scene_(scene), tree_(kLightTable, data, tree)
{
}

// Makes light type 0, the lights from the data table, current at once. typeChangeRequest stays set
// so that the next Publish also resets the frames. showType is optional and lets the page's
// display follow.
void LightDataPage::SwitchToDataLights()
{
    lightType = 0;
    typeChangeRequest = true;
    scene_.lightType = 0;
    scene_.lightsChanged = 1;
    if (showType) showType(lightType);
    scene_.AllocLightEntries();
    scene_.FillLightEntries();
}

void LightDataPage::LoadLightFile(const std::string& path)
{
    data_.LoadLightFile(path);
    tree_.Rebuild();
}

// A drop can change the number of lights, so the entries are allocated and filled; a check click
// only fills them again. Neither changes lightType.
void LightDataPage::OnTreeEvent(const kxgui::TreeEvent& e)
{
    if (e.kind == kxgui::TreeEvent::FilesDropped) {
        data_.LoadLightFiles(e.files);
        tree_.Rebuild();
        scene_.AllocLightEntries();
        scene_.FillLightEntries();
    } else if (e.kind == kxgui::TreeEvent::CheckClicked) {
        tree_.CopyChecks();
        scene_.FillLightEntries();
    }
}

void LightDataPage::Delete()
{
    if (!tree_.DeleteSelected()) return;
    tree_.Rebuild();
    scene_.AllocLightEntries();
    scene_.FillLightEntries();
}

// Empties the lights but keeps lightType, whereas the camera page's Clear does set its type.
void LightDataPage::Clear()
{
    tree_.Clear();
    scene_.FreeLightEntries();
    data_.ClearLightSlots();
}

// The type is copied on each call; the change flags are raised once per typeChangeRequest, which
// is cleared here.
void LightDataPage::Publish()
{
    scene_.lightType = lightType;
    if (typeChangeRequest) {
        scene_.lightsChanged = 1;
        scene_.resetFrames = 1;
        typeChangeRequest = false;
    }
}

// ---- object page

ObjectDataPage::ObjectDataPage(ViewerDataTable& data, CViewerScene& scene, kxgui::TreeList& tree,
                               CameraDataPage& cameras, LightDataPage& lights)
    : data_(data), scene_(scene), tree_(kObjectTable, data, tree), cameras_(cameras), lights_(lights)
{
}

// The scene is released before the unused data is freed, because its work copies still read that
// data. The entries are then allocated and built before Build, which works from them. afterBuild
// may be unset.
void ObjectDataPage::RebuildScene()
{
    scene_.Release();
    data_.ReleaseUnusedData();
    scene_.FreeObjectEntries();
    scene_.AllocObjectEntries();
    scene_.BuildObjectEntries();
    scene_.Build(0);
    if (afterBuild) afterBuild();
}

namespace {

// Counts the places of the object table in use, where kind 0 means empty. DropFiles compares the
// count before and after loading.
int UsedObjectEntries(const ViewerDataTable& data)
{
    int used = 0;
    for (int g = 0; g < kMaxGroups; ++g)
        for (const SlotEntry& e : data.Group(kObjectTable, g).entries) used += e.kind != 0;
    return used;
}

}  // namespace

// Returns the loader's result: below 0 is a failure and ends here, bit 2 means cameras were loaded
// and bit 4 lights. A result of 6 therefore updates both of those pages before the objects are
// looked at.
int ObjectDataPage::DropFiles(const std::vector<std::string>& files)
{
    const int before = UsedObjectEntries(data_);
#ifdef KXVIEW_D3D9
    // The Direct3D 9 table loads each base name's object file first.
    const int result = static_cast<D3D9DataTable&>(data_).LoadObjectFiles(files);
#else
    const int result = data_.LoadObjectFiles(files);
#endif
    if (result < 0) return result;
    if (result & 2) {
        cameras_.tree().Rebuild();
        cameras_.TakeOverCameras();
    }
    if (result & 4) {
        lights_.tree().Rebuild();
        lights_.SwitchToDataLights();
    }
    // A drop of cameras or lights alone leaves the objects as they are.
    if (tree_.Rebuild() && UsedObjectEntries(data_) != before) RebuildScene();
    return result;
}

void ObjectDataPage::OnTreeEvent(const kxgui::TreeEvent& e)
{
    using kxgui::TreeEvent;
    kxgui::TreeList& tree = tree_.tree();
    switch (e.kind) {
    case TreeEvent::FilesDropped: DropFiles(e.files); break;
    case TreeEvent::CheckClicked:
        // Takes effect at the next rebuild of the draw table.
        tree_.CopyChecks();
        break;
    case TreeEvent::LeftDown:
        // A press on a row remembers the source of a possible drag; Find leaves the two fields
        // untouched when no row is hit.
        if (tree_.Find(tree.GetSelectedItem(), &currentGroup, &currentEntry)) dragging = true;
        break;
    case TreeEvent::MouseMoved:
        // The selection follows the mouse, so that LeftUp can read the target from the selected
        // row.
        if (dragging && e.item != 0) tree.SelectItem(e.item);
        break;
    case TreeEvent::LeftUp: {
        const bool wasDragging = dragging;
        // Cleared before the checks below, so a release ends the drag even when nothing is moved.
        dragging = false;
        int g = 0, i = 0;
        // Only a drop on another group moves the slot. The tree is rebuilt afterwards, but the
        // scene isn't.
        if (!wasDragging || !tree_.Find(tree.GetSelectedItem(), &g, &i) || g == currentGroup) break;
        data_.MoveObjectSlot(kObjectTable, g, i, currentGroup, currentEntry);
        tree_.Rebuild();
        break;
    }
    case TreeEvent::DoubleClicked: {
        const int item = tree.GetSelectedItem();
        int g = 0, i = 0;
        // The first column holds the kind's label, so only rows of models open the statistics, not
        // motions or textures.
        if (tree.GetItemText(item, 0) != "Object" || !tree_.Find(item, &g, &i)) break;
        currentGroup = g;
        currentEntry = i;
        if (openStatistics) openStatistics(g, i);
        break;
    }
    }
}

// Reads the data anew and rebuilds the scene from it. Lights and cameras are renewed only where
// the scene uses those of the data table, type 0; the two flags make sure that exactly what was
// dropped before the reload is filled again after it.
void ObjectDataPage::Draw()
{
    scene_.Release();
    data_.ReleaseUnusedData();
    scene_.FreeObjectEntries();
    const bool lightsFreed = scene_.lightType == 0;
    const bool camerasCleared = scene_.cameraType == 0;
    if (lightsFreed) scene_.FreeLightEntries();
    if (camerasCleared) scene_.ClearCameraEntries();
    data_.ReloadAllData();
    scene_.AllocObjectEntries();
    scene_.BuildObjectEntries();
    if (camerasCleared) {
        scene_.AllocCameraEntries();
        scene_.FillCameraEntries(0);
    }
    if (lightsFreed) {
        scene_.AllocLightEntries();
        scene_.FillLightEntries();
    }
    scene_.Build(0);
    if (afterBuild) afterBuild();
}

void ObjectDataPage::Delete()
{
    int g = 0, i = 0;
    // Checked first, so that a call without a selected row doesn't release the scene for nothing.
    if (!tree_.Find(tree_.tree().GetSelectedItem(), &g, &i)) return;
    // The scene lets go of the object before the group's data is freed:
    // its work copies still read the object.
    scene_.Release();
    tree_.DeleteSelected();
    tree_.Rebuild();
    RebuildScene();
}

// Clears the camera and light pages along with the objects. The scene is released before the slots
// are cleared, for the same reason as in Delete.
void ObjectDataPage::Clear()
{
    tree_.Clear();
    scene_.Release();
    scene_.lightsChanged = 1;
    scene_.FreeObjectEntries();
    data_.ClearObjectSlots();
    cameras_.Clear();
    lights_.Clear();
}

// Uses only the first file and returns its name without folder and last extension, so
// "pose.v2.bin" gives "pose.v2". The result is empty when no file came, the load failed or the
// slot refers to no item.
std::string ObjectDataPage::DropBasePose(const std::vector<std::string>& files)
{
    if (files.empty() || data_.LoadBasePoseObject({files.front()}) <= 0) return {};
    const SlotEntry& pose = data_.BasePose();
    if (pose.item < 0 || pose.item >= data_.ItemCount()) return {};
    std::string name = kxplat::BaseName(data_.Item(pose.item).path);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot != 0) name.erase(dot);
    return name;
}

void ObjectDataPage::ClearAll()
{
    Clear();
}

// Adds the object to table and tree only; the scene shows it after a RebuildScene or Draw.
void ObjectDataPage::LoadObjectFile(const std::string& path)
{
    data_.LoadObjectFile(path);
    tree_.Rebuild();
}

}  // namespace kxview
