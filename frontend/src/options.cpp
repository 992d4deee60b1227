// The nine targets' option lists, kept in step by entry name.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <vector>
#include <string>

#include "frontend/zqkg.h"
#include "platform/file_names.h"
#include "platform/path.h"

namespace zqkg {
namespace {

KxrOptions gLists[kTargetCount];
KXRConvertOptions* gRowRecord[kTargetCount];
int gCurrentRow = 0;
bool gProtected = false;

KXRConvertOptions* Record(KxrOptions* list, int index) {
  if (!list || index < 0 || index >= list->count) return nullptr;
  return static_cast<KXRConvertOptions*>(list->entries[index].data);
}

int IndexOf(const KxrOptions* list, const char* name) {
  for (int i = 0; list && i < list->count; ++i)
    if (std::strncmp(list->entries[i].name, name, KXR_NAME_SIZE) == 0) return i;
  return -1;
}

std::map<const KXRConvertOptions*, std::array<uint32_t, 4>> gTestWords;

}  // namespace

void GetTestWords(const KXRConvertOptions* record, uint32_t words[4]) {
  auto it = gTestWords.find(record);
  for (int i = 0; i < 4; ++i) words[i] = it == gTestWords.end() ? 0 : it->second[i];
}

void SetTestWords(const KXRConvertOptions* record, const uint32_t words[4]) {
  if (!record) return;
  auto& kept = gTestWords[record];
  for (int i = 0; i < 4; ++i) kept[i] = words[i];
}

void ForgetTestWords() { gTestWords.clear(); }

void InitTargetOptionLists() {
  for (int row = 0; row < kTargetCount; ++row) {
    kxrInitKxrOptions(&gLists[row], GetTargetRow(row).getType);
    gRowRecord[row] = nullptr;
  }
  gCurrentRow = 0;
}

void FreeTargetOptionLists() {
  ForgetTestWords();
  FreeOptionBase();
  for (int row = 0; row < kTargetCount; ++row) {
    kxrFreeKxrOptions(&gLists[row]);
    gRowRecord[row] = nullptr;
  }
}

const char* ResourceFault(const std::string& path, std::string* cutChunk) {
  if (IsDirectory(path)) return "a folder, not a file";
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  bool any = false, inside = false, chunks = false;
  std::string open;
  for (std::string line; std::getline(in, line);) {
    any = any || line.find_first_not_of(" \t\r") != std::string::npos;
    line = line.substr(0, line.find('#'));
    const size_t b = line.find_first_not_of(" \t\r");
    if (b == std::string::npos) continue;
    const size_t e = line.find_first_of(" \t\r", b);
    const std::string token = line.substr(b, e - b);
    if (token == "Chunk") {
      if (inside) {
        if (cutChunk) *cutChunk = open;
        return "cut short inside a chunk";
      }
      inside = chunks = true;
      char type[KXR_NAME_SIZE] = "";
      int32_t count = 0, current = 0;
      const std::string rest = e == std::string::npos ? std::string() : line.substr(e);
      kxrParseChunkLine(rest.c_str(), type, &count, &current);  // the type is read before the counts
      open = type;
    } else if (token == "ChunkEnd") {
      inside = false;
    }
  }
  if (!any) return "empty";
  if (inside) {
    if (cutChunk) *cutChunk = open;
    return "cut short inside a chunk";
  }
  if (!chunks) return "not an option resource (no chunk in it)";
  return nullptr;
}

std::string CutChunk(const std::string& path) {
  std::string cut;
  ResourceFault(path, &cut);
  return cut;
}

void WarnOfCutChunk(const std::string& path, const std::string& cut, const KxrOptions* list) {
  if (cut.empty() || !list || !list->getType || cut != list->getType()->name) return;
  OptionResourceWarning("option resource " + path + ": chunk " + cut +
                        " is cut short; the options the cut took take their defaults");
}

ResourceWrite WriteResourceFile(const std::string& given, const ResourceWriter& write, const char* replacement,
                                const char* refusedThen) {
  std::string path = given;
  struct stat st;
  const bool exists = ::lstat(path.c_str(), &st) == 0;
  auto refuse = [&](const std::string& why) {
    OptionResourceWarning("the option resource " + given + " " + why + "; it is left as it was and " + refusedThen);
    return ResourceWrite::kRefused;
  };
  // A link to a shared resource stays a link: its target is written, or
  // nothing is.
  if (exists && S_ISLNK(st.st_mode)) {
    char real[PATH_MAX];
    if (!::realpath(path.c_str(), real))
      return refuse(std::string("is a link whose target cannot be reached (") + std::strerror(errno) + ")");
    if (::access(real, W_OK) != 0 || ::access(GetDirectoryPart(real).c_str(), W_OK) != 0)
      return refuse(std::string("is a link to ") + real + ", which cannot be written (" + std::strerror(errno) + ")");
    path = real;
  }
  if (IsDirectory(path)) return refuse("is a folder, not a file");
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return refuse("is not a regular file");
  // From the look at the old file until the new one is in place; without
  // the lock no read-modify-replace happens at all.
  kxrClearFailure();
  const std::string folder = kxplat::DirName(path);
  if (!folder.empty() && !IsDirectory(folder) && (CreateDirectoryPath(folder) != 0 || !IsDirectory(folder))) {
    struct stat in;
    // A file where a folder of the path should be, or no right to make it.
    std::string at = folder;
    while (!at.empty() && ::stat(at.c_str(), &in) != 0) at = kxplat::DirName(at);
    const char* why = !at.empty() && !S_ISDIR(in.st_mode) ? "Not a directory" : std::strerror(errno);
    return refuse("cannot be written (its folder " + folder + " cannot be made: " + why + ")");
  }
  KXRFileLock* lock = kxrLockFile(path.c_str());
  if (!lock) {
    const char* text = "";
    const int32_t kind = kxrGetFailure(&text);
    if (kind == KXR_FAILURE_BUSY) {
      OptionResourceFailure("the option resource " + given + " is not written: " + text);
      return ResourceWrite::kBusy;
    }
    return refuse(std::string("cannot be locked: ") + (*text ? text : "no lock can be made beside it"));
  }
  // No resource at all: it is replaced whole, not added to.
  const char* found = IsRegularFile(path) ? ResourceFault(path) : nullptr;
  std::string fault = found ? found : "";
  const bool whole = !fault.empty() && fault.compare(0, 9, "cut short") != 0;
  std::string backup;
  auto keepBackup = [&]() {
    backup = KeepAsOld(path, false);
    if (!backup.empty()) return true;
    refuse("is " + fault + ", and no backup of it can be kept (" + std::strerror(errno) + ")");
    return false;
  };
  if (!fault.empty() && !keepBackup()) {
    kxrUnlockFile(lock);
    return ResourceWrite::kRefused;
  }
  if (whole) ::unlink(path.c_str());  // the backup holds it
  bool refusedBackup = false;
  // Chunks about to be replaced that hold what this program cannot read go
  // to the backup first.
  auto beforeReplacing = [&](const std::vector<std::string>& replaced) {
    if (!backup.empty() || !IsRegularFile(path) || replaced.empty()) return true;
    std::vector<const char*> types;
    for (const std::string& t : replaced) types.push_back(t.c_str());
    char first[512] = "";
    if (kxrCountFileFaults(path.c_str(), types.data(), static_cast<int32_t>(types.size()), first, sizeof first) == 0)
      return true;
    fault = std::string("holding what this program cannot read (") + first + ")";
    refusedBackup = !keepBackup();
    return !refusedBackup;
  };
  kxrClearFailure();
  const bool ok = write(path, beforeReplacing);
  if (!ok && !refusedBackup) {
    const char* text = "";
    kxrGetFailure(&text);
    // The cause alone: the file is named already.
    std::string why = text;
    const std::string named = "cannot write " + path + ": ";
    if (why.compare(0, named.size(), named) == 0) why.erase(0, named.size());
    OptionResourceWarning("the option resource " + path + " cannot be written" +
                          (why.empty() ? std::string() : " (" + why + ")") + "; " + refusedThen);
  }
  if (!backup.empty()) {
    if (ok)
      OptionResourceWarning("the option resource " + path + " was " + fault + "; it is replaced with " + replacement +
                            ", the old file is " + backup);
    else if (whole)
      ::rename(backup.c_str(), path.c_str());  // back in its place
    else
      ::unlink(backup.c_str());  // the old file is still in its place
  }
  kxrUnlockFile(lock);
  return ok ? ResourceWrite::kWritten : ResourceWrite::kRefused;
}

namespace {

// The lists as this program read them or last wrote them, and which of
// their entries the file held (the others were made here).
struct OptionBase {
  KxrOptions list{};
  std::vector<int32_t> inFile;
  bool replace = false;  // the next save stores the lists as they are
};
OptionBase gBase[kTargetCount];

void KeepBase(int row, const std::set<std::string>* fileNames) {
  OptionBase& b = gBase[row];
  b.replace = false;
  kxrFreeKxrOptions(&b.list);
  kxrInitKxrOptions(&b.list, gLists[row].getType);
  kxrCopyKxrOptions(&b.list, &gLists[row]);
  b.inFile.assign(static_cast<size_t>(b.list.count), fileNames ? 0 : 1);
  for (int i = 0; fileNames && i < b.list.count; ++i) b.inFile[i] = fileNames->count(b.list.entries[i].name) ? 1 : 0;
}

std::set<std::string> Names(const KxrOptions* list) {
  std::set<std::string> names;
  for (int i = 0; i < list->count; ++i) names.insert(list->entries[i].name);
  return names;
}

// A read made only to merge: its faults were told when the file was read.
struct QuietRead {
  QuietRead() {
    kxrSetValueWarningCallback(nullptr);
    kxrSetReadFaultCallback(nullptr);
  }
  ~QuietRead() {
    kxrSetValueWarningCallback(&OptionValueWarning);
    kxrSetReadFaultCallback(&OptionReadFault);
  }
};

}  // namespace

void KeepOptionBase(int row, bool fromFile) {
  if (row < 0 || row >= kTargetCount) return;
  const std::set<std::string> none;
  KeepBase(row, fromFile ? nullptr : &none);
}

void ReplaceOnNextSave() {
  for (OptionBase& b : gBase) b.replace = true;
}

void FreeOptionBase() {
  for (OptionBase& b : gBase) {
    kxrFreeKxrOptions(&b.list);
    b.inFile.clear();
  }
}

bool MergeAndWriteRows(const char* path, const bool rows[kTargetCount], KXRMergeEvent event, void* context,
                       const std::function<bool(const std::vector<std::string>&)>& beforeReplacing) {
  KxrOptions theirs[kTargetCount];
  KxrOptions* read[kTargetCount];
  int32_t results[kTargetCount];
  for (int row = 0; row < kTargetCount; ++row) {
    kxrInitKxrOptions(&theirs[row], gLists[row].getType);
    read[row] = &theirs[row];
  }
  const bool exists = IsRegularFile(path);
  {
    QuietRead quiet;
    kxrReadFileOptionsSet(path, read, kTargetCount, results);
  }
  KxrOptions* changed[kTargetCount];
  std::vector<std::string> replaced;
  int n = 0;
  bool ok = true;
  std::set<std::string> inFile[kTargetCount];
  for (int row = 0; row < kTargetCount; ++row) {
    // What the reader gives for a chunk the file does not hold is no entry of it.
    if (results[row] != KXR_FILE_DONE) kxrFreeKxrOptions(&theirs[row]);
    if (!rows[row]) {
      inFile[row] = Names(&theirs[row]);
      continue;
    }
    const OptionBase& b = gBase[row];
    int32_t differs = 1;
    // A file that is gone takes everything shown; one that is there keeps
    // what others changed in it since.
    // Against the file itself as the base, every change is this program's.
    const KxrOptions* base = b.replace ? &theirs[row] : &b.list;
    const int32_t* baseInFile = b.replace || b.inFile.empty() ? nullptr : b.inFile.data();
    if (exists && kxrMergeKxrOptions(&gLists[row], base, baseInFile, &theirs[row], event, context, &differs) < 0)
      ok = false;
    if (differs) {
      changed[n++] = &gLists[row];
      replaced.emplace_back(gLists[row].getType()->name);
    }
    inFile[row] = Names(&gLists[row]);
  }
  for (KxrOptions& t : theirs) kxrFreeKxrOptions(&t);
  if (ok && n > 0) ok = (!beforeReplacing || beforeReplacing(replaced)) && kxrWriteFileOptionsSet(path, changed, n) != KXR_FILE_FAIL;
  // The records may have moved: every row's current record anew.
  for (int row = 0; row < kTargetCount; ++row) gRowRecord[row] = Record(&gLists[row], gLists[row].current);
  if (ok) {
    for (int row = 0; row < kTargetCount; ++row)
      if (rows[row]) KeepBase(row, &inFile[row]);
  }
  return ok;
}

void LoadOptionResource(const char* path) {
  ForgetTestWords();
  int32_t results[kTargetCount];
  KxrOptions* lists[kTargetCount];
  for (int row = 0; row < kTargetCount; ++row) lists[row] = &gLists[row];
  kxrReadFileOptionsSet(path, lists, kTargetCount, results);
  // The file is looked at once for all the targets read from it.
  const std::string cut = path ? CutChunk(path) : std::string();
  for (int row = 0; row < kTargetCount; ++row)
    if (results[row] == KXR_FILE_DONE) WarnOfCutChunk(path, cut, &gLists[row]);
  bool anyLoaded = false;
  for (int row = kTargetCount - 1; row >= 0; --row) {
    if (results[row] == KXR_FILE_DONE) {
      gCurrentRow = row;
      anyLoaded = true;
    }
  }
  if (anyLoaded && std::strcmp(path ? path : "", "default") != 0) {
    for (int row = 0; row < kTargetCount; ++row)
      if (results[row] != KXR_FILE_DONE) kxrDeleteEntryKxrOptions(&gLists[row], 0);
  }
  std::set<std::string> fileNames[kTargetCount];
  for (int row = 0; row < kTargetCount; ++row)
    if (results[row] == KXR_FILE_DONE) fileNames[row] = Names(&gLists[row]);
  KxrOptions* list = &gLists[gCurrentRow];
  char name[KXR_NAME_SIZE] = "default";
  if (list->count > 0) std::memcpy(name, list->entries[list->current].name, KXR_NAME_SIZE);
  SelectEntryByName(name);
  // What a save later changes is told apart from what others stored since.
  for (int row = 0; row < kTargetCount; ++row) KeepBase(row, &fileNames[row]);
}

int WriteOptionResource(const char* path) {
  bool all[kTargetCount];
  std::fill(all, all + kTargetCount, true);
  return WriteOptionResourceRows(path, all);
}

int WriteOptionResourceRows(const char* path, const bool rows[kTargetCount]) {
  KxrOptions* lists[kTargetCount];
  int n = 0;
  for (int row = 0; row < kTargetCount; ++row)
    if (rows[row]) lists[n++] = &gLists[row];
  return kxrWriteFileOptionsSet(path, lists, n) == KXR_FILE_FAIL ? 0 : 1;
}

void SetProtectedMode(bool on) { gProtected = on; }
bool GetProtectedMode() { return gProtected; }

KXRConvertOptions* FindEntryByName(KxrOptions* list, const char* name) {
  int i = IndexOf(list, name);
  if (i < 0) return nullptr;
  list->current = i;
  return Record(list, i);
}

void CopyMissingEntry(KxrOptions* list, const KxrOptionsEntry* entry, int row) {
  if (FindEntryByName(list, entry->name)) return;
  // The entry's name is copied first: appending may move the entry array.
  char name[KXR_NAME_SIZE];
  std::memcpy(name, entry->name, KXR_NAME_SIZE);
  const void* source = entry->data;
  KXRConvertOptions copy;
  std::memcpy(&copy, source, sizeof copy);
  if (kxrAddEntryKxrOptions(list, name) < 0) return;
  KXRConvertOptions* record = Record(list, list->current);
  if (!record) return;
  std::memcpy(record, &copy, sizeof copy);
  SetTargetDefaults(row, record);
  gRowRecord[row] = record;
}

void SyncEntryNames() {
  for (int i = 0; i < kTargetCount; ++i)
    for (int j = 0; j < gLists[i].count; ++j)
      for (int k = 0; k < kTargetCount; ++k)
        if (k != i) CopyMissingEntry(&gLists[k], &gLists[i].entries[j], k);
}

void SelectEntryByName(const char* name) {
  char copy[KXR_NAME_SIZE] = {};
  std::strncpy(copy, name ? name : "", KXR_NAME_SIZE - 1);
  SyncEntryNames();
  for (int row = 0; row < kTargetCount; ++row) {
    KXRConvertOptions* record = FindEntryByName(&gLists[row], copy);
    if (!record && kxrAddEntryKxrOptions(&gLists[row], copy) >= 0)
      record = Record(&gLists[row], gLists[row].current);
    gRowRecord[row] = record;
  }
}

std::optional<std::string> EntryNameText(const std::string& given, std::string* why) {
  std::optional<std::string> text = kxplat::TextFromFileName(given, why);
  if (text && text->size() >= KXR_NAME_SIZE) {
    if (why) *why = "is longer than " + std::to_string(KXR_NAME_SIZE - 1) + " bytes";
    return std::nullopt;
  }
  return text;
}

std::string ShownEntryName(const char* text) {
  const std::string name = text ? text : "";
  return kxplat::FileNameFromText(name).value_or(name);
}

void SelectOrAddEntry(const char* name) {
  for (int row = 0; row < kTargetCount; ++row)
    if (IndexOf(&gLists[row], name) >= 0) {
      SyncEntryNames();
      break;
    }
  SelectEntryByName(name);
}

void SelectPreviousEntry() {
  KxrOptions* list = &gLists[gCurrentRow];
  if (list->current > 0) {
    char name[KXR_NAME_SIZE];
    std::memcpy(name, list->entries[list->current - 1].name, KXR_NAME_SIZE);
    SelectEntryByName(name);
  }
}

void SelectNextEntry() {
  KxrOptions* list = &gLists[gCurrentRow];
  if (list->current < list->count - 1) {
    char name[KXR_NAME_SIZE];
    std::memcpy(name, list->entries[list->current + 1].name, KXR_NAME_SIZE);
    SelectEntryByName(name);
  }
}

void DeleteEntryByName(const char* name) {
  char copy[KXR_NAME_SIZE] = {};
  std::strncpy(copy, name ? name : "", KXR_NAME_SIZE - 1);
  for (int row = 0; row < kTargetCount; ++row) {
    int i = IndexOf(&gLists[row], copy);
    if (i < 0) continue;
    gLists[row].current = i;
    gTestWords.erase(Record(&gLists[row], i));
    kxrDeleteEntryKxrOptions(&gLists[row], i);
    gRowRecord[row] = nullptr;
    if (gLists[row].count == 0) kxrAddEntryKxrOptions(&gLists[row], "New Entry");
  }
  KxrOptions* list = &gLists[gCurrentRow];
  char current[KXR_NAME_SIZE] = "New Entry";
  if (list->count > 0) std::memcpy(current, list->entries[list->current].name, KXR_NAME_SIZE);
  SelectEntryByName(current);
}

void SetCurrentEntry(int row, int entry) {
  if (row < 0 || row >= kTargetCount) return;
  gCurrentRow = row;
  // Null for an index out of range: an older record may have been freed.
  gRowRecord[row] = Record(&gLists[row], entry);
}

int GetCurrentTargetRow() { return gCurrentRow; }
KxrOptions* GetCurrentTargetList() { return &gLists[gCurrentRow]; }
KxrOptions* GetTargetList(int row) { return row >= 0 && row < kTargetCount ? &gLists[row] : nullptr; }
KXRConvertOptions* GetCurrentOptions() { return gRowRecord[gCurrentRow]; }
KXRConvertOptions* GetTargetOptions(int row) {
  return row >= 0 && row < kTargetCount ? gRowRecord[row] : nullptr;
}

}  // namespace zqkg
