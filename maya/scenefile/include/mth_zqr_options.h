// The scene-file exporter's option registry: every setting as an option id
// of one value type in one process-wide block, 78 of them also under a name
// (the vocabulary of the translator's option text, of the option commands
// and, through the record mapping, of the "ZQRExportOptions" entries of
// .kxr files). Unknown ids are reported through mthPrintf and answered with
// a neutral value. Host main thread only.
//
// The names live in their own namespace: the shell's registry of the
// DirectX Generation 2.0 plug-ins uses the same names for its own options.
#pragma once

#include <kxr.h>
#include <kxr_records.h>

#include <maya/values.h>

#include <cstddef>
#include <cstdint>

namespace mthzqr {

enum MldOptionType { kMldString = 0, kMldInt = 1, kMldBool = 2, kMldFloat = 3 };

constexpr size_t kMldStringSize = 256;
constexpr int kMldOptionCount = 78;

struct MldOptionRow {
  const char* name;
  int type;
  uint32_t id;
};

extern const MldOptionRow mldOptionTable[kMldOptionCount];

void mldInitOptions();

const char* mldGetStrOpt(uint32_t id);
void mldSetStrOpt(uint32_t id, const char* text);
int32_t mldGetIntOpt(uint32_t id);
void mldSetIntOpt(uint32_t id, int32_t value);
uint8_t mldGetBoolOpt(uint32_t id);
void mldSetBoolOpt(uint32_t id, uint8_t value);
float mldGetFloatOpt(uint32_t id);
void mldSetFloatOpt(uint32_t id, float value);
// No option of this kind exists here: always the message.
void mldSetUintOpt(uint32_t id, uint32_t value);

const char* mldGetOptName(uint32_t id);
// The id of the named option; 0xFFFFFFFF when unknown.
uint32_t mldGetOptId(const char* name);
void mldSetOptByName(const MString& name, const MString& value);

// Flag words of the record from the options, and the options from a record.
uint32_t mldGetFormatFlags();
uint32_t mldGetObjectFlags();
uint32_t mldGetMotionTypeFlags();
uint32_t mldGetShapeFlags();
uint32_t mldGetMorphFlags();
uint32_t mldGetMaterialFlags();
uint32_t mldGetTextureFlags();
uint32_t mldGetCameraFlags();
uint32_t mldGetLightFlags();
void mldSetFormatFlags(const ZQRExportOptions* record);
void mldSetObjectFlags(const ZQRExportOptions* record);
void mldSetMotionTypeFlags(const ZQRExportOptions* record);
void mldSetShapeFlags(const ZQRExportOptions* record);
void mldSetMorphFlags(const ZQRExportOptions* record);
void mldSetMaterialFlags(const ZQRExportOptions* record);
void mldSetTextureFlags(const ZQRExportOptions* record);
void mldSetCameraFlags(const ZQRExportOptions* record);
void mldSetLightFlags(const ZQRExportOptions* record);

// 1 when filled over the defaults the caller set; 0 (record unchanged) when
// FileType selects no text or binary file.
int mldMakeExportOptions(ZQRExportOptions* record);

// 1 entry read, 0 no entries, 2 no file, 3 unreadable, 4 no record,
// -1 out of memory; `name` holds 256 bytes.
int mldLoadKxrEntry(const char* path, ZQRExportOptions* record, int32_t* current, int32_t* count, char* name);
// The .kxr file to save to into `path` (512 bytes); false and "" for none.
bool mldGetKxrSavePath(char* path);
// Edits the "ZQRExportOptions" entries by command type and writes them:
// 5 started from the temporary file, 1 otherwise, -1 on any failure.
int mldSaveKxrEntry(const char* path, const ZQRExportOptions* record, int32_t current, int32_t count, char* name,
                    int32_t command);

// Unnamed option ids.
constexpr uint32_t kOptShapeCount = 0, kOptOutputDir = 512, kOptSceneName = 519, kOptWalkMode = 768,
                   kOptTransformMode = 769, kOptKeepEmpty = 772, kOptStartFrame = 773, kOptEndFrame = 774,
                   kOptFrameRate = 775, kOptNodeMotion = 8192, kOptLogFile = 12290;

}  // namespace mthzqr
