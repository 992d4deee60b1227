// The export dialog and the motion setting dialogs driven without a display:
// what each control shows, enables and stores, and what reaches the files.
#include <platform/gui/headless.h>
#include <platform/message.h>

#include <sys/stat.h>

#include <platform/codepage.h>

#include <cstring>

#include "dialogs/export_dialog.h"
#include "dialogs/motion_dialogs.h"
#include "scene_driver.h"
#include "xsiexp_test_support.h"

namespace {

using namespace xsiexp;
using namespace xsiexp_test;
using kxgui::HeadlessGui;
using kxgui::HeadlessWindow;
namespace ed = xsiexp::exportdlg;
namespace md = xsiexp::motiondlg;

// Only "prop" is selected and no object is a model, so the tests can tell a name taken from the
// selection ("prop") from the other default name.
constexpr char kScene[] = R"({"frames": {"start": 1, "end": 10, "rate": 30}, "project": {"path": "."},
  "scene": {"name": "Shot1"}, "selection": ["prop"],
  "objects": [{"name": "rig", "type": "null"}, {"name": "prop", "type": "null"}]})";

// Each test writes a resource file, runs the dialog once through Run with a script that plays the
// user, then checks the message boxes, the choosers and the record read back from disk. resource_
// is asked for last in SetUp, when KXPATH points at the test's own folder and the scene is loaded.
class ExportDialogTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    setenv("KXPATH", dir_.c_str(), 1);
    LoadText(kScene);
    resource_ = ExportSettings::GetSceneResourcePath();
  }
  void TearDown() override {
    unsetenv("KXPATH");
    HostTest::TearDown();
  }
  // Runs the dialog on fresh settings with `script` as the user.
  int Run(const std::function<void(HeadlessWindow&)>& script) {
    // New settings for each run mean that what the dialog shows comes from the files and not from
    // an earlier run. They stay in the fixture so that a test can still look at them after the
    // dialog has closed.
    settings_ = std::make_unique<ExportSettings>();
    // The script has to be queued before DoModal, which returns only once the dialog has ended.
    gui_.OnModal(script);
    return CExportDialog(gui_, nullptr, &settings_->options, *settings_).DoModal();
  }
  // Reads the scene's resource from disk instead of looking at settings_->options, so it proves
  // what was written. It needs the settings_ that Run creates, but may be called from inside a
  // script while the dialog is still open.
  ZQRExportOptions Stored() {
    ZQRExportOptions o;
    EXPECT_EQ(settings_->LoadExportOptions(&o, resource_.c_str()), 1);
    return o;
  }
  HeadlessGui gui_;
  std::unique_ptr<ExportSettings> settings_;
  std::string resource_;
};

TEST_F(ExportDialogTest, CaptionAndInitalizeShowTheDefaultsWithoutWritingTheResource) {
  WriteOptions(resource_, [](ZQRExportOptions& o) {
    o.outputFileType = 0;
    o.fileAttribute = 0x1 | 0x10;
    o.UserFps = 24.5f;
    o.outputNodeMotion = 0;
  });
  // Taken after WriteOptions, so it holds the non-default values. Initalize must leave the file
  // equal to this text, and only Save Res may change it.
  const std::string before = ReadText(resource_);
  int result = Run([&](HeadlessWindow& w) {
    EXPECT_EQ(w.GetTitle(), std::string("ZQR Exporter for XSI 6.x Ver 0.99.50.00 ( ") + zqSysGetVersion() + " )");
    EXPECT_TRUE(w.IsChecked(ed::kScene));
    EXPECT_EQ(w.GetText(ed::kResource), resource_);
    EXPECT_TRUE(w.IsChecked(ed::kAscii));
    EXPECT_EQ(w.GetText(ed::kUserFps), "24.5");
    EXPECT_TRUE(w.IsChecked(ed::kInsertComment));
    ASSERT_TRUE(w.Click(ed::kInitalize));
    EXPECT_TRUE(w.IsChecked(ed::kBinary));
    EXPECT_FALSE(w.IsChecked(ed::kAscii));
    for (int id : {ed::kDecimal, ed::kViewDefault, ed::kFileOptimize, ed::kOutputMesh, ed::kOutputLight})
      EXPECT_TRUE(w.IsChecked(id)) << id;
    for (int id : {ed::kInsertComment, ed::kMotionNode, ed::kUseUserFps}) EXPECT_FALSE(w.IsChecked(id)) << id;
    EXPECT_FALSE(w.IsEnabled(ed::kUserFps));
    // The edit returns to the default rate although it is disabled, and shows one decimal even for
    // a whole number.
    EXPECT_EQ(w.GetText(ed::kUserFps), "30.0");
    EXPECT_EQ(ReadText(resource_), before);
    w.Click(ed::kSaveRes);
    EXPECT_NE(ReadText(resource_), before);
    w.Click(ed::kCancel);
  });
  // Cancel ends the dialog but does not take back the earlier Save Res: the values read below are
  // the defaults that button wrote.
  EXPECT_EQ(result, kxplat::IDCANCEL);
  ZQRExportOptions stored = Stored();
  EXPECT_EQ(stored.outputFileType, 1);
  // 0xD is 0x1 | 0x4 | 0x8. The 0x10 written at the start is gone, which matches the Insert
  // Comment box being cleared.
  EXPECT_EQ(stored.fileAttribute, 0xDu);
  EXPECT_EQ(stored.UserFps, 30.0f);
  EXPECT_TRUE(gui_.Boxes().empty());
}

