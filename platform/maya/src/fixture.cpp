// JSON scene fixtures: loading a scene and session from one, and dumping the
// host's state as one that loads back to the same state.
#include "fixture_geometry.h"
#include "image_io.h"
#include "scene.h"

#include <maya/anim.h>

#include <platform/codepage.h>
#include <platform/path.h>
#include <platform/read_open.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <numbers>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace kxmaya::detail {
namespace {

// Depth counts parents up the longest way to the top, so a top node has depth 0. Loader::Parents
// refuses a depth of 1000 or more, which leaves at most 1000 nodes on one path and bounds walks
// that recurse along it.
constexpr size_t kMaxDagDepth = 1000;
// Every instance path is one walk step and one path a walk holds; nodes
// times their path lengths bound what a DAG walk allocates.
constexpr size_t kMaxPathNodes = 10000000;
// The outermost attribute is depth 0, so eight levels of children below it still load and a ninth
// is refused. This bounds the recursion in AttrSpec.
constexpr int kMaxCompoundDepth = 8;

// Extends a JSON Pointer by one key. '~' and '/' inside the key are escaped so that the slashes
// left over separate levels: key "a/b" under "/nodes/0" gives "/nodes/0/a~1b".
std::string Pointer(const std::string& parent, const std::string& key) {
  std::string escaped;
  for (char c : key) escaped += c == '~' ? std::string("~0") : c == '/' ? std::string("~1") : std::string(1, c);
  return parent + "/" + escaped;
}

// Builds one scene in the shared Host from one parsed file. The Node pointers in its tables are
// borrowed from the host, so a Loader serves a single load and must not be used after the host is
// cleared. The methods returning bool report through Fail, except Connect, whose false sets no
// error.
class Loader {
 public:
  // `error` is kept as a pointer and written by Fail without a check, so it must not be null and
  // must outlive the loader.
  Loader(std::string base, std::string* error) : base_(std::move(base)), error_(error) {}

  // On false the host is left partly filled; LoadFixtureText clears it.
  bool Load(const Json& root);

 private:
  // Always returns false, so a check can end with `return Fail(...)`. An empty `where` is the root
  // of the file and is shown as "/".
  bool Fail(const std::string& where, const std::string& what) {
    *error_ = (where.empty() ? std::string("/") : where) + ": " + what;
    return false;
  }
  // Two overloads share this name: this one checks which keys a JSON object may have, the one
  // taking a Node reads animation keys.
  bool Keys(const Json& object, const std::string& where, std::initializer_list<const char*> allowed);
  bool Number(const Json& v, const std::string& where, double* out);
  // Texts of the file are UTF-8, the host's are Shift_JIS; file system
  // names (raw) keep their bytes.
  bool Text(const Json& v, const std::string& where, std::string* out, bool raw = false);
  bool Convert(const std::string& utf8, const std::string& where, std::string* out);
  std::string PathValue(const std::string& text) const;
  bool Frames(const Json& v, const std::string& where);
  bool SessionAnswers(const Json& v, const std::string& where);
  bool Nodes(const Json& v, const std::string& where);
  bool AttrSpec(const std::string& name, const Json& spec, const std::string& where, int depth, Attr* attr);
  bool Value(Attr& attr, const Json& v, const std::string& where);
  bool Keys(Node& node, const Json& v, const std::string& where);
  bool Weights(Node& node, const Json& v, const std::string& where);
  bool Aliases(Node& node, const Json& v, const std::string& where);
  bool Elements(Attr& attr, const Json& elements, const std::string& at);
  bool Parents(const Json& nodes, const std::string& where);
  bool Connections(const Json& v, const std::string& where);
  bool Selection(const Json& v, const std::string& where);
  bool Geometry(Node& node, const Json& entry, const std::string& where);
  bool Members(const Json& nodes, const std::string& where);
  // What every Maya scene has: lambert1 and initialShadingGroup, made
  // before the file's nodes when the file has none of the name, and the
  // meshes and NURBS surfaces the file puts in no shading group as the
  // group's members.
  void DefaultNodes(const Json& root);
  void DefaultMembers();
  // A blend shape feeding a mesh gets what Maya makes with it when the file
  // has not: its deformer set, the groupId and groupParts chain and the
  // mesh's Orig shape. One the host cannot wire is named in a warning.
  void DefaultDeformers();
  std::string FreeName(const std::string& base, bool numbered) const;
  Node* AddNode(const std::string& name, const std::string& type);
  bool Connect(Node* from, const std::string& source, Node* to, const std::string& destination);

