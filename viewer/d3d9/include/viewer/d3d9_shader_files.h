// The Direct3D 9 viewer's standard-shader files: the two HLSL sources with
// the compile log "./errorlog.txt", the compiled-program cache of one ".vsh"
// and one ".psh" file per program key, and the dialog that shows the first
// compile error after a build.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "kxruntime_d3d9.h"

namespace kxgui {
class Gui;
}

namespace kxview {

inline constexpr const char* kD3d9VertexSourcePath = "./kxstdshader/kxstdshader.vsh";
inline constexpr const char* kD3d9PixelSourcePath = "./kxstdshader/kxstdshader.psh";
inline constexpr const char* kD3d9ShaderCacheFolder = "./kxcompiledshader";
inline constexpr const char* kD3d9ErrorLogPath = "./errorlog.txt";

// The sources as read (no terminating zero counted) and the open log.
struct D3d9StdShaderSource {
    std::FILE* log = nullptr;
    std::vector<char> vertex, pixel;
};

// 0, or -1 after a message box (and a log line for a missing source).
int LoadStdShaderSource(D3d9StdShaderSource* record, const char* vertexPath, const char* pixelPath);
// Frees both texts and closes the log.
void FreeStdShaderSource(D3d9StdShaderSource* record);

// "<folder>/kxstdshader_" and the key's four words, highest first, then
// ".vsh" (kind 0) or ".psh" (kind 1).
std::string MakeShaderCacheName(const std::string& folder, const KXStdShaderProfile& profile, int kind);
// 0; -1 the compile failed; -2 the file could not be written.
int CompileShaderToCache(const KXStdShaderProfile& profile, const char* source, Sint32 length, int kind,
                         const std::string& name);
// Every registered program not compiled yet, from its cache files (made
// first when missing or `force`). 0, or -1 at the first failure.
int BuildStdShaderPrograms(const char* vertexSource, Sint32 vertexLength, const char* pixelSource, Sint32 pixelLength,
                           const std::string& folder, bool force);

// The compile error callback: while the gate is set the next error shows
// the dialog and clears it; later ones show nothing until armed again.
void SetShaderErrorGui(kxgui::Gui* gui);
void ArmShaderErrorDialog();
void OnShaderCompileError(Sint32 kind, const char* text, Sint32 length);

}  // namespace kxview
