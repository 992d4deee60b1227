// Program entry and the batch conversion of "ZqrToKxGui StandAlone".
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <climits>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZqrToKx.h"
#include "frontend/dialogs.h"
#include "frontend/zqkg.h"
#include "library.h"
#include "platform/atomic_file.h"
#include "platform/file_batch.h"
#include "platform/file_names.h"
#include "platform/module.h"
#include "platform/runtime_names.h"
#include "zqrfile.h"
#include "zqrupgrade.h"
#include "zqrxml.h"

namespace zqkg {


namespace {

constexpr char kUsage[] = "usage: ZqrToKxGui StandAlone <source> [switches]\n";

enum class TargetResult { kDone, kUnavailable, kFailed };

// The closing lines of a run: errors and warnings of every entry converted.
std::vector<std::string> gEntryCounts;
// An entry converted past a fault of its option resource.
bool gResourceWarned = false;

std::string Counted(int n, const char* what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// The files the entry being converted put in place, as the converter names
// them once they are there.
std::vector<std::string> gEntryFiles;

void NoteEntryFile(KXCOutputFileInfo* info) {
  if (info) gEntryFiles.emplace_back(info->path, strnlen(info->path, sizeof info->path));
}

void NoteEntryCounts(const char* target, const char* entry, int errors, int warnings) {
  gEntryCounts.push_back(std::string(target) + ", entry \"" + entry + "\": " + Counted(errors, "error") + ", " +
                         Counted(warnings, "warning"));
}

struct BatchRequest {
  std::string source;
  std::string resource;
  std::string outFolder;
  std::optional<std::string> outName;
  // The same as option resource texts (CP932), as the records hold names.
  std::string outFolderText;
  std::optional<std::string> outNameText;
  std::string entryName;   // as the resource holds it (CP932)
  std::string entryShown;  // as given
  bool targets[kTargetCount] = {};
  bool anyTarget = false;
  bool zqr = false, fbx = false, xml = false;
  bool selectEntry = false, allEntries = false, nameFlag = false;
  bool nameChanged = false;
  bool switchIgnored = false;
};

void CopyField(char* dst, size_t size, const std::string& text) {
  std::strncpy(dst, text.c_str(), size - 1);
  dst[size - 1] = '\0';
}

std::string CurrentFolder() {
  std::error_code ec;
  std::string cwd = std::filesystem::current_path(ec).string();
  return ec ? std::string(".") : cwd;
}

// "in <folder>: a, b; in <other>: c", folders absolute, in the order met.
std::string FilesByFolder(const std::vector<std::string>& paths) {
  std::vector<std::pair<std::string, std::string>> folders;
  for (const std::string& path : paths) {
    const std::filesystem::path full = MakeAbsolutePath(path, CurrentFolder());
    const std::string folder = full.parent_path().string(), name = full.filename().string();
    auto it = std::find_if(folders.begin(), folders.end(), [&](const auto& f) { return f.first == folder; });
    if (it == folders.end()) folders.emplace_back(folder, name);
    else it->second += ", " + name;
  }
  std::string text;
  for (const auto& [folder, names] : folders) text += (text.empty() ? "in " : "; in ") + folder + ": " + names;
  return text;
}

// Restores the caller's folder: the batch works from the source's folder.
struct FolderGuard {
  std::string saved = CurrentFolder();
  ~FolderGuard() {
    if (::chdir(saved.c_str()) != 0) { /* the folder went away; nothing to go back to */ }
  }
};

bool IsValueSwitch(const char* s) {
  static const char* const kValue[] = {"-d", "-dd", "-r", "-rp", "-f", "-fd", "-e"};
  for (const char* v : kValue)
    if (::strcasecmp(s, v) == 0) return true;
  return false;
}

bool IsKnownSwitch(const char* s) {
  static const char* const kPlain[] = {"-zqr", "-fbx", "-xml", "-ea"};
  for (const char* v : kPlain)
    if (::strcasecmp(s, v) == 0) return true;
  for (int row = 0; row < kTargetCount; ++row)
    if (::strcasecmp(s, GetTargetInfo(row).batchSwitch) == 0) return true;
  return IsValueSwitch(s);
}

bool IsHelpSwitch(const std::string& s) { return s == "--help" || s == "-h" || s == "-?"; }

void PrintHelp(FILE* out) {
  std::fputs(kUsage, out);
  std::fputs(
      "\nConverts <source> (.zqa, .zqb or .xml scene) with the options of <source>.kxr beside it.\n"
      "A scene of the older generation 0.90 is upgraded through Zqr0_90.so beside this program.\n"
      "Targets (none given and no -zqr/-xml/-fbx: every target):\n",
      out);
  for (int row = 0; row < kTargetCount; ++row)
    std::fprintf(out, "  %-7s %s\n", GetTargetInfo(row).batchSwitch, GetTargetInfo(row).target);
  std::fputs(
      "Switches:\n"
      "  -d <folder>   output folder (each target writes into its own subfolder)\n"
      "  -dd <folder>  output folder, without the targets' subfolders\n"
      "  -r <file>     option resource (.kxr) to use instead of <source>.kxr\n"
      "  -rp <file>    as -r, but the resource is never written\n"
      "  -f <name>     output file name instead of the scene's name\n"
      "  -fd <name>    the same as -f\n"
      "  -e <entry>    convert with the named entry of the resource (added if missing)\n"
      "  -ea           convert with every entry of the resource\n"
      "  -zqr          write a copy of the scene as .zqa (.zqb for a binary scene)\n"
      "  -xml          write a copy of the scene as .xml\n"
      "  -fbx          accepted; converts no target by itself\n"
      "  -h, -?, --help  this text\n"
      "Exit status: 0 done, 1 failed or an error was reported (an option resource whose lock another program\n"
      "held too long), 2 bad command line (an empty value, a resource that is the scene, one of its pictures or\n"
      "no regular file), 3 converted but the runtime data does not hold the whole scene as it is: a picture\n"
      "did not become a texture, the converter changed a skin's weights, lost triangles or coordinates to a\n"
      "fixed-point position format, left out or changed other scene data (a light or camera kind, a camera\n"
      "that shows no view, an instance, a zero scale, UV sets, textures or texture stages past the target's\n"
      "limits, UVs outside their format, a rotation the 16-bit angles turn the other way ...; \"not kept\"\n"
      "lines count each kind per entry), one item's file was written over by another's, a scene copy could\n"
      "not hold a value as the scene does, an output name was changed, an unknown switch was ignored or the\n"
      "option resource had a fault the run went past (each named on standard error).\n",
      out);
}

// A resource the run may not use: said, and the run ends as a bad command line.
bool RefuseResource(const BatchRequest& req, ZQR_HANDLE* scene, bool whole, FILE* err) {
  const std::string why = RefusedResource(req.resource, req.source, scene, whole);
  if (why.empty()) return true;
  std::fprintf(err, "ZqrToKxGui: the option resource \"%s\" %s; it is not used or written (name another with -r)\n",
               req.resource.c_str(), why.c_str());
  return false;
}

bool ParseSwitches(const std::vector<std::string>& tokens, const std::string& startFolder, BatchRequest& req,
                   FILE* err) {
  for (size_t i = 2; i < tokens.size(); ++i) {
    const char* t = tokens[i].c_str();
    bool matched = false;
    for (int row = 0; row < kTargetCount; ++row) {
      if (::strcasecmp(t, GetTargetInfo(row).batchSwitch) == 0) {
        req.targets[row] = true;
        req.anyTarget = true;
        matched = true;
      }
    }
    if (matched) continue;
    std::string value;
    if (IsValueSwitch(t)) {
      if (i + 1 >= tokens.size()) {
        std::fprintf(err, "ZqrToKxGui: the switch \"%s\" needs a value\n", t);
        return false;
      }
      value = tokens[++i];
      if (value.empty()) {
        std::fprintf(err, "ZqrToKxGui: the switch \"%s\" needs a value, not an empty one\n", t);
        return false;
      }
      if (IsKnownSwitch(value.c_str())) {
        std::fprintf(err, "ZqrToKxGui: the switch \"%s\" needs a value, not the switch \"%s\"\n", t, value.c_str());
        return false;
      }
    }
    auto is = [t](const char* s) { return ::strcasecmp(t, s) == 0; };
    // The option resource stores folders, names and entries in quotes and
    // has no escape: a '"' would end the stored text early.
    if ((is("-d") || is("-dd") || is("-f") || is("-fd") || is("-e")) && value.find('"') != std::string::npos) {
      std::fprintf(err, "ZqrToKxGui: %s cannot hold '\"': %s\n",
                   is("-e") ? "an entry name" : (is("-f") || is("-fd")) ? "an output name" : "an output folder",
                   value.c_str());
      return false;
    }
    // The records name folders and files in their own text (CP932).
    auto recordText = [&](const std::string& name, const char* what, std::string* text) {
      std::string why;
      const std::optional<std::string> converted = kxplat::TextFromFileName(name, &why);
      if (!converted)
        std::fprintf(err, "ZqrToKxGui: %s \"%s\" %s: an option resource cannot name it\n", what, name.c_str(),
                     why.c_str());
      else
        *text = *converted;
      return converted.has_value();
    };
    if (is("-d") || is("-dd")) {
      req.outFolder = MakeAbsolutePath(value, startFolder);
      if (is("-dd")) SetOutputAddPathSwitch(false);
      if (!recordText(req.outFolder, "the output folder", &req.outFolderText)) return false;
      if (req.outFolderText.size() >= sizeof(KXRConvertOptions::outputDirName)) {
        std::fprintf(err, "ZqrToKxGui: the output folder is longer than %zu bytes: %s\n",
                     sizeof(KXRConvertOptions::outputDirName) - 1, req.outFolder.c_str());
        return false;
      }
    } else if (is("-r") || is("-rp")) {
      req.resource = MakeAbsolutePath(value, startFolder);
      if (is("-rp")) SetProtectedMode(true);
    } else if (is("-f") || is("-fd")) {
      req.outName = value;
      req.nameFlag = true;
      if (!recordText(value, "the output name", &req.outNameText.emplace())) return false;
      // The converter keeps letters and digits of a file name; what it
      // changes is said before the files appear under another name.
      const std::string kept = kxplat::RuntimeName(*req.outNameText);
      if (kept != *req.outNameText) {
        std::fprintf(err,
                     "ZqrToKxGui: warning: the output name \"%s\" becomes \"%s\": file names keep only letters and "
                     "digits\n",
                     value.c_str(), kept.c_str());
        req.nameChanged = true;
      }
    } else if (is("-zqr")) {
      req.zqr = true;
    } else if (is("-fbx")) {
      req.fbx = true;
    } else if (is("-xml")) {
      req.xml = true;
    } else if (is("-e")) {
      // Given in the file system's text (UTF-8), held in the resource's.
      std::string why;
      const std::optional<std::string> text = EntryNameText(value, &why);
      if (!text) {
        std::fprintf(err, "ZqrToKxGui: the entry name \"%s\" %s: an option resource cannot hold it\n", value.c_str(),
                     why.c_str());
        return false;
      }
      req.entryName = *text;
      req.entryShown = value;
      if (!req.allEntries) req.selectEntry = true;
    } else if (is("-ea")) {
      req.allEntries = true;
      req.selectEntry = false;
    } else {
      // A misspelt target or switch would otherwise look like a run that
      // did what was asked.
      std::fprintf(err, "ZqrToKxGui: warning: unknown switch \"%s\" ignored (see --help)\n", t);
      req.switchIgnored = true;
    }
  }
  // -rp names a resource that must be there: the run would otherwise go on
  // with defaults nobody asked for.
  if (GetProtectedMode() && !IsRegularFile(req.resource)) {
    std::fprintf(err, "ZqrToKxGui: the option resource \"%s\" given with -rp is missing or not a file\n",
                 req.resource.c_str());
    return false;
  }
  if (!req.anyTarget && !req.zqr && !req.fbx && !req.xml)
    for (bool& t : req.targets) t = true;
  if (!RefuseResource(req, nullptr, false, err)) return false;
  return true;
}

// The output folder and name given (-d, -f), in the record's text.
void ApplyOutputToEntry(KXRConvertOptions* o, const BatchRequest& req) {
  if (!o) return;
  if (!req.outFolder.empty()) CopyField(o->outputDirName, sizeof o->outputDirName, req.outFolderText);
  if (req.outNameText) {
    CopyField(o->outputFileName, sizeof o->outputFileName, *req.outNameText);
    o->useOutputFileName = 1;
  }
}

// The batch's in-memory changes to an entry before it converts.
void ApplyRequestToEntry(KXRConvertOptions* o, const BatchRequest& req) {
  if (!o) return;
  ApplyOutputToEntry(o, req);
  if (req.nameFlag) o->addSceneName = 0;
  o->outputLogFile = 1;
}

// What another program stored meanwhile stays; an entry both stored is kept
// twice, and that is said.
int32_t BatchMergeEvent(void*, const char* chunk, const char* entry, int32_t kind, const char* fields) {
  if (kind == KXR_MERGE_KEPT_BOTH)
    OptionResourceWarning(std::string("option resource: chunk ") + chunk + ", entry \"" + entry +
                          "\" was stored by another program while this run read the resource; both are kept, this "
                          "run's as \"" +
                          fields + "\"");
  return KXR_MERGE_BOTH;
}

// A missing or broken resource: repaired in memory, written back unless
// protected or no scene was read (a file that is no scene gets no resource).
// False when the write failed the run (its lock stayed held by another).
bool RepairResource(int row, int r, const BatchRequest& req, bool sceneRead, FILE* out, FILE* err) {
  KxrOptions* list = GetTargetList(row);
  if (req.selectEntry) {
    if (r == KXR_FILE_NOENTRY) {
      SelectOrAddEntry(req.entryName.c_str());
    } else {
      kxrDeleteEntryKxrOptions(list, list->current);
      kxrAddEntryKxrOptions(list, req.entryName.c_str());
    }
  }
  SetCurrentEntry(row, list->current);
  ApplyOutputToEntry(
      list->count > 0 ? static_cast<KXRConvertOptions*>(list->entries[list->current].data) : nullptr, req);
  if (GetProtectedMode()) {
    // -rp: a resource the run must not write, so nothing mends it.
    const char* fault = ResourceFault(req.resource);
    if (r == KXR_FILE_NOFILE && !fault) fault = "missing or cannot be read";
    if (fault)
      OptionResourceWarning("the option resource " + req.resource + " (-rp) is " + fault +
                            "; it is not written, and the defaults are used");
    else
      OptionResourceWarning("the option resource " + req.resource + " (-rp) holds no entry of " +
                            list->getType()->name + "; it is not written, and the defaults are used");
    return true;
  }
  if (!sceneRead) {
    std::fprintf(out, "    option file not written: no scene was read.\n");
    return true;
  }
  bool rows[kTargetCount] = {};
  rows[row] = true;
  const ResourceWrite written = WriteResourceFile(
      req.resource,
      [&rows](const std::string& path, const auto& beforeReplacing) {
        return MergeAndWriteRows(path.c_str(), rows, &BatchMergeEvent, nullptr, beforeReplacing);
      },
      "the defaults", "the defaults are used");
  // The merge may have moved the records and renamed this run's entry.
  SetCurrentEntry(row, list->current);
  if (written == ResourceWrite::kBusy) return false;
  const bool ok = written == ResourceWrite::kWritten;
  if (r == KXR_FILE_NOFILE) {
    if (ok)
      std::fprintf(out, "    Create new option file.\n    load of default option.\n");
    else
      std::fprintf(err, "    Can't open option file.\n    load of default option.\n");
  } else if (ok) {
    std::fprintf(out, "    Create new entry \"%s\"\n    load of default option.\n",
                 list->count > 0 ? ShownEntryName(list->entries[list->current].name).c_str() : "");
  } else {
    std::fprintf(err, "    No entry convert option.\n    load of default option.\n");
  }
  return true;
}

TargetResult BatchConvertTarget(ZQR_HANDLE* scene, bool sceneRead, int32_t ioError, const std::string& readFailure,
                                int row, const BatchRequest& req, bool& sawFailure, FILE* out, FILE* err) {
  if (!BindTargetLibrary(row)) return TargetResult::kUnavailable;
  LibraryFunctions& fn = *GetTargetRow(row).fn;
  SetTargetBusy(row);
  KxrOptions* list = GetTargetList(row);
  TakeResourceWarnings();
  SetResourceChunk(list->getType()->name);
  int r = kxrReadFileOptions(req.resource.c_str(), list);
  SetResourceChunk(nullptr);
  SetCurrentEntry(row, list->current);  // the read replaced every record
  KeepOptionBase(row, r == KXR_FILE_DONE);
  if (r == KXR_FILE_DONE) WarnOfCutChunk(req.resource, CutChunk(req.resource), list);
  if (req.selectEntry) {
    SelectEntryByName(req.entryName.c_str());
    std::fprintf(out, "    select entry \"%s\"\n", req.entryShown.c_str());
  }
  TargetResult result = TargetResult::kDone;
  if (r == KXR_FILE_FAIL) {
    std::fprintf(err, "    Load error kxr file.\n\t\"%s\"\n", req.resource.c_str());
    result = TargetResult::kFailed;
  } else if (r != KXR_FILE_DONE && !RepairResource(row, r, req, sceneRead, out, err)) {
    result = TargetResult::kFailed;  // the lock stayed held: said, nothing converted
  }

  // The resource's faults bear on every entry of this target; the first
  // converted counts them.
  int resourceWarnings = TakeResourceWarnings();
  if (result == TargetResult::kDone) {
    int first = req.allEntries ? 0 : list->current;
    int last = req.allEntries ? list->count - 1 : list->current;
    if (req.allEntries) std::fprintf(out, "    select all entry.\n");
    std::fprintf(out, "\n");
    char exporter[kPathSize];
    std::snprintf(exporter, sizeof exporter, "%s %s [%s.DLL]", kExporterTool, kExporterVersion,
                  GetLibrarySettings(row).dllName.c_str());
    std::fprintf(out, "%s\n", exporter);
    fn.setExporterName(exporter);
    fn.setErrorCallback(&ConverterErrorCallback);
    fn.setWarningCallback(&ConverterWarningCallback);
    fn.setPrintLogCallback(&WriteLogText);
    // No file list in the batch, but an entry that reported errors names
    // the files it kept. A failed entry puts none of its files in place;
    // the converter names them.
    fn.setOutputFileCallback(&NoteEntryFile);

    if (!sceneRead) {
      // Standard error names the cause; nothing was read, so no log is
      // started for it.
      (void)ioError, (void)readFailure;
      result = TargetResult::kFailed;
    }
    for (int e = first; sceneRead && e <= last; ++e) {
      const char* entryName = list->entries[e].name;
      const std::string shownEntry = ShownEntryName(entryName);
      std::fprintf(out, "    ZQR      : %s\n", GetSourcePath().c_str());
      std::fprintf(out, "    kxr name : %s\n", req.resource.c_str());
      std::fprintf(out, "    kxr entry: %s\n", shownEntry.c_str());
      SetCurrentEntry(row, e);
      KXRConvertOptions* o = GetCurrentOptions();
      ApplyRequestToEntry(o, req);
      KXRConvertOptions copy;
      std::memcpy(&copy, o, sizeof copy);
      std::string dir = ApplyOutputAddPath(
          row, std::string(copy.outputDirName, strnlen(copy.outputDirName, sizeof copy.outputDirName)));
      if (dir.size() >= sizeof copy.outputDirName) {
        // A cut folder name would put the data somewhere else entirely.
        std::fprintf(err, "ZqrToKxGui: %s, entry \"%s\": the output folder is longer than %zu bytes: %s\n",
                     GetTargetInfo(row).target, shownEntry.c_str(), sizeof copy.outputDirName - 1, dir.c_str());
        result = TargetResult::kFailed;
        continue;
      }
      CopyField(copy.outputDirName, sizeof copy.outputDirName, dir);
      // Shown as the file system names it; the record keeps its own text.
      const std::string shownDir = kxplat::FileNameFromText(dir).value_or(dir);
      std::fprintf(out, "    out dir  : %s\n", shownDir.c_str());
      if (req.outName) std::fprintf(out, "    out name : %s\n", req.outName->c_str());
      std::fprintf(out, "\n");
      std::fflush(out);
      KeepRunInputs(fn, req.resource);
      if (const std::string clash = LogReplacesRunInput(); !clash.empty()) {
        std::fprintf(err, "ZqrToKxGui: %s, entry \"%s\": %s\n", GetTargetInfo(row).target, shownEntry.c_str(),
                     clash.c_str());
        result = TargetResult::kFailed;
        continue;
      }
      fn.printLog("%s\n\n", exporter);
      fn.printLog("    ZQR      : %s\n", GetSourcePath().c_str());
      fn.printLog("    kxr name : %s\n", req.resource.c_str());
      fn.printLog("    kxr entry: %s\n", shownEntry.c_str());
      fn.printLog("    out dir  : %s\n", shownDir.c_str());
      if (req.outName) fn.printLog("    out name : %s\n", req.outName->c_str());
      fn.printLog("\n");
      TakeConverterErrors();
      TakeConverterWarnings();
      gEntryFiles.clear();
      int rc = fn.output(scene, GetTargetChunkType(row), &copy);
      // The converter goes on past errors in the scene (a missing vertex, a
      // weight on a node outside the object), leaving out what they name.
      const int errors = TakeConverterErrors();
      const int fromResource = std::exchange(resourceWarnings, 0) + CountValueWarnings(list->getType()->name, entryName);
      if (fromResource > 0) gResourceWarned = true;
      NoteEntryCounts(GetTargetInfo(row).target, shownEntry.c_str(), errors, TakeConverterWarnings() + fromResource);
      ReportNotKept(GetTargetInfo(row).target, shownEntry.c_str(), err);
      if (rc == 0 && errors > 0) {
        const std::string log = MakeAbsolutePath(LogFilePath(), CurrentFolder());
        // What it wrote stays: the user needs to know which files hold the
        // data the errors left out.
        const std::string kept = gEntryFiles.empty() ? "; it wrote no file"
                                                     : "; the files it wrote are kept (" +
                                                           std::to_string(gEntryFiles.size()) + ", " +
                                                           FilesByFolder(gEntryFiles) + ")";
        std::fprintf(err, "ZqrToKxGui: %s, entry \"%s\": the conversion reported %d error%s and left out what %s%s%s\n",
                     GetTargetInfo(row).target, shownEntry.c_str(), errors, errors == 1 ? "" : "s",
                     errors == 1 ? "it names" : "they name", kept.c_str(),
                     IsRegularFile(log) ? (" (see " + log + ")").c_str() : "");
        fn.printLog("The conversion reported %d error%s and left out what %s%s.\n", errors, errors == 1 ? "" : "s",
                    errors == 1 ? "it names" : "they name", kept.c_str());
        result = TargetResult::kFailed;
      }
      if (rc != 0) {
        SetErrorStream(nullptr);  // the closing line says nothing the user needs
        fn.error(900, "export.\n");
        SetErrorStream(err);
        const std::string log = MakeAbsolutePath(LogFilePath(), CurrentFolder());
        std::fprintf(err, "ZqrToKxGui: %s, entry \"%s\": conversion failed with code %d%s\n",
                     GetTargetInfo(row).target, shownEntry.c_str(), rc,
                     IsRegularFile(log) ? (" (see " + log + ")").c_str() : " (no log could be written)");
        result = TargetResult::kFailed;
      }
      std::fprintf(out, "\n");
      std::time_t now = std::time(nullptr);
      char when[64] = "";
      ctime_r(&now, when);
      fn.printLog("end of convert : %s\n\n", when);
    }
  }
  fn.setErrorCallback(nullptr);
  fn.setWarningCallback(nullptr);
  fn.setPrintLogCallback(nullptr);
  fn.setOutputFileCallback(nullptr);
  ForgetRunInputs(fn);
  ClearTargetBusy(row);
  UnbindTargetLibraryIfIdle(row);
  if (result == TargetResult::kFailed) sawFailure = true;
  return result;
}

// What RunBatch set up for the scene and its targets, undone.
void EndBatchRun() {
  zqSysExitSystem();
  FreeTargetOptionLists();
  SetTextureFailureStream(nullptr);
  SetErrorStream(nullptr);
  SetWarningStream(nullptr);
  SetLockWaitStream(nullptr);
}

}  // namespace

// Exit status of a batch run whose conversions succeeded but not all as
// asked: a picture that did not become a texture, a skin whose weights the
// converter changed, a file written twice, a scene copy that does not hold a
// value as the scene does, an option resource fault the run went past.
constexpr int kExitNotAllKept = 3;

int RunBatch(const std::vector<std::string>& tokens, FILE* out, FILE* err) {
  if (tokens.size() < 2) {
    std::fputs(kUsage, err);
    return 2;
  }
  FolderGuard guard;
  const std::string startFolder = guard.saved;
  BatchRequest req;
  req.source = MakeAbsoluteToBase(tokens[1], startFolder + "/");
  if (!IsRegularFile(req.source)) {
    std::fprintf(err, "ZqrToKxGui: the source \"%s\" is missing or not a file\n", req.source.c_str());
    return 1;
  }
  if (::access(req.source.c_str(), R_OK) != 0) {
    std::fprintf(err, "ZqrToKxGui: the source \"%s\" cannot be read\n", req.source.c_str());
    return 1;
  }
  SetSourcePath(req.source);
  req.resource = ReplaceExtensionPart(req.source, ".kxr");
  SetOutputAddPathSwitch(true);
  SetProtectedMode(false);
  SetConvertingRow(kNoTarget);
  if (!ParseSwitches(tokens, startFolder, req, err)) return 2;

  FreeTargetOptionLists();
  InitTargetOptionLists();
  zqSysInitSystem();
  zqSysSetErrorCallback(&SceneErrorCallback);
  if (::chdir(GetDirectoryPart(req.source).c_str()) != 0) {
    std::fprintf(err, "ZqrToKxGui: cannot enter the folder of \"%s\"\n", req.source.c_str());
  }

  bool failed = false;
  SetTextureFailureStream(err);
  SetErrorStream(err);
  SetWarningStream(err);
  SetLockWaitStream(err);
  TakeTextureFailures();
  TakeChangedWeights();
  TakeNotKept();
  TakeChangedPositions();
  gEntryCounts.clear();
  gResourceWarned = false;
  TakeResourceFaults();
  // What the scene files refuse while the scene is read (an ID held twice)
  // and the names a text copy cannot hold are said on standard error.
  static FILE* warningStream = nullptr;
  static int sceneFileWarnings = 0;
  warningStream = err;
  sceneFileWarnings = 0;
  zquFIOSetWarningCallback([](int32_t, const char* text) {
    ++sceneFileWarnings;
    if (warningStream) std::fprintf(warningStream, "ZqrToKxGui: warning: %s\n", text);
  });
  ZQR_HANDLE scene{};
  uint32_t attribute = 0;
  int32_t ioError = 0;
  bool sceneRead = false;
  std::string readFailure;
  FileKind kind = GetFileKind(req.source);
  if (kind == kKindXmlScene) {
    zquXMLImportZQRFile(&scene, req.source.c_str(), 0, &ioError);
    sceneRead = ioError == 0;
    if (!sceneRead) readFailure = SceneReadFailureText(true, ioError, ioError);
  } else if (kind != kKindFbx && kind != kKindAnimation) {
    int rc = zquImportZQRFile(&scene, req.source.c_str(), &attribute, &ioError);
    sceneRead = rc == 0;
    if (rc == ZQRFILE_ERR_OLDVERSION) {
      // A 0.90 scene: the 0.90 library beside the program reads it, and the
      // upgrade rebuilds it as a scene of this generation.
      const std::string library = GetProgramFolder() + ZQRUPGRADE_LIBRARY_NAME;
      if (!zqUpgradeLoadLibrary(library.c_str())) {
        readFailure = "a scene of the older generation 0.90, and the 0.90 library " + library +
                      " is missing or lacks an export";
      } else if (zqUpgradeZqr090(&scene, req.source.c_str(), library.c_str(), &attribute, &ioError) == 1) {
        sceneRead = true;
      } else {
        readFailure = "a scene of the older generation 0.90 that the 0.90 library " + library +
                      " cannot read (detail " + std::to_string(ioError) + ")";
      }
    } else if (!sceneRead) {
      readFailure = SceneReadFailureText(false, rc, ioError);
    }
  } else {
    readFailure = "FBX and animation files are not converted in the batch";
  }
  if (!sceneRead) {
    std::fprintf(err, "ZqrToKxGui: the scene \"%s\" cannot be read: %s\n", req.source.c_str(), readFailure.c_str());
    failed = true;
  }
  // A picture of the scene named as the resource: nothing is written.
  if (!RefuseResource(req, sceneRead ? &scene : nullptr, true, err)) {
    zquFIOSetWarningCallback(nullptr);
    EndBatchRun();
    return 2;
  }

  auto writeCopy = [&](const char* ext, bool asXml) {
    std::string backup;
    std::string path = MakeSceneOutputPath(req.source, req.outFolder, req.outName ? &*req.outName : nullptr,
                                           req.nameFlag, ext, &backup);
    if (path.empty()) {
      std::fprintf(err, "ZqrToKxGui: no place to write the %s copy of \"%s\"\n", ext, req.source.c_str());
      failed = true;
      return;
    }
    if (!backup.empty()) {
      std::fprintf(out, "    backup   : %s\n", backup.c_str());
      SetSourcePath(backup);
    }
    // A copy that is a link: the file it leads to, or shares its data
    // with, is written.
    kxplat::LinksWrittenThrough links;
    int32_t error = 0;
    if (asXml)
      zquXMLExportZQRFile(&scene, 0, path.c_str(), 0, &error);
    else if (int rc = zquExportZQRFile(&scene, 0, attribute, path.c_str(), &error); rc != 0)
      error = rc;
    if (error != 0) {
      // A file that could not be opened says why (a link that leads nowhere,
      // a file or folder that may not be written).
      std::string why;
      if (kxplat::CanReplaceFile(path, &why)) why.clear();
      std::fprintf(err, "ZqrToKxGui: writing \"%s\" failed (code %d)%s%s\n", path.c_str(), int(error),
                   why.empty() ? "" : ": ", why.c_str());
      failed = true;
    } else {
      std::fprintf(out, "    %s file : %s\n", asXml ? "xml" : "zqr", path.c_str());
    }
  };
  if (sceneRead && req.zqr) writeCopy((attribute & 0x80000000u) ? ".zqb" : ".zqa", false);
  if (sceneRead && req.xml) writeCopy(".xml", true);
  zquFIOSetWarningCallback(nullptr);

  int available = 0;
  for (int row = 0; row < kTargetCount; ++row) {
    if (!req.targets[row]) continue;
    TargetResult r = BatchConvertTarget(&scene, sceneRead, ioError, readFailure, row, req, failed, out, err);
    if (r == TargetResult::kUnavailable) {
      std::fprintf(err, "ZqrToKxGui: %s skipped: no usable converter library at %s\n", GetTargetInfo(row).target,
                   TargetLibraryPath(row).c_str());
      // Only an explicitly requested target makes the run fail.
      if (req.anyTarget) failed = true;
    } else {
      ++available;
    }
  }
  bool wantedTargets = false;
  for (bool t : req.targets) wantedTargets = wantedTargets || t;
  if (wantedTargets && available == 0 && !failed) {
    std::fprintf(err, "ZqrToKxGui: no converter library could be bound\n");
    failed = true;
  }

  EndBatchRun();
  for (const std::string& line : gEntryCounts) std::fprintf(out, "    %s\n", line.c_str());
  gEntryCounts.clear();
  const int textureFailures = TakeTextureFailures();
  const int changedWeights = TakeChangedWeights();
  const int notKept = TakeNotKept();
  const int changedPositions = TakeChangedPositions();
  const int replacedOutputs = TakeReplacedOutputs();
  std::fflush(out);
  if (failed) return 1;
  // Everything else converted, but the converter said it did not keep some
  // of the scene (a picture that did not become a texture, a skin's weights,
  // triangles or coordinates a fixed-point format lost, an item's file
  // written over by another's, any other scene data its table lists), a
  // scene copy holds a value not as the scene does, an entry took defaults
  // for what its option resource could not give, an output name was
  // changed or a switch was not understood.
  return textureFailures > 0 || changedWeights > 0 || changedPositions > 0 || notKept > 0 || replacedOutputs > 0 ||
                 sceneFileWarnings > 0 || gResourceWarned || req.nameChanged || req.switchIgnored ||
                 TakeResourceFaults() > 0
             ? kExitNotAllKept
             : 0;
}

int RunProgram(int argc, char** argv, FILE* out, FILE* err) {
  return RunProgramWithDialogs(argc, argv, nullptr, out, err);
}

int RunProgramWithDialogs(int argc, char** argv, const GuiStarter& start, FILE* out, FILE* err) {
  // Ctrl+C, SIGTERM or a closed terminal: the unfinished files go, and the
  // console says so.
  kxplat::StopNotice stopNotice;
  const kxplat::LeftoverSink sink = kxplat::SetLeftoverSink(&LeftoverCallback);
  kxrSetValueWarningCallback(&OptionValueWarning);
  kxrSetReadFaultCallback(&OptionReadFault);
  kxrSetWriteRefusalCallback(&OptionTextRefused);
  InitTargetOptionLists();
  LoadOptionResource("default");
  ReadTargetLibrarySettings();
  std::vector<std::string> tokens;
  for (int i = 1; i < argc; ++i) tokens.emplace_back(argv[i]);
  int status = 2;
  const bool standAlone = !tokens.empty() && ::strcasecmp(tokens[0].c_str(), "StandAlone") == 0;
  if ((!tokens.empty() && IsHelpSwitch(tokens[0])) || (standAlone && tokens.size() >= 2 && IsHelpSwitch(tokens[1]))) {
    PrintHelp(out);
    status = 0;
  } else if (standAlone && tokens.size() >= 2) {
    status = RunBatch(tokens, out, err);
  } else {
    status = RunDialogs(argc, argv, start, err);
  }
  FreeTargetOptionLists();
  kxplat::SetLeftoverSink(sink);
  return status;
}

}  // namespace zqkg