  std::string base_;
  std::string* error_;
  // Turns the file's angles into the radians the host holds. Degrees are the default. Value and
  // the animation key reader both multiply by it, so it must be final before any node is read.
  double angleFactor_ = std::numbers::pi / 180.0;
  Host& host_ = Host::Get();
  std::unordered_map<std::string, Node*> byName_;  // the first node of each name
  // Every node of each name: DAG nodes under different parents may share one.
  std::unordered_map<std::string, std::vector<Node*>> named_;
  // A destination's plug, told apart by its node: "<node>:<plug name>".
  std::unordered_set<std::string> destinations_;
  // The address tells two nodes of one name apart. PlugName starts with the node's name, so code
  // that builds the text by hand has to put the name and a dot in front, as DefaultMembers does.
  static std::string Destination(const Node* node, const std::string& plugName) {
    return std::to_string(reinterpret_cast<uintptr_t>(node)) + ":" + plugName;
  }
  enum class Found { kOne, kNone, kMany };
  // The node a reference names: a name one node has, or a path ("|grpA|cam"
  // from the top, "grpA|cam" from anywhere) that ends at one node; each
  // node's parents as `parentsOf` knows them.
  Found FindNamed(const std::string& ref, const std::function<const std::vector<Node*>&(Node*)>& parentsOf,
                  Node** out) const;
  bool Named(const std::string& ref, const std::string& at, Node** out);
  bool SiblingNames(const std::string& where, const std::function<const std::vector<Node*>&(Node*)>& parentsOf);
  // order_[i] is the node made from entry i of the file's "nodes" array. Members, Parents and
  // SiblingNames rely on that match, so nodes the loader adds by itself must stay out of it.
  std::vector<Node*> order_;  // the nodes in file order
  // Null when the file has a node of that name; DefaultMembers then adds nothing.
  Node* defaultGroup_ = nullptr;  // initialShadingGroup when the loader made it
};

// Reports the first unknown key by its own pointer. A missing key passes: callers test with
// contains() for those they need.
bool Loader::Keys(const Json& object, const std::string& where, std::initializer_list<const char*> allowed) {
  if (!object.is_object()) return Fail(where, "expected an object");
  for (const auto& item : object.items()) {
    bool known = false;
    for (const char* key : allowed) known = known || item.key() == key;
    if (!known) return Fail(Pointer(where, item.key()), "unknown key");
  }
  return true;
}

bool Loader::Number(const Json& v, const std::string& where, double* out) {
  // Whole numbers pass too, since is_number covers integers and floats. On failure `*out` is
  // untouched and the target keeps its earlier value.
  if (!v.is_number() || !std::isfinite(v.get<double>())) return Fail(where, "expected a number");
  *out = v.get<double>();
  return true;
}

bool Loader::Text(const Json& v, const std::string& where, std::string* out, bool raw) {
  if (!v.is_string()) return Fail(where, "expected a string");
  if (raw) {
    *out = v.get<std::string>();
    return true;
  }
  return Convert(v.get<std::string>(), where, out);
}

// Converts and then converts back. A text that does not return as the same UTF-8 is refused, so a
// name is never stored in a form that differs from the file's.
bool Loader::Convert(const std::string& utf8, const std::string& where, std::string* out) {
  std::optional<std::string> bytes = kxplat::Utf8ToCp932(utf8);
  if (!bytes || kxplat::Cp932ToUtf8(*bytes) != utf8) return Fail(where, "a text Shift_JIS cannot hold");
  *out = std::move(*bytes);
  return true;
}

// Relative paths are taken from the folder of the fixture: "tex/a.png" with base "/proj" becomes
// "/proj/tex/a.png". An empty text stays empty, so an unset path does not turn into the folder
// itself.
std::string Loader::PathValue(const std::string& text) const {
  // Scenes made on Windows name absolute paths with '\' or a drive.
  if (text.empty() || kxplat::IsAbsolute(text) || base_.empty()) return text;
  return base_ + "/" + text;
}

// The order of the steps matters. Angles come first because they scale later values, nodes come
// before whatever refers to them, and the default members and deformers come after the file's
// connections because they fill in only what those left open.
bool Loader::Load(const Json& root) {
  if (!Keys(root, "", {"frames", "angles", "session", "nodes", "connections", "selection", "commands"}))
    return false;
  if (root.contains("angles")) {
    std::string unit;
    if (!Text(root["angles"], "/angles", &unit)) return false;
    if (unit == "degrees")
      angleFactor_ = std::numbers::pi / 180.0;
    else if (unit == "radians")
      angleFactor_ = 1.0;
    else
      return Fail("/angles", "expected \"degrees\" or \"radians\"");
  }
  // Made ahead of the file's nodes, so the file may connect to or name lambert1 and
  // initialShadingGroup without listing them.
  DefaultNodes(root);
  if (root.contains("frames") && !Frames(root["frames"], "/frames")) return false;
  if (root.contains("session") && !SessionAnswers(root["session"], "/session")) return false;
  // Members is a second pass over the same array, because a set may hold a node that stands later
  // in the file than the set does.
  if (root.contains("nodes") && (!Nodes(root["nodes"], "/nodes") || !Members(root["nodes"], "/nodes"))) return false;
  if (root.contains("connections") && !Connections(root["connections"], "/connections")) return false;
  DefaultMembers();
  DefaultDeformers();
  // Runs after the default nodes and deformers exist, so a selection may name a node the loader
  // made, such as a blend shape's set.
  if (root.contains("selection") && !Selection(root["selection"], "/selection")) return false;
  // The texts are appended to the host's log in file order; nothing here runs them.
  if (root.contains("commands")) {
    const Json& commands = root["commands"];
    if (!commands.is_array()) return Fail("/commands", "expected an array");
    for (size_t i = 0; i < commands.size(); ++i) {
      std::string text;
      if (!Text(commands[i], Pointer("/commands", std::to_string(i)), &text)) return false;
      host_.commandLog.push_back(text);
    }
  }
  return true;
}

// Makes a node the file does not list. It overwrites the byName_ entry, so callers pass a name no
// node has: DefaultNodes looks through the file first, DefaultDeformers asks FreeName. The node
// does not go into order_.
Node* Loader::AddNode(const std::string& name, const std::string& type) {
  auto node = host_.NewNode(name, type, KindOfTypeName(type.c_str()));
  AddStandardAttrs(*node);
  byName_[name] = node.get();
  named_[name].push_back(node.get());
  return node.get();
}

// Looks ahead in the raw JSON for the two names. If the loader made a lambert1 and the file then
// gave its own, Nodes would refuse the file's as a second node of that name. Malformed entries are
// skipped here, since Nodes reports them with their place.
void Loader::DefaultNodes(const Json& root) {
  bool shader = false, group = false;
  if (root.contains("nodes") && root["nodes"].is_array())
    for (const Json& entry : root["nodes"])
      if (entry.is_object() && entry.contains("name") && entry["name"].is_string()) {
        shader = shader || entry["name"] == "lambert1";
        group = group || entry["name"] == "initialShadingGroup";
      }
  if (!shader) AddNode("lambert1", "lambert")->attrs.push_back(MakeTuple("outColor", "float3", {"outColorR", "outColorG", "outColorB"}));
  if (!group) {
    defaultGroup_ = AddNode("initialShadingGroup", "shadingEngine");
    defaultGroup_->attrs.push_back(
        MakeTuple("surfaceShader", "float3", {"surfaceShaderR", "surfaceShaderG", "surfaceShaderB"}));
  }
}

// Wires two plugs given as text relative to their nodes. When a plug does not exist or the
// destination is already fed it returns false and connects nothing. Its callers ignore the result,
// so one missing link does not stop the rest of the wiring.
bool Loader::Connect(Node* from, const std::string& source, Node* to, const std::string& destination) {
  PlugRef ends[2] = {{from, {}}, {to, {}}};
  Attr scratch;
  // Side 0 is the source and side 1 the destination; both must resolve before anything is
  // recorded.
  for (int side = 0; side < 2; ++side)
    if (!ParsePlugPath(*ends[side].node, side ? destination : source, &ends[side].path) ||
        !Resolve(*ends[side].node, ends[side].path, true, &scratch))
      return false;
  // The insert is test and claim in one: a plug already in the set has a source and keeps it. It
  // has to stay in step with Connections, which fills the same set from the file.
  if (!destinations_.insert(Destination(ends[1].node, PlugName(*ends[1].node, ends[1].path))).second) return false;
  host_.Connect(ends[0], ends[1]);
  return true;
}

// Gives the loader's own initialShadingGroup its shader and its members. A mesh or surface
// instance is added when no shading engine holds its path and no connection from the node leads
// into one.
void Loader::DefaultMembers() {
  if (!defaultGroup_) return;
  // lambert1 on the group, unless the file put a shader of its own there.
  Node* shader = byName_.count("lambert1") ? byName_["lambert1"] : nullptr;
  // The file may use the name lambert1 for a node of another type, or feed the group a different
  // shader; in both cases the group is left as the file has it.
  if (shader && KindHasFn(shader->kind, MFn::kLambert) && !SurfaceShaderOf(*defaultGroup_)) {
    // The loader's lambert1 got outColor when it was made, one from the file may lack it. Without
    // the attribute the Connect below would find no source plug.
    bool hasOutput = false;
    for (const Attr& a : shader->attrs) hasOutput = hasOutput || a.name == "outColor";
    if (!hasOutput) shader->attrs.push_back(MakeTuple("outColor", "float3", {"outColorR", "outColorG", "outColorB"}));
    Connect(shader, "outColor", defaultGroup_, "surfaceShader");
  }
  // Keyed by whole paths and not by node, because two instances of one shape can belong to
  // different groups.
  std::set<std::vector<std::shared_ptr<Node>>> grouped;
  for (const auto& set : host_.nodes)
    if (KindHasFn(set->kind, MFn::kShadingEngine))
      for (const SetMember& m : set->members) grouped.insert(m.path);
  // Carried over from shape to shape, so the search for a free dagSetMembers element does not
  // start at 0 each time.
  uint32_t next = 0;
  for (const auto& node : host_.nodes) {
    if (node->kind != MFn::kMesh && node->kind != MFn::kNurbsSurface) continue;
    bool intermediate = false;
    for (const Attr& a : node->attrs) intermediate = intermediate || (a.name == "intermediateObject" && a.number != 0);
    if (intermediate) continue;  // a deformer's undeformed input is drawn by no one
    // A connection into a group holds every instance, as getAssociatedSets answers.
    bool connected = false;
    for (uint64_t id : node->connections) {
      const Connection& c = host_.connections.at(id);
      connected = connected || (c.source.node == node.get() && KindHasFn(c.destination.node->kind, MFn::kShadingEngine));
    }
    if (connected) continue;
    // The position of a path in this list is its instance number. With a mesh under grpA and grpB
    // whose first path is already in a group, only the second path is added, and its source plug
    // is instObjGroups[1].
    auto paths = AllPaths(*node);
    for (size_t instance = 0; instance < paths.size(); ++instance) {
      if (grouped.count(paths[instance])) continue;
      SetMember member;
      member.path = paths[instance];
      member.node = node;
      defaultGroup_->members.push_back(std::move(member));
      // The next element nothing feeds: the file may feed the group too.
      auto element = [&] { return "dagSetMembers[" + std::to_string(next) + "]"; };
      while (destinations_.count(Destination(defaultGroup_, defaultGroup_->name + "." + element()))) ++next;
      // `next` is not raised here. Connect puts the element into destinations_, and the loop above
      // steps past it for the next member.
      Connect(node.get(), "instObjGroups[" + std::to_string(instance) + "]", defaultGroup_, element());
    }
  }
}

// Finds a name that no node has. Unnumbered, the base itself comes first: "bsSet", then "bsSet1".
// Numbered, counting starts at once, so "groupId" gives "groupId1" even when "groupId" is free.
std::string Loader::FreeName(const std::string& base, bool numbered) const {
  if (!numbered && !byName_.count(base)) return base;
  for (int n = 1;; ++n)
    if (!byName_.count(base + std::to_string(n))) return base + std::to_string(n);
}

// For each blend shape: collect the meshes it feeds, stop if the file wired a deformer set,
// otherwise make the set and, per mesh, a membership, a groupId and, where no input is wired, an
// Orig shape running through a groupParts into the blend shape.
void Loader::DefaultDeformers() {
  // Tells whether a plug path starts at the node's attribute `name`. The first step of a path is
  // an index into node.attrs, hence the range check before the lookup.
  auto named = [](const Node& node, const std::vector<PlugStep>& path, const char* name) {
    return !path.empty() && !path[0].element && path[0].index < node.attrs.size() &&
           node.attrs[path[0].index].name == name;
  };
  // Gathered before the loop, because the loop makes nodes and must not do so while walking the
  // host's list.
  std::vector<Node*> shapes;
  for (const auto& n : host_.nodes)
    if (n->kind == MFn::kBlendShape) shapes.push_back(n.get());
  for (Node* shape : shapes) {
    std::vector<std::pair<uint32_t, Node*>> fed;  // output geometry index, mesh
    bool hasSet = false, unwired = false;
    // One pass answers three things: whether a set already uses this deformer, which meshes it
    // feeds at which geometry index, and whether it feeds anything else.
    for (uint64_t id : shape->connections) {
      const Connection& c = host_.connections.at(id);
      if (c.source.node == shape && named(*shape, c.source.path, "message") &&
          KindHasFn(c.destination.node->kind, MFn::kSet) && named(*c.destination.node, c.destination.path, "usedBy"))
        hasSet = true;
      if (c.source.node != shape || !named(*shape, c.source.path, "outputGeometry")) continue;
      Node* into = c.destination.node;
      // A path of two steps is the attribute and its element, so outputGeometry[2] into a mesh's
      // inMesh is recorded as geometry 2.
      if (into->kind == MFn::kMesh && named(*into, c.destination.path, "inMesh") && c.source.path.size() == 2)
        fed.emplace_back(c.source.path[1].index, into);
      else
        unwired = true;
    }
    if (unwired)
      host_.Print("Warning: blendShape \"" + shape->name +
                  "\" feeds something other than a mesh's inMesh; the host blends only the meshes it feeds directly.");
    // Without a fed mesh there is nothing to wire. The second warning is held back when the first
    // has already named the blend shape.
    if (fed.empty()) {
      if (!unwired) host_.Print("Warning: blendShape \"" + shape->name + "\" feeds no mesh and deforms nothing.");
      continue;
    }
    // With a deformer set from the file its whole chain is taken as given. Adding to it would
    // enter the meshes a second time, for instance when a dump is loaded back.
    if (hasSet) continue;
    Node* set = AddNode(FreeName(shape->name + "Set", false), "objectSet");
    Connect(shape, "message", set, "usedBy[0]");
    // Numbers both dagSetMembers and groupNodes of the new set, so a mesh and its groupId sit at
    // the same index.
    uint32_t member = 0;
    for (auto [geometry, mesh] : fed) {
      auto paths = AllPaths(*mesh);
      if (paths.empty()) continue;
      // The next object group of the mesh's first instance.
      uint32_t group = 0;
      // instObjGroups[0].objectGroups[2] has four steps: attribute, element, child, element. The
      // last index is 2, so `group` becomes 3. The mesh may be on either end of the connection: a
      // membership leaves it, a groupId enters it.
      for (uint64_t id : mesh->connections) {
        const Connection& c = host_.connections.at(id);
        const PlugRef& end = c.source.node == mesh ? c.source : c.destination;
        if (end.node == mesh && named(*mesh, end.path, "instObjGroups") && end.path.size() >= 4)
          group = std::max(group, end.path[3].index + 1);
      }
      std::string objectGroup = "instObjGroups[0].objectGroups[" + std::to_string(group) + "]";
      SetMember m;
      m.path = paths.front();
      m.node = host_.Shared(mesh);
      set->members.push_back(std::move(m));
      // `member` is raised here, which is why the groupNodes plug below uses member - 1.
      Connect(mesh, objectGroup, set, "dagSetMembers[" + std::to_string(member++) + "]");
      // The same id goes to the mesh's object group, the set, the blend shape's input and, further
      // down, the groupParts. That shared number is what ties the four together.
      Node* id = AddNode(FreeName("groupId", true), "groupId");
      Connect(id, "groupId", mesh, objectGroup + ".objectGroupId");
      Connect(id, "message", set, "groupNodes[" + std::to_string(member - 1) + "]");
      std::string input = "input[" + std::to_string(geometry) + "]";
      Connect(id, "groupId", shape, input + ".groupId");
      // The undeformed mesh beside the deformed one, as the blend shape's input.
      bool fedInput = false;
      // Looks for a source the file gave to this geometry's input. input[0].inputGeometry has
      // three steps, and the last is an index among the children of `input`, so the child's name
      // is looked up through it.
      for (uint64_t cid : shape->connections) {
        const Connection& c = host_.connections.at(cid);
        fedInput = fedInput || (c.destination.node == shape && named(*shape, c.destination.path, "input") &&
                                c.destination.path.size() >= 2 && c.destination.path[1].index == geometry &&
                                c.destination.path.size() == 3 &&
                                shape->attrs[c.destination.path[0].index].children[c.destination.path[2].index].name ==
                                    "inputGeometry");
      }
      // The file's own input is kept. A mesh at the top level has no parent for the Orig shape to
      // sit under, so it gets the set and groupId but no undeformed copy.
      if (fedInput || mesh->parents.empty()) continue;
      Node* parts = AddNode(FreeName("groupParts", true), "groupParts");
      Connect(id, "groupId", parts, "groupId");
      Node* orig = AddNode(FreeName(mesh->name + "Orig", false), "mesh");
      // A copy of the data, not a shared pointer: deforming the visible mesh must not change the
      // points it is deformed from. Geometry gave each mesh of the file its MeshData, so the
      // source is not null.
      orig->mesh = std::make_shared<MeshData>(*mesh->mesh);
      AddMeshAttrs(*orig);
      // Marks the copy as an intermediate object, the flag by which DefaultMembers leaves a shape
      // out of the default shading group. AddMeshAttrs runs first, so an attribute it brings is
      // found here.
      for (Attr& a : orig->attrs)
        if (a.name == "intermediateObject") a.number = 1;
      // Parents and children mirror each other, so both sides are written. The Orig goes under the
      // mesh's first parent alone, even when the mesh is instanced elsewhere.
      orig->parents.push_back(mesh->parents.front());
      mesh->parents.front()->children.push_back(orig);
      // The undeformed shape passes through groupParts into the blend shape, at the same geometry
      // index as the output that feeds the visible mesh.
      Connect(orig, "worldMesh[0]", parts, "inputGeometry");
      Connect(parts, "outputGeometry", shape, input + ".inputGeometry");
    }
  }
}

// Values go straight into the host's session; a key the file leaves out keeps what the session
// had.
bool Loader::Frames(const Json& v, const std::string& where) {
  if (!Keys(v, where, {"start", "end", "current", "rate"})) return false;
  Session& s = host_.session;
  std::pair<const char*, double*> fields[] = {
      {"start", &s.startFrame}, {"end", &s.endFrame}, {"current", &s.currentFrame}, {"rate", &s.frameRate}};
  for (auto& [key, target] : fields)
    if (v.contains(key) && !Number(v[key], Pointer(where, key), target)) return false;
  // Tested on the session's value after the loop, so it covers a rate from the file as well as one
  // already there. Zero fails too.
  if (s.frameRate <= 0) return Fail(Pointer(where, "rate"), "the rate must be above 0");
  return true;
}

// Fills in what the host answers about its environment. Each key is optional, and an absent one
// leaves the session's value alone.
bool Loader::SessionAnswers(const Json& v, const std::string& where) {
  if (!Keys(v, where,
            {"version", "api", "uiLanguage", "workspace", "userAppDir", "units", "upAxis", "autoKeyframe",
             "optionVars"}))
    return false;
  Session& s = host_.session;
  // Accepts a number or a text: 2024 and "2024" both store "2024".
  if (v.contains("version")) {
    const Json& version = v["version"];
    if (version.is_number_integer())
      s.version = std::to_string(version.get<long long>());
    else if (!Text(version, Pointer(where, "version"), &s.version))
      return false;
  }
  if (v.contains("api")) {
    const Json& api = v["api"];
    // The range is tested as long long first, since get<int>() on a larger number would not keep
    // its value.
    if (!api.is_number_integer() || api.get<long long>() < 0 || api.get<long long>() > INT32_MAX)
      return Fail(Pointer(where, "api"), "expected a whole number");
    s.apiVersion = api.get<int>();
  }
  if (v.contains("uiLanguage") && !Text(v["uiLanguage"], Pointer(where, "uiLanguage"), &s.uiLanguage)) return false;
  // These two are file system paths: read raw, without the Shift_JIS conversion, and taken from
  // the fixture's folder when relative.
  for (auto [key, target] : {std::pair{"workspace", &s.workspace}, std::pair{"userAppDir", &s.userAppDir}}) {
    if (!v.contains(key)) continue;
    if (!Text(v[key], Pointer(where, key), target, true)) return false;
    *target = PathValue(*target);
  }
  if (v.contains("units")) {
    const Json& units = v["units"];
    std::string at = Pointer(where, "units");
    if (!Keys(units, at, {"linear", "angular", "time"})) return false;
    if (units.contains("linear") && !Text(units["linear"], Pointer(at, "linear"), &s.linearUnit)) return false;
    if (units.contains("time") && !Text(units["time"], Pointer(at, "time"), &s.timeUnit)) return false;
    // This is the unit the session reports. It does not change how angles in the file are read;
    // the top-level "angles" key decides that.
    if (units.contains("angular")) {
      if (!Text(units["angular"], Pointer(at, "angular"), &s.angularUnit)) return false;
      if (s.angularUnit != "deg" && s.angularUnit != "rad")
        return Fail(Pointer(at, "angular"), "expected \"deg\" or \"rad\"");
    }
  }
  if (v.contains("upAxis")) {
    if (!Text(v["upAxis"], Pointer(where, "upAxis"), &s.upAxis)) return false;
    if (s.upAxis != "y" && s.upAxis != "z") return Fail(Pointer(where, "upAxis"), "expected \"y\" or \"z\"");
  }
  if (v.contains("autoKeyframe")) {
    if (!v["autoKeyframe"].is_boolean()) return Fail(Pointer(where, "autoKeyframe"), "expected true or false");
    s.autoKeyframe = v["autoKeyframe"].get<bool>();
  }
  if (v.contains("optionVars")) {
    const Json& vars = v["optionVars"];
    std::string at = Pointer(where, "optionVars");
    if (!vars.is_object()) return Fail(at, "expected an object");
    for (const auto& item : vars.items()) {
      const Json& value = item.value();
      std::string name, text, varAt = Pointer(at, item.key());
      if (!Convert(item.key(), varAt, &name)) return false;
      // The JSON type picks the stored type: 3 becomes an int, 3.0 a double, "3" a string. A whole
      // number outside 32 bits is refused and not turned into a double, and so are booleans and
      // null.
      if (value.is_string()) {
        if (!Text(value, varAt, &text)) return false;
        s.optionVars.emplace_back(name, text);
      } else if (value.is_number_integer() && value.get<long long>() >= INT32_MIN &&
                 value.get<long long>() <= INT32_MAX)
        s.optionVars.emplace_back(name, value.get<int>());
      else if (value.is_number_float() && std::isfinite(value.get<double>()))
        s.optionVars.emplace_back(name, value.get<double>());
      else
        return Fail(Pointer(at, item.key()), "expected a string or a number");
    }
  }
  return true;
}

// Accepts names that cannot be mistaken for syntax: no separators of plugs and DAG paths, no
// wildcards, quotes, semicolons, blanks or control characters. It steps by whole Shift_JIS
// characters, because the second byte of one can equal '[', ']' or '|'. The same rule serves
// nodes, attributes and aliases.
bool ValidName(const std::string& name) {
  if (name.empty()) return false;
  for (size_t i = 0; i < name.size(); i += CharSize(name, i)) {
    if (CharSize(name, i) == 2) continue;  // its trail byte separates nothing
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (c <= ' ' || c == '|' || c == '.' || c == '[' || c == ']' || c == '"' || c == ';' || c == '*' || c == '?')
      return false;
  }
  return true;
}

// Makes the nodes in file order, each with its attributes, keys, weights, aliases and geometry,
// and links the parents when all of them exist. A parent may therefore stand after its child in
// the file.
bool Loader::Nodes(const Json& nodes, const std::string& where) {
  if (!nodes.is_array()) return Fail(where, "expected an array");
  for (size_t i = 0; i < nodes.size(); ++i) {
    const Json& entry = nodes[i];
    std::string at = Pointer(where, std::to_string(i));
    if (!Keys(entry, at, {"name", "type", "parents", "attributes", "aliases", "keys", "mesh", "nurbs", "members",
                            "weights"}))
      return false;
    std::string name, type;
    if (!entry.contains("name")) return Fail(at, "a node needs a name");
    if (!entry.contains("type")) return Fail(at, "a node needs a type");
    if (!Text(entry["name"], Pointer(at, "name"), &name) || !Text(entry["type"], Pointer(at, "type"), &type))
      return false;
    if (!ValidName(name)) return Fail(Pointer(at, "name"), "not a node name: " + Quoted(name));
    // The host's table of type names decides what can be loaded; an unknown name stops the load.
    MFn::Type kind = KindOfTypeName(type.c_str());
    if (kind == MFn::kInvalid) return Fail(Pointer(at, "type"), "unknown node type " + Quoted(type));
    // DAG nodes may share a name under different parents (checked once the
    // parents are known); any other node's name is its own.
    if (byName_.count(name) && (!KindHasFn(kind, MFn::kDagNode) || !KindHasFn(byName_[name]->kind, MFn::kDagNode)))
      return Fail(Pointer(at, "name"), "a second node named " + Quoted(name));
    // AddNode is not used here because it would overwrite byName_, which has to keep the first of
    // several DAG nodes sharing a name.
    auto node = host_.NewNode(name, type, kind);
    AddStandardAttrs(*node);
    if (!byName_.count(name)) byName_[name] = node.get();
    named_[name].push_back(node.get());
    order_.push_back(node.get());
    if (entry.contains("attributes")) {
      const Json& attrs = entry["attributes"];
      std::string attrsAt = Pointer(at, "attributes");
      if (!attrs.is_object()) return Fail(attrsAt, "expected an object");
      for (const auto& item : attrs.items()) {
        std::string attrAt = Pointer(attrsAt, item.key()), attrName;
        if (!Convert(item.key(), attrAt, &attrName)) return false;
        if (!ValidName(attrName)) return Fail(attrAt, "not an attribute name");
        // Points into node->attrs, so it holds only until that vector grows. The branches that
        // append are those where it is null.
        Attr* existing = nullptr;
        for (Attr& a : node->attrs)
          if (a.name == attrName) existing = &a;
        const Json& spec = item.value();
        // An object with the key "type" is a full attribute description; anything else is a bare
        // value whose meaning depends on the attribute the node already has.
        if (spec.is_object() && spec.contains("type")) {
          Attr attr;
          if (!AttrSpec(attrName, spec, attrAt, 0, &attr)) return false;
          if (existing) {
            // Attributes the node has from its type keep type and shape, since code that looks
            // them up by name expects these. The file may change their values and child names.
            if (existing->type != attr.type || existing->tupleType != attr.tupleType || existing->isArray != attr.isArray)
              return Fail(Pointer(attrAt, "type"), "type mismatch with the node's own attribute");
            *existing = std::move(attr);
            node->attrIndex.reset();  // its children may be named anew
          } else {
            node->attrs.push_back(std::move(attr));
          }
        } else if (existing && existing->isArray) {
          // The node's own array takes its elements alone.
          if (!spec.is_object() || !Keys(spec, attrAt, {"elements"}) || !spec.contains("elements"))
            return Fail(attrAt, "give an array's elements as {\"elements\": {...}}");
          if (!Elements(*existing, spec["elements"], Pointer(attrAt, "elements"))) return false;
        } else if (existing) {
          // The bare value takes the type of the existing attribute, so 90 on an angle is read in
          // the file's unit and stored in radians.
          if (!Value(*existing, spec, attrAt)) return false;
          // A value Maya would not take is no scene Maya holds.
          const std::string why = IsNumeric(existing->type) ? OutOfLimits(*node, attrName, existing->number) : "";
          if (!why.empty()) return Fail(attrAt, why);
        } else {
          Attr attr;
          // An attribute the node lacks gets its type from the JSON. Integers are tested before
          // numbers because is_number is true for both: 1 makes an Int, 1.0 a Double. Sixteen
          // items make a Matrix and two to four a tuple, so three give double3. Angles, paths and
          // arrays need a written type.
          if (spec.is_boolean()) {
            attr = MakeAttr(attrName, ValueType::Bool);
          } else if (spec.is_number_integer()) {
            attr = MakeAttr(attrName, ValueType::Int);
          } else if (spec.is_number()) {
            attr = MakeAttr(attrName, ValueType::Double);
          } else if (spec.is_string()) {
            attr = MakeAttr(attrName, ValueType::String);
          } else if (spec.is_array() && spec.size() == 16) {
            attr = MakeAttr(attrName, ValueType::Matrix);
          } else if (spec.is_array() && spec.size() >= 2 && spec.size() <= 4) {
            attr = MakeTuple(attrName, "double" + std::to_string(spec.size()), {});
          } else {
            return Fail(attrAt, "give the attribute's type");
          }
          if (!Value(attr, spec, attrAt)) return false;
          node->attrs.push_back(std::move(attr));
        }
      }
    }
    // Aliases are read after the attributes, as they name plugs that must exist and may not repeat
    // an attribute's name.
    if (entry.contains("keys") && !Keys(*node, entry["keys"], Pointer(at, "keys"))) return false;
    if (entry.contains("weights") && !Weights(*node, entry["weights"], Pointer(at, "weights"))) return false;
    if (entry.contains("aliases") && !Aliases(*node, entry["aliases"], Pointer(at, "aliases"))) return false;
    if (!Geometry(*node, entry, at)) return false;
  }
  return Parents(nodes, where);
}

bool Loader::Geometry(Node& node, const Json& entry, const std::string& where) {
  bool isMesh = node.kind == MFn::kMesh, isSurface = node.kind == MFn::kNurbsSurface;
  bool isCurve = KindHasFn(node.kind, MFn::kNurbsCurve);
  if (entry.contains("mesh") && !isMesh) return Fail(Pointer(where, "mesh"), "only meshes have mesh data");
  if (entry.contains("nurbs") && !isSurface && !isCurve)
    return Fail(Pointer(where, "nurbs"), "only NURBS surfaces and curves have control points");
  if (entry.contains("members") && !KindHasFn(node.kind, MFn::kSet))
    return Fail(Pointer(where, "members"), "only sets have members");
  // Lets the geometry readers convert texts through this loader, so their errors come out through
  // the same error string.
  TextConverter text = [this](const Json& v, const std::string& at, std::string* out) { return Text(v, at, out); };
  if (isMesh) {
    node.mesh = std::make_shared<MeshData>();
    if (entry.contains("mesh") && !ReadMesh(entry["mesh"], Pointer(where, "mesh"), text, node.mesh.get(), error_))
      return false;
    AddMeshAttrs(node);
  }
  // Done here because the file's attributes are on the node by now.
  if (KindHasFn(node.kind, MFn::kFileTexture)) FillOutSize(node);
  if (isSurface || isCurve) {
    node.nurbs = std::make_shared<NurbsData>();
    if (entry.contains("nurbs") && !ReadNurbs(entry["nurbs"], Pointer(where, "nurbs"), isSurface, node.nurbs.get(), error_))
      return false;
  }
  return true;
}

// Relies on Nodes having succeeded: each entry is an object and has its node in order_. Members
// keep the file's order.
bool Loader::Members(const Json& nodes, const std::string& where) {
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (!nodes[i].contains("members")) continue;
    std::string at = Pointer(Pointer(where, std::to_string(i)), "members");
    const Json& members = nodes[i]["members"];
    if (!members.is_array()) return Fail(at, "expected an array of members");
    for (size_t k = 0; k < members.size(); ++k) {
      std::string text, memberAt = Pointer(at, std::to_string(k));
      if (!Text(members[k], memberAt, &text)) return false;
      SetMember member;
      if (!ReadMember(text, memberAt, &member, error_)) return false;
      if (member.node.get() == order_[i]) return Fail(memberAt, "a set cannot hold itself");
      order_[i]->members.push_back(std::move(member));
    }
  }
  return true;
}

