/*
 * Checks how an object's subobjects and their triangle groups are named, sorted, pruned and given
 * picture lists. The helpers build the linked lists by hand on the fixture's object_, then a test
 * runs one pass over them and reads the lists back from the head. Groups hang off subobjects and
 * name materials by index, so the materials a pass looks up are added before it runs. Tests
 * compare keys or group names in list order, which makes both the sorting and the relinking
 * visible.
 */
#include "model/meshset_fixture.h"

namespace {

class SubObjects : public MeshsetTest {
protected:
    KXC_SUBOBJECT* AddSub(uint32_t key) {
        auto* s = static_cast<KXC_SUBOBJECT*>(ZQC_MALLOC(sizeof(KXC_SUBOBJECT)));
        zqcInitSubObject(s);
        s->key = key;
        // The list links this very struct, so the returned pointer stays usable for adding groups
        // and for comparing with the list head later.
        zqcAppendSubObject(&object_->subObjects, s);
        return s;
    }
    KXC_TRIGROUP* AddGroup(KXC_SUBOBJECT* s, const char* name, int32_t material, int32_t skinMatrix = -1,
                           int32_t weights = 0, std::vector<std::array<int32_t, 3>> corners = {{0, 1, 2}}) {
        auto* g = static_cast<KXC_TRIGROUP*>(ZQC_MALLOC(sizeof(KXC_TRIGROUP)));
        zqcInitTriangleGroup(g);
        zqcSetText(&g->name, name);
        g->materialIndex = material;
        g->skinMatrixIndex = skinMatrix;
        g->weightsPerVertex = weights;
        for (const auto& c : corners) {
            KXC_TRIANGLE* t = zqcGrowArray(&g->triangles);
            zqcInitTriangle(t);
            // Three words are the three corner indices, stored directly in the triangle's inline
            // data.
            t->wordCount = 3;
            std::copy(c.begin(), c.end(), t->inlineData);
        }
        zqcAppendTriGroup(&s->groups, g);
        // Appending a group does not update the object's meshset count for the test, so it is
        // raised by hand. The degenerate triangle test relies on it to see the count fall from 3
        // to 1.
        ++zqcMeshsetCount(object_);
        return g;
    }
    static std::vector<std::string> Names(KXC_SUBOBJECT* s) {
        std::vector<std::string> out;
        for (KXC_TRIGROUP* g = s->groups.head; g; g = g->next) out.push_back(g->name.c_str());
        return out;
    }
};

TEST_F(SubObjects, TypeNames) {
    const std::pair<uint32_t, const char*> cases[] = {
        {0x101, "rgd_op"}, {0x102, "rgd_tr"}, {0x104, "rgd_pt"}, {0x201, "plb_op"},
        {0x202, "plb_tr"}, {0x204, "plb_pt"}, {0x000, "rgd_op"}, {0x303, "rgd_op"},
    };
    // A key outside the six known pairs, such as 0 or 0x303, falls back to "rgd_op".
    for (const auto& [key, name] : cases) EXPECT_STREQ(zqcGetSubObjectTypeName(key), name) << std::hex << key;
}

// The low byte decides first, in the order 1, 4, 2, and the next byte breaks ties. So 0x204 sorts
// before 0x102, although its value is larger.
TEST_F(SubObjects, OrderIsKindMajorThenSkinning) {
    struct Case {
        std::vector<uint32_t> keys, order;
    } cases[] = {
        {{0x202, 0x101, 0x204, 0x102}, {0x101, 0x204, 0x102, 0x202}},
        {{0x202, 0x102, 0x204, 0x104, 0x201, 0x101}, {0x101, 0x201, 0x104, 0x204, 0x102, 0x202}},
        // Keys without skinning bits or of another kind come first.
        {{0x101, 0x001, 0x100}, {0x100, 0x001, 0x101}},
    };
    for (const Case& c : cases) {
        zqcClearList(&object_->subObjects);
        for (uint32_t key : c.keys) AddSub(key);
        ASSERT_EQ(zqcSortSubObjects(&object_->subObjects), 0);
        std::vector<uint32_t> order;
        for (KXC_SUBOBJECT* s = object_->subObjects.head; s; s = s->next) order.push_back(s->key);
        EXPECT_EQ(order, c.order);
        // Walking from the head never reads the tail pointer, so it is checked separately: a sort
        // that left it stale would make later appends go wrong.
        EXPECT_EQ(object_->subObjects.tail->key, c.order.back());
    }
}

// Material is the major key. Within one material, rigid groups go by skin matrix with -1 first,
// while pliable groups go by weights per vertex with -1 last. Equal keys keep their insertion
// order, as m0_s1 and m0_s1_b show.
TEST_F(SubObjects, GroupsOrderByMaterialThenSkinMatrixOrWeights) {
    for (int i = 0; i < 2; ++i) AddMaterial("m", 0);
    object_->matrixCount = 3;
    KXC_SUBOBJECT* rigid = AddSub(0x101);
    AddGroup(rigid, "m1_s2", 1, 2);
    AddGroup(rigid, "m0_s1", 0, 1);
    AddGroup(rigid, "m1_s0", 1, 0);
    AddGroup(rigid, "m0_none", 0, -1);
    AddGroup(rigid, "m0_s1_b", 0, 1);
    AddGroup(rigid, "m0_s7", 0, 7);  // beyond the matrix count: kept, last
    KXC_SUBOBJECT* pliable = AddSub(0x201);
    AddGroup(pliable, "w4", 0, -1, 4);
    AddGroup(pliable, "w_none", 0, -1, -1);
    AddGroup(pliable, "w2", 0, -1, 2);
    AddGroup(pliable, "m1_w2", 1, -1, 2);
    ASSERT_EQ(zqcSortAllTriGroups(object_), 0);
    EXPECT_EQ(Names(rigid), (std::vector<std::string>{"m0_none", "m0_s1", "m0_s1_b", "m0_s7", "m1_s0", "m1_s2"}));
    EXPECT_EQ(Names(pliable), (std::vector<std::string>{"w2", "w4", "w_none", "m1_w2"}));
    EXPECT_EQ(rigid->groups.count, 6);
}

// A triangle is degenerate when two of its corner indices are equal, as in {2, 1, 2}; the
// survivors keep their order.
TEST_F(SubObjects, DegenerateTrianglesGoAndEmptyGroupsWithThem) {
    KXC_SUBOBJECT* a = AddSub(0x101);
    KXC_TRIGROUP* mixed = AddGroup(a, "mixed", 0, 0, 0, {{0, 0, 1}, {0, 1, 2}, {2, 1, 2}, {3, 4, 5}, {5, 4, 5}});
    AddGroup(a, "flat", 0, 0, 0, {{1, 1, 1}, {2, 3, 2}});
    KXC_SUBOBJECT* b = AddSub(0x202);
    AddGroup(b, "gone", 0, 0, 0, {{4, 4, 2}});
    ASSERT_EQ(zqcMeshsetCount(object_), 3);
    ASSERT_EQ(zqcRemoveDegenerateTriangles(object_), 0);
    EXPECT_EQ(Corners(mixed), (std::vector<std::array<int32_t, 3>>{{0, 1, 2}, {3, 4, 5}}));
    EXPECT_EQ(Names(a), (std::vector<std::string>{"mixed"}));
    // Subobject b lost its only group, so it is removed as well.
    EXPECT_EQ(object_->subObjects.count, 1);
    EXPECT_EQ(object_->subObjects.head, a);
    EXPECT_EQ(zqcMeshsetCount(object_), 1);
}

// Each list is sorted and free of duplicates: pictures 3 and 1 from the first material and 1 and 4
// from the second give 1, 3, 4.
TEST_F(SubObjects, PictureListsCollectTheirGroupsTextures) {
    for (int i = 0; i < 5; ++i) zqcInitPicture(zqcGrowArray(&object_->pictures));
    const int32_t first = AddMaterial("a", 0), second = AddMaterial("b", 0), bare = AddMaterial("c", 0);
    for (auto [material, picture] : {std::pair{first, 3}, {first, 1}, {second, 1}, {second, 4}}) {
        KXC_TEXTURE* t = zqcGrowArray(&object_->materials[material].textures);
        zqcInitTexture(t);
        t->pictureIndex = picture;
    }
    KXC_SUBOBJECT* both = AddSub(0x101);
    AddGroup(both, "g1", first);
    AddGroup(both, "g2", second);
    KXC_SUBOBJECT* plain = AddSub(0x102);
    AddGroup(plain, "g3", bare);
    ASSERT_EQ(zqcBuildSubPictureLists(object_), 0);
    EXPECT_EQ(std::vector<int32_t>(both->array.items, both->array.items + both->array.count),
              (std::vector<int32_t>{1, 3, 4}));
    EXPECT_EQ(plain->array.count, 0);
}

}  // namespace
