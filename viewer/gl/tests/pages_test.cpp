// The four control pages without a display: their settings sections, and
// what their controls do to the page state and the scene.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <platform/gui/headless.h>
#include <platform/message.h>
#include <platform/settings.h>

#include "viewer/app/camera_controls.h"
#include "viewer/app/light_controls.h"
#include "viewer/app/object_controls.h"
#include "viewer/app/option_controls.h"
#include "viewer/app/page_settings.h"

namespace fs = std::filesystem;
using namespace kxview;
using kxgui::HeadlessWindow;

namespace {

// Shared ground for the page tests: a folder with one settings file, a display-free GUI, a scene,
// and the windows a test opens. The windows are declared last, so they are destroyed before the
// scene and the GUI.
class PagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() /
               ("kxvpages_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ini = (dir_ / "KXPCViewer.ini").string();
    }
    void TearDown() override { fs::remove_all(dir_); }
    void Put(const std::string& text) const { std::ofstream(ini) << text; }
    // The default "?" tells a missing key from one whose value is empty.
    std::string Get(const char* section, const char* key) const
    {
        char value[256];
        kxplat::GetProfileString(section, key, "?", value, sizeof value, ini);
        return value;
    }
    // Returns the key names in file order, which the tests on writing rely on.
    std::vector<std::string> Keys(const char* section) const
    {
        kxplat::IniFile file;
        file.Load(ini);
        return file.KeyNames(section);
    }
    // The vector owns the window until the test ends. The returned reference stays valid when more
    // windows are opened, since only the pointers move as the vector grows.
    HeadlessWindow& Open(const kxgui::WindowSpec& spec)
    {
        windows_.push_back(gui.CreateWindow(spec));
        return static_cast<HeadlessWindow&>(*windows_.back());
    }

    fs::path dir_;
    std::string ini;
    kxgui::HeadlessGui gui;
    CViewerScene scene;
    std::vector<std::unique_ptr<kxgui::Window>> windows_;
};

// ---- settings sections

TEST_F(PagesTest, EmptyFileGivesTheDefaults)
{
    // No settings file has been written yet, so each Read in this test must supply its own
    // defaults.
    ObjectSettings o;
    o.Read(ini);
    EXPECT_EQ(o.drawType, 0);
    // Settings hold a slider's index, not its value; the value comes from the table, so the
    // default index must point at 1.0.
    EXPECT_EQ(kNormalLengthTable[o.normalLengthIndex], 1.0f);
    EXPECT_EQ(kMotionSpeedTable[o.motionSpeedIndex], 1.0f);
    for (int v : {o.rootTranslate, o.rootRotation, o.opaque, o.trans, o.punch, o.rigid, o.pliable, o.fragLight,
                  o.nodeClip, o.autoStartEnd, o.preCompile, o.normalizeVertexNormal})
        EXPECT_EQ(v, 1);

    CameraSettings c;
    c.Read(ini);
    EXPECT_EQ(c.cameraType, 1);
    EXPECT_EQ(c.position[2], 10.0f);
    EXPECT_EQ(c.upVector[1], 1.0f);
    EXPECT_EQ(c.fovy, 45.0f);
    // The scene's angle unit divides a full circle into 65536 parts: 45 / 360 x 65536 = 8192.
    EXPECT_EQ(FovyAngle(c.fovy), 8192);
    EXPECT_FLOAT_EQ(c.aspect, 1.333333f);
    EXPECT_EQ(c.znear, 1.0f);
    EXPECT_EQ(c.zfar, 10000.0f);

    LightSettings l;
    l.Read(ini);
    EXPECT_FLOAT_EQ(l.ambient[1], 0.2f);
    EXPECT_EQ(l.ambIntensity, 1.0f);
    EXPECT_EQ(l.stdColor[0], 1.0f);
    EXPECT_EQ(l.stdIntensity, 1.0f);
    for (const ViewerUserLight& u : l.user) {
        EXPECT_EQ(u.on, 0);
        EXPECT_EQ(u.type, KXD_LIGHTTYPE_PARALLEL);
        // A user light keeps its parallel and its point values side by side, and the type only
        // selects between them. Both sets therefore need defaults, whatever the type is.
        EXPECT_EQ(u.parallel.col[2], 1.0f);
        EXPECT_EQ(u.parallel.intensity, 1.0f);
        EXPECT_EQ(u.parallel.direction[0], 0.0f);
        EXPECT_EQ(u.point.falloffstart, 0.0f);
        EXPECT_EQ(u.point.falloffend, 100.0f);
        EXPECT_EQ(u.point.col[3], 1.0f);
    }

    OptionSettings p;
    p.Read(ini);
    EXPECT_EQ(p.grid, 0);
    EXPECT_EQ(kGridSizeTable[p.gridSizeIndex], 1.0f);
    EXPECT_EQ(kGridCountTable[p.gridNumIndex], 10);
    EXPECT_EQ(p.planeColor[0], 1.0f);
    // The plane's colour is held as 0 to 1, while the background colour below is held as 0 to 255.
    EXPECT_FLOAT_EQ(p.planeColor[3], 10.0f / 255.0f);
    EXPECT_EQ(kGridSizeTable[p.axisSizeIndex], 2.0f);
    EXPECT_EQ(p.backColor[0], 80.0f);
    EXPECT_EQ(p.backColor[1], 32.0f);
    EXPECT_EQ(p.backIntensity, 1.0f);
    EXPECT_EQ(p.fogSwitch, 0);
    EXPECT_EQ(p.fogModel, 1);
    EXPECT_EQ(p.fogFar, 100.0f);
    EXPECT_FLOAT_EQ(p.fogDensity, 0.2f);
}

