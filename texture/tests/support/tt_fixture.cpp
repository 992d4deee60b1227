#include "tt_fixture.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

namespace tttest {
namespace {
Captured* gActive = nullptr;
}

Captured::Captured() {
    gActive = this;
    TTSetMessageCallback([](const char* t) { gActive->messages.emplace_back(t); });
    TTSetErrorCallback([](const char* t) { gActive->errors.emplace_back(t); });
    TTSetWarningCallback([](const char* t) { gActive->warnings.emplace_back(t); });
    TTPushReportMode(1);
    TTPushReportMode(1);
    TTSetLastError(0);
}

Captured::~Captured() {
    TTSetMessageCallback(nullptr);
    TTSetErrorCallback(nullptr);
    TTSetWarningCallback(nullptr);
    gActive = nullptr;
}

std::string Captured::All() const {
    std::string all;
    for (const auto* list : {&messages, &errors, &warnings})
        for (const auto& s : *list) all += s + "|";
    return all;
}

std::filesystem::path ScratchDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("tt_tests_" + std::to_string(::getpid())) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace tttest
