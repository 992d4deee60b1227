// The OpenGL view over wxGLCanvas: a compatibility-profile context, mouse
// and key input, and the size following the frame.
#include <platform/gui/gl_view.h>

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/glcanvas.h>
#include <wx/panel.h>

#include <memory>

#include "wx_access.h"

namespace kxgui {
namespace {

class WxGlView : public GlView {
 public:
  WxGlView(wxWindow* panel, wxTopLevelWindow* top, const GlViewSpec& spec, const wxGLAttributes& attributes)
      : panel_(panel), margin_(spec.margin) {
    const wxSize client = panel->GetClientSize();
    canvas_ = new wxGLCanvas(panel, attributes, wxID_ANY, wxPoint(margin_, margin_),
                             wxSize(std::max(client.x - 2 * margin_, 1), std::max(client.y - 2 * margin_, 1)));
    wxGLContextAttrs context;
    context.CompatibilityProfile().EndList();
    context_ = std::make_unique<wxGLContext>(canvas_, nullptr, &context);
    top->SetWindowStyleFlag(wxDEFAULT_FRAME_STYLE);
    alive_ = std::make_shared<bool>(true);
    std::weak_ptr<bool> alive = alive_;
    panel->Bind(wxEVT_SIZE, [this, alive](wxSizeEvent& e) {
      e.Skip();
      if (alive.expired()) return;
      const wxSize c = panel_->GetClientSize();
      canvas_->SetSize(margin_, margin_, std::max(c.x - 2 * margin_, 1), std::max(c.y - 2 * margin_, 1));
    });
    canvas_->Bind(wxEVT_SIZE, [this, alive](wxSizeEvent& e) {
      e.Skip();
      if (alive.expired() || !onResize_) return;
      const wxSize s = canvas_->GetClientSize();
      onResize_(s.x, s.y);
    });
    // The view paints on the timer; a paint event only validates.
    canvas_->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { wxPaintDC dc(canvas_); });
    canvas_->Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
    const std::pair<wxEventTypeTag<wxMouseEvent>, GlInput::Kind> mouse[] = {
        {wxEVT_LEFT_DOWN, GlInput::LeftDown},     {wxEVT_LEFT_UP, GlInput::LeftUp},
        {wxEVT_MIDDLE_DOWN, GlInput::MiddleDown}, {wxEVT_MIDDLE_UP, GlInput::MiddleUp},
        {wxEVT_RIGHT_DOWN, GlInput::RightDown},   {wxEVT_RIGHT_UP, GlInput::RightUp},
        {wxEVT_MOTION, GlInput::Moved},
    };
    for (const auto& [type, kind] : mouse) {
      canvas_->Bind(type, [this, alive, kind = kind](wxMouseEvent& e) {
        e.Skip();
        if (alive.expired()) return;
        if (kind == GlInput::LeftDown || kind == GlInput::MiddleDown || kind == GlInput::RightDown)
          canvas_->SetFocus();
        GlInput in;
        in.kind = kind;
        in.x = e.GetX();
        in.y = e.GetY();
        in.left = e.LeftIsDown();
        in.middle = e.MiddleIsDown();
        in.right = e.RightIsDown();
        in.modifiers = Modifiers(e);
        Send(in);
      });
    }
    const std::pair<wxEventTypeTag<wxKeyEvent>, GlInput::Kind> keys[] = {{wxEVT_KEY_DOWN, GlInput::KeyDown}, {wxEVT_KEY_UP, GlInput::KeyUp}};
    for (const auto& [type, kind] : keys) {
      canvas_->Bind(type, [this, alive, kind = kind](wxKeyEvent& e) {
        e.Skip();
        if (alive.expired()) return;
        GlInput in;
        in.kind = kind;
        const int code = e.GetKeyCode();
        in.key = code == WXK_SHIFT ? kKeyShift : code == WXK_CONTROL ? kKeyControl : code;
        if (in.key >= 'a' && in.key <= 'z') in.key -= 'a' - 'A';
        in.modifiers = Modifiers(e);
        Send(in);
      });
    }
  }

  ~WxGlView() override {
    alive_.reset();
    context_.reset();
  }

  bool MakeCurrent() override { return canvas_->IsShownOnScreen() && canvas_->SetCurrent(*context_); }
  void SwapBuffers() override { canvas_->SwapBuffers(); }
  void GetSize(int& width, int& height) const override { canvas_->GetClientSize(&width, &height); }
  void OnInput(std::function<void(const GlInput&)> handler) override { onInput_ = std::move(handler); }
  void OnResize(std::function<void(int, int)> handler) override { onResize_ = std::move(handler); }

 private:
  static int Modifiers(const wxKeyboardState& s) {
    return (s.AltDown() ? kAlt : 0) | (s.ControlDown() ? kCtrl : 0) | (s.ShiftDown() ? kShift : 0);
  }
  void Send(const GlInput& in) {
    if (onInput_) onInput_(in);
  }

  wxWindow* panel_;
  int margin_;
  wxGLCanvas* canvas_ = nullptr;
  std::unique_ptr<wxGLContext> context_;
  std::shared_ptr<bool> alive_;
  std::function<void(const GlInput&)> onInput_;
  std::function<void(int, int)> onResize_;
};

}  // namespace

std::unique_ptr<GlView> CreateGlView(Window& frame, const GlViewSpec& spec) {
  wxGLAttributes attributes;
  attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(spec.depthBits).Stencil(spec.stencilBits).EndList();
  if (!wxGLCanvas::IsDisplaySupported(attributes)) return nullptr;
  return std::make_unique<WxGlView>(WxPanelOf(frame), WxTopOf(frame), spec, attributes);
}

}  // namespace kxgui
