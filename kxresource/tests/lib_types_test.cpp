// Conversion types of the earlier build that the converter libraries and the
// front end link: field lists, the 2460-byte layout with its reserved words,
// defaults, and moving records between the two builds.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kxr.h"
#include "lib_convert_defaults.h"
#include "test_support.h"

namespace {

size_t Width(const KXRField& f) { return f.type == KXR_FIELD_TEXT256 ? 256 : 4; }

const char* const kEarlierNames[] = {
    "PS2ConvertOptions",        "GCConvertOptions",      "XboxConvertOptions", "PCConvertOptions",
    "TorvelinConvertOptions",   "GLES11ConvertOptions",  "PSPConvertOptions",  "MQ12ConvertOptions",
    "DirectXG20ConvertOptions", "Xbox360ConvertOptions", "PS3ConvertOptions",  "KXRConvertOptions",
};

const char* const kAddedSince[] = {
    "outputFileCompress", "instanceToMesh",     "separateMatNameListFile", "separateMorphTgtNameListFile",
    "maxMtxRoundMode",    "maxUseTexOutputAmount", "xsiGetPeltaMatAttr",  "xsiUseTangentSpace",
    "xsiResetActor",      "xsiUseCameraProj",   "xsiUseTargetName",        "xsiResetPointAt",
};

int32_t Int(const KXRChunkType* type, const void* record, const char* name) {
    const KXRField* f = kxrFindField(type, name);
    EXPECT_NE(f, nullptr) << name;
    int32_t v = 0;
    if (f) std::memcpy(&v, static_cast<const char*>(record) + f->offset, sizeof v);
    return v;
}

float Float(const KXRChunkType* type, const void* record, const char* name) {
    const KXRField* f = kxrFindField(type, name);
    EXPECT_NE(f, nullptr) << name;
    float v = 0;
    if (f) std::memcpy(&v, static_cast<const char*>(record) + f->offset, sizeof v);
    return v;
}

void SetInt(const KXRChunkType* type, void* record, const char* name, int32_t v) {
    const KXRField* f = kxrFindField(type, name);
    ASSERT_NE(f, nullptr) << name;
    std::memcpy(static_cast<char*>(record) + f->offset, &v, sizeof v);
}

}  // namespace

TEST(EarlierBuildTypes, FieldCountsAreThoseTheLibrariesAndPagesReport) {
    const struct {
        const char* name;
        int32_t fields;
    } cases[] = {
        {"PSPConvertOptions", 311},      {"PS2ConvertOptions", 316},        {"GCConvertOptions", 306},
        {"XboxConvertOptions", 312},     {"TorvelinConvertOptions", 325},   {"Xbox360ConvertOptions", 324},
        {"PS3ConvertOptions", 324},      {"DirectXG20ConvertOptions", 324}, {"GLES11ConvertOptions", 305},
        {"KXRConvertOptions", 290},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const KXRChunkType* t = kxrGetLibConvertOptionsType(c.name);
        ASSERT_NE(t, nullptr);
        EXPECT_STREQ(t->name, c.name);
        EXPECT_EQ(t->fieldCount, c.fields);
        EXPECT_EQ(t->recordSize, 2460u);
        EXPECT_NE(kxrFindField(t, "xsiForPeltaExport"), nullptr);
        for (const char* later : kAddedSince) EXPECT_EQ(kxrFindField(t, later), nullptr) << later;
    }
    for (const char* later : {"GLES20ConvertOptions", "PSVitaConvertOptions", "PSPTexConvertOptions", "", "PSP"})
        EXPECT_EQ(kxrGetLibConvertOptionsType(later), nullptr) << later;
    EXPECT_EQ(kxrGetLibConvertOptionsType(nullptr), nullptr);
}

TEST(EarlierBuildTypes, OneLayoutWhoseLastFourWordsNoFieldDescribes) {
    // A name has one place in every type, places do not overlap, and the
    // fields end where the reserved words begin.
    std::map<std::string, std::pair<size_t, size_t>> places;
    for (const char* name : kEarlierNames) {
        const KXRChunkType* t = kxrGetLibConvertOptionsType(name);
        ASSERT_NE(t, nullptr) << name;
        for (int32_t i = 0; i < t->fieldCount; ++i) {
            const KXRField& f = t->fields[i];
            auto [it, added] = places.emplace(f.name, std::make_pair(f.offset, Width(f)));
            EXPECT_EQ(it->second.first, f.offset) << name << " " << f.name;
        }
    }
    std::map<size_t, std::pair<size_t, std::string>> byOffset;
    for (const auto& [name, place] : places) byOffset.emplace(place.first, std::make_pair(place.second, name));
    ASSERT_EQ(byOffset.size(), places.size()) << "two fields share a place";
    size_t end = 0;
    for (const auto& [offset, sized] : byOffset) {
        EXPECT_GE(offset, end) << sized.second << " overlaps the field before it";
        end = offset + sized.first;
    }
    EXPECT_EQ(end, static_cast<size_t>(KXR_LIB_CONVERT_RESERVED_OFFSET));
    EXPECT_EQ(KXR_LIB_CONVERT_RESERVED_OFFSET + 16, KXR_LIB_CONVERT_RECORD_SIZE);
    // The unnamed word of that build sits after debugComment.
    EXPECT_EQ(places["useOutputFileName"].first, places["debugComment"].first + 8);
}

