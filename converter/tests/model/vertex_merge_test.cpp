/*
 * Tests the merging of equal or nearly equal vertex data, first on plain float arrays and then on
 * meshes. The array tests check zqcMergeVertexArrays against small hand-made cases, a time limit
 * and a slow sorted sweep that must give the same count, map and compacted values. The mesh tests
 * fill one mesh model and check that vertices, weight runs and triangles still name the right data
 * after merging. The last two rebuild the expected result with standard sorts, so the order of the
 * output is tested as well as its contents.
 */
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "model/zqc_model.h"
#include "support/zqc_test_support.h"

namespace {

// The plain sweep along the first axis that the grid search must agree with;
// `arrays` comes back compacted as the merge leaves it.
int32_t SweepMerge(int32_t width, std::vector<std::vector<float>>* arrays, int32_t count, std::vector<int32_t>* map,
                   float e) {
    const std::vector<std::vector<float>> in = *arrays;
    const auto at = [&](size_t a, int32_t i, int32_t k) { return in[a][size_t(i * width + k)]; };
    std::vector<int32_t> order(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) order[size_t(i)] = i;
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return at(0, a, 0) < at(0, b, 0); });
    std::vector<int32_t> source;
    map->assign(size_t(count), -1);
    for (int32_t j : order) {
        int32_t found = -1;
        // Goes back from the newest kept element. Elements were kept in rising order of the first
        // component, so once the gap reaches e, all older ones are at least as far away and the
        // search can stop.
        for (int32_t u = static_cast<int32_t>(source.size()) - 1; u >= 0; --u) {
            const int32_t c = source[size_t(u)];
            // This also turns merging off: with finite values the gap is never negative, so for e
            // at 0 or below the loop ends at once. The distance test alone would not do for
            // -0.001, as its square is positive.
            if (at(0, j, 0) - at(0, c, 0) >= e) break;
            // Every array has to pass by itself; distances are not added up across arrays. The
            // test is against the kept element, not those merged into it, so a chain cannot drift:
            // along one axis with e = 0.001, the values 0, 0.0007 and 0.0014 leave 0 and 0.0014.
            bool match = true;
            for (size_t a = 0; a < in.size(); ++a) {
                float s = 0;
                for (int32_t k = 0; k < width; ++k) {
                    const float d = at(a, j, k) - at(a, c, k);
                    s += d * d;
                }
                // A NaN distance, which comes from a NaN or from two equal infinities, compares
                // false here and keeps the elements apart.
                match = match && s < e * e;
            }
            if (match) {
                found = u;
                break;
            }
        }
        if (found < 0) {
            found = static_cast<int32_t>(source.size());
            source.push_back(j);
        }
        (*map)[size_t(j)] = found;
    }
    for (size_t a = 0; a < in.size(); ++a)
        for (size_t u = 0; u < source.size(); ++u)
            for (int32_t k = 0; k < width; ++k) (*arrays)[a][u * size_t(width) + size_t(k)] = at(a, source[u], k);
    return static_cast<int32_t>(source.size());
}

int32_t GridMerge(int32_t width, std::vector<std::vector<float>>* arrays, int32_t count, std::vector<int32_t>* map,
                  float e) {
    std::vector<float*> pointers;
    for (auto& a : *arrays) pointers.push_back(a.data());
    map->assign(size_t(count), -1);
    return zqcMergeVertexArrays(width, static_cast<int32_t>(pointers.size()), pointers.data(), count, map->data(), e);
}

// Two points on the x axis, one at 0 and one at x. Their distance must be below 0.001 to merge, so
// 0.0009 on either side does and 0.001 itself does not.
TEST(VertexMerge, EpsilonBoundsAreStrict) {
    struct Case {
        float x;
        bool merges;
    } cases[] = {{0.0009f, true}, {0.001f, false}, {-0.0009f, true}, {0.0011f, false}};
    for (const Case& c : cases) {
        std::vector<std::vector<float>> arrays = {{0, 0, 0, c.x, 0, 0}};
        std::vector<int32_t> map;
        EXPECT_EQ(GridMerge(3, &arrays, 2, &map, 0.001f), c.merges ? 1 : 2) << c.x;
        EXPECT_EQ(map[0] == map[1], c.merges) << c.x;
    }
}

