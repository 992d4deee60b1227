// The play control's range and rate.
#include "xe/play_control.h"

namespace xsiexp {

using namespace XSI;

XSI::ProjectItem XEPlayControl::Property() const {
  CRefArray props = Application().GetActiveProject().GetProperties();
  return ProjectItem(props.GetItem(CString(L"Play Control")));
}

XEPlayControl::XEPlayControl() {
  ProjectItem pc = Property();
  // Frames are whole numbers here: a fractional in or out is cut toward 0.
  in = static_cast<int>(static_cast<double>(pc.GetParameterValue(L"in")));
  out = static_cast<int>(static_cast<double>(pc.GetParameterValue(L"out")));
  globalIn = static_cast<int>(static_cast<double>(pc.GetParameterValue(L"globalin")));
  globalOut = static_cast<int>(static_cast<double>(pc.GetParameterValue(L"globalout")));
  rate = static_cast<float>(static_cast<double>(pc.GetParameterValue(L"rate")));
  start = in;
  end = out;
  frameCount = out - in + 1;
  globalFrameCount = globalOut - globalIn + 1;
}

void XEPlayControl::SetCurrentFrame(double frame) { Property().PutParameterValue(L"current", CValue(frame)); }

void XEPlayControl::SetInFrame(double frame) { Property().PutParameterValue(L"in", CValue(frame)); }

}  // namespace xsiexp
