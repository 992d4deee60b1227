// The plugs that skins, deformer chains, poses, IK, constraints, lookAt
// nodes and volume lights are wired through, and the matrices such plugs
// answer. The host keeps their values; it solves none of them.
#include "scene.h"

namespace kxmaya::detail {
namespace {

// Marks the attribute as an array. Its type, value and children stay in place as the pattern that
// ElementTemplate() copies for each element, so the whole child tree has to be built before it is
// wrapped here.
Attr Array(Attr attr) {
  attr.isArray = true;
  return attr;
}

Attr Compound(const char* name, std::vector<Attr> children) {
  Attr attr = MakeAttr(name, ValueType::Compound);
  attr.children = std::move(children);
  return attr;
}

Attr Number(const char* name, ValueType type, double value) {
  Attr attr = MakeAttr(name, type);
  attr.number = value;
  return attr;
}

// The value goes to the children; the compound holds none of its own. With no child names given,
// MakeTuple makes them by suffix, so "inverseScale" as "double3" with value 1 yields
// inverseScaleX, inverseScaleY and inverseScaleZ, each 1.
Attr Tuple(const char* name, const char* type, std::vector<std::string> children = {}, double value = 0) {
  Attr attr = MakeTuple(name, type, children);
  for (Attr& c : attr.children) c.number = value;
  return attr;
}

// A constraint's or lookAt's target entry: where the target stands.
Attr Targets(bool lookAt) {
  std::vector<Attr> children = {Tuple("targetTranslate", "double3"), MakeAttr("targetParentMatrix", ValueType::Matrix),
                                Number("targetWeight", ValueType::Double, 1)};
  if (lookAt) {
    // The second position counts the first insertion. The final order is targetTranslate,
    // targetRotatePivot, targetRotateTranslate, targetParentMatrix, targetWeight.
    children.insert(children.begin() + 1, Tuple("targetRotatePivot", "double3"));
    children.insert(children.begin() + 2, Tuple("targetRotateTranslate", "double3"));
  }
  return Array(Compound("target", std::move(children)));
}

// The value's own name is the caller's business; the position and interpolation names are built
// from the prefix, as "penumbra_Position" and "penumbra_Interp".
Attr Ramp(const std::string& name, Attr value) {
  return Array(Compound(name.c_str(), {Number((name + "_Position").c_str(), ValueType::Float, 0), std::move(value),
                                       Number((name + "_Interp").c_str(), ValueType::Enum, 1)}));
}

}  // namespace

// Appends to node.attrs and is run last by AddStandardAttrs. A plug path stores positions in this
// list, so the order of the calls matters. What is added may depend on node.kind alone, because
// nodes of one kind share a single name index.
void AddRigAttrs(Node& node) {
  auto add = [&](Attr attr) { node.attrs.push_back(std::move(attr)); };
  const MFn::Type kind = node.kind;
  add(MakeAttr("message", ValueType::Message));
  if (KindHasFn(kind, MFn::kDagNode)) {
    add(Array(MakeAttr("worldMatrix", ValueType::Matrix)));
    add(Array(Compound("instObjGroups", {Array(Compound("objectGroups", {MakeAttr("objectGroupId", ValueType::Int)}))})));
  }
  if (KindHasFn(kind, MFn::kJoint)) {
    add(MakeAttr("bindPose", ValueType::Matrix));
    add(Tuple("inverseScale", "double3", {}, 1));
  }
  if (kind == MFn::kMesh) add(MakeAttr("tweakLocation", ValueType::Message));
  if (KindHasFn(kind, MFn::kSet)) {
    add(Array(MakeAttr("dagSetMembers", ValueType::Message)));
    add(Array(MakeAttr("usedBy", ValueType::Message)));
    add(Array(MakeAttr("groupNodes", ValueType::Message)));
  }
  if (kind == MFn::kDagPose) {
    add(MakeAttr("world", ValueType::Message));
    add(Array(MakeAttr("members", ValueType::Message)));
    add(Array(MakeAttr("parents", ValueType::Message)));
    // Unlike the plug of the same name on a DAG node, this one is not worked out from paths:
    // MatrixValue answers it from a connection or from the stored element.
    add(Array(MakeAttr("worldMatrix", ValueType::Matrix)));
    add(Array(MakeAttr("xformMatrix", ValueType::Matrix)));
    add(Number("bindPose", ValueType::Bool, 0));
  }
  if (KindHasFn(kind, MFn::kGeometryFilt)) {
    add(Array(Compound("input", {MakeAttr("inputGeometry", ValueType::Message), MakeAttr("groupId", ValueType::Int)})));
    // A blend shape has its output among its own attributes.
    if (kind != MFn::kBlendShape) add(Array(MakeAttr("outputGeometry", ValueType::Message)));
    add(Number("envelope", ValueType::Float, 1));
  }
  if (kind == MFn::kSkinClusterFilter) {
    add(Array(MakeAttr("matrix", ValueType::Matrix)));
    add(Array(MakeAttr("bindPreMatrix", ValueType::Matrix)));
  }
  if (kind == MFn::kWeightGeometryFilt) add(MakeAttr("matrix", ValueType::Matrix));
  if (kind == MFn::kTweak) add(Array(Compound("vlist", {MakeAttr("vertex", ValueType::Message)})));
  if (kind == MFn::kGroupId) add(MakeAttr("groupId", ValueType::Int));
  if (kind == MFn::kGroupParts) {
    add(MakeAttr("inputGeometry", ValueType::Message));
    add(MakeAttr("outputGeometry", ValueType::Message));
    add(MakeAttr("groupId", ValueType::Int));
  }
  if (kind == MFn::kIkHandle) {
    add(MakeAttr("startJoint", ValueType::Message));
    add(MakeAttr("endEffector", ValueType::Message));
    add(Number("ikBlend", ValueType::Double, 1));
    add(Number("solverEnable", ValueType::Bool, 1));
    add(Number("twist", ValueType::Angle, 0));
  }
  if (kind == MFn::kIkEffector) add(Array(MakeAttr("handlePath", ValueType::Message)));
  if (IsConstraintKind(kind) || kind == MFn::kLookAt) {
    // 0 normal, 1 has no effect, 2 blocking: only 0 lets it drive.
    add(Number("nodeState", ValueType::Enum, 0));
    add(Targets(kind == MFn::kLookAt));
  }
  switch (kind) {
    case MFn::kPointConstraint:
    case MFn::kPoleVectorConstraint:
    case MFn::kGeometryConstraint:
      add(Tuple("constraintTranslate", "double3"));
      break;
    case MFn::kParentConstraint:
      add(Tuple("constraintTranslate", "double3"));
      add(Tuple("constraintRotate", "angle3"));
      break;
    case MFn::kAimConstraint:
    case MFn::kOrientConstraint:
    case MFn::kNormalConstraint:
    case MFn::kTangentConstraint:
      add(Tuple("constraintRotate", "angle3"));
      break;
    case MFn::kScaleConstraint:
      // Scale rests at 1 where translation and rotation rest at 0, so an unset constraint output
      // is the identity in each case.
      add(Tuple("constraintScale", "double3", {}, 1));
      break;
    case MFn::kLookAt:
      add(MakeAttr("worldUpMatrix", ValueType::Matrix));
      add(Number("twist", ValueType::Angle, 0));
      add(Tuple("constraintRotate", "angle3"));
      break;
    case MFn::kVolumeLight:
      add(Number("lightShape", ValueType::Enum, 1));
      add(Ramp("colorRange", MakeTuple("colorRange_Color", "float3",
                                       {"colorRange_ColorR", "colorRange_ColorG", "colorRange_ColorB"})));
      add(Ramp("penumbra", Number("penumbra_FloatValue", ValueType::Float, 0)));
      break;
    default:
      break;
  }
}

// Tries three sources in turn: the DAG path for worldMatrix, then an incoming connection, then the
// stored value. On false, *out is left as it was.
bool MatrixValue(const Node& node, const std::vector<PlugStep>& path, MMatrix* out, int depth) {
  Attr scratch;
  // The const_cast relies on create being false: Resolve then adds nothing to the node and copies
  // an absent element's defaults into scratch instead.
  const Attr* attr = Resolve(const_cast<Node&>(node), path, false, &scratch);
  // A whole array has no single matrix, so it is refused. path.back() is reached only after
  // Resolve has succeeded, which it does not for an empty path.
  if (!attr || attr->type != ValueType::Matrix || (attr->isArray && !path.back().element)) return false;
  // The element index is the instance number in the order of AllPaths(). A node under two parents
  // with one path each answers worldMatrix[0] and worldMatrix[1] here; worldMatrix[2] goes on to
  // the connections and the stored value.
  if (KindHasFn(node.kind, MFn::kDagNode) && path.size() == 2 && path[1].element && !path[0].element &&
      node.attrs[path[0].index].name == "worldMatrix") {
    auto paths = AllPaths(node);
    if (path[1].index < paths.size()) {
      *out = Access::Path(paths[path[1].index]).inclusiveMatrix();
      return true;
    }
  }
  // The depth limit ends a ring of connections. If A feeds B and B feeds A, the walk stops at
  // depth 16 and answers with the value stored there.
  if (depth < 16) {
    Host& host = Host::Get();
    for (uint64_t id : node.connections) {
      // A node lists its outgoing connections too, so the destination is compared below. at()
      // throws on an unknown id, which is why an id has to leave the node lists and the map
      // together.
      const Connection& c = host.connections.at(id);
      if (c.destination.node == &node && c.destination.path == path && c.source.node->alive)
        if (MatrixValue(*c.source.node, c.source.path, out, depth + 1)) return true;
    }
  }
  // The sixteen numbers run row by row: i = 13 goes to row 3, column 1.
  for (int i = 0; i < 16; ++i) out->matrix[i / 4][i % 4] = attr->matrix[i];
  return true;
}

}  // namespace kxmaya::detail
