// The OpenGL ES 1.1 pages: no strip controls on the object page, up to
// three bones and nine matrices, and its own pixel types.
#include "frontend/panels.h"

namespace zqkg {
namespace {

// Builds the option pages of one target, with the material and morph pages taken unchanged from
// the shared builders. The object page bends the shared rows to its needs first and then copies
// them into p.controls, so a later change to r would have no effect.
PageSpec ObjectPage(int dialog) {
  PageSpec p = ObjectPageFrame(dialog);
  ObjectRows r = SharedObjectRows("16");
  // LabelledRow goes inside HiddenRow, so label 1004 already belongs to the row when it is hidden.
  r.spin = HiddenRow(LabelledRow(r.spin, 1004));
  r.manual.hidden = true;
  r.sort = HiddenRow(LabelledRow(r.sort, 1009));
  // Just the upper bound changes here; the lower one stays as the shared row has it, while the
  // matrix row gets both, 2 to 9.
  r.bones.upper = 3;
  r.matrices.lower = 2;
  r.matrices.upper = 9;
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
      HiddenRow(LabelledRow(EnumRow(1103, "ColorFormat :", ZQKG_FIELD(vtxColFormat)), 1196)),
      r.lighting,
  };
  return p;
}

PageSpec TexturePage(int dialog) {
  PageSpec p;
  p.dialog = dialog;
  p.focus = 1047;
  p.controls = {
      EnumRow(1047, "Texture Type :", ZQKG_FIELD(textureType)),
      IntRow(1129, "Max Mip Level :", ZQKG_FIELD(maxMipLevel)),
      EnumRow(1151, "Opacity Pixel Type :", ZQKG_FIELD(pixelFormat_O)),
      EnumRow(1049, "Transparency Pixel Type :", ZQKG_FIELD(pixelFormat_T)),
      EnumRow(1147, "PunchThrough Pixel Type :", ZQKG_FIELD(pixelFormat_P)),
      CheckRow(1179, "Freeze Tex Repetitions :", ZQKG_FIELD(freezeTexRepetitions)),
  };
  return p;
}

}  // namespace

PageSpec Gles11TargetPage(int row, PageKind kind) {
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
