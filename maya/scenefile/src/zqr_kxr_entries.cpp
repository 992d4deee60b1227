// The "ZQRExportOptions" entries of .kxr files: loading the current entry
// and editing and writing the entries for the option commands and the
// export's option save.
#include <mth_zqr_options.h>

#include <mth_kxr_file.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace mthzqr {
namespace {

const char kChunk[] = "ZQRExportOptions";

struct Resource {
  KXRAllRes* res = kxrAllResCreate(nullptr);
  ~Resource() { kxrFreeRes(res); }
};

size_t RecordSize() { return kxrGetZQRExportOptionsType()->recordSize; }

// Adds under the name, or "<name>_000", "<name>_001" ... while it is taken.
bool AddUnique(KXRAllRes* res, const std::string& name, const void* record) {
  int32_t rc = kxrAddEntry(res, kChunk, name.c_str(), record);
  std::string base = name.substr(0, KXR_NAME_SIZE - 1 - 12);
  for (unsigned counter = 0; rc == KXR_ERR_EXISTS; ++counter) {
    char candidate[KXR_NAME_SIZE];
    std::snprintf(candidate, sizeof candidate, "%s_%03u", base.c_str(), counter);
    rc = kxrAddEntry(res, kChunk, candidate, record);
  }
  return rc == KXR_OK;
}

struct Taken {
  std::string name;
  std::vector<unsigned char> data;
};

// Takes the first entry out.
bool TakeFirst(KXRAllRes* res, Taken* out) {
  const char* name = kxrGetEntryNameByIndex(res, kChunk, 0);
  if (!name) return false;
  out->name = name;
  const auto* data = static_cast<const unsigned char*>(kxrGetEntryDataByIndex(res, kChunk, 0));
  out->data.assign(RecordSize(), 0);
  if (data) std::memcpy(out->data.data(), data, RecordSize());
  else kxrGetZQRExportOptionsType()->setDefaults(out->data.data());
  return kxrDeleteEntry(res, kChunk, out->name.c_str()) == KXR_OK;
}

}  // namespace

int mldLoadKxrEntry(const char* path, ZQRExportOptions* record, int32_t* current, int32_t* count, char* name) {
  *current = 0;
  *count = 0;
  std::snprintf(name, KXR_NAME_SIZE, "%s", "default");
  kxrGetZQRExportOptionsType()->setDefaults(record);
  return mthKxrLoadCurrentEntry(path, kChunk, record, std::min(sizeof *record, RecordSize()), current, count, name);
}

bool mldGetKxrSavePath(char* path) {
  path[0] = '\0';
  if (mldGetIntOpt(12291) == 2) {
    std::snprintf(path, 512, "%s.kxr", mldGetStrOpt(526));
    return true;
  }
  if (mldGetStrOpt(520)[0] == '\0') return false;
  std::snprintf(path, 512, "%s", mldGetStrOpt(528));
  return true;
}

