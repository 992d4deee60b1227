// NURBS surfaces (tessellated to meshes over their control net) and NURBS
// curves.
#include "scene.h"

#include <maya/mesh.h>

#include <algorithm>

using kxmaya::detail::Access;
using kxmaya::detail::Host;
using kxmaya::detail::MeshData;
using kxmaya::detail::Node;
using kxmaya::detail::NurbsData;
using kxmaya::detail::SetStatus;

// ---- MTesselationParams

MTesselationParams::MTesselationParams(TesselationFormat format, OutputType outputType)
    : format(format), outputType(outputType) {}

void MTesselationParams::setUIsoparmType(IsoparmType type) { uIsoparmType = type; }
void MTesselationParams::setVIsoparmType(IsoparmType type) { vIsoparmType = type; }
// Stored without a range check; tesselate refuses counts outside 1 to 1024.
void MTesselationParams::setUNumber(int number) { uNumber = number; }
void MTesselationParams::setVNumber(int number) { vNumber = number; }

// Each subdivision type owns one bit of flags, so switching one leaves the others alone: flag 3
// sets or clears the bit of value 8. The mask with 31 keeps the shift within the width of the
// word, as a longer shift is undefined.
void MTesselationParams::setSubdivisionFlag(SubdivisionType flag, bool on) {
  unsigned bit = 1u << (static_cast<unsigned>(flag) & 31u);
  flags = on ? flags | bit : flags & ~bit;
}

void MTesselationParams::setChordHeightRatio(double ratio) { chordHeightRatio = ratio; }

void MTesselationParams::setMinScreenSize(double width, double height) {
  minScreenWidth = width;
  minScreenHeight = height;
}

void MTesselationParams::setOutputType(OutputType type) { outputType = type; }

namespace {

// Stands in when an object has no node or its node no NURBS data, so callers can read counts and
// arrays without a null test. NurbsOf returns references, hence an object that lives as long as
// the program.
const NurbsData kNoNurbs;

// The result refers into the node, so it must not be kept beyond the node or a replacement of its
// data.
const NurbsData& NurbsOf(const MObject& object) {
  const auto& node = Access::NodeOf(object);
  return node && node->nurbs ? *node->nurbs : kNoNurbs;
}

// A point of the control net at (u, v) in [0, 1]: bilinear between the
// four control points around it. A surface without control points is the
// unit square in the XZ plane, facing +Y.
std::array<double, 3> NetPoint(const NurbsData& net, double u, double v) {
  // The size test also protects the indexing below, which trusts cvsU times cvsV points to be
  // there. In the fallback square, (0, 0) is the corner (-0.5, 0, 0.5) and (1, 1) is (0.5, 0,
  // -0.5).
  if (net.cvsU < 2 || net.cvsV < 2 || net.cvs.size() != static_cast<size_t>(net.cvsU) * net.cvsV)
    return {u - 0.5, 0, 0.5 - v};
  // With four control points in u, u = 0.5 gives fu = 1.5, hence cell 1 and su = 0.5. At u = 1, fu
  // is 3 and would start a cell past the end; the clamp makes it cell 2 with su = 1, which lands
  // on the last point.
  double fu = u * (net.cvsU - 1), fv = v * (net.cvsV - 1);
  int iu = std::min(static_cast<int>(fu), net.cvsU - 2), iv = std::min(static_cast<int>(fv), net.cvsV - 2);
  double su = fu - iu, sv = fv - iv;
  // Control points are stored with v running fastest: with cvsV = 4, at(2, 1) reads entry 9. The
  // position is divided by its weight, and a weight of 0 counts as 1 to avoid dividing by zero.
  auto at = [&](int a, int b) {
    const auto& p = net.cvs[static_cast<size_t>(a) * net.cvsV + b];
    double w = p[3] != 0 ? p[3] : 1;
    return std::array<double, 3>{p[0] / w, p[1] / w, p[2] / w};
  };
  // The four factors add up to 1, so at a cell's corner the result is exactly that control point,
  // and neighbouring cells meet along their shared edge.
  auto p00 = at(iu, iv), p10 = at(iu + 1, iv), p01 = at(iu, iv + 1), p11 = at(iu + 1, iv + 1);
  std::array<double, 3> out;
  for (int k = 0; k < 3; ++k)
    out[k] = (1 - su) * (1 - sv) * p00[k] + su * (1 - sv) * p10[k] + (1 - su) * sv * p01[k] + su * sv * p11[k];
  return out;
}

// Counts up from 1 until the host knows no node of that name: with polySurface1 taken, the result
// is polySurface2. The name is not reserved, so the node should be made before asking for another
// name with the same base.
std::string FreeName(const std::string& base) {
  Host& host = Host::Get();
  for (int n = 1;; ++n) {
    std::string name = base + std::to_string(n);
    if (!host.FindNode(name)) return name;
  }
}

}  // namespace

