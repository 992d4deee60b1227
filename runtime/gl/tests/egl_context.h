// egl_context.h - an OpenGL compatibility-profile context without a display:
// EGL on Mesa's surfaceless platform (llvmpipe where there is no GPU), and
// an offscreen colour buffer to draw into and read back.
#pragma once

#include <cstdint>
#include <string>

namespace kxgl_test {

class EglContext {
public:
    EglContext() = default;
    ~EglContext();
    EglContext(const EglContext &) = delete;
    EglContext &operator=(const EglContext &) = delete;

    // Makes the context current; false with a reason in error().
    bool Create();
    const std::string &error() const { return error_; }

private:
    void *display_ = nullptr;
    void *context_ = nullptr;
    std::string error_;
};

// A size x size RGBA framebuffer bound for drawing, with the viewport on it.
class Offscreen {
public:
    explicit Offscreen(int size);
    ~Offscreen();
    Offscreen(const Offscreen &) = delete;
    Offscreen &operator=(const Offscreen &) = delete;

    bool complete() const { return complete_; }
    // RGBA of the pixel at (x, y), y from the bottom.
    void Read(int x, int y, std::uint8_t rgba[4]) const;

private:
    unsigned fbo_ = 0, colour_ = 0, depth_ = 0;
    bool complete_ = false;
};

}  // namespace kxgl_test
