// One option resource and several runs: what -r may name, switch values,
// values not of their kind, a run beside another holding the lock in every
// state the lock file may be in, and runs over mutated resources that keep
// every block they do not replace.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "frontend/zqkg.h"
#include "support/batch_fixture.h"
#include "support/fe_support.h"

namespace {

namespace fs = std::filesystem;

class SharedResource : public fetest::SampleBatchTest {
 protected:
  std::string Kxr() const { return dir_ / "t/scene.kxr"; }
  // The entry names of a target's chunk in the resource.
  std::vector<std::string> Entries(int row, const std::string& path) {
    KxrOptions list{};
    kxrInitKxrOptions(&list, zqkg::GetTargetRow(row).getType);
    std::vector<std::string> names;
    if (kxrReadFileOptions(path.c_str(), &list) == KXR_FILE_DONE)
      for (int i = 0; i < list.count; ++i) names.push_back(list.entries[i].name);
    kxrFreeKxrOptions(&list);
    return names;
  }
};

// -r names what the run reads or what a write would turn into another
// file: refused before anything is written, the file as it was.
TEST_F(SharedResource, DashRRefusesTheRunsInputsAndWhatIsNoResource) {
  ASSERT_EQ(::mkfifo((dir_ / "t/fifo").c_str(), 0644), 0);
  fs::create_directories(dir_.Path() / "t/folder");
  fetest::WriteText(dir_ / "t/notes.txt", "a note\n");
  const struct {
    std::string resource, why;
  } cases[] = {
      {dir_ / "t/scene.zqa", "is the source scene"},
      {dir_ / "t/checker.tga", "is a picture of the scene (" + (dir_ / "t/checker.tga") + ")"},
      {dir_ / "t/fifo", "is a FIFO, not a file"},
      {"/dev/null", "is a device, not a file"},
      {dir_ / "t/folder", "is a folder"},
      {dir_ / "t/notes.txt", "holds no chunk and is not named .kxr, so it is no option resource"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.resource);
    const std::string before = fs::is_regular_file(c.resource) ? fetest::ReadText(c.resource) : "";
    // -rp asks a regular file before anything else.
    for (const char* sw : {"-r", fs::is_regular_file(c.resource) ? "-rp" : "-r"}) {
      auto run = Go({"StandAlone", "t/scene.zqa", "-xe", sw, c.resource});
      EXPECT_EQ(run.status, 2) << sw;
      EXPECT_EQ(run.err, "ZqrToKxGui: the option resource \"" + c.resource + "\" " + c.why +
                             "; it is not used or written (name another with -r)\n");
      EXPECT_EQ(run.out.find("kxr name"), std::string::npos) << "nothing converted";
    }
    if (fs::is_regular_file(c.resource)) {
      EXPECT_EQ(fetest::ReadText(c.resource), before);
    }
  }
  EXPECT_EQ(fs::status(dir_ / "t/fifo").type(), fs::file_type::fifo);
  EXPECT_FALSE(Has("t/scene.old"));
  EXPECT_FALSE(Has("t/DirectX Generation2.0"));
}

// An empty value is a bad command line; a name the converter changes is said.
TEST_F(SharedResource, EmptySwitchValuesAreRefusedAndChangedNamesSaid) {
  for (const char* sw : {"-d", "-dd", "-r", "-rp", "-f", "-fd", "-e"}) {
    SCOPED_TRACE(sw);
    auto run = Go({"StandAlone", "t/scene.zqa", "-xe", sw, ""});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, std::string("ZqrToKxGui: the switch \"") + sw + "\" needs a value, not an empty one\n");
    EXPECT_FALSE(Has("t/scene.kxr"));
  }
  const struct {
    const char* name;
    const char* files;
  } cases[] = {{"a/b", "a_b"}, {"..", "__"}, {"my-scene", "my_scene"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto run = Go({"StandAlone", "t/scene.zqa", "-xe", "-dd", "o", "-f", c.name});
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_NE(run.err.find(std::string("ZqrToKxGui: warning: the output name \"") + c.name + "\" becomes \"" +
                           c.files + "\": file names keep only letters and digits\n"),
              std::string::npos)
        << run.err;
    EXPECT_TRUE(Has(std::string("o/") + c.files + ".zko"));
  }
  auto plain = Go({"StandAlone", "t/scene.zqa", "-xe", "-dd", "o", "-f", "plain1"});
  EXPECT_EQ(plain.status, 0) << plain.err;
}

// A value not of its field's kind, an unknown key and the other lines the
// reader cannot take: each named with chunk, entry, key and value, counted,
// and the run ends with status 3.
TEST_F(SharedResource, ValuesNotOfTheirKindAreCountedResourceFaults) {
  ASSERT_EQ(Go({"StandAlone", "t/scene.zqa", "-xe", "-dd", "o"}).status, 0);
  const std::string sound = fetest::ReadText(Kxr());
  const size_t scale = sound.find("globalScale ");
  ASSERT_NE(scale, std::string::npos);
  const std::string where = "ZqrToKxGui: warning: option resource " + Kxr() + ", line " +
                            std::to_string(std::count(sound.begin(), sound.begin() + scale, '\n') + 1) +
                            ": chunk DirectXG20ConvertOptions, entry \"default\": ";
  const struct {
    std::string line, said;
  } cases[] = {
      {"globalScal 3.0", "globalScal \"3.0\" is not an option of DirectXG20ConvertOptions; the line is not read"},
      {"globalScale abc", "globalScale \"abc\" is not a number; 1.00000 is used"},
      {"maxMipLevel 99999999999999999999",
       "maxMipLevel \"99999999999999999999\" is out of the range of its field; 0 is used"},
      {"maxMipLevel 0xZZ", "maxMipLevel \"0xZZ\" is not a number; 0 is used"},
      {"outputDirName " + (dir_ / "my out"),
       "outputDirName \"" + (dir_ / "my out") + "\" holds a blank but no quotes; \"" + (dir_ / "my out") +
           "\" is used"},
      {std::string("globalScale 1.0\0x", 17), "\"globalScale 1.0\" holds a NUL byte; the text after it is not read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    std::string text = sound;
    text.replace(scale, text.find('\n', scale) - scale, c.line);
    fetest::WriteText(Kxr(), text);
    auto run = Go({"StandAlone", "t/scene.zqa", "-xe"});
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_NE(run.err.find(where + c.said + "\n"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("entry \"default\": 0 errors, 1 warning\n"), std::string::npos) << run.out;
  }
  // A name longer than the name storage is said with the name it is read as.
  std::string text = sound;
  text.replace(text.find("! 0 \"default\""), 13, "! 0 \"" + std::string(300, 'n') + "\"");
  fetest::WriteText(Kxr(), text);
  auto run = Go({"StandAlone", "t/scene.zqa", "-xe"});
  EXPECT_EQ(run.status, 3);
  EXPECT_NE(run.err.find("is an entry name longer than 255 bytes; the entry is read as \"" + std::string(255, 'n') +
                         "\"\n"),
            std::string::npos)
      << run.err;
}

// Two runs at once beside a lock file in each state it may be in: a lock
// that can be taken keeps both runs' entries; one that cannot is said with
// the file and the reason and nothing is written unlocked; a holder is
// waited for with a word, up to a limit.
TEST_F(SharedResource, TwoRunsAtOnceInEveryLockFileState) {
  ::chmod(dir_.Path().c_str(), 0777);
  ::chmod((dir_ / "t").c_str(), 0777);
  const std::string lock = Kxr() + ".lock";
  auto holder = [&](bool stop) {
    int ready[2];
    EXPECT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT, 0666);
      ::flock(fd, LOCK_EX);
      if (::write(ready[1], "x", 1) != 1) ::_exit(1);
      for (;;) ::pause();
    }
    char c;
    EXPECT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    if (stop) ::kill(pid, SIGSTOP);
    return pid;
  };
  // A batch run of its own, as the user nobody with `asOther`.
  auto start = [&](const char* target, bool asOther, const std::string& err) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int null = ::open("/dev/null", O_WRONLY);
      const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
      if (asOther && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(126);
      ::dup2(null, 1);
      ::dup2(errFd, 2);
      ::setenv("KXR_LOCK_NOTICE_MS", "100", 1);
      ::setenv("KXR_LOCK_LIMIT_MS", "700", 1);
      ::execl(ZQKG_PROGRAM, ZQKG_PROGRAM, "StandAlone", (dir_ / "t/scene.zqa").c_str(), target, "-dd",
              (dir_ / ("out" + std::string(target))).c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    return pid;
  };
  const auto wait = &fetest::ExitStatusOf;
  // kKeptOrSaid: each run's entry is in the file, or the run says why not.
  enum Outcome { kBothKept, kKeptOrSaid, kRefused, kTimedOut };
  // Who runs: root both, the user nobody both, or root and nobody at once.
  enum Users { kRoot, kOther, kMixed };
  const struct {
    const char* name;
    std::function<pid_t()> make;
    Users asOther;
    Outcome outcome;
    std::string said;
  } cases[] = {
      {"missing", [] { return pid_t{0}; }, kRoot, kBothKept, ""},
      // The file root makes first is root's: the other user may not replace it.
      {"missing, root and another user at once", [] { return pid_t{0}; }, kMixed, kKeptOrSaid, ""},
      {"stale of a dead process",
       [&] {
         const pid_t pid = ::fork();
         if (pid == 0) {
           ::flock(::open(lock.c_str(), O_RDWR | O_CREAT, 0666), LOCK_EX);
           ::_exit(0);
         }
         ::waitpid(pid, nullptr, 0);
         return pid_t{0};
       },
       kRoot, kBothKept, ""},
      {"another user's, readable",
       [&] {
         fetest::WriteText(lock, "");
         ::chmod(lock.c_str(), 0644);
         return pid_t{0};
       },
       kOther, kBothKept, ""},
      {"another user's, unreadable",
       [&] {
         fetest::WriteText(lock, "");
         ::chmod(lock.c_str(), 0600);
         return pid_t{0};
       },
       kOther, kRefused, " cannot be locked: the lock file " + lock + " cannot be opened (Permission denied)"},
      {"a folder",
       [&] {
         fs::create_directory(lock);
         return pid_t{0};
       },
       kRoot, kRefused, " cannot be locked: the lock file " + lock + " is a folder, not a lock file"},
      {"a dangling link",
       [&] {
         fs::create_symlink(dir_ / "gone", lock);
         return pid_t{0};
       },
       kRoot, kRefused, " cannot be locked: the lock file " + lock + " is a link to nothing, not a lock file"},
      {"a live holder", [&] { return holder(false); }, kRoot, kTimedOut, ""},
      {"a stopped holder", [&] { return holder(true); }, kRoot, kTimedOut, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(lock);
    fs::remove(Kxr());
    const pid_t held = c.make();
    const std::string errA = dir_ / "a.err", errB = dir_ / "b.err";
    const pid_t a = start("-xe", c.asOther == kOther, errA), b = start("-ps3", c.asOther != kRoot, errB);
    const int statusA = wait(a), statusB = wait(b);
    const std::string saidA = fetest::ReadText(errA), saidB = fetest::ReadText(errB);
    if (held) {
      ::kill(held, SIGKILL);
      ::waitpid(held, nullptr, 0);
    }
    switch (c.outcome) {
      case kBothKept:
        EXPECT_EQ(statusA, 0) << saidA;
        EXPECT_EQ(statusB, 0) << saidB;
        EXPECT_EQ(Entries(6, Kxr()), std::vector<std::string>{"default"});
        EXPECT_EQ(Entries(7, Kxr()), std::vector<std::string>{"default"});
        break;
      case kKeptOrSaid: {
        const struct {
          int status, row;
          const std::string& said;
        } runs[] = {{statusA, 6, saidA}, {statusB, 7, saidB}};
        for (const auto& r : runs) {
          const bool kept = r.status == 0 && Entries(r.row, Kxr()) == std::vector<std::string>{"default"};
          const bool said = r.status == 3 && r.said.find("ZqrToKxGui: warning: the option resource " + Kxr() +
                                                         " cannot be written (") != std::string::npos;
          EXPECT_TRUE(kept || said) << r.status << " " << r.said;
        }
        break;
      }
      case kRefused:
        // Said by each run, the resource not made, the data converted.
        for (const std::string& said : {saidA, saidB})
          EXPECT_NE(said.find("ZqrToKxGui: warning: the option resource " + Kxr() + c.said +
                              "; it is left as it was and the defaults are used\n"),
                    std::string::npos)
              << said;
        EXPECT_EQ(statusA, 3);
        EXPECT_EQ(statusB, 3);
        EXPECT_FALSE(fs::exists(Kxr()));
        EXPECT_TRUE(Has("out-xe/sample_cube.zko"));
        break;
      case kTimedOut:
        for (const std::string& said : {saidA, saidB}) {
          const size_t waiting = said.find("ZqrToKxGui: waiting for " + lock + ", held by another program\n");
          const size_t ended =
              said.find("ZqrToKxGui: the option resource " + Kxr() + " is not written: waiting for " + lock +
                        " ended after ");
          EXPECT_NE(waiting, std::string::npos) << said;
          EXPECT_NE(ended, std::string::npos) << said;
          EXPECT_LT(waiting, ended);
        }
        EXPECT_EQ(statusA, 1);
        EXPECT_EQ(statusB, 1);
        EXPECT_FALSE(fs::exists(Kxr()));
        break;
    }
    fs::remove_all(dir_.Path() / "out-xe");
    fs::remove_all(dir_.Path() / "out-ps3");
  }
}

// A resource that cannot be written says why, as the output files do; the
// run goes on with the defaults.
TEST_F(SharedResource, AResourceThatCannotBeWrittenSaysWhy) {
  const std::string full = dir_ / "full";
  fs::create_directories(full);
  const bool mounted = ::geteuid() == 0 && ::mount("tmpfs", full.c_str(), "tmpfs", 0, "size=64k") == 0;
  if (mounted) {
    FILE* f = std::fopen((full + "/filler").c_str(), "wb");
    static const std::vector<char> block(4096, 'f');
    while (f && std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
    }
    if (f) std::fclose(f);
  }
  struct Case {
    std::string resource, why;
  };
  std::vector<Case> cases = {
      {dir_ / "t/scene.zqa/opts.kxr", "(its folder " + (dir_ / "t/scene.zqa") + " cannot be made: Not a directory)"},
  };
  if (mounted) cases.push_back({full + "/opts.kxr", "No space left on device)"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resource);
    auto run = Go({"StandAlone", "t/scene.zqa", "-xe", "-dd", "o", "-r", c.resource});
    EXPECT_EQ(run.status, 3) << run.err;
    const size_t at = run.err.find("ZqrToKxGui: warning: the option resource " + c.resource + " cannot be written");
    ASSERT_NE(at, std::string::npos) << run.err;
    const std::string line = run.err.substr(at, run.err.find('\n', at) - at);
    EXPECT_NE(line.find(c.why + "; "), std::string::npos) << line;
    EXPECT_FALSE(fs::exists(c.resource));
    EXPECT_TRUE(Has("o/sample_cube.zko"));
  }
  if (mounted) ::umount2(full.c_str(), MNT_DETACH);
  if (!mounted) GTEST_SKIP() << "the full file system needs root to mount; the other case ran";
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// The text without its header line and the chunks of `type`, a chunk left
// open at the end closed, trailing empty lines aside: what a run that adds
// a chunk of `type` must give back unchanged.
std::string Kept(const std::string& text, const std::string& type) {
  std::string out;
  bool inChunk = false, dropped = false;
  const std::vector<std::string> lines = Lines(text);
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    const std::string bare = l.substr(0, l.find('#'));
    const size_t b = bare.find_first_not_of(" \t");
    const std::string token = b == std::string::npos ? "" : bare.substr(b, bare.find_first_of(" \t", b) - b);
    if (!inChunk && token == "Chunk" && bare.find_first_not_of(" \t", b + 5) != std::string::npos) {
      char name[KXR_NAME_SIZE] = "";
      kxrReadStringToken(sizeof name, name, bare.c_str() + b + 5);
      inChunk = true;
      dropped = type == name;
    }
    if (!dropped) out += l + "\n";
    if (inChunk && token == "ChunkEnd") inChunk = dropped = false;
  }
  if (inChunk && !dropped) out += "ChunkEnd\n";
  while (out.size() >= 2 && out.compare(out.size() - 2, 2, "\n\n") == 0) out.pop_back();
  return out;
}

// Runs that only add a PlayStation 3 chunk to a resource whose lines were
// changed, put in or taken out: every other block stays byte for byte, and
// a run that met a line it could not take says so and ends with status 3.
TEST_F(SharedResource, RunsOverMutatedResourcesKeepEveryBlockTheyDoNotReplace) {
  ASSERT_EQ(Go({"StandAlone", "t/scene.zqa", "-psp", "-dd", "opsp"}).status, 0);
  ASSERT_EQ(Go({"StandAlone", "t/scene.zqa", "-xe", "-dd", "odx"}).status, 0);
  std::string sound = fetest::ReadText(Kxr());
  sound.insert(sound.find('\n') + 1, "# team note\n");
  const std::vector<std::string> garbage = {
      "globalScal 3.0",
      "maxMipLevel 0xZZ",
      "! 7",
      "Chunk \"PSPConvertOptions\" Entry=0 Current=0",
      "Chunk \"PSPConvertOptions\" Entry=1 Current=1",
      "stray text",
      "# a comment",
      "",
      "ChunkEnd",
  };
  std::mt19937 random(125);
  const std::vector<std::string> lines = Lines(sound);
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(round);
    std::vector<std::string> mutated = lines;
    for (int c = 0, n = 1 + static_cast<int>(random() % 3); c < n; ++c) {
      const size_t at = 1 + random() % (mutated.size() - 1);
      const std::string& g = garbage[random() % garbage.size()];
      if (random() % 2)
        mutated[at] = g;
      else
        mutated.insert(mutated.begin() + static_cast<long>(at), g);
    }
    std::string text;
    for (const std::string& l : mutated) text += l + "\n";
    fetest::WriteText(Kxr(), text);
    fs::remove_all(dir_.Path() / "t/scene.old");
    auto run = Go({"StandAlone", "t/scene.zqa", "-ps3", "-dd", "ops3"});
    if (text.find("\nChunk ") == std::string::npos) {
      // No chunk left: no resource, replaced whole, the old text kept aside.
      EXPECT_EQ(fetest::ReadText(dir_ / "t/scene.old"), text);
      continue;
    }
    EXPECT_EQ(Kept(fetest::ReadText(Kxr()), "PS3ConvertOptions"), Kept(text, "PS3ConvertOptions")) << run.err;
    const bool told = run.err.find("warning: option resource " + Kxr() + ", line ") != std::string::npos;
    EXPECT_EQ(run.status, told ? 3 : 0) << run.err;
    EXPECT_EQ(Entries(7, Kxr()), std::vector<std::string>{"default"});
  }
}

}  // namespace
