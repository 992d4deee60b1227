// The standard-shader programs of the Direct3D 9 viewer's scene: the shader
// system started on the first build, the sources loaded at every build, and
// the programs registered and built during the frame (from the cache with
// PreCompile, straight from the sources without), again whenever the draw
// flags or the fog model change, the scene was released, or "Compile" asks.
#pragma once

#include <vector>

#include "viewer/d3d9_shader_files.h"

namespace kxview {

class D3d9StdShaderPrograms {
public:
    D3d9StdShaderPrograms() = default;
    ~D3d9StdShaderPrograms() { Stop(); }
    D3d9StdShaderPrograms(const D3d9StdShaderPrograms&) = delete;
    D3d9StdShaderPrograms& operator=(const D3d9StdShaderPrograms&) = delete;

    // A scene build: the first one starts the shader system with these
    // settings; with shaders enabled the error dialog is armed, the sources
    // loaded and the built-in objects' buffers made and profiles registered.
    // `fogModel`: the option page's, remembered when the system starts.
    void Build(const Sint32 settings[KXE_STDSET_COUNT], int fogModel);
    // The frame's program management, before the objects are drawn.
    void Frame(int fogModel, Uint32 drawFlags, Uint32 drawFlags2, const std::vector<const KXS_OBJECT*>& objects);
    // Scene release: programs, keys and the built-in objects' buffers go.
    void Release();
    // Renderer release: the shader system stops.
    void Stop();

    // The scene's fields: the object page's switches and "Compile" request.
    int disabled = 0, preCompile = 0, rebuildRequest = 0;
    int sourcesLoaded = 0;
    // The light-shape objects drawn with shaders (buffers made in place).
    std::vector<KXS_OBJECT*> builtinObjects;
    // Program builds done so far (tests, statistics).
    int programBuilds = 0;
    bool running() const { return !table_.empty(); }

private:
    void PrepareBuiltins();
    void ReleaseBuiltins();
    void LoadSources();

    D3d9StdShaderSource source_;
    std::vector<uint64_t> table_;
    int fogModelUsed_ = -1;
    Uint32 flagsUsed_[2] = {};
    bool released_ = true;
};

}  // namespace kxview
