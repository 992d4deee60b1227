// Vertex lists: positions and envelope weights.
#include "xe/vertex.h"

#include "xe/xe_node.h"

namespace xsiexp {

using namespace XSI;

// Reads a mesh's points and envelope from the host and ties the envelope's deformers to nodes of
// the exported tree. The points come first, and an object without them gets no envelope read.
// ReadEnvelope stores weights and deformers and leaves a null node for each deformer;
// BindDeformers fills these in later and needs the node tree to exist.
XEVertex::~XEVertex() = default;

void XEVertex::CreateChildren() { deformerNodes_.assign(deformers_.GetCount(), nullptr); }

bool XEVertex::ReadPoints(const Geometry& geometry, const CString& ownerName) {
  CPointRefArray points = geometry.GetPoints();
  SetCount(static_cast<int>(points.GetCount()));
  if (GetCount() == 0) {
    Application().LogMessage(L"Geometry Point Count of Zero : " + ownerName, siWarningMsg);
    return false;
  }
  positions_.SetAll(points.GetPositionArray(), points.GetIndexArray());
  return true;
}

void XEVertex::ReadFromObject(const X3DObject& object) {
  SetRef(object.GetRef());
  Geometry geometry = object.GetActivePrimitive().GetGeometry(kCurrentTime);
  if (!ReadPoints(geometry, object.GetFullName())) return;
  CRefArray clusters = geometry.GetClusters();
  for (long c = 0; c < clusters.GetCount(); ++c) {
    CRefArray envelopes = SceneItem(clusters[c]).GetEnvelopes();
    for (long e = 0; e < envelopes.GetCount(); ++e)
      if (envelopes[e].GetClassID() == siEnvelopeID) {
        ReadEnvelope(Envelope(envelopes[e]));
        break;
      }
  }
}

void XEVertex::ReadFromPrimitive(const Primitive& primitive, double time) {
  SetRef(primitive.GetRef());
  ReadPoints(primitive.GetGeometry(time), primitive.GetFullName());
}

void XEVertex::ReadEnvelope(const Envelope& envelope) {
  weights_ = envelope.GetWeights(CTime()).GetArray();
  deformers_ = envelope.GetDeformers();
  CreateChildren();
}

double XEVertex::Weight(int point, int deformer) const {
  // Weights lie point by point, one for each deformer: with 3 deformers, point 2 and deformer 1 is
  // at 2 * 3 + 1 = 7. The range test covers only the whole index, so deformer must stay below
  // DeformerCount.
  long at = static_cast<long>(point) * deformers_.GetCount() + deformer;
  return at >= 0 && at < weights_.GetCount() ? weights_[at] : 0.0;
}

bool XEVertex::BindDeformers(XENode* node) {
  if (!node) return false;
  const CRef& object = *node->GetRef();
  for (size_t i = 0; i < deformerNodes_.size(); ++i)
    if (deformers_[static_cast<long>(i)] == object) {
      deformerNodes_[i] = node;
      break;
    }
  // Bindings gather in deformerNodes_ across the recursion, so the search stops as soon as the
  // last null is filled, in whichever branch; without deformers it is true at once.
  bool bound = true;
  for (XENode* n : deformerNodes_)
    if (!n) bound = false;
  if (!bound && node->FirstChild()) bound = BindDeformers(static_cast<XENode*>(node->FirstChild()));
  for (XENodeInfo* child : node->FurtherChildren()) {
    if (bound) break;
    bound = BindDeformers(static_cast<XENode*>(child));
  }
  return bound;
}

}  // namespace xsiexp