int mldSaveKxrEntry(const char* path, const ZQRExportOptions* record, int32_t current, int32_t count, char* name,
                    int32_t command) {
  Resource resource;
  if (!resource.res) return -1;
  const char* temporary = mldGetStrOpt(525);
  const bool toTemporary = command >= 1 && command <= 5;
  // Without the lock nothing is written.
  const char* locking = toTemporary ? temporary : path;
  const MthKxrLock locked(locking);
  if (!locked.lock && locking && *locking) {
    const char* why = "";
    kxrGetFailure(&why);
    std::fprintf(stderr, "//Error KXR file(%s) is write error.\n//  %s\n", locking, why);
    return -1;
  }
  int result = 1;
  const int read = mthKxrReadInto(resource.res, temporary);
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
    // A final save without a working copy starts from the entries loaded
    // from the file, else from what it holds now, so that its other entries
    // and chunks survive.
    if (!toTemporary && !(merge = mthKxrKnownInto(path, kChunk, resource.res)) &&
        mthKxrReadInto(resource.res, path) < 0) {
      kxrFreeRes(resource.res);
      resource.res = kxrAllResCreate(nullptr);
      if (!resource.res) return -1;
    }
  }
  KXRAllRes* res = resource.res;
  std::vector<unsigned char> mine(RecordSize());
  std::memcpy(mine.data(), record, std::min(sizeof *record, RecordSize()));
  const std::string given(name, strnlen(name, KXR_NAME_SIZE - 1));

  auto addDefaultWhenEmpty = [&] {
    return kxrGetEntryCount(res, kChunk) != 0 || kxrAddEntry(res, kChunk, "default", mine.data()) == KXR_OK;
  };
  // Rotates `turns` entries; at position `at` calls `atCurrent` instead of
  // putting the taken entry back.
  auto rotate = [&](int32_t turns, auto atCurrent) {
    turns = std::min(turns, kxrGetEntryCount(res, kChunk));
    for (int32_t i = 0; i < turns; ++i) {
      Taken taken;
      if (!TakeFirst(res, &taken)) return false;
      bool ok = i == current ? atCurrent(taken) : kxrAddEntry(res, kChunk, taken.name.c_str(), taken.data.data()) ==
                                                                  KXR_OK;
      if (!ok) return false;
    }
    return true;
  };
  auto replace = [&](const Taken&) { return AddUnique(res, given, mine.data()); };

  bool ok = true;
  switch (command) {
    case 1: {
      while (ok && kxrGetEntryCount(res, kChunk) > 0) {
        Taken taken;
        ok = TakeFirst(res, &taken);
      }
      ok = ok && kxrAddEntry(res, kChunk, "default", mine.data()) == KXR_OK;
      break;
    }
    case 2:
    case 3:
      ok = rotate(std::max(count, 0), replace);
      if (command == 2 && current > 0) --current;
      if (command == 3 && current < count - 1) ++current;
      break;
    case 4: {
      bool found = false;
      for (int32_t i = 0; i < kxrGetEntryCount(res, kChunk) && !found; ++i)
        found = given == kxrGetEntryNameByIndex(res, kChunk, i);
      if (!found) break;
      ok = kxrDeleteEntry(res, kChunk, given.c_str()) == KXR_OK;
      int32_t left = kxrGetEntryCount(res, kChunk);
      if (current >= left) current = left - 1;
      const char* now = kxrGetEntryNameByIndex(res, kChunk, current);
      if (now) std::snprintf(name, KXR_NAME_SIZE, "%s", now);
      break;
    }
    case 5: {
      std::vector<unsigned char> defaults(RecordSize());
      kxrGetZQRExportOptionsType()->setDefaults(defaults.data());
      ok = addDefaultWhenEmpty() && rotate(kxrGetEntryCount(res, kChunk), [&](const Taken& taken) {
             return kxrAddEntry(res, kChunk, taken.name.c_str(), taken.data.data()) == KXR_OK &&
                    AddUnique(res, given, defaults.data());
           });
      ++current;
      break;
    }
    default:
      ok = addDefaultWhenEmpty() && rotate(kxrGetEntryCount(res, kChunk), replace);
      break;
  }
  if (!ok) return -1;
  if (kxrSetCurrentEntryByIndex(res, kChunk, current) != KXR_OK) return -1;
  const char* destination = toTemporary ? temporary : path;
  // Only this chunk is replaced, under the file's lock: whatever else the
  // file holds now stays. A store from the working copy keeps what another
  // program stored since: that is said.
  std::string why;
  std::vector<std::string> notes;
  if (!destination || !*destination ||
      !mthKxrWriteChunk(res, kChunk, destination, &why, merge ? &notes : nullptr)) {
    if (toTemporary) std::fprintf(stderr, "//Error Temporary file(%s) is write error.\n", temporary ? temporary : "");
    else std::fprintf(stderr, "//Error KXR file(%s) is write error.\n", path ? path : "");
    if (!why.empty()) std::fprintf(stderr, "//  %s\n", why.c_str());
    return -1;
  }
  // A working copy begun empty holds none of the file's entries.
  if (toTemporary && read != 0) mthKxrNoteKnown(path, kChunk, nullptr, MthKxrKnown::kCopyBegunEmpty);
  for (const std::string& note : notes) std::fprintf(stderr, "//  %s\n", note.c_str());
  return result;
}

}  // namespace mthzqr