TEST_F(PagesTest, SectionsKeepTheirKeyOrderAndReadBackTheSame)
{
    // A hand-made file in another order, with a comment line kept.
    Put("[LightData]\nAmbient_r=10\nLightDraw=1\n[StandardShaderSetting]\nFogModel=EXP\nPreCompile=0\n");
    ObjectSettings o;
    o.Read(ini);
    o.drawType = 5;
    o.userUniform[1][3] = 2.5f;
    o.userUniform[0][0] = 1e-7f;  // past the six decimals of "%f"
    o.userUniform[0][1] = 1.2345678f;
    o.pointLightDistAtten = 1;
    LightSettings l;
    l.Read(ini);
    l.user[2].on = 1;
    l.user[2].type = KXD_LIGHTTYPE_POINT;
    l.user[2].point.intensity = 1.5f;
    l.user[2].point.pos[1] = -3;
    OptionSettings p;
    p.Read(ini);
    // The fog model belongs to the option settings but is read from the shader section, which the
    // object settings also use.
    EXPECT_EQ(p.fogModel, 2);
    p.plane = 1;
    p.planeColor[0] = 200 / 255.0f;
    p.fogModel = 3;
    CameraSettings c;
    c.Read(ini);
    c.zfar = 500;
    // The four writers share one file, two of them even one section, so each must leave the
    // others' keys in place.
    ASSERT_TRUE(o.Write(ini));
    ASSERT_TRUE(c.Write(ini));
    ASSERT_TRUE(l.Write(ini));
    ASSERT_TRUE(p.Write(ini));

    const std::vector<std::string> lightKeys = Keys("LightData");
    // The hand-made file began with Ambient_r, yet LightType comes first now: writing puts the
    // section into its own order and does not just append missing keys.
    EXPECT_EQ(lightKeys.front(), "LightType");
    EXPECT_EQ(lightKeys[1], "LightDraw");
    EXPECT_EQ(lightKeys.back(), "StdLightIntensity");
    const std::vector<std::string> shader = Keys("StandardShaderSetting");
    // FogModel stood first in the hand-made section and is last after writing.
    ASSERT_EQ(shader.size(), 25u);
    EXPECT_EQ(shader.front(), "PreCompile");
    EXPECT_EQ(shader[6], "UserUniform0X");
    EXPECT_EQ(shader[21], "SpotLightDistAtten");
    EXPECT_EQ(shader.back(), "FogModel");
    EXPECT_EQ(Keys("DialogObj0").back(), "Clip");
    EXPECT_EQ(Keys("Option").front(), "Grid");
    EXPECT_EQ(Keys("Light2").front(), "Switch");
    EXPECT_EQ(Keys("CameraData")[6], "CameraPosition_x");

    EXPECT_EQ(Get("StandardShaderSetting", "FogModel"), "EXP2");
    EXPECT_EQ(Get("StandardShaderSetting", "PreCompile"), "0");
    EXPECT_EQ(Get("StandardShaderSetting", "PointLightDistAtten"), "INVLINEAR");
    // A number is written with six decimals when that text reads back to the same float, as 2.5
    // does. Otherwise it gets as many digits as it needs, as 1.2345678 does below.
    EXPECT_EQ(Get("StandardShaderSetting", "UserUniform1W"), "2.500000");
    EXPECT_EQ(Get("StandardShaderSetting", "UserUniform0Y"), "1.2345678");
    EXPECT_EQ(Get("Light2", "Switch"), "TRUE");
    EXPECT_EQ(Get("Light1", "Switch"), "FALSE");
    EXPECT_EQ(Get("Light2", "Type"), "POINT");
    // Point intensity is stored in steps of 1/255 and cut to a whole number: 1.5 x 255 = 382.5
    // becomes 382. It therefore reads back as 382 / 255, about 1.498, and not as 1.5.
    EXPECT_EQ(Get("Light2", "PointIntensity"), "382");
    EXPECT_EQ(Get("LightData", "Ambient_r"), "10");
    EXPECT_EQ(Get("Option", "PlaneColor_r"), "200");
    EXPECT_EQ(Get("Option", "FogSwitch"), "FALSE");

    ObjectSettings o2;
    o2.Read(ini);
    EXPECT_EQ(o2.drawType, 5);
    EXPECT_EQ(o2.userUniform[1][3], 2.5f);
    EXPECT_EQ(o2.userUniform[0][0], 1e-7f);
    EXPECT_EQ(o2.userUniform[0][1], 1.2345678f);
    EXPECT_EQ(o2.preCompile, 0);
    LightSettings l2;
    l2.Read(ini);
    EXPECT_EQ(l2.lightDraw, 1);
    EXPECT_EQ(l2.user[2].type, KXD_LIGHTTYPE_POINT);
    EXPECT_EQ(l2.user[2].on, 1);
    EXPECT_EQ(l2.user[2].point.intensity, 382.0f / 255.0f);
    EXPECT_EQ(l2.user[2].point.pos[1], -3.0f);
    // The 10 from the hand-made file passes through a float and back without losing a step.
    EXPECT_EQ(l2.ambient[0], 10.0f / 255.0f);
    OptionSettings p2;
    p2.Read(ini);
    EXPECT_EQ(p2.plane, 1);
    EXPECT_EQ(p2.planeColor[0], 200.0f / 255.0f);
    EXPECT_EQ(p2.fogModel, 3);
    CameraSettings c2;
    c2.Read(ini);
    EXPECT_EQ(c2.zfar, 500.0f);
}

