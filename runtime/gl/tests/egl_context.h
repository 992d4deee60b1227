// egl_context.h - an OpenGL compatibility-profile context without a display:
// EGL on Mesa's surfaceless platform (llvmpipe where there is no GPU).
#pragma once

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

}  // namespace kxgl_test
