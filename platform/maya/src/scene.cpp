// The host's scene: nodes, attribute trees, DAG paths, deletion, output.
#include "scene.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace kxmaya::detail {

namespace {

struct TypeName {
  ValueType type;
  const char* name;
};

// Read in both directions, by ValueTypeName and ValueTypeFromName, so a type needs one row here to
// be printed and parsed alike.
const TypeName kValueTypes[] = {
    {ValueType::Bool, "bool"},     {ValueType::Int, "int"},         {ValueType::Enum, "enum"},
    {ValueType::Float, "float"},   {ValueType::Double, "double"},   {ValueType::Angle, "angle"},
    {ValueType::String, "string"}, {ValueType::Path, "path"},       {ValueType::Matrix, "matrix"},
    {ValueType::Message, "message"}, {ValueType::Compound, "compound"},
};

struct TupleRow {
  const char* name;
  ValueType type;
  size_t count;
};

const TupleRow kTuples[] = {
    {"int2", ValueType::Int, 2},       {"int3", ValueType::Int, 3},       {"float2", ValueType::Float, 2},
    {"float3", ValueType::Float, 3},   {"double2", ValueType::Double, 2}, {"double3", ValueType::Double, 3},
    {"double4", ValueType::Double, 4}, {"angle3", ValueType::Angle, 3},
};

}  // namespace

// A type without a row gives "?", which ValueTypeFromName does not accept back.
const char* ValueTypeName(ValueType type) {
  for (const TypeName& row : kValueTypes)
    if (row.type == type) return row.name;
  return "?";
}

bool ValueTypeFromName(const std::string& name, ValueType* type) {
  for (const TypeName& row : kValueTypes)
    if (name == row.name) {
      *type = row.type;
      return true;
    }
  return false;
}

// On an unknown name both outputs keep what the caller put there. MakeTuple depends on this: its
// count of 0 then stays 0.
bool TupleTypeInfo(const std::string& tupleType, ValueType* type, size_t* count) {
  for (const TupleRow& row : kTuples)
    if (tupleType == row.name) {
      *type = row.type;
      *count = row.count;
      return true;
    }
  return false;
}

// A matrix starts as the identity, so a matrix plug nobody has set leaves points where they are.
Attr MakeAttr(const std::string& name, ValueType type) {
  Attr attr;
  attr.name = name;
  attr.type = type;
  if (type == ValueType::Matrix) attr.matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  return attr;
}

// Names beyond the given ones are the tuple's name plus a suffix: "translate" as "double3" gives
// translateX, translateY, translateZ. The four suffixes cover the longest row of kTuples. An
// unknown tuple type gives a compound without children.
Attr MakeTuple(const std::string& name, const std::string& tupleType, const std::vector<std::string>& childNames) {
  ValueType type = ValueType::Double;
  size_t count = 0;
  TupleTypeInfo(tupleType, &type, &count);
  Attr attr = MakeAttr(name, ValueType::Compound);
  attr.tupleType = tupleType;
  static const char* kSuffix[] = {"X", "Y", "Z", "W"};
  for (size_t i = 0; i < count; ++i)
    attr.children.push_back(MakeAttr(i < childNames.size() ? childNames[i] : name + kSuffix[i], type));
  return attr;
}

// Clearing the elements keeps a new element from carrying copies of its siblings. Arrays among the
// children stay arrays, so nested ones can be indexed in turn.
Attr Attr::ElementTemplate() const {
  Attr element = *this;
  element.isArray = false;
  element.elements.clear();
  return element;
}

namespace {
void ShareStandardIndex(Node& node);
}  // namespace

// True only where a range is known; otherwise *lo and *hi are untouched.
bool AttrLimits(const Node& node, const std::string& attribute, double* lo, double* hi) {
  // Autodesk's documented range of a camera's focal length, in millimetres.
  if (KindHasFn(node.kind, MFn::kCamera) && attribute == "focalLength") return *lo = 2.5, *hi = 3500, true;
  return false;
}

// An empty answer means the value is acceptable, which includes both ends of the range. For a
// focalLength of 2.4 the text begins "2.4 is outside 2.5 to 3500". A NaN fails both comparisons
// and is reported too.
std::string OutOfLimits(const Node& node, const std::string& attribute, double value) {
  double lo = 0, hi = 0;
  if (!AttrLimits(node, attribute, &lo, &hi) || (value >= lo && value <= hi)) return "";
  char text[160];
  std::snprintf(text, sizeof text, "%g is outside %g to %g, the range Maya holds %s to", value, lo, hi,
                attribute.c_str());
  return text;
}

