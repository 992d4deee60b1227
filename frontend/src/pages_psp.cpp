// The PSP pages: up to eight bones, its vertex formats and its pixel types.
#include "frontend/panels.h"

namespace zqkg {
namespace {

// Builds the option pages of one target; the object and texture pages are put together here, while
// material and morph come from the shared builders. PspTargetPage turns row and kind into a dialog
// number, and the builder returns a PageSpec with no callbacks set here, so these pages are
// described by their rows alone.
PageSpec ObjectPage(int dialog) {
  PageSpec p = ObjectPageFrame(dialog);
  ObjectRows r = SharedObjectRows("16");
  r.bones.minusOneShows = 4;
  r.bones.upper = 8;
  // Hidden rows are still listed in p.controls below; hiding a row and leaving it out are
  // different things.
  r.matrices.hidden = true;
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
      LabelledRow(EnumRow(1033, "PositionFormat :", ZQKG_FIELD(vtxPosFormat)), 1032),
      EnumRow(1026, "NomalFormat :", ZQKG_FIELD(vtxNrmFormat)),
      EnumRow(1027, "UVFormat :", ZQKG_FIELD(vtxUvFormat)),
      EnumRow(1239, "ColorFormat :", ZQKG_FIELD(vtxColFormat)),
      EnumRow(1237, "WeightFormat :", ZQKG_FIELD(weightFormat)),
      CheckRow(1058, "Priority Node Object :", ZQKG_FIELD(priorityNodeObject)),
      r.lighting,
      CheckRow(1250, "Vertex Index Format :", ZQKG_FIELD(indexFormat)),
      CheckRow(1251, " Use 3Axis Vtx Scale :", ZQKG_FIELD(use3AxisVertexScale)),
  };
  return p;
}

PageSpec TexturePage(int dialog) {
  PageSpec p;
  p.dialog = dialog;
  // The same id as the texture type row, the first in the list; the two have to change together.
  p.focus = 1047;
  p.controls = {
      EnumRow(1047, "Texture Type :", ZQKG_FIELD(textureType)),
      IntRow(1129, "Max Mip Level :", ZQKG_FIELD(maxMipLevel)),
      EnumRow(1151, "Opacity Pixel Type :", ZQKG_FIELD(pixelFormat_O)),
      EnumRow(1049, "Transparency Pixel Type :", ZQKG_FIELD(pixelFormat_T)),
      EnumRow(1147, "PunchThrough Pixel Type :", ZQKG_FIELD(pixelFormat_P)),
      EnumRow(1152, "Add Map Pixel Type :", ZQKG_FIELD(addMapPixelFormat)),
      EnumRow(1050, "Multiply Map Pixel Type :", ZQKG_FIELD(mulMapPixelFormat)),
      CheckRow(1179, "Freeze Tex Repetitions :", ZQKG_FIELD(freezeTexRepetitions)),
  };
  return p;
}

}  // namespace

PageSpec PspTargetPage(int row, PageKind kind) {
  const int dialog = PageDialog(row, kind);
  switch (kind) {
    case PageKind::Object: return ObjectPage(dialog);
    case PageKind::Material: return SharedMaterialPage(dialog);
    case PageKind::Texture: return TexturePage(dialog);
    case PageKind::Morph: break;
  }
  // Reached for Morph, the one kind whose case breaks, and for any value without a case.
  return MorphPage();
}

}  // namespace zqkg
