// GameCube materials: "__Kg" attributes (or "__Ks" ones) through the core's
// material preparation onto flags, pipeline settings and texture map types;
// the material records, the pointer list and their C source.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "materials/zqc_material.h"
#include "support/zqc_test_support.h"
#include "targets/gc/gc_test_support.h"

using namespace d3d9test;
using namespace gctest;

namespace {

// Runs material names through zqcPrepareMaterials with the GameCube back end selected, then checks
// the fields the mapping fills in and, in some tests, the records written from them. Attribute
// codes in a name compete with the conversion options, so many tests are tables that pair a name
// with option values and the expected result. The target row and the output options are shared
// state: SetUp installs both and TearDown removes them. Mapping errors show up in kxcGetLastError
// and not in the return value of the preparation.
class GcMaterialTest : public ConverterTest {
protected:
    void SetUp() override {
        ConverterTest::SetUp();
        // The GameCube defaults are loaded first; loading them after the two lines below could
        // overwrite those settings.
        kxrSetDefaultGCConvertOptions(&options_);
        options_.duplicateDblSidePoly = 0;
        options_.outputVtxColor = 0;
        row_ = *zqcTargetRow(ZQC_TARGET_GC);
        row_.backEnd = zqcGcBackEnd();
        zqcSelectTargetRow(&row_);
        zqcSetOutputOptions(&options_);
    }
    void TearDown() override {
        // Options and row are deselected before the base class tears down, since both selections
        // were given the address of a fixture member.
        zqcSetOutputOptions(nullptr);
        zqcSelectTargetRow(nullptr);
        ConverterTest::TearDown();
    }
    // The core's preparation with the GameCube mapping at its end.
    KXC_MATERIAL& Prepare(Object& obj) {
        // Binding comes first because the preparation works on the KXC_OBJECT that Bind returns.
        // All materials are prepared, but just the first is handed back.
        EXPECT_EQ(zqcPrepareMaterials(obj.Bind(), &options_), 0);
        return obj.materials[0];
    }
    KXC_MATERIAL& PrepareOne(const std::string& name, int textures = 0) {
        // The object is kept in a deque member because the returned reference points into it.
        // Later calls add objects without moving the earlier ones, so a test can hold several
        // results.
        objects_.emplace_back("o");
        Object& obj = objects_.back();
        obj.AddMaterial(name);
        for (int i = 0; i < textures; ++i) obj.AddTexture(0);
        return Prepare(obj);
    }

