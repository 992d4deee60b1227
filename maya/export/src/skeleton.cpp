// Joints, IK handles and constraints: recorded, switched off for the node
// tree, bound skeletons put into their bind pose, and everything given
// back afterwards.
#include "exporter.h"
#include "node_kinds.h"

#include <mdt.h>
#include <mth_rig.h>
#include <mth_shell.h>

#include <maya/transform.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char* const kChannels[kMthJointChannels] = {"translateX", "translateY", "translateZ",
                                                   "rotateX",    "rotateY",    "rotateZ"};

MPlug Plug(const MObject& node, const char* attribute) {
  if (node.isNull()) return MPlug();
  return MFnDependencyNode(node).findPlug(attribute);
}

std::vector<MObject> Curves(const MObject& node, const char* attribute) {
  std::vector<MObject> out;
  MPlug plug = Plug(node, attribute);
  MPlugArray sources;
  if (plug.isNull() || !plug.connectedTo(sources, true, false)) return out;
  for (unsigned i = 0; i < sources.length(); ++i)
    if (sources[i].node().hasFn(MFn::kAnimCurve)) out.push_back(sources[i].node());
  return out;
}

// Null bones count a parent as skeleton only when it is a skin influence.
bool JointIsRoot(const MObject& transform, bool nullBone) {
  MFnDagNode dag(transform);
  bool root = true;
  for (unsigned p = 0; p < dag.parentCount(); ++p) {
    MObject parent = dag.parent(p);
    if (parent.isNull() || parent.apiType() == MFn::kWorld) {
      root = true;
      continue;
    }
    root = nullBone ? mthGetInfluenceKind(parent) == 0 : !parent.hasFn(MFn::kJoint);
  }
  return root;
}

// Whether anything but joints and plain transforms lies below the node.
bool ShapesBelow(const MObject& node, int depth = 0) {
  MFnDagNode dag(node);
  for (unsigned c = 0; c < dag.childCount(); ++c) {
    MObject child = dag.child(c);
    if (!child.hasFn(MFn::kJoint) && !IsPlainTransform(child)) return true;
    // A wired loop ends the walk as if a shape were there.
    if (depth > 1000 || ShapesBelow(child, depth + 1)) return true;
  }
  return false;
}

double Det3(const MMatrix& m) {
  return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
         m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

bool MatrixOf(const MPlug& plug, MMatrix* out) {
  MObject data;
  if (plug.isNull() || !plug.getValue(data) || data.isNull()) return false;
  MStatus status;
  MMatrix matrix = MFnMatrixData(data).matrix(&status);
  if (!status) return false;
  *out = matrix;
  return true;
}

// The world matrix a skin binds the influence at: the inverse of the
// bindPreMatrix element of the skin cluster input its world matrix feeds.
// This is what the skin deforms with, whatever the bind pose says since.
// `skins` gets every skin that binds it; `differ` is set when one binds it
// elsewhere than the first, whose matrix counts: one node cannot serve both.
// An element that cannot be inverted (a zero matrix) binds nothing: its skin
// goes to `singular`.
bool SkinBindMatrix(const MObject& influence, MMatrix* out, std::vector<std::string>* skins, bool* differ,
                    std::vector<std::string>* singular) {
  MPlug world = Plug(influence, "worldMatrix");
  if (world.isNull()) return false;
  bool found = false;
  const unsigned count = world.isArray() ? world.numElements() : 1;
  for (unsigned e = 0; e < count; ++e) {
    MPlugArray destinations;
    MPlug element = world.isArray() ? world.elementByPhysicalIndex(e) : world;
    if (!element.connectedTo(destinations, false, true)) continue;
    for (unsigned i = 0; i < destinations.length(); ++i) {
      const MPlug& input = destinations[i];
      if (!input.node().hasFn(MFn::kSkinClusterFilter) || std::strstr(input.name().asChar(), ".matrix[") == nullptr)
        continue;
      // Only an element the binding wrote: a missing one reads as the identity.
      MPlug pre = Plug(input.node(), "bindPreMatrix");
      if (pre.isNull() || !pre.isArray()) continue;
      for (unsigned p = 0; p < pre.numElements(); ++p) {
        MPlug held = pre.elementByPhysicalIndex(p);
        MMatrix matrix;
        if (held.logicalIndex() != input.logicalIndex() || !MatrixOf(held, &matrix)) continue;
        if (std::fabs(Det3(matrix)) < 1e-12) {
          singular->push_back(mthGetNodeName(input.node()).asChar());
          break;
        }
        const MMatrix bind = matrix.inverse();
        skins->push_back(mthGetNodeName(input.node()).asChar());
        if (!found) *out = bind;
        // A thousandth of the unit: far below what a pose shows.
        if (found && !bind.isEquivalent(*out, 1e-3)) *differ = true;
        found = true;
        break;
      }
    }
  }
  return found;
}

const char* const kTranslateChannels[3] = {"translateX", "translateY", "translateZ"};
const char* const kRotateChannels[3] = {"rotateX", "rotateY", "rotateZ"};

// Whether a zero and the value written differ in their sign only.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

double RowLength(const MMatrix& m, int row) {
  return std::sqrt(m(row, 0) * m(row, 0) + m(row, 1) * m(row, 1) + m(row, 2) * m(row, 2));
}

}  // namespace

