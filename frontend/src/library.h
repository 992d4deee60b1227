// The exports of a converter library that the front end binds by name.
#pragma once

#include <string>

#include "ZqrToKx.h"
#include "frontend/zqkg.h"

namespace zqkg {

struct LibraryFunctions {
  ZqrToKxOutputFunc output;
  int (*previewCheck)(void);
  int (*preview)(ZQR_HANDLE*, void**, int*, int*, int, const KXRChunkType*, const void*);
  int (*isPreview)(void);
  int (*previewExit)(void);
  ZqrToKxGetProgressMaxCountFunc getProgressMaxCount;
  ZqrToKxSetProgressCallbackFunc setProgressCallback;
  ZqrToKxGetDLLVersionFunc getDllVersion;
  ZqrToKxGetVersionListFunc getVersionList;
  void (*setExporterName)(const char*);
  void (*setErrorCallback)(KXCErrorCallback);
  void (*setWarningCallback)(KXCMessageCallback);
  void (*setPrintLogCallback)(KXCMessageCallback);
  void (*setOutputFileCallback)(KXCOutputFileCallback);
  void (*error)(int, const char*, ...);
  void (*warning)(const char*, ...);
  void (*printLog)(const char*, ...);
  int (*setPreviewDllPath)(const char*);
  int (*setPreviewDllName)(const char*);
  void (*setOverwriteCallback)(KXCOverwriteCallback);
  // Null in a library that cannot put the caller's files in place with its own.
  void (*setFilesReadyCallback)(KXCFilesReadyCallback);
  // Null in a library that does not know the files its caller reads.
  void (*keepInputFile)(const char* path, const char* what);
};

// The files the conversion that follows must not write over: the scene and
// the option resource as they are now (a rewrite of the resource makes it
// another file). In the front end's own writers only the scene is kept: the
// resource is theirs to rewrite.
void KeepRunInputs(LibraryFunctions& fn, const std::string& resource);
void ForgetRunInputs(LibraryFunctions& fn);

}  // namespace zqkg
