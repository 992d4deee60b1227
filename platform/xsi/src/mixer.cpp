// The animation mixer's classes over the scene's objects.
#include "object.h"

#include <xsi/scene.h>

namespace XSI {

using namespace kxxsi::detail;

namespace {

// Each constructor keeps the given reference only if its class ID fits, and leaves the wrapper
// empty otherwise. Each accessor turns the stored reference back into the shared object and reads
// its fields, so nothing is cached here. The way down leads from a model's mixer through tracks
// and clips to the action source among the properties of a clip's "ActionClip", and from there to
// its items. An empty reference gives an empty result, or a failure status when writing.
ObjPtr P(const CBase& b) { return b.GetRef().IsValid() ? b.GetRef().Obj() : nullptr; }

template <siClassID... Ids>
CRef Only(const CRef& ref) {
  return ref.IsValid() && ((ref.GetClassID() == Ids) || ...) ? ref : CRef();
}

// siUnknownClassID as the second class means there is none; without that test, children of unknown
// class would match the default argument.
CRefArray Children(const ObjPtr& o, siClassID a, siClassID b = siUnknownClassID) {
  CRefArray refs;
  if (o)
    for (const auto& c : o->children)
      if (c->alive && (c->classId == a || (b != siUnknownClassID && c->classId == b))) refs.Add(CRef(c));
  return refs;
}

}  // namespace

ClipContainer::ClipContainer(const CRef& ref) { ref_ = Only<siMixerID, siClipContainerID>(ref); }
Mixer::Mixer(const CRef& ref) { ref_ = Only<siMixerID>(ref); }
Track::Track(const CRef& ref) { ref_ = Only<siTrackID>(ref); }
Clip::Clip(const CRef& ref) { ref_ = Only<siClipID, siClipContainerID>(ref); }
ActionSource::ActionSource(const CRef& ref) { ref_ = Only<siActionSourceID>(ref); }
AnimationSourceItem::AnimationSourceItem(const CRef& ref) { ref_ = Only<siAnimationSourceItemID>(ref); }

Mixer Model::GetMixer() const {
  ObjPtr o = P(*this);
  return o && o->mixer && o->mixer->alive ? Mixer(CRef(o->mixer)) : Mixer();
}

CRefArray ClipContainer::GetTracks() const { return Children(P(*this), siTrackID); }
CRefArray Track::GetClips() const { return Children(P(*this), siClipID, siClipContainerID); }

CRef Clip::GetSource() const {
  // FindProperty accepts a null owner, so an empty clip needs no check of its own here.
  ObjPtr action = FindProperty(P(*this), L"ActionClip");
  if (action)
    for (const auto& p : action->properties)
      if (p->alive && p->classId == siActionSourceID) return CRef(p);
  return CRef();
}

CRefArray ActionSource::GetItems() const { return Children(P(*this), siAnimationSourceItemID); }

CString AnimationSourceItem::GetTarget() const { return P(*this) ? CString(P(*this)->targetText) : CString(); }
bool AnimationSourceItem::GetIsActive() const { return P(*this) && P(*this)->active; }
CStatus AnimationSourceItem::PutIsActive(bool active) {
  if (!P(*this)) return CStatus::Fail;
  P(*this)->active = active;
  return CStatus::OK;
}
CRef AnimationSourceItem::GetSource() const {
  ObjPtr o = P(*this);
  return o && o->source && o->source->alive ? CRef(o->source) : CRef();
}

}  // namespace XSI
