// The standard shader's two source files, the compile log, and the cache of
// programs built by the external compiler "cgc" under "./kxcompiledshader/".
// Paths are relative to the current folder, the program's own.
#pragma once

#include <cstdio>
#include <functional>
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

// The compiler: "$CG_BIN_PATH/cgc" when the variable is set, else "cgc" in
// the program's folder, else the first one on PATH, as an absolute path;
// empty when there is none. And the form of it the command text shows.
std::string CgcProgram();
std::string CgcCommandName();
// The program's own folder (the running program's unless set).
void SetProgramFolder(const std::string& folder);
// Where a failure to start or run the compiler is shown besides the log:
// the first one after ArmCompilerErrorDisplay, with the kind of program and
// what the log gained from the failure.
void SetCompilerErrorDisplay(std::function<void(const std::string& kind, const std::string& message)> display);
void ArmCompilerErrorDisplay();

// How many times the compiler was started in this process.
int CgcRunCount();

}  // namespace kxview
