// The scene-file exporter's option registry: table, typed storage, the
// name-driven setter and the flag words of the export record.
#include <mth_zqr_options.h>

#include <mth_option_block.h>
#include <mth_shell.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace mthzqr {

#define S kMldString
#define I kMldInt
#define B kMldBool

// Pairs each option name with its storage type and id, for lookups in both directions. The size is
// fixed by kMldOptionCount: an extra row does not compile, and a missing one would leave an empty
// row whose null name reaches strcmp in mldGetOptId.
const MldOptionRow mldOptionTable[kMldOptionCount] = {
    {"entryName", S, 521}, {"entryNum", I, 522}, {"entryCrtNo", I, 523}, {"entryCmdType", I, 524},
    {"tempKXRName", S, 525}, {"userInitKXR", S, 526}, {"saveKXRFile", S, 528}, {"AutoOptionSave", B, 527},
    {"outputDirName", S, 514}, {"FileType", I, 256}, {"sceneName", S, 520}, {"projectPath", S, 516},
    {"OutputPicture", B, 4096}, {"OverwritePicture", B, 4097}, {"AddSceneName", B, 12815},
    {"AssignUniqueNodeName", B, 12805}, {"Dec", B, 4608}, {"Hex", B, 4609}, {"ViewDefault", B, 4610},
    {"Optimize", B, 4611}, {"Comment", B, 4612}, {"Tab", B, 4613}, {"OutputNullBone", B, 12806},
    {"UseTangentSpace", B, 12822}, {"OutputNode", B, 5120}, {"OutputModel", B, 5121}, {"OutputEnvelope", B, 5122},
    {"OutputCamera", B, 5123}, {"OutputLight", B, 5124}, {"OutputInstance", B, 5125}, {"OutputBone", B, 5126},
    {"OutputMotion", B, 5634}, {"Translation", B, 16386}, {"Rotation", B, 16387}, {"Scaling", B, 16388},
    {"ChildTranslation", B, 16389}, {"ChildRotation", B, 16390}, {"ChildScaling", B, 16391},
    {"NodeMotionKeyType", I, 16384}, {"OutputShape", B, 5888}, {"Vertex", B, 5889}, {"PolygonNormal", B, 5890},
    {"PolygonColor", B, 5891}, {"PolygonUV", B, 5892}, {"ShapeMotionKeyType", I, 5893}, {"OutputMorph", B, 6144},
    {"MorphVertex", B, 6145}, {"MorphNormal", B, 6146}, {"MorphColor", B, 6147}, {"MorphUV", B, 6148},
    {"MorphMotionKeyType", I, 6149}, {"OutputMaterial", B, 9728}, {"Specular", B, 9730}, {"Diffuse", B, 9731},
    {"Ambient", B, 9732}, {"Transparency", B, 9733}, {"Reflect", B, 9734}, {"MatAnimKeyType", I, 9729},
    {"OutputTexture", B, 10240}, {"UOffset", B, 10243}, {"VOffset", B, 10244}, {"PictureChange", B, 10245},
    {"Blend", B, 10246}, {"TexAnimKeyType", I, 10241}, {"OutputCameraMotion", B, 8704},
    {"CameraTarget", B, 8705}, {"Roll", B, 8706}, {"Angle", B, 8707}, {"UpTarget", B, 8710},
    {"CameraMotionKeyType", I, 8711}, {"OutputLightMotion", B, 9216}, {"LightTarget", B, 9217},
    {"Color", B, 9218}, {"Intensity", B, 9219}, {"FarNear", B, 9220}, {"InnerOuter", B, 9221},
    {"LightMotionKeyType", I, 9222}, {"saveOptionMode", I, 12291},
};