// Three channels of a transform to the values: a channel an animation curve
// drives gets them on every key (a value written under the curve would not
// show), any other the value itself, logged so that it is given back.
// Whether the scene layer can no longer stand: a value changed, a channel is
// driven, or a zero changed its sign above a shape.
bool MthExportZQR::WritePoseChannels(const MObject& transform, const char* compound, const char* const names[3],
                                     const double now[3], const double values[3]) {
  MPlugArray whole;
  MPlug parent = Plug(transform, compound);
  bool moved = !parent.isNull() && parent.connectedTo(whole, true, false) && whole.length() > 0;
  for (int k = 0; k < 3; ++k) {
    MPlug plug = Plug(transform, names[k]);
    if (plug.isNull()) continue;
    MPlugArray sources;
    if (plug.connectedTo(sources, true, false) && sources.length() > 0) moved = true;
    std::vector<MObject> curves = Curves(transform, names[k]);
    if (!curves.empty()) {
      for (const MObject& node : curves) {
        MFnAnimCurve curve(node);
        for (unsigned key = 0; key < curve.numKeys(); ++key)
          if (curve.value(key) != values[k]) curve.setValue(key, values[k]);
      }
      continue;
    }
    if (SameBits(now[k], values[k])) continue;
    if (now[k] != values[k] || ShapesBelow(transform)) moved = true;
    poseWrites.push_back(MthPoseWrite{transform, names[k], now[k]});
    plug.setValue(values[k]);
  }
  return moved;
}

void MthExportZQR::GatherJoints(int node) {
  nodes[static_cast<size_t>(node)].serial = nodeSerial;
  // Without joint records or null bones no node has anything to give.
  if (!joints.empty() || settings_.outputNullBone) GatherJoint(node);
  jointCount = jointCursor;
  ++nodeSerial;
  int count = 0;
  int* children = nullptr;
  DtShapeGetChildIDs(node, &count, &children);
  for (int c = 0; c < count; ++c) {
    GatherJoints(children[c]);
    ++nodeCursor;
  }
  std::free(children);
}

