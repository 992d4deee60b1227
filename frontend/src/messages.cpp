// The front end's side of the converter and scene-library callbacks: the log
// file and the export file list beside the converted data.
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "frontend/zqkg.h"
#include "kxc_not_kept.h"
#include "platform/atomic_file.h"
#include "platform/file_batch.h"
#include "platform/file_names.h"
#include "platform/path.h"
#include "zqrfile.h"
#include "zqrxml.h"

namespace zqkg {
namespace {

std::string gSource;
int gConvertingRow = kNoTarget;

std::string OutputFolder() {
  const KXRConvertOptions* o = GetCurrentOptions();
  if (!o) return std::string();
  std::string dir(o->outputDirName, strnlen(o->outputDirName, sizeof o->outputDirName));
  // The record names the folder in its own text (CP932).
  return kxplat::NativePathFromText(ApplyOutputAddPath(gConvertingRow, dir)).value_or(std::string());
}

std::string BaseName() { return ReplaceExtensionPart(GetFileNamePart(gSource), ""); }
std::string LogFileIn(const std::string& folder) { return kxplat::JoinPath(folder, BaseName() + ".log"); }

MessageWindowSink gMessageWindow = nullptr;

// The batch has no window: there a message reaches only the log file.
void ReportMessage(const std::string& prefix, const char* text) {
  if (gMessageWindow) gMessageWindow(prefix, text ? text : "");
  std::string line = prefix + " " + (text ? text : "") + "\n";
  WriteLogText(line.c_str());
}

}  // namespace

void SetMessageWindowSink(MessageWindowSink sink) { gMessageWindow = sink; }
void ReportToLog(const std::string& prefix, const char* text) { ReportMessage(prefix, text); }

void SetSourcePath(const std::string& path) { gSource = path; }
const std::string& GetSourcePath() { return gSource; }
void SetConvertingRow(int row) { gConvertingRow = row; }
int GetConvertingRow() { return gConvertingRow; }

std::string LogFilePath() { return LogFileIn(OutputFolder()); }
std::string ExportFileListPath() { return kxplat::JoinPath(OutputFolder(), BaseName() + ".lst"); }

std::string LogReplacesRunInput() {
  const KXRConvertOptions* o = GetCurrentOptions();
  std::string why;
  if (o && o->outputLogFile && kxplat::IsKeptInput(LogFilePath(), &why))
    return "the log is not written: " + why + "; the entry is not converted (give it another output folder)";
  return {};
}

void WriteLogText(const char* text) {
  const KXRConvertOptions* o = GetCurrentOptions();
  if (!o || !o->outputLogFile || !text) return;
  const std::string folder = OutputFolder();
  if (folder.empty()) return;
  if (!IsDirectory(folder)) CreateDirectoryPath(folder);
  // The folder's name is converted from the record's text once a line.
  const std::string log = LogFileIn(folder);
  // Appended to in place: a log that is the scene itself is not written.
  if (kxplat::IsKeptInput(log)) return;
  FILE* f = std::fopen(log.c_str(), "a+");
  if (!f) return;
  std::fputs(text, f);
  std::fclose(f);
}

const char* ConverterErrorKindName(int code) {
  switch (code) {
    case 0: return "";
    case 100: return "ZQR data";
    case 101: return "name conflict";
    case 201: return "malloc";
    case 202: return "open file";
    case 300: return "option";
    case 9999: return "fatal";
    default: return "other";
  }
}

const char* SceneErrorName(int32_t code) {
  static const char* const kNames[] = {
      "",
      "ZQR_ERR_OUTOFMEMORY",
      "ZQR_ERR_NOALLOCATE",
      "ZQR_ERR_HANDLE_NULL",
      "ZQR_ERR_HANDLE_NULLPOINTING",
      "ZQR_ERR_HANDLE_TYPE",
      "ZQR_ERR_HANDLE_COUNT",
      "ZQR_ERR_WRONG_COUNT",
      "ZQR_ERR_SET_HANDLE_NULL",
      "ZQR_ERR_SET_HANDLE_NULLPOINTING",
      "ZQR_ERR_SET_HANDLE_TYPE",
      "ZQR_ERR_SET_HANDLE_COUNT",
      "ZQR_ERR_MEMBER_TYPE",
      "",
      "ZQR_ERR_NOTFOUNDTARGET",
      "ZQR_ERR_MISSMATCH_MEMBER",
      "ZQR_ERR_ARRAYPOSITION",
      "ZQR_ERR_STRING_NULL",
      "ZQR_ERR_SYSTEM",
      "ZQR_ERR_BUFFER_NULL",
  };
  if (code == 0x1000000) return "ZQR_ERR_NODATA";
  if (code > 0 && code < int32_t(sizeof kNames / sizeof kNames[0])) return kNames[code];
  return "";
}

namespace {
FILE* gErrorStream = nullptr;
int gConverterErrors = 0;
}  // namespace

void SetErrorStream(FILE* stream) { gErrorStream = stream; }

int TakeConverterErrors() { return std::exchange(gConverterErrors, 0); }

void ConverterErrorCallback(int code, const char* text) {
  ++gConverterErrors;
  char prefix[64];
  std::snprintf(prefix, sizeof prefix, "Error! %s :", ConverterErrorKindName(code));
  ReportMessage(prefix, text);
  if (!gErrorStream) return;
  std::string line = text ? text : "";
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  std::fprintf(gErrorStream, "ZqrToKxGui: error: %s: %s\n", ConverterErrorKindName(code), line.c_str());
}

std::string SceneReadFailureText(bool xml, int result, int32_t detail) {
  // The detail names the kind of item that failed first.
  const std::string codes = " (result " + std::to_string(result) + ", detail " + std::to_string(detail) +
                            (detail ? ": kind of the item that failed)" : ")");
  if (xml) {
    const std::string code = " (code " + std::to_string(result) + ")";
    if (result == ZQRXML_ERR_NOTLOADED) return "not a readable XML scene (not well-formed or no scene in it)" + code;
    if (result == ZQRXML_ERR_DUPLICATEID) return "damaged: two nodes of one object hold one ID" + code;
    if (result == ZQRXML_ERR_SHORTLIST) return "damaged: a list holds fewer items than it declares" + code;
    return "the XML reader failed" + code;
  }
  switch (result) {
    case ZQRFILE_ERR_OPEN: return "the file cannot be opened" + codes;
    case ZQRFILE_ERR_FORMAT: return "not a ZQR scene file" + codes;
    case ZQRFILE_ERR_OLDVERSION: return "a scene of the older generation 0.90" + codes;
    case ZQRFILE_ERR_FEWVALUES: return "damaged: a line holds fewer values than needed" + codes;
    case ZQRFILE_ERR_VALUEFORM: return "damaged: a value is not in the form its keyword needs" + codes;
    case ZQRFILE_ERR_KEYWORD: return "damaged: unexpected keyword or binary tag" + codes;
    case ZQRFILE_ERR_LINK: return "damaged: a count whose list is not linked" + codes;
    case ZQRFILE_ERR_LISTRECORD:
    case ZQRFILE_ERR_LISTTYPE: return "damaged: a binary list is broken" + codes;
    case ZQRFILE_ERR_DUPLICATEID: return "damaged: two nodes of one object hold one ID" + codes;
    case ZQRFILE_ERR_CUT: return "damaged or cut short: the file became shorter while it was read" + codes;
    default: return "damaged or cut short" + codes;
  }
}

namespace {

FILE* gTextureFailureStream = nullptr;
int gTextureFailures = 0;

FILE* gWarningStream = nullptr;
int gConverterWarnings = 0;

// The converter's lines of data it did not keep, by kind (the table of
// kxc_not_kept.h): pictures that did not become textures, skins whose
// weights it changed (once per model), positions a fixed-point format
// cannot keep (triangles flattened or merged away, a coordinate beyond its
// range), other scene data left out or held differently, and files one run
// writes twice (the first item's data is gone).
int gChangedWeights = 0;
int gNotKept = 0;
int gChangedPositions = 0;
int gReplacedOutputs = 0;

// The same lines of the conversion in progress, by table entry in the order
// they first came, for its closing lines.
std::vector<std::pair<const KXCNotKept*, int>> gEntryNotKept;

void CountNotKept(const KXCNotKept* e) {
  switch (e->kind) {
    case KXC_NOT_KEPT_PICTURE: ++gTextureFailures; break;
    case KXC_NOT_KEPT_WEIGHTS: ++gChangedWeights; break;
    case KXC_NOT_KEPT_POSITIONS: ++gChangedPositions; break;
    case KXC_NOT_KEPT_OUTPUT: ++gReplacedOutputs; break;
    default: ++gNotKept; break;
  }
  for (auto& [entry, count] : gEntryNotKept)
    if (entry == e) {
      ++count;
      return;
    }
  gEntryNotKept.emplace_back(e, 1);
}

}  // namespace

void SetTextureFailureStream(FILE* stream) { gTextureFailureStream = stream; }

int TakeTextureFailures() { return std::exchange(gTextureFailures, 0); }

int TakeChangedWeights() { return std::exchange(gChangedWeights, 0); }
int TakeNotKept() { return std::exchange(gNotKept, 0); }

int TakeChangedPositions() { return std::exchange(gChangedPositions, 0); }

int TakeReplacedOutputs() { return std::exchange(gReplacedOutputs, 0); }

std::set<std::string> gValueWarningsSeen;
// Misspelt values of this run by chunk type and entry, each counted once.
std::set<std::tuple<std::string, std::string, std::string>> gValueWarningsOf;
int gResourceWarnings = 0;
std::set<std::string> gValueWarningChunks;
std::vector<std::string> gResourceNotes;

void SetWarningStream(FILE* stream) {
  gWarningStream = stream;
  gValueWarningsSeen.clear();
  gValueWarningsOf.clear();
  gResourceWarnings = 0;
}

namespace {

void TellResourceFault(const std::string& text) {
  if (!gWarningStream) {
    // The dialogs: the Export Log now; the log files once a run knows them.
    if (gMessageWindow) gMessageWindow("Warning! :", text.c_str());
    gResourceNotes.push_back(text);
    return;
  }
  // The batch reads the resource once per target; each fault is told once.
  if (gValueWarningsSeen.insert(text).second)
    std::fprintf(gWarningStream, "ZqrToKxGui: warning: %s\n", text.c_str());
}

}  // namespace

namespace {

std::string gOwnChunk;
FILE* gLockWaitStream = nullptr;
int gRunFaults = 0;

// A fault of an entry of the chunk being read counts for that entry; any
// other counts for the resource.
// Faults of another chunk, or between chunks, reach no entry's count; the
// run still ends as not all asked.
void CountFault(const char* chunk, const char* entry, const std::string& text) {
  if (*entry)
    gValueWarningsOf.emplace(chunk, entry, text);
  else if (*chunk && gOwnChunk == chunk)
    ++gResourceWarnings;
  if (*chunk) gValueWarningChunks.insert(chunk);
  ++gRunFaults;
  TellResourceFault(text);
}

}  // namespace

void SetResourceChunk(const char* chunk) { gOwnChunk = chunk ? chunk : ""; }
int TakeResourceFaults() { return std::exchange(gRunFaults, 0); }

void OptionValueWarning(const char* chunk, const char* entry, const char* field, const char* value,
                        const char* used) {
  const std::string text = std::string("option resource: chunk ") + chunk + ", entry \"" + ShownEntryName(entry) +
                           "\": " + field + " \"" + value + "\" is not one of its values; " + used + " is used";
  CountFault(chunk, entry, text);
}

void OptionReadFault(const char* file, const char* chunk, const char* entry, const char* key, const char* value,
                     int32_t line, const char* why) {
  std::string text = std::string("option resource") + (*file ? std::string(" ") + file : std::string()) + ", line " +
                     std::to_string(line);
  if (*chunk) text += std::string(": chunk ") + chunk;
  if (*entry) text += std::string(", entry \"") + ShownEntryName(entry) + "\"";
  text += ": ";
  // A chunk or entry line is shown as it is written; a value in quotes.
  if (std::strcmp(key, "Chunk") == 0 || std::strcmp(key, "!") == 0)
    text += std::string(key) + " " + value;
  else
    text += (*key ? std::string(key) + " " : std::string()) + "\"" + value + "\"";
  text += std::string(" ") + why;
  CountFault(chunk, entry, text);
}

void OptionResourceFailure(const std::string& text) {
  if (!gWarningStream) {
    if (gMessageWindow) gMessageWindow("Error! :", text.c_str());
    gResourceNotes.push_back(text);
    return;
  }
  std::fprintf(gWarningStream, "ZqrToKxGui: %s\n", text.c_str());
}

void SetLockWaitStream(FILE* err) {
  gLockWaitStream = err;
  if (!err) {
    kxrSetLockWaitCallback(nullptr, nullptr);
    return;
  }
  kxrSetLockWaitCallback(
      [](const char* lockPath, int32_t, int32_t notice, void*) -> int32_t {
        if (notice && gLockWaitStream) {
          std::fprintf(gLockWaitStream, "ZqrToKxGui: waiting for %s, held by another program\n", lockPath);
          std::fflush(gLockWaitStream);
        }
        return 1;
      },
      nullptr);
}

void OptionResourceWarning(const std::string& text) {
  ++gResourceWarnings;
  TellResourceFault(text);
}

void OptionTextRefused(const char* chunk, const char* entry, const char* field, const char* value, const char* why) {
  const std::string what = field ? std::string(field) + " \"" + value + "\"" : "the entry name \"" + std::string(value) + "\"";
  OptionResourceWarning(std::string("option resource: chunk ") + chunk + ", entry \"" + ShownEntryName(entry) +
                        "\": " + what + " " + why + "; the resource is not written");
}

int TakeResourceWarnings() { return std::exchange(gResourceWarnings, 0); }
std::set<std::string> TakeValueWarningChunks() { return std::exchange(gValueWarningChunks, {}); }

int CountValueWarnings(const char* chunk, const char* entry) {
  int n = 0;
  for (const auto& [c, e, text] : gValueWarningsOf) n += c == chunk && e == entry;
  return n;
}

std::vector<std::string> TakeResourceNotes() { return std::exchange(gResourceNotes, {}); }

int TakeConverterWarnings() { return std::exchange(gConverterWarnings, 0); }

void ConverterWarningCallback(const char* text) {
  ReportMessage("Warning! :", text);
  ++gConverterWarnings;
  const KXCNotKept* notKept = kxcFindNotKept(text);
  if (notKept && !notKept->toldBy) CountNotKept(notKept);
  if (notKept && notKept->kind == KXC_NOT_KEPT_PICTURE) {
    if (gTextureFailureStream) std::fprintf(gTextureFailureStream, "ZqrToKxGui: texture: %s\n", text);
    return;
  }
  if (!gWarningStream) return;
  std::string line = text ? text : "";
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  std::fprintf(gWarningStream, "ZqrToKxGui: warning: %s\n", line.c_str());
}

void ReportNotKept(const std::string& target, const std::string& entry, FILE* stream) {
  for (const auto& [e, count] : std::exchange(gEntryNotKept, {})) {
    std::string start = e->start;
    while (!start.empty() && (start.back() == ' ' || start.back() == ':' || start.back() == '.')) start.pop_back();
    const std::string line = target + ", entry \"" + entry + "\": " + std::to_string(count) + " x \"" + start +
                             "\": " + e->lost;
    ReportMessage("Warning! :", ("Not kept: " + line).c_str());
    if (stream) std::fprintf(stream, "ZqrToKxGui: not kept: %s\n", line.c_str());
  }
}

void LeftoverCallback(const char* line) {
  ReportMessage("Warning! :", line);
  std::fprintf(gWarningStream ? gWarningStream : stderr, "ZqrToKxGui: warning: %s\n", line ? line : "");
}

int SceneErrorCallback(int32_t code, int32_t itemType, int32_t value, uint32_t member) {
  if (code == 13) return 0;
  if (code == 5 && (member == 0x800001u || member == 0x50004u)) return 0;
  char prefix[96];
  std::snprintf(prefix, sizeof prefix, "ZQR Error, Code : %s,", SceneErrorName(code));
  std::string text = std::string("HandleID ") + zqGetMemberName(uint32_t(itemType)) + ", Num " +
                     std::to_string(value) + ", id " + zqGetMemberName(member);
  ReportMessage(prefix, text.c_str());
  return 0;
}

const char* FileTypeName(int32_t type) {
  switch (type) {
    case 0: return "Binary";
    case 1: return "Text";
    case 2: return "Debug";
    default: return "UnKnown";
  }
}

std::string DataKindText(uint32_t kinds) {
  static const struct {
    uint32_t bit;
    const char* name;
  } kKinds[] = {
      {0x1, "Object"},
      {0x2, "Texture File List"},
      {0x4, "Morph Target"},
      {0x8, "Node Motion"},
      {0x10, "Morph Motion"},
      {0x20, "Material Motion"},
      {0x40, "Camera"},
      {0x80, "Camera Motion"},
      {0x100, "Light"},
      {0x200, "Light Motion"},
      {0x400, "Node Name List"},
      {0x800, "Material Name List"},
      {0x1000, "Morph Target List"},
      {0x2000, "Effect List"},
      {0x10000, "Node Tree Object"},
      {0x20000, "Mesh Object"},
      {0x80000000u, "Texture File"},
  };
  std::string text = "DataType : ";
  bool first = true;
  for (const auto& k : kKinds) {
    if (!(kinds & k.bit)) continue;
    if (!first) text += ", ";
    text += k.name;
    first = false;
  }
  return text;
}

namespace {

// The export file lists of the target converting, each as it will read
// once the files it names are in place. A list takes its place only
// together with its files, so a run that fails or is stopped leaves it as
// it was.
struct ExportList {
  std::string path;
  std::string text;
  bool changed = false;  // lines the file does not hold yet (no set to join)
};
std::vector<ExportList> gLists;
// The entry's list waiting in the converter's set with its files.
std::unique_ptr<kxplat::FileBatch> gListBatch;
std::optional<ExportList> gListWaiting;
// The converter told of the entry's files before their placing.
bool gFilesReadyHeard = false;

ExportList& ListAt(const std::string& path) {
  for (ExportList& l : gLists)
    if (l.path == path) return l;
  // A list this target did not start goes on from what the file holds.
  std::string text;
  if (auto bytes = IsRegularFile(path) ? kxplat::ReadWholeFile(path) : std::nullopt)
    text.assign(bytes->begin(), bytes->end());
  gLists.push_back({path, std::move(text)});
  return gLists.back();
}

std::string ListLine(const KXCOutputFileInfo& info) {
  std::string path(info.path, strnlen(info.path, sizeof info.path));
  return GetFileNamePart(path) + "\t\t/* " + DataKindText(info.dataKind) + " @" + FileTypeName(info.fileType) +
         " */\n";
}

bool ListWanted() {
  const KXRConvertOptions* o = GetCurrentOptions();
  return o && o->outputExportFileList;
}

void ListNotWritten(const std::string& path, const std::string& why) {
  ReportMessage("Warning! :", ("the export file list " + path + " is not written: " + why).c_str());
}

}  // namespace

void EmptyExportFileList() {
  gLists.clear();
  gListWaiting.reset();
  gListBatch.reset();
  gFilesReadyHeard = false;
  // The list starts empty for the target; the file follows with its files.
  if (ListWanted()) gLists.push_back({ExportFileListPath(), std::string()});
}

void ExportFilesReadyCallback(const KXCOutputFileInfo* files, int32_t count, KXCPlaceAlso placeAlso) {
  gFilesReadyHeard = true;
  if (!files || count <= 0 || !placeAlso || !ListWanted()) return;
  ExportList list{ExportFileListPath(), ListAt(ExportFileListPath()).text};
  for (int32_t i = 0; i < count; ++i) list.text += ListLine(files[i]);
  gListBatch.reset();
  gListBatch = std::make_unique<kxplat::FileBatch>();
  {
    // A list that is a link: the file it leads to, as the converter writes.
    kxplat::LinksWrittenThrough links;
    kxplat::AtomicFileWriter writer(list.path);
    if (!writer.IsOpen() || !writer.Write(list.text.data(), list.text.size()) || !writer.Commit()) {
      ListNotWritten(list.path, writer.Error());
      gListBatch.reset();
      return;
    }
  }
  for (const std::string& target : gListBatch->Targets())
    placeAlso(gListBatch->Waiting(target).c_str(), target.c_str());
  gListWaiting = std::move(list);
}

void OutputFileCallback(KXCOutputFileInfo* info) {
  if (!info || !ListWanted()) return;
  if (gListWaiting) {
    // In place with the files the converter now tells of.
    ListAt(gListWaiting->path).text = std::move(gListWaiting->text);
    gListWaiting.reset();
    gListBatch.reset();
  } else if (!gFilesReadyHeard) {
    // A converter that places its files alone: the list follows them.
    ExportList& list = ListAt(ExportFileListPath());
    list.text += ListLine(*info);
    list.changed = true;
  }
}

void PutExportFileListInPlace() {
  // Still waiting: its files did not take their places, nor did it.
  gListWaiting.reset();
  gListBatch.reset();
  gFilesReadyHeard = false;
  for (ExportList& list : gLists) {
    if (!list.changed) continue;
    list.changed = false;
    std::string why;
    kxplat::LinksWrittenThrough links;
    if (!kxplat::WriteFileAtomic(list.path, list.text.data(), list.text.size(), &why)) ListNotWritten(list.path, why);
  }
}

}  // namespace zqkg
