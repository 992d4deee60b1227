// The colour dialog and the save-file chooser over wx.
#include <platform/gui/choosers.h>

#include <wx/colordlg.h>
#include <wx/filedlg.h>

#include <filesystem>

#include <platform/codepage.h>
#include <platform/path.h>

#include "wx_access.h"

namespace kxgui {

namespace {
wxString FromBytes(std::string_view bytes) {
  if (auto utf8 = kxplat::Cp932ToUtf8(bytes)) return wxString::FromUTF8(utf8->data(), utf8->size());
  return wxString::From8BitData(bytes.data(), bytes.size());
}
}  // namespace

bool ChooseColorWx(Window* owner, unsigned& rgb) {
  wxColourData data;
  data.SetChooseFull(true);
  data.SetColour(wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
  wxColourDialog dialog(owner ? WxTopOf(*owner) : nullptr, &data);
  if (dialog.ShowModal() != wxID_OK) return false;
  const wxColour c = dialog.GetColourData().GetColour();
  rgb = (unsigned(c.Red()) << 16) | (unsigned(c.Green()) << 8) | unsigned(c.Blue());
  return true;
}

bool ChooseSaveFileWx(Window* owner, const std::vector<FileFilter>& filters, std::string_view defaultExtension,
                      std::string& path) {
  wxString wildcard;
  for (const FileFilter& f : filters) {
    if (!wildcard.empty()) wildcard += '|';
    wildcard += FromBytes(f.description) + '|' + FromBytes(f.patterns);
  }
  const std::string native = kxplat::ToNativePath(path);
  wxFileDialog dialog(owner ? WxTopOf(*owner) : nullptr, wxFileSelectorPromptStr,
                      wxString::FromUTF8(kxplat::DirName(native)), wxString::FromUTF8(kxplat::BaseName(native)),
                      wildcard, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  if (dialog.ShowModal() != wxID_OK) return false;
  std::string chosen(dialog.GetPath().utf8_str());
  if (!defaultExtension.empty() && kxplat::GetExtension(chosen).empty())
    chosen = kxplat::ReplaceExtension(chosen, defaultExtension);
  path = chosen;
  return true;
}

}  // namespace kxgui