namespace {

// Options without a name.
constexpr MldOptionRow kUnnamed[] = {
    {nullptr, I, kOptShapeCount}, {nullptr, S, kOptOutputDir}, {nullptr, S, kOptSceneName},
    {nullptr, I, kOptWalkMode}, {nullptr, I, kOptTransformMode}, {nullptr, B, kOptKeepEmpty},
    {nullptr, kMldFloat, kOptStartFrame}, {nullptr, kMldFloat, kOptEndFrame}, {nullptr, kMldFloat, kOptFrameRate},
    {nullptr, B, kOptNodeMotion}, {nullptr, B, 8708}, {nullptr, B, 8709}, {nullptr, B, kOptLogFile},
    {nullptr, B, 5632}, {nullptr, B, 5633}, {nullptr, B, 24576}, {nullptr, I, 16900}, {nullptr, I, 24578},
    {nullptr, I, 24579},
};

#undef S
#undef I
#undef B

// Counts both tables, so there is one slot for each Add in the constructor of Block. A row added
// to kUnnamed is counted by itself; one added to mldOptionTable needs kMldOptionCount raised as
// well.
constexpr size_t kSlotCount = kMldOptionCount + sizeof kUnnamed / sizeof kUnnamed[0];

using Slot = MthOptionSlot;

// Registers the id and type of each row in both tables, then sorts once after the last Add. The
// starting values come from mldInitOptions, not from here.
struct Block : MthOptionBlock<kSlotCount> {
  Block() {
    for (const MldOptionRow& row : mldOptionTable) Add(row.id, row.type);
    for (const MldOptionRow& row : kUnnamed) Add(row.id, row.type);
    Sort();
  }
};

// Built on the first call, so code that runs during static initialization elsewhere still finds a
// complete block.
Block& TheBlock() {
  static Block block;
  return block;
}

// Returns void so that a setter can report and leave in one return statement. The id is printed as
// eight hex digits: 12291 appears as 0x00003003.
void Invalid(const char* function, uint32_t id) { mthPrintf("%s: Invalid Option Id = 0x%08X", function, id); }

// One flag word: the switch option (bit 30, none for the format word) and
// the channel options by bit.
struct FlagWord {
  uint32_t switchId;
  // A place in this array is the option's bit number, so reordering the ids changes the meaning of
  // words already stored. Only the first channelCount places are used.
  uint32_t channels[6];
  int channelCount;
};

constexpr uint32_t kNone = 0xFFFFFFFF;
constexpr uint32_t kSwitchBit = 0x40000000u;

constexpr FlagWord kFormat{kNone, {4608, 4609, 4610, 4611, 4612, 4613}, 6};
constexpr FlagWord kObject{5120, {5121, 5122, 5123, 5124, 5125, 5126}, 6};
constexpr FlagWord kMotion{5634, {16386, 16387, 16388, 16389, 16390, 16391}, 6};
constexpr FlagWord kShape{5888, {5889, 5890, 5891, 5892}, 4};
constexpr FlagWord kMorph{6144, {6145, 6146, 6147, 6148}, 4};
// The ids follow bit order, not number order: 9733 is bit 0, 9734 bit 1 and 9730 bit 2. With the
// switch, 9733 and 9730 on and the rest off, the word is 0x40000005.
constexpr FlagWord kMaterial{9728, {9733, 9734, 9730, 9731, 9732}, 5};
constexpr FlagWord kTexture{10240, {10243, 10244, 10245, 10246}, 4};
constexpr FlagWord kCamera{8704, {8706, 8707, 8705, 8710}, 4};
constexpr FlagWord kLight{9216, {9221, 9220, 9218, 9219, 9217}, 5};

// Channel bits are gathered whether or not the switch is on. For kShape with only 5889 and 5892
// on, the word is 0x40000009 with the switch on and 0x00000009 with it off.
uint32_t GetWord(const FlagWord& word) {
  uint32_t value = 0;
  if (word.switchId != kNone && mldGetBoolOpt(word.switchId)) value |= kSwitchBit;
  for (int bit = 0; bit < word.channelCount; ++bit)
    if (mldGetBoolOpt(word.channels[bit])) value |= 1u << bit;
  return value;
}

// `always`: the channels follow their bits even with the switch off.
void SetWord(const FlagWord& word, uint32_t value, bool always) {
  bool on = word.switchId == kNone || (value & kSwitchBit) != 0;
  if (word.switchId != kNone) mldSetBoolOpt(word.switchId, on ? 1 : 0);
  // Each channel is written, not just those whose bit is set, so nothing from an earlier word
  // stays on. Setting kShape from 0x00000009 clears its four channels, because the switch bit is
  // missing and `always` is false; with `always` true, bits 0 and 3 would still turn theirs on.
  for (int bit = 0; bit < word.channelCount; ++bit)
    mldSetBoolOpt(word.channels[bit], (on || always) && (value >> bit & 1u) ? 1 : 0);
}

}  // namespace

