// The viewer's data table: loaded files (items), the chunks recognised in
// them, and the slot groups that say which object, motion, camera or light
// is shown together. Fixed limits as the viewer has always had them: 256
// files, 256 chunks, three tables of 256 groups of 256 places.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "kxdata.h"

namespace kxview {

inline constexpr int kMaxItems = 256;
inline constexpr int kMaxChunks = 256;
inline constexpr int kMaxGroups = 256;
inline constexpr int kGroupPlaces = 256;

enum SlotTable { kObjectTable = 0, kCameraTable = 1, kLightTable = 2 };

// One loaded file. The file owns its image and host records.
struct DataItem {
    std::string path;
    KXD_FILE* file = nullptr;
    int index = -1;
};

struct ChunkEntry {
    int kind = 0;  // KXD_KIND_*, 0 free
    uint32_t id = 0;
    void* record = nullptr;
    int item = -1;
};

struct SlotEntry {
    int kind = 0;
    int enabled = 0;
    int used = 0;
    void* record = nullptr;
    int item = -1;
    void* window = nullptr;  // the statistics window of an object entry
    bool operator==(const SlotEntry&) const = default;
};

struct SlotGroup {
    std::array<SlotEntry, kGroupPlaces> entries;
};

class ViewerDataTable {
public:
    ViewerDataTable();
    ~ViewerDataTable();
    ViewerDataTable(const ViewerDataTable&) = delete;
    ViewerDataTable& operator=(const ViewerDataTable&) = delete;

    // ---- files and chunks
    // Reads and checks a whole file; null (reason in LastError) when it
    // cannot be read or is not a sound board file.
    KXD_FILE* ReadDataFile(const std::string& path);
    // Entries for the file's recognised chunks (the camera and light forms
    // keep cameras and camera motions, lights and light motions); the count
    // written, -1 for none or no file.
    static int ParseDataChunks(const KXD_FILE* file, ChunkEntry* out, int capacity, int itemIndex);
    static int ParseCameraChunks(const KXD_FILE* file, ChunkEntry* out, int capacity, int itemIndex);
    static int ParseLightChunks(const KXD_FILE* file, ChunkEntry* out, int capacity, int itemIndex);

    // False (and the file closed) when 256 items are held.
    bool AddDataItem(KXD_FILE* file, const std::string& path);
    void RemoveDataItem(int index);
    void ReleaseDataItemIfUnused(int index);
    void ReleaseUnusedData();
    // Reads every item again; each record pointer moves to the new image.
    // An item whose file cannot be read or no longer holds the same chunks
    // is removed with its slot entries. 0.
    int ReloadAllData();
    // 1 after a load, also when the file cannot be read or is refused
    // (nothing loaded); -1 when it holds chunks but no object.
    int LoadBasePoseObject(const std::vector<std::string>& drop);

    void ClearChunkTable();
    // The first free place; a full table drops the entry.
    void AppendChunkEntry(const ChunkEntry& entry);
    void DropItemChunks(int index);
    int CountChunkEntries() const;
    void InitViewerDataTable();

    // ---- slot groups
    bool FindSlotPlace(int table, const ChunkEntry& chunk, int* group, int* entry) const;
    int PlaceObjectChunks(const ChunkEntry* list, int count);
    int PlaceCameraChunks(const ChunkEntry* list, int count);
    int PlaceLightChunks(const ChunkEntry* list, int count);
    void OrderObjectGroup(int group);
    void OrderCameraGroup(int group);
    void OrderLightGroup(int group);
    static void MoveObjectToFront(ChunkEntry* list, int count);
    static void SortFileNames(std::vector<std::string>& names, int first, int last);

    int LoadObjectFiles(const std::vector<std::string>& drop);
    int LoadObjectFile(const std::string& path);
    int LoadCameraFiles(const std::vector<std::string>& drop);
    int LoadCameraFile(const std::string& path);
    int LoadLightFiles(const std::vector<std::string>& drop);
    int LoadLightFile(const std::string& path);

