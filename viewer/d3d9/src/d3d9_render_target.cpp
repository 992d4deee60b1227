// Device creation, the frame and the tiled capture of the Direct3D 9 viewer.
#include "viewer/d3d9_render_target.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace kxview {

// Owns the Direct3D 9 device, runs the frame on it and copies each presented picture into an
// OpenGL framebuffer. Present reaches Show through the hook set in Create. A capture spreads over
// several frames: one frame starts it, and each later frame draws the tile announced by
// captureTile, which CaptureStep reads before Present. EndCapture is the common exit for a
// finished, failed or interrupted capture.
int VertexProcessingMode(int setting) { return setting >= 0 && setting <= 2 ? setting : 0; }

// The product is cut to an integer before the clamp: 25 * 0.5 gives 12, and 200 * 1.5 = 300 gives
// 255.
D3DCOLOR BackgroundClearColor(const float rgb[3], float intensity)
{
    uint32_t c[3];
    for (int i = 0; i < 3; ++i) c[i] = uint32_t(std::clamp(int(rgb[i] * intensity), 0, 255));
    return D3DCOLOR_ARGB(255, c[0], c[1], c[2]);
}

int D3d9RenderTarget::Create(HWND window, int width, int height, int vertexProcessing)
{
    // Releases what an earlier Create made, so calling again replaces the device.
    Destroy();
    d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
    if (d3d_ == nullptr) return 1;
    D3DDISPLAYMODE mode{};
    if (FAILED(d3d_->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode))) {
        Destroy();
        return 1;
    }
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = UINT(std::max(width, 1));
    pp.BackBufferHeight = UINT(std::max(height, 1));
    pp.BackBufferFormat = mode.Format;
    pp.BackBufferCount = 1;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.hDeviceWindow = window;
    pp.Windowed = TRUE;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D24X8;
    pp.PresentationInterval = D3DPRESENT_INTERVAL_ONE;
    struct Try {
        D3DDEVTYPE type;
        DWORD behaviour;
    };
    static const Try kAutomatic[] = {{D3DDEVTYPE_HAL, D3DCREATE_HARDWARE_VERTEXPROCESSING},
                                     {D3DDEVTYPE_HAL, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
                                     {D3DDEVTYPE_REF, D3DCREATE_HARDWARE_VERTEXPROCESSING}};
    const int m = VertexProcessingMode(vertexProcessing);
    // Mode 0 walks the whole table until a device is made. Modes 1 and 2 make a single try, at the
    // first or second entry, with no fallback.
    const Try* first = m == 2 ? &kAutomatic[1] : &kAutomatic[0];
    const int tries = m == 0 ? 3 : 1;
    for (int i = 0; i < tries && device_ == nullptr; ++i) {
        // CreateDevice may write to the parameters it gets, so every try starts from an untouched
        // copy, and the copy that succeeded is kept as the actual back buffer description.
        D3DPRESENT_PARAMETERS attempt = pp;
        if (FAILED(d3d_->CreateDevice(D3DADAPTER_DEFAULT, first[i].type, window, first[i].behaviour, &attempt,
                                      &device_)))
            device_ = nullptr;
        else
            parameters_ = attempt;
    }
    if (device_ == nullptr) {
        Destroy();
        return 1;
    }
    viewWidth_ = backBufferWidth();
    viewHeight_ = backBufferHeight();
    // The hook holds this pointer, so the object must not move while the device is in use.
    KxD3dSetPresentHook(device_, &D3d9RenderTarget::Show, this);
    return 0;
}

void D3d9RenderTarget::ShowIn(unsigned framebuffer, int width, int height)
{
    viewFramebuffer_ = framebuffer;
    viewWidth_ = width;
    viewHeight_ = height;
}

// Copies the finished back buffer to the view. It runs inside Present, so the framebuffer bindings
// and the scissor state it changes are put back afterwards.
void D3d9RenderTarget::Show(void* self, unsigned framebuffer, int width, int height)
{
    const auto* t = static_cast<const D3d9RenderTarget*>(self);
    if (t->viewWidth_ <= 0 || t->viewHeight_ <= 0) return;
    GLint read = 0, draw = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t->viewFramebuffer_);
    // The scissor test also clips blits, and one left on would cut the picture.
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    // Equal sizes copy pixel for pixel; only a stretched view is filtered.
    glBlitFramebuffer(0, 0, width, height, 0, 0, t->viewWidth_, t->viewHeight_, GL_COLOR_BUFFER_BIT,
                      width == t->viewWidth_ && height == t->viewHeight_ ? GL_NEAREST : GL_LINEAR);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(read));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(draw));
}

