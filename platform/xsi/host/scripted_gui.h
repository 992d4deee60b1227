// xsihost's scripted user: the host's GUI passed through, except that the
// modal window on top, once its loop runs, gets a click on the next id of a
// list (as a user's click: a check box flips, a radio button checks), and
// the next while it stays open; one left without ids is cancelled; message boxes take their default
// button and choosers are cancelled unseen. The first modal window's client
// area can be kept as a picture, and every window and message shown is
// named, so a run on a virtual display never waits and shows what appeared.
#pragma once

#include <platform/gui/gui.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace xsihost {

class ScriptedGui : public kxgui::Gui {
 public:
  // `presses`: ids clicked in the modal window on top, in order;
  // `screenshot`: a PPM file for the first modal window's client area ("" for none).
  ScriptedGui(kxgui::Gui& inner, std::vector<int> presses, std::string screenshot);

  std::unique_ptr<kxgui::Window> CreateWindow(const kxgui::WindowSpec& spec) override;
  int MessageBox(kxgui::Window* owner, std::string_view text, std::string_view caption, unsigned flags) override;
  void Beep(unsigned flags) override { inner_.Beep(flags); }
  void SetCursor(kxgui::Cursor cursor) override { inner_.SetCursor(cursor); }
  bool ChooseFile(kxgui::Window* owner, const std::vector<kxgui::FileFilter>& filters,
                  std::string_view defaultExtension, std::string& path) override;
  bool ChooseFolder(kxgui::Window* owner, std::string_view title, std::string& path) override;
  int Run() override { return inner_.Run(); }
  void Quit(int code) override { inner_.Quit(code); }

  // Titles of the windows shown, in order (each once per showing), message
  // boxes as "caption: text" and folder choosers by title, as UTF-8.
  const std::vector<std::string>& Shown() const { return shown_; }

 private:
  friend class ScriptedWindow;
  kxgui::Gui& inner_;
  std::deque<int> presses_;
  std::string screenshot_;
  std::vector<std::string> shown_;
};

// The client area as a binary PPM; false when it cannot be read or written.
bool WritePpm(const std::string& path, const std::vector<unsigned>& pixels, int width, int height);

}  // namespace xsihost