void MthExportZQR::GatherJoint(int node) {
  MObject transform, shape;
  DtShapeGetTransform(node, transform);
  DtShapeGetShapeNode(node, shape);
  MthNodeEntry& entry = nodes[static_cast<size_t>(node)];
  const bool plain = IsPlainTransform(shape);  // no joint, no locator
  if (!plain && shape.hasFn(MFn::kJoint)) {
    if (jointCursor < static_cast<int>(joints.size())) {
      MthJointEntry& joint = joints[static_cast<size_t>(jointCursor)];
      joint.nodeIndex = node;
      joint.sequence = nodeSerial;
      joint.transform = transform;
      joint.influenceKind = mthGetInfluenceKind(transform);
      entry.deformerKind = joint.influenceKind;
      SaveJointPose(&joint);
      joint.isRoot = JointIsRoot(transform, false);
      if (joint.influenceKind != 0) {
        if (mthFindJointIkHandle(transform, &joint.ikHandle)) {
          joint.hasIkHandle = true;
        } else {
          joint.hasIkHandle = false;
          if (mthFindJointEffector(transform, &joint.effector)) {
            joint.hasEffector = true;
            mthFindEffectorIkHandle(joint.effector, &joint.ikHandle);
          } else {
            joint.hasEffector = false;
            joint.ikHandle = MObject::kNullObj;
          }
        }
      }
      ++jointCursor;
    }
  } else if (settings_.outputNullBone && (plain || shape.hasFn(MFn::kLocator))) {
    entry.deformerKind = mthGetInfluenceKind(transform);
    if (entry.deformerKind != 0 && jointCursor < static_cast<int>(joints.size())) {
      MthJointEntry& joint = joints[static_cast<size_t>(jointCursor)];
      joint.influenceKind = entry.deformerKind;
      joint.nodeIndex = node;
      joint.sequence = nodeSerial;
      joint.transform = transform;
      joint.isRoot = JointIsRoot(transform, true);
      SaveJointPose(&joint);
      ++jointCursor;
    }
  }
}

int MthExportZQR::FindJointIndex(const MObject& transform) const {
  for (int i = 0; i < jointCount && i < static_cast<int>(joints.size()); ++i)
    if (joints[static_cast<size_t>(i)].transform == transform) return joints[static_cast<size_t>(i)].sequence;
  return -1;
}

int MthExportZQR::FindJointNode(const MObject& transform) const {
  for (int i = 0; i < jointCount && i < static_cast<int>(joints.size()); ++i)
    if (joints[static_cast<size_t>(i)].transform == transform) return joints[static_cast<size_t>(i)].nodeIndex;
  return -1;
}

void MthExportZQR::SaveJointPose(MthJointEntry* joint) {
  MFnTransform fn(joint->transform);
  fn.getRotation(joint->savedRotation);
  MVector t = fn.translation(MSpace::kTransform);
  joint->savedTranslation[0] = t.x;
  joint->savedTranslation[1] = t.y;
  joint->savedTranslation[2] = t.z;
  for (int c = 0; c < kMthJointChannels; ++c) {
    joint->keyValues[c].clear();
    for (const MObject& node : Curves(joint->transform, kChannels[c])) {
      MFnAnimCurve curve(node);
      joint->keyValues[c].resize(curve.numKeys());
      for (unsigned k = 0; k < curve.numKeys(); ++k) joint->keyValues[c][k] = curve.value(k);
    }
  }
}

void MthExportZQR::RestoreJointPoses() {
  // The keys as they were, then every channel the bind pose wrote: a joint
  // a blocked constraint or a curve drives answers no saved pose that could
  // be written back to it.
  for (MthJointEntry& joint : joints) {
    if (joint.transform.isNull()) continue;
    for (int c = 0; c < kMthJointChannels; ++c)
      for (const MObject& node : Curves(joint.transform, kChannels[c])) {
        MFnAnimCurve curve(node);
        for (unsigned k = 0; k < curve.numKeys() && k < joint.keyValues[c].size(); ++k)
          if (curve.value(k) != joint.keyValues[c][k]) curve.setValue(k, joint.keyValues[c][k]);
      }
  }
  for (auto it = poseWrites.rbegin(); it != poseWrites.rend(); ++it) {
    MPlug plug = Plug(it->node, it->channel);
    if (!plug.isNull()) plug.setValue(it->before);
  }
  poseWrites.clear();
}

