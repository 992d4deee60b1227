// The scene's object model as plug-ins see it. Every class wraps a CRef; a
// wrapper made from a reference of another family is invalid and answers
// empty values. Times default to kCurrentTime, the scene's current frame.
#pragma once

#include <xsi/math.h>
#include <xsi/values.h>

namespace XSI {

#define KXXSI_WRAPPER(Class, Base)   \
  Class() = default;                 \
  Class(const CRef& ref);            \
  Class& operator=(const CRef& ref) { return *this = Class(ref); }

class KXXSI_API CBase {
 public:
  CBase() = default;
  explicit CBase(const CRef& ref) : ref_(ref) {}
  bool IsValid() const { return ref_.IsValid(); }
  siClassID GetClassID() const { return ref_.GetClassID(); }
  CString GetClassIDName() const { return ref_.GetClassIDName(); }
  bool IsA(siClassID id) const { return ref_.IsA(id); }
  const CRef& GetRef() const { return ref_; }
  operator CRef() const { return ref_; }
  bool IsEqualTo(const CRef& other) const { return ref_ == other; }

 protected:
  CRef ref_;
};

class Parameter;
class Property;
class Model;
class Primitive;
class Kinematics;
class Material;
class CustomProperty;
class Geometry;
class Mixer;

class KXXSI_API CParameterRefArray : public CRefArray {
 public:
  CParameterRefArray() = default;
  CParameterRefArray(const CRefArray& refs) : CRefArray(refs) {}
  // By script name; invalid when none.
  CRef GetItem(const CString& scriptName) const;
  CRef GetItem(long index) const { return CRefArray::GetItem(index); }
  CValue GetValue(const CString& scriptName, double time = kCurrentTime) const;
};

class KXXSI_API SIObject : public CBase {
 public:
  KXXSI_WRAPPER(SIObject, CBase)
  CString GetName() const;
  CString GetFullName() const;
  CString GetType() const;
  CRef GetParent() const;
  CStatus PutName(const CString& name);
};

class KXXSI_API ProjectItem : public SIObject {
 public:
  KXXSI_WRAPPER(ProjectItem, SIObject)
  CParameterRefArray GetParameters() const;
  // By script name, among the item's own parameters first, then those of
  // its properties and their states; invalid when none.
  Parameter GetParameter(const CString& scriptName) const;
  CValue GetParameterValue(const CString& scriptName, double time = kCurrentTime) const;
  CStatus PutParameterValue(const CString& scriptName, const CValue& value, double time = kCurrentTime);
  bool IsAnimated(siSourceType source = siAnySource, bool local = false) const;
  CRefArray GetAnimatedParameters(siSourceType source = siAnySource, bool local = false) const;
  CRefArray GetOwners() const;
  Model GetModel() const;
  bool IsSelected() const;
};

class KXXSI_API Parameter : public ProjectItem {
 public:
  KXXSI_WRAPPER(Parameter, ProjectItem)
  CString GetScriptName() const;
  CValue GetValue(double time = kCurrentTime) const;
  CStatus PutValue(const CValue& value, double time = kCurrentTime);
  siValueType GetValueType() const;
  CValue GetDefault() const;
  CValue GetMin() const;
  CValue GetMax() const;
  CValue GetSuggestedMin() const;
  CValue GetSuggestedMax() const;
  long GetCapabilities() const;
  bool GetCapabilityFlag(siCapabilities flag) const;
  CStatus PutCapabilityFlag(siCapabilities flag, bool set);
  // The driving object (an FCurve, a shader ...); invalid when none.
  CRef GetSource() const;
  bool IsAnimated(siSourceType source = siAnySource) const;
  bool IsLocked() const;
  CParameterRefArray GetParameters() const;
  Parameter GetParameter(const CString& scriptName) const;
  CValue GetParameterValue(const CString& scriptName, double time = kCurrentTime) const;
};

class KXXSI_API ProxyParameter : public Parameter {
 public:
  KXXSI_WRAPPER(ProxyParameter, Parameter)
  Parameter GetMasterParameter() const;
};

class KXXSI_API SceneItem : public ProjectItem {
 public:
  KXXSI_WRAPPER(SceneItem, ProjectItem)
  CRefArray GetProperties() const;
  Material GetMaterial() const;
  CRefArray GetMaterials() const;
  CStatus AddProperty(const CString& preset, bool branch, const CString& name, Property& out);
  CStatus AddCustomProperty(const CString& name, bool branch, CustomProperty& out);
  // Envelope operators: those of an object's mesh, or those weighting a
  // cluster.
  CRefArray GetEnvelopes() const;
};

class KXXSI_API Property : public SceneItem {
 public:
  KXXSI_WRAPPER(Property, SceneItem)
};

class KXXSI_API CustomProperty : public Property {
 public:
  KXXSI_WRAPPER(CustomProperty, Property)
  // Fails when the script name is taken; parameters keep definition order.
  CStatus AddParameter(const CString& scriptName, siValueType type, long capabilities, const CString& name,
                       const CString& description, const CValue& defaultValue, Parameter& out);
  CStatus AddParameter(const CString& scriptName, siValueType type, long capabilities, const CString& name,
                       const CString& description, const CValue& defaultValue, const CValue& min,
                       const CValue& max, const CValue& suggestedMin, const CValue& suggestedMax,
                       Parameter& out);
  CStatus RemoveParameter(const Parameter& parameter);
};

class KXXSI_API Material : public Property {
 public:
  KXXSI_WRAPPER(Material, Property)
  // The shaders its parameters ("surface", "environment" ...) plug into.
  CRefArray GetShaders() const;
  CRefArray GetTextureLayers() const;
};

// Shaders (class ids 52 and 116). A parameter driven by another shader has
// that shader, or a connection point (127) holding it, as its source.
class KXXSI_API Shader : public ProjectItem {
 public:
  KXXSI_WRAPPER(Shader, ProjectItem)
  CString GetProgID() const;
  // The shaders that drive its parameters, in parameter order.
  CRefArray GetShaders() const;
  // red, green, blue, alpha of a colour parameter; InvalidArgument when the
  // parameter is driven by a shader or has no such channels, Fail when
  // there is no such parameter.
  CStatus GetColorParameterValue(const CString& name, float& r, float& g, float& b, float& a,
                                 double time = kCurrentTime) const;
  CRefArray GetTextureLayers() const;
  // The image clips its parameters read.
  CRefArray GetImageClips() const;
};

class KXXSI_API FCurveKey : public SIObject {
 public:
  KXXSI_WRAPPER(FCurveKey, SIObject)
  CTime GetTime() const;
  CValue GetValue() const;
  siFCurveKeyInterpolation GetInterpolation() const;
  CTime GetLeftTanX() const;
  CValue GetLeftTanY() const;
  CTime GetRightTanX() const;
  CValue GetRightTanY() const;
};

class KXXSI_API FCurve : public SIObject {
 public:
  KXXSI_WRAPPER(FCurve, SIObject)
  CRefArray GetKeys() const;
  long GetNumKeys() const;
  siFCurveExtrapolation GetExtrapolation() const;
  bool GetSI3DStyle() const;
  CValue Eval(const CTime& time) const;
};

class KXXSI_API KinematicState : public Property {
 public:
  KXXSI_WRAPPER(KinematicState, Property)
  MATH::CTransformation GetTransform(double time = kCurrentTime) const;
  CStatus PutTransform(const MATH::CTransformation& transform, double time = kCurrentTime);
};

class KXXSI_API StaticKinematicState : public KinematicState {
 public:
  KXXSI_WRAPPER(StaticKinematicState, KinematicState)
};

class KXXSI_API Constraint : public Property {
 public:
  KXXSI_WRAPPER(Constraint, Property)
  CRefArray GetConstraining() const;
  CRefArray GetConstrained() const;
};

class KXXSI_API Kinematics : public Property {
 public:
  KXXSI_WRAPPER(Kinematics, Property)
  KinematicState GetLocal() const;
  KinematicState GetGlobal() const;
  CRefArray GetConstraints() const;
};

class KXXSI_API Primitive : public ProjectItem {
 public:
  KXXSI_WRAPPER(Primitive, ProjectItem)
  // A polygon mesh's points at the frame, shape keys applied; invalid for
  // primitives without geometry.
  Geometry GetGeometry(double time = kCurrentTime) const;
};

class KXXSI_API X3DObject : public SceneItem {
 public:
  KXXSI_WRAPPER(X3DObject, SceneItem)
  CRefArray GetChildren() const;
  // Children whose type is one of `types` (all when empty), deep when
  // `recursive`.
  CRefArray FindChildren(const CString& name, const CString& type, bool recursive = true) const;
  CRefArray GetModels(bool recursive = true) const;
  Kinematics GetKinematics() const;
  bool HasStaticKinematicState() const;
  StaticKinematicState GetStaticKinematicState() const;
  Primitive GetActivePrimitive() const;
  bool IsNodeAnimated(siSourceType source = siAnySource, bool local = false) const;
  CRefArray GetNodeAnimatedParameters(siSourceType source = siAnySource, bool local = false) const;
};

class KXXSI_API Model : public X3DObject {
 public:
  KXXSI_WRAPPER(Model, X3DObject)
  // The model's animation mixer; invalid when it has none.
  Mixer GetMixer() const;
};

class KXXSI_API Camera : public X3DObject {
 public:
  KXXSI_WRAPPER(Camera, X3DObject)
};

class KXXSI_API Light : public X3DObject {
 public:
  KXXSI_WRAPPER(Light, X3DObject)
};

class KXXSI_API Joint : public ProjectItem {
 public:
  KXXSI_WRAPPER(Joint, ProjectItem)
};

class KXXSI_API ChainElement : public X3DObject {
 public:
  KXXSI_WRAPPER(ChainElement, X3DObject)
};

class KXXSI_API ChainRoot : public ChainElement {
 public:
  KXXSI_WRAPPER(ChainRoot, ChainElement)
  CRefArray GetBones() const;
  CRef GetEffector() const;
};

class KXXSI_API ChainBone : public ChainElement {
 public:
  KXXSI_WRAPPER(ChainBone, ChainElement)
  // The bone's joint: "roll", "prefrotx" ... of its "Kinematic Joint".
  Joint GetJoint() const;
  CRef GetRoot() const;
};

class KXXSI_API ChainEffector : public ChainElement {
 public:
  KXXSI_WRAPPER(ChainEffector, ChainElement)
};

class KXXSI_API Group : public SceneItem {
 public:
  KXXSI_WRAPPER(Group, SceneItem)
  CRefArray GetMembers() const;
};

class KXXSI_API Scene : public ProjectItem {
 public:
  KXXSI_WRAPPER(Scene, ProjectItem)
  Model GetRoot() const;
};

class KXXSI_API Project : public ProjectItem {
 public:
  KXXSI_WRAPPER(Project, ProjectItem)
  Scene GetActiveScene() const;
  CRefArray GetProperties() const;
};

class KXXSI_API Selection : public CBase {
 public:
  Selection() = default;
  long GetCount() const;
  CRef GetItem(long index) const;
  CRefArray GetArray() const;
};

class KXXSI_API Application : public SIObject {
 public:
  Application();
  Project GetActiveProject() const;
  Model GetActiveSceneRoot() const;
  Selection GetSelection() const;
  // The host's own commands ("EnumElements", "Refresh", "DeleteObj") and
  // those plug-ins registered; every run is recorded.
  CStatus ExecuteCommand(const CString& name, const CValueArray& args, CValue& result) const;
  // Kept in order as the script log.
  CStatus LogMessage(const CString& text, siSeverityType severity = siInfoMsg) const;
  CString GetInstallationPath(int location = 0) const;
};

}  // namespace XSI

#include <xsi/geometry.h>
#include <xsi/mixer.h>
#include <xsi/shading.h>
