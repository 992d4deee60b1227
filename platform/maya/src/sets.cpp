// Sets and shading groups: members with their faces, the sets of a mesh
// instance, polygon components and the textures of a UV set.
#include "scene.h"

#include <maya/mesh.h>

#include <algorithm>
#include <deque>
#include <unordered_map>
#include <unordered_set>

using kxmaya::detail::Access;
using kxmaya::detail::Host;
using kxmaya::detail::Node;
using kxmaya::detail::SetMember;
using kxmaya::detail::SetStatus;

namespace kxmaya::detail {

MObject MakeFaceComponent(std::vector<int> faces) {
  auto data = std::make_shared<Data>();
  data->kind = MFn::kMeshPolygonComponent;
  data->indices = std::move(faces);
  return Access::Object(std::move(data));
}

MObject MakeVertexComponent(std::vector<int> vertices) {
  auto data = std::make_shared<Data>();
  data->kind = MFn::kMeshVertComponent;
  data->indices = std::move(vertices);
  return Access::Object(std::move(data));
}

bool VertexComponentOf(const MObject& component, std::vector<int>* vertices) {
  const auto& data = Access::DataOf(component);
  if (!data || data->kind != MFn::kMeshVertComponent) return false;
  *vertices = data->indices;
  return true;
}

bool FaceComponentOf(const MObject& component, std::vector<int>* faces) {
  const auto& data = Access::DataOf(component);
  if (!data || data->kind != MFn::kMeshPolygonComponent) return false;
  *faces = data->indices;
  return true;
}

void AddMeshAttrs(Node& node) {
  if (!node.mesh) return;
  for (const Attr& a : node.attrs)
    if (a.name == "uvSet") return;
  // Each UV set as an element whose name a uvChooser can take.
  Attr uvSet = MakeAttr("uvSet", ValueType::Compound);
  uvSet.isArray = true;
  uvSet.children.push_back(MakeAttr("uvSetName", ValueType::String));
  for (size_t i = 0; i < node.mesh->uvSets.size(); ++i) {
    Attr element = uvSet.ElementTemplate();
    element.children[0].text = node.mesh->uvSets[i].name;
    uvSet.elements.emplace(static_cast<uint32_t>(i), std::move(element));
  }
  node.attrs.push_back(std::move(uvSet));
}

Node* SurfaceShaderOf(const Node& set) {
  Host& host = Host::Get();
  for (uint64_t id : set.connections) {
    const Connection& c = host.connections.at(id);
    if (c.destination.node != &set || c.destination.path.empty()) continue;
    const auto& step = c.destination.path.front();
    if (!step.element && step.index < set.attrs.size() && set.attrs[step.index].name == "surfaceShader")
      return c.source.node;
  }
  return nullptr;
}

bool MemberCovers(const SetMember& member, const std::vector<std::shared_ptr<Node>>& path) {
  return !member.path.empty() && member.path == path;
}

}  // namespace kxmaya::detail

