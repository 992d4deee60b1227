#include <platform/env.h>

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>

namespace kxplat {
namespace {

std::optional<std::string> Get(const char* name) {
  const char* v = std::getenv(name);
  if (!v) return std::nullopt;
  return std::string(v);
}

std::optional<std::string> HostName() {
  char buf[HOST_NAME_MAX + 1] = {};
  if (::gethostname(buf, sizeof buf - 1) != 0) return std::nullopt;
  return std::string(buf);
}

}  // namespace

std::optional<std::string> GetEnvironment(const std::string& name) {
  if (auto v = Get(name.c_str())) return v;
  if (name == "USERPROFILE" || name == "HOMEPATH") return Get("HOME");
  if (name == "HOMEDRIVE") return std::string();
  if (name == "COMPUTERNAME") return HostName();
  if (name == "USERNAME") return Get("USER");
  return std::nullopt;
}

bool IsJapaneseLocale() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return std::strncmp(v, "ja", 2) == 0;
  }
  return false;
}

const char* PickText(const char* english, const char* japanese) {
  return japanese && IsJapaneseLocale() ? japanese : english;
}

}  // namespace kxplat
