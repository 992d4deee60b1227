// Key lists: one list item per kept key, with interpolation and tangents
// for copied keys.
#include "writer/motion_writer.h"

#include "xe/export_options.h"

namespace XSItoZQR {

using namespace xsiexp;
using XSI::CString;

int KeyTypeCode(int interpolation, bool si3dStyle, bool last) {
  if (last) return si3dStyle ? 260 : 516;
  switch (interpolation) {
    case 0:
    case 3: return si3dStyle ? 261 : 514;
    case 1: return si3dStyle ? 259 : 515;
    case 2: return si3dStyle ? 257 : 513;
    default: return 513;
  }
}

Motion::Motion(int kind) : ZQRHandle(0), keyItemType_(kind == 2 ? ZQM_TFLOATKEY : ZQM_FLOATKEY) {
  zqInitHandle(&handle_, keyItemType_);
  if (kind == 0) SetSampled(true);
  si3dStyle_ = CurrentExportOptions && CurrentExportOptions->xsiIsSI3DObject == 1;
}

Motion::Motion(const Motion& other) : XEMotion(other), ZQRHandle(other.keyItemType_), keyItemType_(other.keyItemType_) {
  handle_ = other.handle_;
}

Motion::~Motion() = default;

void Motion::OutputKeys(bool reduce) {
  // Every stored key is visited: thinning only marks the dropped ones.
  const int stored = static_cast<int>(keys_.size());
  if (reduce) ReduceKeys();
  const int n = GetCount();
  if (n <= 0) return;
  if (IsSampled()) keyItemType_ = ZQM_FLOATKEY;
  zqCreateHandle(&handle_, n, keyItemType_);
  const bool typed = keyItemType_ == static_cast<int>(ZQM_TFLOATKEY);
  int j = 0;
  for (int k = 0; k < stored && j < n; ++k) {
    const MotionKey& key = keys_[k];
    if (key.dropped) continue;
    zqSetValueFloat(&handle_, j, ZQM_FRAME, static_cast<float>(key.frame));
    zqSetValueFloat(&handle_, j, ZQM_KEY, static_cast<float>(key.value));
    if (typed) {
      zqSetValueSint32(&handle_, j, ZQM_TYPE, KeyTypeCode(key.interpolation, si3dStyle_, j == n - 1));
      zqSetValueFloatX3(&handle_, j, ZQM_OUTPARAM, static_cast<float>(key.outX), static_cast<float>(key.outY), 0.0f);
      zqSetValueFloatX3(&handle_, j, ZQM_INPARAM, static_cast<float>(key.inX), static_cast<float>(key.inY), 0.0f);
    }
    ++j;
  }
}

namespace {

// Each channel writes its list, then the owner keeps copies of the handles.
void CopyHandles(XEVector3Anim& anim, ZQR_HANDLE* handles, int count) {
  for (int i = 0; i < count; ++i)
    if (auto* m = dynamic_cast<Motion*>(anim.Channel(i))) handles[i] = *m->GetHandle();
}

}  // namespace

Vector3Anim::Vector3Anim() { Adopt(new Motion(2), new Motion(2), new Motion(2)); }

Vector3Anim::Vector3Anim(const CString& x, const CString& y, const CString& z) : Vector3Anim() {
  SetChannelNames(x, y, z);
}

Vector3Anim::Vector3Anim(const Vector3Anim& other) : XEVector3Anim(other) {
  for (int i = 0; i < 3; ++i) handles_[i] = other.handles_[i];
}

void Vector3Anim::OutputKeys(bool reduce) {
  XEVector3Anim::OutputKeys(reduce);
  CopyHandles(*this, handles_, 3);
}

RGBAnim::RGBAnim() { Adopt(new Motion(2), new Motion(2), new Motion(2)); }

RGBAnim::RGBAnim(const RGBAnim& other) : XERGBAnim(other) {
  for (int i = 0; i < 3; ++i) handles_[i] = other.handles_[i];
}

void RGBAnim::OutputKeys(bool reduce) {
  XEVector3Anim::OutputKeys(reduce);
  CopyHandles(*this, handles_, 3);
}

RGBAAnim::RGBAAnim() { Adopt(new Motion(2), new Motion(2), new Motion(2), new Motion(2)); }

RGBAAnim::RGBAAnim(const RGBAAnim& other) : XERGBAAnim(other) {
  for (int i = 0; i < 4; ++i) handles_[i] = other.handles_[i];
}

void RGBAAnim::OutputKeys(bool reduce) {
  XEVector3Anim::OutputKeys(reduce);
  CopyHandles(*this, handles_, 4);
}

}  // namespace XSItoZQR