namespace {

bool Alive(const SetMember& m) {
  if (m.node && !m.node->alive) return false;
  for (const auto& n : m.path)
    if (!n->alive) return false;
  return true;
}

// AllPaths(node).front() leaf first onto `up`, made without the other
// paths: the first parent that has a path of its own leads up.
bool FirstPathUp(const Node& node, std::vector<std::shared_ptr<Node>>* up) {
  if (!node.alive || !kxmaya::KindHasFn(node.kind, MFn::kDagNode)) return false;
  size_t mark = up->size();
  up->push_back(Host::Get().Shared(&node));
  if (node.parents.empty()) return true;
  for (const Node* parent : node.parents) {
    if (FirstPathUp(*parent, up)) return true;
    up->resize(mark + 1);
  }
  up->resize(mark);
  return false;
}

std::vector<std::shared_ptr<Node>> InstancePath(const MObject& shape, unsigned instance) {
  const auto& node = Access::NodeOf(shape);
  if (!node) return {};
  if (instance == 0) {
    // Nearly every shape has one path: only the first is made.
    std::vector<std::shared_ptr<Node>> path;
    path.reserve(8);
    if (!FirstPathUp(*node, &path)) return {};
    std::reverse(path.begin(), path.end());
    return path;
  }
  auto paths = kxmaya::detail::AllPaths(*node);
  return instance < paths.size() ? std::move(paths[instance]) : std::vector<std::shared_ptr<Node>>();
}

// The sets holding the instance, in node order, with their faces (empty:
// the whole object). A set listing the instance twice merges the faces.
struct Holding {
  Node* set;
  std::vector<int> faces;
  bool whole = false;
};

// The set nodes of the scene in node order, and for each DAG node the set
// members whose path ends at it, in set and member order. Nodes are only
// appended and a cleared scene starts a new list, so the index is made anew
// only when nodes were made or a set's member count changed: a mesh's sets
// then cost the sets and members that name it, not the scene.
struct SetIndex {
  std::vector<std::weak_ptr<Node>> sets;
  // The same nodes: the host's node list holds them while it is unchanged.
  std::vector<const Node*> held;
  size_t scanned = 0;
  std::weak_ptr<Node> last;
  std::vector<size_t> sizes;  // members of each set when the index was made
  std::unordered_map<const Node*, std::vector<std::pair<size_t, size_t>>> byLeaf;
};

const SetIndex& Sets() {
  static SetIndex index;
  const auto& nodes = Host::Get().nodes;
  bool stale = false;
  if (index.scanned > nodes.size() || (index.scanned > 0 && index.last.lock() != nodes[index.scanned - 1])) {
    index.sets.clear();
    index.held.clear();
    index.scanned = 0;
    stale = true;
  }
  size_t before = index.scanned;
  for (; index.scanned < nodes.size(); ++index.scanned)
    if (kxmaya::KindHasFn(nodes[index.scanned]->kind, MFn::kSet)) {
      index.sets.push_back(nodes[index.scanned]);
      index.held.push_back(nodes[index.scanned].get());
      stale = true;
    }
  if (index.scanned != before || stale) index.last = index.scanned > 0 ? nodes[index.scanned - 1] : nullptr;
  if (!stale && index.sizes.size() == index.held.size()) {
    // Every set node is still the host's: no need to lock each one.
    size_t s = 0;
    while (s < index.held.size() && index.held[s]->members.size() == index.sizes[s]) ++s;
    if (s == index.held.size()) return index;
  }
  std::vector<size_t> sizes(index.sets.size(), 0);
  for (size_t s = 0; s < index.sets.size(); ++s)
    if (auto n = index.sets[s].lock()) sizes[s] = n->members.size();
  if (!stale && sizes == index.sizes) return index;
  index.sizes = std::move(sizes);
  index.byLeaf.clear();
  for (size_t s = 0; s < index.sets.size(); ++s) {
    auto n = index.sets[s].lock();
    if (!n) continue;
    for (size_t m = 0; m < n->members.size(); ++m)
      if (!n->members[m].path.empty()) index.byLeaf[n->members[m].path.back().get()].emplace_back(s, m);
  }
  return index;
}

// Calls `take` with each holding in turn, without a list of them.
template <class Take>
void ForSetsOf(const std::vector<std::shared_ptr<Node>>& path, bool renderableOnly, Take&& take) {
  if (path.empty()) return;
  const SetIndex& index = Sets();
  auto found = index.byLeaf.find(path.back().get());
  if (found == index.byLeaf.end()) return;
  const auto& entries = found->second;
  for (size_t i = 0; i < entries.size();) {
    size_t setIndex = entries[i].first, next = i;
    while (next < entries.size() && entries[next].first == setIndex) ++next;
    std::shared_ptr<Node> n = index.sets[setIndex].lock();
    bool wanted = n && n->alive && (!renderableOnly || kxmaya::KindHasFn(n->kind, MFn::kShadingEngine));
    Holding h{n.get(), {}, false};
    bool held = false;
    for (; wanted && i < next; ++i) {
      if (entries[i].second >= n->members.size()) continue;
      const SetMember& m = n->members[entries[i].second];
      if (!kxmaya::detail::MemberCovers(m, path) || !Alive(m)) continue;
      held = true;
      if (m.faces.empty()) h.whole = true;
      h.faces.insert(h.faces.end(), m.faces.begin(), m.faces.end());
    }
    i = next;
    if (held) take(h);
  }
}

}  // namespace

MStatus MFnMesh::getConnectedSetsAndMembers(unsigned instance, MObjectArray& sets, MObjectArray& components,
                                            bool renderableSetsOnly) const {
  sets.clear();
  components.clear();
  auto path = InstancePath(object_, instance);
  if (object_.isNull() || path.empty()) return MStatus::kInvalidParameter;
  ForSetsOf(path, renderableSetsOnly, [&](Holding& h) {
    sets.append(Access::Object(Host::Get().Shared(h.set)));
    components.append(h.whole ? MObject() : kxmaya::detail::MakeFaceComponent(std::move(h.faces)));
  });
  return MStatus::kSuccess;
}

