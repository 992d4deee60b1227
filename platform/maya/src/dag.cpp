// DAG paths, the DAG function set, the DAG walk and selection lists.
#include "scene.h"

#include <deque>

using kxmaya::detail::Access;
using kxmaya::detail::ParseBool;
using kxmaya::detail::SetStatus;
using kxmaya::detail::Host;
using kxmaya::detail::Node;
using NodeList = std::vector<std::shared_ptr<Node>>;

namespace {

// A node without the attribute counts as an ordinary, visible one.
bool IsIntermediate(const Node& node) {
  for (const kxmaya::detail::Attr& a : node.attrs)
    if (a.name == "intermediateObject") return a.number != 0;
  return false;
}

// The index is the path's position in AllPaths, the same order getAllPathsTo returns. The count is
// checked first so that the full list is built only for instanced nodes.
unsigned PathIndex(const NodeList& nodes) {
  // A node with one path at most answers 0 whatever the path.
  if (nodes.empty() || kxmaya::detail::PathCount(*nodes.back(), 2) < 2) return 0;
  auto paths = kxmaya::detail::AllPaths(*nodes.back());
  for (size_t i = 0; i < paths.size(); ++i)
    if (paths[i] == nodes) return static_cast<unsigned>(i);
  return 0;
}

}  // namespace

// ---- MDagPath

bool MDagPath::isValid(MStatus* status) const {
  // An empty path with valid_ set stands for the world and is valid. One dead node anywhere along
  // the path makes it invalid. The status reports success either way, so callers must look at the
  // return value.
  bool ok = valid_;
  for (const auto& n : nodes_) ok = ok && n->alive;
  SetStatus(status, MStatus::kSuccess);
  return ok;
}

MObject MDagPath::node(MStatus* status) const {
  // The world path has no node object, so it fails here although isValid accepts it.
  bool ok = isValid() && !nodes_.empty();
  SetStatus(status, ok ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return ok ? Access::Object(nodes_.back()) : MObject();
}

// Searches from the leaf up, so a path ending in a transform gives that transform, and one ending
// in a shape gives the nearest transform above it.
MObject MDagPath::transform(MStatus* status) const {
  if (isValid())
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it)
      if (kxmaya::KindHasFn((*it)->kind, MFn::kTransform)) {
        SetStatus(status, MStatus::kSuccess);
        return Access::Object(*it);
      }
  SetStatus(status, MStatus::kInvalidParameter);
  return MObject();
}

MFn::Type MDagPath::apiType(MStatus* status) const {
  // The world is answered before node() is called, because node() would report the empty path as
  // an error.
  if (valid_ && nodes_.empty()) {
    SetStatus(status, MStatus::kSuccess);
    return MFn::kWorld;
  }
  return node(status).apiType();
}

bool MDagPath::hasFn(MFn::Type type, MStatus* status) const { return kxmaya::KindHasFn(apiType(status), type); }

