// NURBS surfaces: tessellated into a new mesh under their transform, which
// then enters the shape table as the surface's geometry.
#include "layer.h"

#include <maya/mesh.h>

namespace mdt {
namespace {

// The value starts as zero or false, and that is what the caller gets when the node lacks the
// attribute. T has to match a type that MPlug::getValue can fill.
template <class T>
T Read(const MFnDependencyNode& fn, const char* attribute) {
  T value{};
  MStatus status;
  MPlug plug = fn.findPlug(attribute, &status);
  if (status) plug.getValue(value);
  return value;
}

// modeU/modeV to the isoparm type; 0 leaves it unset.
int IsoparmType(int mode) {
  switch (mode) {
    case 1: return MTesselationParams::kSurface3DEquiSpaced;
    case 2: return MTesselationParams::kSurfaceEquiSpaced;
    case 3: return MTesselationParams::kSpanEquiSpaced;
    case 4: return MTesselationParams::kSurfaceEquiSpaced;
    default: return 0;
  }
}

// Whether a counted entry has the transform: the entries are indexed by
// name as far as the count, so many surfaces cost no scan each.
bool HasEntry(DtSceneLocal& t, const MObject& transform) {
  // Without a readable name the index cannot be used, so the entries are compared one by one.
  MStatus named;
  std::string name = MFnDependencyNode(transform).name(&named).str();
  if (!named) {
    for (int i = 0; i < t.shapeCount; ++i)
      if (t.shapes[i].transform == transform) return true;
    return false;
  }
  // surfaceIndexed marks how far the index reaches, and each call adds only the entries beyond it.
  // With 10 entries and a mark of 7, entries 7, 8 and 9 are added. An entry whose name cannot be
  // read is left out, yet the mark still moves past it.
  for (; t.surfaceIndexed < t.shapeCount; ++t.surfaceIndexed) {
    MStatus status;
    std::string own = MFnDependencyNode(t.shapes[t.surfaceIndexed].transform).name(&status).str();
    if (status) t.surfaceTransforms[own].push_back(t.surfaceIndexed);
  }
  auto found = t.surfaceTransforms.find(name);
  if (found == t.surfaceTransforms.end()) return false;
  // Different transforms can share a name, so the objects themselves have to be compared.
  for (int i : found->second)
    if (t.shapes[i].transform == transform) return true;
  return false;
}

}  // namespace

int processSurface(const MDagPath& path, const MObject& transform, const MObject& surface) {
  (void)path;
  // This check comes before the tessellation because tesselate creates a mesh in the scene. A
  // transform that already has an entry must not get another one.
  if (DtSceneLocal* t = ShapeTable(); t && HasEntry(*t, transform)) return 0;

  MFnDependencyNode fn(surface);
  int modeU = Read<int>(fn, "modeU"), numberU = Read<int>(fn, "numberU");
  int modeV = Read<int>(fn, "modeV"), numberV = Read<int>(fn, "numberV");
  bool smoothEdge = Read<bool>(fn, "smoothEdge"), useChordHeightRatio = Read<bool>(fn, "useChordHeightRatio");
  bool edgeSwap = Read<bool>(fn, "edgeSwap"), useMinScreen = Read<bool>(fn, "useMinScreen");
  double chordHeightRatio = Read<double>(fn, "chordHeightRatio"), minScreen = Read<double>(fn, "minScreen");

  // The general format is the one that takes the isoparm types and the U and V numbers set below.
  // Mode 3 asks for triangles, any other mode for quads.
  MTesselationParams params(MTesselationParams::kGeneralFormat, DtExtGetTessellationMode() == 3
                                                                    ? MTesselationParams::kTriangles
                                                                    : MTesselationParams::kQuads);
  // An unknown mode gives 0, so the setter is skipped and the type stays at the default of the
  // parameter object. The number is set in either case.
  if (int type = IsoparmType(modeU)) params.setUIsoparmType(static_cast<MTesselationParams::IsoparmType>(type));
  params.setUNumber(numberU);
  if (int type = IsoparmType(modeV)) params.setVIsoparmType(static_cast<MTesselationParams::IsoparmType>(type));
  params.setVNumber(numberV);
  // Each flag is set on or off explicitly, so the surface's own switches decide and not the
  // defaults of MTesselationParams.
  params.setSubdivisionFlag(MTesselationParams::kUseChordHeightRatio, useChordHeightRatio);
  params.setChordHeightRatio(chordHeightRatio);
  params.setSubdivisionFlag(MTesselationParams::kUseMinScreenSize, useMinScreen);
  // The surface has a single minimum size, which is used for both screen directions.
  params.setMinScreenSize(minScreen, minScreen);
  params.setSubdivisionFlag(MTesselationParams::kUseEdgeSmooth, smoothEdge);
  params.setSubdivisionFlag(MTesselationParams::kUseTriangleEdgeSwapping, edgeSwap);

  MStatus status;
  // The transform is passed as the parent, so the new mesh becomes its child and has a DAG path
  // that can be asked for below.
  MObject mesh = MFnNurbsSurface(surface).tesselate(params, transform, &status);
  if (!status || mesh.isNull()) return 0;
  MDagPath meshPath;
  MFnDagNode(mesh).getPath(meshPath);
  return addTransformMesh(meshPath, transform, surface, mesh);
}

}  // namespace mdt
