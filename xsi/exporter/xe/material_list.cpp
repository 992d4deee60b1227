// The walk of a material's shader network.
#include "xe/material_list.h"

#include <algorithm>
#include <string>

#include "progress.h"
#include "xe/material_anim.h"
#include "xe/texture.h"

namespace xsiexp {

using namespace XSI;

namespace {

// Fills a material record by walking the shader network from the surface shader down, and gathers
// the textures it meets. ReadMaterial drives the walk: ReadColorParameter takes a constant, adds a
// texture or descends through ReadShaderTree, which in turn hands mixers to ReadMixer and layers
// to ReadTextureLayers. The texture kind passed down decides which field or slot a finding ends
// in. All steps write the same record_, so a later finding replaces an earlier one. Textures and
// animation are optional, and their pointers are tested before use.
constexpr const wchar_t* kMix2 = L"Softimage.sib_color_2mix.1";
constexpr const wchar_t* kMix8 = L"Softimage.sib_color_8mix.1";
constexpr const wchar_t* kBumpGen = L"Softimage.sib_bumpmap_gen.1";

bool IsMixer(const CString& prog) { return prog == kMix2 || prog == kMix8; }

bool Has(const ProjectItem& item, const wchar_t* name) { return item.GetParameter(name).IsValid(); }

// The parameter exists and holds true.
bool IsOn(const ProjectItem& item, const wchar_t* name) {
  // A missing switch reads as off.
  Parameter p = item.GetParameter(name);
  return p.IsValid() && static_cast<bool>(p.GetValue());
}

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

void SetColor(double* target, double r, double g, double b) {
  // Incandescence is read with a null target, because its colour goes to record_.emission through
  // SetIncandescence.
  if (!target) return;
  target[0] = r, target[1] = g, target[2] = b, target[3] = 0.0;
}

}  // namespace

// The material owns both its animation and its texture list.
XEMaterial::~XEMaterial() {
  delete animation_;
  delete textures_;
}

bool XEMaterial::IsAnimated() const {
  return (textures_ && textures_->IsAnyAnimated()) || (animation_ && animation_->IsAnimated()) || XEBase::IsAnimated();
}

bool XEMaterial::IsSampled() const {
  return (textures_ && textures_->IsAnySampled()) || (animation_ && animation_->IsSampled()) || XEBase::IsSampled();
}

void XEMaterial::Sample(int frameIndex, double frame) {
  if (textures_) textures_->Sample(frameIndex, frame);
  if (animation_) animation_->Sample(frameIndex, frame);
}

void XEMaterial::Output() {
  if (textures_ && textures_->GetCount() > 0) textures_->Output();
  if (animation_ && animation_->IsAnimated()) animation_->Output();
}

int XEMaterial::AddTexture(const CRef& source, int kind, int projection) {
  // The -1 without a texture list matters to callers: they replace a constant colour only when the
  // index is 0 or more.
  return textures_ ? textures_->AddTexture(source, kind, projection) : -1;
}

void XEMaterial::SetNameFromMaterial(const Material& material) { record_.name.Assign(material.GetName()); }

void XEMaterial::ReadMaterial(const SceneItem& item) {
  Material material = item.GetMaterial();
  SetRef(material.GetRef());
  CRefArray shaders = material.GetShaders();
  if (textures_) textures_->SetBasePath(material.GetFullName());
  item_ = item;
  // Without shaders only the name is taken, and the record's other values stay as they were.
  if (shaders.GetCount() == 0) {
    SetNameFromMaterial(material);
    return;
  }
  Parameter surface = material.GetParameter(L"surface");
  // A class id other than 0 is taken to mean that something is connected to the parameter.
  if (SourceClassId(surface.GetRef()) != 0) {
    Shader s(surface.GetSource());
    ReadColorParameter(s, L"ambient", kTexAmbient, record_.ambient);
    ReadColorParameter(s, L"diffuse", kTexDiffuse, record_.diffuse);
    // Shares its target with "diffuse" above, so on a shader that has both, "color" has the last
    // word.
    ReadColorParameter(s, L"color", kTexDiffuse, record_.diffuse);
    ReadColorParameter(s, L"specular", kTexSpecular, record_.specular);
    if (IsOn(s, L"incand_inuse")) ReadColorParameter(s, L"incandescence", kTexIncandescence, nullptr);
    ReadShaderTree(material.GetRef(), s.GetRef(), kTexDiffuse);
    // Has to follow the tree walk, during which ReadMixerPort and ReadTransparency pass the
    // animation its parameters and the invert flag. Read before it, the keys would come from the
    // parameters looked up by name and without the inversion.
    if (animation_) animation_->Read(s.GetRef());
  }
  if (textures_) {
    if (Parameter p = material.GetParameter(L"environment"); SourceClassId(p.GetRef()) != 0)
      AddTexture(p.GetSource(), kTexDiffuse, 1);
    if (Parameter p = material.GetParameter(L"displacement"); SourceClassId(p.GetRef()) != 0)
      AddTexture(p.GetSource(), kTexDisplacement, 0);
  }
  if (Parameter p = material.GetParameter(L"normal"); SourceClassId(p.GetRef()) != 0) {
    Shader normal(p.GetSource());
    if (textures_) {
      // One normal port serves two kinds: a bump generator found behind it makes the texture a
      // bump map, anything else a normal map.
      bool bump = Shader(FindImageShader(normal.GetRef())).GetProgID() == kBumpGen;
      AddTexture(normal.GetRef(), bump ? kTexBump : kTexNormal, 0);
    }
    ReadShaderLayers(normal, kTexNormal, false);
  }
  ReadTextureLayers(material.GetTextureLayers(), kTexOther, false);
  if (!static_cast<CString>(material.GetParameterValue(L"CAV")).IsEmpty()) record_.useVertexColor = true;
  // Asked only after the surface, the other ports and the layers have been read, since each of
  // them can add textures.
  if (textures_ && textures_->MetVertexColor()) record_.useVertexColor = true;
  SetNameFromMaterial(material);
  ProgressStep();
}

// False means that the shader has no such parameter or that its value could not be read. True
// covers a constant, a texture and a walked subtree alike, even when the texture could not be
// added.
bool XEMaterial::ReadColorParameter(const Shader& shader, const CString& name, int kind, double* target) {
  Parameter p = shader.GetParameter(name);
  if (!p.IsValid()) return false;
  float r = 0, g = 0, b = 0, a = 0;
  CStatus status = shader.GetColorParameterValue(name, r, g, b, a);
  // This status is handled as a parameter driven by a connection rather than holding a colour of
  // its own, so the source is followed instead.
  if (status == CStatus::InvalidArgument) {
    CRef source = p.GetSource();
    int classification = ClassifyTextureSource(p.GetRef());
    // Class 2 needs one more step: the shader at the connection point becomes the source and is
    // then handled as a texture.
    if (classification == 2) {
      source = GetShaderOnConnectionPoint(CValue(p.GetRef()));
      classification = 1;
    }
    if (classification == 0) {
      ReadShaderTree(shader.GetRef(), source, kind);
    } else if (AddTexture(source, kind, 0) >= 0) {
      // With a texture in place the constant is overwritten: 0.3 grey for ambient, white for the
      // other kinds. If adding failed, the record keeps its earlier colour.
      if (kind == kTexAmbient)
        SetColor(record_.ambient, 0.3, 0.3, 0.3);
      else if (kind == kTexIncandescence)
        SetIncandescence(shader, 1, 1, 1);
      else
        SetColor(target, 1, 1, 1);
    }
    return true;
  }
  if (status != CStatus::OK) return false;
  if (kind == kTexIncandescence)
    SetIncandescence(shader, r, g, b);
  else
    SetColor(target, r, g, b);
  return true;
}

void XEMaterial::ReadShaderTree(const CRef& owner, const CRef& shaderRef, int kind) {
  Shader shader(shaderRef);
  if (!shader.IsValid()) return;
  const CString prog = shader.GetProgID();
  // A mixer has no shading values of its own to read here; its ports are handled separately and
  // nothing below applies to it.
  if (IsMixer(prog)) {
    ReadMixer(owner, shader, kind);
    return;
  }
  ReadShaderLayers(shader, kind, false);
  if (prog == L"Softimage.soft_material.1") {
    if (Parameter texture = shader.GetParameter(L"texture"); texture.IsValid() && textures_) {
      const CString base = texture.GetFullName();
      CRefArray entries = EnumElementsOf(base);
      // The first entry has no index in its name: three entries give ".texture", ".texture[1]" and
      // ".texture[2]" after the base name.
      for (long i = 0; i < entries.GetCount(); ++i)
        textures_->AddTextureByName(i == 0 ? base + L".texture" : base + L".texture[" + CString(std::to_wstring(i)) + L"]");
    }
    if (Parameter mode = shader.GetParameter(L"mode"); mode.IsValid()) SetShadingFromMode(mode);
    if (Parameter transp = shader.GetParameter(L"transp"); transp.IsValid())
      record_.transparency = Clamp01(static_cast<double>(transp.GetValue()));
  } else {
    SetShadingFromProgID(shader);
  }
  // A shader that is itself a texture source ends the descent here; its layers and shading model
  // have been read by now, but its inputs are not searched.
  if (ClassifyTextureSource(shaderRef) != 0) return;

  if (Parameter shiny = shader.GetParameter(L"shiny"); shiny.IsValid() && textures_) {
    CRef image = FindImageShader(shiny.GetRef());
    if (image.IsValid()) {
      AddTexture(image, kTexShiny, 0);
      // The image supplies the shininess, so the record gets a fixed 60 instead of the parameter's
      // value.
      record_.shininess = 60;
    } else {
      record_.shininess = static_cast<double>(shiny.GetValue());
    }
  }
  if (Parameter bump = shader.GetParameter(L"bump"); bump.IsValid() && textures_) {
    CRef image = FindImageShader(bump.GetRef());
    if (image.IsValid() && ClassifyTextureSource(image) == 1)
      AddTexture(image, Shader(image).GetProgID() == kBumpGen ? kTexBump : kTexNormal, 0);
  }
  // Comes after the transp value stored above, which it replaces when the shader has inverttrans
  // and an alpha value.
  ReadTransparency(owner, shader);
  if (Parameter inten = shader.GetParameter(L"inc_inten"); inten.IsValid() && textures_ && IsOn(shader, L"incand_inuse")) {
    CRef image = FindImageShader(inten.GetRef());
    if (image.IsValid()) AddTexture(image, kTexIncandescenceIntensity, 0);
  }
  if (Parameter reflect = shader.GetParameter(L"reflect"); reflect.IsValid() && textures_ &&
                                                           ClassifyTextureSource(reflect.GetRef()) != 0)
    AddTexture(reflect.GetRef(), kTexReflect, 0);
  // A reflectivity with a "red" component is a colour, not a texture input, and is passed over.
  if (Parameter reflectivity = shader.GetParameter(L"reflectivity");
      reflectivity.IsValid() && textures_ && !reflectivity.GetParameter(L"red").IsValid())
    AddTexture(reflectivity.GetRef(), kTexReflect, 0);
  if (Has(shader, L"scalerefl")) record_.reflectivity = static_cast<double>(shader.GetParameterValue(L"scalerefl"));
  if (Has(shader, L"ior")) record_.refraction = static_cast<double>(shader.GetParameterValue(L"ior"));
  // Read after "ior", so it wins on a shader that has both.
  if (Has(shader, L"index_of_refraction"))
    record_.refraction = static_cast<double>(shader.GetParameterValue(L"index_of_refraction"));
  // Children are walked after their parent has written its values, so a field such as refraction
  // ends with the last shader walked that has it. Mixers are left out of this descent;
  // ReadColorParameter and ReadTransparency reach them through the parameter they feed, and so
  // with that parameter's kind.
  CRefArray subs = shader.GetShaders();
  for (long i = 0; i < subs.GetCount(); ++i)
    if (!IsMixer(Shader(subs[i]).GetProgID())) ReadShaderTree(shaderRef, subs[i], kind);
}

void XEMaterial::ReadMixer(const CRef& owner, const Shader& mixer, int kind) {
  static const wchar_t* kPorts[8] = {L"base_color", L"color1", L"color2", L"color3",
                                     L"color4",     L"color5", L"color6", L"color7"};
  // False until one port has set the material's constant value; every later port is then a layer
  // over it. With base_color present, color1 switched off and color2 connected, port 0 sets the
  // constant, port 1 is skipped and port 2 becomes a layer with index 2.
  bool layered = false;
  for (int i = 0; i < 8; ++i)
    if (ReadMixerPort(owner, mixer, kPorts[i], i, kind, layered)) layered = true;
  ReadShaderLayers(mixer, kind, true);
}

bool XEMaterial::ReadMixerPort(const CRef& owner, const Shader& mixer, const CString& port, int index, int kind,
                               bool layered) {
  // The base port has no switch. The others are guarded by the one with their number, "inuse3" for
  // color3, and a missing switch counts as on.
  if (index > 0) {
    Parameter inuse = mixer.GetParameter(L"inuse" + CString(std::to_wstring(index)));
    if (inuse.IsValid() && !static_cast<bool>(inuse.GetValue())) return false;
  }
  Parameter p = mixer.GetParameter(port);
  if (!p.IsValid()) return false;
  const bool connected = SourceClassId(p.GetRef()) != 0;
  // A connected port is both offered as a layer texture and walked as a subtree; a port with only
  // a constant adds nothing. The false answer leaves the caller's flag as it is, already true.
  if (layered) {
    if (connected && textures_) textures_->AddMixerLayerTexture(p.GetRef(), TextureLayer(owner), mixer, index, kind, 0);
    if (connected) ReadShaderTree(owner, p.GetSource(), kind);
    return false;
  }
  CParameterRefArray components = p.GetParameters();
  // Guards against a parameter with fewer than three components. The fallback is 0 for colours and
  // 1 for incandescence.
  auto component = [&](long i, double fallback) {
    return i < components.GetCount() ? static_cast<double>(Parameter(components[i]).GetValue()) : fallback;
  };
  // Besides storing the constant, most cases name this port's parameter to the animation, so that
  // the keys are read from the mixer port rather than from a parameter of the surface shader.
  switch (kind) {
    case kTexAmbient:
      SetColor(record_.ambient, component(0, 0), component(1, 0), component(2, 0));
      if (animation_) animation_->SetAmbientParameter(p);
      break;
    case kTexSpecular:
      SetColor(record_.specular, component(0, 0), component(1, 0), component(2, 0));
      if (animation_) animation_->SetSpecularParameter(p);
      break;
    case kTexOpacity:
      // The record holds transparency, so opacity is complemented: an alpha of 0.25 is stored as
      // 0.75.
      record_.transparency = 1.0 - Clamp01(static_cast<double>(p.GetParameterValue(L"alpha")));
      if (animation_) animation_->SetTransparencyParameter(p);
      break;
    case kTexTransparency:
      record_.transparency = static_cast<double>(p.GetParameterValue(L"alpha"));
      if (animation_) animation_->SetTransparencyParameter(p);
      break;
    case kTexIncandescence:
      // The intensity is looked up on the owner, the shader or layer that the mixer feeds, not on
      // the mixer.
      SetIncandescence(Shader(owner), static_cast<float>(component(0, 1)), static_cast<float>(component(1, 1)),
                       static_cast<float>(component(2, 1)));
      break;
    default:
      SetColor(record_.diffuse, component(0, 0), component(1, 0), component(2, 0));
      if (animation_) animation_->SetDiffuseParameter(p);
      break;
  }
  return true;
}

int XEMaterial::KindFromPortName(const CString& name) const {
  struct Entry {
    const wchar_t* name;
    int kind;
  };
  // Several names share a kind, such as "diffuse" and "color" with 1. ReadTextureLayers compares
  // the result with kTexTransparency, so these numbers and the kTex constants have to agree.
  static const Entry kKinds[] = {
      {L"ambient", 0},       {L"diffuse", 1},      {L"color", 1},          {L"specular", 2},
      {L"bump", 5},          {L"reflect", 6},      {L"reflectivity", 6},   {L"displacement", 7},
      {L"inc_inten", 8},     {L"normal", 9},       {L"transparency", 10},  {L"transp", 10},
      {L"incandescence", 11}, {L"shiny", 12},      {L"environment", 14},
  };
  for (const Entry& e : kKinds)
    if (name == e.name) return e.kind;
  return kTexOther;
}

void XEMaterial::ReadShaderLayers(const Shader& shader, int kind, bool whole) {
  ReadTextureLayers(shader.GetTextureLayers(), kind, whole);
}

// With whole set, as for a mixer's layers, each layer counts once under the given kind and its
// ports are ignored. Otherwise a layer with ports counts once per unmuted port, under the kind of
// that port's target. The answer is the number of layers given, skipped ones included.
int XEMaterial::ReadTextureLayers(const CRefArray& layers, int kind, bool whole) {
  for (long i = 0; i < layers.GetCount(); ++i) {
    TextureLayer layer(layers[i]);
    Parameter mute = layer.GetParameter(L"mute"), solo = layer.GetParameter(L"solo");
    // A muted layer is skipped only if its solo switch exists and is off; a muted layer with solo
    // on is still read.
    if (mute.IsValid() && static_cast<bool>(mute.GetValue()) && solo.IsValid() && !static_cast<bool>(solo.GetValue()))
      continue;
    Parameter color = layer.GetParameter(L"color");
    CRefArray ports = EnumElementsOf(layer.GetFullName() + L".ports");
    const bool image = ClassifyTextureSource(color.GetRef()) != 0;
    if (whole || ports.GetCount() == 0) {
      if (image) {
        if (textures_) textures_->AddLayerTexture(color.GetRef(), layer, kind, 0);
      } else {
        ReadShaderTree(layer.GetRef(), color.GetRef(), kind);
      }
      continue;
    }
    for (long k = 0; k < ports.GetCount(); ++k) {
      TextureLayerPort port(ports[k]);
      if (IsOn(port, L"mute")) continue;
      int portKind = KindFromPortName(Parameter(port.GetTarget()).GetScriptName());
      // Inversion is expressed by the kind: an inverted transparency port is passed on as opacity.
      if (portKind == kTexTransparency && IsOn(port, L"invert")) portKind = kTexOpacity;
      if (image) {
        if (textures_) textures_->AddPortTexture(color.GetRef(), layer, port, portKind, 0);
      } else {
        ReadShaderTree(layer.GetRef(), color.GetRef(), portKind);
      }
    }
  }
  return static_cast<int>(layers.GetCount());
}

bool XEMaterial::ReadTransparency(const CRef& owner, const Shader& shader) {
  Parameter invert = shader.GetParameter(L"inverttrans");
  // A shader without inverttrans is not treated here at all, and the transparency already in the
  // record stands.
  if (!invert.IsValid()) return false;
  const bool inverted = static_cast<bool>(invert.GetValue());
  Parameter t = shader.GetParameter(L"transparency");
  if (!t.IsValid()) t = shader.GetParameter(L"transp");
  if (!t.IsValid()) return false;
  if (Parameter alpha = t.GetParameter(L"alpha"); alpha.IsValid()) {
    // Clamped before the complement, so the result stays in range: alpha 0.2 gives 0.2, or 0.8
    // when inverted.
    double x = Clamp01(static_cast<double>(alpha.GetValue()));
    record_.transparency = inverted ? 1.0 - x : x;
  } else if (Shader mixer(t.GetRef()); mixer.IsValid() && IsMixer(mixer.GetProgID())) {
    // No complement is taken at this point; the opacity kind makes ReadMixerPort do it for the
    // constant.
    ReadMixer(owner, mixer, inverted ? kTexOpacity : kTexTransparency);
  } else if (AddTexture(t.GetRef(), inverted ? kTexOpacity : kTexTransparency, 0) >= 0) {
    // Leaves before SetInvert: for a texture the inversion is carried by its kind alone.
    return false;
  }
  // Lets the animation complement its samples in the same way as the constant above.
  if (animation_) animation_->SetInvert(inverted);
  return true;
}

void XEMaterial::SetIncandescence(const Shader& shader, float r, float g, float b) {
  // The intensity scales the colour and a missing one counts as 1: red 0.8 at intensity 0.5 is
  // stored as 0.4. The products are not clamped.
  Parameter p = shader.GetParameter(L"inc_inten");
  double intensity = p.IsValid() ? static_cast<double>(p.GetValue()) : 1.0;
  record_.emission[0] = intensity * r;
  record_.emission[1] = intensity * g;
  record_.emission[2] = intensity * b;
  record_.emission[3] = 1.0;
}

void XEMaterial::SetShadingFromMode(const Parameter& mode) {
  // Mode 5 only turns vertex colours on and leaves the shading model alone. Modes without a case
  // of their own, 3 among them, get model 2.
  switch (static_cast<int>(mode.GetValue())) {
    case 0: record_.shading = 3; break;
    case 1: record_.shading = 1; break;
    case 2: record_.shading = 0; break;
    case 4: record_.shading = 4; break;
    case 5: record_.useVertexColor = true; break;
    default: record_.shading = 2; break;
  }
}

void XEMaterial::SetShadingFromProgID(const Shader& shader) {
  // An unknown id changes nothing, so a helper shader met further down the tree does not reset the
  // model its parent set. The numbers agree with those of SetShadingFromMode, where 3 is constant
  // and 1 lambert.
  const CString prog = shader.GetProgID();
  if (prog == L"Softimage.material-phong.1") record_.shading = 0;
  else if (prog == L"Softimage.material-lambert.1") record_.shading = 1;
  else if (prog == L"Softimage.material-blinn.1") record_.shading = 2;
  else if (prog == L"Softimage.material-constant.1") record_.shading = 3;
}

// ---- the list

int XEMaterialArray::AddMaterial(XEMaterial* material) {
  // Null is refused, so a returned index belongs to a real element, the one just added.
  if (!material) return -1;
  Add(material);
  return GetCount() - 1;
}

// The material is read completely before it joins the list, so it is not yet counted while
// ReadMaterial runs. The answer is its index, or -1 when NewMaterial gives none.
int XEMaterialArray::AddFromItem(const SceneItem& item, XECluster* owner) {
  XEMaterial* material = NewMaterial(owner);
  if (!material) return -1;
  material->ReadMaterial(item);
  return AddMaterial(material);
}

}  // namespace xsiexp
