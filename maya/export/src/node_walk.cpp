// The node walks: one record per scene-layer entry with the transform
// values, skeleton, IK, constraint and skin records and camera aims.
#include "exporter.h"
#include "node_kinds.h"

#include <mdt.h>
#include <mth_rig.h>
#include <mth_shell.h>

#include <maya/transform.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The layer's translation, rotation order, rotation, quaternion and scale
// queries through one function set: each query would make its own and find
// the transform's attributes again. A failed read leaves its value.
void ReadTransformValues(const MObject& transform, bool joint, MthNodeEntry* entry) {
  entry->dtRotationOrder = 1;
  entry->dtTransformRead = false;
  entry->walkTranslation = MVector();
  entry->walkRotation = MEulerRotation();
  entry->walkRotationRead = false;
  std::fill(entry->walkScale, entry->walkScale + 3, 1.0);
  entry->walkRotatePivotTranslation = entry->walkScalePivotTranslation = MVector();
  entry->walkRotatePivot = entry->walkScalePivot = MPoint();
  MStatus status;
  MFnTransform fn(transform, &status);
  if (!status) return;
  bool read = true;
  MVector t = fn.translation(MSpace::kTransform, &status);
  if (status) {
    for (int k = 0; k < 3; ++k) entry->dtTranslation[k] = static_cast<float>(t[k]);
  } else {
    read = false;
  }
  entry->walkTranslation = t;
  // The local rotation once: the transform's quaternion is its own, and it
  // comes in the transform's rotation order (xyz when the order is unset).
  MEulerRotation r;
  entry->walkRotationRead = static_cast<bool>(fn.getRotation(r, MSpace::kTransform));
  entry->walkRotation = r;
  if (entry->walkRotationRead) {
    entry->dtRotationOrder = static_cast<int>(MTransformationMatrix::OrderOf(r.order));
  } else {
    auto order = fn.rotationOrder(&status);
    if (status) entry->dtRotationOrder = static_cast<int>(order);
  }
  if (!joint && entry->walkRotationRead) {
    entry->dtRotation[0] = static_cast<float>(r.x);
    entry->dtRotation[1] = static_cast<float>(r.y);
    entry->dtRotation[2] = static_cast<float>(r.z);
  }
  // The quaternion is made from the rotation when the tree asks for it.
  if (!entry->walkRotationRead) read = false;
  double* s = entry->walkScale;
  if (fn.getScale(s)) {
    for (int k = 0; k < 3; ++k) entry->dtScale[k] = static_cast<float>(s[k]);
  } else {
    read = false;
  }
  entry->walkRotatePivot = fn.rotatePivot(MSpace::kTransform);
  entry->walkScalePivot = fn.scalePivot(MSpace::kTransform);
  entry->walkRotatePivotTranslation = fn.rotatePivotTranslation(MSpace::kTransform);
  entry->walkScalePivotTranslation = fn.scalePivotTranslation(MSpace::kTransform);
  entry->dtTransformRead = read;
}

// The latest entry of each name, the names being the entries' own walk
// names: open addressing over entry numbers, each slot with its name's hash
// beside it, so that no name is copied and a miss rarely compares text. The
// slots are spread over the whole table: a name's slot is fetched ahead
// while its node's values are read.
class LatestByName {
 public:
  explicit LatestByName(int names) {
    size_t size = 16;
    while (size < static_cast<size_t>(names) * 2) size *= 2;
    slots_.assign(names > 0 ? size : 0, kEmpty);
    mask_ = slots_.empty() ? 0 : slots_.size() - 1;
  }

  static uint32_t Hash(const std::string& name) {
    return static_cast<uint32_t>(std::hash<std::string_view>()(name));
  }

  void Prefetch(uint32_t hash) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[hash & mask_], 1);
  }

  // Records entry `index` as the latest of `name` (of that hash); the one
  // before it, or -1.
  int Swap(const std::string& name, uint32_t hash, int index, const std::vector<MthNodeEntry>& entries) {
    for (size_t at = hash & mask_;; at = (at + 1) & mask_) {
      uint64_t& slot = slots_[at];
      const uint64_t mine = (uint64_t{hash} << 32) | static_cast<uint32_t>(index);
      if (slot == kEmpty) {
        slot = mine;
        return -1;
      }
      if (static_cast<uint32_t>(slot >> 32) != hash) continue;
      const int earlier = static_cast<int>(static_cast<uint32_t>(slot));
      if (entries[static_cast<size_t>(earlier)].walkName != name) continue;
      slot = mine;
      return earlier;
    }
  }

 private:
  static constexpr uint64_t kEmpty = ~uint64_t{0};
  std::vector<uint64_t> slots_;
  size_t mask_ = 0;
};

}  // namespace

