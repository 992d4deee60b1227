// Fixture mixers: tracks, clips and compound clips, their time control and
// the action sources clips play.
#include "fixture_read.h"

namespace kxxsi::detail::fixture {

namespace {

ObjPtr TimeControl(const ObjPtr& owner) {
  ObjPtr control = NewObj(siPropertyID, siTimeControlType, siTimeControlType, owner);
  owner->properties.push_back(control);
  for (const auto& [name, value] : {std::pair{L"startoffset", 1.0}, {L"scale", 1.0}, {L"clipin", 1.0},
                                    {L"clipout", 100.0}, {L"resin", 1.0}, {L"resout", 100.0}})
    AddParam(control, name, CValue(value));
  for (const wchar_t* name : {L"extrapbef_type", L"extrapbef_nbcycles", L"extrapbef_nbbounces", L"extrapaft_type",
                              L"extrapaft_nbcycles", L"extrapaft_nbbounces"})
    AddParam(control, name, CValue(0));
  return control;
}

void Tracks(const json& j, const std::string& path, const ObjPtr& container, Context& context, int depth);

void Source(const json& j, const std::string& path, const ObjPtr& action, Context& context) {
  Keys(j, path, {"name", "items"});
  std::wstring name = j.contains("name") ? Name(j["name"], path + "/name") : L"Action";
  ObjPtr source = NewObj(siActionSourceID, name, siActionType, action);
  action->properties.push_back(source);
  if (!j.contains("items")) return;
  const json& items = Array(j["items"], path + "/items");
  for (size_t i = 0; i < items.size(); ++i) {
    std::string p = At(path + "/items", i);
    const json& item = items[i];
    Keys(item, p, {"target", "active", "keys", "interpolation", "extrapolation", "si3d"});
    if (!item.contains("target")) Fail(p, "no \"target\"");
    std::wstring target = Text(item["target"], p + "/target");
    ObjPtr o = NewObj(siAnimationSourceItemID, L"item" + std::to_wstring(i), L"AnimationSourceItem", source);
    o->targetText = target;
    if (item.contains("active")) o->active = Bool(item["active"], p + "/active");
    if (item.contains("keys")) context.Curve(item, p, o);
    source->children.push_back(o);
  }
}

void ClipSpec(const json& j, const std::string& path, const ObjPtr& track, Context& context, int depth) {
  Keys(j, path, {"name", "weight", "timectrl", "warp", "source", "tracks"});
  if (!j.contains("name")) Fail(path, "no \"name\"");
  std::wstring name = Name(j["name"], path + "/name");
  bool compound = j.contains("tracks");
  ObjPtr clip = NewObj(compound ? siClipContainerID : siClipID, name,
                       compound ? siClipAnimCompoundType
                                : track->type == siTrackShapeType ? siClipShapeType : siClipAnimationType,
                       track);
  track->children.push_back(clip);
  // What the clip plays: its weight ("Weight"), source and time control.
  ObjPtr action = NewObj(siPropertyID, L"ActionClip", L"actionclip", clip);
  clip->properties.push_back(action);
  ObjPtr weight = AddParam(action, L"weight", CValue(1.0));
  weight->name = L"Weight";
  if (j.contains("weight")) context.Parameter(j["weight"], path + "/weight", action, L"weight", weight);
  ObjPtr control = TimeControl(action);
  if (j.contains("timectrl")) context.Parameters(j["timectrl"], path + "/timectrl", control);
  if (j.contains("warp")) {
    ObjPtr warp = AddParam(control, L"warpfcv", CValue());
    context.Curve(j["warp"], path + "/warp", warp);
    warp->value = CValue(CRef(warp->source));
    warp->source = nullptr;
  }
  if (j.contains("source")) {
    if (compound) Fail(path + "/source", "a compound clip plays its tracks");
    Source(j["source"], path + "/source", action, context);
  }
  if (compound) Tracks(j["tracks"], path + "/tracks", clip, context, depth + 1);
}

void Tracks(const json& j, const std::string& path, const ObjPtr& container, Context& context, int depth) {
  Array(j, path);
  if (depth > 64) Fail(path, "compound clips nest deeper than 64 levels");
  for (size_t i = 0; i < j.size(); ++i) {
    std::string p = At(path, i);
    const json& t = j[i];
    Keys(t, p, {"name", "type", "mute", "parameters", "clips"});
    if (!t.contains("name")) Fail(p, "no \"name\"");
    std::wstring name = Name(t["name"], p + "/name");
    std::wstring type = siTrackAnimationType;
    if (t.contains("type")) {
      std::string given = String(t["type"], p + "/type");
      if (given == "shape") type = siTrackShapeType;
      else if (given != "animation") Fail(p + "/type", "must be \"shape\" or \"animation\"");
    }
    ObjPtr track = NewObj(siTrackID, name, type, container);
    container->children.push_back(track);
    AddParam(track, L"mute", CValue(t.contains("mute") ? Bool(t["mute"], p + "/mute") : false));
    AddParam(track, L"ContainerStart", CValue(0.0));
    AddParam(track, L"ContainerDuration", CValue(0.0));
    if (t.contains("parameters")) context.Parameters(t["parameters"], p + "/parameters", track);
    if (t.contains("clips")) {
      const json& clips = Array(t["clips"], p + "/clips");
      for (size_t k = 0; k < clips.size(); ++k) ClipSpec(clips[k], At(p + "/clips", k), track, context, depth);
    }
  }
}

}  // namespace

void ReadMixer(const json& j, const std::string& path, const ObjPtr& model, Context& context) {
  Keys(j, path, {"tracks"});
  if (model->mixer) Fail(path, "a second mixer");
  model->mixer = NewObj(siMixerID, L"Mixer", siMixerType, model);
  if (j.contains("tracks")) Tracks(j["tracks"], path + "/tracks", model->mixer, context, 0);
  SceneChanged();
}

}  // namespace kxxsi::detail::fixture