TEST(EarlierBuildTypes, DefaultsFillExactlyTheRecord) {
    EXPECT_TRUE(kxr::lib::UnresolvedDefaultNames().empty())
        << "first unknown name: " << kxr::lib::UnresolvedDefaultNames().front();
    for (const char* name : kEarlierNames) {
        SCOPED_TRACE(name);
        const KXRChunkType* lib = kxrGetLibConvertOptionsType(name);
        ASSERT_NE(lib, nullptr);
        // Exactly the record's size on the heap: a write past it is caught.
        auto record = std::make_unique<unsigned char[]>(lib->recordSize);
        std::memset(record.get(), 0xAB, lib->recordSize);
        lib->setDefaults(record.get());
        for (size_t i = KXR_LIB_CONVERT_RESERVED_OFFSET; i < lib->recordSize; ++i) EXPECT_EQ(record[i], 0) << i;
        EXPECT_EQ(Int(lib, record.get(), "xsiForPeltaExport"), 1);
        EXPECT_STREQ(reinterpret_cast<const char*>(record.get() + kxrFindField(lib, "outputDirName")->offset), ".");
        EXPECT_EQ(Int(lib, record.get(), "zqrFileAttribute"), 13);
        EXPECT_EQ(Float(lib, record.get(), "vtxWtEpsilon"), 0.0001f) << "that build's value, not ours";
        EXPECT_EQ(Float(lib, record.get(), "chgDiffColor"), 1.0f) << "that build's value, not ours";
    }
}

TEST(EarlierBuildTypes, TargetPartsOverTheCommonDefaults) {
    const struct {
        const char* type;
        const char* field;
        double value;
    } cases[] = {
        {"PS2ConvertOptions", "stripMaxCount", 26},       {"PS2ConvertOptions", "maxMatrixInMeshset", 28},
        {"PS2ConvertOptions", "vtxMaxBoneCount", 4},      {"PS2ConvertOptions", "uniteVertexList", 2},
        {"PS2ConvertOptions", "fovy", 45},                {"PS2ConvertOptions", "screenWidth", 640},
        {"PS2ConvertOptions", "screenHeight", 448},       {"PS2ConvertOptions", "aspectRatio", 1.42857146},
        {"PS2ConvertOptions", "mipmapLODBias", -0.55},    {"PS3ConvertOptions", "newStrip", 0},
        {"PS3ConvertOptions", "useNvTriStirp", 1},        {"PS3ConvertOptions", "nvVertexCacheSize", 48},
        {"PS3ConvertOptions", "pixelFormat_O", 32},       {"GCConvertOptions", "commonPrimitiveType", 0},
        {"PSPConvertOptions", "commonPrimitiveType", 1},  {"PSPConvertOptions", "pixelFormat_O", 4},
        {"Xbox360ConvertOptions", "pliableMesh", 1},      {"GLES11ConvertOptions", "vtxUvFormat", 4},
        {"MQ12ConvertOptions", "vtxMaxBoneCount", 2},     {"PCConvertOptions", "pixelFormat_T", 1},
        {"DirectXG20ConvertOptions", "texFilterModeMin", 4}, {"KXRConvertOptions", "maxMatrixInMeshset", 0},
        {"KXRConvertOptions", "stripMaxCount", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.field);
        const KXRChunkType* lib = kxrGetLibConvertOptionsType(c.type);
        ASSERT_NE(lib, nullptr);
        std::vector<unsigned char> r(lib->recordSize);
        lib->setDefaults(r.data());
        const KXRField* f = kxrFindField(lib, c.field);
        ASSERT_NE(f, nullptr);
        if (f->type == KXR_FIELD_FLOAT)
            EXPECT_EQ(Float(lib, r.data(), c.field), static_cast<float>(c.value));
        else
            EXPECT_EQ(Int(lib, r.data(), c.field), static_cast<int32_t>(c.value));
    }
}

