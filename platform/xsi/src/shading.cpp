// Materials' and shaders' connections, colour parameters, image clips and
// texture layers over the scene's objects.
#include "object.h"

#include <xsi/scene.h>

namespace XSI {

using namespace kxxsi::detail;

namespace {

ObjPtr P(const CBase& b) { return b.GetRef().IsValid() ? b.GetRef().Obj() : nullptr; }

template <siClassID... Ids>
CRef Only(const CRef& ref) {
  return ref.IsValid() && ((ref.GetClassID() == Ids) || ...) ? ref : CRef();
}

CRefArray Alive(const std::vector<ObjPtr>& list) {
  CRefArray refs;
  for (const auto& o : list)
    if (o->alive) refs.Add(CRef(o));
  return refs;
}

// Driven by a shader: directly, or through a connection point.
bool Driven(const Obj& param) {
  const ObjPtr& s = param.source;
  return s && s->alive && (IsShader(s->classId) || s->classId == siConnectionPointID);
}

}  // namespace

ImageClip::ImageClip(const CRef& ref) { ref_ = Only<siImageClipID>(ref); }
TextureLayer::TextureLayer(const CRef& ref) { ref_ = Only<siTextureLayerID>(ref); }
TextureLayerPort::TextureLayerPort(const CRef& ref) { ref_ = Only<siTextureLayerPortID>(ref); }

CRefArray Material::GetTextureLayers() const { return P(*this) ? Alive(P(*this)->layers) : CRefArray(); }

CRefArray Shader::GetShaders() const {
  CRefArray refs;
  if (ObjPtr o = P(*this))
    for (const auto& p : o->params)
      if (p->alive)
        if (ObjPtr s = ShaderBehind(p)) refs.Add(CRef(s));
  return refs;
}

CStatus Shader::GetColorParameterValue(const CString& name, float& r, float& g, float& b, float& a,
                                       double time) const {
  ObjPtr param = FindParam(P(*this), name.Wide());
  if (!param) return CStatus::Fail;
  if (Driven(*param)) return CStatus::InvalidArgument;
  float* out[4] = {&r, &g, &b, &a};
  const wchar_t* channels[4] = {L"red", L"green", L"blue", L"alpha"};
  float values[4] = {0, 0, 0, 1};
  for (int i = 0; i < 4; ++i) {
    ObjPtr c = FindParam(param, channels[i]);
    if (!c) {
      if (i < 3) return CStatus::InvalidArgument;
      continue;
    }
    if (Driven(*c)) return CStatus::InvalidArgument;
    values[i] = static_cast<float>(ParamValue(*c, time));
  }
  for (int i = 0; i < 4; ++i) *out[i] = values[i];
  return CStatus::OK;
}

CRefArray Shader::GetTextureLayers() const { return P(*this) ? Alive(P(*this)->layers) : CRefArray(); }

CRefArray Shader::GetImageClips() const {
  CRefArray refs;
  if (ObjPtr o = P(*this))
    for (const auto& p : o->params)
      if (p->alive && p->source && p->source->alive && p->source->classId == siImageClipID) refs.Add(CRef(p->source));
  return refs;
}

CString ImageClip::GetFileName() const {
  ObjPtr p = FindParam(P(*this), L"SourceFileName");
  return p ? ParamValue(*p, kCurrentTime).GetAsText() : CString();
}

CRefArray TextureLayer::GetTextureLayerPorts() const {
  ObjPtr ports = FindProperty(P(*this), L"ports");
  return ports ? Alive(ports->properties) : CRefArray();
}

CRef TextureLayerPort::GetTarget() const {
  ObjPtr target = P(*this) ? P(*this)->target.lock() : nullptr;
  return target && target->alive ? CRef(target) : CRef();
}

}  // namespace XSI
