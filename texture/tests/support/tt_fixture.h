// Shared test helpers: captured callbacks and a scratch folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "ttlib.h"

namespace tttest {

// Installs capturing callbacks for the life of the object and restores a
// loud, error-free library state.
struct Captured {
    Captured();
    ~Captured();
    std::vector<std::string> messages, errors, warnings;
    std::string All() const;
};

std::filesystem::path ScratchDir(const std::string& name);
std::vector<uint8_t> ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
// An RGBA PNG whose pixel (x, y) is colour(x, y) as 0xAARRGGBB.
void WritePng(const std::filesystem::path& path, int w, int h, uint32_t (*colour)(int, int));

}  // namespace tttest
