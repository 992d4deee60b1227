// Places the controls of a page row by row inside captioned group boxes;
// where each control stands is ours to choose, only ids, kinds and texts
// are fixed.
#pragma once

#include <string>
#include <vector>

#include <platform/codepage.h>
#include <platform/gui/gui.h>

namespace kxview {

// Page texts are written here in UTF-8; windows take CP932 bytes.
inline std::string J(std::string_view utf8) { return kxplat::Utf8ToCp932(utf8).value_or(std::string(utf8)); }

class FlowLayout {
public:
    FlowLayout(int width, int top = 8, int rowHeight = 22) : width_(width), y_(top), row_(rowHeight) {}

    // Ends the open group and starts one on a new row.
    void Group(const std::string& caption);
    // Left to right; a control that does not fit starts a new row.
    void Add(int id, kxgui::ControlKind kind, const std::string& text, int width, bool readOnly = false);
    // A control of its own height (data trees), on a row of its own.
    void AddTall(int id, kxgui::ControlKind kind, int height);
    void Break();
    // Leaves room for something placed apart (sub-pages).
    void Skip(int height);
    std::vector<kxgui::ControlSpec> Finish();
    int Bottom() const { return y_ + (x_ > kIndent ? row_ : 0); }

private:
    static constexpr int kIndent = 12;
    void EndGroup();
    std::vector<kxgui::ControlSpec> controls_;
    int width_, y_, row_;
    int x_ = kIndent;
    int group_ = -1;  // index of the open group box
};

}  // namespace kxview