MStatus MFnMesh::getConnectedShaders(unsigned instance, MObjectArray& shaders, MIntArray& indices) const {
  shaders.clear();
  indices.clear();
  auto path = InstancePath(object_, instance);
  if (object_.isNull() || path.empty()) return MStatus::kInvalidParameter;
  int faces = numPolygons();
  std::vector<int> perFace(faces, -1);
  // A face belongs to the last group that names it, as a later assignment
  // takes the face from an earlier one.
  ForSetsOf(path, true, [&](Holding& h) {
    int position = static_cast<int>(shaders.length());
    shaders.append(Access::Object(Host::Get().Shared(h.set)));
    if (h.whole) {
      for (int& f : perFace) f = position;
    } else {
      for (int f : h.faces)
        if (f >= 0 && f < faces) perFace[f] = position;
    }
  });
  for (int f : perFace) indices.append(f);
  return MStatus::kSuccess;
}

MStatus MFnMesh::getAssociatedUVSetTextures(const MString uvSet, MObjectArray& textures) const {
  textures.clear();
  const auto& node = Access::NodeOf(object_);
  if (object_.isNull() || !node->mesh) return MStatus::kInvalidParameter;
  int setIndex = -1;
  for (size_t i = 0; i < node->mesh->uvSets.size(); ++i)
    if (node->mesh->uvSets[i].name == uvSet.str()) setIndex = static_cast<int>(i);
  if (setIndex < 0) return MStatus::kInvalidParameter;
  Host& host = Host::Get();
  // Downstream of the set's uvSet element: choosers, placements, textures.
  std::deque<std::pair<Node*, int>> queue;
  std::unordered_set<Node*> seen;
  for (uint64_t id : node->connections) {
    const auto& c = host.connections.at(id);
    if (c.source.node != node.get() || c.source.path.size() < 2) continue;
    const auto& steps = c.source.path;
    if (node->attrs[steps[0].index].name != "uvSet" || !steps[1].element ||
        steps[1].index != static_cast<uint32_t>(setIndex))
      continue;
    if (kxmaya::KindHasFn(c.destination.node->kind, MFn::kUvChooser) && seen.insert(c.destination.node).second)
      queue.emplace_back(c.destination.node, 0);
  }
  while (!queue.empty()) {
    auto [current, depth] = queue.front();
    queue.pop_front();
    if (kxmaya::KindHasFn(current->kind, MFn::kTexture2d) || kxmaya::KindHasFn(current->kind, MFn::kEnvCube) ||
        kxmaya::KindHasFn(current->kind, MFn::kLayeredTexture)) {
      textures.append(Access::Object(host.Shared(current)));
      continue;
    }
    if (depth >= 4) continue;
    for (uint64_t id : current->connections) {
      const auto& c = host.connections.at(id);
      if (c.source.node == current && seen.insert(c.destination.node).second)
        queue.emplace_back(c.destination.node, depth + 1);
    }
  }
  return MStatus::kSuccess;
}

// ---- MFnSet

MFnSet::MFnSet(const MObject& object, MStatus* status) { SetStatus(status, setObject(object)); }

MStatus MFnSet::setObject(const MObject& object) {
  if (!object.hasFn(MFn::kSet)) {
    object_ = MObject();
    return MStatus::kInvalidParameter;
  }
  object_ = object;
  return MStatus::kSuccess;
}

MFnSet::Restriction MFnSet::restriction(MStatus* status) const {
  SetStatus(status, object_.isNull() ? MStatus::kInvalidParameter : MStatus::kSuccess);
  return object_.hasFn(MFn::kShadingEngine) ? kRenderableOnly : kNone;
}

namespace {

void AddMembers(const Node& set, MSelectionList& list, bool flatten, int depth) {
  for (const SetMember& m : set.members) {
    if (!Alive(m)) continue;
    if (!m.path.empty()) {
      MDagPath path = Access::Path(m.path);
      if (!m.faces.empty())
        list.add(path, kxmaya::detail::MakeFaceComponent(m.faces));
      else if (!m.vertices.empty())
        list.add(path, kxmaya::detail::MakeVertexComponent(m.vertices));
      else
        list.add(path);
    } else if (flatten && kxmaya::KindHasFn(m.node->kind, MFn::kSet) && depth < 16) {
      AddMembers(*m.node, list, flatten, depth + 1);
    } else {
      list.add(Access::Object(m.node));
    }
  }
}

}  // namespace

MStatus MFnSet::getMembers(MSelectionList& members, bool flatten) const {
  members.clear();
  if (object_.isNull()) return MStatus::kInvalidParameter;
  AddMembers(*Access::NodeOf(object_), members, flatten, 0);
  return MStatus::kSuccess;
}

bool MFnSet::isMember(const MDagPath& path, MStatus* status) const {
  SetStatus(status, object_.isNull() ? MStatus::kInvalidParameter : MStatus::kSuccess);
  if (object_.isNull() || !path.isValid()) return false;
  for (const SetMember& m : Access::NodeOf(object_)->members)
    if (Alive(m) && kxmaya::detail::MemberCovers(m, Access::NodesOf(path))) return true;
  return false;
}