TEST_F(PagesTest, EnumeratedTextsAndHandEditedValues)
{
    // The third column is the text written for the value read. A word not known is taken as the
    // last choice, so "bogus" is written as INVQUADRATIC and "FOG" as EXP2.
    struct Case {
        const char* text;
        int value;
        const char* written;
    } attenuations[] = {{"CONSTANT", 0, "CONSTANT"}, {"INVLINEAR", 1, "INVLINEAR"},
                        {"INVQUADRATIC", 2, "INVQUADRATIC"}, {"bogus", 2, "INVQUADRATIC"}};
    for (const Case& c : attenuations) {
        EXPECT_EQ(AttenuationValue(c.text), c.value) << c.text;
        EXPECT_STREQ(AttenuationText(AttenuationValue(c.text)), c.written) << c.text;
    }
    const Case fog[] = {{"NONE", 0, "NONE"}, {"LINEAR", 1, "LINEAR"}, {"EXP", 2, "EXP"}, {"EXP2", 3, "EXP2"},
                        {"FOG", 3, "EXP2"}};
    for (const Case& c : fog) {
        EXPECT_EQ(FogModelValue(c.text), c.value) << c.text;
        EXPECT_STREQ(FogModelText(c.value), c.written) << c.text;
    }

    // Slider indices stay inside their sliders; a non-number reads 0.
    Put("[DialogObj0]\nNormalSlider=99\nMotionSlider=-4\nDrawType=x\n[Option]\nGridSizeSlider=7\n"
        "BackIntensity=abc\n[CameraData]\nCameraFovy=wide\n[Light0]\nSwitch=yes\n");
    ObjectSettings o;
    o.Read(ini);
    // 99 is pulled down to the last index and -4 up to the first, so looking the index up in its
    // table stays within bounds.
    EXPECT_EQ(o.normalLengthIndex, 6);
    EXPECT_EQ(o.motionSpeedIndex, 0);
    EXPECT_EQ(o.drawType, 0);
    OptionSettings p;
    p.Read(ini);
    EXPECT_EQ(p.gridSizeIndex, 6);
    // A key with unreadable text gives 0, unlike a missing key, which gives the default of 1 here
    // and of 45 for the camera angle.
    EXPECT_EQ(p.backIntensity, 0.0f);
    CameraSettings c;
    c.Read(ini);
    EXPECT_EQ(c.fovy, 0.0f);
    LightSettings l;
    l.Read(ini);
    EXPECT_EQ(l.user[0].on, 1);  // anything but "FALSE" is on
}

TEST(FovyAngle, DegreesToTheIntegerAngleAndBack)
{
    // The fraction is cut off, not rounded: 60 degrees are 10922.67 parts and give 10922, and 0.01
    // degrees are 1.82 and give 1. A full turn stays 65536 and does not wrap to 0.
    const std::pair<float, int> cases[] = {{45, 8192}, {90, 16384}, {60, 10922}, {0.01f, 1}, {360, 65536}};
    for (auto [degrees, angle] : cases) EXPECT_EQ(FovyAngle(degrees), angle) << degrees;
    EXPECT_EQ(FovyDegrees(8192), 45.0f);
}

// ---- object page

