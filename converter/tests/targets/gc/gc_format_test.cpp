// GameCube position formats: the format chosen from the largest coordinate,
// the range warning, and the grid snapping of positions, normals and morph
// target data.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "gc/kxc_out_gc.h"
#include "nodes/zqc_node.h"
#include "targets/d3d9/out_d3d9_reader.h"
#include "zqc.h"

using d3d9test::Point;

namespace {

std::vector<std::string> g_warnings;
void Warn(const char* text) { g_warnings.emplace_back(text); }

// An object of mesh models over vectors the test owns.
struct Models {
    KXC_OBJECT object;
    std::deque<std::vector<KXC_FLOAT3>> store;
    std::deque<KXC_MORPHTARGET> targets;
    std::vector<KXC_MESHMODEL> models;
    std::vector<KXC_NODE> nodes;

    Models() { zqcInitObject(&object); }
    std::vector<KXC_FLOAT3>& Keep(std::vector<KXC_FLOAT3> v) {
        store.push_back(std::move(v));
        return store.back();
    }
    KXC_MESHMODEL& Add(std::vector<KXC_FLOAT3> positions, std::vector<KXC_FLOAT3> normals = {}) {
        models.emplace_back();
        KXC_MESHMODEL& m = models.back();
        zqcInitMeshModel(&m);
        m.nodeIndex = -1;
        Point(m.mesh.positions, Keep(std::move(positions)));
        Point(m.mesh.normals, Keep(std::move(normals)));
        return m;
    }
    // A target of `model` with positions and (optionally) normals.
    void Target(size_t model, std::vector<KXC_FLOAT3> positions, std::vector<KXC_FLOAT3> normals = {}) {
        targets.emplace_back();
        KXC_MORPHTARGET& t = targets.back();
        zqcInitMorphTarget(&t);
        t.presence = (positions.empty() ? 0 : 0x1) | (normals.empty() ? 0 : 0x2);
        Point(t.positions, Keep(std::move(positions)));
        Point(t.normals, Keep(std::move(normals)));
        KXC_MESH& mesh = models[model].mesh;
        mesh.morphTargets.items = &t;
        mesh.morphTargets.count = 1;
    }
    KXC_OBJECT* Bind() {
        Point(object.meshModels, models);
        Point(object.nodes, nodes);
        return &object;
    }
};

class GcFormatTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_warnings.clear();
        kxcSetWarningCallback(Warn);
        options_.vtxPosFormat = KXC_GC_POS_AUTO;
        options_.morphVtxPosFormat = KXC_GC_MORPH_AUTO;
        options_.outputMorphTargetList = 1;
    }
    void TearDown() override { kxcSetWarningCallback(nullptr); }
    KXRConvertOptions options_{};
};