TEST_F(ExportDialogTest, ObjectAndMotionSwitchesKeepWhatTheDialogCannotShow) {
  WriteOptions(resource_, [](ZQRExportOptions& o) {
    o.outputNode = 0x2;  // ENVELOPE alone
    // 0x40000000 is the on/off switch of the word and the low bits are its channels. Switching off
    // must leave 0x12, and switching on again must give 0x40000012, so the user's choice of
    // channels survives.
    o.outputNodeMotion = 0x40000000u | 0x12;
    o.fileAttribute = 0x2 | 0x4;  // HEX, VIEWDEFAULT
  });
  int result = Run([&](HeadlessWindow& w) {
    EXPECT_FALSE(w.IsChecked(ed::kOutputMesh));
    EXPECT_TRUE(w.IsChecked(ed::kHexa));
    // The radio is hidden yet still checked. That hidden state carries the 0x2 bit through to the
    // save, where fileAttribute comes back as 0x6.
    EXPECT_FALSE(w.IsShown(ed::kHexa));
    EXPECT_FALSE(w.IsShown(ed::kObjectOptimize));
    EXPECT_FALSE(w.IsShown(ed::kNodeOptimize));
    w.Click(ed::kOutputMesh);
    // Output Node off: its button goes, the stored word keeps its channels.
    EXPECT_TRUE(w.IsEnabled(ed::kNodeSetting));
    w.Click(ed::kMotionNode);
    EXPECT_FALSE(w.IsEnabled(ed::kNodeSetting));
    w.Click(ed::kSaveRes);
    // Read while the dialog is still open: only the switch bit has gone, the channels 0x12 are
    // intact.
    EXPECT_EQ(Stored().outputNodeMotion, 0x12u);
    // Reset reloads what Save Res wrote; a refresh hides them again.
    w.Click(ed::kReset);
    EXPECT_TRUE(w.IsChecked(ed::kOutputMesh));
    EXPECT_FALSE(w.IsShown(ed::kObjectOptimize));
    EXPECT_FALSE(w.IsShown(ed::kNodeOptimize));
    EXPECT_FALSE(w.IsChecked(ed::kMotionNode));
    w.Click(ed::kMotionNode);
    EXPECT_TRUE(w.IsEnabled(ed::kNodeSetting));
    w.Click(ed::kOk);
  });
  EXPECT_EQ(result, kxplat::IDOK);
  ZQRExportOptions stored = Stored();
  // The 0x2 from the start is still in the word, and the switch 0x40000000 and the channels 0x31
  // have joined it: 0x31 | 0x2 = 0x33.
  EXPECT_EQ(stored.outputNode, 0x40000033u);
  EXPECT_EQ(stored.outputNodeMotion, 0x40000012u);
  EXPECT_EQ(stored.fileAttribute, 0x6u);
  // OK also updates the record the caller passed in, not just the file.
  EXPECT_EQ(settings_->options.outputNode, 0x40000033u);
}

