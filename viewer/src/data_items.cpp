// The lower half of the data table: loaded files, their chunk entries,
// removal with renumbering, reloading and the base pose object.
#include <algorithm>
#include <cstdlib>

#include "viewer/data_table.h"
#include "viewer/error_log.h"

namespace kxview {

namespace {

const SlotEntry kClearedEntry{};

int Parse(const KXD_FILE* file, ChunkEntry* out, int capacity, int itemIndex, int keepA, int keepB) {
    if (!file || !out) return -1;
    int count = std::min<int>(kxdGetChunkCount(file), capacity);
    int written = 0;
    for (int i = 0; i < count; ++i) {
        const KXD_CHUNK* c = kxdGetChunk(file, i);
        if (keepA && c->kind != keepA && c->kind != keepB) continue;
        out[written++] = ChunkEntry{c->kind, c->id, c->record, itemIndex};
    }
    return written > 0 ? written : -1;
}

}  // namespace

ViewerDataTable::ViewerDataTable() : tables_(3, std::vector<SlotGroup>(kMaxGroups)) {}

ViewerDataTable::~ViewerDataTable() {
    for (DataItem& item : items_) kxdClose(item.file);
}

KXD_FILE* ViewerDataTable::ReadDataFile(const std::string& path) {
    char error[512];
    KXD_FILE* file = kxdOpenFile(path.c_str(), error, sizeof error);
    lastError_ = file ? "" : error;
    // The tree only leaves the file out; the log says why.
    if (!file) LogRefusedFile(path, lastError_);
    return file;
}

int ViewerDataTable::ParseDataChunks(const KXD_FILE* file, ChunkEntry* out, int capacity, int itemIndex) {
    return Parse(file, out, capacity, itemIndex, 0, 0);
}

int ViewerDataTable::ParseCameraChunks(const KXD_FILE* file, ChunkEntry* out, int capacity, int itemIndex) {
    return Parse(file, out, capacity, itemIndex, KXD_KIND_CAMERA, KXD_KIND_CAMERA_MOTION);
}

int ViewerDataTable::ParseLightChunks(const KXD_FILE* file, ChunkEntry* out, int capacity, int itemIndex) {
    return Parse(file, out, capacity, itemIndex, KXD_KIND_LIGHT, KXD_KIND_LIGHT_MOTION);
}

bool ViewerDataTable::AddDataItem(KXD_FILE* file, const std::string& path) {
    if (int(items_.size()) >= kMaxItems) {
        kxdClose(file);
        return false;
    }
    items_.push_back(DataItem{path, file, int(items_.size())});
    return true;
}

void ViewerDataTable::RenumberAfterRemoval(int removed) {
    auto fix = [removed](int& item) {
        if (item > removed) --item;
    };
    for (ChunkEntry& c : chunks_) fix(c.item);
    for (auto& table : tables_)
        for (SlotGroup& g : table)
            for (SlotEntry& e : g.entries) fix(e.item);
    fix(basePose_.item);
    for (size_t i = 0; i < items_.size(); ++i) items_[i].index = int(i);
}

void ViewerDataTable::RemoveDataItem(int index) {
    if (index < 0 || index >= int(items_.size())) return;
    kxdClose(items_[size_t(index)].file);
    items_.erase(items_.begin() + index);
    DropItemChunks(index);
    RenumberAfterRemoval(index);
}

bool ViewerDataTable::Referenced(int item) const {
    if (basePose_.item == item) return true;
    for (const auto& table : tables_)
        for (const SlotGroup& g : table)
            for (const SlotEntry& e : g.entries)
                if (e.item == item) return true;
    return false;
}

void ViewerDataTable::ReleaseDataItemIfUnused(int index) {
    if (index < 0 || index >= int(items_.size())) return;
    if (!Referenced(index)) RemoveDataItem(index);
}

void ViewerDataTable::ReleaseUnusedData() {
    std::vector<bool> used(items_.size(), false);
    auto mark = [&](int item) {
        if (item >= 0 && item < int(used.size())) used[size_t(item)] = true;
    };
    mark(basePose_.item);
    for (const auto& table : tables_)
        for (const SlotGroup& g : table)
            for (const SlotEntry& e : g.entries) mark(e.item);
    // From the top down, so a removal renumbers only items already looked at.
    for (int i = int(used.size()) - 1; i >= 0; --i)
        if (!used[size_t(i)]) RemoveDataItem(i);
}

void ViewerDataTable::ClearEntryAndClose(int table, int group, int entry) {
    SlotGroup& g = tables_[size_t(table)][size_t(group)];
    std::move(g.entries.begin() + entry + 1, g.entries.end(), g.entries.begin() + entry);
    g.entries.back() = kClearedEntry;
}

int ViewerDataTable::ReloadAllData() {
    std::vector<int> lost;
    for (int i = 0; i < int(items_.size()); ++i) {
        DataItem& item = items_[size_t(i)];
        KXD_FILE* fresh = ReadDataFile(item.path);
        // Records pair by position: the k-th chunk of the old image with the
        // k-th of the new one, which must hold the same kinds in the same order.
        int n = kxdGetChunkCount(item.file);
        bool same = fresh && kxdGetChunkCount(fresh) == n;
        for (int k = 0; same && k < n; ++k)
            same = kxdGetChunk(fresh, k)->kind == kxdGetChunk(item.file, k)->kind &&
                   kxdGetChunk(fresh, k)->id == kxdGetChunk(item.file, k)->id;
        if (!same) {
            kxdClose(fresh);
            lost.push_back(i);
            continue;
        }
        std::unordered_map<void*, void*> moved;
        for (int k = 0; k < n; ++k) moved[kxdGetChunk(item.file, k)->record] = kxdGetChunk(fresh, k)->record;
        auto repoint = [&](int owner, void*& record) {
            if (owner != i) return;
            auto it = moved.find(record);
            if (it != moved.end()) record = it->second;
        };
        for (ChunkEntry& c : chunks_) repoint(c.item, c.record);
        for (auto& table : tables_)
            for (SlotGroup& g : table)
                for (SlotEntry& e : g.entries) repoint(e.item, e.record);
        repoint(basePose_.item, basePose_.record);
        kxdClose(item.file);
        item.file = fresh;
    }
    // A file that is gone takes its entries with it: nothing may keep
    // pointing into its released image.
    for (auto it = lost.rbegin(); it != lost.rend(); ++it) {
        int i = *it;
        for (int t = 0; t < 3; ++t)
            for (int g = 0; g < kMaxGroups; ++g)
                for (int e = kGroupPlaces - 1; e >= 0; --e)
                    if (At(t, g, e).item == i) ClearEntryAndClose(t, g, e);
        if (basePose_.item == i) basePose_ = kClearedEntry;
        RemoveDataItem(i);
    }
    CountSlotGroups();
    return 0;
}

int ViewerDataTable::LoadBasePoseObject(const std::vector<std::string>& drop) {
    if (drop.empty()) return 1;
    KXD_FILE* file = ReadDataFile(drop.front());
    std::vector<ChunkEntry> list(kMaxChunks);
    if (ParseDataChunks(file, list.data(), kMaxChunks, ItemCount()) <= 0) {
        kxdClose(file);
        return 1;
    }
    auto object = std::find_if(list.begin(), list.end(), [](const ChunkEntry& c) { return c.kind == KXD_KIND_OBJECT; });
    if (object == list.end() || int(items_.size()) >= kMaxItems) {
        kxdClose(file);
        return -1;
    }
    basePose_ = SlotEntry{KXD_KIND_OBJECT, 1, 1, object->record, ItemCount(), nullptr};
    AddDataItem(file, drop.front());
    return 1;
}

void ViewerDataTable::ClearChunkTable() { chunks_.fill(ChunkEntry{}); }

void ViewerDataTable::AppendChunkEntry(const ChunkEntry& entry) {
    for (ChunkEntry& c : chunks_)
        if (!c.record) {
            c = entry;
            return;
        }
}

void ViewerDataTable::DropItemChunks(int index) {
    auto end = std::remove_if(chunks_.begin(), chunks_.end(), [index](const ChunkEntry& c) { return c.record && c.item == index; });
    std::fill(end, chunks_.end(), ChunkEntry{});
    // Free places were spread among the used ones only if a record was null.
    std::stable_partition(chunks_.begin(), chunks_.end(), [](const ChunkEntry& c) { return c.record != nullptr; });
}

int ViewerDataTable::CountChunkEntries() const {
    return int(std::count_if(chunks_.begin(), chunks_.end(), [](const ChunkEntry& c) { return c.record != nullptr; }));
}

void ViewerDataTable::InitViewerDataTable() {
    for (DataItem& item : items_) kxdClose(item.file);
    items_.clear();
    for (int t = 0; t < 3; ++t) {
        for (SlotGroup& g : tables_[size_t(t)]) g.entries.fill(kClearedEntry);
        groupCounts_[size_t(t)] = 0;
    }
    basePose_ = kClearedEntry;
    ClearChunkTable();
}

}  // namespace kxview