// The starting values are set after Clear. The results of Find are used without a check, so each
// id here has to be in one of the tables with the type given.
void mldInitOptions() {
  Block& block = TheBlock();
  block.Clear();
  // Lies outside the 0 to 2 that mldMakeExportOptions accepts, so no record can be made until a
  // file type is set.
  block.Find(256, kMldInt)->value.integer = -1;
  block.Find(kOptWalkMode, kMldInt)->value.integer = 2;
  block.Find(kOptTransformMode, kMldInt)->value.integer = 3;
  block.Find(kOptKeepEmpty, kMldBool)->value.boolean = 1;
  block.Find(kOptStartFrame, kMldFloat)->value.real = 1.0f;
  block.Find(kOptEndFrame, kMldFloat)->value.real = 1.0f;
  block.Find(kOptFrameRate, kMldFloat)->value.real = 30.0f;
}

// Hands out the slot's own storage, not a copy, so the text changes when the option is set again.
// An id without a string slot gives null.
const char* mldGetStrOpt(uint32_t id) {
  Slot* slot = TheBlock().Find(id, kMldString);
  if (!slot) {
    Invalid("mldGetStrOpt", id);
    return nullptr;
  }
  return slot->value.text;
}

// Null is stored as an empty text. The text must not point into the same slot, since snprintf does
// not allow overlap.
void mldSetStrOpt(uint32_t id, const char* text) {
  Slot* slot = TheBlock().Find(id, kMldString);
  if (!slot) return Invalid("mldSetStrOpt", id);
  // A longer text is cut to the storage.
  std::snprintf(slot->value.text, sizeof slot->value.text, "%s", text ? text : "");
}

int32_t mldGetIntOpt(uint32_t id) {
  Slot* slot = TheBlock().Find(id, kMldInt);
  if (!slot) {
    Invalid("mldGetIntOpt", id);
    // FileType also starts at -1, so this result alone does not prove a bad id.
    return -1;
  }
  return slot->value.integer;
}

void mldSetIntOpt(uint32_t id, int32_t value) {
  Slot* slot = TheBlock().Find(id, kMldInt);
  if (!slot) return Invalid("mldSetIntOpt", id);
  slot->value.integer = value;
}

uint8_t mldGetBoolOpt(uint32_t id) {
  Slot* slot = TheBlock().Find(id, kMldBool);
  if (!slot) {
    Invalid("mldGetBoolOpt", id);
    return 0;
  }
  return slot->value.boolean;
}

void mldSetBoolOpt(uint32_t id, uint8_t value) {
  Slot* slot = TheBlock().Find(id, kMldBool);
  if (!slot) return Invalid("mldSetBoolOpt", id);
  slot->value.boolean = value ? 1 : 0;
}

float mldGetFloatOpt(uint32_t id) {
  Slot* slot = TheBlock().Find(id, kMldFloat);
  if (!slot) {
    Invalid("mldGetFloatOpt", id);
    return 0.0f;
  }
  return slot->value.real;
}

void mldSetFloatOpt(uint32_t id, float value) {
  Slot* slot = TheBlock().Find(id, kMldFloat);
  if (!slot) return Invalid("mldSetFloatOpt", id);
  slot->value.real = value;
}

// Neither table has an unsigned option, so a call only reports the id and drops the value.
void mldSetUintOpt(uint32_t id, uint32_t) { Invalid("mldSetUintOpt", id); }

// Gives null for the options of kUnnamed, which are not searched. mthLoadKxrZqr builds a
// std::string from the result, so it may ask only for named ids.
const char* mldGetOptName(uint32_t id) {
  for (const MldOptionRow& row : mldOptionTable)
    if (row.id == id) return row.name;
  return nullptr;
}

uint32_t mldGetOptId(const char* name) {
  for (const MldOptionRow& row : mldOptionTable)
    if (name && std::strcmp(row.name, name) == 0) return row.id;
  return kNone;
}

// Converts the text by the type in the matching row, so "2" for a bool is stored as 1. A name
// found in no row is passed over without a message. No float case is needed, as no named option is
// a float.
void mldSetOptByName(const MString& name, const MString& value) {
  for (const MldOptionRow& row : mldOptionTable) {
    if (name != row.name) continue;
    switch (row.type) {
      case kMldString: mldSetStrOpt(row.id, value.asChar()); break;
      case kMldInt: mldSetIntOpt(row.id, value.asInt()); break;
      case kMldBool: mldSetBoolOpt(row.id, value.asInt() != 0 ? 1 : 0); break;
    }
  }
}