TEST_F(PagesTest, ObjectPageMorphButtonsFrameRangeAndPublish)
{
    HeadlessWindow& w = Open(ObjectPageSpec());
    EXPECT_EQ(w.GetTitle(), "Torveline");
    ObjectSettings s;
    s.Read(ini);
    ObjectControls page(w, gui, scene, s);
    page.Init();
    // The handler is set after Init, so filling the controls is not taken for user input. It
    // publishes before it handles, so a change made by one message reaches the scene with the next
    // message or with an explicit Publish.
    w.SetHandler([&](const kxgui::Notification& n) {
        page.Publish();
        page.Handle(n);
    });
    // The trailing blanks are part of the list text.
    EXPECT_EQ(w.GetItemText(kDrawTypeCombo, 0), "Default       ");
    EXPECT_EQ(w.GetItemText(kBlendCombo, 1), "Add Translation");
    EXPECT_EQ(w.GetSelection(kDrawTypeCombo), 0);
    EXPECT_EQ(w.GetText(kNormalLabel), "1.000000");
    EXPECT_EQ(w.GetText(kMorphLabel), "  0  (Max   0)");
    EXPECT_TRUE(w.IsChecked(kTranslateOn));
    EXPECT_TRUE(w.IsChecked(kClipOn));
    EXPECT_EQ(scene.nodeClip, 1);

    // Morph targets stay within 0 .. the scene's maximum.
    float weights[3] = {0.25f, 0.5f, 0.75f};
    // The scene supplies the upper limit and a pointer to the weights; the array stays the test's
    // own.
    scene.morphTargetMax = 2;
    scene.morphWeights = weights;
    w.Click(kMorphPrev);
    EXPECT_EQ(page.morphTarget, 0);
    // Four steps from 0 with a maximum of 2 stop at 2. The later clicks also publish what the
    // earlier ones changed, which is why the scene already shows 2.
    for (int i = 0; i < 4; ++i) w.Click(kMorphNext);
    EXPECT_EQ(page.morphTarget, 2);
    EXPECT_EQ(scene.morphTarget, 2);
    EXPECT_EQ(w.GetText(kMorphLabel), "  2  (Max   2)");
    // The weight is shown as a whole percentage, 0.75 as "75".
    EXPECT_EQ(w.GetText(kMorphWeightLabel), "75");
    // Position 41 stands for 40 percent, and the weight is written straight through the scene's
    // pointer into the array.
    w.Slide(kMorphSlider, 41);
    EXPECT_EQ(weights[2], 0.4f);

    // Automatic frame range: the edits are read-only.
    EXPECT_FALSE(w.Type(kStartEdit, "5"));
    EXPECT_EQ(w.GetText(kStartEdit), "0.0");
    // Leaving automatic mode makes the start and end edits writable, so the Type calls that follow
    // succeed.
    w.Click(kAutoStartEnd);
    EXPECT_EQ(page.state.autoStartEnd, 0);
    const size_t beeps = gui.Beeps().size();
    // The second point is refused with one beep, leaving "0.0" in the edit.
    EXPECT_TRUE(w.Type(kStartEdit, "0.0."));
    EXPECT_EQ(gui.Beeps().size(), beeps + 1);
    w.Type(kStartEdit, "12");
    w.Type(kEndEdit, "40");
    // Needed because the last Type was handled after its own publish, so the end frame of 40 has
    // not reached the scene yet.
    page.Publish();
    EXPECT_EQ(scene.resetFrames, 1);
    EXPECT_EQ(scene.autoRange, 0);
    EXPECT_EQ(scene.pageStartFrame, 12.0f);
    EXPECT_EQ(scene.pageEndFrame, 40.0f);
    // Publishing hands the reset request over to the scene and clears it on the page.
    EXPECT_FALSE(page.resetRequest);

    // Switches, sliders, combos and one-shot requests reach the scene.
    w.Click(kWireCheck);
    w.Click(kTextureOffFirst + 3);
    // Choosing this button releases the "all" button of its group only; the translation button
    // stays checked.
    w.Click(kNodeDraw);
    w.Click(kRotationOff);
    w.Slide(kMotionSpeedSlider, 7);
    w.Choose(kDrawTypeCombo, 7);
    // The edits run row by row, four to a row, so number 5 is row 1, column 1.
    w.Type(kUserUniformFirst + 5, "1.5");
    // Cleared so that the 1 found below can only come from the steps after this line.
    scene.shaderRebuild = 0;
    w.Click(kCompileButton);
    page.Publish();
    EXPECT_EQ(scene.drawWire, 1);
    EXPECT_EQ(scene.textureOff[3], 1);
    EXPECT_EQ(scene.drawNodeDraw, 1);
    EXPECT_EQ(scene.drawNodeAll, 0);
    EXPECT_TRUE(w.IsChecked(kNodeDraw));
    EXPECT_TRUE(w.IsChecked(kTranslateOn));
    EXPECT_EQ(scene.rootRotation, 0);
    EXPECT_EQ(scene.motionSpeed, 5.0f);
    EXPECT_EQ(w.GetText(kMotionSpeedLabel), "5.000000");
    EXPECT_EQ(scene.drawType, 7);
    EXPECT_EQ(scene.shaderRebuild, 1);
    EXPECT_EQ(scene.userUniform[1][1], 1.5f);
    // The scene's user is meant to clear the flag; a second Publish without a new click must not
    // raise it again.
    scene.shaderRebuild = 0;
    page.Publish();
    EXPECT_EQ(scene.shaderRebuild, 0);  // once only
    EXPECT_EQ(scene.fragLight, 1);
    EXPECT_EQ(scene.preCompile, 1);
    EXPECT_EQ(scene.normalizeVertexNormal, 1);
    EXPECT_EQ(scene.maxPointLight, 1);
}

TEST_F(PagesTest, ObjectPageFollowsTheComputedRange)
{
    HeadlessWindow& w = Open(ObjectPageSpec());
    // Left without a Read, so the page starts from the settings' own initial values.
    ObjectSettings s;
    ObjectControls page(w, gui, scene, s);
    page.Init();
    scene.pageStartFrame = 3;
    scene.pageEndFrame = 61;
    // With the automatic range on, the values flow from the scene to the page: the computed frames
    // appear in the edits with one decimal.
    page.FollowFrameRange();
    EXPECT_EQ(w.GetText(kStartEdit), "3.0");
    EXPECT_EQ(w.GetText(kEndEdit), "61.0");
    scene.nodeFrameRate = 30;
    // The frame rate label is refreshed by this call, so it must follow the setting of the scene's
    // rate.
    page.AfterBuild();
    EXPECT_EQ(w.GetText(kFrameRateLabel), "30.000000");
}