void D3d9RenderTarget::Destroy()
{
    // Comes first because the capture's texture and surface were made on the device released next.
    EndCapture();
    if (device_ != nullptr) device_->Release();
    device_ = nullptr;
    if (d3d_ != nullptr) d3d_->Release();
    d3d_ = nullptr;
}

void D3d9RenderTarget::Frame(D3DCOLOR clear, const std::function<void()>& drawScene)
{
    if (device_ == nullptr) return;
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clear, 1.0f, 0);
    if (SUCCEEDED(device_->BeginScene())) {
        if (drawScene) drawScene();
        device_->EndScene();
    }
    // Read before Present: a discarded back buffer holds nothing after it.
    if (captureRequest || capturing) CaptureStep();
    device_->Present(nullptr, nullptr, nullptr, nullptr);
}

void D3d9RenderTarget::CaptureStep()
{
    if (setWaitCursor) setWaitCursor(true);
    // The starting frame was drawn before any tile was announced, so it is not read. At scale 2 a
    // capture takes five frames: this one and four tiles.
    if (!capturing) {
        const uint64_t limit = captureMemoryLimit != 0 ? captureMemoryLimit : AvailableMemory();
        bool ok = capture_.Begin(backBufferWidth(), backBufferHeight(), captureScale, limit);
        // GetRenderTargetData copies into system memory, where the pixels can be locked, and needs
        // a surface of the target's size.
        ok = ok && SUCCEEDED(device_->CreateTexture(parameters_.BackBufferWidth, parameters_.BackBufferHeight, 1, 0,
                                                    D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &readTexture_, nullptr));
        ok = ok && SUCCEEDED(readTexture_->GetSurfaceLevel(0, &readSurface_));
        if (!ok) {
            EndCapture();
            captureRequest = false;
            if (setWaitCursor) setWaitCursor(false);
            if (reportError) reportError("The capture does not fit in memory; nothing was written.");
            return;
        }
        // Taken back from the capture, so the member shows the scale Begin settled on.
        captureScale = capture_.scale();
        capturing = true;
        if (captureTile) captureTile(capture_.scale(), 0, 0);
        return;
    }
    IDirect3DSurface9* target = nullptr;
    device_->GetRenderTarget(0, &target);
    const bool read = target != nullptr && SUCCEEDED(device_->GetRenderTargetData(target, readSurface_));
    // GetRenderTarget added a reference, which has to be given back on every tile.
    if (target != nullptr) target->Release();
    D3DLOCKED_RECT locked{};
    if (read && SUCCEEDED(readSurface_->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
        // The bottom-left tile, bottom row first, as the capture stores it.
        const int w = capture_.tileWidth(), h = capture_.tileHeight(), rows = backBufferHeight();
        std::vector<uint8_t> tile(size_t(w) * size_t(h) * 4);
        // Direct3D stores the top row first, so rows are taken from the end: with 480 rows, k = 0
        // reads row 479 and k = 1 row 478. Rows are copied singly because Pitch may be larger than
        // w * 4.
        for (int k = 0; k < h; ++k)
            std::memcpy(tile.data() + size_t(k) * size_t(w) * 4,
                        static_cast<const uint8_t*>(locked.pBits) + size_t(rows - 1 - k) * size_t(locked.Pitch),
                        size_t(w) * 4);
        readSurface_->UnlockRect();
        capture_.StoreTile(tile.data());
    }
    // True while tiles remain; the wait cursor then stays on until the last one.
    if (capture_.Advance()) {
        if (captureTile) captureTile(capture_.scale(), capture_.tileX(), capture_.tileY());
        return;
    }
    std::string error;
    // The file must be written before EndCapture ends capture_.
    if (capture_.WriteFile(capturePath, &error) < 0 && reportError)
        reportError("The capture could not be written to " + capturePath + ": " + error);
    EndCapture();
    if (setWaitCursor) setWaitCursor(false);
}

void D3d9RenderTarget::EndCapture()
{
    capture_.End();
    if (readSurface_ != nullptr) readSurface_->Release();
    readSurface_ = nullptr;
    if (readTexture_ != nullptr) readTexture_->Release();
    readTexture_ = nullptr;
    // Tested before the flag is cleared, so drawing returns to the full view only if a tile had
    // been announced; a failed start sends nothing.
    if (capturing && captureTile) captureTile(0, 0, 0);
    capturing = false;
    captureRequest = false;
}

}  // namespace kxview
