// Blend shapes: a base mesh fed through a blend shape's "outputGeometry"
// has its points moved toward the targets by their weights.
#include "scene.h"

namespace kxmaya::detail {
namespace {

// The position doubles as a PlugStep index. A missing name gives -1, which must be tested before
// it is cast to uint32_t.
int AttrIndex(const Node& node, const char* name) {
  for (size_t i = 0; i < node.attrs.size(); ++i)
    if (node.attrs[i].name == name) return static_cast<int>(i);
  return -1;
}

// The size and element tests come first, so a short path or an array element answers false before
// attrs is indexed.
bool Named(const Node& node, const std::vector<PlugStep>& path, size_t step, const char* name) {
  return path.size() > step && !path[step].element && path[step].index < node.attrs.size() &&
         node.attrs[path[step].index].name == name;
}

// Takes the stored number first, then hands it to DrivenValue by pointer so that a driven weight
// can replace it. An absent or non-numeric weight starts at 0.
double Weight(Node& shape, uint32_t target) {
  int weight = AttrIndex(shape, "weight");
  if (weight < 0) return 0;
  std::vector<PlugStep> path = {{false, static_cast<uint32_t>(weight)}, {true, target}};
  Attr scratch;
  const Attr* attr = Resolve(shape, path, false, &scratch);
  double w = attr && IsNumeric(attr->type) ? attr->number : 0;
  DrivenValue(shape, path, &w);
  return w;
}

}  // namespace

bool BlendedPoints(const Node& mesh, std::vector<std::array<double, 3>>* out) {
  if (!mesh.mesh || mesh.connections.empty()) return false;
  Host& host = Host::Get();
  for (uint64_t id : mesh.connections) {
    const Connection& feed = host.connections.at(id);
    Node* shape = feed.source.node;
    if (feed.destination.node != &mesh || !Named(mesh, feed.destination.path, 0, "inMesh") || !shape->alive ||
        shape->kind != MFn::kBlendShape || !Named(*shape, feed.source.path, 0, "outputGeometry") ||
        feed.source.path.size() < 2)
      continue;
    uint32_t geometry = feed.source.path[1].index;
    const auto& base = mesh.mesh->points;
    *out = base;
    // inputTarget[geometry].inputTargetGroup[target].inputTargetItem[item].inputGeomTarget
    for (uint64_t targetId : shape->connections) {
      const Connection& c = host.connections.at(targetId);
      const auto& p = c.destination.path;
      // The seven steps are the three array attributes with an index each, plus the final
      // inputGeomTarget. p[1] must match the geometry that feeds this mesh.
      if (c.destination.node != shape || p.size() != 7 || !Named(*shape, p, 0, "inputTarget") ||
          p[1].index != geometry || !p[3].element)
        continue;
      const Node& target = *c.source.node;
      // Points are paired by index, so a target with another point count is passed over rather
      // than read out of range.
      if (!target.alive || !target.mesh || target.mesh->points.size() != base.size()) continue;
      double w = Weight(*shape, p[3].index);
      if (w == 0) continue;
      // Each offset is measured from base, not from the running result, so target order does not
      // matter. With base 0, targets 2 and 4 and weights 0.5 and 0.25, the point lands at 0 + 1 +
      // 1 = 2.
      for (size_t i = 0; i < base.size(); ++i)
        for (int k = 0; k < 3; ++k) (*out)[i][k] += w * (target.mesh->points[i][k] - base[i][k]);
    }
    return true;
  }
  return false;
}

}  // namespace kxmaya::detail
