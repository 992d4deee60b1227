// The material table: one entry per shader node name with the shading
// values of its model.
#include "layer.h"

#include <maya/render.h>

namespace {

std::unique_ptr<MtTable> table;

constexpr int kFirstCapacity = 16;

void SetColor(float out[4], const MColor& c) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = 0;
}

void SetGrey(float out[4], float value) {
  out[0] = out[1] = out[2] = value;
  out[3] = 0;
}

void ReadLambert(const MFnLambertShader& fn, MtDescription* d) {
  MColor color = fn.color();
  SetColor(d->color, color);
  SetColor(d->ambientColor, fn.ambientColor());
  d->diffuseCoeff = fn.diffuseCoeff();
  SetColor(d->diffuseColor, color * d->diffuseCoeff);
  SetColor(d->incandescence, fn.incandescence());
  MColor transparency = fn.transparency();
  d->transparency = (transparency.r + transparency.g + transparency.b) / 3;
}

float Roughness(const MObject& shader) {
  MStatus status;
  MPlug plug = MFnDependencyNode(shader).findPlug("roughness", &status);
  double value = 0;
  if (!status || !plug.getValue(value)) return 0;
  return static_cast<float>(value);
}

}  // namespace

MtTable* MtGetTable() { return table.get(); }

namespace mdt {

void MtResetTable() {
  if (!table) {
    table = std::make_unique<MtTable>();
    return;
  }
  *table = MtTable();
}

}  // namespace mdt

MtDescription* MtReadShader(const MObject& shader, MtDescription* d) {
  if (shader.isNull() || !d) return nullptr;
  std::string type = DtObjectGetTypeName(shader);
  if (type == "lambert") {
    ReadLambert(MFnLambertShader(shader), d);
  } else if (type == "anisotropic") {
    ReadLambert(MFnLambertShader(shader), d);
    d->shininess = Roughness(shader);
    SetColor(d->specularColor, MFnReflectShader(shader).specularColor());
  } else if (type == "phong") {
    MFnReflectShader reflect(shader);
    ReadLambert(reflect, d);
    SetColor(d->specularColor, reflect.specularColor());
    d->shininess = MFnPhongShader(shader).cosPower();
  } else if (type == "phongE") {
    MFnReflectShader reflect(shader);
    ReadLambert(reflect, d);
    d->shininess = Roughness(shader);
    SetColor(d->specularColor, reflect.specularColor());
  } else if (type == "blinn") {
    MFnBlinnShader blinn(shader);
    ReadLambert(blinn, d);
    d->shininess = blinn.eccentricity();
    SetColor(d->specularColor, blinn.specularColor());
  } else {
    // Layered and hardware shaders show as mid grey.
    SetGrey(d->color, 0.5f);
    SetGrey(d->diffuseColor, 0.5f);
    SetGrey(d->ambientColor, 0.5f);
    d->diffuseCoeff = type == "layeredShader" ? 0.8f : 0.0f;
    d->transparency = 0;
  }
  return d;
}

void MtAddMtl(MtTable* t, const MObject& shader) {
  if (!t || shader.isNull()) return;
  std::string name = DtObjectGetName(shader);
  if (MtFindMaterial(t, name.c_str())) return;
  if (t->materialCount == t->materialCapacity) {
    // Doubling keeps a long list's appends linear.
    t->materialCapacity = t->materialCapacity == 0 ? kFirstCapacity : t->materialCapacity * 2;
    t->materials.resize(static_cast<size_t>(t->materialCapacity));
  }
  MtMaterial& m = t->materials[t->materialCount];
  m.name = name;
  m.description = std::make_unique<MtDescription>();
  MtReadShader(shader, m.description.get());
  m.shader = shader;
  t->materialIndex.emplace(std::move(name), t->materialCount);
  ++t->materialCount;
}

int MtGetMaterialID(const MObject& shader) {
  if (!table) return -1;
  auto found = table->materialIndex.find(DtObjectGetName(shader));
  return found == table->materialIndex.end() ? -1 : found->second;
}

MtMaterial* MtFindMaterial(MtTable* t, const char* name) {
  if (!t || !name || t->materialCount == 0) return nullptr;
  auto found = t->materialIndex.find(name);
  return found == t->materialIndex.end() ? nullptr : &t->materials[found->second];
}

void MtFreeAll() { table.reset(); }
