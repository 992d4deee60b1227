// Textures and texture lists, and the shader-source functions.
#include "xe/texture.h"

#include <sys/stat.h>

#include <cwchar>

#include "xe/cluster.h"
#include "xe/picture.h"
#include "xe/texture_anim.h"

namespace xsiexp {

using namespace XSI;

namespace {

bool Has(const ProjectItem& item, const wchar_t* name) { return item.GetParameter(name).IsValid(); }

double Number(const ProjectItem& item, const wchar_t* name, double fallback) {
  Parameter p = item.GetParameter(name);
  return p.IsValid() ? static_cast<double>(p.GetValue()) : fallback;
}

bool IsClip(const CValue& value) {
  CRef ref = value;
  return ref.IsValid() && ref.GetClassID() == siImageClipID;
}

// "tspace_id", or "tspaceid" when the first does not exist.
Parameter TextureSpaceOf(const ProjectItem& item) {
  Parameter p = item.GetParameter(L"tspace_id");
  return p.IsValid() ? p : item.GetParameter(L"tspaceid");
}

// Whole decimal number at `at`; advances past it.
long ReadNumber(const std::wstring& text, size_t& at) {
  size_t start = at;
  while (at < text.size() && text[at] >= L'0' && text[at] <= L'9') ++at;
  if (at == start || at - start > 9) return at == start ? 0 : -1;
  return std::wcstol(text.substr(start, at - start).c_str(), nullptr, 10);
}

// Layer "mode" 0..14 to blend kind; other modes keep the plain blend.
int LayerBlend(int mode) {
  static const int kTable[15] = {1, 2, 3, 4, 5, 7, 8, 9, 11, 10, 15, 16, 17, 18, 19};
  return mode >= 0 && mode < 15 ? kTable[mode] : 0;
}

// Mixer "mode<i>" to blend kind, first match of the pairs; -1 for none.
int MixerBlend(int mode) {
  static const int kPairs[17][2] = {{15, 0}, {14, 1}, {16, 0}, {1, 1},  {6, 0},  {4, 7},  {5, 8},  {2, 4}, {0, 19},
                                    {3, 5},  {8, 10}, {7, 11}, {13, 16}, {10, 15}, {9, 9}, {11, 4}, {12, 17}};
  for (const auto& pair : kPairs)
    if (pair[0] == mode) return pair[1];
  return -1;
}

}  // namespace

// ---- shader sources

int SourceClassId(const CRef& ref) {
  if (!ref.IsValid()) return 0;
  if (ref.GetClassID() == siParameterID) return Parameter(ref).GetSource().GetClassID();
  return ref.GetClassID();
}

CValue GetShaderOnConnectionPoint(const CValue& point) {
  CValueArray args;
  args.Add(point);
  CValue result;
  Application().ExecuteCommand(L"SIGetShaderOnCnxPoint", args, result);
  return result;
}

int ClassifyTextureSource(const CRef& ref) {
  if (Shader shader(ref); shader.IsValid() && Has(shader, L"tex")) return 1;
  CRef source = Parameter(ref).GetSource();
  Shader s(source);
  if (s.IsValid() && Has(s, L"tex")) return 1;
  if (source.IsValid() && source.GetClassID() == siConnectionPointID) return 2;
  if (s.IsValid() && Has(s, L"vprop")) return 3;
  return 0;
}

CRef FindImageShader(const CRef& ref) {
  if (ref.IsValid() && ref.GetClassID() == siParameterID) {
    CRef source = Parameter(ref).GetSource();
    if (source.IsValid() && source.GetClassID() == siConnectionPointID)
      return GetShaderOnConnectionPoint(CValue(ref));
    return source;
  }
  CRefArray shaders = Shader(ref).GetShaders();
  for (long i = 0; i < shaders.GetCount(); ++i) {
    const CRef& sub = shaders[i];
    if (sub.GetClassID() == siUnknownClassID) continue;
    Shader shader(sub);
    if (IsClip(shader.GetParameterValue(L"tex"))) return sub;
    if (IsClip(shader.GetParameterValue(L"map"))) return sub;
    if (sub.GetClassID() == siShaderID || sub.GetClassID() == siTextureID) return FindImageShader(sub);
  }
  return ref;
}

CRefArray EnumElementsOf(const CString& name) {
  CValueArray args;
  args.Add(CValue(name));
  args.Add(CValue(1));
  CValue result;
  Application().ExecuteCommand(L"EnumElements", args, result);
  return result;
}

// ---- textures

XETexture::XETexture(const CString& basePath, XECluster* owner, XEPicture* pictures)
    : pictures_(pictures), owner_(owner), basePath_(basePath) {}

XETexture::~XETexture() { delete animation_; }

bool XETexture::IsAnimated() const { return XEBase::IsAnimated() || (animation_ && animation_->IsAnimated()); }

bool XETexture::IsSampled() const { return XEBase::IsSampled() || (animation_ && animation_->IsSampled()); }

void XETexture::Sample(int frameIndex, double frame) {
  if (animation_) animation_->Sample(frameIndex, frame);
}

void XETexture::Output() {
  if (animation_) animation_->Output();
}

bool XETexture::IsImageSequence(const CString& file) const {
  struct stat info {};
  std::string path = LocateImageFile(CStringToMultiByte(file));
  if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return false;
  const std::wstring& text = file.Wide();
  size_t slash = text.find_last_of(L"\\/");
  std::wstring name = slash == std::wstring::npos ? text : text.substr(slash + 1);
  return name.find(L'[') != std::wstring::npos && name.find(L';') != std::wstring::npos &&
         name.find(L']') != std::wstring::npos;
}

CStringArray XETexture::ExpandImageSequence(const CString& file, long* firstNumber) const {
  CStringArray out;
  const std::wstring& text = file.Wide();
  size_t open = text.rfind(L'[');
  if (open == std::wstring::npos) return out;
  std::wstring prefix = text.substr(0, open);
  size_t at = open + 1;
  long first = ReadNumber(text, at);
  long last = 0;
  if (size_t dots = text.find(L"..", open); dots != std::wstring::npos) {
    at = dots + 2;
    last = ReadNumber(text, at);
  }
  long digits = 0;
  if (size_t semi = text.rfind(L';'); semi != std::wstring::npos) {
    at = semi + 1;
    digits = ReadNumber(text, at);
  }
  size_t dot = text.rfind(L'.');
  std::wstring suffix = dot != std::wstring::npos && dot > open ? text.substr(dot) : std::wstring();
  if (first < 0 || last < 0 || digits < 0 || digits > kMaxSequenceDigits || last < first ||
      last - first >= kMaxSequenceNames)
    return out;
  if (firstNumber) *firstNumber = first;
  for (long n = first; n <= last; ++n) {
    std::wstring number = std::to_wstring(n);
    if (static_cast<long>(number.size()) < digits) number.insert(0, digits - number.size(), L'0');
    out.Add(CString(prefix + number + suffix));
  }
  return out;
}

void XETexture::ReadClipFile(const CRef& clip, const CString& file) {
  if (!pictures_) return;
  if (IsImageSequence(file)) {
    long firstNumber = 0;
    CStringArray names = ExpandImageSequence(file, &firstNumber);
    if (names.GetCount() > 0) {
      CValueArray indices = pictures_->AddPicturesIndexed(names);
      record_.picture = static_cast<int>(indices[0]);
      sourceFile_ = names[0];
      if (animation_) animation_->ReadPictureChange(clip, indices, firstNumber);
      return;
    }
    Application().LogMessage(L"Image Sequence out of range, used as one picture : " + file, siWarningMsg);
  }
  record_.picture = pictures_->AddPicture(file);
  sourceFile_ = file;
}

bool XETexture::ReadFromShader(const CRef& source, const TextureLayer& layer, const TextureLayerPort& port,
                               const Shader& mixer, int mixerIndex, int kind, int projection) {
  if (!source.IsValid()) return false;
  Shader shader(FindImageShader(source));
  if (!shader.IsValid()) return false;
  SetRef(shader.GetRef());
  imageShader_ = shader;
  OnShaderFound(shader);
  if (Has(shader, L"vprop") && Has(shader, L"alpha_only")) {
    vertexColor_ = true;
    return false;
  }
  record_.shader = shader;
  record_.name.Assign(shader.GetName());
  record_.projection = projection;
  record_.kind = kind;

  ImageClip clip(shader.GetParameter(L"tex").GetSource());
  if (!clip.IsValid()) {
    CRefArray clips = shader.GetImageClips();
    for (long i = 0; i < clips.GetCount() && !clip.IsValid(); ++i) clip = ImageClip(clips[i]);
  }
  if (clip.IsValid()) ReadClipFile(clip.GetRef(), static_cast<CString>(clip.GetParameterValue(L"SourceFileName")));

  if (Parameter repeats = shader.GetParameter(L"repeats"); repeats.IsValid()) {
    record_.uRepeat = static_cast<double>(repeats.GetParameterValue(L"x"));
    record_.vRepeat = static_cast<double>(repeats.GetParameterValue(L"y"));
  }
  if (Has(shader, L"alt_x")) record_.uAlternate = static_cast<bool>(shader.GetParameterValue(L"alt_x"));
  if (Has(shader, L"alt_y")) record_.vAlternate = static_cast<bool>(shader.GetParameterValue(L"alt_y"));
  if (Parameter min = shader.GetParameter(L"min"); min.IsValid()) {
    record_.uMin = static_cast<double>(min.GetParameterValue(L"x"));
    record_.vMin = static_cast<double>(min.GetParameterValue(L"y"));
  }
  if (Parameter max = shader.GetParameter(L"max"); max.IsValid()) {
    record_.uMax = static_cast<double>(max.GetParameterValue(L"x"));
    record_.vMax = static_cast<double>(max.GetParameterValue(L"y"));
  }

  if (layer.IsValid()) {
    fromLayer_ = true;
    record_.blend = LayerBlend(static_cast<int>(layer.GetParameterValue(L"mode")));
    record_.blendWeight = static_cast<double>(layer.GetParameterValue(L"weight"));
    if (port.IsValid() && Has(port, L"scale"))
      record_.blendWeight *= static_cast<double>(port.GetParameterValue(L"scale"));
    if (animation_) {
      animation_->SetBlendParameter(layer.GetParameter(L"weight"), L"weight");
      if (port.IsValid() && Has(port, L"scale"))
        animation_->SetWeightFactor(static_cast<double>(port.GetParameterValue(L"scale")));
    }
  }
  if (mixer.IsValid() && mixerIndex != 0) {
    const CString index(std::to_wstring(mixerIndex));
    Parameter weight = mixer.GetParameter(L"weight" + index);
    if (weight.IsValid() && weight.GetParameter(L"alpha").IsValid()) {
      record_.blendWeight = static_cast<double>(weight.GetParameterValue(L"alpha"));
      if (animation_) animation_->SetBlendParameter(weight.GetParameter(L"alpha"), L"alpha");
    }
    if (Parameter mode = mixer.GetParameter(L"mode" + index); mode.IsValid()) {
      int blend = MixerBlend(static_cast<int>(mode.GetValue()));
      if (blend >= 0) record_.blend = blend;
    }
  }

  CRef projectionRef, definitionRef;
  record_.uvSet = FindTextureSpace(shader, projectionRef);
  if (projectionRef.IsValid()) {
    definitionRef = FindUVProjectionDef(projectionRef);
    ProjectItem definition(definitionRef);
    record_.uOffset = -Number(definition, L"projtrsu", 0.0);
    record_.vOffset = -Number(definition, L"projtrsv", 0.0);
    record_.uScale = Number(definition, L"projsclu", 1.0);
    record_.vScale = Number(definition, L"projsclv", 1.0);
  }
  if (animation_) {
    animation_->ReadFromShader(shader.GetRef(), definitionRef, record_.vAlternate, record_.uAlternate);
    if (animation_->IsAnimated()) SetAnimated(true);
    if (animation_->IsSampled()) SetSampled(true);
  }
  return true;
}

bool XETexture::ReadLegacyTexture(const CString& path) {
  CRefArray maps = EnumElementsOf(path + L".map");
  if (maps.GetCount() == 0) return false;
  CRef found = GetShaderOnConnectionPoint(CValue(maps[0]));
  Shader shader(found);
  if (!shader.IsValid()) return false;
  SetRef(shader.GetRef());
  imageShader_ = shader;
  record_.shader = shader;
  record_.name.Assign(shader.GetName());
  ImageClip clip(shader.GetParameter(L"texture").GetSource());
  record_.uMin = Number(shader, L"minu", record_.uMin);
  record_.uMax = Number(shader, L"maxu", record_.uMax);
  record_.vMin = Number(shader, L"minv", record_.vMin);
  record_.vMax = Number(shader, L"maxv", record_.vMax);
  if (clip.IsValid()) {
    CString file = clip.GetParameterValue(L"SourceFileName");
    if (pictures_) record_.picture = pictures_->AddPicture(file);
    sourceFile_ = file;
    if (static_cast<int>(clip.GetParameterValue(L"ImageDefinitionType")) == 0)
      record_.blendWeight = Number(clip, L"Gain", 100.0) / 100.0;
    const wchar_t* crops[4] = {L"Xmin", L"Xmax", L"Ymin", L"Ymax"};
    double* targets[4] = {&record_.uMin, &record_.uMax, &record_.vMin, &record_.vMax};
    for (int i = 0; i < 4; ++i) {
      Parameter p = clip.GetParameter(crops[i]);
      if (p.IsValid() && !p.IsLocked()) *targets[i] = static_cast<double>(p.GetValue());
    }
  }
  record_.uvSet = owner_ ? owner_->FindDefaultUVSet(shader.GetFullName()) : 0;
  record_.uRepeat = Number(shader, L"repu", record_.uRepeat);
  record_.vRepeat = Number(shader, L"repv", record_.vRepeat);
  if (Has(shader, L"altu")) record_.uAlternate = static_cast<bool>(shader.GetParameterValue(L"altu"));
  if (Has(shader, L"altv")) record_.vAlternate = static_cast<bool>(shader.GetParameterValue(L"altv"));
  CRefArray elements = EnumElementsOf(path);
  Parameter blend;
  for (long i = 0; i < elements.GetCount(); ++i) {
    if (elements[i].GetClassID() != siParameterID) continue;
    Parameter p(elements[i]);
    if (p.GetScriptName() != L"blend") continue;
    record_.blendWeight = static_cast<double>(p.GetValue());
    blend = p;
    break;
  }
  if (animation_) {
    animation_->ReadBlendParameter(shader.GetRef(), blend);
    if (animation_->IsAnimated()) SetAnimated(true);
    if (animation_->IsSampled()) SetSampled(true);
  }
  return true;
}

CString XETexture::BuildShaderPath(const SIObject& shader) const {
  std::wstring names = shader.GetName().Wide();
  SIObject parent(shader.GetParent());
  while (parent.IsValid() && parent.GetType() != siMaterialType) {
    if (parent.GetType() == siModelType) return CString();
    names = parent.GetName().Wide() + L"." + names;
    parent = SIObject(parent.GetParent());
  }
  if (!parent.IsValid() && fromLayer_) return basePath_ + L".TextureLayers." + CString(names);
  return basePath_ + L"." + CString(names);
}

int XETexture::FindTextureSpace(const SIObject& shader, CRef& projection) {
  CRef object;
  object.Set(BuildShaderPath(shader));
  if (object.IsValid()) textureSpace_ = TextureSpaceOf(ProjectItem(object));
  if (!textureSpace_.IsValid() || !owner_) return 0;
  return owner_->FindUVSetForTexture(shader.GetFullName(), static_cast<CString>(textureSpace_.GetValue()),
                                     projection);
}

CRef XETexture::FindUVProjectionDef(const CRef& projection) const {
  SIObject property(projection);
  CRefArray elements = EnumElementsOf(SIObject(property.GetParent()).GetFullName() + L"." + property.GetName());
  for (long i = 0; i < elements.GetCount(); ++i)
    if (SIObject(elements[i]).GetType() == siUVProjDefType) return elements[i];
  return CRef();
}

// ---- texture lists

bool XETextureArray::AcceptsTexture(const CRef& source, int kind) const {
  if (kind != 4 && kind != 10) return true;
  ImageClip clip(Shader(FindImageShader(source)).GetParameter(L"tex").GetSource());
  if (!clip.IsValid() || !pictures_) return true;
  CString file = clip.GetParameterValue(L"SourceFileName");
  for (int i = 0; i < GetCount(); ++i) {
    const XETexture* t = TextureAt(i);
    if (t && pictures_->GetPicture(t->GetPictureIndex()) == file) return false;
  }
  return true;
}

int XETextureArray::AddTextureEx(const CRef& source, const TextureLayer& layer, const TextureLayerPort& port,
                                 const Shader& mixer, int mixerIndex, int kind, int projection) {
  if (!AcceptsTexture(source, kind)) return -1;
  const int index = GetCount();
  XETexture* texture = NewTexture();
  if (!texture) return -1;
  if (texture->ReadFromShader(source, layer, port, mixer, mixerIndex, kind, projection)) {
    Add(texture);
    return index;
  }
  if (texture->IsVertexColorSource()) vertexColor_ = true;
  delete texture;
  return -1;
}

int XETextureArray::AddTextureByName(const CString& path) {
  const int index = GetCount();
  XETexture* texture = NewTexture();
  if (!texture) return -1;
  if (texture->ReadLegacyTexture(path)) {
    Add(texture);
    return index;
  }
  delete texture;
  return -1;
}

}  // namespace xsiexp
