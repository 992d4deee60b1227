// The camera file: a fixed 176-byte board file around the camera record.
#include "viewer/camera_file.h"

#include <cstring>

#include "platform/atomic_file.h"

namespace kxview {

namespace {

// Little-endian words at fixed places of a fixed-size image; a place past
// the end is a programming error, caught here rather than written.
class BoundedWriter {
public:
    explicit BoundedWriter(std::array<uint8_t, kCameraFileBytes>& out) : out_(out) { out_.fill(0); }
    void Word(size_t at, uint32_t v) {
        if (at + 4 > out_.size()) return;
        for (int i = 0; i < 4; ++i) out_[at + size_t(i)] = uint8_t(v >> (8 * i));
    }
    void Float(size_t at, float f) {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        Word(at, v);
    }
    void Id(size_t at, const char (&id)[5]) {
        if (at + 4 <= out_.size()) std::memcpy(&out_[at], id, 4);
    }

private:
    std::array<uint8_t, kCameraFileBytes>& out_;
};

}  // namespace

std::array<uint8_t, kCameraFileBytes> CameraFileBytes(const StandardCamera& c) {
    std::array<uint8_t, kCameraFileBytes> out;
    BoundedWriter w(out);
    w.Id(0, "KQIF");
    const uint32_t header[] = {24, 1, 32, 96, 128, 32, 1};
    for (size_t i = 0; i < 7; ++i) w.Word(4 + 4 * i, header[i]);
    w.Id(32, "KQCA");
    w.Word(36, 88);
    w.Word(40, 80);  // the camera pointer record, data offset
    w.Word(48, c.first);
    w.Word(52, uint32_t(c.fovy));
    w.Float(56, c.aspect);
    w.Float(60, c.znear);
    w.Float(64, c.zfar);
    for (size_t i = 0; i < 3; ++i) {
        w.Float(68 + 4 * i, c.pos[i]);
        w.Float(80 + 4 * i, c.tgt[i]);
        w.Float(92 + 4 * i, c.up[i]);
    }
    w.Word(112, 383);  // target with up vector
    w.Word(116, 16);   // the camera record, data offset
    w.Id(128, "KOF0");
    w.Word(132, 24);
    w.Word(136, 1);
    w.Word(144, 84);  // the pointer word at file offset 116
    w.Id(160, "KEND");
    w.Word(164, 8);
    return out;
}

bool SaveCameraFile(const StandardCamera& camera, const std::string& path, std::string* error) {
    std::array<uint8_t, kCameraFileBytes> bytes = CameraFileBytes(camera);
    return kxplat::WriteFileAtomic(path, bytes.data(), bytes.size(), error);
}

}  // namespace kxview
