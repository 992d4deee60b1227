// The viewer program's logic without a display or OpenGL: settings file,
// titles, capture sizes and bitmap files, input filters and slider pairs,
// the mouse camera, document paths.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <platform/gui/headless.h>
#include <platform/message.h>

#include "viewer/app/capture.h"
#include "viewer/app/doc_manager.h"
#include "viewer/app/edit_filters.h"
#include "viewer/app/mouse_camera.h"
#include "viewer/app/window_settings.h"

namespace fs = std::filesystem;
using namespace kxview;

namespace {

// Gives a test its own empty folder under the system's temporary directory, named from the test's
// name and the process id so that test runs going on side by side do not share files. Put, Get and
// Path take bare file names inside that folder. The settings, capture and document suites are
// aliases of this class, so they differ in name only.
class Scratch : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() /
               ("kxvapp_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(::getpid()));
        // A folder left by a run that stopped early could carry the same name; removing it first
        // means tests that expect a missing file really find none.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    // The stream is a temporary, so it closes at the end of the statement and the text is on disk
    // before the next read.
    void Put(const std::string& name, const std::string& text) const { std::ofstream(Path(name)) << text; }
    // Reads the raw bytes, so sizes and offsets in a bitmap can be checked. A file that cannot be
    // opened comes back as an empty string.
    std::string Get(const std::string& name) const
    {
        std::ifstream in(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path dir_;
};

// ---- settings and texts

using WindowSettingsTest = Scratch;

TEST_F(WindowSettingsTest, DefaultsNegativePositionsAndRoundTrip)
{
    WindowSettings s;
    // The file does not exist, so every value checked below is a default.
    s.Read(Path("none.ini"));
    EXPECT_EQ(s.renderWidth, 800);
    EXPECT_EQ(s.renderHeight, 600);
    EXPECT_EQ(s.frameX, 0);
    EXPECT_EQ(s.frameY, 0);
    EXPECT_EQ(s.dialogX, 700);
    EXPECT_EQ(s.dialogY, 0);

    // A negative position falls back to its default, -50 to 0 and -1 to 700, while 30 and 640 are
    // taken as they stand.
    Put("v.ini", "[Window]\nKXDrawWindowPosX=-50\nKXDrawWindowPosY=30\nDialogWindowPosX=-1\nKXDrawWindowWidth=640\n");
    s.Read(Path("v.ini"));
    EXPECT_EQ(s.frameX, 0);
    EXPECT_EQ(s.frameY, 30);
    EXPECT_EQ(s.dialogX, 700);
    EXPECT_EQ(s.renderWidth, 640);

    s.renderHeight = 480;
    ASSERT_TRUE(s.Write(Path("v.ini")));
    WindowSettings back;
    back.Read(Path("v.ini"));
    EXPECT_EQ(back.renderWidth, 640);
    EXPECT_EQ(back.renderHeight, 480);
    EXPECT_EQ(back.frameY, 30);
    const std::string text = Get("v.ini");
    // Keys are written in a fixed order. If the width key were missing, find would give npos, the
    // largest value, and the check would fail.
    EXPECT_LT(text.find("KXDrawWindowWidth"), text.find("DialogWindowPosY"));
}

TEST(ViewerTexts, TitleAndVersion)
{
    EXPECT_EQ(FrameTitle(640, 480), "KXPCViewer   (640,480)");
    EXPECT_EQ(VersionText(), "KX PC Viewer Ver2.11.01 (lib Ver 1.04.05)");
}

// ---- capture

using CaptureTest = Scratch;

TEST_F(CaptureTest, TilesAreRenderSizeRoundedDownToFour)
{
    TiledCapture c;
    // 641 becomes 640 and 479 becomes 476 (119 x 4), while the scale stays as asked. The last
    // argument is the memory limit, and 0 sets none.
    ASSERT_TRUE(c.Begin(641, 479, 2, 0));
    EXPECT_EQ(c.tileWidth(), 640);
    EXPECT_EQ(c.tileHeight(), 476);
    EXPECT_EQ(c.scale(), 2);
}

TEST_F(CaptureTest, TilesLandInPlaceAndTheFileIsABitmap)
{
    TiledCapture c;
    // Tiles of 4 x 4 at scale 2 make a picture of 8 x 8 from four tiles. Each pixel carries its
    // tile's column and row and its own index, so a pixel that lands in the wrong place shows in
    // the file.
    ASSERT_TRUE(c.Begin(4, 4, 2, 0));
    std::vector<uint8_t> tile(4 * 4 * 4);
    int tiles = 0;
    // The first tile is current right after Begin, so it is stored before the first Advance.
    // Advance returns false once the last tile is done.
    do {
        for (size_t p = 0; p < 16; ++p) {
            // A tile has four bytes per pixel; the fourth is dropped on storing, as the file size
            // below counts only three.
            tile[4 * p] = uint8_t(10 + c.tileX());      // blue
            tile[4 * p + 1] = uint8_t(20 + c.tileY());  // green
            tile[4 * p + 2] = uint8_t(p);               // red
            tile[4 * p + 3] = 255;
        }
        c.StoreTile(tile.data());
        ++tiles;
    } while (c.Advance());
    EXPECT_EQ(tiles, 4);
    ASSERT_EQ(c.WriteFile(Path("capture.bmp")), 1);
    const std::string f = Get("capture.bmp");
    // A row is 8 x 3 = 24 bytes, already a multiple of four, so the bitmap needs no row padding.
    // The 54 bytes are the file header of 14 and the info header of 40.
    ASSERT_EQ(f.size(), 8u * 8u * 3u + 54u);
    // Bitmap numbers are little-endian. The casts to uint8_t keep bytes above 127 from being
    // sign-extended where char is signed.
    auto word = [&](size_t at) {
        return uint32_t(uint8_t(f[at])) | uint32_t(uint8_t(f[at + 1])) << 8 | uint32_t(uint8_t(f[at + 2])) << 16 |
               uint32_t(uint8_t(f[at + 3])) << 24;
    };
    EXPECT_EQ(f.substr(0, 2), "BM");
    // The offsets are those of the bitmap headers: 2 file size, 10 start of the pixels, 14 info
    // header size, 18 width, 22 height, 28 bits per pixel.
    EXPECT_EQ(word(2), f.size());
    EXPECT_EQ(word(10), 54u);
    EXPECT_EQ(word(14), 40u);
    EXPECT_EQ(word(18), 8u);
    EXPECT_EQ(word(22), 8u);
    EXPECT_EQ(uint8_t(f[28]), 24);
    // Row 5, column 6: tile (1, 1), its row 1, column 2.
    const size_t at = 54 + (5 * 8 + 6) * 3;
    // The pixel starts at byte 54 + 46 x 3 = 192. Tile column 1 gives 10 + 1 and tile row 1 gives
    // 20 + 1. Picture row 5 is row 1 of the upper tile row (4 to 7), so rows go into the file in
    // tile order, without a flip.
    EXPECT_EQ(uint8_t(f[at]), 11);
    EXPECT_EQ(uint8_t(f[at + 1]), 21);
    EXPECT_EQ(uint8_t(f[at + 2]), 1 * 4 + 2);
}

TEST(CaptureSize, ScaleShrinksUntilBufferAndFileFit)
{
    // The expected value is the largest scale, not above the one asked for, whose picture fits
    // both limits; 0 means no capture is possible. Scale 2 of 640 x 480 needs 3,686,400 bytes and
    // scale 3 needs 8,294,400, so a limit of the first gives 2. One byte less than the 921,600 of
    // scale 1 gives 0.
    struct Case {
        const char* name;
        int scale, w, h;
        uint64_t memory;
        int expected;
    } cases[] = {
        {"fits", 4, 640, 480, 0, 4},
        // 32 x 4000 x 4000 x 3 bytes is beyond a bitmap's 32-bit size.
        {"file over 4 GB", 32, 4000, 4000, 0, 9},
        {"memory for two", 4, 640, 480, 2 * 2 * 640 * 480 * 3, 2},
        {"not even one", 4, 640, 480, 640 * 480 * 3 - 1, 0},
        {"no tile", 4, 0, 480, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitCaptureScale(c.scale, c.w, c.h, c.memory), c.expected) << c.name;
    // At scale 9 the pixels take 36000 x 36000 x 3 = 3,888,000,000 bytes, below the limit of
    // 4,294,967,295; at scale 10 they take 4,800,000,000.
    EXPECT_LE(BitmapFileSize(9 * 4000, 9 * 4000), 0xFFFFFFFFull);
    EXPECT_GT(BitmapFileSize(10 * 4000, 10 * 4000), 0xFFFFFFFFull);
}

TEST_F(CaptureTest, NoBufferForAnyScaleMeansNoCapture)
{
    TiledCapture c;
    // Even scale 1 needs 921,600 bytes, far above the 1000 allowed, so Begin refuses and the
    // capture stays inactive.
    EXPECT_FALSE(c.Begin(640, 480, 4, 1000));
    EXPECT_FALSE(c.active());
}

TEST_F(CaptureTest, FailedWriteSaysSoAndLeavesNoFile)
{
    std::vector<uint8_t> pixels(4 * 4 * 3, 7);
    std::string error;
    // The folder "missing" was not created, so the file cannot be opened. Failure is -1 and fills
    // the error text; success in the tile test is 1.
    EXPECT_EQ(WriteBitmap(Path("missing/capture.bmp"), 4, 4, pixels.data(), &error), -1);
    EXPECT_FALSE(error.empty());
    // A folder standing where the picture goes is not replaced.
    fs::create_directories(dir_ / "capture.bmp");
    error.clear();
    EXPECT_EQ(WriteBitmap(Path("capture.bmp"), 4, 4, pixels.data(), &error), -1);
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_directory(dir_ / "capture.bmp"));
    // The folder made above is the only entry left, so a failed write leaves no partial or
    // temporary file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// ---- edit filters and slider pairs

class EditFilterTest : public ::testing::Test {
protected:
    // Sets up two edits whose filters run from the text-changed notification, so a test sees the
    // text after filtering. The handler reads integersOnly when it is called, which lets a test
    // switch the mode between keys. w is the same object as window and does not own it.
    EditFilterTest()
    {
        kxgui::WindowSpec spec;
        spec.controls = {{1, kxgui::ControlKind::Edit}, {2, kxgui::ControlKind::Edit}};
        window = gui.CreateWindow(spec);
        w = static_cast<kxgui::HeadlessWindow*>(window.get());
        window->SetHandler([this](const kxgui::Notification& n) {
            if (n.event != kxgui::Event::TextChanged) return;
            if (n.id == 1) FilterNumberEdit(*window, gui, 1, integersOnly);
            if (n.id == 2) FilterColorEdit(*window, gui, 2);
        });
    }
    // Types each character at the end, as the keys would.
    void TypeKeys(int id, const std::string& keys)
    {
        // The text is read back for every key, so a refused character is gone before the next one:
        // in "1.2.3" the second point is removed and the 3 is added to "1.2".
        for (char k : keys) {
            std::string text = window->GetText(id) + k;
            w->Type(id, text);
        }
    }
    // Declared before the window so that it is destroyed after it; the window's handler uses it.
    kxgui::HeadlessGui gui;
    std::unique_ptr<kxgui::Window> window;
    kxgui::HeadlessWindow* w = nullptr;
    bool integersOnly = false;
};

TEST_F(EditFilterTest, DecimalBoxKeepsOnePointAndALeadingMinus)
{
    // A point needs a digit before it, so "." and "-." lose theirs. A minus is taken only at the
    // start and only once, and in integer mode the point of "12." is refused. Each refused key
    // beeps once.
    struct Case {
        const char* keys;
        const char* text;
        size_t beeps;
        bool integers;
    } cases[] = {
        {"1.2.3", "1.23", 1, false}, {"1-", "1", 1, false},     {"-1.5", "-1.5", 0, false},
        {"-.", "-", 1, false},       {".", "", 1, false},       {"1a", "1", 1, false},
        {"12.", "12", 1, true},      {"--", "-", 1, false},
    };
    for (const Case& c : cases) {
        integersOnly = c.integers;
        window->SetText(1, "");
        // Counted after the box is emptied, so only beeps caused by the keys are compared.
        const size_t before = gui.Beeps().size();
        TypeKeys(1, c.keys);
        EXPECT_EQ(window->GetText(1), c.text) << c.keys;
        EXPECT_EQ(gui.Beeps().size() - before, c.beeps) << c.keys;
    }
    // A digit typed in front of a "-".
    window->SetText(1, "-3");
    // This is the text just after a 5 was typed before the minus. The filter takes the 5 out again
    // and puts the caret back to 0, where the typing began.
    w->Type(1, "5-3", 1);
    EXPECT_EQ(window->GetText(1), "-3");
    int start = 0, end = 0;
    window->GetTextSelection(1, start, end);
    EXPECT_EQ(end, 0);
    EXPECT_EQ(gui.Beeps().back(), kxplat::MB_ICONEXCLAMATION);
}

TEST_F(EditFilterTest, ColourBoxTakesDigitsUpTo255)
{
    // A number too large is replaced by 255 rather than having its last digit refused.
    TypeKeys(2, "300");
    EXPECT_EQ(window->GetText(2), "255");
    window->SetText(2, "12");
    const size_t before = gui.Beeps().size();
    TypeKeys(2, "x");
    EXPECT_EQ(window->GetText(2), "12");
    EXPECT_EQ(gui.Beeps().size(), before + 1);
    EXPECT_EQ(ReadEditInt(*window, 2), 12);
    // Text that is no number reads as 0, and a text with twenty decimals still reads as the
    // nearest float.
    window->SetText(1, "abc");
    EXPECT_EQ(ReadEditFloat(*window, 1), 0.0f);
    window->SetText(1, "1.25000000000000000009");
    EXPECT_FLOAT_EQ(ReadEditFloat(*window, 1), 1.25f);
}

TEST(SliderPairs, CtrlMovesTheWholeTripleAndEditsMoveSliders)
{
    kxgui::HeadlessGui gui;
    kxgui::WindowSpec spec;
    // Edit 10 + i and slider 20 + i form one pair: 0 to 2 are the colour and 3 is the intensity.
    for (int i = 0; i < 4; ++i) {
        spec.controls.push_back({10 + i, kxgui::ControlKind::Edit});
        spec.controls.push_back({20 + i, kxgui::ControlKind::Slider});
    }
    auto window = gui.CreateWindow(spec);
    auto* w = static_cast<kxgui::HeadlessWindow*>(window.get());
    float rgb[3] = {0.2f, 0.4f, 0.6f}, intensity = 1.5f;
    bool ctrl = true;
    // The group asks this function about the Ctrl key, and it captures the variable by reference,
    // so clearing ctrl later changes how the next slider move is handled.
    SliderEditGroup group(*window, gui, [&] { return ctrl; });
    // With the flag false a float of 0 to 1 is shown as 0 to 255, so 0.4 reads "102". With true,
    // as for the intensity, the text is decimal and the slider counts hundredths.
    group.AddTriple({SliderEdit{10, 20, false, &rgb[0]}, SliderEdit{11, 21, false, &rgb[1]},
                     SliderEdit{12, 22, false, &rgb[2]}});
    group.Add(SliderEdit{13, 23, true, &intensity});
    window->SetHandler([&](const kxgui::Notification& n) { group.Handle(n); });
    group.Show();
    EXPECT_EQ(window->GetText(11), "102");
    EXPECT_EQ(window->GetText(13), "1.500000");

    // Slider positions start at 1, so a value v sits at v + 1.
    w->Slide(22, 128 + 1);  // blue to 128
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(rgb[i], 128 / 255.0f) << i;
        EXPECT_EQ(window->GetText(10 + i), "128") << i;
    }
    ctrl = false;
    w->Slide(20, 0 + 1);  // red to 0 alone
    EXPECT_EQ(rgb[0], 0.0f);
    EXPECT_EQ(window->GetText(11), "128");
    // The edit is cut to 255 first, then the float becomes 1.0 and the slider goes to 255 + 1. The
    // intensity of 2.5 below gives 250 + 1.
    w->Type(11, "300");
    EXPECT_EQ(window->GetText(11), "255");
    EXPECT_FLOAT_EQ(rgb[1], 1.0f);
    EXPECT_EQ(window->GetProgress(21), 256);
    w->Type(13, "2.5");
    EXPECT_FLOAT_EQ(intensity, 2.5f);
    EXPECT_EQ(window->GetProgress(23), 251);
}

// ---- mouse camera

class MouseCameraTest : public ::testing::Test {
protected:
    MouseCameraTest()
    {
        // The eye stands 10 units from the origin on the z axis, and SetDistance below is given
        // the same 10. The scene only keeps the address of record, so record must be a member to
        // outlive the constructor.
        scene.viewCamera = KXS_CAMERA_TARGET_UPVECTOR{0, 8192, 1.0f, 1.0f, 1000.0f, {0, 0, 10}, {0, 0, 0}, {0, 1, 0}};
        record = KXS_CAMERAPTR{383, &scene.viewCamera};
        scene.dataCamera = &record;
        scene.cameraType = 1;
        scene.lightType = 1;
        camera.SetViewport(640, 480, 2.0f);
        camera.SetDistance(10);
    }
    // Feeds one event to the camera and returns its result. Positions are absolute pixels, and a
    // move event must state which button is held, so drags pass left or middle as true again.
    int Send(kxgui::GlInput::Kind kind, int x = 0, int y = 0, bool left = false, int modifiers = 0, int key = 0,
             bool middle = false)
    {
        kxgui::GlInput in;
        in.kind = kind;
        in.x = x;
        in.y = y;
        in.left = left;
        in.middle = middle;
        in.modifiers = modifiers;
        in.key = key;
        return camera.HandleInput(in, scene);
    }
    float Distance() const
    {
        const auto& c = scene.viewCamera;
        return std::hypot(c.pos[0] - c.tgt[0], c.pos[1] - c.tgt[1], c.pos[2] - c.tgt[2]);
    }
    CViewerScene scene;
    KXS_CAMERAPTR record{};
    CMouseCamera camera;
};

using In = kxgui::GlInput;

TEST_F(MouseCameraTest, LeftDragOfHalfTheWidthTurnsSixtyDegrees)
{
    EXPECT_EQ(Send(In::LeftDown, 100, 200), 1);
    Send(In::Moved, 200, 200, true);  // an intermediate move changes nothing of the end result
    Send(In::Moved, 100 + 320, 200, true);
    const auto& c = scene.viewCamera;
    // The angle is measured around the vertical axis. The absolute value makes the check
    // independent of the side the camera turns to; at 60 degrees x is about 8.66 and z is 5.
    const float angle = std::atan2(std::fabs(c.pos[0]), c.pos[2]) * 180.0f / float(M_PI);
    EXPECT_NEAR(angle, 60.0f, 0.01f);
    EXPECT_NEAR(Distance(), 10.0f, 1e-3f);
    EXPECT_NEAR(c.pos[1], 0.0f, 1e-4f);
}

TEST_F(MouseCameraTest, MiddleDragStopsBeforeTheTargetForwardOnly)
{
    Send(In::MiddleDown, 0, 400);
    // Forward: 200 pixels up is 200 x 10 / 640 x 5 = 15.6 units, past the target.
    Send(In::Moved, 0, 200, false, 0, 0, true);
    // The refused move leaves the camera alone but still becomes the new starting point, so the
    // next move counts 50 pixels from 200, not 250 from 400.
    EXPECT_FLOAT_EQ(Distance(), 10.0f);
    Send(In::Moved, 0, 150, false, 0, 0, true);  // 50 pixels on: 3.9 units
    EXPECT_NEAR(Distance(), 10.0f - 50 * 10 / 640.0f * 5, 1e-3f);
    const float before = Distance();
    // 400 pixels back are 31.25 units, which takes the distance from about 6.09 to 37.34.
    Send(In::Moved, 0, 550, false, 0, 0, true);  // backward: any amount
    EXPECT_NEAR(Distance(), before + 400 * 10 / 640.0f * 5, 1e-2f);
}

TEST_F(MouseCameraTest, ZDragTurnsOnlyTheLightAndReleasingZTurnsTheCamera)
{
    float* d = scene.stdLightData.direction;
    d[0] = 0, d[1] = 0, d[2] = -1;
    Send(In::KeyDown, 0, 0, false, 0, 'Z');
    EXPECT_EQ(scene.lightEditKey, 1);
    Send(In::LeftDown, 320, 240);
    Send(In::Moved, 420, 240, true);
    // While Z is held the same drag turns the light direction, which keeps its unit length, and
    // the eye stays where it was.
    EXPECT_FLOAT_EQ(scene.viewCamera.pos[2], 10.0f);
    EXPECT_GT(std::fabs(d[0]), 0.05f);
    EXPECT_NEAR(std::hypot(d[0], d[1], d[2]), 1.0f, 1e-4f);

    EXPECT_EQ(Send(In::KeyUp, 0, 0, false, 0, 'Z'), 1);
    EXPECT_EQ(scene.lightEditKey, 0);
    // There is no new button press: the drag already under way goes over to the camera when Z is
    // released.
    Send(In::Moved, 480, 240, true);
    EXPECT_GT(std::fabs(scene.viewCamera.pos[0]), 1.0f);
}

TEST_F(MouseCameraTest, ZDragWithADataCameraChangesNothing)
{
    // Type 0 selects the data camera. Comparing the whole struct also catches a change to the
    // target, the up vector or the lens values.
    scene.cameraType = 0;
    float* d = scene.stdLightData.direction;
    d[0] = 0, d[1] = 0, d[2] = -1;
    const auto before = scene.viewCamera;
    Send(In::KeyDown, 0, 0, false, 0, 'Z');
    Send(In::LeftDown, 320, 240);
    Send(In::Moved, 500, 100, true);
    EXPECT_EQ(std::memcmp(&before, &scene.viewCamera, sizeof before), 0);
    EXPECT_EQ(d[2], -1.0f);
}

TEST_F(MouseCameraTest, NothingWithoutACamera)
{
    // Without a camera record an event returns 0, and even the Z key's state is not stored.
    scene.dataCamera = nullptr;
    EXPECT_EQ(Send(In::LeftDown, 1, 1), 0);
    EXPECT_EQ(Send(In::KeyDown, 0, 0, false, 0, 'Z'), 0);
    EXPECT_EQ(scene.lightEditKey, 0);
}

TEST(Trackball, PointsOnTheSphereAndOutside)
{
    CMouseCamera c;
    c.SetViewport(200, 100, 2.0f);
    // The centre of the viewport maps to the point of the unit sphere nearest the viewer. A
    // position 400 pixels to the right is beyond the sphere and is pulled to its rim, at x = 1 and
    // z = 0.
    const KXS_VECTOR centre = c.TrackballPoint(100, 50);
    EXPECT_FLOAT_EQ(centre.z, 1.0f);
    const KXS_VECTOR far = c.TrackballPoint(100 + 400, 50);
    EXPECT_FLOAT_EQ(far.x, 1.0f);
    EXPECT_FLOAT_EQ(far.z, 0.0f);
}

// ---- documents

using DocManagerTest = Scratch;

TEST_F(DocManagerTest, PathsKindAndRecentList)
{
    // Quotes around a path are stripped, and the extension is matched without regard to case.
    EXPECT_EQ(ViewerDocManager::NormalisePath("\"" + Path("a.kxv") + "\""), Path("a.kxv"));
    EXPECT_TRUE(ViewerDocManager::Matches("x/A.KXV"));
    EXPECT_FALSE(ViewerDocManager::Matches("x/a.qko"));

    ViewerDocManager docs;
    // The list keeps the four newest names. After "5.kxv" it is 5, 4, 3, 2; adding "3.kxv" again
    // moves it to the front instead of listing it twice. The file must keep this order.
    for (const char* name : {"1.kxv", "2.kxv", "3.kxv", "4.kxv", "5.kxv", "3.kxv"}) docs.AddRecent(name);
    EXPECT_EQ(docs.recent(), (std::vector<std::string>{"3.kxv", "5.kxv", "4.kxv", "2.kxv"}));
    ASSERT_TRUE(docs.WriteRecent(Path("v.ini")));
    ViewerDocManager back;
    back.ReadRecent(Path("v.ini"));
    EXPECT_EQ(back.recent(), docs.recent());
}

}  // namespace
