// For tests that run a program: a shell command's exit status, its output
// lines and what it wrote to its errors file.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kxplat_test {

struct CommandRun {
  int status = -1;  // the exit status; -1 when it did not exit normally
  std::vector<std::string> lines;
  std::string errors;
};

// `command` goes to the shell as it is and must send its errors to
// `errorsPath` itself, so that they stay apart from the lines.
inline CommandRun RunCommand(const std::string& command, const std::string& errorsPath) {
  CommandRun run;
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
  std::ifstream errors(errorsPath);
  std::stringstream text;
  text << errors.rdbuf();
  run.errors = text.str();
  return run;
}

}  // namespace kxplat_test
