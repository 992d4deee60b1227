/*
 * Tests how the meshsets of one object are joined into shared vertex lists, and what becomes of
 * their indices, node tables, keys and list numbers. The first fixture builds meshsets by hand,
 * each with one triangle group, runs zqcUniteVertexLists and checks the lists and indices that
 * result; some tests also read every corner back as values and expect them unchanged. One test
 * replays the joining rules on counts and sets alone and expects the same choices. The second
 * fixture takes two quads through the stages from marking node usage to conversion and checks
 * which list each group ends up in.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "model/zqc_model.h"
#include "driver/zqc_stages.h"
#include "model/zqc_unify.h"
#include "support/zqc_test_support.h"

namespace {

// Describes one meshset for AddMeshset. Each setter writes one member and returns the spec itself,
// so a table row names only what differs from the defaults: Spec().Key(0x102) is a three-vertex
// meshset with normals and one UV set, under another key.
struct MeshsetSpec {
    int32_t vertices = 3;
    uint32_t attributes = 0x1;
    int32_t uvSets = 1;
    int32_t weightsPerVertex = 0;
    int32_t uvFormat = 2;
    uint32_t key = 0x101;
    int32_t node = 0;
    std::vector<int32_t> nodeTable;
    std::vector<std::pair<uint32_t, uint32_t>> morphs;  // id, presence

    MeshsetSpec& Vertices(int32_t v) { return vertices = v, *this; }
    MeshsetSpec& Attributes(uint32_t v) { return attributes = v, *this; }
    MeshsetSpec& UvSets(int32_t v) { return uvSets = v, *this; }
    MeshsetSpec& PerVertex(int32_t v) { return weightsPerVertex = v, *this; }
    MeshsetSpec& UvFormat(int32_t v) { return uvFormat = v, *this; }
    MeshsetSpec& Key(uint32_t v) { return key = v, *this; }
    MeshsetSpec& Node(int32_t v) { return node = v, *this; }
    MeshsetSpec& Table(std::vector<int32_t> v) { return nodeTable = std::move(v), *this; }
    MeshsetSpec& Morphs(std::vector<std::pair<uint32_t, uint32_t>> v) { return morphs = std::move(v), *this; }
};
using Spec = MeshsetSpec;

// What one triangle corner stands for, read through its meshset's indices.
std::vector<float> Resolve(const KXC_MESH* m, int32_t vertex) {
    // The result holds values, not indices, so it stays the same when uniting moves a vertex and
    // its data to another place in the arrays. Lost or added data changes its length and shows up
    // too.
    const KXC_POLYVERTEX& v = m->polygonVertices[vertex];
    std::vector<float> out;
    auto add3 = [&](const KXC_ARRAY<KXC_FLOAT3>& a, int32_t i) {
        if (a.count == 0) return;
        out.insert(out.end(), {a[i].x, a[i].y, a[i].z});
    };
    add3(m->positions, v.position);
    add3(m->normals, v.normal);
    if (m->diffuse.count) out.insert(out.end(), {m->diffuse[v.diffuse].r, m->diffuse[v.diffuse].a});
    for (int32_t k = 0; k < v.uvCount; ++k) out.insert(out.end(), {m->uvs[v.uv[k]].u, m->uvs[v.uv[k]].v});
    // The node goes in as the weight stores it. AddMeshset stores node indices, not places in the
    // node table, so uniting may extend or reorder the table but must leave these values alone.
    for (int32_t w = 0; w < v.weightCount; ++w)
        out.insert(out.end(), {float(m->weights[v.weightStart + w].node), m->weights[v.weightStart + w].weight});
    for (int32_t t = 0; t < m->morphTargets.count; ++t) {
        const KXC_MORPHTARGET& target = m->morphTargets[t];
        // Morph targets have no indices of their own and are read with the base position and
        // normal indices, so their arrays have to grow in step with the base arrays when lists are
        // joined.
        if (target.presence & 0x1) add3(target.positions, v.position);
        if (target.presence & 0x2) add3(target.normals, v.normal);
    }
    return out;
}

class UnifyLists : public ConverterTest {
protected:
    void SetUp() override {
        ConverterTest::SetUp();
        object_ = scene_.AddObject("obj");
        options_.vertexFormat = 0;
        options_.maxMatrixInMeshset = -1;
        options_.uniteVertexList = ZQC_UNITE_OBJECT;
    }

    int32_t AddNode(int32_t parent) {
        KXC_NODE* n = zqcGrowArray(&object_->nodes);
        zqcInitNode(n);
        n->parent = parent;
        return object_->nodes.count - 1;
    }

    KXC_SUBOBJECT* AddSubObject(uint32_t key) {
        auto* s = static_cast<KXC_SUBOBJECT*>(ZQC_MALLOC(sizeof(KXC_SUBOBJECT)));
        zqcInitSubObject(s);
        s->key = key;
        zqcAppendSubObject(&object_->subObjects, s);
        return s;
    }

    template <class T>
    static void Fill(KXC_ARRAY<T>* a, int32_t n, const std::function<T(int32_t)>& value) {
        for (int32_t i = 0; i < n; ++i) *zqcGrowArray(a) = value(i);
    }

    // A meshset with distinct values everywhere and one group whose
    // triangles use every vertex (or `triangles` given ones).
    KXC_MESH* AddMeshset(const MeshsetSpec& s, KXC_SUBOBJECT* sub = nullptr,
                         std::vector<std::array<int32_t, 3>> triangles = {}) {
        // Every meshset starts a thousand above the last, so with up to a thousand vertices each,
        // no position of one equals a position of another and a corner read from the wrong meshset
        // shows. serial_ runs on across the cases of a test.
        const float base = float(++serial_) * 1000.0f;
        auto* m = static_cast<KXC_MESH*>(ZQC_MALLOC(sizeof(KXC_MESH)));
        zqcInitMesh(m);
        m->attributeFlags = s.attributes;
        m->uvSetCount = s.uvSets;
        m->weightsPerVertex = s.weightsPerVertex;
        m->uvFormat = s.uvFormat;
        m->key = s.key;
        m->nodeIndex = s.node;
        Fill<KXC_POLYVERTEX>(&m->polygonVertices, s.vertices, [&](int32_t i) {
            KXC_POLYVERTEX v{};
            v.position = v.normal = i;
            v.diffuse = (s.attributes & 0x8) ? i : 0;
            v.uvCount = s.uvSets;
            for (int32_t k = 0; k < s.uvSets; ++k) v.uv[k] = i * s.uvSets + k;
            v.weightCount = s.weightsPerVertex;
            v.weightStart = i * s.weightsPerVertex;
            return v;
        });
        Fill<KXC_FLOAT3>(&m->positions, s.vertices, [&](int32_t i) { return KXC_FLOAT3{base + float(i), 1, 2}; });
        if (s.attributes & 0x1)
            Fill<KXC_FLOAT3>(&m->normals, s.vertices, [&](int32_t i) { return KXC_FLOAT3{0, base + float(i), 0}; });
        if (s.attributes & 0x8)
            Fill<KXC_COLOR>(&m->diffuse, s.vertices, [&](int32_t i) { return KXC_COLOR{base + float(i), 0, 0, 0.5f}; });
        Fill<KXC_FLOAT2>(&m->uvs, s.vertices * s.uvSets, [&](int32_t i) { return KXC_FLOAT2{base, float(i)}; });
        if (s.weightsPerVertex > 0 && !s.nodeTable.empty())
            Fill<KXC_WEIGHT>(&m->weights, s.vertices * s.weightsPerVertex, [&](int32_t i) {
                // Goes round the node table: with table {3, 5} and two weights per vertex, each
                // vertex is tied to nodes 3 and 5. The weights are markers that rise from base and
                // do not add up to 1.
                return KXC_WEIGHT{s.nodeTable[size_t(i) % s.nodeTable.size()], base + float(i)};
            });
        for (int32_t n : s.nodeTable) *zqcGrowArray(&m->nodeTable) = n;
        for (auto [id, presence] : s.morphs) {
            KXC_MORPHTARGET* t = zqcGrowArray(&m->morphTargets);
            zqcInitMorphTarget(t);
            t->id = id;
            t->presence = presence;
            if (presence & 0x1)
                Fill<KXC_FLOAT3>(&t->positions, s.vertices,
                                 [&](int32_t i) { return KXC_FLOAT3{base + float(i), 9, float(id)}; });
            if (presence & 0x2)
                Fill<KXC_FLOAT3>(&t->normals, s.vertices,
                                 [&](int32_t i) { return KXC_FLOAT3{9, base - float(i), float(id)}; });
        }
        zqcAppendMesh(&object_->meshes, m);

        // Unless told otherwise, meshsets land in the first subobject, which has the key of the
        // meshset that created it. A later meshset with another key still goes there, so in these
        // tests only the key stored in the meshset itself can keep two of them apart.
        if (!sub) sub = object_->subObjects.head ? object_->subObjects.head : AddSubObject(s.key);
        auto* g = static_cast<KXC_TRIGROUP*>(ZQC_MALLOC(sizeof(KXC_TRIGROUP)));
        zqcInitTriangleGroup(g);
        g->meshset = m;
        // Three vertices per triangle and none shared: 9 vertices give (0,1,2), (3,4,5) and
        // (6,7,8). One or two left over stay unused, and with fewer than three the group has no
        // triangles at all.
        if (triangles.empty())
            for (int32_t i = 0; i + 2 < s.vertices; i += 3) triangles.push_back({i, i + 1, i + 2});
        for (const auto& t : triangles) {
            KXC_TRIANGLE* tri = zqcGrowArray(&g->triangles);
            zqcInitTriangle(tri);
            std::copy(t.begin(), t.end(), tri->inlineData);
        }
        zqcAppendTriGroup(&sub->groups, g);
        return m;
    }

    // Every corner of every group, resolved to its values.
    std::vector<std::vector<float>> Corners() const {
        std::vector<std::vector<float>> out;
        // Walks subobjects, groups and triangles in list order and reads each corner through the
        // group's current meshset pointer. Comparing the result before and after uniting thus
        // checks the pointers, the raised indices and the copied data at once, and that no group
        // changed place.
        for (KXC_SUBOBJECT* s = object_->subObjects.head; s; s = s->next)
            for (KXC_TRIGROUP* g = s->groups.head; g; g = g->next)
                for (int32_t t = 0; t < g->triangles.count; ++t)
                    for (int32_t k = 0; k < 3; ++k) out.push_back(Resolve(g->meshset, g->triangles[t].inlineData[k]));
        return out;
    }

    std::vector<KXC_TRIGROUP*> Groups() const {
        std::vector<KXC_TRIGROUP*> out;
        for (KXC_SUBOBJECT* s = object_->subObjects.head; s; s = s->next)
            for (KXC_TRIGROUP* g = s->groups.head; g; g = g->next) out.push_back(g);
        return out;
    }

    RecordScene scene_;
    KXC_OBJECT* object_ = nullptr;
    int32_t serial_ = 0;
};

// Limits are tried on both sides. 32,768 + 32,768 vertices make 65,536, whose highest index 65,535
// still fits in 16 bits; one vertex more does not. Tables {1, 2} and {2, 3} share node 2, so
// together they need three entries, too many for a limit of 2 but not for a limit of 3.
TEST_F(UnifyLists, CompatibilityRules) {
    // Nodes: 0 root; 1 and 3 directly below it; 2 under 1, 4 under 3.
    AddNode(-1), AddNode(0), AddNode(1), AddNode(0), AddNode(3);
    // The subtree rule applies only with ZQC_OBJECT_SEPARATE_NODES. Nodes 1 and 2 lie under one
    // child of the root and may join, 2 and 4 lie under different ones and may not, and the root
    // counts as apart from its children. The pair 4 and 3 shows that the later meshset may have
    // the lower node.
    struct Case {
        const char* what;
        MeshsetSpec a, b;
        int32_t mode = ZQC_UNITE_OBJECT;
        int32_t maxMatrices = -1;
        uint32_t objectFlags = 0;
        bool unites;
    } cases[] = {
        {"same", Spec(), Spec(), ZQC_UNITE_OBJECT, -1, 0, true},
        {"attribute flags", Spec(), Spec().Attributes(0x9), ZQC_UNITE_OBJECT, -1, 0, false},
        {"uv sets", Spec(), Spec().UvSets(2), ZQC_UNITE_OBJECT, -1, 0, false},
        {"weights per vertex", Spec(), Spec().PerVertex(2), ZQC_UNITE_OBJECT, -1, 0, false},
        {"uv format", Spec(), Spec().UvFormat(3), ZQC_UNITE_OBJECT, -1, 0, false},
        {"morph ids", Spec().Morphs({{1, 1}, {2, 1}}), Spec().Morphs({{1, 1}, {3, 1}}), ZQC_UNITE_OBJECT, -1, 0, false},
        {"morph flags", Spec().Morphs({{1, 1}}), Spec().Morphs({{1, 3}}), ZQC_UNITE_OBJECT, -1, 0, false},
        {"morph count", Spec().Morphs({{1, 1}}), Spec(), ZQC_UNITE_OBJECT, -1, 0, false},
        {"65,536 together", Spec().Vertices(32768), Spec().Vertices(32768), ZQC_UNITE_OBJECT, -1, 0, true},
        {"65,537 together", Spec().Vertices(32768), Spec().Vertices(32769), ZQC_UNITE_OBJECT, -1, 0, false},
        {"palette over", Spec().Table({1, 2}), Spec().Table({2, 3}), ZQC_UNITE_OBJECT, 2, 0, false},
        {"palette fits", Spec().Table({1, 2}), Spec().Table({2, 3}), ZQC_UNITE_OBJECT, 3, 0, true},
        {"palette unlimited", Spec().Table({1, 2}), Spec().Table({5, 6}), ZQC_UNITE_OBJECT, -1, 0, true},
        {"subobject key", Spec().Key(0x101), Spec().Key(0x102), ZQC_UNITE_SUBOBJECT, -1, 0, false},
        {"object ignores key", Spec().Key(0x101), Spec().Key(0x102), ZQC_UNITE_OBJECT, -1, 0, true},
        {"node differs", Spec().Node(1), Spec().Node(2), ZQC_UNITE_NODE, -1, 0, false},
        {"node same", Spec().Node(2), Spec().Node(2), ZQC_UNITE_NODE, -1, 0, true},
        {"one subtree", Spec().Node(1), Spec().Node(2), ZQC_UNITE_OBJECT, -1, ZQC_OBJECT_SEPARATE_NODES, true},
        {"two subtrees", Spec().Node(2), Spec().Node(4), ZQC_UNITE_OBJECT, -1, ZQC_OBJECT_SEPARATE_NODES, false},
        {"root and child", Spec().Node(0), Spec().Node(1), ZQC_UNITE_OBJECT, -1, ZQC_OBJECT_SEPARATE_NODES, false},
        {"order of nodes", Spec().Node(4), Spec().Node(3), ZQC_UNITE_OBJECT, -1, ZQC_OBJECT_SEPARATE_NODES, true},
        {"subtrees without tag", Spec().Node(2), Spec().Node(4), ZQC_UNITE_OBJECT, -1, 0, true},
    };
    for (const Case& c : cases) {
        KXC_MESH* a = AddMeshset(c.a);
        KXC_MESH* b = AddMeshset(c.b);
        options_.uniteVertexList = c.mode;
        options_.maxMatrixInMeshset = c.maxMatrices;
        object_->flags = c.objectFlags;
        EXPECT_EQ(zqcCanUniteMeshsets(b, a, object_, &options_), c.unites) << c.what;
        // The search of the whole step agrees with the single test.
        ASSERT_EQ(zqcUniteVertexLists(object_, &options_), 0);
        EXPECT_EQ(object_->meshes.count, c.unites ? 1 : 2) << c.what;
        zqcFreeSubObjects(&object_->subObjects);
        zqcFreeMeshes(&object_->meshes);
    }
}

TEST_F(UnifyLists, AppendedMeshsetsKeepEveryCornerValue) {
    const MeshsetSpec shape =
        Spec().Vertices(9).Attributes(0x9).UvSets(2).PerVertex(2).Table({3, 5}).Morphs({{7, 0x3}, {8, 0x1}});
    MeshsetSpec other = shape;
    other.nodeTable = {4, 5};
    other.vertices = 6;
    AddMeshset(shape);
    AddMeshset(other);
    AddMeshset(shape, nullptr, {{0, 4, 8}, {2, 2, 1}});
    const auto before = Corners();

    ASSERT_EQ(zqcUniteVertexLists(object_, &options_), 0);
    ASSERT_EQ(object_->meshes.count, 1);
    KXC_MESH* list = object_->meshes.head;
    // 9 + 6 + 9 vertices make 24, and two UVs and two weights for each make 48. The counts are
    // plain sums, so uniting only appends and does not look for equal values.
    EXPECT_EQ(list->polygonVertices.count, 24);
    EXPECT_EQ(list->positions.count, 24);
    EXPECT_EQ(list->uvs.count, 48);
    EXPECT_EQ(list->weights.count, 48);
    EXPECT_EQ(list->morphTargets[0].normals.count, 24);
    EXPECT_EQ(list->morphTargets[1].positions.count, 24);
    // {3, 5} and {4, 5} give each node once and in rising order; putting only the new node at the
    // end would leave 3, 5, 4.
    EXPECT_EQ(std::vector<int32_t>(list->nodeTable.items, list->nodeTable.items + list->nodeTable.count),
              (std::vector<int32_t>{3, 4, 5}));
    for (KXC_TRIGROUP* g : Groups()) EXPECT_EQ(g->meshset, list);
    EXPECT_EQ(Corners(), before);
    EXPECT_EQ(Groups()[2]->triangles[1].inlineData[0], 15 + 2);  // raised by 9 + 6

    zqcNumberVertexLists(object_);
    zqcLinkTriGroupVertexLists(object_);
    for (KXC_TRIGROUP* g : Groups()) EXPECT_EQ(g->vertexListIndex, 0);
}

// Two meshsets of equal size either fit one list or need two. 30,000 twice is 60,000 and fits,
// 40,000 twice is 80,000 and does not. With restart on, the room falls to 65,535 vertices: 32,768
// twice is one too many, while 32,767 twice makes 65,534 and fits.
TEST_F(UnifyLists, ListsFillUpToTheVertexLimit) {
    struct Case {
        int32_t each;
        int32_t lists;
        bool restart;  // strip restart at 65535 takes the last index
    } cases[] = {{40000, 2, false}, {30000, 1, false}, {32768, 1, false}, {32768, 2, true}, {32767, 1, true}};
    for (const Case& c : cases) {
        options_.useNvTriStirp = options_.nvEnableRestart = c.restart;
        options_.nvRestartIndex = 65535;
        AddMeshset(Spec().Vertices(c.each).Attributes(0));
        AddMeshset(Spec().Vertices(c.each).Attributes(0), nullptr, {{0, 1, 2}});
        ASSERT_EQ(zqcUniteVertexLists(object_, &options_), 0);
        EXPECT_EQ(object_->meshes.count, c.lists) << c.each;
        const KXC_TRIGROUP* second = Groups()[1];
        // The second group has the single triangle (0, 1, 2), so its first index is the offset it
        // was given: 30,000 behind 30,000 vertices, or still 0 in a list of its own.
        EXPECT_EQ(second->triangles[0].inlineData[0], c.lists == 1 ? c.each : 0) << c.each;
        // Read straight after uniting, with no separate numbering or linking, so the step itself
        // has to leave the group's list number up to date.
        EXPECT_EQ(second->vertexListIndex, c.lists - 1) << c.each;
        zqcFreeSubObjects(&object_->subObjects);
        zqcFreeMeshes(&object_->meshes);
    }
}

// The meshsets come with nodes 1, 2, 1, 2, so joining only neighbours would leave four lists. In
// node mode the third has to find the first again and the fourth the second, which gives the list
// numbers 0, 1, 0, 1. Meshset mode joins nothing, so the object can go on to node mode without
// being rebuilt.
TEST_F(UnifyLists, MeshsetModeAndNodeModeKeepListsApart) {
    AddNode(-1), AddNode(0), AddNode(0);
    for (int32_t node : {1, 2, 1, 2}) AddMeshset(Spec().Node(node));
    options_.uniteVertexList = ZQC_UNITE_MESHSET;
    ASSERT_EQ(zqcUniteVertexLists(object_, &options_), 0);
    EXPECT_EQ(object_->meshes.count, 4);

    options_.uniteVertexList = ZQC_UNITE_NODE;
    const auto before = Corners();
    ASSERT_EQ(zqcUniteVertexLists(object_, &options_), 0);
    ASSERT_EQ(object_->meshes.count, 2);
    EXPECT_EQ(object_->meshes.head->nodeIndex, 1);
    EXPECT_EQ(object_->meshes.tail->nodeIndex, 2);
    EXPECT_EQ(Corners(), before);
    zqcNumberVertexLists(object_);
    zqcLinkTriGroupVertexLists(object_);
    std::vector<int32_t> lists;
    for (KXC_TRIGROUP* g : Groups()) lists.push_back(g->vertexListIndex);
    EXPECT_EQ(lists, (std::vector<int32_t>{0, 1, 0, 1}));
}

// The bucketed search must choose exactly what asking every earlier list in
// turn would choose; this plays the rules out on counts and tables alone.
TEST_F(UnifyLists, SearchChoosesTheFirstCompatibleList) {
    AddNode(-1);
    // Starts a new child of the root at 1, 5 and 9 and hangs every other node on the one before
    // it, giving the chains 1-4, 5-8 and 9-11. Each subtree is one unbroken run of indices with
    // parents before children, and the subtree test below counts on that.
    for (int32_t i = 1; i < 12; ++i) AddNode(i % 4 == 1 ? 0 : i - 1);
    std::mt19937 random(11);
    auto pick = [&](int32_t n) { return int32_t(random() % uint32_t(n)); };
    for (int32_t mode : {ZQC_UNITE_OBJECT, ZQC_UNITE_SUBOBJECT, ZQC_UNITE_NODE}) {
        for (int32_t maxMatrices : {-1, 5}) {
            for (uint32_t flags : {0u, uint32_t(ZQC_OBJECT_SEPARATE_NODES)}) {
                options_.uniteVertexList = mode;
                options_.maxMatrixInMeshset = maxMatrices;
                object_->flags = flags;
                struct List {
                    MeshsetSpec start;
                    int32_t count;
                    std::set<int32_t> table;
                };
                std::vector<List> lists;
                std::vector<std::pair<int32_t, int32_t>> expected;  // list, offset
                for (int32_t i = 0; i < 300; ++i) {
                    MeshsetSpec s = Spec()
                                        .Vertices(1 + pick(3000))
                                        .Attributes(pick(2) ? 0x0u : 0x8u)
                                        .UvSets(0)
                                        .Key(pick(2) ? 0x201u : 0x202u)
                                        .Node(pick(12));
                    // Ends up with one to four different nodes from 0 to 9: the empty set is
                    // smaller than any bound drawn, and a set of four is smaller than none. The
                    // bound is drawn anew on each pass.
                    std::set<int32_t> table;
                    while (int32_t(table.size()) < 1 + pick(4)) table.insert(pick(10));
                    s.nodeTable.assign(table.begin(), table.end());
                    // All corners name vertex 0, so the index read back after uniting is the
                    // meshset's offset in its list.
                    AddMeshset(s, nullptr, {{0, 0, 0}});
                    int32_t chosen = -1;
                    for (size_t l = 0; l < lists.size() && chosen < 0; ++l) {
                        const List& list = lists[l];
                        std::set<int32_t> both = list.table;
                        both.insert(table.begin(), table.end());
                        // Two nodes share a subtree if no child of the root lies above the lower
                        // one, up to and including the higher. From 2 to 4 the parents are 2 and
                        // 3, so they belong together; from 3 to 6, node 5 has parent 0 and parts
                        // them. The root is parted from every other node by node 1.
                        const int32_t low = std::min(list.start.node, s.node), high = std::max(list.start.node, s.node);
                        bool apart = false;
                        for (int32_t n = low + 1; n <= high; ++n) apart |= object_->nodes[n].parent == 0;
                        // Comparing with the meshset that opened the list is enough, because every
                        // later member had to agree with it in whatever the mode looks at. Only
                        // the vertex count and the node set change as the list grows.
                        if (list.start.attributes != s.attributes || list.count + s.vertices > 65536 ||
                            (maxMatrices >= 0 && int32_t(both.size()) > maxMatrices) ||
                            (mode == ZQC_UNITE_SUBOBJECT && list.start.key != s.key) ||
                            (mode == ZQC_UNITE_NODE && list.start.node != s.node) || (flags && apart))
                            continue;
                        chosen = int32_t(l);
                    }
                    if (chosen < 0) {
                        expected.push_back({int32_t(lists.size()), 0});
                        lists.push_back({s, s.vertices, table});
                    } else {
                        expected.push_back({chosen, lists[size_t(chosen)].count});
                        lists[size_t(chosen)].count += s.vertices;
                        lists[size_t(chosen)].table.insert(table.begin(), table.end());
                    }
                }
                ASSERT_EQ(zqcUniteVertexLists(object_, &options_), 0);
                std::vector<std::pair<int32_t, int32_t>> got;
                for (KXC_TRIGROUP* g : Groups()) got.push_back({g->vertexListIndex, g->triangles[0].inlineData[0]});
                EXPECT_EQ(got, expected) << mode << " " << maxMatrices << " " << flags;
                EXPECT_EQ(object_->meshes.count, int32_t(lists.size()));
                zqcFreeSubObjects(&object_->subObjects);
                zqcFreeMeshes(&object_->meshes);
            }
        }
    }
}

// A meshset appended to an empty list begins at offset 0 too; it must not be
// taken for a list of its own, or what joins it would be freed with it.
TEST_F(UnifyLists, AnEmptyListStillCollectsWhatFollows) {
    // The empty meshset opens the list, the second joins it at offset 0 and the third at 0 + 3 =
    // 3, which leaves one list of six vertices.
    AddMeshset(Spec().Vertices(0));
    AddMeshset(Spec().Vertices(3));
    AddMeshset(Spec().Vertices(3));
    const auto before = Corners();
    ASSERT_EQ(zqcUniteVertexLists(object_, &options_), 0);
    ASSERT_EQ(object_->meshes.count, 1);
    EXPECT_EQ(object_->meshes.head->polygonVertices.count, 6);
    EXPECT_EQ(Corners(), before);
    EXPECT_EQ(Groups()[2]->triangles[0].inlineData[0], 3);
}

// Object mode joins meshsets with different keys, and the list gets the bits of both: 0x101 |
// 0x102 = 0x103.
TEST_F(UnifyLists, ListKeyCollectsTheBitsOfItsMeshsets) {
    AddMeshset(Spec().Key(0x101));
    AddMeshset(Spec().Key(0x102));
    ASSERT_EQ(zqcUniteVertexLists(object_, &options_), 0);
    ASSERT_EQ(object_->meshes.count, 1);
    EXPECT_EQ(object_->meshes.head->key, 0x103);
}

}  // namespace

namespace {

// Two quads on two nodes through the whole model conversion.
class UnifyDriver : public ConverterTest {
protected:
    void Build() {
        object_ = scene_.AddObject("obj");
        zqcSetText(&object_->sceneName, "obj");
        KXC_MATERIAL* m = zqcGrowArray(&object_->materials);
        zqcInitMaterial(m);
        zqcSetText(&m->name, "mat");
        AddNode("root", -1);
        for (const char* name : {"a", "b"}) AddQuad(AddNode(name, 0), float(object_->nodes.count));
    }
    int32_t AddNode(const char* name, int32_t parent) {
        KXC_NODE* n = zqcGrowArray(&object_->nodes);
        zqcInitNode(n);
        zqcSetText(&n->name, name);
        zqcSetText(&n->sceneName, name);
        n->parent = parent;
        const int32_t index = object_->nodes.count - 1;
        // Follows the parent's child link and then the sibling links to the first negative one and
        // writes the new index there, so children keep the order they were added in: b goes into
        // the sibling link of a. The array has already grown by now, so the pointer to a link
        // stays valid.
        if (parent >= 0) {
            int32_t* link = &object_->nodes[parent].firstChild;
            while (*link >= 0) link = &object_->nodes[*link].nextSibling;
            *link = index;
        }
        return index;
    }
    void AddQuad(int32_t node, float x) {
        KXC_MESHMODEL* model = zqcGrowArray(&object_->meshModels);
        zqcInitMeshModel(model);
        model->nodeIndex = node;
        KXC_MESH& mesh = model->mesh;
        *zqcGrowArray(&mesh.diffuse) = {0.7f, 0.7f, 0.7f, 1.0f};
        *zqcGrowArray(&mesh.specular) = {1, 1, 1, 1};
        *zqcGrowArray(&mesh.normals) = {0, 0, 1};
        auto* indices = static_cast<int32_t*>(ZQC_MALLOC(sizeof(int32_t) * 4));
        for (int32_t i = 0; i < 4; ++i) {
            *zqcGrowArray(&mesh.positions) = {x + float(i & 1), float(i >> 1), 0};
            KXC_POLYVERTEX* v = zqcGrowArray(&mesh.polygonVertices);
            *v = {};
            v->position = i;
        }
        // The corners were made row by row as (0,0), (1,0), (0,1), (1,1), counted from x. Taking
        // them as 0, 1, 3, 2 goes round the edge instead of crossing the quad, counterclockwise
        // about the normal (0, 0, 1).
        const int32_t order[4] = {0, 1, 3, 2};
        std::copy(order, order + 4, indices);
        KXC_POLYGON* p = zqcGrowArray(&model->polygons);
        *p = {};
        p->vertexCount = 4;
        p->vertices = indices;
        p->normal = {0, 0, 1};
    }
    int Convert() {
        if (int r = zqcMarkNodeUsage(object_, &options_)) return r;
        if (int r = zqcPrepareObject(object_, &options_)) return r;
        return zqcConvertModel(object_, &options_);
    }

    RecordScene scene_;
    KXC_OBJECT* object_ = nullptr;
};

// The quads sit on different nodes, so object mode puts both groups in list 0 and node mode gives
// each its own. Keeping the indices of the common format leaves two lists even in object mode;
// without that setting they join again.
TEST_F(UnifyDriver, ListsFollowTheUniteMode) {
    struct Case {
        const char* what;
        int32_t format, keepIndices, unite;
        std::vector<int32_t> lists;  // per group
    } cases[] = {
        {"object", 0, 0, ZQC_UNITE_OBJECT, {0, 0}},
        {"node", 0, 0, ZQC_UNITE_NODE, {0, 1}},
        {"common, indices kept", ZQC_VERTEX_FORMAT_COMMON, 1, ZQC_UNITE_OBJECT, {0, 1}},
        {"common, object", ZQC_VERTEX_FORMAT_COMMON, 0, ZQC_UNITE_OBJECT, {0, 0}},
    };
    for (const Case& c : cases) {
        Build();
        Rec().errors.clear();
        options_.vertexFormat = c.format;
        options_.commonKeepVertexIndex = c.keepIndices;
        options_.uniteVertexList = options_.commonVtxUniteVertexList = c.unite;
        ASSERT_EQ(Convert(), 0) << c.what;
        std::vector<int32_t> lists;
        for (KXC_SUBOBJECT* s = object_->subObjects.head; s; s = s->next)
            for (KXC_TRIGROUP* g = s->groups.head; g; g = g->next) {
                lists.push_back(g->vertexListIndex);
                EXPECT_EQ(g->meshset->vertexListIndex, g->vertexListIndex) << c.what;
                // Every strip index names a vertex of the group's list.
                for (int32_t k = 0; k < g->strips.count; ++k)
                    for (int32_t i = 0; i < g->strips[k].vertexCount; ++i)
                        EXPECT_LT(g->strips[k].indices[i], g->meshset->polygonVertices.count) << c.what;
            }
        EXPECT_EQ(lists, c.lists) << c.what;
        EXPECT_EQ(object_->meshes.count, c.lists.back() + 1) << c.what;
        EXPECT_TRUE(Rec().errors.empty()) << c.what;
    }
}

}  // namespace
