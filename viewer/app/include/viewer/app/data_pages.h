// The data halves of the object, camera and light pages: their trees,
// drops, "Draw", "Del" and "Clear", and what each asks of the scene. The
// object page is where files enter the viewer (drops and the command
// line); the document loads through all three. The scene work needs the
// render window's OpenGL context to be current.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <platform/gui/tree_list.h>

#include "viewer/app/data_tree.h"
#include "viewer/document.h"
#include "viewer/scene.h"

namespace kxview {

class CameraDataPage {
public:
    CameraDataPage(ViewerDataTable& data, CViewerScene& scene, kxgui::TreeList& tree);

    // The loaded cameras take charge (after a drop here or on the object page).
    void TakeOverCameras();
    void LoadCameraFile(const std::string& path);
    void OnTreeEvent(const kxgui::TreeEvent& e);
    void Delete();
    void Clear();
    // The page's state into the scene; a request of 0 or 1 once.
    void Publish();

    DataTree& tree() { return tree_; }
    int cameraType = 1;
    int request = 5;  // 5 idle, 1 apply the standard camera, 0 frame the objects anew

private:
    ViewerDataTable& data_;
    CViewerScene& scene_;
    DataTree tree_;
};

class LightDataPage {
public:
    LightDataPage(ViewerDataTable& data, CViewerScene& scene, kxgui::TreeList& tree);

    void SwitchToDataLights();
    void LoadLightFile(const std::string& path);
    void OnTreeEvent(const kxgui::TreeEvent& e);
    void Delete();
    void Clear();
    void Publish();

    DataTree& tree() { return tree_; }
    int lightType = 1;
    bool typeChangeRequest = false;
    // Shows the type on the page's radios; set by the page's window.
    std::function<void(int lightType)> showType;

private:
    ViewerDataTable& data_;
    CViewerScene& scene_;
    DataTree tree_;
};

class ObjectDataPage : public DocumentLoader {
public:
    ObjectDataPage(ViewerDataTable& data, CViewerScene& scene, kxgui::TreeList& tree, CameraDataPage& cameras,
                   LightDataPage& lights);

    // Dropped files (and the command line's names); the loader's result.
    int DropFiles(const std::vector<std::string>& files);
    void OnTreeEvent(const kxgui::TreeEvent& e);
    void Draw();
    void Delete();
    void Clear();
    // The base pose box; the name to show, or "" when nothing was loaded.
    std::string DropBasePose(const std::vector<std::string>& files);

    // The document's loads.
    void ClearAll() override;
    void LoadObjectFile(const std::string& path) override;
    void LoadCameraFile(const std::string& path) override { cameras_.LoadCameraFile(path); }
    void LoadLightFile(const std::string& path) override { lights_.LoadLightFile(path); }
    // After a document: the scene built from what it loaded.
    void RebuildScene();

    DataTree& tree() { return tree_; }
    int currentGroup = 0, currentEntry = 0;
    bool dragging = false;
    // A double click on an "Object" item: open its statistics window.
    std::function<void(int group, int entry)> openStatistics;
    // After every load or rebuild: the morph and frame-rate labels.
    std::function<void()> afterBuild;

private:
    ViewerDataTable& data_;
    CViewerScene& scene_;
    DataTree tree_;
    CameraDataPage& cameras_;
    LightDataPage& lights_;
};

}  // namespace kxview