void MthExportZQR::SaveIkHandleState(MthIkHandleEntry* handle) {
  handle->solverKeys.clear();
  for (const MObject& node : Curves(handle->transform, "solverEnable")) {
    MFnAnimCurve curve(node);
    handle->solverKeys.resize(curve.numKeys());
    for (unsigned k = 0; k < curve.numKeys(); ++k)
      handle->solverKeys[k] = MthSolverKey{static_cast<float>(curve.time(k).value()), curve.value(k) != 0};
  }
  MPlug blend = Plug(handle->transform, "ikBlend");
  handle->ikBlendValue = handle->ikBlend ? 1 : 0;
  if (!blend.isNull()) blend.getValue(handle->ikBlendValue);
  handle->ikBlendKeys.clear();
  for (const MObject& node : Curves(handle->transform, "ikBlend")) {
    MFnAnimCurve curve(node);
    handle->ikBlendKeys.resize(curve.numKeys());
    for (unsigned k = 0; k < curve.numKeys(); ++k) handle->ikBlendKeys[k] = curve.value(k);
  }
}

void MthExportZQR::DisableIkBlend() {
  for (MthIkHandleEntry& handle : ikHandles) {
    if (handle.transform.isNull() || !handle.ikBlend) continue;
    bool driven = mthIsAttrDriven(handle.transform, "translateX") || mthIsAttrDriven(handle.transform, "translateY") ||
                  mthIsAttrDriven(handle.transform, "translateZ");
    if (!driven) continue;
    handle.ikBlendChanged = true;
    if (!handle.solverKeys.empty())
      mthSetIkBlendKeys(handle.transform, 0);
    else
      mthSetIkBlend(handle.transform, false);
  }
}

void MthExportZQR::RestoreIkHandles() {
  for (MthIkHandleEntry& handle : ikHandles) {
    if (handle.transform.isNull()) continue;
    if (!handle.solverKeys.empty()) {
      for (const MObject& node : Curves(handle.transform, "solverEnable")) {
        MFnAnimCurve curve(node);
        for (unsigned k = 0; k < curve.numKeys() && k < handle.solverKeys.size(); ++k) {
          double value = handle.solverKeys[k].enabled ? 1 : 0;
          if (curve.value(k) != value) curve.setValue(k, value);
        }
      }
      // The zeroed "ikBlend" keys come back as they were.
      for (const MObject& node : Curves(handle.transform, "ikBlend")) {
        MFnAnimCurve curve(node);
        for (unsigned k = 0; k < curve.numKeys() && k < handle.ikBlendKeys.size(); ++k)
          if (curve.value(k) != handle.ikBlendKeys[k]) curve.setValue(k, handle.ikBlendKeys[k]);
      }
    } else if (handle.ikBlendChanged) {
      MPlug blend = Plug(handle.transform, "ikBlend");
      if (!blend.isNull()) blend.setValue(handle.ikBlendValue);
    }
  }
}

void MthExportZQR::DisableConstraints() {
  for (int i = 0; i < constraintCount && i < static_cast<int>(constraints.size()); ++i) {
    MPlug state = Plug(constraints[static_cast<size_t>(i)].transform, "nodeState");
    if (!state.isNull()) state.setValue(2);
  }
}

void MthExportZQR::RestoreConstraintStates() {
  for (int i = 0; i < constraintCount && i < static_cast<int>(constraints.size()); ++i) {
    const MthConstraintEntry& record = constraints[static_cast<size_t>(i)];
    MPlug state = Plug(record.transform, "nodeState");
    if (!state.isNull()) state.setValue(record.savedNodeState);
  }
}

void MthExportZQR::GetIkChain(int ikIndex, const MObject& handle) {
  MPlugArray sources;
  MPlug start = Plug(handle, "startJoint");
  if (start.isNull() || !start.connectedTo(sources, true, false) || sources.length() == 0) return;
  MObject joint = sources[0].node();
  // A chain is a path down the skeleton; the guard stops a wired loop.
  for (int steps = 0; !joint.isNull() && joint.hasFn(MFn::kJoint) && steps <= nodeCount; ++steps) {
    int node = DtShapeGetIDByTransform(joint);
    if (node >= 0 && node < nodeCount) nodes[static_cast<size_t>(node)].ikHandleIndex = ikIndex;
    MObject next;
    MPlugArray destinations;
    MPlug scale = Plug(joint, "scale");
    if (!scale.isNull() && scale.connectedTo(destinations, false, true))
      for (unsigned i = 0; i < destinations.length(); ++i)
        if (destinations[i].node().hasFn(MFn::kJoint)) {
          next = destinations[i].node();
          break;
        }
    joint = next;
  }
}