TEST_F(ExportDialogTest, AnEmptyFileNameTakesTheDefaultNameWhenTheFocusLeaves) {
  WriteOptions(resource_, [](ZQRExportOptions& o) { o.useOutputFileName = 1; });
  Run([&](HeadlessWindow& w) {
    EXPECT_TRUE(w.IsEnabled(ed::kFileName));
    EXPECT_EQ(w.GetText(ed::kFileName), GetDefaultOutputName(false));
    // The object mode is chosen before the name is emptied, so the default filled in below is the
    // selected object's name, "prop". Typing the empty text does not fill it; moving the focus
    // away does.
    w.Click(ed::kSelectObject);
    w.Type(ed::kFileName, "");
    w.Focus(ed::kOutputDir);
    EXPECT_EQ(w.GetText(ed::kFileName), "prop");
    // A name the user typed stays.
    w.Type(ed::kFileName, "mine");
    w.Focus(ed::kResource);
    EXPECT_EQ(w.GetText(ed::kFileName), "mine");
    w.Click(ed::kUseFileName);
    EXPECT_FALSE(w.IsEnabled(ed::kFileName));
    w.Click(ed::kOk);
  });
  // Clearing the box turns the flag off but the typed name is stored all the same, so it is there
  // when the box is checked again.
  EXPECT_EQ(Stored().useOutputFileName, 0);
  EXPECT_STREQ(Stored().outputFileName, "mine");
}

TEST_F(ExportDialogTest, ResourcesAreChosenByModeByTypingAndByTheFileDialog) {
  const std::string other = dir_ + "/other.kxr";
  // The two files differ in their frame rate, 12 against 50, so the rate edit tells which resource
  // is loaded at each step.
  WriteOptions(other, [](ZQRExportOptions& o) { o.UserFps = 12.0f; });
  WriteOptions(resource_, [](ZQRExportOptions& o) { o.UserFps = 50.0f; });
  // Answers are queued before the run, because the chooser opens in the middle of the script and
  // takes its answer from the queue.
  gui_.AnswerChooser(other);
  Run([&](HeadlessWindow& w) {
    EXPECT_EQ(w.GetText(ed::kUserFps), "50.0");
    // A path that names no file changes nothing yet.
    w.Type(ed::kResource, dir_ + "/oth");
    // The path in use changes only when the typed text names an existing file. Otherwise each key
    // press on the way to "other.kxr" would switch resources.
    EXPECT_EQ(settings_->resourcePath, resource_);
    w.Type(ed::kResource, other);
    EXPECT_EQ(settings_->resourcePath, other);
    EXPECT_EQ(w.GetText(ed::kUserFps), "12.0");
    // Scene mode goes back to the scene's resource.
    w.Click(ed::kScene);
    EXPECT_EQ(w.GetText(ed::kResource), resource_);
    EXPECT_EQ(w.GetText(ed::kUserFps), "50.0");
    w.Click(ed::kSelect);
    w.Click(ed::kBrowseResource);
    EXPECT_EQ(w.GetText(ed::kResource), other);
    EXPECT_EQ(w.GetText(ed::kUserFps), "12.0");
    w.Click(ed::kCancel);
  });
  ASSERT_EQ(gui_.Choosers().size(), 1u);
  const HeadlessGui::Chooser& chooser = gui_.Choosers()[0];
  EXPECT_FALSE(chooser.folder);
  EXPECT_EQ(chooser.title, "kxr");
  ASSERT_EQ(chooser.filters.size(), 2u);
  // The dialog passes its texts in code page 932, so they are converted before comparing with the
  // literals here. A text that fails to convert becomes "" and fails the comparison.
  EXPECT_EQ(kxplat::Cp932ToUtf8(chooser.filters[0].description).value_or(""), "KXリソースファイル (*.kxr)");
  EXPECT_EQ(chooser.filters[0].patterns, "*.kxr");
  EXPECT_EQ(kxplat::Cp932ToUtf8(chooser.filters[1].description).value_or(""), "すべてのファイル (*.*)");
  EXPECT_EQ(chooser.filters[1].patterns, "*.*");
  // The mode and the chosen path are kept in the tool settings even though the dialog ended with
  // Cancel.
  EXPECT_EQ(settings_->toolSettings.currentOptionMode, 1);
  EXPECT_STREQ(settings_->toolSettings.currentOptionList, other.c_str());
}

