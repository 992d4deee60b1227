// The light page's controls and its two user light sub-pages.
#include "viewer/app/light_controls.h"

#include <algorithm>
#include <cstdio>

#include "page_layout.h"

namespace kxview {

namespace {

using kxgui::ControlKind;
using kxgui::ControlSpec;
using kxgui::Event;

// Integer arithmetic: 290 * 3 / 2 gives 435. The multiplication has to come first, as 3 / 2 alone
// would be 1.
constexpr int kSubPageWidth = 290 * 3 / 2;

// Adds label, number edit and slider as one row and then breaks it, so that the next control does
// not join the row. The label goes in with id 0, which SubPageControls later replaces for the
// sub-pages.
void ColorRow(FlowLayout& l, const char* text, int edit, int slider)
{
    l.Add(0, ControlKind::Label, text, 60);
    l.Add(edit, ControlKind::Edit, "", 50);
    l.Add(slider, ControlKind::Slider, "", 160);
    l.Break();
}

// The controls of one sub-page in its own coordinates and ids; labels and
// the group box get ids from 900 on, so that the sub-page can hide them.
std::vector<ControlSpec> SubPageControls(bool point)
{
    FlowLayout l(kSubPageWidth, 0);
    if (!point) {
        l.Group("Parallel Light");
        l.Add(0, ControlKind::Label, "Direction X", 75);
        l.Add(kParDirX, ControlKind::Edit, "", 70);
        l.Add(0, ControlKind::Label, "Direction Y", 75);
        l.Add(kParDirY, ControlKind::Edit, "", 70);
        l.Add(0, ControlKind::Label, "Direction Z", 75);
        l.Add(kParDirZ, ControlKind::Edit, "", 70);
        ColorRow(l, "R", kParR, kParSliderR);
        ColorRow(l, "G", kParG, kParSliderG);
        ColorRow(l, "B", kParB, kParSliderB);
        ColorRow(l, "Intensity", kParIntensity, kParIntensitySlider);
        l.Add(kParPick, ControlKind::Button, "D", 30);
    } else {
        l.Group("Point Light");
        l.Add(0, ControlKind::Label, "Position X", 75);
        l.Add(kPtPosX, ControlKind::Edit, "", 70);
        l.Add(0, ControlKind::Label, "Position Y", 75);
        l.Add(kPtPosY, ControlKind::Edit, "", 70);
        l.Add(0, ControlKind::Label, "Position Z", 75);
        l.Add(kPtPosZ, ControlKind::Edit, "", 70);
        l.Add(0, ControlKind::Label, "FallOffStart", 85);
        l.Add(kPtFallOffStart, ControlKind::Edit, "", 70);
        l.Add(0, ControlKind::Label, "FallOffEnd", 85);
        l.Add(kPtFallOffEnd, ControlKind::Edit, "", 70);
        l.Break();
        ColorRow(l, "R", kPtR, kPtSliderR);
        ColorRow(l, "G", kPtG, kPtSliderG);
        ColorRow(l, "B", kPtB, kPtSliderB);
        ColorRow(l, "Intensity", kPtIntensity, kPtIntensitySlider);
        l.Add(kPtPick, ControlKind::Button, "D", 30);
    }
    // The layout is finished first because the numbering below needs the complete list, including
    // the group box that l.Group put there.
    std::vector<ControlSpec> controls = l.Finish();
    // Numbers run upward in list order: the first control with id 0 becomes 900, the second 901.
    // Both kinds of sub-page start again at 900, so these ids stay distinct on the window only
    // through the page base added to them. A real control id must keep clear of this run.
    int spare = 900;
    for (ControlSpec& c : controls)
        if (c.id == 0) c.id = spare++;
    return controls;
}

// Rows for R, G, B and intensity followed by the pick button, used for the ambient and the
// standard light. The arrays must be in R, G, B order, because index i picks the text, the edit
// and the slider together.
void AddColorPairs(FlowLayout& l, const int edits[3], const int sliders[3], int intensityEdit, int intensitySlider,
                   int pick)
{
    const char* texts[3] = {"Color R", "Color G", "Color B"};
    for (int i = 0; i < 3; ++i) ColorRow(l, texts[i], edits[i], sliders[i]);
    ColorRow(l, "Intensity", intensityEdit, intensitySlider);
    l.Add(pick, ControlKind::Button, "D", 30);
}

// Packs three floats as 0xRRGGBB. The conversion cuts off the fraction: 0.5 * 255 is 127.5 and is
// stored as 127, or 0x7F. Components are expected from 0 to 1, since nothing here masks a channel
// to its eight bits.
unsigned PackColor(const float* rgb)
{
    return unsigned(int(rgb[0] * 255.0f)) << 16 | unsigned(int(rgb[1] * 255.0f)) << 8 | unsigned(int(rgb[2] * 255.0f));
}

void UnpackColor(unsigned rgb, float* out)
{
    out[0] = float((rgb >> 16) & 0xFF) / 255.0f;
    out[1] = float((rgb >> 8) & 0xFF) / 255.0f;
    out[2] = float(rgb & 0xFF) / 255.0f;
}

// The format string must consume exactly one double. snprintf stops at the buffer's size, so a
// longer result is cut to 63 characters and its terminator.
std::string Format(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

// Describes the whole page, with both sub-pages included as ordinary controls of the same window.
// The width comes to 487 and the height to 706 + 150 = 856, both after integer division.
kxgui::WindowSpec LightPageSpec()
{
    kxgui::WindowSpec s;
    s.width = 325 * 3 / 2;
    s.height = 471 * 3 / 2 + 150;
    FlowLayout l(s.width);
    l.Group("Operation Type");
    l.Add(kLightDataRadio, ControlKind::Radio, "Data Light", 95);
    l.Add(kLightStdRadio, ControlKind::Radio, "Standard Light", 120);
    l.Add(kLightUserRadio, ControlKind::Radio, "User Light", 95);
    l.Add(kLightReset, ControlKind::Button, "Reset", 60);
    l.Group("Light Draw ");
    l.Add(kLightDrawCheck, ControlKind::Check, "On", 50);
    l.Group("Data Light");
    l.AddTall(1054, ControlKind::Label, 110);  // replaced by the data tree
    l.Add(1056, ControlKind::Button, "Clear", 70);
    l.Add(1055, ControlKind::Button, "Del", 70);
    l.Group("Light Motion");
    l.Add(kLightMotionV, ControlKind::Check, "MotionVSync", 100);
    l.Add(kLightMotionFR, ControlKind::Check, "Motion UserFR", 110);
    l.Add(kLightMotionStop, ControlKind::Check, "Motion Stop", 100);
    l.Add(0, ControlKind::Label, "Motion Speed", 90);
    l.Add(0, ControlKind::Label, "slow", 32);
    l.Add(kLightSpeedSlider, ControlKind::Slider, "", 120);
    l.Add(0, ControlKind::Label, "high", 32);
    l.Add(kLightSpeedLabel, ControlKind::Label, "", 80);
    l.Group("Ambient Light");
    const int ambientEdits[3] = {kAmbientR, kAmbientG, kAmbientB};
    const int ambientSliders[3] = {kAmbientSliderR, kAmbientSliderG, kAmbientSliderB};
    AddColorPairs(l, ambientEdits, ambientSliders, kAmbientIntensity, kAmbientIntensitySlider, kAmbientPick);
    l.Group("Standard Light");
    const int stdEdits[3] = {kStdR, kStdG, kStdB};
    const int stdSliders[3] = {kStdSliderR, kStdSliderG, kStdSliderB};
    AddColorPairs(l, stdEdits, stdSliders, kStdIntensity, kStdIntensitySlider, kStdPick);
    l.Group("User Light");
    l.Add(kUserLightTab, ControlKind::Tab, "", 300);
    l.Add(kUserLightOn, ControlKind::Check, "On", 50);
    l.Add(0, ControlKind::Label, "Light Type", 75);
    l.Add(kUserLightType, ControlKind::ComboList, "", 110);
    // Sub-page rectangles start from their own origin, so this is the downward shift that places
    // them 12 units below the bottom reported by the layout.
    const int subTop = l.Bottom() + 12;
    s.controls = l.Finish();
    // Both sub-pages stand in the same place below the page's own controls.
    for (bool point : {false, true}) {
        // The list is copied control by control, so id and rectangle can be changed freely. A
        // label numbered 900 ends up as kParallelPageBase + 900 on one sub-page and kPointPageBase
        // + 900 on the other. All controls move right by 25 and down by subTop, which keeps their
        // arrangement.
        for (ControlSpec c : SubPageControls(point)) {
            c.id += point ? kPointPageBase : kParallelPageBase;
            c.rect = kxgui::Rect{c.rect.left + 25, c.rect.top + subTop, c.rect.right + 25, c.rect.bottom + subTop};
            s.controls.push_back(c);
        }
    }
    return s;
}

// ---- sub-pages

UserLightSubPage::UserLightSubPage(kxgui::Window& window, kxgui::Gui& gui, bool point,
                                   kxgui::ColorChooser chooseColor)
    : window_(window), gui_(gui), point_(point), base_(point ? kPointPageBase : kParallelPageBase),
      chooseColor_(std::move(chooseColor)), pairs_(window, gui, nullptr)
{
    // The same function that built the page's controls is run again to learn their ids, so the
    // list matches the window as long as both callers use SubPageControls. It includes the
    // numbered labels and the group box, which Show needs to hide the sub-page completely.
    for (const ControlSpec& c : SubPageControls(point)) ids_.push_back(Id(c.id));
}

// Maps a control number, with the page base already removed, to the float it edits in the bound
// light. The result is null before the first Bind and for numbers that belong to the other kind of
// sub-page: kPtPosX gives a field when point_ is set and null otherwise. Callers must test it.
float* UserLightSubPage::VectorField(int control)
{
    if (light_ == nullptr) return nullptr;
    switch (control) {
    case kParDirX: return point_ ? nullptr : &light_->parallel.direction[0];
    case kParDirY: return point_ ? nullptr : &light_->parallel.direction[1];
    case kParDirZ: return point_ ? nullptr : &light_->parallel.direction[2];
    case kPtPosX: return point_ ? &light_->point.pos[0] : nullptr;
    case kPtPosY: return point_ ? &light_->point.pos[1] : nullptr;
    case kPtPosZ: return point_ ? &light_->point.pos[2] : nullptr;
    case kPtFallOffStart: return point_ ? &light_->point.falloffstart : nullptr;
    case kPtFallOffEnd: return point_ ? &light_->point.falloffend : nullptr;
    default: return nullptr;
    }
}

// Points the sub-page at another light and shows its values. The light must not be null, since its
// fields are addressed at once, and it must stay in place while bound, because light_ and the
// slider pairs keep pointers into it.
void UserLightSubPage::Bind(ViewerUserLight* light, bool initialise)
{
    (void)initialise;  // the slider ranges are set at every binding here
    light_ = light;
    // The pairs of the previous binding hold addresses inside the previous light. Left in place,
    // they would go on editing that light beside the new one.
    pairs_.Clear();
    float* col = point_ ? light->point.col : light->parallel.col;
    float* intensity = point_ ? &light->point.intensity : &light->parallel.intensity;
    const int edits[3] = {point_ ? kPtR : kParR, point_ ? kPtG : kParG, point_ ? kPtB : kParB};
    const int sliders[3] = {point_ ? kPtSliderR : kParSliderR, point_ ? kPtSliderG : kParSliderG,
                            point_ ? kPtSliderB : kParSliderB};
    pairs_.AddTriple({SliderEdit{Id(edits[0]), Id(sliders[0]), false, &col[0]},
                      SliderEdit{Id(edits[1]), Id(sliders[1]), false, &col[1]},
                      SliderEdit{Id(edits[2]), Id(sliders[2]), false, &col[2]}});
    pairs_.Add(SliderEdit{Id(point_ ? kPtIntensity : kParIntensity), Id(point_ ? kPtIntensitySlider : kParIntensitySlider),
                          true, intensity, 200});
    ShowAll();
}

// Writes the bound light's values into the edits and sliders. While writing_ is set, Handle
// swallows text changes and scrolls, so formatted text is not parsed back over the more exact
// values in the light.
void UserLightSubPage::ShowAll()
{
    writing_ = true;
    const int vectors[] = {kParDirX, kParDirY, kParDirZ, kPtPosX, kPtPosY, kPtPosZ, kPtFallOffStart, kPtFallOffEnd};
    // All eight numbers are tried on both kinds of sub-page. VectorField returns null for the
    // foreign ones, which leaves three edits for a parallel light and five for a point light.
    for (int c : vectors)
        if (float* f = VectorField(c)) window_.SetText(Id(c), kxgui::FormatFloatKept(*f, false));
    pairs_.Show();
    writing_ = false;
}

// Changes visibility alone; the binding and the values in the controls stay as they are.
void UserLightSubPage::Show(bool shown)
{
    shown_ = shown;
    for (int id : ids_) window_.Show(id, shown);
}

// Returns true when the notification was used up. Ids outside this sub-page's block of 10000 are
// turned away first, so the owner can offer each notification to one sub-page after the other.
bool UserLightSubPage::Handle(const kxgui::Notification& n)
{
    const int control = n.id - base_;
    if (control < 0 || control >= 10000) return false;
    if (n.event == Event::TextChanged) {
        const int vectors[] = {kParDirX, kParDirY, kParDirZ, kPtPosX, kPtPosY, kPtPosZ, kPtFallOffStart, kPtFallOffEnd};
        for (int c : vectors) {
            // The second test skips numbers of the other kind. With point_ set and c equal to
            // kParDirX, the bracket is false, differs from point_, and the loop goes on.
            if (c != control || (point_ != (c != kParDirX && c != kParDirY && c != kParDirZ))) continue;
            if (writing_) return true;
            // Filtering comes before reading, so the stored value is taken from the text that the
            // filter leaves in the edit.
            FilterNumberEdit(window_, gui_, n.id, false);
            if (float* f = VectorField(c)) *f = ReadEditFloat(window_, n.id);
            return true;
        }
    }
    // The click is reported as handled even with no light bound or no chooser set; in those cases
    // nothing else happens.
    if (n.event == Event::Clicked && control == (point_ ? kPtPick : kParPick)) {
        if (light_ == nullptr || !chooseColor_) return true;
        float* col = point_ ? light_->point.col : light_->parallel.col;
        // rgb goes both ways: it carries the current colour into the chooser and the chosen one
        // out. If the chooser returns false it is dropped, and the light keeps its unrounded
        // floats.
        unsigned rgb = PackColor(col);
        if (chooseColor_(&window_, rgb)) {
            UnpackColor(rgb, col);
            // UnpackColor changed the light behind the controls, so edits and sliders have to be
            // written again.
            ShowAll();
        }
        return true;
    }
    // Covers the colour and intensity pairs, which ShowAll also refreshes with writing_ set.
    // Without it, those notifications would reach pairs_.Handle in the middle of the refresh.
    if (writing_ && (n.event == Event::TextChanged || n.event == Event::Scrolled)) return true;
    return pairs_.Handle(n);
}

// ---- light page

LightControls::LightControls(kxgui::Window& window, kxgui::Gui& gui, CViewerScene& scene, LightDataPage& data,
                             const LightSettings& settings, kxgui::ColorChooser chooseColor)
    : state(settings), window_(window), gui_(gui), scene_(scene), data_(data), chooseColor_(chooseColor),
      parallel_(window, gui, false, chooseColor), point_(window, gui, true, chooseColor),
      ambient_(window, gui, nullptr), standard_(window, gui, nullptr)
{
    // The page starts on type 1, the standard light, whatever type the settings carry. From here
    // on data_ holds the current type, and state.lightType is not kept up to date.
    data_.lightType = 1;
    // The callback keeps this, and the pairs below keep addresses inside state. The object
    // therefore has to stay at one address for as long as data_ or the pairs may use them.
    data_.showType = [this](int type) { ShowType(type); };
    ambient_.AddTriple({SliderEdit{kAmbientR, kAmbientSliderR, false, &state.ambient[0]},
                        SliderEdit{kAmbientG, kAmbientSliderG, false, &state.ambient[1]},
                        SliderEdit{kAmbientB, kAmbientSliderB, false, &state.ambient[2]}});
    ambient_.Add(SliderEdit{kAmbientIntensity, kAmbientIntensitySlider, true, &state.ambIntensity, 100});
    standard_.AddTriple({SliderEdit{kStdR, kStdSliderR, false, &state.stdColor[0]},
                         SliderEdit{kStdG, kStdSliderG, false, &state.stdColor[1]},
                         SliderEdit{kStdB, kStdSliderB, false, &state.stdColor[2]}});
    standard_.Add(SliderEdit{kStdIntensity, kStdIntensitySlider, true, &state.stdIntensity, 100});
    // An edit of the standard colour or intensity marks the scene's lights as changed. The ambient
    // pairs get no such callback.
    standard_.changed = [this] { scene_.lightsChanged = 1; };
}

// The radios write their choice to data_ and not to state, so the type is filled in from there
// before the settings are handed out.
LightSettings LightControls::Settings() const
{
    LightSettings s = state;
    s.lightType = data_.lightType;
    return s;
}

// Sets all three radios, so the former choice is cleared too. Type 2 checks the user light's
// button and clears the other two.
void LightControls::ShowType(int lightType)
{
    window_.SetChecked(kLightDataRadio, lightType == 0);
    window_.SetChecked(kLightStdRadio, lightType == 1);
    window_.SetChecked(kLightUserRadio, lightType == 2);
}

// Shows the sub-page that fits the selected light and hides the other. A light of any other type
// leaves the visibility as it was, which is why Init hides both sub-pages beforehand.
void LightControls::ShowSubPages()
{
    const int type = state.user[selected_].type;
    if (type != KXD_LIGHTTYPE_PARALLEL && type != KXD_LIGHTTYPE_POINT) return;
    parallel_.Show(type == KXD_LIGHTTYPE_PARALLEL);
    point_.Show(type == KXD_LIGHTTYPE_POINT);
}

void LightControls::Init()
{
    ShowType(data_.lightType);
    window_.SetChecked(kLightDrawCheck, state.lightDraw != 0);
    window_.SetProgressRange(kLightSpeedSlider, 7);
    // The slider counts from 1 and the table from 0, so index 3 stands at position 4. Reading the
    // position back and clamping it makes the stored index agree with the slider before it is used
    // for the table.
    window_.SetProgress(kLightSpeedSlider, state.motionSpeedIndex + 1);
    state.motionSpeedIndex = ClampIndex(window_.GetProgress(kLightSpeedSlider) - 1);
    window_.SetText(kLightSpeedLabel, Format("%f", double(kMotionSpeedTable[state.motionSpeedIndex])));
    window_.SetChecked(kLightMotionV, state.motionV != 0);
    window_.SetChecked(kLightMotionFR, state.motionFR != 0);
    window_.SetChecked(kLightMotionStop, state.motionStop != 0);

    window_.ClearItems(kUserLightTab);
    // Four tabs for state.user[0] to state.user[3]; Handle clamps the tab number to the same
    // range.
    for (const char* t : {"Light0", "Light1", "Light2", "Light3"}) window_.AppendItem(kUserLightTab, t);
    window_.SetSelection(kUserLightTab, 0);
    window_.ClearItems(kUserLightType);
    // The order is relied on in Handle, where entry 1 means a point light and everything else a
    // parallel one.
    window_.AppendItem(kUserLightType, "Parallel      ");
    window_.AppendItem(kUserLightType, "Point         ");
    window_.SetSelection(kUserLightType, 0);
    window_.SetChecked(kUserLightOn, state.user[0].on != 0);
    selected_ = 0;

    parallel_.Show(false);
    point_.Show(false);
    // Both sub-pages are bound to the same light, so a change of its type needs no search for the
    // right one.
    parallel_.Bind(&state.user[0], true);
    point_.Bind(&state.user[0], true);
    ShowSubPages();

    ambient_.Show();
    standard_.Show();
    scene_.SetUserLights(state.user);
    scene_.SetAmbientColor(state.ambient, state.ambIntensity);
    scene_.SetStdLightColor(state.stdColor, state.stdIntensity);
}

// Lets the user choose a colour for state.ambient or state.stdColor. Without a chooser, or when
// the choice is cancelled, the colour stays untouched. The pairs point at the same floats, so
// showing them again is enough to update the controls.
void LightControls::Pick(float* rgb, bool standard)
{
    if (!chooseColor_) return;
    unsigned packed = PackColor(rgb);
    if (!chooseColor_(&window_, packed)) return;
    UnpackColor(packed, rgb);
    (standard ? standard_ : ambient_).Show();
    if (standard) scene_.lightsChanged = 1;
}

bool LightControls::Handle(const kxgui::Notification& n)
{
    // The sub-pages go first. Their ids carry a page base and they return false for the rest of
    // the page.
    if (parallel_.Handle(n) || point_.Handle(n)) return true;
    const int id = n.id;
    if (n.event == Event::Clicked) {
        switch (id) {
        case kLightDataRadio:
        case kLightStdRadio:
        case kLightUserRadio:
            // Depends on the three radio ids being consecutive in the order data, standard, user,
            // which yields 0, 1 and 2. The radios themselves are not set here; that is left to
            // ShowType, which data_ can call through showType.
            data_.lightType = id - kLightDataRadio;
            data_.typeChangeRequest = true;
            return true;
        case kLightReset: scene_.lightsChanged = 1; return true;
        case kLightDrawCheck: state.lightDraw = window_.IsChecked(id) ? 1 : 0; return true;
        case kLightMotionV: state.motionV = window_.IsChecked(id) ? 1 : 0; return true;
        case kLightMotionFR: state.motionFR = window_.IsChecked(id) ? 1 : 0; return true;
        case kLightMotionStop: state.motionStop = window_.IsChecked(id) ? 1 : 0; return true;
        case kUserLightOn: state.user[selected_].on = window_.IsChecked(id) ? 1 : 0; return true;
        case kAmbientPick: Pick(state.ambient, false); return true;
        case kStdPick: Pick(state.stdColor, true); return true;
        default: break;
        }
    }
    if (n.event == Event::SelectionChanged && (id == kUserLightTab || id == kUserLightType)) {
        // Remains null when the chosen tab holds a light that is neither parallel nor point. The
        // type combo, the sub-pages' visibility and their binding are then left alone.
        ViewerUserLight* bound = nullptr;
        if (id == kUserLightTab) {
            // The clamp turns a negative answer into 0, so selected_ can index state.user without
            // a further test.
            selected_ = std::clamp(window_.GetSelection(kUserLightTab), 0, 3);
            ViewerUserLight& light = state.user[selected_];
            if (light.type == KXD_LIGHTTYPE_PARALLEL || light.type == KXD_LIGHTTYPE_POINT) {
                window_.SetSelection(kUserLightType, light.type == KXD_LIGHTTYPE_POINT ? 1 : 0);
                bound = &light;
            }
        } else {
            ViewerUserLight& light = state.user[selected_];
            light.type = window_.GetSelection(kUserLightType) == 1 ? KXD_LIGHTTYPE_POINT : KXD_LIGHTTYPE_PARALLEL;
            bound = &light;
        }
        if (bound != nullptr) {
            // Must follow the change of selected_ or of the light's type, because ShowSubPages
            // looks up both.
            ShowSubPages();
            parallel_.Bind(bound, false);
            point_.Bind(bound, false);
        }
        window_.SetChecked(kUserLightOn, state.user[selected_].on != 0);
        return true;
    }
    if (n.event == Event::Scrolled && id == kLightSpeedSlider) {
        state.motionSpeedIndex = ClampIndex(window_.GetProgress(id) - 1);
        window_.SetText(kLightSpeedLabel, Format("%f", double(kMotionSpeedTable[state.motionSpeedIndex])));
        return true;
    }
    return ambient_.Handle(n) || standard_.Handle(n);
}

// Copies the page's state into the scene. The speed index is clamped again here, so the table
// lookup does not depend on who last wrote state.
void LightControls::Publish()
{
    scene_.lightDraw = state.lightDraw;
    scene_.lightMotionV = state.motionV, scene_.lightMotionFR = state.motionFR;
    scene_.lightMotionStop = state.motionStop;
    scene_.lightMotionSpeed = kMotionSpeedTable[ClampIndex(state.motionSpeedIndex)];
    scene_.SetUserLights(state.user);
    scene_.SetAmbientColor(state.ambient, state.ambIntensity);
    scene_.SetStdLightColor(state.stdColor, state.stdIntensity);
}

}  // namespace kxview
