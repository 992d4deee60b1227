// The pages of Xbox 360, DirectX Generation 2.0 and PlayStation 3: one
// design for the three, their item lists from each target's chunk type.
#include "frontend/panels.h"

namespace zqkg {
namespace {

constexpr int kUserMapBox = 1235;

PageSpec ObjectPage(int dialog) {
  PageSpec p = ObjectPageFrame(dialog);
  ObjectRows r = SharedObjectRows("4");
  r.bones.minusOneShows = 4;
  r.bones.upper = 4;
  r.matrices.hidden = true;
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
      EnumRow(1026, "NomalFormat :", ZQKG_FIELD(vtxNrmFormat)),
      EnumRow(1027, "UVFormat :", ZQKG_FIELD(vtxUvFormat)),
      EnumRow(1242, "TangentFormat :", ZQKG_FIELD(tangentFormat)),
      EnumRow(1259, "BinormalFormat :", ZQKG_FIELD(binomalFormat)),
      EnumRow(1237, "WeightFormat :", ZQKG_FIELD(weightFormat)),
      r.lighting,
  };
  return p;
}

PageSpec TexturePage(int dialog) {
  PageSpec p;
  p.dialog = dialog;
  // These pages have no control 1047; the first field takes the focus.
  p.focus = 1129;
  PageControl mip = IntRow(1129, "Max Mip Level :", ZQKG_FIELD(maxMipLevel));
  mip.limit = false;
  PageControl userMap;
  userMap.id = kUserMapBox;
  userMap.kind = Bind::Toggle;
  userMap.label = "User Map Setting";
  p.controls = {
      mip,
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
  p.onNotify = [](OptionPage& page, const kxgui::Notification& n) {
    if (n.event == kxgui::Event::Clicked && n.id == kUserMapBox && page.Context().showUserMap)
      page.Context().showUserMap(page.Win().IsChecked(kUserMapBox));
  };
  return p;
}

}  // namespace

PageSpec D3DTargetPage(int row, PageKind kind) {
  const int dialog = PageDialog(row, kind);
  switch (kind) {
    case PageKind::Object: return ObjectPage(dialog);
    case PageKind::Material: return SharedMaterialPage(dialog);
    case PageKind::Texture: return TexturePage(dialog);
    case PageKind::Morph: break;
  }
  return MorphPage();
}

}  // namespace zqkg