void MthExportZQR::GetBindPose(const MObject& joint, const MMatrix& parentBind, bool isRoot) {
  int node = DtShapeGetIDByTransform(joint);
  if (node < 0) return;
  MMatrix bind = MMatrix::identity;
  bool isJoint = joint.hasFn(MFn::kJoint);
  bool nullBone = IsPlainTransform(joint) && settings_.outputNullBone;
  bool found = false;
  auto fromPoseMembers = [&](bool byMel) {
    MPlug message = Plug(joint, "message");
    MPlugArray destinations;
    if (message.isNull() || !message.connectedTo(destinations, false, true)) return;
    for (unsigned i = 0; i < destinations.length(); ++i) {
      const MPlug& member = destinations[i];
      MObject pose = member.node();
      if (!pose.hasFn(MFn::kDagPose) || std::strstr(member.name().asChar(), "members") == nullptr) continue;
      unsigned index = member.logicalIndex();
      if (byMel) {
        MMatrix matrix;
        if (mthGetAttrMatrix(&matrix, mthGetNodeName(pose) + ".worldMatrix", static_cast<int>(index))) {
          bind = matrix;
          found = true;
        }
      } else {
        MPlug world = Plug(pose, "worldMatrix");
        if (!world.isNull() && MatrixOf(world.elementByLogicalIndex(index), &bind)) found = true;
      }
    }
  };
  // The skin's own matrix first: it is what the mesh is deformed with.
  std::vector<std::string> singular;
  if (isJoint || nullBone) found = SkinBind(joint, &bind, &singular);
  if (!found && isJoint) {
    MPlug bindPose = Plug(joint, "bindPose");
    MPlugArray destinations;
    if (!bindPose.isNull() && bindPose.connectedTo(destinations, false, true))
      for (unsigned i = 0; i < destinations.length(); ++i) found = MatrixOf(destinations[i], &bind) || found;
    if (!found) fromPoseMembers(false);
  } else if (!found && nullBone) {
    fromPoseMembers(true);
  }
  const bool posedBefore = nodes[static_cast<size_t>(node)].bindPoseApplied;
  if (found) {
    // The whole bind matrix, against the parents as they stand: a group
    // above, turned or moved, is taken once, by being where it is.
    ApplyBindMatrix(node, joint, bind);
  } else if (isRoot) {
    std::vector<std::pair<MObject, MMatrix>> pairs;
    MObject current = joint;
    for (int depth = 0; depth < 1000; ++depth) {
      MFnDagNode dag(current);
      if (dag.parentCount() == 0) break;
      MObject parent = dag.parent(0);
      if (parent.isNull() || parent.apiType() == MFn::kWorld || parent.hasFn(MFn::kJoint)) break;
      MPlug message = Plug(parent, "message");
      MPlugArray destinations;
      if (!message.isNull() && message.connectedTo(destinations, false, true))
        for (unsigned i = 0; i < destinations.length(); ++i) {
          if (std::strstr(destinations[i].name().asChar(), "members") != nullptr) continue;
          MPlug world = Plug(destinations[i].node(), "worldMatrix");
          MMatrix matrix;
          if (!world.isNull() && MatrixOf(world.elementByLogicalIndex(destinations[i].logicalIndex()), &matrix))
            pairs.emplace_back(parent, matrix);
        }
      current = parent;
    }
    MMatrix p = parentBind;
    for (auto it = pairs.rbegin(); it != pairs.rend(); ++it) {
      ApplyBindRotation(DtShapeGetIDByTransform(it->first), it->first, p, it->second);
      p = it->second;
    }
    ApplyBindRotation(node, joint, p, bind);
  } else {
    ApplyBindRotation(node, joint, parentBind, bind);
  }
  // One whose bindPreMatrix cannot be inverted is named for that alone.
  if (!found && !posedBefore && nodes[static_cast<size_t>(node)].bindPoseApplied && singular.empty())
    unboundInfluences.push_back(mthGetNodeName(joint).asChar());
  MFnDagNode dag(joint);
  for (unsigned c = 0; c < dag.childCount(); ++c) {
    MObject child = dag.child(c);
    bool follow = settings_.outputNullBone ? (IsPlainTransform(child) || child.hasFn(MFn::kJoint))
                                           : child.hasFn(MFn::kJoint);
    if (follow) GetBindPose(child, bind, false);
  }
}