    ZQCTarget row_{};
    std::deque<Object> objects_;
};

TEST_F(GcMaterialTest, NameWithoutTagGivesTheDefaultPipeline) {
    options_.useMatAttrPS2 = 0;
    Object obj("o");
    obj.AddMaterial("plain__KsDAtl");  // PlayStation 2 codes stay unread
    obj.materials[0].specular = {0.5f, 0.5f, 0.5f, 1.0f};
    const KXC_MATERIAL& m = Prepare(obj);
    EXPECT_EQ(m.gcBlendMode, 1);
    EXPECT_EQ(m.gcSrcFactor, 4);
    EXPECT_EQ(m.gcDstFactor, 5);
    EXPECT_EQ(m.gcBlendLogic, 5);
    EXPECT_EQ(m.gcAlphaCompare0, 6);
    EXPECT_EQ(m.gcAlphaCompare1, 7);
    EXPECT_EQ(m.gcAlphaOp, 0);
    EXPECT_EQ(m.gcDepthCompare, 2);
    EXPECT_EQ(m.gcMatFlag, 0u);
    EXPECT_EQ(m.sortKey, 100);
    // Of the three bits kept by the mask, the two high ones start out set and are cleared by
    // codes: "Zlb" clears 0x1000000 and "Ar080" clears 0x2000000 in the table of the next test.
    EXPECT_EQ(m.flags & 0x3000001u, 0x3000000u) << "automatic Z location, no alpha reference, not double-sided";
    EXPECT_EQ(m.specular.r, 0.0f) << "not specular: the core clears the colour after the mapping";
    // The expected type words have 17 low bits set plus one for each texture, so a material
    // without textures gets 0x1FFFF.
    EXPECT_EQ(m.gcMatType, 0x1FFFFu);
    EXPECT_EQ(kxcGetLastError(), 0);

    Capture out;
    // The source must spell the numbers checked above as names, for example source factor 4 as
    // KXE_BLENDFACTOR_SRCALPHA. A gcMatFlag of 0 still prints one name, KXD_MATFLAG_SPECULAR_OFF.
    out.Run([&](KXWriter* chain) { kxcOutputGcMaterials(chain, obj.Bind()); });
    for (const char* text : {"MAT_BLENDMODE( KXE_BLENDMODE_BLEND ),", "MAT_SRCFACTOR( KXE_BLENDFACTOR_SRCALPHA ),",
                             "MAT_DSTFACTOR( KXE_BLENDFACTOR_INVSRCALPHA ),", "MAT_BLENDLOGIC( KXE_BLENDLOGIC_NOOP ),",
                             "MAT_ZBUFCOMP( KXE_COMPARE_GC_LEQUAL ),", "MAT_ALPHACOMP0( KXE_COMPARE_GC_GREATER ),",
                             "MAT_ALPHACOMP1( KXE_COMPARE_GC_ALWAYS ),", "MAT_ALPHACOMPOP( KXE_ALPHAOP_GC_AND ),",
                             "\t\tMAT_FLAG(\n \t\t\t KXD_MATFLAG_SPECULAR_OFF \n\t\t),\n"})
        EXPECT_TRUE(out.Has(text)) << text << "\n" << out.source;
}

TEST_F(GcMaterialTest, FlagCodesAndDuplicationSetConverterFlagsAndMatFlag) {
    // flagsIn is what the material carries before the mapping. flagsMask limits the comparison to
    // the bits a row is about, while matFlag is compared whole.
    struct Case {
        const char* name;
        int32_t duplicate, vertexColours;
        uint32_t flagsIn, flags, flagsMask, matFlag;
    };
    // "D" gives flag 0x1 and matFlag 0x2 while duplication is off; with duplication on, the same
    // name gives 0x40 and no matFlag. "D2", or option 2 without a code, also leads to 0x40. Rows
    // with a nonzero flagsIn show whether a bit is kept or removed: "Stf" takes 0x8 away, and
    // "Atr" replaces 0x10000 with 0xA0000.
    const Case cases[] = {
        {"m__KgD", 0, 0, 0, 0x1, 0x41, 0x2},
        {"m__KgD", 1, 0, 0, 0x40, 0x41, 0x0},  // duplicated polygons instead
        {"m__KgD2", 0, 0, 0, 0x40, 0x41, 0x0},
        {"m", 2, 0, 0, 0x40, 0x41, 0x0},
        {"m__KgNlNfCbSto", 0, 0, 0, 0x8000008C, 0x8000008C, 0x81000120},
        {"m__KgStf", 0, 0, 0x8, 0x0, 0x8, 0x0},
        {"m__KgAtr", 0, 0, 0x10000, 0xA0000, 0xF0000, 0x0},
        {"m__KgVteZcfZwfZla", 0, 0, 0, 0x0, 0x1000000, 0x70004},
        {"m__KgZlb", 0, 0, 0, 0x0, 0x1000000, 0x0},
        {"m__KgAr080", 0, 0, 0, 0x0, 0x2000000, 0x0},
        {"m", 0, 2, 0, 0x4, 0x4, 0x101},  // unlit without vtxColLighting
        {"m", 0, 0, 0x400, 0x400, 0x400, 0x200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " duplicate " + std::to_string(c.duplicate));
        options_.duplicateDblSidePoly = c.duplicate;
        options_.outputVtxColor = c.vertexColours;
        options_.useSpecular = 1;
        Object obj("o");
        // The flags have to be set before Prepare, because the mapping reads and changes them in
        // place.
        obj.AddMaterial(c.name).flags = c.flagsIn;
        const KXC_MATERIAL& m = Prepare(obj);
        EXPECT_EQ(m.flags & c.flagsMask, c.flags);
        EXPECT_EQ(m.gcMatFlag, c.matFlag);
    }
}

TEST_F(GcMaterialTest, PipelineCodesAndGivenAlphaReference) {
    Object obj("o");
    // The codes read in order: Ab3072 gives blend mode 3, factors 0 and 7 and logic 2; Acle0 and
    // Acne1 give compares 2 and 4; Ar0a0 and Ar1ff give references 0xa0 and 0xff; Aox gives alpha
    // operation 2, Zcg depth compare 6, Sk7 sort key 7 and X0x10 user data 16.
    obj.AddMaterial("m__KgAb3072Acle0Acne1Ar0a0Ar1ffAoxZcgSk7X0x10");
    KXC_MATERIAL& m = Prepare(obj);
    EXPECT_EQ(m.gcBlendMode, 3);
    EXPECT_EQ(m.gcSrcFactor, 0);
    EXPECT_EQ(m.gcDstFactor, 7);
    EXPECT_EQ(m.gcBlendLogic, 2);
    EXPECT_EQ(m.gcAlphaCompare0, 2);
    EXPECT_EQ(m.gcAlphaCompare1, 4);
    EXPECT_EQ(m.gcAlphaRef1, 255);
    EXPECT_EQ(m.gcAlphaOp, 2);
    EXPECT_EQ(m.gcDepthCompare, 6);
    EXPECT_EQ(m.sortKey, 7);
    EXPECT_EQ(m.userData, 0x10u);
    // The core's fill of missing references leaves a given one alone.
    options_.alphaCompRefT = 9;
    ASSERT_EQ(zqcSetMaterialAlphaModes(&obj.object.materials, &obj.object.pictures, &options_), 0);
    EXPECT_EQ(m.blend.alphaRef, 0xa0);

    Capture out;
    out.Run([&](KXWriter* chain) { kxcOutputGcMaterial(chain, &m, 0); });
    const uint32_t at = out.Label("kxmaterial_m__KgAb3072Acle0Acne1Ar0a0Ar1ffAoxZcgSk7X0x10");
    // Five words run from offset 52 to 71, then come two reference bytes and two bytes of padding
    // that bring the next word to 76. The user word at 88 ends the record at 92, the size that the
    // header check at the end of the file expects.
    EXPECT_EQ(out.U32(at + 52), 3u);   // MAT_BLENDMODE
    EXPECT_EQ(out.U32(at + 60), 7u);   // MAT_DSTFACTOR
    EXPECT_EQ(out.U32(at + 68), 6u);   // MAT_ZBUFCOMP
    EXPECT_EQ(out.U8(at + 72), 0xa0u);  // MAT_ALPHACOMPREF0
    EXPECT_EQ(out.U8(at + 73), 0xffu);  // MAT_ALPHACOMPREF1
    EXPECT_EQ(out.U32(at + 76), 2u);   // MAT_ALPHACOMP0, after two bytes of padding
    EXPECT_EQ(out.U32(at + 84), 2u);   // MAT_ALPHACOMPOP
    EXPECT_EQ(out.U32(at + 88), 0x10u);  // MAT_USER
    // The user data was given in hexadecimal in the name but is printed in decimal, and as the
    // last member it has no comma after it.
    EXPECT_TRUE(out.Has("\t\tMAT_USER( 16 )\n\t)\n};")) << out.source;
}

// A reference from the options beyond a byte is held at 255, not wrapped to a small one.
TEST_F(GcMaterialTest, FilledAlphaReferenceIsHeldToAByte) {
    Object obj("o");
    obj.AddMaterial("m");
    KXC_MATERIAL& m = Prepare(obj);
    // The option is raised after Prepare, so the call below is the one that sees 300.
    options_.alphaCompRefT = 300;
    ASSERT_EQ(zqcSetMaterialAlphaModes(&obj.object.materials, &obj.object.pictures, &options_), 0);
    Capture out;
    out.Run([&](KXWriter* chain) { kxcOutputGcMaterial(chain, &m, 0); });
    // Cutting 300 down to its low byte would give 44; the expected 255 is the upper limit. Offset
    // 72 is the first reference byte, and the source must show the same held value.
    EXPECT_EQ(out.U8(out.Label("kxmaterial_m") + 72), 255u);
    EXPECT_TRUE(out.Has("MAT_ALPHACOMPREF0( 255 ),")) << out.source;
}

TEST_F(GcMaterialTest, PlayStation2CodesOnlyWithTheOptionAndOnlyWithoutGameCubeCodes) {
    struct Case {
        const char* name;
        int32_t option;
        uint32_t doubleSide;
        int32_t alphaCompare0, depthCompare;
        uint32_t wrapU;
    };
    // The first two rows share a name, so the option alone makes the difference between the
    // PlayStation 2 settings and the defaults of 6 and 2. In the third, the presence of a "__Kg"
    // tag is enough to leave the "__Ks" codes unread even with the option on.
    const Case cases[] = {
        {"m__KsDAtlZtg_T1Uc", 1, 0x1, 1, 1, KXC_GC_TEXMAP_CLAMP_U},
        {"m__KsDAtlZtg_T1Uc", 0, 0x0, 6, 2, KXC_GC_TEXMAP_REPEAT_U},
        {"m__KgNl__KsDAtl", 1, 0x0, 6, 2, KXC_GC_TEXMAP_REPEAT_U},
        {"m__KsAtf", 1, 0x0, 7, 2, KXC_GC_TEXMAP_REPEAT_U},  // the alpha test off passes everything
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " option " + std::to_string(c.option));
        options_.useMatAttrPS2 = c.option;
        const KXC_MATERIAL& m = PrepareOne(c.name, 1);
        EXPECT_EQ(m.flags & 0x1, c.doubleSide);
        EXPECT_EQ(m.gcAlphaCompare0, c.alphaCompare0);
        EXPECT_EQ(m.gcDepthCompare, c.depthCompare);
        // The mask leaves out the stage and the V wrap bits, so the row compares just the wrap
        // mode in U.
        EXPECT_EQ(m.textures[0].gcMapType & 0x150000u, c.wrapU);
    }
}

