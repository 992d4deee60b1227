// Folder helpers of the file functions. Paths may be written the Windows way
// ('\' separators, a drive letter).
#pragma once

#include <cstdint>

extern "C" {

// 1 when the path, with one trailing separator removed, names a folder.
int32_t kxrIsDirectory(const char* path);
// 1 when the folder exists afterwards; creates every missing level.
int32_t kxrMakeDirectories(const char* folder);
// 1 when the file's folder exists (or the path has none); with `create` set a
// missing folder is created.
int32_t kxrMakeFileDirectory(const char* filePath, int32_t create);
}