std::string mthJoinNames(const std::vector<std::string>& names, const char* before, const char* after) {
  std::string out;
  for (const std::string& name : names) {
    if (!out.empty()) out += ", ";
    out += before + name + after;
  }
  return out;
}

bool MthExportZQR::SkinBind(const MObject& influence, MMatrix* bind, std::vector<std::string>* singular) {
  std::vector<std::string> skins;
  bool differ = false;
  const bool found = SkinBindMatrix(influence, bind, &skins, &differ, singular);
  const std::string node = "Node(" + std::string(mthGetNodeName(influence).asChar()) + ") (";
  if (!singular->empty()) singularBinds.push_back(node + mthJoinNames(*singular) + ")");
  if (differ) bindConflicts.push_back(node + mthJoinNames(skins) + ")");
  return found;
}

void MthExportZQR::RecordInfluenceBinds() {
  unboundTransforms.clear();
  std::vector<char> seen(static_cast<size_t>(std::max(nodeCount, 0)), 0);
  for (const MthNodeEntry& mesh : nodes)
    for (const MthInfluenceEntry& influence : mesh.influences) {
      const int node = influence.boneNode;
      if (node < 0 || node >= nodeCount || seen[static_cast<size_t>(node)]) continue;
      seen[static_cast<size_t>(node)] = 1;
      MthNodeEntry& entry = nodes[static_cast<size_t>(node)];
      // A joint record's bind pose placed it already.
      if (entry.bindWorldKnown || entry.bindPoseApplied) continue;
      MObject transform;
      DtShapeGetTransform(node, transform);
      std::vector<std::string> singular;
      MMatrix bind;
      bool found = SkinBind(transform, &bind, &singular);
      if (!found) {
        // The bind pose's matrix of the member, as Bind Skin stores it.
        MPlug message = Plug(transform, "message");
        MPlugArray destinations;
        if (!message.isNull() && message.connectedTo(destinations, false, true))
          for (unsigned i = 0; i < destinations.length() && !found; ++i) {
            const MPlug& member = destinations[i];
            if (!member.node().hasFn(MFn::kDagPose) || std::strstr(member.name().asChar(), "members") == nullptr)
              continue;
            MPlug world = Plug(member.node(), "worldMatrix");
            found = !world.isNull() && MatrixOf(world.elementByLogicalIndex(member.logicalIndex()), &bind);
          }
      }
      if (!found) {
        if (singular.empty()) unboundTransforms.push_back(mthGetNodeName(transform).asChar());
        continue;
      }
      entry.bindWorldKnown = true;
      entry.bindWorld = bind;
    }
}

void MthExportZQR::ApplyBindRotation(int node, const MObject& transform, const MMatrix& parentBind,
                                     const MMatrix& bind) {
  if (node < 0 || node >= nodeCount) return;
  MthNodeEntry& entry = nodes[static_cast<size_t>(node)];
  MObject shape;
  DtShapeGetShapeNode(node, shape);
  if (shape.hasFn(MFn::kMesh) || entry.bindPoseApplied || entry.deformerKind == 0) return;
  MMatrix local = bind * parentBind.inverse();
  MEulerRotation axis;
  mthGetRotateAxis(transform, &axis);
  MFnTransform fn(transform);
  MEulerRotation current;
  const bool read = static_cast<bool>(fn.getRotation(current));
  MMatrix m = axis.asMatrix().inverse() * local;
  if (transform.hasFn(MFn::kJoint)) {
    MEulerRotation orient;
    MFnIkJoint(transform).getOrientation(orient);
    m = m * orient.asMatrix().inverse();
  } else if (!settings_.outputNullBone) {
    return;
  }
  MEulerRotation rotation = MEulerRotation::decompose(m, current.order);
  const double now[3] = {current.x, current.y, current.z}, values[3] = {rotation.x, rotation.y, rotation.z};
  if (WritePoseChannels(transform, "rotate", kRotateChannels, now, values) || !read) bindPoseMoved = true;
  entry.bindPoseApplied = true;
}

