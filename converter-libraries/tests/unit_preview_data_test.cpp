// The viewer block built from converted scenes made by hand: lights of kinds
// that scene files do not give.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "driver/zqc_target.h"
#include "records/out_chunk_reader.h"
#include "viewer_image.h"
#include "zqrtokx_preview_data.h"

namespace {

KXC_TEXT Text(const char* s) { return {const_cast<char*>(s), std::strlen(s)}; }

// The light pointer record that ends the light chunk: its type word.
uint32_t LightType(const void* image, const char* chunkId) {
    outtest::ChunkFile file;
    EXPECT_EQ(file.Parse(viewertest::ImageBytes(image)), "");
    const outtest::Chunk* chunk = file.Find(chunkId);
    if (!chunk || chunk->mainOffset < 0) return 0;
    return file.U32(uint32_t(chunk->mainOffset));
}

}  // namespace

// A parallel light's word holds its specular light record in the PlayStation
// 2 and GameCube libraries (the light image it replaces is freed); a point
// light keeps its own record, and the other libraries write no specular light.
TEST(PreviewData, ParallelLightWordHoldsItsSpecularLight) {
    constexpr uint32_t kPoint = 2, kParallel = 1;
    struct Case {
        ZQCTargetId target;
        const KXRChunkType* (*type)();
        const char* chunk;
        uint32_t parallelType;  // of the record in word 0
    } cases[] = {
        {ZQC_TARGET_PS2, kxrGetPS2ConvertOptionsType, "KSLI", 256},
        {ZQC_TARGET_GC, kxrGetGCConvertOptionsType, "KGLI", 0x20000},
        {ZQC_TARGET_PSP, kxrGetPSPConvertOptionsType, "KULI", kParallel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(zqcTargetRow(c.target)->libraryName);
        zqcSelectTarget(c.target);
        KXRConvertOptions o{};
        c.type()->setDefaults(&o);
        o.outputObject = 0;
        o.outputLight = 1;

        KXC_OBJECT object;
        zqcInitObject(&object);
        object.name = Text("box");
        KXC_LIGHT lights[2];
        for (KXC_LIGHT& l : lights) zqcInitLight(&l);
        lights[0].name = Text("sun");
        lights[0].kind = 0;
        lights[0].direction = {0, -1, 0};
        lights[1].name = Text("bulb");
        lights[1].kind = 1;
        KXC_SCENE scene;
        zqcInitScene(&scene);
        scene.objects = {1, &object, 1};
        scene.lights = {2, lights, 2};

        ASSERT_EQ(zqrtokxBuildViewerData(&scene, &o), 0);
        const KXViewerData* data = zqrtokxViewerData();
        ASSERT_EQ(data->lightCount, 2);
        for (int i = 0; i < 2; ++i) {
            ASSERT_NE(data->lights[i].light, nullptr);
            EXPECT_EQ(data->lights[i].reserved, nullptr);
        }
        EXPECT_EQ(LightType(data->lights[0].light, c.chunk), c.parallelType);
        EXPECT_EQ(LightType(data->lights[1].light, c.chunk), kPoint);
        EXPECT_EQ(data->objects[0].object, nullptr) << "objects only with outputObject";
    }
    zqrtokxReleaseViewerData();
    zqcSelectTarget(ZQC_TARGET_DXG20);
}

TEST(PreviewData, SceneWithoutObjectsGivesNoEntries) {
    KXRConvertOptions o{};
    kxrGetDirectXG20ConvertOptionsType()->setDefaults(&o);
    KXC_SCENE scene;
    zqcInitScene(&scene);
    EXPECT_EQ(zqrtokxBuildViewerData(&scene, &o), ZQRTOKX_PREVIEW_FAILED);
    const KXViewerData* data = zqrtokxViewerData();
    EXPECT_EQ(data->objectCount, 0);
    EXPECT_EQ(data->objects, nullptr);
}
