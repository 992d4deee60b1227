// .kxr files as the option commands of every plug-in read and write them:
// read into a resource, and written whole through a temporary file that
// replaces the old one only when complete.
#pragma once

#include <kxr.h>

#include <cstdio>

// Opened for reading in text mode; null for an empty path or no file.
FILE* mthKxrOpenText(const char* path);
// 0 read, -1 unreadable, 1 no such file.
int mthKxrReadInto(KXRAllRes* res, const char* path);
// The header and the resource; false when anything failed (the file is
// then as it was).
bool mthKxrWriteFile(const KXRAllRes* res, const char* path);