TEST(VertexMerge, ParallelArraysMustMatchToo) {
    // Equal in the base, apart in the morph target: both stay.
    std::vector<std::vector<float>> arrays = {{1, 2, 3, 1, 2, 3, 1, 2, 3}, {0, 0, 0, 5, 0, 0, 0, 0, 0}};
    std::vector<int32_t> map;
    ASSERT_EQ(GridMerge(3, &arrays, 3, &map, 0.01f), 2);
    EXPECT_EQ(map[0], map[2]);
    EXPECT_NE(map[0], map[1]);
    // Both arrays are compacted alike.
    EXPECT_EQ(arrays[1][size_t(map[1]) * 3], 5.0f);
    EXPECT_EQ(arrays[1][size_t(map[0]) * 3], 0.0f);
}

// Arrays for the grid-against-sweep comparison: base first, then morph
// targets of the same kind.
enum class Layout {
    Clusters,       // lattice with jitter on both sides of epsilon
    PlaneFacingX,   // one first component for all
    CloseChains,    // runs of values closer than epsilon
    SharedBase,     // one base value; the morph targets tell the elements apart
    HalfShared,     // half of them share a base value, half are spread
    FirstTargetIdle,  // shared base, first target equal to it, the second moves
    // The base stays finite because the sweep sorts by its first component; a NaN there would
    // leave std::stable_sort without a valid order.
    NotFinite,      // shared base, targets sprinkled with NaN and infinity
    // Elements 2p and 2p + 1 share the step p * 0.0008, each moved by at most 0.0003, so the two
    // are less than 0.001 apart along X, while elements two steps on are about 0.0016 away.
    SpreadAlongX,   // first components a step apart: few uniques within reach along it
};

std::vector<std::vector<float>> MakeArrays(Layout layout, int32_t width, int32_t arrayCount, int32_t count,
                                           std::mt19937* random) {
    std::uniform_real_distribution<float> jitter(-0.0015f, 0.0015f);
    std::uniform_int_distribution<int> lattice(0, 6);
    // Offsets on a lattice as well, so that some elements merge and others
    // only just miss.
    auto near = [&] { return float(lattice(*random)) * 0.002f + jitter(*random); };
    std::vector<std::vector<float>> arrays(size_t(arrayCount), std::vector<float>(size_t(count * width)));
    for (int32_t i = 0; i < count; ++i)
        for (int32_t k = 0; k < width; ++k) {
            const size_t at = size_t(i * width + k);
            const bool shared = layout == Layout::SharedBase || layout == Layout::FirstTargetIdle ||
                                layout == Layout::NotFinite || (layout == Layout::HalfShared && i % 2 == 0);
            float base = near();
            if (layout == Layout::PlaneFacingX && k == 0) base = 0.5f;
            if (layout == Layout::CloseChains) base = float(i % 50) * 0.0007f;
            // Pairs a step apart along X, half of them equal elsewhere.
            if (layout == Layout::SpreadAlongX)
                base = k == 0 ? float(i / 2) * 0.0008f + jitter(*random) * 0.2f : i % 4 < 2 ? 0.0f : base;
            if (shared) base = 0.25f;
            arrays[0][at] = base;
            for (int32_t a = 1; a < arrayCount; ++a) {
                float v = shared ? base + near() : (i % 5 == 0 ? 1.0f : 0.0f);
                // Later targets follow the first, some of them with jitter,
                // so that the elements still merge now and then.
                if (shared && a > 1) v = arrays[1][at] + (i % 3 == 0 ? jitter(*random) : 0.0f);
                if (layout == Layout::FirstTargetIdle && a == 1) v = base;
                // Picks elements 3, 10, 17 and so on; odd ones get NaN and even ones infinity.
                // Neither may merge with anything, not even with an element that holds the same
                // values.
                if (layout == Layout::NotFinite && i % 7 == 3)
                    v = i % 2 ? std::numeric_limits<float>::quiet_NaN() : std::numeric_limits<float>::infinity();
                arrays[size_t(a)][at] = v;
            }
        }
    return arrays;
}

