// Runs stopped from outside at every stage of their writing, as Ctrl+C, a
// scheduler's SIGTERM, a closed terminal or SIGKILL stop them: a conversion
// writing text and binary data and a texture, the front end rewriting an
// option resource, a texture tool writing a texture and its palette, an
// Apply of the dialogs writing the files and their export file list. After
// each stop, and after the next good run into the same folder, the folder
// holds either every file as before or the whole new set, and nothing
// hidden beside them; what the next run had to clean up it names.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <platform/gui/headless.h>

#include "frontend/dialogs.h"
#include "platform/file_batch.h"
#include "support/fe_scenes.h"
#include "support/fe_support.h"

namespace {

namespace fs = std::filesystem;
using fetest::ReadText;
using fetest::TempDir;
using Files = std::map<std::string, std::string>;

// Every file below `root` but the logs (a run adds to them) and the console
// captures; C source without the line with the time it was written.
Files Snapshot(const fs::path& root) {
  Files files;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file() || e.path().extension() == ".log" || e.path().extension() == ".console") continue;
    std::string text = ReadText(e.path().string());
    if (const size_t at = text.find("\tCreate\t: "); at != std::string::npos)
      text.erase(at, text.find('\n', at) - at);
    files[fs::relative(e.path(), root).string()] = text;
  }
  return files;
}

// The files that differ between two snapshots, for the failure message.
std::string Differences(const Files& have, const Files& want) {
  std::string text;
  for (const auto& [name, data] : have)
    if (!want.count(name)) text += " extra " + name;
    else if (want.at(name) != data) text += " changed " + name;
  for (const auto& [name, data] : want)
    if (!have.count(name)) text += " missing " + name;
  return text;
}

Files Without(Files files, const std::string& ext) {
  if (ext.empty()) return files;
  std::erase_if(files, [&](const auto& f) { return fs::path(f.first).extension() == ext; });
  return files;
}

// The hidden files writers keep while they work: temporaries, earlier files
// kept aside, records of files being put in place.
std::vector<std::string> Hidden(const fs::path& root) {
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const std::string name = e.path().filename().string();
    const std::string ext = e.path().extension().string();
    if (name[0] == '.' && (ext == ".tmp" || ext == ".old" || ext == ".rec")) names.push_back(name);
  }
  return names;
}

struct Ran {
  int status;
  std::string err;
};

using Env = std::vector<std::pair<std::string, std::string>>;
// Starts a run in `dir` (its consoles there); `env` may stop it at a point.
using Starter = std::function<pid_t(const fs::path& dir, const Env& env)>;

Starter Program(const std::vector<std::string>& argv) {
  return [argv](const fs::path& dir, const Env& env) {
    return fetest::StartProgram(argv, dir.string(), env, (dir / "out.console").string(),
                                (dir / "err.console").string());
  };
}

