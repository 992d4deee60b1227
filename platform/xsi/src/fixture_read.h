// What the parts of the fixture reader share: checks that name the JSON
// path of a fault, and the reader's services that meshes, the mixer and
// shading reuse (parameters, materials, curves, names resolved last).
#pragma once

#include "object.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <initializer_list>
#include <string>

namespace kxxsi::detail::fixture {

// Objects keep the order of the file: parameters are defined in it.
using json = nlohmann::ordered_json;

struct Fault {
  std::string path, message;
};

[[noreturn]] void Fail(const std::string& path, const std::string& message);
std::string Quote(const std::string& s);
std::string At(const std::string& path, size_t index);  // path + "/" + index

void Keys(const json& j, const std::string& path, std::initializer_list<const char*> allowed);
const json& Array(const json& j, const std::string& path);
std::string String(const json& j, const std::string& path);
std::wstring Text(const json& j, const std::string& path);
double Number(const json& j, const std::string& path);
bool Bool(const json& j, const std::string& path);
// A whole number from 0 below `limit`; `what` names the range in the message.
int Index(const json& j, const std::string& path, long long limit, const std::string& what);
// A name without '.', ',' (and blanks unless `blanks`).
std::wstring Name(const json& j, const std::string& path, bool blanks = false);

class Context {
 public:
  virtual ~Context() = default;
  // Parameter specs by script name into `owner`; names it lacks are added.
  virtual void Parameters(const json& j, const std::string& path, const ObjPtr& owner) = 0;
  // One parameter spec into `param` (or a new parameter `name` of `owner`).
  virtual void Parameter(const json& j, const std::string& path, const ObjPtr& owner, const std::wstring& name,
                         ObjPtr param) = 0;
  virtual void Material(const json& j, const std::string& path, const ObjPtr& owner) = 0;
  // An FCurve from a spec with "keys" (and "interpolation" ...) as the source of `owner`.
  virtual void Curve(const json& j, const std::string& path, const ObjPtr& owner) = 0;
  // Runs once the whole tree stands (names of objects given later).
  virtual void Later(const std::string& path, std::function<void()> resolve) = 0;
  // The object with this full name; a fault when there is none.
  virtual ObjPtr Object(const json& j, const std::string& path) = 0;
  virtual std::string PathOf(const std::string& path) const = 0;
};

// "mesh" of a polygon mesh object.
void ReadMesh(const json& j, const std::string& path, const ObjPtr& object, Context& context);
// "mixer" of a model (or of the scene root).
void ReadMixer(const json& j, const std::string& path, const ObjPtr& model, Context& context);
// "shader", "connectionPoint", "clip" or "curve" of a parameter spec.
void ReadConnection(const json& j, const std::string& path, const ObjPtr& param, Context& context);
// "layers" of a material or shader.
void ReadLayers(const json& j, const std::string& path, const ObjPtr& owner, Context& context);

}  // namespace kxxsi::detail::fixture