TEST(VertexMerge, GridAgreesWithTheSweep) {
    const struct Case {
        Layout layout;
        int32_t arrayCount;
    } cases[] = {
        {Layout::Clusters, 1},   {Layout::Clusters, 2},   {Layout::PlaneFacingX, 2},
        {Layout::CloseChains, 2}, {Layout::SharedBase, 2}, {Layout::SharedBase, 4},
        {Layout::HalfShared, 2}, {Layout::FirstTargetIdle, 3}, {Layout::NotFinite, 2},
        {Layout::SpreadAlongX, 1}, {Layout::SpreadAlongX, 2},
    };
    std::mt19937 random(7);
    const int32_t count = 3000;
    for (const Case& c : cases)
        for (int32_t width : {2, 3, 4})
            for (float e : {0.001f, 0.0f, -0.001f}) {
                // Without a positive epsilon nothing merges whatever the layout, so Clusters alone
                // is enough to check that all 3000 elements stay.
                if (e <= 0.0f && c.layout != Layout::Clusters) continue;
                const auto arrays = MakeArrays(c.layout, width, c.arrayCount, count, &random);
                auto expectedArrays = arrays, gotArrays = arrays;
                std::vector<int32_t> expected, got;
                const int32_t want = SweepMerge(width, &expectedArrays, count, &expected, e);
                const int32_t unique = GridMerge(width, &gotArrays, count, &got, e);
                const auto label = ::testing::Message() << "layout " << int(c.layout) << " arrays " << c.arrayCount
                                                        << " width " << width << " epsilon " << e;
                ASSERT_EQ(unique, want) << label;
                if (e > 0.0f) {
                    EXPECT_LT(unique, count) << label;  // the data has something to merge
                }
                EXPECT_EQ(got, expected) << label;
                // Only the first `unique` elements are compared, since what lies behind them is
                // left over from before the merge. NaN is unequal to itself, so the comparison
                // takes two NaNs as a match.
                for (size_t a = 0; a < arrays.size(); ++a)
                    EXPECT_TRUE(std::equal(gotArrays[a].begin(), gotArrays[a].begin() + unique * width,
                                           expectedArrays[a].begin(),
                                           [](float x, float y) { return x == y || (x != x && y != y); }))
                        << label << " array " << a;
            }
}

// Corners at one position that differ only in a morph target must not be
// compared pair by pair: a quadratic search takes minutes here, the grid well
// under a second.
TEST(VertexMerge, SharedPositionWithMorphOffsetsStaysFast) {
    // 200,000 elements with one shared base make about 20 billion pairs. The offsets fill a cube
    // of side 2, where only some ten pairs are expected within 0.001, so nearly all elements are
    // kept and a search by the base alone would have to compare each with all kept before it.
    const int32_t count = 200000;
    std::vector<std::vector<float>> arrays(2, std::vector<float>(size_t(count) * 3, 1.0f));
    std::mt19937 random(3);
    std::uniform_real_distribution<float> offset(0.0f, 2.0f);
    for (float& v : arrays[1]) v = offset(random);
    std::vector<int32_t> map;
    const auto start = std::chrono::steady_clock::now();
    const int32_t unique = GridMerge(3, &arrays, count, &map, 0.001f);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GT(unique, count * 99 / 100);
    EXPECT_LT(seconds, 20.0);
}

