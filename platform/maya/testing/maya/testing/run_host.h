// For the tests of plug-ins: runs mayahost in a working folder with a
// command line and collects its exit status, its output lines and its
// errors.
#pragma once

#include <platform_testing/run_command.h>

#include <string>

namespace kxmaya_testing {

using HostRun = kxplat_test::CommandRun;

// `args` goes to the shell as it is: quote paths and texts in it. The
// errors pass through "<folder>/stderr".
inline HostRun RunMayaHost(const std::string& host, const std::string& folder, const std::string& args) {
  return kxplat_test::RunCommand("cd '" + folder + "' && '" + host + "' " + args + " 2>'" + folder + "/stderr'",
                                 folder + "/stderr");
}

}  // namespace kxmaya_testing
