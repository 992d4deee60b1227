// Opening files that come from outside for reading: only regular files, so
// a FIFO, a device or a folder named as a scene, picture or option file
// fails at once instead of blocking or feeding a reader endless data.
#pragma once

#include <cstdio>
#include <string>

namespace kxplat {

// A read-only descriptor of a regular file; -1 with errno set otherwise
// (EISDIR for a folder, EINVAL for any other kind of file).
int OpenRegularFile(const std::string& path);
// The same as a C stream opened "rb"; null with errno set.
std::FILE* OpenRegularFileStream(const std::string& path);

}  // namespace kxplat
