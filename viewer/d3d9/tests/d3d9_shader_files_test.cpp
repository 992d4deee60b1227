// The Direct3D 9 viewer's shader sources and compiled-program cache, and the
// one error dialog a failing build shows.
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>

#include "d3d9_device_fixture.h"
#include "d3d9_test_files.h"
#include "platform/gui/headless.h"
#include "viewer/d3d9_shader_files.h"
#include "viewer/shader_error_dialog.h"

namespace {

namespace fs = std::filesystem;
using kxview_test::ReadText;

class D3d9ShaderFilesTest : public D3d9ViewerTest {
protected:
    void SetUp() override
    {
        D3d9ViewerTest::SetUp();
        kxgui::RouteMessageBoxes(&gui);
        kxview::SetShaderErrorGui(&gui);
        fs::create_directories("kxstdshader");
        for (const char* name : {"kxstdshader.vsh", "kxstdshader.psh"})
            fs::copy_file(fs::path(KX_D3D9_SHADERS) / name, fs::path("kxstdshader") / name);
    }
    void TearDown() override
    {
        kxview::FreeStdShaderSource(&source);
        if (device != nullptr) {
            kxDeleteStdShaderPrograms();
            Sint32 s[KXE_STDSET_COUNT];
            kxInitStdShaderSettings(s);
            kxInitStdShader(s, nullptr, 0);
            kxSetShaderErrorCallback(nullptr);
        }
        kxview::SetShaderErrorGui(nullptr);
        kxgui::RouteMessageBoxes(nullptr);
        D3d9ViewerTest::TearDown();
    }
    // The table started with its default keys and two primitive programs.
    void StartTable()
    {
        kxDeleteStdShaderPrograms();
        Sint32 s[KXE_STDSET_COUNT];
        kxInitStdShaderSettings(s);
        memory.assign(size_t(kxGetStdShaderWorkSize(64)) / 8 + 1, 0);
        kxInitStdShader(s, memory.data(), 64);
        kxAddPrimitiveStdShaderKey(0, 0, 0, 0, 0);
        kxAddPrimitiveStdShaderKey(1, 1, 0, 0, 0);
        kxSetShaderErrorCallback(kxview::OnShaderCompileError);
    }
    int Build(bool force)
    {
        return kxview::BuildStdShaderPrograms(source.vertex.data(), Sint32(source.vertex.size()), source.pixel.data(),
                                              Sint32(source.pixel.size()), kxview::kD3d9ShaderCacheFolder, force);
    }
    Sint32 Count(bool compiled)
    {
        Sint32 capacity = 0, registered = 0, done = 0;
        kxGetStdShaderCounts(&capacity, &registered, &done);
        return compiled ? done : registered;
    }
    std::set<std::string> CacheFiles()
    {
        std::set<std::string> names;
        if (fs::exists(kxview::kD3d9ShaderCacheFolder))
            for (const auto& e : fs::directory_iterator(kxview::kD3d9ShaderCacheFolder))
                names.insert(e.path().filename().string());
        return names;
    }

