// A shader node's attributes through the host's plugs, and the builder over
// them.
#include <mth_material_attr.h>
#include <mth_shading.h>
#include <mth_shell.h>

#include <maya/render.h>

MthShaderAttrSource::MthShaderAttrSource(const MObject& shader) : shader_(shader), node_(shader) {}

namespace {

template <class T>
bool ReadPlug(const MFnDependencyNode& node, const char* name, T* value) {
  MStatus status;
  MPlug plug = node.findPlug(name, &status);
  if (!status) return false;
  plug.getValue(*value, MDGContext::fsNormal);
  return true;
}

}  // namespace

bool MthShaderAttrSource::GetInt(const char* name, int* value) const { return ReadPlug(node_, name, value); }
bool MthShaderAttrSource::GetFloat(const char* name, float* value) const { return ReadPlug(node_, name, value); }
bool MthShaderAttrSource::GetText(const char* name, MString* value) const { return ReadPlug(node_, name, value); }

bool MthShaderAttrSource::GetTextNumber(const char* name, int* value) const {
  MString text;
  if (!ReadPlug(node_, name, &text)) return false;
  *value = mthAtoi(text.asChar());
  return true;
}

bool MthShaderAttrSource::CosinePowerHasFile() const {
  MObject texture;
  return mthGetAttrTexture("cosinePower", shader_, texture) == kMthFileTexture;
}

bool MthShaderAttrSource::PhongCosinePower(float* cosinePower) const {
  MStatus status;
  MFnPhongShader phong(shader_, &status);
  if (!status) return false;
  *cosinePower = phong.cosPower();
  return true;
}

void mthBuildMaterialNameAttr(const char* rowName, const MObject& shader, MaterialNameAttrBlock& block,
                              unsigned char backPair) {
  mthBuildMaterialNameAttr(rowName, MthShaderAttrSource(shader), block, backPair);
}