// ---- camera page

class CameraPageTest : public PagesTest {
protected:
    // The order matters: the base makes the folder and the settings path, the data table is set up
    // and given to the scene, and the data page must exist before the controls, which are passed a
    // reference to it. The handler comes last, so Init's own filling is not handled as input.
    void SetUp() override
    {
        PagesTest::SetUp();
        data.InitViewerDataTable();
        scene.table = &data;
        dataPage = std::make_unique<CameraDataPage>(data, scene, tree);
        w = &Open(CameraPageSpec());
        CameraSettings s;
        s.Read(ini);
        page = std::make_unique<CameraControls>(*w, gui, scene, *dataPage, s, (dir_ / "viewercamera.qkc").string());
        page->Init();
        w->SetHandler([this](const kxgui::Notification& n) { Message(n); });
    }
    // Both pages publish before the message is handled, so its effect reaches the scene only with
    // the next message. Tests call Publish themselves to see it at once.
    void Message(const kxgui::Notification& n)
    {
        page->Publish();
        dataPage->Publish();
        page->Handle(n);
    }
    void Publish()
    {
        page->Publish();
        dataPage->Publish();
    }

    // The data and the tree are declared before the pages that refer to them, so they are
    // destroyed after those pages.
    ViewerDataTable data;
    kxgui::HeadlessTreeList tree;
    std::unique_ptr<CameraDataPage> dataPage;
    HeadlessWindow* w = nullptr;
    std::unique_ptr<CameraControls> page;
};

TEST_F(CameraPageTest, StandardCameraEditsSliderAndInit)
{
    scene.cameraRequest = 5;
    Publish();
    EXPECT_EQ(scene.cameraRequest, 5);  // showing the page applies nothing
    // The page holds degrees and the scene holds the integer angle; publishing converts 45 to
    // 8192.
    EXPECT_EQ(scene.stdCamera.fovy, 8192);
    EXPECT_EQ(scene.stdCamera.pos[2], 10.0f);
    EXPECT_EQ(scene.stdCamera.zfar, 10000.0f);
    EXPECT_EQ(w->GetText(kCamFovy), "45.000000");
    EXPECT_EQ(w->GetText(kCamSpeedLabel), "1.000000");

    EXPECT_TRUE(w->Type(kCamPosY, "2.5"));
    Publish();
    EXPECT_EQ(scene.cameraRequest, 1);
    EXPECT_EQ(scene.resetFrames, 1);
    EXPECT_EQ(scene.stdCamera.pos[1], 2.5f);
    // 5 is the idle value: an edit sets the request to 1, publishing passes that to the scene and
    // puts 5 back.
    EXPECT_EQ(dataPage->request, 5);

    // The slider scales both planes together, and two positions are a factor of 100: 1 and 10000
    // at position 3 become 100 and 1000000 at position 5.
    w->Slide(kCamNearFarSlider, 5);
    EXPECT_EQ(page->state.znear, 100.0f);
    EXPECT_EQ(page->state.zfar, 1000000.0f);
    EXPECT_EQ(w->GetText(kCamZfar), "1000000.000000");
    // Not published yet, so the request still waits on the data page.
    EXPECT_EQ(dataPage->request, 1);
    w->Slide(kCamNearFarSlider, 3);
    EXPECT_FLOAT_EQ(page->state.znear, 1.0f);
    EXPECT_FLOAT_EQ(page->state.zfar, 10000.0f);

    // "Init" shows the framing camera in degrees again.
    scene.initialCamera = KXS_CAMERA_TARGET_UPVECTOR{0, 8192, 1.5f, 2, 300, {1, 2, 3}, {4, 5, 6}, {0, 1, 0}};
    // The framing camera holds 8192, the edit shows 45 degrees, and publishing must arrive at 8192
    // again without drift.
    w->Click(kCamInit);
    EXPECT_EQ(w->GetText(kCamFovy), "45.000000");
    EXPECT_EQ(w->GetText(kCamTgtZ), "6.000000");
    Publish();
    EXPECT_EQ(scene.stdCamera.fovy, 8192);
    EXPECT_EQ(scene.stdCamera.aspect, 1.5f);
    EXPECT_EQ(scene.cameraRequest, 1);

    scene.viewCamera.pos[0] = 7;
    // Copies the position the viewer is looking from into the page's own state.
    w->Click(kCamRecord);
    EXPECT_EQ(page->state.position[0], 7.0f);
}

TEST_F(CameraPageTest, SaveWritesTheCameraFileOrSaysWhyNot)
{
    // Puts the page's values into the scene's standard camera before the file is saved.
    Publish();
    w->Click(kCamSave);
    EXPECT_EQ(fs::file_size(dir_ / "viewercamera.qkc"), 176u);
    EXPECT_TRUE(gui.Boxes().empty());
    fs::remove(dir_ / "viewercamera.qkc");
    fs::create_directory(dir_ / "viewercamera.qkc");  // cannot become a file
    w->Click(kCamSave);
    // The first save raised no box, so this one comes from the second, and its text must name the
    // file that could not be written.
    ASSERT_EQ(gui.Boxes().size(), 1u);
    EXPECT_NE(gui.Boxes()[0].text.find("viewercamera.qkc"), std::string::npos);
}

// ---- light page