// Builds one attribute from its full description and calls itself for the children of a compound.
// The type is settled first, then the array flag, then elements or value, as each depends on the
// one before.
bool Loader::AttrSpec(const std::string& name, const Json& spec, const std::string& where, int depth, Attr* attr) {
  if (depth > kMaxCompoundDepth) return Fail(where, "compounds nested too deeply");
  if (!Keys(spec, where, {"type", "value", "children", "array", "elements"})) return false;
  std::string type;
  // Two failures share this branch. A missing type is reported here; a type that is no text has
  // been reported by Text, so a second Fail would overwrite the better message.
  if (!spec.contains("type") || !Text(spec["type"], Pointer(where, "type"), &type)) {
    return spec.contains("type") ? false : Fail(where, "an attribute needs a type");
  }
  ValueType valueType, tupleElement;
  size_t count;
  // Tuple types such as double3 are tried first: their children are a plain list of names, exactly
  // as many as the type has numbers, while a compound's children are an object of full
  // descriptions.
  if (TupleTypeInfo(type, &tupleElement, &count)) {
    std::vector<std::string> names;
    if (spec.contains("children")) {
      const Json& children = spec["children"];
      std::string at = Pointer(where, "children");
      if (!children.is_array() || children.size() != count) return Fail(at, "expected " + std::to_string(count) + " names");
      for (size_t i = 0; i < count; ++i) {
        names.emplace_back();
        if (!Text(children[i], Pointer(at, std::to_string(i)), &names.back())) return false;
        if (!ValidName(names.back())) return Fail(Pointer(at, std::to_string(i)), "not an attribute name");
      }
    }
    *attr = MakeTuple(name, type, names);
  } else if (ValueTypeFromName(type, &valueType)) {
    *attr = MakeAttr(name, valueType);
    if (valueType == ValueType::Compound) {
      // The conditional yields a Json of its own, whose life the reference extends. A compound
      // without the key thus looks like one with no children and fails on the next test.
      const Json& children = spec.contains("children") ? spec["children"] : Json::object();
      std::string at = Pointer(where, "children");
      if (!children.is_object() || children.empty()) return Fail(at, "a compound needs its children");
      for (const auto& item : children.items()) {
        std::string childName;
        if (!Convert(item.key(), Pointer(at, item.key()), &childName)) return false;
        if (!ValidName(childName)) return Fail(Pointer(at, item.key()), "not an attribute name");
        Attr child;
        if (!AttrSpec(childName, item.value(), Pointer(at, item.key()), depth + 1, &child)) return false;
        attr->children.push_back(std::move(child));
      }
    } else if (spec.contains("children")) {
      return Fail(Pointer(where, "children"), "only compounds have children");
    }
  } else {
    return Fail(Pointer(where, "type"), "unknown attribute type " + Quoted(type));
  }
  if (spec.contains("array")) {
    if (!spec["array"].is_boolean()) return Fail(Pointer(where, "array"), "expected true or false");
    attr->isArray = spec["array"].get<bool>();
  }
  // An array has no value of its own. With no "elements" it loads as an empty array.
  if (attr->isArray) {
    if (spec.contains("value")) return Fail(Pointer(where, "value"), "an array has elements, not a value");
    if (!spec.contains("elements")) return true;
    return Elements(*attr, spec["elements"], Pointer(where, "elements"));
  }
  if (spec.contains("elements")) return Fail(Pointer(where, "elements"), "only arrays have elements");
  // Runs after the children are built, so for a compound a value given here replaces what the
  // children's own descriptions set.
  if (spec.contains("value")) return Value(*attr, spec["value"], Pointer(where, "value"));
  return true;
}