class VertexOptimize : public ConverterTest {
protected:
    void SetUp() override {
        ConverterTest::SetUp();
        object_ = scene_.AddObject("obj");
        model_ = zqcGrowArray(&object_->meshModels);
        zqcInitMeshModel(model_);
        options_.globalScale = 1.0f;
        options_.vtxPosEpsilon = options_.vtxNrmEpsilon = options_.vtxColEpsilon = 0.001f;
        options_.vtxUvEpsilon = options_.vtxWtEpsilon = 0.001f;
    }
    template <class T>
    static void Fill(KXC_ARRAY<T>* a, const std::vector<T>& values) {
        for (const T& v : values) *zqcGrowArray(a) = v;
    }
    // Starts with zero indices and one UV, so a vertex names entry 0 of each array until a test
    // changes it. The pointer leads into a growing array, so callers write through it before they
    // add the next vertex.
    KXC_POLYVERTEX* AddVertex() {
        KXC_POLYVERTEX* v = zqcGrowArray(&model_->mesh.polygonVertices);
        *v = {};
        v->uvCount = 1;
        return v;
    }
    void AddTriangle(int32_t a, int32_t b, int32_t c) {
        KXC_TRIANGLE* t = zqcGrowArray(&model_->triangles);
        zqcInitTriangle(t);
        t->wordCount = 3;
        int32_t* w = zqcTriangleData(t);
        w[0] = a, w[1] = b, w[2] = c;
    }

    RecordScene scene_;
    KXC_OBJECT* object_ = nullptr;
    KXC_MESHMODEL* model_ = nullptr;
};

TEST_F(VertexOptimize, VerticesDifferingInAnyMemberStayApart) {
    KXC_MESH& mesh = model_->mesh;
    Fill(&mesh.positions, {{0, 0, 0}, {0.0001f, 0, 0}, {1, 0, 0}});  // 0 and 1 merge
    Fill(&mesh.normals, {{0, 0, 1}, {0, 1, 0}});
    Fill(&mesh.tangents, {{1, 0, 0}, {0, 1, 0}});
    Fill(&mesh.binormals, {{1, 0, 0}, {0, 1, 0}});
    Fill(&mesh.diffuse, {{1, 1, 1, 1}, {1, 0, 0, 1}});
    Fill(&mesh.specular, {{1, 1, 1, 1}, {1, 0, 0, 1}});
    Fill(&mesh.uvs, {{0, 0}, {0.5f, 0}});
    Fill(&mesh.weights, {{1, 1.0f}, {2, 1.0f}});
    // Vertex 1 repeats vertex 0 through the merged position; each later vertex
    // differs from vertex 0 in exactly one member.
    const int32_t kinds = 11;
    AddVertex();
    AddVertex()->position = 1;
    for (int32_t k = 0; k < kinds; ++k) {
        KXC_POLYVERTEX* v = AddVertex();
        switch (k) {
            case 0: v->position = 2; break;
            case 1: v->normal = 1; break;
            case 2: v->tangent = 1; break;
            case 3: v->binormal = 1; break;
            case 4: v->diffuse = 1; break;
            case 5: v->specular = 1; break;
            case 6: v->uv[0] = 1; break;
            case 7: v->uvCount = 2; break;
            case 8: v->weightCount = 1; break;                    // weighted against rigid
            case 9: v->weightCount = 1, v->weightStart = 1; break;
            case 10: v->uvCount = 0; break;
        }
    }
    AddTriangle(0, 1, 2);
    AddTriangle(1, 12, 3);
    // The single arrays have to be merged before whole vertices are compared: vertex 1 equals
    // vertex 0 only once position 1 has become position 0. The triangles must then follow the
    // vertices to their new numbers.
    ASSERT_EQ(zqcOptimizeMeshModels(object_, &options_), 0);
    EXPECT_EQ(mesh.positions.count, 2);
    EXPECT_EQ(mesh.polygonVertices.count, 1 + kinds);
    const int32_t* t0 = zqcTriangleData(&model_->triangles[0]);
    const int32_t* t1 = zqcTriangleData(&model_->triangles[1]);
    EXPECT_EQ(t0[0], t0[1]);
    EXPECT_EQ(t1[0], t0[0]);
    std::vector<int32_t> used = {t0[0], t0[2], t1[1], t1[2]};
    std::sort(used.begin(), used.end());
    EXPECT_EQ(std::unique(used.begin(), used.end()), used.end());
    EXPECT_EQ(mesh.polygonVertices[t1[1]].uvCount, 0);
    EXPECT_EQ(mesh.positions[mesh.polygonVertices[t0[2]].position].x, 1.0f);
}

