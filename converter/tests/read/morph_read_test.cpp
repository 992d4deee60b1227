/*
 * Checks zqcReadMorph, which turns the morph targets and shape keys of a motion into complete
 * vertex arrays on a mesh and weight channels in a motion list. The fixture builds a small model
 * and a matching mesh by hand, so a test only attaches targets or shape keys to the motion and
 * adjusts the options. Reading() bundles pointers to that state, and the results land back in the
 * fixture's mesh, motion list and id counter. These outlive a read, so a test that reads twice has
 * to reset them in between.
 */
#include <string>
#include <vector>

#include "support/zqc_test_support.h"
#include "motion/zqc_motion.h"

namespace {

// A failed creation is recorded without ending the test, since a function that returns a value
// cannot use the ASSERT macros.
ZQR_HANDLE Make(int32_t itemType, int32_t count) {
    ZQR_HANDLE h{};
    EXPECT_EQ(zqCreateHandle(&h, count, itemType), ZQR_SUCCESS);
    return h;
}

class MorphRead : public ConverterTest {
protected:
    RecordScene scene_;
    ZQR_HANDLE model_{}, motion_{};
    KXC_MESH mesh_{};
    KXC_MOTIONLIST motions_{};
    // The next id to hand out. A read starts here and advances it: two shape keys starting at 4
    // get ids 4 and 5 and leave 6.
    int32_t counter_ = 0;

    void SetUp() override {
        ConverterTest::SetUp();
        options_.outputObject = 1;
        options_.outputMorphTargetList = 1;
        options_.outputMorphWtMotion = 1;
        options_.enableMorphIdGroup = 0;
        options_.morphVtxPosition = 1;
        options_.morphVtxColor = 0;
        options_.morphVtxNormal = 0;
        options_.morphVtxUV = 0;
        options_.morphVtxTangentSpace = 0;
        model_ = Make(ZQM_MODEL, 1);
        ZQR_HANDLE vertices = Make(ZQM_VERTEX, 3);
        // The ids 100 to 102 differ from the indices 0 to 2, so entries only land correctly when
        // they are matched by id.
        for (int32_t i = 0; i < 3; ++i) zqSetValueSint32(&vertices, i, ZQM_ID, 100 + i);
        zqSetHandle(&model_, 0, ZQM_VERTEX, &vertices);
        motion_ = Make(0x21000, 1);
        zqcInitMesh(&mesh_);
        for (int32_t i = 0; i < 3; ++i) {
            // Each x equals its index, so an unreplaced position shows which vertex it came from.
            KXC_FLOAT3* p = zqcGrowArray(&mesh_.positions);
            *p = {static_cast<float>(i), 0, 0};
            KXC_COLOR* c = zqcGrowArray(&mesh_.diffuse);
            *c = {0.5f, 0.5f, 0.5f, 1};
        }
    }

    // The 7 turns up as the node id in messages, and 100 as the end frame of the last shape key's
    // weight.
    ZQCMorphRead Reading() {
        return ZQCMorphRead{&model_, &motion_, &counter_, &mesh_, &motions_, &options_, 7, 0.0f, 100.0f};
    }

