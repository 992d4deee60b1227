/*
 * Builds small objects in memory and checks how their materials are named, sorted and merged, and
 * how their motions are dropped or joined. The fixture's helpers append to one object whose parts
 * refer to each other by index: polygons and motions name a material, and motions may also name a
 * texture. Sorting or merging therefore has to rewrite those indices, and most checks read them
 * back afterwards. Where motions affect a sort, zqcCountMaterialMotions runs before it.
 */
#include <cstring>
#include <string>
#include <vector>

#include <tuple>

#include "materials/zqc_material.h"
#include "motion/zqc_motion.h"
#include "support/zqc_test_support.h"

namespace {

// Merging of equal materials is on by default here, so a test that expects two equal materials to
// survive must give a reason that keeps them apart.
class MaterialOrder : public ConverterTest {
protected:
    void SetUp() override {
        ConverterTest::SetUp();
        object_ = scene_.AddObject("Obj");
        options_.mergeMaterialByProperty = 1;
        options_.matNameListSortType = 0;
    }

    // Callers set fields through the returned pointer before adding the next material, so no test
    // relies on an element keeping its address while the array grows.
    KXC_MATERIAL* AddMaterial(const char* name) {
        KXC_MATERIAL* m = zqcGrowArray(&object_->materials);
        zqcInitMaterial(m);
        zqcSetText(&m->name, name);
        return m;
    }

    KXC_TEXTURE* AddTexture(KXC_MATERIAL* m, int32_t kind, int32_t picture) {
        KXC_TEXTURE* t = zqcGrowArray(&m->textures);
        zqcInitTexture(t);
        t->mapKind = kind;
        t->pictureIndex = picture;
        return t;
    }

    // Returns an index and not a pointer, because child nodes and models refer to a node by its
    // index. A parent of -1 makes a root.
    int32_t AddNode(int32_t parent) {
        KXC_NODE* n = zqcGrowArray(&object_->nodes);
        zqcInitNode(n);
        n->parent = parent;
        return object_->nodes.count - 1;
    }

    // A model on `node` with one polygon per material index.
    KXC_MESHMODEL* AddModel(int32_t node, std::vector<int32_t> materials) {
        KXC_MESHMODEL* model = zqcGrowArray(&object_->meshModels);
        zqcInitMeshModel(model);
        model->nodeIndex = node;
        for (int32_t mi : materials) {
            KXC_POLYGON* p = zqcGrowArray(&model->polygons);
            *p = {};
            p->materialIndex = mi;
        }
        return model;
    }

    // Each inner list is one key: the time first, then one value for each channel bit. Type 0
    // holds one value and type 1 two, as in {0, 0.5f, 0.0f} for a U and V offset. The motion joins
    // the object's list, and the fixture does not free it.
    KXC_MOTION* AddMotion(int32_t material, uint32_t channel, int32_t texture, int32_t keyType,
                          std::vector<std::vector<float>> keys) {
        auto* m = static_cast<KXC_MOTION*>(ZQC_MALLOC(sizeof(KXC_MOTION)));
        zqcInitMotion(m);
        m->owner = material;
        m->secondOwner = texture;
        m->channel = channel;
        m->keyType = keyType;
        m->keyCount = static_cast<int32_t>(keys.size());
        // zqcKeySize gives bytes, while the copy below steps in floats. A key list must not be
        // longer than this stride, or it would run into the next key.
        const size_t words = zqcKeySize(keyType) / sizeof(float);
        auto* data = static_cast<float*>(ZQC_MALLOC(sizeof(float) * words * keys.size()));
        // Clearing the block first means that words a short key list leaves out read as zero.
        std::memset(data, 0, sizeof(float) * words * keys.size());
        for (size_t k = 0; k < keys.size(); ++k)
            for (size_t w = 0; w < keys[k].size(); ++w) data[k * words + w] = keys[k][w];
        m->keys = data;
        zqcAppendMotion(&object_->materialMotions, m);
        return m;
    }

    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (int32_t i = 0; i < object_->materials.count; ++i) names.push_back(object_->materials[i].name.c_str());
        return names;
    }

    RecordScene scene_;
    KXC_OBJECT* object_ = nullptr;
};