// Fills a sparse array: keys are logical indices and gaps stay gaps. Each element starts as a
// fresh copy of the template, so a partly given compound element does not take over values from
// the one before.
bool Loader::Elements(Attr& attr, const Json& elements, const std::string& at) {
  if (!elements.is_object()) return Fail(at, "expected an object of logical indices");
  Attr element = attr.ElementTemplate();
  for (const auto& item : elements.items()) {
    const std::string& key = item.key();
    std::string elementAt = Pointer(at, key);
    // Ten digits at most keep stoull from overflowing, and the digit test keeps signs and blanks
    // out. "2147483647" is the last index accepted, "2147483648" is refused.
    if (key.empty() || key.size() > 10 || key.find_first_not_of("0123456789") != std::string::npos ||
        std::stoull(key) > INT32_MAX)
      return Fail(elementAt, "not a logical index");
    Attr value = element;
    if (!Value(value, item.value(), elementAt)) return false;
    attr.elements[static_cast<uint32_t>(std::stoul(key))] = std::move(value);
  }
  return true;
}

// Stores a JSON value in an attribute whose type is already set, and never changes that type.
// Compounds recurse. An error can leave earlier children changed, which does no harm because a
// failed load clears the host.
bool Loader::Value(Attr& attr, const Json& v, const std::string& where) {
  auto mismatch = [&] { return Fail(where, std::string("type mismatch: expected ") +
                                               (attr.tupleType.empty() ? ValueTypeName(attr.type) : attr.tupleType.c_str())); };
  switch (attr.type) {
    case ValueType::Bool:
      // Besides true and false, the whole numbers 0 and 1 count as booleans; 2 or 1.0 do not.
      if (v.is_boolean()) attr.number = v.get<bool>() ? 1 : 0;
      else if (v.is_number_integer() && (v.get<long long>() == 0 || v.get<long long>() == 1)) attr.number = v.get<double>();
      else return mismatch();
      return true;
    case ValueType::Int:
    case ValueType::Enum:
      // 5.0 is a mismatch here: the JSON must hold a whole number that fits 32 bits.
      if (!v.is_number_integer() || v.get<long long>() < INT32_MIN || v.get<long long>() > INT32_MAX) return mismatch();
      attr.number = static_cast<double>(v.get<long long>());
      return true;
    case ValueType::Float:
    case ValueType::Double:
    case ValueType::Angle:
      if (!v.is_number() || !std::isfinite(v.get<double>())) return mismatch();
      attr.number = v.get<double>();
      // With "angles" in degrees, 180 is stored as 3.14159...; with radians the factor is 1.
      if (attr.type == ValueType::Angle) attr.number *= angleFactor_;
      if (attr.type == ValueType::Float) {
        // The bound is the largest finite float. The cast after it rounds to single precision, so
        // the attribute holds what a float could hold and not the double from the file.
        if (std::fabs(attr.number) > 3.4028234663852886e38) return mismatch();
        attr.number = static_cast<float>(attr.number);
      }
      return true;
    case ValueType::String:
    case ValueType::Path:
      if (!v.is_string()) return mismatch();
      // Paths skip the Shift_JIS conversion and keep their bytes; relative ones are joined to the
      // fixture's folder.
      if (attr.type == ValueType::Path) {
        attr.text = PathValue(v.get<std::string>());
        return true;
      }
      return Text(v, where, &attr.text);
    case ValueType::Matrix:
      if (!v.is_array() || v.size() != 16) return mismatch();
      for (size_t i = 0; i < 16; ++i) {
        if (!v[i].is_number() || !std::isfinite(v[i].get<double>())) return mismatch();
        attr.matrix[i] = v[i].get<double>();
      }
      return true;
    case ValueType::Message:
      // Null is accepted because ValueOf writes it for the message elements of an array.
      if (v.is_null()) return true;
      return Fail(where, "a message attribute has no value");
    case ValueType::Compound:
      // A list sets the children by position and must have one item for each. An object, below,
      // sets them by name and may leave some out. For a rotation in degrees, [90, 0, 0] gives the
      // first child 1.5708 and the others 0.
      if (v.is_array() && v.size() == attr.children.size()) {
        for (size_t i = 0; i < v.size(); ++i)
          if (!Value(attr.children[i], v[i], Pointer(where, std::to_string(i)))) return false;
        return true;
      }
      if (v.is_object()) {
        for (const auto& item : v.items()) {
          Attr* child = nullptr;
          std::string childName;
          if (!Convert(item.key(), Pointer(where, item.key()), &childName)) return false;
          for (Attr& c : attr.children)
            if (c.name == childName) child = &c;
          if (!child) return Fail(Pointer(where, item.key()), "no such child");
          // This form has no place for logical indices, so an array child must be given through
          // the compound's full description.
          if (child->isArray) return Fail(Pointer(where, item.key()), "give an array child as a spec");
          if (!Value(*child, item.value(), Pointer(where, item.key()))) return false;
        }
        return true;
      }
      return mismatch();
  }
  return mismatch();
}