// ---- MFnNurbsSurface

MFnNurbsSurface::MFnNurbsSurface(const MObject& object, MStatus* status) { SetStatus(status, setObject(object)); }
MFnNurbsSurface::MFnNurbsSurface(const MDagPath& path, MStatus* status) { SetStatus(status, setObject(path)); }

// On a wrong kind the base is given an empty object, so the function set does not stay on the
// surface it held before.
MStatus MFnNurbsSurface::setObject(const MObject& object) {
  if (!object.hasFn(MFn::kNurbsSurface)) {
    MFnDagNode::setObject(MObject());
    return MStatus::kInvalidParameter;
  }
  return MFnDagNode::setObject(object);
}

MStatus MFnNurbsSurface::setObject(const MDagPath& path) {
  if (!path.hasFn(MFn::kNurbsSurface)) {
    MFnDagNode::setObject(MObject());
    return MStatus::kInvalidParameter;
  }
  return MFnDagNode::setObject(path);
}

// A surface node without NURBS data still reports success, with the count kNoNurbs holds.
int MFnNurbsSurface::numCVsInU(MStatus* status) const {
  SetStatus(status, object_.isNull() ? MStatus::kInvalidParameter : MStatus::kSuccess);
  return NurbsOf(object_).cvsU;
}

int MFnNurbsSurface::numCVsInV(MStatus* status) const {
  SetStatus(status, object_.isNull() ? MStatus::kInvalidParameter : MStatus::kSuccess);
  return NurbsOf(object_).cvsV;
}

// Samples an even grid over the control net, builds faces and a UV set from it, and hangs a new
// mesh shape under parent. A null parent gets a new transform. The returned object is the shape in
// both cases.
MObject MFnNurbsSurface::tesselate(const MTesselationParams& params, const MObject& parent, MStatus* status) {
  constexpr int kMaxSteps = 1024;
  // All checks come before the first NewNode, so a refused call leaves the scene unchanged. The
  // step limit bounds the grid at 1025 by 1025 points, 1,050,625 in all.
  if (object_.isNull() || params.uNumber < 1 || params.vNumber < 1 || params.uNumber > kMaxSteps ||
      params.vNumber > kMaxSteps || (!parent.isNull() && !parent.hasFn(MFn::kTransform))) {
    SetStatus(status, MStatus::kInvalidParameter);
    return MObject();
  }
  Host& host = Host::Get();
  const NurbsData& net = NurbsOf(object_);
  auto mesh = std::make_shared<MeshData>();
  int nu = params.uNumber, nv = params.vNumber;
  kxmaya::detail::UVSet map{"map1", {}, {}};
  // Both ends are included, so n steps make n + 1 points: 2 by 3 steps give 3 * 4 = 12 points. The
  // nesting, v innermost, has to agree with corner().
  for (int i = 0; i <= nu; ++i)
    for (int j = 0; j <= nv; ++j) {
      double u = static_cast<double>(i) / nu, v = static_cast<double>(j) / nv;
      mesh->points.push_back(NetPoint(net, u, v));
      map.uvs.push_back({static_cast<float>(u), static_cast<float>(v)});
    }
  // With nv = 3 a row holds four points, so corner(1, 2) is 1 * 4 + 2 = 6.
  auto corner = [&](int i, int j) { return i * (nv + 1) + j; };
  // Points and UVs were pushed in pairs, so one index serves both lists.
  auto face = [&](std::initializer_list<int> corners) {
    mesh->counts.push_back(static_cast<int>(corners.size()));
    for (int c : corners) {
      mesh->vertices.push_back(c);
      map.ids.push_back(c);
    }
  };
  for (int i = 0; i < nu; ++i)
    for (int j = 0; j < nv; ++j) {
      // The corners run round the cell, first along u and then along v, which makes the fallback
      // square face +Y. With nv = 3 the first cell is 0, 4, 5, 1; as triangles it becomes 0, 4, 5
      // and 0, 5, 1, which share the diagonal and keep the same turn.
      int a = corner(i, j), b = corner(i + 1, j), c = corner(i + 1, j + 1), d = corner(i, j + 1);
      if (params.outputType == MTesselationParams::kTriangles) {
        face({a, b, c});
        face({a, c, d});
      } else {
        face({a, b, c, d});
      }
    }
  // The map is moved away, so this has to follow the last call of face(), which still writes to
  // it. Finish comes after that, when points, faces and UVs are complete.
  mesh->uvSets.push_back(std::move(map));
  mesh->currentUVSet = "map1";
  mesh->Finish();

  std::shared_ptr<Node> owner = Access::NodeOf(parent);
  if (parent.isNull()) {
    owner = host.NewNode(FreeName("polySurface"), "transform", MFn::kTransform);
    kxmaya::detail::AddStandardAttrs(*owner);
  }
  auto node = host.NewNode(FreeName("polySurfaceShape"), "mesh", MFn::kMesh);
  kxmaya::detail::AddStandardAttrs(*node);
  // The mesh is put on the node before AddMeshAttrs is called on it.
  node->mesh = std::move(mesh);
  kxmaya::detail::AddMeshAttrs(*node);
  // The link is kept on both sides as plain pointers, which do not keep either node alive.
  node->parents.push_back(owner.get());
  owner->children.push_back(node.get());
  SetStatus(status, MStatus::kSuccess);
  return Access::Object(node);
}

