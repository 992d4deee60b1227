// The Xbox pages: priority nodes that take the unite-node choice along, and
// a texture page whose pixel lists follow the container, XVR or DDS.
#include <array>

#include "frontend/dialogs.h"
#include "frontend/panels.h"

namespace zqkg {
namespace {

using kxgui::Event;

// Builds the option pages of one target, whose object and texture pages have controls that depend
// on each other. The priority node box governs the unite-node box, both on screen and in what is
// stored. The container choice picks which enum fills the three pixel combos and which three
// record fields they are stored in. Loading and a change of container both go through
// ShowContainer, which reads the record but leaves writing to the store callback.
constexpr int kPriorityNode = 1058, kUniteNode = 1249;
// This array and the four below run in parallel: index 0 is opacity, 1 transparency, 2
// punch-through. PixelFields, DdsFields and the pointer arrays in the store callback keep the same
// order.
constexpr int kTypeCombos[3] = {1103, 1155, 1048};
constexpr int kTypeLabels[3] = {1094, 1032, 1033};
constexpr int kPixelCombos[3] = {1151, 1049, 1147};
constexpr const char* kPixelFields[3] = {"pixelFormat_O", "pixelFormat_T", "pixelFormat_P"};
constexpr const char* kDdsFields[3] = {"ddsFormat_O", "ddsFormat_T", "ddsFormat_P"};
constexpr int kContainer = 1152;
constexpr int32_t kDds = 1;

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
      CheckRow(kPriorityNode, "Priority Node Object :", ZQKG_FIELD(priorityNodeObject)),
      r.lighting,
  };
  // A priority node object is always united by node.
  p.load = [](OptionPage& page, const KXRConvertOptions& record) {
    page.Win().Enable(kUniteNode, record.priorityNodeObject != 1);
  };
  p.store = [](OptionPage& page, KXRConvertOptions& record) {
    // The condition groups as (priority or checked) ? 3 : 0. Priority 1 with the box clear gives
    // 3; priority 0 with the box clear gives 0. Priority is read from the record, not from its
    // box, so that field must be up to date before this runs.
    record.uniteVertexList = record.priorityNodeObject == 1 || page.Win().IsChecked(kUniteNode) ? 3 : 0;
  };
  p.onNotify = [](OptionPage& page, const kxgui::Notification& n) {
    // Repeats the rule of load from the live box, since the record need not have the click yet.
    if (n.event == Event::Clicked && n.id == kPriorityNode)
      page.Win().Enable(kUniteNode, !page.Win().IsChecked(kPriorityNode));
  };
  return p;
}

PageSpec MaterialPage(int dialog) { return SharedMaterialPage(dialog); }

std::array<int32_t, 3> PixelFields(const KXRConvertOptions& r) { return {r.pixelFormat_O, r.pixelFormat_T, r.pixelFormat_P}; }
std::array<int32_t, 3> DdsFields(const KXRConvertOptions& r) { return {r.ddsFormat_O, r.ddsFormat_T, r.ddsFormat_P}; }

// Pixel lists of the container, showing the record's values; the record
// is not written.
void ShowContainer(OptionPage& page, int32_t container) {
  kxgui::Window& w = page.Win();
  const KXRConvertOptions* record = GetTargetOptions(page.Row());
  const bool dds = container == kDds;
  for (int i = 0; i < 3; ++i) {
    // The texture type combos and their labels are enabled only when the container is not DDS.
    w.Enable(kTypeCombos[i], !dds);
    w.Enable(kTypeLabels[i], !dds);
    const char* field = dds ? kDdsFields[i] : kPixelFields[i];
    // Filling only appends, so without this the names of the other container would stay in the
    // list.
    w.ClearItems(kPixelCombos[i]);
    FillTargetEnumCombo(w, field, kPixelCombos[i], page.Row());
    // Without a record the lists are still filled, but no selection is set.
    if (!record) continue;
    const int32_t shown = dds ? DdsFields(*record)[i] : PixelFields(*record)[i];
    // Has to follow the fill, as the index is searched for among the items now in the combo; a
    // value not found selects the first.
    w.SetSelection(kPixelCombos[i], TargetEnumComboIndex(w, kPixelCombos[i], field, shown, page.Row()));
  }
}

PageSpec TexturePage(int dialog) {
  PageSpec p;
  p.dialog = dialog;
  p.focus = kTypeCombos[0];
  PageControl pixels[3];
  const char* pixelLabels[3] = {"Opacity Pixel Type :", "Transparency Pixel Type :", "PunchThrough Pixel Type :"};
  for (int i = 0; i < 3; ++i) {
    pixels[i].id = kPixelCombos[i];
    // No field is bound, because it changes with the container: ShowContainer fills these combos
    // and the store callback reads them.
    pixels[i].kind = Bind::Custom;
    pixels[i].label = pixelLabels[i];
  }
  p.controls = {
      LabelledRow(EnumRow(kTypeCombos[0], "Opacity Texture Type :", ZQKG_FIELD(textureType_O)), kTypeLabels[0]),
      LabelledRow(EnumRow(kTypeCombos[1], "Transparency Texture Type :", ZQKG_FIELD(textureType_T)), kTypeLabels[1]),
      LabelledRow(EnumRow(kTypeCombos[2], "PunchThrough Texture Type :", ZQKG_FIELD(textureType_P)), kTypeLabels[2]),
      pixels[0],
      pixels[1],
      pixels[2],
      EnumRow(kContainer, "Texture :", ZQKG_FIELD(texture)),
      IntRow(1129, "Max Mip Level :", ZQKG_FIELD(maxMipLevel)),
      CheckRow(1179, "Freeze Tex Repetitions :", ZQKG_FIELD(freezeTexRepetitions)),
  };
  p.load = [](OptionPage& page, const KXRConvertOptions& record) { ShowContainer(page, record.texture); };
  p.store = [](OptionPage& page, KXRConvertOptions& record) {
    const kxgui::Window& w = page.Win();
    const int row = page.Row();
    // The opacity choices stand for the whole texture; a DDS pixel name is
    // not in the pixel format list and leaves pixelFormat as it is.
    ReadTargetEnumCombo(w, kTypeCombos[0], "textureType", &record.textureType, row);
    ReadTargetEnumCombo(w, kPixelCombos[0], "pixelFormat", &record.pixelFormat, row);
    // Taken from the record, so texture must already hold the container on screen; otherwise the
    // names would be looked up in the wrong enum.
    const bool dds = record.texture == kDds;
    // Only the set of the current container is written. The other three fields keep their values
    // and are shown again when the container is switched back.
    int32_t* pixel[3] = {&record.pixelFormat_O, &record.pixelFormat_T, &record.pixelFormat_P};
    int32_t* ddsPixel[3] = {&record.ddsFormat_O, &record.ddsFormat_T, &record.ddsFormat_P};
    for (int i = 0; i < 3; ++i)
      ReadTargetEnumCombo(w, kPixelCombos[i], dds ? kDdsFields[i] : kPixelFields[i], dds ? ddsPixel[i] : pixel[i], row);
  };
  p.onNotify = [](OptionPage& page, const kxgui::Notification& n) {
    if (n.event != Event::SelectionChanged || n.id != kContainer) return;
    // The new container is read from the combo, because the record may still hold the former one.
    int32_t container = 0;
    if (ReadTargetEnumCombo(page.Win(), kContainer, "texture", &container, page.Row())) ShowContainer(page, container);
  };
  return p;
}

}  // namespace

PageSpec XboxTargetPage(int row, PageKind kind) {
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
