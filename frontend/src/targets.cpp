// The nine target rows, their library settings and the binding of each
// target's converter library by export name.
#include <strings.h>

#include <memory>
#include <string>

#include "ZqrToKx.h"
#include "frontend/zqkg.h"
#include "library.h"
#include "platform/atomic_file.h"
#include "platform/module.h"
#include "platform/path.h"

namespace zqkg {


namespace {

// The position in this table is the row number used everywhere, so it must keep the same order as
// gRows and the page tables. The first string is also the key in the settings file; changing it
// would cut users off from their saved library names and output folders.
const TargetInfo kTargets[kTargetCount] = {
    {"PlayStation 2", "PS2ConvertOptions", "-ps2", "PlayStation2", "ZqrToKxPS2", "KXPCViewerPS2"},
    {"GameCube", "GCConvertOptions", "-gc", "GAMECUBE", "ZqrToKxGC", "KXPCViewerGC"},
    {"Xbox (DirectX Generation 1.1)", "XboxConvertOptions", "-xb", "DirectX Generation1.1", "ZqrToKxXB",
     "KXPCViewerXB"},
    {"Torveline board", "TorvelinConvertOptions", "-qv", "Torveline", "ZqrToKxQV", "KXPCViewerQV"},
    {"PSP", "PSPConvertOptions", "-psp", "PSP", "ZqrToKxPSP", "KXPCViewerPSP"},
    {"Xbox 360", "Xbox360ConvertOptions", "-x360", "Xbox 360", "ZqrToKxX360", "KXPCViewerX360"},
    {"DirectX Generation 2.0", "DirectXG20ConvertOptions", "-xe", "DirectX Generation2.0", "ZqrToKxDXG20",
     "KXPCViewerDXG20"},
    {"PlayStation 3", "PS3ConvertOptions", "-ps3", "PLAYSTATION3", "ZqrToKxPS3", "KXPCViewerPS3"},
    {"OpenGL ES 1.1", "GLES11ConvertOptions", "-es11", "OpenGL ES 1.1", "ZqrToKxGLES11", "KXPCViewerGLES11"},
};

// A plain function pointer cannot carry a row number, so each row has its own small function. The
// chunk type is then looked up when it is called, not while gRows is being initialised.
const KXRChunkType* Row0() { return GetTargetChunkType(0); }
const KXRChunkType* Row1() { return GetTargetChunkType(1); }
const KXRChunkType* Row2() { return GetTargetChunkType(2); }
const KXRChunkType* Row3() { return GetTargetChunkType(3); }
const KXRChunkType* Row4() { return GetTargetChunkType(4); }
const KXRChunkType* Row5() { return GetTargetChunkType(5); }
const KXRChunkType* Row6() { return GetTargetChunkType(6); }
const KXRChunkType* Row7() { return GetTargetChunkType(7); }
const KXRChunkType* Row8() { return GetTargetChunkType(8); }

// The changing state of each target. Rows start with no library bound; BindTargetLibrary and
// UnbindTargetLibraryIfIdle set module and fn together, so both are null or both are set.
TargetRow gRows[kTargetCount] = {
    {&Row0, 1, 40025, 6, 23, nullptr, nullptr, {0, 0}, 0, nullptr},
    {&Row1, 1, 40026, 7, 24, nullptr, nullptr, {0, 0}, 0, nullptr},
    {&Row2, 1, 40027, 8, 25, nullptr, nullptr, {0, 0}, 0, nullptr},
    {&Row3, 1, 40036, 21, 26, nullptr, nullptr, {0, 0}, 0, nullptr},
    {&Row4, 1, 40039, 18, 27, nullptr, nullptr, {0, 0}, 0, nullptr},
    {&Row5, 1, 40040, 39, 40, nullptr, nullptr, {0, 0}, 0, nullptr},
    {&Row6, 1, 40045, 41, 40, nullptr, nullptr, {0, 0}, 0, nullptr},
    {&Row7, 1, 40042, 11, 23, nullptr, nullptr, {0, 0}, 0, nullptr},
    {&Row8, 1, 40046, 30, 22, nullptr, nullptr, {0, 0}, 0, nullptr},
};

// Empty until ReadTargetLibrarySettings has run.
TargetLibrarySettings gSettings[kTargetCount];
bool gOutputAddPath = true;

// The signature comes from the type of out alone. Nothing compares it with the library's real
// function, so a wrong member type in LibraryFunctions shows up only when the function is called.
template <typename F>
bool Resolve(kxplat::Module& m, const char* name, F& out) {
  out = reinterpret_cast<F>(m.Symbol(name));
  return out != nullptr;
}

// The chain stops at the first missing export and leaves the later members unset, so a table that
// failed here must be thrown away, as BindTargetLibrary does.
bool ResolveAll(kxplat::Module& m, LibraryFunctions& f) {
  bool ok = Resolve(m, "ZqrToKxOutput", f.output) && Resolve(m, "ZqrToKxPreviewCheck", f.previewCheck) &&
            Resolve(m, "ZqrToKxPreview", f.preview) && Resolve(m, "ZqrToKxIsPreview", f.isPreview) &&
            Resolve(m, "ZqrToKxPreviewExit", f.previewExit) &&
            Resolve(m, "ZqrToKxGetProgressMaxCount", f.getProgressMaxCount) &&
            Resolve(m, "ZqrToKxSetProgressCallback", f.setProgressCallback) &&
            Resolve(m, "ZqrToKxGetDLLVersion", f.getDllVersion) &&
            Resolve(m, "ZqrToKxGetVersionList", f.getVersionList) &&
            Resolve(m, "kxcSetExporterName", f.setExporterName) &&
            Resolve(m, "kxcSetErrorCallback", f.setErrorCallback) &&
            Resolve(m, "kxcSetWarningCallback", f.setWarningCallback) &&
            Resolve(m, "kxcSetPrintLogCallback", f.setPrintLogCallback) &&
            Resolve(m, "kxcSetOutputFileCallback", f.setOutputFileCallback) && Resolve(m, "kxcError", f.error) &&
            Resolve(m, "kxcWarning", f.warning) && Resolve(m, "kxcPrintLog", f.printLog) &&
            Resolve(m, "ZqrToKxSetPreviewDllPath", f.setPreviewDllPath) &&
            Resolve(m, "ZqrToKxSetPreviewDllName", f.setPreviewDllName);
  if (!ok) return false;
  // These three exports are optional: a library without them still binds, and the members are
  // null. Callers must test them before use, as KeepRunInputs does.
  Resolve(m, "kxcSetOverwriteCallback", f.setOverwriteCallback);
  Resolve(m, "kxcSetFilesReadyCallback", f.setFilesReadyCallback);
  Resolve(m, "kxcKeepInputFile", f.keepInputFile);
  return true;
}

bool ValidRow(int row) { return row >= 0 && row < kTargetCount; }

}  // namespace

// Registers the run's input files twice, with the program's own file layer and with the library's.
// Both lists are cleared first, so that files of an earlier run do not linger. An empty resource
// name is not registered.
void KeepRunInputs(LibraryFunctions& fn, const std::string& resource) {
  kxplat::ForgetInputFiles();
  kxplat::KeepInputFile(GetSourcePath(), "scene");
  if (!fn.keepInputFile) return;
  fn.keepInputFile(nullptr, nullptr);
  fn.keepInputFile(GetSourcePath().c_str(), "scene");
  if (!resource.empty()) fn.keepInputFile(resource.c_str(), "option resource");
}

// The counterpart of KeepRunInputs, with the same clearing calls, for the end of a run.
void ForgetRunInputs(LibraryFunctions& fn) {
  kxplat::ForgetInputFiles();
  if (fn.keepInputFile) fn.keepInputFile(nullptr, nullptr);
}

std::string gSearchDllPath;
std::string gSearchViewerDllPath;

// These three getters answer a bad row with row 0 and do not fail. Two of them return a writable
// reference, so a write through GetTargetRow(-1) changes the PlayStation 2 row; check the row
// first where that matters.
const TargetInfo& GetTargetInfo(int row) { return kTargets[ValidRow(row) ? row : 0]; }
TargetRow& GetTargetRow(int row) { return gRows[ValidRow(row) ? row : 0]; }
TargetLibrarySettings& GetLibrarySettings(int row) { return gSettings[ValidRow(row) ? row : 0]; }

// Each kind of setting is a section and the display name is the key in it. A missing entry falls
// back to the table: the default library names, and the display name itself as output folder.
void ReadTargetLibrarySettings() {
  for (int row = 0; row < kTargetCount; ++row) {
    TargetLibrarySettings& s = gSettings[row];
    const TargetInfo& t = kTargets[row];
    s.displayName = t.displayName;
    s.dllName = ReadSettingText("DLLName", t.displayName, t.defaultDll);
    s.viewerDllName = ReadSettingText("ViewerDLLName", t.displayName, t.defaultViewer);
    s.outputAddPath = ReadSettingText("OutputAddPath", t.displayName, t.displayName);
  }
  gSearchDllPath = ReadSettingText("UserCustomize", "SearchDLLPath", "");
  gSearchViewerDllPath = ReadSettingText("UserCustomize", "SearchViewerDLLPath", "");
}

// Uses the displayName kept in gSettings as key, which ReadTargetLibrarySettings fills in, so a
// read must come before the first write.
void WriteTargetLibrarySettings() {
  for (int row = 0; row < kTargetCount; ++row) {
    const TargetLibrarySettings& s = gSettings[row];
    WriteSettingText("DLLName", s.displayName.c_str(), s.dllName.c_str());
    WriteSettingText("ViewerDLLName", s.displayName.c_str(), s.viewerDllName.c_str());
    WriteSettingText("OutputAddPath", s.displayName.c_str(), s.outputAddPath.c_str());
  }
  WriteSettingText("UserCustomize", "SearchDLLPath", gSearchDllPath.c_str());
  WriteSettingText("UserCustomize", "SearchViewerDLLPath", gSearchViewerDllPath.c_str());
}

// Turns the configured name into an absolute path. With the program in /opt/kx, "ZqrToKxPS2.dll"
// and no search folder give /opt/kx/ZqrToKxPS2.so; with the search folder "libs" they give
// /opt/kx/libs/ZqrToKxPS2.so.
std::string TargetLibraryPath(int row) {
  std::string name = GetLibrarySettings(row).dllName;
  if (name.empty()) name = GetTargetInfo(row).defaultDll;
  // A name kept from Windows may still carry ".dll"; the library here is ".so".
  std::string ext = kxplat::GetExtension(name);
  // Only these two extensions are cut, in any letter case. Another dot is taken as part of the
  // name, so "Kx1.5" becomes "Kx1.5.so".
  if (::strcasecmp(ext.c_str(), ".dll") == 0 || ::strcasecmp(ext.c_str(), ".so") == 0)
    name = kxplat::StripExtension(name);
  std::string path = kxplat::JoinPath(kxplat::ToNativePath(gSearchDllPath), name + ".so");
  // With no search folder the bare file name is used, whatever joining with an empty folder
  // produced.
  if (gSearchDllPath.empty()) path = name + ".so";
  // Relative folders count from the program's folder, never the current one,
  // and never through the library search path.
  return MakeAbsolutePath(path, GetProgramFolder());
}

// Succeeds at once if the row is already bound, so a changed library name or folder takes effect
// only after the row is unbound. Module and function table stay in local owners until both steps
// succeed; a failure therefore leaves the row untouched and a later call can try again.
bool BindTargetLibrary(int row) {
  if (!ValidRow(row)) return false;
  TargetRow& r = gRows[row];
  if (r.module) return true;
  auto module = std::make_unique<kxplat::Module>();
  if (!module->Load(TargetLibraryPath(row))) return false;
  auto fn = std::make_unique<LibraryFunctions>();
  if (!ResolveAll(*module, *fn)) return false;
  // From here the row owns both objects, and UnbindTargetLibraryIfIdle deletes them.
  r.module = module.release();
  r.fn = fn.release();
  return true;
}

// Does nothing while a conversion is marked busy or a preview viewer is set, since the library may
// still be in use then. Callers must not hold on to the row's fn pointer across this call.
void UnbindTargetLibraryIfIdle(int row) {
  if (!ValidRow(row)) return;
  TargetRow& r = gRows[row];
  if (!r.module || !IsTargetLibraryIdle(row)) return;
  // The row holds the module as an untyped pointer; the cast back is needed for its destructor to
  // run.
  delete static_cast<kxplat::Module*>(r.module);
  delete r.fn;
  r.module = nullptr;
  r.fn = nullptr;
}

bool IsTargetLibraryBound(int row) { return ValidRow(row) && gRows[row].module != nullptr; }

// An invalid row counts as not idle, while a valid row with no library bound can be idle.
bool IsTargetLibraryIdle(int row) {
  return ValidRow(row) && !gRows[row].busy && gRows[row].previewViewer == nullptr;
}

// One busy target or one open preview is enough to make this false.
bool AreAllTargetLibrariesIdle() {
  for (int row = 0; row < kTargetCount; ++row)
    if (!IsTargetLibraryIdle(row)) return false;
  return true;
}

// Busy is a flag, not a counter: after two calls here, a single ClearTargetBusy makes the row free
// again. Bad rows are ignored.
void SetTargetBusy(int row) {
  if (ValidRow(row)) gRows[row].busy = 1;
}
void ClearTargetBusy(int row) {
  if (ValidRow(row)) gRows[row].busy = 0;
}

void SetOutputAddPathSwitch(bool on) { gOutputAddPath = on; }
bool GetOutputAddPathSwitch() { return gOutputAddPath; }

// Reads the subfolder from the settings file on each call and not from gSettings, so an edit in
// memory counts only once it is written. With the switch on and no saved entry, "/out" for row 1
// becomes "/out/GameCube". The joined path is cut to kPathSize - 1 bytes; a folder returned
// unchanged is not cut.
std::string ApplyOutputAddPath(int row, const std::string& folder) {
  if (!gOutputAddPath || !ValidRow(row)) return folder;
  const TargetInfo& t = kTargets[row];
  std::string add = ReadSettingText("OutputAddPath", t.displayName, t.displayName);
  if (add.empty()) return folder;
  return kxplat::JoinPath(folder, add).substr(0, kPathSize - 1);
}

}  // namespace zqkg
