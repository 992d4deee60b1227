// A converter library stand-in: every export the front end binds. Built
// three times: ZQKG_STUB_PARTIAL leaves out one required export;
// ZQKG_STUB_RECORD appends each conversion and preview, with the scene's
// frame rate at that moment, to the file named by ZQKG_STUB_LOG and reports
// the phases of a real run.
#include <dlfcn.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
void (*gPhase)(int) = nullptr;

#ifdef ZQKG_STUB_RECORD
void Record(const char* what, void* scene) {
  const char* path = std::getenv("ZQKG_STUB_LOG");
  if (!path) return;
  // The host's scene library, exported by the test program for this.
  using GetFloat = int (*)(void*, int, unsigned, float*);
  auto get = reinterpret_cast<GetFloat>(dlsym(RTLD_DEFAULT, "zqGetValueFloat"));
  float fps = -1;
  if (get) get(scene, 0, 0x1008u, &fps);
  if (FILE* f = std::fopen(path, "a")) {
    std::fprintf(f, "%s %g\n", what, fps);
    std::fclose(f);
  }
}
#else
void Record(const char*, void*) {}
#endif
void Phases(std::initializer_list<int> phases) {
  for (int p : phases)
    if (gPhase) gPhase(p);
}
}  // namespace

// The words that end the caller's record (its chunk type gives the size),
// noted when any is set.
void RecordReserved(const void* type, const void* record) {
#ifdef ZQKG_STUB_RECORD
  struct ChunkType {
    const char* name;
    const void* fields;
    int fieldCount;
    void (*setDefaults)(void*);
    size_t recordSize;
  };
  const char* path = std::getenv("ZQKG_STUB_LOG");
  if (!path || !type || !record) return;
  const size_t size = static_cast<const ChunkType*>(type)->recordSize;
  if (size < 16) return;
  unsigned words[4];
  std::memcpy(words, static_cast<const char*>(record) + size - 16, sizeof words);
  if (!(words[0] | words[1] | words[2] | words[3])) return;
  if (FILE* f = std::fopen(path, "a")) {
    std::fprintf(f, "reserved %u %u %u %u\n", words[0], words[1], words[2], words[3]);
    std::fclose(f);
  }
#else
  (void)type, (void)record;
#endif
}

EXPORT int ZqrToKxOutput(void* scene, const void* type, const void* record) {
  Record("output", scene);
  RecordReserved(type, record);
  Phases({0, 1, 3, 2});
  return 0;
}
EXPORT int ZqrToKxPreviewCheck() { return 6; }
EXPORT int ZqrToKxPreview(void* scene, void**, int*, int*, int, const void*, const void*) {
  Record("preview", scene);
  Phases({0, 1, 2});
  return 900;
}
EXPORT int ZqrToKxIsPreview() { return 0; }
EXPORT int ZqrToKxPreviewExit() { return 0; }
EXPORT int ZqrToKxGetProgressMaxCount(int preview, const void*) { return preview ? 3 : 4; }
EXPORT void ZqrToKxSetProgressCallback(void (*callback)(int)) { gPhase = callback; }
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
