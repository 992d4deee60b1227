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

// A chunk: four identifier characters, little-endian length, payload.
std::vector<uint8_t> Chunk(const char* id, const std::vector<uint8_t>& payload);
// A texture chunk ("PVRT", "UVRT") with type, width and height in front of the data.
std::vector<uint8_t> TextureChunk(const char* id, uint32_t type, int width, int height,
                                  const std::vector<uint8_t>& data);
std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts);

}  // namespace tttest