// The first two runs differ by 0.0002 in each weight, under the epsilon of 0.001, and share one
// copy; the third is about 0.25 away. Two runs of two weights remain, which makes four entries.
TEST_F(VertexOptimize, EqualWeightRunsShareOneEntry) {
    KXC_MESH& mesh = model_->mesh;
    Fill(&mesh.positions, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    Fill(&mesh.weights, {{3, 0.25f}, {4, 0.75f}, {3, 0.2502f}, {4, 0.7498f}, {3, 0.5f}, {4, 0.5f}});
    for (int32_t i = 0; i < 3; ++i) {
        KXC_POLYVERTEX* v = AddVertex();
        v->position = i;
        v->weightCount = 2;
        v->weightStart = 2 * i;
    }
    ASSERT_EQ(zqcOptimizeMeshModels(object_, &options_), 0);
    ASSERT_EQ(mesh.weights.count, 4);
    int32_t starts[3];
    // Optimizing may reorder the vertices, so each is recognised by its position index. That index
    // still holds, because the positions are too far apart to merge and already stand in rising
    // order along x.
    for (int32_t i = 0; i < 3; ++i) starts[mesh.polygonVertices[i].position] = mesh.polygonVertices[i].weightStart;
    EXPECT_EQ(starts[0], starts[1]);
    EXPECT_NE(starts[0], starts[2]);
    EXPECT_EQ(mesh.weights[starts[2]].weight, 0.5f);
}

// The two positions are equal and yet both stay, because the common format with kept indices must
// not renumber them. The equal normals still merge, and after that only the position index holds
// the two vertices apart.
TEST_F(VertexOptimize, KeptCommonIndicesLeavePositionsAndWeights) {
    KXC_MESH& mesh = model_->mesh;
    Fill(&mesh.positions, {{0, 0, 0}, {0, 0, 0}});
    Fill(&mesh.normals, {{0, 0, 1}, {0, 0, 1}});
    AddVertex()->normal = 0;
    KXC_POLYVERTEX* v = AddVertex();
    v->position = 1;
    v->normal = 1;
    options_.vertexFormat = ZQC_VERTEX_FORMAT_COMMON;
    options_.commonKeepVertexIndex = 1;
    ASSERT_EQ(zqcOptimizeMeshModels(object_, &options_), 0);
    EXPECT_EQ(mesh.positions.count, 2);
    EXPECT_EQ(mesh.normals.count, 1);
    EXPECT_EQ(mesh.polygonVertices.count, 2);
}

// A distance must be below epsilon to merge and none is below 0, so even exact copies stay. The
// vertices then keep different UV indices and cannot merge either.
TEST_F(VertexOptimize, ZeroEpsilonKeepsDuplicateUvs) {
    KXC_MESH& mesh = model_->mesh;
    Fill(&mesh.positions, {{0, 0, 0}});
    Fill(&mesh.uvs, {{0.5f, 0.5f}, {0.5f, 0.5f}});
    AddVertex();
    AddVertex()->uv[0] = 1;
    options_.vtxUvEpsilon = 0.0f;
    ASSERT_EQ(zqcOptimizeMeshModels(object_, &options_), 0);
    EXPECT_EQ(mesh.uvs.count, 2);
    EXPECT_EQ(mesh.polygonVertices.count, 2);
}

// The kept vertices come in the order of the comparison sort of whole keys,
// and of ties the first that sort leaves; the references below are that sort
// and the stable sort of weight runs, spelled out.
std::vector<KXC_POLYVERTEX> ReferenceVertexOrder(const std::vector<KXC_POLYVERTEX>& in, std::vector<int32_t>* map) {
    // Members count in this order, weight start first, and UV slots past uvCount are taken as 0.
    // Vertices that differ only in such slots are therefore ties and merge, and the slots of the
    // one that is kept survive.
    auto key = [](const KXC_POLYVERTEX& v) {
        std::vector<int32_t> k = {v.weightStart, v.weightCount, v.position, v.normal,  v.tangent,
                                  v.binormal,    v.diffuse,     v.specular, v.uvCount};
        const int32_t uvs = std::clamp(v.uvCount, 0, 4);
        for (int32_t i = 0; i < 4; ++i) k.push_back(i < uvs ? v.uv[i] : 0);
        return k;
    };
    std::vector<int32_t> order(in.size());
    for (size_t i = 0; i < in.size(); ++i) order[i] = int32_t(i);
    // Has to be std::sort on the indices 0, 1, 2 and so on. It may leave ties in any order, and
    // which tied vertex comes first depends on the starting order and the comparisons made; a
    // stable sort could keep a different one.
    std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return key(in[size_t(a)]) < key(in[size_t(b)]); });
    std::vector<KXC_POLYVERTEX> kept;
    map->assign(in.size(), -1);
    for (size_t s = 0; s < order.size(); ++s) {
        const auto i = size_t(order[s]);
        if (s == 0 || key(in[i]) != key(in[size_t(order[s - 1])])) kept.push_back(in[i]);
        (*map)[i] = int32_t(kept.size()) - 1;
    }
    return kept;
}

