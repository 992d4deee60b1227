// Reading the current entry of a .kxr file and editing and writing the
// entries of one: the option commands' and the export's side of the files.
#include <mld_options.h>
#include <mth_kxr_file.h>
#include <mth_shell.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char kChunk[] = "DirectXG20ConvertOptions";

struct Entry {
  std::string name;
  std::vector<unsigned char> data;
};

struct Resource {
  KXRAllRes* res = kxrAllResCreate(nullptr);
  ~Resource() { kxrFreeRes(res); }
};

size_t RecordSize() { return kxrGetDirectXG20ConvertOptionsType()->recordSize; }

std::vector<Entry> TakeEntries(KXRAllRes* res) {
  std::vector<Entry> entries;
  int32_t count = kxrGetEntryCount(res, kChunk);
  for (int32_t i = 0; i < count; ++i) {
    const char* name = kxrGetEntryNameByIndex(res, kChunk, i);
    const auto* data = static_cast<const unsigned char*>(kxrGetEntryDataByIndex(res, kChunk, i));
    Entry entry{name ? name : "", {}};
    if (data) entry.data.assign(data, data + RecordSize());
    entries.push_back(std::move(entry));
  }
  return entries;
}

bool NameUsed(const std::vector<Entry>& entries, const std::string& name, size_t except) {
  for (size_t i = 0; i < entries.size(); ++i)
    if (i != except && entries[i].name == name) return true;
  return false;
}

// The given name, or "<name>_000", "<name>_001" ... when another entry has
// it; cut to fit the entry name storage.
std::string UniqueName(const std::vector<Entry>& entries, const std::string& name, size_t except) {
  std::string base = name.substr(0, KXR_NAME_SIZE - 1);
  if (!NameUsed(entries, base, except)) return base;
  base = base.substr(0, KXR_NAME_SIZE - 1 - 4 - 10);
  for (unsigned counter = 0;; ++counter) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "_%03u", counter);
    std::string candidate = base + suffix;
    if (!NameUsed(entries, candidate, except)) return candidate;
  }
}

// Replaces the chunk's entries by the list, in its order.
bool PutEntries(KXRAllRes* res, const std::vector<Entry>& entries) {
  std::vector<std::string> old;
  int32_t count = kxrGetEntryCount(res, kChunk);
  for (int32_t i = 0; i < count; ++i) old.emplace_back(kxrGetEntryNameByIndex(res, kChunk, i));
  for (const std::string& name : old) kxrDeleteEntry(res, kChunk, name.c_str());
  std::vector<unsigned char> defaults(RecordSize());
  kxrGetDirectXG20ConvertOptionsType()->setDefaults(defaults.data());
  for (const Entry& entry : entries) {
    const void* data = entry.data.size() == RecordSize() ? entry.data.data() : defaults.data();
    if (kxrAddEntry(res, kChunk, entry.name.c_str(), data) != KXR_OK) return false;
  }
  return true;
}

}  // namespace

