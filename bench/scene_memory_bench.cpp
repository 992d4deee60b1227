// Memory of the generation-1 scene: bytes per element of every item type
// (one long list, many one-element lists, many single items) and of the
// big-scene grid per triangle, with the time to build it and peak memory.
//   scene_memory_bench [elements per type [grid quads]]
// Heap figures are the C heap's bytes in use (mallinfo2), so memory freed by
// an earlier type and reused does not hide what a type costs; the grid also
// shows the resident size it adds.
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "schema.h"
#include "support/bench_memory.h"
#include "support/grid_scene.h"
#include "zqr.h"

namespace ZQR_CORE {
extern const zqItemTypeRow* const zqItemTypeTable[];
extern const size_t zqItemTypeCount;
}  // namespace ZQR_CORE

namespace {

using Clock = std::chrono::steady_clock;

double HeapBytes() {
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks) + double(m.hblkhd);
}

ZQR_HANDLE Make(int32_t type, int32_t count) {
    ZQR_HANDLE h{};
    if (zqCreateHandle(&h, count, type) != ZQR_SUCCESS || !h.object) {
        std::fprintf(stderr, "cannot create %d items of type 0x%x\n", count, type);
        std::exit(1);
    }
    return h;
}

struct Figure {
    double bytesPerElement;
    double allocationsPerElement;  // tracked allocations
};

// Makes what `make` makes (n elements in all, at most n handles), measures,
// deletes it all.
template <class MakeAll>
Figure Measure(int32_t type, int32_t n, MakeAll make) {
    zqSysInitSystem();
    std::vector<ZQR_HANDLE> handles;
    handles.reserve(size_t(n));  // before measuring: the handles are no scene memory
    const double heap = HeapBytes();
    const uint32_t tracked = zqMemCount(nullptr);
    make(handles);
    const Figure f{(HeapBytes() - heap) / n, double(zqMemCount(nullptr) - tracked) / n};
    for (ZQR_HANDLE& h : handles) zqDeleteHandle(&h);
    if (zqMemCount(nullptr) != tracked) std::printf("  (0x%x: tracked memory left after deleting)\n", type);
    zqSysExitSystem();
    return f;
}

const char* TypeName(int32_t type) {
    const char* name = zqGetMemberName(static_cast<uint32_t>(type));
    return name && *name ? name : "?";
}

void PerType(int32_t n) {
    std::printf("bytes per element (C heap), tracked allocations per element; %d elements each\n", n);
    std::printf("  %-36s %9s %16s %18s\n", "item type", "", "one list", "one-element lists");
    for (size_t t = 0; t < ZQR_CORE::zqItemTypeCount; ++t) {
        const ZQR_CORE::zqItemTypeRow& row = *ZQR_CORE::zqItemTypeTable[t];
        const int32_t type = row.itemType;
        if (row.kind == ZQR_CORE::kListItem) {
            const Figure list = Measure(type, n, [&](auto& v) { v.push_back(Make(type, n)); });
            const Figure lone = Measure(type, n, [&](auto& v) {
                for (int32_t i = 0; i < n; ++i) v.push_back(Make(type, 1));
            });
            std::printf("  %-36s 0x%07x %8.1f B %5.2f %10.1f B %5.2f\n", TypeName(type), type, list.bytesPerElement,
                        list.allocationsPerElement, lone.bytesPerElement, lone.allocationsPerElement);
        } else {
            const Figure single = Measure(type, n, [&](auto& v) {
                for (int32_t i = 0; i < n; ++i) v.push_back(Make(type, 1));
            });
            std::printf("  %-36s 0x%07x %8.1f B %5.2f %18s\n", TypeName(type), type, single.bytesPerElement,
                        single.allocationsPerElement, "(single item)");
        }
    }
}

void Grid(int32_t quads) {
    const kxbench::GridCounts counts = kxbench::CountsOf(quads);
    zqSysInitSystem();
    const double heap = HeapBytes();
    const double resident = kxbench::CurrentMegabytes();
    const auto start = Clock::now();
    ZQR_HANDLE scene{};
    kxbench::BuildGridScene(&scene, quads);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double heapBytes = HeapBytes() - heap;
    const double residentMb = kxbench::CurrentMegabytes() - resident;
    std::printf("grid %d x %d quads: %lld triangles, %lld vertices, built in %.3f s\n", quads, quads,
                static_cast<long long>(counts.triangles), static_cast<long long>(counts.vertices), seconds);
    std::printf("  heap %.1f MB (%.0f bytes per triangle), resident %.1f MB, %u tracked allocations\n",
                heapBytes / (1024 * 1024), heapBytes / double(counts.triangles), residentMb, zqMemCount(nullptr));
    const auto freeStart = Clock::now();
    zqSysExitSystem();
    std::printf("  zqSysExitSystem %.3f s\n", std::chrono::duration<double>(Clock::now() - freeStart).count());
}

}  // namespace

int main(int argc, char** argv) {
    const int32_t n = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int32_t quads = argc > 2 ? std::atoi(argv[2]) : kxbench::kGridQuads;
    PerType(n);
    Grid(quads);
    kxbench::PrintPeak();
    return 0;
}