void MthExportZQR::ApplyBindMatrix(int node, const MObject& transform, const MMatrix& bind) {
  if (node < 0 || node >= nodeCount) return;
  MthNodeEntry& entry = nodes[static_cast<size_t>(node)];
  MObject shape;
  DtShapeGetShapeNode(node, shape);
  if (shape.hasFn(MFn::kMesh) || entry.bindPoseApplied || entry.deformerKind == 0) return;
  const bool joint = transform.hasFn(MFn::kJoint);
  if (!joint && !settings_.outputNullBone) return;
  entry.bindPoseApplied = true;
  entry.bindWorldKnown = true;
  entry.bindWorld = bind;
  // The parent as it stands now (posed already when it is an influence):
  // the bind matrix relative to it is what the channels must make.
  MDagPath path;
  if (!MDagPath::getAPathTo(transform, path)) return;
  const MMatrix parent = path.exclusiveMatrix();
  const MMatrix local = bind * parent.inverse();
  MFnTransform fn(transform);
  MEulerRotation current;
  const bool read = static_cast<bool>(fn.getRotation(current));
  // Rotation: rotate axis x rotation (x joint orient) is the local turn,
  // the scale taken off its rows.
  MEulerRotation axis;
  mthGetRotateAxis(transform, &axis);
  MMatrix turn = axis.asMatrix().inverse() * MEulerRotation::decompose(local, MEulerRotation::kXYZ).asMatrix();
  if (joint) {
    MEulerRotation orient;
    MFnIkJoint(transform).getOrientation(orient);
    turn = turn * orient.asMatrix().inverse();
  }
  const MEulerRotation rotation = MEulerRotation::decompose(turn, current.order);
  const double rotationNow[3] = {current.x, current.y, current.z}, rotations[3] = {rotation.x, rotation.y, rotation.z};
  bool moved = WritePoseChannels(transform, "rotate", kRotateChannels, rotationNow, rotations) || !read;
  // Translation: it comes last in the local matrix, so what the world place
  // misses now, through the parent, is what it must change by. Pivots and
  // their translations stay in the rest of the matrix.
  const MMatrix world = path.inclusiveMatrix();
  const MVector t = fn.translation(MSpace::kTransform);
  const MVector miss(bind(3, 0) - world(3, 0), bind(3, 1) - world(3, 1), bind(3, 2) - world(3, 2));
  MMatrix parentTurn = parent;
  parentTurn.matrix[3][0] = parentTurn.matrix[3][1] = parentTurn.matrix[3][2] = 0;
  const MVector step = miss * parentTurn.inverse();
  const double translationNow[3] = {t.x, t.y, t.z}, translations[3] = {t.x + step.x, t.y + step.y, t.z + step.z};
  moved = WritePoseChannels(transform, "translate", kTranslateChannels, translationNow, translations) || moved;
  if (moved) bindPoseMoved = true;
}