    int RemoveObjectSlot(int group, int entry) { return RemoveSlot(kObjectTable, group, entry); }
    int RemoveCameraSlot(int group, int entry) { return RemoveSlot(kCameraTable, group, entry); }
    int RemoveLightSlot(int group, int entry) { return RemoveSlot(kLightTable, group, entry); }
    int RemoveObjectGroup(int group) { return RemoveGroup(kObjectTable, group); }
    int RemoveCameraGroup(int group) { return RemoveGroup(kCameraTable, group); }
    int RemoveLightGroup(int group) { return RemoveGroup(kLightTable, group); }
    void ClearObjectSlots();
    void ClearCameraSlots() { ClearTable(kCameraTable); }
    void ClearLightSlots() { ClearTable(kLightTable); }
    void CountSlotGroups();
    // Table 0: an entry into another group's first free place (left where
    // it was when there is none), or a whole group to another position;
    // tables 1 and 2: the entry copied over (toGroup, toEntry). 0 or -1.
    int MoveObjectSlot(int table, int toGroup, int toEntry, int fromGroup, int fromEntry);
    // The two words the viewer's pages keep in a filled entry: whether it is
    // drawn, and the statistics window opened for it. Empty places keep none.
    void SetSlotEnabled(int table, int group, int entry, bool enabled)
    {
        if (SlotEntry* e = Filled(table, group, entry)) e->enabled = enabled ? 1 : 0;
    }
    void SetSlotWindow(int table, int group, int entry, void* window)
    {
        if (SlotEntry* e = Filled(table, group, entry)) e->window = window;
    }

    // ---- reading the state
    int ItemCount() const { return int(items_.size()); }
    const DataItem& Item(int index) const { return items_[size_t(index)]; }
    const ChunkEntry& Chunk(int index) const { return chunks_[size_t(index)]; }
    const SlotGroup& Group(int table, int group) const { return tables_[size_t(table)][size_t(group)]; }
    int GroupCount(int table) const { return groupCounts_[size_t(table)]; }
    const SlotEntry& BasePose() const { return basePose_; }
    // The reason the last file was refused ("" after a successful read).
    const std::string& LastError() const { return lastError_; }

private:
    SlotEntry& At(int table, int group, int entry) { return tables_[size_t(table)][size_t(group)].entries[size_t(entry)]; }
    SlotEntry* Filled(int table, int group, int entry)
    {
        if (table < 0 || table > 2 || group < 0 || size_t(group) >= tables_[size_t(table)].size() || entry < 0 ||
            size_t(entry) >= tables_[size_t(table)][size_t(group)].entries.size())
            return nullptr;
        SlotEntry& e = At(table, group, entry);
        return e.kind != 0 ? &e : nullptr;
    }
    int RemoveSlot(int table, int group, int entry);
    int RemoveGroup(int table, int group);
    void ClearTable(int table);
    void ClearEntryAndClose(int table, int group, int entry);
    bool Referenced(int item) const;
    void RenumberAfterRemoval(int removed);
    std::string BaseNameOf(int item) const;
    int PlaceChunks(int table, const ChunkEntry* list, int count);
    void OrderGroup(int table, int group);
    // Reads, lists and adds files; the chunk entries appended start at the
    // returned index. -1 in *full when 256 items were reached.
    using Parser = int (*)(const KXD_FILE*, ChunkEntry*, int, int);
    int LoadFiles(const std::vector<std::string>& names, Parser parse, bool* full, bool* anyLoaded);

    std::vector<DataItem> items_;
    std::array<ChunkEntry, kMaxChunks> chunks_;
    std::vector<std::vector<SlotGroup>> tables_;
    std::array<int, 3> groupCounts_{};
    SlotEntry basePose_;
    std::string lastError_;
};

}  // namespace kxview