TEST_F(VertexOptimize, KeptVerticesFollowTheSortOfWholeKeys) {
    struct Case {
        const char* name;
        int32_t count, spread;  // spread: range of each index member
        bool hiddenDiffer;      // ties differ in UV slots past uvCount
    } cases[] = {
        {"few distinct, ties alike", 3000, 3, false},
        {"few distinct, ties differ", 3000, 3, true},
        {"many distinct", 5000, 1000, true},
        {"members too wide to pack", 2000, 1 << 30, true},
    };
    options_.vtxPosEpsilon = options_.vtxNrmEpsilon = options_.vtxColEpsilon = 0.0f;
    options_.vtxUvEpsilon = options_.vtxWtEpsilon = 0.0f;
    std::mt19937 random(11);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::uniform_int_distribution<int32_t> index(0, c.spread - 1), uvs(0, 4), small(0, 2);
        std::vector<KXC_POLYVERTEX> in(size_t(c.count));
        for (KXC_POLYVERTEX& v : in) {
            v = {};
            v.position = index(random);
            v.normal = small(random) == 0 ? index(random) : 0;
            v.diffuse = small(random);
            v.uvCount = uvs(random);
            for (int32_t k = 0; k < 4; ++k) v.uv[k] = k < v.uvCount ? small(random) : c.hiddenDiffer ? index(random) : 0;
            v.weightCount = small(random);
            v.weightStart = v.weightCount ? small(random) : 0;
        }
        KXC_MESH& mesh = model_->mesh;
        zqcClearArray(&mesh.polygonVertices);
        for (const KXC_POLYVERTEX& v : in) *zqcGrowArray(&mesh.polygonVertices) = v;
        std::vector<int32_t> expectedMap, map(in.size(), -1);
        const std::vector<KXC_POLYVERTEX> expected = ReferenceVertexOrder(in, &expectedMap);
        ASSERT_EQ(zqcOptimizeVertexList(&mesh, map.data(), &options_), 0);
        EXPECT_EQ(map, expectedMap);
        ASSERT_EQ(mesh.polygonVertices.count, int32_t(expected.size()));
        // Compared byte for byte with the unused UV slots included, since where ties differ only
        // those slots show which of them was kept.
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(std::memcmp(&mesh.polygonVertices[int32_t(i)], &expected[i], sizeof(KXC_POLYVERTEX)), 0) << i;
    }
}

