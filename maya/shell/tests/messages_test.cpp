// Messages, the export log, the converter's error store, text helpers and
// the one-line MEL queries of the session.
#include <mld_options.h>
#include <mth_shell.h>

#include <maya/host.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Messages = std::vector<std::string>;

// Runs the shell's message, log, error, text and session helpers against a freshly reset host.
// Each test gets its own temporary folder, which holds its log files and is the base for the
// relative paths of a session. Host output is collected and read with TakeMessages, while log text
// is read back from disk after mthLogFileClose. Options, the scene and the log are shared by the
// whole process, so SetUp resets the first two and TearDown closes the log before its folder is
// removed.
class ShellServices : public ::testing::Test {
 protected:
  void SetUp() override {
    kxmaya::SetOutputSink(nullptr);
    kxmaya::ResetScene();
    mldInitOptions();
    // Drops whatever the reset steps printed, so a test sees just its own messages.
    kxmaya::TakeMessages();
    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/maya_shell_log_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    mthLogFileClose();
    std::system(("rm -rf '" + folder_ + "'").c_str());
  }
  // A failed ASSERT here leaves only this helper; the calling test goes on.
  void Session(const std::string& session) {
    std::string error;
    ASSERT_TRUE(kxmaya::LoadFixtureText("{\"session\": " + session + "}", folder_, &error)) << error;
  }
  std::string Read(const std::string& name) {
    // Binary mode keeps line feeds as written, and a file that can't be opened reads as an empty
    // string.
    std::ifstream in(folder_ + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string folder_;
};

TEST_F(ShellServices, PrintfDropsOneFinalLineFeedAndCutsLongTexts) {
  mthPrintf("two%s", "\n\n");
  mthPrintf("%d items", 3);
  mthPrintf("%s", std::string(600, 'x').c_str());
  Messages got = kxmaya::TakeMessages();
  ASSERT_EQ(got.size(), 3u);
  // Of the two line feeds only the last is dropped; the 600 character text below is cut to 511.
  EXPECT_EQ(got[0], "two\n");
  EXPECT_EQ(got[1], "3 items");
  EXPECT_EQ(got[2], std::string(511, 'x'));
}

TEST_F(ShellServices, LogFileFollowsTheOption) {
  mldSetBoolOpt(0x3002, false);
  mthLogFileOpen(folder_.c_str(), "scene");
  mthLogPrintf("nothing");
  EXPECT_FALSE(mthLogIsOpen());
  EXPECT_NE(access((folder_ + "/scene.log").c_str(), F_OK), 0);

  mldSetBoolOpt(0x3002, true);
  mthLogFileOpen(folder_.c_str(), "scene");
  mthLogPrintf("line %d", 1);
  mthLogPrintf("ended\n");
  mthLogPrintf("%s", "");
  mthLogFileClose();
  mthLogPrintf("after close");
  EXPECT_EQ(Read("scene.log"), "line 1\nended\n\n");
  EXPECT_EQ(kxmaya::TakeMessages(), Messages{});
}

TEST_F(ShellServices, LogThatCannotOpenSaysSoAndStaysOff) {
  // The option is not set here, so this relies on mldInitOptions leaving the log switched on.
  mthLogFileOpen((folder_ + "/missing").c_str(), "scene");
  EXPECT_FALSE(mthLogIsOpen());
  mthLogPrintf("lost");
  EXPECT_EQ(kxmaya::TakeMessages(), Messages{"mthLogFileOpen:    Open Error " + folder_ + "/missing/scene.log"});
}

TEST_F(ShellServices, ConvertErrorCallback) {
  mthLogFileOpen(folder_.c_str(), "errors");
  mthClearConvertError();
  // The leading line feed must not reach the message, while the final one stays in front of "
  // Error Code 12".
  mthOnConvertError(12, "\nbad mesh\n");
  EXPECT_EQ(mthGetConvertError(), 12);
  Session("{\"uiLanguage\": \"ja_JP\"}");
  mthOnConvertError(7, "no texture");
  EXPECT_EQ(mthGetConvertError(), 7);
  mthLogFileClose();
  Messages got = kxmaya::TakeMessages();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], "KX Convert Error:          bad mesh\n Error Code 12");
  // In Shift_JIS the second byte of a character can be plain ASCII, as "G" and "[" are here, so
  // this text can't be searched byte by byte for such signs.
  EXPECT_EQ(got[1], "KX Convert \x83G\x83\x89\x81[:         no texture \x83G\x83\x89\x81[\x94\xd4\x8d\x86 7")
      << "Shift_JIS in the host";
  // rfind from position 0 tests the start of the file only; the Japanese entry after it is not
  // compared.
  EXPECT_EQ(Read("errors.log").rfind("KX Convert Error:          bad mesh\n Error Code 12\n", 0), 0u);
  mthClearConvertError();
  EXPECT_EQ(mthGetConvertError(), 0);
}