uint32_t mldGetFormatFlags() { return GetWord(kFormat); }
uint32_t mldGetObjectFlags() { return GetWord(kObject); }
uint32_t mldGetMotionTypeFlags() { return GetWord(kMotion); }
uint32_t mldGetShapeFlags() { return GetWord(kShape); }
uint32_t mldGetMorphFlags() { return GetWord(kMorph); }
uint32_t mldGetMaterialFlags() { return GetWord(kMaterial); }
uint32_t mldGetTextureFlags() { return GetWord(kTexture); }
uint32_t mldGetCameraFlags() { return GetWord(kCamera); }
uint32_t mldGetLightFlags() { return GetWord(kLight); }

// The last argument matters only for a word with a switch, so it changes nothing here. For motion,
// true lets the channels keep their bits while the switch is off; the other words clear theirs.
void mldSetFormatFlags(const ZQRExportOptions* r) { SetWord(kFormat, r->fileAttribute, true); }
void mldSetObjectFlags(const ZQRExportOptions* r) { SetWord(kObject, r->outputNode, false); }
void mldSetMotionTypeFlags(const ZQRExportOptions* r) { SetWord(kMotion, r->outputNodeMotion, true); }
void mldSetShapeFlags(const ZQRExportOptions* r) { SetWord(kShape, r->outputShapeMotion, false); }
void mldSetMorphFlags(const ZQRExportOptions* r) { SetWord(kMorph, r->outputMorphWtMotion, false); }
void mldSetMaterialFlags(const ZQRExportOptions* r) { SetWord(kMaterial, r->outputMaterialAnimation, false); }
void mldSetTextureFlags(const ZQRExportOptions* r) { SetWord(kTexture, r->outputTextureAnimation, false); }
void mldSetCameraFlags(const ZQRExportOptions* r) { SetWord(kCamera, r->outputCameraMotion, false); }
void mldSetLightFlags(const ZQRExportOptions* r) { SetWord(kLight, r->outputLightMotion, false); }

// Returns 1 with the record filled, or 0 with it untouched if r is null or the file type is
// outside 0 to 2. Fields not assigned here keep what the caller put in, so defaults have to be set
// first.
int mldMakeExportOptions(ZQRExportOptions* r) {
  int32_t fileType = mldGetIntOpt(256);
  if (!r || fileType < 0 || fileType > 2) return 0;
  r->outputFileType = fileType;
  std::snprintf(r->outputDirName, sizeof r->outputDirName, "%s", mldGetStrOpt(514));
  r->outputPicture = mldGetBoolOpt(4096);
  r->overwritePicture = mldGetBoolOpt(4097);
  r->addSceneName = mldGetBoolOpt(12815);
  r->assignUniqueNodeName = mldGetBoolOpt(12805);
  r->mayaOutputNullBone = mldGetBoolOpt(12806);
  r->mayaUseTangentSpace = mldGetBoolOpt(12822);
  r->nodeMotionKeyType = mldGetIntOpt(16384);
  r->shapeMotionKeyType = mldGetIntOpt(5893);
  r->morphWtMotionKeyType = mldGetIntOpt(6149);
  r->materialAnimationKeyType = mldGetIntOpt(9729);
  r->textureAnimationKeyType = mldGetIntOpt(10241);
  r->cameraMotionKeyType = mldGetIntOpt(8711);
  r->lightMotionKeyType = mldGetIntOpt(9222);
  r->morphTargetSource = mldGetIntOpt(16900);
  r->fileAttribute = mldGetFormatFlags();
  // Unlike the words below, this one becomes 0 as a whole when option 5120 is off; with 5121 on,
  // mldGetObjectFlags alone would still give 0x00000001.
  r->outputNode = mldGetBoolOpt(5120) ? mldGetObjectFlags() : 0;
  r->outputNodeMotion = mldGetMotionTypeFlags();
  r->outputShapeMotion = mldGetShapeFlags();
  r->outputMorphWtMotion = mldGetMorphFlags();
  r->outputMaterialAnimation = mldGetMaterialFlags();
  r->outputTextureAnimation = mldGetTextureFlags();
  r->outputCameraMotion = mldGetCameraFlags();
  r->outputLightMotion = mldGetLightFlags();
  return 1;
}

}  // namespace mthzqr
