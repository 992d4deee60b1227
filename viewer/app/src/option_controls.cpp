// The option page's guide geometry, background, fog, render size and
// capture controls.
#include "viewer/app/option_controls.h"

#include <algorithm>
#include <cstdio>

#include "page_layout.h"

namespace kxview {

namespace {

using kxgui::ControlKind;
using kxgui::Event;

// The position of each text is the fog model number: Init fills the combo in this order, and
// Handle stores the selected position as fogModel. Reordering the texts would change what a stored
// number means, since FogModelText and FogModelValue count in the same order.
constexpr const char* kFogModels[4] = {"NONE  ", "LINEAR", "EXP   ", "EXP2  "};

// The value goes through a C variable argument list, so the format must take a double. FormatInt
// exists beside it because an int passed for "%f", or a double for "%d", is undefined behaviour.
std::string Format(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string FormatInt(const char* format, int value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The edit and slider ids given here must be the pairs that the constructor hands to the slider
// groups. Id 0 marks a caption that the code never addresses again.
void ColorRow(FlowLayout& l, const char* text, int edit, int slider)
{
    l.Add(0, ControlKind::Label, text, 60);
    l.Add(edit, ControlKind::Edit, "", 50);
    l.Add(slider, ControlKind::Slider, "", 150);
    l.Break();
}

// The last label starts empty and is filled by ShowIndexLabels with the table value behind the
// slider position. The widths keep the row whole: it ends at 363 from an indent of 12, and the
// page lets a row run to 479.
void IndexSlider(FlowLayout& l, const std::string& caption, const std::string& low, int slider,
                 const std::string& high, int label)
{
    l.Add(0, ControlKind::Label, caption, 95);
    l.Add(0, ControlKind::Label, low, 20);
    l.Add(slider, ControlKind::Slider, "", 120);
    l.Add(0, ControlKind::Label, high, 20);
    l.Add(label, ControlKind::Label, "", 80);
    l.Break();
}

}  // namespace

kxgui::WindowSpec OptionPageSpec(ViewerVariant variant)
{
    kxgui::WindowSpec s;
    // Integer arithmetic from left to right: 325 * 3 / 2 gives 487 and 482 * 3 / 2 gives 723.
    // Writing 3 / 2 first would yield 1 and lose the enlargement.
    s.width = 325 * 3 / 2;
    s.height = 482 * 3 / 2;
    FlowLayout l(s.width);
    l.Group(J("グリッド表示"));
    l.Add(kGridCheck, ControlKind::Check, "ON", 50);
    l.Break();
    IndexSlider(l, J("グリッドサイズ"), J("小"), kGridSizeSlider, J("大"), kGridSizeLabel);
    IndexSlider(l, J("グリッド数"), J("少"), kGridNumSlider, J("多"), kGridNumLabel);
    l.Add(kPlaneCheck, ControlKind::Check, J("平面表示 ON"), 110);
    l.Break();
    ColorRow(l, "R", kPlaneR, kPlaneSliderR);
    ColorRow(l, "G", kPlaneG, kPlaneSliderG);
    ColorRow(l, "B", kPlaneB, kPlaneSliderB);
    ColorRow(l, "A", kPlaneA, kPlaneSliderA);
    l.Add(kPlanePick, ControlKind::Button, "D", 30);
    l.Group(J("座標軸表示"));
    l.Add(kAxisCheck, ControlKind::Check, "ON", 50);
    l.Break();
    IndexSlider(l, J("座標軸サイズ"), J("小"), kAxisSizeSlider, J("大"), kAxisSizeLabel);
    l.Group(J("画面サイズ"));
    l.Add(0, ControlKind::Label, J("横サイズ"), 65);
    l.Add(kScreenWidth, ControlKind::Edit, "", 60);
    l.Add(0, ControlKind::Label, J("縦サイズ"), 65);
    l.Add(kScreenHeight, ControlKind::Edit, "", 60);
    l.Add(kScreenSet, ControlKind::Button, "Set", 50);
    // The combo exists for this variant alone, so Init and Handle test the variant before they
    // touch its id.
    if (variant == ViewerVariant::Direct3D9) {
        l.Group(J("頂点処理モード"));
        l.Add(kVertexProcessingCombo, ControlKind::ComboEdit, "", 120);
    }
    l.Group("Capture");
    l.Add(kCaptureSlider, ControlKind::Slider, "", 120);
    l.Add(kCaptureLabel, ControlKind::Label, "Resolusion  x1", 120);
    l.Add(kCaptureButton, ControlKind::Button, "Capure", 70);
    l.Group(J("背景色"));
    ColorRow(l, "R", kBackR, kBackSliderR);
    ColorRow(l, "G", kBackG, kBackSliderG);
    ColorRow(l, "B", kBackB, kBackSliderB);
    ColorRow(l, "Intensity", kBackIntensity, kBackIntensitySlider);
    l.Add(kBackPick, ControlKind::Button, "D", 30);
    l.Group(J("フォグ(Shader)"));
    l.Add(kFogCheck, ControlKind::Check, "ON", 50);
    l.Add(kDistanceFogCheck, ControlKind::Check, "DistanceFog", 105);
    l.Add(kFragmentFogCheck, ControlKind::Check, "FragmentFog", 105);
    l.Break();
    l.Add(0, ControlKind::Label, J("フォグモデル"), 90);
    l.Add(kFogModelCombo, ControlKind::ComboList, "", 100);
    l.Break();
    ColorRow(l, "R", kFogR, kFogSliderR);
    ColorRow(l, "G", kFogG, kFogSliderG);
    ColorRow(l, "B", kFogB, kFogSliderB);
    // No Break follows, so the button shares its row with the three fog numbers. The widths and
    // their gaps of 4 bring the last edit to 431, still within 479; widening these controls by
    // more than 48 in total would push Density onto a new row.
    l.Add(kFogPick, ControlKind::Button, "D", 30);
    l.Add(0, ControlKind::Label, "Near", 40);
    l.Add(kFogNear, ControlKind::Edit, "", 80);
    l.Add(0, ControlKind::Label, "Far", 30);
    l.Add(kFogFar, ControlKind::Edit, "", 80);
    l.Add(0, ControlKind::Label, "Density", 55);
    l.Add(kFogDensity, ControlKind::Edit, "", 80);
    s.controls = l.Finish();
    return s;
}

// The slider groups are given pointers into this object's own state, so a copied or moved
// OptionControls would have groups that still write to the old one. The window, gui and scene are
// used by reference and must outlive it.
OptionControls::OptionControls(kxgui::Window& window, kxgui::Gui& gui, CViewerScene& scene,
                               const OptionSettings& settings, int width, int height, kxgui::ColorChooser chooseColor)
    : state(settings), screenWidth(width), screenHeight(height), window_(window), gui_(gui), scene_(scene),
      chooseColor_(std::move(chooseColor)), plane_(window, gui, nullptr), back_(window, gui, nullptr),
      fog_(window, gui, nullptr)
{
    OptionSettings& s = state;
    // A Ctrl-drag moves all four plane sliders, alpha included.
    plane_.AddLinked({SliderEdit{kPlaneR, kPlaneSliderR, false, &s.planeColor[0]},
                      SliderEdit{kPlaneG, kPlaneSliderG, false, &s.planeColor[1]},
                      SliderEdit{kPlaneB, kPlaneSliderB, false, &s.planeColor[2]},
                      SliderEdit{kPlaneA, kPlaneSliderA, false, &s.planeColor[3]}});
    // backColor holds 0 to 255 while the plane and fog colours hold 0 to 1. These rows therefore
    // carry an extra true, and Pick is told the same through its bytes argument.
    back_.AddTriple({SliderEdit{kBackR, kBackSliderR, false, &s.backColor[0], 0, true},
                     SliderEdit{kBackG, kBackSliderG, false, &s.backColor[1], 0, true},
                     SliderEdit{kBackB, kBackSliderB, false, &s.backColor[2], 0, true}});
    back_.Add(SliderEdit{kBackIntensity, kBackIntensitySlider, true, &s.backIntensity, 100});
    fog_.AddTriple({SliderEdit{kFogR, kFogSliderR, false, &s.fogColor[0]},
                    SliderEdit{kFogG, kFogSliderG, false, &s.fogColor[1]},
                    SliderEdit{kFogB, kFogSliderB, false, &s.fogColor[2]}});
}

// Looks the tables up without clamping, so the three indexes must already be in range.
// OptionSettings::Read and the Scrolled branch of Handle both clamp before they store. The axis
// shares the grid's size table.
void OptionControls::ShowIndexLabels()
{
    window_.SetText(kGridSizeLabel, Format("%f", double(kGridSizeTable[state.gridSizeIndex])));
    window_.SetText(kGridNumLabel, FormatInt("%d", kGridCountTable[state.gridNumIndex]));
    window_.SetText(kAxisSizeLabel, Format("%f", double(kGridSizeTable[state.axisSizeIndex])));
}

// Carries state to the window, the reverse of Handle. Run it after state has been replaced as a
// whole, or the controls go on showing the old values.
void OptionControls::Init()
{
    OptionSettings& s = state;
    window_.SetChecked(kGridCheck, s.grid != 0);
    // Slider positions count from 1 and table indexes from 0: index 0 stands at position 1 and
    // index 6 at position 7. Handle takes the 1 off again.
    for (auto [slider, index] : {std::pair{kGridSizeSlider, &s.gridSizeIndex}, std::pair{kGridNumSlider, &s.gridNumIndex},
                                 std::pair{kAxisSizeSlider, &s.axisSizeIndex}}) {
        window_.SetProgressRange(slider, 7);
        window_.SetProgress(slider, *index + 1);
    }
    window_.SetChecked(kPlaneCheck, s.plane != 0);
    plane_.Show();
    window_.SetChecked(kAxisCheck, s.axis != 0);
    ShowIndexLabels();
    back_.Show();
    window_.SetChecked(kFogCheck, s.fogSwitch != 0);
    fog_.Show();
    window_.SetText(kFogNear, kxgui::FormatFloatKept(s.fogNear, false));
    window_.SetText(kFogFar, kxgui::FormatFloatKept(s.fogFar, false));
    window_.SetText(kFogDensity, kxgui::FormatFloatKept(s.fogDensity, false));
    // Emptied first, so that a second Init does not list the models twice.
    window_.ClearItems(kFogModelCombo);
    for (const char* t : kFogModels) window_.AppendItem(kFogModelCombo, t);
    window_.SetSelection(kFogModelCombo, std::clamp(s.fogModel, 0, 3));
    if (s.variant == ViewerVariant::Direct3D9) {
        window_.ClearItems(kVertexProcessingCombo);
        for (const char* t : {"AUTO", "HARDWARE", "SOFTWARE"}) window_.AppendItem(kVertexProcessingCombo, t);
        window_.SetSelection(kVertexProcessingCombo, std::clamp(s.vertexProcessing, 0, 2));
    }
    window_.SetChecked(kDistanceFogCheck, s.distanceFog != 0);
    window_.SetChecked(kFragmentFogCheck, s.fragmentFog != 0);
    window_.SetText(kScreenWidth, FormatInt("%d", screenWidth));
    window_.SetText(kScreenHeight, FormatInt("%d", screenHeight));
    // The capture scale is not part of OptionSettings, so each Init puts it back to 1, and the
    // slider and label with it.
    captureScale = 1;
    window_.SetProgressRange(kCaptureSlider, 6);
    window_.SetProgress(kCaptureSlider, 1);
    window_.SetText(kCaptureLabel, FormatInt("Resolution  x%d", captureScale));
}

// A negative reading is dropped and the last size stays in force; 0 is accepted. Any id other than
// kScreenWidth is taken as the height.
void OptionControls::SizeEditChanged(int id)
{
    const int value = ReadEditInt(window_, id);
    if (value >= 0) (id == kScreenWidth ? screenWidth : screenHeight) = value;
}

// Takes both sizes from the edit texts, not from the window itself, so the edits must already show
// the new size when this is called.
void OptionControls::RenderAreaResized()
{
    SizeEditChanged(kScreenWidth);
    SizeEditChanged(kScreenHeight);
}

// Lets the user choose a colour, starting from the current one. Only three floats are read and
// written, so the plane's alpha keeps its value. With no chooser set, or when the chooser returns
// false, the colour is left alone.
void OptionControls::Pick(float* rgb, bool bytes, SliderEditGroup& group)
{
    if (!chooseColor_) return;
    const float scale = bytes ? 1.0f : 255.0f;
    // Packed as 0xRRGGBB with fractions cut off. For a 0 to 1 colour, {1, 0.5, 0} becomes 255,
    // 127, 0, that is 0xFF7F00, and 127 comes back as 0.498. With bytes set the scale is 1, and
    // {32, 80, 0} becomes 0x205000.
    unsigned packed = unsigned(int(rgb[0] * scale)) << 16 | unsigned(int(rgb[1] * scale)) << 8 |
                      unsigned(int(rgb[2] * scale));
    if (!chooseColor_(&window_, packed)) return;
    rgb[0] = float((packed >> 16) & 0xFF) / scale;
    rgb[1] = float((packed >> 8) & 0xFF) / scale;
    rgb[2] = float(packed & 0xFF) / scale;
    // The colour was changed behind the group's back, so its edits and sliders have to be brought
    // up to date here.
    group.Show();
}

// Returns true once a notification has been dealt with, even if nothing changed. Changes go into
// state only; the scene sees them at the next Publish.
bool OptionControls::Handle(const kxgui::Notification& n)
{
    OptionSettings& s = state;
    const int id = n.id;
    if (n.event == Event::Clicked) {
        auto check = [&](int& field) {
            field = window_.IsChecked(id) ? 1 : 0;
            return true;
        };
        switch (id) {
        case kGridCheck: return check(s.grid);
        case kPlaneCheck: return check(s.plane);
        case kAxisCheck: return check(s.axis);
        case kFogCheck: return check(s.fogSwitch);
        case kDistanceFogCheck: return check(s.distanceFog);
        case kFragmentFogCheck: return check(s.fragmentFog);
        case kPlanePick: Pick(s.planeColor, false, plane_); return true;
        case kBackPick: Pick(s.backColor, true, back_); return true;
        case kFogPick: Pick(s.fogColor, false, fog_); return true;
        case kScreenSet:
            // The size applied is the one last accepted by SizeEditChanged, so typing alone
            // resizes nothing. A size of 640 x 480 asks for 644 x 484.
            if (setClientSize) setClientSize(screenWidth + 4, screenHeight + 4);
            return true;
        case kCaptureButton:
            // While a capture is pending the click is swallowed without a second request. If
            // capturePending is not set, nothing counts as pending.
            if (requestCapture && !(capturePending && capturePending())) requestCapture(captureScale);
            return true;
        default: break;
        }
    }
    if (n.event == Event::Scrolled) {
        // Other sliders give a null pointer here and fall through to the capture test, then to the
        // slider groups at the end.
        int* index = id == kGridSizeSlider ? &s.gridSizeIndex
                     : id == kGridNumSlider ? &s.gridNumIndex
                     : id == kAxisSizeSlider ? &s.axisSizeIndex
                                             : nullptr;
        if (index != nullptr) {
            *index = ClampIndex(window_.GetProgress(id) - 1);
            ShowIndexLabels();
            return true;
        }
        if (id == kCaptureSlider) {
            // The scale doubles with each step: position 1 gives 1, position 4 gives 8 and
            // position 6 gives 1 << 5, which is 32. The clamp also keeps the shift count from
            // going negative at position 0.
            captureScale = 1 << ClampIndex(window_.GetProgress(id) - 1, 5);
            window_.SetText(kCaptureLabel, FormatInt("Resolution  x%d", captureScale));
            return true;
        }
    }
    if (n.event == Event::SelectionChanged && id == kFogModelCombo) {
        // A selection below 0 is stored as 0, the NONE entry.
        s.fogModel = std::clamp(window_.GetSelection(id), 0, 3);
        return true;
    }
    if (n.event == Event::SelectionChanged && id == kVertexProcessingCombo && s.variant == ViewerVariant::Direct3D9) {
        s.vertexProcessing = std::clamp(window_.GetSelection(id), 0, 2);
        return true;
    }
    if (n.event == Event::TextChanged) {
        if (id == kFogNear || id == kFogFar || id == kFogDensity) {
            // The filter runs before the value is read, so that the stored number matches the text
            // it leaves in the edit.
            FilterNumberEdit(window_, gui_, id, false);
            (id == kFogNear ? s.fogNear : id == kFogFar ? s.fogFar : s.fogDensity) = ReadEditFloat(window_, id);
            return true;
        }
        if (id == kScreenWidth || id == kScreenHeight) {
            FilterNumberEdit(window_, gui_, id, false);
            SizeEditChanged(id);
            return true;
        }
    }
    // The groups are asked in turn and the first to accept ends the search. Their ids do not
    // overlap, so the order has no effect on the result.
    return plane_.Handle(n) || back_.Handle(n) || fog_.Handle(n);
}

// Copies the settings to the scene, turning slider indexes into the sizes and counts they stand
// for. The indexes are clamped once more before each lookup. The vertex processing mode, screen
// size and capture scale are not passed on here.
void OptionControls::Publish()
{
    const OptionSettings& s = state;
    CViewerScene& c = scene_;
    c.grid = s.grid;
    c.gridSize = kGridSizeTable[ClampIndex(s.gridSizeIndex)];
    c.gridNum = kGridCountTable[ClampIndex(s.gridNumIndex)];
    c.plane = s.plane;
    std::copy(std::begin(s.planeColor), std::end(s.planeColor), c.planeColor);
    c.axis = s.axis;
    c.axisSize = kGridSizeTable[ClampIndex(s.axisSizeIndex)];
    std::copy(std::begin(s.backColor), std::end(s.backColor), c.backColor);
    c.backIntensity = s.backIntensity;
    c.fogSwitch = s.fogSwitch;
    std::copy(std::begin(s.fogColor), std::end(s.fogColor), c.fogColor);
    c.fogNear = s.fogNear, c.fogFar = s.fogFar, c.fogDensity = s.fogDensity;
    c.fogMode = s.fogModel;
    c.distanceFog = s.distanceFog, c.fragmentFog = s.fragmentFog;
}

}  // namespace kxview
