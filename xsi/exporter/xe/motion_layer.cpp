// A mixer layer's range and weight.
#include "xe/motion_layer.h"

#include <xsi/mixer.h>

#include "xe/motion.h"
#include "xe/play_control.h"

namespace xsiexp {

using namespace XSI;

XETRSMotionLayer::XETRSMotionLayer(const XETRSMotionLayer& other)
    : XEBase(other),
      start(other.start),
      duration(other.duration),
      weight_(other.weight_ ? static_cast<XEMotion*>(other.weight_->Clone()) : nullptr) {}

XETRSMotionLayer::~XETRSMotionLayer() { delete weight_; }

void XETRSMotionLayer::Init(const CRef& track, int index) {
  SetRef(track);
  SetIndex(index);
  XEPlayControl playControl;
  ProjectItem item(track);
  start = playControl.TimeToFrame(static_cast<double>(item.GetParameterValue(L"ContainerStart")));
  duration = playControl.TimeToFrame(static_cast<double>(item.GetParameterValue(L"ContainerDuration")));
}

void XETRSMotionLayer::Read() {
  CRefArray clips = XSI::Track(ref_).GetClips();
  if (clips.GetCount() == 1) {
    XEMotion* read = NewWeightMotion();
    if (!read) return;
    read->ReadParameter(ProjectItem(clips[0]).GetParameter(L"weight"));
    int n = read->GetCount();
    const std::vector<MotionKey>& keys = read->Keys();
    // Keys that start after the layer's first frame get a key there that
    // holds the first value.
    const bool lead = n > 0 && start - 1.0 + keys[0].frame != start;
    if (lead) ++n;
    if (n > 0) {
      CreateChildren();
      if (weight_) {
        weight_->SetKeyCount(n);
        if (lead) weight_->SetKey(0, start, keys[0].value, 0, 0, 0, 0);
        const int first = lead ? 1 : 0;
        for (int i = 0; i < read->GetCount() && i < static_cast<int>(keys.size()); ++i) {
          const MotionKey& k = keys[i];
          weight_->SetKey(i + first, static_cast<float>(start - 1.0 + k.frame), k.value, k.outX, k.outY, k.inX,
                          k.inY);
        }
        SetAnimated(true);
      }
    }
    delete read;
  } else if (clips.GetCount() >= 2) {
    CreateChildren();
    if (weight_) {
      weight_->SetKeyCount(2);
      weight_->SetKey(0, start, 1.0, 0, 0, 0, 0);
      weight_->SetKey(1, start + duration, 1.0, 0, 0, 0, 0);
      SetAnimated(true);
    }
  }
}

}  // namespace xsiexp
