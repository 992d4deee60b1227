// What the board library writes for the fixture scene, read back by the
// viewers' loader: every file is accepted and its records check out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_support.h"
#include "kxdata.h"

using namespace hosttest;

namespace {

std::string g_errors;
void OnError(int code, const char* text) { g_errors += std::to_string(code) + " " + (text ? text : "") + "\n"; }

TEST(BoardFilesLoad, FixtureSceneLoadsIntoHostRecords) {
    Library lib("ZqrToKxQV");
    ASSERT_TRUE(lib.Loaded()) << lib.Error();
    lib.Get<void (*)(KXCErrorCallback)>("kxcSetErrorCallback")(OnError);
    const KXRChunkType* type = HostOptionType(lib);
    ASSERT_NE(type, nullptr);
    KXRConvertOptions o{};
    type->setDefaults(&o);
    TempDir dir;
    std::snprintf(o.outputDirName, sizeof o.outputDirName, "%s", dir.Path().c_str());
    o.outputFileType = 2;
    o.outputTexture = 0;
    o.addSceneName = 1;
    o.useOutputFileName = 0;
    o.vertexFormat = 0;
    o.outputObject = o.outputNodeMotion = o.outputCamera = o.outputLight = 1;
    o.cameraFileType = o.lightFileType = 0;
    o.outputMorphTargetList = o.separateMorphTargetList = 1;
    o.morphVtxPosition = 1;
    ZQR_HANDLE scene = FixtureSceneWithMorph();
    g_errors.clear();
    ASSERT_EQ(lib.Get<ZqrToKxOutputFunc>("ZqrToKxOutput")(&scene, type, &o), 0) << g_errors;

    std::vector<int> kinds;
    int files = 0;
    for (const std::string& name : dir.Files()) {
        if (name.size() < 4 || name.compare(name.size() - 4, 2, ".q") != 0 || name[name.size() - 2] != 'k') continue;
        SCOPED_TRACE(name);
        ++files;
        char error[512] = "";
        KXD_FILE* file = kxdOpenFile((dir.Path() / name).c_str(), error, sizeof error);
        ASSERT_NE(file, nullptr) << error;
        for (int i = 0; i < kxdGetChunkCount(file); ++i) {
            const KXD_CHUNK* c = kxdGetChunk(file, i);
            kinds.push_back(c->kind);
            if (c->kind != KXD_KIND_OBJECT) continue;
            auto* obj = static_cast<const KXS_OBJECT*>(c->record);
            EXPECT_GT(obj->n_node, 0);
            EXPECT_GT(obj->n_subobj, 0);
            auto* v = static_cast<const KXS_VTXLIST_GL_DESC*>(obj->vtxlistptr_list[0].list);
            EXPECT_GT(v->nVtx, 0);
        }
        kxdClose(file);
    }
    EXPECT_GE(files, 4) << ::testing::PrintToString(dir.Files());
    for (int kind : {KXD_KIND_OBJECT, KXD_KIND_NODE_MOTION, KXD_KIND_CAMERA, KXD_KIND_LIGHT, KXD_KIND_MORPHTARGETS})
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end()) << kind;
}

}  // namespace