TEST_F(GcMaterialTest, UvFormatFromCodeElseFromOption) {
    struct Case {
        const char* name;
        int32_t option, format;
    };
    // Each row with a code has an option that asks for another format, so the result shows that
    // the code wins. "Uvf", for instance, gives floats although option 1 alone would give
    // KXC_GC_UV_S16_8.
    const Case cases[] = {{"m__KgUvn", 0, KXC_GC_UV_S16_8}, {"m__KgUvh", 0, KXC_GC_UV_S16_10},
                          {"m__KgUvf", 1, KXC_GC_UV_F32},  {"m", 0, KXC_GC_UV_F32},
                          {"m", 1, KXC_GC_UV_S16_8},       {"m", 2, KXC_GC_UV_S16_10}};
    for (const Case& c : cases) {
        options_.vtxUvFormat = c.option;
        EXPECT_EQ(PrepareOne(c.name).uvNumberFormat, c.format) << c.name << " " << c.option;
    }
}

TEST_F(GcMaterialTest, TextureMapTypes) {
    struct Case {
        const char* name;
        int texture;      // which of two textures is checked
        uint32_t flags;   // converter texture flags before the mapping
        float offsetU;
        uint32_t type;
    };
    constexpr uint32_t kRepeat = KXC_GC_TEXMAP_REPEAT_U | KXC_GC_TEXMAP_REPEAT_V, kNoUv = KXC_GC_TEXMAP_NO_UV_TRANSFORM;
    // An offset of 0.0004 still counts as no UV transform, while -0.0005 does not, so the limit
    // lies between them and the sign does not matter. Without wrap flags the mode is repeat. "Bs"
    // depends on the incoming flags: 0x100C makes it a bump stage and 0x40C a specular map.
    const Case cases[] = {
        {"m", 0, 0xC, 0.0f, KXC_GC_STAGE_MODULATE | kRepeat | kNoUv},
        {"m", 1, 0xC, 0.0f, KXC_GC_STAGE_DECAL2 | KXC_GC_TEXMAP_LIGHT | kRepeat | kNoUv},
        {"m", 0, 0xC, 0.0004f, KXC_GC_STAGE_MODULATE | kRepeat | kNoUv},
        {"m", 0, 0xC, -0.0005f, KXC_GC_STAGE_MODULATE | kRepeat},
        {"m", 0, 0x0, 0.0f, KXC_GC_STAGE_MODULATE | kRepeat | kNoUv},
        {"m__Kg_T1UcVm", 0, 0xC, 0.0f, KXC_GC_STAGE_MODULATE | KXC_GC_TEXMAP_CLAMP_U | KXC_GC_TEXMAP_MIRROR_V | kNoUv},
        {"m__Kg_T2BadLbf", 1, 0xC, 0.0f, KXC_GC_STAGE_ADD | kRepeat | kNoUv},
        {"m__Kg_T1Bs2LboMe", 0, 0xC, 0.0f,
         KXC_GC_STAGE_SPECULARMAP2 | KXC_GC_TEXMAP_LIGHT | KXC_GC_TEXMAP_ENVIRONMENT | kRepeat | kNoUv},
        {"m__Kg_T1Bs", 0, 0x100C, 0.0f, KXC_GC_STAGE_BUMP | kRepeat | kNoUv},
        {"m__Kg_T1Bs", 0, 0x40C, 0.0f, KXC_GC_STAGE_SPECULARMAP | kRepeat | kNoUv},
        {"m", 0, 0x20C, 0.0f, KXC_GC_STAGE_MODULATE | KXC_GC_TEXMAP_BUMP | kRepeat | kNoUv},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " texture " + std::to_string(c.texture) + " flags " +
                     std::to_string(c.flags));
        objects_.emplace_back("o");
        Object& obj = objects_.back();
        obj.AddMaterial(c.name);
        for (int i = 0; i < 2; ++i) {
            KXC_TEXTURE& t = obj.AddTexture(0);
            // Names count textures from 1 and this index from 0, so "_T2" goes with texture 1. The
            // other texture keeps what AddTexture gave it.
            if (i == c.texture) {
                t.flags = c.flags;
                t.offsetU = c.offsetU;
            }
        }
        EXPECT_EQ(Prepare(obj).textures[c.texture].gcMapType, c.type);
        EXPECT_EQ(kxcGetLastError(), 0);
    }
}

