// The light page's controls: where the lights come from, how light motions
// play, the ambient and standard lights, and the four user lights edited on
// a parallel or a point sub-page bound to the selected light's records.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include <platform/gui/choosers.h>
#include <platform/gui/gui.h>

#include "viewer/app/data_pages.h"
#include "viewer/app/edit_filters.h"
#include "viewer/app/page_settings.h"
#include "viewer/scene.h"

namespace kxview {

enum LightPageControl : int {
    kLightDataRadio = 1051, kLightStdRadio = 1052, kLightUserRadio = 1053, kLightReset = 1179,
    kLightDrawCheck = 1116, kLightMotionV = 1057, kLightMotionFR = 1058, kLightMotionStop = 1059,
    kLightSpeedSlider = 1061, kLightSpeedLabel = 1060, kUserLightTab = 1080, kUserLightOn = 1077,
    kUserLightType = 1097, kAmbientR = 1092, kAmbientG = 1093, kAmbientB = 1094, kAmbientSliderR = 1095,
    kAmbientSliderG = 1096, kAmbientSliderB = 1098, kAmbientIntensity = 1101, kAmbientIntensitySlider = 1100,
    kAmbientPick = 1099, kStdR = 1103, kStdG = 1105, kStdB = 1107, kStdSliderR = 1102, kStdSliderG = 1104,
    kStdSliderB = 1106, kStdIntensity = 1110, kStdIntensitySlider = 1109, kStdPick = 1108,
};

// The sub-pages' own controls. Both stand on the light page, their ids
// moved up by the sub-page's base, and show one at a time.
enum UserLightPageControl : int {
    // parallel sub-page
    kParDirX = 1100, kParDirY = 1101, kParDirZ = 1102, kParR = 1081, kParG = 1082, kParB = 1083,
    kParSliderR = 1085, kParSliderG = 1086, kParSliderB = 1087, kParIntensity = 1084, kParIntensitySlider = 1088,
    kParPick = 1099,
    // point sub-page
    kPtPosX = 1089, kPtPosY = 1090, kPtPosZ = 1091, kPtFallOffStart = 1108, kPtFallOffEnd = 1109, kPtR = 1069,
    kPtG = 1071, kPtB = 1073, kPtSliderR = 1067, kPtSliderG = 1070, kPtSliderB = 1072, kPtIntensity = 1075,
    kPtIntensitySlider = 1074, kPtPick = 1021,
};
inline constexpr int kParallelPageBase = 20000, kPointPageBase = 30000;

kxgui::WindowSpec LightPageSpec();

// One sub-page: a parallel or a point light record edited in place.
class UserLightSubPage {
public:
    UserLightSubPage(kxgui::Window& window, kxgui::Gui& gui, bool point, kxgui::ColorChooser chooseColor);

    // Until bound, edits and sliders change nothing.
    void Bind(ViewerUserLight* light, bool initialise);
    void Show(bool shown);
    bool IsShown() const { return shown_; }
    bool Handle(const kxgui::Notification& n);
    const ViewerUserLight* bound() const { return light_; }
    // The window id of one of the sub-page's controls.
    int Id(int control) const { return base_ + control; }

private:
    void ShowAll();
    float* VectorField(int control);

    kxgui::Window& window_;
    kxgui::Gui& gui_;
    bool point_;
    int base_;
    kxgui::ColorChooser chooseColor_;
    std::vector<int> ids_;  // every control of the sub-page, labels included
    ViewerUserLight* light_ = nullptr;
    SliderEditGroup pairs_;
    bool shown_ = false, writing_ = false;
};

class LightControls {
public:
    LightControls(kxgui::Window& window, kxgui::Gui& gui, CViewerScene& scene, LightDataPage& data,
                  const LightSettings& settings, kxgui::ColorChooser chooseColor);

    void Init();
    bool Handle(const kxgui::Notification& n);
    void Publish();
    // The state to keep, with the light type the data page holds.
    LightSettings Settings() const;

    LightSettings state;
    UserLightSubPage& parallelPage() { return parallel_; }
    UserLightSubPage& pointPage() { return point_; }
    int selected() const { return selected_; }

private:
    void ShowType(int lightType);
    void ShowSubPages();
    void Pick(float* rgb, bool standard);

    kxgui::Window& window_;
    kxgui::Gui& gui_;
    CViewerScene& scene_;
    LightDataPage& data_;
    kxgui::ColorChooser chooseColor_;
    UserLightSubPage parallel_, point_;
    SliderEditGroup ambient_, standard_;
    int selected_ = 0;
};

}  // namespace kxview