TEST_F(MaterialOrder, TagSectionsAreStrippedFromNames) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Only a section at the end goes, and only if a known letter follows the K: q is not one, and
    // a bare "__K" stays. In "a___Kx2" the tag takes the last two underscores and leaves "a_".
    for (const Case& c : {Case{"skin__Kd1", "skin"}, Case{"skin__Kq1", "skin__Kq1"}, Case{"a___Kx2", "a_"},
                          Case{"a__K_b__Ks", "a__K_b"}, Case{"a__Kzb__Ku", "a__Kzb"}, Case{"a__K", "a__K"},
                          Case{"plain", "plain"}}) {
        // The function takes a writable buffer, so each literal is copied first.
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%s", c.in);
        EXPECT_STREQ(zqcStripMaterialTags(buffer), c.out) << c.in;
    }
}

TEST_F(MaterialOrder, RepeatedOutputNamesAreNumbered) {
    for (const char* name : {"Mat", "Mat__Kd1", "Other", "Mat"}) AddMaterial(name);
    ASSERT_EQ(zqcMakeMaterialNames(&object_->materials, "Obj"), 0);
    // Names are compared after their tags are stripped, so "Mat__Kd1" counts as the second "Mat".
    // Numbering starts at 2, and "Other" in between does not restart it.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Obj_Mat", "Obj_Mat__2", "Obj_Other", "Obj_Mat__3"}));
}

TEST_F(MaterialOrder, SortOrdersByKeysAndMergesEqualMaterials) {
    KXC_MATERIAL* late = AddMaterial("late");
    late->sortKey = 2;
    AddMaterial("a");
    AddMaterial("b");  // equal to "a" in every value
    KXC_MATERIAL* red = AddMaterial("red");
    red->diffuse.r = 0.5f;
    AddTexture(AddMaterial("textured"), 1, 0);
    // One polygon for each material, in creation order, lets the test read the old-to-new index
    // mapping straight from the polygons.
    AddModel(0, {0, 1, 2, 3, 4});
    // The name list is built before the sort, while "a" and "b" are still separate materials;
    // afterwards only one of the two names is left in the material array.
    ASSERT_EQ(zqcBuildMaterialNameList(&object_->materialNames, &object_->materials), 0);

    ASSERT_EQ(zqcSortMaterials(object_, &options_), 0);

    // Untextured before textured (fewer textures), red before white, sort key last.
    EXPECT_EQ(Names(), (std::vector<std::string>{"red", "a", "textured", "late"}));
    std::vector<int32_t> used;
    for (int32_t p = 0; p < object_->meshModels[0].polygons.count; ++p)
        used.push_back(object_->meshModels[0].polygons[p].materialIndex);
    // Read by old index: late moves from 0 to 3, a and b both become 1, red moves from 3 to 0 and
    // textured from 4 to 2.
    EXPECT_EQ(used, (std::vector<int32_t>{3, 1, 1, 0, 2}));

    // The name list keeps both names of the merged material until sorted.
    ASSERT_EQ(zqcSortMaterialNameList(&object_->materialNames, &options_), 0);
    std::vector<std::pair<int32_t, std::string>> list;
    for (int32_t i = 0; i < object_->materialNames.count; ++i)
        list.emplace_back(object_->materialNames[i].index, object_->materialNames[i].name);
    // Entries that share an index but differ in name both stay, so "b" can still be looked up and
    // leads to the material that was kept.
    EXPECT_EQ(list, (std::vector<std::pair<int32_t, std::string>>{
                        {0, "red"}, {1, "a"}, {1, "b"}, {2, "textured"}, {3, "late"}}));
}

TEST_F(MaterialOrder, NameListDropsRepeatsAndChecksItsSortType) {
    AddMaterial("same__Kd1");
    AddMaterial("same");
    AddMaterial("alpha");
    // The list stores names without tags, so the first two entries both read "same". Once they
    // share index 0 as well, they are repeats and one is dropped.
    ASSERT_EQ(zqcBuildMaterialNameList(&object_->materialNames, &object_->materials), 0);
    object_->materialNames[1].index = 0;  // as after a merge
    // Type 1 orders by name: "alpha" with index 2 comes before "same" with index 0. Type 0, used
    // in the test above, orders by index.
    options_.matNameListSortType = 1;
    ASSERT_EQ(zqcSortMaterialNameList(&object_->materialNames, &options_), 0);
    ASSERT_EQ(object_->materialNames.count, 2);
    EXPECT_STREQ(object_->materialNames[0].name, "alpha");
    EXPECT_STREQ(object_->materialNames[1].name, "same");

    // An unknown sort type is refused: the return value and the recorded error carry the same
    // code, 300.
    options_.matNameListSortType = 7;
    EXPECT_EQ(zqcSortMaterialNameList(&object_->materialNames, &options_), 300);
    EXPECT_EQ(Rec().errors, (std::vector<ErrorMessage>{{300, "ILLEGAL MATERIAL NAME SORT TYPE"}}));
}

