/*
 * Checks how name tags, converter options and texture flags are turned into the render state of a
 * material. A test fills attr_, AddMaterial encodes it into the material's name, and
 * zqcPrepareMaterials reads it back from there and writes the results to materials, textures and
 * pictures. Changes to attr_ therefore count only if made before AddMaterial, while options may
 * change up to the call that uses them. Errors and warnings are recorded and compared as well.
 */
#include <string>
#include <vector>

#include "materials/zqc_material.h"
#include "kxnametag.h"
#include "support/zqc_test_support.h"

namespace {

class MaterialPrepare : public ConverterTest {
protected:
    void SetUp() override {
        ConverterTest::SetUp();
        object_ = scene_.AddObject("Obj");
        options_.texFilterModeMag = 1;
        options_.texFilterModeMin = 4;
        options_.useSpecular = 1;
        options_.outputVtxColor = 0;
        options_.outputVtxNormal = 1;
        options_.duplicateDblSidePoly = 0;
        options_.matTransparency = 0;
        // The two alpha references differ so that a test can tell from the value which of them was
        // chosen.
        options_.alphaCompRefT = 11;
        options_.alphaCompRefP = 22;
        kxInitMaterialNameAttr(&attr_);
    }

    // A material named "m" with the tag written from attr_.
    KXC_MATERIAL* AddMaterial(uint32_t flags = 0) {
        // The encoder adds the tag to the text already in the buffer, so the plain name goes in
        // first. A negative result means that the tag could not be written.
        char name[1200] = "m";
        EXPECT_GE(kxEncodeMaterialNameAttr(name, sizeof name, &attr_), 0);
        KXC_MATERIAL* m = zqcGrowArray(&object_->materials);
        zqcInitMaterial(m);
        zqcSetText(&m->name, name);
        m->flags = flags;
        return m;
    }

    // Each texture gets a new picture of its own. With a single material, texture i and picture i
    // therefore belong together, which several checks below rely on.
    KXC_TEXTURE* AddTexture(KXC_MATERIAL* m, int32_t kind, uint32_t flags = 12, uint32_t pictureFlags = 0) {
        KXC_PICTURE* p = zqcGrowArray(&object_->pictures);
        zqcInitPicture(p);
        p->flags = pictureFlags;
        p->width = 64;
        p->height = 32;
        KXC_TEXTURE* t = zqcGrowArray(&m->textures);
        zqcInitTexture(t);
        t->mapKind = kind;
        t->flags = flags;
        t->pictureIndex = object_->pictures.count - 1;
        return t;
    }

