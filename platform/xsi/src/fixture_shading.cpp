// Fixture shading: shaders plugged into parameters (directly or through a
// connection point), image clips, F-curve values, texture layers and their
// ports, and the textures of older materials.
#include "fixture_read.h"

namespace kxxsi::detail::fixture {

namespace {

ObjPtr ShaderSpec(const json& j, const std::string& path, const ObjPtr& owner, Context& context);

ObjPtr ImageClipSpec(const json& j, const std::string& path, const ObjPtr& owner, Context& context) {
  Keys(j, path, {"name", "file", "parameters", "timectrl", "warp"});
  std::wstring name = j.contains("name") ? Name(j["name"], path + "/name") : L"ImageClip";
  ObjPtr clip = NewObj(siImageClipID, name, siImageClipType, owner);
  std::wstring file = j.contains("file") ? FromUtf8(context.PathOf(String(j["file"], path + "/file"))) : L"";
  AddParam(clip, L"SourceFileName", CValue(CString(file)));
  AddParam(clip, L"ImageDefinitionType", CValue(0));
  AddParam(clip, L"Gain", CValue(100.0));
  for (const auto& [n, v] : {std::pair{L"Xmin", 0.0}, {L"Xmax", 1.0}, {L"Ymin", 0.0}, {L"Ymax", 1.0}})
    AddParam(clip, n, CValue(v));
  if (j.contains("parameters")) context.Parameters(j["parameters"], path + "/parameters", clip);
  ObjPtr control = NewObj(siPropertyID, siTimeControlType, siTimeControlType, clip);
  clip->properties.push_back(control);
  for (const auto& [n, v] : {std::pair{L"startoffset", 1.0}, {L"scale", 1.0}, {L"clipin", 1.0}, {L"clipout", 1.0},
                             {L"resin", 1.0}, {L"resout", 1.0}})
    AddParam(control, n, CValue(v));
  for (const wchar_t* n : {L"extrapbef_type", L"extrapbef_nbcycles", L"extrapbef_nbbounces", L"extrapaft_type",
                           L"extrapaft_nbcycles", L"extrapaft_nbbounces"})
    AddParam(control, n, CValue(0));
  if (j.contains("timectrl")) context.Parameters(j["timectrl"], path + "/timectrl", control);
  if (j.contains("warp")) {
    ObjPtr warp = AddParam(control, L"warpfcv", CValue());
    context.Curve(j["warp"], path + "/warp", warp);
    warp->value = CValue(CRef(warp->source));
    warp->source = nullptr;
  }
  return clip;
}

// The textures of an older material: "texture" holds one entry per
// texture ("texture", "texture[1]" ...), each with its "blend" and a "map"
// whose connection point holds the texture's shader.
void LegacyTextures(const json& j, const std::string& path, const ObjPtr& shader, Context& context) {
  Array(j, path);
  ObjPtr texture = AddParam(shader, L"texture", CValue());
  for (size_t i = 0; i < j.size(); ++i) {
    std::string p = At(path, i);
    Keys(j[i], p, {"map", "blend"});
    ObjPtr entry = AddParam(texture, i == 0 ? std::wstring(L"texture") : L"texture[" + std::to_wstring(i) + L"]",
                            CValue());
    ObjPtr map = AddParam(entry, L"map", CValue());
    if (j[i].contains("map")) {
      ObjPtr cnx = NewObj(siConnectionPointID, L"map", L"ShaderParameterConnectionPoint", map);
      cnx->source = ShaderSpec(j[i]["map"], p + "/map", shader, context);
      map->source = cnx;
    }
    ObjPtr blend = AddParam(entry, L"blend", CValue(1.0));
    if (j[i].contains("blend")) context.Parameter(j[i]["blend"], p + "/blend", entry, L"blend", blend);
  }
}

ObjPtr ShaderSpec(const json& j, const std::string& path, const ObjPtr& owner, Context& context) {
  Keys(j, path, {"name", "prog", "texture", "parameters", "layers", "textures"});
  if (!j.contains("name")) Fail(path, "no \"name\"");
  if (!j.contains("prog")) Fail(path, "no \"prog\"");
  std::wstring name = Name(j["name"], path + "/name");
  bool texture = j.contains("texture") && Bool(j["texture"], path + "/texture");
  ObjPtr shader = NewObj(texture ? siTextureID : siShaderID, name, Text(j["prog"], path + "/prog"), owner);
  if (j.contains("parameters")) context.Parameters(j["parameters"], path + "/parameters", shader);
  if (j.contains("textures")) LegacyTextures(j["textures"], path + "/textures", shader, context);
  if (j.contains("layers")) ReadLayers(j["layers"], path + "/layers", shader, context);
  return shader;
}

}  // namespace

void ReadConnection(const json& j, const std::string& path, const ObjPtr& param, Context& context) {
  int given = 0;
  for (const char* key : {"shader", "connectionPoint", "clip", "curve"}) given += j.contains(key) ? 1 : 0;
  if (given == 0) return;
  if (given > 1) Fail(path, "a parameter takes one of \"shader\", \"connectionPoint\", \"clip\", \"curve\"");
  if (j.contains("keys")) Fail(path + "/keys", "a connected parameter has no keys");
  ObjPtr owner = param->parent.lock();
  if (j.contains("shader")) {
    param->source = ShaderSpec(j["shader"], path + "/shader", owner, context);
  } else if (j.contains("connectionPoint")) {
    ObjPtr cnx = NewObj(siConnectionPointID, param->scriptName, L"ShaderParameterConnectionPoint", param);
    cnx->source = ShaderSpec(j["connectionPoint"], path + "/connectionPoint", owner, context);
    param->source = cnx;
  } else if (j.contains("clip")) {
    param->source = ImageClipSpec(j["clip"], path + "/clip", owner, context);
    param->value = CValue(CRef(param->source));
  } else {
    context.Curve(j["curve"], path + "/curve", param);
    param->value = CValue(CRef(param->source));
    param->source = nullptr;
  }
  SceneChanged();
}

void ReadLayers(const json& j, const std::string& path, const ObjPtr& owner, Context& context) {
  Array(j, path);
  for (size_t i = 0; i < j.size(); ++i) {
    std::string p = At(path, i);
    Keys(j[i], p, {"name", "parameters", "ports"});
    if (!j[i].contains("name")) Fail(p, "no \"name\"");
    ObjPtr layer = NewObj(siTextureLayerID, Name(j[i]["name"], p + "/name"), siTextureLayerType, owner);
    owner->layers.push_back(layer);
    AddParam(layer, L"mode", CValue(0));
    AddParam(layer, L"weight", CValue(1.0));
    AddParam(layer, L"mute", CValue(false));
    if (j[i].contains("parameters")) context.Parameters(j[i]["parameters"], p + "/parameters", layer);
    ObjPtr ports = NewObj(siPropertyID, L"ports", L"ports", layer);
    layer->properties.push_back(ports);
    if (!j[i].contains("ports")) continue;
    const json& list = Array(j[i]["ports"], p + "/ports");
    for (size_t k = 0; k < list.size(); ++k) {
      std::string pp = At(p + "/ports", k);
      Keys(list[k], pp, {"name", "target", "parameters"});
      if (!list[k].contains("target")) Fail(pp, "no \"target\"");
      std::wstring name = list[k].contains("name") ? Name(list[k]["name"], pp + "/name") : L"port" + std::to_wstring(k);
      ObjPtr port = NewObj(siTextureLayerPortID, name, siTextureLayerPortType, ports);
      ports->properties.push_back(port);
      AddParam(port, L"mute", CValue(false));
      AddParam(port, L"invert", CValue(false));
      AddParam(port, L"scale", CValue(1.0));
      if (list[k].contains("parameters")) context.Parameters(list[k]["parameters"], pp + "/parameters", port);
      json target = list[k]["target"];
      Text(target, pp + "/target");
      Context* c = &context;
      context.Later(pp + "/target", [c, target, pp, port]() {
        ObjPtr t = c->Object(target, pp + "/target");
        if (!IsParameter(t->classId)) Fail(pp + "/target", "a port's target is a parameter");
        port->target = t;
      });
    }
  }
  SceneChanged();
}

}  // namespace kxxsi::detail::fixture
