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
#include <string>

#include "frontend/zqkg.h"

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

bool WriteResourceFile(const std::string& given, const std::function<bool(const std::string&)>& write,
                       const char* replacement, const char* refusedThen, const char* keepReason) {
  std::string path = given;
  struct stat st;
  const bool exists = ::lstat(path.c_str(), &st) == 0;
  auto refuse = [&](const std::string& why) {
    OptionResourceWarning("the option resource " + given + " " + why + "; it is left as it was and " + refusedThen);
    return false;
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
  // From the look at the old file until the new one is in place.
  KXRFileLock* lock = kxrLockFile(path.c_str());
  const char* fault = IsRegularFile(path) ? ResourceFault(path) : nullptr;
  if (!fault && keepReason && IsRegularFile(path)) fault = keepReason;
  std::string backup;
  if (fault) {
    backup = KeepAsOld(path, false);
    if (backup.empty()) {
      const std::string why = std::strerror(errno);
      kxrUnlockFile(lock);
      return refuse(std::string("is ") + fault + ", and no backup of it can be kept (" + why + ")");
    }
  }
  const bool ok = write(path);
  if (!ok) OptionResourceWarning("the option resource " + path + " cannot be written; " + refusedThen);
  if (!backup.empty()) {
    if (ok)
      OptionResourceWarning("the option resource " + path + " was " + fault + "; it is replaced with " + replacement +
                            ", the old file is " + backup);
    else
      ::unlink(backup.c_str());  // the old file is still in its place
  }
  kxrUnlockFile(lock);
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
  KxrOptions* list = &gLists[gCurrentRow];
  char name[KXR_NAME_SIZE] = "default";
  if (list->count > 0) std::memcpy(name, list->entries[list->current].name, KXR_NAME_SIZE);
  SelectEntryByName(name);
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
