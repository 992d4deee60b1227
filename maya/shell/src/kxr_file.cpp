// Reading and atomically writing whole .kxr files.
#include <mth_kxr_file.h>

#include <platform/atomic_file.h>
#include <platform/file_names.h>
#include <platform/path.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Option resources are named in host text (Shift_JIS, CP932); the file
// system names them in its own.
FILE* mthKxrOpenText(const char* path) {
  if (!path || !*path) return nullptr;
  const std::optional<std::string> native = kxplat::NativePathFromText(path);
  return native ? std::fopen(native->c_str(), "r") : nullptr;
}

int mthKxrReadInto(KXRAllRes* res, const char* path) {
  FILE* file = mthKxrOpenText(path);
  if (!file) return 1;
  int32_t rc = kxrReadRes(res, file);
  // A file that opens but cannot be read (a folder) is unreadable too.
  bool failed = rc != 0 || std::ferror(file);
  std::fclose(file);
  return failed ? -1 : 0;
}

namespace {

bool WriteWhole(const KXRAllRes* res, const std::string& native, std::string* error) {
  char* text = nullptr;
  size_t size = 0;
  FILE* stream = open_memstream(&text, &size);
  if (!stream) return false;
  kxrWriteFileHeader(stream);
  const bool readable = kxrWriteRes(res, stream) == 0;
  bool ok = std::fclose(stream) == 0 && readable;
  if (!readable && error) *error = "it would hold a name or text an option file cannot";
  ok = ok && kxplat::WriteFileAtomic(native, text, size, error);
  std::free(text);
  return ok;
}

}  // namespace

bool mthKxrWriteFile(const KXRAllRes* res, const char* path) {
  const std::optional<std::string> native = kxplat::NativePathFromText(path ? path : "");
  return native && WriteWhole(res, *native, nullptr);
}

MthKxrLock::MthKxrLock(const char* path) {
  kxrClearFailure();
  if (path && *path) lock = kxrLockFile(kxplat::NativePathFromText(path).value_or(path).c_str());
}

MthKxrLock::~MthKxrLock() { kxrUnlockFile(lock); }

namespace {

// A chunk's entries as the plug-in last knew a file to hold them: read for
// the load command, written by a store, or none for a working copy begun
// empty. Keyed by the file's name as given and the chunk.
struct Known {
  std::vector<std::pair<std::string, std::vector<unsigned char>>> entries;
  int32_t current = 0;
  bool copyBegunEmpty = false;  // until a store, no load stands for the copy
};
std::map<std::pair<std::string, std::string>, Known> g_known;

Known KnownOf(const KXRAllRes* res, const char* chunk) {
  Known known;
  const KXRChunkType* type = res ? kxrFindChunkType(res, chunk) : nullptr;
  const int32_t count = type ? kxrGetEntryCount(res, chunk) : 0;
  for (int32_t i = 0; i < count; ++i) {
    const auto* data = static_cast<const unsigned char*>(kxrGetEntryDataByIndex(res, chunk, i));
    if (!data) continue;
    known.entries.emplace_back(kxrGetEntryNameByIndex(res, chunk, i),
                               std::vector<unsigned char>(data, data + type->recordSize));
  }
  known.current = std::max(0, res ? kxrGetCurrentEntryIndex(res, chunk) : 0);
  return known;
}

// An option list of the chunk's type holding `known`; false when one of its
// names is taken already (names of a list ignore letter case).
bool ToList(const Known& known, const char* chunk, KxrOptions* list) {
  if (kxrInitKxrOptionsByName(list, chunk) != 0) return false;
  const size_t size = list->getType()->recordSize;
  for (const auto& [name, data] : known.entries) {
    if (data.size() != size || kxrAddEntryKxrOptions(list, name.c_str()) != 1) return false;
    std::memcpy(list->entries[list->count - 1].data, data.data(), size);
  }
  list->current = known.entries.empty() ? 0 : std::clamp<int32_t>(known.current, 0, list->count - 1);
  return true;
}

struct Lists {
  KxrOptions list[3] = {};
  ~Lists() {
    for (KxrOptions& l : list) kxrFreeKxrOptions(&l);
  }
};

// What the merge kept of the other program's and of this one's, a line
// each: a conflict keeps both (this program's under a new name), an entry
// one side removed and the other changed stays.
struct Said {
  std::string file;
  std::vector<std::string>* lines;
  std::map<std::string, std::string> conflicts;  // entry -> fields both changed
};

int32_t MergeEvent(void* context, const char*, const char* entry, int32_t kind, const char* fields) {
  Said& said = *static_cast<Said*>(context);
  const std::string name = entry;
  switch (kind) {
    case KXR_MERGE_FIELDS: said.conflicts[name] = fields; return KXR_MERGE_BOTH;
    case KXR_MERGE_TOOK_THEIRS:
      said.lines->push_back(said.file + ": the entry \"" + name +
                            "\" keeps what another program stored since it was loaded (" + fields + ")");
      return KXR_MERGE_BOTH;
    case KXR_MERGE_KEPT_BOTH:
      said.lines->push_back(said.file + ": the entry \"" + name + "\" was changed here and by another program since it "
                            "was loaded (" + said.conflicts[name] + "); the other program's stays as \"" + name +
                            "\", this one's is kept as \"" + fields + "\"");
      return KXR_MERGE_BOTH;
    case KXR_MERGE_REMOVED_HERE:
      said.lines->push_back(said.file + " keeps its entry \"" + name +
                            "\", removed here but changed by another program since it was loaded");
      return KXR_MERGE_THEIRS;
    case KXR_MERGE_REMOVED_THERE:
      said.lines->push_back(said.file + ": the entry \"" + name +
                            "\", removed by another program since it was loaded, is stored again with the changes "
                            "made here");
      return KXR_MERGE_MINE;
    default: return KXR_MERGE_BOTH;
  }
}

}  // namespace

