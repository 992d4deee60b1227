// No output of a run replaces what the run reads: the scene, however its
// name meets an output's (a scene called a.log beside its log, s.zto under
// -f s, a link or a second name of it in the output folder), and the option
// resource named as an output. The entry fails naming both, and every file
// there before stays as it was. A scene copy onto the scene keeps it as the
// backup, whichever path leads there.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "support/batch_fixture.h"
#include "support/fe_support.h"

namespace {

namespace fs = std::filesystem;
using fetest::ReadText;

std::set<std::string> OutputsIn(const fs::path& folder) {
  std::set<std::string> names;
  if (!fs::is_directory(folder)) return names;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string ext = e.path().extension().string();
    if (ext == ".zko" || ext == ".zto" || ext == ".dds" || ext == ".lst") names.insert(e.path().filename().string());
  }
  return names;
}

class RunInputs : public fetest::SampleBatchTest {};

TEST_F(RunInputs, NoOutputReplacesTheSceneOrTheResourceHoweverItsPathIsReached) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& t)> setUp;  // in t/, beside scene.zqa
    std::vector<std::string> args;                  // after StandAlone
    std::string kept;                               // the file the run reads, under t/
    std::string outFolder;                          // under t/
    std::string said;
  };
  const std::vector<Case> cases = {
      {"a scene called a.log converted into its own folder: its log",
       [](const fs::path& t) { fs::rename(t / "scene.zqa", t / "a.log"); },
       {"t/a.log", "-xe", "-dd", "t"},
       "a.log",
       "",
       "the log is not written: cannot write"},
      {"a scene called s.zto written as s: the C source",
       [](const fs::path& t) { fs::rename(t / "scene.zqa", t / "s.zto"); },
       {"t/s.zto", "-xe", "-dd", "t", "-f", "s"},
       "s.zto",
       "",
       "File Open Error"},
      {"a scene called s.zko written as s: the binary output",
       [](const fs::path& t) { fs::rename(t / "scene.zqa", t / "s.zko"); },
       {"t/s.zko", "-xe", "-dd", "t", "-f", "s"},
       "s.zko",
       "",
       "File Open Error"},
      {"a scene in the target's own sub-folder of -d",
       [](const fs::path& t) {
         fs::create_directories(t / "DirectX Generation2.0");
         fs::rename(t / "scene.zqa", t / "DirectX Generation2.0/s.zto");
         fs::rename(t / "checker.tga", t / "DirectX Generation2.0/checker.tga");
       },
       {"t/DirectX Generation2.0/s.zto", "-xe", "-d", "t", "-f", "s"},
       "DirectX Generation2.0/s.zto",
       "DirectX Generation2.0",
       "File Open Error"},
      {"a symbolic link to the scene where an output goes",
       [](const fs::path& t) {
         fs::create_directories(t / "o");
         fs::create_symlink("../scene.zqa", t / "o/s.zto");
       },
       {"t/scene.zqa", "-xe", "-dd", "t/o", "-f", "s"},
       "scene.zqa",
       "o",
       "File Open Error"},
      {"a second name of the scene where an output goes",
       [](const fs::path& t) {
         fs::create_directories(t / "o");
         fs::create_hard_link(t / "scene.zqa", t / "o/s.zko");
       },
       {"t/scene.zqa", "-xe", "-dd", "t/o", "-f", "s"},
       "scene.zqa",
       "o",
       "File Open Error"},
      {"the scene given by another spelling of its path",
       [](const fs::path& t) { fs::rename(t / "scene.zqa", t / "s.zto"); },
       {"t/./../t/s.zto", "-xe", "-dd", "t//", "-f", "s"},
       "s.zto",
       "",
       "File Open Error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_.Path() / "t");
    fetest::CopySample(dir_ / "t");
    const fs::path t = dir_.Path() / "t";
    c.setUp(t);
    const std::string before = ReadText((t / c.kept).string());
    const std::set<std::string> outputs = OutputsIn(t / c.outFolder);
    std::vector<std::string> args = {"StandAlone"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto run = Go(args);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("it is the scene '"), std::string::npos) << run.err;
    EXPECT_EQ(ReadText((t / c.kept).string()), before);
    EXPECT_EQ(OutputsIn(t / c.outFolder), outputs);
  }
}

// The resource is written first, then named as one of the outputs: it stays
// a resource, and the next run reads it.
TEST_F(RunInputs, AnOutputNamedAsTheOptionResourceLeavesTheResource) {
  fs::create_directories(dir_.Path() / "t/o");
  auto run = Go({"StandAlone", "t/scene.zqa", "-xe", "-dd", "t/o", "-f", "s", "-r", "t/o/s.zko"});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("it is the option resource '"), std::string::npos) << run.err;
  EXPECT_EQ(ReadText(dir_ / "t/o/s.zko").rfind("/* KXR", 0), 0u);
  EXPECT_FALSE(Has("t/o/s.zto"));
  run = Go({"StandAlone", "t/scene.zqa", "-xe", "-dd", "t/o", "-f", "s2", "-r", "t/o/s.zko"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Has("t/o/s2.zko"));
}

// A -zqr copy that would land on the scene by another path than its own
// text is kept as the backup first, as the copy into its own folder is.
TEST_F(RunInputs, ASceneCopyOntoTheSceneByAnotherPathKeepsTheSceneAsItsBackup) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& t)> setUp;
    const char* folder;
  };
  const std::vector<Case> cases = {
      {"a linked folder", [](const fs::path& t) { fs::create_directory_symlink("t", t.parent_path() / "tl"); }, "tl"},
      {"a link to the scene", [](const fs::path& t) {
         fs::create_directories(t / "o");
         fs::create_symlink("../scene.zqa", t / "o/scene.zqa");
       },
       "t/o"},
      {"a second name of the scene", [](const fs::path& t) {
         fs::create_directories(t / "o");
         fs::create_hard_link(t / "scene.zqa", t / "o/scene.zqa");
       },
       "t/o"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_.Path() / "t");
    fs::remove(dir_.Path() / "tl");
    fetest::CopySample(dir_ / "t");
    const std::string scene = ReadText(dir_ / "t/scene.zqa");
    c.setUp(dir_.Path() / "t");
    const auto run = Go({"StandAlone", "t/scene.zqa", "-zqr", "-dd", c.folder});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("    backup   : " + (dir_ / "t/scene.old") + "\n"), std::string::npos) << run.out;
    EXPECT_EQ(ReadText(dir_ / "t/scene.old"), scene);
    EXPECT_NE(ReadText(dir_ / "t/scene.zqa").find("Scene"), std::string::npos);
  }
}

}  // namespace