class LightPageTest : public PagesTest {
protected:
    // Like the camera page's set-up, with the colour dialog replaced by a function that hands back
    // the picked colour and reports that one was chosen. The handler publishes only the controls,
    // so a test that needs the light type in the scene publishes the data page itself.
    void SetUp() override
    {
        PagesTest::SetUp();
        data.InitViewerDataTable();
        scene.table = &data;
        dataPage = std::make_unique<LightDataPage>(data, scene, tree);
        w = &Open(LightPageSpec());
        LightSettings s;
        s.Read(ini);
        page = std::make_unique<LightControls>(*w, gui, scene, *dataPage, s, [this](kxgui::Window*, unsigned& rgb) {
            rgb = picked;
            return true;
        });
        page->Init();
        w->SetHandler([this](const kxgui::Notification& n) {
            page->Publish();
            page->Handle(n);
        });
    }
    // The sub-pages share one window, so a control constant has to be turned into that sub-page's
    // own id before the window is asked about it.
    int Sub(const UserLightSubPage& sub, int control) const { return sub.Id(control); }

    ViewerDataTable data;
    kxgui::HeadlessTreeList tree;
    std::unique_ptr<LightDataPage> dataPage;
    HeadlessWindow* w = nullptr;
    std::unique_ptr<LightControls> page;
    // Red is in the high byte: 0x10 red, 0x20 green, 0x30 blue, so blue shows as "48".
    unsigned picked = 0x102030;
};

TEST_F(LightPageTest, TabsAndTypeBindTheSubPages)
{
    UserLightSubPage& par = page->parallelPage();
    UserLightSubPage& pt = page->pointPage();
    EXPECT_EQ(w->GetItemText(kUserLightType, 0), "Parallel      ");
    EXPECT_TRUE(w->IsChecked(kLightStdRadio));
    EXPECT_TRUE(par.IsShown());
    EXPECT_TRUE(w->IsShown(par.Id(kParR)));
    EXPECT_FALSE(w->IsShown(pt.Id(kPtR)));
    EXPECT_EQ(w->GetText(par.Id(kParIntensity)), "1.000000");
    EXPECT_EQ(w->GetProgress(par.Id(kParIntensitySlider)), 101);
    // The scene gets the address of the page's light array, not a copy, so the page must outlive
    // the scene's use of it.
    EXPECT_EQ(scene.userLightPtr, page->state.user);

    w->Choose(kUserLightTab, 2);
    // Changing the type changes the light of the current tab, light 2, then hides one sub-page and
    // binds the other to the same light.
    w->Choose(kUserLightType, 1);
    EXPECT_EQ(page->state.user[2].type, KXD_LIGHTTYPE_POINT);
    EXPECT_TRUE(pt.IsShown());
    EXPECT_FALSE(par.IsShown());
    EXPECT_FALSE(w->IsShown(par.Id(kParR)));
    EXPECT_EQ(pt.bound(), &page->state.user[2]);
    w->Type(pt.Id(kPtPosX), "4.5");
    EXPECT_EQ(page->state.user[2].point.pos[0], 4.5f);
    // The edit is cut to 255 and the stored colour to 1.0, as on the other colour boxes.
    w->Type(pt.Id(kPtG), "300");
    EXPECT_EQ(w->GetText(pt.Id(kPtG)), "255");
    EXPECT_EQ(page->state.user[2].point.col[1], 1.0f);
    w->Slide(pt.Id(kPtIntensitySlider), 151);
    EXPECT_EQ(page->state.user[2].point.intensity, 1.5f);
    w->Click(kUserLightOn);
    EXPECT_EQ(page->state.user[2].on, 1);

    // Going back to light 0 must reload the type list, the switch and the sub-page from that
    // light, since light 2 has just been set to point and switched on.
    w->Choose(kUserLightTab, 0);
    EXPECT_TRUE(par.IsShown());
    EXPECT_FALSE(pt.IsShown());
    EXPECT_EQ(par.bound(), &page->state.user[0]);
    EXPECT_EQ(w->GetSelection(kUserLightType), 0);
    EXPECT_FALSE(w->IsChecked(kUserLightOn));
    w->Click(par.Id(kParPick));
    EXPECT_EQ(page->state.user[0].parallel.col[0], 0x10 / 255.0f);
    EXPECT_EQ(w->GetText(par.Id(kParB)), "48");
    EXPECT_EQ(page->state.user[2].point.pos[0], 4.5f);  // light 2 untouched
}

