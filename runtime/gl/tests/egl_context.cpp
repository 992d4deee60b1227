// egl_context.cpp - the surfaceless EGL context of the OpenGL tests.
#include "egl_context.h"

#include <epoxy/egl.h>

namespace kxgl_test {

// Gives the tests a current OpenGL context with no window, and a framebuffer to stand in for the
// missing surface. Create stores the display and the context as soon as it has them, so the
// destructor can clean up after a failure at a later step. An Offscreen has to be made and
// destroyed while such a context is current, and it stays bound from its constructor on, which
// Read and the tests' draws rely on.
bool EglContext::Create()
{
    // Asked with no display, since this extension has to be known before a display can be
    // requested through it.
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
        error_ = "EGL_MESA_platform_surfaceless is not offered";
        return false;
    }
    EGLDisplay dpy = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (dpy == EGL_NO_DISPLAY || !eglInitialize(dpy, &major, &minor)) {
        error_ = "no surfaceless EGL display";
        return false;
    }
    display_ = dpy;
    // EGL starts out bound to OpenGL ES, so without this call the context would not be a desktop
    // one.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        error_ = "EGL cannot bind OpenGL";
        return false;
    }
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // Finding no config is not an error yet: creation is tried with a null config, and a refusal
    // is reported there.
    if (!eglChooseConfig(dpy, configAttribs, &config, 1, &count) || count < 1) config = nullptr;
    // The fixtures use glMatrixMode and glLoadIdentity, which a core profile does not have.
    const EGLint contextAttribs[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                     EGL_NONE};
    EGLContext ctx = eglCreateContext(dpy, config, EGL_NO_CONTEXT, contextAttribs);
    if (ctx == EGL_NO_CONTEXT) {
        error_ = "no OpenGL compatibility context";
        return false;
    }
    context_ = ctx;
    if (!eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx)) {
        error_ = "the context cannot be made current without a surface";
        return false;
    }
    return true;
}

EglContext::~EglContext()
{
    if (!display_) return;
    // A context that is still current would not be destroyed until it is released, so it is
    // released first.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(display_, context_);
    // The display stays initialised: terminating it unloads the driver,
    // after which the leak checker cannot name the driver's own allocations.
}

}  // namespace kxgl_test

#include <epoxy/gl.h>

namespace kxgl_test {

Offscreen::Offscreen(int size)
{
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size, size);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size, size);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glViewport(0, 0, size, size);
}

Offscreen::~Offscreen()
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(1, &depth_);
    glDeleteRenderbuffers(1, &colour_);
    glDeleteFramebuffers(1, &fbo_);
}

// Reads the framebuffer bound at the time and does not bind fbo_ itself.
void Offscreen::Read(int x, int y, std::uint8_t rgba[4]) const
{
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

}  // namespace kxgl_test
