// The layer's helpers: trimmed float texts and the shell's "open".
#include <platform/gui/gui.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace kxgui {
namespace {

TEST(FormatFloatTrimmed, KeepsOneDigitAfterThePoint) {
  const struct {
    const char* name;
    const char* format;
    double value;
    const char* text;
  } cases[] = {
      {"one", "%1.6f", 1.0, "1.0"},
      {"half", "%1.6f", 0.5, "0.5"},
      {"two digits", "%1.6f", 2.25, "2.25"},
      {"smallest", "%1.6f", 0.000001, "0.000001"},
      {"hundred", "%1.6f", 100.0, "100.0"},
      {"zero", "%1.6f", 0.0, "0.0"},
      {"negative", "%1.6f", -0.5, "-0.5"},
      {"float value", "%1.6f", static_cast<double>(0.1f), "0.1"},
      {"other precision", "%1.2f", 3.10, "3.1"},
      {"no point", "%g", 100.0, "100"},
      {"longer than a line", "%1.6f", 1e70,
       "10000000000000000725314363815292351261583744096465219555182101554790400.0"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFloatTrimmed(c.format, c.value), c.text) << c.name;
}

// What an edit shows is stored back by atof: it must give the value again.
TEST(FormatFloatKept, ShowsSixDecimalsOrTheDigitsThatKeepTheValue) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {1.0f, "1.0"}, {0.01f, "0.01"}, {-2.5f, "-2.5"}, {30.0f, "30.0"},
      {1e-7f, "1e-07"}, {1.2345678f, "1.2345678"}, {1.0f / 3.0f, "0.33333334"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFloatKept(c.value), c.text) << c.value;
    EXPECT_EQ(static_cast<float>(std::atof(FormatFloatKept(c.value).c_str())), c.value) << c.text;
  }
}

class OpenFolderInShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("kx_gui_shell_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root_);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  Spawner Recording() {
    return [this](const std::vector<std::string>& argv) {
      calls_.push_back(argv);
      return result_;
    };
  }

  std::filesystem::path root_;
  std::vector<std::vector<std::string>> calls_;
  int result_ = 0;
};

TEST_F(OpenFolderInShellTest, OnlyExistingFoldersAreOpened) {
  std::ofstream(root_ / "scene.zqa") << "x";
  EXPECT_FALSE(OpenFolderInShell((root_ / "missing").string(), Recording()));
  EXPECT_FALSE(OpenFolderInShell((root_ / "scene.zqa").string(), Recording()));
  EXPECT_FALSE(OpenFolderInShell("", Recording()));
  EXPECT_TRUE(calls_.empty());
}

TEST_F(OpenFolderInShellTest, ThePathIsOneWholeArgument) {
  // Blanks and a path beyond the old 260 characters stay one argument.
  const std::filesystem::path spaced = root_ / "my scenes";
  std::filesystem::path deep = spaced;
  while (deep.string().size() <= 300) deep /= std::string(40, 'd');
  std::filesystem::create_directories(deep);

  EXPECT_TRUE(OpenFolderInShell(deep.string(), Recording()));
  // A path written on Windows reaches the file system with '/'.
  std::string windows = spaced.string() + "\\" + std::string(40, 'd');
  EXPECT_TRUE(OpenFolderInShell(windows, Recording()));
  ASSERT_EQ(calls_.size(), 2u);
  EXPECT_EQ(calls_[0], (std::vector<std::string>{"xdg-open", deep.string()}));
  EXPECT_EQ(calls_[1], (std::vector<std::string>{"xdg-open", (spaced / std::string(40, 'd')).string()}));

  result_ = ENOENT;  // no xdg-open installed
  EXPECT_FALSE(OpenFolderInShell(spaced.string(), Recording()));
}

TEST(SpawnDetached, StartsProgramsFromThePath) {
  EXPECT_EQ(SpawnDetached({"true"}), 0);
  EXPECT_NE(SpawnDetached({"kx-no-such-program-here"}), 0);
  EXPECT_NE(SpawnDetached({}), 0);
}

}  // namespace
}  // namespace kxgui
