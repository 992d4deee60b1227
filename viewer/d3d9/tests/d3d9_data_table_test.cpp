// The Direct3D 9 viewer's table: drop order, big-endian files through the
// viewer's loaders, and a reload of them.
#define KXDATA_DIRECT3D
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kxdata.h"
#include "viewer/camera_file.h"
#include "viewer/d3d9_data_table.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Fixture(const char* name, bool big) {
    std::ifstream in(fs::path(KX_D3D9_FIXTURES) / name, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), {});
    if (big) {
        EXPECT_GT(kxdImageToBigEndian(b.data(), b.size(), nullptr, 0), 0) << name;
    }
    return b;
}

class D3D9Table : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("kxview_d3d9_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The program's folder, where refused files are logged.
        old_ = fs::current_path();
        fs::current_path(dir_);
    }
    void TearDown() override {
        fs::current_path(old_);
        fs::remove_all(dir_);
        kxdSetPlatform(KXD_PLATFORM_BOARD);
    }
    std::string Put(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(dir_ / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return (dir_ / name).string();
    }
    fs::path dir_, old_;
};

TEST(DropOrder, ObjectFileOfEachBaseNameFirst) {
    struct Case {
        const char* name;
        std::vector<std::string> sorted, ordered;
    };
    const Case cases[] = {
        {"motion, object, texture list", {"a.zkm", "a.zko", "a.zkt"}, {"a.zko", "a.zkm", "a.zkt"}},
        {"two groups", {"a.zkm", "a.zko", "b.zkm", "b.zko"}, {"a.zko", "a.zkm", "b.zko", "b.zkm"}},
        {"big-endian object", {"d/a.xkm", "d/a.xko"}, {"d/a.xko", "d/a.xkm"}},
        {"four-letter and text forms stay", {"a.zkmx", "a.zkox", "a.zto"}, {"a.zkmx", "a.zkox", "a.zto"}},
        {"other base name", {"a.zkm", "ab.zko"}, {"a.zkm", "ab.zko"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names = c.sorted;
        kxview::OrderObjectFilesFirst(names);
        EXPECT_EQ(names, c.ordered) << c.name;
    }
}

TEST_F(D3D9Table, DropLoadsTheObjectFirst) {
    std::vector<std::string> drop = {Put("a.zkm", Fixture("demo_cube.zkm", true)), Put("a.zko", Fixture("demo_cube.zko", true)),
                                     Put("a.zkt", Fixture("demo_lamp.zkl", false))};
    kxview::D3D9DataTable table;
    EXPECT_EQ(table.LoadObjectFiles(drop), 4);  // objects and a light
    ASSERT_EQ(table.ItemCount(), 3) << table.LastError();
    EXPECT_EQ(fs::path(table.Item(0).path).filename(), "a.zko");
    EXPECT_EQ(fs::path(table.Item(1).path).filename(), "a.zkm");
    const kxview::SlotEntry& object = table.Group(kxview::kObjectTable, 0).entries[0];
    EXPECT_EQ(object.kind, KXD_KIND_OBJECT);
    EXPECT_EQ(table.Chunk(0).kind, KXD_KIND_OBJECT);
    uint32_t id = table.Chunk(0).id;
    EXPECT_EQ(std::memcmp(&id, "KEOB", 4), 0);
}

TEST_F(D3D9Table, BigEndianFileReloadsToTheSameValues) {
    std::string path = Put("a.zko", Fixture("demo_cube.zko", true));
    kxview::D3D9DataTable table;
    ASSERT_EQ(table.LoadObjectFile(path), 0) << table.LastError();
    auto* before = static_cast<const KXS_OBJECT*>(table.Group(kxview::kObjectTable, 0).entries[0].record);
    ASSERT_NE(before, nullptr);
    std::vector<KXS_NODE> nodes(before->nodelist, before->nodelist + before->n_node);
    auto* mat = static_cast<const KXS_MATERIAL_STDSHADER_DESC*>(before->matptr_list[0].ptr);
    KXS_MATERIAL_STDSHADER_LOGIC logic = *mat->pLogic;
    KXS_MATERIAL_STDSHADER_COLOR color = *mat->pColor;
    float radius = before->radius;

    EXPECT_EQ(table.ReloadAllData(), 0);
    ASSERT_EQ(table.ItemCount(), 1) << table.LastError();
    auto* after = static_cast<const KXS_OBJECT*>(table.Group(kxview::kObjectTable, 0).entries[0].record);
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_EQ(after->radius, radius);
    ASSERT_EQ(after->n_node, int(nodes.size()));
    EXPECT_EQ(std::memcmp(after->nodelist, nodes.data(), nodes.size() * sizeof(KXS_NODE)), 0);
    auto* m = static_cast<const KXS_MATERIAL_STDSHADER_DESC*>(after->matptr_list[0].ptr);
    EXPECT_EQ(std::memcmp(m->pLogic, &logic, sizeof logic), 0);
    EXPECT_EQ(std::memcmp(m->pColor, &color, sizeof color), 0);
    EXPECT_EQ(m->pLogic->depthFunc, KXD_CMPFUNC_STDSHADER_LEQUAL);
}

TEST_F(D3D9Table, ForeignFilesLoadNothing) {
    std::vector<uint8_t> board = Fixture("demo_cube.zko", false);
    std::memcpy(board.data(), "KQIF", 4);
    kxview::D3D9DataTable table;
    EXPECT_EQ(table.LoadObjectFile(Put("q.qko", board)), -1);
    EXPECT_EQ(table.ItemCount(), 0);
    EXPECT_EQ(table.CountChunkEntries(), 0);
}

// The camera page saves the arcade board's camera file in this viewer too;
// dropped back on it, the file adds no camera.
TEST_F(D3D9Table, SavedCameraFileAddsNoCamera) {
    kxview::StandardCamera camera;
    camera.fovy = 8192;
    camera.aspect = 4.0f / 3.0f;
    camera.znear = 1;
    camera.zfar = 1000;
    camera.pos[2] = 100;
    camera.up[1] = 1;
    const std::string path = (dir_ / kxview::kCameraFileName).string();
    ASSERT_TRUE(kxview::SaveCameraFile(camera, path));
    kxview::D3D9DataTable table;
    EXPECT_EQ(table.LoadCameraFile(path), -1);
    EXPECT_EQ(table.GroupCount(kxview::kCameraTable), 0);
    EXPECT_EQ(table.ItemCount(), 0);
    EXPECT_EQ(table.CountChunkEntries(), 0);
}

}  // namespace
