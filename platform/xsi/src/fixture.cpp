// JSON scene fixtures (FIXTURES.md): the play control, project, scene, the
// object tree with its parameters, constraints and properties, groups and
// the selection. A fault names its JSON path and leaves an empty scene.
#include "fixture_read.h"

#include <platform/path.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace kxxsi {

namespace detail::fixture {

// Always throws, so callers go on as if the check had passed and need no return after it. Load
// catches the Fault and turns it into the error text.
void Fail(const std::string& path, const std::string& message) { throw Fault{path, message}; }
std::string Quote(const std::string& s) { return "\"" + s + "\""; }
std::string At(const std::string& path, size_t index) { return path + "/" + std::to_string(index); }

// Strict on purpose of the format: a misspelt key is a fault at its own path, not a silently
// ignored setting. It also checks that the value is an object, so callers may use contains right
// after it.
void Keys(const json& j, const std::string& path, std::initializer_list<const char*> allowed) {
  if (!j.is_object()) Fail(path, "must be an object");
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const char* k : allowed) known = known || it.key() == k;
    if (!known) Fail(path + "/" + it.key(), "unknown key");
  }
}
// Returns the same element it was given, not a copy, so the result lives only as long as the
// document does.
const json& Array(const json& j, const std::string& path) {
  if (!j.is_array()) Fail(path, "must be an array");
  return j;
}
std::string String(const json& j, const std::string& path) {
  if (!j.is_string()) Fail(path, "must be a text");
  return j.get<std::string>();
}
std::wstring Text(const json& j, const std::string& path) { return FromUtf8(String(j, path)); }
double Number(const json& j, const std::string& path) {
  if (!j.is_number()) Fail(path, "must be a number");
  double d = j.get<double>();
  if (!std::isfinite(d)) Fail(path, "must be a finite number");
  return d;
}
bool Bool(const json& j, const std::string& path) {
  if (!j.is_boolean()) Fail(path, "must be true or false");
  return j.get<bool>();
}
// The upper limit is exclusive: with a limit of 8 the values 0 to 7 pass. The comparison is done
// in long long, before the cast could cut a large number down to a valid one.
int Index(const json& j, const std::string& path, long long limit, const std::string& what) {
  if (!j.is_number_integer()) Fail(path, "must be a whole number");
  long long v = j.get<long long>();
  if (v < 0 || v >= limit) Fail(path, std::to_string(v) + " is not on the mesh (" + what + ")");
  return static_cast<int>(v);
}
// With blanks set, spaces are allowed, but dots and commas are refused in either case.
std::wstring Name(const json& j, const std::string& path, bool blanks) {
  std::wstring name = Text(j, path);
  if (name.empty() || name.find_first_of(blanks ? L".," : L"., ") != std::wstring::npos)
    Fail(path, blanks ? "a name must not be empty nor hold '.' or ','"
                      : "a name must not be empty nor hold '.', ',' or blanks");
  return name;
}

}  // namespace detail::fixture

using namespace detail;
using namespace detail::fixture;

namespace {

// Parameters whose plain numbers are angles. Their values go through Angle when a fixture gives
// radians; a parameter that is not listed can ask for the same with its "angle" key.
const std::set<std::wstring> kAngleParams = {L"rotx", L"roty", L"rotz", L"fov", L"roll", L"LightCone",
                                             L"prefrotx", L"prefroty", L"prefrotz", L"spread"};

// Limits how deep "children" may nest, counted in entries of the stack in Objects.
constexpr size_t kMaxLevels = 1000;

// A reference by name that cannot be resolved while the file is still being read. Read runs these
// in the order they were added, once objects, groups and selection are in place.
struct Pending {
  std::string path;
  std::function<void()> resolve;
};

// Builds the scene straight into the global Host while it walks the document, so a fault halfway
// leaves a partial scene that Load has to reset. It is also the Context handed to ReadMesh,
// ReadMixer, ReadLayers and ReadConnection, which reach the parameter, curve and lookup code
// through it. One Reader serves one document, because names_ and pending_ are not cleared.
class Reader : public Context {
 public:
  Reader(const std::string& baseFolder) : base_(baseFolder) {}

  // Through the Context unknown names become new parameters, and only the owner itself is
  // searched, not its properties.
  void Parameters(const json& j, const std::string& path, const ObjPtr& owner) override {
    Parameters(j, path, owner, true, false);
  }
  void Parameter(const json& j, const std::string& path, const ObjPtr& owner, const std::wstring& name,
                 ObjPtr param) override {
    ParameterSpec(j, path, owner, name, param);
  }
  void Material(const json& j, const std::string& path, const ObjPtr& owner) override { MaterialSpec(j, path, owner); }
  // No angle conversion here: key values given through the Context are taken as they stand, even
  // in a fixture in radians.
  void Curve(const json& j, const std::string& path, const ObjPtr& owner) override { CurveSpec(j, path, owner, false); }
  // The callback may keep a pointer to the Reader, as it is run inside Read.
  void Later(const std::string& path, std::function<void()> resolve) override {
    pending_.push_back({path, std::move(resolve)});
  }
  // Resolves at once, so the name must already be in the scene. Use Later for a name that may come
  // further down in the file.
  ObjPtr Object(const json& j, const std::string& path) override {
    std::wstring name = Text(j, path);
    ObjPtr o = FindByFullName(name);
    if (!o) Fail(path, "no object " + Quote(ToUtf8(name)));
    return o;
  }
  // With the base folder "scenes", "maps/a.png" becomes "scenes/maps/a.png". An empty path stays
  // empty and does not turn into the folder itself.
  std::string PathOf(const std::string& p) const override {
    // Scenes made on Windows name absolute paths with '\' or a drive.
    if (p.empty() || kxplat::IsAbsolute(p) || base_.empty()) return p;
    return base_ + "/" + p;
  }

