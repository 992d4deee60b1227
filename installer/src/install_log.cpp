// The log window's text.
#include "installer/install_log.h"

namespace instavel {

void InstallLog::Attach(kxgui::Window* window, int editId) {
  window_ = window;
  editId_ = editId;
}

bool InstallLog::Append(std::string_view action, std::string_view text) {
  if (!window_) return false;
  std::string line;
  line.reserve(action.size() + text.size() + 2);
  line.append(action).append(" ").append(text).append("\n");
  if (entries_.size() >= kMaxEntries) {
    // The oldest line goes; the edit shows what the log holds.
    entries_.pop_front();
    entries_.push_back(std::move(line));
    std::string all;
    for (const std::string& entry : entries_) all += entry;
    window_->SetText(editId_, all);
  } else {
    window_->AppendText(editId_, line);
    entries_.push_back(std::move(line));
  }
  window_->SetTextSelection(editId_, 1 << 30, -1);  // caret at the end
  return true;
}

void InstallLog::Clear() {
  entries_.clear();
  if (window_) window_->SetText(editId_, "");
}

}  // namespace instavel