// Builds the attribute list from node.kind by appending. The positions become the steps of plug
// paths and are held in the index shared by the kind, so neither the order nor the set of
// attributes may depend on anything else about the node.
void AddStandardAttrs(Node& node) {
  // Taken before the first append. A node that already had attributes has its standard ones at
  // shifted positions, so it must not take the index its kind shares.
  const bool fresh = node.attrs.empty();
  auto add = [&](Attr attr) { node.attrs.push_back(std::move(attr)); };
  if (KindHasFn(node.kind, MFn::kDagNode)) {
    Attr visibility = MakeAttr("visibility", ValueType::Bool);
    visibility.number = 1;
    add(visibility);
    add(MakeAttr("intermediateObject", ValueType::Bool));
  }
  if (KindHasFn(node.kind, MFn::kTransform)) {
    add(MakeTuple("translate", "double3", {}));
    add(MakeTuple("rotate", "angle3", {}));
    Attr scale = MakeTuple("scale", "double3", {});
    for (Attr& c : scale.children) c.number = 1;
    add(scale);
    add(MakeAttr("rotateOrder", ValueType::Enum));
  }
  auto number = [&](const char* name, ValueType type, double value) {
    Attr attr = MakeAttr(name, type);
    // Rounded to float on entry, so the stored default equals what a float plug can hold: 0.8 is
    // kept as roughly 0.800000012.
    attr.number = type == ValueType::Float ? static_cast<float>(value) : value;
    add(std::move(attr));
  };
  // Values may be fewer than children. The children past the end of the list keep what MakeTuple
  // gave them.
  auto tuple = [&](const char* name, const char* type, std::vector<std::string> children,
                   std::vector<double> values) {
    Attr attr = MakeTuple(name, type, children);
    for (size_t i = 0; i < attr.children.size() && i < values.size(); ++i)
      attr.children[i].number = attr.children[i].type == ValueType::Float ? static_cast<float>(values[i]) : values[i];
    add(std::move(attr));
  };
  auto color = [&](const char* name, double r, double g, double b) {
    std::string n = name;
    tuple(name, "float3", {n + "R", n + "G", n + "B"}, {r, g, b});
  };
  if (KindHasFn(node.kind, MFn::kTransform)) {
    for (const char* name : {"rotatePivot", "scalePivot", "rotatePivotTranslate", "scalePivotTranslate"})
      tuple(name, "double3", {}, {});
    tuple("rotateAxis", "angle3", {}, {});
    number("inheritsTransform", ValueType::Bool, 1);
  }
  // The placement a place2dTexture hands a file texture, which has the same
  // attributes of its own.
  auto placement = [&](bool all) {
    // With all set, the whole placement is added; without it, only the part that the
    // place2dTexture case has not already added itself.
    tuple("coverage", "float2", {"coverageU", "coverageV"}, {1, 1});
    if (all) {
      tuple("translateFrame", "float2", {"translateFrameU", "translateFrameV"}, {});
      number("rotateFrame", ValueType::Angle, 0);
    }
    number("mirrorU", ValueType::Bool, 0);
    number("mirrorV", ValueType::Bool, 0);
    number("stagger", ValueType::Bool, 0);
    if (all) {
      number("wrapU", ValueType::Bool, 1);
      number("wrapV", ValueType::Bool, 1);
      tuple("repeatUV", "float2", {"repeatU", "repeatV"}, {1, 1});
      tuple("offset", "float2", {"offsetU", "offsetV"}, {});
      number("rotateUV", ValueType::Angle, 0);
    }
    tuple("noiseUV", "float2", {"noiseU", "noiseV"}, {});
  };
  if (KindHasFn(node.kind, MFn::kJoint)) tuple("jointOrient", "angle3", {}, {});
  switch (node.kind) {
    case MFn::kMesh: {
      number("doubleSided", ValueType::Bool, 1);
      number("opposite", ValueType::Bool, 0);
      // Deformers feed "inMesh"; a blend shape takes targets from "worldMesh".
      add(MakeAttr("inMesh", ValueType::Message));
      // An array because each instance of the mesh has its own element.
      Attr worldMesh = MakeAttr("worldMesh", ValueType::Message);
      worldMesh.isArray = true;
      add(std::move(worldMesh));
      break;
    }
    case MFn::kBlendShape: {
      Attr weight = MakeAttr("weight", ValueType::Float);
      weight.isArray = true;
      add(std::move(weight));
      // inputTarget[geometry].inputTargetGroup[target].inputTargetItem[item].inputGeomTarget
      Attr item = MakeAttr("inputTargetItem", ValueType::Compound);
      // The tree is built from the innermost level outwards, because each level is moved into its
      // parent and cannot be extended through its old name afterwards.
      item.isArray = true;
      item.children.push_back(MakeAttr("inputGeomTarget", ValueType::Message));
      Attr group = MakeAttr("inputTargetGroup", ValueType::Compound);
      group.isArray = true;
      group.children.push_back(std::move(item));
      Attr target = MakeAttr("inputTarget", ValueType::Compound);
      target.isArray = true;
      target.children.push_back(std::move(group));
      add(std::move(target));
      Attr output = MakeAttr("outputGeometry", ValueType::Message);
      output.isArray = true;
      add(std::move(output));
      break;
    }
    case MFn::kNurbsSurface:
      number("modeU", ValueType::Enum, 3);
      number("numberU", ValueType::Int, 3);
      number("modeV", ValueType::Enum, 3);
      number("numberV", ValueType::Int, 3);
      number("smoothEdge", ValueType::Bool, 0);
      number("useChordHeightRatio", ValueType::Bool, 1);
      number("edgeSwap", ValueType::Bool, 0);
      number("useMinScreen", ValueType::Bool, 0);
      number("chordHeightRatio", ValueType::Double, 0.1);
      number("minScreen", ValueType::Double, 14);
      break;
    case MFn::kNurbsCurve:
    case MFn::kBezierCurve:
      number("form", ValueType::Enum, 0);
      break;
    case MFn::kCamera:
      number("orthographic", ValueType::Bool, 0);
      number("focalLength", ValueType::Double, 35);
      number("horizontalFilmAperture", ValueType::Double, 1.41732);
      number("verticalFilmAperture", ValueType::Double, 0.94488);
      number("nearClipPlane", ValueType::Double, 0.1);
      number("farClipPlane", ValueType::Double, 10000);
      number("centerOfInterest", ValueType::Double, 5);
      number("orthographicWidth", ValueType::Double, 30);
      break;
    case MFn::kFileTexture:
      add(MakeAttr("fileTextureName", ValueType::Path));
      tuple("outSize", "float2", {"outSizeX", "outSizeY"}, {});
      placement(true);
      color("colorGain", 1, 1, 1);
      color("colorOffset", 0, 0, 0);
      number("alphaGain", ValueType::Float, 1);
      number("alphaOffset", ValueType::Float, 0);
      color("defaultColor", 0.5, 0.5, 0.5);
      break;
    case MFn::kPlace2dTexture:
      tuple("translateFrame", "float2", {"translateFrameU", "translateFrameV"}, {});
      number("rotateFrame", ValueType::Angle, 0);
      tuple("offset", "float2", {"offsetU", "offsetV"}, {});
      number("rotateUV", ValueType::Angle, 0);
      tuple("repeatUV", "float2", {"repeatU", "repeatV"}, {1, 1});
      number("wrapU", ValueType::Bool, 1);
      number("wrapV", ValueType::Bool, 1);
      // The seven attributes added just above are the ones placement(false) leaves out, so each
      // name occurs once on the node.
      placement(false);
      break;
    case MFn::kBump:
      number("bumpValue", ValueType::Float, 0);
      number("bumpDepth", ValueType::Float, 1);
      break;
    case MFn::kCondition:
      number("firstTerm", ValueType::Float, 0);
      number("secondTerm", ValueType::Float, 0);
      number("operation", ValueType::Enum, 0);
      color("colorIfTrue", 0, 0, 0);
      color("colorIfFalse", 1, 1, 1);
      break;
    case MFn::kLayeredTexture: {
      Attr layerColor = MakeTuple("color", "float3", {"colorR", "colorG", "colorB"});
      Attr alpha = MakeAttr("alpha", ValueType::Float), blendMode = MakeAttr("blendMode", ValueType::Enum);
      Attr isVisible = MakeAttr("isVisible", ValueType::Bool);
      alpha.number = 1;
      blendMode.number = 1;  // over
      isVisible.number = 1;
      Attr inputs = MakeAttr("inputs", ValueType::Compound);
      inputs.isArray = true;
      inputs.children = {std::move(layerColor), std::move(alpha), std::move(blendMode), std::move(isVisible)};
      add(std::move(inputs));
      break;
    }
    case MFn::kUvChooser: {
      Attr uvSets = MakeAttr("uvSets", ValueType::String);
      uvSets.isArray = true;
      add(std::move(uvSets));
      break;
    }
    default:
      break;
  }
  if (KindHasFn(node.kind, MFn::kLight)) {
    color("color", 1, 1, 1);
    number("intensity", ValueType::Float, 1);
    if (node.kind != MFn::kAmbientLight) number("decayRate", ValueType::Enum, 0);
  }
  if (node.kind == MFn::kSpotLight) {
    // Angles are held in radians: 40 degrees is about 0.698.
    number("coneAngle", ValueType::Angle, 40 * 3.14159265358979323846 / 180);
    number("penumbraAngle", ValueType::Angle, 0);
    number("dropoff", ValueType::Double, 0);
    number("useDecayRegions", ValueType::Bool, 0);
    // Start and end distances in pairs: i = 1 reads entries 2 and 3, so startDistance2 is 3 and
    // endDistance2 is 6.
    const double regions[6] = {1, 2, 3, 6, 8, 10};
    for (int i = 0; i < 3; ++i) {
      number(("startDistance" + std::to_string(i + 1)).c_str(), ValueType::Float, regions[2 * i]);
      number(("endDistance" + std::to_string(i + 1)).c_str(), ValueType::Float, regions[2 * i + 1]);
    }
  }
  // The shading tests are not exclusive. KindHasFn asks for a base as well as the exact kind, so a
  // shader collects the attributes of each test it passes, in this order.
  if (KindHasFn(node.kind, MFn::kLambert)) {
    color("color", 0.5, 0.5, 0.5);
    color("transparency", 0, 0, 0);
    color("ambientColor", 0, 0, 0);
    color("incandescence", 0, 0, 0);
    number("diffuse", ValueType::Float, 0.8);
    number("translucence", ValueType::Float, 0);
  }
  if (KindHasFn(node.kind, MFn::kReflect)) {
    color("specularColor", 0.5, 0.5, 0.5);
    number("reflectivity", ValueType::Float, 0.5);
    color("reflectedColor", 0, 0, 0);
  }
  if (node.kind == MFn::kPhong) number("cosinePower", ValueType::Float, 20);
  if (node.kind == MFn::kBlinn) {
    number("eccentricity", ValueType::Float, 0.3);
    number("specularRollOff", ValueType::Float, 0.7);
  }
  if (node.kind == MFn::kPhongExplorer) number("roughness", ValueType::Float, 0.5);
  if (node.kind == MFn::kAnisotropy) number("roughness", ValueType::Float, 0.7);
  if (KindHasFn(node.kind, MFn::kAnimCurve)) {
    // Only curves with an angular output get an Angle plug. The others, time and distance
    // included, answer with a Double.
    bool angular = node.kind == MFn::kAnimCurveTimeToAngular || node.kind == MFn::kAnimCurveUnitlessToAngular;
    add(MakeAttr("output", angular ? ValueType::Angle : ValueType::Double));
    number("preInfinity", ValueType::Enum, 0);
    number("postInfinity", ValueType::Enum, 0);
    number("weightedTangents", ValueType::Bool, 0);
    // 1 independent Euler curves ... 3 synchronised quaternions; read, not applied.
    if (angular) number("rotationInterpolation", ValueType::Enum, 1);
    // A curve over a unitless input is driven by another plug and needs one to receive it; curves
    // over time get no "input" here.
    if (node.kind == MFn::kAnimCurveUnitlessToAngular || node.kind == MFn::kAnimCurveUnitlessToDistance ||
        node.kind == MFn::kAnimCurveUnitlessToTime || node.kind == MFn::kAnimCurveUnitlessToUnitless)
      number("input", ValueType::Double, 0);
  }
  // The rig attributes must be in place before the index is shared, since that index covers the
  // complete list.
  AddRigAttrs(node);
  if (fresh) ShareStandardIndex(node);
}

