// The PlayStation 2 pages: the object format that switches the vertex
// controls, and pixel types offered by texture type.
#include <pixlo.h>

#include "frontend/dialogs.h"
#include "frontend/panels.h"

namespace zqkg {
namespace {

using kxgui::Event;

// Builds the option pages of one target and the callbacks that keep dependent controls in step. On
// the object page the format choice decides which vertex controls are enabled, and the store
// callback clears the fields of disabled boxes. On the texture page the pixel type list is rebuilt
// whenever the texture type changes. The ids named here are those that rows and callbacks share,
// so both sides must go on using the same constant.
constexpr int kObjectFormat = 1088;
constexpr int kVertexTypeLabel = 1101, kVertexType = 1102;
constexpr int kPositionLabel = 1032, kPosition = 1033;
constexpr int kPriorityNode = 1058, kLighting = 1056;
constexpr int kTextureType = 1047, kPixelType = 1048;
constexpr int kLodBiasBox = 1023, kLodBias = 1126;
constexpr const char* kMipmapGroup = "Mipmap Setting";
// The pixel format rules of this target are the table's kind 0.
constexpr int kComboRules = 0;

// QM (0) has no per-vertex lighting, priority nodes or position format;
// QMPLUS has no vertex type.
void ApplyObjectFormat(kxgui::Window& w, int32_t format) {
  // Any value but 0 counts as QMPLUS. Format 0 disables lighting, priority node and position with
  // its label, and enables the vertex type with its label; format 1 does the reverse.
  const bool plus = format != 0;
  for (int id : {kLighting, kPriorityNode, kPositionLabel, kPosition}) w.Enable(id, plus);
  for (int id : {kVertexTypeLabel, kVertexType}) w.Enable(id, !plus);
}

PageSpec ObjectPage(int dialog) {
  PageSpec p = ObjectPageFrame(dialog);
  ObjectRows r = SharedObjectRows("28");
  r.bones.upper = 4;
  r.matrices.hidden = true;
  r.matrices.limit = false;
  r.unite.hidden = true;
  p.controls = {
      r.spin,
      r.manual,
      r.sort,
      r.bones,
      r.uniform,
      r.matrices,
      r.pliable,
      r.unite,
      EnumRow(kObjectFormat, "Object Format :", ZQKG_FIELD(objectFormat)),
      EnumRow(1086, "Envelope Vertex Type :", ZQKG_FIELD(envlVtxType)),
      LabelledRow(EnumRow(kVertexType, "VertexType :", ZQKG_FIELD(vertexType)), kVertexTypeLabel),
      LabelledRow(EnumRow(kPosition, "PositionFormat :", ZQKG_FIELD(vtxPosFormat)), kPositionLabel),
      CheckRow(kPriorityNode, "Priority Node Object :", ZQKG_FIELD(priorityNodeObject)),
      r.lighting,
      CheckRow(1057, "SeparateOneBoneMesh :", ZQKG_FIELD(separateOneBoneMesh)),
  };
  // Sets the enabled state from the record, so the page opens in step with the stored format
  // before any choice is made.
  p.load = [](OptionPage& page, const KXRConvertOptions& record) { ApplyObjectFormat(page.Win(), record.objectFormat); };
  p.store = [](OptionPage& page, KXRConvertOptions& record) {
    // A disabled box can still be checked, so its state is not trusted: with format 0 both fields
    // are stored as 0 whatever the boxes show. The position format is disabled too but keeps its
    // value.
    if (!page.Win().IsEnabled(kLighting)) record.vtxColLighting = 0;
    if (!page.Win().IsEnabled(kPriorityNode)) record.priorityNodeObject = 0;
  };
  // The one choice that reaches the record at once.
  p.onNotify = [](OptionPage& page, const kxgui::Notification& n) {
    if (n.event != Event::SelectionChanged || n.id != kObjectFormat) return;
    int32_t format = 0;
    // A failed read leaves the controls and the record as they were.
    if (!ReadTargetEnumCombo(page.Win(), kObjectFormat, "objectFormat", &format, page.Row())) return;
    ApplyObjectFormat(page.Win(), format);
    // The controls follow the choice even when the row has no record to write to.
    if (KXRConvertOptions* record = GetTargetOptions(page.Row())) record->objectFormat = format;
  };
  return p;
}

PageSpec MaterialPage(int dialog) {
  PageSpec p = SharedMaterialPage(dialog);
  p.controls.push_back(GroupedRow(EnumRow(1124, "Transparency :", ZQKG_FIELD(alphaFailModeT)), "Alpha Fail Mode"));
  p.controls.push_back(GroupedRow(EnumRow(1127, "PunchThrough :", ZQKG_FIELD(alphaFailModeP)), "Alpha Fail Mode"));
  p.controls.push_back(CheckRow(1038, "Use GC Material Attribute :", ZQKG_FIELD(useMatAttrGC)));
  return p;
}

// Offers the pixel types the texture type allows, keeps the chosen one
// where it still is offered, and enables Texture Setting's mipmap box when
// the pair may be mipmapped.
void OfferPixelTypes(OptionPage& page) {
  kxgui::Window& w = page.Win();
  const int row = page.Row();
  // Both start at 0 because a failed read leaves its output alone; with no texture type selected
  // the rules are asked about type 0.
  int32_t type = 0, pixel = 0;
  ReadTargetEnumCombo(w, kTextureType, "textureType", &type, row);
  // Has to be read before ClearItems, which takes the selection away with the items.
  const bool chosen = ReadTargetEnumCombo(w, kPixelType, "pixelFormat", &pixel, row) == 1;
  w.ClearItems(kPixelType);
  const KXRChunkType* chunk = GetTargetChunkType(row);
  const KXRField* field = chunk ? kxrFindField(chunk, "pixelFormat") : nullptr;
  // With no chunk type, or a field that is no enum, the list stays empty.
  if (field && field->type == KXR_FIELD_ENUM)
    for (int32_t i = 0; i < field->enumCount; ++i)
      if (PixloIsTextureComboAllowed(type, field->enumItems[i].value, 0, kComboRules))
        w.AppendItem(kPixelType, field->enumItems[i].name);
  // The index is looked up in the rebuilt list, as positions shift when types drop out: a type
  // that was at index 3 may now be at 1. One no longer offered gives 0, the first item, as does
  // having had no choice.
  w.SetSelection(kPixelType, chosen ? TargetEnumComboIndex(w, kPixelType, "pixelFormat", pixel, row) : 0);
  // Read again because the selection may have fallen back to the first item, and the mipmap
  // question below must be about the type now shown. If the list is empty, pixel keeps its earlier
  // value.
  ReadTargetEnumCombo(w, kPixelType, "pixelFormat", &pixel, row);
  // The third argument is 1 here and 0 in the loop above: there the pair alone is asked about,
  // here the pair with mipmaps. The callback may be unset.
  if (page.Context().enableMipmap)
    page.Context().enableMipmap(PixloIsTextureComboAllowed(type, pixel, 1, kComboRules) != 0);
}

PageSpec TexturePage(int dialog) {
  PageSpec p;
  p.dialog = dialog;
  p.focus = kTextureType;
  PageControl width = IntRow(1118, "Screen Width :", ZQKG_FIELD(screenWidth));
  PageControl height = IntRow(1120, "Screen Height :", ZQKG_FIELD(screenHeight));
  // Changed on the named rows, because GroupedRow below works from them.
  width.limit = height.limit = false;
  p.controls = {
      EnumRow(kTextureType, "Texture Type :", ZQKG_FIELD(textureType)),
      EnumRow(kPixelType, "Pixel Type :", ZQKG_FIELD(pixelFormat)),
      CheckRow(1174, "PS2 Crop Repeat :", ZQKG_FIELD(ps2CropRepeat)),
      IntRow(1129, "Max Mip Level :", ZQKG_FIELD(maxMipLevel)),
      GroupedRow(width, kMipmapGroup),
      GroupedRow(height, kMipmapGroup),
      GroupedRow(FloatRow(1122, "Aspect Ratio :", ZQKG_FIELD(aspectRatio)), kMipmapGroup),
      GroupedRow(FloatRow(1116, "Fovy :", ZQKG_FIELD(fovy)), kMipmapGroup),
      GroupedRow(CheckRow(kLodBiasBox, "Mipmap LOD Bias :", ZQKG_FIELD(manualMipmapLODBias)), kMipmapGroup),
      GroupedRow(FloatRow(kLodBias, "", ZQKG_FIELD(mipmapLODBias)), kMipmapGroup),
      CheckRow(1179, "Freeze Tex Repetitions :", ZQKG_FIELD(freezeTexRepetitions)),
  };
  p.init = OfferPixelTypes;
  p.load = [](OptionPage& page, const KXRConvertOptions& record) {
    // Compares with 1 exactly, as SetCheckValue does, so box and edit field agree for any stored
    // value.
    page.Win().Enable(kLodBias, record.manualMipmapLODBias == 1);
  };
  p.onNotify = [](OptionPage& page, const kxgui::Notification& n) {
    if (n.event == Event::SelectionChanged && n.id == kTextureType) OfferPixelTypes(page);
    if (n.event == Event::Clicked && n.id == kLodBiasBox) EnableByCheck(page.Win(), kLodBiasBox, {kLodBias});
  };
  return p;
}

}  // namespace

PageSpec Ps2TargetPage(int row, PageKind kind) {
  const int dialog = PageDialog(row, kind);
  switch (kind) {
    case PageKind::Object: return ObjectPage(dialog);
    case PageKind::Material: return MaterialPage(dialog);
    case PageKind::Texture: return TexturePage(dialog);
    case PageKind::Morph: break;
  }
  return MorphPage();
}

}  // namespace zqkg