  // The order here is fixed by what each part needs. The angle unit comes first because later
  // numbers are converted with it, objects precede the groups and selection that name them, and
  // the pending references come last.
  void Read(const json& doc) {
    if (!doc.is_object()) Fail("", "the fixture is no JSON object");
    Keys(doc, "", {"frames", "angles", "project", "scene", "objects", "groups", "selection", "mixer"});
    if (doc.contains("angles")) {
      std::string a = String(doc["angles"], "/angles");
      if (a != "degrees" && a != "radians") Fail("/angles", "must be \"degrees\" or \"radians\"");
      // Set before any object is read, since Angle looks at it for every rotation.
      radians_ = a == "radians";
    }
    Host& host = TheHost();
    if (doc.contains("frames")) Frames(doc["frames"], "/frames");
    if (doc.contains("project")) {
      const json& p = doc["project"];
      Keys(p, "/project", {"path"});
      if (p.contains("path")) host.projectFolder = PathOf(String(p["path"], "/project/path"));
    }
    if (doc.contains("scene")) {
      const json& s = doc["scene"];
      Keys(s, "/scene", {"name"});
      if (s.contains("name")) host.scene->name = Text(s["name"], "/scene/name");
    }
    if (doc.contains("objects")) Objects(doc["objects"], "/objects", host.root);
    if (doc.contains("mixer")) ReadMixer(doc["mixer"], "/mixer", host.root, *this);
    SceneChanged();
    if (doc.contains("groups")) Groups(doc["groups"], "/groups");
    if (doc.contains("selection")) {
      const json& sel = Array(doc["selection"], "/selection");
      for (size_t i = 0; i < sel.size(); ++i) {
        std::string path = "/selection/" + std::to_string(i);
        // Unlike a constraint's target, a selected object is looked up right here, which works
        // because the whole tree has been read.
        host.selection.push_back(Object(sel[i], path));
      }
    }
    SceneChanged();
    // A callback that finds no target throws as the readers do, so a dangling name still fails the
    // load.
    for (size_t i = 0; i < pending_.size(); ++i) pending_[i].resolve();
  }

 private:
  // On a fault in the second or third number the first ones are already written to out; the
  // exception keeps callers from using them.
  static void Vector3(const json& j, const std::string& path, double out[3]) {
    if (!j.is_array() || j.size() != 3) Fail(path, "must be 3 numbers");
    for (int i = 0; i < 3; ++i) out[i] = Number(j[i], path + "/" + std::to_string(i));
  }
  // Turns a number of the fixture into degrees, the unit parameters are stored in. In radians
  // 1.5707963 becomes 90; in degrees the value passes through.
  double Angle(double v) const { return radians_ ? v * 180.0 / M_PI : v; }

  // ---- play control

  void Frames(const json& f, const std::string& path) {
    Keys(f, path, {"start", "end", "current", "rate", "globalStart", "globalEnd"});
    ObjPtr pc = TheHost().playControl;
    // Returns whether the key was given, which lets the lines below tell an absent key from one
    // that repeats the default. The parameters are dereferenced without a test, as ResetScene has
    // made all six.
    auto set = [&](const char* key, const wchar_t* param) {
      if (!f.contains(key)) return false;
      double v = Number(f[key], path + "/" + key);
      FindParam(pc, param)->value = CValue(v);
      return true;
    };
    // A start without a global start moves both: {"start": 10} sets "in" and "globalin" to 10.
    // With "globalStart" given, the global value is left for the explicit set further down.
    if (set("start", L"in") && !f.contains("globalStart")) FindParam(pc, L"globalin")->value = FindParam(pc, L"in")->value;
    if (set("end", L"out") && !f.contains("globalEnd")) FindParam(pc, L"globalout")->value = FindParam(pc, L"out")->value;
    set("globalStart", L"globalin");
    set("globalEnd", L"globalout");
    set("current", L"current");
    // The rate is stored before it is tested. That is harmless, as the fault makes Load reset the
    // scene.
    if (set("rate", L"rate") && static_cast<double>(FindParam(pc, L"rate")->value) <= 0)
      Fail(path + "/rate", "must be above 0");
  }

  // ---- objects

