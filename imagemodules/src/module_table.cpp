// Module tables: registration of linked, ready-made and library modules,
// lookups by extension and by data, and folder loads.
#include "quillet_impl.h"

#include <dirent.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include <platform/path.h>

namespace {

// Shift_JIS texts of the library-loading path.
constexpr char kNoStartFunction[] =
    "[QLSYS] QuilletModuleStart\x8A\xD6\x90\x94\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1"
    "\x81" "BQuillet\x82\xCC\x83\x82\x83W\x83\x85\x81[\x83\x8B\x82\xC5\x82\xCD\x82\xA0\x82\xE8\x82\xDC\x82\xB9"
    "\x82\xF1\x81" "B";
constexpr char kStartReturnedNull[] =
    "[QLSYS] \x83\x82\x83W\x83\x85\x81[\x83\x8B\x82\xCCQuilletModuleStart()\x82\xAANULL\x82\xF0\x95\xD4\x82\xB5"
    "\x82\xDC\x82\xB5\x82\xBD\x81" "B";
constexpr char kCompatMismatch[] =
    "[QLSYS] \x83\x82\x83W\x83\x85\x81[\x83\x8B\x82\xCC\x8C\xDD\x8A\xB7\x83o\x81[\x83W\x83\x87\x83\x93\x82\xAA"
    "\x88\xD9\x82\xC8\x82\xE8\x82\xDC\x82\xB7\x81" "B";
constexpr char kTypeMismatch[] =
    "[QLSYS] \x83\x82\x83W\x83\x85\x81[\x83\x8B\x83^\x83" "C\x83v\x82\xAA\x88\xD9\x82\xC8\x82\xE8\x82\xDC\x82\xB7"
    "\x81" "B";
constexpr char kBuildKindMismatch[] =
    "[QLSYS] \x83\x82\x83W\x83\x85\x81[\x83\x8B\x82\xCC\x83r\x83\x8B\x83h\x8F\xEE\x95\xF1[%s]\x82\xCDQuillet\x96{"
    "\x91\xCC\x82\xC6\x88\xD9\x82\xC8\x82\xE8\x82\xDC\x82\xB7\x81" "B";
constexpr char kLoaded[] =
    "[QLSYS] \x83\x82\x83W\x83\x85\x81[\x83\x8B %s \x82\xF0\x93\xC7\x82\xDD\x8D\x9E\x82\xDD\x82\xDC\x82\xB5\x82\xBD"
    "\x81" "B";

constexpr char kStaticLinked[] = "(static linked)";

// Absolute form of a path given by the caller: relative paths are taken from
// the current directory, so nothing is ever looked up through the search path.
std::string AbsolutePath(const std::string& path) {
  if (kxplat::IsAbsolute(path)) return path;
  char cwd[PATH_MAX];
  if (!::getcwd(cwd, sizeof cwd)) return path;
  return kxplat::JoinPath(cwd, path);
}

// Folder of the program or shared library this framework is linked into.
std::string FrameworkFolder() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&qlCreateQuillet), &info) && info.dli_fname) {
    char resolved[PATH_MAX];
    if (::realpath(info.dli_fname, resolved)) return kxplat::DirName(resolved);
  }
  return kxplat::RunningProgramFolder();
}

bool HasExtensionNoCase(const char* name, const char* ext) {
  const char* dot = std::strrchr(name, '.');
  return dot && dot != name && quillet::CompareNoCase(dot + 1, ext) == 0;
}

}  // namespace

QlModuleTable::QlModuleTable(Quillet* framework, uint32_t capacity, int32_t kind)
    : framework_(framework), capacity_(capacity), kind_(kind) {
  if (capacity == 0) return;
  entries_ = static_cast<QlModuleEntry*>(framework->Alloc(sizeof(QlModuleEntry) * capacity));
  if (!entries_) {
    capacity_ = 0;
    return;
  }
  for (uint32_t i = 0; i < capacity; ++i) new (&entries_[i]) QlModuleEntry();
}

QlModuleTable::~QlModuleTable() {
  for (uint32_t i = 0; i < count_; ++i) {
    QlModuleEntry& e = entries_[i];
    // The module's code lives in the library: destroy it before closing that.
    if (e.start) e.start(1, framework_, e.module, nullptr);
    delete e.library;
  }
  if (entries_) framework_->Free(entries_);
}

int QlModuleTable::AddModule(QlImageModule* module) {
  if (!module || count_ >= capacity_) return QL_ERR_ADD_MODULE;
  if (module->GetBase()->GetModuleInfo()->moduleType != kind_) return QL_ERR_ADD_MODULE;
  entries_[count_++] = QlModuleEntry{module, nullptr, nullptr, {}};
  return QL_OK;
}

