// Scene and option files for the batch tests, made with the scene library,
// the scene file writer and the option library.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kxr.h"
#include "zqr.h"

namespace fetest {

// The front end's DirectX Generation 2.0 target row.
constexpr int kDxg20Row = 6;

// Writes the scene that `build` makes (in a fresh scene library period) as a
// scene file with the writer's `attribute` flags.
void WriteScene(const std::string& path, const std::function<ZQR_HANDLE()>& build, uint32_t attribute = 0);
// The option file beside a scene: one entry `entry` of the row's type,
// changed by `change`.
void WriteOptions(const std::string& path, const std::function<void(KXRConvertOptions&)>& change,
                  int row = kDxg20Row, const char* entry = "default");

// A unit quad on a new node `nodeName` under `parent`.
void AddQuad(ZQR_HANDLE* parent, const char* nodeName);
// Scene "faults", object "quad": one quad per node name; with a shader, the
// object names one custom shader.
ZQR_HANDLE QuadScene(const std::vector<const char*>& nodeNames, bool withShader = false);

}  // namespace fetest
