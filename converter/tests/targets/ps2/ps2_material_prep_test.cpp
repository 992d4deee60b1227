// PlayStation 2 material preparation: vertex members, "__Ks" attributes onto
// flags, contexts and map types; transparency, alpha references, UV map
// types and areas once the triangles exist.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "ps2/kxc_out_ps2.h"
#include "support/zqc_test_support.h"
#include "targets/d3d9/out_d3d9_fixture.h"

using namespace d3d9test;

namespace {

// Checks PlayStation 2 material preparation in two stages that work on the same records. Prepare
// binds the object and turns options and the attribute codes in material names into flags,
// contexts and map types. The area and finishing functions come later: one sums triangle areas per
// material, the other settles transparency, alpha references and UV map types, and it needs the
// results of Prepare. Tests read the outcome back from the object's own materials and from the
// recorded warnings and errors.
class Ps2MaterialPrepTest : public ConverterTest {
protected:
    void SetUp() override {
        ConverterTest::SetUp();
        options_.outputVtxNormal = 1;
        options_.texFilterModeMin = 4;
    }
    int Prepare(Object& obj) { return kxcPrepareMaterialsPS2(obj.Bind(), &options_); }
};

constexpr const char* kEnvWarning = "Can not use a environment mapping texture with vertex colors on QM Foundation.";

TEST_F(Ps2MaterialPrepTest, VertexColoursUnderQmMakeUnlitAndDropEnvironmentMaps) {
    options_.outputVtxColor = 2;
    options_.vtxColLighting = 1;
    Object obj("o");
    obj.AddMaterial("plain");
    obj.AddTexture(0).flags |= 0x100;
    obj.AddTexture(0).flags |= 0x100;
    obj.AddMaterial("again__Ks_T1Me");  // the attribute makes it an environment map after the removal
    obj.AddTexture(1).flags |= 0x100;
    EXPECT_EQ(Prepare(obj), 0);
    const KXC_MATERIAL &plain = obj.materials[0], &again = obj.materials[1];
    // One warning is recorded per environment-mapped texture, so two on the first material and one
    // on the second make three.
    EXPECT_EQ(Rec().warnings, (std::vector<std::string>{kEnvWarning, kEnvWarning, kEnvWarning}));
    EXPECT_TRUE(plain.flags & 0x4);
    EXPECT_TRUE(again.flags & 0x4);
    EXPECT_FALSE(plain.textures[0].flags & 0x100);
    EXPECT_FALSE(plain.textures[1].flags & 0x100);
    EXPECT_EQ(plain.vertexNeeds, 0x18u);  // colours, no normals
    // Bit 0x1 asks for normals. It is back because the name attribute turned the texture into an
    // environment map again, and that needs them even on an unlit material.
    EXPECT_EQ(again.vertexNeeds, 0x19u);
    EXPECT_TRUE(again.textures[0].ps2MapType & KXC_PS2_TEXMAP_ENVIRONMENT);
    EXPECT_EQ(plain.ps2MatFlag & KXC_PS2_MATFLAG_DISABLE_LIGHTING, KXC_PS2_MATFLAG_DISABLE_LIGHTING);

    // QMPLUS keeps them; without vertex colours lighting stays.
    Rec() = Recorded{};
    // The colour options set above stay in force, so the object format is the only option that
    // differs in this half.
    options_.objectFormat = KXC_PS2_OBJECT_FORMAT_QMPLUS;
    Object other("o");
    other.AddMaterial("m");
    other.AddTexture(0).flags |= 0x100;
    Prepare(other);
    EXPECT_TRUE(Rec().warnings.empty());
    EXPECT_TRUE(other.materials[0].textures[0].flags & 0x100);
    EXPECT_FALSE(other.materials[0].flags & 0x4);
}

TEST_F(Ps2MaterialPrepTest, QmMaterialsWithoutColoursGetNormals) {
    options_.outputVtxNormal = 0;
    Object obj("o");
    obj.AddMaterial("m");
    Prepare(obj);
    // Under QM the normals bit is set although the normal output option is 0; under QMPLUS the
    // option decides and nothing is requested.
    EXPECT_EQ(obj.materials[0].vertexNeeds, 0x1u);
    options_.objectFormat = KXC_PS2_OBJECT_FORMAT_QMPLUS;
    Object plus("o");
    plus.AddMaterial("m");
    Prepare(plus);
    EXPECT_EQ(plus.materials[0].vertexNeeds, 0u);
}

TEST_F(Ps2MaterialPrepTest, DoubleSideAndDuplication) {
    struct Case {
        const char* name;
        int32_t duplicate;
        uint32_t flags;  // of 0x41
        uint32_t matFlag;
    };
    // Bit 0x1 marks a double-sided material and 0x40 one whose polygons are duplicated, and no
    // case sets both. Mode 0 leaves double sides to the material flag, mode 1 duplicates only
    // materials marked D, and mode 2 duplicates unmarked ones too. The code D2 asks for
    // duplication even in mode 0.
    const Case cases[] = {
        {"m__KsD", 0, 0x1, KXC_PS2_MATFLAG_DOUBLESIDE},
        {"m__KsD", 1, 0x40, 0},
        {"m", 1, 0, 0},
        {"m__KsD", 2, 0x40, 0},
        {"m", 2, 0x40, 0},
        {"m__KsD2", 0, 0x40, 0},
    };
    for (const Case& c : cases) {
        options_.duplicateDblSidePoly = c.duplicate;
        Object obj("o");
        obj.AddMaterial(c.name);
        Prepare(obj);
        EXPECT_EQ(obj.materials[0].flags & 0x41, c.flags) << c.name << " " << c.duplicate;
        EXPECT_EQ(obj.materials[0].ps2MatFlag & KXC_PS2_MATFLAG_DOUBLESIDE, c.matFlag) << c.name << " " << c.duplicate;
    }
}

TEST_F(Ps2MaterialPrepTest, TextureWrapModesAndMapTypes) {
    struct Case {
        const char* name;
        uint32_t sceneFlags;  // wrap bits of the scene
        float offset;
        uint16_t wrapMode;
        uint32_t mapType;
    };
    const uint32_t rgba = KXC_PS2_TEXMAP_TCC_RGBA, fixed = KXC_PS2_TEXMAP_NO_UV_TRANSFORM;
    // U clamping is bit 0 of the wrap mode and V clamping bit 2, so both give 1 + 4 = 5. A code in
    // the name beats the scene: with both scene bits set, UrVc turns U back to repeat and leaves
    // 4. The offsets straddle the tolerance: 0.0004 in either direction still counts as no UV
    // transform, 0.0005 does not.
    const Case cases[] = {
        {"m", 0, 0.0f, 0, rgba | fixed},
        {"m", 0x1 | 0x2, 0.0f, 5, rgba | fixed},
        {"m__Ks_T1Uc", 0, 0.0f, 1, rgba | fixed},
        {"m__Ks_T1UrVc", 0x1 | 0x2, 0.0f, 4, rgba | fixed},
        {"m__Ks_T1BdTc0", 0, 0.0004f, 0, KXC_PS2_TEXMAP_DECAL | KXC_PS2_TEXMAP_TCC_RGB | fixed},
        {"m__Ks_T1Bh2Tc1", 0, -0.0004f, 0, KXC_PS2_TEXMAP_HIGHLIGHT2 | rgba | fixed},
        {"m__Ks_T1Bh", 0, 0.0005f, 0, KXC_PS2_TEXMAP_HIGHLIGHT | rgba},
        {"m__Ks_T1Mp13ff0", 0, 0.0f, 0, KXC_PS2_TEXMAP_LCM1 | rgba | fixed},
    };
    for (const Case& c : cases) {
        Object obj("o");
        obj.AddMaterial(c.name);
        KXC_TEXTURE& t = obj.AddTexture(0);
        // Plain assignment, so that the scene bits of the case are the only flags on the texture.
        t.flags = c.sceneFlags;
        t.offsetV = c.offset;
        Prepare(obj);
        const KXC_TEXTURE& out = obj.materials[0].textures[0];
        EXPECT_EQ(out.ps2WrapMode, c.wrapMode) << c.name;
        EXPECT_EQ(out.ps2MapType, c.mapType) << c.name << " " << c.offset;
    }
    EXPECT_TRUE(Rec().errors.empty());
}

TEST_F(Ps2MaterialPrepTest, AttributesFillTheContextsAndTheMaterial) {
    Object obj("o");
    // Fogging is switched off through the object, not the name; the flag must still arrive in the
    // material, next to the callback bit.
    obj.object.flags |= ZQC_OBJECT_FOG_OFF;
    obj.AddMaterial("m__KsAbsz128dAr40AtlSk3X9CbTa1020_T1Pb7Mp03801_T2ZtfZwfCc2ff80");
    // Index 1 picks the second picture, so its size and palette bank show that the index is
    // followed and not just the first picture used.
    obj.AddTexture(0).pictureIndex = 1;
    obj.AddTexture(0);
    obj.AddTexture(0);
    std::vector<KXC_PICTURE> pictures(2);
    for (KXC_PICTURE& p : pictures) zqcInitPicture(&p);
    pictures[1].width = 64;
    pictures[1].height = 32;
    // The object refers to this vector instead of a copy, so the checks below can read what
    // Prepare changed in pictures[1]. The vector must not be resized after this.
    Point(obj.object.pictures, pictures);
    Prepare(obj);
    const KXC_MATERIAL& m = obj.materials[0];
    // Three textures were added, but a material keeps at most two, one for each context.
    EXPECT_EQ(m.textures.count, 2);
    EXPECT_EQ(m.ps2MatType, 0x800u);
    EXPECT_EQ(m.sortKey, 3);
    EXPECT_EQ(m.userData, 9u);
    EXPECT_EQ(m.ps2Ta0, 0x10);
    EXPECT_EQ(m.ps2Ta1, 0x20);
    EXPECT_EQ(m.ps2MatFlag, KXC_PS2_MATFLAG_DISABLE_FOGGING | KXC_PS2_MATFLAG_CALLBACK);
    const KXC_PS2CONTEXT &c1 = m.ps2Context[0], &c2 = m.ps2Context[1];
    // The blend code reads s, z, 128, d: the number in third place selects the fixed factor, so c
    // is 2 and 128 goes into fix.
    EXPECT_EQ((std::vector<int32_t>{c1.a, c1.b, c1.c, c1.fix, c1.d}), (std::vector<int32_t>{0, 2, 2, 128, 1}));
    EXPECT_EQ(c1.flags, 0u);
    EXPECT_EQ(c1.aref, 0x40);
    EXPECT_EQ(c1.atst, 2);
    EXPECT_EQ(c2.flags, 0x1u);  // no reference given
    EXPECT_EQ(c2.zte, 0);
    EXPECT_EQ(c2.zwrite, 0);
    EXPECT_EQ(c2.colorClamp, 1);
    EXPECT_EQ(c2.amax, 0x80);
    EXPECT_EQ(pictures[1].flags & 0x1, 0x1u);
    EXPECT_EQ(pictures[1].paletteBank, 7);
    EXPECT_EQ(m.textures[0].ps2MipmapSet, 1);
    EXPECT_EQ(m.textures[0].ps2LodL, 3);
    // The last three digits of the Mp code are a signed 12-bit number: 0x801 is 2049, and 2049 -
    // 4096 = -2047. The digit before them is L = 3.
    EXPECT_EQ(m.textures[0].ps2LodK, -2047);
    EXPECT_EQ(m.textures[0].pictureWidth, 64);
    EXPECT_EQ(m.textures[0].pictureHeight, 32);
    EXPECT_TRUE(Rec().errors.empty());
}

TEST_F(Ps2MaterialPrepTest, GameCubeTagsOnlyWithTheOption) {
    for (int32_t use : {0, 1}) {
        options_.useMatAttrGC = use;
        Object obj("o");
        obj.AddMaterial("m__KgNlAb0000");
        obj.AddMaterial("m__KsNf__KgNl");  // a valid PlayStation 2 code wins
        Prepare(obj);
        EXPECT_EQ(obj.materials[0].flags & 0x4, use ? 0x4u : 0u);
        // The default for b is 1, so 2 proves that the GameCube blend code was read, and only with
        // the option on.
        EXPECT_EQ(obj.materials[0].ps2Context[0].b, use ? 2 : 1);
        EXPECT_EQ(obj.materials[1].flags & 0x4, 0u);
    }
}

TEST_F(Ps2MaterialPrepTest, ValueOutsideItsTableReportsTheMappingError) {
    Object obj("o");
    obj.AddMaterial("m");
    std::vector<KXC_PICTURE> pictures(1);
    zqcInitPicture(&pictures[0]);
    Point(obj.object.pictures, pictures);
    // The fixture's filter mode 4 has a mapping, 6 has none. The failed lookup is recorded as an
    // error, and it must be reported exactly once.
    options_.texFilterModeMin = 6;
    Prepare(obj);
    ASSERT_EQ(Rec().errors.size(), 1u);
    EXPECT_EQ(Rec().errors[0], (ErrorMessage{9999, "FATAL ERROR(kxcConvertFlag)"}));
}

// ---- once the triangles exist -------------------------------------------------------------

struct Model {
    // Owns the storage that the bound record points into, so a Model must outlive every copy of
    // the record Bind returns.
    List list{"mesh"};
    std::vector<KXC_TRIANGLE> triangles;
    KXC_MESHMODEL model{};