TEST_F(GcMaterialTest, PaletteBankMarksThePicture) {
    Object obj("o");
    obj.AddMaterial("m__Kg_T2Pb12");
    // The picture indices are crossed on purpose: the second texture uses picture 0, so bank 12
    // must land there and not on the picture with the texture's own number.
    obj.AddTexture(0).pictureIndex = 1;
    obj.AddTexture(0).pictureIndex = 0;
    std::vector<KXC_PICTURE> pictures(2);
    for (KXC_PICTURE& p : pictures) zqcInitPicture(&p);
    obj.Bind();
    Point(obj.object.pictures, pictures);
    // The core is called directly because Prepare would bind the object again after the pictures
    // have been attached.
    ASSERT_EQ(zqcPrepareMaterials(&obj.object, &options_), 0);
    EXPECT_EQ(pictures[0].flags & 0x1, 0x1u);
    EXPECT_EQ(pictures[0].paletteBank, 12);
    EXPECT_EQ(pictures[1].flags & 0x1, 0x0u);
}

TEST_F(GcMaterialTest, TwoWrapModesAtOnceAndFiveTexturesAreReported) {
    Object twoWraps("o");
    twoWraps.AddMaterial("m");
    twoWraps.AddTexture(0).flags = 0x5;  // clamp and repeat in U
    Prepare(twoWraps);
    EXPECT_EQ(kxcGetLastError(), 9999);

    // The last error stays set until it is reset, so without this the check on four textures would
    // see the 9999 from the double wrap mode.
    kxcResetError();
    const KXC_MATERIAL& four = PrepareOne("m__Kg_T4Bb", 4);
    EXPECT_EQ(kxcGetLastError(), 0);
    // Four textures are the most that still get a type word here: 17 + 4 = 21 low bits set,
    // 0x1FFFFF.
    EXPECT_EQ(four.gcMatType, 0x1FFFFFu);
    EXPECT_EQ(four.textures[3].gcMapType & KXC_GC_STAGE_MASK, KXC_GC_STAGE_BLEND);

    const KXC_MATERIAL& five = PrepareOne("m", 5);
    EXPECT_EQ(kxcGetLastError(), 9999);
    ASSERT_FALSE(Rec().errors.empty());
    EXPECT_EQ(Rec().errors.back().text, "FATAL ERROR(kxcConvertFlag)");
    EXPECT_EQ(five.gcMatType, 0u);
    EXPECT_EQ(five.textures[4].gcMapType, 0u) << "only four textures take attributes";
}

