// The scene state dump, and meshes built in code.
#include "mesh.h"

#include <xsi/host.h>

#include <nlohmann/json.hpp>

namespace kxxsi {

using namespace detail;

namespace {

// The stored type picks the JSON kind, so a Bool dumps as true or false and not as 1. A type
// without a case of its own, such as a text, is written in its text form.
nlohmann::json ValueJson(const CValue& v) {
  switch (v.GetType()) {
    case siBool: return static_cast<bool>(v);
    case siInt1: case siInt2: case siInt4: case siUByte: case siUInt2: case siUInt4: return static_cast<long long>(static_cast<int>(v));
    case siFloat: case siDouble: return static_cast<double>(v);
    default: return v.GetAsText().GetUtf8String();
  }
}

// The full name is the key, so a second Put for the same parameter replaces the first. A parameter
// the owner lacks leaves no entry at all, not a null.
void Put(nlohmann::json& states, const ObjPtr& owner, const wchar_t* name) {
  if (ObjPtr p = FindParam(owner, name)) states[ToUtf8(FullName(*p))] = ValueJson(ParamValue(*p, kCurrentTime));
}

// Runs in turn with the tracks of a container and the clip containers on each track. Only
// containers raise the depth, so the limit of 64 counts nested clips.
void Tracks(nlohmann::json& states, const ObjPtr& container, int depth) {
  if (!container || depth > 64) return;
  for (const auto& track : container->children) {
    if (!track->alive || track->classId != siTrackID) continue;
    Put(states, track, L"mute");
    for (const auto& clip : track->children)
      if (clip->alive && clip->classId == siClipContainerID) Tracks(states, clip, depth + 1);
  }
}

// A dead object ends the walk for its whole subtree, even where a child is still alive.
void Walk(nlohmann::json& states, const ObjPtr& obj, int depth) {
  if (!obj || !obj->alive || depth > 4000) return;
  if (obj->mixer) Tracks(states, obj->mixer, 0);
  if (obj->primitive)
    for (const auto& op : obj->primitive->operators) {
      if (!op->alive) continue;
      if (op->classId == siEnvelopeID) Put(states, op, L"Mute");
      if (op->type == siClusterShapeCombinerOpType) {
        Put(states, op, L"ShowResult");
        Put(states, op, L"SoloIndex");
      }
    }
  for (const auto& c : obj->children) Walk(states, c, depth + 1);
}

}  // namespace

std::string SceneStateJson() {
  // Begins as an empty object: a scene with no such parameter then gives {} for "states" and not
  // null.
  nlohmann::json states = nlohmann::json::object();
  Walk(states, TheHost().root, 0);
  nlohmann::json doc = {{"frame", CurrentFrame()}, {"states", states}};
  return doc.dump(2);
}

bool AddPolygonMesh(const std::string& name, const std::vector<double>& points,
                    const std::vector<std::vector<int>>& polygons, std::string* error) {
  std::wstring wide = FromUtf8(name);
  // Dots, commas and blanks are refused as in a fixture's object names, and the name must not yet
  // resolve to anything in the scene.
  if (wide.empty() || wide.find_first_of(L"., ") != std::wstring::npos || FindByFullName(wide)) {
    *error = "\"" + name + "\" is no free object name";
    return false;
  }
  if (points.size() % 3 != 0) {
    *error = "points come as x, y, z triples";
    return false;
  }
  std::vector<MATH::CVector3> positions(points.size() / 3);
  for (size_t i = 0; i < positions.size(); ++i) positions[i].Set(points[i * 3], points[i * 3 + 1], points[i * 3 + 2]);
  int badPolygon = -1, badCorner = -1;
  // Reads the positions, so it has to run before they are moved into the shape below.
  auto topology = BuildTopology(positions, polygons, error, &badPolygon, &badCorner);
  if (!topology) {
    *error = "polygon " + std::to_string(badPolygon) + ": " + *error;
    return false;
  }
  Host& host = TheHost();
  // The checks lie behind this point, so a refused mesh leaves the scene as it was.
  ObjPtr object = CreateObject(wide, siPolyMeshType, host.root);
  object->primitive->mesh = MakeShape(topology, std::move(positions), nullptr);
  host.root->children.push_back(object);
  SceneChanged();
  return true;
}

bool AddSampleProperty(const std::string& object, const std::string& type, const std::vector<double>& values,
                       std::string* error) {
  ObjPtr o = FindByFullName(FromUtf8(object));
  ObjPtr primitive = o ? o->primitive : nullptr;
  if (!primitive || !primitive->mesh) {
    *error = "\"" + object + "\" is no polygon mesh";
    return false;
  }
  std::wstring wide = FromUtf8(type);
  size_t samples = static_cast<size_t>(primitive->mesh->topology->SampleCount());
  // The length must match exactly: 24 samples take 72 values as "uvspace" and 96 as "vertexcolor".
  if ((wide != siClsUVSpaceTxtType && wide != siVertexcolorType) || values.size() != samples * (wide == siVertexcolorType ? 4 : 3)) {
    *error = "a \"uvspace\" or \"vertexcolor\" property with 3 or 4 values per sample";
    return false;
  }
  ObjPtr cluster = NewObj(siClusterID, wide + L"_cls" + std::to_wstring(primitive->clusters.size()),
                          siSampledPointCluster, primitive);
  cluster->elements.resize(samples);
  // Element i is sample i, so the values can stay in the order the caller gave them.
  for (size_t i = 0; i < samples; ++i) cluster->elements[i] = static_cast<int>(i);
  primitive->clusters.push_back(cluster);
  ObjPtr prop = NewObj(siClusterPropertyID, wide, wide, cluster);
  prop->values = std::make_shared<std::vector<double>>(values);
  prop->valueSize = wide == siVertexcolorType ? 4 : 3;
  cluster->properties.push_back(prop);
  return true;
}

}  // namespace kxxsi
