// The frame loop, resizes and the tiled capture of the render view.
#include "viewer/app/render_window.h"

#include <epoxy/gl.h>

#include <vector>

namespace kxview {

int CRenderWindow::Create()
{
    width = settings_.renderWidth;
    height = settings_.renderHeight;
    scene_.InitRenderer(width, height);
    glViewport(0, 0, width, height);
    created = true;
    return 0;
}

int CRenderWindow::Frame()
{
    if (!created) return 0;
    if (beforeFrame) beforeFrame();
    // Cleared with the colour as it stands; a new background shows from the
    // next frame on.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    const float k = scene_.backIntensity / 255.0f;
    glClearColor(scene_.backColor[0] * k, scene_.backColor[1] * k, scene_.backColor[2] * k, 1.0f);
    if (scene_.cameraRequest == 0) {
        mouseCamera.Reset();
        mouseCamera.SetDistance(scene_.sceneRadius);
        mouseCamera.SetViewport(width, height, 2.0f);
    }
    scene_.DrawFrame();
    glFlush();
    if (captureRequest) CaptureStep();
    return 0;
}

void CRenderWindow::Resize(int cx, int cy)
{
    if (!created || capturing) return;
    width = cx;
    height = cy;
    settings_.renderWidth = cx;
    settings_.renderHeight = cy;
    const Sint32 size[2] = {cx, cy};
    kxSetScreenSize(size);
    glViewport(0, 0, cx, cy);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    mouseCamera.SetDistance(scene_.sceneRadius);
    mouseCamera.SetViewport(cx, cy, 2.0f);
}

void CRenderWindow::CaptureStep()
{
    if (setWaitCursor) setWaitCursor(true);
    if (!capturing) {
        const uint64_t limit = captureMemoryLimit != 0 ? captureMemoryLimit : AvailableMemory();
        if (!capture_.Begin(settings_.renderWidth, settings_.renderHeight, captureScale, limit)) {
            // Not even one tile's picture fits: the capture ends without a file.
            captureRequest = false;
            if (setWaitCursor) setWaitCursor(false);
            if (reportError) reportError("The capture does not fit in memory; nothing was written.");
            return;
        }
        captureScale = capture_.scale();
        capturing = true;
        scene_.captureScale = capture_.scale();
        scene_.captureTileX = scene_.captureTileY = 0;
        return;
    }
    const int w = capture_.tileWidth(), h = capture_.tileHeight();
    std::vector<uint8_t> tile(size_t(w) * size_t(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, tile.data());
    capture_.StoreTile(tile.data());
    if (capture_.Advance()) {
        scene_.captureTileX = capture_.tileX();
        scene_.captureTileY = capture_.tileY();
        return;
    }
    std::string error;
    if (capture_.WriteFile(capturePath, &error) < 0 && reportError)
        reportError("The capture could not be written to " + capturePath + ": " + error);
    capture_.End();
    scene_.captureScale = 0;
    scene_.captureTileX = scene_.captureTileY = 0;
    captureRequest = false;
    capturing = false;
    if (setWaitCursor) setWaitCursor(false);
}

int CRenderWindow::Destroy()
{
    if (!created) return 0;
    capture_.End();
    ReleaseSceneAndData(scene_);
    created = false;
    return 0;
}

}  // namespace kxview
