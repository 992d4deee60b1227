// A converter library stand-in: every export the front end binds, doing
// nothing. Built twice; ZQKG_STUB_PARTIAL leaves out one required export.
#include <cstddef>

#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT int ZqrToKxOutput(void*, const void*, const void*) { return 0; }
EXPORT int ZqrToKxPreviewCheck() { return 6; }
EXPORT int ZqrToKxPreview(void*, void**, int*, int*, int, const void*, const void*) { return 900; }
EXPORT int ZqrToKxIsPreview() { return 0; }
EXPORT int ZqrToKxPreviewExit() { return 0; }
EXPORT int ZqrToKxGetProgressMaxCount(int preview, const void*) { return preview ? 3 : 4; }
EXPORT void ZqrToKxSetProgressCallback(void (*)(int)) {}
#ifndef ZQKG_STUB_PARTIAL
EXPORT const char* ZqrToKxGetDLLVersion() { return "stub"; }
#endif
EXPORT const char** ZqrToKxGetVersionList(int* count) {
  if (count) *count = 0;
  return nullptr;
}
EXPORT void kxcSetExporterName(const char*) {}
EXPORT void kxcSetErrorCallback(void (*)(int, const char*)) {}
EXPORT void kxcSetWarningCallback(void (*)(const char*)) {}
EXPORT void kxcSetPrintLogCallback(void (*)(const char*)) {}
EXPORT void kxcSetOutputFileCallback(void (*)(void*)) {}
EXPORT void kxcError(int, const char*, ...) {}
EXPORT void kxcWarning(const char*, ...) {}
EXPORT void kxcPrintLog(const char*, ...) {}
EXPORT int ZqrToKxSetPreviewDllPath(const char*) { return 1; }
EXPORT int ZqrToKxSetPreviewDllName(const char*) { return 1; }
