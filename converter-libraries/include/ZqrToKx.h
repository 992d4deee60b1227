/*
 * ZqrToKx.h - the interface every converter library exports.
 *
 * A host loads a library (ZqrToKxPSP.so ... ZqrToKxDXG20.so) by absolute path,
 * finds these functions by name, installs its callbacks and calls
 * ZqrToKxOutput once per option entry. The scene is the host's; the library
 * only reads it through its own copy of the scene library.
 *
 * The library also exports the kxc message functions of zqc.h
 * (kxcSetErrorCallback ... kxcSetOverwriteCallback, kxcSetExporterName) and
 * forty option resource functions of kxr.h (kxrAllResCreate, kxrReadFile ...).
 *
 * Usable from C99 and C++. One caller thread; all state is the library's own.
 */
#ifndef ZQRTOKX_H
#define ZQRTOKX_H

#include <stdint.h>

#include "kxr.h"
#include "zqc.h"
#include "zqr.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ZQRTOKX_DLL_VERSION_NO   5600
#define ZQRTOKX_VERSION_COUNT    7

/* Results of the preview functions. */
#define ZQRTOKX_PREVIEW_FAILED      900
#define ZQRTOKX_PREVIEW_OK          1
#define ZQRTOKX_PREVIEW_NO_ENTRY    4
#define ZQRTOKX_PREVIEW_NO_LIBRARY  6

/* 0, or the code of the first failing step. */
int ZqrToKxOutput(ZQR_HANDLE* scene, const KXRChunkType* callerType, const void* callerRecord);

int ZqrToKxPreview(ZQR_HANDLE* scene, void** viewerModule, int* result1, int* result2, int mode,
                   const KXRChunkType* callerType, const void* callerRecord);
int ZqrToKxPreviewCheck(void);
int ZqrToKxIsPreview(void);
int ZqrToKxPreviewExit(void);
int ZqrToKxSetPreviewDllPath(const char* folder);
const char* ZqrToKxGetPreviewDllPath(void);
int ZqrToKxSetPreviewDllName(const char* name);
const char* ZqrToKxGetPreviewDllName(void);

/* Phase notifications the next run will send: 4 for a file run, 3 for a
 * preview, more when options are given during a run. */
int  ZqrToKxGetProgressMaxCount(int preview, const KXRConvertOptions* options);
void ZqrToKxSetProgressCallback(KXCPhaseCallback callback);

const char* ZqrToKxGetDLLVersion(void);
int         ZqrToKxGetDLLVersionNo(void);
/* Seven texts; 7 is stored through count when it is not null. */
const char** ZqrToKxGetVersionList(int* count);

const KXRChunkType* dllGetConvertOptions(void);

/* Function pointer types for hosts that look the exports up by name. */
typedef int (*ZqrToKxOutputFunc)(ZQR_HANDLE*, const KXRChunkType*, const void*);
typedef int (*ZqrToKxGetProgressMaxCountFunc)(int, const KXRConvertOptions*);
typedef void (*ZqrToKxSetProgressCallbackFunc)(KXCPhaseCallback);
typedef const char* (*ZqrToKxGetDLLVersionFunc)(void);
typedef int (*ZqrToKxGetDLLVersionNoFunc)(void);
typedef const char** (*ZqrToKxGetVersionListFunc)(int*);
typedef const KXRChunkType* (*dllGetConvertOptionsFunc)(void);

#ifdef __cplusplus
}
#endif

#endif /* ZQRTOKX_H */