bool Loader::Keys(Node& node, const Json& v, const std::string& where) {
  if (!KindHasFn(node.kind, MFn::kAnimCurve)) return Fail(where, "only animation curves have keys");
  if (!v.is_array()) return Fail(where, "expected an array of keys");
  // Values on an angular curve are angles and follow the file's unit. Frames and the values of
  // other curves are taken as they are.
  double factor = node.kind == MFn::kAnimCurveTimeToAngular ? angleFactor_ : 1.0;
  for (size_t i = 0; i < v.size(); ++i) {
    const Json& key = v[i];
    std::string at = Pointer(where, std::to_string(i));
    // The length tells the form, and a part cannot be given without those before it: slopes at 4
    // and 5 need the tangent names at 2 and 3.
    if (!key.is_array() || (key.size() != 2 && key.size() != 4 && key.size() != 6))
      return Fail(at, "a key is [frame, value], [frame, value, in tangent, out tangent] or those and the fixed slopes");
    Key k;
    if (!Number(key[0], Pointer(at, "0"), &k.frame) || !Number(key[1], Pointer(at, "1"), &k.value)) return false;
    k.value *= factor;
    if (key.size() >= 4) {
      for (int side : {2, 3}) {
        std::string name;
        int type;
        if (!Text(key[side], Pointer(at, std::to_string(side)), &name)) return false;
        if (!TangentTypeOfName(name, &type))
          return Fail(Pointer(at, std::to_string(side)), "unknown tangent type " + Quoted(name));
        (side == 2 ? k.inTangent : k.outTangent) = type;
      }
    }
    // Fixed tangents' own slopes, value per frame; null where none is kept.
    for (size_t side = 4; side < key.size(); ++side) {
      std::string sideAt = Pointer(at, std::to_string(side));
      if (key[side].is_null()) continue;
      int tangent = side == 4 ? k.inTangent : k.outTangent;
      if (tangent != MFnAnimCurve::kTangentFixed) return Fail(sideAt, "only a fixed tangent keeps a slope");
      double slope = 0;
      if (!Number(key[side], sideAt, &slope)) return false;
      (side == 4 ? k.inSlope : k.outSlope) = slope * factor;
    }
    // Compares with the key before, so an equal frame fails as well and no two keys share a time.
    if (!node.keys.empty() && k.frame <= node.keys.back().frame)
      return Fail(Pointer(at, "0"), "keys come in increasing time");
    node.keys.push_back(std::move(k));
  }
  return true;
}

