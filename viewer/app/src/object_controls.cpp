// The object page's switches, sliders, combos, frame range, morph and
// shader controls.
#include "viewer/app/object_controls.h"

#include <algorithm>
#include <cstdio>

#include "page_layout.h"
#include "viewer/app/edit_filters.h"

namespace kxview {

namespace {

using kxgui::ControlKind;
using kxgui::Event;

// The position in the list is the value kept in drawType, so reordering the texts changes what a
// stored setting selects. The same holds for kBlends and motionBlend.
constexpr const char* kDrawTypes[8] = {"Default       ", "Color Strip   ", "Color Meshset ", "Color Material",
                                       "Color nWeight ", "Color Shader  ", "Color nTexture", "None          "};
constexpr const char* kBlends[3] = {"Replace All    ", "Add Translation", "Add All        "};
// Entry i labels the check box kTextureOffFirst + i, which switches textureOff[i].
constexpr const char* kTextureOffTexts[16] = {"NormalMap",  "SpecularMap", "ShinessMap", "DualparaMap",
                                              "EnvMaskMap", "ModulateMap", "AddMap",     "OpacityMap",
                                              "User1Map",   "User2Map",    "User3Map",   "User4Map",
                                              "User5Map",   "User6Map",    "User7Map",   "User8Map"};
// Digit and letter name row and column of userUniform: entry 5, "1Y", belongs to
// userUniform[1][1].
constexpr const char* kUniformTexts[8] = {"0X", "0Y", "0Z", "0W", "1X", "1Y", "1Z", "1W"};

// For formats that take one double; text beyond 63 characters is cut off.
std::string Format(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

// Only lays the page out; lists, positions and values are filled in by Init. The page is 487 wide
// and 747 high, and the layout is given 463 of that width.
kxgui::WindowSpec ObjectPageSpec()
{
    kxgui::WindowSpec s;
    s.title = "Torveline";
    s.width = 325 * 3 / 2;
    s.height = 498 * 3 / 2;
    // The page reaches past the tab host's room and scrolls: its controls
    // keep clear of the scroll bar.
    FlowLayout l(s.width - 24);
    l.AddTall(1038, ControlKind::Label, 130);  // replaced by the data tree
    l.Add(1001, ControlKind::Button, "Draw", 70);
    l.Add(1002, ControlKind::Button, "Del", 70);
    l.Add(1003, ControlKind::Button, "Clear", 70);
    l.Group("Draw");
    l.Add(kDrawTypeCombo, ControlKind::ComboList, "", 130);
    l.Group("Draw (Other)");
    l.Add(kNormalCheck, ControlKind::Check, "Normal", 70);
    l.Add(kTanCheck, ControlKind::Check, "Tan", 50);
    l.Add(kWireCheck, ControlKind::Check, "Wire", 55);
    l.Add(kInitialPoseCheck, ControlKind::Check, "InitalPose", 85);
    l.Add(kBoneCheck, ControlKind::Check, "SIIKBone", 80);
    l.Add(kNodeStartCheck, ControlKind::Check, "NodeStartPoint", 120);
    l.Add(0, ControlKind::Label, "Normal Length", 95);
    l.Add(0, ControlKind::Label, "min", 28);
    l.Add(kNormalSlider, ControlKind::Slider, "", 120);
    l.Add(0, ControlKind::Label, "max", 30);
    l.Add(kNormalLabel, ControlKind::Label, "", 80);
    l.Group("DrawNodeTree");
    l.Add(kNodeNone, ControlKind::Radio, "None", 60);
    l.Add(kNodeAll, ControlKind::Radio, "All", 50);
    l.Add(kNodeDraw, ControlKind::Radio, "Draw", 60);
    l.Group("Root Node");
    l.Add(0, ControlKind::Label, "Translate", 70);
    l.Add(kTranslateOn, ControlKind::Radio, "On", 45);
    l.Add(kTranslateOff, ControlKind::Radio, "Off", 45);
    l.Add(0, ControlKind::Label, "Rotation", 65);
    l.Add(kRotationOn, ControlKind::Radio, "On", 45);
    l.Add(kRotationOff, ControlKind::Radio, "Off", 45);
    l.Group("SubObjType");
    l.Add(kOpaqueCheck, ControlKind::Check, "Opaque", 70);
    l.Add(kTransCheck, ControlKind::Check, "Transparent", 95);
    l.Add(kPunchCheck, ControlKind::Check, "PunchThrough", 105);
    l.Add(kRigidCheck, ControlKind::Check, "Rigid", 55);
    l.Add(kPliableCheck, ControlKind::Check, "Pliable", 70);
    l.Group("DrawObjFlag");
    l.Add(kFragLightCheck, ControlKind::Check, "Fragment Light", 115);
    l.Add(kIgnTexCheck, ControlKind::Check, "Texture Off", 95);
    l.Add(kDsLightCheck, ControlKind::Check, "Light Off", 80);
    l.Add(kIgnSpecCheck, ControlKind::Check, "Specular Off", 100);
    l.Add(kDblSideCheck, ControlKind::Check, "Double Side", 95);
    l.Add(kMipOffCheck, ControlKind::Check, "Mipmap Off", 95);
    l.Group("Circumsphere");
    l.Add(kObjCSCheck, ControlKind::Check, "Object CS", 85);
    l.Add(kNodeCSCheck, ControlKind::Check, "Node CS", 75);
    l.Add(kMeshCSCheck, ControlKind::Check, "Mesh CS", 75);
    l.Add(kHideCSCheck, ControlKind::Check, "Hide CS", 75);
    l.Group("Measure");
    l.Add(kMeasureCheck, ControlKind::Check, "Measure", 80);
    l.Add(0, ControlKind::Label, "Clip", 30);
    l.Add(kClipOn, ControlKind::Radio, "On", 45);
    l.Add(kClipOff, ControlKind::Radio, "Off", 45);
    l.Group("Texture Off");
    // Occupies sixteen consecutive ids, which CheckField recognises as a range. No other control
    // may use an id inside it.
    for (int i = 0; i < 16; ++i) l.Add(kTextureOffFirst + i, ControlKind::Check, kTextureOffTexts[i], 105);
    l.Group("Motion");
    l.Add(kMotionVCheck, ControlKind::Check, "Motion VSync", 105);
    l.Add(kMotionFRCheck, ControlKind::Check, "Motion UserFR", 110);
    l.Add(kMotionStopCheck, ControlKind::Check, "Motion Stop", 95);
    l.Add(kMotionReset, ControlKind::Button, "Reset", 60);
    l.Add(0, ControlKind::Label, "Motion Frame Rate", 125);
    l.Add(kFrameRateLabel, ControlKind::Label, "", 80);
    l.Add(0, ControlKind::Label, "Motion Speed", 90);
    l.Add(0, ControlKind::Label, "slow", 32);
    l.Add(kMotionSpeedSlider, ControlKind::Slider, "", 110);
    l.Add(0, ControlKind::Label, "high", 32);
    l.Add(kMotionSpeedLabel, ControlKind::Label, "", 80);
    l.Add(0, ControlKind::Label, "Start End Frame", 105);
    l.Add(kAutoStartEnd, ControlKind::Check, "Auto Start End", 115);
    l.Add(0, ControlKind::Label, "Start", 35);
    l.Add(kStartEdit, ControlKind::Edit, "", 60);
    l.Add(0, ControlKind::Label, "End", 30);
    l.Add(kEndEdit, ControlKind::Edit, "", 60);
    l.Add(0, ControlKind::Label, "Blend", 40);
    l.Add(kBlendCombo, ControlKind::ComboList, "", 130);
    l.Group("Base Pose");
    l.Add(kUseBasePose, ControlKind::Check, "Use", 50);
    l.Add(0, ControlKind::Label, "File", 30);
    l.Add(1048, ControlKind::Edit, "", 200, true);
    l.Group("Morph");
    l.Add(kMorphManual, ControlKind::Check, "Motion Stop", 95);
    l.Add(kMorphPrev, ControlKind::Button, J("←"), 30);
    l.Add(kMorphNext, ControlKind::Button, J("→"), 30);
    // A placeholder that Init replaces through ShowMorph.
    l.Add(kMorphLabel, ControlKind::Label, "00 (Max 10)", 110);
    l.Add(0, ControlKind::Label, "Weight", 50);
    l.Add(0, ControlKind::Label, "0", 12);
    l.Add(kMorphSlider, ControlKind::Slider, "", 110);
    l.Add(0, ControlKind::Label, "100 %", 40);
    l.Add(kMorphWeightLabel, ControlKind::Label, "", 40);
    l.Group("Standard Shader");
    l.Add(kPreCompileCheck, ControlKind::Check, "PreCompile", 90);
    l.Add(kCompileButton, ControlKind::Button, "Compile", 70);
    l.Add(kDisableShaderCheck, ControlKind::Check, "DisableShader", 105);
    l.Add(kReInitializeCheck, ControlKind::Check, "ReInitialize", 95);
    l.Add(kShaderEnvelopeCheck, ControlKind::Check, "ShaderEnvelope", 115);
    l.Add(0, ControlKind::Label, "UserUniform", 85);
    l.Break();
    // Eight consecutive edit ids, which Init and Handle turn back into a row and a column with i /
    // 4 and i % 4.
    for (int i = 0; i < 8; ++i) {
        l.Add(0, ControlKind::Label, kUniformTexts[i], 20);
        l.Add(kUserUniformFirst + i, ControlKind::Edit, "", 78);
    }
    s.controls = l.Finish();
    return s;
}

// Takes a copy of the settings and touches no control; the window is first written to in Init.
ObjectControls::ObjectControls(kxgui::Window& window, kxgui::Gui& gui, CViewerScene& scene,
                               const ObjectSettings& settings)
    : state(settings), window_(window), gui_(gui), scene_(scene)
{
}

// The one place that ties a check box to its int, used by Init to show it and by Handle to store
// it. The auto start/end box is missing on purpose of its extra steps: Handle must also refresh
// the range edits and ask for a reset. Ids that are not plain check boxes give null.
int* ObjectControls::CheckField(int id)
{
    ObjectSettings& s = state;
    switch (id) {
    case kNormalCheck: return &s.drawNormal;
    case kTanCheck: return &s.drawTangent;
    case kWireCheck: return &s.drawWire;
    case kInitialPoseCheck: return &s.initialPose;
    case kBoneCheck: return &s.drawBone;
    case kMeasureCheck: return &s.measure;
    case kNodeStartCheck: return &s.drawNodeST;
    case kOpaqueCheck: return &s.opaque;
    case kTransCheck: return &s.trans;
    case kPunchCheck: return &s.punch;
    case kRigidCheck: return &s.rigid;
    case kPliableCheck: return &s.pliable;
    case kFragLightCheck: return &s.fragLight;
    case kIgnTexCheck: return &s.ignTex;
    case kDsLightCheck: return &s.dsLight;
    case kIgnSpecCheck: return &s.ignSpec;
    case kDblSideCheck: return &s.dblSide;
    case kMipOffCheck: return &s.mipOff;
    case kObjCSCheck: return &s.objCS;
    case kNodeCSCheck: return &s.nodeCS;
    case kMeshCSCheck: return &s.meshCS;
    case kHideCSCheck: return &s.hideCS;
    case kMotionVCheck: return &s.motionV;
    case kMotionFRCheck: return &s.motionFR;
    case kMotionStopCheck: return &s.motionStop;
    case kUseBasePose: return &useBasePose;
    case kMorphManual: return &morphManual;
    case kPreCompileCheck: return &s.preCompile;
    case kDisableShaderCheck: return &s.forceDisableShader;
    case kReInitializeCheck: return &s.reInitialize;
    case kShaderEnvelopeCheck: return &s.shaderEnvelope;
    default: break;
    }
    // kTextureOffFirst + 2 leads to textureOff[2], the box labelled "ShinessMap".
    if (id >= kTextureOffFirst && id < kTextureOffFirst + 16) return &textureOff[id - kTextureOffFirst];
    return nullptr;
}

void ObjectControls::ShowSliderLabel(int label, float value) { window_.SetText(label, Format("%f", double(value))); }

// Turns a slider position, counted from 1, into an index from 0 to last. With last = 6, position 1
// gives 0 and position 7 gives 6.
int ObjectControls::SliderIndex(int id, int last) const { return ClampIndex(window_.GetProgress(id) - 1, last); }

// Brings the window in line with state and must run before the controls are used. The combos are
// filled before an entry is selected, as a selection needs the entry to exist.
void ObjectControls::Init()
{
    ObjectSettings& s = state;
    window_.ClearItems(kBlendCombo);
    for (const char* t : kBlends) window_.AppendItem(kBlendCombo, t);
    window_.ClearItems(kDrawTypeCombo);
    for (const char* t : kDrawTypes) window_.AppendItem(kDrawTypeCombo, t);
    window_.SetSelection(kBlendCombo, s.motionBlend);
    window_.SetSelection(kDrawTypeCombo, s.drawType);

    // Must stay in step with CheckField: an id listed here without a field there would be read
    // through a null pointer, and a field without an entry here would not show its starting value.
    // The texture boxes are handled by the loop that follows.
    const int checks[] = {kNormalCheck,     kTanCheck,        kWireCheck,          kInitialPoseCheck, kBoneCheck,
                          kMeasureCheck,    kNodeStartCheck,  kOpaqueCheck,        kTransCheck,       kPunchCheck,
                          kRigidCheck,      kPliableCheck,    kFragLightCheck,     kIgnTexCheck,      kDsLightCheck,
                          kIgnSpecCheck,    kDblSideCheck,    kMipOffCheck,        kObjCSCheck,       kNodeCSCheck,
                          kMeshCSCheck,     kHideCSCheck,     kMotionVCheck,       kMotionFRCheck,    kMotionStopCheck,
                          kUseBasePose,     kMorphManual,     kPreCompileCheck,    kDisableShaderCheck,
                          kReInitializeCheck, kShaderEnvelopeCheck};
    for (int id : checks) window_.SetChecked(id, *CheckField(id) != 0);
    for (int i = 0; i < 16; ++i) window_.SetChecked(kTextureOffFirst + i, textureOff[i] != 0);

    // The GUI layer's sliders count from 1: index i stands at i + 1.
    window_.SetProgressRange(kNormalSlider, 7);
    window_.SetProgress(kNormalSlider, s.normalLengthIndex + 1);
    // Reading the slider back replaces a stored index outside 0 to 6 before it reaches the table,
    // and keeps label, slider and state in agreement.
    s.normalLengthIndex = SliderIndex(kNormalSlider, 6);
    ShowSliderLabel(kNormalLabel, kNormalLengthTable[s.normalLengthIndex]);

    ShowRadios();
    window_.SetChecked(s.nodeClip ? kClipOn : kClipOff, true);
    window_.SetChecked(s.nodeClip ? kClipOff : kClipOn, false);
    // The clip switch is handed to the scene here and in Handle's radio case. Publish does not
    // send it.
    scene_.nodeClip = s.nodeClip ? 1 : 0;

    // Shows zero until AfterBuild has a frame rate from the scene.
    window_.SetText(kFrameRateLabel, Format("%f", 0.0));
    window_.SetProgressRange(kMotionSpeedSlider, 7);
    window_.SetProgress(kMotionSpeedSlider, s.motionSpeedIndex + 1);
    s.motionSpeedIndex = SliderIndex(kMotionSpeedSlider, 6);
    ShowSliderLabel(kMotionSpeedLabel, kMotionSpeedTable[s.motionSpeedIndex]);

    window_.SetChecked(kAutoStartEnd, s.autoStartEnd != 0);
    // The settings hold no frame range, so it starts at 0 to 0 and is then typed in or taken from
    // the scene by FollowFrameRange.
    startFrame = endFrame = 0;
    ShowFrameRange();

    window_.SetChecked(kMorphManual, morphManual != 0);
    ShowMorph();
    // 101 positions for the weights 0 to 100 percent; weight 0 stands at position 1.
    window_.SetProgressRange(kMorphSlider, 101);
    window_.SetProgress(kMorphSlider, morphWeight + 1);
    window_.SetText(kMorphWeightLabel, std::to_string(morphWeight));

    for (int i = 0; i < 8; ++i)
        window_.SetText(kUserUniformFirst + i, kxgui::FormatFloatKept(s.userUniform[i / 4][i % 4], false));
}

// Derives all the radios from state, so exactly one button of each set is checked after any click.
// If both node flags were set, "All" would win.
void ObjectControls::ShowRadios()
{
    const ObjectSettings& s = state;
    const int node = s.drawNodeAll ? kNodeAll : s.drawNodeDraw ? kNodeDraw : kNodeNone;
    for (int id : {kNodeNone, kNodeAll, kNodeDraw}) window_.SetChecked(id, id == node);
    window_.SetChecked(kTranslateOn, s.rootTranslate != 0);
    window_.SetChecked(kTranslateOff, s.rootTranslate == 0);
    window_.SetChecked(kRotationOn, s.rootRotation != 0);
    window_.SetChecked(kRotationOff, s.rootRotation == 0);
}

// The range can be typed in only while automatic mode is off. writingRange_ makes Handle ignore
// the text changes caused here; otherwise 12.34, shown as 12.3, would be read back as 12.3 and a
// frame reset requested.
void ObjectControls::ShowFrameRange()
{
    const bool automatic = state.autoStartEnd != 0;
    writingRange_ = true;
    for (int id : {kStartEdit, kEndEdit}) window_.SetReadOnly(id, automatic);
    window_.SetText(kStartEdit, Format("%0.1f", double(startFrame)));
    window_.SetText(kEndEdit, Format("%0.1f", double(endFrame)));
    writingRange_ = false;
}

// Target 3 of at most 10 reads "  3  (Max  10)"; the fixed field width keeps the text from jumping
// as numbers grow.
void ObjectControls::ShowMorph()
{
    char text[64];
    std::snprintf(text, sizeof text, "%3d  (Max %3d)", morphTarget, morphTargetMax);
    window_.SetText(kMorphLabel, text);
}

// Stores what the user did and returns true when the id belongs to this page. Most changes wait in
// state or in a member until Publish; the clip switch, the morph target and the morph weight array
// are written straight away.
bool ObjectControls::Handle(const kxgui::Notification& n)
{
    ObjectSettings& s = state;
    const int id = n.id;
    if (n.event == Event::Clicked) {
        // Plain check boxes end here, so the switch below sees the radios, the buttons and the
        // auto start/end box.
        if (int* field = CheckField(id)) {
            *field = window_.IsChecked(id) ? 1 : 0;
            return true;
        }
        switch (id) {
        // The node flags exclude each other, so each case writes both. Cases that leave the switch
        // by break go on to ShowRadios, which clears the button chosen before; the others return
        // by themselves.
        case kNodeNone: s.drawNodeAll = s.drawNodeDraw = 0; break;
        case kNodeAll: s.drawNodeAll = 1, s.drawNodeDraw = 0; break;
        case kNodeDraw: s.drawNodeDraw = 1, s.drawNodeAll = 0; break;
        case kTranslateOn: s.rootTranslate = 1; break;
        case kTranslateOff: s.rootTranslate = 0; break;
        case kRotationOn: s.rootRotation = 1; break;
        case kRotationOff: s.rootRotation = 0; break;
        case kClipOn:
        case kClipOff:
            s.nodeClip = id == kClipOn ? 1 : 0;
            scene_.nodeClip = s.nodeClip;
            return true;
        // The buttons raise a flag that Publish passes on once and then lowers, so several clicks
        // before the next Publish count as one.
        case kMotionReset: resetRequest = true; return true;
        case kCompileButton: compileRequest = true; return true;
        case kAutoStartEnd:
            s.autoStartEnd = window_.IsChecked(kAutoStartEnd) ? 1 : 0;
            // Needed at once, because the two edits change between typed and read-only with this
            // box.
            ShowFrameRange();
            resetRequest = true;
            return true;
        case kMorphPrev:
        case kMorphNext:
            // Stops at both ends without wrapping: at target 0 "previous" stays at 0, and at the
            // maximum "next" stays there. morphTargetMax is thus the last valid index and not a
            // count.
            morphTarget = id == kMorphNext ? std::min(morphTarget + 1, morphTargetMax) : std::max(morphTarget - 1, 0);
            scene_.morphTarget = morphTarget;
            ShowMorph();
            // The array comes from the scene through Publish and may be null. Its weights are
            // fractions: 0.5 shows as 50, with the slider at 51.
            if (morphWeights != nullptr) {
                const int w = int(morphWeights[morphTarget] * 100.0f);
                window_.SetProgress(kMorphSlider, w + 1);
                window_.SetText(kMorphWeightLabel, std::to_string(w));
            }
            return true;
        default: return false;
        }
        ShowRadios();
        return true;
    }
    if (n.event == Event::SelectionChanged) {
        // A negative answer, as when nothing is selected, is stored as entry 0.
        if (id == kDrawTypeCombo) s.drawType = std::max(window_.GetSelection(id), 0);
        else if (id == kBlendCombo) s.motionBlend = std::max(window_.GetSelection(id), 0);
        else return false;
        return true;
    }
    if (n.event == Event::Scrolled) {
        if (id == kNormalSlider) {
            s.normalLengthIndex = SliderIndex(id, 6);
            ShowSliderLabel(kNormalLabel, kNormalLengthTable[s.normalLengthIndex]);
        } else if (id == kMotionSpeedSlider) {
            s.motionSpeedIndex = SliderIndex(id, 6);
            ShowSliderLabel(kMotionSpeedLabel, kMotionSpeedTable[s.motionSpeedIndex]);
        } else if (id == kMorphSlider) {
            // Position 26 means 25 percent, stored as 0.25 for the current target. The array
            // belongs to the scene, so this write takes effect there without waiting for Publish.
            morphWeight = SliderIndex(id, 100);
            if (morphWeights != nullptr) morphWeights[morphTarget] = float(morphWeight) / 100.0f;
            window_.SetText(kMorphWeightLabel, std::to_string(morphWeight));
        } else {
            return false;
        }
        return true;
    }
    if (n.event == Event::TextChanged) {
        if (id == kStartEdit || id == kEndEdit) {
            // The text is being written by ShowFrameRange or belongs to automatic mode. The
            // notification is used up, but the range is not read from it.
            if (writingRange_ || s.autoStartEnd) return true;
            FilterNumberEdit(window_, gui_, id, true);
            (id == kStartEdit ? startFrame : endFrame) = ReadEditFloat(window_, id);
            // A typed range takes effect together with a restart of the frames, like the reset
            // button.
            resetRequest = true;
            return true;
        }
        if (id >= kUserUniformFirst && id < kUserUniformFirst + 8) {
            const int i = id - kUserUniformFirst;
            s.userUniform[i / 4][i % 4] = ReadEditFloat(window_, id);
            return true;
        }
    }
    return false;
}

// Exchanges data with the scene in both directions: settings go out, while the morph availability,
// the highest target and the weight array come in. Handle works with those until the next call, so
// the array must stay valid between two calls.
void ObjectControls::Publish()
{
    const ObjectSettings& s = state;
    CViewerScene& c = scene_;
    c.drawType = s.drawType;
    c.drawNormal = s.drawNormal, c.drawTangent = s.drawTangent, c.drawWire = s.drawWire;
    c.normalLength = kNormalLengthTable[ClampIndex(s.normalLengthIndex)];
    c.initialPose = s.initialPose, c.drawBone = s.drawBone, c.measure = s.measure, c.drawNodeST = s.drawNodeST;
    c.drawNodeAll = s.drawNodeAll, c.drawNodeDraw = s.drawNodeDraw;
    c.rootTranslate = s.rootTranslate, c.rootRotation = s.rootRotation;
    std::copy(std::begin(textureOff), std::end(textureOff), c.textureOff);
    c.opaque = s.opaque, c.trans = s.trans, c.punch = s.punch, c.rigid = s.rigid, c.pliable = s.pliable;
    c.fragLight = s.fragLight, c.ignTex = s.ignTex, c.dsLight = s.dsLight, c.ignSpec = s.ignSpec;
    c.dblSide = s.dblSide, c.mipOff = s.mipOff;
    c.objCS = s.objCS, c.nodeCS = s.nodeCS, c.meshCS = s.meshCS, c.hideCS = s.hideCS;
    c.motionV = s.motionV, c.motionFR = s.motionFR, c.motionStop = s.motionStop;
    c.motionSpeed = kMotionSpeedTable[ClampIndex(s.motionSpeedIndex)];
    c.motionBlend = s.motionBlend;
    c.useBasePose = useBasePose;
    morphAvailable = c.morphAvailable;
    morphTargetMax = c.morphTargetMax;
    morphWeights = c.morphWeights;
    c.morphManual = morphManual;
    c.morphTarget = morphTarget;
    // Passed on as a percentage from 0 to 100, unlike the fractions in the morphWeights array.
    c.morphWeight = float(morphWeight);
    // The scene's flag is only ever raised here and not written back to 0, so a request it has not
    // yet acted on is not lost in a later call. The shader rebuild below works the same way.
    if (resetRequest) {
        c.resetFrames = 1;
        resetRequest = false;
    }
    c.preCompile = s.preCompile, c.forceDisableShader = s.forceDisableShader, c.reInitialize = s.reInitialize;
    c.normalizeVertexNormal = s.normalizeVertexNormal, c.rescaleVertexNormal = s.rescaleVertexNormal;
    c.shaderEnvelope = s.shaderEnvelope;
    if (compileRequest) {
        c.shaderRebuild = 1;
        compileRequest = false;
    }
    // Copies the two rows of four as one run of eight floats, so both arrays need the same shape.
    std::copy(&s.userUniform[0][0], &s.userUniform[0][0] + 8, &c.userUniform[0][0]);
    c.fragmentParallelLighting = s.fragmentParallelLighting, c.fragmentPointLighting = s.fragmentPointLighting;
    c.maxParallelLight = s.maxParallelLight, c.maxPointLight = s.maxPointLight, c.maxSpotLight = s.maxSpotLight;
    c.lightAmbient = s.lightAmbient;
    c.pointLightDistAtten = s.pointLightDistAtten, c.spotLightDistAtten = s.spotLightDistAtten;
    c.autoRange = s.autoStartEnd;
    // With automatic mode on, the scene's range is left alone, since FollowFrameRange reads it
    // from there. With it off, the typed range overrides the scene's.
    if (!s.autoStartEnd) {
        c.pageStartFrame = startFrame;
        c.pageEndFrame = endFrame;
    }
}

// Takes over what the scene knows after a build. The target is copied back so that label and
// buttons start from the scene's value, and without morph data the page keeps its own.
void ObjectControls::AfterBuild()
{
    if (scene_.morphAvailable) {
        morphAvailable = 0;
        morphTarget = scene_.morphTarget;
        morphTargetMax = scene_.morphTargetMax;
        ShowMorph();
    }
    window_.SetText(kFrameRateLabel, Format("%f", double(scene_.nodeFrameRate)));
}

// The counterpart of Publish for automatic mode, where the scene supplies the range and the edits
// display it.
void ObjectControls::FollowFrameRange()
{
    if (!state.autoStartEnd) return;
    // Rewrites the edits only when a bound has really changed, so an unchanged range costs no
    // window updates.
    if (scene_.pageStartFrame == startFrame && scene_.pageEndFrame == endFrame) return;
    startFrame = scene_.pageStartFrame;
    endFrame = scene_.pageEndFrame;
    ShowFrameRange();
}

}  // namespace kxview
