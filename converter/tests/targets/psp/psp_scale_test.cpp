// PSP vertex formats and scales: the UV range of scaled texture coordinates,
// positions snapped to the 16-bit grid, the scene-wide extents, the
// triangles the stored positions flatten, the texture cap and the node
// records of a mesh object without a node tree.
#include <cmath>
#include <string>
#include <vector>

#include "driver/zqc_internal.h"
#include "driver/zqc_stages.h"
#include "driver/zqc_target.h"
#include "kxwriter.h"
#include "materials/zqc_material.h"
#include "nodes/zqc_node.h"
#include "psp/kxc_out_psp.h"
#include "records/kxc_out_object.h"
#include "records/out_chunk_reader.h"
#include "support/zqc_test_support.h"

namespace {

// These tests drive the preparation of an object for the PSP in the order the stages depend on
// each other. zqcSetupVertexFormatPSP copies the formats from the options into the object and
// measures its UV range, zqcQuantizePositionsPSP snaps positions to the grid, and
// zqcScanExtentsPSP then looks at the whole scene to set the scales and issue warnings. The
// helpers build meshes, triangles and morph targets directly in the object's arrays. The material
// and node tests at the end share only the selected target and the scene.
class PspScale : public ConverterTest {
protected:
    void SetUp() override {
        ConverterTest::SetUp();
        zqcSelectTarget(ZQC_TARGET_PSP);
        options_.vtxPosFormat = KXC_PSP_POS_SINT16_SCALED;
    }
    void TearDown() override {
        // The target selection lives outside the fixture, so it is cleared here to keep later
        // tests from inheriting PSP behaviour.
        zqcSelectTargetRow(nullptr);
        ConverterTest::TearDown();
    }

    KXC_MESH* AddMesh(KXC_OBJECT* o, const std::vector<KXC_FLOAT3>& positions,
                      const std::vector<KXC_FLOAT2>& uvs = {}, int32_t node = -1) {
        // zqcGrowArray appends one element and returns its address, so every call below fills a
        // new slot. The mesh node defaults to -1, which attaches the model to no node.
        KXC_MESHMODEL* model = zqcGrowArray(&o->meshModels);
        zqcInitMeshModel(model);
        model->nodeIndex = node;
        for (const KXC_FLOAT3& p : positions) *zqcGrowArray(&model->mesh.positions) = p;
        for (const KXC_FLOAT2& uv : uvs) *zqcGrowArray(&model->mesh.uvs) = uv;
        return &model->mesh;
    }
    // The first three positions as the model's one triangle.
    KXC_MESH* AddTriangle(KXC_OBJECT* o, const std::vector<KXC_FLOAT3>& positions) {
        KXC_MESH* mesh = AddMesh(o, positions);
        // The polygon goes to the last mesh model, which is the one AddMesh has just appended.
        KXC_POLYGON* polygon = zqcGrowArray(&o->meshModels[o->meshModels.count - 1].polygons);
        *polygon = KXC_POLYGON{};
        KXC_ARRAY<int32_t> corners{};
        // A corner reaches its position in two steps: corner k selects polygonVertices[k], which
        // selects positions[k]. Numbering from zero works only because the mesh is new and its
        // polygonVertices are empty. At least three positions are needed.
        for (int32_t k = 0; k < 3; ++k) {
            *zqcGrowArray(&corners) = k;
            KXC_POLYVERTEX* v = zqcGrowArray(&mesh->polygonVertices);
            *v = KXC_POLYVERTEX{};
            v->position = k;
        }
        polygon->vertexCount = 3;
        polygon->vertices = corners.items;
        return mesh;
    }
    static void AddTarget(KXC_MESH* mesh, uint32_t presence, const std::vector<KXC_FLOAT3>& positions,
                          const std::vector<KXC_FLOAT2>& uvs = {}) {
        KXC_MORPHTARGET* t = zqcGrowArray(&mesh->morphTargets);
        zqcInitMorphTarget(t);
        // The presence bits decide which arrays count, not whether they are filled: positions
        // passed without bit 0x1 are stored but ignored by the scan. UV targets use 0x40.
        t->presence = presence;
        for (const KXC_FLOAT3& p : positions) *zqcGrowArray(&t->positions) = p;
        for (const KXC_FLOAT2& uv : uvs) *zqcGrowArray(&t->uvs) = uv;
    }

