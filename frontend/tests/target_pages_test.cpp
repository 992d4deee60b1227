// The option pages of PlayStation 2, GameCube, Xbox, Torveline, PSP and
// OpenGL ES 1.1 without a display: what each page makes of the record's
// values on load and store, the rules between its controls, and the range
// checks on leaving a field.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <pixlo.h>
#include <platform/gui/headless.h>

#include "frontend/dialogs.h"
#include "frontend/panels.h"
#include "platform/message.h"
#include "setting_dialogs.h"
#include "support/fe_support.h"

namespace {

using kxgui::HeadlessGui;
using kxgui::HeadlessWindow;
using zqkg::GetTargetOptions;

// Dialog rows, the first argument of Page and the argument of Dialog.
constexpr int kObject = 1, kMaterial = 2, kTexture = 3, kUserMap = 4, kMorph = 8;
// Target rows: they pick the option record in GetTargetOptions and the page inside a dialog.
constexpr int kPs2 = 0, kGc = 1, kXbox = 2, kTorveline = 3, kPsp = 4, kGles = 8;
// Moving the focus here makes the field under test lose it, which is what sets off its range
// check.
constexpr int kElsewhere = 1261;  // "Max Bone Uniform :", on every object page

// Runs the real dialogs on a headless GUI. A test writes values into a target's record, calls
// LoadAll to bring them into the controls, works the controls, then calls StoreAll and reads the
// same record again.
class TargetPages : public ::testing::Test {
 protected:
  // The program place comes first because its settings file names the folder of the converter
  // libraries. The front end is built last, on the GUI it keeps working with.
  void SetUp() override {
    fetest::UseProgramIn(dir_);
    zqkg::InitTargetOptionLists();
    zqkg::LoadOptionResource("default");
    zqkg::ReadTargetLibrarySettings();
    gui_ = std::make_unique<HeadlessGui>();
    fe_ = std::make_unique<zqkg::DialogFrontEnd>(*gui_);
  }
  // Takes things down in reverse: the front end goes before the GUI it was built on, and the
  // libraries are released only after the dialogs and option lists are gone.
  void TearDown() override {
    fe_.reset();
    gui_.reset();
    zqkg::FreeTargetOptionLists();
    for (int row = 0; row < zqkg::kTargetCount; ++row) zqkg::UnbindTargetLibraryIfIdle(row);
    zqkg::SetProgramPath("");
  }
  // The cast holds because the front end was given a HeadlessGui to make its windows with.
  HeadlessWindow& Dialog(int row) { return static_cast<HeadlessWindow&>(fe_->Setting(row)->Win()); }
  // One dialog hosts a page for each target, so the dialog row and the target are both needed.
  HeadlessWindow& Page(int dialogRow, int target) {
    return static_cast<HeadlessWindow&>(fe_->Setting(dialogRow)->Host()->Page(target)->Win());
  }
  void LoadAll() { fe_->LoadAll(); }
  void StoreAll() { fe_->StoreAll(); }
  static std::vector<std::string> Items(const HeadlessWindow& w, int id) {
    std::vector<std::string> items;
    for (int i = 0; i < w.GetItemCount(id); ++i) items.push_back(w.GetItemText(id, i));
    return items;
  }
  // The text of the selected list entry, or an empty string when nothing is selected.
  static std::string Shown(const HeadlessWindow& w, int id) {
    const int at = w.GetSelection(id);
    return at < 0 ? std::string() : w.GetItemText(id, at);
  }
  // Types into a field and leaves it; true when the page beeped.
  bool TypeAndLeave(HeadlessWindow& w, int id, const std::string& text) {
    // Beeps add up over the whole test, so only a rise in their number counts. The field takes the
    // focus before the typing because the page remembers the old value on entry.
    const size_t beeps = gui_->Beeps().size();
    EXPECT_TRUE(w.Focus(id)) << id;
    w.Type(id, text);
    EXPECT_TRUE(w.Focus(kElsewhere));
    if (gui_->Beeps().size() == beeps) return false;
    EXPECT_EQ(gui_->Beeps().back(), kxplat::MB_ICONWARNING);
    return true;
  }
  // A bounded field: the typed number kept, or the one from before put back.
  struct Leave {
    const char* typed;
    bool kept;
  };
  // Each case starts again from `before`, set without focus, so one case can't affect the next. A
  // kept value must bring no beep; a refused one must beep and show `before` again.
  void CheckBounds(HeadlessWindow& w, int id, const std::string& before, std::initializer_list<Leave> cases) {
    for (const Leave& c : cases) {
      w.SetText(id, before);
      EXPECT_EQ(TypeAndLeave(w, id, c.typed), !c.kept) << id << " " << c.typed;
      EXPECT_EQ(w.GetText(id), c.kept ? c.typed : before) << id << " " << c.typed;
    }
  }

