// Standard shader sources, the compile log, and the program cache the
// compiler fills: cache names, commands, failures and cached loads.
#include <epoxy/gl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "viewer/std_shader_source.h"
#include "viewer_gl_fixture.h"

namespace kxview_test {
namespace {

using namespace kxview;
namespace fs = std::filesystem;

class StdShaders : public ViewerGl {
protected:
    void SetUp() override
    {
        ViewerGl::SetUp();
        kxInitStdShaderSettings(settings_);
        table_.resize(size_t(kxGetStdShaderWorkSize(64)));
        kxInitStdShader(settings_, table_.data(), 64);
        oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    }
    void TearDown() override
    {
        kxDeleteStdShaderPrograms();
        setenv("PATH", oldPath_.c_str(), 1);
        unsetenv("CG_BIN_PATH");
        ViewerGl::TearDown();
    }
    Sint32 Compiled()
    {
        Sint32 capacity, registered, compiled;
        kxGetStdShaderCounts(&capacity, &registered, &compiled);
        return compiled;
    }
    // A compiler that always fails with one line on its output.
    std::string FailingCompiler()
    {
        Write("failbin/cgc", std::string("#!/bin/sh\necho \"cgc says no\"\nexit 1\n"));
        ::chmod((dir() + "/failbin/cgc").c_str(), 0755);
        return dir() + "/failbin";
    }
    static void UseStandIn() { setenv("CG_BIN_PATH", fs::path(KX_CGC_PATH).parent_path().c_str(), 1); }

