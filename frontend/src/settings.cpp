// The settings file next to the program: small read and write helpers and
// the first-run defaults of the main window's switches.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "frontend/zqkg.h"
#include "platform/path.h"
#include "platform/settings.h"

namespace zqkg {
namespace {

// The static sits inside the function, so it is built on first use and is ready even for code that
// runs during static initialisation.
std::string& ProgramPathStore() {
  static std::string path;
  return path;
}

// readlink writes no terminator, so the string is built from the returned length. If the link
// can't be read, a bare name without a folder stands in.
std::string SelfPath() {
  char buf[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "ZqrToKxGui";
  return std::string(buf, size_t(n));
}

// Null and "" both select the program's own settings file.
std::string FileOrSettings(const char* file) {
  return file && *file ? std::string(file) : GetSettingsPath();
}

}  // namespace

void SetProgramPath(const std::string& path) { ProgramPathStore() = path; }

// Looks the path up on first use and keeps it. A path given to SetProgramPath earlier wins;
// setting an empty one makes the next call look it up again.
const std::string& GetProgramPath() {
  std::string& p = ProgramPathStore();
  if (p.empty()) p = SelfPath();
  return p;
}

// The result ends in a slash, so callers can append a name directly: "/opt/kx/ZqrToKxGui" gives
// "/opt/kx/".
std::string GetProgramFolder() {
  const std::string& p = GetProgramPath();
  std::string dir = kxplat::DirName(p);
  if (dir.empty()) return "./";
  return dir.back() == '/' ? dir : dir + "/";
}

std::string GetSettingsPath() {
  const std::string& p = GetProgramPath();
  return kxplat::ReplaceExtension(p, ".ini");
}

bool WriteSettingText(const char* section, const char* key, const char* text, const char* file) {
  return kxplat::WriteProfileString(section, key, text, FileOrSettings(file));
}

bool WriteSettingInt(const char* section, const char* key, int value, const char* file) {
  char text[32];
  std::snprintf(text, sizeof text, "%d", value);
  return WriteSettingText(section, key, text, file);
}

// The buffer has at least one byte even for size 0, and its zero fill keeps the text terminated.
// The result stops at the first null character.
std::string ReadSettingText(const char* section, const char* key, const char* def, size_t size,
                            const char* file) {
  std::vector<char> out(size ? size : 1, '\0');
  kxplat::GetProfileString(section, key, def, out.data(), out.size(), FileOrSettings(file));
  return std::string(out.data());
}

int ReadSettingInt(const char* section, const char* key, int def, const char* file) {
  return kxplat::GetProfileInt(section, key, def, FileOrSettings(file));
}

const std::vector<MainSwitch>& MainDialogSwitches() {
  static const std::vector<MainSwitch> switches = {
      {"auto_kxrname", 1},  {"auto_dirname", 1},   {"output_add_path", 1}, {"auto_move", 1},
      {"hide_move", 1},     {"output_zqr", 0},     {"output_xml", 0},      {"output_fbx", 0},
      {"output_ps2", 1},    {"output_gc", 0},      {"output_xb", 0},       {"output_qv", 0},
      {"output_mq12", 0},   {"output_psp", 0},     {"output_x360", 0},     {"output_dxg20", 0},
      {"output_ps3", 0},    {"output_gles11", 0},  {"output_tablink", 1},  {"tab_nextkey", 0},
      {"read_chache_zqr", 1}, {"measure_time", 0}, {"protected_kxr", 0},
  };
  return switches;
}

// A key that is not in the table gives 0 without touching the settings file, so a new switch needs
// a table row before it can be read.
int ReadMainSwitch(const char* key) {
  for (const MainSwitch& s : MainDialogSwitches())
    if (std::string(s.key) == key) return ReadSettingInt("MainDialog", key, s.defaultValue);
  return 0;
}

}  // namespace zqkg
