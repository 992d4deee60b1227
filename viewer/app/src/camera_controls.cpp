// The camera page's motion switches and standard camera edits.
#include "viewer/app/camera_controls.h"

#include <cmath>
#include <cstdio>

#include <platform/message.h>

#include "page_layout.h"
#include "viewer/app/edit_filters.h"
#include "viewer/camera_file.h"

namespace kxview {

namespace {

using kxgui::ControlKind;
using kxgui::Event;

// Builds the camera page and keeps a CameraSettings state in step with its controls. Handle turns
// each notification into a change of that state, and Publish copies the state into the scene,
// where the standard camera takes it up. The page's data object carries a request number beside
// it: a 1 set here is passed on by that object's own Publish. Init must run once the window's
// controls exist, because it writes the state into them. Writing an edit notifies Handle in turn,
// so the code that fills edits relies on that path.
constexpr int kEdits[13] = {kCamPosX, kCamPosY, kCamPosZ, kCamTgtX,   kCamTgtY,  kCamTgtZ, kCamUpX,
                            kCamUpY,  kCamUpZ,  kCamFovy, kCamAspect, kCamZnear, kCamZfar};

// The caption gets id 0, so a notification can be told apart by the edit's id alone.
void AddEdit(FlowLayout& l, int id, const char* text)
{
    l.Add(0, ControlKind::Label, text, 80);
    l.Add(id, ControlKind::Edit, "", 80);
}

}  // namespace

// Turns degrees into units of 1/65536 of a full turn, dropping the fraction: 45 gives 8192, and 60
// gives 10922 from 10922.67.
int32_t FovyAngle(float degrees) { return int32_t(std::trunc(double(degrees) * 65536.0 / 360.0)); }

// The factor is 360/65536, the inverse of FovyAngle up to the fraction lost there: 10922 comes
// back as about 59.996, not 60.
float FovyDegrees(int32_t angle) { return float(double(angle) * 0.0054931640625); }

// The sizes are whole-number products taken from left to right, so the width is 325 * 3 / 2 = 487
// and the height 591. The layout gets the same width as the window, so keep both tied to s.width.
kxgui::WindowSpec CameraPageSpec()
{
    kxgui::WindowSpec s;
    s.width = 325 * 3 / 2;
    s.height = 394 * 3 / 2;
    FlowLayout l(s.width);
    l.Group("Data Camera");
    l.AddTall(1035, ControlKind::Label, 180);  // replaced by the data tree
    l.Add(1004, ControlKind::Button, "Reset", 70);
    l.Add(1049, ControlKind::Button, "Clear", 70);
    l.Add(1050, ControlKind::Button, "Del", 70);
    l.Group("Camera Motion");
    l.Add(kCamMotionV, ControlKind::Check, "MotionVSync", 100);
    l.Add(kCamMotionFR, ControlKind::Check, "Motion UserFR", 110);
    l.Add(kCamMotionStop, ControlKind::Check, "Motion Stop", 100);
    l.Add(0, ControlKind::Label, "Motion Speed", 90);
    l.Add(0, ControlKind::Label, "slow", 32);
    l.Add(kCamSpeedSlider, ControlKind::Slider, "", 120);
    l.Add(0, ControlKind::Label, "high", 32);
    l.Add(kCamSpeedLabel, ControlKind::Label, "", 80);
    l.Group("Standard Camera(Target UpVector Camera)");
    AddEdit(l, kCamPosX, "Position X");
    AddEdit(l, kCamPosY, "Position Y");
    AddEdit(l, kCamPosZ, "Position Z");
    AddEdit(l, kCamTgtX, "Target X");
    AddEdit(l, kCamTgtY, "Target Y");
    AddEdit(l, kCamTgtZ, "Target Z");
    AddEdit(l, kCamUpX, "UpVector X");
    AddEdit(l, kCamUpY, "UpVector Y");
    AddEdit(l, kCamUpZ, "UpVector Z");
    AddEdit(l, kCamFovy, "Fovy");
    AddEdit(l, kCamAspect, "Aspect");
    AddEdit(l, kCamZnear, "Znear");
    AddEdit(l, kCamZfar, "Zfar");
    l.Add(0, ControlKind::Label, "near", 35);
    l.Add(kCamNearFarSlider, ControlKind::Slider, "", 120);
    l.Add(0, ControlKind::Label, "far", 30);
    l.Break();
    l.Add(kCamInit, ControlKind::Button, "Init", 70);
    l.Add(0, ControlKind::Label, J("初期設定にします"), 180);
    l.Break();
    l.Add(kCamRecord, ControlKind::Button, "Record", 70);
    l.Add(0, ControlKind::Label, J("現在の状態を記録します"), 180);
    l.Break();
    // The caption reads "Reset" but the id is kCamApply, which only requests that the recorded
    // values be applied; kCamInit is the one that restores the initial camera.
    l.Add(kCamApply, ControlKind::Button, "Reset", 70);
    l.Add(0, ControlKind::Label, J("最後の記録で設定します"), 180);
    l.Break();
    l.Add(kCamSave, ControlKind::Button, "Save", 70);
    l.Add(0, ControlKind::Label, J("ファイルに保存します"), 180);
    s.controls = l.Finish();
    return s;
}

CameraControls::CameraControls(kxgui::Window& window, kxgui::Gui& gui, CViewerScene& scene, CameraDataPage& data,
                               const CameraSettings& settings, std::string cameraFilePath)
    : state(settings), window_(window), gui_(gui), scene_(scene), data_(data),
      cameraFilePath_(std::move(cameraFilePath))
{
    data_.cameraType = 1;
    // 5 is the idle value: CameraDataPage::Publish passes on only 0 and 1, so nothing is requested
    // until a control asks for it.
    data_.request = 5;
}

// Maps an edit's id to the state value behind it, or nullptr for an id that is no camera edit.
// Handle uses the nullptr to turn down foreign notifications; the other callers pass ids from
// kEdits and don't check.
float* CameraControls::EditField(int id)
{
    CameraSettings& s = state;
    switch (id) {
    case kCamPosX: return &s.position[0];
    case kCamPosY: return &s.position[1];
    case kCamPosZ: return &s.position[2];
    case kCamTgtX: return &s.target[0];
    case kCamTgtY: return &s.target[1];
    case kCamTgtZ: return &s.target[2];
    case kCamUpX: return &s.upVector[0];
    case kCamUpY: return &s.upVector[1];
    case kCamUpZ: return &s.upVector[2];
    case kCamFovy: return &s.fovy;
    case kCamAspect: return &s.aspect;
    case kCamZnear: return &s.znear;
    case kCamZfar: return &s.zfar;
    default: return nullptr;
    }
}

// The id must be one of kEdits, since the field is used unchecked. Outside Init the resulting
// change notification reads the text back, so the state ends up with the value as shown.
void CameraControls::ShowEdit(int id)
{
    window_.SetText(id, kxgui::FormatFloatKept(*EditField(id), false));
}

void CameraControls::Init()
{
    // What the page shows of its own state does not count as typing.
    initialising_ = true;
    window_.SetProgressRange(kCamSpeedSlider, 7);
    // Slider positions count from 1 and table indexes from 0, so index 3 stands at position 4. The
    // index is then read back through ClampIndex, which keeps the table lookup below in range.
    window_.SetProgress(kCamSpeedSlider, state.motionSpeedIndex + 1);
    state.motionSpeedIndex = ClampIndex(window_.GetProgress(kCamSpeedSlider) - 1);
    char text[64];
    std::snprintf(text, sizeof text, "%f", double(kMotionSpeedTable[state.motionSpeedIndex]));
    window_.SetText(kCamSpeedLabel, text);
    window_.SetChecked(kCamMotionV, state.motionV != 0);
    window_.SetChecked(kCamMotionFR, state.motionFR != 0);
    window_.SetChecked(kCamMotionStop, state.motionStop != 0);
    for (int id : kEdits) ShowEdit(id);
    window_.SetProgressRange(kCamNearFarSlider, 5);
    window_.SetProgress(kCamNearFarSlider, nearFarStep + 1);
    initialising_ = false;
}

// Takes over the text of all the edits at once, without filtering it and without raising a
// request.
void CameraControls::ReadEdits()
{
    for (int id : kEdits) *EditField(id) = ReadEditFloat(window_, id);
}

// Returns true when the notification belongs to this page's controls, even if it changed nothing,
// and false so that the caller can offer it elsewhere.
bool CameraControls::Handle(const kxgui::Notification& n)
{
    CameraSettings& s = state;
    const int id = n.id;
    if (n.event == Event::TextChanged) {
        float* field = EditField(id);
        if (field == nullptr) return false;
        if (initialising_) return true;
        // The filter may rewrite the box, so the value is read only afterwards.
        FilterNumberEdit(window_, gui_, id, false);
        *field = ReadEditFloat(window_, id);
        // Typing moves the view at once only while the standard camera, type 1, is chosen; with
        // another type the value is merely kept.
        if (data_.cameraType == 1) data_.request = 1;
        return true;
    }
    if (n.event == Event::Scrolled) {
        if (id == kCamSpeedSlider) {
            s.motionSpeedIndex = ClampIndex(window_.GetProgress(id) - 1);
            char text[64];
            std::snprintf(text, sizeof text, "%f", double(kMotionSpeedTable[s.motionSpeedIndex]));
            window_.SetText(kCamSpeedLabel, text);
            return true;
        }
        if (id == kCamNearFarSlider) {
            // There are five steps, 0 to 4, and each is a factor of ten on both planes. Going from
            // step 1 to step 3 turns near 1 and far 1000 into 100 and 100000; going back
            // multiplies by 0.1 twice. Only the difference from nearFarStep counts, so an
            // unchanged step must leave the values alone.
            const int step = ClampIndex(window_.GetProgress(id) - 1, 4);
            if (step == nearFarStep) return true;
            const float factor = step > nearFarStep ? 10.0f : 0.1f;
            for (int i = std::abs(step - nearFarStep); i > 0; --i) {
                s.znear *= factor;
                s.zfar *= factor;
            }
            // Each edit's change handler stores what it shows.
            ShowEdit(kCamZnear);
            ShowEdit(kCamZfar);
            data_.request = 1;
            // Stored last, as the loop above needs the old step to know the distance and
            // direction.
            nearFarStep = step;
            return true;
        }
        return false;
    }
    if (n.event != Event::Clicked) return false;
    switch (id) {
    case kCamMotionV: s.motionV = window_.IsChecked(id) ? 1 : 0; return true;
    case kCamMotionFR: s.motionFR = window_.IsChecked(id) ? 1 : 0; return true;
    case kCamMotionStop: s.motionStop = window_.IsChecked(id) ? 1 : 0; return true;
    case kCamApply: data_.request = 1; return true;
    // Copies the camera now in view into the edits. Only the first nine ids of kEdits are filled,
    // so the order of values must match that table; fovy, aspect and the two planes keep their
    // settings.
    case kCamRecord: {
        const KXS_CAMERA_TARGET_UPVECTOR& v = scene_.viewCamera;
        const float values[9] = {v.pos[0], v.pos[1], v.pos[2], v.tgt[0], v.tgt[1], v.tgt[2],
                                 v.upvec[0], v.upvec[1], v.upvec[2]};
        for (int i = 0; i < 9; ++i) {
            *EditField(kEdits[i]) = values[i];
            ShowEdit(kEdits[i]);
        }
        return true;
    }
    // Fills all thirteen edits from the scene's initial camera, in the order of kEdits. The scene
    // holds fovy as an angle number while the state holds degrees, hence the conversion.
    case kCamInit: {
        const KXS_CAMERA_TARGET_UPVECTOR& c = scene_.initialCamera;
        const float values[13] = {c.pos[0], c.pos[1],   c.pos[2],   c.tgt[0], c.tgt[1],
                                  c.tgt[2], c.upvec[0], c.upvec[1], c.upvec[2], FovyDegrees(c.fovy),
                                  c.aspect, c.znear,    c.zfar};
        for (int i = 0; i < 13; ++i) {
            *EditField(kEdits[i]) = values[i];
            ShowEdit(kEdits[i]);
        }
        return true;
    }
    case kCamSave: Save(); return true;
    default: return false;
    }
}

// Writes the scene's standard camera, not the edits themselves, so a change reaches the file only
// after Publish has copied it over. The fovy is therefore saved in the angle units of FovyAngle. A
// failure is reported in a message box and leaves the state as it was.
void CameraControls::Save()
{
    const KXS_CAMERA_TARGET_UPVECTOR& c = scene_.stdCamera;
    StandardCamera camera;
    camera.first = 0;
    camera.fovy = c.fovy;
    camera.aspect = c.aspect, camera.znear = c.znear, camera.zfar = c.zfar;
    for (int i = 0; i < 3; ++i) camera.pos[i] = c.pos[i], camera.tgt[i] = c.tgt[i], camera.up[i] = c.upvec[i];
    std::string error;
    if (!SaveCameraFile(camera, cameraFilePath_, &error))
        gui_.MessageBox(&window_, "Failed to save " + std::string(kCameraFileName) + ": " + error, "KXPCViewer",
                        kxplat::MB_ICONEXCLAMATION);
}

// Copies the whole state on each call without comparing it first. The speed index is clamped again
// because it selects a table entry, and fovy goes from degrees to the scene's angle units.
void CameraControls::Publish()
{
    const CameraSettings& s = state;
    scene_.cameraPrint = s.cameraPrint;
    scene_.cameraMotionV = s.motionV, scene_.cameraMotionFR = s.motionFR, scene_.cameraMotionStop = s.motionStop;
    scene_.cameraMotionSpeed = kMotionSpeedTable[ClampIndex(s.motionSpeedIndex)];
    KXS_CAMERA_TARGET_UPVECTOR& c = scene_.stdCamera;
    c.fovy = FovyAngle(s.fovy);
    c.aspect = s.aspect, c.znear = s.znear, c.zfar = s.zfar;
    for (int i = 0; i < 3; ++i) c.pos[i] = s.position[i], c.tgt[i] = s.target[i], c.upvec[i] = s.upVector[i];
}

}  // namespace kxview
