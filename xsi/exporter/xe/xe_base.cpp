// XEBase and XEBaseArray.
#include "xe/xe_base.h"

#include "xe/xsi_helpers.h"

namespace xsiexp {

using namespace XSI;

// Holds the default state and host lookups shared by items, and the list that owns items and hands
// Read, Sample and Output on to them in order. Null items are allowed in a list and skipped by
// these passes. The animated and sampled flags are only stored here; the list reports whether one
// of its items has them set.
XEBase::~XEBase() = default;

void XEBase::Reset(int count) {
  index_ = 0;
  count_ = count;
  animated_ = false;
  sampled_ = false;
}

const char* XEBase::GetName() {
  name_.Assign(SIObject(ref_).GetName());
  return name_.GetAnsiText();
}

bool XEBase::IsVisible() const { return IsNodeVisible(ref_); }

// Looks first at the animated parameters of each constraining object, then climbs to that object's
// own constraints. The climb ends at an object without constraints, so the chain must not loop
// back.
bool XEBase::IsConstraintAnimated(const CRef& object) const {
  CRefArray constraints = X3DObject(object).GetKinematics().GetConstraints();
  for (long c = 0; c < constraints.GetCount(); ++c) {
    CRefArray by = Constraint(constraints[c]).GetConstraining();
    for (long b = 0; b < by.GetCount(); ++b) {
      CRefArray params = X3DObject(by[b]).GetNodeAnimatedParameters(siFCurveSource, false);
      for (long p = 0; p < params.GetCount(); ++p)
        if (Parameter(params[p]).IsAnimated(siFCurveSource)) return true;
      if (IsConstraintAnimated(by[b])) return true;
    }
  }
  return false;
}

// Answers the constraint named like the object itself, else the last in the list, else an empty
// Constraint.
Constraint XEBase::GetConstraint() const {
  CRefArray constraints = X3DObject(ref_).GetKinematics().GetConstraints();
  Constraint answer;
  CString own = SIObject(ref_).GetName();
  for (long c = 0; c < constraints.GetCount(); ++c) {
    answer = Constraint(constraints[c]);
    if (answer.GetName() == own) break;
  }
  return answer;
}

void XEBase::Sample(int, double) {}

XEBaseArray::XEBaseArray(const XEBaseArray& other) {
  items_.reserve(other.items_.size());
  // Null stays null and a class without Clone gives null too, so the positions match the source's.
  for (XEBase* item : other.items_) items_.push_back(item ? item->Clone() : nullptr);
}

XEBaseArray::~XEBaseArray() {
  for (XEBase* item : items_) delete item;
}

bool XEBaseArray::IsAnyAnimated() const {
  for (const XEBase* item : items_)
    if (item && item->IsAnimated()) return true;
  return false;
}

bool XEBaseArray::IsAnySampled() const {
  for (const XEBase* item : items_)
    if (item && item->IsSampled()) return true;
  return false;
}

XEBase* XEBaseArray::GetAt(int index) {
  return index < 0 || index >= GetCount() ? nullptr : items_[index];
}

const XEBase* XEBaseArray::GetAt(int index) const {
  return index < 0 || index >= GetCount() ? nullptr : items_[index];
}

void XEBaseArray::Output() {
  for (XEBase* item : items_)
    if (item) item->Output();
}

void XEBaseArray::Sample(int frameIndex, double frame) {
  for (XEBase* item : items_)
    if (item) item->Sample(frameIndex, frame);
}

int XEBaseArray::Read() {
  for (XEBase* item : items_)
    if (item) item->Read();
  return 0;
}

}  // namespace xsiexp
