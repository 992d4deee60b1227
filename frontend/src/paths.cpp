// File kinds, path pieces and the naming of scene copies.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "frontend/zqkg.h"
#include "platform/path.h"

namespace zqkg {
namespace {

bool EqualsNoCase(const std::string& a, const char* b) {
  return ::strcasecmp(a.c_str(), b) == 0;
}

std::string Native(const std::string& path) { return kxplat::ToNativePath(path); }

}  // namespace

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(Native(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsDirectory(const std::string& path) {
  // Native first: a 0x5C that ends a double-byte character is no separator.
  std::string p = Native(path);
  if (p.size() > 1 && p.back() == '/') p.pop_back();
  struct stat st;
  return !p.empty() && ::stat(Native(p).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string GetExtensionPart(const std::string& path) { return kxplat::GetExtension(path); }

FileKind GetFileKind(const std::string& path) {
  if (IsDirectory(path)) return kKindFolder;
  std::string ext = GetExtensionPart(path);
  if (ext.empty()) return kKindNoExtension;
  if (EqualsNoCase(ext, ".zqa") || EqualsNoCase(ext, ".zqb")) return kKindScene;
  if (EqualsNoCase(ext, ".kxr")) return kKindOptionResource;
  if (EqualsNoCase(ext, ".tvo")) return kKindMotionBase;
  if (EqualsNoCase(ext, ".xml")) return kKindXmlScene;
  if (EqualsNoCase(ext, ".fbx")) return kKindFbx;
  if (EqualsNoCase(ext, ".vaf")) return kKindAnimation;
  return kKindOther;
}

// The platform's splitters keep a double-byte character whose second byte is
// 0x5C whole; splitting here by bytes would cut such names apart.
std::string GetFileNamePart(const std::string& path) {
  std::string name = kxplat::BaseName(path);
  return name.empty() ? path : name;
}

std::string ReplaceExtensionPart(const std::string& path, const std::string& ext) {
  return kxplat::ReplaceExtension(path, ext);
}

std::string GetDirectoryPart(const std::string& path) {
  if (IsDirectory(path)) return path;
  std::string dir = kxplat::DirName(path);
  return dir.empty() ? path : dir;
}

std::string MakeAbsolutePath(const std::string& path, const std::string& baseFolder) {
  std::string native = Native(path);
  if (kxplat::IsAbsolute(native)) return native;
  std::filesystem::path joined = std::filesystem::path(Native(baseFolder)) / native;
  return joined.lexically_normal().string();
}

std::string MakeAbsoluteToBase(const std::string& path, const std::string& basePath) {
  std::string base = IsDirectory(basePath) ? basePath : GetDirectoryPart(basePath);
  return MakeAbsolutePath(path, base);
}

int CreateDirectoryPath(const std::string& folder) {
  const std::string path = Native(folder);
  // A trailing separator names the same folder; it is no level of its own.
  size_t end = path.size();
  while (end > 1 && path[end - 1] == '/') --end;
  if (end == 0) return -1;
  if (IsDirectory(path.substr(0, end))) return 0;
  // The deepest level that exists already; creation goes on below it.
  size_t start = 0;
  for (size_t i = end - 1; i >= 1; --i)
    if (path[i] == '/' && IsDirectory(path.substr(0, i))) {
      start = i + 1;
      break;
    }
  for (size_t i = start; i < end; ++i)
    if (path[i] == '/' && i > 0 && path[i - 1] != '/') ::mkdir(path.substr(0, i).c_str(), 0777);
  return ::mkdir(path.substr(0, end).c_str(), 0777) == 0 ? 0 : -1;
}

namespace {

std::string TrimSeparator(std::string s) {
  s = Native(s);
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// link() fails instead of replacing, so an existing backup is never lost
// even when another process creates the same name meanwhile.
bool MoveWithoutReplacing(const std::string& from, const std::string& to) {
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  if (::unlink(from.c_str()) != 0) {
    ::unlink(to.c_str());
    return false;
  }
  return true;
}

}  // namespace

std::string KeepAsOld(const std::string& path, bool move) {
  const std::string stem = ReplaceExtensionPart(path, "");
  for (int n = 0; n < 1000; ++n) {
    std::string candidate = stem + ".old" + (n ? std::to_string(n) : std::string());
    struct stat st;
    if (::lstat(candidate.c_str(), &st) == 0) continue;
    if (move ? MoveWithoutReplacing(path, candidate) : ::link(path.c_str(), candidate.c_str()) == 0) return candidate;
    if (errno != EEXIST) return std::string();
  }
  errno = EEXIST;
  return std::string();
}

std::string MakeSceneOutputPath(const std::string& source, const std::string& folder,
                                const std::string* name, bool useName, const std::string& ext,
                                std::string* backup) {
  if (backup) backup->clear();
  const std::string sourceFolder = GetDirectoryPart(source);
  const std::string base = folder.empty() ? sourceFolder : MakeAbsoluteToBase(folder, source);
  const std::string sourceBase = ReplaceExtensionPart(GetFileNamePart(source), "");
  std::string outName = sourceBase;
  bool isSourceName = true;
  if (useName && name) {
    outName = *name;
    isSourceName = outName == sourceBase;
  }
  const std::string out = ReplaceExtensionPart(kxplat::JoinPath(base, outName), ext);
  // The source reached by another path (a linked folder, a link or a second
  // name of the file) is kept as the same text is.
  struct stat a, b;
  const bool sameFile = ::stat(out.c_str(), &a) == 0 && ::stat(source.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
                        a.st_ino == b.st_ino;
  if (sameFile ||
      (TrimSeparator(base) == TrimSeparator(sourceFolder) && ext == GetExtensionPart(source) && isSourceName)) {
    std::string kept = KeepAsOld(source, true);
    if (kept.empty()) return std::string();
    if (backup) *backup = kept;
    return source;
  }
  if (CreateDirectoryPath(base) != 0) return std::string();
  return out;
}

}  // namespace zqkg
