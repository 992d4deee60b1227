// Helpers of the front end tests: temporary folders, a program place with its
// own settings file, and batch runs with captured output.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace fetest {

namespace fs = std::filesystem;

class TempDir {
 public:
  TempDir();
  ~TempDir();
  const fs::path& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

std::string ReadText(const std::string& path);
void WriteText(const std::string& path, const std::string& text);

// Points the front end at <dir>/bin/ZqrToKxGui with a settings file whose
// SearchDLLPath names the built converter libraries (plus `extraIni`).
void UseProgramIn(const TempDir& dir, const std::string& extraIni = "");

struct BatchRun {
  int status = 0;
  std::string out, err;
};
// RunProgram with "ZqrToKxGui" + args, from folder `cwd`.
BatchRun Run(const std::vector<std::string>& args, const std::string& cwd);

// Copies the bundled sample scene and its texture into `folder` as scene.zqa.
void CopySample(const std::string& folder);

// Starts `argv` (argv[0] the program's path) as a process of its own in
// `cwd` with `env` added, its standard output and errors into `out` and
// `err`, every signal at its default. Its pid.
pid_t StartProgram(const std::vector<std::string>& argv, const std::string& cwd,
                   const std::vector<std::pair<std::string, std::string>>& env, const std::string& out,
                   const std::string& err);
// waitpid's status of a started program.
int WaitProgram(pid_t pid);
// The exit status of a started program, -1 when it did not exit.
int ExitStatusOf(pid_t pid);

// A batch run of the built program as a process of its own, its output
// dropped: its exit status.
int RunBatchProcess(const std::vector<std::string>& args);

}  // namespace fetest
