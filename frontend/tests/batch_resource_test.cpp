// The batch on option resources that are not what they should be: a broken
// file is kept as a backup before the defaults replace it, a link keeps
// pointing at its shared target, and a misspelt value and a chunk cut inside
// its entry are named.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "frontend/zqkg.h"
#include "platform_testing/unprivileged.h"
#include "support/batch_fixture.h"
#include "support/fe_support.h"

namespace {

namespace fs = std::filesystem;
using fetest::TempDir;

class BatchResource : public fetest::SampleBatchTest {
 protected:
  // A sound resource of target row 6 (DirectX Generation 2.0), as the batch writes it.
  std::string SoundResource() {
    KxrOptions list{};
    kxrInitKxrOptions(&list, zqkg::GetTargetRow(6).getType);
    kxrAddEntryKxrOptions(&list, "stored");
    const std::string path = dir_ / "sound.kxr";
    EXPECT_NE(kxrWriteFileOptions(path.c_str(), &list), KXR_FILE_FAIL);
    kxrFreeKxrOptions(&list);
    return fetest::ReadText(path);
  }
  int ReadBack(const std::string& path) {
    KxrOptions list{};
    kxrInitKxrOptions(&list, zqkg::GetTargetRow(6).getType);
    int r = kxrReadFileOptions(path.c_str(), &list);
    kxrFreeKxrOptions(&list);
    return r;
  }
};

TEST_F(BatchResource, BrokenResourceIsKeptAsBackupBeforeTheDefaultsReplaceIt) {
  const std::string sound = SoundResource();
  const std::string cut = sound.substr(0, sound.find("! 0"));
  ASSERT_NE(cut.find("Chunk"), std::string::npos);
  const struct {
    std::string text;
    const char* fault;
  } cases[] = {
      {"", "was empty"},
      {"hello world\n{{{\n", "was not an option resource (no chunk in it)"},
      {cut, "was cut short inside a chunk"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    fetest::WriteText(dir_ / "t/scene.kxr", c.text);
    auto run = Go({"StandAlone", "t/scene.zqa", "-xe"});
    EXPECT_EQ(run.status, 3) << run.err;
    // The numbered rule: the second broken file does not replace the first backup.
    const std::string backup = dir_ / ("t/scene.old" + (n ? std::to_string(n) : std::string()));
    ++n;
    EXPECT_NE(run.err.find("ZqrToKxGui: warning: the option resource " + (dir_ / "t/scene.kxr") + " " + c.fault +
                           "; it is replaced with the defaults, the old file is " + backup + "\n"),
              std::string::npos)
        << run.err;
    // Counted where the run ends.
    EXPECT_NE(run.out.find("DirectX Generation 2.0, entry \"default\": 0 errors, 1 warning\n"), std::string::npos)
        << run.out;
    EXPECT_EQ(fetest::ReadText(backup), c.text);
    EXPECT_EQ(ReadBack(dir_ / "t/scene.kxr"), KXR_FILE_DONE);
  }
}

// Cut inside the entry, the chunk still gives the entry: what the cut took
// takes its defaults, and that is said.
TEST_F(BatchResource, ResourceCutInsideItsEntryIsNamedAndTheDefaultsStandForTheRest) {
  const std::string sound = SoundResource();
  const size_t field = sound.find("outputFileType ");
  ASSERT_NE(field, std::string::npos);
  fetest::WriteText(dir_ / "t/scene.kxr", sound.substr(0, sound.find('\n', field) + 1));
  ASSERT_EQ(ReadBack(dir_ / "t/scene.kxr"), KXR_FILE_DONE) << "the entry is read";
  auto run = Go({"StandAlone", "t/scene.zqa", "-xe"});
  EXPECT_EQ(run.status, 3) << run.err;
  const std::string warning = "ZqrToKxGui: warning: option resource " + (dir_ / "t/scene.kxr") +
                              ": chunk DirectXG20ConvertOptions is cut short; the options the cut took take their "
                              "defaults\n";
  const size_t at = run.err.find(warning);
  EXPECT_NE(at, std::string::npos) << run.err;
  if (at != std::string::npos) {
    EXPECT_EQ(run.err.find(warning, at + 1), std::string::npos) << "told once";
  }
  EXPECT_FALSE(fs::exists(dir_ / "t/scene.old")) << "the entry stays as it was read";
}

TEST_F(BatchResource, SoundResourceOfOtherTargetsIsAddedToWithoutBackup) {
  KxrOptions list{};
  kxrInitKxrOptions(&list, zqkg::GetTargetRow(0).getType);
  kxrAddEntryKxrOptions(&list, "ps2");
  ASSERT_NE(kxrWriteFileOptions((dir_ / "t/scene.kxr").c_str(), &list), KXR_FILE_FAIL);
  kxrFreeKxrOptions(&list);
  auto run = Go({"StandAlone", "t/scene.zqa", "-xe"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(fs::exists(dir_ / "t/scene.old"));
  EXPECT_EQ(run.err.find("replaced"), std::string::npos) << run.err;
  EXPECT_EQ(ReadBack(dir_ / "t/scene.kxr"), KXR_FILE_DONE);
}

TEST_F(BatchResource, LinkToSharedResourceStaysALinkAndItsTargetIsRepaired) {
  fs::create_directories(dir_.Path() / "shared");
  fetest::WriteText(dir_ / "shared/common.kxr", "");
  fs::create_symlink(dir_ / "shared/common.kxr", dir_ / "t/scene.kxr");
  auto run = Go({"StandAlone", "t/scene.zqa", "-xe"});
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_TRUE(fs::is_symlink(dir_ / "t/scene.kxr"));
  EXPECT_EQ(ReadBack(dir_ / "shared/common.kxr"), KXR_FILE_DONE);
  EXPECT_TRUE(fs::exists(dir_ / "shared/common.old"));
  EXPECT_NE(run.err.find("the old file is " + (dir_ / "shared/common.old")), std::string::npos) << run.err;
}

TEST_F(BatchResource, LinkToReadOnlyResourceIsRefusedAndLeftAsItWas) {
  fs::permissions(dir_.Path(), fs::perms::all);
  fs::permissions(dir_.Path() / "t", fs::perms::all);
  fs::create_directories(dir_.Path() / "shared");
  fetest::WriteText(dir_ / "shared/common.kxr", "broken\n");
  fs::permissions(dir_ / "shared/common.kxr", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::create_symlink(dir_ / "shared/common.kxr", dir_ / "t/scene.kxr");
  kxplat_test::RunUnprivileged([&] {
    auto run = Go({"StandAlone", "t/scene.zqa", "-xe", "-dd", "out"});
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_NE(run.err.find("ZqrToKxGui: warning: the option resource " + (dir_ / "t/scene.kxr") + " is a link to " +
                           (dir_ / "shared/common.kxr") + ", which cannot be written (Permission denied); it is left "
                           "as it was and the defaults are used\n"),
              std::string::npos)
        << run.err;
  });
  EXPECT_TRUE(fs::is_symlink(dir_ / "t/scene.kxr"));
  EXPECT_EQ(fetest::ReadText(dir_ / "shared/common.kxr"), "broken\n");
  EXPECT_FALSE(fs::exists(dir_ / "shared/common.old"));
}

TEST_F(BatchResource, MisspeltValueIsNamedOnceWithTheValueUsed) {
  std::string text = SoundResource();
  for (auto [field, value] : {std::pair{"outputFileType", "BINRY"}, std::pair{"reverseEndian", "offf"},
                              std::pair{"nodeMotionType", "RT|RX|CS"}}) {
    const size_t at = text.find(std::string(field) + " ");
    ASSERT_NE(at, std::string::npos) << field;
    text.replace(at, text.find('\n', at) - at, std::string(field) + " " + value);
  }
  fetest::WriteText(dir_ / "t/scene.kxr", text);
  // Two targets read the same file; each fault is still told once.
  auto run = Go({"StandAlone", "t/scene.zqa", "-xe", "-ps2"});
  const char* said[] = {
      "ZqrToKxGui: warning: option resource: chunk DirectXG20ConvertOptions, entry \"stored\": outputFileType "
      "\"BINRY\" is not one of its values; TEXT/BINARY is used\n",
      "ZqrToKxGui: warning: option resource: chunk DirectXG20ConvertOptions, entry \"stored\": reverseEndian "
      "\"offf\" is not one of its values; off is used\n",
      // A flag name it does not know: the others stand.
      "ZqrToKxGui: warning: option resource: chunk DirectXG20ConvertOptions, entry \"stored\": nodeMotionType "
      "\"RX\" is not one of its values; RT|CS is used\n",
  };
  for (const char* line : said) {
    const size_t at = run.err.find(line);
    EXPECT_NE(at, std::string::npos) << run.err;
    if (at != std::string::npos) {
      EXPECT_EQ(run.err.find(line, at + 1), std::string::npos) << run.err;
    }
  }
}

TEST_F(BatchResource, MisspeltValuesAreCountedInTheSummaryAndTheStatus) {
  std::string text = SoundResource();
  const size_t at = text.find("outputFileType ");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, text.find('\n', at) - at, "outputFileType BINRY");
  fetest::WriteText(dir_ / "t/scene.kxr", text);
  auto run = Go({"StandAlone", "t/scene.zqa", "-xe", "-ps2"});
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_NE(run.out.find("    DirectX Generation 2.0, entry \"stored\": 0 errors, 1 warning\n"), std::string::npos)
      << run.out;
  // The other target's chunk had no fault.
  EXPECT_NE(run.out.find("    PlayStation 2, entry \"default\": 0 errors, 0 warnings\n"), std::string::npos)
      << run.out;
}

// What the batch cannot write is left as it was, said, counted and the
// conversion goes on with the defaults.
TEST_F(BatchResource, RefusedResourceIsSaidCountedAndLeftAsItWas) {
  fs::create_symlink(dir_ / "gone/team.kxr", dir_ / "t/dangling.kxr");
  const struct {
    const char* resource;
    std::string said;
  } cases[] = {
      {"t/dangling.kxr", " is a link whose target cannot be reached (No such file or directory); it is left as it "
                         "was and the defaults are used\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.resource);
    auto run = Go({"StandAlone", "t/scene.zqa", "-xe", "-r", c.resource});
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_NE(run.err.find("ZqrToKxGui: warning: the option resource " + (dir_ / c.resource) + c.said),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.out.find("entry \"default\": 0 errors, 1 warning\n"), std::string::npos) << run.out;
    EXPECT_TRUE(Has("t/DirectX Generation2.0/sample_cube.zko"));
  }
  EXPECT_TRUE(fs::is_symlink(dir_ / "t/dangling.kxr"));
  EXPECT_FALSE(fs::exists(dir_ / "gone"));
}

// -rp is a resource the run must not write: a broken one is said and
// counted, a missing one is a bad command line.
TEST_F(BatchResource, ProtectedResourceThatIsBrokenOrMissingIsSaid) {
  const struct {
    const char* name;
    std::string text;
    const char* fault;
  } cases[] = {
      {"empty", "", "empty"},
      {"garbage", "hello world\n", "not an option resource (no chunk in it)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fetest::WriteText(dir_ / "t/team.kxr", c.text);
    auto run = Go({"StandAlone", "t/scene.zqa", "-xe", "-rp", "t/team.kxr"});
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_NE(run.err.find("ZqrToKxGui: warning: the option resource " + (dir_ / "t/team.kxr") + " (-rp) is " +
                           c.fault + "; it is not written, and the defaults are used\n"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.out.find("entry \"default\": 0 errors, 1 warning\n"), std::string::npos) << run.out;
    EXPECT_EQ(fetest::ReadText(dir_ / "t/team.kxr"), c.text);
    EXPECT_FALSE(Has("t/team.old"));
  }
  for (const char* missing : {"t/missing.kxr", "t"}) {
    auto run = Go({"StandAlone", "t/scene.zqa", "-xe", "-rp", missing});
    EXPECT_EQ(run.status, 2) << missing;
    EXPECT_NE(run.err.find("ZqrToKxGui: the option resource \"" + (dir_ / missing) +
                           "\" given with -rp is missing or not a file\n"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(Has("t/missing.kxr"));
    EXPECT_EQ(run.out.find("kxr name"), std::string::npos) << "nothing converted";
  }
}

// The resource keeps texts in quotes with no escape: a '"' is refused on the
// command line; a '#' (a comment in the file) is refused by the library's
// write, said, and the run goes on without storing it.
TEST_F(BatchResource, TextsTheResourceCannotHoldAreRefused) {
  for (const char* sw : {"-d", "-dd", "-f", "-fd", "-e"}) {
    SCOPED_TRACE(sw);
    auto run = Go({"StandAlone", "t/scene.zqa", "-xe", sw, "o\"q"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(" cannot hold '\"': o\"q\n"), std::string::npos) << run.err;
    EXPECT_FALSE(Has("t/scene.kxr"));
    EXPECT_FALSE(Has("o\"q"));
  }
  auto run = Go({"StandAlone", "t/scene.zqa", "-xe", "-dd", "o#q"});
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_NE(run.err.find("ZqrToKxGui: warning: option resource: chunk DirectXG20ConvertOptions, entry \"default\": "
                         "outputDirName \"" + (dir_ / "o#q") + "\" holds a '#', which starts a comment in an option "
                         "file; the resource is not written\n"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("ZqrToKxGui: warning: the option resource " + (dir_ / "t/scene.kxr") +
                         " cannot be written (it would hold a name or text an option file cannot); the defaults are "
                         "used\n"),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(Has("t/scene.kxr"));
  EXPECT_TRUE(Has("o#q/sample_cube.zko"));
}

// Two programs adding their target's entry to one new resource at once:
// the lock around each read-modify-replace keeps both.
TEST_F(BatchResource, TwoProgramsAtOnceKeepBothEntries) {
  const std::string kxr = dir_ / "t/scene.kxr";
  auto start = [&](const char* target) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      ::dup2(null, 2);
      ::execl(ZQKG_PROGRAM, ZQKG_PROGRAM, "StandAlone", (dir_ / "t/scene.zqa").c_str(), target, "-dd",
              (dir_ / ("out" + std::string(target))).c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    return pid;
  };
  const auto wait = &fetest::ExitStatusOf;
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    fs::remove(kxr);
    const pid_t a = start("-xe"), b = start("-ps3");
    EXPECT_EQ(wait(a), 0);
    EXPECT_EQ(wait(b), 0);
    for (int row : {6, 7}) {
      KxrOptions list{};
      kxrInitKxrOptions(&list, zqkg::GetTargetRow(row).getType);
      EXPECT_EQ(kxrReadFileOptions(kxr.c_str(), &list), KXR_FILE_DONE) << "row " << row;
      kxrFreeKxrOptions(&list);
    }
    EXPECT_FALSE(fs::exists(kxr + ".lock"));
  }
}

// The dialogs' load of a resource whose text `edit` changed: what reached
// the message window.
std::vector<std::string> ShownOnLoad(const std::function<void(std::string&)>& edit, std::string* path) {
  static TempDir dir;
  KxrOptions list{};
  kxrInitKxrOptions(&list, zqkg::GetTargetRow(0).getType);
  kxrAddEntryKxrOptions(&list, "default");
  *path = dir / "opts.kxr";
  EXPECT_NE(kxrWriteFileOptions(path->c_str(), &list), KXR_FILE_FAIL);
  kxrFreeKxrOptions(&list);
  std::string text = fetest::ReadText(*path);
  edit(text);
  fetest::WriteText(*path, text);
  static std::vector<std::string> shown;
  shown.clear();
  zqkg::SetMessageWindowSink([](const std::string& prefix, const char* line) { shown.push_back(prefix + " " + line); });
  kxrSetValueWarningCallback(&zqkg::OptionValueWarning);
  zqkg::InitTargetOptionLists();
  zqkg::LoadOptionResource(path->c_str());
  zqkg::FreeTargetOptionLists();
  zqkg::SetMessageWindowSink(nullptr);
  kxrSetValueWarningCallback(nullptr);
  return shown;
}

TEST(OptionResourceDialogs, MisspeltValueAndCutChunkReachTheMessageWindow) {
  std::string path;
  std::vector<std::string> shown = ShownOnLoad(
      [](std::string& text) {
        const size_t at = text.find("outputFileType ");
        ASSERT_NE(at, std::string::npos);
        text.replace(at, text.find('\n', at) - at, "outputFileType BINRY");
      },
      &path);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("Warning! : option resource: chunk PS2ConvertOptions, entry \"default\": outputFileType "
                          "\"BINRY\" is not one of its values; "),
            std::string::npos)
      << shown[0];
  shown = ShownOnLoad(
      [](std::string& text) {
        const size_t at = text.find("outputFileType ");
        ASSERT_NE(at, std::string::npos);
        text.resize(text.find('\n', at) + 1);
      },
      &path);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "Warning! : option resource " + path +
                          ": chunk PS2ConvertOptions is cut short; the options the cut took take their defaults");
}

}  // namespace