// Rows are stored in file order, each with the length it has in the file.
bool Loader::Weights(Node& node, const Json& v, const std::string& where) {
  if (node.kind != MFn::kSkinClusterFilter && !KindHasFn(node.kind, MFn::kWeightGeometryFilt))
    return Fail(where, "only skin clusters and weighted deformers have weights");
  if (!v.is_array()) return Fail(where, "expected an array of weight rows");
  for (size_t i = 0; i < v.size(); ++i) {
    std::string at = Pointer(where, std::to_string(i));
    const Json& row = v[i];
    if (!row.is_array()) return Fail(at, "expected an array of weights");
    node.weights.emplace_back();
    for (size_t k = 0; k < row.size(); ++k) {
      double w = 0;
      if (!Number(row[k], Pointer(at, std::to_string(k)), &w)) return false;
      node.weights.back().push_back(w);
    }
  }
  return true;
}

// Stores each alias with a parsed plug path, so it points to the plug itself and not to a spelling
// of it. The plug text is relative to the node, such as "weight[0]".
bool Loader::Aliases(Node& node, const Json& v, const std::string& where) {
  if (!v.is_object()) return Fail(where, "expected an object of alias: plug");
  for (const auto& item : v.items()) {
    std::string at = Pointer(where, item.key()), alias, plug;
    if (!Convert(item.key(), at, &alias) || !Text(item.value(), at, &plug)) return false;
    if (!ValidName(alias)) return Fail(at, "not an alias name");
    for (const Attr& a : node.attrs)
      if (a.name == alias) return Fail(at, Quoted(alias) + " is an attribute of the node");
    std::vector<PlugStep> path;
    if (!ParsePlugPath(node, plug, &path)) return Fail(at, "no plug " + Quoted(plug) + " on the node");
    // A plug has one alias at most. The paths are compared as parsed steps, so two spellings that
    // parse to the same steps count as one plug.
    for (const auto& other : node.aliases)
      if (other.second == path) return Fail(at, "the plug " + Quoted(plug) + " has an alias already");
    node.aliases.emplace_back(std::move(alias), std::move(path));
  }
  return true;
}

// Starts from the nodes bearing the last name of the path and follows their parents upwards. The
// caller supplies the parents, because Parents searches while links are still being worked out and
// node->parents is empty. `*out` is set for kOne alone.
Loader::Found Loader::FindNamed(const std::string& ref,
                                const std::function<const std::vector<Node*>&(Node*)>& parentsOf,
                                Node** out) const {
  bool absolute = false;
  const std::vector<std::string> parts = PathParts(ref, &absolute);
  auto named = named_.find(parts.back());
  if (named == named_.end()) return Found::kNone;
  // Whether some path of `n` ends with parts[0..k].
  std::function<bool(Node*, size_t)> ends = [&](Node* n, size_t k) {
    // For "grpA|cam" the node must be named cam and some parent of it grpA. With a leading '|' the
    // node matching the first part must also have no parents. One matching way up is enough, so an
    // instanced node counts once.
    if (n->name != parts[k]) return false;
    if (k == 0) return !absolute || parentsOf(n).empty();
    // A null parent is a slot that Parents has not resolved yet; it matches nothing for now.
    for (Node* p : parentsOf(n))
      if (p && ends(p, k - 1)) return true;
    return false;
  };
  Node* match = nullptr;
  for (Node* n : named->second) {
    // A node outside the DAG has no path, so it can match a bare name but not one with several
    // parts.
    if (parts.size() > 1 && !KindHasFn(n->kind, MFn::kDagNode)) continue;
    if (!ends(n, parts.size() - 1)) continue;
    if (match) return Found::kMany;
    match = n;
  }
  if (!match) return Found::kNone;
  *out = match;
  return Found::kOne;
}

// FindNamed on the final links, with an error text for each way to fail. A path given to it
// resolves properly only after Parents has filled node->parents.
bool Loader::Named(const std::string& ref, const std::string& at, Node** out) {
  switch (FindNamed(ref, [](Node* n) -> const std::vector<Node*>& { return n->parents; }, out)) {
    case Found::kOne: return true;
    case Found::kNone: return Fail(at, "no node named " + Quoted(ref));
    case Found::kMany: break;
  }
  return Fail(at, "more than one node matches " + Quoted(ref) + ": name it by its path");
}

// `parentsOf` lets Parents use this check twice: on half-known links, to explain why a path stays
// ambiguous, and on the final ones.
bool Loader::SiblingNames(const std::string& where,
                          const std::function<const std::vector<Node*>&(Node*)>& parentsOf) {
  // Two nodes of one name under one parent (or both at the top) would have
  // one path.
  for (size_t i = 0; i < order_.size(); ++i) {
    Node* n = order_[i];
    // Names held by one node need no comparison.
    if (named_[n->name].size() < 2) continue;
    for (Node* other : named_[n->name]) {
      if (other == n) break;  // each pair once, told at the later node
      const std::string at = Pointer(Pointer(where, std::to_string(i)), "name");
      const std::vector<Node*>& mine = parentsOf(n);
      const std::vector<Node*>& theirs = parentsOf(other);
      if (mine.empty() && theirs.empty())
        return Fail(at, "a second node named " + Quoted(n->name) + " at the top level");
      // Sharing one parent out of several is enough to clash, since both nodes would have the same
      // path below it.
      for (Node* p : mine)
        if (p && std::find(theirs.begin(), theirs.end(), p) != theirs.end())
          return Fail(at, "a second node named " + Quoted(n->name) + " under " + Quoted(p->name));
    }
  }
  return true;
}

