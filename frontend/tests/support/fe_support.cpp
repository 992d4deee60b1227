/*
 * Gives the front end tests a throwaway folder, a settings file in it, and two ways to run the
 * program. Run calls the front end inside the test process and collects its output from temporary
 * files. StartProgram and RunBatchProcess fork and execute a real program instead, and the wait
 * functions turn its end into a status.
 */
#include "support/fe_support.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "frontend/zqkg.h"

namespace fetest {

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "zqkg_XXXXXX").string();
  // mkdtemp fills in the X's in place; if it fails, path_ stays empty and the destructor removes
  // nothing.
  if (mkdtemp(pattern.data())) path_ = pattern;
}

TempDir::~TempDir() {
  // The error code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  if (!path_.empty()) fs::remove_all(path_, ec);
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteText(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

void UseProgramIn(const TempDir& dir, const std::string& extraIni) {
  fs::create_directories(dir.Path() / "bin");
  zqkg::SetProgramPath(dir / "bin/ZqrToKxGui");
  // extraIni continues the UserCustomize section unless it opens a section of its own.
  WriteText(dir / "bin/ZqrToKxGui.ini",
            "[UserCustomize]\nSearchDLLPath=" + std::string(ZQKG_LIBRARY_DIR) + "\n" + extraIni);
}

namespace {

// Reads from the start, since writing left the position at the end, and closes the file, which
// also deletes a tmpfile.
std::string Drain(FILE* f) {
  std::string text;
  std::rewind(f);
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  std::fclose(f);
  return text;
}

}  // namespace

BatchRun Run(const std::vector<std::string>& args, const std::string& cwd) {
  // The working directory belongs to the whole process, so it is put back before returning.
  std::string saved = fs::current_path().string();
  fs::current_path(cwd);
  std::vector<std::string> tokens = {"ZqrToKxGui"};
  tokens.insert(tokens.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into the strings of tokens, so tokens must not change from here on.
  for (std::string& t : tokens) argv.push_back(t.data());
  argv.push_back(nullptr);
  FILE* out = std::tmpfile();
  FILE* err = std::tmpfile();
  BatchRun run;
  run.status = zqkg::RunProgram(int(tokens.size()), argv.data(), out, err);
  run.out = Drain(out);
  run.err = Drain(err);
  fs::current_path(saved);
  return run;
}

pid_t StartProgram(const std::vector<std::string>& argv, const std::string& cwd,
                   const std::vector<std::pair<std::string, std::string>>& env, const std::string& out,
                   const std::string& err) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  // A test runner may ignore or block some of them; the program must not.
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) std::signal(sig, SIG_DFL);
  // A blocked signal mask survives exec just as ignored signals do, so both are reset before it.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
  // The folder changes first, so relative output paths are taken from cwd. Exit status 126 means
  // this preparation failed, 127 that exec did.
  if (::chdir(cwd.c_str()) != 0 || !std::freopen(out.c_str(), "w", stdout) || !std::freopen(err.c_str(), "w", stderr))
    ::_exit(126);
  ::execv(args[0], args.data());
  ::_exit(127);
}

int WaitProgram(pid_t pid) {
  int status = -1;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A wait that fails for another reason than an interruption leaves -1 here.
  return status;
}

int ExitStatusOf(pid_t pid) {
  const int status = WaitProgram(pid);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunBatchProcess(const std::vector<std::string>& args) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    // The program gets StandAlone as its first argument, ahead of the caller's.
    std::vector<char*> argv = {const_cast<char*>(ZQKG_PROGRAM), const_cast<char*>("StandAlone")};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(ZQKG_PROGRAM, argv.data());
    ::_exit(127);
  }
  return ExitStatusOf(pid);
}

void CopySample(const std::string& folder) {
  fs::create_directories(folder);
  fs::path sample(ZQKG_SAMPLE);
  fs::copy_file(sample, fs::path(folder) / "scene.zqa", fs::copy_options::overwrite_existing);
  fs::copy_file(sample.parent_path() / "checker.tga", fs::path(folder) / "checker.tga",
                fs::copy_options::overwrite_existing);
}

}  // namespace fetest