TEST_F(MaterialOrder, AnimatedOrSeparatedMaterialsStayApart) {
    AddMaterial("a");
    AddMaterial("b");
    // Apart from their names, this motion is the only difference between the two materials, and it
    // is enough to stop the merge.
    AddMotion(1, 2, 0, 0, {{0, 0.5f}});
    options_.outputMaterialMotion = 1;
    zqcCountMaterialMotions(object_);
    ASSERT_EQ(zqcSortMaterials(object_, &options_), 0);
    ASSERT_EQ(object_->materials.count, 2);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b"}));  // fewer motions first
    EXPECT_EQ(object_->materialMotions.head->owner, 1);

    // Separate subtrees below the root keep equal materials apart, in subtree order.
    zqcFreeMotionList(&object_->materialMotions);
    // Setting the count to zero starts the second half with an empty array, so the new materials
    // get indices 0 and 1 again.
    object_->materials.count = 0;
    AddMaterial("second");
    AddMaterial("first");
    const int32_t root = AddNode(-1);
    const int32_t left = AddNode(root);
    const int32_t right = AddNode(root);
    // The right subtree uses material 0 and the left one material 1. As left was added first, its
    // material "first" must end up in front, against the order of creation.
    AddModel(right, {0});
    AddModel(left, {1});
    object_->flags = ZQC_OBJECT_SEPARATE_NODES;
    zqcCountMaterialMotions(object_);
    ASSERT_EQ(zqcSortMaterials(object_, &options_), 0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"first", "second"}));
}

TEST_F(MaterialOrder, TexturesSortByKindAndTheirChannelsFollow) {
    KXC_MATERIAL* m = AddMaterial("m");
    AddTexture(m, 1, 10);  // base
    AddTexture(m, 0, 11);  // normal
    AddTexture(m, 2, 12);  // decal
    AddMotion(0, 0x8000, 0, 0, {{0, 0.1f}});  // base U offset
    AddMotion(0, 2, -1, 0, {{0, 0.2f}});      // diffuse red stays in place
    AddMotion(0, 0x10000, 2, 0, {{0, 0.3f}});  // decal V offset
    zqcCountMaterialMotions(object_);
    // Sorting by kind turns the kinds 1, 0, 2 into 0, 1, 2. The base map moves from index 0 to 1,
    // and its offset motion has to follow or it would animate the normal map.
    ASSERT_EQ(zqcSortTextures(object_), 0);

    std::vector<int32_t> pictures;
    for (int32_t t = 0; t < m->textures.count; ++t) pictures.push_back(m->textures[t].pictureIndex);
    EXPECT_EQ(pictures, (std::vector<int32_t>{11, 10, 12}));
    std::vector<std::pair<uint32_t, int32_t>> channels;
    for (const KXC_MOTION* mo = object_->materialMotions.head; mo; mo = mo->next)
        channels.emplace_back(mo->channel, mo->secondOwner);
    // Texture motions come first, in the new texture order; the diffuse motion, with texture index
    // -1, follows them.
    EXPECT_EQ(channels, (std::vector<std::pair<uint32_t, int32_t>>{{0x8000, 1}, {0x10000, 2}, {2, -1}}));
    // The list has been rearranged, so the material's pointer to its first motion must match the
    // new head. The count of 3 shows that no motion was lost.
    EXPECT_EQ(m->firstMotion, object_->materialMotions.head);
    EXPECT_EQ(object_->materialMotions.count, 3);
}

