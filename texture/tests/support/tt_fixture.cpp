#include "tt_fixture.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <vector>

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

void WritePng(const std::filesystem::path& path, int w, int h, uint32_t (*colour)(int, int)) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(static_cast<size_t>(w) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t c = colour(x, y);
            row[x * 4] = c >> 16 & 255, row[x * 4 + 1] = c >> 8 & 255, row[x * 4 + 2] = c & 255;
            row[x * 4 + 3] = c >> 24;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

std::vector<uint8_t> Chunk(const char* id, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> out(id, id + 4);
    uint32_t n = static_cast<uint32_t>(payload.size());
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(n >> (8 * i)));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

std::vector<uint8_t> TextureChunk(const char* id, uint32_t type, int width, int height,
                                  const std::vector<uint8_t>& data) {
    std::vector<uint8_t> payload = {static_cast<uint8_t>(type), static_cast<uint8_t>(type >> 8),
                                    static_cast<uint8_t>(type >> 16), static_cast<uint8_t>(type >> 24),
                                    static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8),
                                    static_cast<uint8_t>(height), static_cast<uint8_t>(height >> 8)};
    payload.insert(payload.end(), data.begin(), data.end());
    return Chunk(id, payload);
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace tttest