  // The tree in the file's pre-order, one level of "children" per stack
  // entry: a tree as deep as allowed must not cost a frame per level.
  void Objects(const json& top, const std::string& topPath, const ObjPtr& root) {
    // next is the position to go on from once the subtree of the previous entry is done.
    struct Level {
      const json* list;
      std::string path;
      ObjPtr parent;
      size_t next = 0;
    };
    std::vector<Level> stack;
    stack.push_back({&Array(top, topPath), topPath, root});
    while (!stack.empty()) {
      // A reference into the stack, valid only until the next push or pop, since a push may move
      // the entries.
      Level& level = stack.back();
      if (level.next >= level.list->size()) {
        stack.pop_back();
        continue;
      }
      // Advanced before the children are pushed, so that the list continues with the next sibling
      // when it comes back to the top.
      const size_t i = level.next++;
      const json& j = (*level.list)[i];
      std::string path = At(level.path, i);
      ObjPtr obj = ObjectSpec(j, path, level.parent);
      if (!j.contains("children")) continue;
      std::string childPath = path + "/children";
      const json& children = Array(j["children"], childPath);
      // The top list is the first entry, so objects may sit on levels 1 to 1000. A "children" key
      // on level 1000 is a fault even if its list is empty.
      if (stack.size() >= kMaxLevels)
        Fail(childPath, "objects nest deeper than " + std::to_string(kMaxLevels) + " levels");
      stack.push_back({&children, std::move(childPath), std::move(obj)});  // `level` is not used after this
    }
  }

  // One object without its children.
  ObjPtr ObjectSpec(const json& j, const std::string& path, const ObjPtr& parent) {
    Keys(j, path, {"name", "type", "children", "translation", "rotation", "scaling", "rotationOrder", "inherit",
                   "visible", "static", "parameters", "primitive", "shader", "properties", "material",
                   "constraints", "mesh", "mixer"});
    if (!j.contains("name")) Fail(path, "no \"name\"");
    if (!j.contains("type")) Fail(path, "no \"type\"");
    std::wstring name = Text(j["name"], path + "/name");
    if (name.empty() || name.find_first_of(L"., ") != std::wstring::npos)
      Fail(path + "/name", "a name must not be empty nor hold '.', ',' or blanks");
    std::wstring type = Text(j["type"], path + "/type");
    // Yields null for a type it does not know, which is reported as a fault of the "type" key.
    ObjPtr obj = CreateObject(name, type, parent);
    if (!obj) Fail(path + "/type", "unknown type " + Quote(ToUtf8(type)));
    // Linked before the full name is taken and before its parts are read.
    parent->children.push_back(obj);
    SceneChanged();
    std::wstring full = FullName(*obj);
    // The full name is compared, not the short one, so equal short names are a fault only where
    // the full names are equal too.
    if (!names_.insert(full).second) Fail(path + "/name", "a second object named " + Quote(ToUtf8(full)));

    ObjPtr local = FindProperty(FindProperty(obj, L"kine"), L"local");
    // A missing key leaves the three parameters at what CreateObject gave them. Only the rotation
    // asks for the conversion to degrees.
    auto put3 = [&](const char* key, const wchar_t* const names[3], bool angle) {
      if (!j.contains(key)) return;
      double v[3];
      Vector3(j[key], path + "/" + key, v);
      for (int i = 0; i < 3; ++i) FindParam(local, names[i])->value = CValue(angle ? Angle(v[i]) : v[i]);
    };
    static const wchar_t* const kPos[3] = {L"posx", L"posy", L"posz"};
    static const wchar_t* const kRot[3] = {L"rotx", L"roty", L"rotz"};
    static const wchar_t* const kScl[3] = {L"sclx", L"scly", L"sclz"};
    put3("translation", kPos, false);
    put3("rotation", kRot, true);
    put3("scaling", kScl, false);
    // Stored as the number 0 to 5, whichever way the fixture spelt it.
    if (j.contains("rotationOrder")) FindParam(local, L"rotorder")->value = CValue(Order(j["rotationOrder"], path + "/rotationOrder"));
    if (j.contains("inherit")) {
      const json& in = j["inherit"];
      std::string p = path + "/inherit";
      Keys(in, p, {"translation", "rotation", "scaling"});
      if (in.contains("translation")) FindParam(local, L"cnspos")->value = CValue(Bool(in["translation"], p + "/translation"));
      if (in.contains("rotation")) FindParam(local, L"cnsori")->value = CValue(Bool(in["rotation"], p + "/rotation"));
      if (in.contains("scaling")) FindParam(local, L"cnsscl")->value = CValue(Bool(in["scaling"], p + "/scaling"));
    }
    if (j.contains("visible"))
      FindParam(FindProperty(obj, L"Visibility"), L"viewvis")->value = CValue(Bool(j["visible"], path + "/visible"));
    if (j.contains("static")) Static(j["static"], path + "/static", obj);
    // Nothing is created here: a name must exist on the object or, through the deep search, on one
    // of its properties, so a typing error is a fault and not a new parameter.
    if (j.contains("parameters")) Parameters(j["parameters"], path + "/parameters", obj, false, true);
    if (j.contains("primitive")) {
      if (!obj->primitive) Fail(path + "/primitive", "a " + ToUtf8(type) + " has no primitive parameters");
      Parameters(j["primitive"], path + "/primitive", obj->primitive, false, false);
    }
    if (j.contains("shader")) {
      // A light is recognised by the "LightShader" parameter on its primitive. The shader is the
      // source of that parameter, and the settings go to it.
      ObjPtr link = obj->primitive ? FindParam(obj->primitive, L"LightShader") : nullptr;
      if (!link) Fail(path + "/shader", "only lights have a shader");
      Parameters(j["shader"], path + "/shader", link->source, false, false);
    }
    if (j.contains("properties")) Properties(j["properties"], path + "/properties", obj);
    if (j.contains("material")) MaterialSpec(j["material"], path + "/material", obj);
    if (j.contains("constraints")) Constraints(j["constraints"], path + "/constraints", obj);
    if (j.contains("mesh")) {
      if (type != siPolyMeshType) Fail(path + "/mesh", "only a polymsh has a mesh");
      ReadMesh(j["mesh"], path + "/mesh", obj, *this);
    }
    if (j.contains("mixer")) {
      if (type != siModelType) Fail(path + "/mixer", "only a model has a mixer");
      ReadMixer(j["mixer"], path + "/mixer", obj, *this);
    }
    return obj;
  }

