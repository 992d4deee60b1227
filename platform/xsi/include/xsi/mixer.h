// The animation mixer: tracks, clips and compound clips with their time
// control, and the action sources clips play.
//
// Full names: "<model>.Mixer.<track>.<clip>"; a clip's "ActionClip" holds
// its "weight" (named "Weight"), its action source and its "timectrl".
#pragma once

#include <xsi/scene.h>

namespace XSI {

// The mixer and compound clips: both hold tracks.
class KXXSI_API ClipContainer : public ProjectItem {
 public:
  ClipContainer() = default;
  ClipContainer(const CRef& ref);
  CRefArray GetTracks() const;
};

class KXXSI_API Mixer : public ClipContainer {
 public:
  Mixer() = default;
  Mixer(const CRef& ref);
};

// A track ("mute", "ContainerStart", "ContainerDuration"); its type tells
// shape tracks from animation tracks.
class KXXSI_API Track : public ProjectItem {
 public:
  Track() = default;
  Track(const CRef& ref);
  CRefArray GetClips() const;
};

// A clip or a compound clip.
class KXXSI_API Clip : public ProjectItem {
 public:
  Clip() = default;
  Clip(const CRef& ref);
  // The action source it plays; invalid for compound clips.
  CRef GetSource() const;
};

class KXXSI_API ActionSource : public ProjectItem {
 public:
  ActionSource() = default;
  ActionSource(const CRef& ref);
  CRefArray GetItems() const;
};

// One animated parameter of an action source: target "object.param" and
// the F-curve.
class KXXSI_API AnimationSourceItem : public SIObject {
 public:
  AnimationSourceItem() = default;
  AnimationSourceItem(const CRef& ref);
  CString GetTarget() const;
  bool GetIsActive() const;
  CStatus PutIsActive(bool active);
  CRef GetSource() const;
};

}  // namespace XSI
