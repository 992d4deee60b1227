// The Direct3D 9 viewer's render target: the device made with the vertex
// processing mode of the option page (falling back as the automatic mode
// allows), the back buffer of the size the window had at creation, the
// per-frame clear, scene and present, and the tiled capture read from the
// back buffer before each present.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "kxd3d9.h"
#include "viewer/app/capture.h"

namespace kxview {

// 0 automatic, 1 hardware, 2 software; any other value counts as 0.
int VertexProcessingMode(int setting);
// The background times its intensity, each channel clamped to 0..255, alpha 255.
D3DCOLOR BackgroundClearColor(const float rgb[3], float intensity);

class D3d9RenderTarget {
public:
    ~D3d9RenderTarget() { Destroy(); }

    // 0, or 1 when no Direct3D, display mode or device could be had.
    int Create(HWND window, int width, int height, int vertexProcessing);
    void Destroy();

    // One timer tick: clear, the scene between BeginScene and EndScene
    // (skipped when BeginScene fails), the capture's read, Present.
    void Frame(D3DCOLOR clear, const std::function<void()>& drawScene);

    // Where Present shows the back buffer: an OpenGL framebuffer (0: the
    // view's window) of the view's size, stretched to it. Resizing the view
    // keeps the back buffer's size.
    void ShowIn(unsigned framebuffer, int width, int height);
    int viewWidth() const { return viewWidth_; }
    int viewHeight() const { return viewHeight_; }

    IDirect3DDevice9* device() const { return device_; }
    const D3DPRESENT_PARAMETERS& parameters() const { return parameters_; }
    int backBufferWidth() const { return int(parameters_.BackBufferWidth); }
    int backBufferHeight() const { return int(parameters_.BackBufferHeight); }

    // Capture: requested with a scale (tiles a side); the first frame
    // starts it, each following one reads a tile; the last writes the file.
    bool captureRequest = false;
    bool capturing = false;
    int captureScale = 1;
    std::string capturePath = kCaptureFileName;
    uint64_t captureMemoryLimit = 0;  // 0: what the system has available
    std::function<void(bool wait)> setWaitCursor;
    std::function<void(const std::string& text)> reportError;
    // The tile the next frame draws (scale 0 when no capture runs).
    std::function<void(int scale, int tileX, int tileY)> captureTile;

private:
    void CaptureStep();
    void EndCapture();
    static void Show(void* self, unsigned framebuffer, int width, int height);

    IDirect3D9* d3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
    D3DPRESENT_PARAMETERS parameters_{};
    TiledCapture capture_;
    IDirect3DTexture9* readTexture_ = nullptr;
    IDirect3DSurface9* readSurface_ = nullptr;
    unsigned viewFramebuffer_ = 0;
    int viewWidth_ = 0, viewHeight_ = 0;
};

}  // namespace kxview
