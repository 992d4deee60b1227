// std_shader_compile.cpp - GLSL programs for the pending profiles: the
// specialised sources in one caller buffer, compilation, attribute binding,
// linking, and the objects kept after a failure.
#include "std_shader.h"

#include <epoxy/gl.h>

#include <cstring>

extern "C" {

// Compiles, links and stores a GLSL program for each pending profile, stopping at the first
// failure. The caller's buffer is split into two texts, each a fixed-size define area followed by
// the source, so a new profile rewrites just the define areas. On a compile or link failure the
// failing object and both texts are kept in the shader state for the getters below, which means
// the buffer must outlive their use. The result is 0, -1 for the vertex stage or a negative
// length, -2 for the fragment stage, and -3 for linking or storing.
Sint32 kxCompileStdShaders(char *buffer, const char *vertex, Sint32 vertexLength, const char *fragment,
                           Sint32 fragmentLength)
{
    kxgl::StdShader &sh = kxgl::GlState().shader;
    sh.failedVertex = sh.failedFragment = sh.failedProgram = 0;
    sh.failedVertexText = sh.failedFragmentText = nullptr;
    if (vertexLength < 0 || fragmentLength < 0) return -1;

    const size_t defs = KXD_STDSHADER_DEFINES_SIZE;
    char *const vtext = buffer;
    // The fragment text starts right after the vertex text's terminator. kxGetStdShaderSourceSize
    // gives the total the buffer needs.
    char *const ftext = buffer + defs + vertexLength + 1;
    std::memcpy(vtext + defs, vertex, vertexLength);
    vtext[defs + vertexLength] = '\0';
    std::memcpy(ftext + defs, fragment, fragmentLength);
    ftext[defs + fragmentLength] = '\0';

    Sint32 profile[KXE_STDPROF_COUNT];
    while (kxNextPendingStdShader(profile) > 0) {
        // The preamble fills its area exactly and adds no terminator, so the source behind it
        // joins on as one string. Both stages get the same defines.
        kxMakeStdShaderDefines(vtext, profile);
        std::memcpy(ftext, vtext, defs);
        const GLuint program = glCreateProgram();
        GLuint shaders[2] = {};
        const GLenum types[2] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER};
        const char *texts[2] = {vtext, ftext};
        for (int i = 0; i < 2; ++i) {
            shaders[i] = glCreateShader(types[i]);
            // A null length array makes GL read up to the terminator, hence the zero bytes written
            // above.
            glShaderSource(shaders[i], 1, &texts[i], nullptr);
            glCompileShader(shaders[i]);
            GLint ok = GL_FALSE;
            glGetShaderiv(shaders[i], GL_COMPILE_STATUS, &ok);
            if (ok != GL_TRUE) {
                // The failing shader stays for its log; the rest goes.
                (i == 0 ? sh.failedVertex : sh.failedFragment) = shaders[i];
                // When the fragment stage fails, the vertex shader has compiled and nobody else
                // holds it.
                if (i == 1) glDeleteShader(shaders[0]);
                glDeleteProgram(program);
                sh.failedVertexText = vtext;
                sh.failedFragmentText = ftext;
                return i == 0 ? -1 : -2;
            }
        }
        for (GLuint s : shaders) {
            glAttachShader(program, s);
            // Deleting an attached shader just marks it; it goes away together with the program.
            glDeleteShader(s);
        }
        // Attribute locations take effect at link time, so they must be set before glLinkProgram.
        glBindAttribLocation(program, 1, "kxglaWeight");
        glBindAttribLocation(program, 5, "kxglaMtxIdx");
        glBindAttribLocation(program, 6, "kxglaTangent");
        glBindAttribLocation(program, 7, "kxglaBinormal");
        glLinkProgram(program);
        GLint linked = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (linked != GL_TRUE) {
            sh.failedProgram = program;
            sh.failedVertexText = vtext;
            sh.failedFragmentText = ftext;
            return -3;
        }
        const KXS_STDSHADER_HANDLES handles = {KXD_STDSHADER_GLSL, program, 0, 0};
        // When storing fails the program is deleted and failedProgram stays 0, which tells this -3
        // from a link failure.
        if (kxStoreStdShaderProgram(&handles, profile) < 0) {
            glDeleteProgram(program);
            return -3;
        }
    }
    return 0;
}

Sint32 kxCompilePendingStdShaders(char *buffer, const char *vertex, Sint32 vertexLength, const char *fragment,
                                  Sint32 fragmentLength)
{
    return kxCompileStdShaders(buffer, vertex, vertexLength, fragment, fragmentLength);
}

Uint32 kxGetFailedVertexShader(void)
{
    return kxgl::GlState().shader.failedVertex;
}

Uint32 kxGetFailedFragmentShader(void)
{
    return kxgl::GlState().shader.failedFragment;
}

Uint32 kxGetFailedProgram(void)
{
    return kxgl::GlState().shader.failedProgram;
}

const char *kxGetStdShaderVertexText(void)
{
    // Points into the buffer given to the compile call, and is null when the last run had no
    // compile or link failure.
    return kxgl::GlState().shader.failedVertexText;
}

const char *kxGetStdShaderFragmentText(void)
{
    return kxgl::GlState().shader.failedFragmentText;
}

}  // extern "C"
