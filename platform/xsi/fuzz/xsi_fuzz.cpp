// Fuzz entry for the host's fixture reader: a fixture either loads or is
// refused with a message; one that loads is then walked through the API
// (names, parameter values at two frames, global transforms).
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
  } else if (error.empty()) {
    std::abort();
  }
  kxxsi::ResetScene();
  return 0;
}
