// What a user meets first in the batch: the reason of a failure on standard
// error, the help text, warnings for typos, names with a 0x5C trail byte.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frontend/zqkg.h"
#include "platform_testing/unprivileged.h"
#include "support/batch_fixture.h"
#include "support/fe_support.h"

namespace {

namespace fs = std::filesystem;
using fetest::TempDir;

// Runs the batch on the sample scene with wrong or awkward input and checks what the user is told
// and which files appear. The fixture supplies the folder, the runs and the file checks; the help
// test needs no scene and makes a folder of its own for each spelling. The tests tell the exit
// statuses apart: 0 for success, 1 for a failed run, 2 for a refused command line and 3 for a
// conversion that ignored an unknown switch.
class BatchUser : public fetest::SampleBatchTest {};

// A file given as the output folder: nothing can be written there, not even
// the log, so standard error is the only place left for the reason.
TEST_F(BatchUser, ReasonOfAFailureReachesStandardErrorWithoutALog) {
  fetest::WriteText(dir_ / "t/blocker", "a file");
  auto run = Go({"StandAlone", "t/scene.zqa", "-xe", "-dd", "t/blocker"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("ZqrToKxGui: error: open file: "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("(no log could be written)"), std::string::npos) << run.err;
  // "(see " would send the user to a log, which does not exist here, so the two endings must not
  // appear together.
  EXPECT_EQ(run.err.find("(see "), std::string::npos) << run.err;
}

// Permission bits stop only an unprivileged user.
TEST_F(BatchUser, ReasonOfAReadOnlyFolderReachesStandardError) {
  // Both parent folders are opened to everybody so that the unprivileged run can get as far as
  // t/ro. Otherwise it could fail on a parent, and the test would pass or fail for the wrong
  // reason.
  fs::permissions(dir_.Path(), fs::perms::all);
  fs::permissions(dir_.Path() / "t", fs::perms::all);
  fs::create_directories(dir_.Path() / "t/ro");
  // Read and execute without write: the folder can be entered and listed, but no file can be
  // created in it, neither output nor log.
  fs::permissions(dir_.Path() / "t/ro", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                            fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  // A resource of the target that the run leaves as it is.
  KxrOptions list{};
  kxrInitKxrOptions(&list, zqkg::GetTargetRow(6).getType);
  kxrAddEntryKxrOptions(&list, "default");
  ASSERT_NE(kxrWriteFileOptions((dir_ / "t/scene.kxr").c_str(), &list), KXR_FILE_FAIL);
  kxrFreeKxrOptions(&list);
  kxplat_test::RunUnprivileged([&] {
    auto run = Go({"StandAlone", "t/scene.zqa", "-xe", "-rp", "t/scene.kxr", "-dd", "t/ro"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("ZqrToKxGui: error: open file: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("(no log could be written)"), std::string::npos) << run.err;
  });
}

TEST_F(BatchUser, SceneThatCannotBeReadSaysWhatFailed) {
  fetest::WriteText(dir_ / "t/text.zqa", "not a scene\n");
  // The first 3000 bytes keep the header, so the file is accepted as a scene and fails inside an
  // item. That is why result 1 is expected here and not the 1007 of a file that is no scene.
  fetest::WriteText(dir_ / "t/damaged.zqa", fetest::ReadText(dir_ / "t/scene.zqa").substr(0, 3000));
  fetest::WriteText(dir_ / "t/bad.xml", "<not closed");
  std::string twice = fetest::ReadText(dir_ / "t/scene.zqa");
  const std::string boxId = "ID\t\t\t\t\t    1\n";  // the second node's: the root's is 0
  const size_t box = twice.find(boxId);
  // The replace below would throw on npos, so the test ends here if the ID line is not found.
  ASSERT_NE(box, std::string::npos);
  // The new line is as long as the old one and differs in one digit, so the rest of the scene text
  // keeps its place and the repeated ID is the single defect.
  twice.replace(box, boxId.size(), "ID\t\t\t\t\t    0\n");
  fetest::WriteText(dir_ / "t/twice.zqa", twice);
  const struct {
    const char* source;
    const char* said;
  } cases[] = {
      {"t/text.zqa", "not a ZQR scene file (result 1007, detail 0)"},
      {"t/damaged.zqa", "damaged or cut short (result 1, detail 3: kind of the item that failed)"},
      {"t/bad.xml", "not a readable XML scene"},
      {"t/twice.zqa", "damaged: two nodes of one object hold one ID (result 1012, detail 34"},
  };
  for (const auto& c : cases) {
    auto run = Go({"StandAlone", c.source, "-xe"});
    EXPECT_EQ(run.status, 1) << c.source;
    EXPECT_NE(run.err.find(std::string("cannot be read: ") + c.said), std::string::npos) << run.err << run.out;
    EXPECT_EQ(run.err.find("I/O error code"), std::string::npos) << run.err;
  }
  auto run = Go({"StandAlone", "t/twice.zqa", "-xe"});
  EXPECT_NE(run.err.find("ZqrToKxGui: warning: Node ID 0 is held by two nodes of one object: the file is refused.\n"),
            std::string::npos)
      << run.err;
}

TEST(Program, HelpListsEverySwitchAndTarget) {
  // The last spelling shows that help is also given after StandAlone, with no scene named.
  for (std::vector<std::string> args : {std::vector<std::string>{"--help"}, {"-h"}, {"-?"}, {"StandAlone", "-h"}}) {
    TempDir dir;
    auto run = fetest::Run(args, dir.Path().string());
    EXPECT_EQ(run.status, 0) << args.back();
    EXPECT_EQ(run.err, "");
    for (int row = 0; row < zqkg::kTargetCount; ++row) {
      const zqkg::TargetInfo& t = zqkg::GetTargetInfo(row);
      std::string line = std::string("  ") + t.batchSwitch;
      // Pads the switch to the column where the target name starts: "  -xe" has 5 characters and
      // gets 5 blanks. resize would also cut, so a switch of more than 8 characters would lose its
      // end here.
      line.resize(10, ' ');
      EXPECT_NE(run.out.find(line + t.target + "\n"), std::string::npos) << run.out;
    }
    // The blank after each switch keeps "-d " from being found in "-dd ", and the line break
    // searched for in front ties the match to the start of a help line.
    for (const char* s : {"-d ", "-dd ", "-r ", "-rp ", "-f ", "-fd ", "-e ", "-ea ", "-zqr ", "-xml ", "-fbx "})
      EXPECT_NE(run.out.find(std::string("\n  ") + s), std::string::npos) << s;
  }
}

TEST_F(BatchUser, UnknownSwitchIsNamedAndValueSwitchesRefuseSwitches) {
  auto run = Go({"StandAlone", "t/scene.zqa", "-xe", "--xe"});
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_TRUE(Has("t/DirectX Generation2.0/sample_cube.zko"));
  EXPECT_NE(run.err.find("warning: unknown switch \"--xe\" ignored"), std::string::npos) << run.err;

  for (const char* sw : {"-d", "-dd", "-r", "-rp", "-f", "-e"}) {
    // The upper-case value shows that a switch is recognised in either case, while the message
    // repeats it as it was typed.
    for (const char* value : {"-xe", "-EA"}) {
      run = Go({"StandAlone", "t/scene.zqa", sw, value});
      EXPECT_EQ(run.status, 2) << sw << " " << value;
      EXPECT_NE(run.err.find(std::string("needs a value, not the switch \"") + value), std::string::npos) << run.err;
      // The refused value must not have become a file or folder name, neither in the folder of the
      // run nor beside the scene.
      EXPECT_FALSE(Has(value));
      EXPECT_FALSE(Has(std::string("t/") + value));
    }
  }
}

TEST_F(BatchUser, EntryNameWithAQuoteIsRefused) {
  auto run = Go({"StandAlone", "t/scene.zqa", "-xe", "-e", "a\"b"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("an entry name cannot hold '\"': a\"b"), std::string::npos) << run.err;
  // The name is refused before an option resource is written for it.
  EXPECT_FALSE(Has("t/scene.kxr"));
}

TEST_F(BatchUser, SceneCopiesSayWhatTheyWrote) {
  // No target switch is given, so the run only makes copies. Nothing creates the folder "copies"
  // beforehand; the run has to do it.
  auto run = Go({"StandAlone", "t/scene.zqa", "-xml", "-zqr", "-d", "copies"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("    zqr file : " + (dir_ / "copies/scene.zqa") + "\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("    xml file : " + (dir_ / "copies/scene.xml") + "\n"), std::string::npos) << run.out;
}

// 0x95 0x5C is one Shift_JIS character; its second byte is no separator.
TEST_F(BatchUser, ShiftJisNamesWithTrailByte5CConvertInTheirFolder) {
  const std::string folder = "d\x95\x5C", name = "s\x95\x5C";
  fetest::CopySample(dir_ / folder);
  fs::rename(dir_.Path() / folder / "scene.zqa", dir_.Path() / folder / (name + ".zqa"));
  auto run = Go({"StandAlone", folder + "/" + name + ".zqa", "-xe", "-xml"});
  EXPECT_EQ(run.status, 0) << run.err;
  for (const std::string& rel : {name + ".log", name + ".kxr", name + ".xml",
                                std::string("DirectX Generation2.0/sample_cube.zko")})
    EXPECT_TRUE(Has(folder + "/" + rel)) << rel;
  // These three names are what a split at the byte 0x5C would leave. After the last 0x5C of the
  // path only ".zqa" remains, so the log would be ".log" in the wrong folder, and the folder name
  // would be cut to "d\x95".
  EXPECT_FALSE(Has(".log"));
  EXPECT_FALSE(Has("DirectX Generation2.0"));
  EXPECT_FALSE(Has("d\x95"));
}

}  // namespace
