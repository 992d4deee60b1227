// The camera file "viewercamera.qkc": the standard camera saved as a board
// runtime data file holding one target-and-up-vector camera.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kxview {

// The common camera form: first word, fovy (0x10000 a full turn), aspect,
// near, far, position, target, up vector.
struct StandardCamera {
    uint32_t first = 0;
    int32_t fovy = 0;
    float aspect = 0, znear = 0, zfar = 0;
    float pos[3] = {}, tgt[3] = {}, up[3] = {};
};

inline constexpr size_t kCameraFileBytes = 176;
inline constexpr const char* kCameraFileName = "viewercamera.qkc";

std::array<uint8_t, kCameraFileBytes> CameraFileBytes(const StandardCamera& camera);
// Writes the file (a temporary beside it, renamed only when complete).
// False with the reason in `error` when it cannot be written.
bool SaveCameraFile(const StandardCamera& camera, const std::string& path = kCameraFileName, std::string* error = nullptr);

}  // namespace kxview