void mthKxrNoteKnown(const char* path, const char* chunk, const KXRAllRes* res, MthKxrKnown how) {
  if (!path || !*path || !chunk) return;
  const auto key = std::make_pair(std::string(path), std::string(chunk));
  auto it = g_known.find(key);
  if (how == MthKxrKnown::kLoaded && it != g_known.end() && it->second.copyBegunEmpty) return;
  Known known = KnownOf(res, chunk);
  known.copyBegunEmpty = how == MthKxrKnown::kCopyBegunEmpty;
  g_known[key] = std::move(known);
}

bool mthKxrKnownInto(const char* path, const char* chunk, KXRAllRes* res) {
  auto it = g_known.find({path ? path : "", chunk ? chunk : ""});
  if (it == g_known.end() || !res) return false;
  while (kxrGetEntryCount(res, chunk) > 0) kxrDeleteEntry(res, chunk, kxrGetEntryNameByIndex(res, chunk, 0));
  for (const auto& [name, data] : it->second.entries)
    if (kxrAddEntry(res, chunk, name.c_str(), data.data()) != KXR_OK) return false;
  if (!it->second.entries.empty()) kxrSetCurrentEntryByIndex(res, chunk, it->second.current);
  return true;
}

bool mthKxrWriteChunk(const KXRAllRes* edited, const char* chunk, const char* path, std::string* why,
                      std::vector<std::string>* notes) {
  auto fail = [&](const std::string& text) {
    if (why) *why = text;
    return false;
  };
  if (!edited || !chunk || !path || !*path) return fail("no file name");
  const std::optional<std::string> named = kxplat::NativePathFromText(path);
  if (!named) return fail(std::string("the file system cannot name ") + path);
  const std::string& native = *named;
  const MthKxrLock locked(path);
  if (!locked.lock) {
    const char* text = "";
    kxrGetFailure(&text);
    return fail(*text ? text : "the file's lock cannot be taken");
  }
  KXRAllRes* out = kxrAllResCreate(nullptr);
  if (!out) return fail("out of memory");
  struct Freed {
    KXRAllRes* res;
    ~Freed() { kxrFreeRes(res); }
  } freed{out};
  // What the file holds now, read under the lock: the other blocks go back
  // byte for byte.
  FILE* file = mthKxrOpenText(path);
  const bool fileThere = file != nullptr;
  if (file) {
    const char* const types[] = {chunk};
    const int32_t rc = kxrReadResKeeping(out, file, types, 1);
    const bool failed = rc != 0 || std::ferror(file);
    std::fclose(file);
    if (failed) return fail("cannot read " + native);
  }
  const KXRChunkType* type = kxrFindChunkType(out, chunk);
  const size_t size = type ? type->recordSize : 0;
  std::vector<std::pair<std::string, std::vector<unsigned char>>> result;
  int32_t current = std::max(0, kxrGetCurrentEntryIndex(edited, chunk));
  for (int32_t i = 0; i < kxrGetEntryCount(edited, chunk); ++i) {
    const auto* data = static_cast<const unsigned char*>(kxrGetEntryDataByIndex(edited, chunk, i));
    result.emplace_back(kxrGetEntryNameByIndex(edited, chunk, i), std::vector<unsigned char>(data, data + size));
  }
  // A file gone since holds nothing to keep: the copy is written whole.
  if (notes && fileThere) {
    notes->clear();
    // Against what was loaded: what only one side changed takes that side,
    // field by field, and an entry removed here goes from the file.
    auto known = g_known.find({path, chunk});
    Lists lists;
    if (known != g_known.end() && ToList(known->second, chunk, &lists.list[0]) &&
        ToList(KnownOf(edited, chunk), chunk, &lists.list[1]) && ToList(KnownOf(out, chunk), chunk, &lists.list[2])) {
      Said said{native, notes, {}};
      if (kxrMergeKxrOptions(&lists.list[1], &lists.list[0], nullptr, &lists.list[2], &MergeEvent, &said, nullptr) < 0)
        return fail("out of memory");
      const KxrOptions& mine = lists.list[1];
      std::vector<std::string> before;
      for (const auto& entry : known->second.entries) before.push_back(entry.first);
      result.clear();
      for (int32_t i = 0; i < mine.count; ++i) {
        const auto* data = static_cast<const unsigned char*>(mine.entries[i].data);
        result.emplace_back(mine.entries[i].name, std::vector<unsigned char>(data, data + size));
        // An entry another program added since the load.
        const bool fromFile = kxrGetEntryData(out, chunk, mine.entries[i].name) != nullptr;
        if (fromFile && !kxrGetEntryData(edited, chunk, mine.entries[i].name) &&
            std::find(before.begin(), before.end(), mine.entries[i].name) == before.end())
          notes->push_back(native + " keeps its entry \"" + mine.entries[i].name +
                           "\", which the working copy does not hold");
      }
      // In the copy's order; what the copy does not hold after it.
      const std::string currentName = mine.count > 0 ? mine.entries[mine.current].name : "";
      std::vector<std::string> order;
      for (int32_t i = 0; i < kxrGetEntryCount(edited, chunk); ++i)
        order.emplace_back(kxrGetEntryNameByIndex(edited, chunk, i));
      auto rank = [&](const std::string& name) {
        return std::find(order.begin(), order.end(), name) - order.begin();
      };
      std::stable_sort(result.begin(), result.end(),
                       [&](const auto& a, const auto& b) { return rank(a.first) < rank(b.first); });
      current = 0;
      for (size_t i = 0; i < result.size(); ++i)
        if (result[i].first == currentName) current = static_cast<int32_t>(i);
    } else {
      // Nothing known of the file: its entries the copy does not hold stay
      // after the copy's (another program may have stored them since).
      for (int32_t i = 0; i < kxrGetEntryCount(out, chunk); ++i) {
        const char* name = kxrGetEntryNameByIndex(out, chunk, i);
        if (kxrGetEntryData(edited, chunk, name)) continue;
        const auto* data = static_cast<const unsigned char*>(kxrGetEntryDataByIndex(out, chunk, i));
        result.emplace_back(name, std::vector<unsigned char>(data, data + size));
        notes->push_back(native + " keeps its entry \"" + name + "\", which the working copy does not hold");
      }
    }
  }
  while (kxrGetEntryCount(out, chunk) > 0) kxrDeleteEntry(out, chunk, kxrGetEntryNameByIndex(out, chunk, 0));
  for (const auto& [name, data] : result)
    if (kxrAddEntry(out, chunk, name.c_str(), data.data()) != KXR_OK) return fail("out of memory");
  if (!result.empty()) kxrSetCurrentEntryByIndex(out, chunk, std::min<int32_t>(current, int32_t(result.size()) - 1));
  std::string error;
  if (!WriteWhole(out, native, &error)) return fail(error);
  // The next store from the copy meets the file as written here.
  mthKxrNoteKnown(path, chunk, out, MthKxrKnown::kWritten);
  return true;
}