extern "C" {

int mldLoadKxrEntry(const char* path, KXRConvertOptions* record, int32_t* current, int32_t* count, char* name) {
  int32_t scratchCurrent = 0, scratchCount = 0;
  char scratchName[KXR_NAME_SIZE];
  if (!current) current = &scratchCurrent;
  if (!count) count = &scratchCount;
  if (!name) name = scratchName;
  *count = 0;
  *current = 0;
  std::snprintf(name, KXR_NAME_SIZE, "%s", "default");
  if (record) kxrSetDefaultDirectXG20ConvertOptions(record);
  return mthKxrLoadCurrentEntry(path, kChunk, record, std::min(sizeof *record, RecordSize()), current, count, name);
}

bool mldGetKxrSavePath(char* path) {
  if (!path) return false;
  path[0] = '\0';
  if (mldGetIntOpt(0x3003) == 2) {
    std::snprintf(path, 512, "%s.kxr", mldGetStrOpt(0x020E));
    return true;
  }
  if (mldGetStrOpt(0x0208)[0] == '\0') return false;
  std::snprintf(path, 512, "%s", mldGetStrOpt(0x0210));
  return true;
}

int mldSaveKxrEntry(const char* path, const KXRConvertOptions* record, int32_t current, int32_t count, char* name,
                    int32_t command) {
  if (!record || !name) return -1;
  Resource resource;
  if (!resource.res) return -1;
  const char* temporary = mldGetStrOpt(0x020D);
  bool toTemporary = command >= 1 && command <= 5;
  const char* destination = toTemporary ? temporary : path;
  // Without the lock nothing is written.
  const MthKxrLock locked(destination);
  if (!locked.lock && destination && *destination) {
    const char* why = "";
    kxrGetFailure(&why);
    if (toTemporary) std::printf("//Error Temporary file(%s) is write error.\n", temporary);
    else std::printf("//Error KXR file(%s) is write error.\n", path);
    std::printf("//  %s\n", why);
    std::fflush(stdout);
    return -1;
  }
  int result = 1;
  int read = mthKxrReadInto(resource.res, temporary);
  // A store meets what the file holds now against what it held when the
  // entries stored were taken from it.
  bool merge = false;
  if (read == 0) {
    result = 5;
    merge = !toTemporary;
  } else {
    kxrFreeRes(resource.res);
    resource.res = kxrAllResCreate(nullptr);
    if (!resource.res) return -1;
    // No working copy: start from the entries loaded from the destination,
    // else from what it holds now, so that its other entries and chunks
    // survive the save.
    if (!toTemporary && !(merge = mthKxrKnownInto(path, kChunk, resource.res)) &&
        mthKxrReadInto(resource.res, destination) < 0) {
      kxrFreeRes(resource.res);
      resource.res = kxrAllResCreate(nullptr);
      if (!resource.res) return -1;
    }
  }

  std::vector<Entry> entries = TakeEntries(resource.res);
  const std::string given(name, strnlen(name, KXR_NAME_SIZE - 1));
  Entry mine{given, std::vector<unsigned char>(RecordSize())};
  std::memcpy(mine.data.data(), record, std::min(sizeof *record, RecordSize()));
  auto clampIndex = [&](int32_t index) {
    if (entries.empty()) return 0;
    return std::clamp(index, 0, static_cast<int32_t>(entries.size()) - 1);
  };
  auto addDefaultWhenEmpty = [&] {
    if (entries.empty()) entries.push_back(Entry{"default", mine.data});
  };
  auto replaceCurrent = [&] {
    size_t at = static_cast<size_t>(current);
    Entry replacement{UniqueName(entries, given, at), mine.data};
    entries[at] = std::move(replacement);
  };

  switch (command) {
    case 1:
      entries.clear();
      entries.push_back(Entry{"default", mine.data});
      current = 0;
      break;
    case 2:
    case 3: {
      addDefaultWhenEmpty();
      current = clampIndex(current);
      // A count beyond the entries walks only the entries there are.
      count = std::clamp(count, 0, static_cast<int32_t>(entries.size()));
      if (current < count) replaceCurrent();
      if (command == 2 && current > 0) --current;
      if (command == 3 && current < count - 1) ++current;
      break;
    }
    case 4: {
      auto found = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.name == given; });
      if (found == entries.end()) {
        current = clampIndex(current);
        break;
      }
      entries.erase(found);
      if (entries.empty()) return -1;
      if (current >= static_cast<int32_t>(entries.size()) || current < 0) current = clampIndex(current);
      std::snprintf(name, KXR_NAME_SIZE, "%s", entries[static_cast<size_t>(current)].name.c_str());
      break;
    }
    case 5: {
      addDefaultWhenEmpty();
      current = clampIndex(current);
      Entry inserted{UniqueName(entries, given, entries.size()), mine.data};
      entries.insert(entries.begin() + current + 1, std::move(inserted));
      ++current;
      break;
    }
    default:
      addDefaultWhenEmpty();
      current = clampIndex(current);
      replaceCurrent();
      break;
  }

  if (!PutEntries(resource.res, entries)) return -1;
  if (kxrSetCurrentEntryByIndex(resource.res, kChunk, current) != KXR_OK) return -1;
  // Only this chunk is replaced: whatever else the file holds now stays.
  // A store from the working copy keeps what another program stored since:
  // that is said.
  std::string why;
  std::vector<std::string> notes;
  if (!destination || !*destination ||
      !mthKxrWriteChunk(resource.res, kChunk, destination, &why, merge ? &notes : nullptr)) {
    if (toTemporary) std::printf("//Error Temporary file(%s) is write error.\n", temporary ? temporary : "");
    else std::printf("//Error KXR file(%s) is write error.\n", path ? path : "");
    if (!why.empty()) std::printf("//  %s\n", why.c_str());
    std::fflush(stdout);
    return -1;
  }
  // A working copy begun empty holds none of the file's entries.
  if (toTemporary && read != 0) mthKxrNoteKnown(path, kChunk, nullptr, MthKxrKnown::kCopyBegunEmpty);
  for (const std::string& note : notes) std::printf("//  %s\n", note.c_str());
  std::fflush(stdout);
  return result;
}

}  // extern "C"
