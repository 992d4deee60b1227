// XEPlayControl: the project's "Play Control" as read when it is made.
#pragma once

#include <xsi/scene.h>

namespace xsiexp {

class XEPlayControl {
 public:
  XEPlayControl();
  double TimeToFrame(double seconds) const { return rate * seconds; }
  // Write "current" and "in" of the play control.
  void SetCurrentFrame(double frame);
  void SetInFrame(double frame);

  int in = 0;
  int out = 0;
  int globalIn = 0;
  int globalOut = 0;
  int start = 0;
  int end = 0;
  float rate = 0.0f;
  int frameCount = 0;
  int globalFrameCount = 0;

 private:
  XSI::ProjectItem Property() const;
};

}  // namespace xsiexp
