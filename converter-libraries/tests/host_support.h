// The host side of the converter library tests: loading a library the way
// the front end does and building small scenes through the host's own copy
// of the scene library.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "ZqrToKx.h"
#include "platform/module.h"
#include "support/read_scene_builder.h"

namespace hosttest {

// "<build>/converter-libraries/lib/<name>.so"
std::string LibraryPath(const std::string& name);

// One loaded converter library with its exports looked up by name.
class Library {
public:
    explicit Library(const std::string& name);
    bool Loaded() const { return module_.IsLoaded(); }
    const std::string& Error() const { return module_.Error(); }
    void* Symbol(const char* name) { return module_.Symbol(name); }
    template <class F>
    F Get(const char* name) {
        return reinterpret_cast<F>(module_.Symbol(name));
    }

private:
    kxplat::Module module_;
};

// The library's option type in the current option build, as a host holds
// its records (the Maya plug-ins do); null when the library names none.
const KXRChunkType* HostOptionType(Library& lib);

// A 32-bit TGA, top row first: texel (x, y) is blue 4y, green 4x, red 0x80,
// alpha 0xFF.
void WriteTga(const std::filesystem::path& path, int width, int height);

using readtest::IdOf;
using readtest::Make;

struct Scene {
    ZQR_HANDLE scene, object, root, materials;
};
// One object "tri" with one triangle under its root node; a material "mat",
// textured with "wood.tga" when `textured`.
Scene TriangleScene(bool textured);
// The demo scene of the converter's end-to-end records test, its tip node
// named "tip".
ZQR_HANDLE FixtureScene();
// The fixture scene plus a morph target "lift" on the cube ("body", the
// root's first child) that raises two of its corners; `picture` names the
// file of its one picture when given.
ZQR_HANDLE FixtureSceneWithMorph(const char* picture = nullptr);
// Adds custom shaders (effect file, technique) and gives material 0 the
// shader `materialShader` (-1: none).
void AddCustomShaders(Scene* scene, const std::vector<std::pair<std::string, std::string>>& shaders,
                      int32_t materialShader);

// A fresh folder under the system's temporary folder, removed at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& Path() const { return path_; }
    std::vector<std::string> Files() const;
    std::vector<uint8_t> Bytes(const std::string& name) const;

private:
    std::filesystem::path path_;
};

// Chunk ids of a binary runtime data file in file order; empty when the
// chunk sizes (little-endian in every file) do not walk the file exactly.
std::vector<std::string> ChunkIds(const std::vector<uint8_t>& bytes);

}  // namespace hosttest
