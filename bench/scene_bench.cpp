// Member access and ID lookup of a scene library generation over large
// element lists, through its C interface; built once per generation
// (ZQR_GENERATION 1 or 2) so the two compare call for call. Every measure
// but the tree must grow linearly with the element count; linking a node may
// cost the nodes that stand behind it in its list.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#if ZQR_GENERATION == 2
#include "zqr2.h"
#else
#include "geometry.h"
#include "scene_items.h"
#include "zqr.h"

using namespace ZQR_CORE;
#endif

namespace {

// Positions, normals and UVs of n vertices: each set, then read back.
void BM_VertexAttributes(benchmark::State& state) {
    const auto n = static_cast<int32_t>(state.range(0));
    zqSysInitSystem();
    ZQR_HANDLE model, vertices, normals, uvs;
    zqCreateHandle(&model, 1, ZQM_MODEL);
    zqCreateHandle(&vertices, n, ZQM_VERTEX);
    zqCreateHandle(&normals, n, ZQM_IDXF3D);
    zqCreateHandle(&uvs, n, ZQM_IDXF2D);
    zqSetHandle(&model, 0, ZQM_VERTEX, &vertices);
    zqSetHandle(&model, 0, ZQM_NORMAL, &normals);
    for (auto _ : state) {
        double sum = 0;
        for (int32_t i = 0; i < n; ++i) {
            const float p[4] = {float(i), 1, 2, 0};
            zqSetFloatX(&vertices, i, ZQM_POSITION, p);
            zqSetFloatX(&normals, i, ZQM_VALUE, p);
            zqSetValueFloatX2(&uvs, i, ZQM_VALUE, float(i), 0.5f);
        }
        for (int32_t i = 0; i < n; ++i) {
            float x = 0, y = 0, z = 0, uv[4] = {};
            zqGetValueFloatX3(&vertices, i, ZQM_POSITION, &x, &y, &z);
            sum += x;
            zqGetValueFloatX3(&normals, i, ZQM_VALUE, &x, &y, &z);
            sum += y;
            zqGetFloatX(&uvs, i, ZQM_VALUE, uv);
            sum += uv[0];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
    zqSysExitSystem();
}

// n lookups in a list of n vertices whose IDs are offset from their
// positions, so the position guess always misses; the index is rebuilt once
// per pass (a changed ID drops it).
void BM_IndexByID(benchmark::State& state) {
    const auto n = static_cast<int32_t>(state.range(0));
    zqSysInitSystem();
    ZQR_HANDLE vertices;
    zqCreateHandle(&vertices, n, ZQM_VERTEX);
    for (int32_t i = 0; i < n; ++i) zqSetValueSint32(&vertices, i, ZQM_ID, 5000 + i);
    for (auto _ : state) {
        zqSetValueSint32(&vertices, 0, ZQM_ID, 5000);
        int64_t found = 0;
        for (int32_t i = 0; i < n; ++i) {
            int32_t at = -1;
            zqGetIndexByID(&vertices, 5000 + int32_t(int64_t(i) * 7 % n), &at);
            found += at >= 0;
        }
        if (found != n) state.SkipWithError("an ID was not found");
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
    zqSysExitSystem();
}

// n vertices and n quads built and read back through the C interface: the
// vertex IDs are offset from their positions, every corner names its vertex
// by ID and every corner's vertex is resolved as a handle.
void BM_MeshBuildAndResolve(benchmark::State& state) {
    const auto n = static_cast<int32_t>(state.range(0));
    zqSysInitSystem();
    for (auto _ : state) {
        ZQR_HANDLE model, vertices, polygons;
        zqCreateHandle(&model, 1, ZQM_MODEL);
        zqCreateHandle(&vertices, n, ZQM_VERTEX);
        for (int32_t i = 0; i < n; ++i) {
            const float p[4] = {float(i), 1, 2, 0};
            zqSetValueSint32(&vertices, i, ZQM_ID, 5000 + i);
            zqSetFloatX(&vertices, i, ZQM_POSITION, p);
        }
        zqSetHandle(&model, 0, ZQM_VERTEX, &vertices);
        zqCreateHandle(&polygons, n, ZQM_POLYGON);
        zqSetHandle(&model, 0, ZQM_POLYGON, &polygons);
        for (int32_t q = 0; q < n; ++q) {
            ZQR_HANDLE corners;
            zqCreateHandle(&corners, 4, ZQM_POLYVTX);
            for (int32_t k = 0; k < 4; ++k)
                zqSetValueSint32(&corners, k, ZQM_VERTEX, 5000 + int32_t((int64_t(q) + k * 7) % n));
            zqSetHandle(&polygons, q, ZQM_POLYVTX, &corners);
        }
        int64_t found = 0;
        for (int32_t q = 0; q < n; ++q) {
            ZQR_HANDLE corners;
            zqGetHandle(&polygons, q, ZQM_POLYVTX, &corners);
            for (int32_t k = 0; k < 4; ++k) {
                ZQR_HANDLE vertex;
                vertex.object = nullptr;
                zqGetHandle(&corners, k, ZQM_VERTEX, &vertex);
                found += vertex.object != nullptr;
            }
        }
        if (found != int64_t(n) * 4) state.SkipWithError("a corner did not resolve");
        zqDeleteHandle(&model);
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
    zqSysExitSystem();
}

// A tree of n nodes, four children a node, made one node at a time and linked
// depth first as an exporter walks its scene: a first child with ZQM_CHILD,
// every further one with ZQM_SIBLING of the child before it.
void BM_TreeLink(benchmark::State& state) {
    const auto n = static_cast<int32_t>(state.range(0));
    constexpr int32_t kFanOut = 4;
    // Depth-first order of the complete tree numbered breadth first.
    std::vector<int32_t> order;
    order.reserve(size_t(n));
    for (std::vector<int32_t> stack{0}; !stack.empty();) {
        const int32_t v = stack.back();
        stack.pop_back();
        order.push_back(v);
        for (int32_t c = kFanOut; c >= 1; --c)
            if (int64_t(v) * kFanOut + c < n) stack.push_back(v * kFanOut + c);
    }
    zqSysInitSystem();
    std::vector<ZQR_HANDLE> nodes(static_cast<size_t>(n));
    for (auto _ : state) {
        for (int32_t v : order) {
            ZQR_HANDLE& node = nodes[size_t(v)];
            zqCreateHandle(&node, 1, ZQM_NODE);
            if (v == 0) continue;
            const int32_t parent = (v - 1) / kFanOut;
            if (v == parent * kFanOut + 1) zqSetHandle(&nodes[size_t(parent)], 0, ZQM_CHILD, &node);
            else zqSetHandle(&nodes[size_t(v - 1)], 0, ZQM_SIBLING, &node);
        }
        ZQR_HANDLE first;
        first.object = nullptr;
        zqGetHandle(&nodes[0], 0, ZQM_CHILD, &first);
        if (!first.object) state.SkipWithError("the root lost its children");
        zqDeleteHandle(&nodes[0]);
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
    zqSysExitSystem();
}

#if ZQR_GENERATION != 2
// n nodes in one shared array, as a file reader makes them.
std::vector<ZQR_HANDLE> MakeNodes(int32_t n, int32_t firstId) {
    zqSysSetNextID(ZQM_NODE, firstId);
    auto* first = static_cast<Node*>(Node::Create(n));
    std::vector<ZQR_HANDLE> handles(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) handles[static_cast<size_t>(i)] = {first->ElementAt(i), 0, 0};
    return handles;
}

void BM_MemberSetGet(benchmark::State& state) {
    const auto n = static_cast<int32_t>(state.range(0));
    zqSysInitSystem();
    std::vector<ZQR_HANDLE> nodes = MakeNodes(n, 0);
    for (auto _ : state) {
        float sum = 0;
        for (int32_t i = 0; i < n; ++i) {
            ZQR_HANDLE& h = nodes[static_cast<size_t>(i)];
            zqSetValueFloatX3(&h, 0, ZQM_TRANSLATION, float(i), 1, 2);
            zqSetValueSint32(&h, 0, ZQM_ROTATIONTYPE, i & 3);
            float x, y, z;
            zqGetValueFloatX3(&h, 0, ZQM_TRANSLATION, &x, &y, &z);
            sum += x + float(zqGetSint32(&h, 0, ZQM_ROTATIONTYPE));
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
    zqSysExitSystem();
}

// Every node names a parent by ID, and IDs never equal positions, so each
// lookup misses the position guess. Patterns: 0 IDs run on from an offset and
// each parent is the previous node (as file readers link them); 1 the same
// IDs with parents anywhere (worst case for the caches); 2 shuffled IDs (the
// hashed index) with previous-node parents.
void BM_IdLookup(benchmark::State& state) {
    const auto n = static_cast<int32_t>(state.range(0));
    const int64_t pattern = state.range(1);
    zqSysInitSystem();
    std::vector<ZQR_HANDLE> nodes = MakeNodes(n, 1000);
    std::mt19937 rng(1);
    std::vector<int32_t> ids(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) ids[size_t(i)] = 1000 + i;
    if (pattern == 2) {
        std::shuffle(ids.begin(), ids.end(), rng);
        for (int32_t i = 0; i < n; ++i) static_cast<Node*>(nodes[size_t(i)].object)->List::SetID(ids[size_t(i)]);
    }
    for (int32_t i = 0; i < n; ++i) {
        const int32_t parent = pattern == 1 ? int32_t(rng() % uint32_t(n)) : (i + n - 1) % n;
        static_cast<Node*>(nodes[size_t(i)].object)->SetParentID(ids[size_t(parent)]);
    }
    for (auto _ : state) {
        static_cast<Node*>(nodes[0].object)->GetElements()->InvalidateIndex();  // count the index build too
        int64_t found = 0;
        for (auto& h : nodes) {
            ZQR_HANDLE parent;
            zqGetHandle(&h, 0, ZQM_PARENT, &parent);
            found += parent.object != nullptr;
        }
        if (found != n) state.SkipWithError("a parent was not found");
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
    zqSysExitSystem();
}

// A model whose corners name vertices by ID, the IDs offset from the
// positions: every corner resolves its vertex through the C interface.
void BM_ResolveCorners(benchmark::State& state) {
    const auto corners = static_cast<int32_t>(state.range(0));
    const int32_t polygons = corners / 3;
    zqSysInitSystem();
    ZQR_HANDLE model, vertices, polys;
    zqCreateHandle(&model, 1, ZQM_MODEL);
    zqSysSetNextID(ZQM_VERTEX, 5000);
    zqCreateHandle(&vertices, corners, ZQM_VERTEX);
    zqSetHandle(&model, 0, ZQM_VERTEX, &vertices);
    zqCreateHandle(&polys, polygons, ZQM_POLYGON);
    zqSetHandle(&model, 0, ZQM_POLYGON, &polys);
    std::vector<ZQR_HANDLE> cornerLists(static_cast<size_t>(polygons));
    for (int32_t p = 0; p < polygons; ++p) {
        ZQR_HANDLE& pv = cornerLists[size_t(p)];
        zqCreateHandle(&pv, 3, ZQM_POLYVTX);
        for (int32_t k = 0; k < 3; ++k)
            zqSetValueSint32(&pv, k, ZQM_VERTEX, 5000 + int32_t((int64_t(p) * 3 + k) * 7 % corners));
        zqSetHandle(&polys, p, ZQM_POLYVTX, &pv);
    }
    for (auto _ : state) {
        static_cast<Vertex*>(vertices.object)->GetElements()->InvalidateIndex();
        int64_t found = 0;
        for (ZQR_HANDLE& pv : cornerLists)
            for (int32_t k = 0; k < 3; ++k) {
                ZQR_HANDLE vertex;
                zqGetHandle(&pv, k, ZQM_VERTEX, &vertex);
                found += vertex.object != nullptr;
            }
        if (found != int64_t(polygons) * 3) state.SkipWithError("a corner did not resolve");
    }
    state.SetComplexityN(corners);
    state.SetItemsProcessed(state.iterations() * polygons * 3);
    zqSysExitSystem();
}

#endif

}  // namespace

BENCHMARK(BM_VertexAttributes)
    ->RangeMultiplier(4)
    ->Range(1 << 12, 1 << 20)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexByID)
    ->RangeMultiplier(4)
    ->Range(1 << 12, 1 << 20)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeshBuildAndResolve)
    ->RangeMultiplier(4)
    ->Range(1 << 14, 1 << 20)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeLink)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
#if ZQR_GENERATION != 2
BENCHMARK(BM_ResolveCorners)
    ->Arg(3 << 12)
    ->Arg(3 << 14)
    ->Arg(3 << 16)
    ->Arg(3 << 18)
    ->Arg((1 << 20) - 1)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemberSetGet)
    ->RangeMultiplier(4)
    ->Range(1 << 12, 1 << 20)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdLookup)
    ->ArgNames({"n", "pattern"})
    ->ArgsProduct({benchmark::CreateRange(1 << 12, 1 << 20, 4), {0, 1, 2}})
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
#endif

BENCHMARK_MAIN();