  // The position in the table is the stored value, so "yzx" and 3 mean the same.
  static int Order(const json& j, const std::string& path) {
    static const char* kNames[6] = {"xyz", "xzy", "yxz", "yzx", "zxy", "zyx"};
    if (j.is_string()) {
      for (int i = 0; i < 6; ++i)
        if (j.get<std::string>() == kNames[i]) return i;
      Fail(path, "must be 0 to 5 or xyz, xzy, yxz, yzx, zxy, zyx");
    }
    if (!j.is_number_integer() || j.get<long long>() < 0 || j.get<long long>() > 5)
      Fail(path, "must be 0 to 5 or xyz, xzy, yxz, yzx, zxy, zyx");
    return static_cast<int>(j.get<long long>());
  }

  void Static(const json& j, const std::string& path, const ObjPtr& obj) {
    Keys(j, path, {"translation", "rotation", "scaling", "rotationOrder"});
    // What the fixture leaves out stays neutral: no move, no turn and a scale of 1, not 0.
    double t[3] = {0, 0, 0}, r[3] = {0, 0, 0}, s[3] = {1, 1, 1};
    if (j.contains("translation")) Vector3(j["translation"], path + "/translation", t);
    if (j.contains("rotation")) Vector3(j["rotation"], path + "/rotation", r);
    if (j.contains("scaling")) Vector3(j["scaling"], path + "/scaling", s);
    int order = j.contains("rotationOrder") ? Order(j["rotationOrder"], path + "/rotationOrder") : 0;
    // Angle gives degrees, but the transformation takes radians, so every angle is scaled back: 90
    // becomes about 1.5708.
    const double k = M_PI / 180;
    MATH::CTransformation transform;
    transform.SetTranslationFromValues(t[0], t[1], t[2]);
    transform.SetRotationFromXYZAngles(Angle(r[0]) * k, Angle(r[1]) * k, Angle(r[2]) * k,
                                       static_cast<siRotationOrder>(order));
    transform.SetScalingFromValues(s[0], s[1], s[2]);
    obj->staticTransform = transform;
    // The property is added next to the stored transformation, so the object also lists a static
    // state among its properties.
    obj->properties.push_back(NewObj(siStaticKinematicStateID, L"static_kine", L"kinestate", obj));
  }

  // ---- parameters

  static siValueType TypeOf(const std::string& name, const std::string& path) {
    static const std::pair<const char*, siValueType> kTypes[] = {
        {"bool", siBool},   {"int", siInt4},   {"uint", siUInt4},   {"short", siInt2}, {"ushort", siUInt2},
        {"byte", siUByte},  {"char", siInt1},  {"float", siFloat},  {"double", siDouble},
        {"string", siString}, {"path", siString}};
    for (const auto& [n, t] : kTypes)
      if (name == n) return t;
    Fail(path, "unknown parameter type " + Quote(name));
  }

  // Takes the nearest type the JSON value has and then converts it if the parameter demands one.
  // siEmpty means no demand, and the type found here stays. Null, arrays and objects are faults.
  CValue ValueOf(const json& j, const std::string& path, siValueType type, bool angle) {
    CValue v;
    // The joint range of signed and unsigned 32-bit integers. 7 becomes an int, 3000000000 an
    // unsigned int, and 5000000000 falls through to a double. An angle is a double even if written
    // as a whole number, since its conversion may give a fraction.
    bool whole = j.is_number_integer() && j.get<long long>() >= -2147483648LL && j.get<long long>() <= 4294967295LL;
    if (j.is_boolean()) v = CValue(j.get<bool>());
    else if (whole && !angle)
      v = j.get<long long>() > 2147483647LL ? CValue(static_cast<unsigned int>(j.get<long long>()))
                                              : CValue(static_cast<int>(j.get<long long>()));
    else if (j.is_number()) v = CValue(angle ? Angle(Number(j, path)) : Number(j, path));
    else if (j.is_string()) v = CValue(CString(Text(j, path)));
    else Fail(path, "must be a number, a text or true/false");
    // Changes the value in place, so this line is the conversion as well as the test.
    if (type != siEmpty && v.ChangeType(type) != CStatus::OK) Fail(path, "does not fit the parameter's type");
    return v;
  }