// Steps over whole characters. In a double-byte encoding such as Shift-JIS the second byte of a
// character can equal '|', and a plain byte search would split the name there. The start must be
// the first byte of a character.
size_t FindChar(std::string_view text, char c, size_t from) {
  for (size_t i = from; i < text.size(); i += CharSize(text, i))
    if (text[i] == c) return i;
  return std::string_view::npos;
}

// Scans from the front although the last match is wanted, because character boundaries cannot be
// told reliably when reading backwards.
size_t FindLastChar(std::string_view text, char c) {
  size_t last = std::string_view::npos;
  for (size_t i = 0; i < text.size(); i += CharSize(text, i))
    if (text[i] == c) last = i;
  return last;
}

// The set is compared byte by byte, so it should hold single-byte characters only, as ".[" does.
size_t FindFirstOf(std::string_view text, std::string_view set, size_t from) {
  for (size_t i = from; i < text.size(); i += CharSize(text, i))
    if (set.find(text[i]) != std::string_view::npos) return i;
  return std::string_view::npos;
}

// Matches whole words in lower case; "True" is refused. On false, *value is unchanged.
bool ParseBool(const std::string& word, bool* value) {
  static const char* kTrue[] = {"true", "on", "yes", "1"};
  static const char* kFalse[] = {"false", "off", "no", "0"};
  for (const char* t : kTrue)
    if (word == t) return *value = true, true;
  for (const char* f : kFalse)
    if (word == f) return *value = false, true;
  return false;
}

// Without a sink the text is kept in order, so output made before one is set is not lost.
void Host::Print(const std::string& text) {
  if (sink)
    sink(text);
  else
    kept.push_back(text);
}

// The name is stored as given, with no test for duplicates, and the name table picks the node up
// at the next lookup in Named(). The list owns the node; parents and children refer to it by plain
// pointer.
std::shared_ptr<Node> Host::NewNode(const std::string& name, const std::string& typeName, MFn::Type kind) {
  auto node = std::make_shared<Node>();
  node->name = name;
  node->typeName = typeName;
  node->kind = kind;
  node->order = nextOrder++;
  nodes.push_back(node);
  return node;
}

// The node must already be owned by a shared_ptr, as those from NewNode are; shared_from_this()
// throws otherwise. Null gives null.
std::shared_ptr<Node> Host::Shared(const Node* node) const {
  return node ? const_cast<Node*>(node)->shared_from_this() : nullptr;
}

std::vector<Node*> Host::TopLevel() const {
  std::vector<Node*> top;
  // Deleted nodes stay in the list with alive cleared, and Delete also empties their parents, so
  // without the alive test they would pass for top-level ones.
  for (const auto& n : nodes)
    if (n->alive && KindHasFn(n->kind, MFn::kDagNode) && n->parents.empty()) top.push_back(n.get());
  return top;
}

