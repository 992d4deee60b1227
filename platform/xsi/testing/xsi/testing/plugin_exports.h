// For the tests of plug-ins: the names a shared library exports, so a test
// can check that a plug-in exports its entry points and nothing else.
#pragma once

#include <cstdio>
#include <set>
#include <string>

namespace kxxsi_testing {

// Defined dynamic symbols of the library (`nm -D --defined-only`), demangled
// when `demangle` is set. Empty when nm cannot read it.
inline std::set<std::string> ExportedSymbols(const std::string& library, bool demangle = false) {
  std::set<std::string> names;
  std::string command = std::string("nm -D --defined-only ") + (demangle ? "-C " : "") + "'" + library + "'";
  FILE* nm = popen(command.c_str(), "r");
  if (!nm) return names;
  char line[4096];
  while (std::fgets(line, sizeof line, nm)) {
    std::string text(line);
    text.erase(text.find_last_not_of("\r\n") + 1);
    // "<address> <kind> <name>"; the name may hold blanks once demangled.
    size_t kind = text.find(' ');
    if (kind == std::string::npos || kind + 3 > text.size()) continue;
    names.insert(text.substr(kind + 3));
  }
  if (pclose(nm) != 0) names.clear();
  return names;
}

}  // namespace kxxsi_testing