// Tests valid_ alone, unlike isValid, so a path still reports its length after one of its nodes
// has died.
unsigned MDagPath::length(MStatus* status) const {
  SetStatus(status, valid_ ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return static_cast<unsigned>(nodes_.size());
}

MString MDagPath::fullPathName(MStatus* status) const {
  SetStatus(status, isValid() ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return isValid() ? MString(kxmaya::detail::FullPathName(nodes_)) : MString();
}

MString MDagPath::partialPathName(MStatus* status) const {
  SetStatus(status, isValid() ? MStatus::kSuccess : MStatus::kInvalidParameter);
  if (!isValid() || nodes_.empty()) return MString();
  // The shortest tail of this path that names its node alone.
  const Host& host = Host::Get();
  // A name that no other node shares is already the shortest answer, so the tail search is needed
  // only for shared names.
  if (!host.NameShared(*nodes_.back())) return MString(nodes_.back()->name);
  return MString(host.ShortestTail(nodes_));
}

unsigned MDagPath::childCount(MStatus* status) const {
  SetStatus(status, isValid() ? MStatus::kSuccess : MStatus::kInvalidParameter);
  if (!isValid()) return 0;
  // For the world path the children are the scene's top-level nodes. child() and push() treat the
  // empty path the same way, so indices agree among the three.
  return static_cast<unsigned>(nodes_.empty() ? Host::Get().TopLevel().size() : nodes_.back()->children.size());
}

MObject MDagPath::child(unsigned index, MStatus* status) const {
  std::vector<Node*> children;
  if (isValid()) children = nodes_.empty() ? Host::Get().TopLevel() : nodes_.back()->children;
  // An invalid path leaves children empty, so this one test rejects it along with an index out of
  // range.
  if (index >= children.size()) {
    SetStatus(status, MStatus::kInvalidParameter);
    return MObject();
  }
  SetStatus(status, MStatus::kSuccess);
  return Access::Object(Host::Get().Shared(children[index]));
}

// Only a live, direct child of the last node can be appended; otherwise the path stays as it was.
// This keeps every neighbouring pair in the path a real parent and child.
MStatus MDagPath::push(const MObject& child) {
  if (!isValid()) return MStatus::kInvalidParameter;
  const auto& node = Access::NodeOf(child);
  std::vector<Node*> children = nodes_.empty() ? Host::Get().TopLevel() : nodes_.back()->children;
  // The pointers are compared before alive is read, so node is dereferenced only once it has
  // matched a child.
  for (Node* c : children)
    if (c == node.get() && node->alive) {
      nodes_.push_back(node);
      return MStatus::kSuccess;
    }
  return MStatus::kInvalidParameter;
}

// Popping as many nodes as the path holds is allowed and leaves the world path. Asking for more
// fails and changes nothing. Only valid_ is tested, so a path with dead nodes can still be
// shortened.
MStatus MDagPath::pop(unsigned count) {
  if (!valid_ || count > nodes_.size()) return MStatus::kInvalidParameter;
  nodes_.resize(nodes_.size() - count);
  return MStatus::kSuccess;
}

MStatus MDagPath::extendToShape() {
  if (!isValid() || nodes_.empty()) return MStatus::kInvalidParameter;
  // A path already at a shape succeeds unchanged, so callers may extend without checking first.
  if (kxmaya::KindHasFn(nodes_.back()->kind, MFn::kShape)) return MStatus::kSuccess;
  // A deformed shape keeps its undeformed input beside it as an
  // intermediate object; Maya does not count those.
  Node* shape = nullptr;
  for (Node* c : nodes_.back()->children)
    if (kxmaya::KindHasFn(c->kind, MFn::kShape) && !IsIntermediate(*c)) {
      // A second countable shape makes the choice ambiguous. The path is extended only after the
      // loop, so this failure leaves it untouched.
      if (shape) return MStatus::kFailure;
      shape = c;
    }
  if (!shape) return MStatus::kFailure;
  nodes_.push_back(Host::Get().Shared(shape));
  return MStatus::kSuccess;
}

bool MDagPath::isInstanced(MStatus* status) const {
  SetStatus(status, isValid() ? MStatus::kSuccess : MStatus::kInvalidParameter);
  // Counts whole paths, so a node with a single parent is instanced too when an ancestor has
  // several. A count limit of 2 is enough to tell one from many.
  return isValid() && !nodes_.empty() && kxmaya::detail::PathCount(*nodes_.back(), 2) > 1;
}

unsigned MDagPath::instanceNumber(MStatus* status) const {
  SetStatus(status, isValid() ? MStatus::kSuccess : MStatus::kInvalidParameter);
  return isValid() ? PathIndex(nodes_) : 0;
}

MMatrix MDagPath::inclusiveMatrix(MStatus* status) const {
  SetStatus(status, isValid() ? MStatus::kSuccess : MStatus::kInvalidParameter);
  MMatrix m;
  if (!isValid()) return m;
  // Goes from the leaf to the root and multiplies each parent on the right, as Maya's row vectors
  // require. For |a|b the result is local(b) * local(a). The world path keeps the identity that
  // MMatrix starts with.
  for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) m = m * kxmaya::detail::LocalMatrix(**it);
  return m;
}

MMatrix MDagPath::exclusiveMatrix(MStatus* status) const {
  // Works on a copy, so the caller's path is not shortened. A top-level node pops to the world
  // path and gets the identity, while the world path itself has nothing to pop and fails.
  MDagPath parent = *this;
  if (parent.pop() != MStatus::kSuccess) {
    SetStatus(status, MStatus::kInvalidParameter);
    return MMatrix();
  }
  return parent.inclusiveMatrix(status);
}

// Compares the whole chain of nodes, so two instances of the same shape under different parents
// are not equal.
bool MDagPath::operator==(const MDagPath& other) const { return valid_ == other.valid_ && nodes_ == other.nodes_; }

MStatus MDagPath::getAPathTo(const MObject& node, MDagPath& path) {
  const auto& n = Access::NodeOf(node);
  if (node.isNull() || !n) return MStatus::kInvalidParameter;
  auto paths = kxmaya::detail::AllPaths(*n);
  if (paths.empty()) return MStatus::kInvalidParameter;
  // Takes the first path, which is the one instanceNumber reports as 0.
  path = Access::Path(std::move(paths.front()));
  return MStatus::kSuccess;
}

MStatus MDagPath::getAllPathsTo(const MObject& node, MDagPathArray& paths) {
  // Cleared before the object is checked, so a failed call leaves an empty array and not the
  // previous contents.
  paths.clear();
  const auto& n = Access::NodeOf(node);
  if (node.isNull() || !n) return MStatus::kInvalidParameter;
  for (auto& p : kxmaya::detail::AllPaths(*n)) paths.append(Access::Path(std::move(p)));
  return paths.length() ? MStatus::kSuccess : MStatus::kInvalidParameter;
}

// ---- MFnDagNode

MFnDagNode::MFnDagNode(const MObject& object, MStatus* status) { SetStatus(status, setObject(object)); }
MFnDagNode::MFnDagNode(const MDagPath& path, MStatus* status) { SetStatus(status, setObject(path)); }

// Forgets the old path before anything else, and the old object too on failure, so the function
// set never keeps a node from an earlier call.
MStatus MFnDagNode::setObject(const MObject& object) {
  path_ = MDagPath();
  if (!object.hasFn(MFn::kDagNode)) {
    object_ = MObject();
    return MStatus::kInvalidParameter;
  }
  object_ = object;
  return MStatus::kSuccess;
}

MStatus MFnDagNode::setObject(const MDagPath& path) {
  MStatus status = setObject(path.node());
  // Must follow the object overload, which resets path_. Keeping the path lets later name and path
  // queries answer for this instance and not just the first one.
  if (status) path_ = path;
  return status;
}

unsigned MFnDagNode::childCount(MStatus* status) const {
  const auto& n = Access::NodeOf(object_);
  SetStatus(status, object_.isNull() ? MStatus::kInvalidParameter : MStatus::kSuccess);
  // The null test guards the dereference of n; child, parentCount and parent rely on the same
  // order.
  return object_.isNull() ? 0 : static_cast<unsigned>(n->children.size());
}

MObject MFnDagNode::child(unsigned index, MStatus* status) const {
  const auto& n = Access::NodeOf(object_);
  if (object_.isNull() || index >= n->children.size()) {
    SetStatus(status, MStatus::kInvalidParameter);
    return MObject();
  }
  SetStatus(status, MStatus::kSuccess);
  return Access::Object(Host::Get().Shared(n->children[index]));
}

unsigned MFnDagNode::parentCount(MStatus* status) const {
  const auto& n = Access::NodeOf(object_);
  SetStatus(status, object_.isNull() ? MStatus::kInvalidParameter : MStatus::kSuccess);
  return object_.isNull() ? 0 : static_cast<unsigned>(n->parents.size());
}

MObject MFnDagNode::parent(unsigned index, MStatus* status) const {
  const auto& n = Access::NodeOf(object_);
  if (object_.isNull() || index >= n->parents.size()) {
    SetStatus(status, MStatus::kInvalidParameter);
    return MObject();
  }
  SetStatus(status, MStatus::kSuccess);
  return Access::Object(Host::Get().Shared(n->parents[index]));
}

MStatus MFnDagNode::getPath(MDagPath& path) const {
  // The remembered path is used while all its nodes are alive. After that, or when only an object
  // was attached, the node's first path stands in.
  if (path_.isValid()) {
    path = path_;
    return MStatus::kSuccess;
  }
  return MDagPath::getAPathTo(object_, path);
}

MDagPath MFnDagNode::dagPath(MStatus* status) const {
  MDagPath path;
  SetStatus(status, getPath(path));
  return path;
}

MString MFnDagNode::fullPathName(MStatus* status) const { return dagPath(status).fullPathName(); }
MString MFnDagNode::partialPathName(MStatus* status) const { return dagPath(status).partialPathName(); }

bool MFnDagNode::isInstanced(bool indirect, MStatus* status) const {
  const auto& n = Access::NodeOf(object_);
  SetStatus(status, object_.isNull() ? MStatus::kInvalidParameter : MStatus::kSuccess);
  if (object_.isNull()) return false;
  // Direct instancing looks at the node's own parents, indirect at all its paths. A shape with one
  // parent that itself sits under two groups is false directly and true indirectly.
  return indirect ? kxmaya::detail::PathCount(*n, 2) > 1 : n->parents.size() > 1;
}

unsigned MFnDagNode::instanceCount(bool total, MStatus* status) const {
  const auto& n = Access::NodeOf(object_);
  SetStatus(status, object_.isNull() ? MStatus::kInvalidParameter : MStatus::kSuccess);
  if (object_.isNull()) return 0;
  // For a shape with one parent under two groups, total gives 2 and the direct count gives 1. A
  // top-level node has no parents but still exists once, hence the minimum of 1.
  return total ? static_cast<unsigned>(kxmaya::detail::AllPaths(*n).size())
               : static_cast<unsigned>(std::max<size_t>(n->parents.size(), 1));
}

// A missing attribute answers false with a success status; only a null object is reported as an
// error.
bool MFnDagNode::isIntermediateObject(MStatus* status) const {
  MStatus found;
  MPlug plug = findPlug("intermediateObject", &found);
  SetStatus(status, object_.isNull() ? MStatus::kInvalidParameter : MStatus::kSuccess);
  return found && plug.asBool();
}

// ---- MItDag

MItDag::MItDag(TraversalType type, MFn::Type filter, MStatus* status) : type_(type), filter_(filter) {
  if (type != kDepthFirst && type != kBreadthFirst) {
    SetStatus(status, MStatus::kInvalidParameter);
    return;
  }
  // The whole walk is done here and stored as paths, so nodes added or reparented later are not
  // seen until reset is called again.
  SetStatus(status, reset());
}

namespace {

// Every instance path in walk order, each made as it is visited.
std::vector<NodeList> AllWalkPaths(MItDag::TraversalType type) {
  Host& host = Host::Get();
  std::vector<NodeList> order;
  if (type == MItDag::kDepthFirst) {
    std::vector<NodeList> stack;
    auto top = host.TopLevel();
    // Pushed in reverse because the stack pops from the back: for top-level a and b it holds b, a
    // and so visits a first. Children are reversed below for the same reason.
    for (auto it = top.rbegin(); it != top.rend(); ++it) stack.push_back({host.Shared(*it)});
    while (!stack.empty()) {
      NodeList path = std::move(stack.back());
      stack.pop_back();
      const auto& children = path.back()->children;
      for (auto it = children.rbegin(); it != children.rend(); ++it) {
        NodeList next = path;
        next.push_back(host.Shared(*it));
        stack.push_back(std::move(next));
      }
      // The move empties path, so it has to come after the loop that copies path for each child.
      order.push_back(std::move(path));
    }
  } else {
    // Taking from the front and adding at the back finishes each level before the next one starts,
    // with siblings in their stored order.
    std::deque<NodeList> queue;
    for (Node* n : host.TopLevel()) queue.push_back({host.Shared(n)});
    while (!queue.empty()) {
      NodeList path = std::move(queue.front());
      queue.pop_front();
      for (Node* c : path.back()->children) {
        NodeList next = path;
        next.push_back(host.Shared(c));
        queue.push_back(std::move(next));
      }
      order.push_back(std::move(path));
    }
  }
  return order;
}

}  // namespace

MStatus MItDag::reset() {
  paths_.clear();
  position_ = 0;
  if (type_ != kDepthFirst && type_ != kBreadthFirst) return MStatus::kInvalidParameter;
  if (filter_ == MFn::kInvalid) {
    for (NodeList& path : AllWalkPaths(type_)) paths_.push_back(Access::Path(std::move(path)));
    return MStatus::kSuccess;
  }
  Host& host = Host::Get();
  // A filtered walk keeps each visit's node and the visit it came from; a
  // path is made only for the nodes the filter keeps (mostly few of many).
  struct Visit {
    Node* node;
    size_t from;
  };
  // Marks a visit with no parent visit. The largest size_t can't be a real position in visits.
  constexpr size_t kTop = static_cast<size_t>(-1);
  // Entries are only appended, and from holds an index, so links stay good when the vector
  // reallocates. A node reached by several paths gets one entry for each, which keeps its
  // instances apart.
  std::vector<Visit> visits;
  std::vector<size_t> order;
  if (type_ == kDepthFirst) {
    std::vector<size_t> stack;
    auto top = host.TopLevel();
    for (auto it = top.rbegin(); it != top.rend(); ++it) {
      // The index is taken before the push, so it names the entry about to be added.
      stack.push_back(visits.size());
      visits.push_back({*it, kTop});
    }
    while (!stack.empty()) {
      size_t at = stack.back();
      stack.pop_back();
      // This refers to the node's own list, not to storage in visits, so it survives the push_back
      // calls in the loop.
      const auto& children = visits[at].node->children;
      for (auto it = children.rbegin(); it != children.rend(); ++it) {
        stack.push_back(visits.size());
        visits.push_back({*it, at});
      }
      // Visits are stored as discovered, not as walked, so the walk order is kept apart. For a
      // with children b and c, visits holds a, c, b and order becomes 0, 2, 1.
      order.push_back(at);
    }
  } else {
    std::deque<size_t> queue;
    for (Node* n : host.TopLevel()) {
      queue.push_back(visits.size());
      visits.push_back({n, kTop});
    }
    while (!queue.empty()) {
      size_t at = queue.front();
      queue.pop_front();
      for (Node* c : visits[at].node->children) {
        queue.push_back(visits.size());
        visits.push_back({c, at});
      }
      order.push_back(at);
    }
  }
  for (size_t at : order) {
    if (filter_ != MFn::kInvalid && !kxmaya::KindHasFn(visits[at].node->kind, filter_)) continue;
    // The links run from leaf to root, so one pass counts the nodes and a second fills the path
    // from its end. For |a|b|c, depth reaches 3 and the writes go to slots 2, 1 and 0.
    size_t depth = 0;
    for (size_t v = at; v != kTop; v = visits[v].from) ++depth;
    NodeList path(depth);
    for (size_t v = at; v != kTop; v = visits[v].from) path[--depth] = host.Shared(visits[v].node);
    paths_.push_back(Access::Path(std::move(path)));
  }
  return MStatus::kSuccess;
}

bool MItDag::isDone(MStatus* status) const {
  SetStatus(status, MStatus::kSuccess);
  return position_ >= paths_.size();
}

// Stepping off the last path still succeeds. With 3 paths, the third call moves to position 3 and
// isDone turns true; the fourth call fails.
MStatus MItDag::next() {
  if (position_ >= paths_.size()) return MStatus::kFailure;
  ++position_;
  return MStatus::kSuccess;
}

MObject MItDag::item(MStatus* status) const {
  if (isDone()) {
    SetStatus(status, MStatus::kFailure);
    return MObject();
  }
  return paths_[position_].node(status);
}

MStatus MItDag::getPath(MDagPath& path) const {
  // The caller's path is left untouched when the walk is over.
  if (isDone()) return MStatus::kFailure;
  path = paths_[position_];
  return MStatus::kSuccess;
}

MString MItDag::fullPathName(MStatus* status) const {
  if (isDone()) {
    SetStatus(status, MStatus::kFailure);
    return MString();
  }
  return paths_[position_].fullPathName(status);
}

unsigned MItDag::depth(MStatus* status) const {
  if (isDone()) {
    SetStatus(status, MStatus::kFailure);
    return 0;
  }
  // Counts the nodes in the path, so a top-level node has depth 1, not 0.
  return paths_[position_].length(status);
}

// ---- Selection lists

unsigned MSelectionList::length(MStatus* status) const {
  SetStatus(status, MStatus::kSuccess);
  return static_cast<unsigned>(items_.size());
}

MStatus MSelectionList::add(const MDagPath& path) {
  // The world path is valid but has no node to select, so the length is tested as well. Adding a
  // path that is already listed succeeds without a second entry.
  if (!path.isValid() || path.length() == 0) return MStatus::kInvalidParameter;
  if (!hasItem(path)) items_.push_back({path.node(), path, MObject()});
  return MStatus::kSuccess;
}

MStatus MSelectionList::add(const MDagPath& path, const MObject& component) {
  if (component.isNull()) return add(path);
  if (!path.isValid() || path.length() == 0) return MStatus::kInvalidParameter;
  // Component entries are appended without a duplicate test, so the same path may appear several
  // times with different components.
  items_.push_back({path.node(), path, component});
  return MStatus::kSuccess;
}

MStatus MSelectionList::add(const MObject& node) {
  if (!node.hasFn(MFn::kDependencyNode)) return MStatus::kInvalidParameter;
  // A DAG node is stored under its first path, so that getDagPath works for it and the duplicate
  // test compares paths, not nodes.
  if (node.hasFn(MFn::kDagNode)) {
    MDagPath path;
    MStatus status = MDagPath::getAPathTo(node, path);
    return status ? add(path) : status;
  }
  if (!hasItem(node)) items_.push_back({node, MDagPath(), MObject()});
  return MStatus::kSuccess;
}

MStatus MSelectionList::add(const MString& name) {
  Host& host = Host::Get();
  MDagPath path;
  // Looking for a path first keeps the instance that the name spells out. The node lookup then
  // covers names that have no DAG path.
  if (host.FindPath(name.str(), &path)) return add(path);
  auto node = host.FindNode(name.str());
  return node ? add(Access::Object(node)) : MStatus::kInvalidParameter;
}

MStatus MSelectionList::remove(unsigned index) {
  if (index >= items_.size()) return MStatus::kInvalidParameter;
  // Later entries move down by one, so a loop that removes by index should run from the end.
  items_.erase(items_.begin() + index);
  return MStatus::kSuccess;
}

MStatus MSelectionList::clear() {
  items_.clear();
  return MStatus::kSuccess;
}

MStatus MSelectionList::getDagPath(unsigned index, MDagPath& path) const {
  // Entries for nodes outside the DAG hold a default path, so they fail here and have to be read
  // with getDependNode.
  if (index >= items_.size() || !items_[index].path.isValid()) return MStatus::kInvalidParameter;
  path = items_[index].path;
  return MStatus::kSuccess;
}

MStatus MSelectionList::getDagPath(unsigned index, MDagPath& path, MObject& component) const {
  MStatus status = getDagPath(index, path);
  // Set only on success. An entry added without a component gives a null object.
  if (status) component = items_[index].component;
  return status;
}

MStatus MSelectionList::getDependNode(unsigned index, MObject& node) const {
  if (index >= items_.size()) return MStatus::kInvalidParameter;
  node = items_[index].node;
  return MStatus::kSuccess;
}

bool MSelectionList::hasItem(const MDagPath& path, MStatus* status) const {
  SetStatus(status, MStatus::kSuccess);
  for (const Item& item : items_)
    if (item.path.isValid() && item.path == path) return true;
  return false;
}

bool MSelectionList::hasItem(const MObject& node, MStatus* status) const {
  SetStatus(status, MStatus::kSuccess);
  for (const Item& item : items_)
    if (item.node == node) return true;
  return false;
}

MItSelectionList::MItSelectionList(const MSelectionList& list, MFn::Type filter, MStatus* status)
    : list_(list), filter_(filter) {
  // The first entry may not pass the filter, so the position is settled before the caller's first
  // isDone.
  skip();
  SetStatus(status, MStatus::kSuccess);
}

// Leaves position_ on an entry that passes the filter or at the end of the list. It stays put on a
// match, which is why next() must step forward before calling it.
void MItSelectionList::skip() {
  while (position_ < list_.length()) {
    MObject node;
    list_.getDependNode(position_, node);
    if (filter_ == MFn::kInvalid || node.hasFn(filter_)) return;
    ++position_;
  }
}

bool MItSelectionList::isDone(MStatus* status) const {
  SetStatus(status, MStatus::kSuccess);
  return position_ >= list_.length();
}

MStatus MItSelectionList::next() {
  if (isDone()) return MStatus::kFailure;
  ++position_;
  skip();
  return MStatus::kSuccess;
}

MStatus MItSelectionList::reset() {
  position_ = 0;
  skip();
  return MStatus::kSuccess;
}

// Past the end, the list's own index test makes this and getDependNode fail, so no isDone check is
// needed here.
MStatus MItSelectionList::getDagPath(MDagPath& path) const { return list_.getDagPath(position_, path); }
MStatus MItSelectionList::getDependNode(MObject& node) const { return list_.getDependNode(position_, node); }