    RecordScene records_;
};

TEST_F(PspScale, ExtentsGiveEachObjectItsScaleAndShareTheThreeAxisScale) {
    KXC_OBJECT* a = records_.AddObject("a");
    KXC_OBJECT* b = records_.AddObject("b");
    KXC_OBJECT* plain = records_.AddObject("plain");
    KXC_OBJECT* morphed = records_.AddObject("morphed");
    AddMesh(a, {{1.0f, -5.0f, 0.0f}, {0.5f, 0.0f, 2.0f}});
    AddMesh(b, {{-7.0f, 1.0f, 1.0f}});
    AddMesh(plain, {{100.0f, 100.0f, 100.0f}});
    KXC_MESH* body = AddMesh(morphed, {{1.0f, 0.5f, -1.0f}});
    AddTarget(body, 0x1, {{0.0f, 3.0f, 0.0f}});
    AddTarget(body, 0x2, {{50.0f, 0.0f, 0.0f}});  // no positions: not counted
    for (KXC_OBJECT* o : {a, b, morphed}) ASSERT_EQ(zqcSetupVertexFormatPSP(o, &options_), 0);
    // The format is fixed per object at setup, so changing the option now gives the scene one
    // float object among scaled ones.
    options_.vtxPosFormat = KXC_PSP_POS_FLOAT;
    ASSERT_EQ(zqcSetupVertexFormatPSP(plain, &options_), 0);

    ASSERT_EQ(zqcScanExtentsPSP(records_.get(), &options_), 0);
    // The scale is the next whole number above the largest magnitude, even when that magnitude is
    // whole: 5 gives 6 and 7 gives 8. The morph target's 3 counts as 6 and gives 7.
    EXPECT_EQ(a->posScale, 6.0f);
    EXPECT_EQ(b->posScale, 8.0f);
    EXPECT_EQ(morphed->posScale, 7.0f) << "a morph target counts twice its reach";
    EXPECT_EQ(plain->posScale, 1.0f);
    for (KXC_OBJECT* o : {a, b, morphed}) {
        SCOPED_TRACE(o->name.c_str());
        // The three-axis scale takes the largest reach per axis over all scaled objects: 7 from b
        // for x, the doubled 3 from the morph target for y, and 2 from a for z. The float object
        // reaches 100 but does not take part and keeps 1.
        EXPECT_EQ(o->posScale3.x, 8.0f);
        EXPECT_EQ(o->posScale3.y, 7.0f);
        EXPECT_EQ(o->posScale3.z, 3.0f);
    }
    EXPECT_EQ(plain->posScale3.x, 1.0f);

    // 3.2 at scale 4 is stored as trunc((3.2 x 32767 + 0.5) / 4).
    KXC_OBJECT* single = records_.AddObject("single");
    AddMesh(single, {{3.2f, 0.0f, 0.0f}});
    ASSERT_EQ(zqcSetupVertexFormatPSP(single, &options_), 0);
    EXPECT_EQ(single->posFormat, KXC_PSP_POS_FLOAT);
    // The options still say float at this point, so setup chose float. Changing the object's own
    // field is enough, because the scan follows the object and not the options.
    single->posFormat = KXC_PSP_POS_SINT16_SCALED;
    ASSERT_EQ(zqcScanExtentsPSP(records_.get(), &options_), 0);
    EXPECT_EQ(single->posScale, 4.0f);
    // The product is about 104,854.9, and a quarter of it is 26,213.7, which truncates to the
    // expected value.
    EXPECT_EQ(static_cast<int32_t>((3.2 * 32767 + 0.5) / single->posScale), 26213);
}

// SINT16_15 holds coordinates up to 1 (32767.5 / 32767 rounds beyond 16
// bits); a larger one is still written masked, and the scan names it and the
// scaled format that holds it. Scaled positions always fit their scale;
// morph positions are floats on this target.
TEST_F(PspScale, UnscaledPositionsBeyondOneWarnOncePerObject) {
    struct Case {
        const char* what;
        int32_t format;
        std::vector<KXC_FLOAT3> positions;
        float morph;
        std::vector<std::string> warnings;
    } cases[] = {
        {"within one", KXC_PSP_POS_SINT16_15, {{1.0f, -1.0f, 0.5f}}, 0.0f, {}},
        {"beyond one", KXC_PSP_POS_SINT16_15, {{0.5f, -2.5f, 0.0f}, {1.5f, 0, 0}}, 0.0f,
         {"The vertex position 2.500000 of object \"obj\" is outside the range of SINT16_15, the chosen position "
          "format; SINT16_SCALED holds it."}},
        {"a morph target beyond one", KXC_PSP_POS_SINT16_15, {{0.5f, 0, 0}}, 4.0f, {}},
        {"scaled", KXC_PSP_POS_SINT16_SCALED, {{0.5f, -2.5f, 0.0f}}, 4.0f, {}},
        {"float", KXC_PSP_POS_FLOAT, {{40000.0f, 0, 0}}, 0.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Warnings pile up in the shared recorder, and a scan covers a whole scene. Clearing the
        // one and building a new other keeps the objects and messages of earlier cases out.
        Rec().warnings.clear();
        RecordScene scene;
        KXC_OBJECT* o = scene.AddObject("obj");
        KXC_MESH* mesh = AddMesh(o, c.positions);
        // Zero stands for a case without a morph target.
        if (c.morph != 0.0f) AddTarget(mesh, 0x1, {{c.morph, 0, 0}});
        options_.vtxPosFormat = c.format;
        ASSERT_EQ(zqcSetupVertexFormatPSP(o, &options_), 0);
        ASSERT_EQ(zqcScanExtentsPSP(scene.get(), &options_), 0);
        // In the second case two coordinates exceed 1, yet a single message results; it gives the
        // magnitude 2.5 without the sign.
        EXPECT_EQ(Rec().warnings, c.warnings);
    }
}

TEST_F(PspScale, ScaledUvsGetAnEvenOffsetBelowTheRangeAndAnEvenSpan) {
    const struct {
        int32_t posFormat, uvFormat;
        std::vector<KXC_FLOAT2> uvs;
        std::vector<KXC_FLOAT2> morphUvs;
        // The offset lies below the minimum and the scale covers the distance from there to the
        // maximum. For u from -0.3 to 1.7 the offset is -2, and the distance of 3.7 becomes 4. A
        // minimum of exactly -2 moves on to -4, and the distance of 4.5 up to 0.5 becomes 6. A
        // positive minimum of 1.5 gives offset 1, and distances within 1 keep scale 1.
        float offsetU, scaleU, offsetV, scaleV;
    } cases[] = {
        {2, 4, {{-0.3f, 0.2f}, {1.7f, 0.9f}}, {}, -2.0f, 4.0f, 0.0f, 1.0f},
        {2, 2, {{0.2f, 0.2f}, {0.9f, 0.9f}}, {}, 0.0f, 1.0f, 0.0f, 1.0f},
        {2, 2, {{1.5f, -2.0f}, {2.5f, 0.5f}}, {}, 1.0f, 2.0f, -4.0f, 6.0f},
        // Morph target coordinates count twice.
        {2, 4, {{0.0f, 0.0f}}, {{1.2f, 0.0f}}, 0.0f, 4.0f, 0.0f, 1.0f},
        // Only scaled positions measure the range; only scaled UVs use it.
        {0, 2, {{-0.3f, 5.0f}}, {}, 0.0f, 1.0f, 0.0f, 1.0f},
        {2, 3, {{-0.3f, 5.0f}}, {}, 0.0f, 1.0f, 0.0f, 1.0f},
        // Nothing to measure.
        {2, 4, {}, {}, 0.0f, 1.0f, 0.0f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "positions " << c.posFormat << ", uvs " << c.uvFormat << ", first u "
                                          << (c.uvs.empty() ? 0.0f : c.uvs[0].u));
        // Objects pile up in the shared scene, which does no harm: setup sees only the object
        // passed to it.
        KXC_OBJECT* o = records_.AddObject("o");
        KXC_MESH* mesh = AddMesh(o, {{0, 0, 0}}, c.uvs);
        // The morph target carries UVs alone. Its 1.2 counts as 2.4, which needs a scale of 4,
        // where the plain value would need only 2.
        if (!c.morphUvs.empty()) AddTarget(mesh, 0x40, {}, c.morphUvs);
        options_.vtxPosFormat = c.posFormat;
        options_.vtxUvFormat = c.uvFormat;
        options_.use3AxisVertexScale = 1;
        ASSERT_EQ(zqcSetupVertexFormatPSP(o, &options_), 0);
        EXPECT_EQ(o->uvFormat, c.uvFormat);
        EXPECT_EQ(o->use3AxisScale, 1);
        EXPECT_EQ(o->uvOffset.u, c.offsetU);
        EXPECT_EQ(o->uvScale.u, c.scaleU);
        EXPECT_EQ(o->uvOffset.v, c.offsetV);
        EXPECT_EQ(o->uvScale.v, c.scaleV);
    }
}

TEST_F(PspScale, ScaledPositionsSnapToTheGridExceptUnderAKeptNode) {
    KXC_OBJECT* o = records_.AddObject("o");
    KXC_NODE* free = zqcGrowArray(&o->nodes);
    zqcInitNode(free);
    KXC_NODE* kept = zqcGrowArray(&o->nodes);
    zqcInitNode(kept);
    // The flag alone separates the two nodes; both meshes hold the same coordinates.
    kept->flags |= ZQC_NODE_ROTATION_RESET;
    const float x = 0.1f, y = -0.7000001f;
    KXC_MESH* snapped = AddMesh(o, {{x, y, 0.25f}}, {}, 0);
    KXC_MESH* untouched = AddMesh(o, {{x, y, 0.25f}}, {}, 1);
    ASSERT_EQ(zqcSetupVertexFormatPSP(o, &options_), 0);
    ASSERT_EQ(zqcQuantizePositionsPSP(o, &options_), 0);
    // Snapping rounds to the nearest multiple of 1 / 32,768 by adding a half and taking the floor:
    // 0.1 is 3,276.8 steps and becomes 3,277, while -0.7000001 is about -22,937.6 and becomes
    // -22,938. 0.25 already lies on the grid.
    EXPECT_EQ(snapped->positions[0].x, static_cast<float>(std::floor(x * 32768.0 + 0.5) / 32768.0));
    EXPECT_EQ(snapped->positions[0].y, static_cast<float>(std::floor(y * 32768.0 + 0.5) / 32768.0));
    EXPECT_EQ(snapped->positions[0].z, 0.25f);
    EXPECT_EQ(untouched->positions[0].x, x);
    // The first argument widens the step to 4 / 32,768. A quarter of a step falls to zero, and
    // three quarters rise to one full step.
    EXPECT_EQ(zqcQuantizeCoordPSP(4.0f, 1.0f / 32768.0f), 0.0f) << "a grid four times as coarse";
    EXPECT_EQ(zqcQuantizeCoordPSP(4.0f, 3.0f / 32768.0f), 4.0f / 32768.0f);

    // SINT16_15 is not snapped in this stage, so the coordinate stays exactly as given.
    options_.vtxPosFormat = KXC_PSP_POS_SINT16_15;
    KXC_OBJECT* fixed = records_.AddObject("fixed");
    KXC_MESH* mesh = AddMesh(fixed, {{x, y, 0.0f}});
    ASSERT_EQ(zqcSetupVertexFormatPSP(fixed, &options_), 0);
    ASSERT_EQ(zqcQuantizePositionsPSP(fixed, &options_), 0);
    EXPECT_EQ(mesh->positions[0].x, x);
}

// What a triangle keeps is decided by the stored values, so by scales that
// only the scan knows; what the preparation's finer snap flattened counts too.
TEST_F(PspScale, TheScanNamesTheTrianglesTheStoredPositionsFlatten) {
    struct Case {
        const char* what;
        int32_t format, threeAxis;
        // A height of 0.00001 is a third of a grid step and vanishes, leaving three points on a
        // line. A depth of 0.004 is about 131 units: at the object's own scale of 2 some 65
        // remain, but at a shared depth scale of 501 the value truncates to zero.
        std::vector<KXC_FLOAT3> triangle;
        float otherDepth;  // an object without triangles reaching this far in z
        std::vector<std::string> warnings;
    };
    auto flat = [](const char* format) {
        return std::vector<std::string>{std::string("Position format ") + format +
                                        " of object \"obj\" flattens 1 of 1 triangles to zero area."};
    };
    const Case cases[] = {
        {"flattened by the snap", KXC_PSP_POS_SINT16_SCALED, 0, {{0, 0, 0}, {1, 0, 0}, {0.5f, 0.00001f, 0}}, 0,
         flat("SINT16_SCALED")},
        {"kept by the object's own scale", KXC_PSP_POS_SINT16_SCALED, 0, {{0, 0, 0}, {1, 0, 0}, {0.5f, 0, 0.004f}},
         500, {}},
        {"flattened by the shared depth scale", KXC_PSP_POS_SINT16_SCALED, 1,
         {{0, 0, 0}, {1, 0, 0}, {0.5f, 0, 0.004f}}, 500, flat("SINT16_SCALED")},
        {"unscaled", KXC_PSP_POS_SINT16_15, 0, {{0, 0, 0}, {0.5f, 0, 0}, {0.25f, 0.00001f, 0}}, 0,
         flat("SINT16_15")},
        {"float", KXC_PSP_POS_FLOAT, 0, {{0, 0, 0}, {0.5f, 0, 0}, {0.25f, 0.00001f, 0}}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rec().warnings.clear();
        RecordScene scene;
        KXC_OBJECT* o = scene.AddObject("obj");
        AddTriangle(o, c.triangle);
        std::vector<KXC_OBJECT*> objects{o};
        if (c.otherDepth > 0) {
            // The second object has no triangles, so it can influence the result only through its
            // depth and never adds a warning of its own.
            objects.push_back(scene.AddObject("deep"));
            AddMesh(objects.back(), {{0, 0, c.otherDepth}});
        }
        options_.vtxPosFormat = c.format;
        options_.use3AxisVertexScale = c.threeAxis;
        // All objects must pass both stages before the scan, because the shared scale depends on
        // the formats and reach of every one of them.
        for (KXC_OBJECT* each : objects) {
            ASSERT_EQ(zqcSetupVertexFormatPSP(each, &options_), 0);
            ASSERT_EQ(zqcQuantizePositionsPSP(each, &options_), 0);
        }
        ASSERT_EQ(zqcScanExtentsPSP(scene.get(), &options_), 0);
        EXPECT_EQ(Rec().warnings, c.warnings);
    }
}

// A run that failed after its snap never reached the scan: the copy it kept
// of the positions must not stand for another object's later on.
TEST_F(PspScale, ACopyLeftByAFailedRunIsNotCounted) {
    RecordScene scene;
    KXC_OBJECT* o = scene.AddObject("obj");
    // The three points lie on a line. If the copy kept by this run were used later, the triangle
    // would seem to have had no area from the start and the warning would be missing.
    KXC_MESH* mesh = AddTriangle(o, {{0, 0, 0}, {1, 0, 0}, {0.5f, 0, 0}});  // no area to lose
    options_.vtxPosFormat = KXC_PSP_POS_SINT16_SCALED;
    ASSERT_EQ(zqcSetupVertexFormatPSP(o, &options_), 0);
    // The run ends here without a scan, which leaves the copy of the positions behind.
    ASSERT_EQ(zqcQuantizePositionsPSP(o, &options_), 0);
    // The next run: the same array holds a triangle the unscaled grid flattens.
    mesh->positions[1] = {0.5f, 0, 0};
    mesh->positions[2] = {0.25f, 0.00001f, 0};
    options_.vtxPosFormat = KXC_PSP_POS_SINT16_15;
    Rec().warnings.clear();
    ASSERT_EQ(zqcSetupVertexFormatPSP(o, &options_), 0);
    // This format is not snapped, so the call moves nothing, but it is still needed as part of a
    // normal run: the scan afterwards has to judge the positions now in the array.
    ASSERT_EQ(zqcQuantizePositionsPSP(o, &options_), 0);
    ASSERT_EQ(zqcScanExtentsPSP(scene.get(), &options_), 0);
    EXPECT_EQ(Rec().warnings, std::vector<std::string>{"Position format SINT16_15 of object \"obj\" flattens 1 of 1 "
                                                       "triangles to zero area."});
}

TEST_F(PspScale, MaterialsKeepTwoTextureMaps) {
    KXC_OBJECT* o = records_.AddObject("o");
    KXC_MATERIAL* m = zqcGrowArray(&o->materials);
    zqcInitMaterial(m);
    zqcSetText(&m->name, "three");
    // One texture more than the limit, so that the preparation has something to cut.
    for (int i = 0; i < 3; ++i) zqcInitTexture(zqcGrowArray(&m->textures));
    ASSERT_EQ(zqcPrepareMaterials(o, &options_), 0);
    EXPECT_EQ(m->textures.count, 2);
}

TEST_F(PspScale, SpecularByNameDecidesWhetherTheSpecularColourStays) {
    options_.useSpecular = 1;
    const struct {
        const char* name;
        uint32_t flags;
        // The ending of the name outranks flag 0x8: __KuSto keeps the colour although the flag is
        // missing, and __KuStf drops it although the flag is set. Only a name without such an
        // ending leaves the decision to the flag.
        bool kept;
    } cases[] = {
        {"shiny__KuSto", 0, true},
        {"dull__KuStf", 0x8, false},
        {"plain", 0x8, true},
        {"plain", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.name << " flags " << c.flags);
        KXC_OBJECT* o = records_.AddObject("o");
        KXC_MATERIAL* m = zqcGrowArray(&o->materials);
        zqcInitMaterial(m);
        zqcSetText(&m->name, c.name);
        m->flags = c.flags;
        m->specular = {0.5f, 0.25f, 0.125f, 1.0f};
        ASSERT_EQ(zqcPrepareMaterials(o, &options_), 0);
        // Flag and colour must agree afterwards: a kept colour has the flag set even if it started
        // at 0, and a dropped one is cleared to zero as well.
        EXPECT_EQ((m->flags & 0x8) != 0, c.kept);
        EXPECT_EQ(m->specular.r, c.kept ? 0.5f : 0.0f);
    }
}

TEST_F(PspScale, MeshObjectWithoutAnEarlierNodeTreeFailsNamingIt) {
    options_.priorityNodeObject = 1;
    zqcSetOutputOptions(&options_);
    KXC_OBJECT* mesh = records_.AddObject("lonely mesh");
    mesh->flags |= ZQC_OBJECT_MESH_ONLY;
    // Node trees written earlier are remembered between calls. Forgetting them ensures that the
    // mesh object finds none, whichever tests ran before.
    kxcResetNodeTreeMemory();
    outtest::Capture out;
    out.Run([&](KXWriter* c) { kxcOutputObject(c, mesh, KXC_DATA_MESHOBJECT, &options_); });
    // Reset before the assertions, since a failing ASSERT leaves the function at once and the
    // options of this fixture would stay registered.
    zqcSetOutputOptions(nullptr);
    ASSERT_EQ(Rec().errors.size(), 1u);
    EXPECT_EQ(Rec().errors[0].code, 100);
    // The quotation marks are part of the search, so the message has to quote the object name.
    EXPECT_NE(Rec().errors[0].text.find("\"lonely mesh\""), std::string::npos) << Rec().errors[0].text;
}

}  // namespace
