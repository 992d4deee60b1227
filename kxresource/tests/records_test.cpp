#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "fields.h"
#include "kxr.h"
#include "test_support.h"

namespace {

size_t FieldBytes(int32_t type) {
    switch (type) {
        case KXR_FIELD_CHAR:
        case KXR_FIELD_INT8:
        case KXR_FIELD_UINT8:
            return 1;
        case KXR_FIELD_INT16:
        case KXR_FIELD_UINT16:
            return 2;
        case KXR_FIELD_TEXT64:
            return 64;
        case KXR_FIELD_TEXT256:
            return 256;
        case KXR_FIELD_DOUBLE:
            return 8;
        case KXR_FIELD_UBYTE3:
            return 3;
        case KXR_FIELD_FLOAT3:
            return 12;
        case KXR_FIELD_FLOAT4:
            return 16;
        default:
            return 4;
    }
}

// The value of a field as a .kxr file writes it.
std::string Text(const KXRChunkType* type, const void* record, const char* field) {
    const KXRField* f = kxrFindField(type, field);
    if (!f) return "(no field)";
    std::string out;
    kxr::FormatValue(*f, record, out);
    return out;
}

struct TypeCase {
    KXRChunkTypeGetter get;
    const char* name;
    int32_t fields;
    size_t recordSize;
};

const TypeCase kTypes[] = {
    {kxrGetPS2ConvertOptionsType, "PS2ConvertOptions", 327, sizeof(KXRConvertOptions)},
    {kxrGetGCConvertOptionsType, "GCConvertOptions", 317, sizeof(KXRConvertOptions)},
    {kxrGetXboxConvertOptionsType, "XboxConvertOptions", 323, sizeof(KXRConvertOptions)},
    {kxrGetPCConvertOptionsType, "PCConvertOptions", 309, sizeof(KXRConvertOptions)},
    {kxrGetTorvelinConvertOptionsType, "TorvelinConvertOptions", 336, sizeof(KXRConvertOptions)},
    {kxrGetGLES11ConvertOptionsType, "GLES11ConvertOptions", 320, sizeof(KXRConvertOptions)},
    {kxrGetGLES20ConvertOptionsType, "GLES20ConvertOptions", 354, sizeof(KXRConvertOptions)},
    {kxrGetPSPConvertOptionsType, "PSPConvertOptions", 322, sizeof(KXRConvertOptions)},
    {kxrGetMQ12ConvertOptionsType, "MQ12ConvertOptions", 307, sizeof(KXRConvertOptions)},
    {kxrGetDirectXG20ConvertOptionsType, "DirectXG20ConvertOptions", 335, sizeof(KXRConvertOptions)},
    {kxrGetXbox360ConvertOptionsType, "Xbox360ConvertOptions", 335, sizeof(KXRConvertOptions)},
    {kxrGetPS3ConvertOptionsType, "PS3ConvertOptions", 335, sizeof(KXRConvertOptions)},
    {kxrGetPSVitaConvertOptionsType, "PSVitaConvertOptions", 336, sizeof(KXRConvertOptions)},
    {kxrGetPS2TexConvertOptionsType, "PS2TexConvertOptions", 14, sizeof(KXRTexConvertOptions)},
    {kxrGetGCTexConvertOptionsType, "GCTexConvertOptions", 14, sizeof(KXRTexConvertOptions)},
    {kxrGetXboxTexConvertOptionsType, "XboxTexConvertOptions", 11, sizeof(KXRTexConvertOptions)},
    {kxrGetPCTexConvertOptionsType, "PCTexConvertOptions", 11, sizeof(KXRTexConvertOptions)},
    {kxrGetTorvelinTexConvertOptionsType, "TorvelinTexConvertOptions", 11, sizeof(KXRTexConvertOptions)},
    {kxrGetDirectXG20TexConvertOptionsType, "DirectXG20TexConvertOptions", 11, sizeof(KXRTexConvertOptions)},
    {kxrGetXbox360TexConvertOptionsType, "Xbox360TexConvertOptions", 11, sizeof(KXRTexConvertOptions)},
    {kxrGetPS3TexConvertOptionsType, "PS3TexConvertOptions", 11, sizeof(KXRTexConvertOptions)},
    {kxrGetQLTexConvertOptionsType, "QLTexConvertOptions", 14, sizeof(KXRTexConvertOptions)},
    {kxrGetPSVitaTexConvertOptionsType, "PSVitaTexConvertOptions", 11, sizeof(KXRTexConvertOptions)},
    {kxrGetPS2PalConvertOptionsType, "PS2PalConvertOptions", 4, sizeof(KXRTexConvertOptions)},
    {kxrGetGCPalConvertOptionsType, "GCPalConvertOptions", 4, sizeof(KXRTexConvertOptions)},
    {kxrGetQLPalConvertOptionsType, "QLPalConvertOptions", 4, sizeof(KXRTexConvertOptions)},
    {kxrGetZQRExportOptionsType, "ZQRExportOptions", 140, sizeof(ZQRExportOptions)},
    {kxrGetKXRBaseExportOptionsType, "KXRBaseExportOptions", 5, sizeof(KXRBaseExportOptions)},
    {kxrGetKXGCMaterialAttributePresetType, "KXGCMaterialAttributePreset", 1, sizeof(KXRMaterialAttributePreset)},
    {kxrGetKXPS2MaterialAttributePresetType, "KXPS2MaterialAttributePreset", 1, sizeof(KXRMaterialAttributePreset)},
    {kxrGetKXXBMaterialAttributePresetType, "KXXBMaterialAttributePreset", 1, sizeof(KXRMaterialAttributePreset)},
    {kxrGetKXRConvertOptionsType, "KXRConvertOptions", 301, sizeof(KXRConvertOptions)},
    {kxrGetPSPTexConvertOptionsType, "PSPTexConvertOptions", 14, sizeof(KXRTexConvertOptions)},
    {kxrGetPSPPalConvertOptionsType, "PSPPalConvertOptions", 4, sizeof(KXRTexConvertOptions)},
};

TEST(KxrRecords, ChunkTypesListTheirFieldsInsideTheRecord) {
    int32_t builtinCount = 0;
    const KXRChunkType* builtins = kxrGetBuiltinChunkTypes(&builtinCount);
    ASSERT_EQ(builtinCount, 31);
    for (size_t i = 0; i < std::size(kTypes); ++i) {
        const TypeCase& c = kTypes[i];
        const KXRChunkType* type = c.get();
        EXPECT_STREQ(type->name, c.name);
        if (i < 31) {
            EXPECT_EQ(type, &builtins[i]) << "built-in table order: " << c.name;
        }
        EXPECT_EQ(type->fieldCount, c.fields) << c.name;
        EXPECT_EQ(type->recordSize, c.recordSize) << c.name;
        std::set<std::string> names;
        for (int32_t f = 0; f < type->fieldCount; ++f) {
            const KXRField& field = type->fields[f];
            EXPECT_TRUE(names.insert(field.name).second) << c.name << " repeats " << field.name;
            EXPECT_LE(field.offset + FieldBytes(field.type), type->recordSize) << c.name << "." << field.name;
            if (field.type == KXR_FIELD_ENUM) {
                EXPECT_GT(field.enumCount, 0) << c.name << "." << field.name;
            }
            if (field.type == KXR_FIELD_FLAGS) {
                EXPECT_NE(field.textToFlags, nullptr) << c.name << "." << field.name;
            }
        }
    }
}

TEST(KxrRecords, DirectXGeneration2DefaultsAndTheirXbox360Twin) {
    KXRConvertOptions dx, x360, pc;
    const KXRChunkType* dxType = kxrGetDirectXG20ConvertOptionsType();
    dxType->setDefaults(&dx);
    kxrGetXbox360ConvertOptionsType()->setDefaults(&x360);
    kxrGetPCConvertOptionsType()->setDefaults(&pc);
    EXPECT_EQ(dx.vtxMaxBoneCount, 4);
    EXPECT_EQ(dx.maxMatrixInMeshset, 16);
    EXPECT_EQ(Text(dxType, &dx, "pliableMesh"), "ENVELOPE");
    EXPECT_EQ(Text(dxType, &dx, "pixelFormat_O"), "A8R8G8B8");
    EXPECT_EQ(Text(dxType, &dx, "opacMapPixelFormat"), "L8");
    EXPECT_EQ(Text(dxType, &dx, "morphVtxNrmFormat"), "FLOAT_DIFFERENCE");
    EXPECT_EQ(Text(dxType, &dx, "stripNumCost"), "8");
    EXPECT_EQ(Text(dxType, &dx, "freezeTexRepetitions"), "off");
    EXPECT_EQ(std::memcmp(&dx, &x360, sizeof dx), 0);
    // The PC target keeps the common palette and bone settings.
    EXPECT_EQ(pc.maxMatrixInMeshset, -1);
    EXPECT_EQ(pc.vtxMaxBoneCount, 4);
    EXPECT_EQ(pc.objectNameType, 0);
    EXPECT_EQ(pc.useSceneTangentSpace, 1);
}

TEST(KxrRecords, TargetOverridesOfTheDefaults) {
    struct Case {
        KXRChunkTypeGetter get;
        const char* field;
        const char* text;
    };
    const Case cases[] = {
        {kxrGetPS2ConvertOptionsType, "stripMaxCount", "26"},
        {kxrGetPS2ConvertOptionsType, "maxMatrixInMeshset", "28"},
        {kxrGetPS2ConvertOptionsType, "aspectRatio", "1.42857"},
        {kxrGetPS2ConvertOptionsType, "mipmapLODBias", "-0.550000"},
        {kxrGetPS2ConvertOptionsType, "uniteVertexList", "MESHSET"},
        {kxrGetGCConvertOptionsType, "maxMatrixInMeshset", "auto"},
        {kxrGetGCConvertOptionsType, "stripSpinType", "RIGHT"},
        {kxrGetGCConvertOptionsType, "morphVtxPosFormat", "FIXED16_AUTO"},
        {kxrGetGCConvertOptionsType, "pixelFormat_O", "RGB565"},
        {kxrGetXboxConvertOptionsType, "texture", "DDS"},
        {kxrGetXboxConvertOptionsType, "ddsFormat_T", "DXT5"},
        {kxrGetGLES11ConvertOptionsType, "texture", "PVR"},
        {kxrGetGLES11ConvertOptionsType, "vtxMaxBoneCount", "3"},
        {kxrGetGLES11ConvertOptionsType, "interleaveVertices", "on"},
        {kxrGetGLES20ConvertOptionsType, "ddsOpacMapPixelFormat", "L8"},
        {kxrGetGLES20ConvertOptionsType, "vtxPosFormat", "SHORT4_AUTO"},
        {kxrGetMQ12ConvertOptionsType, "vtxMaxBoneCount", "2"},
        {kxrGetPS3ConvertOptionsType, "newStrip", "off"},
        {kxrGetPS3ConvertOptionsType, "nvVertexCacheSize", "48"},
        {kxrGetPSPConvertOptionsType, "weightFormat", "UINT16_15"},
        {kxrGetPSVitaConvertOptionsType, "pixelFormat_T", "GXT_PVRTII4BPP"},
        {kxrGetTorvelinConvertOptionsType, "vtxColFormat", "UNSIGNED_BYTE"},
        {kxrGetKXRConvertOptionsType, "outputDirName", "\".\""},
        {kxrGetKXRConvertOptionsType, "nodeMotionType", "RT|RR|CT|CR"},
    };
    for (const Case& c : cases) {
        KXRConvertOptions o;
        const KXRChunkType* type = c.get();
        type->setDefaults(&o);
        EXPECT_EQ(Text(type, &o, c.field), c.text) << type->name << "." << c.field;
    }
}

// What the converter's option check accepts.
bool PassesOptionCheck(const KXRConvertOptions& o) {
    return o.globalScale > 0 && o.vtxMaxBoneCount >= 0 && o.vtxMaxBoneCount <= 4 &&
           (o.stripMaxCount == -1 || o.stripMaxCount > 2) &&
           (o.maxMatrixInMeshset == -1 || (o.maxMatrixInMeshset >= 3 && o.maxMatrixInMeshset <= 32));
}

TEST(KxrRecords, EveryConversionTypesDefaultsPassTheConvertersOptionCheck) {
    for (const TypeCase& c : kTypes) {
        const KXRChunkType* type = c.get();
        if (type->recordSize != sizeof(KXRConvertOptions)) continue;
        KXRConvertOptions o;
        type->setDefaults(&o);
        EXPECT_TRUE(PassesOptionCheck(o))
            << type->name << ": bones " << o.vtxMaxBoneCount << ", palette " << o.maxMatrixInMeshset;
    }
}

TEST(KxrRecords, CopyingMatchesFieldsByNameTypeAndEnumerationName) {
    // The GLES20 table has no A8R8G8B8: its own default stays.
    KXRConvertOptions dx, gles;
    kxrSetDefaultDirectXG20ConvertOptions(&dx);
    EXPECT_EQ(kxrCopyOptionsEx(kxrGetDirectXG20ConvertOptionsType(), &dx, kxrGetGLES20ConvertOptionsType(), &gles), 1);
    EXPECT_EQ(Text(kxrGetGLES20ConvertOptionsType(), &gles, "pixelFormat_O"), "PVR_PVRT2BPP");
    EXPECT_EQ(gles.vtxMaxBoneCount, 4);

    // Xbox numbers DDS 1, GLES11 numbers it 0.
    KXRConvertOptions xbox, gl11;
    kxrSetDefaultXboxConvertOptions(&xbox);
    kxrCopyOptionsEx(kxrGetXboxConvertOptionsType(), &xbox, kxrGetGLES11ConvertOptionsType(), &gl11);
    EXPECT_EQ(xbox.texture, 1);
    EXPECT_EQ(gl11.texture, 0);

    // Integer palette switches on PS2, switches on GameCube: not carried.
    KXRTexConvertOptions gc, ps2;
    kxrGetGCTexConvertOptionsType()->setDefaults(&gc);
    gc.usePaletteFlag = 0;
    gc.autoPaletteBank = 1;
    gc.paletteBank = 5;
    gc.dither = 1;
    gc.textureType = 6;  // PALETTE8
    kxrCopyOptionsEx(kxrGetGCTexConvertOptionsType(), &gc, kxrGetPS2TexConvertOptionsType(), &ps2);
    EXPECT_EQ(ps2.usePaletteFlag, 1);
    EXPECT_EQ(ps2.autoPaletteBank, 0);
    EXPECT_EQ(ps2.paletteBank, 5);
    EXPECT_EQ(ps2.dither, 1);
    EXPECT_EQ(ps2.textureType, 6);

    EXPECT_EQ(kxrCopyOptionsEx(nullptr, &gc, kxrGetPS2TexConvertOptionsType(), &ps2), -1);
}

TEST(KxrRecords, TextureAndExportDefaults) {
    KXRTexConvertOptions t;
    const KXRChunkType* ps3 = kxrGetPS3TexConvertOptionsType();
    ps3->setDefaults(&t);
    EXPECT_EQ(Text(ps3, &t, "pixelFormat"), "") << "0 has no name in the PS3 table";
    kxrGetQLTexConvertOptionsType()->setDefaults(&t);
    EXPECT_EQ(Text(kxrGetQLTexConvertOptionsType(), &t, "VQMode"), "VQ4");
    kxrGetPSPPalConvertOptionsType()->setDefaults(&t);
    EXPECT_EQ(Text(kxrGetPSPPalConvertOptionsType(), &t, "pixelFormat"), "RGBA8888");
    EXPECT_EQ(t.usePaletteFlag, 1);

    ZQRExportOptions z;
    const KXRChunkType* zt = kxrGetZQRExportOptionsType();
    zt->setDefaults(&z);
    EXPECT_EQ(z.outputShapeMotion, 0xFu);
    EXPECT_EQ(Text(zt, &z, "outputShapeMotion"), "VERTEX|NORMAL|DIFFUSE|COLOR|UV");
    EXPECT_EQ(Text(zt, &z, "outputTextureAnimation"), "UOFFSET|VOFFSET|PIC|BLEND|UREPEAT|VREPEAT|USCALE|OUTPUT");
    EXPECT_EQ(Text(zt, &z, "outputNode"), "FULL");
    EXPECT_EQ(Text(zt, &z, "nodeIKLimit"), "2");
    EXPECT_EQ(Text(zt, &z, "maxUVFreezeType"), "KXUV");
}

}  // namespace
