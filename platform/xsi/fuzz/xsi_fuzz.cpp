// Fuzz entry for the host's fixture reader: a fixture either loads or is
// refused with a message; one that loads is then walked through the API
// (names, parameter values at two frames, global transforms, meshes at a
// frame with their clusters) and dumped.
#include <xsi/host.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Walk(const XSI::X3DObject& object, int depth) {
  if (depth > 2000) return;
  object.GetFullName();
  XSI::MATH::CTransformation t = object.GetKinematics().GetGlobal().GetTransform(3.5);
  double x, y, z;
  t.GetTranslationValues(x, y, z);
  XSI::CRefArray params = object.GetNodeAnimatedParameters(XSI::siFCurveSource);
  for (long i = 0; i < params.GetCount(); ++i) XSI::Parameter(params[i]).GetValue(-1e9);
  XSI::Geometry geometry = object.GetActivePrimitive().GetGeometry(3.5);
  XSI::CTriangleRefArray triangles = geometry.GetTriangles();
  for (long i = 0; i < triangles.GetCount(); ++i) triangles[i].GetPolygonNodeNormalArray();
  geometry.GetFacets().GetNormalArray();
  XSI::CRefArray clusters = geometry.GetClusters();
  for (long i = 0; i < clusters.GetCount(); ++i) {
    XSI::Cluster cluster(clusters[i]);
    XSI::CLongArray positions;
    cluster.FindIndices(cluster.GetElements().GetArray(), positions);
    XSI::CRefArray props = cluster.GetProperties();
    for (long k = 0; k < props.GetCount(); ++k) XSI::ClusterProperty(props[k]).GetElements().GetItemsByIndex(positions);
  }
  XSI::CRefArray children = object.GetChildren();
  for (long i = 0; i < children.GetCount(); ++i) Walk(XSI::X3DObject(children[i]), depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (kxxsi::LoadFixtureText(text, "/fuzz", &error)) {
    XSI::Application app;
    Walk(app.GetActiveSceneRoot(), 0);
    kxxsi::SceneStateJson();
  } else if (error.empty()) {
    std::abort();
  }
  kxxsi::ResetScene();
  return 0;
}