    // Vertex i: position p, UV sets as given.
    void Vertex(KXC_FLOAT3 p, int32_t uvSets, KXC_FLOAT2 uv0, KXC_FLOAT2 uv1 = {0, 0}) {
        const int32_t i = static_cast<int32_t>(list.vertices.size());
        list.AddVertex(p, {0, 0, 1}, uv0);
        list.uvs.push_back(uv1);
        // AddVertex has already stored uv0 and the line above appended uv1, so the last two
        // entries belong to this vertex: 0 and 1 for the first, 2 and 3 for the next. Both are
        // stored even when uvSets is 1; only the count hides the second.
        list.vertices.back().uvCount = uvSets;
        list.vertices.back().uv[0] = static_cast<int32_t>(list.uvs.size()) - 2;
        list.vertices.back().uv[1] = static_cast<int32_t>(list.uvs.size()) - 1;
        (void)i;
    }
    void Triangle(int32_t material, int32_t a, int32_t b, int32_t c) {
        KXC_TRIANGLE t;
        zqcInitTriangle(&t);
        t.materialIndex = material;
        t.wordCount = 3;
        t.inlineData[0] = a, t.inlineData[1] = b, t.inlineData[2] = c;
        triangles.push_back(t);
    }
    KXC_MESHMODEL* Bind() {
        // Init resets the whole record, so it has to come before the mesh and the triangles are
        // attached.
        zqcInitMeshModel(&model);
        model.mesh = *list.Bind();
        Point(model.triangles, triangles);
        return &model;
    }
};

TEST_F(Ps2MaterialPrepTest, AreasCountOnlyTheSetsAllThreeVerticesHave) {
    Object obj("o");
    obj.AddMaterial("a");
    obj.AddMaterial("b");
    Model model;
    model.Vertex({0, 0, 0}, 2, {0, 0}, {0, 0});
    model.Vertex({2, 0, 0}, 2, {1, 0}, {4, 0});
    model.Vertex({0, 2, 0}, 1, {0, 1});
    model.Vertex({0, 0, 3}, 2, {0, 0}, {0, 4});
    model.Triangle(0, 0, 1, 2);  // area 2, set 0 only
    model.Triangle(0, 0, 1, 3);  // area 3, both sets
    model.Triangle(1, 0, 2, 1);  // the other winding counts the same
    // Index 5 lies beyond the two materials: the triangle is left out of all sums and the call
    // still returns 0.
    model.Triangle(5, 0, 1, 2);  // no such material
    std::vector<KXC_MESHMODEL> models{*model.Bind()};
    Point(obj.object.meshModels, models);
    obj.Bind();
    EXPECT_EQ(kxcComputeMaterialAreasPS2(&obj.object), 0);
    EXPECT_FLOAT_EQ(obj.materials[0].ps2PolygonArea, 5.0f);
    // Set 0 of the first triangle is (0,0), (1,0), (0,1) with area 0.5. In the second triangle two
    // corners share a UV, so it adds 0.
    EXPECT_FLOAT_EQ(obj.materials[0].ps2UvArea[0], 0.5f + 0.0f);
    // Only the second triangle counts here, with corners (0,0), (4,0), (0,4) and area 8; vertex 2
    // has no second set, which rules out the first.
    EXPECT_FLOAT_EQ(obj.materials[0].ps2UvArea[1], 8.0f);
    EXPECT_FLOAT_EQ(obj.materials[1].ps2PolygonArea, 2.0f);
    EXPECT_FLOAT_EQ(obj.materials[1].ps2UvArea[0], 0.5f);
    EXPECT_FLOAT_EQ(obj.materials[1].ps2UvArea[1], 0.0f);
}

TEST_F(Ps2MaterialPrepTest, TransparencyAlphaReferencesAndUvMapTypes) {
    struct Case {
        const char* name;
        int32_t mode;
        float alpha;
        uint32_t picture;  // alpha kind of the first texture's picture
        uint32_t kind;
    };
    // Mode 0 decides from the data: alpha 0.5 gives 0x20000 whatever the picture, and at alpha 1.0
    // the picture's kind decides. Modes 1 and 3 give 0x20000 at full alpha. The Apt code yields
    // 0x40000 under mode 2 but loses to mode 5, which gives 0x10000.
    const Case cases[] = {
        {"m", 0, 0.5f, 0x400, 0x20000},       {"m", 0, 1.0f, 0x400, 0x40000},
        {"m", 1, 1.0f, 0x200, 0x20000},       {"m", 0, 1.0f, 0x100, 0x10000},
        {"m", 3, 1.0f, 0x100, 0x20000},       {"m__KsApt", 2, 1.0f, 0x100, 0x40000},
        {"m__KsApt", 5, 1.0f, 0x100, 0x10000}, {"m__KsAtr", 0, 1.0f, 0x400, 0x40000},
    };
    options_.alphaCompRefP = 100;
    options_.alphaCompRefT = 10;
    options_.alphaFailModeP = 2;
    options_.alphaFailModeT = 3;
    for (const Case& c : cases) {
        Object obj("o");
        KXC_MATERIAL& m = obj.AddMaterial(c.name);
        m.diffuse.a = c.alpha;
        options_.matTransparency = c.mode;
        obj.AddTexture(0).pictureIndex = 0;
        std::vector<KXC_PICTURE> pictures(1);
        zqcInitPicture(&pictures[0]);
        pictures[0].flags = c.picture;
        Point(obj.object.pictures, pictures);
        Prepare(obj);
        kxcFinishMaterialsPS2(&obj.object, &options_);
        const KXC_MATERIAL& out = obj.materials[0];
        EXPECT_EQ(out.flags & 0x70000, c.kind) << c.name << " " << c.mode;
        const bool punch = c.kind == 0x40000;
        // Kind 0x40000 takes the P options, 100 and 2. The other two kinds share the T reference
        // 10, but the T fail mode 3 goes to 0x20000 alone and 0x10000 keeps 0.
        EXPECT_EQ(out.ps2Context[0].aref, punch ? 100 : 10);
        EXPECT_EQ(out.ps2Context[0].afail, punch ? 2 : c.kind == 0x20000 ? 3 : 0);
    }

    Object obj("o");
    obj.AddMaterial("m__KsAr05Aff");
    obj.AddTexture(0).uvSetId = 1;
    // Only sets 0 and 1 can be addressed, so set 2 falls back to UV0 with a warning that names the
    // material.
    obj.AddTexture(0).uvSetId = 2;
    obj.AddMaterial("env");
    obj.AddTexture(1).flags |= 0x100;
    Prepare(obj);
    // Drops whatever Prepare recorded, so the comparison below sees only the warnings of the
    // finishing step.
    Rec().warnings.clear();
    kxcFinishMaterialsPS2(&obj.object, &options_);
    const KXC_MATERIAL& m = obj.materials[0];
    // The reference in the name, 5, survives although the options offer 100 and 10; the same holds
    // for the fail mode.
    EXPECT_EQ(m.ps2Context[0].aref, 5);  // given
    EXPECT_EQ(m.ps2Context[0].afail, 1);
    EXPECT_TRUE(m.textures[0].ps2MapType & KXC_PS2_TEXMAP_UV1);
    EXPECT_TRUE(m.textures[1].ps2MapType & KXC_PS2_TEXMAP_UV0);
    // An environment map does not take its coordinates from a UV set, so neither bit may be set.
    EXPECT_FALSE(obj.materials[1].textures[0].ps2MapType & (KXC_PS2_TEXMAP_UV0 | KXC_PS2_TEXMAP_UV1));
    EXPECT_EQ(Rec().warnings, std::vector<std::string>{"UV index must be less than 2. (m__KsAr05Aff)"});
}

}  // namespace