void MthExportZQR::PlaceRestAtBindWorlds() {
  bool any = false;
  for (const MthNodeEntry& entry : nodes) any = any || entry.bindWorldKnown;
  if (!any) return;
  // The Node each entry hangs under in its Object; a root the tree passes
  // over (a camera's aim at the top) leaves its children roots.
  std::vector<int> parent(static_cast<size_t>(nodeCount), -1);
  for (int i = 0; i < nodeCount; ++i) {
    int count = 0;
    int* children = nullptr;
    DtShapeGetChildIDs(i, &count, &children);
    for (int c = 0; c < count; ++c)
      if (children[c] > i && children[c] < nodeCount) parent[static_cast<size_t>(children[c])] = i;
    std::free(children);
  }
  const bool centimetres = MDistance::uiUnit() == MDistance::kCentimeters;
  auto ui = [&](double v) { return centimetres ? v : MDistance::internalToUI(v); };
  // The rest matrix of each entry as the converter makes it from the rest
  // values: scale, rotation in the Node's order, translation, parent.
  std::vector<MMatrix> rest(static_cast<size_t>(nodeCount));
  for (int i = 0; i < nodeCount; ++i) {
    MthNodeEntry& entry = nodes[static_cast<size_t>(i)];
    int& up = parent[static_cast<size_t>(i)];
    if (up >= 0 && parent[static_cast<size_t>(up)] < 0 && nodes[static_cast<size_t>(up)].skipTree) up = -1;
    MMatrix above = up >= 0 ? rest[static_cast<size_t>(up)] : MMatrix::identity;
    // Rows whose scale the Node does not inherit are taken whole.
    MMatrix turned = above;
    for (int r = 0; r < 3; ++r) {
      if (!settings_.siResetScaling[r]) continue;
      const double length = RowLength(turned, r);
      if (length > 0)
        for (int c = 0; c < 3; ++c) turned.matrix[r][c] /= length;
    }
    int order = 1;
    if (!DtShapeGetRotationOrder(i, &order) || order < 1 || order > 6) order = 1;
    // The converter reads a quaternion Node's rest rotation as xyz.
    const auto euler = mthGetRotationInterpolation(i) == 3 ? MEulerRotation::kXYZ
                                                           : static_cast<MEulerRotation::RotationOrder>(order - 1);
    if (entry.bindWorldKnown) {
      MMatrix bind = entry.bindWorld;
      for (int c = 0; c < 3; ++c) bind.matrix[3][c] = ui(bind(3, c));
      MMatrix aboveTurn = above, turnedTurn = turned;
      for (int c = 0; c < 3; ++c) aboveTurn.matrix[3][c] = turnedTurn.matrix[3][c] = 0;
      if (std::fabs(Det3(aboveTurn)) > 1e-12 && std::fabs(Det3(turnedTurn)) > 1e-12) {
        const MVector from(bind(3, 0) - above(3, 0), bind(3, 1) - above(3, 1), bind(3, 2) - above(3, 2));
        const MVector moved = from * aboveTurn.inverse();
        const double t[3] = {moved.x, moved.y, moved.z};
        MMatrix local = bind * turnedTurn.inverse();
        // A mirror above (a group scaled -1 since the binding) stays a
        // mirror: a negative scale on X, not a half turn.
        const bool mirrored = Det3(local) < 0;
        if (mirrored)
          for (int c = 0; c < 3; ++c) local.matrix[0][c] = -local(0, c);
        const MEulerRotation r = MEulerRotation::decompose(local, euler);
        for (int k = 0; k < 3; ++k) {
          entry.restTranslation[k] = static_cast<float>(t[k]);
          entry.restScale[k] = static_cast<float>(RowLength(local, k));
        }
        if (mirrored) entry.restScale[0] = -entry.restScale[0];
        entry.restRotation[0] = static_cast<float>(r.x);
        entry.restRotation[1] = static_cast<float>(r.y);
        entry.restRotation[2] = static_cast<float>(r.z);
      }
    }
    const float* s = entry.restScale;
    if (std::fabs(s[0]) < 0.0001f || std::fabs(s[1]) < 0.0001f || std::fabs(s[2]) < 0.0001f) {
      rest[static_cast<size_t>(i)] = above;  // as the converter takes a zero scale
      continue;
    }
    MMatrix scale, move;
    for (int k = 0; k < 3; ++k) {
      scale.matrix[k][k] = s[k];
      move.matrix[3][k] = entry.restTranslation[k];
    }
    const MEulerRotation r(entry.restRotation[0], entry.restRotation[1], entry.restRotation[2], euler);
    MMatrix placed = move * above;
    for (int row = 0; row < 3; ++row)
      for (int c = 0; c < 4; ++c) placed.matrix[row][c] = turned(row, c);
    rest[static_cast<size_t>(i)] = scale * r.asMatrix() * placed;
  }
}
