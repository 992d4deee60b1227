// The big-scene grid (bench/support/grid_scene.h) through every step a user
// runs: building it in memory, writing and reading .zqb and .zqa, and a whole
// batch conversion by the front end. Prints time, triangles per second and
// peak memory of each step; reads and the batch run in child processes so
// each peak is its own.
//   grid_bench [folder [front-end program [quads]]]
// The folder (default /tmp/grid_bench) receives grid.zqb, grid.zqa and the
// conversion's output.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/bench_memory.h"
#include "support/grid_scene.h"
#include "zqr.h"
#include "zqrfile.h"

namespace {

using Clock = std::chrono::steady_clock;

// Wall time in seconds, taken from a steady clock so that a change of the system time cannot
// distort it.
double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// Runs argv in a child; wall seconds and the child's peak resident size.
bool RunChild(char* const argv[], double* seconds, double* peakMb) {
    // The child shares this stdout, so the lines printed so far must go out before anything it
    // writes.
    std::fflush(stdout);
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[0], argv);
        _exit(127);
    }
    int status = 0;
    // wait4 reaps the child and fills in its resource usage in one call. Linux gives ru_maxrss in
    // kilobytes, hence the division by 1024 below.
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return false;
    *seconds = Since(start);
    *peakMb = double(usage.ru_maxrss) / 1024.0;
    // Both outputs are set by now, so a program that ends with an error still gets its time
    // printed, marked as failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Body of the --read child. It prints one line, seconds then megabytes, which main parses with
// sscanf, so the two formats must change together. The import's return code becomes the exit
// status, and main takes anything but 0 as a failure.
int ReadMain(const char* path) {
    zqSysInitSystem();
    // Measured after the library has started, so the difference below is the growth during the
    // import alone.
    const double before = kxbench::CurrentMegabytes();
    const auto start = Clock::now();
    ZQR_HANDLE scene;
    uint32_t attribute = 0;
    const int rc = zquImportZQRFile(&scene, path, &attribute, nullptr);
    const double seconds = Since(start);
    std::printf("%.4f %.1f\n", seconds, kxbench::CurrentMegabytes() - before);
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    // This test must come before the folder is read from argv[1], or a child would take "--read"
    // as its folder and run the whole benchmark again.
    if (argc == 3 && std::string(argv[1]) == "--read") return ReadMain(argv[2]);
    const std::string folder = argc > 1 ? argv[1] : "/tmp/grid_bench";
    const std::string frontEnd = argc > 2 ? argv[2] : "";
    const int32_t quads = argc > 3 ? std::atoi(argv[3]) : kxbench::kGridQuads;
    const kxbench::GridCounts counts = kxbench::CountsOf(quads);
    const double mtri = double(counts.triangles) / 1e6;
    std::filesystem::create_directories(folder);
    const std::string zqb = folder + "/grid.zqb", zqa = folder + "/grid.zqa";

    std::printf("grid_bench: %d x %d quads, %lld triangles, %lld vertices\n", quads, quads,
                static_cast<long long>(counts.triangles), static_cast<long long>(counts.vertices));
    zqSysInitSystem();
    const double before = kxbench::CurrentMegabytes();
    auto start = Clock::now();
    ZQR_HANDLE scene;
    kxbench::BuildGridScene(&scene, quads);
    const double build = Since(start);
    // Growth since the library was started. The next line turns it into bytes per triangle: 100 MB
    // for 1,000,000 triangles gives 100 * 1048576 / 1000000, printed as 105.
    const double sceneMb = kxbench::CurrentMegabytes() - before;
    std::printf("  %-22s %8.3f s  %7.3f Mtri/s  scene %8.1f MB (%.0f bytes per triangle)\n", "build in memory", build,
                mtri / build, sceneMb, sceneMb * 1024 * 1024 / double(counts.triangles));
    start = Clock::now();
    zquExportZQRFile(&scene, 0, ZQRFILE_ATTR_BINARY, zqb.c_str(), nullptr);
    const double writeBinary = Since(start);
    start = Clock::now();
    zquExportZQRFile(&scene, 0, 0, zqa.c_str(), nullptr);
    const double writeText = Since(start);
    // Both exports read the scene, so the library is shut down only after the second one.
    zqSysExitSystem();
    // File sizes are in units of 1,000,000 bytes, while the scene size above counts 1,048,576
    // bytes to the megabyte.
    std::printf("  %-22s %8.3f s  %7.3f Mtri/s  %8.1f MB file\n", "write .zqb", writeBinary, mtri / writeBinary,
                double(std::filesystem::file_size(zqb)) / 1e6);
    std::printf("  %-22s %8.3f s  %7.3f Mtri/s  %8.1f MB file\n", "write .zqa", writeText, mtri / writeText,
                double(std::filesystem::file_size(zqa)) / 1e6);
    std::printf("  peak resident size of building and writing: %.1f MB\n", kxbench::PeakMegabytes());

    for (const std::string& path : {zqb, zqa}) {
        // /proc/self/exe names the running program whatever argv[0] or the current folder is. The
        // strings are there because execv wants writable char pointers.
        std::string self = "/proc/self/exe", flag = "--read", file = path;
        char* child[] = {self.data(), flag.data(), file.data(), nullptr};
        // The child prints its own read time and scene size; read them back
        // through a pipe.
        int fds[2];
        if (pipe(fds) != 0) return 1;
        std::fflush(stdout);
        const pid_t pid = fork();
        if (pid == 0) {
            // Descriptors survive execv, so the line ReadMain prints lands in the pipe.
            dup2(fds[1], STDOUT_FILENO);
            execv(child[0], child);
            _exit(127);
        }
        // The parent must drop its own write end first. Otherwise a child that dies without
        // printing would leave the read below waiting for an end of file that cannot come.
        close(fds[1]);
        // Zero-filled and read one byte short, so the text is terminated for sscanf.
        char text[128] = {};
        const ssize_t n = read(fds[0], text, sizeof text - 1);
        close(fds[0]);
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        double seconds = 0, scene = 0;
        // A failed read is reported and skipped, so the other format is still measured.
        if (n <= 0 || std::sscanf(text, "%lf %lf", &seconds, &scene) != 2 || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            std::printf("  read %s failed\n", path.c_str());
            continue;
        }
        std::printf("  %-22s %8.3f s  %7.3f Mtri/s  scene %8.1f MB  peak %8.1f MB\n",
                    path == zqb ? "read .zqb" : "read .zqa", seconds, mtri / seconds, scene,
                    double(usage.ru_maxrss) / 1024.0);
    }

    if (!frontEnd.empty()) {
        const std::string out = folder + "/out";
        // Clears the results of an earlier run; anything else kept in the folder's "out" is
        // deleted too.
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out);
        std::string program = frontEnd, mode = "StandAlone", file = zqb, target = "-xe", d = "-dd", o = out;
        // execv does not search PATH, so the front end has to be given as a path.
        char* child[] = {program.data(), mode.data(), file.data(), target.data(), d.data(), o.data(), nullptr};
        double seconds = 0, peak = 0;
        const bool ok = RunChild(child, &seconds, &peak);
        std::printf("  %-22s %8.3f s  %7.3f Mtri/s  peak %8.1f MB%s\n", "batch conversion", seconds, mtri / seconds,
                    peak, ok ? "" : "  (failed)");
    }
    return 0;
}
