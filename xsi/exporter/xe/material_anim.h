// XEMaterialAnim: the animated channels of one material (transparency,
// diffuse, specular, ambient), read from the surface shader and every
// shader below it, sampled per frame when the keys are baked.
#pragma once

#include "xe/motion.h"

namespace xsiexp {

class XEMaterialAnim : public XEBase {
 public:
  XEMaterialAnim() = default;
  ~XEMaterialAnim() override;
  // The keys of every channel there is.
  int GetCount() const override;
  void Sample(int frameIndex, double frame) override;
  void Output() override;
  virtual void ReadFromShader(const XSI::CRef& shader);
  void Read(const XSI::CRef& shader) {
    SetRef(shader);
    ReadFromShader(shader);
  }

  // The material reader names the parameters behind the colours it took.
  void SetInvert(bool invert) { invert_ = invert; }
  void SetTransparencyParameter(const XSI::Parameter& p) { transparencyParameter_ = p; }
  void SetDiffuseParameter(const XSI::Parameter& p) { diffuseParameter_ = p; }
  void SetSpecularParameter(const XSI::Parameter& p) { specularParameter_ = p; }
  void SetAmbientParameter(const XSI::Parameter& p) { ambientParameter_ = p; }

 protected:
  XEMotion* transparency_ = nullptr;  // owned; each null unless the option asks for it
  XERGBAnim* diffuse_ = nullptr;
  XERGBAnim* specular_ = nullptr;
  XERGBAnim* ambient_ = nullptr;
  bool invert_ = false;
  XSI::Parameter transparencyParameter_;
  XSI::Parameter diffuseParameter_;
  XSI::Parameter specularParameter_;
  XSI::Parameter ambientParameter_;
};

}  // namespace xsiexp
