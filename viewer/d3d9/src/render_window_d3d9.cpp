// The render window of the Direct3D 9 viewer: the device made when the
// view first shows, one frame per timer tick (clear, scene, present into
// the view), the fixed back buffer stretched over the view after a resize,
// and the tiled capture read from the back buffer.
#include "viewer/app/render_window.h"

namespace kxview {
namespace {

constexpr UINT kDynamicVertexBytes = 0x100000;

}  // namespace

int CRenderWindow::Create()
{
    width = settings_.renderWidth;
    height = settings_.renderHeight;
    if (target_.Create(nullptr, width, height, vertexProcessing) != 0) {
        // Nothing is drawn without a device; the user is told once.
        if (reportError) reportError("No Direct3D 9 device could be created; nothing will be drawn.");
        return 1;
    }
    IDirect3DDevice9* device = target_.device();
    kxInitDevice(device, &target_.parameters(), 4, 4);
    if (SUCCEEDED(device->CreateVertexBuffer(kDynamicVertexBytes, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0,
                                             D3DPOOL_DEFAULT, &dynamic_, nullptr)))
        kxSetDynamicVertexBuffer(dynamic_, Sint32(kDynamicVertexBytes));
    target_.capturePath = capturePath;
    target_.setWaitCursor = [this](bool wait) {
        if (setWaitCursor) setWaitCursor(wait);
    };
    target_.reportError = [this](const std::string& text) {
        if (reportError) reportError(text);
    };
    target_.captureTile = [this](int scale, int x, int y) {
        scene_.captureScale = scale;
        scene_.captureTileX = x;
        scene_.captureTileY = y;
    };
    scene_.InitRenderer(width, height);
    created = true;
    return 0;
}

int CRenderWindow::Frame()
{
    if (!created) return 0;
    if (beforeFrame) beforeFrame();
    if (scene_.cameraRequest == 0) {
        mouseCamera.Reset();
        mouseCamera.SetDistance(scene_.sceneRadius);
        mouseCamera.SetViewport(width, height, 2.0f);
    }
    target_.capturePath = capturePath;
    target_.captureMemoryLimit = captureMemoryLimit;
    if (captureRequest && !target_.capturing) {
        target_.captureScale = captureScale;
        target_.captureRequest = true;
    }
    target_.Frame(BackgroundClearColor(scene_.backColor, scene_.backIntensity), [this] { scene_.DrawFrame(); });
    captureScale = target_.capturing ? target_.captureScale : captureScale;
    capturing = target_.capturing;
    captureRequest = target_.captureRequest;
    return 0;
}

void CRenderWindow::Resize(int cx, int cy)
{
    if (!created || capturing) return;
    settings_.renderWidth = cx;
    settings_.renderHeight = cy;
    // The device is not reset: Present stretches the back buffer, and the
    // mouse camera keeps working in its size.
    target_.ShowIn(0, cx, cy);
    mouseCamera.SetDistance(scene_.sceneRadius);
    mouseCamera.SetViewport(width, height, 2.0f);
}

void CRenderWindow::CaptureStep() {}

int CRenderWindow::Destroy()
{
    if (!created) return 0;
    ReleaseSceneAndData(scene_);
    kxSetDynamicVertexBuffer(nullptr, 0);
    if (dynamic_ != nullptr) dynamic_->Release();
    dynamic_ = nullptr;
    kxReleaseDevice();
    target_.Destroy();
    created = false;
    return 0;
}

}  // namespace kxview
