// Morph target and shape key geometry in the scene-file layout, switched
// by this registry's options instead of the shapes' attributes: colours
// and UVs as the Models keep them, and a target's tangent space as a list
// of its own. The shared model motions call it for every element.
#include <mdt.h>
#include <mth_zqr_options.h>
#include <zqr_common.h>

#include <maya/mesh.h>

#include <vector>

#include "exporter.h"
#include "mesh_layers.h"
#include "morph_hooks.h"

namespace mthzqr {

namespace {

bool Option(const char* name) { return mldGetBoolOpt(mldGetOptId(name)) != 0; }

void Switches(int, MthMorphShapeAttributes* a) {
  a->morphVertex = Option("MorphVertex");
  a->morphNormal = Option("MorphNormal");
  a->morphColor = Option("MorphColor");
  a->morphUV = Option("MorphUV");
  // No option switches tangents here (a target's follow its normals,
  // shape keys carry none): the elements' tangent flag keeps the
  // generation-1 default.
  a->morphTangent = a->shapeTangent = true;
  a->shapeVertex = Option("Vertex");
  a->shapeNormal = Option("PolygonNormal");
  a->shapeColor = Option("PolygonColor");
  a->shapeUV = Option("PolygonUV");
  a->buildTargets = Option("OutputMorph");
  a->buildShapeKeys = Option("OutputShape");
  a->shapeKeyType = mldGetIntOpt(mldGetOptId("ShapeMotionKeyType"));
}

// The tangents of every textured UV set, or of the first set when none is,
// in object space; a double-sided base adds their negated copies.
void TangentList(const MFnMesh& mesh, ZQR_HANDLE* owner, int element, bool back) {
  MStringArray names;
  mesh.getUVSetNames(names);
  if (names.length() == 0) return;
  std::vector<char> textured = mthTexturedUvSets(mesh, names);
  bool any = false;
  for (char t : textured) any = any || t;
  std::vector<float> values;  // tangent and binormal, six floats an entry
  for (unsigned s = 0; s < names.length(); ++s) {
    if (any ? !textured[s] : s != 0) continue;
    MFloatVectorArray tangents, binormals;
    mesh.getTangents(tangents, MSpace::kObject, &names[s]);
    mesh.getBinormals(binormals, MSpace::kObject, &names[s]);
    for (unsigned j = 0; j < tangents.length() && j < binormals.length(); ++j)
      values.insert(values.end(), {tangents[j].x, tangents[j].y, tangents[j].z, binormals[j].x, binormals[j].y,
                                   binormals[j].z});
  }
  int count = static_cast<int>(values.size() / 6);
  if (count == 0) return;
  int total = back ? 2 * count : count;
  ZQR_HANDLE list{};
  zqCreateHandle(&list, total, ZQM_TANGENTSPACE);
  for (int i = 0; i < total; ++i) {
    const float* v = &values[static_cast<size_t>(i % count) * 6];
    float sign = i < count ? 1.0f : -1.0f;
    const float tangent[3] = {sign * v[0], sign * v[1], sign * v[2]};
    const float binormal[3] = {sign * v[3], sign * v[4], sign * v[5]};
    zqSetValueSint32(&list, i, ZQM_ID, i);
    zqSetFloatX(&list, i, ZQM_TANGENT, tangent);
    zqSetFloatX(&list, i, ZQM_BINORMAL, binormal);
  }
  zqSetHandle(owner, element, ZQM_TANGENTSPACE, &list);
}

void Geometry(::MthExportZQR* exporter, int node, int base, ZQR_HANDLE* list, int element) {
  MthMorphShapeAttributes a;
  mthGetMorphShapeAttributes(node, &a);
  bool target = base >= 0;
  MObject shape;
  DtShapeGetShapeNode(node, shape);
  MFnMesh mesh(shape);
  // A target mirrors its base's back faces; a shape key its own mesh's.
  bool back = exporter->nodes[static_cast<size_t>(target ? base : node)].hasBackFaces;
  if (target ? a.morphVertex : a.shapeVertex) {
    if (target)
      exporter->BuildVertices(node, list, element, false);
    else
      exporter->BuildCurrentVertices(node, list, element);
  }
  if (target ? a.morphNormal : a.shapeNormal) {
    exporter->BuildNormals(node, list, element, mesh);
    if (back) exporter->AppendBackNormals(node, list, element, mesh);
    if (target && Option("UseTangentSpace")) TangentList(mesh, list, element, back);
  }
  MthMeshSets sets;
  if (target ? a.morphColor : a.shapeColor) mthWriteColourLists(mesh, list, element, &sets);
  if (target ? a.morphUV : a.shapeUV) mthWriteUvList(mesh, list, element, &sets);
}

}  // namespace

void mthInstallMorphShapeLayers() {
  MthMorphShapeHooks hooks;
  hooks.switches = Switches;
  hooks.geometry = Geometry;
  mthSetMorphShapeHooks(hooks);
}

}  // namespace mthzqr
