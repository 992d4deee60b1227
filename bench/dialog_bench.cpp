// The front end's dialogs without a display: "&Apply" twice on the big-scene
// grid for DirectX Generation 2.0 beside the batch conversion of the same
// file, the one-second library tick over the nine targets, and loading,
// stepping and saving an option resource of 200 entries per target.
//   dialog_bench [folder [quads]]
// The folder (default /tmp/dialog_bench) receives the grid, the resource and
// the conversions' output.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <platform/gui/headless.h>

#include "frontend/dialogs.h"
#include "support/bench_memory.h"
#include "support/grid_scene.h"
#include "zqrfile.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

double RunBatch(const std::string& source, const std::string& out) {
  std::string program = ZQKG_PROGRAM, mode = "StandAlone", file = source, target = "-xe", d = "-d", o = out;
  char* argv[] = {program.data(), mode.data(), file.data(), target.data(), d.data(), o.data(), nullptr};
  std::fflush(stdout);
  const auto start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    // The batch's progress lines are not what is measured.
    if (std::freopen("/dev/null", "w", stdout)) execv(argv[0], argv);
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  const double seconds = Since(start);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

struct Dialogs {
  kxgui::HeadlessGui gui;
  std::unique_ptr<zqkg::DialogFrontEnd> fe;
  Dialogs() {
    zqkg::InitTargetOptionLists();
    zqkg::LoadOptionResource("default");
    zqkg::ReadTargetLibrarySettings();
    fe = std::make_unique<zqkg::DialogFrontEnd>(gui);
  }
  ~Dialogs() {
    fe.reset();
    zqkg::FreeTargetOptionLists();
  }
  kxgui::HeadlessWindow& Main() { return static_cast<kxgui::HeadlessWindow&>(fe->Main()); }
};

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = fs::absolute(argc > 1 ? argv[1] : "/tmp/dialog_bench").string();
  const int32_t quads = argc > 2 ? std::atoi(argv[2]) : kxbench::kGridQuads;
  fs::create_directories(folder + "/bin");
  const std::string source = folder + "/grid.zqb";
  {
    zqSysInitSystem();
    ZQR_HANDLE scene;
    kxbench::BuildGridScene(&scene, quads);
    zquExportZQRFile(&scene, 0, ZQRFILE_ATTR_BINARY, source.c_str(), nullptr);
    zqSysExitSystem();
  }
  const double mtri = double(kxbench::CountsOf(quads).triangles) / 1e6;
  std::printf("dialog_bench: %.3f M triangles, DirectX Generation 2.0\n", mtri);

  // The dialogs run as a program beside the built libraries.
  zqkg::SetProgramPath(folder + "/bin/ZqrToKxGui");
  std::ofstream(folder + "/bin/ZqrToKxGui.ini")
      << "[UserCustomize]\nSearchDLLPath=" << ZQKG_LIBRARY_DIR << "\n[MainDialog]\noutput_ps2=0\noutput_dxg20=1\n";

  fs::remove_all(folder + "/batch");
  fs::remove(folder + "/grid.kxr");
  const double batch = RunBatch(source, folder + "/batch");
  std::printf("  %-34s %8.3f s%s\n", "batch StandAlone -xe", batch, batch < 0 ? "  (failed)" : "");
  fs::remove(folder + "/grid.kxr");
  {
    Dialogs d;
    d.Main().Type(zqkg::kIdSource, source);
    d.Main().Type(zqkg::kIdOutputDir, folder + "/dialogs");
    d.Main().SetChecked(1065, true);
    double apply[2];
    for (double& seconds : apply) {
      const auto start = Clock::now();
      d.fe->ConvertInDialogs(0);
      seconds = Since(start);
    }
    std::printf("  %-34s %8.3f s  (%.2fx the batch)\n", "first Apply (reads the scene)", apply[0],
                batch > 0 ? apply[0] / batch : 0.0);
    std::printf("  %-34s %8.3f s  scene reads over both: %d\n", "second Apply (held scene)", apply[1],
                d.fe->SceneReads());
    if (!d.gui.Boxes().empty()) std::printf("  box: %s\n", d.gui.Boxes().front().text.c_str());

    constexpr int kTicks = 50;
    auto start = Clock::now();
    for (int i = 0; i < kTicks; ++i) d.fe->LibraryAvailabilityTick();
    std::printf("  %-34s %8.3f ms\n", "library tick over nine targets", Since(start) * 1000 / kTicks);
  }
  std::printf("  peak resident size: %.1f MB\n", kxbench::PeakMegabytes());

  // 200 entries in every target.
  const std::string resource = folder + "/many.kxr";
  {
    zqkg::InitTargetOptionLists();
    zqkg::LoadOptionResource("default");
    for (int i = 1; i < 200; ++i) zqkg::SelectOrAddEntry(("entry " + std::to_string(i)).c_str());
    zqkg::WriteOptionResource(resource.c_str());
    zqkg::FreeTargetOptionLists();
  }
  {
    Dialogs d;
    auto start = Clock::now();
    d.Main().Type(zqkg::kIdResource, resource);
    std::printf("  %-34s %8.3f ms  (%d entries)\n", "load 200 entries x 9 targets", Since(start) * 1000,
                d.Main().GetItemCount(zqkg::kIdEntryList));
    // The resource keeps the last entry current: step back, then measure "Next".
    d.Main().Click(zqkg::kIdPrev);
    start = Clock::now();
    const bool stepped = d.Main().Click(zqkg::kIdNext);
    std::printf("  %-34s %8.3f ms%s\n", "\"Next\"", Since(start) * 1000, stepped ? "" : "  (disabled)");
    // Each Apply saves as "Save Resouce" does: once with the changes, then
    // again with nothing changed.
    for (const char* what : {"save after loading", "save again, nothing changed"}) {
      start = Clock::now();
      d.fe->Command(zqkg::kIdSaveResource);
      std::printf("  %-34s %8.3f ms\n", what, Since(start) * 1000);
    }
  }
  zqkg::SetProgramPath("");
  return 0;
}
