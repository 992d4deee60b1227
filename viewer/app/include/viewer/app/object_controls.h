// The object page's controls: draw type and guide geometry, sub-object
// kinds and material effects, node motion speed, blend and frame range,
// morph targets, texture kinds switched off and the standard shader
// options. The page state reaches the scene at every message of the page.
#pragma once

#include <platform/gui/gui.h>

#include "viewer/app/page_settings.h"
#include "viewer/scene.h"

namespace kxview {

enum ObjectPageControl : int {
    kDrawTypeCombo = 1026, kNormalCheck = 1010, kTanCheck = 1016, kWireCheck = 1015,
    kNormalSlider = 1033, kNormalLabel = 1057, kInitialPoseCheck = 1011, kBoneCheck = 1035, kMeasureCheck = 9,
    kNodeStartCheck = 1037, kNodeNone = 1039, kNodeAll = 1040, kNodeDraw = 1041,
    kTranslateOn = 1073, kTranslateOff = 1074, kRotationOn = 1070, kRotationOff = 1071,
    kOpaqueCheck = 1042, kTransCheck = 1043, kPunchCheck = 1044, kRigidCheck = 1045, kPliableCheck = 1046,
    kFragLightCheck = 1049, kIgnTexCheck = 1023, kDsLightCheck = 1024, kIgnSpecCheck = 1025, kDblSideCheck = 1034,
    kMipOffCheck = 1050, kObjCSCheck = 1009, kNodeCSCheck = 1027, kMeshCSCheck = 1028, kHideCSCheck = 1029,
    kClipOn = 1075, kClipOff = 1076, kTextureOffFirst = 1133,  // .. 1148
    kMotionVCheck = 1030, kMotionFRCheck = 1036, kMotionStopCheck = 1031, kMotionReset = 1021,
    kFrameRateLabel = 1059, kMotionSpeedSlider = 1032, kMotionSpeedLabel = 1058,
    kAutoStartEnd = 1185, kStartEdit = 1186, kEndEdit = 1187, kBlendCombo = 1004, kUseBasePose = 1047,
    kMorphManual = 1014, kMorphPrev = 1129, kMorphNext = 1130, kMorphLabel = 1019, kMorphSlider = 1018,
    kMorphWeightLabel = 1020, kPreCompileCheck = 1156, kCompileButton = 1177, kDisableShaderCheck = 1153,
    kReInitializeCheck = 1154, kShaderEnvelopeCheck = 1158, kUserUniformFirst = 1159,  // .. 1166
};

// The whole object page (its data tree and buttons included).
kxgui::WindowSpec ObjectPageSpec();

class ObjectControls {
public:
    // `state` starts as the settings record; the page-only fields start at 0.
    ObjectControls(kxgui::Window& window, kxgui::Gui& gui, CViewerScene& scene, const ObjectSettings& settings);

    void Init();
    // True when the notification was for one of these controls.
    bool Handle(const kxgui::Notification& n);
    // The state into the scene (and the morph copies out of it).
    void Publish();
    // After every load or rebuild: the morph and frame-rate labels.
    void AfterBuild();
    // After a frame: a range the scene computed shows in the edits.
    void FollowFrameRange();

    ObjectSettings state;
    int textureOff[16] = {};
    int useBasePose = 0;
    int morphAvailable = 0, morphTargetMax = 0, morphManual = 0, morphTarget = 0, morphWeight = 0;
    float* morphWeights = nullptr;
    bool resetRequest = false, compileRequest = false;
    float startFrame = 0, endFrame = 0;

private:
    int* CheckField(int id);
    void ShowRadios();
    void ShowFrameRange();
    void ShowMorph();
    void ShowSliderLabel(int label, float value);
    int SliderIndex(int id, int last) const;

    kxgui::Window& window_;
    kxgui::Gui& gui_;
    CViewerScene& scene_;
    bool writingRange_ = false;
};

}  // namespace kxview
