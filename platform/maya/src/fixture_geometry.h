// Geometry blocks of the JSON fixtures: meshes, NURBS control points and
// set members, read with their JSON paths and written back alike.
#pragma once

#include "scene.h"

#include <nlohmann/json.hpp>

namespace kxmaya::detail {

using Json = nlohmann::ordered_json;

// Texts of the file are UTF-8; the host keeps Shift_JIS.
using TextConverter = std::function<bool(const Json& v, const std::string& where, std::string* out)>;

// False with `*error` = "<JSON path>: <what>" on any fault.
bool ReadMesh(const Json& v, const std::string& where, const TextConverter& text, MeshData* mesh,
              std::string* error);
bool ReadNurbs(const Json& v, const std::string& where, bool surface, NurbsData* nurbs, std::string* error);
// A host text quoted for a fault message, which is UTF-8 as the file is.
std::string Quoted(const std::string& hostText);

// "|a|shape", "name", "|a|shape.f[2]" or "|a|shape.f[0:3]".
bool ReadMember(const std::string& text, const std::string& where, SetMember* member, std::string* error);

Json WriteMesh(const MeshData& mesh, const std::function<std::string(const std::string&)>& out);
Json WriteNurbs(const NurbsData& nurbs, bool surface);
Json WriteMembers(const Node& set, const std::function<std::string(const std::string&)>& out);

}  // namespace kxmaya::detail
