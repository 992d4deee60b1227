// The host's scene and session: nodes with their attribute trees, DAG links,
// connections, selection, and the answers MEL gives about the session.
#pragma once

#include <maya/host.h>

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kxmaya::detail {

enum class ValueType { Bool, Int, Enum, Float, Double, Angle, String, Path, Matrix, Message, Compound };

// Inline: asked of every value read.
inline bool IsNumeric(ValueType type) {
  return type == ValueType::Bool || type == ValueType::Int || type == ValueType::Enum || type == ValueType::Float ||
         type == ValueType::Double || type == ValueType::Angle;
}
const char* ValueTypeName(ValueType type);
bool ValueTypeFromName(const std::string& name, ValueType* type);

// One attribute (or a child of a compound, or an element of an array).
// Arrays keep a template of their elements and the elements that exist.
struct Attr {
  std::string name;
  ValueType type = ValueType::Double;
  std::string tupleType;  // "double3" and the like: a compound of numbers
  bool isArray = false;
  double number = 0;
  std::string text;
  std::vector<double> matrix;  // 16 values, row-major, for a matrix
  std::vector<Attr> children;
  std::map<uint32_t, Attr> elements;

  Attr ElementTemplate() const;  // this attribute as one element
};

struct Key {
  double frame = 0;
  double value = 0;
  int inTangent = 0, outTangent = 0;  // MFnAnimCurve::TangentType; 0 global
  // A fixed tangent's own slope (value per frame); NaN: none kept, the
  // smooth slope stands in.
  double inSlope = std::numeric_limits<double>::quiet_NaN();
  double outSlope = std::numeric_limits<double>::quiet_NaN();
};

// Polygons of a mesh shape. Face-vertex arrays (vertices, normal, UV and
// colour ids) run face by face; -1 marks a corner without a UV or colour.
struct UVSet {
  std::string name;
  std::vector<std::array<float, 2>> uvs;
  std::vector<int> ids;
};

struct ColorSet {
  std::string name;
  std::vector<std::array<float, 4>> colors;
  std::vector<int> ids;
};

struct MeshData {
  std::vector<std::array<double, 3>> points;
  std::vector<int> counts;    // vertices per face
  std::vector<int> starts;    // first face-vertex of each face
  std::vector<int> vertices;  // point index per face-vertex
  std::vector<std::array<double, 3>> normals;
  std::vector<int> normalIds;
  bool givenNormals = false;  // false: one computed normal per face
  std::vector<UVSet> uvSets;
  std::string currentUVSet;
  std::vector<ColorSet> colorSets;
  std::string currentColorSet;

  // Fills starts and, without given normals, the face normals.
  void Finish();
  std::array<double, 3> FaceNormal(int face) const;
  const UVSet* FindUVSet(const std::string& name) const;     // empty: the current set
  const ColorSet* FindColorSet(const std::string& name) const;
};

// Control points of a NURBS curve or surface (x, y, z, w). A surface's
// points run along V first, one row of cvsV points per U.
struct NurbsData {
  int degree = 3, degreeV = 3;
  int cvsU = 0, cvsV = 0;
  std::vector<double> knots, knotsV;
  std::vector<std::array<double, 4>> cvs;
};

struct Node;
struct AttrIndex;

// A member of a set: a DAG path (one instance) or a node, and for a mesh
// the faces it holds (none listed: the whole object).
struct SetMember {
  std::vector<std::shared_ptr<Node>> path;
  std::shared_ptr<Node> node;
  std::vector<int> faces;
  std::vector<int> vertices;  // deformer sets: the points it holds
};

struct Node : std::enable_shared_from_this<Node> {
  std::string name;
  std::string typeName;
  MFn::Type kind = MFn::kInvalid;
  bool alive = true;
  uint64_t order = 0;  // creation order
  std::vector<Attr> attrs;
  std::vector<Node*> parents;  // DAG parents; the first is instance 0
  std::vector<Node*> children;
  std::vector<Key> keys;
  std::vector<uint64_t> connections;  // ids of the connections at either end, oldest first
  std::shared_ptr<MeshData> mesh;
  std::shared_ptr<NurbsData> nurbs;
  std::vector<SetMember> members;  // sets only
  // Deformer weights: a skin cluster's one row per point (a column per
  // influence), a weight geometry filter's one row per geometry (a column
  // per point).
  std::vector<std::vector<double>> weights;
  // Attribute aliases in the order given: a blend shape's weight[i] goes by
  // its target's name.
  std::vector<std::pair<std::string, std::vector<PlugStep>>> aliases;
  // Plug-in objects only.
  std::string pluginName, pluginPath, pluginVendor, pluginVersion;
  // The plugs of single attribute names, shared by the nodes whose
  // attribute lists look alike; `indexed` is the list it was checked
  // against (another list, or a longer one, is checked again).
  mutable std::shared_ptr<const AttrIndex> attrIndex;
  mutable const Attr* indexedAttrs = nullptr;
  mutable size_t indexedCount = 0;
};

struct Data {
  MFn::Type kind = MFn::kMatrixData;
  MMatrix matrix;
  std::vector<int> indices;  // a polygon component's faces
  std::string attribute;     // an attribute object's name
};

struct PlugRef {
  Node* node = nullptr;
  std::vector<PlugStep> path;
  bool operator==(const PlugRef& o) const { return node == o.node && path == o.path; }
};

struct Connection {
  PlugRef source, destination;
  // A value set on a plug a time curve drives: Maya answers it until the
  // current time changes (or the curve does), then the curve again.
  bool held = false;
  double heldValue = 0;
  uint64_t heldAt = 0;  // Host::timeEpoch when it was set
};

using MelValue = std::variant<std::monostate, int, double, std::string, std::vector<int>, std::vector<double>,
                              std::vector<std::string>>;

struct Session {
  std::string version = "2010";
  int apiVersion = 201000;
  std::string uiLanguage = "en_US";
  std::string workspace;
  std::string userAppDir;
  std::string linearUnit = "cm", angularUnit = "deg", timeUnit = "film";
  std::string upAxis = "y";
  bool autoKeyframe = false;
  std::vector<std::pair<std::string, MelValue>> optionVars;
  double startFrame = 1, endFrame = 24, currentFrame = 1, frameRate = 24;
};

struct Registration {
  std::string name;
  MCreatorFunction creator = nullptr;
  Node* plugin = nullptr;
};

struct Progress {
  std::string title, status;
  int minValue = 0, maxValue = 100, value = 0;
  bool reserved = false, running = false, interruptable = false;
};

class Host {
 public:
  // Inline: asked on nearly every call into the host.
  static Host& Get() {
    static Host host;
    return host;
  }

  // Scene.
  std::vector<std::shared_ptr<Node>> nodes;
  // By id (ids grow, so sorting them gives the order they were made); each
  // node lists its own.
  std::unordered_map<uint64_t, Connection> connections;
  uint64_t nextConnection = 0;
  MSelectionList selection;
  Session session;
  uint64_t nextOrder = 0;

  std::shared_ptr<Node> NewNode(const std::string& name, const std::string& typeName, MFn::Type kind);
  std::shared_ptr<Node> Shared(const Node* node) const;
  // A node name, "|a|b" from the top or "a|b" from anywhere; null when
  // nothing matches or more than one node does (a name two DAG nodes under
  // different parents share).
  std::shared_ptr<Node> FindNode(const std::string& name) const;
  // The shortest name or path that names the node alone, as Maya's
  // partial path names: its name when no other node has it.
  std::string UniqueName(const Node& node) const;
  // The shortest tail of `path` (a path of its last node from the top) that
  // names that node alone: "grpA|cam", or "|grpA|cam" when only the whole
  // path does.
  std::string ShortestTail(const std::vector<std::shared_ptr<Node>>& path) const;
  // Whether another living node has the name of DAG node `node`.
  bool NameShared(const Node& node) const;
  bool FindPath(const std::string& name, MDagPath* path) const;
  std::vector<Node*> TopLevel() const;
  // Deletes the node, the DAG nodes below it that no other parent holds,
  // and every connection of those nodes.
  void Delete(Node* node);
  void Connect(const PlugRef& source, const PlugRef& destination);
  // Takes a connection out of the graph, and puts it back as it was (its
  // id, so its place among each end's connections).
  Connection Disconnect(uint64_t id);
  void Reconnect(uint64_t id, const Connection& connection);
  void Clear();

  // Output.
  std::function<void(const std::string&)> sink;
  std::vector<std::string> kept;
  void Print(const std::string& text);

  // Plug-ins.
  std::vector<Registration> translators, commands;
  std::vector<std::shared_ptr<Node>> plugins;
  std::set<std::string> refused, failing;
  int interruptAt = 0, interruptChecks = 0;

  // Counted for the benchmarks: current time changes, curve evaluations.
  uint64_t timeChanges = 0, evaluations = 0;
  // Moves on with every change of the current time: a value held on a
  // keyed plug since an older one is no longer answered.
  uint64_t timeEpoch = 0;

  // MEL.
  std::vector<std::string> commandLog;
  MelValue result;  // of the command being run
  Progress progress;

 private:
  // Every node made with the name, dead ones too, in the order made.
  const std::vector<Node*>* Named(const std::string& name) const;
  // Nodes by name in the order they were made, so a name costs no scan of
  // the scene; brought up to date with `nodes` on each lookup (names never
  // change once made).
  mutable std::unordered_map<std::string, std::vector<Node*>> byName_;
  mutable size_t named_ = 0;
};

// Friends' door into the public classes.
struct Access {
  static const std::shared_ptr<Node>& NodeOf(const MObject& o) { return o.node_; }
  static const std::shared_ptr<Node>& NodeOfPlug(const MPlug& p) { return p.node_; }
  static const std::shared_ptr<Data>& DataOf(const MObject& o) { return o.data_; }
  static MObject Object(std::shared_ptr<Node> node) {
    MObject o;
    o.node_ = std::move(node);
    return o;
  }
  static MObject Object(std::shared_ptr<Data> data) {
    MObject o;
    o.data_ = std::move(data);
    return o;
  }
  static MPlug Plug(std::shared_ptr<Node> node, std::vector<PlugStep> path) {
    MPlug p;
    p.node_ = std::move(node);
    p.path_ = std::move(path);
    return p;
  }
  static PlugRef Ref(const MPlug& p) { return {p.node_.get(), p.path_}; }
  static const std::vector<PlugStep>& PathOf(const MPlug& p) { return p.path_; }
  static const std::vector<std::shared_ptr<Node>>& NodesOf(const MDagPath& p) { return p.nodes_; }
  static MDagPath Path(std::vector<std::shared_ptr<Node>> nodes) {
    MDagPath p;
    p.nodes_ = std::move(nodes);
    p.valid_ = true;
    return p;
  }
};

// Names are Shift_JIS bytes: a lead byte and its trail byte make one
// character, and a trail byte that reads as '[', ']', '|' or '\\' is none
// of them. A lead byte without a trail byte after it stands alone.
inline bool IsSjisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
inline bool IsSjisTrail(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }
inline size_t CharSize(std::string_view text, size_t at) {
  return at + 1 < text.size() && IsSjisLead(static_cast<unsigned char>(text[at])) &&
                 IsSjisTrail(static_cast<unsigned char>(text[at + 1]))
             ? 2
             : 1;
}
// The first (last) single-byte `c` from `from` on, or npos.
size_t FindChar(std::string_view text, char c, size_t from = 0);
size_t FindLastChar(std::string_view text, char c);
// The names of a node path between its '|'s; a leading '|' makes it
// `absolute`.
std::vector<std::string> PathParts(const std::string& name, bool* absolute);
// The first single-byte character of `set` from `from` on, or npos.
size_t FindFirstOf(std::string_view text, std::string_view set, size_t from = 0);

// Attribute lookup and plug resolution.
// "attr", "attr[3]", "attr[3].child", "attr.child"; false when it names nothing.
bool ParsePlugPath(const Node& node, const std::string& text, std::vector<PlugStep>* path);
// The attribute a path names; `create` makes missing array elements.
// Null when the path is broken. A missing element without `create` answers
// the array's template (a default value).
Attr* Resolve(Node& node, const std::vector<PlugStep>& path, bool create, Attr* scratch);
std::string PlugName(const Node& node, const std::vector<PlugStep>& path);
// The alias of exactly that plug, or null.
const std::string* PlugAlias(const Node& node, const std::vector<PlugStep>& path);
// Every path to the node, in DAG order (first parent first).
std::vector<std::vector<std::shared_ptr<Node>>> AllPaths(const Node& node);
// AllPaths(node).size(), counted no further than `limit`.
size_t PathCount(const Node& node, size_t limit);
MMatrix LocalMatrix(Node& node);
std::string FullPathName(const std::vector<std::shared_ptr<Node>>& nodes);
// The node's attribute layout, shared by the nodes whose attribute lists
// look alike (same names in the same places).
const std::shared_ptr<const AttrIndex>& AttrLayout(const Node& node);
// Adds the attributes every node of the kind has (visibility, translate ...).
void AddStandardAttrs(Node& node);
// The range Maya holds an attribute's value to, where it refuses others (a
// camera's focal length); false for an attribute without one.
bool AttrLimits(const Node& node, const std::string& attribute, double* lo, double* hi);
// "" when `value` may stand in the attribute, else why not.
std::string OutOfLimits(const Node& node, const std::string& attribute, double value);
Attr MakeAttr(const std::string& name, ValueType type);
Attr MakeTuple(const std::string& name, const std::string& tupleType, const std::vector<std::string>& childNames);
bool TupleTypeInfo(const std::string& tupleType, ValueType* type, size_t* count);

// "true", "on", "yes", "1" and their opposites, as MEL and arguments take them.
bool ParseBool(const std::string& word, bool* value);

inline void SetStatus(MStatus* status, MStatus value) {
  if (status) *status = value;
}

// A new polygon component of these faces.
MObject MakeFaceComponent(std::vector<int> faces);
// The faces of a polygon component; false for anything else.
bool FaceComponentOf(const MObject& component, std::vector<int>* faces);
// A new vertex component of these points; the points of one.
MObject MakeVertexComponent(std::vector<int> vertices);
bool VertexComponentOf(const MObject& component, std::vector<int>* vertices);
// The nine constraint kinds, the nodes besides curves that drive plugs.
bool IsConstraintKind(MFn::Type kind);
// The rig attributes of a node's kind: message, world matrices, deformer,
// pose, IK, constraint and lookAt plugs, volume light ramps.
void AddRigAttrs(Node& node);
// A matrix plug's value: a DAG node's "worldMatrix" element is the
// instance's world matrix, a plug fed by a matrix answers its source's.
bool MatrixValue(const Node& node, const std::vector<PlugStep>& path, MMatrix* out, int depth = 0);
// Adds the attributes a mesh has from its data (the UV set names).
void AddMeshAttrs(Node& node);
// The one shader on a shading group's "surfaceShader" input, or null.
Node* SurfaceShaderOf(const Node& set);
// The instance paths a member entry names, as full path names and faces.
bool MemberCovers(const SetMember& member, const std::vector<std::shared_ptr<Node>>& path);

// Animation: a curve's value at an input (frames of the session's time
// unit, or a driven key's input); the value a curve feeding the plug gives
// now (false: no curve drives it).
double EvaluateKeys(const Node& curve, double input);
bool DrivenValue(const Node& node, const std::vector<PlugStep>& path, double* value, int depth = 0);
// A value set on a plug: held there when a time curve drives it, as Maya
// holds it until the time changes.
void HoldSetValue(const Node& node, const std::vector<PlugStep>& path, double value);
// A curve's keys or tangents changed: the plugs it drives answer it again.
void CurveChanged(const Node& curve);
// The same for a path of `size` steps held anywhere.
bool DrivenValue(const Node& node, const PlugStep* path, size_t size, double* value, int depth = 0);
// The text a connection hands a string plug (a uvChooser's uvSets element
// fed by a mesh's uvSetName); false when none feeds it.
bool DrivenText(const Node& node, const std::vector<PlugStep>& path, std::string* text, int depth = 0);
// The points of a mesh a blend shape feeds: base + sum of weight x
// (target - base); false for a mesh no blend shape feeds.
bool BlendedPoints(const Node& mesh, std::vector<std::array<double, 3>>* out);
// Tangent type names of key lists ("linear", "step", ...); "" is global.
bool TangentTypeOfName(const std::string& name, int* type);
const char* TangentName(int type);
// A key's slope (value per frame) on one side, as evaluation uses it.
double KeySlope(const std::vector<Key>& keys, size_t index, bool in);

// MEL commands of other topics, run by the interpreter.
MStatus ConvertSolidTx(const std::vector<std::pair<std::string, bool>>& words, MelValue* result, std::string* error);

// MEL.
MStatus RunMel(const std::string& text, MelValue* result, std::string* error);

}  // namespace kxmaya::detail