// Works in stages: collect the references, resolve them to nodes, write the links on both sides,
// then check sibling names, cycles, depth and the number of instance paths. Links are written
// after all references are resolved, because path references are looked up in `given`.
bool Loader::Parents(const Json& nodes, const std::string& where) {
  // Each child's parents by slot; a path through parents not known yet
  // waits for them.
  std::unordered_map<Node*, std::vector<Node*>> given;
  // Returned by reference from the lambda, so it has to outlive the call.
  static const std::vector<Node*> kNoParents;
  auto parentsOf = [&](Node* n) -> const std::vector<Node*>& {
    auto it = given.find(n);
    return it == given.end() ? kNoParents : it->second;
  };
  struct Waiting {
    Node* child;
    size_t slot;
    std::string name, at;
  };
  std::vector<Waiting> unresolved;
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (!nodes[i].contains("parents")) continue;
    std::string at = Pointer(Pointer(where, std::to_string(i)), "parents");
    const Json& parents = nodes[i]["parents"];
    Node* child = order_[i];
    if (!parents.is_array()) return Fail(at, "expected an array of node names");
    if (!KindHasFn(child->kind, MFn::kDagNode) && !parents.empty()) return Fail(at, "only DAG nodes have parents");
    // Slots are sized at once and stay null until resolved. That keeps the parents in file order
    // although paths may be resolved later than plain names.
    given[child].assign(parents.size(), nullptr);
    for (size_t k = 0; k < parents.size(); ++k) {
      std::string name, parentAt = Pointer(at, std::to_string(k));
      if (!Text(parents[k], parentAt, &name)) return false;
      unresolved.push_back({child, k, name, parentAt});
    }
  }
  // Names first, then paths as far as the parents found make them out.
  for (bool progress = true; progress && !unresolved.empty();) {
    progress = false;
    for (size_t w = 0; w < unresolved.size();) {
      const Waiting& ref = unresolved[w];
      Node* parent = nullptr;
      // FindChar steps over two-byte characters, whose second byte can be the code of '|'.
      const bool path = FindChar(ref.name, '|') != std::string::npos;
      Found found = FindNamed(ref.name, parentsOf, &parent);
      if (found == Found::kOne || !path) {
        // A plain name does not depend on parents, so waiting would not help. Named repeats the
        // search to produce the message and fails the same way.
        if (found != Found::kOne) return Named(ref.name, ref.at, &parent);
        // `ref` refers into `unresolved`, so the slot is written before the erase. After it the
        // next item has moved to position w, which is why w stays.
        given[ref.child][ref.slot] = parent;
        unresolved.erase(unresolved.begin() + static_cast<std::ptrdiff_t>(w));
        progress = true;
        continue;
      }
      ++w;
    }
  }
  if (!unresolved.empty()) {
    // Two nodes of one name under one parent make paths name both.
    if (!SiblingNames(where, parentsOf)) return false;
    Node* parent = nullptr;
    const Found found = FindNamed(unresolved[0].name, parentsOf, &parent);
    if (found == Found::kNone) return Fail(unresolved[0].at, "no node named " + Quoted(unresolved[0].name));
    return Fail(unresolved[0].at, "more than one node matches " + Quoted(unresolved[0].name) + ": name it by its path");
  }
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (!nodes[i].contains("parents")) continue;
    std::string at = Pointer(Pointer(where, std::to_string(i)), "parents");
    Node* child = order_[i];
    // Each slot is filled by now, as leftovers returned above. Slot order becomes the order of
    // child->parents.
    const std::vector<Node*>& slots = given[child];
    for (size_t k = 0; k < slots.size(); ++k) {
      Node* parent = slots[k];
      std::string parentAt = Pointer(at, std::to_string(k));
      if (!KindHasFn(parent->kind, MFn::kDagNode)) return Fail(parentAt, Quoted(parent->name) + " is no DAG node");
      // The same parent twice would give two equal paths, and instances are told apart by their
      // paths.
      if (std::find(child->parents.begin(), child->parents.end(), parent) != child->parents.end())
        return Fail(parentAt, "the same parent twice");
      child->parents.push_back(parent);
      parent->children.push_back(child);
    }
  }
  // Repeated on the final links: the check above runs only when references are left over.
  if (!SiblingNames(where, [](Node* n) -> const std::vector<Node*>& { return n->parents; })) return false;
  // Parents before children; what is left over lies on a cycle.
  std::unordered_map<Node*, size_t> waiting, depth, paths;
  std::deque<Node*> ready;
  // Counts the parents still to be visited for each node of the host. Nodes outside the DAG have
  // none and are ready at once, so `done` can be compared with the full count at the end.
  for (const auto& n : host_.nodes) {
    waiting[n.get()] = n->parents.size();
    if (n->parents.empty()) ready.push_back(n.get());
  }
  size_t done = 0, pathNodes = 0;
  while (!ready.empty()) {
    Node* n = ready.front();
    ready.pop_front();
    ++done;
    // A top node has one path; any other has the sum of its parents' paths. A shape under two
    // groups that each have two paths gets four, so the count can double at each level and has to
    // be bounded.
    size_t d = 0, p = n->parents.empty() ? 1 : 0;
    for (Node* parent : n->parents) {
      d = std::max(d, depth[parent] + 1);
      p += paths[parent];
    }
    depth[n] = d;
    paths[n] = p;
    if (d >= kMaxDagDepth) return Fail(where, "the DAG below " + Quoted(n->name) + " is too deep");
    // Adds paths times nodes per path: four paths at depth 2 count 4 * 3 = 12. Capping p first
    // keeps the product small enough not to overflow before the test below refuses it.
    pathNodes += std::min(p, kMaxPathNodes) * (d + 1);
    if (p > kMaxPathNodes || pathNodes > kMaxPathNodes)
      return Fail(where, "too many instance paths to " + Quoted(n->name));
    for (Node* c : n->children)
      if (--waiting[c] == 0) ready.push_back(c);
  }
  // A node on a cycle waits for itself and never becomes ready, nor does anything below it.
  if (done != host_.nodes.size()) return Fail(where, "the DAG parents form a cycle");
  return true;
}

// Reads the file's connections once nodes and parents are complete. Both ends must exist on their
// nodes. A source may feed many plugs, a destination takes one source.
bool Loader::Connections(const Json& v, const std::string& where) {
  if (!v.is_array()) return Fail(where, "expected an array");
  for (size_t i = 0; i < v.size(); ++i) {
    std::string at = Pointer(where, std::to_string(i));
    const Json& pair = v[i];
    if (!pair.is_array() || pair.size() != 2) return Fail(at, "a connection is [source, destination]");
    PlugRef ends[2];
    for (int side = 0; side < 2; ++side) {
      std::string text, endAt = Pointer(at, std::to_string(side));
      if (!Text(pair[side], endAt, &text)) return false;
      // The first '.' ends the node part, since ValidName allows none in a name. A plain find is
      // enough here: '.' lies below the range of Shift_JIS second bytes, unlike '|', which needs
      // FindLastChar.
      size_t dot = text.find('.');
      Node* node = nullptr;
      const std::string head = text.substr(0, dot);
      if (dot == std::string::npos || !named_.count(head.substr(FindLastChar(head, '|') + 1)))
        return Fail(endAt, "no node for " + Quoted(text));
      if (!Named(text.substr(0, dot), endAt, &node)) return false;
      ends[side].node = node;
      if (!ParsePlugPath(*node, text.substr(dot + 1), &ends[side].path))
        return Fail(endAt, "no attribute " + Quoted(text));
      Attr scratch;
      Attr* attr = Resolve(*node, ends[side].path, true, &scratch);
      if (!attr) return Fail(endAt, "no attribute " + Quoted(text));
    }
    if (ends[0] == ends[1]) return Fail(at, "a plug connected to itself");
    // PlugName writes the parsed path in one form, so the key does not depend on how the file
    // spelled the plug. The claim is also seen by DefaultMembers and DefaultDeformers.
    if (!destinations_.insert(Destination(ends[1].node, PlugName(*ends[1].node, ends[1].path))).second)
      return Fail(Pointer(at, "1"), "the destination already has a source");
    host_.Connect(ends[0], ends[1]);
  }
  return true;
}

// Adds the names one by one, so the selection keeps the file's order.
bool Loader::Selection(const Json& v, const std::string& where) {
  if (!v.is_array()) return Fail(where, "expected an array");
  for (size_t i = 0; i < v.size(); ++i) {
    std::string name, at = Pointer(where, std::to_string(i));
    if (!Text(v[i], at, &name)) return false;
    if (!host_.selection.add(MString(name))) return Fail(at, "nothing named " + Quoted(name));
  }
  return true;
}

// ---- Dump

// A host text for the file: Shift_JIS as UTF-8. Bytes that are no
// Shift_JIS at all become '?', so a dump always loads back.
std::string Out(const std::string& bytes) {
  // When the text does not decode as a whole, ASCII is kept and each byte from 0x80 up is replaced
  // on its own, so a two-byte character may leave one or two marks.
  if (std::optional<std::string> utf8 = kxplat::Cp932ToUtf8(bytes)) return *utf8;
  std::string text = bytes;
  for (char& c : text)
    if (static_cast<unsigned char>(c) >= 0x80) c = '?';
  return text;
}

// The counterpart of Loader::Value. Angles are written in radians as they are held, which fits the
// "angles" key DumpScene writes.
Json ValueOf(const Attr& attr) {
  switch (attr.type) {
    case ValueType::Bool: return attr.number != 0;
    case ValueType::Int:
    // Cast so that the JSON shows 5 and not 5.0, which the loader would refuse for these types.
    case ValueType::Enum: return static_cast<long long>(attr.number);
    case ValueType::Float:
    case ValueType::Double:
    case ValueType::Angle: return attr.number;
    case ValueType::String: return Out(attr.text);
    // Unconverted, as the loader reads paths raw.
    case ValueType::Path: return attr.text;
    case ValueType::Matrix: return Json(attr.matrix);
    case ValueType::Message: return nullptr;
    case ValueType::Compound: {
      if (!attr.tupleType.empty()) {
        Json values = Json::array();
        for (const Attr& c : attr.children) values.push_back(c.number);
        return values;
      }
      Json values = Json::object();
      // Message children have no value, and Value refuses an array child in this form, so both are
      // left out.
      for (const Attr& c : attr.children)
        if (!c.isArray && c.type != ValueType::Message) values[Out(c.name)] = ValueOf(c);
      return values;
    }
  }
  return nullptr;
}

