// egl_device.cpp - the surfaceless EGL context and test devices.
#include <epoxy/egl.h>

#include <cstring>

#include "kxd3d9_testing.h"

namespace kxd3d_test {

namespace {

// Gives tests an OpenGL context that needs no window, a Direct3D 9 device and the drawn pixels as
// plain words. The context is built in a constructor that stops at the first step that fails and
// leaves the reason in a string; MakeGlCurrent passes that outcome on. CreateDevice and the read
// functions make no context themselves, so tests call MakeGlCurrent first. Pixel goes through
// ReadBackBuffer, and both read whatever surface is bound as render target 0.
struct Context {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    std::string error;
    bool ok = false;

    Context()
    {
        // With EGL_NO_DISPLAY this asks for client extensions, which can be queried before a
        // display exists.
        if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
            error = "EGL_MESA_platform_surfaceless is not offered";
            return;
        }
        display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
            error = "no surfaceless EGL display";
            return;
        }
        if (!eglBindAPI(EGL_OPENGL_API)) {
            error = "EGL cannot bind OpenGL";
            return;
        }
        const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                        EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        // Finding no config does not end the setup: creation is tried with a null config, and a
        // refusal shows up at eglCreateContext.
        if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count < 1) config = nullptr;
        const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 4, EGL_CONTEXT_MINOR_VERSION, 5,
                                         EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                         EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
        context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
        if (context == EGL_NO_CONTEXT) {
            error = "no OpenGL 4.5 compatibility context";
            return;
        }
        // With no surface there is no default framebuffer to show pixels in, so drawing has to go
        // to framebuffer objects.
        if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
            error = "the context cannot be made current without a surface";
            return;
        }
        ok = true;
    }
    ~Context()
    {
        if (display == EGL_NO_DISPLAY) return;
        // Unbound first, because EGL only marks a context for deletion while it is still current.
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
    }
};

}  // namespace

bool MakeGlCurrent(std::string *why)
{
    // Built on the first call and kept until exit. The context is current on the thread that made
    // that call; later calls only report the stored outcome, and a failure is not retried.
    static Context context;
    if (!context.ok && why) *why = context.error;
    return context.ok;
}

IDirect3DDevice9 *CreateDevice(int width, int height, D3DPRESENT_PARAMETERS *used)
{
    IDirect3D9 *d3d = Direct3DCreate9(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = static_cast<UINT>(width);
    pp.BackBufferHeight = static_cast<UINT>(height);
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.BackBufferCount = 1;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.Windowed = TRUE;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D24X8;
    pp.PresentationInterval = D3DPRESENT_INTERVAL_ONE;
    IDirect3DDevice9 *device = nullptr;
    d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &device);
    d3d->Release();
    // Copied after CreateDevice, which takes the structure by pointer and may write to it.
    if (used) *used = pp;
    return device;
}

std::vector<uint32_t> ReadBackBuffer(IDirect3DDevice9 *device)
{
    IDirect3DSurface9 *target = nullptr;
    device->GetRenderTarget(0, &target);
    D3DSURFACE_DESC desc{};
    target->GetDesc(&desc);
    D3DLOCKED_RECT locked{};
    // The words start at zero, so a failed lock returns a full-sized block of zeros.
    std::vector<uint32_t> pixels(static_cast<size_t>(desc.Width) * desc.Height);
    if (SUCCEEDED(target->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
        // Rows are copied one at a time because Pitch may be larger than the Width * 4 bytes of
        // pixels in a row.
        for (UINT y = 0; y < desc.Height; ++y)
            std::memcpy(pixels.data() + static_cast<size_t>(y) * desc.Width,
                        static_cast<const uint8_t *>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch,
                        desc.Width * 4);
        target->UnlockRect();
    }
    target->Release();
    return pixels;
}

uint32_t Pixel(IDirect3DDevice9 *device, int x, int y)
{
    D3DVIEWPORT9 v{};
    device->GetViewport(&v);
    const std::vector<uint32_t> all = ReadBackBuffer(device);
    IDirect3DSurface9 *target = nullptr;
    device->GetRenderTarget(0, &target);
    D3DSURFACE_DESC desc{};
    target->GetDesc(&desc);
    target->Release();
    // x and y must lie inside the target, as they index directly: (10, 63) at width 64 is word
    // 4042.
    return all[static_cast<size_t>(y) * desc.Width + static_cast<size_t>(x)];
}

}  // namespace kxd3d_test