TEST_F(ExportDialogTest, TheFolderBrowserStartsAtTheEditAndFillsIt) {
  gui_.AnswerChooser(dir_ + "/out");
  // The answers are used in order: the first browse gets a folder, the second gets no value, which
  // stands for the user cancelling. The edit must then keep the first folder.
  gui_.AnswerChooser(std::nullopt);
  Run([&](HeadlessWindow& w) {
    EXPECT_EQ(w.GetText(ed::kOutputDir), "");  // "." shows empty
    w.Type(ed::kOutputDir, "/start/here");
    w.Click(ed::kBrowseDir);
    EXPECT_EQ(w.GetText(ed::kOutputDir), dir_ + "/out");
    w.Click(ed::kBrowseDir);  // cancelled
    EXPECT_EQ(w.GetText(ed::kOutputDir), dir_ + "/out");
    w.Click(ed::kOk);
  });
  ASSERT_EQ(gui_.Choosers().size(), 2u);
  EXPECT_TRUE(gui_.Choosers()[0].folder);
  EXPECT_EQ(kxplat::Cp932ToUtf8(gui_.Choosers()[0].title).value_or(""), "出力ファイル格納先：");
  EXPECT_EQ(gui_.Choosers()[0].start, "/start/here");
  EXPECT_EQ(std::string(Stored().outputDirName), dir_ + "/out");
}

TEST_F(ExportDialogTest, AResourceThatCannotBeWrittenIsSaidAndOkStillEnds) {
  // The folder at this path makes each write of the resource fail. Save Res and OK each try once,
  // hence one box inside the script and two at the end.
  ASSERT_EQ(mkdir(resource_.c_str(), 0755), 0);  // a folder holds its name
  int result = Run([&](HeadlessWindow& w) {
    w.Click(ed::kSaveRes);
    EXPECT_EQ(gui_.Boxes().size(), 1u);
    w.Click(ed::kOk);
  });
  EXPECT_EQ(result, kxplat::IDOK);
  ASSERT_EQ(gui_.Boxes().size(), 2u);
  EXPECT_NE(gui_.Boxes()[1].text.find(resource_), std::string::npos) << gui_.Boxes()[1].text;
  // The mask 0xF0 keeps only the icon part of the message box flags, so the choice of buttons
  // plays no role here.
  EXPECT_EQ(gui_.Boxes()[1].flags & 0xF0, kxplat::MB_ICONEXCLAMATION);
}

TEST_F(ExportDialogTest, EachSettingButtonOpensItsDialogOnTheSameRecord) {
  WriteOptions(resource_, [](ZQRExportOptions& o) {
    // The switch bit is set in all six words because a setting button is enabled only while its
    // switch is on; a disabled one could not open its dialog.
    for (uint32_t* word : {&o.outputMorphWtMotion, &o.outputMaterialAnimation, &o.outputTextureAnimation,
                           &o.outputCameraMotion, &o.outputLightMotion, &o.outputNodeMotion})
      *word |= 0x40000000u;
  });
  const std::vector<std::pair<int, std::string>> buttons = {
      {ed::kNodeSetting, "Node Motion Setting"},         {ed::kMorphSetting, "Morph Motion Setting"},
      {ed::kMaterialSetting, "Material Motion Setting"}, {ed::kTextureSetting, "Texture Motion Setting"},
      {ed::kCameraSetting, "Camera Motion Setting"},     {ed::kLightSetting, "Light Motion Setting"}};
  std::vector<std::string> opened;
  Run([&](HeadlessWindow& w) {
    for (const auto& [button, caption] : buttons) {
      // The inner script is queued just before its click, since the click runs the nested dialog
      // to its end before it returns. The titles therefore land in `opened` in button order.
      gui_.OnModal([&opened](HeadlessWindow& d) {
        opened.push_back(d.GetTitle());
        d.Click(md::kOk);
      });
      EXPECT_TRUE(w.Click(button)) << caption;
    }
    w.Click(ed::kOk);
  });
  std::vector<std::string> expected;
  for (const auto& b : buttons) expected.push_back(b.second);
  EXPECT_EQ(opened, expected);
  // The camera dialog cannot show UPTARGET: its OK cleared it.
  EXPECT_EQ(Stored().outputCameraMotion, 0x40000007u);
}

