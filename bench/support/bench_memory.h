// Peak resident size, for benchmarks that report memory beside time.
#pragma once

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace kxbench {

// Largest resident size of this process so far, in megabytes.
inline double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Largest resident size among the waited-for children, in megabytes.
inline double ChildrenPeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Largest resident size of this process image (VmHWM), in megabytes. Unlike
// ru_maxrss it starts again at exec, so a child started with fork and exec
// reports its own peak, not the parent's size at the fork.
inline double HighWaterMegabytes() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return PeakMegabytes();
}

// Resident size now, in megabytes.
inline double CurrentMegabytes() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

inline void PrintPeak(const char* label = "peak resident size") {
    std::printf("%s: %.1f MB\n", label, PeakMegabytes());
}

}  // namespace kxbench
