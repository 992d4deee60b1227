// The render window: one frame per timer tick through the scene, the
// render size, the mouse camera and the tiled capture to "capture.bmp".
// Every call but the input needs the view's OpenGL context current. The
// Direct3D 9 build (KXVIEW_D3D9) draws through a device whose back buffer
// keeps the size the render area had when it was made.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <platform/gui/gl_view.h>

#include "viewer/app/capture.h"
#include "viewer/app/mouse_camera.h"
#include "viewer/app/window_settings.h"
#include "viewer/scene.h"
#ifdef KXVIEW_D3D9
#include "viewer/d3d9_render_target.h"
#endif

namespace kxview {

// At the view's end: the scene and its renderer, the draw tables, and the
// data table's slots and the files nothing refers to any more.
void ReleaseSceneAndData(CViewerScene& scene);

class CRenderWindow {
public:
    CRenderWindow(CViewerScene& scene, WindowSettings& settings) : scene_(scene), settings_(settings) {}

    int Create();
    // Draws one frame; the caller shows it (buffer swap) afterwards.
    int Frame();
    void Resize(int cx, int cy);
    void CaptureStep();
    int Destroy();
    int Input(const kxgui::GlInput& input) { return mouseCamera.HandleInput(input, scene_); }

    int width = 0, height = 0;
    bool created = false;
    CMouseCamera mouseCamera;
    bool capturing = false;
    bool captureRequest = false;
    int captureScale = 1;  // 1 to 32, from the option page
    std::string capturePath = kCaptureFileName;
    // The memory a capture may take; 0: what the system has available.
    uint64_t captureMemoryLimit = 0;
    // The option page's vertex processing mode (Direct3D 9 build), read at Create.
    int vertexProcessing = 0;

    // Wait and arrow cursor; a failed capture reported to the user.
    std::function<void(bool wait)> setWaitCursor;
    std::function<void(const std::string& text)> reportError;
    // Runs before each frame: the pages publish their state.
    std::function<void()> beforeFrame;

private:
    CViewerScene& scene_;
    WindowSettings& settings_;
#ifdef KXVIEW_D3D9
    D3d9RenderTarget target_;
    IDirect3DVertexBuffer9* dynamic_ = nullptr;
#else
    TiledCapture capture_;
    float clearColor_[4] = {0, 0, 0, 0};
#endif
};

}  // namespace kxview
