/*
 * zqrupgrade.h - upgrade of 0.90 scene files to generation 1.
 *
 * zquImportZQRFile answers 1008 for a scene file of the 0.90 generation. Such
 * a file is read by the 0.90 scene library itself, Zqr0_90.so, loaded at run
 * time by absolute path, and its scene is rebuilt item by item in the
 * generation-1 library. Nothing of the 0.90 library is linked: its exports
 * are bound by name (zqr090.h gives their types).
 *
 * Usable from C99 and C++. Not thread-safe: the binding is process-wide and
 * one upgrade runs at a time.
 */
#ifndef ZQRUPGRADE_H
#define ZQRUPGRADE_H

#include <stdint.h>

#include "zqr.h"
#include "zqr090.h"

#ifdef __cplusplus
extern "C" {
#endif

/* File name of the 0.90 library, looked for in the running program's folder
 * when no library path is given. */
#define ZQRUPGRADE_LIBRARY_NAME "Zqr0_90.so"

/* Loads the library (libraryPath, or null for the program's folder), reads
 * path with it, converts the scene into *scene and unloads the library again,
 * also when the read fails. 1 on success, 0 on failure. The attribute word and
 * detail code the 0.90 reader reported are stored through the pointers that
 * are not null once the library is loaded. */
int zqUpgradeZqr090(ZQR_HANDLE* scene, const char* path, const char* libraryPath, uint32_t* attribute,
                    int32_t* detail);

/* 1 when the library is loaded with all its exports bound and started (or
 * was loaded already), 0 when it cannot be loaded or lacks an export; then
 * nothing stays loaded. A relative libraryPath is taken from the current
 * folder. */
int zqUpgradeLoadLibrary(const char* libraryPath);

/* 1 while the library is loaded. */
int zqUpgradeIsLoaded(void);

/* Reads a 0.90 scene file into *handle (all zero before). 1 when the
 * library is loaded and its reader answers 0, else 0. */
int zqUpgradeReadFile(ZQR090_HANDLE* handle, const char* path, uint32_t* attribute, int32_t* detail);

/* Builds a new generation-1 scene in *scene from the 0.90 scene behind
 * *handle; a null 0.90 handle converts nothing. Members the 0.90 library
 * cannot give are left out. Always 1 (0 only when the library is not
 * loaded or scene is null). */
int zqUpgradeConvertScene(ZQR_HANDLE* scene, ZQR090_HANDLE* handle);

/* Deletes the 0.90 scene behind *handle (may be null), ends the 0.90
 * library and unloads it. */
void zqUpgradeUnload(ZQR090_HANDLE* handle);

/* "ZQR 0.90 to ZQR 1.00 Version 0.33.03 Build: Nov 14 2008 14:59:33" */
const char* zqUpgradeGetVersion(void);

#ifdef __cplusplus
}
#endif

#endif /* ZQRUPGRADE_H */