  // `create`: names that are not there become new parameters; `deep`: look
  // through the owner's properties as well.
  void Parameters(const json& j, const std::string& path, const ObjPtr& owner, bool create, bool deep) {
    if (!j.is_object()) Fail(path, "must be an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
      std::string p = path + "/" + it.key();
      std::wstring name = FromUtf8(it.key());
      if (name.empty() || name.find_first_of(L"., ") != std::wstring::npos)
        Fail(p, "a parameter name must not be empty nor hold '.', ',' or blanks");
      // Null means the name is new. It is a fault without `create`; otherwise ParameterSpec adds
      // the parameter.
      ObjPtr param = deep ? FindParamDeep(owner, name) : FindParam(owner, name);
      if (!param && !create) Fail(p, "no parameter " + Quote(it.key()));
      ParameterSpec(it.value(), p, owner, name, param);
    }
  }

  // Takes three forms: a plain value, an array for a colour, or an object with settings. A null
  // param asks for a new one, which is added to the owner. For an existing parameter its own value
  // type rules, and a given "type" may only confirm it.
  void ParameterSpec(const json& j, const std::string& path, const ObjPtr& owner, const std::wstring& name,
                     ObjPtr param) {
    bool angle = kAngleParams.count(name) > 0;
    if (!j.is_object()) {
      if (j.is_array()) {
        Compound(j, path, owner, name, param);
        return;
      }
      CValue v = ValueOf(j, path, param ? param->valueType : siEmpty, angle);
      // A new parameter takes its type from the JSON value, so 1 and 1.0 lead to different types.
      if (!param) param = AddParam(owner, name, v);
      param->value = v;
      // Filled only if there is none yet, so a default that came with the object survives a new
      // value.
      if (param->defaultValue.IsEmpty()) param->defaultValue = v;
      return;
    }
    Keys(j, path, {"type", "value", "keys", "interpolation", "extrapolation", "si3d", "locked", "capabilities",
                   "name", "min", "max", "suggestedMin", "suggestedMax", "proxy", "parameters", "angle", "shader",
                   "connectionPoint", "clip", "curve"});
    // Overrides the list of names in both directions: true converts any parameter, false keeps a
    // "rotx" as written.
    if (j.contains("angle")) angle = Bool(j["angle"], path + "/angle");
    siValueType type = param ? param->valueType : siEmpty;
    bool isPath = false;
    if (j.contains("type")) {
      std::string t = String(j["type"], path + "/type");
      siValueType given = TypeOf(t, path + "/type");
      isPath = t == "path";
      if (param && param->valueType != siEmpty && given != param->valueType)
        Fail(path + "/type", "the parameter is of another type");
      type = given;
    }
    if (j.contains("proxy")) {
      if (param) Fail(path + "/proxy", "a proxy must be a new parameter");
      // A proxy has no value of its own. Its value type stays open until the master is found, and
      // that waits for the end of the file because the master may be defined further down.
      param = NewObj(siProxyParameterID, name, L"Parameter", owner);
      param->scriptName = name;
      owner->params.push_back(param);
      std::string target = String(j["proxy"], path + "/proxy");
      ObjPtr proxy = param;
      // Captures the proxy and the texts by copy, as the locals are gone when this runs.
      pending_.push_back({path + "/proxy", [proxy, target, path]() {
                            ObjPtr master = FindByFullName(FromUtf8(target));
                            // The name may resolve to an object or a property, so the class is
                            // tested as well.
                            if (!master || !IsParameter(master->classId))
                              Fail(path + "/proxy", "no parameter " + Quote(target));
                            proxy->master = master;
                            proxy->valueType = master->valueType;
                          }});
      return;
    }
    CValue value;
    if (j.contains("value")) {
      value = ValueOf(j["value"], path + "/value", type, angle);
      // Only a value typed as "path" is joined to the fixture's folder; a "string" is kept as it
      // is.
      if (isPath) value = CValue(CString(FromUtf8(PathOf(value.GetAsText().GetUtf8String()))));
    } else if (!param && type == siEmpty && !j.contains("parameters")) {
      // A new parameter with neither value nor type is a double, for instance one that has just
      // "keys". One with "parameters" is left untyped, as it only holds its sub-parameters.
      type = siDouble;
    }
    if (!param) {
      param = AddParam(owner, name, value.IsEmpty() && type != siEmpty ? CValue(0.0) : value, type);
      // The 0.0 above is a start value for numbers; a text without a value begins as the empty
      // string.
      if (type == siString && value.IsEmpty()) param->value = CValue(CString());
      param->defaultValue = param->value;
    } else if (!value.IsEmpty()) {
      param->value = value;
    }
    if (j.contains("name")) param->name = Text(j["name"], path + "/name");
    if (j.contains("locked")) param->locked = Bool(j["locked"], path + "/locked");
    if (j.contains("capabilities")) {
      if (!j["capabilities"].is_number_integer()) Fail(path + "/capabilities", "must be a whole number");
      param->capabilities = static_cast<long>(j["capabilities"].get<long long>());
    }
    // The pairs point at the slots of this parameter, so the loop writes into it directly. Limits
    // are converted like the value: for an angle in radians a "max" of 3.14159265 is stored as
    // 180.
    const std::pair<const char*, CValue*> ranges[] = {{"min", &param->min}, {"max", &param->max},
                                                      {"suggestedMin", &param->suggestedMin},
                                                      {"suggestedMax", &param->suggestedMax}};
    for (const auto& [key, slot] : ranges)
      if (j.contains(key)) *slot = ValueOf(j[key], path + "/" + key, param->valueType, angle);
    // Sub-parameters belong to this parameter and are created if they are missing, in the same way
    // as on a property.
    if (j.contains("parameters")) Parameters(j["parameters"], path + "/parameters", param, true, false);
    ReadConnection(j, path, param, *this);
    // Runs after the plain value is set. The curve becomes the parameter's source and does not
    // replace the value.
    if (j.contains("keys")) CurveSpec(j, path, param, angle);
    else
      for (const char* key : {"interpolation", "extrapolation", "si3d"})
        if (j.contains(key)) Fail(path + "/" + key, "only with \"keys\"");
  }