  fetest::TempDir dir_;
  std::unique_ptr<HeadlessGui> gui_;
  std::unique_ptr<zqkg::DialogFrontEnd> fe_;
};

TEST_F(TargetPages, PlayStation2) {
  // This points at the live record, so later changes by the page or by StoreAll show through r.
  KXRConvertOptions* r = GetTargetOptions(kPs2);
  r->objectFormat = 0;  // QM
  r->vtxColLighting = 1;
  r->priorityNodeObject = 1;
  r->vtxMaxBoneCount = -1;
  r->maxMatrixInMeshset = -1;
  r->manualMipmapLODBias = 0;
  r->stripMaxCount = 5;
  r->mipmapLODBias = 0.5f;
  LoadAll();
  HeadlessWindow& page = Page(kObject, kPs2);
  EXPECT_TRUE(page.IsEnabled(1102));
  // Object format 0 disables these controls, among them 1056 and 1058, whose record values were
  // set to 1 above.
  for (int id : {1033, 1032, 1056, 1058}) EXPECT_FALSE(page.IsEnabled(id)) << id;
  EXPECT_FALSE(page.IsShown(1093));
  EXPECT_FALSE(page.IsShown(1248));
  EXPECT_FALSE(page.HasControl(1249));
  // The field shows the record's -1 as an unsigned 32-bit number, 4294967295.
  EXPECT_EQ(page.GetText(1092), "4294967295");
  // Remembered on entry, out of bounds on leaving: put back as it was.
  EXPECT_TRUE(TypeAndLeave(page, 1092, "4294967295"));
  EXPECT_EQ(page.GetText(1092), "4294967295");
  // The upper bound is 4 here; field 1024 on the next line has a lower bound of 3.
  CheckBounds(page, 1092, "2", {{"4", true}, {"5", false}});
  CheckBounds(page, 1024, "5", {{"3", true}, {"2", false}});
  // Puts the text for -1 back, as CheckBounds left a 2 in the field and the store would write
  // that.
  page.SetText(1092, "4294967295");
  StoreAll();
  // Both were loaded as 1, but their boxes are disabled under this object format, so the store
  // writes 0.
  EXPECT_EQ(r->vtxColLighting, 0);
  EXPECT_EQ(r->priorityNodeObject, 0);
  EXPECT_EQ(r->vtxMaxBoneCount, -1);
  EXPECT_EQ(r->maxMatrixInMeshset, -1);
  // Field 1093 is hidden on this page, yet the record's value has to survive a load and store, for
  // 12 as well as for -1.
  r->maxMatrixInMeshset = 12;
  LoadAll();
  StoreAll();
  EXPECT_EQ(r->maxMatrixInMeshset, 12);

  // A new object format is in the record at once, and switches the controls.
  ASSERT_TRUE(page.Choose(1088, 1));
  EXPECT_EQ(r->objectFormat, 1);
  EXPECT_TRUE(page.IsEnabled(1033));
  EXPECT_TRUE(page.IsEnabled(1056));
  EXPECT_FALSE(page.IsEnabled(1102));
  ASSERT_TRUE(page.Click(1056));
  StoreAll();
  EXPECT_EQ(r->vtxColLighting, 1);

  // The LOD bias field follows its box but shows its number either way.
  HeadlessWindow& texture = Page(kTexture, kPs2);
  EXPECT_FALSE(texture.IsEnabled(1126));
  EXPECT_EQ(texture.GetText(1126), "0.5");
  ASSERT_TRUE(texture.Click(1023));
  EXPECT_TRUE(texture.IsEnabled(1126));

  // Every pixel type goes with every texture type of this target, and a
  // new texture type keeps the chosen pixel type and the mipmap box on.
  const std::vector<std::string> pixels = {"AUTO", "RGBA5551", "RGBA8888"};
  EXPECT_EQ(Items(texture, 1048), pixels);
  EXPECT_EQ(Items(texture, 1047), (std::vector<std::string>{"SVR", "BIND_AUTO", "PALETTE_AUTO"}));
  ASSERT_TRUE(texture.Choose(1048, 2));
  ASSERT_TRUE(texture.Choose(1047, 1));
  EXPECT_EQ(Items(texture, 1048), pixels);
  EXPECT_EQ(Shown(texture, 1048), "RGBA8888");
  // The mipmap box sits on the dialog itself, not on the target's page.
  EXPECT_TRUE(Dialog(kTexture).IsEnabled(1021));
  StoreAll();
  EXPECT_EQ(r->textureType, 1);
  EXPECT_EQ(r->pixelFormat, 2);

  HeadlessWindow& material = Page(kMaterial, kPs2);
  EXPECT_EQ(Items(material, 1124), (std::vector<std::string>{"KEEP", "FB_ONLY", "ZB_ONLY", "RGB_ONLY"}));
  EXPECT_TRUE(material.HasControl(1038));
}

TEST_F(TargetPages, GameCube) {
  KXRConvertOptions* r = GetTargetOptions(kGc);
  r->vtxMaxBoneCount = -1;
  r->maxMatrixInMeshset = -1;
  LoadAll();
  HeadlessWindow& page = Page(kObject, kGc);
  // A stored -1 means no limit: the box is off and the field disabled, but it still offers 4,
  // which is stored once the box is on.
  EXPECT_FALSE(page.IsChecked(1046));
  EXPECT_FALSE(page.IsEnabled(1092));
  EXPECT_EQ(page.GetText(1092), "4");
  EXPECT_FALSE(page.IsShown(1248));
  EXPECT_TRUE(page.IsShown(1249));
  // No upper bound on this target.
  ASSERT_TRUE(page.Click(1046));
  EXPECT_FALSE(TypeAndLeave(page, 1092, "9"));
  page.SetText(1092, "4");
  StoreAll();
  EXPECT_EQ(r->vtxMaxBoneCount, 4);
  EXPECT_EQ(r->maxMatrixInMeshset, -1);

  // What a load followed by a store makes of a value: 1 and 2 both become 0, while 3 and 0 stay as
  // they are.
  struct Unite {
    int32_t stored, loaded;
  };
  for (const Unite u : {Unite{1, 0}, Unite{2, 0}, Unite{3, 3}, Unite{0, 0}}) {
    r->uniteVertexList = u.stored;
    LoadAll();
    StoreAll();
    EXPECT_EQ(r->uniteVertexList, u.loaded) << u.stored;
  }
  EXPECT_EQ(Items(Page(kMorph, kGc), 1052),
            (std::vector<std::string>{"FLOAT", "FLOAT_DIFFERENCE", "FIXED8_6", "FIXED16_14", "FIXED16_14_DIFFERENCE"}));
  EXPECT_EQ(Items(Page(kTexture, kGc), 1151), (std::vector<std::string>{"RGB565", "RGB5A3", "RGBA8888", "CMPR8881"}));
}

TEST_F(TargetPages, Xbox) {
  KXRConvertOptions* r = GetTargetOptions(kXbox);
  r->texture = 1;  // DDS
  // Two sets of formats live side by side in the record, one for XVR and one for DDS. The values
  // differ between them so that a mix-up would show.
  r->pixelFormat_O = 4, r->pixelFormat_T = 6, r->pixelFormat_P = 9;
  r->pixelFormat = 4;
  r->ddsFormat_O = 3, r->ddsFormat_T = 1, r->ddsFormat_P = 36;
  LoadAll();
  HeadlessWindow& texture = Page(kTexture, kXbox);
  const std::vector<std::string> dds = {"A8R8G8B8", "X8R8G8B8", "R5G6B5", "X1R5G5B5", "A1R5G5B5", "A4R4G4B4", "R3G3B2",
                                        "A8",       "X4R4G4B4", "A2R10G10B10", "DXT1", "DXT3",     "DXT5"};
  // These controls apply to XVR and are disabled while DDS is chosen.
  for (int id : {1103, 1155, 1048, 1094, 1032, 1033}) EXPECT_FALSE(texture.IsEnabled(id)) << id;
  for (int id : {1151, 1049, 1147}) EXPECT_EQ(Items(texture, id), dds) << id;
  // Record values are not list positions: 3 selects R5G6B5 at position 2, and 36 selects DXT5 at
  // position 12.
  EXPECT_EQ(Shown(texture, 1151), "R5G6B5");
  EXPECT_EQ(Shown(texture, 1147), "DXT5");
  ASSERT_TRUE(texture.Choose(1151, 12));  // DXT5
  StoreAll();
  EXPECT_EQ(r->ddsFormat_O, 36);
  // A store in DDS mode must leave the XVR formats untouched.
  EXPECT_EQ(r->pixelFormat_O, 4);
  EXPECT_EQ(r->pixelFormat_T, 6);
  EXPECT_EQ(r->pixelFormat_P, 9);
  EXPECT_EQ(r->pixelFormat, 4);

  // DDS to XVR and back without storing: the record's XVR values again.
  ASSERT_TRUE(texture.Choose(1152, 0));
  EXPECT_TRUE(texture.IsEnabled(1103));
  EXPECT_EQ(Shown(texture, 1151), "RGB565");
  EXPECT_EQ(Shown(texture, 1049), "ARGB4444");
  EXPECT_EQ(Shown(texture, 1147), "RGBA8888");
  // This choice is lost on the next switch, because the lists are selected anew from the record,
  // where the value is still 6, ARGB4444.
  ASSERT_TRUE(texture.Choose(1049, 0));  // AUTO, not stored
  ASSERT_TRUE(texture.Choose(1152, 1));
  EXPECT_EQ(Items(texture, 1049), dds);
  ASSERT_TRUE(texture.Choose(1152, 0));
  EXPECT_EQ(Shown(texture, 1049), "ARGB4444");
  // The record still says DDS although the page shows XVR, until StoreAll runs.
  EXPECT_EQ(r->texture, 1);
  StoreAll();
  EXPECT_EQ(r->texture, 0);
  EXPECT_EQ(r->pixelFormat_T, 6);
  EXPECT_EQ(r->pixelFormat, 4);  // from the opacity pixel type

  // A priority node object is united by node whatever the box says.
  r->priorityNodeObject = 0;
  r->uniteVertexList = 0;
  r->vtxMaxBoneCount = -1;
  LoadAll();
  HeadlessWindow& page = Page(kObject, kXbox);
  EXPECT_TRUE(page.IsEnabled(1249));
  // Unlike on PlayStation 2, a stored -1 comes up as 4 here and is stored as 4.
  EXPECT_EQ(page.GetText(1092), "4");
  ASSERT_TRUE(page.Click(1058));
  EXPECT_FALSE(page.IsEnabled(1249));
  EXPECT_FALSE(page.IsChecked(1249));
  StoreAll();
  // The box is off and disabled, yet 3 is stored, since the priority node object decides.
  EXPECT_EQ(r->uniteVertexList, 3);
  EXPECT_EQ(r->vtxMaxBoneCount, 4);
  // The disabled state must also follow from the loaded record, not just from the click.
  LoadAll();
  EXPECT_FALSE(page.IsEnabled(1249));
  CheckBounds(page, 1092, "3", {{"4", true}, {"5", false}});
}

TEST_F(TargetPages, Torveline) {
  KXRConvertOptions* r = GetTargetOptions(kTorveline);
  HeadlessWindow& page = Page(kObject, kTorveline);
  HeadlessWindow& texture = Page(kTexture, kTorveline);
  for (int id : {1030, 1004, 1024, 1022, 1031, 1009, 1103, 1196, 1248}) EXPECT_FALSE(page.IsShown(id)) << id;
  EXPECT_TRUE(page.IsShown(1249));
  EXPECT_EQ(Items(page, 1033), (std::vector<std::string>{"SHORT4", "FLOAT3"}));
  EXPECT_EQ(Items(page, 1026), (std::vector<std::string>{"BYTE3", "SHORT3", "FLOAT3"}));
  EXPECT_EQ(Items(page, 1027), (std::vector<std::string>{"SHORT2_AUTO", "SHORT2_256", "SHORT2_1024", "FLOAT2"}));
  std::vector<std::string> opaque = zqkg::Direct3DPixelList(), alpha;
  // The opacity list is the full Direct3D list without its alpha-only format; the other two lists
  // below drop the formats that have no alpha channel.
  opaque.erase(opaque.begin() + 7);  // A8
  for (const std::string& name : zqkg::Direct3DPixelList())
    if (name != "R3G3B2" && name != "R5G6B5" && name != "X1R5G5B5" && name != "X4R4G4B4" && name != "X8R8G8B8")
      alpha.push_back(name);
  EXPECT_EQ(Items(texture, 1151), opaque);
  EXPECT_EQ(Items(texture, 1049), alpha);
  EXPECT_EQ(Items(texture, 1147), alpha);
  EXPECT_EQ(Items(texture, 1152), zqkg::Direct3DPixelList());

  // Values this page doesn't offer fall back to the first entry. Position formats 2 and 3 both
  // show SHORT4 and are stored as 0; R5G6B5 has no alpha, so the list shows A8R8G8B8, stored as 1.
  for (int32_t format : {2, 3}) {
    r->vtxPosFormat = format;
    r->pixelFormat_T = 3;  // R5G6B5
    r->maxMatrixInMeshset = -1;
    r->vtxMaxBoneCount = -1;
    LoadAll();
    EXPECT_EQ(Shown(page, 1033), "SHORT4") << format;
    EXPECT_EQ(Shown(texture, 1049), "A8R8G8B8");
    EXPECT_FALSE(page.IsChecked(1047));
    // The 16 is only what the disabled field offers; with box 1047 off, the store keeps -1.
    EXPECT_EQ(page.GetText(1093), "16");
    EXPECT_EQ(page.GetText(1092), "4294967295");
    StoreAll();
    EXPECT_EQ(r->vtxPosFormat, 0) << format;
    EXPECT_EQ(r->pixelFormat_T, 1);
    EXPECT_EQ(r->maxMatrixInMeshset, -1);
  }
  // Turning the box on enables field 1093, whose range here is 2 to 16.
  ASSERT_TRUE(page.Click(1047));
  CheckBounds(page, 1093, "5", {{"1", false}, {"17", false}, {"2", true}, {"16", true}});
  CheckBounds(page, 1092, "3", {{"4", true}, {"5", false}});

  // The button toggles: the first click opens the user map dialog and the second hides it.
  ASSERT_TRUE(texture.Click(1235));
  EXPECT_TRUE(Dialog(kUserMap).IsWindowShown());
  ASSERT_TRUE(texture.Click(1235));
  EXPECT_FALSE(Dialog(kUserMap).IsWindowShown());
}

TEST_F(TargetPages, Psp) {
  KXRConvertOptions* r = GetTargetOptions(kPsp);
  r->vtxMaxBoneCount = -1;
  LoadAll();
  HeadlessWindow& page = Page(kObject, kPsp);
  EXPECT_EQ(page.GetText(1092), "4");
  StoreAll();
  EXPECT_EQ(r->vtxMaxBoneCount, 4);
  // The bone limit reaches 8 on this target, against 4 on PlayStation 2, Xbox and Torveline.
  CheckBounds(page, 1092, "4", {{"8", true}, {"9", false}});
  EXPECT_FALSE(page.HasControl(1249));
  EXPECT_FALSE(page.IsShown(1248));

  const std::vector<std::string> pixels = {"AUTO", "RGB565",  "RGBA5551", "RGBA4444", "RGBA8888", "DXT1",
                                           "DXT1EXT", "DXT3", "DXT3EXT", "DXT5",     "DXT5EXT"};
  HeadlessWindow& texture = Page(kTexture, kPsp);
  for (int id : {1151, 1049, 1147, 1152, 1050}) EXPECT_EQ(Items(texture, id), pixels) << id;
  r->pixelFormat_O = 4;  // RGB565
  LoadAll();
  // The record's 4 is RGB565, which stands at position 1 in this list.
  EXPECT_EQ(texture.GetSelection(1151), 1);

  // All four values come back unchanged, where GameCube turns 1 and 2 into 0.
  for (int32_t unite : {0, 1, 2, 3}) {
    r->uniteVertexList = unite;
    LoadAll();
    StoreAll();
    EXPECT_EQ(r->uniteVertexList, unite);
  }
}

TEST_F(TargetPages, OpenGLES11) {
  KXRConvertOptions* r = GetTargetOptions(kGles);
  r->maxMatrixInMeshset = -1;
  r->vtxMaxBoneCount = 2;
  r->pixelFormat_T = 2;  // OGL_RGB565: no alpha
  LoadAll();
  HeadlessWindow& page = Page(kObject, kGles);
  EXPECT_FALSE(page.IsChecked(1047));
  EXPECT_FALSE(page.IsEnabled(1093));
  // The offered 16 lies above this target's upper bound of 9, which is checked only on leaving the
  // field.
  EXPECT_EQ(page.GetText(1093), "16");
  for (int id : {1030, 1024, 1031, 1103, 1248}) EXPECT_FALSE(page.IsShown(id)) << id;
  ASSERT_TRUE(page.Click(1047));
  CheckBounds(page, 1093, "5", {{"9", true}, {"10", false}, {"1", false}, {"2", true}});

  // Typing 4 over a loaded 2 puts back 2; a loaded 4 is what is remembered.
  EXPECT_TRUE(TypeAndLeave(page, 1092, "4"));
  EXPECT_EQ(page.GetText(1092), "2");
  r->vtxMaxBoneCount = 4;
  LoadAll();
  // The result isn't checked, because 4 remains either way: 4 is refused here, but the value put
  // back is also 4.
  TypeAndLeave(page, 1092, "4");
  EXPECT_EQ(page.GetText(1092), "4");
  StoreAll();
  EXPECT_EQ(r->vtxMaxBoneCount, 4);

  HeadlessWindow& texture = Page(kTexture, kGles);
  // The stored format has no alpha and isn't in this list, so the first entry shows and is stored
  // as 0.
  EXPECT_EQ(Shown(texture, 1049), "OGL_RGBA4444");
  EXPECT_EQ(Items(texture, 1147),
            (std::vector<std::string>{"OGL_RGBA4444", "OGL_RGBA5551", "OGL_RGBA8888", "OGL_PVRTC2", "OGL_PVRTC4"}));
  StoreAll();
  EXPECT_EQ(r->pixelFormat_T, 0);
}

TEST_F(TargetPages, TheFrontEndsImageLoaderVersion) {
  const std::string version = PixloGetVersion();
  // Searching backwards from position 0 can match only at the start, so this is a prefix test that
  // leaves the build part free.
  EXPECT_EQ(version.rfind("Pixlo Ver 0.66.33 Build:", 0), 0u) << version;
  // The version text must carry the loader's whole version string, build part included, after a
  // blank line with CR LF line ends.
  EXPECT_NE(zqkg::VersionText().find("\r\n\r\n" + version), std::string::npos);
}

}  // namespace
