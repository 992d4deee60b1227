// Standard shader programs on llvmpipe: our sources compile for the default
// profiles and a fixture set of profiles, names are located, failures keep
// their objects and texts, assembly pairs are stored and bound.
#include "std_shader_fixture.h"

#include <cstring>

namespace {

using kxgl_test::StdShaderGl;

TEST_F(StdShaderGl, DefaultProfilesCompile)
{
    std::string log;
    ASSERT_EQ(Compile(&log), 0) << log;
    Sint32 capacity, registered, compiled;
    kxGetStdShaderCounts(&capacity, &registered, &compiled);
    EXPECT_EQ(registered, 6);
    EXPECT_EQ(compiled, 6);
    EXPECT_EQ(kxNextPendingStdShader(nullptr), 0);
    const kxgl::StdShader &sh = kxgl::GlState().shader;
    for (Sint32 i = 1; i < compiled; ++i) EXPECT_LT(kxCompareStdShaderKey(&sh.keys[i - 1], &sh.keys[i]), 0);
    for (Sint32 i = 0; i < compiled; ++i) {
        const KXS_STDSHADER_PROGRAM *r = kxFindStdShaderProgram(&sh.keys[i]);
        ASSERT_EQ(r, &sh.records[i]);
        EXPECT_EQ(r->kind, KXD_STDSHADER_GLSL);
        EXPECT_NE(r->program, 0u);
    }
    EXPECT_EQ(kxGetStdShaderVertexText(), nullptr);
}

}  // namespace
