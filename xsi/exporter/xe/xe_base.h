// XEBase, the root of every XE item class, and XEBaseArray, the root of
// every list class. An XE item keeps the host reference of what it stands
// for and reads through wrappers made on the spot; containers own their
// parts and delete them through the virtual destructors.
#pragma once

#include <xsi/scene.h>

#include <vector>

#include "xe/cstring_ex.h"

namespace xsiexp {

class XEBase {
 public:
  XEBase() { XEBase::Reset(0); }
  explicit XEBase(const XSI::CRef& ref) : ref_(ref) { XEBase::Reset(0); }
  XEBase(const XEBase& other) = default;
  XEBase& operator=(const XEBase&) = delete;

  virtual ~XEBase();
  virtual void Reset(int count);
  virtual void SetRef(const XSI::CRef& ref) { ref_ = ref; }
  virtual const XSI::CRef* GetRef() const { return &ref_; }
  // A new copy; null for classes that cannot be copied.
  virtual XEBase* Clone() const { return nullptr; }
  virtual bool IsAnimated() const { return animated_; }
  virtual void SetAnimated(bool animated) { animated_ = animated; }
  virtual bool IsSampled() const { return sampled_; }
  virtual void SetSampled(bool sampled) { sampled_ = sampled; }
  virtual int GetCount() const { return count_; }
  virtual void SetCount(int count) { count_ = count; }
  virtual int GetIndex() const { return index_; }
  virtual void SetIndex(int index) { index_ = index; }
  // The item's name as Shift_JIS, valid until the next call on this item.
  virtual const char* GetName();
  virtual bool IsVisible() const;
  // True when a constraining object of `object`, or one further up the
  // chain of constraints, is animated by an FCurve.
  virtual bool IsConstraintAnimated(const XSI::CRef& object) const;
  virtual XSI::Constraint GetConstraint() const;
  virtual void Sample(int frameIndex, double frame);
  virtual void Read() {}
  virtual void Output() {}
  virtual void Reserved1(const char* /*text*/, int /*value*/) {}
  virtual void CreateChildren() {}
  virtual void ReduceKeys() {}

 protected:
  XSI::CRef ref_;
  CStringEX name_;
  int index_ = 0;
  int count_ = 0;
  bool animated_ = false;
  bool sampled_ = false;
};

// A growable list of owned items.
class XEBaseArray {
 public:
  XEBaseArray() = default;
  // The copy owns clones of the source's elements.
  XEBaseArray(const XEBaseArray& other);
  XEBaseArray& operator=(const XEBaseArray&) = delete;

  virtual ~XEBaseArray();
  virtual bool IsAnyAnimated() const;
  virtual bool IsAnySampled() const;
  virtual XEBase* GetAt(int index);
  virtual const XEBase* GetAt(int index) const;
  virtual int GetCount() const { return static_cast<int>(items_.size()); }
  virtual void Output();
  virtual void Sample(int frameIndex, double frame);
  virtual int Read();
  virtual XEBase* NewElement() { return nullptr; }

  // Takes ownership.
  void Add(XEBase* item) { items_.push_back(item); }

 protected:
  std::vector<XEBase*> items_;
};

}  // namespace xsiexp