    Sint32 settings_[KXE_STDSHADER_SETTINGS_COUNT];
    std::vector<unsigned char> table_;
    std::string oldPath_;
    const KXS_OBJECT empty_{};
};

TEST_F(StdShaders, CacheNamesPutTheLastKeyWordFirst)
{
    const KXS_STDSHADER_KEY key = {{1, 2, 3, 4}};
    char text[128];
    MakeVertexCacheName(text, key);
    EXPECT_STREQ(text, "./kxcompiledshader//kxstdshader_00000004000000030000000200000001.vert");
    MakeFragmentCacheName(text, key);
    EXPECT_STREQ(text, "./kxcompiledshader//kxstdshader_00000004000000030000000200000001.frag");
}

TEST_F(StdShaders, MissingSourceIsLogged)
{
    fs::remove("kxstdshader/kxstdshader.frag");
    StdShaderSource s;
    EXPECT_EQ(LoadStdShaderSource(&s, kStdShaderVertexPath, kStdShaderFragmentPath), -1);
    EXPECT_EQ(s.errorLog, nullptr);
    EXPECT_EQ(Read("errorlog.txt"), "File open error : ./kxstdshader/kxstdshader.frag\n");
    FreeStdShaderSource(&s);
}

TEST_F(StdShaders, CompilerFailureLeavesCommandAndMessages)
{
    const std::string bin = FailingCompiler();
    const struct {
        bool viaVariable;
        std::string start;
    } cases[] = {
        {false, "cgc -oglsl -profile vp40 -o ./kxcompiledshader//kxstdshader_"},
        {true, "\"" + bin + "/cgc\" -oglsl -profile vp40 -o ./kxcompiledshader//kxstdshader_"},
    };
    for (const auto& c : cases) {
        if (c.viaVariable) {
            setenv("CG_BIN_PATH", bin.c_str(), 1);
        } else {
            unsetenv("CG_BIN_PATH");
            setenv("PATH", (bin + ":" + oldPath_).c_str(), 1);
        }
        fs::remove("error.vert");
        const int runs = CgcRunCount();
        EXPECT_EQ(CgcCompileStdShaders(0, &empty_, 0, 0), -1);
        EXPECT_EQ(CgcRunCount(), runs + 2);  // and once more for the messages
        const std::string command = Read("error.vert");
        EXPECT_EQ(command.rfind(c.start, 0), 0u) << command;
        EXPECT_NE(command.find(" -DKXGLD_PRECOMPILE_BY_CGC "), std::string::npos);
        EXPECT_NE(command.find(" -I./kxstdshader/ ./kxstdshader/kxstdshader.vert > errorlog.txt"), std::string::npos)
            << command;
        EXPECT_EQ(Read("errorlog.txt"),
                  "cgc says no\nThe shader compiler " + bin + "/cgc ended with exit status 1.\n");
        EXPECT_EQ(Compiled(), 0);
    }
}

// Without CG_BIN_PATH the compiler is looked for in the program's own
// folder first, then on PATH, and run by its absolute path.
TEST_F(StdShaders, CompilerIsFoundInTheProgramsFolderThenOnPath)
{
    const std::string own = dir() + "/program", other = dir() + "/tools";
    fs::create_directories(own);
    fs::create_directories(other);
    fs::copy_file(KX_CGC_PATH, other + "/cgc");
    const struct {
        const char* what;
        bool inOwnFolder;
        std::string path;
        std::string found;
    } cases[] = {
        {"beside the program", true, "/usr/bin:/bin", own + "/cgc"},
        {"beside the program, also on PATH", true, other + ":/usr/bin", own + "/cgc"},
        {"on PATH", false, "/usr/bin:" + other, other + "/cgc"},
        {"a relative PATH entry", false, "tools", other + "/cgc"},
        {"nowhere", false, "/usr/bin:/bin", ""},
    };
    unsetenv("CG_BIN_PATH");
    SetProgramFolder(own);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(own + "/cgc");
        if (c.inOwnFolder) fs::copy_file(KX_CGC_PATH, own + "/cgc");
        setenv("PATH", c.path.c_str(), 1);
        EXPECT_EQ(CgcProgram(), c.found);
        EXPECT_EQ(CgcCommandName(), "cgc");
    }
    fs::copy_file(KX_CGC_PATH, own + "/cgc");
    setenv("PATH", "/usr/bin:/bin", 1);
    EXPECT_EQ(CgcCompileStdShaders(0, &empty_, 0, 0), 0) << Read("errorlog.txt");
    EXPECT_GT(Compiled(), 0);
    SetProgramFolder("");
}

// A compiler that cannot be found or started fails the build in the log
// and in the error display, once until the display is armed again.
TEST_F(StdShaders, CompilerThatCannotRunIsLoggedAndShown)
{
    std::vector<std::pair<std::string, std::string>> shown;
    SetCompilerErrorDisplay([&](const std::string& kind, const std::string& message) { shown.emplace_back(kind, message); });
    Write("notrun/cgc", std::string("not a program\n"));
    ::chmod((dir() + "/notrun/cgc").c_str(), 0755);
    const struct {
        const char* what;
        const char* variable;
        std::string said;
    } cases[] = {
        {"nowhere", nullptr, "The shader compiler cgc is in neither the program's folder nor PATH (nor CG_BIN_PATH).\n"},
        {"not a program", "notrun", "The shader compiler " + dir() + "/notrun/cgc could not be started: "},
    };
    SetProgramFolder(dir() + "/empty");
    setenv("PATH", "/usr/bin:/bin", 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.variable)
            setenv("CG_BIN_PATH", (dir() + "/" + c.variable).c_str(), 1);
        else
            unsetenv("CG_BIN_PATH");
        shown.clear();
        ArmCompilerErrorDisplay();
        EXPECT_EQ(CgcCompileStdShaders(0, &empty_, 0, 0), -1);
        EXPECT_EQ(CgcCompileStdShaders(0, &empty_, 0, 0), -1);
        const std::string log = Read("errorlog.txt");
        EXPECT_EQ(log.rfind(c.said, 0), 0u) << log;
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].first, "Compile error in vertex shader.");
        EXPECT_EQ(shown[0].second, log);
        EXPECT_EQ(Read("error.vert").rfind(c.variable ? "\"" : "cgc -oglsl", 0), 0u);
    }
    SetCompilerErrorDisplay(nullptr);
    SetProgramFolder("");
}

