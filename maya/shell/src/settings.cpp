// The layer's switches, the scene record, the release of every table and
// the error printer.
#include "layer.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace {

// Keeps the layer's export switches in file-local variables behind plain getters and setters; some
// getters return fixed values and have no setter. A single scene record is created on first need,
// by DtSceneClear or by mdt::SceneRecord, so DtSceneGetRecord returns null before that.
// DtSceneInit clears the record and then names it, while DtSceneFree releases tables and the
// search path without resetting the record or the switches itself. DtErrorPrintf formats its text
// and lets mdt::CopyCut shorten it to a fixed buffer.
int walkMode = 0;
int transformMode = 2;
int keepEmptyTransforms = 0;
int shapeChildren = 1;
bool exportCameras = false;
bool exportLights = false;
int cameraTable = 0;
int ambientTextures = 0;
int placementRestore = 0;
char* textureSearchPath = nullptr;

std::unique_ptr<DtScene> scene;

// Lead bytes of Shift_JIS double-byte characters.
bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

}  // namespace

void DtExtSetWalkMode(int mode) { walkMode = mode; }
int DtExtGetWalkMode() { return walkMode; }
void DtExtSetTransformMode(int mode) { transformMode = mode; }
int DtExtGetTransformMode() { return transformMode; }
void DtExtSetKeepEmptyTransforms(int keep) { keepEmptyTransforms = keep; }
int DtExtGetKeepEmptyTransforms() { return keepEmptyTransforms; }
void DtExtSetShapeChildren(int on) { shapeChildren = on; }
int DtExtGetShapeChildren() { return shapeChildren; }
void DtExtSetExportCameras(bool on) { exportCameras = on; }
bool DtExtGetExportCameras() { return exportCameras; }
void DtExtSetExportLights(bool on) { exportLights = on; }
bool DtExtGetExportLights() { return exportLights; }
bool DtExtGetKeepDefaultCameras() { return false; }
void DtExtSetCameraTable(int on) { cameraTable = on; }
int DtExtGetCameraTable() { return cameraTable; }
int DtExtGetTessellationMode() { return 3; }
void DtExtSetAmbientTextures(int on) { ambientTextures = on; }
int DtExtGetAmbientTextures() { return ambientTextures; }
void DtExtSetPlacementRestore(int on) { placementRestore = on; }
int DtExtGetPlacementRestore() { return placementRestore; }
int DtExtGetTextureTransforms() { return 0; }
int DtExtGetBakeWidth() { return 256; }
int DtExtGetBakeHeight() { return 256; }
int DtExtGetMaxBakeWidth() { return 4096; }
int DtExtGetMaxBakeHeight() { return 4096; }
int DtExtGetBakeFileTextures() { return 1; }
int DtExtGetReverseWinding() { return 0; }
int DtExtGetNormalizeLightIntensity() { return 0; }
const char* DtExtGetTextureSearchPath() { return textureSearchPath; }
int DtExtGetDebugTrace() { return 0; }

const DtScene* DtSceneGetRecord() { return scene.get(); }

void DtSceneInit(const char* name) {
  // Has to come first: it creates a missing record, and DtSceneSetName silently drops the name
  // when there is none.
  DtSceneClear();
  DtSceneSetName(name);
}

void DtSceneClear() {
  if (!scene) scene = std::make_unique<DtScene>();
  scene->name.reset();
  scene->frames.clear();
  // clear() keeps the vector's capacity; this asks for the memory back as well.
  scene->frames.shrink_to_fit();
  DtFrameReset();
}

void DtSceneSetName(const char* name) {
  if (!scene) return;
  // Resetting first means that a null name leaves the scene unnamed instead of keeping the old
  // name.
  scene->name.reset();
  if (name) scene->name = name;
}

void DtFrameReset() {
  if (!scene) return;
  scene->start = scene->end = scene->step = 0;
  scene->times[0] = scene->times[1] = scene->times[2] = 0;
}

void DtFrameSetStart(int frame) { mdt::SceneRecord()->start = frame; }
void DtFrameSetEnd(int frame) { mdt::SceneRecord()->end = frame; }
void DtFrameSetBy(int step) { mdt::SceneRecord()->step = step; }

void DtSceneFree() {
  DtLightTableFree();
  DtCameraTableFree();
  DtShapeFreeAll();
  MtFreeAll();
  std::free(textureSearchPath);
  // Nulled so that a second call frees nothing and the getter does not hand out a freed pointer.
  textureSearchPath = nullptr;
}

void DtErrorPrintf(const char* format, ...) {
  // Room past the cut, so the cut can keep double-byte characters whole.
  char formatted[2 * mdt::kTextBuffer];
  va_list args;
  va_start(args, format);
  int length = std::vsnprintf(formatted, sizeof formatted, format, args);
  va_end(args);
  // A negative length is a formatting failure, so the buffer holds nothing fit to print.
  if (length < 0) return;
  char text[mdt::kTextBuffer];
  mdt::CopyCut(formatted, text, sizeof text);
  std::fputs(text, stderr);
  std::cerr << text << std::flush;
}

namespace mdt {

DtScene* SceneRecord() {
  // Frame setters before any DtSceneInit would write through nothing.
  if (!scene) scene = std::make_unique<DtScene>();
  return scene.get();
}

// Copies text into out and terminates it, writing at most size bytes; a size of 0 writes nothing.
void CopyCut(const char* text, char* out, size_t size) {
  if (size == 0) return;
  size_t length = std::strlen(text);
  if (length >= size) {
    size_t keep = 0;
    while (keep < size - 1) {
      size_t step = IsLeadByte(static_cast<unsigned char>(text[keep])) ? 2 : 1;
      // With size 6, four single bytes followed by a double-byte character stop at keep = 4,
      // because 4 + 2 exceeds the 5 usable bytes.
      if (keep + step > size - 1) break;
      keep += step;
    }
    length = keep;
  }
  std::memcpy(out, text, length);
  out[length] = '\0';
}

}  // namespace mdt
