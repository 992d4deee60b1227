// Real models for the scene-file benchmarks: a Wavefront OBJ file (as the
// Debian package assimp-testmodels has them) as a scene. One object, a root
// node and one model node per group, one material per "usemtl" name, every
// face a polygon whose corners name their vertex and, where the file gives
// them, normal and UV.
#pragma once

#include <string>

#include "zqr.h"

namespace kxbench {

// False, with `why`, when the file cannot be read or holds no face; *scene
// is then null or the part that was built.
bool BuildObjScene(const std::string& path, ZQR_HANDLE* scene, std::string* why);

}  // namespace kxbench