TEST_F(StdShaders, CompilerRunsOnceThenTheCacheServes)
{
    UseStandIn();
    const int runs = CgcRunCount();
    ASSERT_EQ(CgcCompileStdShaders(0, &empty_, 0, 0), 0) << Read("errorlog.txt") << Read("error.vert")
                                                         << Read("error.frag");
    const Sint32 programs = Compiled();
    ASSERT_GT(programs, 0);
    EXPECT_EQ(CgcRunCount(), runs + 2 * programs);
    EXPECT_TRUE(fs::is_directory("kxcompiledshader"));

    // Programs gone, keys registered again: everything loads from the cache.
    kxDeleteStdShaderPrograms();
    kxResetStdShaderKeys();
    EXPECT_EQ(CgcCompileStdShaders(0, &empty_, 0, 0), 0);
    EXPECT_EQ(Compiled(), programs);
    EXPECT_EQ(CgcRunCount(), runs + 2 * programs);
    // A forced compile runs the compiler again.
    kxDeleteStdShaderPrograms();
    kxResetStdShaderKeys();
    EXPECT_EQ(CgcCompileStdShaders(1, &empty_, 0, 0), 0);
    EXPECT_EQ(CgcRunCount(), runs + 4 * programs);
}

TEST_F(StdShaders, CompilerRunsWithoutAShell)
{
    // A folder name a shell would split and run a command from.
    const std::string odd = dir() + "/bin with space;$(touch pwned)";
    fs::create_directories(odd);
    fs::copy_file(KX_CGC_PATH, odd + "/cgc");
    setenv("CG_BIN_PATH", odd.c_str(), 1);
    EXPECT_EQ(CgcCompileStdShaders(0, &empty_, 0, 0), 0) << Read("error.vert");
    EXPECT_GT(Compiled(), 0);
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_EQ(CgcCommandName(), "\"" + odd + "/cgc\"");
}

TEST_F(StdShaders, FragmentProgramErrorFailsLikeTheVertexProgram)
{
    UseStandIn();
    ASSERT_EQ(CgcCompileStdShaders(0, &empty_, 0, 0), 0);
    for (const auto& f : fs::directory_iterator("kxcompiledshader"))
        if (f.path().extension() == ".frag") Write("kxcompiledshader/" + f.path().filename().string(), "not glsl {");
    kxDeleteStdShaderPrograms();
    kxResetStdShaderKeys();
    EXPECT_EQ(CgcCompileStdShaders(0, &empty_, 0, 0), -1);
    EXPECT_EQ(Compiled(), 0);
    EXPECT_FALSE(Read("error.frag").empty());
}

TEST_F(StdShaders, DriverCompilesTheSources)
{
    StdShaderSource s;
    ASSERT_EQ(LoadStdShaderSource(&s, kStdShaderVertexPath, kStdShaderFragmentPath), 0);
    EXPECT_GT(s.vertexSize, 0);
    EXPECT_EQ(CompileStdShaders(&empty_, 0, 0, &s), 0) << Read("errorlog.txt");
    EXPECT_GT(Compiled(), 0);
    FreeStdShaderSource(&s);
}

TEST_F(StdShaders, DriverFailureIsLoggedWithTheSpecialisedSources)
{
    Write("kxstdshader/kxstdshader.vert", "this is not a shader\n");
    StdShaderSource s;
    ASSERT_EQ(LoadStdShaderSource(&s, kStdShaderVertexPath, kStdShaderFragmentPath), 0);
    EXPECT_EQ(CompileStdShaders(&empty_, 0, 0, &s), -1);
    FreeStdShaderSource(&s);
    EXPECT_EQ(Read("errorlog.txt").rfind("Compile error in vertex shader.\n", 0), 0u);
    const std::string vert = Read("error.vert");
    EXPECT_NE(vert.find("#define"), std::string::npos);
    EXPECT_NE(vert.find("this is not a shader"), std::string::npos);
    EXPECT_EQ(Compiled(), 0);
}

}  // namespace
}  // namespace kxview_test
