// The camera file: its exact bytes, loading it back, and a failed save.
#include <cstring>
#include <filesystem>

#include "board_fixture.h"
#include "platform/atomic_file.h"
#include "viewer/camera_file.h"
#include "viewer/data_table.h"
#include "viewer_test_dir.h"

using namespace kxview;
using kxdata_test::Word;

namespace {

StandardCamera Standard() {
    StandardCamera c;
    c.fovy = 8192;
    c.aspect = 1.333333f;
    c.znear = 1;
    c.zfar = 10000;
    c.pos[2] = 10;
    c.up[1] = 1;
    return c;
}

uint32_t Bits(float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    return v;
}

class CameraFileTest : public ViewerDirTest {};

TEST_F(CameraFileTest, StandardCameraIs176KnownBytes) {
    auto a = CameraFileBytes(Standard());
    std::vector<uint8_t> b(a.begin(), a.end());
    auto id = [&](size_t at) { return std::string(b.begin() + long(at), b.begin() + long(at) + 4); };
    EXPECT_EQ(id(0), "KQIF");
    const uint32_t header[] = {24, 1, 32, 96, 128, 32, 1};
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(Word(b, 4 + 4 * i), header[i]) << i;
    EXPECT_EQ(id(32), "KQCA");
    EXPECT_EQ(Word(b, 36), 88u);
    EXPECT_EQ(Word(b, 40), 80u);
    EXPECT_EQ(Word(b, 44), 0u);
    const uint32_t camera[14] = {0, 8192, Bits(1.333333f), Bits(1), Bits(10000), 0, 0, Bits(10), 0, 0, 0, 0, Bits(1), 0};
    for (size_t i = 0; i < 14; ++i) EXPECT_EQ(Word(b, 48 + 4 * i), camera[i]) << i;
    EXPECT_EQ(Word(b, 104) | Word(b, 108), 0u);
    EXPECT_EQ(Word(b, 112), 383u);
    EXPECT_EQ(Word(b, 116), 16u);
    EXPECT_EQ(Word(b, 120) | Word(b, 124), 0u);
    EXPECT_EQ(id(128), "KOF0");
    const uint32_t kof0[] = {24, 1, 0, 84, 0, 0, 0};
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(Word(b, 132 + 4 * i), kof0[i]) << i;
    EXPECT_EQ(id(160), "KEND");
    EXPECT_EQ(Word(b, 164), 8u);
    EXPECT_EQ(Word(b, 168) | Word(b, 172), 0u);
}

TEST_F(CameraFileTest, SavedCameraLoadsAsOneEqualGroup) {
    std::string path = (dir_ / kCameraFileName).string();
    StandardCamera other = Standard();
    other.zfar = 5;
    ASSERT_TRUE(SaveCameraFile(other, path));
    ASSERT_TRUE(SaveCameraFile(Standard(), path));
    EXPECT_EQ(std::filesystem::file_size(path), kCameraFileBytes);

    ViewerDataTable t;
    ASSERT_EQ(t.LoadCameraFile(path), 0) << t.LastError();
    EXPECT_EQ(t.GroupCount(kCameraTable), 1);
    const SlotEntry& e = t.Group(kCameraTable, 0).entries[0];
    ASSERT_EQ(e.kind, KXD_KIND_CAMERA);
    auto* ptr = static_cast<const KXS_CAMERAPTR*>(e.record);
    ASSERT_EQ(ptr->type, 383);
    auto* cam = static_cast<const KXS_CAMERA_TARGET_UPVECTOR*>(ptr->cam);
    StandardCamera s = Standard();
    EXPECT_EQ(cam->user, s.first);
    EXPECT_EQ(cam->fovy, s.fovy);
    EXPECT_EQ(cam->aspect, s.aspect);
    EXPECT_EQ(cam->znear, s.znear);
    EXPECT_EQ(cam->zfar, s.zfar);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cam->pos[i], s.pos[i]);
        EXPECT_EQ(cam->tgt[i], s.tgt[i]);
        EXPECT_EQ(cam->upvec[i], s.up[i]);
    }
    EXPECT_FALSE(t.Group(kCameraTable, 0).entries[1].used);
}

TEST_F(CameraFileTest, UnwritableFileIsReportedAndTheOldOneKept) {
    std::string error;
    EXPECT_FALSE(SaveCameraFile(Standard(), (dir_ / "missing" / kCameraFileName).string(), &error));
    EXPECT_FALSE(error.empty());
    // A folder in the file's place: nothing can replace it.
    std::filesystem::create_directories(dir_ / kCameraFileName / "x");
    EXPECT_FALSE(SaveCameraFile(Standard(), (dir_ / kCameraFileName).string(), &error));
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / kCameraFileName / "x"));
}

}  // namespace