  // [r, g, b] or [r, g, b, a] for a parameter with sub-parameters.
  void Compound(const json& j, const std::string& path, const ObjPtr& owner, const std::wstring& name, ObjPtr param) {
    static const wchar_t* kChannels[4] = {L"red", L"green", L"blue", L"alpha"};
    if (j.size() < 3 || j.size() > 4) Fail(path, "a colour is 3 or 4 numbers");
    if (!param) param = AddParam(owner, name, CValue());
    for (size_t i = 0; i < j.size(); ++i) {
      double v = Number(j[i], path + "/" + std::to_string(i));
      ObjPtr channel = FindParam(param, kChannels[i]);
      if (!channel) channel = AddParam(param, kChannels[i], CValue(v));
      channel->value = CValue(v);
      // An existing channel keeps its type; the number is converted to it.
      if (channel->valueType != siDouble) channel->value.ChangeType(channel->valueType);
    }
  }

  // The curve is built completely and attached last. For an angle the key values and the value
  // part of each tangent are converted, never the frames.
  void CurveSpec(const json& j, const std::string& path, const ObjPtr& param, bool angle) {
    ObjPtr curve = NewObj(siFCurveID, L"fcurve", L"fcurve", param);
    int interpolation = siLinearKeyInterpolation;
    // The setting of the whole curve; each key starts with it and may replace it.
    if (j.contains("interpolation")) interpolation = Interpolation(j["interpolation"], path + "/interpolation");
    if (j.contains("extrapolation")) {
      std::string e = String(j["extrapolation"], path + "/extrapolation");
      if (e == "constant") curve->extrapolation = siConstantExtrapolation;
      else if (e == "linear") curve->extrapolation = siLinearExtrapolation;
      else if (e == "periodic") curve->extrapolation = siPeriodicExtrapolation;
      else if (e == "periodicRelative") curve->extrapolation = siPeriodicRelativeExtrapolation;
      else Fail(path + "/extrapolation", "must be constant, linear, periodic or periodicRelative");
    }
    if (j.contains("si3d")) curve->si3d = Bool(j["si3d"], path + "/si3d");
    const json& keys = Array(j["keys"], path + "/keys");
    for (size_t i = 0; i < keys.size(); ++i) {
      std::string p = path + "/keys/" + std::to_string(i);
      const json& k = keys[i];
      Key key;
      key.interpolation = interpolation;
      auto tangent = [&](const json& t, const std::string& tp, double* x, double* y) {
        if (!t.is_array() || t.size() != 2) Fail(tp, "a tangent is [frames, value]");
        *x = Number(t[0], tp + "/0");
        *y = Number(t[1], tp + "/1");
        // The first number of a tangent is a length in frames, so only the second is an angle.
        if (angle) *y = Angle(*y);
      };
      if (k.is_array()) {
        if (k.size() != 2 && k.size() != 4) Fail(p, "a key is [frame, value] or [frame, value, in, out]");
        key.frame = Number(k[0], p + "/0");
        key.value = Number(k[1], p + "/1");
        if (k.size() == 4) {
          tangent(k[2], p + "/2", &key.leftX, &key.leftY);
          tangent(k[3], p + "/3", &key.rightX, &key.rightY);
          // Tangents have an effect on a cubic key, so [1, 0, -3, 0] style pairs without a stated
          // interpolation select cubic rather than the linear default. An interpolation given for
          // the curve still wins.
          if (!j.contains("interpolation")) key.interpolation = siCubicKeyInterpolation;
        }
      } else {
        Keys(k, p, {"frame", "value", "interpolation", "in", "out"});
        if (!k.contains("frame") || !k.contains("value")) Fail(p, "a key needs \"frame\" and \"value\"");
        key.frame = Number(k["frame"], p + "/frame");
        key.value = Number(k["value"], p + "/value");
        // The key's own word comes first, then the curve's, then cubic if the key has a tangent,
        // and linear at the end.
        if (k.contains("interpolation")) key.interpolation = Interpolation(k["interpolation"], p + "/interpolation");
        else if ((k.contains("in") || k.contains("out")) && !j.contains("interpolation"))
          key.interpolation = siCubicKeyInterpolation;
        // "in" fills the left side and "out" the right. With one of them missing, that side keeps
        // the defaults of Key.
        if (k.contains("in")) tangent(k["in"], p + "/in", &key.leftX, &key.leftY);
        if (k.contains("out")) tangent(k["out"], p + "/out", &key.rightX, &key.rightY);
      }
      if (angle) key.value = Angle(key.value);
      // Compares with the last key stored, so two keys on one frame are refused too, as well as
      // keys out of order.
      if (!curve->keys.empty() && key.frame <= curve->keys.back().frame)
        Fail(p, "keys must come in increasing frames");
      curve->keys.push_back(key);
    }
    // Replaces any source the parameter had before.
    param->source = curve;
  }

