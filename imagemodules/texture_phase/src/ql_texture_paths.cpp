// Path helpers of the image-module texture phase, over 260-byte paths.
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>

#include <platform/file_batch.h>
#include <platform/path.h>

#include "ql_texture_phase.h"

namespace {

constexpr size_t kPathSize = 260;

bool Store(char* out, const std::string& text) {
  if (text.size() >= kPathSize) return false;
  std::memcpy(out, text.c_str(), text.size() + 1);
  return true;
}

}  // namespace

// A file this run wrote counts before the run puts it in place.
bool qlcFileExists(const char* path) { return path && kxplat::FileExistsOrWaits(path); }

const char* qlcGetExtension(const char* path) {
  const char* end = path + std::strlen(path);
  for (const char* p = end; p > path; --p) {
    if (p[-1] == '/' || p[-1] == '\\') break;
    if (p[-1] == '.') return p - 1;
  }
  return end;
}

bool qlcReplaceExtension(char* path, const char* extension) {
  const std::string base(path, static_cast<size_t>(qlcGetExtension(path) - path));
  return Store(path, base + extension);
}

bool qlcAppendPathName(char* path, const char* name) { return Store(path, kxplat::JoinPath(path, name)); }

void qlcJoinPath(char* out, const char* directory, const char* relative) {
  const std::string joined =
      std::filesystem::path(kxplat::JoinPath(directory, relative)).lexically_normal().string();
  if (!Store(out, joined)) out[0] = '\0';
}
