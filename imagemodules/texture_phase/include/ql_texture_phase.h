// The texture phase of programs that use the image modules: every picture
// of the scene is decoded by the linked decoders and written as a ".dds"
// file by the DDS module, with the DDS format chosen from the converter
// options. A program installs it with zqcSetTexturePhase(QlConvertTextures).
#pragma once

#include <quillet.h>
#include <zqc.h>

#include <cstdint>

#include "kxc_records.h"

// One phase: the framework with its linked modules, the current directory
// at the start, the option-value -> name maps and the DDS module.
struct QlNameMapEntry {
  int32_t value;
  const char* name;
};

struct QlTextureConverter {
  Quillet* framework;
  char startDirectory[261];
  const QlNameMapEntry* texTypeNames;
  int32_t texTypeNameCount;  // 4
  const QlNameMapEntry* pixelFormatNames;
  int32_t pixelFormatNameCount;  // 16
  QlImageModule* ddsModule;
  const ZQCTexturePhaseServices* services;
  int32_t pictureCounter;
  int32_t lastError;  // of the last ConvertFile
};

// One picture's conversion.
struct QlTextureJob {
  char sourcePath[260];
  char destinationPath[260];
  int32_t textureType;
  int32_t pixelFormat;
  int32_t alphaKind;  // 0, 1 (T pictures) or 2 (P pictures)
  int32_t force;
  int32_t mipmap;
  int32_t maxMipLevel;
  int32_t optionKind;  // always 3 here: per-texture option files are not applied
};

// The phase: 0, or the first error of an object (201 when the framework
// cannot be made).
int QlConvertTextures(KXC_SCENE* scene, const KXRConvertOptions* options, const ZQCTexturePhaseServices* services);
int QlConvertObjectTextures(QlTextureConverter* converter, KXC_ARRAY<KXC_PICTURE>* pictures,
                            const KXRConvertOptions* options);
// 0 when the conversion worked, 2 when not.
int QlConvertTextureFile(QlTextureConverter* converter, QlTextureJob* job);
// 1 convert; 0 nothing to do (destination kept, or a source of the
// destination's kind copied over it); 6 the source is missing; 7 the copy failed.
int QlCheckTextureJob(QlTextureJob* job);
void QlMakeConvertOverrides(QlTextureConverter* converter, const QlTextureJob* job, QlConvertOverrides* out);
// Looks for the source's ".vrr" option file; applied only for option kinds 0, 1, 2 and 4.
int QlReadTexOptions(QlTextureJob* job);

// Paths of at most 260 bytes.
bool qlcFileExists(const char* path);  // an existing regular file
// Replaces the file name's whole extension (or adds one); false when the
// result would not fit.
bool qlcReplaceExtension(char* path, const char* extension);
bool qlcAppendPathName(char* path, const char* name);
// The last '.' of the file name, or the path's end.
const char* qlcGetExtension(const char* path);
// directory + '/' + relative path, normalised ("." and ".." resolved).
void qlcJoinPath(char* out, const char* directory, const char* relative);