TEST_F(LightPageTest, AmbientCtrlDragStandardLightAndRadios)
{
    // Position 201 is the value 200, and Ctrl carries it to red and blue as well.
    w->Slide(kAmbientSliderG, 201, kxgui::kCtrl);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(page->state.ambient[i], 200.0f / 255.0f) << i;
    EXPECT_EQ(w->GetText(kAmbientR), "200");
    // The ambient colour is shared by address, like the user lights.
    EXPECT_EQ(scene.ambientColorPtr, page->state.ambient);

    scene.lightsChanged = 0;
    w->Slide(kAmbientIntensitySlider, 51);
    EXPECT_EQ(page->state.ambIntensity, 0.5f);
    EXPECT_EQ(scene.lightsChanged, 0);  // the ambient side raises nothing
    w->Type(kStdIntensity, "0.25");
    // The message itself raises the flag, while the new intensity reaches the scene with the
    // Publish that follows.
    EXPECT_EQ(scene.lightsChanged, 1);
    page->Publish();
    EXPECT_EQ(scene.stdLightIntensity, 0.25f);
    scene.lightsChanged = 0;
    w->Click(kStdPick);
    EXPECT_EQ(scene.lightsChanged, 1);
    page->Publish();
    EXPECT_EQ(scene.stdLightColor[2], 0x30 / 255.0f);

    w->Click(kLightUserRadio);
    // The choice of light source travels through the data page: its Publish sets the type and asks
    // for a frame reset.
    dataPage->Publish();
    EXPECT_EQ(scene.lightType, 2);
    EXPECT_EQ(scene.resetFrames, 1);
    // Here control runs the other way: the data page changes the source and the radio buttons have
    // to follow, or Settings would report the old choice.
    dataPage->SwitchToDataLights();
    EXPECT_TRUE(w->IsChecked(kLightDataRadio));
    EXPECT_FALSE(w->IsChecked(kLightUserRadio));
    EXPECT_EQ(page->Settings().lightType, 0);
}

// Values the edits show come back from them as they were, even when six
// decimals would change them: an edit's text is read again as it is set.
TEST_F(PagesTest, EditsShowValuesThatReadBackAsTheyAre)
{
    Put("[StandardShaderSetting]\nUserUniform0X=1.2345678\nUserUniform1W=1e-07\n[Option]\nFogDensity=0.000123456\n"
        "FogNear=0.5\n");
    HeadlessWindow& ow = Open(ObjectPageSpec());
    ObjectSettings os;
    os.Read(ini);
    ObjectControls object(ow, gui, scene, os);
    // Here the handler is set before Init, so the texts Init puts into the edits come back through
    // Handle and are parsed again. A text with too few digits would change the stored value at
    // this point.
    ow.SetHandler([&](const kxgui::Notification& n) { object.Handle(n); });
    object.Init();
    object.Publish();
    EXPECT_EQ(ow.GetText(kUserUniformFirst), "1.2345678");
    EXPECT_EQ(ow.GetText(kUserUniformFirst + 7), "1e-07");
    EXPECT_EQ(scene.userUniform[0][0], 1.2345678f);
    EXPECT_EQ(scene.userUniform[1][3], 1e-7f);

    HeadlessWindow& pw = Open(OptionPageSpec());
    OptionSettings ps;
    ps.Read(ini);
    OptionControls option(pw, gui, scene, ps, 800, 600, nullptr);
    pw.SetHandler([&](const kxgui::Notification& n) { option.Handle(n); });
    option.Init();
    EXPECT_EQ(pw.GetText(kFogDensity), "0.000123456");
    // 0.5 loses nothing at six decimals, so it keeps the plain form, while the density above needs
    // more digits.
    EXPECT_EQ(pw.GetText(kFogNear), "0.500000");
    EXPECT_EQ(option.state.fogDensity, 0.000123456f);
    // The state has been through the edit's text by now, so this checks the whole path from file
    // to edit and back to file.
    ASSERT_TRUE(option.state.Write(ini));
    OptionSettings again;
    again.Read(ini);
    EXPECT_EQ(again.fogDensity, 0.000123456f);
}

// ---- option page

TEST_F(PagesTest, OptionPageSlidersPlaneAndCapture)
{
    HeadlessWindow& w = Open(OptionPageSpec());
    OptionSettings s;
    s.Read(ini);
    OptionControls page(w, gui, scene, s, 800, 600, nullptr);
    int clientW = 0, clientH = 0, requested = 0;
    bool pending = false;
    // The page reaches the main window and the capture only through these three functions, so the
    // test can record the calls.
    page.setClientSize = [&](int cw, int ch) { clientW = cw, clientH = ch; };
    page.capturePending = [&] { return pending; };
    page.requestCapture = [&](int scale) { requested = scale; };
    page.Init();
    w.SetHandler([&](const kxgui::Notification& n) {
        page.Publish();
        page.Handle(n);
    });
    EXPECT_EQ(w.GetText(kCaptureLabel), "Resolution  x1");
    EXPECT_EQ(w.GetItemText(kFogModelCombo, 3), "EXP2  ");
    EXPECT_EQ(w.GetSelection(kFogModelCombo), 1);
    EXPECT_EQ(w.GetText(kGridSizeLabel), "1.000000");
    EXPECT_EQ(w.GetText(kGridNumLabel), "10");
    // The plane's 10 / 255 is multiplied out to "10", while the background is already in 0 to 255
    // and is shown as it is.
    EXPECT_EQ(w.GetText(kPlaneA), "10");
    EXPECT_EQ(w.GetText(kBackR), "80");
    EXPECT_EQ(w.GetText(kScreenWidth), "800");

    // The first position means x1 and the sixth x32, that is 2 to the power of 5.
    w.Slide(kCaptureSlider, 6);
    EXPECT_EQ(w.GetText(kCaptureLabel), "Resolution  x32");
    w.Click(kCaptureButton);
    EXPECT_EQ(requested, 32);
    // While a capture is still pending, a click must not request another, so the recorded scale
    // stays 0.
    pending = true;
    requested = 0;
    w.Click(kCaptureButton);
    EXPECT_EQ(requested, 0);

    w.Type(kScreenWidth, "640");
    w.Type(kScreenHeight, "480");
    w.Click(kScreenSet);
    // The client area is made 4 larger than the typed size each way: 640 + 4 and 480 + 4.
    EXPECT_EQ(clientW, 644);
    EXPECT_EQ(clientH, 484);

    // Position 1 is the value 0. For the plane, Ctrl moves four values, as its alpha goes along
    // with the colour.
    w.Slide(kPlaneSliderR, 1, kxgui::kCtrl);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(page.state.planeColor[i], 0.0f) << i;
    EXPECT_EQ(w.GetText(kPlaneA), "0");
    w.Slide(kBackSliderG, 101);
    EXPECT_EQ(page.state.backColor[1], 100.0f);
    w.Slide(kGridNumSlider, 7);
    w.Choose(kFogModelCombo, 3);
    w.Click(kFogCheck);
    w.Type(kFogDensity, "0.5");
    // Brings over the fog density, which was typed in the last message and handled after that
    // message's own publish.
    page.Publish();
    EXPECT_EQ(scene.gridNum, 100);
    EXPECT_EQ(scene.backColor[1], 100.0f);
    EXPECT_EQ(scene.fogMode, 3);
    EXPECT_EQ(scene.fogSwitch, 1);
    EXPECT_EQ(scene.fogDensity, 0.5f);
    EXPECT_EQ(scene.planeColor[3], 0.0f);
    EXPECT_EQ(scene.axisSize, 2.0f);
}

