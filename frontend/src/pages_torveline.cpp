// The Torveline board pages: no strip controls on the object page, vertex
// formats and pixel types without the items the board cannot use, and the
// User Map dialog behind a push box.
#include "frontend/panels.h"

namespace zqkg {
namespace {

// Builds the option pages of one target, with init callbacks that take unusable formats out of the
// enum combos. Those callbacks need the target's row to find the right enum, so the object and
// texture builders take it beside the dialog number. The user map box is tied to no record field:
// a click on it is passed on through the page's context. Its id is named because the row and the
// callback must agree on it.
constexpr int kUserMapBox = 1235;

PageSpec ObjectPage(int dialog, int row) {
  PageSpec p = ObjectPageFrame(dialog);
  ObjectRows r = SharedObjectRows("16");
  // The label is attached first, so it is part of the row that gets hidden.
  r.spin = HiddenRow(LabelledRow(r.spin, 1004));
  r.manual.hidden = true;
  r.sort = HiddenRow(LabelledRow(r.sort, 1009));
  r.bones.upper = 4;
  r.matrices.lower = 2;
  r.matrices.upper = 16;
  r.unite.kind = Bind::FillOnly;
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
      r.uniteNode,
      LabelledRow(EnumRow(1033, "PositionFormat :", ZQKG_FIELD(vtxPosFormat)), 1032),
      EnumRow(1026, "NomalFormat :", ZQKG_FIELD(vtxNrmFormat)),
      EnumRow(1027, "UVFormat :", ZQKG_FIELD(vtxUvFormat)),
      LabelledRow(EnumRow(1197, "ColorType :", ZQKG_FIELD(vtxColType)), 1195),
      HiddenRow(LabelledRow(EnumRow(1103, "ColorFormat :", ZQKG_FIELD(vtxColFormat)), 1196)),
      r.lighting,
  };
  // The integer and double formats are not offered on the board.
  p.init = [row](OptionPage& page) {
    // This runs after ObjectPage has returned, which is why row is captured by value.
    kxgui::Window& w = page.Win();
    // Each field numbers its formats in its own way, so the pairs differ: 2 and 3 for positions, 3
    // and 4 for normals, 4 and 5 for UVs.
    for (int32_t value : {2, 3}) RemoveTargetEnumItem(w, 1033, "vtxPosFormat", value, row);
    for (int32_t value : {3, 4}) RemoveTargetEnumItem(w, 1026, "vtxNrmFormat", value, row);
    for (int32_t value : {4, 5}) RemoveTargetEnumItem(w, 1027, "vtxUvFormat", value, row);
  };
  return p;
}

PageSpec TexturePage(int dialog, int row) {
  PageSpec p;
  p.dialog = dialog;
  p.focus = 1047;
  // Built by hand because there is no field to bind; only id, kind and label are set, and the rest
  // keeps its defaults.
  PageControl userMap;
  userMap.id = kUserMapBox;
  userMap.kind = Bind::Toggle;
  userMap.label = "User Map Setting";
  p.controls = {
      EnumRow(1047, "Texture Type :", ZQKG_FIELD(textureType)),
      IntRow(1129, "Max Mip Level :", ZQKG_FIELD(maxMipLevel)),
      EnumRow(1151, "Opacity Pixel Type :", ZQKG_FIELD(pixelFormat_O)),
      EnumRow(1049, "Transparency Pixel Type :", ZQKG_FIELD(pixelFormat_T)),
      EnumRow(1147, "PunchThrough Pixel Type :", ZQKG_FIELD(pixelFormat_P)),
      EnumRow(1152, "Add Map Pixel Type :", ZQKG_FIELD(addMapPixelFormat)),
      EnumRow(1050, "Multiply Map Pixel Type :", ZQKG_FIELD(mulMapPixelFormat)),
      EnumRow(1148, "Specular Map Pixel Type :", ZQKG_FIELD(specMapPixelFormat)),
      EnumRow(1150, "Shininess Map Pixel Type :", ZQKG_FIELD(shinMapPixelFormat)),
      EnumRow(1155, "DualPara Map Pixel Type :", ZQKG_FIELD(dualParaMapPixelFormat)),
      EnumRow(1156, "Compress Nrm Pixel Type :", ZQKG_FIELD(compressNrmMapPixelFormat)),
      EnumRow(1153, "Tan Nrm Map Pixel Type :", ZQKG_FIELD(tanNrmMapPixelFormat)),
      EnumRow(1051, "Obj Nrm Map Pixel Type :", ZQKG_FIELD(objNrmMapPixelFormat)),
      EnumRow(1149, "Opacity Map Pixel Type :", ZQKG_FIELD(opacMapPixelFormat)),
      EnumRow(1154, "EnvMask Map Pixel Type :", ZQKG_FIELD(envMskMapPixelFormat)),
      CheckRow(1179, "Freeze Tex Repetitions :", ZQKG_FIELD(freezeTexRepetitions)),
      userMap,
  };
  // Opaque textures need no A8; alpha textures need an alpha channel.
  p.init = [row](OptionPage& page) {
    kxgui::Window& w = page.Win();
    // The opacity list loses one value, while the two alpha lists below lose the same five. The
    // removals differ by list, so each combo is named with its own field.
    RemoveTargetEnumItem(w, 1151, "pixelFormat_O", 8, row);
    for (int32_t value : {7, 3, 4, 10, 2}) RemoveTargetEnumItem(w, 1049, "pixelFormat_T", value, row);
    for (int32_t value : {7, 3, 4, 10, 2}) RemoveTargetEnumItem(w, 1147, "pixelFormat_P", value, row);
  };
  p.onNotify = [](OptionPage& page, const kxgui::Notification& n) {
    // The callback is tested first because the context may not have one; the click then does
    // nothing more here. The box's state after the click decides whether the dialog is to be shown
    // or hidden.
    if (n.event == kxgui::Event::Clicked && n.id == kUserMapBox && page.Context().showUserMap)
      page.Context().showUserMap(page.Win().IsChecked(kUserMapBox));
  };
  return p;
}

}  // namespace

PageSpec TorvelineTargetPage(int row, PageKind kind) {
  const int dialog = PageDialog(row, kind);
  switch (kind) {
    case PageKind::Object: return ObjectPage(dialog, row);
    case PageKind::Material: return SharedMaterialPage(dialog);
    case PageKind::Texture: return TexturePage(dialog, row);
    case PageKind::Morph: break;
  }
  return MorphPage();
}

}  // namespace zqkg