// An Apply of the dialogs (their windows without a display) as a process of
// its own, as the program runs it: the sample in `dir` for DirectX
// Generation 2.0 with the given Global Scale and Output File Type, the
// output folder the source's, every earlier file replaced ("Yes All"). The
// Export Log and the message boxes go to its standard error.
Starter Apply(const fs::path& program, const char* scale, int fileType) {
  return [program, scale, fileType](const fs::path& dir, const Env& env) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    ::dup2(::open((dir / "out.console").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
    ::dup2(::open((dir / "err.console").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::signal(sig, SIG_DFL);
    std::string point;
    for (const auto& [name, value] : env)
      if (name == "KXPLAT_TEST_PAUSE")
        point = value;
      else
        ::setenv(name.c_str(), value.c_str(), 1);
    fs::current_path(dir);
    zqkg::SetProgramPath((program / "ZqrToKxGui").string());
    {
      kxplat::StopNotice stop;
      kxplat::SetLeftoverSink(&zqkg::LeftoverCallback);
      zqkg::InitTargetOptionLists();
      zqkg::LoadOptionResource("default");
      zqkg::ReadTargetLibrarySettings();
      kxgui::HeadlessGui gui;
      zqkg::DialogFrontEnd fe(gui);
      auto& main = static_cast<kxgui::HeadlessWindow&>(fe.Main());
      main.Type(zqkg::kIdSource, (dir / "scene.zqa").string());
      // Relative, so the resource reads the same in every folder.
      main.Type(zqkg::kIdOutputDir, ".");
      main.Type(1031, scale);
      main.SetSelection(1003, fileType);
      main.SetChecked(1064, true);  // the export file list
      gui.OnModal([](kxgui::HeadlessWindow& question) { question.Click(1166); });
      // The stop points count from the conversion's start, past the settings
      // and the resource the dialogs write first.
      auto& status = static_cast<kxgui::HeadlessWindow&>(fe.OutputStatus());
      status.OnRepaint([&status, point] {
        if (!point.empty() && status.GetText(1159).rfind("ZQR to KXC for ", 0) == 0)
          ::setenv("KXPLAT_TEST_PAUSE", point.c_str(), 1);
      });
      main.Click(zqkg::kIdApply);
      std::fputs(fe.ExportLog().GetText(1059).c_str(), stderr);
      for (const auto& box : gui.Boxes()) std::fprintf(stderr, "box: %s\n", box.text.c_str());
    }
    std::fflush(nullptr);
    ::_exit(0);
  };
}

Ran RunToEnd(const Starter& start, const fs::path& dir) {
  return {fetest::ExitStatusOf(start(dir, {})), ReadText((dir / "err.console").string())};
}

const std::string kProgram = ZQKG_PROGRAM;
const std::string kSvrconv = (fs::path(ZQKG_PROGRAM).parent_path() / "svrconv").string();

void WithScene(const fs::path& dir, float scale, const char* resource, int row = fetest::kDxg20Row) {
  fetest::WriteOptions((dir / resource).string(),
                       [scale](KXRConvertOptions& o) {
                         o.outputFileType = 2;  // C source, then binary
                         o.forceTexConv = 1;    // the texture is written again on every run
                         o.globalScale = scale;
                       },
                       row);
}

struct Kind {
  const char* name;
  // Puts the sources and the first run's files into the folder.
  std::function<void(const fs::path&)> before;
  // The run that is stopped, run again afterwards.
  Starter second;
  // "open:1" before its first file, "temp:n" once n files are being
  // written, "rename:n" between putting files in place.
  std::vector<const char*> points;
  // A file the run finishes as a step of its own before it converts (the
  // option resource the dialogs save first), left out where the earlier
  // files are compared.
  const char* savedFirst = "";
};

std::vector<Kind> Kinds(const fs::path& program) {
  return {
      {"conversion",
       [](const fs::path& dir) {
         fetest::CopySample(dir.string());
         WithScene(dir, 1, "scene.kxr");
         WithScene(dir, 2, "second.kxr");
         ASSERT_EQ(RunToEnd(Program({kProgram, "StandAlone", "scene.zqa", "-xe"}), dir).status, 0);
       },
       Program({kProgram, "StandAlone", "scene.zqa", "-xe", "-r", "second.kxr"}),
       {"open:1", "temp:2", "rename:2", "rename:3"}},
      // The resource holds no entry of the target: the run writes it again
      // with one added before it converts.
      {"resource",
       [](const fs::path& dir) {
         fetest::CopySample(dir.string());
         WithScene(dir, 1, "scene.kxr", 0);
       },
       Program({kProgram, "StandAlone", "scene.zqa", "-xe"}),
       {"open:1", "temp:1"}},
      {"texture tool",
       [](const fs::path& dir) {
         fetest::CopySample(dir.string());
         ASSERT_EQ(RunToEnd(Program({kSvrconv, "-a", "-nm", "checker.tga"}), dir).status, 0);
         // A picture of other colours under the same name.
         std::string tga = ReadText((dir / "checker.tga").string());
         for (size_t i = 18; i < tga.size(); i += 3) tga[i] = static_cast<char>(~tga[i]);
         fetest::WriteText((dir / "checker.tga").string(), tga);
       },
       Program({kSvrconv, "-a", "-nm", "checker.tga"}),
       {"open:1", "temp:1", "rename:2"}},
      // The export file list takes its place with the files it names: the
      // earlier list stays whole beside the earlier files, or the new one
      // comes with the new set. The resource is saved before the conversion.
      {"dialogs",
       [program](const fs::path& dir) {
         fetest::CopySample(dir.string());
         WithScene(dir, 1, "scene.kxr");
         ASSERT_EQ(RunToEnd(Apply(program, "1.0", 2), dir).status, 0);
         ASSERT_NE(ReadText((dir / "DirectX Generation2.0/scene.lst").string()).find("checker.dds"),
                   std::string::npos);
       },
       // Binary data only: the list names fewer files.
       Apply(program, "2.0", 1), {"open:1", "temp:2", "rename:1", "rename:3"}, ".kxr"},
  };
}

bool WaitFor(const fs::path& file) {
  for (int i = 0; i < 2000; ++i) {
    if (fs::exists(file)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

TEST(Interrupt, StoppedRunsLeaveTheEarlierFilesOrTheWholeNewSetAndTheNextRunCleansUp) {
  TempDir tmp;
  // The dialogs' program place and settings, outside the folders compared.
  const fs::path program = tmp.Path() / "bin";
  fs::create_directories(program);
  fetest::WriteText((program / "ZqrToKxGui.ini").string(),
                    "[UserCustomize]\nSearchDLLPath=" + std::string(ZQKG_LIBRARY_DIR) +
                        "\n[MainDialog]\noutput_ps2=0\noutput_dxg20=1\n");
  for (const Kind& kind : Kinds(program)) {
    SCOPED_TRACE(kind.name);
    const fs::path earlier = tmp.Path() / kind.name / "earlier";
    fs::create_directories(earlier);
    kind.before(earlier);
    if (HasFatalFailure()) return;
    const Files before = Snapshot(earlier);
    // What the second run writes when nothing stops it.
    const fs::path reference = tmp.Path() / kind.name / "reference";
    fs::copy(earlier, reference, fs::copy_options::recursive);
    const Ran whole = RunToEnd(kind.second, reference);
    ASSERT_NE(whole.status, -1);
    const Files after = Snapshot(reference);
    ASSERT_FALSE(after == before);

    for (const char* point : kind.points) {
      for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGKILL}) {
        SCOPED_TRACE(std::string(point) + " " + strsignal(sig));
        const fs::path dir = tmp.Path() / kind.name / (std::string(point) + "." + std::to_string(sig));
        fs::copy(earlier, dir, fs::copy_options::recursive);
        const fs::path flag = tmp.Path() / "paused";
        fs::remove(flag);
        const pid_t pid = kind.second(dir, {{"KXPLAT_TEST_PAUSE", point}, {"KXPLAT_TEST_PAUSE_FILE", flag}});
        const bool paused = WaitFor(flag);
        ::kill(pid, sig);
        fs::remove(flag);  // a signal that waits for files being put in place comes then
        const int status = fetest::WaitProgram(pid);
        ASSERT_TRUE(paused);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;

        const std::vector<std::string> left = Hidden(dir);
        if (sig != SIGKILL) {
          // Stopped while its files were put in place, the run finished
          // that first; else nothing of it took a place.
          const bool placing = std::string(point).rfind("rename", 0) == 0;
          // The option resource's lock file goes with the next run that
          // takes the lock.
          const Files now = Without(Without(Snapshot(dir), ".lock"), kind.savedFirst);
          const Files& want = Without(placing ? after : before, kind.savedFirst);
          EXPECT_TRUE(now == want) << Differences(now, want);
          EXPECT_TRUE(left.empty()) << testing::PrintToString(left);
          const std::string err = ReadText((dir / "err.console").string());
          EXPECT_NE(err.find(std::string(": stopped by SIG") + sigabbrev_np(sig)), std::string::npos) << err;
        }

        const Ran again = RunToEnd(kind.second, dir);
        EXPECT_EQ(again.status, whole.status) << again.err;
        EXPECT_TRUE(Snapshot(dir) == after) << Differences(Snapshot(dir), after);
        EXPECT_TRUE(Hidden(dir).empty()) << testing::PrintToString(Hidden(dir));
        // Every file the stopped run left is named by the run that cleaned up.
        for (const std::string& name : left) EXPECT_NE(again.err.find(name), std::string::npos) << name << "\n" << again.err;
      }
    }
  }
}

}  // namespace
