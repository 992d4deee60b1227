// The scene's standard-shader programs over frames: built once, from the
// cache on a later start, again on "Compile" and on a fog model change.
#include <filesystem>
#include <sstream>

#include "d3d9_device_fixture.h"
#include "d3d9_test_files.h"
#include "platform/gui/headless.h"
#include "viewer/d3d9_data_table.h"
#include "viewer/d3d9_shader_programs.h"

namespace {

namespace fs = std::filesystem;
using kxview_test::ReadText;

class D3d9ShaderProgramsTest : public D3d9ViewerTest {
protected:
    void SetUp() override
    {
        D3d9ViewerTest::SetUp();
        if (!StartDevice()) GTEST_SKIP() << "no surfaceless OpenGL";
        kxgui::RouteMessageBoxes(&gui);
        kxview::SetShaderErrorGui(&gui);
        for (int i = 0; i < 4; ++i)
            gui.OnModal([this](kxgui::HeadlessWindow& w) {
                ++dialogs;
                w.EndModal(1);
            });
        fs::create_directories("kxstdshader");
        for (const char* name : {"kxstdshader.vsh", "kxstdshader.psh"})
            fs::copy_file(fs::path(KX_D3D9_SHADERS) / name, fs::path("kxstdshader") / name);
        // The demo cube twice: as a scene object and standing in for a light shape.
        for (const char* name : {"scene.zko", "shape.zko"})
            fs::copy_file(fs::path(KX_D3D9_FIXTURES) / "demo_cube.zko", dir_ / name);
        ASSERT_EQ(table.LoadObjectFile((dir_ / "scene.zko").string()), 0) << table.LastError();
        ASSERT_EQ(table.LoadObjectFile((dir_ / "shape.zko").string()), 0) << table.LastError();
        for (int g = 0; g < 2; ++g)
            objects.push_back(static_cast<KXS_OBJECT*>(const_cast<void*>(table.Group(kxview::kObjectTable, g).entries[0].record)));
        ASSERT_NE(objects[0], nullptr);
        ASSERT_NE(objects[1], nullptr);
        kxInitStdShaderSettings(settings);
    }
    void TearDown() override
    {
        programs.reset();
        kxview::SetShaderErrorGui(nullptr);
        kxgui::RouteMessageBoxes(nullptr);
        D3d9ViewerTest::TearDown();
    }
    void Start(int preCompile, int fog = 1)
    {
        fogModel = fog;
        programs = std::make_unique<kxview::D3d9StdShaderPrograms>();
        programs->preCompile = preCompile;
        programs->builtinObjects = {objects[1]};
        programs->Build(settings, fogModel);
    }
    void Frame(int fogModel) { programs->Frame(fogModel, 0, 0, {objects[0]}); }
    std::pair<Sint32, Sint32> Counts()
    {
        Sint32 capacity = 0, registered = 0, compiled = 0;
        kxGetStdShaderCounts(&capacity, &registered, &compiled);
        return {registered, compiled};
    }
    size_t CacheFiles()
    {
        size_t n = 0;
        if (fs::exists(kxview::kD3d9ShaderCacheFolder))
            for ([[maybe_unused]] const auto& e : fs::directory_iterator(kxview::kD3d9ShaderCacheFolder)) ++n;
        return n;
    }
    fs::path FirstCacheFile() { return fs::directory_iterator(kxview::kD3d9ShaderCacheFolder)->path(); }

    kxgui::HeadlessGui gui;
    kxview::D3D9DataTable table;
    std::vector<KXS_OBJECT*> objects;
    Sint32 settings[KXE_STDSET_COUNT] = {};
    std::unique_ptr<kxview::D3d9StdShaderPrograms> programs;
    int dialogs = 0;
    int fogModel = 1;
};

TEST_F(D3d9ShaderProgramsTest, PreCompiledProgramsComeFromTheCacheAndRebuildOnRequest)
{
    const int fog = 1;
    Start(1, fog);
    EXPECT_EQ(programs->sourcesLoaded, 1);
    Frame(fog);
    EXPECT_EQ(programs->programBuilds, 1);
    const auto [registered, compiled] = Counts();
    EXPECT_GT(registered, 0);
    EXPECT_EQ(compiled, registered);
    EXPECT_EQ(CacheFiles(), size_t(2 * registered));
    Frame(fog);
    EXPECT_EQ(programs->programBuilds, 1);

    // A fog model change rebuilds once, rewriting the cache.
    const fs::path cached = FirstCacheFile();
    const std::string good = ReadText(cached);
    std::ofstream(cached, std::ios::binary) << "stale";
    Frame(fog + 1);
    Frame(fog + 1);
    EXPECT_EQ(programs->programBuilds, 2);
    EXPECT_EQ(ReadText(cached).size(), good.size());
    EXPECT_EQ(programs->rebuildRequest, 0);

    // "Compile" rewrites the files.
    std::ofstream(cached, std::ios::binary) << "stale";
    programs->rebuildRequest = 1;
    Frame(fog + 1);
    EXPECT_EQ(programs->programBuilds, 3);
    EXPECT_NE(ReadText(cached), "stale");

    // The next start compiles nothing: sources that would fail to compile
    // still give every program, with no error shown.
    programs->Release();
    programs.reset();
    std::ofstream("kxstdshader/kxstdshader.vsh") << "void main() { broken }\n";
    std::ofstream("kxstdshader/kxstdshader.psh") << "void main() { broken }\n";
    Start(1, fog + 1);
    Frame(fog + 1);
    const auto [again, compiledAgain] = Counts();
    EXPECT_GT(again, 0);
    EXPECT_EQ(compiledAgain, again);
    EXPECT_EQ(dialogs, 0);
}

TEST_F(D3d9ShaderProgramsTest, DirectCompileClearsTheRebuildRequest)
{
    Start(0, 0);
    Frame(0);
    EXPECT_EQ(programs->programBuilds, 1);
    EXPECT_EQ(Counts().second, Counts().first);
    programs->rebuildRequest = 1;
    Frame(0);
    Frame(0);
    EXPECT_EQ(programs->programBuilds, 2);
    EXPECT_EQ(programs->rebuildRequest, 0);
    EXPECT_FALSE(fs::exists(kxview::kD3d9ShaderCacheFolder));

    // A failing source shows its first error once per build or rebuild.
    std::ofstream("kxstdshader/kxstdshader.vsh") << "void main() { broken; wrong; }\n";
    programs->Release();
    programs->Build(settings, fogModel);
    Frame(0);
    EXPECT_EQ(dialogs, 1);
    programs->rebuildRequest = 1;
    Frame(0);
    EXPECT_EQ(dialogs, 2);
}

TEST_F(D3d9ShaderProgramsTest, DisabledShadersLoadAndBuildNothing)
{
    programs = std::make_unique<kxview::D3d9StdShaderPrograms>();
    programs->disabled = 1;
    programs->Build(settings, 0);
    Frame(0);
    Frame(1);
    EXPECT_EQ(programs->sourcesLoaded, 0);
    EXPECT_EQ(programs->programBuilds, 0);
    EXPECT_EQ(Counts().second, 0);
    EXPECT_FALSE(fs::exists("errorlog.txt"));
}

}  // namespace
