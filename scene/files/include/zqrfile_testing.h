// A seam for tests of the scene file reader: called once the file is open
// and before the reader starts (`done` is 0), so a test can cut the file
// while it is read. Null removes it.
#pragma once

#include <cstddef>

void zqFileSetReadHook(void (*hook)(const char* path, size_t done));