TEST(EarlierBuildTypes, GLES11HasNoDDSContainerAndOnlyPVR) {
    const KXRChunkType* t = kxrGetLibConvertOptionsType("GLES11ConvertOptions");
    ASSERT_NE(t, nullptr);
    for (const char* later : {"texture", "ddsFormat_O", "ddsFormat_T", "ddsFormat_P", "interleaveVertices"})
        EXPECT_EQ(kxrFindField(t, later), nullptr) << later;
    const KXRField* type = kxrFindField(t, "textureType");
    ASSERT_NE(type, nullptr);
    ASSERT_EQ(type->enumCount, 1);
    EXPECT_EQ(type->enumItems[0].value, 0);
    EXPECT_STREQ(type->enumItems[0].name, "PVR");
    const KXRField* pixel = kxrFindField(t, "pixelFormat_O");
    ASSERT_NE(pixel, nullptr);
    const KXRField* now = kxrFindField(kxrGetGLES11ConvertOptionsType(), "pixelFormat_O");
    EXPECT_EQ(pixel->enumCount, now->enumCount - 1);
    for (int32_t i = 0; i < pixel->enumCount; ++i) EXPECT_STRNE(pixel->enumItems[i].name, "OGL_ETC");
}

TEST(EarlierBuildTypes, RecordsMoveBetweenTheBuildsByName) {
    const KXRChunkType* now = kxrGetPSPConvertOptionsType();
    const KXRChunkType* lib = kxrGetLibConvertOptionsType("PSPConvertOptions");
    KXRConvertOptions source;
    now->setDefaults(&source);
    source.globalScale = 4.0f;
    source.stripMaxCount = 17;
    source.pixelFormat_O = 9;  // DXT5
    source.maxChUV = 3;
    std::snprintf(source.maxSelSetName, sizeof source.maxSelSetName, "%s", "set A");
    source.instanceToMesh = 1;    // the earlier build has no such field
    source.xsiResetPointAt = 1;   // nor this one, in the current record's last words

    std::vector<unsigned char> earlier(lib->recordSize);
    ASSERT_EQ(kxrCopyOptionsEx(now, &source, lib, earlier.data()), 1);
    KXRConvertOptions back;
    std::memset(&back, 0x5A, sizeof back);
    ASSERT_EQ(kxrCopyOptionsEx(lib, earlier.data(), now, &back), 1);

    EXPECT_EQ(back.globalScale, 4.0f);
    EXPECT_EQ(back.stripMaxCount, 17);
    EXPECT_EQ(back.pixelFormat_O, 9);
    EXPECT_EQ(back.maxChUV, 3);
    EXPECT_STREQ(back.maxSelSetName, "set A");
    KXRConvertOptions defaults;
    now->setDefaults(&defaults);
    EXPECT_EQ(back.instanceToMesh, defaults.instanceToMesh);
    EXPECT_EQ(back.xsiResetPointAt, defaults.xsiResetPointAt);
    EXPECT_EQ(back.objectNameType, defaults.objectNameType);
    EXPECT_EQ(back.useSceneTangentSpace, defaults.useSceneTangentSpace);
    for (size_t i = KXR_LIB_CONVERT_RESERVED_OFFSET; i < lib->recordSize; ++i) EXPECT_EQ(earlier[i], 0) << i;
}

using EarlierBuildFiles = kxrtest::ResourceTest;

// A chunk written with the earlier field list reads into the current build:
// the shared fields take their values, xsiForPeltaExport is an unknown name.
TEST_F(EarlierBuildFiles, ChunkOfTheEarlierBuildReadsIntoTheCurrentOne) {
    const KXRChunkType* lib = kxrGetLibConvertOptionsType("PS3ConvertOptions");
    KXRAllRes* earlierRes = kxrCreateRes(lib, 1, &pool_);
    ASSERT_NE(earlierRes, nullptr);
    std::vector<unsigned char> record(lib->recordSize);
    lib->setDefaults(record.data());
    SetInt(lib, record.data(), "nvVertexCacheSize", 96);
    SetInt(lib, record.data(), "xsiForPeltaExport", 0);
    ASSERT_EQ(kxrAddEntry(earlierRes, lib->name, "shared", record.data()), 0);
    const std::string text = kxrtest::WriteText(earlierRes);
    EXPECT_NE(text.find("xsiForPeltaExport"), std::string::npos);
    EXPECT_EQ(text.find("instanceToMesh"), std::string::npos);

    KXRAllRes* res = NewResource();
    ASSERT_EQ(kxrtest::ReadText(res, text), 0);
    auto* read = static_cast<KXRConvertOptions*>(kxrGetEntryData(res, "PS3ConvertOptions", "shared"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->nvVertexCacheSize, 96);
    KXRConvertOptions defaults;
    kxrGetPS3ConvertOptionsType()->setDefaults(&defaults);
    EXPECT_EQ(read->xsiUseTangentSpace, defaults.xsiUseTangentSpace);
    kxrFreeRes(earlierRes);
}
