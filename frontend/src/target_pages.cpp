// The table of target pages and the page descriptions every target shares
// or starts from: material, morph and the object page's shared controls.
#include <string>
#include <vector>

#include "frontend/panels.h"

namespace zqkg {
namespace {

// One row per target, in target row order: its tab text and describer.
const TargetPageRow kRows[kTargetCount] = {
    {"PlayStation2", &Ps2TargetPage},          {"GAMECUBE", &GcTargetPage},
    {"DirectX Generation1.1", &XboxTargetPage}, {"Torveline", &TorvelineTargetPage},
    {"PSP", &PspTargetPage},                   {"Xbox 360", &D3DTargetPage},
    {"DirectX Generation2.0", &D3DTargetPage}, {"PLAYSTATION3", &D3DTargetPage},
    {"OpenGL ES 1.1", &Gles11TargetPage},
};

// The first index is the PageKind value and the second the target row, so both orders must match:
// kDialogs[0][4] is 163, the PSP page of the first kind. The last line repeats 158 because
// MorphPage serves every target.
constexpr int kDialogs[4][kTargetCount] = {
    {105, 103, 107, 145, 163, 166, 177, 172, 180},
    {147, 154, 153, 152, 160, 168, 175, 174, 178},
    {155, 157, 156, 151, 162, 167, 176, 173, 179},
    {158, 158, 158, 158, 158, 158, 158, 158, 158},
};

}  // namespace

// The row is not checked here or in PageDialog; callers must pass 0 to kTargetCount - 1.
const TargetPageRow& GetTargetPageRow(int row) { return kRows[row]; }

int PageDialog(int row, PageKind kind) { return kDialogs[int(kind)][row]; }

// Built once and returned by reference. Positions count from 0, so "DXT5" is entry 14.
const std::vector<std::string>& Direct3DPixelList() {
  static const std::vector<std::string> list = {"A8R8G8B8", "X8R8G8B8", "R5G6B5",      "X1R5G5B5", "A1R5G5B5",
                                                "A4R4G4B4", "R3G3B2",   "A8",          "L8",       "A8L8",
                                                "X4R4G4B4", "A2R10G10B10", "DXT1",     "DXT3",     "DXT5"};
  return list;
}

// Leaves the controls empty for the target's describer to fill. Focus 1030 is the id of the spin
// row from SharedObjectRows, so a page built without that row needs another focus id.
PageSpec ObjectPageFrame(int dialog) {
  PageSpec p;
  p.dialog = dialog;
  p.focus = 1030;
  p.strip = true;
  return p;
}

// Returns the rows one by one and not as a finished page, so each target can pick, change and
// order them. Only the default of the matrix row differs between callers.
ObjectRows SharedObjectRows(const char* matrixDefault) {
  ObjectRows r;
  r.spin = EnumRow(1030, "Strip Spin Type :", ZQKG_FIELD(stripSpinType));
  r.manual = AutoRow(1022, 1024, "Manual Strip Count :", ZQKG_FIELD(stripMaxCount), "3");
  // The lower limit equals the row's default text, "3".
  r.manual.lower = 3;
  r.sort = EnumRow(1031, "Strip Sort Type :", ZQKG_FIELD(stripSortType));
  r.bones = IntRow(1092, "Max Bone Count :", ZQKG_FIELD(vtxMaxBoneCount));
  r.uniform = CheckRow(1261, "Max Bone Uniform :", ZQKG_FIELD(vtxMaxBoneUniform));
  r.matrices = AutoRow(1047, 1093, "Max Matrix In Meshset :", ZQKG_FIELD(maxMatrixInMeshset), matrixDefault);
  r.pliable = EnumRow(1113, "Pliable Mesh :", ZQKG_FIELD(pliableMesh));
  r.unite = EnumRow(1248, "Unite VertexList :", ZQKG_FIELD(uniteVertexList));
  r.unite.labelId = 1247;
  // Bound to the same field as the unite row above, but through another kind of binding, so a
  // change to the meaning of uniteVertexList affects both rows.
  r.uniteNode = BoundRow(Bind::UniteNode, 1249, "Unite Node VertexList :", ZQKG_FIELD(uniteVertexList));
  r.lighting = CheckRow(1056, "VertexColor Lighting :", ZQKG_FIELD(vtxColLighting));
  return r;
}

// The initial focus, 1158, is the Transparency field, not the first control in the list. The group
// captions repeat on each row, so rows of one group should stay together.
PageSpec SharedMaterialPage(int dialog) {
  PageSpec p;
  p.dialog = dialog;
  p.focus = 1158;
  p.controls = {
      GroupedRow(EnumRow(1082, "Mag :", ZQKG_FIELD(texFilterModeMag)), "Texture Filter Mode"),
      GroupedRow(EnumRow(1084, "Min :", ZQKG_FIELD(texFilterModeMin)), "Texture Filter Mode"),
      GroupedRow(IntRow(1158, "Transparency :", ZQKG_FIELD(alphaCompRefT)), "Alpha Compare Reference"),
      GroupedRow(IntRow(1114, "PunchThrough :", ZQKG_FIELD(alphaCompRefP)), "Alpha Compare Reference"),
  };
  return p;
}

// Takes no dialog number, unlike the material page: 158 here must equal the last line of kDialogs.
PageSpec MorphPage() {
  PageSpec p;
  p.dialog = 158;
  p.focus = 1045;
  p.controls = {
      GroupedRow(EnumRow(1045, "Position :", ZQKG_FIELD(morphVtxPosFormat)), "Morph Vertex Format"),
      GroupedRow(EnumRow(1052, "Normal :", ZQKG_FIELD(morphVtxNrmFormat)), "Morph Vertex Format"),
  };
  return p;
}

}  // namespace zqkg
