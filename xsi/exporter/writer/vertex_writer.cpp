// Vertex items with their envelope weights.
#include "writer/vertex_writer.h"

#include "xe/xe_node.h"
#include "xe/xe_object.h"

namespace XSItoZQR {

using namespace xsiexp;

// Writes one item per vertex with its position and ID, plus a list of node and weight pairs when
// the mesh is enveloped. Deformers are bound to the scene's nodes first, as the node indices
// looked up next depend on it, and a failed binding turns weights off for the whole mesh.
void Vertex::Output() {
  bool useWeights = true;
  if (owner_ && DeformerCount() > 0) useWeights = BindDeformers(owner_->GetNode());
  const int count = GetCount();
  CreateHandle(count, ZQM_VERTEX);
  const int deformers = DeformerCount();
  std::vector<int> nodeIndex(deformers, -1);
  for (int j = 0; j < deformers; ++j)
    if (XENode* node = DeformerNode(j)) nodeIndex[j] = node->GetIndex();
  const bool weighted = HasWeights() && useWeights;
  for (int i = 0; i < count; ++i) {
    XSI::MATH::CVector3 p = positions_.GetOrZero(i);
    zqSetValueFloatX3(&handle_, i, ZQM_POSITION, static_cast<float>(p.GetX()), static_cast<float>(p.GetY()),
                      static_cast<float>(p.GetZ()));
    zqSetValueSint32(&handle_, i, ZQM_ID, positions_.GetMappedIndex(i));
    if (!weighted) continue;
    ZQR_HANDLE list{};
    zqInitHandle(&list, ZQM_ENVWEIGHT);
    for (int j = 0; j < deformers; ++j) {
      double w = Weight(i, j);
      // Skips deformers without a node, whose index stayed -1, and weights that are zero, negative
      // or not a number.
      if (nodeIndex[j] < 0 || !(w > 0.0)) continue;
      ZQR_HANDLE item{};
      zqCreateHandle(&item, 1, ZQM_ENVWEIGHT);
      zqSetValueSint32(&item, 0, ZQM_NODE, nodeIndex[j]);
      // Weights are held as percentages and written as fractions, so 75 becomes 0.75.
      zqSetValueFloat(&item, 0, ZQM_ENVWEIGHT, static_cast<float>(w / 100.0));
      zqAppendHandle(&list, &item);
    }
    // An empty list holds nothing to delete.
    if (zqIsValidHandle(&list)) zqSetValueDataHandle(&handle_, i, ZQM_ENVWEIGHT, &list);
  }
}

}  // namespace XSItoZQR
