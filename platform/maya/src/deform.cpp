// Deformer function sets over the deformers' connections and the weights a
// fixture gives them.
#include "scene.h"

#include <maya/deform.h>

using kxmaya::detail::Access;
using kxmaya::detail::Host;
using kxmaya::detail::Node;
using kxmaya::detail::PlugStep;
using kxmaya::detail::SetStatus;

namespace {

int AttrIndex(const Node& node, const char* name) {
  for (size_t i = 0; i < node.attrs.size(); ++i)
    if (node.attrs[i].name == name) return static_cast<int>(i);
  return -1;
}

// On a mismatch the held object is cleared, so later calls fail on a null object and do not go on
// answering for the node attached before.
MStatus Attach(MObject& held, const MObject& object, MFn::Type kind) {
  if (!object.hasFn(kind)) {
    held = MObject();
    return MStatus::kInvalidParameter;
  }
  held = object;
  return MStatus::kSuccess;
}

// The points a vertex component names, or every point below `count`.
bool Points(const MObject& components, size_t count, std::vector<int>* points) {
  if (components.isNull()) {
    // Appends to points without clearing it, so callers pass an empty vector.
    for (size_t i = 0; i < count; ++i) points->push_back(static_cast<int>(i));
    return true;
  }
  return kxmaya::detail::VertexComponentOf(components, points);
}

}  // namespace

// ---- MFnGeometryFilter

MFnGeometryFilter::MFnGeometryFilter(const MObject& object, MStatus* status) { SetStatus(status, setObject(object)); }

MStatus MFnGeometryFilter::setObject(const MObject& object) {
  return Attach(object_, object, MFn::kGeometryFilt);
}

MObject MFnGeometryFilter::deformerSet(MStatus* status) const {
  Node* node = Access::NodeOf(object_).get();
  if (object_.isNull() || !node) {
    SetStatus(status, MStatus::kInvalidParameter);
    return MObject();
  }
  // Set before the search: a deformer without a set is not an error, and the caller gets a null
  // object with a success status.
  SetStatus(status, MStatus::kSuccess);
  int message = AttrIndex(*node, "message");
  Host& host = Host::Get();
  for (uint64_t id : node->connections) {
    const auto& c = host.connections.at(id);
    Node* set = c.destination.node;
    // Looks for the deformer's message plug going out to a live set. If message is missing, -1
    // casts to 4294967295, which no real attribute index reaches, so nothing matches.
    if (c.source.node != node || c.source.path.size() != 1 || c.source.path[0].index != static_cast<uint32_t>(message) ||
        !set->alive || !kxmaya::KindHasFn(set->kind, MFn::kSet))
      continue;
    const auto& into = c.destination.path;
    // Only the first step is checked, so a connection to any element of usedBy counts as well as
    // one to the attribute itself.
    if (!into.empty() && !into[0].element && into[0].index < set->attrs.size() &&
        set->attrs[into[0].index].name == "usedBy")
      return Access::Object(host.Shared(set));
  }
  return MObject();
}

// ---- MFnWeightGeometryFilter

MFnWeightGeometryFilter::MFnWeightGeometryFilter(const MObject& object, MStatus* status) {
  SetStatus(status, setObject(object));
}

MStatus MFnWeightGeometryFilter::setObject(const MObject& object) {
  return Attach(object_, object, MFn::kWeightGeometryFilt);
}

MStatus MFnWeightGeometryFilter::getWeights(unsigned index, const MObject& components, MFloatArray& weights) const {
  Node* node = Access::NodeOf(object_).get();
  if (object_.isNull() || !node) return MStatus::kInvalidParameter;
  // Static, so that row can refer to it without a copy when the geometry index has no weights.
  static const std::vector<double> kNone;
  const std::vector<double>& row = index < node->weights.size() ? node->weights[index] : kNone;
  std::vector<int> points;
  if (!Points(components, row.size(), &points)) return MStatus::kInvalidParameter;
  weights.clear();
  // A point without a stored weight is fully affected. With the row 0.2, 0.5, asking for points 1
  // and 4 gives 0.5 and 1.0. A null component covers only the stored row, so an empty row gives no
  // weights.
  for (int p : points)
    weights.append(static_cast<float>(p >= 0 && static_cast<size_t>(p) < row.size() ? row[p] : 1.0));
  return MStatus::kSuccess;
}

