// Helpers of the XML scene file tests.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "xml_hooks.h"
#include "zqr.h"

namespace xmltest {

inline std::string TempFile(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zqr_xml_tests";
    std::filesystem::create_directories(dir);
    return (dir / (std::to_string(::getpid()) + "_" + name)).string();
}

inline std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void Spit(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A fixed head date: Thu Dec 17 07:16:08 2026.
inline void FixClock() {
    zqxml::SetClockForTest([] {
        std::tm t{};
        t.tm_year = 126;
        t.tm_mon = 11;
        t.tm_mday = 17;
        t.tm_wday = 4;
        t.tm_hour = 7;
        t.tm_min = 16;
        t.tm_sec = 8;
        return t;
    });
}

inline ZQR_HANDLE NullHandle() {
    ZQR_HANDLE h;
    zqInitHandle(&h, 0);
    return h;
}

}  // namespace xmltest
