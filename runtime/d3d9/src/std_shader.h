// std_shader.h - the standard-shader state shared by the profile, compile
// and upload files: settings, the key table and the selection state.
#pragma once

#include "device_context.h"

namespace kxd3d9 {

struct StdShaderTable {
    Sint32 settings[KXE_STDSET_COUNT] = {};
    Sint32 capacity = 0, registered = 0, compiled = 0;
    KXStdShaderKey *keys = nullptr;          // sorted for the compiled part
    KXStdShaderProgram *programs = nullptr;  // each entry begins with its key
    KXShaderErrorCallback callback = nullptr;
    const KXStdShaderProgram *current = nullptr;
    KXStdShaderKey remembered{};
    bool started = false;
};
StdShaderTable &StdShader();

void RegisterDefaultStdShaderKeys();
void LookupStdShaderConstants(KXStdShaderProgram *program, const KXStdShaderProfile &profile);
// A material colour record into both constant tables, with its light-model product.
void UploadMaterialColor(const KXStdShaderProgram *program, const KXMaterialColor &color);

// Library-wide arrays the uploads read.
struct UploadSources {
    D3DXVECTOR4 userUniforms[256] = {};
    KXS_MATRIX textureMatrices[16];
    KXS_MATRIX dualParaboloid;
    KXS_MATRIX bones[16], boneNormals[16];
    Sint32 boneCount = 0;
    Float32 shadowColor[2][3] = {};
};
UploadSources &Uploads();

inline bool TableStarted() { return StdShader().started && StdShader().keys != nullptr; }

}  // namespace kxd3d9
