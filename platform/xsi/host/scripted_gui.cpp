// The scripted user of xsihost: windows that forward to the real ones.
#include "scripted_gui.h"

#include <platform/codepage.h>
#include <platform/message.h>

#include <algorithm>
#include <cstdio>

namespace xsihost {
namespace {

using kxgui::Notification;

// Wx takes timer ids of its own per window; this one is the script's.
constexpr int kPressTimer = 0x7ff1;
constexpr int kPressDelayMs = 400;
constexpr int kMaxLooks = 15;

std::string Utf8(std::string_view cp932) {
  return kxplat::Cp932ToUtf8(std::string(cp932)).value_or(std::string(cp932));
}

}  // namespace

class ScriptedWindow : public kxgui::Window {
 public:
  ScriptedWindow(ScriptedGui& gui, const kxgui::WindowSpec& spec)
      : gui_(gui), spec_(spec), inner_(gui.inner_.CreateWindow(spec)) {
    inner_->SetHandler([this](const Notification& n) { OnInner(n); });
  }
  ~ScriptedWindow() override { inner_->SetHandler(nullptr); }

  void SetHandler(std::function<void(const Notification&)> handler) override { handler_ = std::move(handler); }
  std::string GetText(int id) const override { return inner_->GetText(id); }
  void SetText(int id, std::string_view text) override { inner_->SetText(id, text); }
  void AppendText(int id, std::string_view text) override { inner_->AppendText(id, text); }
  void SetMaxLength(int id, int length) override { inner_->SetMaxLength(id, length); }
  void GetTextSelection(int id, int& start, int& end) const override { inner_->GetTextSelection(id, start, end); }
  void SetTextSelection(int id, int start, int end) override { inner_->SetTextSelection(id, start, end); }
  bool IsChecked(int id) const override { return inner_->IsChecked(id); }
  void SetChecked(int id, bool checked) override { inner_->SetChecked(id, checked); }
  bool IsEnabled(int id) const override { return inner_->IsEnabled(id); }
  void Enable(int id, bool enabled) override { inner_->Enable(id, enabled); }
  bool IsShown(int id) const override { return inner_->IsShown(id); }
  void Show(int id, bool shown) override { inner_->Show(id, shown); }
  void SetFocus(int id) override { inner_->SetFocus(id); }
  int GetFocus() const override { return inner_->GetFocus(); }
  void SetDefaultButton(int id) override { inner_->SetDefaultButton(id); }
  kxgui::Rect GetControlRect(int id) const override { return inner_->GetControlRect(id); }
  void SetControlRect(int id, const kxgui::Rect& rect) override { inner_->SetControlRect(id, rect); }
  void SetControlImage(int id, int image) override { inner_->SetControlImage(id, image); }
  int GetControlImage(int id) const override { return inner_->GetControlImage(id); }
  void ClearItems(int id) override { inner_->ClearItems(id); }
  void AppendItem(int id, std::string_view text) override { inner_->AppendItem(id, text); }
  void RemoveItem(int id, int index) override { inner_->RemoveItem(id, index); }
  int GetItemCount(int id) const override { return inner_->GetItemCount(id); }
  std::string GetItemText(int id, int index) const override { return inner_->GetItemText(id, index); }
  int GetSelection(int id) const override { return inner_->GetSelection(id); }
  void SetSelection(int id, int index) override { inner_->SetSelection(id, index); }
  void SetProgressRange(int id, int maximum) override { inner_->SetProgressRange(id, maximum); }
  int GetProgressRange(int id) const override { return inner_->GetProgressRange(id); }
  void SetProgress(int id, int position) override { inner_->SetProgress(id, position); }
  int GetProgress(int id) const override { return inner_->GetProgress(id); }
  void CheckMenuItem(int command, bool checked) override { inner_->CheckMenuItem(command, checked); }
  bool IsMenuItemChecked(int command) const override { return inner_->IsMenuItemChecked(command); }
  void EnableMenuItem(int command, bool enabled) override { inner_->EnableMenuItem(command, enabled); }
  bool IsMenuItemEnabled(int command) const override { return inner_->IsMenuItemEnabled(command); }
  bool HasMenuItem(int command) const override { return inner_->HasMenuItem(command); }
  void RemoveMenuItem(int command) override { inner_->RemoveMenuItem(command); }
  void AppendMenuItem(int menuIndex, const kxgui::MenuItemSpec& item) override {
    inner_->AppendMenuItem(menuIndex, item);
  }
  std::string GetMenuItemText(int command) const override { return inner_->GetMenuItemText(command); }
  void SetTitle(std::string_view title) override { inner_->SetTitle(title); }
  std::string GetTitle() const override { return inner_->GetTitle(); }
  void ShowWindow(bool shown) override {
    if (shown) Shown();
    inner_->ShowWindow(shown);
  }
  bool IsWindowShown() const override { return inner_->IsWindowShown(); }
  void Activate() override {
    Shown();
    inner_->Activate();
  }
  bool IsActive() const override { return inner_->IsActive(); }
  void Raise() override { inner_->Raise(); }
  void Minimize(bool minimized) override { inner_->Minimize(minimized); }
  bool IsMinimized() const override { return inner_->IsMinimized(); }
  kxgui::Rect GetRect() const override { return inner_->GetRect(); }
  void SetRect(const kxgui::Rect& rect) override { inner_->SetRect(rect); }
  void SetAccelerators(const std::vector<kxgui::Accelerator>& table) override { inner_->SetAccelerators(table); }
  void AcceptFiles(bool accept) override { inner_->AcceptFiles(accept); }
  void StartTimer(int timerId, int periodMs) override { inner_->StartTimer(timerId, periodMs); }
  void StopTimer(int timerId) override { inner_->StopTimer(timerId); }
  int RunModal() override {
    Shown();
    ended_ = false;
    inner_->StartTimer(kPressTimer, kPressDelayMs);
    const int result = inner_->RunModal();
    ended_ = true;
    return result;
  }
  void EndModal(int result) override {
    ended_ = true;
    inner_->EndModal(result);
  }
  bool IsItemSelected(int id, int index) const override { return inner_->IsItemSelected(id, index); }
  void SelectItem(int id, int index, bool selected) override { inner_->SelectItem(id, index, selected); }
  void Repaint() override { inner_->Repaint(); }
  std::unique_ptr<kxgui::Window> CreatePage(int tabId, int index, const kxgui::WindowSpec& spec) override {
    return inner_->CreatePage(tabId, index, spec);
  }
  bool HasControl(int id) const override { return inner_->HasControl(id); }
  bool CapturePixels(std::vector<unsigned>& pixels, int& width, int& height) const override {
    return inner_->CapturePixels(pixels, width, height);
  }