int QlModuleTable::AddStatic(QlModuleStartFn start, QlImageModule** out) {
  if (!start) return QL_ERR_ADD_MODULE;
  QlImageModule* module = start(0, framework_, nullptr, nullptr);
  if (out) *out = module;
  if (!module) return QL_ERR_ADD_MODULE;
  if (module->GetBase()->GetModuleInfo()->moduleType != kind_ || count_ >= capacity_) {
    // The table never holds it, so nobody else would destroy it.
    start(1, framework_, module, nullptr);
    if (out) *out = nullptr;
    return QL_ERR_ADD_MODULE;
  }
  QlModuleEntry& e = entries_[count_++];
  e = QlModuleEntry{module, start, nullptr, {}};
  std::memcpy(e.fileName, kStaticLinked, sizeof kStaticLinked);
  return QL_OK;
}

int QlModuleTable::LoadLibraryModule(const char* path, QlImageModule** out) {
  if (!path || count_ >= capacity_) return QL_ERR_ADD_MODULE;
  auto* library = new (std::nothrow) kxplat::Module();
  if (!library) return QL_ERR_ADD_MODULE;
  if (!library->Load(AbsolutePath(kxplat::ToNativePath(path)))) {
    framework_->ReportAt(3, "[QLSYS] %s", library->Error().c_str());
    delete library;
    return QL_ERR_ADD_MODULE;
  }
  auto start = reinterpret_cast<QlModuleStartFn>(library->Symbol("QuilletModuleStart"));
  if (!start) {
    framework_->ReportAt(3, "%s", kNoStartFunction);
    delete library;
    return QL_ERR_ADD_MODULE;
  }
  QlImageModule* module = start(0, framework_, nullptr, nullptr);
  if (!module) {
    framework_->ReportAt(3, "%s", kStartReturnedNull);
    delete library;
    return QL_ERR_ADD_MODULE;
  }
  const QlModuleInfo* info = module->GetBase()->GetModuleInfo();
  bool ok = false;
  if (info->compatVersion != 2) {
    framework_->ReportAt(3, "%s", kCompatMismatch);
  } else if (info->moduleType != kind_) {
    framework_->ReportAt(3, "%s", kTypeMismatch);
  } else if (!info->buildKind || quillet::CompareNoCase(info->buildKind, framework_->GetBuildKind()) != 0) {
    framework_->ReportAt(3, kBuildKindMismatch, info->buildKind ? info->buildKind : "");
  } else {
    ok = true;
  }
  if (!ok) {
    start(1, framework_, module, nullptr);
    delete library;
    return QL_ERR_ADD_MODULE;
  }
  if (out) *out = module;
  QlModuleEntry& e = entries_[count_++];
  e = QlModuleEntry{module, start, library, {}};
  quillet::CopyText(e.fileName, sizeof e.fileName, path, std::strlen(path));
  framework_->ReportAt(0, kLoaded, path);
  return QL_OK;
}

QlImageModule* QlModuleTable::FindByExtension(const char* extension, uint32_t ops) const {
  if (!extension) return nullptr;
  for (uint32_t i = 0; i < count_; ++i) {
    QlImageModule* m = entries_[i].module;
    const int cap = m->GetCapability();
    if ((cap == 1 || cap == 3) && m->AcceptsExtension(extension, ops)) return m;
  }
  return nullptr;
}

QlImageModule* QlModuleTable::FindByData(const void* data, size_t size, uint32_t ops) const {
  for (uint32_t i = 0; i < count_; ++i) {
    QlImageModule* m = entries_[i].module;
    const int cap = m->GetCapability();
    if ((cap == 2 || cap == 3) && m->AcceptsData(data, size, ops)) return m;
  }
  return nullptr;
}

void QuilletImpl::LoadFolder(const char* folder, int kind) {
  std::string dir = (folder && *folder) ? AbsolutePath(kxplat::ToNativePath(folder)) : FrameworkFolder();
  if (dir.empty()) return;
  DIR* d = ::opendir(dir.c_str());
  if (!d) {
    ReportAt(3, "[QLSYS] %s: %s", dir.c_str(), std::strerror(errno));
    return;
  }
  const char* ext = kind == QL_MODULE_DECODER ? "qli" : "qle";
  std::vector<std::string> names;
  while (const dirent* e = ::readdir(d))
    if (HasExtensionNoCase(e->d_name, ext)) names.emplace_back(e->d_name);
  ::closedir(d);
  // Directory order is arbitrary; registration order is lookup order.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) LoadModule(kxplat::JoinPath(dir, name).c_str(), nullptr, kind);
}
