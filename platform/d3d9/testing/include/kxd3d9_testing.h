// kxd3d9_testing.h - devices of the Direct3D 9 layer for tests: a surfaceless
// EGL OpenGL context (Mesa's llvmpipe where there is no GPU) and reads of
// the back buffer.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kxd3d9.h"

namespace kxd3d_test {

// Makes the process's test context current (made once); false with a reason.
bool MakeGlCurrent(std::string *why);

// A HAL device with hardware vertex processing of width x height, or null.
IDirect3DDevice9 *CreateDevice(int width, int height, D3DPRESENT_PARAMETERS *used = nullptr);

// The back buffer as 0xAARRGGBB words, rows top first.
std::vector<uint32_t> ReadBackBuffer(IDirect3DDevice9 *device);
uint32_t Pixel(IDirect3DDevice9 *device, int x, int y);

}  // namespace kxd3d_test

// Skips the test where no surfaceless OpenGL context can be had.
#define KXD3D_REQUIRE_GL()                                          \
    do {                                                            \
        std::string kxd3dWhy;                                       \
        if (!kxd3d_test::MakeGlCurrent(&kxd3dWhy)) {                 \
            GTEST_SKIP() << kxd3dWhy;                               \
        }                                                           \
    } while (0)