 private:
  void Shown() { gui_.shown_.push_back(Utf8(inner_->GetTitle())); }

  void OnInner(const Notification& n) {
    if (n.event == kxgui::Event::Timer && n.id == kPressTimer) return Press();
    if (handler_) handler_(n);
  }

  // The user looks at the window, then clicks.
  void Press() {
    inner_->StopTimer(kPressTimer);
    // The picture comes first: a run without presses keeps it too.
    if (!gui_.screenshot_.empty() && !Screenshot()) return;
    // A window the script did not foresee is cancelled rather than waited on.
    if (gui_.presses_.empty()) return inner_->EndModal(kxplat::IDCANCEL);
    const int id = gui_.presses_.front();
    gui_.presses_.pop_front();
    // The user cannot click what is disabled or hidden.
    if (!inner_->IsEnabled(id) || !inner_->IsShown(id)) {
      std::fprintf(stderr, "xsihost: control %d is not there to click\n", id);
      inner_->StartTimer(kPressTimer, kPressDelayMs);
      return;
    }
    for (const kxgui::ControlSpec& c : spec_.controls) {
      if (c.id != id) continue;
      if (c.kind == kxgui::ControlKind::Check) inner_->SetChecked(id, !inner_->IsChecked(id));
      if (c.kind == kxgui::ControlKind::Radio) inner_->SetChecked(id, true);
    }
    if (handler_) handler_({kxgui::Event::Clicked, id});
    // Still open (a setting dialog came and went): the next id is for it.
    if (!ended_) inner_->StartTimer(kPressTimer, kPressDelayMs);
  }

