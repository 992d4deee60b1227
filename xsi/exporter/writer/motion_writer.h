// XSItoZQR::Motion: a channel that writes its keys as one key list of the
// scene, and the three- and four-channel forms that keep the handles of
// their channels' lists for the owner to link.
#pragma once

#include "writer/zqr_handle.h"
#include "xe/motion.h"

namespace XSItoZQR {

// Interpolation code of a written key (the scene format's key type names).
int KeyTypeCode(int interpolation, bool si3dStyle, bool last);

class Motion : public xsiexp::XEMotion, public ZQRHandle {
 public:
  // Kind 0: sampled, written as ZQM_FLOATKEY; kind 2: ZQM_TFLOATKEY; other
  // kinds ZQM_FLOATKEY.
  explicit Motion(int kind);
  Motion(const Motion& other);
  ~Motion() override;
  XEBase* Clone() const override { return new Motion(*this); }
  // Writes the kept keys; nothing when none is left.
  void OutputKeys(bool reduce) override;
  int KeyItemType() const { return keyItemType_; }

 private:
  int keyItemType_;
};

class Vector3Anim : public xsiexp::XEVector3Anim {
 public:
  Vector3Anim();
  Vector3Anim(const XSI::CString& x, const XSI::CString& y, const XSI::CString& z);
  Vector3Anim(const Vector3Anim& other);
  XEVector3Anim* Clone() const override { return new Vector3Anim(*this); }
  void OutputKeys(bool reduce) override;
  // X, Y, Z key lists, valid after OutputKeys.
  virtual ZQR_HANDLE* GetKeyHandles() { return handles_; }

 private:
  ZQR_HANDLE handles_[3] = {};
};

class RGBAnim : public xsiexp::XERGBAnim {
 public:
  RGBAnim();
  RGBAnim(const RGBAnim& other);
  XEVector3Anim* Clone() const override { return new RGBAnim(*this); }
  void OutputKeys(bool reduce) override;
  virtual ZQR_HANDLE* GetKeyHandles() { return handles_; }

 private:
  ZQR_HANDLE handles_[3] = {};
};

class RGBAAnim : public xsiexp::XERGBAAnim {
 public:
  RGBAAnim();
  RGBAAnim(const RGBAAnim& other);
  XEVector3Anim* Clone() const override { return new RGBAAnim(*this); }
  void OutputKeys(bool reduce) override;
  virtual ZQR_HANDLE* GetKeyHandles() { return handles_; }

 private:
  ZQR_HANDLE handles_[4] = {};
};

}  // namespace XSItoZQR
