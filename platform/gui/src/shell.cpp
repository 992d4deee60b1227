// Starting other programs: the desktop's "open" for folders.
#include <platform/gui/gui.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include <platform/path.h>

extern char** environ;

namespace kxgui {
namespace {

// Children are not waited for when started; the finished ones are reaped at
// the next start so none stays a zombie for long.
std::vector<pid_t> g_children;

void ReapFinished() {
  std::erase_if(g_children, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace

int SpawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return EINVAL;
  ReapFinished();
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  int rc = ::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (rc == 0) g_children.push_back(pid);
  return rc;
}

bool OpenFolderInShell(const std::string& path, const Spawner& spawn) {
  if (path.empty()) return false;
  const std::string native = kxplat::ToNativePath(path);
  std::error_code ec;
  if (!std::filesystem::is_directory(native, ec)) return false;
  return spawn({"xdg-open", native}) == 0;
}

}  // namespace kxgui
