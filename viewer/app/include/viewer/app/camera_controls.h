// The camera page's controls: how camera motions play, and the standard
// camera typed into thirteen edits, with the near/far slider, "Init",
// "Record", "Reset" and "Save" to the camera file.
#pragma once

#include <string>

#include <platform/gui/gui.h>

#include "viewer/app/data_pages.h"
#include "viewer/app/page_settings.h"
#include "viewer/scene.h"

namespace kxview {

enum CameraPageControl : int {
    kCamMotionV = 1026, kCamMotionFR = 1027, kCamMotionStop = 1028, kCamSpeedSlider = 1030, kCamSpeedLabel = 1029,
    kCamPosX = 1061, kCamPosY = 1062, kCamPosZ = 1063, kCamTgtX = 1078, kCamTgtY = 1079, kCamTgtZ = 1080,
    kCamUpX = 1068, kCamUpY = 1070, kCamUpZ = 1071, kCamFovy = 1065, kCamAspect = 1069, kCamZnear = 1066,
    kCamZfar = 1067, kCamNearFarSlider = 1178, kCamInit = 1025, kCamRecord = 1021, kCamApply = 1060,
    kCamSave = 1022,
};

kxgui::WindowSpec CameraPageSpec();

// Degrees to the integer angle (0x10000 a full turn), truncated; worked in
// double so that 45 degrees is exactly 8192.
int32_t FovyAngle(float degrees);
float FovyDegrees(int32_t angle);

class CameraControls {
public:
    CameraControls(kxgui::Window& window, kxgui::Gui& gui, CViewerScene& scene, CameraDataPage& data,
                   const CameraSettings& settings, std::string cameraFilePath);

    void Init();
    bool Handle(const kxgui::Notification& n);
    void Publish();
    // After "Clear": the edits read into their fields again.
    void ReadEdits();

    CameraSettings state;
    int nearFarStep = 2;

private:
    float* EditField(int id);
    void ShowEdit(int id);
    void Save();

    kxgui::Window& window_;
    kxgui::Gui& gui_;
    CViewerScene& scene_;
    CameraDataPage& data_;
    std::string cameraFilePath_;
    bool initialising_ = false;
};

}  // namespace kxview
