// The Direct3D 9 viewer's data table: platform rows and the drop order.
#define KXDATA_DIRECT3D
#include "viewer/d3d9_data_table.h"

namespace kxview {

namespace {

// Loads a drop of files so that each group of equal base names starts with its object file.
// Sorting brings the names of a group together, the ordering pass swaps within it, and the load
// then parses each file and appends its chunks. Only after the last file are the new chunks placed
// by kind. Groups are compared without folder or last extension.
std::string BaseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string Extension(const std::string& path) {
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder, so "data.v2/model" has no extension.
    return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? "" : path.substr(dot + 1);
}

}  // namespace

void OrderObjectFilesFirst(std::vector<std::string>& names) {
    size_t groupFirst = 0;
    std::string group;
    for (size_t i = 0; i < names.size(); ++i) {
        std::string base = BaseName(names[i]);
        if (i == 0 || base != group) {
            group = base;
            groupFirst = i;
            continue;
        }
        std::string ext = Extension(names[i]);
        // A swap, not a rotation: a.dkc, a.dkm, a.dko becomes a.dko, a.dkm, a.dkc. Both names
        // share the base, so the group stays valid.
        if (ext.size() == 3 && ext[1] == 'k' && ext[2] == 'o') std::swap(names[i], names[groupFirst]);
    }
}

D3D9DataTable::D3D9DataTable() { kxdSetPlatform(KXD_PLATFORM_DIRECT3D); }

int D3D9DataTable::LoadObjectFiles(const std::vector<std::string>& drop) {
    if (int(drop.size()) > kMaxItems) return -1;
    std::vector<std::string> names = drop;
    SortFileNames(names, 0, int(names.size()) - 1);
    OrderObjectFilesFirst(names);
    // The viewer's own drop load, over the ordered names.
    int first = CountChunkEntries();
    bool full = false;
    std::vector<ChunkEntry> list(kMaxChunks);
    for (const std::string& name : names) {
        // Earlier drops count too, so the table can fill midway; files added before that stay and
        // are still placed below.
        if (ItemCount() >= kMaxItems) {
            full = true;
            break;
        }
        KXD_FILE* file = ReadDataFile(name);
        int n = ParseDataChunks(file, list.data(), kMaxChunks, ItemCount());
        if (n <= 0) {
            kxdClose(file);
            continue;
        }
        MoveObjectToFront(list.data(), n);
        for (int i = 0; i < n; ++i) AppendChunkEntry(list[size_t(i)]);
        AddDataItem(file, name);
    }
    int count = CountChunkEntries() - first;
    // With nothing added, index first would lie past the last entry, hence the null.
    const ChunkEntry* added = count > 0 ? &Chunk(first) : nullptr;
    int o = PlaceObjectChunks(added, count);
    int c = PlaceCameraChunks(added, count);
    int l = PlaceLightChunks(added, count);
    for (int g = 0; g < GroupCount(kObjectTable); ++g) OrderObjectGroup(g);
    if (full) return -1;
    // One bit per kind: failed objects and lights give 1 | 4 = 5.
    return (o < 0 ? 1 : 0) | (c ? 2 : 0) | (l ? 4 : 0);
}

}  // namespace kxview