bool MthExportZQR::HasSkin() const {
  for (int i = 0; i < nodeCount; ++i) {
    MObject shape;
    MObjectArray deformers;
    if (DtShapeGetShapeNode(i, shape) && shape.hasFn(MFn::kMesh) && mthGetSkinClusters(shape, &deformers) != 0)
      return true;
  }
  return false;
}

void MthExportZQR::BuildNodesAnimated() {
  jointCursor = 0;
  constraintCount = 0;
  for (nodeCursor = 0; nodeCursor < nodeCount; ++nodeCursor) {
    nodeSerial = 0;
    nodes[static_cast<size_t>(nodeCursor)].isTreeRoot = true;
    GatherJoints(nodeCursor);
  }
  // The nearest earlier entry of the same name numbers the next one: a
  // table of the latest entry of each name keeps the walk linear.
  LatestByName latest(settings_.assignUniqueNodeName ? nodeCount : 0);
  int ikIndex = 0;
  weightsReset = false;
  // Without motion or a rig the tree may take what the walk finds of plain
  // transforms, read here while the node is at hand.
  const MthExportSettings& s = settings_;
  const bool treeMayTake = !(s.outputModelMotion || s.outputNodeHideMotion || s.outputCameraMotion ||
                             s.outputLightMotion || s.outputNodeUserDataMotion) &&
                           jointCount == 0 && ikHandleCount == 0 && effectorCount == 0;
  for (int i = 0; i < nodeCount; ++i) {
    MthNodeEntry& entry = nodes[static_cast<size_t>(i)];
    MObject transform, shape;
    const bool listed = DtShapeGetTransform(i, transform);
    DtShapeGetShapeNode(i, shape);
    // A plain transform is none of the kinds asked below.
    const bool plain = IsPlainTransform(shape);
    const bool joint = !plain && shape.hasFn(MFn::kJoint);
    // One function set for the transform's plugs and name, as
    // mthGetInheritsTransform and mthGetNodeName read them.
    const MFnDependencyNode fn(transform);
    uint32_t nameHash = 0;
    if (settings_.assignUniqueNodeName) {
      // As mthGetEntryName gives it.
      entry.walkName = listed && !transform.isNull() ? fn.name().asChar() : "";
      entry.walkNameRead = true;
      nameHash = LatestByName::Hash(entry.walkName);
      latest.Prefetch(nameHash);
    }
    ReadTransformValues(transform, joint, &entry);
    if (joint) mthGetJointRotation(i, entry.dtRotation, 0);
    entry.inheritsTransform = ReadBool(fn, kInheritsTransform, true);
    entry.walkPlain = plain && treeMayTake;
    if (entry.walkPlain) {
      // The tree asks the transform's visibility and the shape's attributes.
      entry.walkVisible = ReadBool(fn, kVisibility, true);
      entry.walkAddedAttributes =
          shape == transform ? HasAddedAttributes(fn) : HasAddedAttributes(MFnDependencyNode(shape));
      entry.walkRotationInterpolation = mthGetRotationInterpolation(i);
    }
    if (settings_.assignUniqueNodeName) {
      const int earlier = latest.Swap(entry.walkName, nameHash, i, nodes);
      entry.duplicateNumber = earlier < 0 ? 0 : nodes[static_cast<size_t>(earlier)].duplicateNumber + 1;
    }
    if (DtShapeGetOriginalID(i) != -1) continue;
    if (plain) {
      entry.influences.clear();
    } else if (IsConstraint(shape)) {
      if (constraintCount < static_cast<int>(constraints.size())) {
        MthConstraintEntry& record = constraints[static_cast<size_t>(constraintCount)];
        record.nodeIndex = i;
        record.transform = transform;
        record.savedNodeState = 0;
        MPlug state = MFnDependencyNode(transform).findPlug("nodeState");
        if (!state.isNull()) state.getValue(record.savedNodeState);
        ++constraintCount;
      }
    } else if (shape.hasFn(MFn::kIkHandle)) {
      if (ikIndex < static_cast<int>(ikHandles.size())) {
        MthIkHandleEntry& record = ikHandles[static_cast<size_t>(ikIndex)];
        record.nodeIndex = i;
        record.transform = transform;
        mthGetIkBlend(shape, &record.ikBlend);
        SaveIkHandleState(&record);
        if (settings_.outputModelMotion && settings_.modelKeyType != 0)
          record.keyTimes = GetTranslateKeyTimes(transform);
        GetIkChain(ikIndex, transform);
        ++ikIndex;
      }
    } else if (shape.hasFn(MFn::kIkEffector)) {
      effectors.push_back(i);
    } else if (shape.hasFn(MFn::kMesh)) {
      entry.isMesh = true;
      if (settings_.morphTargetSource == 0) {
        GetBlendShapeTargets(i, shape);
        if (entry.morphWeightCount() != 0) {
          ResetBlendShapeWeights(i);
          weightsReset = true;
        }
      }
      MObjectArray deformers;
      entry.deformerKind = mthGetSkinClusters(shape, &deformers);
      if (entry.deformerKind != 0) {
        MObjectArray objects;
        MIntArray indices;
        if (entry.deformerKind == 2) {
          mthGetSkinInfluences(deformers[0], &objects, &indices);
        } else {
          mthGetClusterTransforms(shape, &objects);
          for (unsigned k = 0; k < objects.length(); ++k) indices.append(static_cast<int>(k));
        }
        int vertexCount = 0;
        float* positions = nullptr;
        DtShapeGetVertices(i, &vertexCount, &positions);
        entry.influences.assign(objects.length(), MthInfluenceEntry{});
        for (unsigned k = 0; k < objects.length(); ++k) {
          MthInfluenceEntry& influence = entry.influences[k];
          influence.boneNodeId = FindJointIndex(objects[k]);
          influence.boneNode = FindJointNode(objects[k]);
          // An influence that is no joint record is weighted to its Node all
          // the same: the number it has in its Object.
          if (influence.boneNodeId < 0) {
            const int at = DtShapeGetIDByTransform(objects[k]);
            if (at >= 0 && at < nodeCount && nodes[static_cast<size_t>(at)].serial >= 0) {
              influence.boneNode = at;
              influence.boneNodeId = nodes[static_cast<size_t>(at)].serial;
            }
          }
          influence.boneName = mthGetNodeName(objects[k]).asChar();
          influence.boneIsJoint = objects[k].hasFn(MFn::kJoint);
          MFloatArray weights;
          mthGetInfluenceWeights(transform, shape, indices[k], deformers[0], &weights);
          influence.weightCount = static_cast<int>(weights.length());
          influence.weights.assign(static_cast<size_t>(std::max(vertexCount, 0)), 0.0f);
          for (unsigned v = 0; v < weights.length() && v < influence.weights.size(); ++v)
            influence.weights[v] = weights[v];
        }
      }
    } else {
      entry.influences.clear();
    }
    entry.cameraTarget.reset();
    if (!plain && shape.hasFn(MFn::kCamera)) {
      entry.cameraTarget = std::make_unique<MthCameraTarget>();
      GetCameraTarget(i);
    }
  }
  DisableIkBlend();
  DisableConstraints();
  unboundInfluences.clear();
  bindConflicts.clear();
  singularBinds.clear();
  for (const MthJointEntry& joint : joints)
    if (joint.influenceKind != 0 && joint.isRoot && !joint.transform.isNull()) {
      GetBindPose(joint.transform, MMatrix::identity, true);
      bindPoseApplied = true;
    }
  RecordInfluenceBinds();
  // Maya's skin folds what an influence whose bindPreMatrix cannot be
  // inverted weights to one point; no inverse initial matrix shows that.
  if (!singularBinds.empty())
    ReportDropped("The bindPreMatrix of " + std::to_string(singularBinds.size()) +
                  " skin influence(s) cannot be inverted (a zero or flat matrix): " + mthJoinNames(singularBinds) +
                  "; each is bound at its bind pose instead, or where it stands without one.");
  if (!unboundTransforms.empty())
    ReportDropped("No bind matrix for " + std::to_string(unboundTransforms.size()) +
                  " skin influence(s) that are no joints (no bindPreMatrix of their skin cluster, no bind pose holds "
                  "them): " + mthJoinNames(unboundTransforms, "Node(", ")") + "; each is bound where it stands.");
  if (!unboundInfluences.empty())
    ReportDropped("No bind matrix for " + std::to_string(unboundInfluences.size()) +
                  " skin influence(s) (no bindPreMatrix of their skin cluster, no bind pose holds them): " +
                  mthJoinNames(unboundInfluences, "Node(", ")") +
                  "; each is bound where it stands with its rotation reset.");
  if (!bindConflicts.empty())
    ReportDropped("The skins of " + std::to_string(bindConflicts.size()) +
                  " influence(s) bind them at different matrices, and a node has one: " + mthJoinNames(bindConflicts) +
                  "; each is exported at its first skin's, and the meshes of the others deform away from their rest.");
  BuildNodesStatic(true);
  // A bind pose that moved nothing, with no IK blend or constraint held
  // off, leaves the layer as it was made.
  bool posed = bindPoseMoved || constraintCount > 0;
  for (const MthIkHandleEntry& handle : ikHandles) posed |= handle.ikBlendChanged;
  if (sceneRebuildNeeded || (bindPoseApplied && posed)) RebuildSceneLayer();
}

