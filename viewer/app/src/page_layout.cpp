// Row-by-row placement of page controls.
#include "page_layout.h"

namespace kxview {

using kxgui::ControlKind;
using kxgui::ControlSpec;
using kxgui::Rect;

// Moves down only if the row holds something, so repeated calls leave no blank rows.
void FlowLayout::Break()
{
    if (x_ > kIndent) y_ += row_ + 2;
    x_ = kIndent;
}

void FlowLayout::EndGroup()
{
    Break();
    if (group_ < 0) return;
    // Group gave the box no height; its bottom is known only now, after the last row has been
    // closed.
    controls_[size_t(group_)].rect.bottom = y_ + 2;
    y_ += 8;
    group_ = -1;
}

void FlowLayout::Group(const std::string& caption)
{
    EndGroup();
    // An index, because a pointer into the vector would dangle when it grows.
    group_ = int(controls_.size());
    controls_.push_back({0, ControlKind::Group, caption, Rect{4, y_, width_ - 4, y_}});
    y_ += 18;
}

void FlowLayout::Add(int id, ControlKind kind, const std::string& text, int width, bool readOnly)
{
    if (x_ > kIndent && x_ + width > width_ - 8) Break();
    ControlSpec c{id, kind, text, Rect{x_, y_, x_ + width, y_ + row_}};
    c.readOnly = readOnly;
    controls_.push_back(c);
    x_ += width + 4;
}

void FlowLayout::AddTall(int id, ControlKind kind, int height)
{
    Break();
    controls_.push_back({id, kind, "", Rect{kIndent, y_, width_ - kIndent, y_ + height}});
    y_ += height + 4;
}

void FlowLayout::Skip(int height)
{
    Break();
    y_ += height;
}

std::vector<ControlSpec> FlowLayout::Finish()
{
    EndGroup();
    // The controls are moved out, so the layout is finished with after this call.
    return std::move(controls_);
}

}  // namespace kxview
