// Material colour and transparency animation.
#include "xe/material_anim.h"

#include <algorithm>

namespace xsiexp {

using namespace XSI;

// Collects the keys of a material's transparency and colour channels from a shader and,
// recursively, the shaders below it, then samples and writes them. A null channel is skipped
// throughout. Parameters and the invert flag handed in by the setters have to be in place before
// Read, because ReadFromShader prefers them to its own lookup by name.
XEMaterialAnim::~XEMaterialAnim() {
  delete transparency_;
  delete diffuse_;
  delete specular_;
  delete ambient_;
}

int XEMaterialAnim::GetCount() const {
  int total = transparency_ ? transparency_->GetCount() : 0;
  for (const XERGBAnim* c : {diffuse_, specular_, ambient_})
    if (c) total += c->GetTotalKeyCount();
  return total;
}

void XEMaterialAnim::ReadFromShader(const CRef& shaderRef) {
  Shader shader(shaderRef);
  if (!shader.IsValid()) return;
  if (transparency_) {
    if (!transparencyParameter_.IsValid()) transparencyParameter_ = shader.GetParameter(L"transparency");
    if (transparencyParameter_.IsValid())
      transparency_->ReadSubParameter(transparencyParameter_, L"alpha");
    else
      transparency_->ReadParameter(shader.GetParameter(L"transp"));
    if (transparency_->IsAnimated()) {
      if (invert_) transparency_->ComplementValues();
      SetAnimated(true);
    }
  }
  struct Colour {
    XERGBAnim* channel;
    Parameter& parameter;
    const wchar_t* name;
    const wchar_t* other;
  };
  Colour colours[3] = {{diffuse_, diffuseParameter_, L"diffuse", L"color"},
                       {specular_, specularParameter_, L"specular", nullptr},
                       {ambient_, ambientParameter_, L"ambient", nullptr}};
  for (Colour& c : colours) {
    if (!c.channel) continue;
    // A copy, so that a parameter found by name is not stored in the member: each shader of the
    // recursion does its own lookup, while a parameter set beforehand serves for all of them.
    Parameter p = c.parameter;
    if (!p.IsValid()) p = shader.GetParameter(c.name);
    if (!p.IsValid() && c.other) p = shader.GetParameter(c.other);
    if (!p.IsValid()) continue;
    c.channel->ReadSubParameters(p);
    if (c.channel->IsAnyAnimated()) SetAnimated(true);
  }
  CRefArray subs = shader.GetShaders();
  for (long i = 0; i < subs.GetCount(); ++i) ReadFromShader(subs[i]);
}

void XEMaterialAnim::Sample(int frameIndex, double frame) {
  if (transparency_ && transparencyParameter_.IsValid() && transparency_->GetCount() > 0) {
    // Clamped before the inversion, so the sample stays within 0 to 1: an alpha of 0.3 is stored
    // as 0.7 when inverted, and 1.4 counts as 1.
    double value = std::clamp(static_cast<double>(transparencyParameter_.GetParameterValue(L"alpha", frame)), 0.0, 1.0);
    transparency_->SampleValue(frameIndex, frame, invert_ ? 1.0 - value : value);
  }
  // The colours are sampled only when the material's animation as a whole is marked sampled;
  // transparency above depends on its own key count instead.
  if (!IsSampled()) return;
  for (XERGBAnim* c : {diffuse_, specular_, ambient_})
    if (c) c->SampleParameters(frameIndex, frame);
}

void XEMaterialAnim::Output() {
  if (transparency_) transparency_->OutputKeys(false);
  for (XERGBAnim* c : {diffuse_, specular_, ambient_})
    if (c) c->OutputKeys(false);
}

}  // namespace xsiexp