// The counterpart of AttrSpec: writes a description complete enough to make the attribute on a
// node that lacks it. A tuple lists its children's names, a compound nests their descriptions.
Json SpecOf(const Attr& attr) {
  Json spec = Json::object();
  spec["type"] = attr.tupleType.empty() ? ValueTypeName(attr.type) : attr.tupleType;
  if (!attr.tupleType.empty()) {
    Json names = Json::array();
    for (const Attr& c : attr.children) names.push_back(Out(c.name));
    spec["children"] = names;
  } else if (attr.type == ValueType::Compound) {
    Json children = Json::object();
    for (const Attr& c : attr.children) children[Out(c.name)] = SpecOf(c);
    spec["children"] = children;
  }
  if (attr.isArray) {
    spec["array"] = true;
    Json elements = Json::object();
    // The element's logical index becomes the key, so gaps in a sparse array survive the trip.
    for (const auto& [index, element] : attr.elements) elements[std::to_string(index)] = ValueOf(element);
    spec["elements"] = elements;
  } else if (attr.type == ValueType::Compound && attr.tupleType.empty()) {
    // The children's specs carry their values.
  } else if (attr.type != ValueType::Message) {
    spec["value"] = ValueOf(attr);
  }
  return spec;
}

// int and double stay apart in the JSON, as 3 and 3.0, so the option variable gets the same type
// back on loading.
Json OptionValue(const MelValue& value) {
  if (auto* s = std::get_if<std::string>(&value)) return Out(*s);
  if (auto* i = std::get_if<int>(&value)) return *i;
  if (auto* d = std::get_if<double>(&value)) return *d;
  return nullptr;
}

}  // namespace
}  // namespace kxmaya::detail

namespace kxmaya {

using detail::Host;
using detail::Json;

void ResetScene() { Host::Get().Clear(); }

// Replaces the host's scene. The old one is cleared before parsing, so it is gone even when the
// text turns out to be bad. After a failure the host is empty and `error`, which may be null,
// holds the reason.
bool LoadFixtureText(const std::string& text, const std::string& baseFolder, std::string* error) {
  Host& host = Host::Get();
  host.Clear();
  std::string why;
  bool ok = false;
  // Json::exception covers errors of parsing and of access to a value of the wrong type. Both end
  // as a message instead of leaving this function.
  try {
    Json root = Json::parse(text);
    detail::Loader loader(baseFolder, &why);
    ok = loader.Load(root);
  } catch (const Json::exception& e) {
    why = std::string("invalid JSON: ") + e.what();
  }
  // Takes away whatever a failed load had already built.
  if (!ok) {
    host.Clear();
    if (error) *error = why;
  }
  return ok;
}

// Reads the whole file and hands it on. Each failure path leaves the host cleared, as
// LoadFixtureText does, so a caller finds an empty scene and not the previous one.
bool LoadFixture(const std::string& path, std::string* error) {
  std::FILE* file = kxplat::OpenRegularFileStream(path);
  if (!file) {
    Host::Get().Clear();
    if (error) *error = path + ": cannot read: " + std::strerror(errno);
    return false;
  }
  std::string text;
  char buffer[65536];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, file)) text.append(buffer, n);
  // Asked before fclose, after which the stream may not be used. fread returns 0 for both end of
  // file and error, so the loop cannot tell them apart.
  bool readError = std::ferror(file) != 0;
  std::fclose(file);
  if (readError) {
    Host::Get().Clear();
    if (error) *error = path + ": cannot read";
    return false;
  }
  std::error_code ec;
  // The folder that relative paths in the fixture start from. If no absolute path can be made the
  // result is empty, and PathValue then leaves relative paths unchanged.
  std::string base = std::filesystem::absolute(path, ec).parent_path().string();
  std::string why;
  if (!LoadFixtureText(text, base, &why)) {
    if (error) *error = path + ": " + why;
    return false;
  }
  return true;
}

// Writes the host's state in the form Loader::Load reads. Texts go through Out and come back
// through Text; file system paths are written raw, because they are read raw.
std::string DumpScene() {
  Host& host = Host::Get();
  const detail::Session& s = host.session;
  Json root = Json::object();
  // The host holds angles in radians. Writing them that way gives a factor of 1 on loading, so no
  // rounding creeps in from a conversion.
  root["angles"] = "radians";
  root["frames"] = {{"start", s.startFrame}, {"end", s.endFrame}, {"current", s.currentFrame}, {"rate", s.frameRate}};
  Json optionVars = Json::object();
  for (const auto& [name, value] : s.optionVars) optionVars[detail::Out(name)] = detail::OptionValue(value);
  root["session"] = {{"version", detail::Out(s.version)},
                     {"api", s.apiVersion},
                     {"uiLanguage", detail::Out(s.uiLanguage)},
                     {"workspace", s.workspace},
                     {"userAppDir", s.userAppDir},
                     {"units", {{"linear", detail::Out(s.linearUnit)}, {"angular", s.angularUnit}, {"time", detail::Out(s.timeUnit)}}},
                     {"upAxis", s.upAxis},
                     {"autoKeyframe", s.autoKeyframe},
                     {"optionVars", optionVars}};
  Json nodes = Json::array();
  for (const auto& node : host.nodes) {
    // Nodes marked as no longer alive stay in the host's list but are not part of the scene.
    if (!node->alive) continue;
    Json entry = {{"name", detail::Out(node->name)}, {"type", node->typeName}};
    if (!node->parents.empty()) {
      Json parents = Json::array();
      // A name two DAG nodes share goes by the path that tells them apart.
      for (const detail::Node* p : node->parents) parents.push_back(detail::Out(host.UniqueName(*p)));
      entry["parents"] = parents;
    }
    Json attrs = Json::object();
    // Full descriptions for each attribute, not bare values, so the type never has to be guessed
    // from the JSON.
    for (const detail::Attr& a : node->attrs) attrs[detail::Out(a.name)] = detail::SpecOf(a);
    entry["attributes"] = attrs;
    if (!node->keys.empty()) {
      Json keys = Json::array();
      for (const detail::Key& k : node->keys) {
        Json key = {k.frame, k.value};
        // A slope that is not finite means none is kept.
        bool slopes = std::isfinite(k.inSlope) || std::isfinite(k.outSlope);
        // Uses the shortest form that loses nothing: two items for default tangents, four with
        // tangent names, six with slopes. Slopes force the names in too, since the loader reads by
        // position.
        if (k.inTangent != 0 || k.outTangent != 0 || slopes) {
          key.push_back(detail::TangentName(k.inTangent));
          key.push_back(detail::TangentName(k.outTangent));
        }
        if (slopes) {
          key.push_back(std::isfinite(k.inSlope) ? Json(k.inSlope) : Json(nullptr));
          key.push_back(std::isfinite(k.outSlope) ? Json(k.outSlope) : Json(nullptr));
        }
        keys.push_back(key);
      }
      entry["keys"] = keys;
    }
    if (!node->weights.empty()) entry["weights"] = node->weights;
    if (!node->aliases.empty()) {
      Json aliases = Json::object();
      // PlugName gives "bs.weight[0]" for a node bs; dropping the name and the dot leaves
      // "weight[0]", the form Aliases parses.
      for (const auto& alias : node->aliases)
        aliases[detail::Out(alias.first)] = detail::Out(detail::PlugName(*node, alias.second).substr(node->name.size() + 1));
      entry["aliases"] = aliases;
    }
    auto out = [](const std::string& text) { return detail::Out(text); };
    if (node->mesh) entry["mesh"] = detail::WriteMesh(*node->mesh, out);
    if (node->nurbs) entry["nurbs"] = detail::WriteNurbs(*node->nurbs, node->kind == MFn::kNurbsSurface);
    if (kxmaya::KindHasFn(node->kind, MFn::kSet) && !node->members.empty())
      entry["members"] = detail::WriteMembers(*node, out);
    nodes.push_back(entry);
  }
  root["nodes"] = nodes;
  Json connections = Json::array();
  // Sorted by id so that the output does not hang on the order of the container, and loading makes
  // the connections in the same order again.
  std::vector<uint64_t> ids;
  ids.reserve(host.connections.size());
  for (const auto& entry : host.connections) ids.push_back(entry.first);
  std::sort(ids.begin(), ids.end());
  for (uint64_t id : ids) {
    const detail::Connection& c = host.connections.at(id);
    auto plug = [&](const detail::PlugRef& end) {
      // The name at the front of the plug is replaced by one that fits this node alone: a camera
      // sharing its name may come out as "|grpA|cam.focalLength".
      return detail::Out(host.UniqueName(*end.node) + detail::PlugName(*end.node, end.path).substr(end.node->name.size()));
    };
    // `connections` is a Json array, so the pair is appended as a two-item array. On a Json object
    // the same call would insert a key and its value.
    connections.push_back({plug(c.source), plug(c.destination)});
  }
  root["connections"] = connections;
  Json selection = Json::array();
  // A DAG item is written by its full path, which keeps the selected instance; any other goes by
  // its node's name.
  for (unsigned i = 0; i < host.selection.length(); ++i) {
    MDagPath path;
    MObject node;
    host.selection.getDependNode(i, node);
    selection.push_back(detail::Out(host.selection.getDagPath(i, path) ? path.fullPathName().str()
                                                                       : detail::Access::NodeOf(node)->name));
  }
  root["selection"] = selection;
  Json commands = Json::array();
  for (const auto& command : host.commandLog) commands.push_back(detail::Out(command));
  root["commands"] = commands;
  // Raw paths may hold bytes that are not UTF-8. The default handling would throw on them;
  // `replace` writes the replacement character instead.
  return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace kxmaya
