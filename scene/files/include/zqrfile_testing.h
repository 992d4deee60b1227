// A seam for tests of the scene file reader: called before each block of a
// file is read, with the bytes read so far, so a test can cut the file
// while it is read. Null removes it.
#pragma once

#include <cstddef>

void zqFileSetReadHook(void (*hook)(const char* path, size_t done));
