// Symbolic links and desktop entries as shortcuts.
#include "installer/shortcut.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <cctype>
#include <cstdio>
#include <string_view>

#include <platform/path.h>
#include <platform/read_open.h>

#include "installer/folders.h"

namespace instavel {
namespace {

// A desktop entry is a few lines; anything larger is not one.
constexpr size_t kMaxDesktopEntry = 64 * 1024;

std::optional<std::string> ReadSmallFile(const std::string& path) {
  std::FILE* f = kxplat::OpenRegularFileStream(path);
  if (!f) return std::nullopt;
  std::string text;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
    text.append(buffer, n);
    if (text.size() > kMaxDesktopEntry) {
      std::fclose(f);
      return std::nullopt;
    }
  }
  std::fclose(f);
  return text;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// The first word of an Exec value: quoted ("...", with \" \` \$ \\ escapes)
// or up to the first blank; `rest` takes what follows it.
std::string FirstWord(std::string_view exec, std::string_view* rest) {
  std::string word;
  size_t i = 0;
  if (!exec.empty() && exec.front() == '"') {
    for (i = 1; i < exec.size() && exec[i] != '"'; ++i) {
      if (exec[i] == '\\' && i + 1 < exec.size()) ++i;
      word += exec[i];
    }
    ++i;
  } else {
    i = std::min(exec.find_first_of(" \t"), exec.size());
    word = std::string(exec.substr(0, i));
  }
  *rest = Trim(exec.substr(std::min(i, exec.size())));
  return word;
}

// The program an Exec value starts, past an "env" with its options and
// variable settings, as menu entries of Linux start programs.
std::string ProgramOfExec(std::string_view exec) {
  std::string_view rest;
  std::string program = FirstWord(exec, &rest);
  if (kxplat::BaseName(program) != "env") return program;
  while (!rest.empty()) {
    std::string word = FirstWord(rest, &rest);
    if (word == "-u" || word == "--unset" || word == "-C" || word == "--chdir") {
      FirstWord(rest, &rest);  // the option's value
    } else if (!word.empty() && word.front() != '-' && word.find('=') == std::string::npos) {
      return word;
    }
  }
  return {};
}

// The Exec line of the [Desktop Entry] group.
std::optional<std::string> DesktopEntryProgram(const std::string& text) {
  bool inEntry = false, sawGroup = false;
  // A byte order mark some editors put before the first line.
  size_t start = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view line = Trim(std::string_view(text).substr(start, end - start));
    start = end + 1;
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      inEntry = line == "[Desktop Entry]";
      if (!sawGroup && !inEntry) return std::nullopt;  // the entry group comes first
      sawGroup = true;
      continue;
    }
    if (!inEntry) continue;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos || Trim(line.substr(0, eq)) != "Exec") continue;
    std::string program = ProgramOfExec(Trim(line.substr(eq + 1)));
    if (program.empty()) return std::nullopt;
    return program;
  }
  return std::nullopt;
}

std::string LowerWithSlashes(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::optional<std::string> ResolveShortcut(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
  if (S_ISLNK(st.st_mode)) {
    std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<size_t>(n) >= target.size()) return std::nullopt;
    target.resize(static_cast<size_t>(n));
    if (!kxplat::IsAbsolute(target)) target = kxplat::JoinPath(kxplat::DirName(path), target);
    // A link to a menu entry starts what the entry starts.
    struct stat to;
    if (::stat(target.c_str(), &to) == 0 && S_ISREG(to.st_mode))
      if (const std::optional<std::string> text = ReadSmallFile(target))
        if (std::optional<std::string> program = DesktopEntryProgram(*text)) return program;
    return target;
  }
  if (!S_ISREG(st.st_mode)) return std::nullopt;
  const std::optional<std::string> text = ReadSmallFile(path);
  if (!text) return std::nullopt;
  return DesktopEntryProgram(*text);
}

std::optional<std::string> RootFromShortcutTarget(const std::string& target) {
  const std::string lower = LowerWithSlashes(target);
  std::string root = target;
  // The starters of the Windows and the Linux installations.
  for (std::string_view marker :
       {"/application/bin/xsi.bat", "/3d/bin/sisoft.bat", "/application/bin/xsi.sh", "/3d/bin/sisoft.sh"}) {
    if (size_t at = lower.find(marker); at != std::string::npos) {
      root = target.substr(0, at);
      break;
    }
  }
  root = kxplat::ToNativePath(root);
  if (!IsFolder(root)) return std::nullopt;
  return root;
}

}  // namespace instavel
