// XETextureAnim: the animation of one texture: U and V offsets of its
// projection, its blend weight, and the picture change that steps through
// an image sequence, built by XEPicChangeMotion from the image clip's time
// control.
#pragma once

#include "xe/motion.h"

namespace xsiexp {

// Most passes a clip's cycles and bounces give, and most picture keys;
// beyond them the clip changes no picture.
inline constexpr double kMaxPictureCycles = 10000;
inline constexpr double kMaxPictureKeys = 1000000;

class XEPicChangeMotion : public XEMotion {
 public:
  XEPicChangeMotion() = default;
  XEPicChangeMotion(const XEPicChangeMotion&) = default;
  // firstNumber: the picture number of the sequence's first file, so that
  // a clip of "name[1..4]" shows its first file at picture 1.
  virtual void ReadImageClip(const XSI::CRef& imageClip, const XSI::CValueArray& pictureIndices,
                             long firstNumber = 0);
  // Keys from firstKey on for the clip's pictures clipIn..clipOut; the
  // index after the last key written.
  virtual int FillCycle(double start, int clipIn, double end, int clipOut, double keyRate, int firstKey,
                        bool backwards);
  // The picture-list position of a picture number; clamped to the list.
  int PictureIndexOf(double value) const;

 protected:
  XSI::CValueArray pictureIndices_;
  long firstNumber_ = 0;
};

class XETextureAnim : public XEBase {
 public:
  XETextureAnim() = default;
  ~XETextureAnim() override;
  int GetCount() const override;
  void Sample(int frameIndex, double frame) override;
  void Read() override;
  void Output() override;
  virtual void ReadFromShader(const XSI::CRef& shader, const XSI::CRef& projectionDefinition, bool altV, bool altU);
  virtual void ReadBlendParameter(const XSI::CRef& ref, const XSI::Parameter& blend);
  virtual void SetBlendParameter(const XSI::Parameter& blend, const XSI::CString& name);
  virtual void ReadPictureChange(const XSI::CRef& imageClip, const XSI::CValueArray& pictureIndices,
                                 long firstNumber = 0);
  virtual void ReadProjection(const XSI::CRef& projectionDefinition);
  void SetWeightFactor(double factor) { weightFactor_ = factor; }

 protected:
  // A parameter of the projection definition by script name.
  XSI::Parameter ProjectionParameter(const wchar_t* name) const;

  XEMotion* uOffset_ = nullptr;  // owned; each null unless the option asks for it
  XEMotion* vOffset_ = nullptr;
  XEPicChangeMotion* pictureChange_ = nullptr;
  XEMotion* blend_ = nullptr;
  bool altV_ = false, altU_ = false;
  double weightFactor_ = 1.0;
  XSI::Parameter blendParameter_;
  XSI::Parameter projtrs_;
  XSI::CRef projectionDefinition_;
  XSI::CParameterRefArray projectionParameters_;
  XSI::CString blendName_;
};

}  // namespace xsiexp
