// ZqrToKxGui: the converter front end. Start-up, batch conversion, the nine
// target rows with their converter libraries, the settings file, option
// entries across targets and the converter message callbacks.
//
// One caller thread; the front end keeps process-wide state like the program
// it serves. Paths are byte strings with '/' (a '\' from Windows is accepted).
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kxr.h"
#include "zqc.h"
#include "zqr.h"

namespace zqkg {

constexpr int kTargetCount = 9;
constexpr int kNoTarget = 9;       // row value standing for no target
constexpr size_t kPathSize = 260;  // fixed path texts of the front end
constexpr char kExporterTool[] = "Zqr 1.03 to KX GUI";
constexpr char kExporterVersion[] = "0.93.00/M00";
constexpr char kKxrVersion[] = "Version 0.87.00";

// ---- paths ---------------------------------------------------------------

enum FileKind {
  kKindNoExtension = 0,
  kKindScene = 1,
  kKindOptionResource = 2,
  kKindMotionBase = 3,
  kKindFolder = 4,
  kKindXmlScene = 5,
  kKindFbx = 6,
  kKindAnimation = 7,
  kKindOther = 8,
};

FileKind GetFileKind(const std::string& path);
bool IsRegularFile(const std::string& path);
bool IsDirectory(const std::string& path);
// Text from the last '.', dot included; "" when there is none.
std::string GetExtensionPart(const std::string& path);
std::string GetFileNamePart(const std::string& path);
std::string ReplaceExtensionPart(const std::string& path, const std::string& ext);
std::string GetDirectoryPart(const std::string& path);
std::string MakeAbsolutePath(const std::string& path, const std::string& baseFolder);
std::string MakeAbsoluteToBase(const std::string& path, const std::string& basePath);
// Creates every missing level: 0 when the folder existed already, else the
// result of creating the last level (0, or -1 when that failed).
int CreateDirectoryPath(const std::string& folder);

// Keeps `path` under the first free backup name ("x.old", "x.old1", ...):
// moved there, or with `move` false a second name of the same file, so a
// later atomic replace leaves the old text behind. "" (errno set) on failure.
std::string KeepAsOld(const std::string& path, bool move);
// Where a scene copy of `source` goes. When the copy would replace the source
// itself, the source is first moved to a free backup name ("scene.old", else
// "scene.old1", ...); *backup receives that name ("" when nothing moved).
// Returns "" when the folder cannot be made or no backup name is free.
std::string MakeSceneOutputPath(const std::string& source, const std::string& folder,
                                const std::string* name, bool useName, const std::string& ext,
                                std::string* backup);

// ---- settings file ---------------------------------------------------------

// The program's own path; tests point it elsewhere. "" restores /proc/self/exe.
void SetProgramPath(const std::string& path);
const std::string& GetProgramPath();
std::string GetProgramFolder();  // with its trailing '/'
std::string GetSettingsPath();   // program path with ".ini" for its extension

// A null or empty file means the settings file.
bool WriteSettingText(const char* section, const char* key, const char* text, const char* file = nullptr);
bool WriteSettingInt(const char* section, const char* key, int value, const char* file = nullptr);
std::string ReadSettingText(const char* section, const char* key, const char* def, size_t size = kPathSize,
                            const char* file = nullptr);
int ReadSettingInt(const char* section, const char* key, int def, const char* file = nullptr);

// The "MainDialog" switches, in the order they are written at Exit.
struct MainSwitch {
  const char* key;
  int defaultValue;
};
const std::vector<MainSwitch>& MainDialogSwitches();
int ReadMainSwitch(const char* key);  // with its first-run default

// ---- target rows and converter libraries ------------------------------------

struct LibraryFunctions;  // the bound exports

struct TargetRow {
  KXRChunkTypeGetter getType;
  int available;
  int command;
  int imageAvailable;
  int imageUnavailable;
  void* module;  // kxplat::Module* while bound
  void* previewViewer;
  int previewResult[2];
  int busy;
  LibraryFunctions* fn;
};

struct TargetInfo {
  const char* target;       // "DirectX Generation 2.0"
  const char* chunkType;    // "DirectXG20ConvertOptions"
  const char* batchSwitch;  // "-xe"
  const char* displayName;  // "DirectX Generation2.0"
  const char* defaultDll;   // "ZqrToKxDXG20"
  const char* defaultViewer;
};
const TargetInfo& GetTargetInfo(int row);
TargetRow& GetTargetRow(int row);

struct TargetLibrarySettings {
  std::string displayName, dllName, viewerDllName, outputAddPath;
};
extern std::string gSearchDllPath;
extern std::string gSearchViewerDllPath;
TargetLibrarySettings& GetLibrarySettings(int row);
void ReadTargetLibrarySettings();
void WriteTargetLibrarySettings();

// The absolute path the row's library is loaded from.
std::string TargetLibraryPath(int row);
bool BindTargetLibrary(int row);
void UnbindTargetLibraryIfIdle(int row);
bool IsTargetLibraryBound(int row);
bool IsTargetLibraryIdle(int row);
bool AreAllTargetLibrariesIdle();
void SetTargetBusy(int row);
void ClearTargetBusy(int row);

void SetOutputAddPathSwitch(bool on);
bool GetOutputAddPathSwitch();
std::string ApplyOutputAddPath(int row, const std::string& folder);

// ---- option entries across targets ----------------------------------------

void InitTargetOptionLists();
void FreeTargetOptionLists();
void LoadOptionResource(const char* path);
// Why an existing resource is no resource at all, or null: empty, without a
// chunk, or with a chunk that never ends (a cut file; `cutChunk` then gets
// its type). A sound file with no chunk of this target is only added to.
const char* ResourceFault(const std::string& path, std::string* cutChunk = nullptr);
// The type of the chunk a resource file leaves open at its end, "" when none.
std::string CutChunk(const std::string& path);
// The list's chunk (of type `cut` in that file) read whole but for a cut at
// its end: its entries took defaults for what the cut took, which is said.
void WarnOfCutChunk(const std::string& path, const std::string& cut, const KxrOptions* list);
int WriteOptionResource(const char* path);
// The same for the rows marked only; the file keeps the other chunks as they are.
int WriteOptionResourceRows(const char* path, const bool rows[kTargetCount]);
void SetProtectedMode(bool on);
bool GetProtectedMode();
KXRConvertOptions* FindEntryByName(KxrOptions* list, const char* name);
void CopyMissingEntry(KxrOptions* list, const KxrOptionsEntry* entry, int row);
void SyncEntryNames();
void SelectEntryByName(const char* name);
void SelectOrAddEntry(const char* name);
// Entry names are texts of the resource (CP932); a name given or shown here
// is UTF-8. The resource's text of a given name: nullopt, with `why`
// naming the character or the length, when no entry can have it.
std::optional<std::string> EntryNameText(const std::string& given, std::string* why);
// An entry's name as it is shown (its bytes when they are no CP932 text).
std::string ShownEntryName(const char* text);
void SelectPreviousEntry();
void SelectNextEntry();
void DeleteEntryByName(const char* name);
void SetCurrentEntry(int row, int entry);
int GetCurrentTargetRow();
KxrOptions* GetCurrentTargetList();
KxrOptions* GetTargetList(int row);
KXRConvertOptions* GetCurrentOptions();
KXRConvertOptions* GetTargetOptions(int row);
void SetTargetDefaults(int row, KXRConvertOptions* record);
// The four test words of a record ("Test 0" .. "Test 3"): kept beside it,
// as no option field describes them, so option files never hold them. They
// reach a converter library as the reserved words that end its record.
void GetTestWords(const KXRConvertOptions* record, uint32_t words[4]);
void SetTestWords(const KXRConvertOptions* record, const uint32_t words[4]);
void ForgetTestWords();  // the records were replaced
// The front end's conversion chunk type of a row: the target's fields with
// the defaults of the front end's build.
const KXRChunkType* GetTargetChunkType(int row);

// ---- converter messages ------------------------------------------------------

// Where errors and warnings are shown besides the log file while the
// dialogs run (the Export Log); null in the batch.
using MessageWindowSink = void (*)(const std::string& prefix, const char* text);
void SetMessageWindowSink(MessageWindowSink sink);
// A message of the front end's own: the message window and the log file.
void ReportToLog(const std::string& prefix, const char* text);

void SetSourcePath(const std::string& path);
const std::string& GetSourcePath();
void SetConvertingRow(int row);
int GetConvertingRow();
void WriteLogText(const char* text);
void ConverterErrorCallback(int code, const char* text);
// How many errors reached ConverterErrorCallback since the last call.
int TakeConverterErrors();
void ConverterWarningCallback(const char* text);
// A file the clean-up of an earlier, stopped run touched: on the console as
// a warning, in the log and the Export Log.
void LeftoverCallback(const char* line);
// Where a picture that did not become a texture is reported besides the log
// (null: the log only), and how many were since the last call.
void SetTextureFailureStream(FILE* stream);
int TakeTextureFailures();
// How many skins the converter changed the weights of (each named as a
// warning) since the last call.
int TakeChangedWeights();
// Converter warnings since the last call that name scene data it did not keep.
int TakeNotKept();
// The closing lines of one entry's conversion: per warning kind of the
// converter's table of data not kept, how many came and what is lost, in
// the log (and the message window) and, when given, on `stream`. Starts
// the next entry's count.
void ReportNotKept(const std::string& target, const std::string& entry, FILE* stream);
// How many objects a fixed-point position format changed (triangles it
// flattens or merges away, coordinates beyond its range, each named as a
// warning) since the last call.
int TakeChangedPositions();
// How many output files the converter wrote twice in one run (the data of
// one item replacing another's, each named as a warning) since the last call.
int TakeReplacedOutputs();
// Where the other converter warnings are written besides the log (null: the
// log only), one line each, and how many came since the last call.
void SetWarningStream(FILE* stream);
// A keyword value the option resource did not know: once on the warning
// stream in the batch, else in the message window and the log.
void OptionValueWarning(const char* chunk, const char* entry, const char* field, const char* value, const char* used);
// A fault of the option resource being read or written: to the message
// window, or once to the warning stream in the batch. Counted
// (TakeResourceWarnings) as a warning of the run.
void OptionResourceWarning(const std::string& text);
// The option library's write refusal callback: a name or text the file
// could not hold, said as a resource fault.
void OptionTextRefused(const char* chunk, const char* entry, const char* field, const char* value, const char* why);
// The option library's read fault callback: what the file holds that the
// reader cannot take as written, said and counted as misspelt values are.
void OptionReadFault(const char* file, const char* chunk, const char* entry, const char* key, const char* value,
                     int32_t line, const char* why);
// A fault of the option resource that fails the run (a lock held past the
// limit): standard error in the batch, the message window in the dialogs.
void OptionResourceFailure(const std::string& text);
// The lock wait of the batch: the "waiting for ..." line once on `err`
// (null: no wait callback).
void SetLockWaitStream(FILE* err);
// The chunk type whose entries the batch reads now: their faults count for
// the entry, all others for the resource (null: none).
void SetResourceChunk(const char* chunk);
// How many faults of option resources were told since the last call.
int TakeResourceFaults();
int TakeResourceWarnings();
// The chunk types of the misspelt values told since the last call.
std::set<std::string> TakeValueWarningChunks();
// Misspelt values of this chunk type's entry read since the warning stream was set.
int CountValueWarnings(const char* chunk, const char* entry);
// The dialogs: every resource fault told since the last call, to be kept in
// the log files of the run.
std::vector<std::string> TakeResourceNotes();
// Writes the option resource `path` through `write` (given the file to
// write) under its lock. A link is written through to its target; a
// dangling link, a target that cannot be written, a folder or any other
// file that is not a regular one are refused, and so is a lock that cannot
// be taken (said, the file left as it was). A lock held by another program
// past the wait limit is a failure of the run (kBusy). An existing file
// that is no resource is first kept under the numbered ".old" name and
// replaced whole; one whose chunks of `replacedChunks` hold what this
// program cannot read is kept the same way before they are replaced.
// `replacement` names what replaces it ("the defaults"), `refusedThen` what
// the caller does instead ("the defaults are used"). Every refusal and
// backup is told through OptionResourceWarning.
enum class ResourceWrite { kWritten, kRefused, kBusy };
// `write` gets the file and a check to call with the chunk types it is
// about to replace (false: their backup could not be kept, write nothing).
using ResourceWriter =
    std::function<bool(const std::string& path, const std::function<bool(const std::vector<std::string>&)>& beforeReplacing)>;
ResourceWrite WriteResourceFile(const std::string& path, const ResourceWriter& write, const char* replacement,
                                const char* refusedThen);
// The option lists of each row as this program read them (fromFile) or
// made them: the base a later save tells its own changes from others' by.
void KeepOptionBase(int row, bool fromFile);
// The next save stores the lists as they are over what the file holds
// (after "Initialize": the defaults are what the user asked for).
void ReplaceOnNextSave();
void FreeOptionBase();
// Under the resource's lock: each marked row merged with what the file
// holds now, field by field against the base (kxrMergeKxrOptions), and the
// rows that then differ from the file written. The lists hold the result.
bool MergeAndWriteRows(const char* path, const bool rows[kTargetCount], KXRMergeEvent event, void* context,
                       const std::function<bool(const std::vector<std::string>&)>& beforeReplacing = {});
// Why `resource` may not be the option resource of a run reading `source`
// (and, with a scene, its pictures): "is the source scene", "is a FIFO",
// "holds no chunk and is not named .kxr", ...; "" when it may. Without
// `whole` only what needs neither the scene nor the file's text.
std::string RefusedResource(const std::string& resource, const std::string& source, ZQR_HANDLE* scene,
                            bool whole = true);
// The files of the scene's pictures that exist, as the conversion finds them.
std::vector<std::string> ScenePictureFiles(ZQR_HANDLE* scene, const std::string& source);
int TakeConverterWarnings();
// Where converter errors are written besides the log (null: the log only),
// so the reason reaches the user even when the log cannot be written.
void SetErrorStream(FILE* stream);
// "not a ZQR scene file", "damaged ... (result N, detail M)", ...
std::string SceneReadFailureText(bool xml, int result, int32_t detail);
int SceneErrorCallback(int32_t code, int32_t itemType, int32_t value, uint32_t member);
// The export file list (the dialogs, when the options ask for one): it
// starts empty for each target, and lists every file a conversion put in
// place. It is written whole and takes its place together with the files it
// names (the converter's files-ready callback hands it over), so a failed or
// stopped conversion leaves it as it was.
void EmptyExportFileList();
void ExportFilesReadyCallback(const KXCOutputFileInfo* files, int32_t count, KXCPlaceAlso placeAlso);
void OutputFileCallback(KXCOutputFileInfo* info);
// After each entry: a list the converter could not take along is written
// here, once its files are in place.
void PutExportFileListInPlace();
const char* ConverterErrorKindName(int code);
const char* SceneErrorName(int32_t code);
std::string DataKindText(uint32_t kinds);
const char* FileTypeName(int32_t type);
std::string LogFilePath();
std::string ExportFileListPath();
// The entry's log is appended to where it lies, outside every batch: empty,
// or why it cannot be (a scene called "a.log" converted into its own folder
// would be lost under it), and the entry is not converted.
std::string LogReplacesRunInput();

// ---- conversion timer ------------------------------------------------------

// Processor-clock readings in milliseconds. A null timer means a built-in one.
struct ConvertTimer {
  long start;
  long last;
};
void TimerStart(ConvertTimer* timer);
// Seconds since the last reading; the reading moves on. Nothing without `seconds`.
void TimerGetLap(ConvertTimer* timer, double* seconds);
// Seconds since the start; the last reading moves on too.
void TimerGetElapsed(ConvertTimer* timer, double* seconds);

// ---- batch -------------------------------------------------------------------

// Runs the program: "StandAlone <source> [switches]" converts once and
// returns the exit status; anything else prints the usage and returns 2.
// Progress goes to `out`, complaints to `err`.
int RunProgram(int argc, char** argv, FILE* out, FILE* err);
int RunBatch(const std::vector<std::string>& tokens, FILE* out, FILE* err);

}  // namespace zqkg