TEST_F(VertexOptimize, WeightRunsMergeInTheOrderOfTheStableSort) {
    struct Case {
        const char* name;
        int32_t maxRun;
    } cases[] = {{"short runs", 4}, {"runs longer than four", 6}};
    std::mt19937 random(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::uniform_int_distribution<int32_t> length(0, c.maxRun), node(-1, 3), pick(0, 5);
        // 0.25 and 0.2502 lie within epsilon of each other. 0.0 and -0.0 compare equal but differ
        // in their bytes, so the memcmp at the end shows which of two tied runs was copied, and
        // that depends on the sort being stable.
        const float values[] = {0.25f, 0.75f, 0.0f, -0.0f, 0.5f, 0.2502f};
        std::vector<KXC_WEIGHT> weights;
        std::vector<std::pair<int32_t, int32_t>> runs;  // start, count
        for (int32_t v = 0; v < 4000; ++v) {
            const int32_t n = length(random);
            runs.push_back({int32_t(weights.size()), n});
            for (int32_t k = 0; k < n; ++k) weights.push_back({node(random), values[pick(random)]});
        }
        // Reference: stable sort by nodes, count, weights; neighbours within
        // epsilon share the first one's copy.
        std::vector<int32_t> order(runs.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = int32_t(i);
        const KXC_WEIGHT* w = weights.data();
        std::stable_sort(order.begin(), order.end(), [&](int32_t x, int32_t y) {
            const auto [as, ac] = runs[size_t(x)];
            const auto [bs, bc] = runs[size_t(y)];
            // Nodes decide first, over the length both runs have; then the shorter run goes first;
            // only then do the weights count. Nodes {1, 2} come before {1, 2, 3} whatever their
            // weights are.
            for (int32_t k = 0; k < std::min(ac, bc); ++k)
                if (w[as + k].node != w[bs + k].node) return w[as + k].node < w[bs + k].node;
            if (ac != bc) return ac < bc;
            for (int32_t k = 0; k < ac; ++k)
                if (w[as + k].weight != w[bs + k].weight) return w[as + k].weight < w[bs + k].weight;
            return false;
        });
        const float epsilon = 0.001f;
        std::vector<KXC_WEIGHT> expected;
        std::vector<int32_t> expectedStart(runs.size());
        for (size_t s = 0; s < order.size(); ++s) {
            const auto [start, count] = runs[size_t(order[s])];
            bool same = false;
            if (s > 0) {
                // Compares with the run just before in sorted order, even if that one was itself
                // merged, and with no other. With equal nodes, the weights (0.25, 0), (0.25, 0.5),
                // (0.2502, 0) stay three runs, because the first and the third are not neighbours.
                const auto [ps, pc] = runs[size_t(order[s - 1])];
                same = pc == count;
                // Two empty runs match without entering this loop. Empty runs sort to the front,
                // so all of them get start 0, and so does the first run that has weights.
                for (int32_t k = 0; k < count && same; ++k) {
                    const float d = w[start + k].weight - w[ps + k].weight;
                    same = w[start + k].node == w[ps + k].node && d * d < epsilon * epsilon;
                }
            }
            if (same) {
                expectedStart[size_t(order[s])] = expectedStart[size_t(order[s - 1])];
                continue;
            }
            expectedStart[size_t(order[s])] = int32_t(expected.size());
            expected.insert(expected.end(), w + start, w + start + count);
        }

        KXC_MESH& mesh = model_->mesh;
        zqcClearArray(&mesh.polygonVertices);
        zqcClearArray(&mesh.weights);
        for (const KXC_WEIGHT& x : weights) *zqcGrowArray(&mesh.weights) = x;
        // Adds one vertex per run in the same order. Merging weight runs leaves the vertices in
        // place and changes only their starts, so vertex i can be checked against run i below.
        for (const auto& [start, count] : runs) {
            KXC_POLYVERTEX* v = AddVertex();
            v->weightStart = start;
            v->weightCount = count;
        }
        ASSERT_EQ(zqcMergeWeightSets(&mesh, epsilon), 0);
        ASSERT_EQ(mesh.weights.count, int32_t(expected.size()));
        EXPECT_EQ(std::memcmp(mesh.weights.items, expected.data(), expected.size() * sizeof(KXC_WEIGHT)), 0);
        for (size_t i = 0; i < runs.size(); ++i) ASSERT_EQ(mesh.polygonVertices[int32_t(i)].weightStart, expectedStart[i]) << i;
    }
}

}  // namespace