// Empty parts are kept: "|a|b" gives a and b with *absolute set, "a||b" has an empty middle part,
// and "a|" ends in an empty one.
std::vector<std::string> PathParts(const std::string& name, bool* absolute) {
  std::vector<std::string> parts;
  *absolute = !name.empty() && name[0] == '|';
  size_t start = *absolute ? 1 : 0;
  // The comparison includes the end of the text, so a trailing bar yields its empty part and the
  // result has at least one entry. FindPath calls parts.back() on the strength of that.
  while (start <= name.size()) {
    size_t end = FindChar(name, '|', start);
    if (end == std::string::npos) end = name.size();
    parts.push_back(name.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Resolves three forms: a bare name through FindNode, a partial path by matching path endings, and
// a path with a leading bar by walking down from the top. On false, *path is unchanged.
bool Host::FindPath(const std::string& name, MDagPath* path) const {
  if (name.empty()) return false;
  if (FindChar(name, '|') == std::string::npos) {
    std::shared_ptr<Node> node = FindNode(name);
    if (!node || !KindHasFn(node->kind, MFn::kDagNode)) return false;
    // An instanced node has several paths, and a bare name stands for the first of them.
    auto paths = AllPaths(*node);
    if (paths.empty()) return false;
    *path = Access::Path(paths.front());
    return true;
  }
  bool absolute = false;
  const std::vector<std::string> parts = PathParts(name, &absolute);
  if (!absolute) {
    // "grpA|cam": the one node some path of which ends so, as Maya resolves
    // a partial path.
    const std::vector<Node*>* named = Named(parts.back());
    if (!named) return false;
    Node* match = nullptr;
    std::vector<std::shared_ptr<Node>> found;
    for (Node* n : *named) {
      if (!n->alive || !KindHasFn(n->kind, MFn::kDagNode)) continue;
      for (const auto& candidate : AllPaths(*n)) {
        // Besides skipping paths too short to match, this keeps the unsigned subtraction below
        // from wrapping.
        if (candidate.size() < parts.size()) continue;
        bool ends = true;
        // Compares the tails. For the path root|grpA|cam and the parts grpA, cam, entries 1 and 2
        // are tested.
        for (size_t k = 0; k < parts.size() && ends; ++k)
          ends = candidate[candidate.size() - parts.size() + k]->name == parts[k];
        if (!ends) continue;
        if (match && match != n) return false;  // more than one node: no answer
        // When several instances of one node match, the first path found is the answer; that is
        // not an ambiguity, since the node is the same.
        if (!match) found = candidate;
        match = n;
      }
    }
    if (!match) return false;
    *path = Access::Path(std::move(found));
    return true;
  }
  std::vector<std::shared_ptr<Node>> chain;
  const std::vector<Node*>* level = nullptr;  // null: the top level
  for (const std::string& part : parts) {
    Node* found = nullptr;
    if (!level) {
      // The first top-level node of the name, in the order TopLevel() lists them.
      if (const std::vector<Node*>* named = Named(part))
        for (Node* n : *named)
          if (n->alive && KindHasFn(n->kind, MFn::kDagNode) && n->parents.empty()) {
            found = n;
            break;
          }
    } else {
      // Needs no alive test, because Delete takes a node out of the child lists of its parents.
      for (Node* n : *level)
        if (n->name == part) {
          found = n;
          break;
        }
    }
    if (!found) return false;
    chain.push_back(Shared(found));
    // From here on the search is confined to the children of the node just found, so each part
    // must lie directly under the one before.
    level = &found->children;
  }
  *path = Access::Path(std::move(chain));
  return true;
}

// Shares the work with FindPath: names with a bar go there, and FindPath sends back only names
// without one, so the two cannot call each other endlessly.
std::shared_ptr<Node> Host::FindNode(const std::string& name) const {
  if (FindChar(name, '|') != std::string::npos) {
    MDagPath path;
    if (!FindPath(name, &path)) return nullptr;
    return Access::NodesOf(path).back();
  }
  // A name two DAG nodes share (under different parents) names neither, as
  // in Maya: a path must tell them apart.
  std::shared_ptr<Node> found;
  // Nodes outside the DAG count as well: two live nodes of any kind with this name make the answer
  // null.
  if (const std::vector<Node*>* named = Named(name))
    for (Node* n : *named)
      if (n->alive) {
        if (found) return nullptr;
        found = Shared(n);
      }
  return found;
}

// The node itself is among those counted, hence more than 1. A node outside the DAG answers false
// even when its name occurs twice, as it has no path to tell it apart.
bool Host::NameShared(const Node& node) const {
  const std::vector<Node*>* named = Named(node.name);
  size_t alive = 0;
  if (named)
    for (Node* n : *named) alive += n->alive;
  return alive > 1 && KindHasFn(node.kind, MFn::kDagNode);
}

// Gives a name that can be looked up again: the plain name while it is unshared, otherwise the
// shortest sufficient tail of the node's first path.
std::string Host::UniqueName(const Node& node) const {
  if (!NameShared(node)) return node.name;
  auto paths = AllPaths(node);
  if (paths.empty()) return node.name;
  return ShortestTail(paths.front());
}

std::string Host::ShortestTail(const std::vector<std::shared_ptr<Node>>& path) const {
  if (path.empty()) return std::string();
  // Lengthens the tail from the leaf upwards. For root|grpA|cam the tries are "cam", "grpA|cam",
  // then "root|grpA|cam".
  for (size_t k = path.size(); k-- > 0;) {
    std::string tail;
    for (size_t i = k; i < path.size(); ++i) tail += (i == k ? "" : "|") + path[i]->name;
    MDagPath found;
    // Compares nodes, not whole paths, so for an instanced node a tail may resolve to another of
    // its instances.
    if (FindPath(tail, &found) && Access::NodesOf(found).back() == path.back()) return tail;
    // Even the complete chain can be ambiguous without a leading bar, for it may also be the end
    // of a deeper path. The bar anchors it at the top level.
    if (k == 0) return "|" + tail;
  }
  return path.back()->name;
}

// Looks a name up in a table that is brought up to date on demand: only nodes added since the last
// call are entered. Each list keeps creation order, on which FindPath's choice of the first match
// rests. Deleted nodes remain in it, so callers test alive.
const std::vector<Node*>* Host::Named(const std::string& name) const {
  // A list shorter than the part already entered means nodes were removed, and the table may point
  // at freed ones. It is rebuilt from the start.
  if (named_ > nodes.size()) {
    byName_.clear();
    named_ = 0;
  }
  // A node is filed under the name it has at this moment; changing node->name later does not move
  // it.
  for (; named_ < nodes.size(); ++named_) byName_[nodes[named_]->name].push_back(nodes[named_].get());
  auto found = byName_.find(name);
  return found == byName_.end() ? nullptr : &found->second;
}

// Unlinks the node but leaves the object in the list with alive cleared, so plain pointers to it
// stay valid until Clear(). Null and already deleted nodes are ignored, which also ends the
// recursion on a child met twice.
void Host::Delete(Node* node) {
  if (!node || !node->alive) return;
  // Runs backwards because remove(i) shifts the later entries down, and those have been visited
  // already.
  for (unsigned i = selection.length(); i-- > 0;) {
    MObject item;
    selection.getDependNode(i, item);
    MDagPath path;
    bool onPath = false;
    // A selected path that merely passes through the node goes too: deleting grpA drops a selected
    // grpA|cam.
    if (selection.getDagPath(i, path))
      for (const auto& n : Access::NodesOf(path)) onPath = onPath || n.get() == node;
    if (Access::NodeOf(item).get() == node || onPath) selection.remove(i);
  }
  node->alive = false;
  for (Node* parent : node->parents) std::erase(parent->children, node);
  node->parents.clear();
  // Copied first, because the node's own list is cleared before the children are dealt with.
  std::vector<Node*> children = node->children;
  node->children.clear();
  for (Node* child : children) {
    std::erase(child->parents, node);
    // An instanced child lives on under its remaining parents; only one left without any parent is
    // deleted with the node.
    if (child->parents.empty()) Delete(child);
  }
  for (uint64_t id : node->connections) {
    auto found = connections.find(id);
    if (found == connections.end()) continue;
    // The node's own list is skipped because the loop around this is walking it; it is cleared in
    // one go at the end. The map entry is erased last, since both ends are read from it.
    for (Node* end : {found->second.source.node, found->second.destination.node})
      if (end != node) std::erase(end->connections, id);
    connections.erase(found);
  }
  node->connections.clear();
}

// Ids only grow while connections are made, so each node's list is in ascending order, and
// Reconnect's binary search depends on that. Both nodes must be non-null. Existing connections
// into the destination are left alone.
void Host::Connect(const PlugRef& source, const PlugRef& destination) {
  uint64_t id = nextConnection++;
  connections.emplace(id, Connection{source, destination});
  source.node->connections.push_back(id);
  // A node connected to itself lists the id once.
  if (destination.node != source.node) destination.node->connections.push_back(id);
}

// Hands back the removed connection, so that Reconnect can restore it under the same id. An
// unknown id gives an empty Connection, whose nodes the caller must check before use.
Connection Host::Disconnect(uint64_t id) {
  auto found = connections.find(id);
  if (found == connections.end()) return {};
  Connection c = found->second;
  connections.erase(found);
  for (Node* end : {c.source.node, c.destination.node}) {
    auto& ids = end->connections;
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
  }
  return c;
}

// Puts a connection back under its former id and at its former place. The place matters:
// MatrixValue takes the first incoming connection that answers.
void Host::Reconnect(uint64_t id, const Connection& connection) {
  connections.emplace(id, connection);
  for (Node* end : {connection.source.node, connection.destination.node}) {
    auto& ids = end->connections;
    // In a list 2, 5, 9 the id 7 goes before 9. Finding the id already present, as for the second
    // end of a self-connection, inserts nothing.
    auto at = std::lower_bound(ids.begin(), ids.end(), id);
    if (at == ids.end() || *at != id) ids.insert(at, id);
  }
}

// Empties the scene and restarts the counters. Nodes are marked dead and unlinked before the list
// lets go of them, because a shared_ptr held elsewhere can keep one alive, and its parents and
// children may be gone by then.
void Host::Clear() {
  for (auto& n : nodes) {
    n->alive = false;
    n->parents.clear();
    n->children.clear();
  }
  nodes.clear();
  // The table holds plain pointers into the node list, so it must be emptied along with it.
  byName_.clear();
  named_ = 0;
  connections.clear();
  nextConnection = 0;
  selection.clear();
  session = Session();
  commandLog.clear();
  result = {};
  progress = Progress();
  nextOrder = 0;
  timeChanges = evaluations = 0;
  timeEpoch = 0;
}

namespace {

// A child of a compound (not inside arrays) found by its own name, as
// "translateX" names a child of "translate".
bool FindChild(const std::vector<Attr>& level, const std::string& name, std::vector<PlugStep>* path, int depth) {
  for (size_t i = 0; i < level.size() && depth < 16; ++i) {
    const Attr& attr = level[i];
    // Arrays are not entered: a path through one needs an element index, which a bare name does
    // not give.
    if (attr.type != ValueType::Compound || attr.isArray) continue;
    // The step is pushed for the search below and popped again if nothing is found, so on false
    // the caller's path is as it was.
    path->push_back({false, static_cast<uint32_t>(i)});
    for (size_t k = 0; k < attr.children.size(); ++k)
      if (attr.children[k].name == name) {
        path->push_back({false, static_cast<uint32_t>(k)});
        return true;
      }
    // The direct children of a compound are tried before its deeper levels, and all of one
    // compound before the next. IndexChildren must keep to the same order.
    if (FindChild(attr.children, name, path, depth + 1)) return true;
    path->pop_back();
  }
  return false;
}

bool ParseFullPlugPath(const Node& node, const std::string& text, std::vector<PlugStep>* path);

}  // namespace

// What a single name finds on nodes of one attribute layout: a top-level
// attribute first, else the child the search above finds first. Absent
// names, asked on every node (the kx attributes), answer at once.
struct AttrIndex {
  // The layout, flattened: per attribute its name and whether the child
  // search enters it; for those, the number of children, then the children.
  struct Entry {
    std::string name;
    bool searched = false;
    uint32_t children = 0;
  };
  // The names and nesting in the order of the walk. Two nodes with equal entries can share one
  // index, because paths are positions and not pointers.
  std::vector<Entry> layout;

  // The names in an open-addressed table: a name it lacks costs one
  // hash and, mostly, one empty or mismatched slot.
  struct Named {
    std::string name;
    std::vector<PlugStep> path;
  };
  std::vector<Named> named;  // in the order given
  // The table is kept at most half full, so a probe for an absent name is sure to reach an empty
  // slot.
  std::vector<uint64_t> slots;  // hash's high half, entry + 1 in the low half; 0: empty
  uint64_t mask = 0;

  static uint64_t Hash(const char* text, size_t size) {
    uint64_t a = 0, b = 0;
    // The first and last eight bytes, which overlap below 16 and cover the name fully up to that
    // length. The middle of a longer name is not hashed, so names differing only there collide and
    // are told apart by the comparison in Find.
    if (size >= 8) {
      std::memcpy(&a, text, 8);
      std::memcpy(&b, text + size - 8, 8);
    } else if (size >= 4) {
      uint32_t x, y;
      std::memcpy(&x, text, 4);
      std::memcpy(&y, text + size - 4, 4);
      a = x, b = y;
    } else if (size > 0) {
      // For one to three bytes, the first, middle and last cover them all; in a two-byte name the
      // second byte is read twice.
      a = static_cast<unsigned char>(text[0]) | static_cast<uint64_t>(static_cast<unsigned char>(text[size / 2])) << 8 |
          static_cast<uint64_t>(static_cast<unsigned char>(text[size - 1])) << 16;
    }
    uint64_t h = (a ^ 0x9e3779b97f4a7c15ull) * 0xbf58476d1ce4e5b9ull;
    // The size has to enter the hash: "a" and "aa" give the same value of a, and b is 0 for both.
    h ^= (b + size) * 0x94d049bb133111ebull;
    return h ^ (h >> 29);
  }

  // Null means the name is absent. The pointer leads into the named list, so a later Add may
  // invalidate it.
  const std::vector<PlugStep>* Find(const std::string& text) const {
    if (slots.empty()) return nullptr;
    const uint64_t h = Hash(text.data(), text.size());
    const uint64_t tag = h & ~0xffffffffull;
    for (uint64_t i = h & mask;; i = (i + 1) & mask) {
      const uint64_t slot = slots[i];
      if (!slot) return nullptr;
      // The high half of the hash is compared first, so most strangers in a run of full slots are
      // passed without touching their strings.
      if ((slot & ~0xffffffffull) != tag) continue;
      // Slots store the entry number plus one, because 0 marks an empty slot.
      const Named& entry = named[(slot & 0xffffffffu) - 1];
      if (entry.name == text) return &entry.path;
    }
  }

  // The first path given for a name stays.
  void Add(const std::string& name, std::vector<PlugStep> path) {
    if (!slots.empty() && Find(name)) return;
    named.push_back({name, std::move(path)});
    // The first name makes 16 slots; the ninth, with 18 > 16, doubles them to 32. Rehash places
    // every entry including the new one, so Place is called only when the table does not grow.
    if (named.size() * 2 > slots.size())
      Rehash(slots.empty() ? 16 : slots.size() * 2);
    else
      Place(named.size() - 1);
  }

 private:
  // Expects a free slot and a name not yet in the table. On a collision it takes the next free
  // slot, which is the order Find probes in.
  void Place(size_t k) {
    const uint64_t h = Hash(named[k].name.data(), named[k].name.size());
    uint64_t i = h & mask;
    while (slots[i]) i = (i + 1) & mask;
    slots[i] = (h & ~0xffffffffull) | (k + 1);
  }

  // The size must be a power of two, as the mask is size - 1: 16 slots give mask 15.
  void Rehash(size_t size) {
    slots.assign(size, 0);
    mask = size - 1;
    for (size_t k = 0; k < named.size(); ++k) Place(k);
  }
};

namespace {

// The same condition as in FindChild. The two must agree, or the index would answer differently
// from the search.
bool Searched(const Attr& attr) { return attr.type == ValueType::Compound && !attr.isArray; }

bool HasSeparator(const std::string& text) {
  // Most names hold neither byte at all; only those are read character by character.
  if (!std::memchr(text.data(), '.', text.size()) && !std::memchr(text.data(), '[', text.size())) return false;
  // A byte that looks like a separator may be part of a longer character, so the text is read
  // again by whole characters.
  return FindFirstOf(text, ".[") != std::string_view::npos;
}

// Writes each attribute ahead of its children. A "translate" tuple becomes an entry with 3
// children followed by translateX, translateY and translateZ. The depth limit of 16 is the one the
// child search has.
void Flatten(const std::vector<Attr>& level, int depth, std::vector<AttrIndex::Entry>* out) {
  for (const Attr& attr : level) {
    bool searched = depth < 16 && Searched(attr);
    out->push_back({attr.name, searched, searched ? static_cast<uint32_t>(attr.children.size()) : 0});
    if (searched) Flatten(attr.children, depth + 1, out);
  }
}

// Walks the node beside a flattened layout, with *at as the position in it. True says only that
// these attributes match its next entries, so the outermost caller must also check that *at has
// reached the end.
bool SameLayout(const std::vector<Attr>& level, int depth, const std::vector<AttrIndex::Entry>& layout, size_t* at) {
  for (const Attr& attr : level) {
    if (*at >= layout.size()) return false;
    const AttrIndex::Entry& entry = layout[(*at)++];
    bool searched = depth < 16 && Searched(attr);
    if (entry.searched != searched || entry.name != attr.name) return false;
    if (!searched) continue;
    // Without the count, an attribute moved from a compound to the level after it would yield the
    // same row of names.
    if (entry.children != attr.children.size() || !SameLayout(attr.children, depth + 1, layout, at)) return false;
  }
  return true;
}

// The same order of comparisons as FindChild, so the first path kept for a
// name is the one it would find.
void IndexChildren(const std::vector<Attr>& level, int depth, std::vector<PlugStep>* prefix, AttrIndex* index) {
  for (size_t i = 0; i < level.size() && depth < 16; ++i) {
    const Attr& attr = level[i];
    if (!Searched(attr)) continue;
    prefix->push_back({false, static_cast<uint32_t>(i)});
    for (size_t k = 0; k < attr.children.size(); ++k) {
      // A name holding '.' or '[' is left out: such text is for the path parser to interpret, not
      // for a lookup by single name.
      if (HasSeparator(attr.children[k].name)) continue;
      std::vector<PlugStep> path = *prefix;
      path.push_back({false, static_cast<uint32_t>(k)});
      index->Add(attr.children[k].name, std::move(path));
    }
    IndexChildren(attr.children, depth + 1, prefix, index);
    prefix->pop_back();
  }
}

std::shared_ptr<const AttrIndex> MakeIndex(const Node& node) {
  auto index = std::make_shared<AttrIndex>();
  Flatten(node.attrs, 0, &index->layout);
  // Top-level names go in before any child. Add keeps the first path for a name, so a top-level
  // attribute wins over a child called the same.
  for (size_t k = 0; k < node.attrs.size(); ++k)
    if (!HasSeparator(node.attrs[k].name))
      index->Add(node.attrs[k].name, std::vector<PlugStep>{{false, static_cast<uint32_t>(k)}});
  std::vector<PlugStep> prefix;
  IndexChildren(node.attrs, 0, &prefix, index.get());
  return index;
}

[[gnu::noinline]] const AttrIndex& Reindex(const Node& node) {
  // Nodes of a kind mostly share one layout: the last index made for the
  // kind and count is tried first.
  static std::unordered_map<uint64_t, std::shared_ptr<const AttrIndex>> recent;
  // The kind fills the high 32 bits and the attribute count the low 32, so nodes of a kind that
  // differ in number do not push out each other's index.
  uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(node.kind)) << 32) | (node.attrs.size() & 0xffffffffu);
  std::shared_ptr<const AttrIndex>& last = recent[key];
  size_t at = 0;
  // Replacing the entry does not disturb nodes that use the older index, as each holds it by
  // shared_ptr.
  if (!last || !SameLayout(node.attrs, 0, last->layout, &at) || at != last->layout.size()) last = MakeIndex(node);
  node.attrIndex = last;
  // These two values are what IndexOf compares. An append changes the count, and a new buffer
  // changes the address; either one brings the node back here.
  node.indexedAttrs = node.attrs.data();
  node.indexedCount = node.attrs.size();
  return *last;
}

inline const AttrIndex& IndexOf(const Node& node) {
  if (node.attrIndex && node.indexedAttrs == node.attrs.data() && node.indexedCount == node.attrs.size())
    [[likely]] return *node.attrIndex;
  return Reindex(node);
}

// The standard attributes depend on the kind alone, so a new node takes
// its kind's index without the layout being compared. Whoever changes an
// attribute in place (same list, same length) drops the node's index.
void ShareStandardIndex(Node& node) {
  static std::unordered_map<uint32_t, std::shared_ptr<const AttrIndex>> standard;
  // The first node of a kind builds the index and later ones take it over.
  std::shared_ptr<const AttrIndex>& index = standard[static_cast<uint32_t>(node.kind)];
  if (!index) index = MakeIndex(node);
#ifndef NDEBUG
  // Debug builds check the assumption. It fails as soon as an attribute is added for a reason
  // other than the node's kind.
  size_t at = 0;
  assert(SameLayout(node.attrs, 0, index->layout, &at) && at == index->layout.size());
#endif
  node.attrIndex = index;
  node.indexedAttrs = node.attrs.data();
  node.indexedCount = node.attrs.size();
}

}  // namespace

namespace {

// Paths the index cannot answer: "attr[3].child", "attr.child" and the like.
[[gnu::noinline]] bool ParseLongPlugPath(const Node& node, const std::string& text, std::vector<PlugStep>* path) {
  if (ParseFullPlugPath(node, text, path)) return true;
  // A child named alone, or alone at the head of the rest ("translateX").
  size_t end = FindFirstOf(text, ".[");
  std::vector<PlugStep> head;
  if (!FindChild(node.attrs, text.substr(0, end), &head, 0)) return false;
  if (end == std::string::npos) {
    *path = std::move(head);
    return true;
  }
  return false;
}

}  // namespace

const std::shared_ptr<const AttrIndex>& AttrLayout(const Node& node) {
  // Called for its side effect: it brings node.attrIndex up to date before a reference to it is
  // returned. That reference is to the node's own member and changes when the node is reindexed.
  IndexOf(node);
  return node.attrIndex;
}

// Turns text into positions, first by one lookup of the whole text, then by parsing. Single names
// settle here either way; text with a separator goes on to the long form. Only on true is *path an
// answer.
bool ParsePlugPath(const Node& node, const std::string& text, std::vector<PlugStep>* path) {
  if (!text.empty()) {
    // The index holds single names only: a name it lacks is absent unless
    // the text is a longer path.
    const AttrIndex& index = IndexOf(node);
    if (const std::vector<PlugStep>* found = index.Find(text)) {
      *path = *found;
      return true;
    }
    if (!HasSeparator(text)) {
      path->clear();
      return false;
    }
  }
  return ParseLongPlugPath(node, text, path);
}

namespace {

// Reads names and indices from left to right. "inputTarget[0].inputTargetGroup[2]" becomes four
// steps: the attribute's position, element 0, the child's position, element 2. Elements need not
// exist, since names are looked up in the array's template. On false the path may hold the steps
// read so far.
bool ParseFullPlugPath(const Node& node, const std::string& text, std::vector<PlugStep>* path) {
  path->clear();
  const std::vector<Attr>* level = &node.attrs;
  const Attr* current = nullptr;
  size_t i = 0;
  while (i < text.size()) {
    size_t end = i;
    while (end < text.size() && text[end] != '.' && text[end] != '[') end += CharSize(text, end);
    std::string_view name(text.data() + i, end - i);  // a long name would cost a copy per lookup
    if (name.empty()) return false;
    // "inputs.color" is refused here because inputs is an array, while "inputs[0].color" passes.
    if (current && current->isArray) return false;  // a child of an array needs an element first
    const Attr* found = nullptr;
    for (size_t k = 0; k < level->size(); ++k)
      if ((*level)[k].name == name) {
        found = &(*level)[k];
        path->push_back({false, static_cast<uint32_t>(k)});
        break;
      }
    if (!found) return false;
    current = found;
    i = end;
    if (i < text.size() && text[i] == '[') {
      size_t close = FindChar(text, ']', i);
      // Refuses an index on a non-array, a missing bracket and "[]". The distance of 11 allows ten
      // digits, enough for 2147483647 and too few to overflow the 64-bit sum.
      if (!current->isArray || close == std::string::npos || close == i + 1 || close - i > 11) return false;
      uint64_t index = 0;
      for (size_t k = i + 1; k < close; ++k) {
        if (text[k] < '0' || text[k] > '9') return false;
        index = index * 10 + static_cast<uint64_t>(text[k] - '0');
      }
      // Ten digits can still exceed the range of a signed 32-bit index, as 9999999999 does.
      if (index > INT32_MAX) return false;
      path->push_back({true, static_cast<uint32_t>(index)});
      i = close + 1;
      current = nullptr;  // the element: children come from the array's template
      level = &found->children;
    } else {
      level = &found->children;
    }
    if (i < text.size()) {
      // Only a dot may follow a name or a closing bracket, so "a[1]b" and "a[0][1]" are refused.
      if (text[i] != '.') return false;
      ++i;
      // A dot at the end announces a child that is not there.
      if (i == text.size()) return false;
    }
  }
  return !path->empty();
}

}  // namespace

// Follows a path to its attribute. An absent element is added when create is set; otherwise its
// defaults are copied to scratch, and writing through the result then does not reach the node.
// Null means the path does not fit the node.
Attr* Resolve(Node& node, const std::vector<PlugStep>& path, bool create, Attr* scratch) {
  if (path.empty()) return nullptr;
  Attr* current = nullptr;
  bool inScratch = false;
  for (size_t i = 0; i < path.size(); ++i) {
    const PlugStep& step = path[i];
    if (step.element) {
      if (!current || !current->isArray) return nullptr;
      // Elements are stored by their index, not by position, so an array may hold elements 0 and 7
      // and nothing between.
      auto found = current->elements.find(step.index);
      if (found != current->elements.end()) {
        current = &found->second;
      } else if (create && !inScratch) {
        current = &current->elements.emplace(step.index, current->ElementTemplate()).first->second;
      } else {
        *scratch = current->ElementTemplate();
        // The template is complete before it is assigned, so current may itself lie in scratch, as
        // it does when two nested elements are both absent.
        current = scratch;
        inScratch = true;
      }
    } else {
      std::vector<Attr>& level = current ? current->children : node.attrs;
      // An array's children are reachable only through an element. The element itself has isArray
      // cleared and passes.
      if (current && current->isArray) return nullptr;
      if (step.index >= level.size()) return nullptr;
      current = &level[step.index];
    }
  }
  return current;
}

// The reverse of parsing, with the node's plain name in front, as in "node.inputs[2].color". Names
// are read from templates, so absent elements are named too.
std::string PlugName(const Node& node, const std::vector<PlugStep>& path) {
  std::string name = node.name;
  const std::vector<Attr>* level = &node.attrs;
  for (const PlugStep& step : path) {
    if (step.element) {
      name += '[';
      name += std::to_string(step.index);
      name += ']';
    } else {
      // A step that does not fit this node ends the name with what has been built so far.
      if (step.index >= level->size()) return name;
      const Attr& attr = (*level)[step.index];
      name += '.';
      name += attr.name;
      level = &attr.children;
    }
  }
  return name;
}

// Matches the exact path only; a child of an aliased plug has no alias through it. The pointer
// leads into node.aliases.
const std::string* PlugAlias(const Node& node, const std::vector<PlugStep>& path) {
  for (const auto& alias : node.aliases)
    if (alias.second == path) return &alias.first;
  return nullptr;
}

// Each path runs from the top-level node down to this one. Their order follows the parent lists,
// and MatrixValue uses it as the instance number, so both ways of building below must give the
// same order.
std::vector<std::vector<std::shared_ptr<Node>>> AllPaths(const Node& node) {
  std::vector<std::vector<std::shared_ptr<Node>>> out;
  if (!node.alive || !KindHasFn(node.kind, MFn::kDagNode)) return out;
  // One way up, as most nodes have: the path made at once rather than
  // copied at every level.
  if (node.parents.size() <= 1) {
    size_t depth = 1;
    bool single = true;
    // Climbs once to count the levels before anything is allocated: a node two levels below the
    // top gives depth 3. An ancestor with several parents clears single, and the general way below
    // takes over.
    for (const Node* at = &node; single && !at->parents.empty(); ++depth) {
      at = at->parents.front();
      // A dead ancestor, or one outside the DAG, leaves no path at all.
      if (!at->alive || !KindHasFn(at->kind, MFn::kDagNode)) return out;
      single = at->parents.size() <= 1;
    }
    if (single) {
      std::vector<std::shared_ptr<Node>>& path = out.emplace_back(depth);
      const Node* at = &node;
      for (size_t i = depth; i-- > 0;) {
        path[i] = Host::Get().Shared(at);
        // The top node has no parent to step to, so the last round must not move up.
        if (i > 0) at = at->parents.front();
      }
      return out;
    }
  }
  std::shared_ptr<Node> self = Host::Get().Shared(&node);
  // Paths multiply on the way down: two parents that have two paths each give this node four.
  for (Node* parent : node.parents)
    for (auto& path : AllPaths(*parent)) {
      path.push_back(self);
      out.push_back(std::move(path));
    }
  return out;
}

// Counts as AllPaths does, without building the paths, and stops early. With a limit of at least 1
// the result does not exceed it, so a limit of 2 is enough to learn whether a node is instanced.
size_t PathCount(const Node& node, size_t limit) {
  if (!node.alive || !KindHasFn(node.kind, MFn::kDagNode)) return 0;
  if (node.parents.empty()) return 1;
  size_t count = 0;
  for (Node* parent : node.parents) {
    if (count >= limit) break;
    // The parent gets only what is left of the limit, which keeps the walk short under heavy
    // instancing.
    count += PathCount(*parent, limit - count);
  }
  return count;
}

std::string FullPathName(const std::vector<std::shared_ptr<Node>>& nodes) {
  std::string name;
  for (const auto& n : nodes) name += "|" + n->name;
  return name;
}

namespace {

// Searches the top level only. The pointer is into node.attrs, and LocalMatrix subtracts the start
// of that list to get the position.
const Attr* FindAttr(const Node& node, const char* name) {
  for (const Attr& a : node.attrs)
    if (a.name == name) return &a;
  return nullptr;
}

// Angle in radians, for row vectors, where the left matrix of a product acts first. Axis 0 gives a
// = 1 and b = 2, which turns y towards z. The matrix starts as the identity, so the axis itself is
// untouched.
MMatrix Rotation(int axis, double angle) {
  MMatrix m;
  double c = std::cos(angle), s = std::sin(angle);
  int a = (axis + 1) % 3, b = (axis + 2) % 3;
  m.matrix[a][a] = c;
  m.matrix[a][b] = s;
  m.matrix[b][a] = -s;
  m.matrix[b][b] = c;
  return m;
}

}  // namespace

MMatrix LocalMatrix(Node& node) {
  // A single "matrix" attribute replaces the separate channels altogether. An array of that name
  // is passed over.
  if (const Attr* m = FindAttr(node, "matrix"); m && m->type == ValueType::Matrix && !m->isArray) {
    MMatrix out;
    for (int i = 0; i < 16; ++i) out.matrix[i / 4][i % 4] = m->matrix[i];
    return out;
  }
  // Values a curve drives are the curve's at the current time.
  auto tuple = [&](const char* name, double fallback, double out[3]) {
    const Attr* a = FindAttr(node, name);
    for (int i = 0; i < 3; ++i) {
      // A missing tuple gives the fallback, so a transform without jointOrient gets no extra turn.
      // The fallback for scale is 1, because 0 would flatten the node.
      out[i] = a && a->children.size() == 3 && IsNumeric(a->children[i].type) ? a->children[i].number : fallback;
      if (a && a->children.size() == 3 && !node.connections.empty())
        DrivenValue(node, {{false, static_cast<uint32_t>(a - node.attrs.data())}, {false, static_cast<uint32_t>(i)}},
                    &out[i]);
    }
  };
  // With row vectors the offset stands in row 3. A sign of -1 undoes the move, which is how pivots
  // are applied: with pivot 1 and scale 2, x = 3 becomes 2, then 4, then 5.
  auto translation = [](const double t[3], double sign) {
    MMatrix m;
    for (int i = 0; i < 3; ++i) m.matrix[3][i] = sign * t[i];
    return m;
  };
  double t[3], r[3], s[3], sp[3], rp[3], spt[3], rpt[3], jo[3], ra[3];
  tuple("translate", 0, t);
  tuple("rotate", 0, r);
  tuple("rotateAxis", 0, ra);
  tuple("scale", 1, s);
  tuple("scalePivot", 0, sp);
  tuple("rotatePivot", 0, rp);
  tuple("scalePivotTranslate", 0, spt);
  tuple("rotatePivotTranslate", 0, rpt);
  tuple("jointOrient", 0, jo);
  const Attr* orderAttr = FindAttr(node, "rotateOrder");
  int order = orderAttr && IsNumeric(orderAttr->type) ? static_cast<int>(orderAttr->number) : 0;
  // Rotation orders xyz, yzx, zxy, xzy, yxz, zyx: the first axis turns first.
  static const int kOrders[6][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {0, 2, 1}, {1, 0, 2}, {2, 1, 0}};
  // An unknown order counts as xyz, which also keeps the table lookup in bounds.
  if (order < 0 || order > 5) order = 0;
  MMatrix scale;
  for (int i = 0; i < 3; ++i) scale.matrix[i][i] = s[i];
  // The rotate axis (always xyz) turns before the rotation.
  MMatrix rotation;
  for (int i = 0; i < 3; ++i) rotation = rotation * Rotation(i, ra[i]);
  // The table gives the axis, and r is read by axis, not by turn. Order 1 applies the y angle
  // first, then z, then x.
  for (int i = 0; i < 3; ++i) rotation = rotation * Rotation(kOrders[order][i], r[kOrders[order][i]]);
  // Scale and rotation about their pivots, the joint orient after the
  // rotation, then the translation.
  MMatrix out = translation(sp, -1) * scale * translation(sp, 1) * translation(spt, 1) * translation(rp, -1) *
                rotation * translation(rp, 1) * translation(rpt, 1);
  // The joint orient is applied in the order xyz whatever rotateOrder says.
  for (int i = 0; i < 3; ++i) out = out * Rotation(i, jo[i]);
  // Translation comes last, so neither the scale nor the rotations act on it.
  return out * translation(t, 1);
}

}  // namespace kxmaya::detail
