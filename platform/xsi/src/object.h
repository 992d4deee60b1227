// The host's objects behind every CRef, and the one scene they live in.
#pragma once

#include <xsi/host.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kxxsi::detail {

using namespace XSI;

struct Obj;
using ObjPtr = std::shared_ptr<Obj>;
using ObjWeak = std::weak_ptr<Obj>;
struct MeshShape;

struct Key {
  double frame = 0, value = 0;
  int interpolation = siLinearKeyInterpolation;
  double leftX = 0, leftY = 0, rightX = 0, rightY = 0;  // offsets from the key
};

struct Obj : std::enable_shared_from_this<Obj> {
  siClassID classId = siUnknownClassID;
  std::wstring name, type;
  ObjWeak parent;
  bool alive = true;

  // Scene items: children objects, properties (kinematics first), the
  // parameters in definition order, groups owning the item.
  std::vector<ObjPtr> children, properties, params;
  std::vector<ObjWeak> owners;
  ObjPtr primitive;

  // Parameters.
  std::wstring scriptName;
  CValue value, defaultValue, min, max, suggestedMin, suggestedMax;
  siValueType valueType = siEmpty;
  long capabilities = siPersistable;
  bool locked = false;
  ObjPtr source;          // an FCurve, or the shader a parameter points at
  ObjWeak master;         // a proxy parameter's parameter

  // FCurves.
  std::vector<Key> keys;
  int extrapolation = siConstantExtrapolation;
  bool si3d = false;
  int keyIndex = 0;       // an FCurveKey: its index in the parent curve

  // Kinematics and constraints.
  std::vector<ObjPtr> constraints;
  std::vector<ObjWeak> constraining, members;
  std::optional<MATH::CTransformation> staticTransform;

  // Registration objects.
  std::vector<std::pair<std::wstring, CValue>> arguments;
  std::vector<std::pair<std::wstring, std::wstring>> items;  // menu (label, callback)
  std::vector<std::pair<std::wstring, CValue>> attributes;   // context
  std::wstring callback;
  long anchor = 0;

  // Polygon mesh primitives: the mesh as built; geometries (whose
  // `primitive` is the mesh primitive they were read from): the mesh at
  // their frame.
  std::shared_ptr<const MeshShape> mesh;
  std::vector<ObjPtr> clusters;   // primitives
  std::vector<ObjPtr> operators;  // primitives; shape keys (copy-shape)
  std::vector<ObjPtr> ports;      // operators' input ports
  std::vector<int> elements;      // clusters: polygon, sample or point indices
  std::shared_ptr<const std::vector<int>> elementPositions;  // element -> position, built on demand
  std::shared_ptr<const std::vector<double>> values;  // cluster properties, envelope weights
  long valueSize = 0;
  std::wstring group;             // shape keys
  ObjWeak target;                 // ports; envelopes: their cluster
  long groupInstance = 0;
  std::vector<ObjWeak> deformers;  // envelopes

  // Models: the mixer (tracks are its children, clips theirs).
  ObjPtr mixer;
  // Animation source items.
  std::wstring targetText;
  bool active = true;
  // Materials and shaders: texture layers.
  std::vector<ObjPtr> layers;
};

ObjPtr NewObj(siClassID classId, const std::wstring& name, const std::wstring& type, const ObjPtr& parent);
// A parameter of `owner` (appended to its parameters).
ObjPtr AddParam(const ObjPtr& owner, const std::wstring& scriptName, const CValue& value,
                siValueType type = siEmpty);
ObjPtr FindParam(const ObjPtr& owner, const std::wstring& scriptName);
// Own parameters first, then those of properties, their states and so on.
ObjPtr FindParamDeep(const ObjPtr& owner, const std::wstring& scriptName);
ObjPtr FindProperty(const ObjPtr& owner, const std::wstring& name);

// The value of a parameter at a frame (kCurrentTime: the current frame).
CValue ParamValue(const Obj& param, double time);
double EvalCurve(const Obj& curve, double frame);
double CurrentFrame();
double FrameRate();
double ResolveTime(double time);

std::wstring FullName(const Obj& obj);
ObjPtr FindByFullName(const std::wstring& fullName);
// Structural changes drop the full-name index.
void SceneChanged();

bool IsX3D(siClassID id);
bool IsShader(siClassID id);
bool IsProperty(siClassID id);
bool IsParameter(siClassID id);
const wchar_t* ClassName(siClassID id);

// Transformations of an X3D object at a frame.
MATH::CTransformation LocalTransform(const Obj& object, double time);
MATH::CTransformation GlobalTransform(const Obj& object, double time);

// The model an object lies in (the scene root at the top).
ObjPtr ModelOf(const Obj& obj);

// The shader a parameter or connection point leads to; a shader stands for
// itself. Null when none.
ObjPtr ShaderBehind(const ObjPtr& obj);

// Marks an object and everything under it gone.
void Retire(const ObjPtr& obj);
// Deletes an object from the scene (children and properties go with it).
bool DeleteObject(const ObjPtr& obj);
// A new object of the standard kind for `type` (kinematics, visibility,
// primitive, chain properties); null for an unknown type.
ObjPtr CreateObject(const std::wstring& name, const std::wstring& type, const ObjPtr& parent);

struct Host {
  ObjPtr root, project, scene, playControl;
  std::vector<ObjWeak> selection;
  std::vector<LogLine> log;
  std::vector<std::string> commandLog;
  std::string projectFolder;
};
Host& TheHost();

// Runs a registered plug-in command; false when none has the name.
bool RunPluginCommand(const std::wstring& name, const CValueArray& args, CValue* result, CStatus* status);

std::string ToUtf8(const std::wstring& text);
std::wstring FromUtf8(const std::string& text);

}  // namespace kxxsi::detail
