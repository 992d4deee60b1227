// The plug-in's option registry: every export setting as an option id with
// a fixed value type in one process-wide block, about two hundred of them
// also under a name (the vocabulary of the translator's option text and of
// the option commands). Unknown ids are reported through mthPrintf and
// answered with a neutral value. Host main thread only.
//
// The glue between the registry and the converter's option record and .kxr
// files follows below the accessors.
#pragma once

#include <kxr.h>

#include <maya/values.h>

#include <cstddef>
#include <cstdint>

// Value types of the registry.
enum MldOptionType { kMldString = 0, kMldInt = 1, kMldUint = 2, kMldFloat = 3, kMldBool = 4 };

// Storage of a string option, terminator included; longer texts are cut.
constexpr size_t kMldStringSize = 256;

struct MldOptionRow {
  const char* name;
  int type;
  uint32_t id;
};

extern "C" {

// The named options, one row each.
extern const MldOptionRow mldOptionTable[];
extern const int mldOptionTableSize;

void mldInitOptions(void);

void mldSetIntOpt(uint32_t id, int32_t value);
void mldSetBoolOpt(uint32_t id, bool value);
void mldSetFloatOpt(uint32_t id, float value);
void mldSetUintOpt(uint32_t id, uint32_t value);
// 0x3801 reads the text as a number (hexadecimal after "0x").
void mldSetStrOpt(uint32_t id, const char* text);

int32_t mldGetIntOpt(uint32_t id);
bool mldGetBoolOpt(uint32_t id);
float mldGetFloatOpt(uint32_t id);
uint32_t mldGetUintOpt(uint32_t id);
// The option's own storage, valid until it changes; for 0x3801 its
// "0x%08x" form in a buffer the next call overwrites; null when unknown.
const char* mldGetStrOpt(uint32_t id);

// The name of the first row with the id, or null.
const char* mldGetOptName(uint32_t id);

}  // extern "C"

// Sets every row of that exact name from the value text (Maya's number
// reading); an unknown name changes nothing and says nothing.
void mldSetOptByName(MString name, MString value);

// ---- The converter record and .kxr files.

extern "C" {

// The converter code of a list position of the option script.
int32_t mldGetPixelFormatCode(uint32_t id, int32_t position);
int32_t mldGetVertexFormatCode(uint32_t id, int32_t position);
uint32_t mldGetMotionTypeFlags(void);
void mldSetMotionTypeFlags(const KXRConvertOptions* record);

// 1 when the record was filled (over DirectX G2.0 defaults the caller set);
// 0 when the output file type selects no output.
int mldMakeConvertOptions(KXRConvertOptions* record);

// 1 entry read, 0 no entries, 2 no file, 3 unreadable, 4 no current entry,
// -1 out of memory. `name` holds 256 bytes.
int mldLoadKxrEntry(const char* path, KXRConvertOptions* record, int32_t* current, int32_t* count, char* name);

// The .kxr file to save to into `path` (512 bytes); false and an empty path
// when there is none.
bool mldGetKxrSavePath(char* path);

// Edits the entries (command types: 0 store, 1 reset, 2 store and previous,
// 3 store and next, 4 delete, 5 insert) and writes the result: 5 when the
// temporary file was the start, 1 otherwise, -1 on any failure. `name`
// (256 bytes) receives the new current entry's name after a delete.
int mldSaveKxrEntry(const char* path, const KXRConvertOptions* record, int32_t current, int32_t count, char* name,
                    int32_t command);

}  // extern "C"
