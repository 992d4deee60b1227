// The interactive export without a display: the dialog, the tool settings,
// the export with its progress window, and what is left afterwards.
#include <xsi/host_gui.h>

#include <platform/gui/headless.h>
#include <platform/message.h>

#include <sys/stat.h>
#include <unistd.h>

#include "dialogs/export_dialog.h"
#include "dialogs/interactive_export.h"
#include "dialogs/progress_window.h"
#include "progress.h"
#include "xsiexp_test_support.h"

namespace {

using namespace xsiexp;
using namespace xsiexp_test;
using kxgui::HeadlessWindow;
namespace ed = xsiexp::exportdlg;

constexpr char kScene[] = R"({"frames": {"start": 1, "end": 10, "rate": 30}, "project": {"path": "proj"},
  "scene": {"name": "Shot1"}, "objects": [{"name": "rig", "type": "null"}]})";

// Watches the progress window: what it showed at each repaint.
class WatchingGui : public kxgui::HeadlessGui {
 public:
  std::unique_ptr<kxgui::Window> CreateWindow(const kxgui::WindowSpec& spec) override {
    std::unique_ptr<kxgui::Window> window = HeadlessGui::CreateWindow(spec);
    if (spec.title == "XSItoZQR") {
      auto* w = static_cast<HeadlessWindow*>(window.get());
      progressMade = true;
      w->OnRepaint([this, w] {
        shownWhilePainted = shownWhilePainted && w->IsWindowShown();
        if (texts.empty() || texts.back() != w->GetText(progressdlg::kText)) texts.push_back(w->GetText(progressdlg::kText));
        bar.push_back(w->GetProgress(progressdlg::kBar));
        barRange = w->GetProgressRange(progressdlg::kBar);
      });
    }
    return window;
  }
  bool progressMade = false, shownWhilePainted = true;
  std::vector<std::string> texts;
  std::vector<int> bar;
  int barRange = 0;
};

class InteractiveExport : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    setenv("KXPATH", dir_.c_str(), 1);
    ASSERT_EQ(mkdir((dir_ + "/proj").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((dir_ + "/work").c_str(), 0755), 0);
    LoadText(kScene);
    cwd_ = getcwd(nullptr, 0);
    ASSERT_EQ(chdir((dir_ + "/work").c_str()), 0);
  }
  void TearDown() override {
    EXPECT_EQ(chdir(cwd_), 0);
    free(cwd_);
    kxxsi::SetHostGui(nullptr);
    unsetenv("KXPATH");
    HostTest::TearDown();
  }
  std::string Resource() const { return dir_ + "/proj/Shot1.kxr"; }
  std::string ToolSettings() const { return dir_ + "/DOVUVUzuze.kxr"; }
  WatchingGui gui_;
  char* cwd_ = nullptr;
};

TEST_F(InteractiveExport, OkWritesTheResourceTheToolSettingsAndTheSceneInTheCurrentFolder) {
  // The default output folder "." shows empty and is stored empty: the
  // scene still goes to the current folder, not to the root.
  gui_.OnModal([](HeadlessWindow& w) {
    EXPECT_EQ(w.GetText(ed::kOutputDir), "");
    w.Click(ed::kOk);
  });
  EXPECT_TRUE(ExportZQRInteractive(gui_));
  EXPECT_TRUE(Exists(dir_ + "/work/Shot1.zqb"));
  EXPECT_FALSE(Exists("/Shot1.zqb"));
  EXPECT_TRUE(Exists(ToolSettings()));
  ZQRExportOptions stored;
  ExportSettings settings;
  ASSERT_EQ(settings.LoadExportOptions(&stored, Resource().c_str()), 1);
  EXPECT_STREQ(stored.outputDirName, "");

  EXPECT_TRUE(gui_.progressMade);
  EXPECT_TRUE(gui_.shownWhilePainted);
  EXPECT_EQ(gui_.barRange, 100);
  ASSERT_FALSE(gui_.texts.empty());
  EXPECT_EQ(gui_.texts.front(), "output status...");
  EXPECT_NE(std::find(gui_.texts.begin(), gui_.texts.end(), "saveing zqr file..."), gui_.texts.end());
  ASSERT_FALSE(gui_.bar.empty());
  EXPECT_GT(gui_.bar.back(), 50);
  // Afterwards: no window, the state cleared, the arrow back.
  EXPECT_EQ(ProgressGetPosition(), 0);
  EXPECT_EQ(gui_.ZOrder().size(), 0u);
  EXPECT_EQ(gui_.CurrentCursor(), kxgui::Cursor::Arrow);
  EXPECT_TRUE(gui_.Boxes().empty());
}

TEST_F(InteractiveExport, CancelWritesOnlyTheToolSettings) {
  gui_.OnModal([](HeadlessWindow& w) {
    w.Click(ed::kSelect);
    w.Click(ed::kCancel);
  });
  EXPECT_TRUE(ExportZQRInteractive(gui_));
  EXPECT_FALSE(Exists(dir_ + "/work/Shot1.zqb"));
  EXPECT_FALSE(Exists(Resource()));
  EXPECT_FALSE(gui_.progressMade);
  // The mode chosen before Cancel is kept.
  ExportSettings settings;
  EXPECT_EQ(settings.toolSettings.currentOptionMode, 1);
}

TEST_F(InteractiveExport, AResourceThatCannotBeWrittenIsSaidAndTheSceneIsStillWritten) {
  ASSERT_EQ(mkdir(Resource().c_str(), 0755), 0);
  gui_.OnModal([](HeadlessWindow& w) { w.Click(ed::kOk); });
  EXPECT_TRUE(ExportZQRInteractive(gui_));
  ASSERT_EQ(gui_.Boxes().size(), 1u);
  EXPECT_NE(gui_.Boxes()[0].text.find(Resource()), std::string::npos);
  EXPECT_TRUE(Exists(dir_ + "/work/Shot1.zqb"));
}

TEST_F(InteractiveExport, ThePlugInOpensTheDialogOnTheHostsGuiAndFailsWithoutOne) {
  std::string error;
  ASSERT_TRUE(kxxsi::LoadPlugin(XSIEXP_PLUGIN, &error)) << error;
  // No display: nothing shown, nothing written, the log says why.
  EXPECT_FALSE(kxxsi::RunMenuItem("Export ZQR...", &error));
  std::vector<std::string> log = LogTexts();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].rfind("// ERROR", 0), 0u) << log[0];
  EXPECT_FALSE(Exists(ToolSettings()));

  kxxsi::SetHostGui([this] { return &gui_; });
  std::string caption;
  gui_.OnModal([&caption](HeadlessWindow& w) {
    caption = w.GetTitle();
    w.Click(ed::kOk);
  });
  EXPECT_TRUE(kxxsi::RunMenuItem("Export ZQR...", &error)) << error;
  EXPECT_EQ(caption, ExportDialogCaption());
  EXPECT_TRUE(Exists(dir_ + "/work/Shot1.zqb"));
  EXPECT_TRUE(Exists(Resource()));
  EXPECT_TRUE(gui_.progressMade);
  // The bare command takes the same road.
  gui_.OnModal([](HeadlessWindow& w) { w.Click(ed::kCancel); });
  EXPECT_TRUE(kxxsi::RunCommandLine("ExportZQR", &error)) << error;
}

}  // namespace