    RecordScene scene_;
    KXC_OBJECT* object_ = nullptr;
    KXMaterialNameAttr attr_;
};

TEST_F(MaterialPrepare, VertexNeedsFollowLightingNormalMapsAndOption) {
    struct Case {
        const char* what;
        uint32_t materialFlags;
        int32_t textureKind;
        uint32_t textureFlags;
        int32_t outputNormals;
        uint32_t needs;
    };
    const Case cases[] = {
        {"lit, no map", 0, -1, 0, 1, 0x1},
        {"tangent-space normal map", 0, 0, 0x40000, 1, 0x7},
        {"untagged normal map defaults to tangent space", 0, 0, 0, 1, 0x7},
        {"object-space normal map", 0, 0, 0x80000, 1, 0x20},
        {"all normals even with object space", 0, 0, 0x80000, 2, 0x27},
        {"unlit", 0x4, -1, 0, 1, 0x0},
        {"unlit but environment-mapped", 0x4, 1, 0x100, 1, 0x1},
        {"normals off", 0, 0, 0x40000, 0, 0x0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptying both arrays makes the material and picture of each case number 0 again, so the
        // check can use a fixed index.
        object_->materials.count = 0;
        object_->pictures.count = 0;
        options_.outputVtxNormal = c.outputNormals;
        KXC_MATERIAL* m = AddMaterial(c.materialFlags);
        // A kind of -1 marks a case without a texture.
        if (c.textureKind >= 0) AddTexture(m, c.textureKind, c.textureFlags);
        ASSERT_EQ(zqcPrepareMaterials(object_, &options_), 0);
        // The values are bit sets. A normal map in object space alone gives 0x20, and asking for
        // all normals adds 0x7, which makes 0x27. An unlit material needs nothing until an
        // environment map brings 0x1 back, and with normals off even a tangent-space map asks for
        // nothing.
        EXPECT_EQ(object_->materials[0].vertexNeeds, c.needs);
    }
}

TEST_F(MaterialPrepare, ReversedObjectSpaceMapMarksItsPicture) {
    // The texture's default flags name no space, so the object space comes from the tag here.
    attr_.texture[0].normalMapSpace = 2;
    attr_.texture[0].reverseXAxis = 1;
    attr_.texture[0].normalMapAXLY = 1;
    KXC_MATERIAL* m = AddMaterial();
    AddTexture(m, 0);
    ASSERT_EQ(zqcPrepareMaterials(object_, &options_), 0);
    // 0x20 is the object-space need from the table above; the two further tag settings add 0x40
    // and mark the picture as well.
    EXPECT_EQ(object_->materials[0].vertexNeeds, 0x60u);
    EXPECT_EQ(object_->pictures[0].flags, 0x3000000u);
    EXPECT_EQ(object_->materials[0].textures[0].pictureWidth, 64);
}

TEST_F(MaterialPrepare, DoubleSidedTagsAndDuplication) {
    struct Case {
        int32_t side, side2, duplicate;
        uint32_t flags;
    };
    // A double-sided tag gives 0x1, but with duplication option 1 it turns into 0x40. Option 2
    // gives 0x40 even to an untagged material, which option 1 leaves alone.
    for (const Case& c : {Case{1, 0, 0, 0x1}, Case{0, 1, 0, 0x40}, Case{1, 0, 1, 0x40}, Case{0, 0, 2, 0x40},
                          Case{0, 0, 1, 0x0}}) {
        object_->materials.count = 0;
        attr_.material.doubleSide = c.side;
        attr_.material.doubleSide2 = c.side2;
        options_.duplicateDblSidePoly = c.duplicate;
        AddMaterial();
        ASSERT_EQ(zqcPrepareMaterials(object_, &options_), 0);
        const KXC_MATERIAL& m = object_->materials[0];
        EXPECT_EQ(m.flags & 0x41, c.flags) << c.side << c.side2 << c.duplicate;
        // The render flag follows bit 0x1 only, so a material marked 0x40 is not also drawn
        // double-sided.
        EXPECT_EQ(m.renderFlags & 0x1, c.flags & 0x1);
    }
}

TEST_F(MaterialPrepare, TagBlendStateIsMapped) {
    attr_.material.blendSrcFactorRGB = 2;
    attr_.material.blendDstFactorRGB = 14;
    attr_.material.blendEquation = 0;
    attr_.material.blendLogicFlag = 1;
    attr_.material.blendLogicOperation = 10;
    attr_.material.alphaTestMode = 6;
    attr_.material.depthWriting = 0;
    attr_.material.aWriting = 0;
    attr_.material.ignoreLight = 1;
    attr_.material.callBack = 1;
    attr_.material.sortKey = 7;
    attr_.texture[0].wrapTypeU = 3;
    attr_.texture[0].anisotropicFilter = 2;
    // The field is signed, so a colour with its top bit set needs the cast. Red is in the highest
    // byte and alpha in the lowest: 0xff, 0x00, 0x80 and 0xff give 1, 0, 128/255 and 1.
    attr_.texture[0].borderColor = static_cast<int32_t>(0xff0080ffu);
    options_.vtxUvFormat = 1;
    KXC_MATERIAL* m = AddMaterial();
    AddTexture(m, 1, 0x20 | 0x8);  // V mirrored in the texture's own bits
    ASSERT_EQ(zqcPrepareMaterials(object_, &options_), 0);
    const KXC_MATERIAL& r = object_->materials[0];
    EXPECT_EQ(r.blend.srcRgb, 4);
    EXPECT_EQ(r.blend.dstRgb, 16);
    EXPECT_EQ(r.blend.equation, 2);
    // The logic operation is added to a base of 0x1500, so 10 becomes 0x150A.
    EXPECT_EQ(r.blend.logicOp, 0x150A);
    EXPECT_EQ(r.blend.alphaFunc, 6);
    EXPECT_EQ(r.blend.enable, 0x1u | 0x4u | 0x8u | 0x10u);
    EXPECT_EQ(r.renderFlags, 0x2u | 0x100u | 0x1000u | 0x80000000u);
    EXPECT_EQ(r.sortKey, 7);
    EXPECT_EQ(r.uvNumberFormat, 0);
    EXPECT_TRUE(r.flags & 0x2000000);  // no manual alpha reference
    const KXC_TEXTURE& t = r.textures[0];
    // U takes its wrap type from the tag. The tag sets none for V, so the mirror bit in the
    // texture's own flags decides there.
    EXPECT_EQ(t.wrapU, 6);
    EXPECT_EQ(t.wrapV, 1);
    EXPECT_EQ(t.anisotropy, 4.0f);
    EXPECT_EQ(t.borderColor.r, 1.0f);
    EXPECT_EQ(t.borderColor.g, 0.0f);
    EXPECT_FLOAT_EQ(t.borderColor.b, 128.0f / 255.0f);
    EXPECT_EQ(t.borderColor.a, 1.0f);
}

TEST_F(MaterialPrepare, TextureKindsAreDecided) {
    KXC_MATERIAL* m = AddMaterial();
    AddTexture(m, 20);          // first undecided: base
    AddTexture(m, 20);          // second undecided: decal
    AddTexture(m, 20, 0x1000);  // normal map by its flag
    AddTexture(m, 2);
    AddTexture(m, 3);
    AddTexture(m, 4);           // a fourth decal has no place
    ASSERT_EQ(zqcPrepareMaterials(object_, &options_), 0);
    std::vector<int32_t> kinds, pictures;
    for (int32_t i = 0; i < 6; ++i) {
        kinds.push_back(object_->materials[0].textures[i].mapKind);
        pictures.push_back(object_->pictures[i].mapKind);
    }
    // Kind 20 means undecided. The first two take base (1) and decal (2), and the flag makes the
    // third a normal map (0). Place 2 is then taken, so the explicit decals 2 and 3 move on to 3
    // and 4, and the last one falls back to 20.
    EXPECT_EQ(kinds, (std::vector<int32_t>{1, 2, 0, 3, 4, 20}));
    // The decision has to reach the pictures too, not just the textures that use them.
    EXPECT_EQ(pictures, kinds);
}

TEST_F(MaterialPrepare, NineTexturesKeepEight) {
    KXC_MATERIAL* m = AddMaterial();
    for (int i = 0; i < 9; ++i) AddTexture(m, 9);
    ASSERT_EQ(zqcPrepareMaterials(object_, &options_), 0);
    // The ninth texture is dropped while the call still returns 0.
    EXPECT_EQ(object_->materials[0].textures.count, 8);
}

TEST_F(MaterialPrepare, FilterOptionsMapIncludingAnisotropicMagnification) {
    KXC_MATERIAL* m = AddMaterial();
    AddTexture(m, 1);
    options_.texFilterModeMag = 6;
    options_.texFilterModeMin = 9;
    ASSERT_EQ(zqcPrepareMaterials(object_, &options_), 0);
    EXPECT_EQ(object_->pictures[0].magFilter, 3);
    EXPECT_EQ(object_->pictures[0].minFilter, 6);
    EXPECT_TRUE(Rec().errors.empty());

    // A filter mode without a mapping is reported as an error, but the call still returns 0 and
    // the picture gets filter 0.
    options_.texFilterModeMin = 7;
    ASSERT_EQ(zqcPrepareMaterials(object_, &options_), 0);
    EXPECT_EQ(object_->pictures[0].minFilter, 0);
    EXPECT_EQ(Rec().errors, (std::vector<ErrorMessage>{{9999, "FATAL ERROR(kxcConvertFlag)"}}));
}

TEST_F(MaterialPrepare, TransparencyKindAndAlphaReference) {
    struct Case {
        const char* what;
        int32_t mode;
        int32_t tagKind;
        float alpha;
        uint32_t pictureAlpha;
        uint32_t kind;
        int32_t alphaRef;
    };
    const Case cases[] = {
        {"half alpha is translucent", 0, 0, 0.5f, 0x400, 0x20000, 11},
        {"punch-through base map", 0, 0, 1.0f, 0x400, 0x40000, 22},
        {"opaque base map", 0, 0, 1.0f, 0x100, 0x10000, 11},
        {"tag wins over the automatic mode", 1, 3, 0.5f, 0, 0xc0000, 22},
        {"fixed mode overrides the tag", 5, 3, 1.0f, 0, 0x90000, 11},
        {"tag or translucent", 3, 0, 1.0f, 0, 0xa0000, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        object_->materials.count = 0;
        object_->pictures.count = 0;
        options_.matTransparency = c.mode;
        attr_.material.alphaFlag = c.tagKind;
        KXC_MATERIAL* m = AddMaterial();
        m->diffuse.a = c.alpha;
        AddTexture(m, 1, 12, c.pictureAlpha);
        ASSERT_EQ(zqcPrepareMaterials(object_, &options_), 0);
        // This step works on prepared materials and also takes the pictures, because in the
        // automatic mode a base map's alpha flags decide between opaque and punch-through once the
        // diffuse alpha is 1.
        ASSERT_EQ(zqcSetMaterialAlphaModes(&object_->materials, &object_->pictures, &options_), 0);
        EXPECT_EQ(object_->materials[0].flags & 0xf0000, c.kind);
        // The punch-through kinds, 0x40000 and 0xc0000, take the second reference, 22; the other
        // kinds here take 11.
        EXPECT_EQ(object_->materials[0].blend.alphaRef, c.alphaRef);
    }
}

TEST_F(MaterialPrepare, ColourOverridesAndUvCheck) {
    AddMaterial();
    AddMaterial();
    AddTexture(&object_->materials[1], 1)->uvSetId = 4;
    AddTexture(&object_->materials[1], 2, 0x100)->uvSetId = 5;  // not UV-mapped: no warning
    // Both pointers are taken after the last material was added, so they point into the finished
    // array.
    const KXC_MATERIAL* plain = &object_->materials[0];
    const KXC_MATERIAL* textured = &object_->materials[1];
    zqcChangeDiffuseColor(&object_->materials, 0.25f);
    zqcChangeAmbientColor(&object_->materials, 0.75f);
    // The diffuse override skips a material without textures and leaves alpha alone, whereas the
    // ambient override reaches the untextured material too.
    EXPECT_EQ(plain->diffuse.r, 1.0f);
    EXPECT_EQ(textured->diffuse.g, 0.25f);
    EXPECT_EQ(textured->diffuse.a, 1.0f);
    EXPECT_EQ(plain->ambient.b, 0.75f);
    zqcCheckUvIndices(&object_->materials);
    // Valid UV sets are 0 to 3, so set 4 gives a warning. Set 5 gives none, because its texture is
    // not mapped by UV.
    EXPECT_EQ(Rec().warnings, (std::vector<std::string>{"UV index must be less than 4. (m)"}));
}

}  // namespace

namespace {

TEST_F(MaterialPrepare, ObjectFogTagSpecularAndVertexColours) {
    object_->flags = ZQC_OBJECT_FOG_OFF;
    options_.useSpecular = 0;
    options_.outputVtxColor = 1;
    options_.vtxColLighting = 0;
    KXC_MATERIAL* m = AddMaterial(0x8 | 0x10);
    m->specular = {0.5f, 0.5f, 0.5f, 1.0f};
    ASSERT_EQ(zqcPrepareMaterials(object_, &options_), 0);
    const KXC_MATERIAL& r = object_->materials[0];
    // Of the flags passed in, 0x10 stays and 0x8 is gone, while 0x80 and the unlit bit 0x4 are
    // new.
    EXPECT_EQ(r.flags & 0xff, 0x80u | 0x10u | 0x4u);
    EXPECT_EQ(r.renderFlags & 0x7, 0x4u | 0x2u);
    EXPECT_EQ(r.vertexNeeds, 0x8u);  // unlit: no normals
    // With useSpecular at 0 the specular colour is set to black, but its alpha keeps the value it
    // had.
    EXPECT_EQ(r.specular.r, 0.0f);
    EXPECT_EQ(r.specular.a, 1.0f);
}

}  // namespace
