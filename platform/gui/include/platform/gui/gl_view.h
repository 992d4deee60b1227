// An OpenGL drawing surface filling the client area of a frame window, with
// the mouse and key input a render view needs. Implemented by the wx layer.
#pragma once

#include <functional>
#include <memory>

#include <platform/gui/gui.h>

namespace kxgui {

struct GlInput {
  enum Kind { KeyDown, KeyUp, LeftDown, LeftUp, MiddleDown, MiddleUp, RightDown, RightUp, Moved };
  Kind kind = Moved;
  int key = 0;        // KeyDown, KeyUp: upper-case ASCII, or kKeyShift / kKeyControl
  int x = 0, y = 0;   // client point of the surface
  bool left = false, middle = false, right = false;  // buttons held
  int modifiers = 0;  // kAlt, kCtrl, kShift held
};
inline constexpr int kKeyShift = 0x110, kKeyControl = 0x111;

struct GlViewSpec {
  int margin = 0;          // on each side, between the frame's client edge and the surface
  int depthBits = 24, stencilBits = 8;
};

class GlView {
 public:
  virtual ~GlView() = default;
  // The context exists from creation; false when it cannot be made current.
  virtual bool MakeCurrent() = 0;
  virtual void SwapBuffers() = 0;
  virtual void GetSize(int& width, int& height) const = 0;
  virtual void OnInput(std::function<void(const GlInput&)> handler) = 0;
  // The surface's new size after the frame was resized.
  virtual void OnResize(std::function<void(int width, int height)> handler) = 0;
};

// Null when the display offers no OpenGL visual with these bits. The frame
// becomes resizable.
std::unique_ptr<GlView> CreateGlView(Window& frame, const GlViewSpec& spec);

}  // namespace kxgui
