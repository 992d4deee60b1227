// The log window's text: one line per file copied or deleted, the last 180
// kept.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include <platform/gui/gui.h>

namespace instavel {

class InstallLog {
 public:
  static constexpr size_t kMaxEntries = 180;

  // The multi-line edit that shows the log; null detaches it.
  void Attach(kxgui::Window* window, int editId);

  // "<action> <text>" as a new last line. False when no window shows the log.
  bool Append(std::string_view action, std::string_view text);
  void Clear();

  const std::deque<std::string>& Entries() const { return entries_; }

 private:
  kxgui::Window* window_ = nullptr;
  int editId_ = 0;
  std::deque<std::string> entries_;
};

}  // namespace instavel
