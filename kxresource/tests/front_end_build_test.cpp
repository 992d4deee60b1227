// The front end's build of the library (0.87.00): its version, its table of
// 29 chunk types, its field lists and defaults, and files of the current
// build read and rewritten through it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kxr.h"
#include "test_support.h"

namespace {

using kxrtest::TempDirTest;

const char* const kConvertNames[] = {
    "PS2ConvertOptions",        "GCConvertOptions",      "XboxConvertOptions", "PCConvertOptions",
    "TorvelinConvertOptions",   "GLES11ConvertOptions",  "PSPConvertOptions",  "MQ12ConvertOptions",
    "DirectXG20ConvertOptions", "Xbox360ConvertOptions", "PS3ConvertOptions",  "KXRConvertOptions",
};

const KXRChunkType* TypeByName(const char* name) {
    KxrOptions list;
    if (kxrInitKxrOptionsByName(&list, name) != 0) return nullptr;
    return list.getType();
}

std::string FieldText(const KXRField& field, const void* record) {
    char* data = nullptr;
    size_t size = 0;
    FILE* mem = open_memstream(&data, &size);
    kxrPrintField(mem, &field, record);
    std::fclose(mem);
    std::string text(data, size);
    std::free(data);
    return text;
}

std::vector<unsigned char> Defaults(const KXRChunkType* type) {
    std::vector<unsigned char> record(type->recordSize, 0xA5);
    type->setDefaults(record.data());
    return record;
}

std::string Value(const KXRChunkType* type, const std::vector<unsigned char>& record, const char* field) {
    const KXRField* f = kxrFindField(type, field);
    if (!f) return "<not listed>";
    std::string line = FieldText(*f, record.data());
    // "\tname  value\n" -> "value"
    const size_t start = line.find_first_not_of(" \t", line.find(field) + std::strlen(field));
    return line.substr(start, line.find_last_not_of("\r\n") + 1 - start);
}

TEST(FrontEndBuild, VersionAndHeader) {
    kxrSetClock(&kxrtest::FixedClock);
    EXPECT_STREQ(kxrGetVersion(), "KXResource Version 0.87.00 Build: Jul 26 2011 14:38:13");
    EXPECT_EQ(kxrGetVersionNo(), 8700);
    char* data = nullptr;
    size_t size = 0;
    FILE* mem = open_memstream(&data, &size);
    kxrWriteFileHeader(mem);
    std::fclose(mem);
    EXPECT_EQ(std::string(data, size), "/* KXR Version 0.87.00 KXResource  Build: Jul 26 2011 14:38:13 */\n");
    std::free(data);
    kxrSetClock(nullptr);
}

TEST(FrontEndBuild, BuiltinTableAndNamedLookup) {
    const std::vector<std::string> expected = {
        "PS2ConvertOptions",          "GCConvertOptions",           "XboxConvertOptions",
        "PCConvertOptions",           "TorvelinConvertOptions",     "GLES11ConvertOptions",
        "PSPConvertOptions",          "MQ12ConvertOptions",         "DirectXG20ConvertOptions",
        "Xbox360ConvertOptions",      "PS3ConvertOptions",          "PS2TexConvertOptions",
        "GCTexConvertOptions",        "XboxTexConvertOptions",      "PCTexConvertOptions",
        "TorvelinTexConvertOptions",  "GLES11TexConvertOptions",    "DirectXG20TexConvertOptions",
        "Xbox360TexConvertOptions",   "PS3TexConvertOptions",       "QLTexConvertOptions",
        "PS2PalConvertOptions",       "GCPalConvertOptions",        "QLPalConvertOptions",
        "ZQRExportOptions",           "KXRBaseExportOptions",       "KXGCMaterialAttributePreset",
        "KXPS2MaterialAttributePreset", "KXXBMaterialAttributePreset"};
    int32_t count = 0;
    const KXRChunkType* types = kxrGetBuiltinChunkTypes(&count);
    std::vector<std::string> names;
    for (int32_t i = 0; i < count; ++i) names.push_back(types[i].name);
    EXPECT_EQ(names, expected);

    // The 29 and the three that only head lists; the later types are unknown.
    for (const std::string& name : expected) EXPECT_NE(TypeByName(name.c_str()), nullptr) << name;
    for (const char* name : {"KXRConvertOptions", "PSPTexConvertOptions", "PSPPalConvertOptions"})
        EXPECT_NE(TypeByName(name), nullptr) << name;
    for (const char* name : {"GLES20ConvertOptions", "PSVitaConvertOptions", "PSVitaTexConvertOptions"})
        EXPECT_EQ(TypeByName(name), nullptr) << name;
    EXPECT_STREQ(kxrGetZQRExportOptionsType()->name, "ZQRExportOptions");
    EXPECT_EQ(kxrGetPS3ConvertOptionsType(), &types[10]);
}

// The front end hands its records to converter libraries that read them by
// field name through the earlier types: both must list the same fields with
// the same types, values and defaults.
TEST(FrontEndBuild, ConversionTypesMatchThoseOfTheConverterLibraries) {
    for (const char* name : kConvertNames) {
        SCOPED_TRACE(name);
        const KXRChunkType* ours = TypeByName(name);
        const KXRChunkType* lib = kxrGetLibConvertOptionsType(name);
        ASSERT_NE(ours, nullptr);
        ASSERT_NE(lib, nullptr);
        ASSERT_EQ(ours->fieldCount, lib->fieldCount);
        const std::vector<unsigned char> a = Defaults(ours);
        const std::vector<unsigned char> b = Defaults(lib);
        for (int32_t i = 0; i < ours->fieldCount; ++i) {
            const KXRField& f = ours->fields[i];
            const KXRField& g = lib->fields[i];
            ASSERT_STREQ(f.name, g.name);
            EXPECT_EQ(f.type, g.type) << f.name;
            ASSERT_EQ(f.enumCount, g.enumCount) << f.name;
            for (int32_t e = 0; e < f.enumCount; ++e) EXPECT_STREQ(f.enumItems[e].name, g.enumItems[e].name);
            EXPECT_EQ(FieldText(f, a.data()), FieldText(g, b.data()));
        }
    }
}

// xsiForPeltaExport lives where no field of this build lies; no listed field
// may share bytes with another or leave the record.
TEST(FrontEndBuild, ListedFieldsNeverOverlap) {
    std::vector<const KXRChunkType*> types;
    int32_t count = 0;
    const KXRChunkType* builtins = kxrGetBuiltinChunkTypes(&count);
    for (int32_t i = 0; i < count; ++i) types.push_back(&builtins[i]);
    types.push_back(kxrGetKXRConvertOptionsType());
    for (const KXRChunkType* type : types) {
        SCOPED_TRACE(type->name);
        std::vector<std::pair<size_t, size_t>> spans;
        for (int32_t i = 0; i < type->fieldCount; ++i) {
            const KXRField& f = type->fields[i];
            const size_t width = f.type == KXR_FIELD_TEXT256 ? 256 : f.type == KXR_FIELD_TEXT64 ? 64 : 4;
            EXPECT_LE(f.offset + width, type->recordSize) << f.name;
            spans.emplace_back(f.offset, f.offset + width);
        }
        std::sort(spans.begin(), spans.end());
        for (size_t i = 1; i < spans.size(); ++i) EXPECT_LE(spans[i - 1].second, spans[i].first);
    }
}

TEST(FrontEndBuild, SceneExportFieldsAndFlagWords) {
    const KXRChunkType* zqr = kxrGetZQRExportOptionsType();
    EXPECT_EQ(zqr->fieldCount, 120);
    for (const char* gone : {"outputFileCompress", "outputShaderFile", "separateFile", "useTriangulation",
                             "outputCustomAttrMotion", "xsiGetPeltaMatAttr", "xsiUseIsTransMapFunc"})
        EXPECT_EQ(kxrFindField(zqr, gone), nullptr) << gone;
    ASSERT_NE(kxrFindField(zqr, "xsiForPeltaExport"), nullptr);
    EXPECT_EQ(kxrFindField(zqr, "outputFileType")->enumCount, 2);

    // Text of each flag word: the bits of later builds have no name here.
    struct Case {
        const KXRChunkType* type;
        const char* field;
        const char* text;
        uint32_t value;
    };
    const Case cases[] = {
        {zqr, "outputNode", "MODEL|CURVE|BONE", 0x21u},
        {zqr, "outputNode", "FULL", 0xFFFFFFFFu},
        {zqr, "outputMaterialAnimation", "EMISSIVE|AMBIENT", 0x10u},
        {zqr, "outputTextureAnimation", "UREPEAT|PIC", 0x4u},
        {kxrGetKXRBaseExportOptionsType(), "currentPlatform", "GLES20|GLES11|PSVITA", 0x400u},
    };
    for (const Case& c : cases) {
        const KXRField* f = kxrFindField(c.type, c.field);
        ASSERT_NE(f, nullptr) << c.field;
        EXPECT_EQ(f->textToFlags(c.text), c.value) << c.field << " " << c.text;
    }
    char text[256];
    kxrFindField(zqr, "outputNode")->flagsToText(0x61u, text, sizeof text);
    EXPECT_STREQ(text, "MODEL|BONE");
}

TEST(FrontEndBuild, DefaultsOfNewEntries) {
    struct Case {
        const char* type;
        const char* field;
        const char* value;
    };
    const Case cases[] = {
        {"PS2ConvertOptions", "stripMaxCount", "26"},
        {"PS2ConvertOptions", "maxMatrixInMeshset", "28"},
        {"PS2ConvertOptions", "uniteVertexList", "MESHSET"},
        {"PS2ConvertOptions", "screenHeight", "448"},
        {"PS3ConvertOptions", "newStrip", "off"},
        {"PS3ConvertOptions", "nvVertexCacheSize", "48"},
        {"GCConvertOptions", "commonPrimitiveType", "STRIP_R"},
        {"XboxConvertOptions", "commonPrimitiveType", "STRIP_L"},
        {"GLES11ConvertOptions", "maxMatrixInMeshset", "9"},
        {"GLES11ConvertOptions", "pixelFormat_O", "OGL_RGB565"},
        {"KXRConvertOptions", "xsiForPeltaExport", "on"},
        {"KXRConvertOptions", "outputDirName", "\".\""},
        {"GLES11TexConvertOptions", "pixelFormat", "OGL_RGBA8888"},
        {"PSPTexConvertOptions", "maxMipLevel", "3"},
        {"ZQRExportOptions", "outputFileType", "TEXT"},
        {"ZQRExportOptions", "xsiForPeltaExport", "on"},
        {"ZQRExportOptions", "outputNodeMotion", "RT|RR|CT|CR"},
        {"ZQRExportOptions", "outputNode", "FULL"},
    };
    for (const Case& c : cases) {
        const KXRChunkType* type = TypeByName(c.type);
        ASSERT_NE(type, nullptr) << c.type;
        EXPECT_EQ(Value(type, Defaults(type), c.field), c.value) << c.type << " " << c.field;
    }
    // Without a target part the matrix count stays 0.
    KXRConvertOptions common;
    kxrSetDefaultConvertOptions(&common);
    EXPECT_EQ(common.maxMatrixInMeshset, 0);
    EXPECT_EQ(common.stripMaxCount, -1);
}

TEST(FrontEndBuild, PoolListingAndCount) {
    KXRPoolContext pool{};
    kxrPoolInit(&pool);
    auto dump = [&] {
        char* data = nullptr;
        size_t size = 0;
        FILE* mem = open_memstream(&data, &size);
        kxrPoolDumpList(mem, &pool);
        std::fclose(mem);
        std::string text(data, size);
        std::free(data);
        return text;
    };
    EXPECT_EQ(dump(), "[Start Dump MallocList]\n[End Dump MallocList]\n");
    EXPECT_EQ(kxrPoolCountList(&pool), 0);

    // Carved and system allocations alike, oldest first, requested sizes.
    void* a = kxrPoolAlloc(&pool, 10);
    void* b = kxrPoolAlloc(&pool, 5000);
    void* c = kxrPoolAlloc(&pool, 3);
    b = kxrPoolRealloc(&pool, b, 6000);
    kxrPoolFree(&pool, a);
    char expected[200];
    std::snprintf(expected, sizeof expected,
                  "[Start Dump MallocList]\npointer=%p size=6000\npointer=%p size=3\n[End Dump MallocList]\n", b, c);
    EXPECT_EQ(dump(), expected);
    EXPECT_EQ(kxrPoolCountList(&pool), 2);
    kxrPoolDumpList(nullptr, &pool);  // writes nothing, fails nothing
    kxrPoolFreeAll(&pool);
    EXPECT_EQ(kxrPoolCountList(&pool), 0);
}

class FrontEndFiles : public TempDirTest {};

TEST_F(FrontEndFiles, GLES11TextureOptionsAreWrittenAndReadBack) {
    const std::string path = Path("t.kxr");
    KxrOptions list;
    kxrInitGLES11TexConvertOptions(&list);
    ASSERT_EQ(kxrAddEntryKxrOptions(&list, "pvr"), 1);
    static_cast<KXRTexConvertOptions*>(list.entries[0].data)->pixelFormat = 9;  // OGL_PVRTC4
    ASSERT_EQ(kxrWriteFileOptions(path.c_str(), &list), KXR_FILE_DONE);
    kxrFreeKxrOptions(&list);

    const std::string text = kxrtest::ReadFileText(path);
    EXPECT_NE(text.find("Chunk \"GLES11TexConvertOptions\" Entry=1"), std::string::npos) << text;
    EXPECT_NE(text.find("OGL_PVRTC4"), std::string::npos) << text;
    kxrInitGLES11TexConvertOptions(&list);
    EXPECT_EQ(kxrReadFileOptions(path.c_str(), &list), KXR_FILE_DONE);
    ASSERT_EQ(list.count, 1);
    EXPECT_STREQ(list.entries[0].name, "pvr");
    EXPECT_EQ(static_cast<KXRTexConvertOptions*>(list.entries[0].data)->pixelFormat, 9);
    kxrFreeKxrOptions(&list);
}

TEST_F(FrontEndFiles, PSPTextureAndPaletteChunksAreOutsideTheTable) {
    const std::string path = Path("t.kxr");
    const std::string original =
        "/* KXR */\n\nChunk \"PSPTexConvertOptions\" Entry=1 Current=0\n\n! 0 \"x\"\n\tmaxMipLevel  1\n\n";
    kxrtest::WriteFileText(path, original);

    KXRTexConvertOptions record;
    std::memset(&record, 0x5A, sizeof record);
    EXPECT_EQ(kxrReadFile(path.c_str(), &record, nullptr, kxrGetPSPTexConvertOptionsType), KXR_FILE_NOENTRY);
    EXPECT_EQ(record.maxMipLevel, 3);
    EXPECT_EQ(record.pixelFormat, 2);

    KXRTexConvertOptions palette;
    kxrGetPSPPalConvertOptionsType()->setDefaults(&palette);
    EXPECT_EQ(kxrWriteFile(path.c_str(), &palette, nullptr, kxrGetPSPPalConvertOptionsType), KXR_FILE_FAIL);
    EXPECT_EQ(kxrtest::ReadFileText(path), original);
}

// A file of the current build: its later types survive a rewrite as they
// were, and the fields this build knows are read.
TEST_F(FrontEndFiles, CurrentBuildFileIsReadAndItsLaterTypesKept) {
    const std::string path = Path("t.kxr");
    kxrtest::WriteFileText(path,
                           "/* KXR Version 0.87.78 KXResource  Build: Jul 26 2011 14:38:13 */\n\n"
                           "Chunk \"PS2ConvertOptions\" Entry=1 Current=0\n\n! 0 \"mine\"\n"
                           "outputFileCompress          on\nstripMaxCount               12\n\nChunkEnd\n\n"
                           "Chunk \"GLES20ConvertOptions\" Entry=1 Current=0\n! 0 \"later\"\n"
                           "stripMaxCount               7\n\nChunkEnd\n");
    KXRConvertOptions ps2;
    EXPECT_EQ(kxrReadFile(path.c_str(), &ps2, nullptr, kxrGetPS2ConvertOptionsType), KXR_FILE_DONE);
    EXPECT_EQ(ps2.stripMaxCount, 12);
    EXPECT_EQ(ps2.maxMatrixInMeshset, 28);

    KXRTexConvertOptions tex;
    kxrGetPS2TexConvertOptionsType()->setDefaults(&tex);
    ASSERT_EQ(kxrWriteFile(path.c_str(), &tex, nullptr, kxrGetPS2TexConvertOptionsType), KXR_FILE_UPDATED);
    const std::string text = kxrtest::ReadFileText(path);
    EXPECT_EQ(text.rfind("/* KXR Version 0.87.00 ", 0), 0u) << text;
    EXPECT_NE(text.find("Chunk \"GLES20ConvertOptions\" Entry=1 Current=0\n! 0 \"later\"\n"
                        "stripMaxCount               7\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("stripMaxCount               12\n"), std::string::npos) << text;
}

}  // namespace