TEST_F(GcMaterialTest, RecordsAndPointerListByTextureCount) {
    options_.debugComment = 1;
    Object obj("my obj");
    obj.AddMaterial("bare");
    obj.AddMaterial("three");
    for (int i = 0; i < 3; ++i) {
        // The argument is the index of the material that takes the texture, so these three go to
        // "three" and the eight below to "eight".
        KXC_TEXTURE& t = obj.AddTexture(1);
        // The pictures run 2, 1, 0 against the texture order, so a writer that put out the
        // texture's own number would be noticed.
        t.pictureIndex = 2 - i;
        t.offsetU = 0.25f * float(i);
        t.factors[4] = 0.5f;
    }
    obj.AddMaterial("eight");
    for (int i = 0; i < 8; ++i) obj.AddTexture(2);
    KXC_OBJECT* o = obj.Bind();
    ASSERT_EQ(zqcPrepareMaterials(o, &options_), 0);
    kxcResetError();  // eight textures are beyond the type words; the records still take them

    Capture out;
    out.Run([&](KXWriter* chain) { kxcOutputGcMaterials(chain, o); });
    EXPECT_EQ(out.file.Unresolved(), 0);
    EXPECT_TRUE(out.Has("/*\tMaterial 1 */\nKXS_MATERIAL_TEXTURE3 kxmaterial_three[] =\n{\n\tMATERIAL_TEXTURE3(\n"))
        << out.source;
    EXPECT_TRUE(out.Has("KXS_MATERIAL_NOTEXTURE kxmaterial_bare[] =\n{\n\tMATERIAL_NOTEXTURE(\n"));
    EXPECT_TRUE(out.Has("\t\tMAT_TEXTURE3(\n\t\t\tMAT_TEXDESC(\n\t\t\t\tTEXMAP_TYPE(\n"
                        "\t\t\t\t\tKXD_TEXMAPTYPE_STAGE_MODULATE|\n\t\t\t\t\tKXD_TEXMAPTYPE_REPEAT_U|\n"))
        << out.source;
    EXPECT_TRUE(out.Has("\t\t\t\tTEX_OFFSET(  0.250000F,  0.000000F),\n\t\t\t\tTEX_BLEND(  0.500000F)\n\t\t\t),\n"));
    EXPECT_TRUE(out.Has("\t\tMAT_TYPE( KXD_MATTYPE_TEXTURE3 ),\n\t\tMAT_PTR( kxmaterial_three )\n"));
    EXPECT_TRUE(out.Has("MAT_TEXTURE8(") && out.Has("KXD_MATTYPE_TEXTURE8"));

    const uint32_t three = out.Label("kxmaterial_three");
    for (uint32_t k = 0; k < 3; ++k) {
        // Texture descriptions follow the 92 bytes common to the materials, 20 bytes each: type,
        // picture, two offsets and blend. The third one starts at 92 + 40 = 132 and ends at 152.
        const uint32_t desc = three + 92 + 20 * k;
        EXPECT_EQ(out.U32(desc), obj.materials[1].textures[k].gcMapType);
        EXPECT_EQ(out.U32(desc + 4), 2 - k);
        EXPECT_EQ(out.F32(desc + 8), 0.25f * float(k));
        EXPECT_EQ(out.F32(desc + 16), 0.5f);
    }
    // Rows of the list are 8 bytes, a type word and then a pointer to the record. The space in the
    // object's name has become an underscore in the label.
    const uint32_t list = out.Label("kxmatptrlist_my_obj");
    // The words follow the count of textures, with 17, 20 and 25 low bits set for 0, 3 and 8. The
    // eight-texture word therefore comes out in the list even though the mapping stops at four.
    const uint32_t types[] = {0x1FFFF, 0xFFFFF, 0x1FFFFFF};
    const char* names[] = {"kxmaterial_bare", "kxmaterial_three", "kxmaterial_eight"};
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(out.U32(list + 8 * i), types[i]);
        EXPECT_TRUE(out.PointsTo(list + 8 * i + 4, names[i])) << names[i];
    }
    EXPECT_EQ(outtest::CompileC(out.source, "gcmat", "kxformat_gc.h"), "") << out.source;
}

TEST(GcFormatHeader, MaterialAndLightRecordsHaveTheSizesOfTheirBinaryRows) {
    // A size that differs gives an array length of -1 and a failed compile. The three-texture
    // record is 92 + 3 * 20 = 152 bytes, and the light is 4 for the user word, 16 for the colour
    // and 12 for the direction.
    const std::string checks =
        "typedef char a[sizeof(KXS_MATERIAL_NOTEXTURE) == 92 ? 1 : -1];\n"
        "typedef char b[sizeof(KXS_MATERIAL_TEXTURE3) == 152 ? 1 : -1];\n"
        "typedef char c[sizeof(KXS_LIGHT_SPECULAR_GC) == 32 ? 1 : -1];\n";
    EXPECT_EQ(outtest::CompileC(checks, "gcmatsizes", "kxformat_gc.h"), "");
}

}  // namespace
