// Standard-shader program management of the Direct3D 9 viewer's scene.
#include "viewer/d3d9_shader_programs.h"

#include <cstring>

#include "viewer/error_log.h"

namespace kxview {
namespace {

constexpr Sint32 kProgramCapacity = 2048;

}  // namespace

void D3d9StdShaderPrograms::Build(const Sint32 settings[KXE_STDSET_COUNT], int fogModel)
{
    if (table_.empty()) {
        kxSetShaderErrorCallback(OnShaderCompileError);
        table_.assign(size_t(kxGetStdShaderWorkSize(kProgramCapacity)) / sizeof(uint64_t) + 1, 0);
        kxInitStdShader(settings, table_.data(), kProgramCapacity);
        fogModelUsed_ = fogModel;
    }
    if (disabled) return;
    ArmShaderErrorDialog();
    LoadSources();
    PrepareBuiltins();
}

void D3d9StdShaderPrograms::LoadSources()
{
    FreeStdShaderSource(&source_);
    sourcesLoaded = LoadStdShaderSource(&source_, kD3d9VertexSourcePath, kD3d9PixelSourcePath) == 0 ? 1 : 0;
}

void D3d9StdShaderPrograms::PrepareBuiltins()
{
    for (KXS_OBJECT* o : builtinObjects) {
        kxReleaseObjectBuffers(o);
        kxSetupObjectBuffers(o, o, 0);
        kxRegisterObjectStdShaderKeys(o, 0x80, 0);
    }
}

void D3d9StdShaderPrograms::ReleaseBuiltins()
{
    for (KXS_OBJECT* o : builtinObjects) kxReleaseObjectBuffers(o);
}

void D3d9StdShaderPrograms::Frame(int fogModel, Uint32 drawFlags, Uint32 drawFlags2,
                                  const std::vector<const KXS_OBJECT*>& objects)
{
    if (fogModel != fogModelUsed_) {
        fogModelUsed_ = fogModel;
        rebuildRequest = 1;
    }
    if (disabled || table_.empty()) return;
    if (preCompile && rebuildRequest) {
        kxDeleteStdShaderPrograms();
        kxResetStdShaderKeys();
        PrepareBuiltins();
    }
    if (rebuildRequest) {
        // A rebuild shows its first compile error again, and keeps the
        // build's log, which names the files the load refused.
        ArmShaderErrorDialog();
        const KeepErrorLog keep;
        LoadSources();
    }
    if (!released_ && drawFlags == flagsUsed_[0] && drawFlags2 == flagsUsed_[1] && !rebuildRequest) return;
    for (const KXS_OBJECT* o : objects) kxRegisterObjectStdShaderKeys(o, drawFlags, drawFlags2);
    if (preCompile) {
        BuildStdShaderPrograms(source_.vertex.data(), Sint32(source_.vertex.size()), source_.pixel.data(),
                               Sint32(source_.pixel.size()), kD3d9ShaderCacheFolder, rebuildRequest != 0);
    } else if (sourcesLoaded) {
        kxCompileStdShaderPrograms(source_.vertex.data(), Sint32(source_.vertex.size()), source_.pixel.data(),
                                   Sint32(source_.pixel.size()));
    }
    // Cleared on both paths: left raised, the direct path would read the
    // sources and compile again on every frame.
    rebuildRequest = 0;
    ++programBuilds;
    flagsUsed_[0] = drawFlags;
    flagsUsed_[1] = drawFlags2;
    released_ = false;
}

void D3d9StdShaderPrograms::Release()
{
    if (!table_.empty()) {
        kxDeleteStdShaderPrograms();
        kxResetStdShaderKeys();
    }
    ReleaseBuiltins();
    FreeStdShaderSource(&source_);
    sourcesLoaded = 0;
    released_ = true;
}

void D3d9StdShaderPrograms::Stop()
{
    ReleaseBuiltins();
    if (table_.empty()) return;
    kxDeleteStdShaderPrograms();
    kxResetStdShaderKeys();
    Sint32 s[KXE_STDSET_COUNT];
    kxInitStdShaderSettings(s);
    kxInitStdShader(s, nullptr, 0);
    kxSetShaderErrorCallback(nullptr);
    table_.clear();
    FreeStdShaderSource(&source_);
}

}  // namespace kxview
