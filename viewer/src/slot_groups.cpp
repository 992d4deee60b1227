// The upper half of the data table: slot groups, placement of loaded chunks
// by base name, ordering, removal and moves, and the file loaders.
#include <algorithm>
#include <cstring>

#include "platform/path.h"
#include "viewer/data_table.h"

namespace kxview {

namespace {

const SlotEntry kClearedEntry{};

int HeadKind(int table) {
    return table == kObjectTable ? KXD_KIND_OBJECT : table == kCameraTable ? KXD_KIND_CAMERA : KXD_KIND_LIGHT;
}

int MotionKind(int table) { return table == kCameraTable ? KXD_KIND_CAMERA_MOTION : KXD_KIND_LIGHT_MOTION; }

int FirstFree(const SlotGroup& g, int from, int to) {
    for (int e = from; e <= to; ++e)
        if (!g.entries[size_t(e)].used) return e;
    return -1;
}

}  // namespace

std::string ViewerDataTable::BaseNameOf(int item) const {
    if (item < 0 || item >= int(items_.size())) return {};
    return kxplat::StripExtension(kxplat::BaseName(items_[size_t(item)].path));
}

bool ViewerDataTable::FindSlotPlace(int table, const ChunkEntry& chunk, int* group, int* entry) const {
    const std::vector<SlotGroup>& groups = tables_[size_t(table)];
    auto place = [&](int g, int e) {
        *group = g;
        *entry = e;
        return true;
    };
    if (chunk.kind == HeadKind(table)) {
        for (int g = 0; g < kMaxGroups; ++g)
            if (!groups[size_t(g)].entries[0].used) return place(g, 0);
        return false;
    }
    std::string base = BaseNameOf(chunk.item);
    if (table == kObjectTable) {
        int last = 0;
        for (int g = 0; g < kMaxGroups; ++g) {
            const SlotEntry& head = groups[size_t(g)].entries[0];
            if (!head.used) continue;
            last = g;
            if (BaseNameOf(head.item) != base) continue;
            int e = FirstFree(groups[size_t(g)], 1, kGroupPlaces - 1);
            if (e > 0) return place(g, e);
        }
        int e = FirstFree(groups[size_t(last)], 1, kGroupPlaces - 1);
        return e > 0 && place(last, e);
    }
    // Camera and light motions: the group of their base name, else a free
    // group's entry 1, keeping entry 0 for the camera or light of that file.
    for (int g = 0; g < kMaxGroups; ++g) {
        const SlotGroup& grp = groups[size_t(g)];
        auto first = std::find_if(grp.entries.begin(), grp.entries.end(), [](const SlotEntry& s) { return s.used; });
        if (first == grp.entries.end() || BaseNameOf(first->item) != base) continue;
        int e = FirstFree(grp, 1, kGroupPlaces - 1);
        if (e > 0) return place(g, e);
    }
    for (int g = 0; g < kMaxGroups; ++g) {
        if (groups[size_t(g)].entries[0].used) continue;
        int e = FirstFree(groups[size_t(g)], 1, kGroupPlaces - 1);
        if (e > 0) return place(g, e);
    }
    return false;
}

int ViewerDataTable::PlaceChunks(int table, const ChunkEntry* list, int count) {
    int placed = 0;
    for (int i = 0; i < count; ++i) {
        const ChunkEntry& c = list[i];
        bool fits = table == kObjectTable
                        ? c.kind != KXD_KIND_CAMERA_MOTION && c.kind != KXD_KIND_LIGHT_MOTION && c.kind != KXD_KIND_LIGHT &&
                              c.kind != KXD_KIND_CAMERA
                        : c.kind == HeadKind(table) || c.kind == MotionKind(table);
        if (!fits || !c.record) continue;
        int g, e;
        if (!FindSlotPlace(table, c, &g, &e)) {
            if (table == kObjectTable) return -1;
            continue;
        }
        SlotGroup& grp = tables_[size_t(table)][size_t(g)];
        int enabled = 1;
        int motion = table == kObjectTable ? KXD_KIND_NODE_MOTION : MotionKind(table);
        // Only the first motion of its kind in a group plays.
        if (c.kind == motion)
            for (int k = 1; k < e; ++k)
                if (grp.entries[size_t(k)].kind == motion) enabled = 0;
        grp.entries[size_t(e)] = SlotEntry{c.kind, enabled, 1, c.record, c.item, nullptr};
        if (c.kind == HeadKind(table)) {
            ++groupCounts_[size_t(table)];
            ++placed;
        }
    }
    return table == kObjectTable ? 0 : placed > 0;
}

int ViewerDataTable::PlaceObjectChunks(const ChunkEntry* list, int count) { return PlaceChunks(kObjectTable, list, count); }
int ViewerDataTable::PlaceCameraChunks(const ChunkEntry* list, int count) { return PlaceChunks(kCameraTable, list, count); }
int ViewerDataTable::PlaceLightChunks(const ChunkEntry* list, int count) { return PlaceChunks(kLightTable, list, count); }

void ViewerDataTable::OrderGroup(int table, int group) {
    if (group < 0 || group >= kMaxGroups) return;
    static const int kObjectOrder[] = {KXD_KIND_OBJECT, KXD_KIND_TEXLIST, KXD_KIND_NODE_MOTION, KXD_KIND_MORPH_MOTION,
                                       KXD_KIND_MATERIAL_MOTION, KXD_KIND_MORPHTARGETS, KXD_KIND_NODENAMES, KXD_KIND_EFFECTS};
    SlotGroup& g = tables_[size_t(table)][size_t(group)];
    std::vector<SlotEntry> used;
    for (const SlotEntry& e : g.entries)
        if (e.used) used.push_back(e);
    std::vector<int> order;
    if (table == kObjectTable) order.assign(std::begin(kObjectOrder), std::end(kObjectOrder));
    else order = {HeadKind(table), MotionKind(table)};
    auto rank = [&](const SlotEntry& e) {
        auto it = std::find(order.begin(), order.end(), e.kind);
        return int(it - order.begin());
    };
    std::stable_sort(used.begin(), used.end(), [&](const SlotEntry& a, const SlotEntry& b) { return rank(a) < rank(b); });
    g.entries.fill(kClearedEntry);
    std::copy(used.begin(), used.end(), g.entries.begin());
}

void ViewerDataTable::OrderObjectGroup(int group) { OrderGroup(kObjectTable, group); }
void ViewerDataTable::OrderCameraGroup(int group) { OrderGroup(kCameraTable, group); }
void ViewerDataTable::OrderLightGroup(int group) { OrderGroup(kLightTable, group); }

void ViewerDataTable::MoveObjectToFront(ChunkEntry* list, int count) {
    if (count < 2) return;
    for (int i = 0; i < count; ++i)
        if (list[i].kind == KXD_KIND_OBJECT) {
            std::swap(list[0], list[i]);
            return;
        }
}

void ViewerDataTable::SortFileNames(std::vector<std::string>& names, int first, int last) {
    // Quick sort with the middle element as pivot; an explicit stack keeps
    // the depth bounded whatever the names.
    std::vector<std::pair<int, int>> todo{{first, last}};
    while (!todo.empty()) {
        auto [lo, hi] = todo.back();
        todo.pop_back();
        if (lo >= hi || lo < 0 || hi >= int(names.size())) continue;
        std::string pivot = names[size_t(lo + (hi - lo) / 2)];
        int i = lo, j = hi;
        while (i <= j) {
            while (names[size_t(i)] < pivot) ++i;
            while (pivot < names[size_t(j)]) --j;
            if (i <= j) std::swap(names[size_t(i++)], names[size_t(j--)]);
        }
        todo.emplace_back(lo, j);
        todo.emplace_back(i, hi);
    }
}

int ViewerDataTable::LoadFiles(const std::vector<std::string>& names, Parser parse, bool* full, bool* anyLoaded) {
    int first = CountChunkEntries();
    *full = false;
    *anyLoaded = false;
    std::vector<ChunkEntry> list(kMaxChunks);
    for (const std::string& name : names) {
        if (int(items_.size()) >= kMaxItems) {
            *full = true;
            break;
        }
        KXD_FILE* file = ReadDataFile(name);
        int n = parse(file, list.data(), kMaxChunks, ItemCount());
        if (n <= 0) {
            kxdClose(file);
            continue;
        }
        MoveObjectToFront(list.data(), n);
        for (int i = 0; i < n; ++i) AppendChunkEntry(list[size_t(i)]);
        AddDataItem(file, name);
        *anyLoaded = true;
    }
    return first;
}

int ViewerDataTable::LoadObjectFiles(const std::vector<std::string>& drop) {
    if (int(drop.size()) > kMaxItems) return -1;
    std::vector<std::string> names = drop;
    SortFileNames(names, 0, int(names.size()) - 1);
    bool full, any;
    int first = LoadFiles(names, &ParseDataChunks, &full, &any);
    int count = CountChunkEntries() - first;
    int o = PlaceObjectChunks(&chunks_[size_t(first)], count);
    int c = PlaceCameraChunks(&chunks_[size_t(first)], count);
    int l = PlaceLightChunks(&chunks_[size_t(first)], count);
    for (int g = 0; g < groupCounts_[kObjectTable]; ++g) OrderObjectGroup(g);
    if (full) return -1;
    return (o < 0 ? 1 : 0) | (c ? 2 : 0) | (l ? 4 : 0);
}

int ViewerDataTable::LoadObjectFile(const std::string& path) {
    bool full, any;
    int first = LoadFiles({path}, &ParseDataChunks, &full, &any);
    int count = CountChunkEntries() - first;
    int o = PlaceObjectChunks(&chunks_[size_t(first)], count);
    PlaceCameraChunks(&chunks_[size_t(first)], count);
    PlaceLightChunks(&chunks_[size_t(first)], count);
    for (int g = 0; g < groupCounts_[kObjectTable]; ++g) OrderObjectGroup(g);
    return full || !any || o < 0 ? -1 : 0;
}

int ViewerDataTable::LoadCameraFiles(const std::vector<std::string>& drop) {
    if (int(drop.size()) > kMaxItems) return -1;
    bool full, any;
    int first = LoadFiles(drop, &ParseCameraChunks, &full, &any);
    PlaceCameraChunks(&chunks_[size_t(first)], CountChunkEntries() - first);
    for (int g = 0; g < groupCounts_[kCameraTable]; ++g) OrderCameraGroup(g);
    return full ? -1 : 0;
}

int ViewerDataTable::LoadCameraFile(const std::string& path) {
    bool full, any;
    int first = LoadFiles({path}, &ParseCameraChunks, &full, &any);
    PlaceCameraChunks(&chunks_[size_t(first)], CountChunkEntries() - first);
    for (int g = 0; g < groupCounts_[kCameraTable]; ++g) OrderCameraGroup(g);
    return full || !any ? -1 : 0;
}

int ViewerDataTable::LoadLightFiles(const std::vector<std::string>& drop) {
    if (int(drop.size()) > kMaxItems) return -1;
    bool full, any;
    int first = LoadFiles(drop, &ParseLightChunks, &full, &any);
    PlaceLightChunks(&chunks_[size_t(first)], CountChunkEntries() - first);
    for (int g = 0; g < groupCounts_[kLightTable]; ++g) OrderLightGroup(g);
    return full ? -1 : 0;
}

int ViewerDataTable::LoadLightFile(const std::string& path) {
    bool full, any;
    int first = LoadFiles({path}, &ParseLightChunks, &full, &any);
    PlaceLightChunks(&chunks_[size_t(first)], CountChunkEntries() - first);
    for (int g = 0; g < groupCounts_[kLightTable]; ++g) OrderLightGroup(g);
    return full || !any ? -1 : 0;
}

int ViewerDataTable::RemoveSlot(int table, int group, int entry) {
    if (group < 0 || group >= kMaxGroups || entry < 0 || entry >= kGroupPlaces || !At(table, group, entry).used) return -1;
    int item = At(table, group, entry).item;
    ClearEntryAndClose(table, group, entry);
    CountSlotGroups();
    ReleaseDataItemIfUnused(item);
    return 0;
}

int ViewerDataTable::RemoveGroup(int table, int group) {
    int& count = groupCounts_[size_t(table)];
    if (group < 0 || group >= kMaxGroups || count <= 0 || !At(table, group, 0).used) return -1;
    std::vector<SlotGroup>& groups = tables_[size_t(table)];
    int last = std::max(count, group + 1) - 1;
    for (int g = group; g < last; ++g) groups[size_t(g)] = groups[size_t(g + 1)];
    groups[size_t(last)].entries.fill(kClearedEntry);
    ReleaseUnusedData();
    CountSlotGroups();
    return 0;
}

void ViewerDataTable::ClearTable(int table) {
    for (SlotGroup& g : tables_[size_t(table)]) g.entries.fill(kClearedEntry);
    groupCounts_[size_t(table)] = 0;
    ReleaseUnusedData();
}

void ViewerDataTable::ClearObjectSlots() {
    for (SlotGroup& g : tables_[kObjectTable]) g.entries.fill(kClearedEntry);
    groupCounts_[kObjectTable] = 0;
    basePose_ = kClearedEntry;
    ReleaseUnusedData();
}

void ViewerDataTable::CountSlotGroups() {
    for (int t = 0; t < 3; ++t)
        groupCounts_[size_t(t)] = int(std::count_if(tables_[size_t(t)].begin(), tables_[size_t(t)].end(),
                                                     [&](const SlotGroup& g) { return g.entries[0].kind == HeadKind(t); }));
}

int ViewerDataTable::MoveObjectSlot(int table, int toGroup, int toEntry, int fromGroup, int fromEntry) {
    auto inRange = [](int g, int e) { return g >= 0 && g < kMaxGroups && e >= 0 && e < kGroupPlaces; };
    if (table < 0 || table > 2 || !inRange(toGroup, toEntry) || !inRange(fromGroup, fromEntry)) return -1;
    if (table != kObjectTable) {
        At(table, toGroup, toEntry) = At(table, fromGroup, fromEntry);
        CountSlotGroups();
        return 0;
    }
    std::vector<SlotGroup>& groups = tables_[kObjectTable];
    if (fromEntry != 0) {
        SlotEntry moving = At(table, fromGroup, fromEntry);
        if (!moving.used || FirstFree(groups[size_t(toGroup)], 1, kGroupPlaces - 2) < 0) return -1;
        ClearEntryAndClose(table, fromGroup, fromEntry);
        int e = FirstFree(groups[size_t(toGroup)], 1, kGroupPlaces - 2);
        At(table, toGroup, e) = moving;
        OrderObjectGroup(toGroup);
        CountSlotGroups();
        return 0;
    }
    if (fromGroup == toGroup) return 0;
    SlotGroup moved = groups[size_t(fromGroup)];
    if (fromGroup < toGroup) {
        for (int g = fromGroup; g < toGroup; ++g) groups[size_t(g)] = groups[size_t(g + 1)];
        groups[size_t(toGroup)] = moved;
    } else {
        int land = toGroup + 1;
        for (int g = fromGroup; g > land; --g) groups[size_t(g)] = groups[size_t(g - 1)];
        groups[size_t(land)] = moved;
    }
    return 0;
}

}  // namespace kxview
