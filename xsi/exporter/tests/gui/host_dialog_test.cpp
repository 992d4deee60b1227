// The export dialog on a display (xvfb-run in the test run): xsihost runs
// the menu item and plays the user, who presses OK or Cancel.
#include <xsi/testing/run_host.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

using kxxsi_testing::HostRun;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool Exists(const std::string& path) { return std::ifstream(path).good(); }

class DialogOnADisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display; ./test.sh runs this under xvfb-run";
    char pattern[] = "/tmp/xsiexp_gui_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    // The scene's resource lies beside the fixture's copy.
    std::ofstream(dir_ + "/scene.json") << ReadAll(XSIEXP_FIXTURES "/two_nulls.json");
  }
  void TearDown() override {
    if (!dir_.empty()) std::system(("rm -rf '" + dir_ + "'").c_str());
  }
  // xsihost in the test's folder, the tool settings there too; no presses
  // leaves the dialog to be cancelled once it is pictured.
  HostRun Menu(const std::string& press) {
    char* cwd = getcwd(nullptr, 0);
    setenv("KXPATH", dir_.c_str(), 1);
    EXPECT_EQ(chdir(dir_.c_str()), 0);
    HostRun run = kxxsi_testing::RunXsiHost(
        XSIEXP_HOST, "--plugin '" XSIEXP_PLUGIN "' --scene scene.json --menu 'Export ZQR...'" +
                         (press.empty() ? std::string() : " --press " + press) + " --screenshot shot.ppm");
    EXPECT_EQ(chdir(cwd), 0);
    free(cwd);
    unsetenv("KXPATH");
    return run;
  }
  // The dialog as the user saw it: a binary PPM of more than one colour.
  void ExpectPicture() {
    std::string ppm = ReadAll(dir_ + "/shot.ppm");
    std::istringstream head(ppm);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    head >> magic >> width >> height >> maximum;
    ASSERT_EQ(magic, "P6");
    ASSERT_GT(width * height, 0);
    const size_t start = static_cast<size_t>(head.tellg()) + 1;
    ASSERT_EQ(ppm.size() - start, size_t(width) * size_t(height) * 3);
    std::set<std::string> colours;
    for (size_t i = start; i + 3 <= ppm.size() && colours.size() < 3; i += 3) colours.insert(ppm.substr(i, 3));
    EXPECT_GT(colours.size(), 1u) << "the dialog shows one colour";
  }
  std::string dir_;
};

TEST_F(DialogOnADisplay, OkShowsTheDialogAndTheProgressWindowAndWritesTheFiles) {
  // Output Camera on, its setting dialog with Roll taken off, OK there and
  // OK in the export dialog.
  HostRun run = Menu("1015,1017,1027,1,1");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.errors.find("shown \"ZQR Exporter for XSI 6.x Ver 0.99.50.00 ( "), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("shown \"Camera Motion Setting\""), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("shown \"XSItoZQR\""), std::string::npos) << run.errors;
  EXPECT_EQ(run.errors.find("not there"), std::string::npos) << run.errors;
  for (const char* file : {"Shot1.zqb", "Shot1.kxr", "DOVUVUzuze.kxr"}) EXPECT_TRUE(Exists(dir_ + "/" + file)) << file;
  EXPECT_NE(ReadAll(dir_ + "/Shot1.kxr").find("ANGLE|TARGET|OUTPUT"), std::string::npos);

  ExpectPicture();
}

TEST_F(DialogOnADisplay, AScreenshotWithoutPressesPicturesTheDialogAndCancelsIt) {
  HostRun run = Menu("");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.errors.find("shown \"ZQR Exporter for XSI 6.x Ver 0.99.50.00 ( "), std::string::npos) << run.errors;
  ExpectPicture();
  EXPECT_FALSE(Exists(dir_ + "/Shot1.zqb"));
}

TEST_F(DialogOnADisplay, CancelWritesOnlyTheToolSettings) {
  HostRun run = Menu("2");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors.find("XSItoZQR"), std::string::npos) << run.errors;
  EXPECT_TRUE(Exists(dir_ + "/DOVUVUzuze.kxr"));
  EXPECT_FALSE(Exists(dir_ + "/Shot1.zqb"));
  EXPECT_FALSE(Exists(dir_ + "/Shot1.kxr"));
}

TEST_F(DialogOnADisplay, AResourceThatCannotBeWrittenIsSaidAndTheSceneIsWritten) {
  ASSERT_EQ(mkdir((dir_ + "/Shot1.kxr").c_str(), 0755), 0);
  HostRun run = Menu("1");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.errors.find("The option resource could not be written"), std::string::npos) << run.errors;
  EXPECT_TRUE(Exists(dir_ + "/Shot1.zqb"));
}

}  // namespace
