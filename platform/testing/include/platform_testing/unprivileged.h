// Runs part of a test as a user that permission bits stop.
//
// Tests run as root in CI, where a read-only file or folder stops nothing.
// RunUnprivileged() runs `body` in a forked child that, under root, has
// dropped to the user and group nobody (65534); as any other user it keeps
// that user. GoogleTest checks inside `body` report in the child's output and
// make the calling test fail. Files the body uses must be reachable by that
// user (for example in a test folder with mode 0777); what `body` changes in
// memory stays in the child.
#pragma once

#include <functional>

namespace kxplat_test {

void RunUnprivileged(const std::function<void()>& body);

}  // namespace kxplat_test