int mthKxrLoadCurrentEntry(const char* path, const char* chunk, void* record, size_t recordSize, int32_t* current,
                           int32_t* count, char* name) {
  FILE* file = mthKxrOpenText(path);
  if (!file) {
    // No file: a working copy made now holds none of its entries.
    const std::optional<std::string> native = path && *path ? kxplat::NativePathFromText(path) : std::nullopt;
    struct stat st;
    if (native && ::stat(native->c_str(), &st) != 0 && errno == ENOENT)
      mthKxrNoteKnown(path, chunk, nullptr, MthKxrKnown::kLoaded);
    return 2;
  }
  KXRAllRes* res = kxrAllResCreate(nullptr);
  if (!res) {
    std::fclose(file);
    return -1;
  }
  int32_t rc = kxrReadRes(res, file);
  // A file that opens but cannot be read (a folder) is unreadable too.
  bool failed = rc != 0 || std::ferror(file);
  std::fclose(file);
  int result = 3;
  if (!failed) {
    // What a working copy made now holds: a store merges against it.
    mthKxrNoteKnown(path, chunk, res, MthKxrKnown::kLoaded);
    *count = kxrGetEntryCount(res, chunk);
    result = 0;
    if (*count > 0) {
      int32_t index = std::max(0, kxrGetCurrentEntryIndex(res, chunk));
      *current = index;
      const char* entryName = kxrGetEntryNameByIndex(res, chunk, index);
      std::snprintf(name, KXR_NAME_SIZE, "%s", entryName ? entryName : "");
      const void* data = kxrGetEntryDataByIndex(res, chunk, index);
      result = data ? 1 : 4;
      if (data && record) std::memcpy(record, data, recordSize);
    }
  }
  kxrFreeRes(res);
  return result;
}
