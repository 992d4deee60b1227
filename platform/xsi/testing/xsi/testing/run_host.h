// For the tests of plug-ins: runs xsihost with a command line and collects
// its exit status, its output lines (the script log) and its errors.
#pragma once

#include <platform_testing/run_command.h>

#include <cstdlib>
#include <string>

namespace kxxsi_testing {

using HostRun = kxplat_test::CommandRun;

// `args` goes to the shell as it is: quote paths and texts in it.
inline HostRun RunXsiHost(const std::string& host, const std::string& args) {
  HostRun run;
  char pattern[] = "/tmp/xsihost_run_XXXXXX";
  if (!mkdtemp(pattern)) return run;
  std::string folder = pattern;
  run = kxplat_test::RunCommand("'" + host + "' " + args + " 2>'" + folder + "/stderr'", folder + "/stderr");
  std::system(("rm -rf '" + folder + "'").c_str());
  return run;
}

}  // namespace kxxsi_testing
