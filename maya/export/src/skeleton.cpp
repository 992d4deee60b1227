// Joints, IK handles and constraints: recorded, switched off for the node
// tree, bound skeletons put into their bind pose, and everything given
// back afterwards.
#include "exporter.h"
#include "node_kinds.h"

#include <mdt.h>
#include <mth_rig.h>
#include <mth_shell.h>

#include <maya/transform.h>

#include <cstdlib>
#include <cstring>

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

// Whether writing the rotation leaves the scene layer as it was made: the
// same values into channels nothing drives (a driven channel keeps the
// write under its source). A zero that changes its sign reaches the layer
// only through the world matrices of the shapes below.
bool LayerKeepsRotation(const MObject& transform, const MEulerRotation& now, const MEulerRotation& written) {
  if (now.order != written.order || now.x != written.x || now.y != written.y || now.z != written.z) return false;
  for (const char* attribute : {"rotate", "rotateX", "rotateY", "rotateZ"}) {
    MPlug plug = Plug(transform, attribute);
    MPlugArray sources;
    if (!plug.isNull() && plug.connectedTo(sources, true, false) && sources.length() > 0) return false;
  }
  const double a[3] = {now.x, now.y, now.z}, b[3] = {written.x, written.y, written.z};
  return std::memcmp(a, b, sizeof a) == 0 || !ShapesBelow(transform);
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

}  // namespace

void MthExportZQR::GatherJoints(int node) {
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
  for (MthJointEntry& joint : joints) {
    if (joint.transform.isNull()) continue;
    MFnTransform fn(joint.transform);
    // Writing a value that did not change would still overwrite what a
    // driven channel stores under its curve.
    MVector now = fn.translation(MSpace::kTransform);
    MVector saved(joint.savedTranslation[0], joint.savedTranslation[1], joint.savedTranslation[2]);
    if (!(now == saved)) fn.setTranslation(saved, MSpace::kTransform);
    MEulerRotation rotation;
    fn.getRotation(rotation);
    if (rotation.x != joint.savedRotation.x || rotation.y != joint.savedRotation.y ||
        rotation.z != joint.savedRotation.z || rotation.order != joint.savedRotation.order)
      fn.setRotation(joint.savedRotation);
    for (int c = 0; c < kMthJointChannels; ++c)
      for (const MObject& node : Curves(joint.transform, kChannels[c])) {
        MFnAnimCurve curve(node);
        for (unsigned k = 0; k < curve.numKeys() && k < joint.keyValues[c].size(); ++k)
          if (curve.value(k) != joint.keyValues[c][k]) curve.setValue(k, joint.keyValues[c][k]);
      }
  }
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
        if (mthGetAttrMatrix(&matrix, mthGetNodeName(pose) + ".worldMatrix", static_cast<int>(index))) bind = matrix;
      } else {
        MPlug world = Plug(pose, "worldMatrix");
        if (!world.isNull()) MatrixOf(world.elementByLogicalIndex(index), &bind);
      }
    }
  };
  if (isJoint) {
    MPlug bindPose = Plug(joint, "bindPose");
    MPlugArray destinations;
    bool found = false;
    if (!bindPose.isNull() && bindPose.connectedTo(destinations, false, true))
      for (unsigned i = 0; i < destinations.length(); ++i) found = MatrixOf(destinations[i], &bind) || found;
    if (!found) fromPoseMembers(false);
  } else if (nullBone) {
    fromPoseMembers(true);
  }
  if (isRoot) {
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
  MFnDagNode dag(joint);
  for (unsigned c = 0; c < dag.childCount(); ++c) {
    MObject child = dag.child(c);
    bool follow = settings_.outputNullBone ? (IsPlainTransform(child) || child.hasFn(MFn::kJoint))
                                           : child.hasFn(MFn::kJoint);
    if (follow) GetBindPose(child, bind, false);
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
  if (transform.hasFn(MFn::kJoint)) {
    MEulerRotation orient;
    MFnIkJoint(transform).getOrientation(orient);
    MMatrix m = axis.asMatrix().inverse() * local * orient.asMatrix().inverse();
    MEulerRotation rotation = MEulerRotation::decompose(m, current.order);
    if (!read || !LayerKeepsRotation(transform, current, rotation)) bindPoseMoved = true;
    fn.setRotation(rotation);
    mthSetRotateKeys(transform, rotation);
  } else if (settings_.outputNullBone) {
    MMatrix m = axis.asMatrix().inverse() * local;
    MEulerRotation rotation = MEulerRotation::decompose(m, current.order);
    if (!read || !LayerKeepsRotation(transform, current, rotation)) bindPoseMoved = true;
    fn.setRotation(rotation);
  }
  entry.bindPoseApplied = true;
}
