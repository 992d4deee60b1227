// The scene: objects and their standard parts, full names, deletion, and
// the evaluation of parameters, curves and transformations at a frame.
#include "object.h"

#include "mesh.h"

#include <cmath>
#include <cwctype>
#include <deque>
#include <map>

namespace kxxsi::detail {

namespace {

// Objects form a tree: an owner holds its parts by shared pointers, and each part points back
// through a weak parent. NewObj only makes an object and sets that back pointer, so whoever calls
// it must also store it in the right list of its owner. Full names are looked up in two maps that
// are filled on demand and emptied by SceneChanged. Deletion marks objects dead instead of relying
// on their release, which is why lookups test the alive flag. Evaluation moves between ParamValue
// and GlobalTransform, each of which can call the other, and a per-thread depth count bounds that
// recursion.
struct ClassInfo {
  siClassID id;
  const wchar_t* name;
};
constexpr ClassInfo kClassNames[] = {
    {siCustomPropertyID, L"CustomProperty"}, {siX3DObjectID, L"X3DObject"},
    {siChainRootID, L"ChainRoot"},           {siChainBoneID, L"ChainBone"},
    {siChainEffectorID, L"ChainEffector"},   {siCameraID, L"Camera"},
    {siLightID, L"Light"},                   {siSIObjectID, L"SIObject"},
    {siModelID, L"Model"},                   {siNullID, L"Null"},
    {siPropertyID, L"Property"},             {siParameterID, L"Parameter"},
    {siProxyParameterID, L"ProxyParameter"}, {siKinematicsID, L"Kinematics"},
    {siKinematicStateID, L"KinematicState"}, {siStaticKinematicStateID, L"StaticKinematicState"},
    {siConstraintID, L"Constraint"},         {siFCurveID, L"FCurve"},
    {siFCurveKeyID, L"FCurveKey"},           {siPrimitiveID, L"Primitive"},
    {siShaderID, L"Shader"},                 {siMaterialID, L"Material"},
    {siProjectID, L"Project"},               {siSceneID, L"Scene"},
    {siNurbsSurfaceMeshID, L"NurbsSurfaceMesh"}, {siPolygonMeshID, L"PolygonMesh"},
    {siEnvelopeID, L"Envelope"},             {siClusterPropertyID, L"ClusterProperty"},
    {siTextureID, L"Texture"},               {siConnectionPointID, L"ShaderParameterConnectionPoint"},
    {siClusterID, L"Cluster"},               {siOperatorID, L"Operator"},
    {siPortID, L"Port"},                     {siMixerID, L"Mixer"},
    {siTrackID, L"Track"},                   {siClipID, L"Clip"},
    {siClipContainerID, L"ClipContainer"},   {siActionSourceID, L"ActionSource"},
    {siAnimationSourceItemID, L"AnimationSourceItem"}, {siImageClipID, L"ImageClip"},
    {siTextureLayerID, L"TextureLayer"},     {siTextureLayerPortID, L"TextureLayerPort"},
    {siGroupID, L"Group"},                   {siJointID, L"Joint"},
    {siCommandID, L"Command"},               {siMenuID, L"Menu"},
    {siMenuItemID, L"MenuItem"},             {siContextID, L"Context"},
    {siPluginRegistrarID, L"PluginRegistrar"}, {siApplicationID, L"Application"},
};

// Full-name index, rebuilt after structural changes; names also resolve
// regardless of case, as scripts write them either way.
std::map<std::wstring, ObjWeak> g_index, g_indexNoCase;
// The maps hold weak pointers, so being indexed does not keep a removed object in memory.
bool g_indexValid = false;

std::wstring Lower(std::wstring text) {
  for (auto& c : text) c = static_cast<wchar_t>(std::towlower(c));
  return text;
}

std::wstring NameUnder(const Obj& obj, const std::wstring* parentName);

// Pre-order, in the order of the members below (the first of two equal
// names is kept), with a stack of its own: a tree as deep as a fixture
// allows must not cost a frame per level. Each name extends the name of
// the object the walk came from when that is its parent, instead of
// spelling the whole path again (a deep tree would cost its depth per
// parameter).
void IndexTree(const ObjPtr& top) {
  struct Visit {
    ObjPtr obj;
    int depth;
    const Obj* from;
    const std::wstring* fromName;
  };
  std::vector<Visit> stack{{top, 0, nullptr, nullptr}};
  // A deque, because push_back leaves the addresses of its elements unchanged; a vector would move
  // the strings that fromName in waiting visits points to.
  std::deque<std::wstring> names;  // the names that later visits extend
  while (!stack.empty()) {
    // Moved out before anything is pushed, since a push may reallocate the stack and obj refers
    // into this visit.
    Visit v = std::move(stack.back());
    stack.pop_back();
    const ObjPtr& obj = v.obj;
    // The depth limit also ends the walk where sources lead round in a loop, as no set of visited
    // objects is kept.
    if (!obj || !obj->alive || v.depth > 4000) continue;
    // An object reached through a source can have another parent than the one the walk came from;
    // its name is then spelled out from its real parent.
    const bool under = v.from && obj->parent.lock().get() == v.from;
    names.push_back(NameUnder(*obj, under ? v.fromName : nullptr));
    const std::wstring* name = &names.back();
    g_index.emplace(*name, obj);
    g_indexNoCase.emplace(Lower(*name), obj);
    auto visit = [&](const ObjPtr& o) { stack.push_back({o, v.depth + 1, obj.get(), name}); };
    // Pushed last to first, so that they come off in order.
    if (obj->source && obj->source->classId != siFCurveID) visit(obj->source);  // a shader, point or clip
    if (obj->mixer) visit(obj->mixer);
    if (obj->primitive) visit(obj->primitive);
    // The stack reverses the order, so parameters, listed last, are indexed first, and a source,
    // pushed before everything else, comes last.
    for (const auto* list : {&obj->children, &obj->layers, &obj->operators, &obj->clusters, &obj->constraints,
                             &obj->properties, &obj->params})
      for (auto it = list->rbegin(); it != list->rend(); ++it) visit(*it);
  }
}

}  // namespace

Host& TheHost() {
  static Host host;
  return host;
}

// NameUnder and GlobalTransformOnce both depend on this list: an ID added here is named directly
// under its model and passes its transformation on to its children.
bool IsX3D(siClassID id) {
  switch (id) {
    case siX3DObjectID: case siChainRootID: case siChainBoneID: case siChainEffectorID: case siCameraID:
    case siLightID: case siModelID: case siNullID:
      return true;
    default:
      return false;
  }
}

bool IsProperty(siClassID id) {
  switch (id) {
    case siCustomPropertyID: case siPropertyID: case siKinematicsID: case siKinematicStateID:
    case siStaticKinematicStateID: case siConstraintID: case siMaterialID: case siClusterPropertyID:
      return true;
    default:
      return false;
  }
}

bool IsShader(siClassID id) { return id == siShaderID || id == siTextureID; }

bool IsParameter(siClassID id) { return id == siParameterID || id == siProxyParameterID; }

const wchar_t* ClassName(siClassID id) {
  for (const auto& c : kClassNames)
    if (c.id == id) return c.name;
  return L"";
}

// Has to be called after any change to names or to the tree that goes around NewObj and
// DeleteObject, or lookups keep answering from the old index.
void SceneChanged() {
  g_indexValid = false;
  g_index.clear();
  g_indexNoCase.clear();
}

ObjPtr NewObj(siClassID classId, const std::wstring& name, const std::wstring& type, const ObjPtr& parent) {
  auto obj = std::make_shared<Obj>();
  obj->classId = classId;
  obj->name = name;
  obj->type = type;
  obj->parent = parent;
  // The object is not in any list yet. That works because the index is rebuilt only by the next
  // lookup; a lookup made before the caller links the object would index the scene without it.
  SceneChanged();
  return obj;
}

ObjPtr AddParam(const ObjPtr& owner, const std::wstring& scriptName, const CValue& value, siValueType type) {
  ObjPtr p = NewObj(siParameterID, scriptName, L"Parameter", owner);
  p->scriptName = scriptName;
  // siEmpty, the default argument, means the type of the value itself.
  p->valueType = type == siEmpty ? value.GetType() : type;
  p->value = value;
  // An empty value stays empty even when a type is asked for. The default is copied after this
  // conversion, so both have the same type.
  if (p->valueType != value.GetType() && !value.IsEmpty()) p->value.ChangeType(p->valueType);
  p->defaultValue = p->value;
  owner->params.push_back(p);
  return p;
}

// The match is exact in case, dead parameters are passed over, and a null owner gives null, so
// calls can be chained without checks.
ObjPtr FindParam(const ObjPtr& owner, const std::wstring& scriptName) {
  if (!owner) return nullptr;
  for (const auto& p : owner->params)
    if (p->alive && p->scriptName == scriptName) return p;
  return nullptr;
}

namespace {
// Depth first: one property is searched to its bottom before the next is tried, so the order of
// the properties decides between equal names. The limit of 64 ends the search if properties
// contain each other.
ObjPtr FindParamIn(const ObjPtr& owner, const std::wstring& scriptName, int depth) {
  if (!owner || depth > 64) return nullptr;
  if (ObjPtr p = FindParam(owner, scriptName)) return p;
  for (const auto& prop : owner->properties) {
    // Global states answer computed values; the local ones are the stored.
    if (prop->name == L"global") continue;
    if (ObjPtr p = FindParamIn(prop, scriptName, depth + 1)) return p;
  }
  return nullptr;
}
}  // namespace

ObjPtr FindParamDeep(const ObjPtr& owner, const std::wstring& scriptName) { return FindParamIn(owner, scriptName, 0); }


ObjPtr ShaderBehind(const ObjPtr& o) {
  if (!o || !o->alive) return nullptr;
  if (IsShader(o->classId)) return o;
  // At most one connection point is followed: parameter to point to shader. A source that is a
  // curve gives null.
  ObjPtr s = o->source;
  if (s && s->alive && s->classId == siConnectionPointID) s = s->source;
  return s && s->alive && IsShader(s->classId) ? s : nullptr;
}

ObjPtr ModelOf(const Obj& obj) {
  // Starts at the parent, so a model asked about itself gets the model around it.
  for (ObjPtr up = obj.parent.lock(); up; up = up->parent.lock())
    if (up->classId == siModelID) return up;
  return TheHost().root;
}

ObjPtr FindProperty(const ObjPtr& owner, const std::wstring& name) {
  if (!owner) return nullptr;
  for (const auto& p : owner->properties)
    if (p->alive && p->name == name) return p;
  return nullptr;
}

std::wstring FullName(const Obj& obj) { return NameUnder(obj, nullptr); }

namespace {

// The full name; `parentName`, when given, is the parent's.
std::wstring NameUnder(const Obj& obj, const std::wstring* parentName) {
  Host& host = TheHost();
  // The host's fixed objects are recognised by identity and have set names, whatever their own
  // name field says.
  if (&obj == host.root.get()) return L"Scene_Root";
  if (&obj == host.project.get()) return FromUtf8(host.projectFolder);
  if (&obj == host.playControl.get()) return L"PlayControl";
  ObjPtr parent = obj.parent.lock();
  if (obj.classId == siSceneID || !parent) return obj.name;
  // Groups and 3D objects skip the objects between them and their model: "arm" below a null "rig"
  // in the model "Bot" is "Bot.arm". Reaching the scene root first leaves the bare name, without
  // "Scene_Root" in front.
  if (IsX3D(obj.classId) || obj.classId == siGroupID) {
    // Objects are named within their model.
    for (ObjPtr up = parent; up; up = up->parent.lock()) {
      if (up == host.root) break;
      if (up->classId == siModelID) return FullName(*up) + L"." + obj.name;
    }
    return obj.name;
  }
  const std::wstring& own = IsParameter(obj.classId) ? obj.scriptName : obj.name;
  // Everything else adds to its direct parent's name, so the posx parameter in the local state of
  // that arm is "Bot.arm.kine.local.posx".
  return (parentName ? *parentName : FullName(*parent)) + L"." + own;
}

}  // namespace

ObjPtr FindByFullName(const std::wstring& fullName) {
  Host& host = TheHost();
  // The root is walked first, and since emplace keeps an existing entry, its objects win over
  // equal names in the project or scene trees.
  if (!g_indexValid) {
    g_index.clear();
    g_indexNoCase.clear();
    IndexTree(host.root);
    IndexTree(host.project);
    IndexTree(host.scene);
    g_indexValid = true;
  }
  // The exact spelling is tried first, so two names that differ only in case can both be reached;
  // the other map knows only the first one indexed.
  auto it = g_index.find(fullName);
  if (it == g_index.end()) {
    it = g_indexNoCase.find(Lower(fullName));
    if (it == g_indexNoCase.end()) return nullptr;
  }
  // Retire does not empty the index, so an entry may lead to an object that is dead or already
  // released.
  ObjPtr obj = it->second.lock();
  return obj && obj->alive ? obj : nullptr;
}

namespace {
// Marks the object and everything it holds gone; an object gone already
// holds nothing alive (it went the same way), which also ends cycles.
void Kill(const ObjPtr& top) {
  // An explicit stack keeps deep trees from using up the call stack.
  std::vector<ObjPtr> stack{top};
  while (!stack.empty()) {
    ObjPtr obj = std::move(stack.back());
    stack.pop_back();
    if (!obj || !obj->alive) continue;
    // Set before the parts are pushed, so an object met again through one of them is skipped.
    obj->alive = false;
    for (const auto& list : {&obj->children, &obj->properties, &obj->params, &obj->constraints, &obj->clusters,
                             &obj->operators, &obj->ports, &obj->layers})
      stack.insert(stack.end(), list->begin(), list->end());
    for (const ObjPtr& o : {obj->primitive, obj->mixer, obj->source})  // source: a curve, shader or clip
      if (o) stack.push_back(o);
  }
}

bool Unlink(std::vector<ObjPtr>& list, const ObjPtr& obj) {
  for (auto it = list.begin(); it != list.end(); ++it)
    if (*it == obj) {
      list.erase(it);
      return true;
    }
  return false;
}
}  // namespace

void Retire(const ObjPtr& obj) { Kill(obj); }

// Works only for objects in the four lists searched below; primitives, mixers, clusters, operators
// and layers are refused with false, and so are the host's fixed objects.
bool DeleteObject(const ObjPtr& obj) {
  Host& host = TheHost();
  if (!obj || !obj->alive || obj == host.root || obj == host.project || obj == host.scene ||
      obj == host.playControl)
    return false;
  ObjPtr parent = obj->parent.lock();
  if (!parent) return false;
  // Unlink drops the parent's share of the object, and Kill still needs obj afterwards. The caller
  // must therefore pass a pointer of its own and not a reference to an element of one of these
  // lists.
  bool found = Unlink(parent->children, obj) || Unlink(parent->properties, obj) || Unlink(parent->params, obj) ||
               Unlink(parent->constraints, obj);
  if (!found) return false;
  Kill(obj);
  SceneChanged();
  return true;
}

// The result knows its parent but is not among the parent's children; the caller adds it there.
ObjPtr CreateObject(const std::wstring& name, const std::wstring& type, const ObjPtr& parent) {
  struct Kind {
    const wchar_t* type;
    siClassID id;
  };
  static const Kind kKinds[] = {
      {siNullPrimType, siNullID},         {siPolyMeshType, siX3DObjectID},
      {siModelType, siModelID},           {siCameraPrimType, siCameraID},
      {siLightPrimType, siLightID},       {siChainRootPrimType, siChainRootID},
      {siChainBonePrimType, siChainBoneID}, {siChainEffPrimType, siChainEffectorID},
      {siCubePrimType, siX3DObjectID},    {siCrvListPrimType, siX3DObjectID},
      {siSrfMeshPrimType, siX3DObjectID},
      {siTxtSupportType, siX3DObjectID},  {siCameraInterestType, siNullID},
      {siSpotInterestType, siNullID},
  };
  siClassID id = siUnknownClassID;
  for (const auto& k : kKinds)
    if (type == k.type) id = k.id;
  // Returns before anything is made, so an unknown type leaves the scene and its index untouched.
  if (id == siUnknownClassID) return nullptr;
  ObjPtr obj = NewObj(id, name, type, parent);

  ObjPtr kine = NewObj(siKinematicsID, L"kine", siKinematicsType, obj);
  obj->properties.push_back(kine);
  ObjPtr local = NewObj(siKinematicStateID, L"local", L"kinestate", kine);
  ObjPtr global = NewObj(siKinematicStateID, L"global", L"kinestate", kine);
  kine->properties = {local, global};
  // Both states get the same parameters, but the values stored in the global one are only a
  // fallback: ParamValue works them out from the object's transformation.
  for (ObjPtr state : {local, global}) {
    for (const wchar_t* n : {L"posx", L"posy", L"posz", L"rotx", L"roty", L"rotz"}) AddParam(state, n, CValue(0.0));
    for (const wchar_t* n : {L"sclx", L"scly", L"sclz"}) AddParam(state, n, CValue(1.0));
    AddParam(state, L"rotorder", CValue(0));
  }
  // GlobalTransformOnce reads the three cns flags to decide which parts of the parent's
  // transformation are passed on; true passes them on.
  for (const wchar_t* n : {L"cnspos", L"cnsori", L"cnsscl", L"siscaling"}) AddParam(local, n, CValue(true));
  ObjPtr visibility = NewObj(siPropertyID, L"Visibility", L"visibility", obj);
  obj->properties.push_back(visibility);
  AddParam(visibility, L"viewvis", CValue(true));
  AddParam(visibility, L"rendvis", CValue(true));

  auto primitive = [&](const wchar_t* primType) {
    obj->primitive = NewObj(siPrimitiveID, primType, primType, obj);
    return obj->primitive;
  };
  if (id == siCameraID) {
    ObjPtr p = primitive(L"camera");
    AddParam(p, L"aspect", CValue(4.0 / 3.0));
    AddParam(p, L"near", CValue(0.1));
    AddParam(p, L"far", CValue(32768.0));
    AddParam(p, L"fov", CValue(53.638));
    AddParam(p, L"fovtype", CValue(1));
    AddParam(p, L"orthoheight", CValue(10.0));
    AddParam(p, L"proj", CValue(1));
  } else if (id == siLightID) {
    ObjPtr p = primitive(L"light");
    AddParam(p, L"Type", CValue(0));
    AddParam(p, L"LightCone", CValue(40.0));
    ObjPtr shader = NewObj(siShaderID, L"soft_light", L"Shader", obj);
    ObjPtr link = AddParam(p, L"LightShader", CValue(CString(L"soft_light")));
    // This link is what holds the shader; it is in no list of the light, so ShaderBehind,
    // IndexTree and Kill all reach it through the source.
    link->source = shader;
    // The colour itself stores no value. Its channels are parameters of this parameter, so
    // searching the shader for "red" finds nothing; the search has to start at the colour.
    ObjPtr color = AddParam(shader, L"color", CValue());
    for (const wchar_t* n : {L"red", L"green", L"blue", L"alpha"}) AddParam(color, n, CValue(1.0));
    AddParam(shader, L"intensity", CValue(1.0));
    AddParam(shader, L"atten", CValue(false));
    AddParam(shader, L"start", CValue(0.0));
    AddParam(shader, L"stop", CValue(100.0));
    AddParam(shader, L"spread", CValue(0.0));
  } else if (type == siPolyMeshType) {
    // A polygon mesh without points until one is given.
    std::string unused;
    int polygon, corner;
    primitive(siPolyMeshType)->mesh = MakeShape(BuildTopology({}, {}, &unused, &polygon, &corner), {}, nullptr);
  } else if (type == siSrfMeshPrimType) {
    // A NURBS surface mesh: its geometry is no polygon mesh and holds no
    // points the host could show.
    std::string unused;
    int polygon, corner;
    primitive(siSrfMeshPrimType)->mesh = MakeShape(BuildTopology({}, {}, &unused, &polygon, &corner), {}, nullptr);
  } else if (type == siCubePrimType || type == siCrvListPrimType) {
    // These two get a primitive without a mesh, so its mesh pointer stays null, unlike the empty
    // shape set above.
    primitive(type.c_str());
  }
  if (id == siChainBoneID) {
    AddParam(obj, L"length", CValue(1.0));
    ObjPtr chain = NewObj(siPropertyID, L"Kinematic Chain", L"kinematic chain", obj);
    AddParam(chain, L"effori", CValue(false));
    ObjPtr joint = NewObj(siJointID, L"Kinematic Joint", L"kinematic joint", obj);
    AddParam(joint, L"resplane", CValue(0));
    for (const wchar_t* n : {L"roll", L"prefrotx", L"prefroty", L"prefrotz"}) AddParam(joint, n, CValue(0.0));
    obj->properties.push_back(chain);
    obj->properties.push_back(joint);
  }
  return obj;
}

// ---- evaluation

double CurrentFrame() {
  // Reads the stored value directly. Going through ParamValue could lead back here by way of
  // ResolveTime if the parameter had a curve.
  ObjPtr p = FindParam(TheHost().playControl, L"current");
  return p ? static_cast<double>(p->value) : 1.0;
}

double FrameRate() {
  ObjPtr p = FindParam(TheHost().playControl, L"rate");
  return p ? static_cast<double>(p->value) : 30.0;
}

// Huge, infinite and NaN times all stand for the current frame, so curves are evaluated at a
// finite frame.
double ResolveTime(double time) { return time >= 1e308 || !std::isfinite(time) ? CurrentFrame() : time; }

namespace {

double Bezier(double p0, double p1, double p2, double p3, double t) {
  double u = 1 - t;
  return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

double Segment(const Key& a, const Key& b, double frame) {
  double span = b.frame - a.frame;
  // Two keys on one frame leave no span to divide by.
  if (span <= 0) return a.value;
  // The left key alone chooses how the segment is interpolated; the right key adds only its value
  // and its left handle.
  switch (a.interpolation) {
    case siConstantKeyInterpolation:
      return a.value;
    case siLinearKeyInterpolation:
      // With keys of value 0 at frame 10 and value 5 at frame 20, frame 14 gives 0 + 5 * 4 / 10 =
      // 2.
      return a.value + (b.value - a.value) * (frame - a.frame) / span;
    default: {
      // Handles are kept inside the span so the curve stays a function.
      double x1 = std::min(std::max(a.frame + a.rightX, a.frame), b.frame);
      double x2 = std::min(std::max(b.frame + b.leftX, a.frame), b.frame);
      double lo = 0, hi = 1;
      // Frames rise steadily with the curve parameter once the handles lie inside the span, so
      // halving the interval finds the parameter for this frame. Sixty halvings shrink it to about
      // the precision of a double.
      for (int i = 0; i < 60; ++i) {
        double mid = (lo + hi) / 2;
        if (Bezier(a.frame, x1, x2, b.frame, mid) < frame) lo = mid;
        else hi = mid;
      }
      return Bezier(a.value, a.value + a.rightY, b.value + b.leftY, b.value, (lo + hi) / 2);
    }
  }
}

// Needs at least one key, and keys sorted by frame. Frames outside the keys take the value of the
// nearest end.
double InsideRange(const std::vector<Key>& keys, double frame) {
  if (frame <= keys.front().frame) return keys.front().value;
  if (frame >= keys.back().frame) return keys.back().value;
  size_t lo = 0, hi = keys.size() - 1;
  // Keeps keys[lo].frame <= frame < keys[hi].frame. With keys at 0, 10, 10 and 20, frame 10 ends
  // with lo on the second key at 10, so the later of two equal frames counts.
  while (hi - lo > 1) {
    size_t mid = (lo + hi) / 2;
    if (keys[mid].frame <= frame) lo = mid;
    else hi = mid;
  }
  return Segment(keys[lo], keys[hi], frame);
}

}  // namespace

double EvalCurve(const Obj& curve, double frame) {
  const std::vector<Key>& keys = curve.keys;
  if (keys.empty()) return 0.0;
  const Key& first = keys.front();
  const Key& last = keys.back();
  if (!std::isfinite(frame)) frame = first.frame;
  double length = last.frame - first.frame;
  // A positive length rules out a single key, which would give a division by zero below.
  if ((frame < first.frame || frame > last.frame) && length > 0 &&
      (curve.extrapolation == siPeriodicExtrapolation || curve.extrapolation == siPeriodicRelativeExtrapolation)) {
    // With keys from frame 0 to 10 and values from 0 to 4, frame 25 is 2 cycles on and is read at
    // frame 5, with 8 added in relative mode. Floor also suits frames before the first key: -3
    // gives -1 cycle, frame 7 and an offset of -4.
    double cycles = std::floor((frame - first.frame) / length);
    double wrapped = frame - cycles * length;
    double offset = curve.extrapolation == siPeriodicRelativeExtrapolation ? cycles * (last.value - first.value) : 0;
    return InsideRange(keys, wrapped) + offset;
  }
  // The fallback slope needs a neighbouring key, so a single key is left to the constant case at
  // the end.
  if (curve.extrapolation == siLinearExtrapolation && keys.size() > 1) {
    if (frame < first.frame) {
      // The handle gives the slope if it has a width. A first key at frame 10 with value 4 and a
      // left handle of (-2, -1) has slope 0.5, so frame 6 gives 4 + 0.5 * -4 = 2.
      double slope = first.leftX != 0 ? first.leftY / first.leftX
                                      : (keys[1].value - first.value) / (keys[1].frame - first.frame);
      return first.value + slope * (frame - first.frame);
    }
    if (frame > last.frame) {
      const Key& before = keys[keys.size() - 2];
      double slope = last.rightX != 0 ? last.rightY / last.rightX
                                      : (last.value - before.value) / (last.frame - before.frame);
      return last.value + slope * (frame - last.frame);
    }
  }
  return InsideRange(keys, frame);
}

namespace {
// Shared by proxy parameters and transformations, since one evaluation can pass through both; each
// applies its own limit to the same count.
thread_local int g_evalDepth = 0;

// The destructor brings the count down on every way out, so early returns cannot leave it raised.
// GlobalTransform relies on zero to recognise an outermost call.
struct DepthGuard {
  DepthGuard() { ++g_evalDepth; }
  ~DepthGuard() { --g_evalDepth; }
};

double Component(const MATH::CTransformation& t, const std::wstring& name, siRotationOrder* order) {
  double x, y, z;
  // The length test keeps "rotorder", which also begins with "rot", out of the angle branch.
  if (name.size() == 4 && name.compare(0, 3, L"pos") == 0) t.GetTranslationValues(x, y, z);
  else if (name.size() == 4 && name.compare(0, 3, L"scl") == 0) t.GetScalingValues(x, y, z);
  else if (name.size() == 4 && name.compare(0, 3, L"rot") == 0) {
    t.GetRotationXYZAngles(x, y, z);
    // Transformations hold radians while the parameters hold degrees; LocalTransform converts the
    // other way.
    x *= 180 / M_PI, y *= 180 / M_PI, z *= 180 / M_PI;
  } else {
    if (order) *order = t.GetRotationOrder();
    return t.GetRotationOrder();
  }
  wchar_t axis = name.back();
  return axis == L'x' ? x : axis == L'y' ? y : z;
}
}  // namespace

CValue ParamValue(const Obj& param, double time) {
  if (param.classId == siProxyParameterID) {
    ObjPtr master = param.master.lock();
    // Proxies that lead to each other end here with an empty value.
    if (!master || !master->alive || g_evalDepth > 64) return CValue();
    DepthGuard guard;
    return ParamValue(*master, time);
  }
  ObjPtr owner = param.parent.lock();
  // Values of the global state are computed and not stored. This test comes before the one for
  // curves, so a curve on a global parameter has no effect while its object can be found.
  if (owner && owner->name == L"global" && owner->classId == siKinematicStateID) {
    ObjPtr kine = owner->parent.lock();
    ObjPtr object = kine ? kine->parent.lock() : nullptr;
    if (!object) return param.value;
    double v = Component(GlobalTransform(*object, time), param.scriptName, nullptr);
    // The rotation order is an integer parameter, while Component answers with a double.
    if (param.valueType == siInt4) return CValue(static_cast<int>(v));
    return CValue(v);
  }
  // A curve without keys is passed over, so the stored value counts instead of the 0 that
  // EvalCurve would give.
  if (param.source && param.source->classId == siFCurveID && !param.source->keys.empty()) {
    CValue v(EvalCurve(*param.source, ResolveTime(time)));
    if (param.valueType != siEmpty && param.valueType != siDouble) v.ChangeType(param.valueType);
    return v;
  }
  return param.value;
}

MATH::CTransformation GlobalTransformOnce(const Obj& object, double time);

// Goes through ParamValue, so animated and proxy parameters are followed. Without a local state
// the result is a default transformation, and a missing parameter counts as 0, or as 1 for
// scaling.
MATH::CTransformation LocalTransform(const Obj& object, double time) {
  MATH::CTransformation t;
  ObjPtr kine;
  for (const auto& p : object.properties)
    if (p->classId == siKinematicsID) kine = p;
  ObjPtr local = kine ? FindProperty(kine, L"local") : nullptr;
  if (!local) return t;
  auto value = [&](const wchar_t* name, double fallback) {
    ObjPtr p = FindParam(local, name);
    return p ? static_cast<double>(ParamValue(*p, time)) : fallback;
  };
  const double k = M_PI / 180;
  int order = static_cast<int>(value(L"rotorder", 0));
  // Only 0 to 5 are accepted before the cast to the enumeration; other numbers fall back to 0.
  if (order < 0 || order > 5) order = 0;
  t.SetScalingFromValues(value(L"sclx", 1), value(L"scly", 1), value(L"sclz", 1));
  t.SetRotationFromXYZAngles(value(L"rotx", 0) * k, value(L"roty", 0) * k, value(L"rotz", 0) * k,
                             static_cast<siRotationOrder>(order));
  t.SetTranslationFromValues(value(L"posx", 0), value(L"posy", 0), value(L"posz", 0));
  return t;
}

namespace {
// Transformations already worked out during one outermost evaluation, so an
// object reached through parents and constraints alike is evaluated once.
thread_local std::map<const Obj*, MATH::CTransformation> g_globals;
}  // namespace

MATH::CTransformation GlobalTransform(const Obj& object, double time) {
  if (g_evalDepth == 0) g_globals.clear();
  // The map is keyed by the object alone, so everything reached within one evaluation has to use
  // the same time.
  auto known = g_globals.find(&object);
  if (known != g_globals.end()) return known->second;
  MATH::CTransformation result = GlobalTransformOnce(object, time);
  // Stored only once finished, so this does not stop objects that depend on each other; the depth
  // limit in GlobalTransformOnce does.
  g_globals[&object] = result;
  if (g_evalDepth == 0) g_globals.clear();
  return result;
}

MATH::CTransformation GlobalTransformOnce(const Obj& object, double time) {
  MATH::CTransformation local = LocalTransform(object, time);
  // Reached when parents or constraints form a loop or a very long chain; the local transformation
  // then stands in for the global one.
  if (g_evalDepth > 1000) return local;
  DepthGuard guard;
  ObjPtr parent = object.parent.lock();
  MATH::CTransformation global = local;
  // The scene root's own transformation is left out, so objects directly below it have equal local
  // and global transformations unless constrained.
  if (parent && IsX3D(parent->classId) && parent != TheHost().root) {
    MATH::CTransformation up = GlobalTransform(*parent, time);
    ObjPtr state = FindProperty(FindProperty(std::const_pointer_cast<Obj>(object.shared_from_this()), L"kine"), L"local");
    auto flag = [&](const wchar_t* name) {
      ObjPtr p = FindParam(state, name);
      // A missing flag counts as set, so an object without these parameters follows its parent in
      // full.
      return !p || static_cast<bool>(ParamValue(*p, time));
    };
    // Switched-off parts are made neutral in a copy of the parent's transformation. With cnspos
    // off, a child at local x = 1 under an unrotated, unscaled parent at x = 5 stays at 1 instead
    // of 6.
    if (!flag(L"cnspos") || !flag(L"cnsori") || !flag(L"cnsscl")) {
      if (!flag(L"cnsscl")) up.SetScalingFromValues(1, 1, 1);
      if (!flag(L"cnsori")) up.SetRotation(MATH::CRotation());
      if (!flag(L"cnspos")) up.SetTranslationFromValues(0, 0, 0);
    }
    // The local transformation is applied first and the parent's after it; the other order would
    // give another result as soon as rotation or scaling is involved.
    global.MulInPlace(up);
  }
  // A position constraint puts the object where its first constraining
  // object is.
  ObjPtr kine = FindProperty(std::const_pointer_cast<Obj>(object.shared_from_this()), L"kine");
  if (kine) {
    for (const auto& c : kine->constraints) {
      // Dead constraints, other types and those without a living target are skipped, so the first
      // usable one decides and later ones are ignored.
      if (!c->alive || c->type != siPosCnsType || c->constraining.empty()) continue;
      ObjPtr by = c->constraining.front().lock();
      if (!by || !by->alive) continue;
      // Replaces only the position, and does so after the parent was applied; rotation and scaling
      // still come from the parent chain.
      global.SetTranslation(GlobalTransform(*by, time).GetTranslation());
      break;
    }
  }
  return global;
}

}  // namespace kxxsi::detail