// The key-type dialogs alone, on a record of their own.
struct KeyTypeCase {
  const char* name;
  int resource;
  // Applied on top of the InitExportOptions defaults, so a case states only what differs from
  // them.
  std::function<void(ZQRExportOptions&)> before;
  int shownRadio;           // the key type radio checked when it shows
  std::vector<int> clicks;  // after the dialog shows; then OK
  // Pointers to members let one loop check a different key type and channel word for each case.
  int32_t ZQRExportOptions::*keyType;
  int32_t keyTypeAfter;
  uint32_t ZQRExportOptions::*channels;
  // The whole word, switch bit included: OK sets 0x40000000 even where the case began without it.
  uint32_t channelsAfter;
};

TEST(MotionSettingDialogs, OkStoresTheKeyTypeAndOnlyTheChannelsShown) {
  using O = ZQRExportOptions;
  // Key types are 0 for All, 1 for Key and 2 for TKey; a stored 3 is shown as All and saved as 0.
  // In the first case 0x3F ends as 0x12: the two clicks clear boxes, and bits that have no box are
  // dropped. In the light case 0x10 gains 0x1 from the click on 1032. The texture case sets the
  // material key type to 1 and still expects All, which shows that each dialog reads its own
  // field.
  const std::vector<KeyTypeCase> cases = {
      {"node rotation only", 1000, [](O& o) { o.outputNodeMotion = 0x3F; o.nodeMotionKeyType = 2; }, md::kTKey,
       {1023, 1025}, &O::nodeMotionKeyType, 2, &O::outputNodeMotion, 0x40000012u},
      {"key type 3 shows All", 1000, [](O& o) { o.nodeMotionKeyType = 3; }, md::kAll, {}, &O::nodeMotionKeyType, 0,
       &O::outputNodeMotion, 0x4000001Bu},
      {"camera clears UPTARGET", 1001, [](O& o) { o.cameraMotionKeyType = 1; }, md::kKey, {}, &O::cameraMotionKeyType, 1,
       &O::outputCameraMotion, 0x40000007u},
      {"light key to tkey", 1002, [](O& o) { o.outputLightMotion = 0x10; }, md::kAll, {md::kTKey, 1032},
       &O::lightMotionKeyType, 2, &O::outputLightMotion, 0x40000011u},
      {"material clears REFLECT", 1003, [](O& o) { o.outputMaterialAnimation = 0x1F; }, md::kAll, {},
       &O::materialAnimationKeyType, 0, &O::outputMaterialAnimation, 0x4000001Du},
      {"texture pic change", 1004, [](O& o) { o.materialAnimationKeyType = 1; }, md::kAll, {1060, md::kKey},
       &O::textureAnimationKeyType, 1, &O::outputTextureAnimation, 0x40000004u},
  };
  for (const KeyTypeCase& c : cases) {
    SCOPED_TRACE(c.name);
    ZQRExportOptions o;
    ExportSettings::InitExportOptions(&o);
    c.before(o);
    HeadlessGui gui;
    std::string caption;
    gui.OnModal([&](HeadlessWindow& w) {
      caption = w.GetTitle();
      // Checks all three radios, so a second one left checked fails as well as a wrong one.
      for (int radio : {md::kAll, md::kKey, md::kTKey}) EXPECT_EQ(w.IsChecked(radio), radio == c.shownRadio) << radio;
      for (int id : c.clicks) w.Click(id);
      w.Click(md::kOk);
    });
    CKeyTypeMotionDialog dialog(gui, nullptr, &o, c.resource);
    EXPECT_EQ(dialog.DoModal(), kxplat::IDOK);
    EXPECT_EQ(caption, GetMotionDialogDef(c.resource).caption);
    EXPECT_EQ(o.*c.keyType, c.keyTypeAfter);
    EXPECT_EQ(o.*c.channels, c.channelsAfter);
  }
}