  static int Interpolation(const json& j, const std::string& path) {
    std::string i = String(j, path);
    if (i == "default") return siDefaultKeyInterpolation;
    if (i == "constant") return siConstantKeyInterpolation;
    if (i == "linear") return siLinearKeyInterpolation;
    if (i == "cubic") return siCubicKeyInterpolation;
    Fail(path, "must be default, constant, linear or cubic");
  }

  // ---- properties, materials, constraints, groups

  void Properties(const json& list, const std::string& path, const ObjPtr& owner) {
    Array(list, path);
    for (size_t i = 0; i < list.size(); ++i) {
      std::string p = path + "/" + std::to_string(i);
      const json& j = list[i];
      Keys(j, p, {"name", "type", "custom", "parameters"});
      if (!j.contains("name")) Fail(p, "no \"name\"");
      std::wstring name = Text(j["name"], p + "/name");
      if (name.empty() || name.find_first_of(L".,") != std::wstring::npos)
        Fail(p + "/name", "a property name must not be empty nor hold '.' or ','");
      ObjPtr prop = FindProperty(owner, name);
      if (!prop) {
        std::wstring type = j.contains("type") ? Text(j["type"], p + "/type") : name;
        bool custom = j.contains("custom") ? Bool(j["custom"], p + "/custom") : true;
        prop = NewObj(custom ? siCustomPropertyID : siPropertyID, name, type, owner);
        owner->properties.push_back(prop);
      } else if (j.contains("type") || j.contains("custom")) {
        // The type of an existing property is fixed, so giving one is a fault even if it would
        // match.
        Fail(p + "/name", "the property is there already; only its parameters can be given");
      }
      if (j.contains("parameters")) Parameters(j["parameters"], p + "/parameters", prop, true, false);
    }
  }

  // Each call adds another material to the owner's properties. It is linked before its parameters,
  // properties and layers are read, so these can find their owner in the scene tree.
  void MaterialSpec(const json& j, const std::string& path, const ObjPtr& owner) {
    Keys(j, path, {"name", "parameters", "properties", "layers"});
    std::wstring name = j.contains("name") ? Text(j["name"], path + "/name") : L"Material";
    if (name.empty() || name.find_first_of(L".,") != std::wstring::npos)
      Fail(path + "/name", "a material name must not be empty nor hold '.' or ','");
    ObjPtr material = NewObj(siMaterialID, name, siMaterialType, owner);
    owner->properties.push_back(material);
    if (j.contains("parameters")) Parameters(j["parameters"], path + "/parameters", material, true, false);
    if (j.contains("properties")) Properties(j["properties"], path + "/properties", material);
    if (j.contains("layers")) ReadLayers(j["layers"], path + "/layers", material, *this);
  }

  void Constraints(const json& list, const std::string& path, const ObjPtr& obj) {
    Array(list, path);
    // Constraints hang on the object's kinematics property, not on the object itself.
    ObjPtr kine = FindProperty(obj, L"kine");
    for (size_t i = 0; i < list.size(); ++i) {
      std::string p = path + "/" + std::to_string(i);
      const json& j = list[i];
      Keys(j, p, {"type", "name", "by", "parameters"});
      if (!j.contains("type")) Fail(p, "no \"type\"");
      std::string t = String(j["type"], p + "/type");
      // The empty type stands for an unknown word and is tested on the next line.
      std::wstring type = t == "position" ? siPosCnsType : t == "direction" ? siDirCnsType : L"";
      if (type.empty()) Fail(p + "/type", "must be \"position\" or \"direction\"");
      std::wstring name = j.contains("name") ? Text(j["name"], p + "/name") : type;
      ObjPtr cns = NewObj(siConstraintID, name, type, kine);
      kine->constraints.push_back(cns);
      // Added before "parameters" is read, so a fixture that gives a roll sets this one, and one
      // that does not still has it at 0.
      if (type == siDirCnsType) AddParam(cns, L"roll", CValue(0.0));
      if (j.contains("parameters")) Parameters(j["parameters"], p + "/parameters", cns, true, false);
      if (j.contains("by")) {
        const json& by = Array(j["by"], p + "/by");
        for (size_t k = 0; k < by.size(); ++k) {
          std::string bp = p + "/by/" + std::to_string(k);
          std::wstring target = Text(by[k], bp);
          // A target may be defined after the object it constrains, so just its name is kept for
          // now. The callbacks run in the order of the list, which keeps the order of "by" in the
          // constraint. The name is wrapped in JSON again because Object takes an element of the
          // document.
          Later(bp, [this, cns, target, bp]() { cns->constraining.push_back(Object(json(ToUtf8(target)), bp)); });
        }
      }
    }
  }