TEST_F(GcFormatTest, AutoTakesTheFinestFormatThatHoldsTheLargestCoordinate) {
    struct Case {
        const char* what;
        float largest;
        int32_t format;
    };
    const Case cases[] = {
        {"nothing", 0.0f, 9},          {"just under FIXED16_16's limit", 0.49f, 9},
        {"100 fits FIXED16_8", 100.0f, 5}, {"128 needs FIXED16_6", -128.0f, 4},
        {"under FIXED16_2's limit", 8191.87f, 2}, {"FIXED16_2's limit itself", 8191.875f, 1},
        {"beyond every format", 40000.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Models m;
        m.Add({{0, c.largest, 0.25f}});
        KXC_OBJECT* o = m.Bind();
        EXPECT_EQ(kxcChooseGcPositionFormat(o, &options_), 0);
        EXPECT_EQ(o->posFormat, c.format);
        EXPECT_EQ(o->morphPosFormat, c.format + 1);  // same fraction bits
    }
}

TEST_F(GcFormatTest, MorphFormatFollowsFixedPositionsElseItsOwnOption) {
    struct Case {
        const char* what;
        int32_t pos, morph, output;
        int32_t wantPos, wantMorph;
    };
    const Case cases[] = {
        {"fixed positions decide", 3, 0, 1, 3, 4},
        {"float positions: the morph option", 0, 1, 1, 0, 1},
        {"float positions, morph auto", 0, KXC_GC_MORPH_AUTO, 1, 0, 6},
        {"morph output off", 3, KXC_GC_MORPH_AUTO, 0, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        options_.vtxPosFormat = c.pos;
        options_.morphVtxPosFormat = c.morph;
        options_.outputMorphTargetList = c.output;
        Models m;
        m.Add({{100.0f, 0, 0}});
        KXC_OBJECT* o = m.Bind();
        kxcChooseGcPositionFormat(o, &options_);
        EXPECT_EQ(o->posFormat, c.wantPos);
        EXPECT_EQ(o->morphPosFormat, c.wantMorph);
    }
}

TEST_F(GcFormatTest, MorphPositionsCountEvenWithMorphOutputOff) {
    options_.outputMorphTargetList = 0;
    Models m;
    m.Add({{1.0f, 0, 0}});
    m.Target(0, {{0, 0, 600.0f}});
    KXC_OBJECT* o = m.Bind();
    kxcChooseGcPositionFormat(o, &options_);
    EXPECT_EQ(o->posFormat, 3);  // FIXED16_4 holds 600, FIXED16_6 does not
}

// The target's own text names the format the coordinate has just left and
// comes only when that is the chosen one; every chosen format that cannot
// hold the coordinate is named by the second line, with one that can.
TEST_F(GcFormatTest, WarnsWheneverTheChosenFormatCannotHoldTheCoordinate) {
    struct Case {
        const char* what;
        int32_t pos, morph, output;
        bool target;  // the largest coordinate is a morph target's
        float largest;
        std::vector<std::string> warnings;
    };
    auto range = [](const char* value, const char* chosen, const char* holds, const char* what = "position format") {
        return std::string("The vertex position ") + value + " of object \"obj\" is outside the range of " + chosen +
               ", the chosen " + what + "; " + holds + " holds it.";
    };
    const Case cases[] = {
        {"FIXED16_2 at its limit", 2, 0, 1, false, 8191.875f,
         {"The Vertex Position (8191.875000) is OVER the Range of FIXED16_2",
          range("8191.875000", "FIXED16_2", "FIXED16_0")}},
        {"FIXED16_2 two brackets over", 2, 0, 1, false, 40000.0f, {range("40000.000000", "FIXED16_2", "FLOAT")}},
        {"FIXED16_0 beyond everything", 1, 0, 1, false, 40000.0f,
         {"The Vertex Position (40000.000000) is OVER the Range of FIXED16_0", range("40000.000000", "FIXED16_0", "FLOAT")}},
        {"FIXED16_14 on a tower", 8, 0, 1, false, 3642.0f, {range("3642.000000", "FIXED16_14", "FIXED16_2")}},
        {"a format finer than the bracket's", 9, 0, 1, false, 3.0f, {range("3.000000", "FIXED16_16", "FIXED16_12")}},
        {"a morph target beyond the morph format", 0, 10, 1, true, 1.0f,
         {"The Vertex Position (1.000000) is OVER the Range of FIXED16_16",
          range("1.000000", "FIXED16_16", "FIXED16_14", "morph position format")}},
        // Nothing is written in the morph format without a morph target.
        {"the morph format without targets", 0, 10, 1, false, 1.0f,
         {"The Vertex Position (1.000000) is OVER the Range of FIXED16_16"}},
        // Morph output off: the morph positions are written as floats.
        {"morph positions not written", 0, 10, 0, true, 1.0f, {}},
        {"a format that holds it", 5, 0, 1, false, 100.0f, {}},
        {"auto never warns", KXC_GC_POS_AUTO, KXC_GC_MORPH_AUTO, 1, false, 100.0f, {}},
        {"float positions", 0, 0, 1, false, 1e6f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_warnings.clear();
        options_.vtxPosFormat = c.pos;
        options_.morphVtxPosFormat = c.morph;
        options_.outputMorphTargetList = c.output;
        Models m;
        zqcSetText(&m.object.name, "obj");
        m.Add({{0, 0, c.target ? 0.25f : c.largest}});
        if (c.target) m.Target(0, {{0, 0, c.largest}});
        kxcChooseGcPositionFormat(m.Bind(), &options_);
        EXPECT_EQ(g_warnings, c.warnings);
    }
}

// Base positions beyond the position format warn even when the largest
// coordinate of all is a morph target's that the morph format holds.
TEST_F(GcFormatTest, RangeWarningWeighsWhatEachFormatWrites) {
    options_.vtxPosFormat = 0;
    options_.morphVtxPosFormat = 6;  // FIXED16_8
    Models m;
    zqcSetText(&m.object.name, "obj");
    m.Add({{0, 0, 600.0f}});
    m.Target(0, {{0, 0, 100.0f}});
    kxcChooseGcPositionFormat(m.Bind(), &options_);
    EXPECT_EQ(g_warnings, std::vector<std::string>{});  // floats hold the 600; the morph's 100 fits FIXED16_8
    options_.vtxPosFormat = 5;  // FIXED16_8 for both
    kxcChooseGcPositionFormat(&m.object, &options_);
    EXPECT_EQ(g_warnings, (std::vector<std::string>{
                              "The vertex position 600.000000 of object \"obj\" is outside the range of FIXED16_8, the "
                              "chosen position format; FIXED16_4 holds it."}));
}

TEST(GcRoundFixed, RoundsHalfUpOnTheGrid) {
    EXPECT_EQ(kxcGcRoundFixed(0.3f, 0), 0.0f);
    EXPECT_EQ(kxcGcRoundFixed(-0.5f, 0), 0.0f);
    EXPECT_EQ(kxcGcRoundFixed(0.5f, 0), 1.0f);
    EXPECT_EQ(kxcGcRoundFixed(0.126f, 3), 0.125f);
    // The binary values round half away from zero and hold their 32-bit ends.
    EXPECT_EQ(kxcGcFixed(1.0, 14), 16384);
    EXPECT_EQ(kxcGcFixed(-0.5, 0), -1);
    EXPECT_EQ(kxcGcFixed(1e30, 0), INT32_MAX);
    EXPECT_EQ(kxcGcFixed(0.0 / 0.0, 0), 0);
}

TEST_F(GcFormatTest, SnapsPositionsNormalsAndMorphDataOntoTheirGrids) {
    options_.vtxPosFormat = 1;       // FIXED16_0
    options_.vtxNrmFormat = 1;       // FIXED8_6
    options_.morphVtxNrmFormat = 4;  // FIXED16_14_DIFFERENCE
    Models m;
    m.Add({{0.3f, -0.5f, 0.5f}}, {{0.5f, 0.01f, 1.0f}});
    m.Target(0, {{1.4f, 0, 0}}, {{0.5f + 1.0f / 32768.0f, 0.01f, 1.0f}});
    KXC_MESHMODEL& kept = m.Add({{0.3f, 0, 0}});
    kept.nodeIndex = 0;
    m.nodes.emplace_back();
    zqcInitNode(&m.nodes.back());
    m.nodes.back().flags = ZQC_NODE_ROTATION_RESET;  // keeps its meshes off the grid
    KXC_OBJECT* o = m.Bind();
    kxcChooseGcPositionFormat(o, &options_);
    EXPECT_EQ(kxcSnapGcFixedPoint(o, &options_), 0);
    const KXC_MESH& mesh = o->meshModels[0].mesh;
    EXPECT_EQ(mesh.positions[0].x, 0.0f);
    EXPECT_EQ(mesh.positions[0].y, 0.0f);
    EXPECT_EQ(mesh.positions[0].z, 1.0f);
    EXPECT_EQ(mesh.normals[0].y, 1.0f / 64.0f);
    const KXC_MORPHTARGET& t = mesh.morphTargets[0];
    EXPECT_EQ(t.positions[0].x, 1.0f);
    // The difference is half a FIXED16_14 step: it rounds up to one whole step.
    EXPECT_EQ(t.normals[0].x, 0.5f + 1.0f / 16384.0f);
    EXPECT_EQ(o->meshModels[1].mesh.positions[0].x, 0.3f);

    // Without morph output the targets stay as they are.
    options_.outputMorphTargetList = 0;
    Models n;
    n.Add({{0, 0, 0}});
    n.Target(0, {{1.4f, 0, 0}});
    KXC_OBJECT* p = n.Bind();
    p->posFormat = 1;
    p->morphPosFormat = 2;
    kxcSnapGcFixedPoint(p, &options_);
    EXPECT_EQ(p->meshModels[0].mesh.morphTargets[0].positions[0].x, 1.4f);
}

}  // namespace