// ---- MFnNurbsCurve

MFnNurbsCurve::MFnNurbsCurve(const MObject& object, MStatus* status) { SetStatus(status, setObject(object)); }
MFnNurbsCurve::MFnNurbsCurve(const MDagPath& path, MStatus* status) { SetStatus(status, setObject(path)); }

// Bézier curves are accepted too, since the kind table puts kBezierCurve under kNurbsCurve.
MStatus MFnNurbsCurve::setObject(const MObject& object) {
  if (!object.hasFn(MFn::kNurbsCurve)) {
    MFnDagNode::setObject(MObject());
    return MStatus::kInvalidParameter;
  }
  return MFnDagNode::setObject(object);
}

MStatus MFnNurbsCurve::setObject(const MDagPath& path) {
  if (!path.hasFn(MFn::kNurbsCurve)) {
    MFnDagNode::setObject(MObject());
    return MStatus::kInvalidParameter;
  }
  return MFnDagNode::setObject(path);
}

int MFnNurbsCurve::degree(MStatus* status) const {
  SetStatus(status, object_.isNull() ? MStatus::kInvalidParameter : MStatus::kSuccess);
  return NurbsOf(object_).degree;
}

// Read from the node's "form" attribute, not from its NURBS data. The status just tells whether
// the attribute was found: a value of 3 returns kInvalid with a success status.
MFnNurbsCurve::Form MFnNurbsCurve::form(MStatus* status) const {
  MStatus found;
  MPlug plug = findPlug("form", &found);
  SetStatus(status, found);
  if (!found) return kInvalid;
  int value = plug.asInt();
  return value == 0 ? kOpen : value == 1 ? kClosed : value == 2 ? kPeriodic : kInvalid;
}

int MFnNurbsCurve::numCVs(MStatus* status) const {
  SetStatus(status, object_.isNull() ? MStatus::kInvalidParameter : MStatus::kSuccess);
  return static_cast<int>(NurbsOf(object_).cvs.size());
}

int MFnNurbsCurve::numKnots(MStatus* status) const {
  SetStatus(status, object_.isNull() ? MStatus::kInvalidParameter : MStatus::kSuccess);
  return static_cast<int>(NurbsOf(object_).knots.size());
}

// The null test comes before clear(), so a failed call leaves the caller's array as it was.
MStatus MFnNurbsCurve::getKnots(MDoubleArray& knots) const {
  if (object_.isNull()) return MStatus::kInvalidParameter;
  knots.clear();
  for (double k : NurbsOf(object_).knots) knots.append(k);
  return MStatus::kSuccess;
}

// World space needs a DAG path, and without one the call fails before the array is cleared. Any
// space other than kWorld returns the points as stored.
MStatus MFnNurbsCurve::getCVs(MPointArray& cvs, MSpace::Space space) const {
  if (object_.isNull()) return MStatus::kInvalidParameter;
  MMatrix m;
  if (space == MSpace::kWorld) {
    MDagPath path;
    if (!getPath(path)) return MStatus::kInvalidParameter;
    m = path.inclusiveMatrix();
  }
  cvs.clear();
  for (const auto& p : NurbsOf(object_).cvs) {
    MPoint point(p[0], p[1], p[2], p[3]);
    // The point is multiplied with a weight of 1, because a weight in the fourth place would scale
    // the matrix's translation. A point (1, 0, 0) of weight 2, moved by 5 in x, becomes (6, 0, 0)
    // and gets its weight 2 back.
    if (space == MSpace::kWorld) {
      // Weights stay; the position moves.
      MPoint moved = MPoint(p[0], p[1], p[2]) * m;
      point = MPoint(moved.x, moved.y, moved.z, p[3]);
    }
    cvs.append(point);
  }
  return MStatus::kSuccess;
}
