// Numeric edit boxes of the viewer pages: the input filters run on every
// change of a box, the readers of its value, and the slider and edit pairs
// (colour components, intensities) with the Ctrl rule of R, G, B triples.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include <platform/gui/gui.h>

namespace kxview {

// The character left of the caret must be a digit, "." or "-" and fit the
// number: one ".", not first and not after "-" (and none when integers
// only); one "-", first; nothing in front of a "-". A refused character is
// removed with a warning beep and the caret goes back one place.
void FilterNumberEdit(kxgui::Window& window, kxgui::Gui& gui, int id, bool integersOnly);
// Digits only; a value of 256 or more becomes "255".
void FilterColorEdit(kxgui::Window& window, kxgui::Gui& gui, int id);

// The box's text (its first 19 characters) as a number; 0 when it is none.
float ReadEditFloat(const kxgui::Window& window, int id);
int ReadEditInt(const kxgui::Window& window, int id);

// One colour component or intensity shown by an edit and a slider. The GUI
// layer's sliders count from 1, so a slider shows value + 1 for colours.
struct SliderEdit {
    int edit = 0, slider = 0;
    bool intensity = false;  // "%f" text, slider at value x 100; else "%d" of 0..255
    float* value = nullptr;  // colours: component 0..1 (slider / 255)
    int maximum = 0;         // the slider's last position; 0: 255 for colours, 1000 for intensities
    bool bytes = false;      // colours kept as 0..255 themselves
};

class SliderEditGroup {
public:
    // `ctrlHeld` tells whether Ctrl is down while a slider moves.
    SliderEditGroup(kxgui::Window& window, kxgui::Gui& gui, std::function<bool()> ctrlHeld)
        : window_(window), gui_(gui), ctrlHeld_(std::move(ctrlHeld)) {}

    void Add(const SliderEdit& pair);
    // Three colour pairs that follow each other with Ctrl.
    void AddTriple(const std::array<SliderEdit, 3>& rgb);
    // Any number of pairs that follow each other with Ctrl.
    void AddLinked(const std::vector<SliderEdit>& pairs);
    void Clear() { entries_.clear(); }
    // Sets ranges, slider positions and texts from the values.
    void Show();
    // A page's notification; true when it was one of these controls. Ctrl
    // counts when the notification or `ctrlHeld` says it is down.
    bool Handle(const kxgui::Notification& n);
    // Runs after a pair's value changed through its edit or slider.
    std::function<void()> changed;

private:
    void ShowPair(const SliderEdit& p);
    int SliderPosition(const SliderEdit& p) const;
    kxgui::Window& window_;
    kxgui::Gui& gui_;
    std::function<bool()> ctrlHeld_;
    struct Entry {
        SliderEdit pair;
        int triple = -1;  // first index of its linked pairs
        int linked = 1;   // how many pairs follow each other
    };
    std::vector<Entry> entries_;
    bool writing_ = false;
};

}  // namespace kxview
