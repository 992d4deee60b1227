// Running an export and writing its files.
#include "export_driver.h"

#include "xe/picture.h"

#include <sys/stat.h>

#include <platform/atomic_file.h>
#include <platform/file_batch.h>
#include <platform/file_names.h>
#include <platform/path.h>
#include <platform/read_open.h>
#include <zqrfile.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

#include "export_log.h"
#include "export_settings.h"
#include "progress.h"
#include "scene_driver.h"

namespace xsiexp {
namespace {

// Attribute bits of the scene file writer.
constexpr uint32_t kAttrBinary = 0x80000000u;
constexpr uint32_t kAttrNoTabs = 0x20000000u;
constexpr uint32_t kAttrNoHexComment = 0x10000000u;
constexpr uint32_t kAttrShortForms = 0x08000000u;
constexpr uint32_t kAttrOptimize = 0x02000000u;
constexpr uint32_t kAttrHex = 0x1u;
// fileAttribute bits of the options.
constexpr uint32_t kFileHex = 0x2u;
constexpr uint32_t kFileViewDefault = 0x4u;
constexpr uint32_t kFileOptimize = 0x8u;
constexpr uint32_t kFileComment = 0x10u;
constexpr uint32_t kFileTab = 0x20u;

// Longest chain of objects followed; a scene cannot hold more.
constexpr int kMaxObjects = 1 << 24;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// What the scene file writer says it refused or could not keep (a text
// holding "//" in a .zqa, ...); each is a value the scene file lacks.
int g_fileWarnings = 0;

void FileWarning(int32_t /*itemType*/, const char* text) {
  ++g_fileWarnings;
  LogWarning(std::string("ExportZQR: ") + text);
}

// An empty output folder means the current one, never the root.
std::string OutputFolder(const ZQRExportOptions* options) {
  return options->outputDirName[0] ? std::string(options->outputDirName) : std::string(".");
}

// Folder and file names are multibyte texts (CP932), as XSI's strings give
// them; the file system has its own names. nullopt, said, for a name no file
// here can have.
std::optional<std::string> NativePathOf(const std::string& text, const char* what) {
  std::string why;
  std::optional<std::string> path = kxplat::NativePathFromText(text, &why);
  if (!path) LogError(std::string("ExportZQR: the ") + what + " \"" + text + "\" " + why + ": no file here can have that name");
  return path;
}

std::string TrimTrailingSeparators(std::string path) {
  while (path.size() > 1 && IsSeparator(path.back())) path.pop_back();
  return path;
}

template <size_t N>
bool CopyField(char (&dst)[N], const std::string& src, const char* what) {
  if (src.size() >= N) {
    LogError(std::string("ExportZQR: the ") + what + " \"" + src + "\" is longer than " + std::to_string(N - 1) +
             " bytes");
    return false;
  }
  std::memcpy(dst, src.c_str(), src.size() + 1);
  return true;
}

}  // namespace

std::string ReadString(ZQR_HANDLE* handle, int32_t index, uint32_t member) {
  int32_t length = 0;
  if (zqGetValueCount(handle, index, member, &length) != ZQR_SUCCESS || length <= 0) return std::string();
  std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
  if (zqGetString2(handle, index, member, buffer.data(), static_cast<int32_t>(buffer.size())) != ZQR_SUCCESS)
    return std::string();
  return std::string(buffer.data());
}

namespace {

bool IsNativeDirectory(const std::string& native) {
  struct stat st;
  return !native.empty() && ::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool IsDirectory(const std::string& path) {
  if (path.empty()) return false;
  return IsNativeDirectory(TrimTrailingSeparators(kxplat::NativePathFromText(path).value_or(std::string())));
}

int MakeDirectories(const std::string& path, std::string* reason) {
  std::string why;
  const std::optional<std::string> named = kxplat::NativePathFromText(path, &why);
  if (!named) {
    if (reason) *reason = "the name " + why + ": no folder here can have it";
    return -1;
  }
  std::string native = TrimTrailingSeparators(*named);
  if (native.empty()) {
    if (reason) *reason = "no folder named";
    return -1;
  }
  if (IsNativeDirectory(native)) return 0;
  for (size_t i = 1; i <= native.size(); ++i) {
    if (i < native.size() && native[i] != '/') continue;
    std::string prefix = native.substr(0, i);
    if (IsNativeDirectory(prefix)) continue;
    if (::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) {
      if (reason) *reason = prefix + ": " + std::strerror(errno);
      return -1;
    }
    if (!IsNativeDirectory(prefix)) {
      if (reason) *reason = prefix + ": " + std::strerror(ENOTDIR);
      return -1;
    }
  }
  return 0;
}

std::string SanitizeFileName(const std::string& name) {
  std::string out = name;
  for (char& c : out)
    if (IsSeparator(c)) c = '_';
  for (size_t at = out.find(".."); at != std::string::npos; at = out.find("..")) out.replace(at, 2, "__");
  if (out.empty()) out.push_back('_');
  return out;
}

int CopyPictureFile(const std::string& source, const std::string& destination, bool noOverwrite,
                    std::string* reason) {
  if (noOverwrite) {
    struct stat st;
    if (::stat(destination.c_str(), &st) == 0) return 1;
  }
  std::FILE* in = kxplat::OpenRegularFileStream(source);
  if (!in) {
    if (reason) *reason = source + ": " + std::strerror(errno);
    return 0;
  }
  // Streamed through a temporary file: a failed copy never leaves half a
  // picture under the final name.
  kxplat::AtomicFileWriter writer(destination);
  bool ok = writer.IsOpen();
  std::vector<char> buffer(1 << 16);
  while (ok) {
    size_t n = std::fread(buffer.data(), 1, buffer.size(), in);
    if (n > 0) ok = writer.Write(buffer.data(), n);
    if (n < buffer.size()) {
      if (std::ferror(in)) {
        ok = false;
        if (reason) *reason = source + ": read error";
      }
      break;
    }
  }
  std::fclose(in);
  if (ok) ok = writer.Commit();
  if (!ok && reason && reason->empty()) *reason = writer.Error();
  if (!ok) writer.Abort();
  return ok ? 1 : 0;
}

void CopyScenePictures(ZQR_HANDLE* scene, const ZQRExportOptions* options) {
  std::string outDir = OutputFolder(options);
  if (outDir.size() > 1 && IsSeparator(outDir.back())) outDir.pop_back();
  ZQR_HANDLE object{};
  zqGetValueDataHandle(scene, 0, ZQM_OBJECT, &object);
  for (int n = 0; zqIsValidHandle(&object) && n < kMaxObjects; ++n) {
    int32_t count = 0;
    zqGetValueSint32(&object, 0, ZQM_PICTURE, &count);
    if (count > 0) {
      int pos = ProgressGetPosition();
      ProgressAddRange(ProgressGetRange() + 100 * count);
      ZQR_HANDLE pictures{};
      zqGetValueDataHandle(&object, 0, ZQM_PICTURE, &pictures);
      for (int32_t p = 0; p < count; ++p, pos += 100) {
        std::string name = ReadString(&pictures, p, ZQM_FILENAME);
        size_t cut = name.rfind('/');
        if (cut == std::string::npos) cut = name.rfind('\\');
        if (cut == std::string::npos) continue;
        char separator = name[cut];
        std::string file = name.substr(cut + 1);
        ProgressSetText((options->overwritePicture == 1 ? "overwrite picture >> " : "copy picture >> ") + file);
        std::string destination = outDir + separator + file;
        std::string reason;
        std::string source = LocateImageFile(name, &reason);
        const std::optional<std::string> target = source.empty() ? std::nullopt : NativePathOf(destination, "picture copy");
        if (!target && reason.empty()) reason = "the copy's name has no form here";
        int copied = target ? CopyPictureFile(source, *target, options->overwritePicture != 1, &reason) : 0;
        if (!copied)
          LogWarning("ExportZQR: picture \"" + name + "\" was not copied to \"" + destination + "\" (" + reason +
                     "); the scene keeps its name");
        if (cut != 0) {
          // A failed copy keeps the source name, which still finds the picture.
          if (copied) {
            std::string relative = std::string(".") + separator + file;
            zqSetValue(&pictures, p, ZQM_FILENAME, relative.data());
          }
          ProgressSetPosition(pos);
        }
      }
    }
    ZQR_HANDLE next{};
    if (zqGetValueDataHandle(&object, 0, ZQM_NEXT, &next) != ZQR_SUCCESS) break;
    object = next;
  }
}

int SaveZqrFile(ZQR_HANDLE* scene, const ZQRExportOptions* options) {
  std::string name;
  if (options->useOutputFileName) {
    name = options->outputFileName;
  } else {
    std::string sceneName = ReadString(scene, 0, ZQM_NAME);
    if (!sceneName.empty()) {
      name = SanitizeFileName(sceneName);
      if (name != sceneName)
        LogWarning("ExportZQR: the scene name \"" + sceneName + "\" became the file name \"" + name + "\"");
    }
  }
  if (name.empty()) {
    LogError("ExportZQR: no scene file written: neither an output file name nor a scene name");
    return 0;
  }
  bool binary = options->outputFileType != 0;
  const std::optional<std::string> named =
      NativePathOf(kxplat::JoinPath(OutputFolder(options), name + (binary ? ".zqb" : ".zqa")), "scene file");
  if (!named) return 0;
  const std::string& path = *named;
  uint32_t attribute = binary ? kAttrBinary : 0;
  uint32_t flags = options->fileAttribute;
  if (flags & kFileHex) attribute |= kAttrHex;
  if (!(flags & kFileComment)) attribute |= kAttrNoHexComment;
  if (!(flags & kFileTab)) attribute |= kAttrNoTabs;
  if (!(flags & kFileViewDefault)) attribute |= kAttrOptimize;
  if (flags & kFileOptimize) attribute |= kAttrShortForms;

  std::string reason;
  if (!kxplat::CanReplaceFile(path, &reason)) {
    LogError("ExportZQR: cannot write the scene file \"" + path + "\": " + reason);
    return 0;
  }
  int32_t detail = 0;
  errno = 0;
  g_fileWarnings = 0;
  // The file waits under its temporary name until the warnings are known, so
  // an export that fails on them leaves the earlier file as it was.
  kxplat::FileBatch batch;
  zquFIOSetWarningCallback(&FileWarning);
  int result = zquExportZQRFile(scene, 0, attribute, path.c_str(), &detail);
  int err = errno;
  zquFIOSetWarningCallback(nullptr);
  if (result != 0) {
    LogError("ExportZQR: cannot write the scene file \"" + path + "\": error " + std::to_string(result) +
             (err && g_fileWarnings == 0 ? std::string(" (") + std::strerror(err) + ")" : std::string()) +
             (g_fileWarnings ? "; the warnings above name what it could not hold" : ""));
    return 0;
  }
  if (g_fileWarnings > 0) {
    batch.Drop();
    LogError("ExportZQR: the scene file \"" + path + "\" is not written: " + std::to_string(g_fileWarnings) +
             " value(s) would not read back as the scene holds them; the warnings above name them");
    return 0;
  }
  std::string placeError;
  if (!batch.PutInPlace(&placeError)) {
    LogError("ExportZQR: cannot write the scene file \"" + path + "\": " + placeError);
    return 0;
  }
  return 1;
}

bool RunZqrExport(ZQR_HANDLE* scene, const ZQRExportOptions* options) {
  // What an earlier, stopped export left in a folder this one writes to is
  // named in the script log.
  struct LeftoversToLog {
    kxplat::LeftoverSink before =
        kxplat::SetLeftoverSink([](const char* line) { LogWarning(std::string("ExportZQR: ") + line); });
    ~LeftoversToLog() { kxplat::SetLeftoverSink(before); }
  } leftovers;
  zqSysInitSystem();
  ClearFindings();
  ConvertXsiScene(scene, options);
  zqSetValueString(scene, 0, ZQM_EDITORNAME, kEditorName);
  bool ok = true;
  std::string folder = OutputFolder(options);
  if (!IsDirectory(folder)) {
    std::string reason;
    if (MakeDirectories(folder, &reason) != 0) {
      LogError("ExportZQR: cannot create the output folder \"" + folder + "\": " + reason);
      ok = false;
    }
  }
  if (ok) {
    ProgressSetText("output picture...");
    ProgressReset();
    if (options->outputPicture == 1) CopyScenePictures(scene, options);
    ProgressSetText("saveing zqr file...");
    ProgressSetPosition(ProgressGetPosition() + 100);
    ok = SaveZqrFile(scene, options) == 1;
    ProgressFinish();
  }
  // What the scene file holds otherwise than the scene does fails the export.
  if (ReportFindings()) ok = false;
  zqSysExitSystem();
  zqInitHandle(scene, ZQM_SCENE);
  return ok;
}

bool ExportZQRScripted(const std::string& kxrArg, const std::string& outArg, const std::string& fnameArg) {
  auto notDefault = [](const std::string& s) { return strcasecmp(s.c_str(), "Default") == 0 ? std::string() : s; };
  std::string kxr = notDefault(kxrArg), out = notDefault(outArg), fname = notDefault(fnameArg);
  ZQR_HANDLE scene{};
  zqInitHandle(&scene, ZQM_SCENE);
  ExportSettings settings;
  ZQRExportOptions options;
  settings.LoadExportOptions(&options, kxr.empty() ? nullptr : kxr.c_str());
  if (!out.empty() && !CopyField(options.outputDirName, out, "output folder")) return false;
  if (!fname.empty()) {
    options.useOutputFileName = 1;
    if (!CopyField(options.outputFileName, fname, "output file name")) return false;
  }
  return RunZqrExport(&scene, &options);
}

}  // namespace xsiexp
