// The kind table: type names, function-set parents, version numbers.
#include "scene.h"

#include <array>
#include <cstring>
#include <vector>

namespace kxmaya {
namespace {

// Each row gives a kind, the node type name that creates it (null for kinds that exist just as
// function sets) and the next wider function set. Climbing the parents answers every function-set
// test, so a blinn passes as kReflect, kLambert and kDependencyNode. kInvalid as parent marks a
// root. Row order does not affect the climb, as parents are looked up by number, but if a kind or
// type name stood twice, the first row would win.
const KindInfo kKinds[] = {
    {MFn::kDependencyNode, nullptr, MFn::kInvalid},
    {MFn::kDagNode, nullptr, MFn::kDependencyNode},
    {MFn::kWorld, nullptr, MFn::kDagNode},
    {MFn::kTransform, "transform", MFn::kDagNode},
    {MFn::kJoint, "joint", MFn::kTransform},
    {MFn::kIkEffector, "ikEffector", MFn::kTransform},
    {MFn::kIkHandle, "ikHandle", MFn::kTransform},
    {MFn::kAimConstraint, "aimConstraint", MFn::kTransform},
    {MFn::kGeometryConstraint, "geometryConstraint", MFn::kTransform},
    {MFn::kNormalConstraint, "normalConstraint", MFn::kTransform},
    {MFn::kOrientConstraint, "orientConstraint", MFn::kTransform},
    {MFn::kParentConstraint, "parentConstraint", MFn::kTransform},
    {MFn::kPointConstraint, "pointConstraint", MFn::kTransform},
    {MFn::kPoleVectorConstraint, "poleVectorConstraint", MFn::kTransform},
    {MFn::kScaleConstraint, "scaleConstraint", MFn::kTransform},
    {MFn::kTangentConstraint, "tangentConstraint", MFn::kTransform},
    {MFn::kLookAt, "lookAt", MFn::kTransform},
    {MFn::kShape, nullptr, MFn::kDagNode},
    {MFn::kMesh, "mesh", MFn::kShape},
    {MFn::kNurbsSurface, "nurbsSurface", MFn::kShape},
    {MFn::kNurbsCurve, "nurbsCurve", MFn::kShape},
    {MFn::kBezierCurve, "bezierCurve", MFn::kNurbsCurve},
    {MFn::kLocator, "locator", MFn::kShape},
    {MFn::kCamera, "camera", MFn::kShape},
    {MFn::kLight, nullptr, MFn::kShape},
    {MFn::kAmbientLight, "ambientLight", MFn::kLight},
    {MFn::kDirectionalLight, "directionalLight", MFn::kLight},
    {MFn::kPointLight, "pointLight", MFn::kLight},
    {MFn::kSpotLight, "spotLight", MFn::kLight},
    {MFn::kAreaLight, "areaLight", MFn::kLight},
    {MFn::kVolumeLight, "volumeLight", MFn::kLight},
    {MFn::kAnimCurve, nullptr, MFn::kDependencyNode},
    {MFn::kAnimCurveTimeToAngular, "animCurveTA", MFn::kAnimCurve},
    {MFn::kAnimCurveTimeToDistance, "animCurveTL", MFn::kAnimCurve},
    {MFn::kAnimCurveTimeToTime, "animCurveTT", MFn::kAnimCurve},
    {MFn::kAnimCurveTimeToUnitless, "animCurveTU", MFn::kAnimCurve},
    {MFn::kAnimCurveUnitlessToAngular, "animCurveUA", MFn::kAnimCurve},
    {MFn::kAnimCurveUnitlessToDistance, "animCurveUL", MFn::kAnimCurve},
    {MFn::kAnimCurveUnitlessToTime, "animCurveUT", MFn::kAnimCurve},
    {MFn::kAnimCurveUnitlessToUnitless, "animCurveUU", MFn::kAnimCurve},
    {MFn::kLambert, "lambert", MFn::kDependencyNode},
    {MFn::kReflect, nullptr, MFn::kLambert},
    {MFn::kBlinn, "blinn", MFn::kReflect},
    {MFn::kPhong, "phong", MFn::kReflect},
    {MFn::kPhongExplorer, "phongE", MFn::kReflect},
    {MFn::kAnisotropy, "anisotropic", MFn::kReflect},
    {MFn::kLayeredShader, "layeredShader", MFn::kDependencyNode},
    {MFn::kPluginHardwareShader, "hardwareShader", MFn::kDependencyNode},
    {MFn::kPluginHwShaderNode, "hwShaderNode", MFn::kDependencyNode},
    {MFn::kTexture2d, nullptr, MFn::kDependencyNode},
    {MFn::kFileTexture, "file", MFn::kTexture2d},
    {MFn::kLayeredTexture, "layeredTexture", MFn::kDependencyNode},
    {MFn::kEnvCube, "envCube", MFn::kDependencyNode},
    {MFn::kBump, "bump2d", MFn::kDependencyNode},
    {MFn::kBump3d, "bump3d", MFn::kDependencyNode},
    {MFn::kProjection, "projection", MFn::kDependencyNode},
    {MFn::kCondition, "condition", MFn::kDependencyNode},
    {MFn::kPlace2dTexture, "place2dTexture", MFn::kDependencyNode},
    {MFn::kUvChooser, "uvChooser", MFn::kDependencyNode},
    {MFn::kGeometryFilt, nullptr, MFn::kDependencyNode},
    {MFn::kWeightGeometryFilt, "cluster", MFn::kGeometryFilt},
    {MFn::kSkinClusterFilter, "skinCluster", MFn::kGeometryFilt},
    {MFn::kTweak, "tweak", MFn::kGeometryFilt},
    {MFn::kBlendShape, "blendShape", MFn::kGeometryFilt},
    {MFn::kGroupParts, "groupParts", MFn::kDependencyNode},
    {MFn::kGroupId, "groupId", MFn::kDependencyNode},
    {MFn::kDagPose, "dagPose", MFn::kDependencyNode},
    {MFn::kSet, "objectSet", MFn::kDependencyNode},
    {MFn::kShadingEngine, "shadingEngine", MFn::kSet},
    {MFn::kAttribute, nullptr, MFn::kInvalid},
    {MFn::kData, nullptr, MFn::kInvalid},
    {MFn::kMatrixData, nullptr, MFn::kData},
    {MFn::kComponent, nullptr, MFn::kInvalid},
    {MFn::kMeshPolygonComponent, nullptr, MFn::kComponent},
    {MFn::kMeshVertComponent, nullptr, MFn::kComponent},
    {MFn::kPlugin, nullptr, MFn::kInvalid},
};

// One exception to the rule that a kind's number is its enumeration value: in the given version,
// the kind goes by this number instead. Rows match one version exactly, so a change that lasts
// over several versions needs a row for each of them.
struct VersionRow {
  MFn::Type kind;
  int version;
  // 0 means the kind has no number in that version. VersionNumber hands the 0 back, and
  // KindOfVersionNumber skips such rows.
  int number;
};

// Numbers that differ from the 2010 host's.
const VersionRow kVersionNumbers[] = {
    {MFn::kBezierCurve, 2010, 0},
    {MFn::kBezierCurve, 2011, 1028},
    {MFn::kBezierCurve, 2012, 1034},
    {MFn::kSkinClusterFilter, 2012, 672},
    {MFn::kDagPose, 2012, 676},
    {MFn::kUvChooser, 2012, 783},
    {MFn::kLayeredTexture, 2012, 790},
    {MFn::kPluginHardwareShader, 2012, 875},
    {MFn::kPluginHwShaderNode, 2012, 876},
};

// Kinds as plain numbers: the lookup tables span more numbers than the
// enumeration can hold, and only a number from the kind table is ever made
// an MFn::Type.
const KindInfo* FindKindNumber(int kind) {
  // Every function-set test climbs the table: rows by kind number, the
  // first row of a kind as the scan found it.
  static const auto byKind = [] {
    // The braces set all 4096 entries to null, which is both the "not yet filled" test below and
    // the answer for a number without a row.
    std::array<const KindInfo*, 4096> rows{};
    for (const KindInfo& info : kKinds) {
      const int k = static_cast<int>(info.kind);
      // Rows numbered outside the array are left out here and found by the scan at the end of
      // FindKindNumber.
      if (k >= 0 && k < static_cast<int>(rows.size()) && !rows[static_cast<size_t>(k)]) rows[static_cast<size_t>(k)] = &info;
    }
    return rows;
  }();
  // Within the array a null entry is already the final answer, so an unlisted kind costs no scan.
  if (kind >= 0 && kind < static_cast<int>(byKind.size())) return byKind[kind];
  for (const KindInfo& info : kKinds)
    if (info.kind == kind) return &info;
  return nullptr;
}

}  // namespace

// Null when the table has no row for the kind. The row itself is static, so the pointer stays
// valid for the whole run.
const KindInfo* FindKind(MFn::Type kind) { return FindKindNumber(kind); }

namespace detail {
// Defined in plugin_nodes.cpp. It compares the name without a null test, so KindOfTypeName has to
// turn null away first.
MFn::Type PluginNodeKind(const char* typeName);
}

// The table is asked first and the plug-in types after it, so a built-in name takes precedence.
// "joint" gives kJoint from the table, "hlslShader" gives kPluginHwShaderNode from the plug-in
// list, and an unknown name gives kInvalid.
MFn::Type KindOfTypeName(const char* typeName) {
  if (!typeName) return MFn::kInvalid;
  for (const KindInfo& info : kKinds)
    if (info.typeName && std::strcmp(info.typeName, typeName) == 0) return info.kind;
  return detail::PluginNodeKind(typeName);
}

namespace {

// The kinds a test of `kind` compares, kind first: at most 16 levels, up to
// the root or a kind the table does not know.
struct Chain {
  // The deepest line in the table, kBezierCurve, kNurbsCurve, kShape, kDagNode, kDependencyNode,
  // takes five places. A longer line than this still works, but is climbed at each test.
  static constexpr int kKept = 8;
  std::array<int, kKept> kinds{};
  int length = 0;  // -1: longer than kept, climbed at each test
};

// Out of line, so the test of a kept chain stays a short loop.
[[gnu::noinline]] bool Climb(int kind, int base, Chain* chain) {
  // Works in two ways. With a chain it records each kind it passes and ignores base and the
  // result; without one it looks for base. The limit of 16 steps ends the climb even if parents in
  // the table formed a loop.
  for (int depth = 0; kind != MFn::kInvalid && depth < 16; ++depth) {
    if (chain) {
      // Reached only when a ninth kind has to be stored; a line of exactly eight ends before this
      // and is kept whole.
      if (chain->length == Chain::kKept) {
        chain->length = -1;
        return false;
      }
      // The kind is stored before its row is looked up, so a number the table does not know still
      // gets a chain of one and passes a test against itself.
      chain->kinds[chain->length++] = kind;
    } else if (kind == base) {
      return true;
    }
    const KindInfo* info = FindKindNumber(kind);
    if (!info) return false;
    kind = info->parent;
  }
  return false;
}

// Every function-set test asks: the climb of each kind is made once, when
// the library loads (a test before that, still empty, climbs).
const std::vector<Chain> kChains = [] {
  // The index is the kind number. Climb fills the chains through FindKindNumber, whose own table
  // is built on first use, so it is ready here whatever else has run.
  std::vector<Chain> out(4096);
  for (size_t k = 0; k < out.size(); ++k) Climb(static_cast<int>(k), MFn::kInvalid, &out[k]);
  return out;
}();

}  // namespace

// Gives the same answer from the kept chain or from a fresh climb. For kSpotLight the chain is
// kSpotLight, kLight, kShape, kDagNode, kDependencyNode, so a test for kLight succeeds at the
// second entry and one for kTransform fails after the fifth.
bool KindHasFn(MFn::Type kind, MFn::Type base) {
  if (base == MFn::kInvalid) return false;
  // The cast turns a negative kind into a huge number, so one comparison covers both ends of the
  // range. It must come before the index into kChains.
  if (static_cast<unsigned>(kind) >= kChains.size() || kChains[kind].length < 0) return Climb(kind, base, nullptr);
  const Chain& chain = kChains[kind];
  for (int i = 0; i < chain.length; ++i)
    if (chain.kinds[i] == base) return true;
  return false;
}

// A kind without a row in kKinds gives kInvalid. A listed one gives its exception for that version
// or, without one, its enumeration value: kDagPose is 676 in 2012 and keeps its own value in 2011.
int VersionNumber(MFn::Type kind, int version) {
  if (!FindKind(kind)) return MFn::kInvalid;
  for (const VersionRow& row : kVersionNumbers)
    if (row.kind == kind && row.version == version) return row.number;
  return kind;
}

// Reverse of VersionNumber. The exceptions go first, because a number they assign may equal the
// enumeration value of some other kind.
MFn::Type KindOfVersionNumber(int number, int version) {
  for (const VersionRow& row : kVersionNumbers)
    if (row.version == version && row.number == number && number != 0) return row.kind;
  // Asking VersionNumber again rejects a kind that was renumbered in this version: its enumeration
  // value no longer stands for it there.
  for (const KindInfo& info : kKinds)
    if (info.kind == number && VersionNumber(info.kind, version) == number) return info.kind;
  return MFn::kInvalid;
}

}  // namespace kxmaya