    kxgui::HeadlessGui gui;
    kxview::D3d9StdShaderSource source;
    std::vector<uint64_t> memory;
};

TEST_F(D3d9ShaderFilesTest, CacheNamesShowTheKeyWordsHighestFirst)
{
    KXStdShaderProfile profile;
    kxInitStdShaderProfile(&profile);
    profile.field[KXE_STDPROF_VTX_COLOR] = 1;
    KXStdShaderKey key;
    kxPackStdShaderKey(&key, &profile);
    char want[80];
    uint32_t w[4];
    std::memcpy(w, key.bytes, sizeof w);
    std::snprintf(want, sizeof want, "dir/kxstdshader_%08x%08x%08x%08x.vsh", w[3], w[2], w[1], w[0]);
    EXPECT_EQ(kxview::MakeShaderCacheName("dir", profile, 0), want);
    want[std::strlen(want) - 3] = 'p';
    EXPECT_EQ(kxview::MakeShaderCacheName("dir", profile, 1), want);
}

TEST_F(D3d9ShaderFilesTest, CacheIsMadeOnceThenReadAndRewrittenWhenForced)
{
    KXV_REQUIRE_DEVICE();
    ASSERT_EQ(kxview::LoadStdShaderSource(&source, kxview::kD3d9VertexSourcePath, kxview::kD3d9PixelSourcePath), 0);
    StartTable();
    ASSERT_FALSE(fs::exists(kxview::kD3d9ShaderCacheFolder));
    ASSERT_EQ(Build(false), 0);
    const Sint32 programs = Count(false);
    ASSERT_GT(programs, 2);
    EXPECT_EQ(Count(true), programs);
    std::set<std::string> want;
    for (Sint32 i = 0; i < programs; ++i) {
        KXStdShaderProfile p;
        kxUnpackStdShaderKey(&kxGetStdShaderKeys()[i], &p);
        for (int kind : {0, 1}) want.insert(fs::path(kxview::MakeShaderCacheName(".", p, kind)).filename().string());
    }
    EXPECT_EQ(CacheFiles(), want);

    // The next start compiles nothing: sources that cannot compile still
    // give every program from the cache.
    StartTable();
    source.vertex.assign({'x', '(', ';'});
    source.pixel.assign({'y', '(', ';'});
    EXPECT_EQ(Build(false), 0);
    EXPECT_EQ(Count(true), programs);
    EXPECT_TRUE(gui.Boxes().empty());

    // "Compile" forces the build from the sources into the files again.
    kxview::FreeStdShaderSource(&source);
    ASSERT_EQ(kxview::LoadStdShaderSource(&source, kxview::kD3d9VertexSourcePath, kxview::kD3d9PixelSourcePath), 0);
    const fs::path first = fs::path(kxview::kD3d9ShaderCacheFolder) / *want.begin();
    const std::string good = ReadText(first);
    std::ofstream(first, std::ios::binary) << "stale";
    StartTable();
    EXPECT_EQ(Build(true), 0);
    EXPECT_EQ(ReadText(first), good);
    EXPECT_EQ(CacheFiles(), want);
}

TEST_F(D3d9ShaderFilesTest, FirstCompileErrorAfterArmingOpensOneDialog)
{
    KXV_REQUIRE_DEVICE();
    ASSERT_EQ(kxview::LoadStdShaderSource(&source, kxview::kD3d9VertexSourcePath, kxview::kD3d9PixelSourcePath), 0);
    std::vector<std::pair<std::string, std::string>> shown;
    auto script = [&](kxgui::HeadlessWindow& w) {
        EXPECT_EQ(w.GetText(kxview::CShaderErrorDlg::kClose), "Close");
        shown.emplace_back(w.GetText(kxview::CShaderErrorDlg::kKind), w.GetText(kxview::CShaderErrorDlg::kMessage));
        w.Click(kxview::CShaderErrorDlg::kClose);
    };
    struct Case {
        int kind;
        const char* text;
    } cases[] = {{0, "Compile error in vertex shader."}, {1, "Compile error in pixel shader."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        shown.clear();
        gui.OnModal(script);
        gui.OnModal(script);
        std::vector<char>& broken = c.kind == 0 ? source.vertex : source.pixel;
        const std::vector<char> keep = broken;
        // Two errors in the one source.
        const std::string bad = "void main() { undefined1 = 1.0; undefined2 = 2.0; }\n";
        broken.assign(bad.begin(), bad.end());
        StartTable();
        kxview::ArmShaderErrorDialog();
        EXPECT_EQ(Build(true), -1);
        // Later errors until the next arming show nothing.
        StartTable();
        EXPECT_EQ(Build(true), -1);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].first, c.text);
        EXPECT_FALSE(shown[0].second.empty());
        broken = keep;
        fs::remove_all(kxview::kD3d9ShaderCacheFolder);
    }
}

TEST_F(D3d9ShaderFilesTest, MissingSourcesAreReportedAndLogged)
{
    fs::remove(fs::path("kxstdshader") / "kxstdshader.vsh");
    EXPECT_EQ(kxview::LoadStdShaderSource(&source, kxview::kD3d9VertexSourcePath, kxview::kD3d9PixelSourcePath), -1);
    ASSERT_EQ(gui.Boxes().size(), 1u);
    EXPECT_EQ(gui.Boxes()[0].text, "Can't open standerd vertex shader");
    EXPECT_EQ(ReadText("errorlog.txt"), "File open error : ./kxstdshader/kxstdshader.vsh\n");
    EXPECT_EQ(source.log, nullptr);

    fs::copy_file(fs::path(KX_D3D9_SHADERS) / "kxstdshader.vsh", fs::path("kxstdshader") / "kxstdshader.vsh");
    fs::remove(fs::path("kxstdshader") / "kxstdshader.psh");
    EXPECT_EQ(kxview::LoadStdShaderSource(&source, kxview::kD3d9VertexSourcePath, kxview::kD3d9PixelSourcePath), -1);
    ASSERT_EQ(gui.Boxes().size(), 2u);
    EXPECT_EQ(gui.Boxes()[1].text, "Can't open standerd fragment shader");
    EXPECT_EQ(ReadText("errorlog.txt"), "File open error : ./kxstdshader/kxstdshader.psh\n");
    EXPECT_TRUE(source.vertex.empty());

    // A folder that takes no log: the log's own box.
    fs::remove("errorlog.txt");
    fs::create_directory("errorlog.txt");
    EXPECT_EQ(kxview::LoadStdShaderSource(&source, kxview::kD3d9VertexSourcePath, kxview::kD3d9PixelSourcePath), -1);
    ASSERT_EQ(gui.Boxes().size(), 3u);
    EXPECT_EQ(gui.Boxes()[2].text, "Can't write error log file");
    EXPECT_EQ(gui.Boxes()[2].caption, "ERROR");
}

}  // namespace