    // Targets with position replacements {vertex id, x}.
    void AddTargets(const std::vector<std::pair<const char*, std::vector<std::pair<int32_t, float>>>>& targets) {
        ZQR_HANDLE list = Make(ZQM_MORPHTARGET, static_cast<int32_t>(targets.size()));
        for (int32_t t = 0; t < static_cast<int32_t>(targets.size()); ++t) {
            if (targets[t].first) zqSetString(&list, t, ZQM_NAME, targets[t].first);
            zqSetValueBool(&list, t, ZQM_USEPOSITION, 1);
            const auto& entries = targets[t].second;
            // Such a target gets no vertex list at all, yet its position switch is already on.
            if (entries.empty()) continue;
            ZQR_HANDLE values = Make(0x201000, static_cast<int32_t>(entries.size()));
            for (int32_t e = 0; e < static_cast<int32_t>(entries.size()); ++e) {
                zqSetValueSint32(&values, e, ZQM_ID, entries[e].first);
                const float v[3] = {entries[e].second, 1, 1};
                zqSetFloatX(&values, e, ZQM_VALUE, v);
            }
            zqSetHandle(&list, t, ZQM_VERTEX, &values);
        }
        // A failure here leaves only this helper; the calling test runs on.
        ASSERT_EQ(zqSetHandle(&motion_, 0, ZQM_MORPHTARGET, &list), ZQR_SUCCESS);
    }
};

// Id 101 is index 1, so its x goes from 1 to 9 while the neighbours keep 0 and 2. Id 555 matches
// no vertex: it is reported and skipped, and the read still succeeds.
TEST_F(MorphRead, TargetsCarryCompleteArraysOverTheModelsOwn) {
    AddTargets({{"smile", {{101, 9.0f}, {555, 4.0f}}}, {"flat", {}}});
    ASSERT_EQ(zqcReadMorph(Reading()), 1);
    ASSERT_EQ(mesh_.morphTargets.count, 2);
    const KXC_MORPHTARGET& smile = mesh_.morphTargets[0];
    EXPECT_EQ(smile.id, 0u);
    EXPECT_STREQ(smile.name.c_str(), "smile");
    EXPECT_EQ(smile.presence, 0x1u);
    ASSERT_EQ(smile.positions.count, 3);
    EXPECT_EQ(smile.positions[0].x, 0.0f);
    EXPECT_EQ(smile.positions[1].x, 9.0f);
    EXPECT_EQ(smile.positions[2].x, 2.0f);
    // A target without entries still has the model's positions.
    const KXC_MORPHTARGET& flat = mesh_.morphTargets[1];
    EXPECT_EQ(flat.id, 1u);
    ASSERT_EQ(flat.positions.count, 3);
    EXPECT_EQ(flat.positions[2].x, 2.0f);
    EXPECT_EQ(counter_, 2);
    EXPECT_EQ(Rec().errors, (std::vector<ErrorMessage>{{100, "no morph data id 555, node id 7"}}));
    EXPECT_EQ(motions_.count, 0);  // no weight keys
}

// The fourth entry would set vertex 100 to 4. It is dropped, so the 1 from the first entry stays.
TEST_F(MorphRead, MoreEntriesThanVerticesAreCut) {
    AddTargets({{"many", {{100, 1}, {101, 2}, {102, 3}, {100, 4}}}});
    ASSERT_EQ(zqcReadMorph(Reading()), 1);
    ASSERT_EQ(mesh_.morphTargets.count, 1);
    EXPECT_EQ(mesh_.morphTargets[0].positions[0].x, 1.0f);
    EXPECT_EQ(Rec().errors,
              (std::vector<ErrorMessage>{{100, "over morph data count. 3 < 4. node id = 7, morph id = 0"}}));
}

// The target still uses up an id although the mesh does not keep it, so the numbering does not
// depend on this output.
TEST_F(MorphRead, TargetsAreNotKeptWithoutAnOutputThatNeedsThem) {
    options_.outputMorphTargetList = 0;
    options_.optimizeTerminalNode = 0;
    AddTargets({{"smile", {{101, 9.0f}}}});
    ASSERT_EQ(zqcReadMorph(Reading()), 1);
    EXPECT_EQ(mesh_.morphTargets.count, 0);
    EXPECT_EQ(counter_, 1);
}

TEST_F(MorphRead, ShapeKeysGetNamesIdsAndWeightChannels) {
    ZQR_HANDLE keys = Make(ZQM_SHAPEKEY, 2);
    zqSetValueFloat(&keys, 0, ZQM_FRAME, 10.0f);
    zqSetValueFloat(&keys, 1, ZQM_FRAME, 30.0f);
    ASSERT_EQ(zqSetHandle(&motion_, 0, ZQM_SHAPEKEY, &keys), ZQR_SUCCESS);
    counter_ = 4;
    ASSERT_EQ(zqcReadMorph(Reading()), 1);
    ASSERT_EQ(mesh_.morphTargets.count, 2);
    EXPECT_STREQ(mesh_.morphTargets[1].name.c_str(), "shape0005");
    EXPECT_EQ(mesh_.morphTargets[1].presence, 0x1u);
    EXPECT_EQ(counter_, 6);
    ASSERT_EQ(motions_.count, 2);
    // The tail belongs to the second key. Its range opens at the previous key's frame, 10, not at
    // its own, 30.
    const KXC_MOTION* last = motions_.tail;
    EXPECT_STREQ(last->name.c_str(), "shape0005");
    EXPECT_EQ(last->owner, 5);
    EXPECT_EQ(last->startFrame, 10.0f);
    EXPECT_EQ(last->endFrame, 100.0f);
    EXPECT_EQ(zqcGetKeyValue(zqcGetKey(last, 1), 0), 1.0f);
    EXPECT_TRUE(Rec().errors.empty());
}

// With grouping, the scene ids 5, 5, 2 are kept and the two targets with id 5 yield one channel.
// Without it the ids count up and each target has its own.
TEST_F(MorphRead, GroupedIdsComeFromTheTargetsAndShareOneWeightChannel) {
    struct Case {
        int32_t group;
        std::vector<uint32_t> ids;
        std::vector<int32_t> owners;
    } cases[] = {{1, {5, 5, 2}, {5, 2}}, {0, {0, 1, 2}, {0, 1, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        // The cases share one fixture, so leftovers of the first would mix with the results of the
        // second.
        mesh_.morphTargets.count = 0;
        motions_ = KXC_MOTIONLIST{};
        counter_ = 0;
        options_.enableMorphIdGroup = c.group;
        AddTargets({{"a", {}}, {"b", {}}, {"c", {}}});
        ZQR_HANDLE targets{};
        // Ids and weights are set through the list taken back from the motion, because AddTargets
        // keeps its own handle local.
        ASSERT_EQ(zqGetHandle(&motion_, 0, ZQM_MORPHTARGET, &targets), ZQR_SUCCESS);
        const int32_t sceneIds[] = {5, 5, 2};
        for (int32_t t = 0; t < 3; ++t) {
            zqSetValueSint32(&targets, t, ZQM_ID, sceneIds[t]);
            ZQR_HANDLE weight = Make(ZQM_FLOATKEY, 1);
            zqSetHandle(&targets, t, ZQM_WEIGHT, &weight);
        }
        ASSERT_EQ(zqcReadMorph(Reading()), 1);
        ASSERT_EQ(mesh_.morphTargets.count, 3);
        for (int32_t t = 0; t < 3; ++t) EXPECT_EQ(mesh_.morphTargets[t].id, c.ids[static_cast<size_t>(t)]);
        std::vector<int32_t> owners;
        for (const KXC_MOTION* m = motions_.head; m; m = m->next) owners.push_back(m->owner);
        EXPECT_EQ(owners, c.owners);
    }
}

// Colour id 202 is index 2, which turns red, while index 0 keeps the mesh's grey. Specular has no
// data here, so it stays empty without a message.
TEST_F(MorphRead, ColourSetsWithoutDataAreNoFailure) {
    options_.morphVtxColor = 1;
    ZQR_HANDLE modelColours = Make(0x202000, 3);
    for (int32_t i = 0; i < 3; ++i) zqSetValueSint32(&modelColours, i, ZQM_ID, 200 + i);
    zqSetHandle(&model_, 0, ZQM_DIFFUSE, &modelColours);
    AddTargets({{"tint", {}}});
    ZQR_HANDLE targets{};
    ASSERT_EQ(zqGetHandle(&motion_, 0, ZQM_MORPHTARGET, &targets), ZQR_SUCCESS);
    // AddTargets switched positions on; with them off, the presence mask holds the diffuse bit
    // 0x10 alone.
    zqSetValueBool(&targets, 0, ZQM_USEPOSITION, 0);
    ZQR_HANDLE colours = Make(0x202000, 1);
    zqSetValueSint32(&colours, 0, ZQM_ID, 202);
    const float red[4] = {1, 0, 0, 1};
    zqSetFloatX(&colours, 0, ZQM_VALUE, red);
    zqSetHandle(&targets, 0, ZQM_DIFFUSE, &colours);
    ASSERT_EQ(zqcReadMorph(Reading()), 1);
    ASSERT_EQ(mesh_.morphTargets.count, 1);
    const KXC_MORPHTARGET& tint = mesh_.morphTargets[0];
    EXPECT_EQ(tint.presence, 0x10u);
    ASSERT_EQ(tint.diffuse.count, 3);
    EXPECT_EQ(tint.diffuse[2].r, 1.0f);
    EXPECT_EQ(tint.diffuse[2].g, 0.0f);
    EXPECT_EQ(tint.diffuse[0].g, 0.5f);
    EXPECT_EQ(tint.specular.count, 0);
    EXPECT_TRUE(Rec().errors.empty());
}

}  // namespace