// The Direct3D 9 viewer's page: the vertex processing mode, kept for the
// next start, and its own background default.
TEST_F(PagesTest, Direct3D9OptionPageKeepsTheVertexProcessingMode)
{
    // A mode outside the list goes back to 0, AUTO; it is not pulled to the nearest valid entry as
    // the slider indices are.
    struct Start {
        const char* file;
        int selection;
    } starts[] = {{"", 0}, {"[Option]\nVertexProcessing=2\n", 2}, {"[Option]\nVertexProcessing=7\n", 0}};
    for (const Start& start : starts) {
        SCOPED_TRACE(start.file);
        // Put replaces the whole file, so nothing of the previous start remains.
        Put(start.file);
        HeadlessWindow& w = Open(OptionPageSpec(ViewerVariant::Direct3D9));
        // The variant is given to the settings and to the page's control list; both must agree, as
        // the list box exists only in this variant.
        OptionSettings s(ViewerVariant::Direct3D9);
        s.Read(ini);
        OptionControls page(w, gui, scene, s, 800, 600, nullptr);
        page.Init();
        w.SetHandler([&](const kxgui::Notification& n) { page.Handle(n); });
        ASSERT_EQ(w.GetItemCount(kVertexProcessingCombo), 3);
        EXPECT_EQ(w.GetItemText(kVertexProcessingCombo, 0), "AUTO");
        EXPECT_EQ(w.GetItemText(kVertexProcessingCombo, 1), "HARDWARE");
        EXPECT_EQ(w.GetItemText(kVertexProcessingCombo, 2), "SOFTWARE");
        EXPECT_EQ(w.GetSelection(kVertexProcessingCombo), start.selection);
        // This variant's background default is 32, 80, 0, where the OpenGL page starts with 80 and
        // 32 for red and green.
        EXPECT_EQ(w.GetText(kBackR), "32");
        EXPECT_EQ(w.GetText(kBackG), "80");
        EXPECT_EQ(w.GetText(kBackB), "0");
    }
    HeadlessWindow& w = Open(OptionPageSpec(ViewerVariant::Direct3D9));
    OptionSettings s(ViewerVariant::Direct3D9);
    // The file still holds the 7 of the last start, so the mode begins at 0 and the 2 checked
    // below comes from the choice.
    s.Read(ini);
    OptionControls page(w, gui, scene, s, 800, 600, nullptr);
    page.Init();
    w.SetHandler([&](const kxgui::Notification& n) { page.Handle(n); });
    w.Choose(kVertexProcessingCombo, 2);
    EXPECT_EQ(page.state.vertexProcessing, 2);
    ASSERT_TRUE(page.state.Write(ini));
    EXPECT_EQ(Get("Option", "VertexProcessing"), "2");
    const std::vector<std::string> keys = Keys("Option");
    const auto at = std::find(keys.begin(), keys.end(), "VertexProcessing");
    ASSERT_NE(at, keys.end());
    // The key has a fixed place in the section, directly after the fog density.
    EXPECT_EQ(*(at - 1), "FogDensity");
    OptionSettings again(ViewerVariant::Direct3D9);
    again.Read(ini);
    EXPECT_EQ(again.vertexProcessing, 2);

    // The OpenGL page has no such control and writes no such key.
    EXPECT_FALSE(Open(OptionPageSpec()).HasControl(kVertexProcessingCombo));
    // The file still contains the key written above; without this, the last check would find that
    // old value.
    fs::remove(ini);
    OptionSettings gl;
    // Set to a value other than the default, so the missing key shows that the variant decides and
    // not the value.
    gl.vertexProcessing = 2;
    ASSERT_TRUE(gl.Write(ini));
    EXPECT_EQ(Get("Option", "VertexProcessing"), "?");
}

}  // namespace
