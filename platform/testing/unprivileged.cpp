// Forks, drops root to nobody and runs a test body there.
#include <platform_testing/unprivileged.h>

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

namespace kxplat_test {
namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

[[noreturn]] void ChildExit(int code) {
  std::fflush(nullptr);
  ::_exit(code);
}

}  // namespace

void RunUnprivileged(const std::function<void()>& body) {
  // Buffered output would otherwise be printed by both processes.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  ASSERT_NE(pid, -1) << std::strerror(errno);
  if (pid == 0) {
    if (::geteuid() == 0) {
      if (::setgroups(0, nullptr) != 0 || ::setresgid(kNoGroup, kNoGroup, kNoGroup) != 0 ||
          ::setresuid(kNobody, kNobody, kNobody) != 0) {
        std::fprintf(stderr, "cannot become nobody: %s\n", std::strerror(errno));
        ChildExit(2);
      }
      // A changed user makes the process undumpable, which hides /proc/self
      // from the sanitizers' reports.
      ::prctl(PR_SET_DUMPABLE, 1);
    }
    try {
      body();
    } catch (const std::exception& e) {
      ADD_FAILURE() << "exception: " << e.what();
    } catch (...) {
      ADD_FAILURE() << "unknown exception";
    }
    ChildExit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      ADD_FAILURE() << "waitpid: " << std::strerror(errno);
      return;
    }
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the part run as an unprivileged user failed (status " << status << "); its messages are above";
}

}  // namespace kxplat_test
