// Input filters, edit readers and slider and edit pairs of the pages.
#include "viewer/app/edit_filters.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <platform/message.h>

namespace kxview {

namespace {

// The filters write the box again, which notifies again: that second round
// must not judge the text anew.
bool g_filtering = false;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Takes out the character left of the caret, which must lie between 1 and the text's length:
// "12a3" with the caret at 3 becomes "123" with the caret at 2. The caret is set last because the
// text was written anew.
void Refuse(kxgui::Window& window, kxgui::Gui& gui, int id, std::string text, int caret)
{
    text.erase(size_t(caret - 1), 1);
    gui.Beep(kxplat::MB_ICONEXCLAMATION);
    g_filtering = true;
    window.SetText(id, text);
    g_filtering = false;
    window.SetTextSelection(id, caret - 1, caret - 1);
}

// Only the first 19 characters of a box count as its value.
std::string EditValueText(const kxgui::Window& window, int id) { return window.GetText(id).substr(0, 19); }

}  // namespace

// Judges only the character left of the caret, the one just typed. A point needs a digit before it
// and may occur once, so "-.5" and a second point in "1.5." are refused; a minus may only stand
// first.
void FilterNumberEdit(kxgui::Window& window, kxgui::Gui& gui, int id, bool integersOnly)
{
    if (g_filtering) return;
    int start = 0, caret = 0;
    window.GetTextSelection(id, start, caret);
    std::string text = window.GetText(id);
    if (text.size() > 255) text.resize(255);
    if (caret <= 0 || caret > int(text.size())) return;
    const size_t at = size_t(caret - 1);
    const char c = text[at];
    bool refused = false;
    if (!IsDigit(c) && c != '.' && c != '-') {
        refused = true;
    } else if (c == '.') {
        refused = integersOnly || std::count(text.begin(), text.end(), '.') > 1 || at == 0 || text[at - 1] == '-';
    } else if (c == '-') {
        refused = at != 0 || std::count(text.begin(), text.end(), '-') > 1;
    }
    // Also refuses a character typed in front of the minus, such as the 1 in "1-5".
    if (at + 1 < text.size() && text[at + 1] == '-') refused = true;
    if (refused) Refuse(window, gui, id, text, caret);
}

void FilterColorEdit(kxgui::Window& window, kxgui::Gui& gui, int id)
{
    if (g_filtering) return;
    int start = 0, caret = 0;
    window.GetTextSelection(id, start, caret);
    std::string text = window.GetText(id);
    if (caret > 0 && caret <= int(text.size()) && !IsDigit(text[size_t(caret - 1)])) {
        Refuse(window, gui, id, text, caret);
        // Read again, since Refuse has changed the box and the limit applies to what is left.
        text = window.GetText(id);
    }
    // Larger numbers are replaced, not refused: 300 becomes 255.
    if (std::atoi(text.c_str()) >= 256) {
        g_filtering = true;
        window.SetText(id, "255");
        g_filtering = false;
    }
}

// Reads the leading number and ignores what follows; an empty box or a lone "-" gives 0.
float ReadEditFloat(const kxgui::Window& window, int id)
{
    return float(std::strtod(EditValueText(window, id).c_str(), nullptr));
}

int ReadEditInt(const kxgui::Window& window, int id) { return std::atoi(EditValueText(window, id).c_str()); }

// The -1 marks a pair without partners, which Ctrl doesn't widen.
void SliderEditGroup::Add(const SliderEdit& pair) { entries_.push_back({pair, -1}); }

void SliderEditGroup::AddTriple(const std::array<SliderEdit, 3>& rgb) { AddLinked({rgb.begin(), rgb.end()}); }

// Each entry notes the index of the first partner and their number, so linked pairs must stay next
// to each other in entries_.
void SliderEditGroup::AddLinked(const std::vector<SliderEdit>& pairs)
{
    const int first = int(entries_.size());
    for (const SliderEdit& p : pairs) entries_.push_back({p, first, int(pairs.size())});
}

namespace {

// An explicit maximum wins; otherwise an intensity ends at 1000 and a colour at 255.
int Maximum(const SliderEdit& p) { return p.maximum > 0 ? p.maximum : p.intensity ? 1000 : 255; }
// Slider units per unit of value: an intensity of 1.5 is 150, a byte value stays as it is, and a
// colour of 0.5 becomes 127.
float Scale(const SliderEdit& p) { return p.intensity ? 100.0f : p.bytes ? 1.0f : 255.0f; }

}  // namespace

// Slider positions start at 1, hence the added one. An intensity of 1.5 stands at 151, and 12 is
// held at 1001; a missing value counts as 0.
int SliderEditGroup::SliderPosition(const SliderEdit& p) const
{
    const float v = p.value != nullptr ? *p.value : 0;
    return std::clamp(int(v * Scale(p)), 0, Maximum(p)) + 1;
}

void SliderEditGroup::ShowPair(const SliderEdit& p)
{
    // Keeps Handle from reading the shown text back. A colour of 0.5 is shown as 127, which would
    // otherwise be stored as about 0.498.
    writing_ = true;
    window_.SetProgress(p.slider, SliderPosition(p));
    const float v = p.value != nullptr ? *p.value : 0;
    window_.SetText(p.edit, p.intensity ? kxgui::FormatFloatKept(v, false) : std::to_string(int(v * Scale(p))));
    writing_ = false;
}

void SliderEditGroup::Show()
{
    for (const Entry& e : entries_) {
        // One more than the maximum, because position 1 stands for 0. The range is set before the
        // position that depends on it.
        window_.SetProgressRange(e.pair.slider, Maximum(e.pair) + 1);
        ShowPair(e.pair);
    }
}

// Returns true for a notification of one of its pairs. Typed text goes through the filter before
// it is read, then moves the slider; the box isn't rewritten from the value, so typing isn't
// disturbed. The changed callback is optional.
bool SliderEditGroup::Handle(const kxgui::Notification& n)
{
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (n.event == kxgui::Event::TextChanged && n.id == e.pair.edit) {
            if (writing_) return true;
            if (e.pair.intensity) {
                FilterNumberEdit(window_, gui_, e.pair.edit, false);
                if (e.pair.value) *e.pair.value = ReadEditFloat(window_, e.pair.edit);
            } else {
                FilterColorEdit(window_, gui_, e.pair.edit);
                if (e.pair.value) *e.pair.value = float(ReadEditInt(window_, e.pair.edit)) / Scale(e.pair);
            }
            writing_ = true;
            window_.SetProgress(e.pair.slider, SliderPosition(e.pair));
            writing_ = false;
            if (changed) changed();
            return true;
        }
        if (n.event == kxgui::Event::Scrolled && n.id == e.pair.slider) {
            const int position = window_.GetProgress(e.pair.slider) - 1;
            const bool ctrl = (n.modifiers & kxgui::kCtrl) != 0 || (ctrlHeld_ && ctrlHeld_());
            // With Ctrl held, a linked slider sets its partners to the same position: if a triple
            // starts at index 3, moving entry 4 writes entries 3 to 5. Each value uses its own
            // scale.
            const bool all = e.triple >= 0 && ctrl;
            const size_t first = all ? size_t(e.triple) : i, last = all ? first + size_t(e.linked) : i + 1;
            for (size_t k = first; k < last; ++k) {
                const SliderEdit& p = entries_[k].pair;
                if (p.value) *p.value = float(position) / Scale(p);
                ShowPair(p);
            }
            if (changed) changed();
            return true;
        }
    }
    return false;
}

}  // namespace kxview
