// An exported top object: its parts, and the sampling of its animation.
#include "xe/xe_object.h"

#include <cmath>

#include "progress.h"
#include "xe/cluster.h"
#include "xe/picture.h"
#include "xe/xe_node.h"
#include "xe/xsi_helpers.h"

namespace xsiexp {

using namespace XSI;

// Builds one exported object's clusters and node tree, samples its animation, then outputs the
// result. CreateChildren has to run before Read, because Read and the sampling loops work on the
// tree it makes. Read lets the nodes and layers read themselves, samples animated materials, and
// then picks a path: frame by frame over the play control's range, or one pass per motion layer
// when a layer array exists. Layers are keyed by track, and a layer's position in the array is the
// index that the duration and start getters and the layer pass use.
int XETRSMotionLayerArray::FindOrAdd(const CRef& track) {
  for (int i = 0; i < GetCount(); ++i) {
    XETRSMotionLayer* layer = Layer(i);
    if (layer && layer->Track() == track) return i;
  }
  auto* layer = static_cast<XETRSMotionLayer*>(NewElement());
  int index = GetCount();
  layer->Init(track, index);
  Add(layer);
  return index;
}

XEObject::XEObject(const CRef& ref) : XEBase(ref) {
  // During construction this resolves to XEObject's own Initialize, so an override in a derived
  // class does not run here.
  Initialize();
  scaleInheritOff_ = static_cast<bool>(ProjectItem(ref).GetParameterValue(L"siscaling")) ? 0 : 1;
  ProgressSetText(std::string("output top node >> ") + GetName() + "...");
}

XEObject::~XEObject() {
  // Nodes first: a model going away may still reach its clusters.
  delete node_;
  delete clusters_;
  delete pictures_;
  delete layers_;
  delete playControl_;
}

void XEObject::Initialize() {
  // Owned pointers are overwritten without being freed, so this suits only a newly constructed
  // object.
  counter_ = 0;
  pictures_ = nullptr;
  clusters_ = nullptr;
  node_ = nullptr;
  layers_ = nullptr;
  playControl_ = new XEPlayControl;
}

void XEObject::CreateChildren() {
  // The cluster array exists before the nodes are built, so GetClusters already works during
  // Build.
  clusters_ = new XEClusterArray(nullptr);
  node_ = new XENode(this);
  node_->Build();
  layers_ = nullptr;
}

XETRSMotionLayer* XEObject::GetMotionLayer(const CRef& track) {
  if (!layers_) return nullptr;
  // Asking for an unknown track appends a layer for it, so this lookup can grow the array.
  return layers_->Layer(layers_->FindOrAdd(track));
}

double XEObject::GetLayerDuration(int i) const {
  if (!layers_ || i < 0 || i >= layers_->GetCount()) return 0.0;
  return layers_->Layer(i)->duration;
}

double XEObject::GetLayerStart(int i) const {
  if (!layers_ || i < 0 || i >= layers_->GetCount()) return 0.0;
  return layers_->Layer(i)->start;
}

void XEObject::Read() {
  if (node_) node_->Read();
  if (layers_) layers_->Read();
  // Runs ahead of the early return below, so animated materials are sampled even when the node
  // tree is static.
  if (XEMaterialArray* materials = clusters_ ? clusters_->GetMaterials() : nullptr;
      materials && materials->IsAnySampled() && materials->IsAnyAnimated()) {
    const XEPlayControl& pc = *playControl_;
    for (int i = 0; i < pc.frameCount; ++i) materials->Sample(i, pc.in + i);
  }
  if (!node_ || !node_->IsSampled() || !node_->IsAnimated()) return;
  ProgressSetText(std::string("get animation >> ") + GetName() + "...");
  if (layers_)
    SampleLayers();
  else
    SampleFrames();
}

void XEObject::SampleFrames() {
  const XEPlayControl& pc = *playControl_;
  int total = ProgressGetRange();
  // Each frame advances the bar by a hundredth of the old range. With a range of 50 the step is
  // 0.5, so the truncated position, and with it the text, changes on every second frame.
  double step = total / 100.0;
  ProgressAddRange(static_cast<int>(std::trunc(total + step * pc.frameCount)));
  int last = total;
  double acc = step;
  for (int m = 0; m < pc.frameCount; ++m) {
    double frame = pc.in + m;
    Sample(m, frame);
    node_->Sample(m, frame);
    int position = static_cast<int>(std::trunc(total + acc));
    if (position != last) {
      ProgressSetText("get animation frame >> " + CValue(frame).GetAsText().GetAsciiString() + "...");
      last = position;
      ProgressSetPosition(position);
    }
    acc += step;
  }
}

void XEObject::SampleLayers() {
  auto mute = [](XETRSMotionLayer* layer, bool muted) {
    ProjectItem(layer->Track()).PutParameterValue(L"mute", CValue(muted));
  };
  int count = layers_->GetCount();
  int total = ProgressGetRange();
  double step = total / 100.0;
  ProgressAddRange(static_cast<int>(std::trunc(count * step + total)));
  // All tracks start muted so that each pass evaluates one track alone.
  for (int i = 0; i < count; ++i) mute(layers_->Layer(i), true);
  int last = total;
  double acc = step;
  for (int i = 0; i < count; ++i) {
    XETRSMotionLayer* layer = layers_->Layer(i);
    double start = layer->start, end = layer->start + layer->duration;
    mute(layer, false);
    // The refresh happens one frame past the start, so going back to the start is a real frame
    // change before sampling.
    playControl_->SetCurrentFrame(start + 1.0);
    RunXsiCommand(L"Refresh", CValue(CString(L"")));
    playControl_->SetCurrentFrame(start);
    int j = 0;
    // The end frame is included: start 10 and duration 5 give frames 10 to 15, stored at indices 0
    // to 5.
    for (double t = start; t < end + 1.0; t += 1.0) {
      Sample(j, t);
      node_->SampleLayer(j, t, i);
      node_->Sample(j, t);
      ++j;
    }
    int position = static_cast<int>(std::trunc(total + acc));
    if (position != last) {
      ProgressSetText("get animation Layer >> " + std::to_string(i) + "...");
      ProgressSetPosition(position);
      last = position;
    }
    mute(layer, true);
    acc += step;
  }
  for (int i = 0; i < count; ++i) mute(layers_->Layer(i), false);
}

void XEObject::Output() {
  if (node_) node_->Output();
  if (layers_ && layers_->GetCount() > 0) layers_->Output();
}

}  // namespace xsiexp
