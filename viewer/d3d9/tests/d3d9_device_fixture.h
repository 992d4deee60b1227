// A started Direct3D 9 library on a layer device under EGL, in a scratch
// folder that is the current folder while the test runs.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kxd3d9.h"
#include "kxd3d9_testing.h"
#include "kxruntime_d3d9.h"

class D3d9ViewerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = std::filesystem::temp_directory_path() /
               ("kxview_d3d9_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }
    void TearDown() override
    {
        StopDevice();
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
    }
    // A device with the library started on it; false (test skipped) without GL.
    bool StartDevice(int width = 64, int height = 64)
    {
        std::string why;
        if (!kxd3d_test::MakeGlCurrent(&why)) return false;
        D3DPRESENT_PARAMETERS pp{};
        device = kxd3d_test::CreateDevice(width, height, &pp);
        if (device == nullptr) return false;
        kxInitDevice(device, &pp, 4, 4);
        return true;
    }
    void StopDevice()
    {
        if (device == nullptr) return;
        kxReleaseDevice();
        device->Release();
        device = nullptr;
    }
    void Put(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::ofstream(dir_ / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                          std::streamsize(bytes.size()));
    }

    std::filesystem::path dir_, old_;
    IDirect3DDevice9* device = nullptr;
};

#define KXV_REQUIRE_DEVICE()                                          \
    do {                                                              \
        if (!StartDevice()) GTEST_SKIP() << "no surfaceless OpenGL";  \
    } while (0)
