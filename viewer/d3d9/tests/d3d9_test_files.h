// Files the Direct3D 9 viewer's tests read and write: a file's text, and the
// converter's demo object files copied into a folder, made big-endian on
// request.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "kxdata.h"

namespace kxview_test {

inline std::string ReadText(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The demo cube's object, motion and morph target files.
inline std::vector<std::string> DemoFiles(const std::filesystem::path& folder, bool bigEndian)
{
    std::filesystem::create_directories(folder);
    std::vector<std::string> names;
    for (const char* name : {"demo_cube.zko", "demo_cube.zkm", "demo_cube.zkg"}) {
        std::ifstream in(std::filesystem::path(KX_D3D9_FIXTURES) / name, std::ios::binary);
        std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), {});
        if (bigEndian) {
            EXPECT_GT(kxdImageToBigEndian(b.data(), b.size(), nullptr, 0), 0) << name;
        }
        names.push_back((folder / name).string());
        std::ofstream(names.back(), std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                                            std::streamsize(b.size()));
    }
    return names;
}

}  // namespace kxview_test