  // Runs after all objects are read, so parents and members are looked up directly. Group names go
  // into the same set as object names, and a group cannot share a full name with an object.
  void Groups(const json& list, const std::string& path) {
    Array(list, path);
    for (size_t i = 0; i < list.size(); ++i) {
      std::string p = path + "/" + std::to_string(i);
      const json& j = list[i];
      Keys(j, p, {"name", "parent", "members"});
      if (!j.contains("name")) Fail(p, "no \"name\"");
      std::wstring name = Text(j["name"], p + "/name");
      if (name.empty() || name.find_first_of(L"., ") != std::wstring::npos)
        Fail(p + "/name", "a name must not be empty nor hold '.', ',' or blanks");
      ObjPtr parent = TheHost().root;
      if (j.contains("parent")) {
        parent = Object(j["parent"], p + "/parent");
        // The default parent passes this rule as well, since the root is a model.
        if (parent->classId != siModelID) Fail(p + "/parent", "a group's parent is a model");
      }
      ObjPtr group = NewObj(siGroupID, name, siGroupType, parent);
      parent->properties.push_back(group);
      if (!names_.insert(FullName(*group)).second) Fail(p + "/name", "a second object named " + Quote(ToUtf8(name)));
      if (j.contains("members")) {
        const json& members = Array(j["members"], p + "/members");
        for (size_t k = 0; k < members.size(); ++k) {
          ObjPtr m = Object(members[k], p + "/members/" + std::to_string(k));
          // The link is kept on both sides: the group lists the member and the member lists the
          // group as an owner. A change to one list needs the same change to the other.
          group->members.push_back(m);
          m->owners.push_back(group);
        }
      }
    }
    SceneChanged();
  }

  std::string base_;
  bool radians_ = false;
  // Full names of the objects and groups made so far, for the test on duplicates.
  std::set<std::wstring> names_;
  std::vector<Pending> pending_;
};

// The one way in for both load functions. Faults become "name: path: message", as in "fixture:
// /frames/rate: must be above 0"; a fault of the document itself has the path "/".
bool Load(const std::string& text, const std::string& name, const std::string& baseFolder, std::string* error) {
  // Done before parsing, so invalid JSON leaves an empty scene too, and that branch needs no
  // second reset.
  ResetScene();
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::exception& e) {
    *error = name + ": invalid JSON: " + e.what();
    return false;
  }
  try {
    Reader(baseFolder).Read(doc);
  } catch (const Fault& f) {
    *error = name + ": " + (f.path.empty() ? std::string("/") : f.path) + ": " + f.message;
    // Read has been changing the scene as it went, so what it made so far is dropped here.
    ResetScene();
    return false;
  } catch (const json::exception& e) {
    *error = name + ": " + e.what();
    ResetScene();
    return false;
  }
  return true;
}

}  // namespace

// Also the start state that reading relies on: the root, project, scene and play control exist
// afterwards, with the six parameters that Frames sets.
void ResetScene() {
  Host& host = TheHost();
  // The old trees are retired while the host still points at them, as the assignment below drops
  // those pointers. A host that was never filled has none, hence the test.
  for (const ObjPtr& o : {host.root, host.project, host.scene})
    if (o) Retire(o);
  host = Host();
  host.root = NewObj(siModelID, L"Scene_Root", siModelType, nullptr);
  host.project = NewObj(siProjectID, L"Project", L"Project", nullptr);
  // The project has to exist by now, because it is the parent of the scene and of the play
  // control.
  host.scene = NewObj(siSceneID, L"Scene", L"Scene", host.project);
  host.playControl = NewObj(siPropertyID, L"Play Control", L"PlayControl", host.project);
  host.project->properties.push_back(host.playControl);
  for (const auto& [name, value] : {std::pair{L"in", 1.0}, {L"out", 100.0}, {L"current", 1.0}, {L"rate", 30.0},
                                    {L"globalin", 1.0}, {L"globalout", 100.0}})
    AddParam(host.playControl, name, CValue(value));
  SceneChanged();
}

bool LoadFixture(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // An unreadable file clears the scene just as a faulty one does, so a failed load never leaves
    // the earlier scene behind.
    ResetScene();
    *error = path + ": cannot read the fixture";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  // The folder becomes the base for relative paths: "scenes/a.json" gives "scenes", and a bare
  // "a.json" gives ".".
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
  return Load(text.str(), path, folder, error);
}

// There is no file name to report, so messages begin with "fixture". With an empty base folder
// relative paths stay as written.
bool LoadFixtureText(const std::string& text, const std::string& baseFolder, std::string* error) {
  return Load(text, "fixture", baseFolder, error);
}

}  // namespace kxxsi