// Both ways out are tried after an edit, the Cancel button and the close box. Each must return
// IDCANCEL and leave the record byte for byte as it was, so the dialogs may write to it only on
// OK.
TEST(MotionSettingDialogs, CancelLeavesTheRecordAlone) {
  ZQRExportOptions o;
  ExportSettings::InitExportOptions(&o);
  ZQRExportOptions before = o;
  HeadlessGui gui;
  gui.OnModal([](HeadlessWindow& w) {
    w.Click(md::kTKey);
    w.Click(1023);
    w.Click(md::kCancel);
  });
  EXPECT_EQ(CNodeMotionSettingDialog(gui, nullptr, &o).DoModal(), kxplat::IDCANCEL);
  gui.OnModal([](HeadlessWindow& w) {
    w.Type(md::kPositionEdit, "5");
    w.CloseBox();
  });
  EXPECT_EQ(CMorphMotionSettingDialog(gui, nullptr, &o).DoModal(), kxplat::IDCANCEL);
  EXPECT_EQ(std::memcmp(&o, &before, sizeof o), 0);
}

TEST(MotionSettingDialogs, MorphShowsEpsilonsAndFollowsConvertShapeAndShapeOptimize) {
  ZQRExportOptions o;
  ExportSettings::InitExportOptions(&o);
  o.xsiShapeVtxNorEpsilon = 0.25f;
  // Color is 0x4 and has a box here; 0x8 is UV and has none.
  o.outputMorphWtMotion = 0x4 | 0x8;
  HeadlessGui gui;
  const std::vector<int> epsilon = {md::kEpsilonGroup, md::kPositionLabel, md::kPositionEdit, md::kNormalLabel,
                                    md::kNormalEdit};
  gui.OnModal([&](HeadlessWindow& w) {
    EXPECT_EQ(w.GetText(md::kPositionEdit), "0.01");
    EXPECT_EQ(w.GetText(md::kNormalEdit), "0.25");
    EXPECT_TRUE(w.IsChecked(md::kMorphColor));
    EXPECT_FALSE(w.IsChecked(md::kMorphPosition));
    // Convert Shape off: no optimising, no epsilons; colour and targets free.
    EXPECT_FALSE(w.IsEnabled(md::kShapeOptimize));
    for (int id : epsilon) EXPECT_FALSE(w.IsEnabled(id)) << id;
    EXPECT_TRUE(w.IsEnabled(md::kMorphColor));
    EXPECT_TRUE(w.IsEnabled(md::kUseTargetMorph));
    // Convert Shape swaps the two groups: optimising and the epsilons become available, colour and
    // target morph do not. The epsilons need both Convert Shape and Shape Optimize.
    w.Click(md::kConvertShape);
    EXPECT_TRUE(w.IsEnabled(md::kShapeOptimize));
    for (int id : epsilon) EXPECT_TRUE(w.IsEnabled(id)) << id;  // Shape Optimize is on
    EXPECT_FALSE(w.IsEnabled(md::kMorphColor));
    EXPECT_FALSE(w.IsEnabled(md::kUseTargetMorph));
    w.Click(md::kShapeOptimize);
    for (int id : epsilon) EXPECT_FALSE(w.IsEnabled(id)) << id;
    // Switched on again so that the edits accept text and OK stores shapeMotOptimize as 1.
    w.Click(md::kShapeOptimize);
    w.Type(md::kPositionEdit, "abc");
    w.Type(md::kNormalEdit, "0.5x");
    w.Click(md::kMorphPosition);
    w.Click(md::kOk);
  });
  EXPECT_EQ(CMorphMotionSettingDialog(gui, nullptr, &o).DoModal(), kxplat::IDOK);
  EXPECT_EQ(o.xsiConvertShape, 1);
  EXPECT_EQ(o.shapeMotOptimize, 1);
  EXPECT_EQ(o.xsiUseTargetMorph, 0);
  // Only the leading number of an edit counts: "abc" has none and gives 0, "0.5x" gives 0.5.
  // Neither text stops OK.
  EXPECT_EQ(o.xsiShapeVtxPosEpsilon, 0.0f);
  EXPECT_EQ(o.xsiShapeVtxNorEpsilon, 0.5f);
  // The disabled Color box still counts; UV is not shown and goes.
  EXPECT_EQ(o.outputMorphWtMotion, 0x40000005u);
}

}  // namespace
