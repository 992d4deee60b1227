// Mesh payloads: reading the mesh with its deformers muted, and putting
// the deformers back.
#include "xe/model.h"

#include "xe/cluster.h"
#include "xe/polygon.h"
#include "xe/shape_key.h"
#include "xe/vertex.h"
#include "xe/xe_object.h"

namespace xsiexp {

using namespace XSI;

namespace {

// While it lives the mesh shows no shape key at all: "ShowResult" off with
// no key soloed leaves the combiner's base, whatever drives the weights (a
// muted shape track silences only the weights that come from its clips;
// weights on the cluster, clips elsewhere and a soloed key still move the
// mesh). Puts both values back when it goes.
class ShapesSilenced {
 public:
  explicit ShapesSilenced(const X3DObject& object) {
    CRef ref;
    ref.Set(object.GetFullName() + L".polymsh.clustershapecombiner");
    combiner_ = Operator(ref);
    if (!combiner_.IsValid()) return;
    showResult_ = combiner_.GetParameterValue(L"ShowResult");
    solo_ = combiner_.GetParameterValue(L"SoloIndex");
    combiner_.PutParameterValue(L"ShowResult", CValue(false));
    combiner_.PutParameterValue(L"SoloIndex", CValue(0));
  }
  ~ShapesSilenced() {
    if (!combiner_.IsValid()) return;
    combiner_.PutParameterValue(L"ShowResult", showResult_);
    combiner_.PutParameterValue(L"SoloIndex", solo_);
  }
  ShapesSilenced(const ShapesSilenced&) = delete;
  ShapesSilenced& operator=(const ShapesSilenced&) = delete;

 private:
  Operator combiner_;
  CValue showResult_, solo_;
};

}  // namespace

XEModel::XEModel(XEObject* owner, const CRef& ref)
    : XEBase(ref), owner_(owner), clusters_(owner ? owner->GetClusters() : nullptr) {}

XEModel::~XEModel() {
  // A model dropped or never written must not leave the artist's scene
  // muted.
  RestoreDeformers();
  delete polygons_;
  delete vertices_;
  delete shapeKeys_;
}

bool XEModel::IsAnimated() const { return shapeKeys_ && shapeKeys_->IsAnimated(); }

bool XEModel::IsSampled() const { return shapeKeys_ && shapeKeys_->IsSampled(); }

void XEModel::Sample(int frameIndex, double frame) {
  if (shapeKeys_) shapeKeys_->Sample(frameIndex, frame);
}

void XEModel::Read() {
  if (shapeKeys_) shapeKeys_->Read();
}

void XEModel::Output() { RestoreDeformers(); }

bool XEModel::GetEnvelopeMute(CValue& out) const {
  if (!envelopeMute_.IsValid()) return false;
  out = envelopeMute_.GetValue(kCurrentTime);
  return true;
}

void XEModel::SetEnvelopeMute(const CValue& value) {
  if (envelopeMute_.IsValid()) envelopeMute_.PutValue(value, kCurrentTime);
}

Parameter XEModel::FindShapeTrackMute() const {
  CRefArray tracks = ProjectItem(ref_).GetModel().GetMixer().GetTracks();
  for (long i = 0; i < tracks.GetCount(); ++i)
    if (SIObject(tracks[i]).GetType() == siTrackShapeType) return ProjectItem(tracks[i]).GetParameter(L"mute");
  return Parameter();
}

void XEModel::ReadMesh() {
  X3DObject object(ref_);
  Geometry geometry = object.GetActivePrimitive().GetGeometry(kCurrentTime);

  CRefArray envelopes = object.GetEnvelopes();
  for (long e = 0; e < envelopes.GetCount(); ++e) {
    if (SIObject(envelopes[e]).GetName() != L"Envelope Operator") continue;
    CParameterRefArray parameters = ProjectItem(envelopes[e]).GetParameters();
    for (long p = 0; p < parameters.GetCount(); ++p)
      if (SIObject(parameters[p]).GetName() == L"Mute") {
        envelopeMute_ = Parameter(parameters[p]);
        break;
      }
  }
  if (GetEnvelopeMute(savedEnvelopeMute_) && static_cast<bool>(savedEnvelopeMute_) == false)
    SetEnvelopeMute(CValue(true));

  switch (geometry.GetClassID()) {
    case siNurbsSurfaceMeshID:
      Application().LogMessage(L"Nurbs Surface Mesh >> " + object.GetName(), siWarningMsg);
      return;
    case siPolygonMeshID:
      break;
    default:
      Application().LogMessage(L"Nurbs Curve List or unknown object. >> " + object.GetName(), siWarningMsg);
      return;
  }

  const int clusterIndex = clusters_ ? clusters_->AddMeshClusters(object) : -1;
  XECluster* cluster = clusters_ ? clusters_->ClusterAt(clusterIndex) : nullptr;

  shapeTrackMute_ = FindShapeTrackMute();
  if (shapeTrackMute_.IsValid()) {
    CValue value = shapeTrackMute_.GetValue(kCurrentTime);
    savedShapeMute_ = CValue(true);
    if (static_cast<bool>(value) == false) {
      savedShapeMute_ = CValue(false);
      shapeTrackMute_.PutValue(CValue(true), kCurrentTime);
      shapeMuteChanged_ = CValue(true);
    }
  }

  // The base that morph targets are measured against.
  ShapesSilenced silenced(object);
  CreatePolygons();
  if (!polygons_) return;
  polygons_->ReadFromObject(object, cluster, kCurrentTime);
  if (polygons_->GetCount() <= 0) return;
  CreateVertices();
  if (!vertices_) return;
  vertices_->ReadFromObject(object);
  if (vertices_->GetCount() <= 0) return;
  CreateShapeKeys(cluster);
  SetCount(1);
}

void XEModel::RestoreDeformers() {
  if (restored_) return;
  restored_ = true;
  SetEnvelopeMute(savedEnvelopeMute_);
  // Baked shapes unmute the track while they sample; whoever muted it, it
  // goes back to what it was before the export.
  if (shapeTrackMute_.IsValid() && !savedShapeMute_.IsEmpty() &&
      static_cast<bool>(shapeTrackMute_.GetValue(kCurrentTime)) != static_cast<bool>(savedShapeMute_))
    shapeTrackMute_.PutValue(savedShapeMute_, kCurrentTime);
}

}  // namespace xsiexp
