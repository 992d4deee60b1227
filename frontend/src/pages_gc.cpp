// The GameCube pages: a bone count of its own that may be automatic, and
// its fixed-point vertex and morph formats.
#include "frontend/panels.h"

namespace zqkg {
namespace {

// Builds the option pages of one target as data. GcTargetPage looks up the dialog for the row and
// kind and hands it to a builder, which starts from a shared page or an empty spec and lists its
// rows in p.controls. The list takes copies, so a row in r has to be adjusted before it is listed.
PageSpec ObjectPage(int dialog) {
  PageSpec p = ObjectPageFrame(dialog);
  ObjectRows r = SharedObjectRows("16");
  // Replaces the shared bone row as a whole, so nothing SharedObjectRows set on it survives; the
  // rows below are only altered.
  r.bones = AutoRow(1046, 1092, "Max Bone Count :", ZQKG_FIELD(vtxMaxBoneCount), "4");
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
      LabelledRow(EnumRow(1033, "PositionFormat :", ZQKG_FIELD(vtxPosFormat)), 1032),
      EnumRow(1026, "NomalFormat :", ZQKG_FIELD(vtxNrmFormat)),
      EnumRow(1027, "UVFormat :", ZQKG_FIELD(vtxUvFormat)),
      CheckRow(1057, "Display List :", ZQKG_FIELD(displayList)),
      r.lighting,
  };
  return p;
}

PageSpec MaterialPage(int dialog) {
  PageSpec p = SharedMaterialPage(dialog);
  p.controls.push_back(CheckRow(1037, "Use PS2 Material Attribute :", ZQKG_FIELD(useMatAttrPS2)));
  return p;
}

PageSpec TexturePage(int dialog) {
  PageSpec p;
  p.dialog = dialog;
  p.focus = 1047;
  p.controls = {
      EnumRow(1047, "Texture Type :", ZQKG_FIELD(textureType)),
      LabelledRow(EnumRow(1151, "Opacity Pixel Type :", ZQKG_FIELD(pixelFormat_O)), 1093),
      LabelledRow(EnumRow(1049, "Transparency Pixel Type :", ZQKG_FIELD(pixelFormat_T)), 1023),
      EnumRow(1147, "PunchThrough Pixel Type :", ZQKG_FIELD(pixelFormat_P)),
      IntRow(1129, "Max Mip Level :", ZQKG_FIELD(maxMipLevel)),
      CheckRow(1179, "Freeze Tex Repetitions :", ZQKG_FIELD(freezeTexRepetitions)),
  };
  return p;
}

}  // namespace

PageSpec GcTargetPage(int row, PageKind kind) {
  const int dialog = PageDialog(row, kind);
  switch (kind) {
    case PageKind::Object: return ObjectPage(dialog);
    case PageKind::Material: return MaterialPage(dialog);
    case PageKind::Texture: return TexturePage(dialog);
    case PageKind::Morph: break;
  }
  // Morph breaks out of the switch to get here, and so would a kind with no case, so every path
  // returns a page.
  return MorphPage();
}

}  // namespace zqkg
