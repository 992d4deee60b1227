// Scenes converted the way a user converts them: the converter library of a
// target (ZqrToKxDXG20, ZqrToKxX360, ZqrToKxQV) loaded from the build and run
// on a scene built through the scene library (by hand, or from a model file
// through Assimp), writing its binary files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kxview_test {

enum class ConvertedScene {
    // A strip skinned to six bones (indexed blending), each bone lifted away
    // from its bind pose by its own height, so every vertex's matrix shows.
    Skinned,
    // A quad textured with a gradient picture whose coordinates run to 2, so
    // the wrap mode shows.
    Textured,
    // A quad whose four corners are coloured red, with no second colours of
    // its own, converted with every vertex colour output.
    VertexColoured,
};

// Converts the scene with "ZqrToKx<target>.so" into `folder` (pictures and
// all); the binary runtime data files written, or empty with `error` set.
std::vector<std::string> ConvertScene(const std::string& target, ConvertedScene scene,
                                      const std::filesystem::path& folder, std::string* error);

// Converts the model file at `model`, read through Assimp as a scene, with
// the library's default options but binary output and Direct3D vertex lists,
// as ConvertScene does. Starts and ends a period of the scene library.
std::vector<std::string> ConvertModel(const std::string& target, const std::filesystem::path& model,
                                      const std::filesystem::path& folder, std::string* error);

}  // namespace kxview_test
