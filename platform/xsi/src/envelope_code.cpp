// Envelopes built in code, and objects moved below others, for meshes too
// large for a fixture.
#include "mesh.h"

#include <xsi/host.h>

namespace kxxsi {

using namespace detail;

// Every check, the lookup of all deformers included, comes before the first change to the
// primitive, so a refused call leaves no half-built cluster or operator behind.
bool AddEnvelope(const std::string& object, const std::vector<std::string>& deformers,
                 const std::vector<double>& weights, std::string* error) {
  ObjPtr o = FindByFullName(FromUtf8(object));
  ObjPtr primitive = o ? o->primitive : nullptr;
  if (!primitive || !primitive->mesh) {
    *error = "\"" + object + "\" is no polygon mesh";
    return false;
  }
  const int points = primitive->mesh->topology->pointCount;
  // 8 points and 2 deformers need 16 weights. The cast makes the product a size_t, so a large mesh
  // does not overflow an int.
  if (deformers.empty() || weights.size() != static_cast<size_t>(points) * deformers.size()) {
    *error = "an envelope has at least one deformer and one weight per point and deformer";
    return false;
  }
  std::vector<ObjPtr> found;
  for (const std::string& name : deformers) {
    ObjPtr d = FindByFullName(FromUtf8(name));
    if (!d || !IsX3D(d->classId)) {
      *error = "deformer \"" + name + "\" is no object";
      return false;
    }
    found.push_back(d);
  }
  // As a fixture's envelope: it weights a cluster of every point.
  ObjPtr cluster = NewObj(siClusterID, L"EnvelopWeightCls", siVertexCluster, primitive);
  cluster->elements.resize(points);
  for (int i = 0; i < points; ++i) cluster->elements[i] = i;
  primitive->clusters.push_back(cluster);
  ObjPtr envelope = NewObj(siEnvelopeID, L"Envelope Operator", siEnvelopeOpType, primitive);
  envelope->target = cluster;
  primitive->operators.push_back(envelope);
  AddParam(envelope, L"Mute", CValue(false));
  // The number of weights per point, which equals the number of deformers.
  envelope->valueSize = static_cast<long>(found.size());
  envelope->values = std::make_shared<std::vector<double>>(weights);
  envelope->deformers.assign(found.begin(), found.end());
  SceneChanged();
  return true;
}

bool MoveUnder(const std::string& object, const std::string& parent, std::string* error) {
  ObjPtr o = FindByFullName(FromUtf8(object)), p = FindByFullName(FromUtf8(parent));
  if (!o || !p || !IsX3D(o->classId) || !IsX3D(p->classId) || o == p) {
    *error = "\"" + object + "\" cannot go below \"" + parent + "\"";
    return false;
  }
  // Climbs from the new parent to the root. With A above B above C, moving A below C meets A on
  // the way up and is refused, as the tree would otherwise become a ring.
  for (ObjPtr up = p->parent.lock(); up; up = up->parent.lock())
    if (up == o) {
      *error = "\"" + parent + "\" lies below \"" + object + "\"";
      return false;
    }
  // Has to come before the parent is overwritten, since the old parent is found through it. The
  // local pointer keeps the object alive while it is in no list of children.
  if (ObjPtr old = o->parent.lock()) std::erase(old->children, o);
  o->parent = p;
  p->children.push_back(o);
  SceneChanged();
  return true;
}

}  // namespace kxxsi
