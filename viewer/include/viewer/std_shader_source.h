// The standard shader's two source files, the compile log, and the cache of
// programs built by the external compiler "cgc" under "./kxcompiledshader/".
// Paths are relative to the current folder, the program's own.
#pragma once

#include <cstdio>
#include <string>

#include "kxruntime_gl.h"

namespace kxview {

inline constexpr const char* kStdShaderVertexPath = "./kxstdshader/kxstdshader.vert";
inline constexpr const char* kStdShaderFragmentPath = "./kxstdshader/kxstdshader.frag";
inline constexpr const char* kStdShaderIncludeFolder = "./kxstdshader/";
inline constexpr const char* kCompiledShaderFolder = "./kxcompiledshader/";
inline constexpr const char* kErrorLogPath = "./errorlog.txt";

struct StdShaderSource {
    char* combined = nullptr;
    char* vertexText = nullptr;
    char* fragmentText = nullptr;
    int vertexSize = 0;
    int fragmentSize = 0;
    std::FILE* errorLog = nullptr;
};

// 0, or -1 when the log or a source cannot be opened (the log names the source).
int LoadStdShaderSource(StdShaderSource* record, const char* vertexPath, const char* fragmentPath);
void FreeStdShaderSource(StdShaderSource* record);
// Registers the object's programs and compiles the pending ones with the
// driver. 0 or -1.
int CompileStdShaders(const KXS_OBJECT* object, unsigned drawFlags0, unsigned drawFlags1, StdShaderSource* record);
// Registers the object's programs and builds the pending ones from the
// cache, running the compiler where a cached program is missing (always
// with forceCompile). 0 or -1.
int CgcCompileStdShaders(int forceCompile, const KXS_OBJECT* object, unsigned drawFlags0, unsigned drawFlags1);

void MakeVertexCacheName(char* text, const KXS_STDSHADER_KEY& key);
void MakeFragmentCacheName(char* text, const KXS_STDSHADER_KEY& key);

// The compiler: "$CG_BIN_PATH/cgc" when the variable is set, else "cgc"
// looked up on PATH; and the form of it the command text shows.
std::string CgcProgram();
std::string CgcCommandName();

// How many times the compiler was started in this process.
int CgcRunCount();

}  // namespace kxview