TEST_F(MaterialOrder, ConstantChannelsAreDroppedWithTheirOwnEpsilon) {
    KXC_MATERIAL* m = AddMaterial("m");
    m->diffuse.r = 0.5f;
    m->specularLevel = 0.25f;
    AddTexture(m, 1, 0)->offsetU = 0.5f;
    options_.materialMotDiffuseEpsilon = 0.01f;
    options_.materialMotSpecLevelEpsilon = 0.1f;
    options_.materialMotOffsetUvEpsilon = 0.01f;
    AddMotion(0, 2, -1, 0, {{0, 0.505f}, {10, 0.495f}});       // within the diffuse epsilon: goes
    AddMotion(0, 2, -1, 0, {{0, 0.5f}, {10, 0.52f}});          // leaves it: stays
    AddMotion(0, 256, -1, 0, {{0, 0.3f}});                     // within the level epsilon: goes
    // The channel combines 0x8000 and 0x10000, so both values in the key must match the texture's
    // offsets before the motion can go.
    AddMotion(0, 0x18000, 0, 1, {{0, 0.5f, 0.0f}});            // U and V offsets: goes
    AddMotion(0, 0x2000, 0, 0, {{0, 0.0f}});                   // picture change: stays
    ASSERT_EQ(zqcRemoveConstantMaterialChannels(&object_->materials, &object_->materialMotions, &options_), 0);
    std::vector<uint32_t> left;
    for (const KXC_MOTION* mo = object_->materialMotions.head; mo; mo = mo->next) left.push_back(mo->channel);
    EXPECT_EQ(left, (std::vector<uint32_t>{2, 0x2000}));
}

}  // namespace

namespace {

TEST_F(MaterialOrder, MotionsAreJoinedPerMaterialNamedAndReduced) {
    KXC_MATERIAL* a = AddMaterial("Obj_a");
    a->diffuse.r = 0.5f;
    AddMaterial("Obj_b");
    AddTexture(&object_->materials[1], 1, 0);
    // Material 1's red and material 0's green and blue must not be joined.
    AddMotion(1, 2, -1, 0, {{0, 0.1f}, {5, 0.2f}});
    AddMotion(0, 2, -1, 0, {{0, 0.5f}, {5, 0.5f}});
    AddMotion(0, 4, -1, 0, {{0, 0.1f}, {5, 0.2f}});
    AddMotion(0, 8, -1, 0, {{0, 0.3f}, {5, 0.4f}});
    AddMotion(0, 4, -1, 0, {{0, 0.1f}, {5, 0.2f}});  // a lone green later on
    AddMotion(1, 0x8000, 0, 0, {{0, 0.5f}});
    options_.materialMotDiffuseKeyType = 1;
    options_.materialMotSpecularKeyType = 0;
    options_.materialMotAmbientKeyType = 0;
    options_.materialMotOffsetUvKeyType = 0;
    options_.materialMotOptimize = 0;
    zqcCountMaterialMotions(object_);
    ASSERT_EQ(zqcPrepareMaterialMotions(object_, &options_), 0);

    std::vector<std::tuple<int32_t, uint32_t, int32_t>> got;
    for (const KXC_MOTION* m = object_->materialMotions.head; m; m = m->next)
        got.emplace_back(m->owner, m->channel, m->keyType);
    // Red, green and blue of material 0 become one motion with channel 2 + 4 + 8 = 14 and key type
    // 2. The later green finds no red and blue left to join and stays alone. Motions also come out
    // grouped by owner, although material 1's red was added first.
    EXPECT_EQ(got, (std::vector<std::tuple<int32_t, uint32_t, int32_t>>{
                       {0, 14, 2}, {0, 4, 0}, {1, 2, 0}, {1, 0x8000, 0}}));
    const KXC_MOTION* joined = object_->materialMotions.head;
    const std::string name = joined->name.c_str();
    // A motion's name is its channel name followed by the material name. The lowest flag bit, set
    // on the joined motion, is masked out before the name is looked up.
    EXPECT_EQ(name, std::string(zqcGetMotionChannelName(16, joined->flags & ~1u)) + "_Obj_a");
    EXPECT_EQ(joined->flags & 1u, 1u);
    EXPECT_EQ(joined->runtimeKeyType, 0x20002u);
    const KXC_MOTION* offset = object_->materialMotions.tail;
    EXPECT_NE(std::string(offset->name.c_str()).find("_Obj_b_tex0"), std::string::npos) << offset->name.c_str();
    EXPECT_EQ(offset->runtimeKeyType, 0x20004u);  // a single key
    // Counts and first-motion pointers are renewed after joining: material 0 went from four
    // motions to two.
    EXPECT_EQ(object_->materials[0].motionCount, 2);
    EXPECT_EQ(object_->materials[1].firstMotion->channel, 2u);
}

}  // namespace
