// The mouse camera of the render view: a left drag turns the view camera,
// Ctrl + left drag orbits it on a virtual trackball, a middle drag dollies,
// a right drag pans, Z + left drag turns the standard light.
#pragma once

#include <platform/gui/gl_view.h>

#include "kxruntime.h"
#include "viewer/scene.h"

namespace kxview {

class CMouseCamera {
public:
    CMouseCamera();

    void Reset();
    void SetViewport(int width, int height, float radiusScale);
    void SetDistance(float distance) { distance_ = distance; }
    float distance() const { return distance_; }
    int viewportWidth() const { return width_; }
    int viewportHeight() const { return height_; }

    // 1 when the event was taken as a key or button event, else 0.
    int HandleInput(const kxgui::GlInput& input, CViewerScene& scene);

    KXS_VECTOR TrackballPoint(int x, int y) const;
    static KXS_QUATERNION TrackballRotation(const KXS_VECTOR& from, const KXS_VECTOR& to);

private:
    // The trackball turn of this drag in world space.
    void DragRotation(int x, int y, const KXS_CAMERA_TARGET_UPVECTOR& camera, KXS_MATRIX* out) const;

    int width_ = 1, height_ = 1;
    float radiusScale_ = 2.0f;
    float distance_ = 1;
    KXS_CAMERA_TARGET_UPVECTOR savedCamera_{};
    float savedLightDirection_[3] = {0, 0, -1};
    KXS_MATRIX rotation_{};
    bool zKey_ = false;
    int lastX_ = 0, lastY_ = 0;
    KXS_VECTOR start_{0, 0, 1};
};

}  // namespace kxview
