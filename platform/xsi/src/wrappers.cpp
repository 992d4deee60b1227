// The SDK classes over the scene's objects.
#include "object.h"

#include <xsi/scene.h>

#include <cmath>

namespace XSI {

using namespace kxxsi::detail;

namespace {

// Turns a wrapper into the object behind it, or null when its reference is not valid. The methods
// below go through it first and answer null with an empty value, an empty list or a failing
// status, so a caller may chain calls on an empty wrapper without testing each step.
ObjPtr P(const CBase& b) { return b.GetRef().IsValid() ? b.GetRef().Obj() : nullptr; }
// The way back from an object to a reference. An object that is null or no longer marked alive
// becomes an empty reference, so a lookup can be wrapped without a test of its own.
CRef R(const ObjPtr& obj) { return obj && obj->alive ? CRef(obj) : CRef(); }

// Lists can still hold objects whose alive mark is cleared, so these are dropped here and the
// result may be shorter than the list. Entries must not be null, as the mark is read without a
// test.
CRefArray Refs(const std::vector<ObjPtr>& list) {
  CRefArray refs;
  for (const auto& o : list)
    if (o->alive) refs.Add(CRef(o));
  return refs;
}

bool AnyId(siClassID) { return true; }
// The kinds a SceneItem may wrap: besides 3D objects and properties these are groups, joints and
// clusters, which the two helpers are not relied on to cover.
bool SceneItemId(siClassID id) {
  return IsX3D(id) || IsProperty(id) || id == siGroupID || id == siJointID || id == siClusterID;
}
// A joint is accepted as a property because it is kept among the properties of its bone, where
// ChainBone::GetJoint looks it up.
bool PropertyId(siClassID id) { return IsProperty(id) || id == siJointID; }
// A static state passes as a KinematicState too, which is why GetTransform has to tell the two
// apart by class.
bool StateId(siClassID id) { return id == siKinematicStateID || id == siStaticKinematicStateID; }
bool ChainId(siClassID id) { return id == siChainRootID || id == siChainBoneID || id == siChainEffectorID; }
template <siClassID Id>
bool Is(siClassID id) {
  return id == Id;
}

// A proxy is animated when the parameter it stands for is.
bool Animated(const Obj& p, siSourceType source, int depth = 0) {
  // Function curves are the one kind of source counted as animation, so a request for some other
  // specific source finds nothing.
  if (source != siAnySource && source != siFCurveSource) return false;
  if (p.classId == siProxyParameterID) {
    // The link to the master is weak: a proxy whose master is gone counts as not animated. The
    // depth limit ends the walk when proxies refer to each other in a ring.
    ObjPtr master = p.master.lock();
    return master && master->alive && depth < 64 && Animated(*master, source, depth + 1);
  }
  // A source of another class, such as a shader, does not make the parameter animated.
  return p.source && p.source->classId == siFCurveID;
}

// Appends the animated parameters of the owner to the list, parents before the parameters nested
// in them. With deep set it goes on into the properties and theirs. A null owner adds nothing, so
// callers can pass the result of a failed lookup.
void CollectAnimated(const ObjPtr& owner, siSourceType source, bool deep, CRefArray* out, int depth) {
  if (!owner || depth > 64) return;
  for (const auto& p : owner->params) {
    // A dead parameter is skipped along with the ones nested in it.
    if (!p->alive) continue;
    if (Animated(*p, source)) out->Add(CRef(p));
    CollectAnimated(p, source, deep, out, depth + 1);
  }
  if (!deep) return;
  // The global state is left out of the walk; the animated parameters of a pose are taken from the
  // local state.
  for (const auto& prop : owner->properties)
    if (prop->alive && prop->name != L"global") CollectAnimated(prop, source, deep, out, depth + 1);
}

}  // namespace

// Defines the converting constructor of a wrapper. A reference of the wrong class is not an error:
// ref_ just stays empty. A Camera made from the reference of a light is therefore an empty Camera,
// and callers use this as a checked cast. Each new wrapper needs a predicate that accepts the
// classes its methods can handle.
#define WRAP(Class, pred) \
  Class::Class(const CRef& ref) {                                \
    if (ref.IsValid() && pred(ref.GetClassID())) ref_ = ref;      \
  }

WRAP(SIObject, AnyId)
WRAP(ProjectItem, AnyId)
WRAP(Parameter, IsParameter)
WRAP(ProxyParameter, Is<siProxyParameterID>)
WRAP(SceneItem, SceneItemId)
WRAP(Property, PropertyId)
WRAP(CustomProperty, Is<siCustomPropertyID>)
WRAP(Material, Is<siMaterialID>)
WRAP(Shader, IsShader)
WRAP(FCurveKey, Is<siFCurveKeyID>)
WRAP(FCurve, Is<siFCurveID>)
WRAP(KinematicState, StateId)
WRAP(StaticKinematicState, Is<siStaticKinematicStateID>)
WRAP(Constraint, Is<siConstraintID>)
WRAP(Kinematics, Is<siKinematicsID>)
WRAP(Primitive, Is<siPrimitiveID>)
WRAP(X3DObject, IsX3D)
WRAP(Model, Is<siModelID>)
WRAP(Camera, Is<siCameraID>)
WRAP(Light, Is<siLightID>)
WRAP(Joint, Is<siJointID>)
WRAP(ChainElement, ChainId)
WRAP(ChainRoot, Is<siChainRootID>)
WRAP(ChainBone, Is<siChainBoneID>)
WRAP(ChainEffector, Is<siChainEffectorID>)
WRAP(Group, Is<siGroupID>)
WRAP(Scene, Is<siSceneID>)
WRAP(Project, Is<siProjectID>)

// ---- CParameterRefArray

CRef CParameterRefArray::GetItem(const CString& scriptName) const {
  // Matches the script name, not the display name, and the first match wins. Invalid entries are
  // passed over before their object is touched.
  for (long i = 0; i < GetCount(); ++i) {
    const CRef& ref = (*this)[i];
    if (ref.IsValid() && ref.Obj()->scriptName == scriptName.Wide()) return ref;
  }
  return CRef();
}

CValue CParameterRefArray::GetValue(const CString& scriptName, double time) const {
  // An unknown name gives an empty reference, then an empty Parameter, and so an empty value.
  return Parameter(GetItem(scriptName)).GetValue(time);
}

// ---- SIObject, ProjectItem

CString SIObject::GetName() const { return P(*this) ? CString(P(*this)->name) : CString(); }
CString SIObject::GetFullName() const { return ref_.GetAsText(); }
CString SIObject::GetType() const { return P(*this) ? CString(P(*this)->type) : CString(); }
CRef SIObject::GetParent() const { return P(*this) ? R(P(*this)->parent.lock()) : CRef(); }
// An empty name is refused. For a parameter it is the script name that changes, the one lookups go
// by, while other objects change their plain name.
CStatus SIObject::PutName(const CString& name) {
  ObjPtr o = P(*this);
  if (!o || name.IsEmpty()) return CStatus::InvalidArgument;
  (IsParameter(o->classId) ? o->scriptName : o->name) = name.Wide();
  // Has to follow the change, so that the host is told of a scene that already holds the new name.
  SceneChanged();
  return CStatus::OK;
}

CParameterRefArray ProjectItem::GetParameters() const {
  return P(*this) ? CParameterRefArray(Refs(P(*this)->params)) : CParameterRefArray();
}

Parameter ProjectItem::GetParameter(const CString& scriptName) const {
  return Parameter(R(FindParamDeep(P(*this), scriptName.Wide())));
}

CValue ProjectItem::GetParameterValue(const CString& scriptName, double time) const {
  return GetParameter(scriptName).GetValue(time);
}

// An unknown name is reported as an invalid argument; otherwise the status of Parameter::PutValue
// is passed on, such as AccessDenied for a locked parameter.
CStatus ProjectItem::PutParameterValue(const CString& scriptName, const CValue& value, double time) {
  Parameter p = GetParameter(scriptName);
  return p.IsValid() ? p.PutValue(value, time) : CStatus(CStatus::InvalidArgument);
}

bool ProjectItem::IsAnimated(siSourceType source, bool local) const {
  return GetAnimatedParameters(source, local).GetCount() > 0;
}

CRefArray ProjectItem::GetAnimatedParameters(siSourceType source, bool) const {
  CRefArray refs;
  // Searches deep, so parameters of nested properties are found too.
  // X3DObject::GetNodeAnimatedParameters is the narrower search.
  CollectAnimated(P(*this), source, true, &refs, 0);
  return refs;
}

CRefArray ProjectItem::GetOwners() const {
  CRefArray refs;
  if (ObjPtr o = P(*this))
    for (const auto& w : o->owners)
      if (ObjPtr owner = w.lock(); owner && owner->alive) refs.Add(CRef(owner));
  return refs;
}

Model ProjectItem::GetModel() const {
  ObjPtr o = P(*this);
  // The climb starts at the parent, so a model answers with the model above it and not with
  // itself. The nearest one wins.
  for (ObjPtr up = o ? o->parent.lock() : nullptr; up; up = up->parent.lock())
    if (up->classId == siModelID) return Model(CRef(up));
  return Model();
}

bool ProjectItem::IsSelected() const {
  // Selected means the very same object, compared by pointer. The second test matters because an
  // expired entry locks to null, which would otherwise equal the null of an empty wrapper.
  for (const auto& w : TheHost().selection)
    if (w.lock() == P(*this) && P(*this)) return true;
  return false;
}

// ---- Parameter

CString Parameter::GetScriptName() const { return P(*this) ? CString(P(*this)->scriptName) : CString(); }
CValue Parameter::GetValue(double time) const { return P(*this) ? ParamValue(*P(*this), time) : CValue(); }

CStatus Parameter::PutValue(const CValue& value, double) {
  ObjPtr o = P(*this);
  if (!o) return CStatus::InvalidArgument;
  if (o->classId == siProxyParameterID) {
    // A write to a proxy goes to its master, where the lock and the value type of the master
    // apply. Just one step is taken: a proxy that stands for another proxy fails, although reading
    // the source follows such a chain.
    ObjPtr master = o->master.lock();
    return master && master->alive && master->classId == siParameterID
               ? Parameter(CRef(master)).PutValue(value)
               : CStatus(CStatus::Fail);
  }
  if (o->locked) return CStatus::AccessDenied;
  // The conversion works on a copy, so a value that cannot be converted leaves the stored one as
  // it was. A parameter of type siEmpty takes a value of whatever type.
  CValue v = value;
  if (o->valueType != siEmpty && v.ChangeType(o->valueType) != CStatus::OK) return CStatus::InvalidArgument;
  o->value = v;
  return CStatus::OK;
}

siValueType Parameter::GetValueType() const { return P(*this) ? P(*this)->valueType : siEmpty; }
CValue Parameter::GetDefault() const { return P(*this) ? P(*this)->defaultValue : CValue(); }
CValue Parameter::GetMin() const { return P(*this) ? P(*this)->min : CValue(); }
CValue Parameter::GetMax() const { return P(*this) ? P(*this)->max : CValue(); }
CValue Parameter::GetSuggestedMin() const { return P(*this) ? P(*this)->suggestedMin : CValue(); }
CValue Parameter::GetSuggestedMax() const { return P(*this) ? P(*this)->suggestedMax : CValue(); }
long Parameter::GetCapabilities() const { return P(*this) ? P(*this)->capabilities : 0; }
bool Parameter::GetCapabilityFlag(siCapabilities flag) const { return (GetCapabilities() & flag) != 0; }

CStatus Parameter::PutCapabilityFlag(siCapabilities flag, bool set) {
  ObjPtr o = P(*this);
  if (!o) return CStatus::InvalidArgument;
  // Only the bits of the flag change. With capabilities 5, clearing flag 4 leaves 1 and setting it
  // again gives 5. The cast makes the complement as wide as the field, so the higher bits are
  // kept.
  o->capabilities = set ? (o->capabilities | flag) : (o->capabilities & ~static_cast<long>(flag));
  return CStatus::OK;
}

CRef Parameter::GetSource() const {
  // A proxy answers for the parameter it stands for, as it is animated
  // when that one is.
  ObjPtr p = P(*this);
  // Follows the chain of proxies to the real parameter and stops after 64 steps, so a ring cannot
  // hang it. A master that is gone ends the loop with null and gives an empty reference.
  for (int depth = 0; p && p->classId == siProxyParameterID && depth < 64; ++depth) p = p->master.lock();
  return p && p->alive ? R(p->source) : CRef();
}
bool Parameter::IsAnimated(siSourceType source) const { return P(*this) && Animated(*P(*this), source); }
bool Parameter::IsLocked() const { return P(*this) && P(*this)->locked; }
CParameterRefArray Parameter::GetParameters() const { return ProjectItem::GetParameters(); }
Parameter Parameter::GetParameter(const CString& scriptName) const {
  return Parameter(R(FindParam(P(*this), scriptName.Wide())));
}
CValue Parameter::GetParameterValue(const CString& scriptName, double time) const {
  return GetParameter(scriptName).GetValue(time);
}

Parameter ProxyParameter::GetMasterParameter() const {
  return P(*this) ? Parameter(R(P(*this)->master.lock())) : Parameter();
}

// ---- SceneItem, properties

CRefArray SceneItem::GetProperties() const { return P(*this) ? Refs(P(*this)->properties) : CRefArray(); }

Material SceneItem::GetMaterial() const {
  // The first living material among the properties counts; GetMaterials lists them all in the same
  // order.
  if (ObjPtr o = P(*this))
    for (const auto& p : o->properties)
      if (p->alive && p->classId == siMaterialID) return Material(CRef(p));
  return Material();
}

CRefArray SceneItem::GetMaterials() const {
  CRefArray refs;
  if (ObjPtr o = P(*this))
    for (const auto& p : o->properties)
      if (p->alive && p->classId == siMaterialID) refs.Add(CRef(p));
  return refs;
}

// The preset becomes the type of the new property and, when no name is given, its name as well.
// The item owns the property through its list, and out is left untouched on failure.
CStatus SceneItem::AddProperty(const CString& preset, bool, const CString& name, Property& out) {
  ObjPtr o = P(*this);
  if (!o || preset.IsEmpty()) return CStatus::InvalidArgument;
  ObjPtr prop = NewObj(siCustomPropertyID, name.IsEmpty() ? preset.Wide() : name.Wide(), preset.Wide(), o);
  o->properties.push_back(prop);
  out = Property(CRef(prop));
  return CStatus::OK;
}

CStatus SceneItem::AddCustomProperty(const CString& name, bool branch, CustomProperty& out) {
  Property p;
  CStatus status = AddProperty(CString(siCustomParamSet), branch, name, p);
  // If AddProperty failed, p is still empty and so out becomes an empty wrapper; the status tells
  // why.
  out = CustomProperty(p.GetRef());
  return status;
}

namespace {
// Shared by both AddParameter overloads. Everything that can be refused is checked before the
// parameter is created, so a failure adds nothing: no owner, an empty or already used script name,
// or a default that does not convert to the type. An empty default is allowed and stays empty.
CStatus AddCustomParameter(const ObjPtr& o, const CString& scriptName, siValueType type, long caps,
                           const CString& name, const CValue& def, const CValue* range, Parameter& out) {
  if (!o || scriptName.IsEmpty() || FindParam(o, scriptName.Wide())) return CStatus::InvalidArgument;
  CValue value = def;
  if (!value.IsEmpty() && value.ChangeType(type) != CStatus::OK) return CStatus::InvalidArgument;
  ObjPtr p = AddParam(o, scriptName.Wide(), value, type);
  p->name = name.IsEmpty() ? scriptName.Wide() : name.Wide();
  p->capabilities = caps;
  if (range) {
    // The order must match the range array built by the caller: minimum, maximum, suggested
    // minimum, suggested maximum. A null range leaves all four at what AddParam gave them.
    CValue* slots[4] = {&p->min, &p->max, &p->suggestedMin, &p->suggestedMax};
    for (int i = 0; i < 4; ++i) {
      *slots[i] = range[i];
      // An empty bound is not converted, so it stays recognisable as no bound.
      if (!slots[i]->IsEmpty()) slots[i]->ChangeType(type);
    }
  }
  out = Parameter(CRef(p));
  return CStatus::OK;
}
}  // namespace

CStatus CustomProperty::AddParameter(const CString& scriptName, siValueType type, long caps, const CString& name,
                                     const CString&, const CValue& def, Parameter& out) {
  return AddCustomParameter(P(*this), scriptName, type, caps, name, def, nullptr, out);
}

CStatus CustomProperty::AddParameter(const CString& scriptName, siValueType type, long caps, const CString& name,
                                     const CString&, const CValue& def, const CValue& min, const CValue& max,
                                     const CValue& suggestedMin, const CValue& suggestedMax, Parameter& out) {
  const CValue range[4] = {min, max, suggestedMin, suggestedMax};
  return AddCustomParameter(P(*this), scriptName, type, caps, name, def, range, out);
}

CStatus CustomProperty::RemoveParameter(const Parameter& parameter) {
  ObjPtr p = P(parameter);
  // A parameter is removed only through the property that holds it directly; one from another
  // property is an invalid argument.
  if (!p || p->parent.lock() != P(*this)) return CStatus::InvalidArgument;
  return DeleteObject(p) ? CStatus::OK : CStatus::Fail;
}

CRefArray Material::GetShaders() const {
  CRefArray refs;
  // Goes over the material's living parameters and keeps those with a shader behind them; the rest
  // add nothing.
  if (ObjPtr o = P(*this))
    for (const auto& p : o->params)
      if (ObjPtr shader = p->alive ? ShaderBehind(p) : nullptr) refs.Add(CRef(shader));
  return refs;
}

CString Shader::GetProgID() const { return P(*this) ? CString(P(*this)->type) : CString(); }

// ---- FCurves

namespace {
// A key object holds no data of its own, just its curve as parent and an index, so values are read
// from the curve at the time of the call. With three keys the indexes 0 to 2 are good and others
// give null. The result points into the key vector: use it at once, before keys are added or
// removed.
const Key* KeyOf(const CBase& b) {
  ObjPtr o = P(b);
  ObjPtr curve = o ? o->parent.lock() : nullptr;
  if (!curve || o->keyIndex < 0 || o->keyIndex >= static_cast<int>(curve->keys.size())) return nullptr;
  return &curve->keys[o->keyIndex];
}
}  // namespace

CTime FCurveKey::GetTime() const { return CTime(KeyOf(*this) ? KeyOf(*this)->frame : 0.0); }
CValue FCurveKey::GetValue() const { return KeyOf(*this) ? CValue(KeyOf(*this)->value) : CValue(); }
siFCurveKeyInterpolation FCurveKey::GetInterpolation() const {
  return KeyOf(*this) ? static_cast<siFCurveKeyInterpolation>(KeyOf(*this)->interpolation) : siDefaultKeyInterpolation;
}
CTime FCurveKey::GetLeftTanX() const { return CTime(KeyOf(*this) ? KeyOf(*this)->leftX : 0.0); }
CValue FCurveKey::GetLeftTanY() const { return CValue(KeyOf(*this) ? KeyOf(*this)->leftY : 0.0); }
CTime FCurveKey::GetRightTanX() const { return CTime(KeyOf(*this) ? KeyOf(*this)->rightX : 0.0); }
CValue FCurveKey::GetRightTanY() const { return CValue(KeyOf(*this) ? KeyOf(*this)->rightY : 0.0); }

CRefArray FCurve::GetKeys() const {
  CRefArray refs;
  ObjPtr o = P(*this);
  if (!o) return refs;
  for (size_t i = 0; i < o->keys.size(); ++i) {
    // Key objects are made afresh on each call and are not stored in the curve. Two calls give
    // different objects for the same key, so compare keys by time or index, not by object.
    ObjPtr key = std::make_shared<Obj>();
    key->classId = siFCurveKeyID;
    key->name = L"key" + std::to_wstring(i);
    key->type = L"FCurveKey";
    // The weak link KeyOf needs to reach the data; it does not keep the curve alive.
    key->parent = o;
    key->keyIndex = static_cast<int>(i);
    refs.Add(CRef(key));
  }
  return refs;
}

long FCurve::GetNumKeys() const { return P(*this) ? static_cast<long>(P(*this)->keys.size()) : 0; }
siFCurveExtrapolation FCurve::GetExtrapolation() const {
  return static_cast<siFCurveExtrapolation>(P(*this) ? P(*this)->extrapolation : siConstantExtrapolation);
}
bool FCurve::GetSI3DStyle() const { return P(*this) && P(*this)->si3d; }
CValue FCurve::Eval(const CTime& time) const {
  return P(*this) ? CValue(EvalCurve(*P(*this), time.GetTime())) : CValue();
}

// ---- kinematics

MATH::CTransformation KinematicState::GetTransform(double time) const {
  ObjPtr o = P(*this);
  if (!o) return MATH::CTransformation();
  // The static state hangs directly below its object, while the local and global states are two
  // levels down, below the kinematics. A missing level gives a default transformation.
  if (o->classId == siStaticKinematicStateID) {
    ObjPtr object = o->parent.lock();
    return object && object->staticTransform ? *object->staticTransform : MATH::CTransformation();
  }
  ObjPtr kine = o->parent.lock();
  ObjPtr object = kine ? kine->parent.lock() : nullptr;
  if (!object) return MATH::CTransformation();
  // The name picks the space, so a state called anything but global is read as local.
  return o->name == L"global" ? GlobalTransform(*object, time) : LocalTransform(*object, time);
}

CStatus KinematicState::PutTransform(const MATH::CTransformation& t, double) {
  ObjPtr o = P(*this);
  // Only the local state can be written; the global and static ones fail.
  if (!o || o->name != L"local") return CStatus::Fail;
  double x, y, z;
  // A state that lacks one of these parameters skips it without failing, and the value is stored
  // directly, past the lock test of Parameter::PutValue.
  auto put = [&](const wchar_t* name, double v) {
    if (ObjPtr p = FindParam(o, name)) p->value = CValue(v);
  };
  t.GetTranslationValues(x, y, z);
  put(L"posx", x), put(L"posy", y), put(L"posz", z);
  t.GetScalingValues(x, y, z);
  put(L"sclx", x), put(L"scly", y), put(L"sclz", z);
  t.GetRotationXYZAngles(x, y, z);
  // The angles come in radians and the parameters hold degrees: a quarter turn of M_PI / 2 is
  // stored as 90.
  put(L"rotx", x * 180 / M_PI), put(L"roty", y * 180 / M_PI), put(L"rotz", z * 180 / M_PI);
  // The rotation order is reset together with the angles, since these were extracted for the XYZ
  // order and would mean another rotation under an order set before.
  if (ObjPtr p = FindParam(o, L"rotorder")) p->value = CValue(0);
  return CStatus::OK;
}

CRefArray Constraint::GetConstraining() const {
  CRefArray refs;
  if (ObjPtr o = P(*this))
    for (const auto& w : o->constraining)
      if (ObjPtr by = w.lock(); by && by->alive) refs.Add(CRef(by));
  return refs;
}

CRefArray Constraint::GetConstrained() const {
  ObjPtr o = P(*this);
  ObjPtr kine = o ? o->parent.lock() : nullptr;
  CRefArray refs;
  // The constrained object is two levels up, as a constraint belongs to the kinematics and those
  // to the object. The list has one entry or none.
  if (kine)
    if (ObjPtr object = kine->parent.lock()) refs.Add(CRef(object));
  return refs;
}

KinematicState Kinematics::GetLocal() const { return KinematicState(R(FindProperty(P(*this), L"local"))); }
KinematicState Kinematics::GetGlobal() const { return KinematicState(R(FindProperty(P(*this), L"global"))); }
CRefArray Kinematics::GetConstraints() const { return P(*this) ? Refs(P(*this)->constraints) : CRefArray(); }

// ---- X3DObject and its kinds

CRefArray X3DObject::GetChildren() const { return P(*this) ? Refs(P(*this)->children) : CRefArray(); }

namespace {
// Lists matches below the object, never the object itself, each parent before its children. An
// empty name or type matches anything, and modelsOnly ignores both and goes by class.
void Find(const ObjPtr& o, const std::wstring& name, const std::wstring& type, bool recursive, bool modelsOnly,
          CRefArray* out, int depth) {
  if (depth > 4000) return;
  for (const auto& c : o->children) {
    // A dead child hides its whole branch.
    if (!c->alive) continue;
    bool match = modelsOnly ? c->classId == siModelID
                            : (name.empty() || c->name == name) && (type.empty() || c->type == type);
    if (match) out->Add(CRef(c));
    // Descends whether or not the child matched, so a match below a non-match is still found.
    if (recursive) Find(c, name, type, recursive, modelsOnly, out, depth + 1);
  }
}
}  // namespace

CRefArray X3DObject::FindChildren(const CString& name, const CString& type, bool recursive) const {
  CRefArray refs;
  if (ObjPtr o = P(*this)) Find(o, name.Wide(), type.Wide(), recursive, false, &refs, 0);
  return refs;
}

CRefArray X3DObject::GetModels(bool recursive) const {
  CRefArray refs;
  if (ObjPtr o = P(*this)) Find(o, L"", L"", recursive, true, &refs, 0);
  return refs;
}

Kinematics X3DObject::GetKinematics() const { return Kinematics(R(FindProperty(P(*this), L"kine"))); }
bool X3DObject::HasStaticKinematicState() const { return P(*this) && P(*this)->staticTransform.has_value(); }

StaticKinematicState X3DObject::GetStaticKinematicState() const {
  ObjPtr o = P(*this);
  // Without a static transform no state is handed out, in step with HasStaticKinematicState.
  if (!o || !o->staticTransform) return StaticKinematicState();
  return StaticKinematicState(R(FindProperty(o, L"static_kine")));
}

Primitive X3DObject::GetActivePrimitive() const { return P(*this) ? Primitive(R(P(*this)->primitive)) : Primitive(); }

CRefArray X3DObject::GetNodeAnimatedParameters(siSourceType source, bool) const {
  CRefArray refs;
  ObjPtr o = P(*this);
  if (!o) return refs;
  // The node's own parameters come first, without its properties. Of those just the local state
  // and the visibility are added by name, so animation on a custom property does not make the node
  // animated.
  CollectAnimated(o, source, false, &refs, 0);
  ObjPtr kine = FindProperty(o, L"kine");
  CollectAnimated(FindProperty(kine, L"local"), source, false, &refs, 0);
  CollectAnimated(FindProperty(o, L"Visibility"), source, false, &refs, 0);
  // The node also answers for its primitive and its constraints.
  CollectAnimated(o->primitive, source, false, &refs, 0);
  if (kine)
    for (const auto& cns : kine->constraints)
      if (cns->alive) CollectAnimated(cns, source, false, &refs, 0);
  return refs;
}

bool X3DObject::IsNodeAnimated(siSourceType source, bool local) const {
  return GetNodeAnimatedParameters(source, local).GetCount() > 0;
}

CRefArray ChainRoot::GetBones() const {
  CRefArray refs;
  // Bones are recognised by type and may sit at different depths, hence the recursive search with
  // an empty name.
  if (ObjPtr o = P(*this)) Find(o, L"", siChainBonePrimType, true, false, &refs, 0);
  return refs;
}

CRef ChainRoot::GetEffector() const {
  CRefArray refs;
  if (ObjPtr o = P(*this)) Find(o, L"", siChainEffPrimType, true, false, &refs, 0);
  // The first effector met in the walk, parents before children.
  return refs.GetItem(0L);
}

Joint ChainBone::GetJoint() const { return Joint(R(FindProperty(P(*this), L"Kinematic Joint"))); }

CRef ChainBone::GetRoot() const {
  ObjPtr o = P(*this);
  for (ObjPtr up = o ? o->parent.lock() : nullptr; up; up = up->parent.lock())
    if (up->classId == siChainRootID) return CRef(up);
  return CRef();
}

CRefArray Group::GetMembers() const {
  CRefArray refs;
  if (ObjPtr o = P(*this))
    for (const auto& w : o->members)
      if (ObjPtr m = w.lock(); m && m->alive) refs.Add(CRef(m));
  return refs;
}

Model Scene::GetRoot() const { return P(*this) ? Model(R(TheHost().root)) : Model(); }
Scene Project::GetActiveScene() const { return P(*this) ? Scene(R(TheHost().scene)) : Scene(); }
CRefArray Project::GetProperties() const { return P(*this) ? Refs(P(*this)->properties) : CRefArray(); }

// Count and index both go through GetArray, so they agree. With three objects selected and one of
// them deleted, the count is 2 and the valid indexes are 0 and 1.
long Selection::GetCount() const { return GetArray().GetCount(); }
CRef Selection::GetItem(long index) const { return GetArray().GetItem(index); }
CRefArray Selection::GetArray() const {
  CRefArray refs;
  for (const auto& w : TheHost().selection)
    if (ObjPtr o = w.lock(); o && o->alive) refs.Add(CRef(o));
  return refs;
}

}  // namespace XSI
