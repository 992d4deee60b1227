// Loading files into the data table: items, chunk entries, slot groups,
// removal with renumbering and reloading.
#include <filesystem>

#include "viewer/data_table.h"
#include "viewer/error_log.h"
#include "viewer_test_dir.h"

using namespace kxview;

namespace {

class DataTableTest : public ViewerDirTest {
protected:
    std::string BaseOf(int table, int group, int entry) const {
        const SlotEntry& e = t_.Group(table, group).entries[size_t(entry)];
        if (!e.used) return "";
        return std::filesystem::path(t_.Item(e.item).path).filename().string();
    }
    ViewerDataTable t_;
};

TEST_F(DataTableTest, ObjectsAndTheirMotionMeetInAnyDropOrder) {
    std::vector<std::string> a = {Object("a.qko"), NodeMotion("a.qkm"), Object("b.qko")};
    for (const auto& drop : {std::vector<std::string>{a[0], a[1], a[2]}, std::vector<std::string>{a[2], a[1], a[0]}}) {
        t_.InitViewerDataTable();
        EXPECT_EQ(t_.LoadObjectFiles(drop), 0);
        EXPECT_EQ(t_.GroupCount(kObjectTable), 2);
        EXPECT_EQ(BaseOf(kObjectTable, 0, 0), "a.qko");
        EXPECT_EQ(BaseOf(kObjectTable, 0, 1), "a.qkm");
        EXPECT_EQ(t_.Group(kObjectTable, 0).entries[1].kind, KXD_KIND_NODE_MOTION);
        EXPECT_EQ(t_.Group(kObjectTable, 0).entries[1].enabled, 1);
        EXPECT_EQ(BaseOf(kObjectTable, 1, 0), "b.qko");
        EXPECT_FALSE(t_.Group(kObjectTable, 1).entries[1].used);
    }
}

TEST_F(DataTableTest, SecondMotionIsPlacedDisabledAndStrangersJoinTheLastGroup) {
    ASSERT_EQ(t_.LoadObjectFiles({Object("a.qko"), Object("b.qko")}), 0);
    ASSERT_EQ(t_.LoadObjectFile(NodeMotion("b.qkm")), 0);
    ASSERT_EQ(t_.LoadObjectFile(NodeMotion("b.mot")), 0);
    ASSERT_EQ(t_.LoadObjectFile(NodeMotion("zz.qkm")), 0);
    const SlotGroup& b = t_.Group(kObjectTable, 1);
    EXPECT_EQ(b.entries[1].enabled, 1);
    EXPECT_EQ(b.entries[2].enabled, 0);
    EXPECT_EQ(b.entries[2].used, 1);
    EXPECT_EQ(BaseOf(kObjectTable, 1, 3), "zz.qkm");
    EXPECT_FALSE(t_.Group(kObjectTable, 0).entries[1].used);
}

TEST_F(DataTableTest, CameraMotionBeforeItsCameraWaitsInEntryOne) {
    ASSERT_EQ(t_.LoadCameraFile(Put("c.qkm", kxdata_test::MotionFile(5))), 0);
    EXPECT_FALSE(t_.Group(kCameraTable, 0).entries[0].used);
    EXPECT_EQ(t_.Group(kCameraTable, 0).entries[1].kind, KXD_KIND_CAMERA_MOTION);
    ASSERT_EQ(t_.LoadCameraFile(Put("c.qkc", kxdata_test::CameraFile())), 0);
    EXPECT_EQ(t_.Group(kCameraTable, 0).entries[0].kind, KXD_KIND_CAMERA);
    EXPECT_EQ(t_.Group(kCameraTable, 0).entries[1].kind, KXD_KIND_CAMERA_MOTION);
    EXPECT_EQ(t_.GroupCount(kCameraTable), 1);
}

TEST_F(DataTableTest, ObjectDropReportsCamerasAndLightsItPlaced) {
    std::string both = Put("both.qkc", kxdata_test::CameraFile(true));
    EXPECT_EQ(t_.LoadObjectFiles({both, Put("l.qkl", kxdata_test::LightFile())}), 2 | 4);
    EXPECT_EQ(t_.GroupCount(kCameraTable), 1);
    EXPECT_EQ(t_.GroupCount(kLightTable), 1);
    EXPECT_EQ(t_.GroupCount(kObjectTable), 0);
}

TEST_F(DataTableTest, TooManyDroppedFilesLoadNothing) {
    std::string a = Object("a.qko");
    EXPECT_EQ(t_.LoadObjectFiles(std::vector<std::string>(257, a)), -1);
    EXPECT_EQ(t_.ItemCount(), 0);
    EXPECT_EQ(t_.CountChunkEntries(), 0);
}

TEST_F(DataTableTest, ForeignAndEmptyFilesAreRefusedByEveryParser) {
    std::vector<uint8_t> foreign = kxdata_test::ObjectFile({});
    foreign[1] = 'Z';
    for (const std::string& path : {Put("f.qko", foreign), Put("e.qko", kxdata_test::EmptyFile()), (dir_ / "none.qko").string()}) {
        SCOPED_TRACE(path);
        KXD_FILE* file = t_.ReadDataFile(path);
        EXPECT_EQ(file, nullptr);
        EXPECT_NE(t_.LastError().find(path), std::string::npos) << t_.LastError();
        ChunkEntry list[4];
        EXPECT_EQ(ViewerDataTable::ParseDataChunks(file, list, 4, 0), -1);
        EXPECT_EQ(ViewerDataTable::ParseCameraChunks(file, list, 4, 0), -1);
        EXPECT_EQ(ViewerDataTable::ParseLightChunks(file, list, 4, 0), -1);
        EXPECT_EQ(t_.LoadObjectFile(path), -1);
        EXPECT_EQ(t_.LoadCameraFile(path), -1);
        EXPECT_EQ(t_.ItemCount(), 0);
        EXPECT_EQ(t_.GroupCount(kObjectTable), 0);
    }
}

// A refused file leaves nothing in the tree; the error log names it with
// the loader's reason, and keeps naming it when the shader sources create
// the log anew at the build that follows the drop.
TEST_F(DataTableTest, RefusedFilesAreNamedWithTheirReasonInTheErrorLog) {
    const std::vector<uint8_t> sound = kxdata_test::ObjectFile({});
    std::vector<uint8_t> cut(sound.begin(), sound.begin() + long(sound.size() / 2));
    std::vector<uint8_t> corrupt = sound;
    corrupt[20] = 0xF0;  // the KOF0 offset, far past the end
    const std::string good = Put("good.qko", sound);
    const std::vector<std::string> refused = {Put("cut.qko", cut), Put("corrupt.qko", corrupt),
                                              Put("empty.qko", kxdata_test::EmptyFile())};
    std::vector<std::string> reasons;
    for (const std::string& path : refused) {
        EXPECT_EQ(t_.ReadDataFile(path), nullptr);
        reasons.push_back(t_.LastError());
    }
    std::filesystem::remove(dir_ / "errorlog.txt");
    std::vector<std::string> drop = refused;
    drop.push_back(good);
    EXPECT_EQ(t_.LoadObjectFiles(drop), 0);
    EXPECT_EQ(t_.ItemCount(), 1);
    EXPECT_EQ(BaseOf(kObjectTable, 0, 0), "good.qko");
    for (const std::string& log : {ErrorLog(), [&] {
             kxview::CloseErrorLog(kxview::OpenErrorLog());
             return ErrorLog();
         }()}) {
        for (size_t i = 0; i < refused.size(); ++i) {
            EXPECT_NE(log.find(reasons[i] + "\n"), std::string::npos) << log;
            EXPECT_EQ(reasons[i].rfind(refused[i], 0), 0u) << reasons[i];
        }
        EXPECT_EQ(log.find(good), std::string::npos);
    }
    // Named once: the next new log is empty.
    kxview::CloseErrorLog(kxview::OpenErrorLog());
    EXPECT_EQ(ErrorLog(), "");
}

TEST_F(DataTableTest, ChunkListIsCutAtTheCapacity) {
    KXD_FILE* file = t_.ReadDataFile(Put("n.qkn", kxdata_test::NodeNameFile(300)));
    ASSERT_NE(file, nullptr);
    std::vector<ChunkEntry> list(256);
    EXPECT_EQ(ViewerDataTable::ParseDataChunks(file, list.data(), 256, 5), 256);
    EXPECT_EQ(list[255].item, 5);
    EXPECT_EQ(ViewerDataTable::ParseDataChunks(file, list.data(), 10, 5), 10);
    EXPECT_EQ(ViewerDataTable::ParseCameraChunks(file, list.data(), 256, 5), -1);
    kxdClose(file);
}

TEST_F(DataTableTest, RemovingItemZeroRenumbersEveryReference) {
    ASSERT_EQ(t_.LoadObjectFiles({Object("a.qko"), Object("b.qko")}), 0);
    ASSERT_EQ(t_.LoadBasePoseObject({Object("c.qko")}), 1);
    ASSERT_EQ(t_.ItemCount(), 3);
    void* bRecord = t_.Group(kObjectTable, 1).entries[0].record;
    void* cRecord = t_.BasePose().record;

    ASSERT_EQ(t_.RemoveObjectGroup(0), 0);
    ASSERT_EQ(t_.ItemCount(), 2);
    EXPECT_EQ(std::filesystem::path(t_.Item(0).path).filename(), "b.qko");
    EXPECT_EQ(t_.Item(1).index, 1);
    EXPECT_EQ(t_.Group(kObjectTable, 0).entries[0].item, 0);
    EXPECT_EQ(t_.Group(kObjectTable, 0).entries[0].record, bRecord);
    EXPECT_EQ(t_.BasePose().item, 1);
    EXPECT_EQ(t_.BasePose().record, cRecord);
    ASSERT_EQ(t_.CountChunkEntries(), 1);
    EXPECT_EQ(t_.Chunk(0).item, 0);
    EXPECT_EQ(t_.Chunk(0).record, bRecord);
    EXPECT_EQ(t_.GroupCount(kObjectTable), 1);
}

TEST_F(DataTableTest, RemovingTheMiddleGroupMovesTheLastUp) {
    ASSERT_EQ(t_.LoadObjectFiles({Object("a.qko"), Object("b.qko"), Object("c.qko"), NodeMotion("a.qkm")}), 0);
    EXPECT_EQ(t_.RemoveObjectGroup(1), 0);
    EXPECT_EQ(BaseOf(kObjectTable, 0, 1), "a.qkm");
    EXPECT_EQ(BaseOf(kObjectTable, 1, 0), "c.qko");
    EXPECT_FALSE(t_.Group(kObjectTable, 2).entries[0].used);
    EXPECT_EQ(t_.ItemCount(), 3);
    for (int i = 0; i < t_.ItemCount(); ++i) EXPECT_NE(std::filesystem::path(t_.Item(i).path).filename(), "b.qko");
    EXPECT_EQ(t_.RemoveObjectGroup(2), -1);
    EXPECT_EQ(t_.RemoveObjectGroup(256), -1);
    EXPECT_EQ(t_.RemoveObjectSlot(0, 256), -1);
    EXPECT_EQ(t_.RemoveObjectSlot(0, 5), -1);
}

TEST_F(DataTableTest, ClearingThenReleasingLeavesNoItem) {
    ASSERT_EQ(t_.LoadObjectFiles({Object("a.qko"), NodeMotion("a.qkm")}), 0);
    ASSERT_EQ(t_.LoadCameraFile(Put("c.qkc", kxdata_test::CameraFile())), 0);
    t_.ClearObjectSlots();
    EXPECT_EQ(t_.ItemCount(), 1);  // the camera's
    t_.ClearCameraSlots();
    t_.ReleaseUnusedData();
    EXPECT_EQ(t_.ItemCount(), 0);
    EXPECT_EQ(t_.CountChunkEntries(), 0);
}

TEST_F(DataTableTest, ReloadRepointsWithoutReplacingAndDropsLostFiles) {
    std::string a = Object("a.qko");
    std::string b = Object("b.qko");
    ASSERT_EQ(t_.LoadObjectFiles({a, b, NodeMotion("a.qkm")}), 0);
    SlotEntry before = t_.Group(kObjectTable, 0).entries[0];
    Object("a.qko", 3);
    std::filesystem::remove(b);

    EXPECT_EQ(t_.ReloadAllData(), 0);
    const SlotEntry& after = t_.Group(kObjectTable, 0).entries[0];
    EXPECT_EQ(after.item, before.item);
    EXPECT_EQ(after.enabled, 1);
    EXPECT_EQ(static_cast<const KXS_OBJECT*>(after.record)->n_mat, 3);
    EXPECT_EQ(t_.Chunk(1).record, after.record);  // a.qkm sorts first
    EXPECT_EQ(BaseOf(kObjectTable, 0, 1), "a.qkm");
    // b.qko is gone with its group; nothing points into its old image.
    EXPECT_EQ(t_.ItemCount(), 2);
    EXPECT_EQ(t_.GroupCount(kObjectTable), 1);
    EXPECT_FALSE(t_.Group(kObjectTable, 1).entries[0].used);
    EXPECT_EQ(t_.CountChunkEntries(), 2);
}

TEST_F(DataTableTest, MovesKeepEntriesWhenTheTargetIsFull) {
    ASSERT_EQ(t_.LoadObjectFiles({Object("a.qko"), Object("b.qko"), Object("c.qko"), NodeMotion("a.qkm")}), 0);
    // An entry to another group, ordered behind its object.
    EXPECT_EQ(t_.MoveObjectSlot(0, 2, 0, 0, 1), 0);
    EXPECT_EQ(BaseOf(kObjectTable, 2, 1), "a.qkm");
    EXPECT_FALSE(t_.Group(kObjectTable, 0).entries[1].used);
    // Whole groups, forward and back.
    EXPECT_EQ(t_.MoveObjectSlot(0, 2, 0, 0, 0), 0);
    EXPECT_EQ(BaseOf(kObjectTable, 0, 0) + BaseOf(kObjectTable, 1, 0) + BaseOf(kObjectTable, 2, 0), "b.qkoc.qkoa.qko");
    EXPECT_EQ(t_.MoveObjectSlot(0, 0, 0, 2, 0), 0);
    EXPECT_EQ(BaseOf(kObjectTable, 0, 0) + BaseOf(kObjectTable, 1, 0) + BaseOf(kObjectTable, 2, 0), "b.qkoa.qkoc.qko");

    // Group 0 (b) full up to its last movable place: a move into it is refused.
    ChunkEntry c = t_.Chunk(0);
    c.kind = KXD_KIND_TEXLIST;
    c.item = t_.Group(kObjectTable, 0).entries[0].item;
    for (int i = 0; i < 254; ++i) ASSERT_EQ(t_.PlaceObjectChunks(&c, 1), 0);
    EXPECT_EQ(t_.MoveObjectSlot(0, 0, 0, 2, 1), -1);
    EXPECT_EQ(BaseOf(kObjectTable, 2, 1), "a.qkm");
    // Its last place still takes a chunk; then, as the last group, a chunk
    // of its name finds no place.
    ASSERT_EQ(t_.PlaceObjectChunks(&c, 1), 0);
    ASSERT_EQ(t_.MoveObjectSlot(0, 2, 0, 0, 0), 0);
    EXPECT_EQ(BaseOf(kObjectTable, 2, 0), "b.qko");
    c.item = t_.Group(kObjectTable, 2).entries[0].item;
    EXPECT_EQ(t_.PlaceObjectChunks(&c, 1), -1);
}

}  // namespace