  // False while the window should be looked at again: a display shared
  // with other programs may still show another window over this one, or
  // nothing yet.
  bool Screenshot() {
    inner_->Raise();
    inner_->Repaint();
    std::vector<unsigned> pixels;
    int width = 0, height = 0;
    const bool captured = inner_->CapturePixels(pixels, width, height);
    const bool plain = captured && std::all_of(pixels.begin(), pixels.end(), [&](unsigned p) { return p == pixels[0]; });
    if ((!captured || plain) && ++looks_ < kMaxLooks) {
      inner_->StartTimer(kPressTimer, kPressDelayMs);
      return false;
    }
    if (!captured || !WritePpm(gui_.screenshot_, pixels, width, height))
      std::fprintf(stderr, "xsihost: cannot write the screenshot %s\n", gui_.screenshot_.c_str());
    gui_.screenshot_.clear();
    return true;
  }

  ScriptedGui& gui_;
  kxgui::WindowSpec spec_;
  int looks_ = 0;
  std::unique_ptr<kxgui::Window> inner_;
  std::function<void(const Notification&)> handler_;
  bool ended_ = true;
};

ScriptedGui::ScriptedGui(kxgui::Gui& inner, std::vector<int> presses, std::string screenshot)
    : inner_(inner), presses_(presses.begin(), presses.end()), screenshot_(std::move(screenshot)) {}

std::unique_ptr<kxgui::Window> ScriptedGui::CreateWindow(const kxgui::WindowSpec& spec) {
  return std::make_unique<ScriptedWindow>(*this, spec);
}

// The scripted user reads a message box and takes its default button; it
// cancels the choosers. Neither waits for a real user.
int ScriptedGui::MessageBox(kxgui::Window*, std::string_view text, std::string_view caption, unsigned flags) {
  shown_.push_back(Utf8(caption) + ": " + Utf8(text));
  const bool second = (flags & kxgui::MB_DEFBUTTON2) != 0;
  switch (flags & 0x0F) {
    case kxplat::MB_YESNO:
    case kxplat::MB_YESNOCANCEL: return second ? kxplat::IDNO : kxplat::IDYES;
    case kxplat::MB_OKCANCEL: return second ? kxplat::IDCANCEL : kxplat::IDOK;
    default: return kxplat::IDOK;
  }
}

bool ScriptedGui::ChooseFile(kxgui::Window*, const std::vector<kxgui::FileFilter>&, std::string_view, std::string&) {
  return false;
}

bool ScriptedGui::ChooseFolder(kxgui::Window*, std::string_view title, std::string&) {
  shown_.push_back(Utf8(title));
  return false;
}

bool WritePpm(const std::string& path, const std::vector<unsigned>& pixels, int width, int height) {
  if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height)) return false;
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  std::fprintf(out, "P6\n%d %d\n255\n", width, height);
  std::vector<unsigned char> rgb(pixels.size() * 3);
  for (size_t i = 0; i < pixels.size(); ++i) {
    rgb[3 * i] = (pixels[i] >> 16) & 0xff;
    rgb[3 * i + 1] = (pixels[i] >> 8) & 0xff;
    rgb[3 * i + 2] = pixels[i] & 0xff;
  }
  bool ok = std::fwrite(rgb.data(), 1, rgb.size(), out) == rgb.size();
  return std::fclose(out) == 0 && ok;
}

}  // namespace xsihost
