// The option page's controls: ground grid and plane, axes, background
// colour, shader fog, the render area's size ("Set") and the capture's
// resolution multiplier ("Capure").
#pragma once

#include <functional>

#include <platform/gui/choosers.h>
#include <platform/gui/gui.h>

#include "viewer/app/edit_filters.h"
#include "viewer/app/page_settings.h"
#include "viewer/scene.h"

namespace kxview {

enum OptionPageControl : int {
    kGridCheck = 1050, kGridSizeSlider = 1038, kGridSizeLabel = 1054, kGridNumSlider = 1048, kGridNumLabel = 1055,
    kPlaneCheck = 1053, kPlaneR = 1119, kPlaneG = 1121, kPlaneB = 1123, kPlaneA = 1125, kPlaneSliderR = 1118,
    kPlaneSliderG = 1120, kPlaneSliderB = 1122, kPlaneSliderA = 1124, kPlanePick = 1126, kAxisCheck = 1051,
    kAxisSizeSlider = 1049, kAxisSizeLabel = 1056, kBackR = 1101, kBackG = 1102, kBackB = 1103,
    kBackSliderR = 1104, kBackSliderG = 1105, kBackSliderB = 1106, kBackPick = 1100, kBackIntensity = 1116,
    kBackIntensitySlider = 1117, kFogCheck = 1052, kFogR = 1108, kFogG = 1110, kFogB = 1112, kFogSliderR = 1107,
    kFogSliderG = 1109, kFogSliderB = 1111, kFogPick = 1113, kFogNear = 1114, kFogFar = 1115, kFogDensity = 1182,
    kFogModelCombo = 1167, kDistanceFogCheck = 1168, kFragmentFogCheck = 1169, kScreenWidth = 1174,
    kScreenHeight = 1175, kScreenSet = 1176, kCaptureSlider = 1171, kCaptureLabel = 1173, kCaptureButton = 1172,
    kVertexProcessingCombo = 1026,
};

// The Direct3D 9 page adds the vertex processing group above "Capture".
kxgui::WindowSpec OptionPageSpec(ViewerVariant variant = ViewerVariant::OpenGL);

class OptionControls {
public:
    OptionControls(kxgui::Window& window, kxgui::Gui& gui, CViewerScene& scene, const OptionSettings& settings,
                   int screenWidth, int screenHeight, kxgui::ColorChooser chooseColor);

    void Init();
    bool Handle(const kxgui::Notification& n);
    void Publish();
    // The render area has a new size: the size edits are read again.
    void RenderAreaResized();

    OptionSettings state;
    int screenWidth = 0, screenHeight = 0;
    int captureScale = 1;
    // "Set": the frame's client area to this size.
    std::function<void(int width, int height)> setClientSize;
    // "Capure": true when a capture is pending; request one with the scale.
    std::function<bool()> capturePending;
    std::function<void(int scale)> requestCapture;

private:
    void ShowIndexLabels();
    void SizeEditChanged(int id);
    void Pick(float* rgb, bool bytes, SliderEditGroup& group);

    kxgui::Window& window_;
    kxgui::Gui& gui_;
    CViewerScene& scene_;
    kxgui::ColorChooser chooseColor_;
    SliderEditGroup plane_, back_, fog_;
};

}  // namespace kxview