// ---- MFnSkinCluster

MFnSkinCluster::MFnSkinCluster(const MObject& object, MStatus* status) { SetStatus(status, setObject(object)); }

MStatus MFnSkinCluster::setObject(const MObject& object) {
  return Attach(object_, object, MFn::kSkinClusterFilter);
}

unsigned MFnSkinCluster::influenceObjects(MDagPathArray& paths, MStatus* status) const {
  paths.clear();
  Node* node = Access::NodeOf(object_).get();
  if (object_.isNull() || !node) {
    SetStatus(status, MStatus::kInvalidParameter);
    return 0;
  }
  SetStatus(status, MStatus::kSuccess);
  int matrix = AttrIndex(*node, "matrix");
  Host& host = Host::Get();
  // Sources of matrix[i], in logical index order.
  std::vector<std::pair<uint32_t, MDagPath>> found;
  for (uint64_t id : node->connections) {
    const auto& c = host.connections.at(id);
    const auto& into = c.destination.path;
    Node* source = c.source.node;
    // Exactly two steps are wanted, the attribute and its element, because into[1] supplies the
    // logical index used for sorting.
    if (c.destination.node != node || into.size() != 2 || into[0].index != static_cast<uint32_t>(matrix) ||
        !source->alive || !kxmaya::KindHasFn(source->kind, MFn::kDagNode))
      continue;
    auto all = kxmaya::detail::AllPaths(*source);
    // worldMatrix[i] names instance i.
    const auto& from = c.source.path;
    size_t instance = from.size() == 2 && from[1].element ? from[1].index : 0;
    // An instance number with no matching path falls back to the first path.
    if (instance >= all.size()) instance = 0;
    found.emplace_back(into[1].index, Access::Path(all[instance]));
  }
  // Connections come in no promised index order, so they are sorted here. Gaps close up: sources
  // of matrix[0] and matrix[3] become influences 0 and 1. The stable sort keeps connection order
  // among equal indices.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [index, path] : found) paths.append(path);
  return paths.length();
}

MStatus MFnSkinCluster::getWeights(const MDagPath& path, const MObject& components, MDoubleArray& weights,
                                   unsigned& influenceCount) const {
  Node* node = Access::NodeOf(object_).get();
  if (object_.isNull() || !node || !path.isValid()) return MStatus::kInvalidParameter;
  // A copy is extended, so the caller may pass a transform and its path is not changed.
  MDagPath shape = path;
  if (!shape.hasFn(MFn::kShape) && !shape.extendToShape()) return MStatus::kInvalidParameter;
  const auto& mesh = Access::NodesOf(shape).back()->mesh;
  if (!mesh) return MStatus::kInvalidParameter;
  MDagPathArray influences;
  // Written before the components are checked, so the count may already have changed when the call
  // fails. The weights are cleared only after that check.
  influenceCount = influenceObjects(influences);
  std::vector<int> points;
  if (!Points(components, mesh->points.size(), &points)) return MStatus::kInvalidParameter;
  weights.clear();
  // The result is flat, with one run of influenceCount values for each point. With 3 influences,
  // influence 2 of the second point is at 1 * 3 + 2 = 5.
  for (int p : points) {
    const std::vector<double>* row =
        p >= 0 && static_cast<size_t>(p) < node->weights.size() ? &node->weights[p] : nullptr;
    // A missing row or column counts as 0, unlike the 1.0 of a weight geometry filter, and is
    // still appended so that the runs keep equal length.
    for (unsigned i = 0; i < influenceCount; ++i) weights.append(row && i < row->size() ? (*row)[i] : 0.0);
  }
  return MStatus::kSuccess;
}

MStatus MFnSkinCluster::getWeights(const MDagPath& path, const MObject& components, MFloatArray& weights,
                                   unsigned& influenceCount) const {
  // Collects doubles through the other overload and narrows them. That overload adds values only
  // once its checks have passed, so on failure weights ends up empty and the status is handed on.
  MDoubleArray values;
  MStatus status = getWeights(path, components, values, influenceCount);
  weights.clear();
  for (unsigned i = 0; i < values.length(); ++i) weights.append(static_cast<float>(values[i]));
  return status;
}
