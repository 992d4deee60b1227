// For the tests of plug-ins: runs mayahost in a working folder with a
// command line and collects its exit status, its output lines and its
// errors.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kxmaya_testing {

struct HostRun {
  int status = -1;  // the exit status; -1 when it did not exit normally
  std::vector<std::string> lines;
  std::string errors;
};

// `args` goes to the shell as it is: quote paths and texts in it. The
// errors pass through "<folder>/stderr".
inline HostRun RunMayaHost(const std::string& host, const std::string& folder, const std::string& args) {
  HostRun run;
  std::string command = "cd '" + folder + "' && '" + host + "' " + args + " 2>'" + folder + "/stderr'";
  if (FILE* out = popen(command.c_str(), "r")) {
    char line[4096];
    while (std::fgets(line, sizeof line, out)) {
      std::string text(line);
      if (!text.empty() && text.back() == '\n') text.pop_back();
      run.lines.push_back(text);
    }
    int status = pclose(out);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::ifstream errors(folder + "/stderr");
  std::stringstream text;
  text << errors.rdbuf();
  run.errors = text.str();
  return run;
}

}  // namespace kxmaya_testing
