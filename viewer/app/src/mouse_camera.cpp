// Mouse drags and the Z key on the render view, turned into moves of the
// view camera and of the standard light.
#include "viewer/app/mouse_camera.h"

#include <cmath>

namespace kxview {

namespace {

// 65536 / 360: integer angle units per degree.
constexpr float kAngleUnitsPerDegree = 182.04443f;

// Works on a copy, so the caller's vector keeps its length.
KXS_VECTOR Normalised(KXS_VECTOR v)
{
    KXS_VECTOR n = v;
    kxNormalizeVector(&n, &v);
    return n;
}

KXS_VECTOR Vec(const float* f) { return KXS_VECTOR{f[0], f[1], f[2]}; }

void Store(float* f, const KXS_VECTOR& v)
{
    f[0] = v.x;
    f[1] = v.y;
    f[2] = v.z;
}

// The view matrix's rotation alone.
KXS_MATRIX ViewRotation(const KXS_CAMERA_TARGET_UPVECTOR& camera)
{
    KXS_MATRIX m;
    kxMakeViewMatrixFromUpVectorCamera(&m, &camera);
    // Elements 12 to 14 hold the translation. Cleared, the matrix turns directions without
    // shifting them.
    m.m[12] = m.m[13] = m.m[14] = 0;
    return m;
}

}  // namespace

CMouseCamera::CMouseCamera() { Reset(); }

void CMouseCamera::Reset()
{
    kxMakeUnitMatrix(&rotation_);
    distance_ = 1;
    zKey_ = false;
    // The point of the trackball that faces the viewer, the same one TrackballPoint gives for the
    // middle of the view.
    start_ = KXS_VECTOR{0, 0, 1};
}

// Sizes of zero or less become 1, since width_ and height_ are divisors further down. radiusScale
// is a divisor too and is taken as it comes, so it must not be zero.
void CMouseCamera::SetViewport(int width, int height, float radiusScale)
{
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
    radiusScale_ = radiusScale;
}

// Maps a pixel to the front half of a unit ball, with y turned to point upward. At width 640 and
// scale 1, x = 480 on the middle row gives px = 0.5 and z = sqrt(0.75), about 0.866.
KXS_VECTOR CMouseCamera::TrackballPoint(int x, int y) const
{
    const float px = -((float(width_ / 2) - float(x)) / (float(width_) * radiusScale_ * 0.5f));
    const float py = -((float(y) - float(height_ / 2)) / (radiusScale_ * float(height_) * 0.5f));
    const float m = px * px + py * py;
    // Outside the ball the point is pulled back to the rim: (1, 1) becomes (0.707, 0.707, 0). This
    // also keeps the square root below from getting a negative number.
    if (m > 1) {
        const float r = std::sqrt(m);
        return KXS_VECTOR{px / r, py / r, 0};
    }
    return KXS_VECTOR{px, py, std::sqrt(1 - m)};
}

// Uses the half-way vector h: the cross product of a and h has the length sin(angle / 2), the dot
// product is cos(angle / 2), so no trigonometric call is needed. Equal points give (0, 0, 0, -1),
// which is no turn.
KXS_QUATERNION CMouseCamera::TrackballRotation(const KXS_VECTOR& from, const KXS_VECTOR& to)
{
    const KXS_VECTOR a = Normalised(from), b = Normalised(to);
    const KXS_VECTOR h = Normalised(KXS_VECTOR{a.x + b.x, a.y + b.y, a.z + b.z});
    return KXS_QUATERNION{a.y * h.z - a.z * h.y, a.z * h.x - a.x * h.z, a.x * h.y - a.y * h.x,
                          -(a.x * h.x + a.y * h.y + a.z * h.z)};
}

// The trackball turn is made in view space; placing it between the inverse view rotation and the
// view rotation carries it over to world space. It spans the whole drag from start_, so callers
// apply it to values saved at the button press.
void CMouseCamera::DragRotation(int x, int y, const KXS_CAMERA_TARGET_UPVECTOR& camera, KXS_MATRIX* out) const
{
    const KXS_QUATERNION q = TrackballRotation(start_, TrackballPoint(x, y));
    KXS_MATRIX turn, view = ViewRotation(camera), inverse, m;
    kxMakeQuaternionMatrix(&turn, &q);
    kxInvertMatrix(&inverse, &view);
    kxMultiplyMatrix(&m, &inverse, &turn);
    kxMultiplyMatrix(&m, &m, &view);
    m.m[12] = m.m[13] = m.m[14] = 0;
    kxTransposeMatrix33(out, &m);
}

int CMouseCamera::HandleInput(const kxgui::GlInput& in, CViewerScene& scene)
{
    if (scene.dataCamera == nullptr) return 0;
    using kxgui::GlInput;
    // The same number as the light page's radio for the standard light.
    const bool standardLight = scene.lightType == 1;
    float* lightDirection = scene.stdLightData.direction;
    KXS_CAMERA_TARGET_UPVECTOR& camera = scene.viewCamera;

    switch (in.kind) {
    case GlInput::KeyDown:
        if (in.key == 'Z') zKey_ = true, scene.lightEditKey = 1;
        else if (in.key == kxgui::kKeyShift) scene.lightEditKey = 1;
        return 1;
    case GlInput::KeyUp:
        if (in.key == 'Z') zKey_ = false, scene.lightEditKey = 0;
        else if (in.key == kxgui::kKeyShift) scene.lightEditKey = 0;
        return 1;
    // Takes a snapshot of camera, light direction and pointer. Moves with the left button are
    // worked out from it each time, so rounding does not build up during a drag.
    case GlInput::LeftDown:
        kxMakeUnitMatrix(&rotation_);
        start_ = TrackballPoint(in.x, in.y);
        savedCamera_ = camera;
        for (int i = 0; i < 3; ++i) savedLightDirection_[i] = lightDirection[i];
        lastX_ = in.x;
        lastY_ = in.y;
        return 1;
    case GlInput::LeftUp: kxMakeUnitMatrix(&rotation_); return 1;
    case GlInput::MiddleDown:
    case GlInput::RightDown:
        lastX_ = in.x;
        lastY_ = in.y;
        return 1;
    case GlInput::Moved: break;
    default: return 0;
    }

    const float dx = float(in.x - lastX_), dy = -float(in.y - lastY_);
    // Both directions are divided by the width, so equal pixel distances pan equally far in a view
    // that is not square.
    const float panX = dx * distance_ / float(width_), panY = dy * distance_ / float(width_);
    const bool shift = (in.modifiers & kxgui::kShift) != 0;
    const KXS_VECTOR savedLight = Vec(savedLightDirection_);

    if (in.left) {
        if (zKey_) {
            // The light turns only while the standard light is in charge and
            // the view is the user's own camera.
            if (standardLight && scene.cameraType == 1) {
                DragRotation(in.x, in.y, camera, &rotation_);
                KXS_VECTOR d;
                kxRotateVector(&d, &rotation_, &savedLight);
                Store(lightDirection, Normalised(d));
            }
        } else if (in.modifiers & kxgui::kCtrl) {
            // Turns the up vector and the offset from the target by the same rotation. The target
            // stays fixed, and the camera keeps its distance from it.
            DragRotation(in.x, in.y, savedCamera_, &rotation_);
            const KXS_VECTOR up = Vec(savedCamera_.upvec);
            const KXS_VECTOR offset{savedCamera_.pos[0] - savedCamera_.tgt[0], savedCamera_.pos[1] - savedCamera_.tgt[1],
                                    savedCamera_.pos[2] - savedCamera_.tgt[2]};
            KXS_VECTOR u, o;
            kxRotateVector(&u, &rotation_, &up);
            kxRotateVector(&o, &rotation_, &offset);
            Store(camera.upvec, u);
            camera.pos[0] = savedCamera_.tgt[0] + o.x;
            camera.pos[1] = savedCamera_.tgt[1] + o.y;
            camera.pos[2] = savedCamera_.tgt[2] + o.z;
            if (standardLight && !shift) {
                KXS_VECTOR d;
                kxRotateVector(&d, &rotation_, &savedLight);
                Store(lightDirection, Normalised(d));
            }
        } else {
            // lastX_ and lastY_ stay at the button press during a left drag, so these are
            // fractions of the whole drag. Half the width gives 0.5, hence -60 degrees or -10922
            // angle units.
            const float yaw = float(in.x - lastX_) / float(width_);
            const float pitch = -float(in.y - lastY_) / float(height_);
            // Starting again from the saved camera is what keeps the full angle from being added
            // at every move.
            camera = savedCamera_;
            kxCameraYaw(&camera, Sint32(yaw * -120.0f * kAngleUnitsPerDegree));
            kxCameraPitch(&camera, Sint32(pitch * -120.0f * kAngleUnitsPerDegree));
            if (standardLight && !shift) {
                // Carried from the saved camera's frame into the new one's.
                const KXS_MATRIX before = ViewRotation(savedCamera_), after = ViewRotation(camera);
                KXS_MATRIX back;
                kxInvertMatrix(&back, &after);
                KXS_VECTOR inView, d;
                kxRotateVector(&inView, &before, &savedLight);
                kxRotateVector(&d, &back, &inView);
                Store(lightDirection, Normalised(d));
            }
        }
        return 0;
    }
    if (in.middle) {
        const float step = panY * 5;
        const float ex = camera.pos[0] - camera.tgt[0], ey = camera.pos[1] - camera.tgt[1],
                    ez = camera.pos[2] - camera.tgt[2];
        // A positive step must be shorter than the distance to the target: at distance 3, a step
        // of 2.5 is taken and one of 3 is not. Negative steps pass freely.
        if (step < 0 || std::fabs(step) < std::sqrt(ex * ex + ey * ey + ez * ez)) kxCameraDolly(&camera, step);
        // Moved on even when the step was refused, so the refused travel is not saved up for the
        // next move.
        lastX_ = in.x;
        lastY_ = in.y;
        return 0;
    }
    if (in.right) {
        kxCameraPan(&camera, 2 * panX, -2 * panY, 0);
        lastX_ = in.x;
        lastY_ = in.y;
    }
    return 0;
}

}  // namespace kxview