void MthExportZQR::BuildNodesStatic(bool afterWalk) {
  // Centimetres, the internal unit, need no division.
  const bool centimetres = MDistance::uiUnit() == MDistance::kCentimeters;
  // Without a rig, constraints or reset blend weights nothing has moved a
  // transform since the walk read it.
  const bool unmoved = afterWalk && jointCount == 0 && ikHandleCount == 0 && effectorCount == 0 && constraintCount == 0 &&
                       !bindPoseApplied && !weightsReset;
  for (int i = 0; i < nodeCount; ++i) {
    MthNodeEntry& entry = nodes[static_cast<size_t>(i)];
    MObject transform, shape;
    if (!unmoved) DtShapeGetTransform(i, transform);
    // This walk's plain transforms are no joints.
    const bool plain = unmoved && entry.walkPlain;
    if (!plain) DtShapeGetShapeNode(i, shape);
    MFnTransform fn;
    if (!unmoved) fn.setObject(transform);
    MVector t = unmoved ? entry.walkTranslation + entry.walkRotatePivotTranslation + entry.walkScalePivotTranslation
                        : fn.translation(MSpace::kTransform) + fn.rotatePivotTranslation(MSpace::kTransform) +
                              fn.scalePivotTranslation(MSpace::kTransform);
    for (int k = 0; k < 3; ++k)
      entry.restTranslation[k] = static_cast<float>(centimetres ? t[k] : MDistance::internalToUI(t[k]));
    MEulerRotation rotation;
    if (unmoved) {
      rotation = entry.walkRotation;
      entry.restRotationRead = entry.walkRotationRead;
    } else {
      entry.restRotationRead = static_cast<bool>(fn.getRotation(rotation));
    }
    if (!plain && shape.apiType() != MFn::kTransform && shape.hasFn(MFn::kJoint)) {
      entry.restRotationRead = false;
      MEulerRotation axis, orient;
      mthGetRotateAxis(shape, &axis);
      MFnIkJoint(shape).getOrientation(orient);
      rotation = axis * rotation * orient;
    }
    entry.restRotation[0] = static_cast<float>(rotation.x);
    entry.restRotation[1] = static_cast<float>(rotation.y);
    entry.restRotation[2] = static_cast<float>(rotation.z);
    double scale[3] = {1, 1, 1};
    if (unmoved)
      std::copy(entry.walkScale, entry.walkScale + 3, scale);
    else
      fn.getScale(scale);
    for (int k = 0; k < 3; ++k) entry.restScale[k] = static_cast<float>(scale[k]);
  }
  PlaceRestAtBindWorlds();
}

void MthExportZQR::MarkSkipTree(const MObject& transform) {
  int node = DtShapeGetIDByTransform(transform);
  if (node >= 0 && node < nodeCount) nodes[static_cast<size_t>(node)].skipTree = true;
}