TEST_F(ShellServices, TextHelpers) {
  const std::pair<const char*, int> cases[] = {{"0x1F", 31}, {"0XfF", 255}, {"12", 12}, {"-7", -7},
                                               {"abc", 0},   {"", 0},       {"0x", 0}};
  for (const auto& [text, value] : cases) EXPECT_EQ(mthAtoi(text), value) << text;
  EXPECT_EQ(mthAtoi(nullptr), 0);
  char path[] = "C:/work/a/b";
  mthReplaceChar(path, '/', '\\');
  EXPECT_STREQ(path, "C:\\work\\a\\b");
  // 24 is the length of a ctime text without its line feed.
  EXPECT_EQ(std::string(mthGetTimeString()).size(), 24u);
  // A project path with a quote, a backslash or a line end stays one MEL string.
  EXPECT_EQ(mthMelQuoted("C:\\my \"work\"\nnext"), "\"C:\\\\my \\\"work\\\"\\nnext\"");
}

TEST_F(ShellServices, SessionQueries) {
  Session("{\"upAxis\": \"z\", \"autoKeyframe\": true, \"userAppDir\": \"prefs\", \"workspace\": \"proj\","
          " \"optionVars\": {\"workingUnitAngular\": \"rad\"}}");
  EXPECT_EQ(mthGetUpAxis(), 1);
  EXPECT_TRUE(mthGetAutoKeyframe());
  mthSetAutoKeyframe(false);
  EXPECT_FALSE(mthGetAutoKeyframe());
  char path[512];
  mthGetUserInitKxrPath(path, sizeof path);
  EXPECT_EQ(std::string(path), folder_ + "/prefs/userInit.kxr");
  char small[8];
  mthGetUserInitKxrPath(small, sizeof small);
  // Eight bytes hold seven characters and the terminator.
  EXPECT_EQ(std::string(small), (folder_ + "/prefs/").substr(0, 7)) << "cut, never overrun";
  EXPECT_EQ(std::string(mthGetWorkspacePath().asChar()), folder_ + "/proj");
  // The unit is a stored flag: a new session shows in mthGetAngularUnit only after this call.
  mthUpdateAngularUnit();
  EXPECT_EQ(mthGetAngularUnit(), 1);
  Session("{}");
  EXPECT_EQ(mthGetUpAxis(), 0);
  mthUpdateAngularUnit();
  EXPECT_EQ(mthGetAngularUnit(), 1) << "an unset option variable leaves the flag";
  EXPECT_FALSE(mthIsJapanese());
}

TEST_F(ShellServices, ClockMeasuresFromTheRecordStarted) {
  MthClock own{};
  mthClockStart(nullptr);
  mthClockStart(&own);
  // Starts below zero so that a call which writes nothing fails the first check.
  double seconds = -1;
  mthClockElapsed(&own, &seconds);
  EXPECT_GE(seconds, 0.0);
  EXPECT_LT(seconds, 5.0);
  EXPECT_GE(own.last, own.start);
  mthClockElapsed(nullptr, nullptr);
}

}  // namespace
