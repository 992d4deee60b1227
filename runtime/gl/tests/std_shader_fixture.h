// std_shader_fixture.h - a current context with a 64x64 offscreen target,
// the standard shader system on fresh table memory, and the project's
// standard shader sources.
#pragma once

#include "egl_context.h"
#include "std_shader.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace kxgl_test {

// A file that cannot be opened gives an empty string and no error here; SetUp turns that into a
// fatal failure. Binary mode keeps the bytes as stored, so the size passed to the compiler matches
// the file.
inline std::string ReadShaderSource(const char *name)
{
    std::ifstream in(std::string(KX_STDSHADER_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each test gets a new context, target and table. Members are destroyed in reverse order, so
// context_, declared first, outlives the target that needs it.
class StdShaderGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(context_.Create()) << context_.error();
        target_ = std::make_unique<Offscreen>(64);
        ASSERT_TRUE(target_->complete());
        kxProbeRendererCaps();
        vertex_ = ReadShaderSource("kxstdshader.vert");
        fragment_ = ReadShaderSource("kxstdshader.frag");
        ASSERT_FALSE(vertex_.empty());
        ASSERT_FALSE(fragment_.empty());
        Sint32 settings[KXE_STDSHADER_SETTINGS_COUNT];
        kxInitStdShaderSettings(settings);
        Init(settings, 64);
        kxInitLightSlots();
    }

    void TearDown() override
    {
        // After a fatal failure in SetUp there may be no context, so no OpenGL call is made.
        // Otherwise the programs and the target go while the context still exists.
        if (HasFatalFailure()) return;
        kxDeleteStdShaderPrograms();
        target_.reset();
    }

    // The work size is in bytes and is divided to get 32-bit words. The library keeps its table in
    // table_, so calling this again wipes the records: programs compiled before must be deleted
    // first.
    void Init(const Sint32 *settings, Sint32 capacity)
    {
        table_.assign(kxGetStdShaderWorkSize(capacity) / sizeof(Uint32), 0);
        kxInitStdShader(settings, table_.data(), capacity);
    }

    // Compiles the pending programs from the given sources (ours by
    // default); the information log of a failure goes to log.
    Sint32 Compile(std::string *log = nullptr, const std::string *vertex = nullptr,
                   const std::string *fragment = nullptr)
    {
        const std::string &v = vertex ? *vertex : vertex_;
        const std::string &f = fragment ? *fragment : fragment_;
        // Filled with '#' and not zeros, so a text written without its terminator would show up as
        // trailing characters. The buffer is a member because tests read both texts after a failed
        // compile has returned.
        buffer_.assign(kxGetStdShaderSourceSize(static_cast<Sint32>(v.size()), static_cast<Sint32>(f.size())), '#');
        const Sint32 rc = kxCompileStdShaders(buffer_.data(), v.data(), static_cast<Sint32>(v.size()), f.data(),
                                              static_cast<Sint32>(f.size()));
        if (rc != 0 && log) *log = FailureLog();
        return rc;
    }

    // Takes the first object that is not zero, in the order vertex, fragment, program. The result
    // is empty when none has failed, and a log longer than 8191 characters is cut.
    static std::string FailureLog()
    {
        char text[8192] = {};
        if (GLuint s = kxGetFailedVertexShader()) glGetShaderInfoLog(s, sizeof text, nullptr, text);
        else if (GLuint s2 = kxGetFailedFragmentShader()) glGetShaderInfoLog(s2, sizeof text, nullptr, text);
        else if (GLuint p = kxGetFailedProgram()) glGetProgramInfoLog(p, sizeof text, nullptr, text);
        return text;
    }

    // Packs the profile first, because the table is searched by key. Returns null when no program
    // is stored for it.
    const KXS_STDSHADER_PROGRAM *Find(const Sint32 *profile)
    {
        KXS_STDSHADER_KEY key;
        kxPackStdShaderKey(&key, profile);
        return kxFindStdShaderProgram(&key);
    }

    EglContext context_;
    std::unique_ptr<Offscreen> target_;
    std::vector<Uint32> table_;
    std::vector<char> buffer_;
    std::string vertex_, fragment_;
};

}  // namespace kxgl_test
