// The registry and the converter's option record: filling the record from
// the options, the list-position tables of the option script, and reading
// a record's fields by their names.
#include "convert_record.h"

#include <mth_shell.h>

#include <cstdio>
#include <cstring>

namespace {

// Fills the converter's record from the option registry and gives access to its fields by schema
// name. An option name leads to its table row for id and type, is renamed where the field is
// called otherwise, and ends in a typed write at the field's offset. Options that hold a list
// position go through small code tables first. Names missing from the option table or the schema
// are skipped silently, so such a field keeps what the record held before.
const KXRChunkType* Type() { return kxrGetDirectXG20ConvertOptionsType(); }

// Option -> field copies of the same value, in their order; step 4's
// renames are resolved by mldFieldOfOption.
const char* const kPlainCopies[] = {
    "outputLogFile", "globalScale", "floatValueComment", "duplicateDblSidePoly", "optimizeTerminalNode",
    "sortSiblingNode", "sortSiblingNodeType", "assignUniqueNodeName", "outputNodeNameList",
    "separateNodeNameListFile", "nodeNameListSortType", "outputMatNameList", "matNameListSortType", "addSceneName",
    "useUserFps", "resetStartFrame", "siResetScalingX", "siResetScalingY", "siResetScalingZ",
    "separateMorphTgtNameListFile", "vtxAlphaBoundary", "vtxMinWtValue", "vtxMaxBoneCount", "outputVtxColor",
    "pliableMesh", "weightFormat", "tangentFormat", "binomalFormat", "vtxColLighting", "stripNumCost",
    "stripVertexNumCost", "stripSearchMode", "localCoordinateVertex", "commonKeepVertexIndex", "vertexFormat",
    "commonVtxUnitePosNrmIdx", "vtxPosEpsilon", "vtxNrmEpsilon", "vtxColEpsilon", "vtxUvEpsilon", "vtxWtEpsilon",
    "mergeMaterialByProperty", "useSpecular", "chgDiffColForTex", "chgAmbientColor", "matTransparency",
    "separateMatNameListFile", "outputTexture", "mipmapOn", "texFilterModeMag", "separateTexFileList",
    "alphaCompRefT", "alphaCompRefP", "outputCamera", "outputLight", "outputEffectListFile",
    "separateEffectListFile", "motionRepeatType", "nodeMotionAngle", "nodeMotSclEpsilon", "nodeMotSclKeyType",
    "nodeMotTrnEpsilon", "nodeMotTrnKeyType", "nodeMotRotEpsilon", "nodeMotRotKeyType", "nodeMotQuatEpsilon",
    "outputMotBaseInfo", "loadMotBaseInfo", "extractDiffMotion", "outputNodeHideMotion", "separateNodeHideMotion",
    "nodeMotRotEpsilon1", "nodeMotRotEpsilon2", "nodeMotRotEpsilon3", "nodeMotRotEpsilon4", "nodeMotQuatEpsilon1",
    "nodeMotQuatEpsilon2", "nodeMotQuatEpsilon3", "nodeMotQuatEpsilon4", "outputMorphWtMotion",
    "morphWtMotionKeyType", "morphWtMotOptimize", "morphWtMotEpsilon", "morphTargetSource", "outputMorphTargetList",
    "separateMorphTargetList", "morphVtxPosition", "morphTgtVtxPosEpsilon", "morphVtxNormal", "morphVtxPosFormat",
    "morphVtxNrmFormat", "morphTgtVtxNorEpsilon", "morphVtxColor", "morphTgtVtxColEpsilon", "morphVtxUV",
    "morphTgtVtxUVEpsilon", "shapeVtxPosition", "shapeVtxNormal", "shapeVtxColor", "shapeVtxUV",
    "outputMaterialMotion", "materialMotOptimize", "materialMotionKeyType", "materialMotDiffuseKeyType",
    "materialMotSpecularKeyType", "materialMotAmbientKeyType", "materialMotOffsetUvKeyType",
    "materialMotDiffuseEpsilon", "materialMotAlphaEpsilon", "materialMotSpecularEpsilon",
    "materialMotAmbientEpsilon", "materialMotTexBlendEpsilon", "materialMotOffsetUvEpsilon", "cameraFileType",
    "cameraMotOptimize", "cameraMotionRotAngle", "cameraMotTrnEpsilon", "cameraMotTrnKeyType",
    "cameraMotRotEpsilon", "cameraMotRotKeyType", "cameraMotQuatEpsilon", "cameraMotTgtEpsilon",
    "cameraMotTgtKeyType", "cameraMotUpTgtEpsilon", "cameraMotUpTgtKeyType", "cameraMotionRollAngle",
    "cameraMotRollEpsilon", "cameraMotFovyEpsilon", "lightFileType", "lightMotOptimize", "lightMotionRotAngle",
    "lightMotTrnKeyType", "lightMotTrnEpsilon", "lightMotRotKeyType", "lightMotRotEpsilon", "lightMotQuatEpsilon",
    "lightMotColorKeyType", "lightMotColorEpsilon", "lightMotIntensityEpsilon", "lightMotFalloffEndEpsilon",
    "lightMotInnerAngleEpsilon", "lightMotOuterAngleEpsilon", "outputNodeUserDataMotion",
    "separateNodeUserDataMotion", "nodeUserDataMotkeyType", "nodeUserDataMotIntp",
    // Fields of another name.
    "outputModel", "assignMatrixPallet", "outputMorphNameList", "morphNameListSortType", "outputNullBone",
    "useTangentSpace", "forceTextureConvert", "outputModelMotion", "modelKeyType", "optimize",
    "outputCameraInterpType", "outputLightInterpType",
};

struct Rename {
  const char* option;
  const char* field;
};
// Options not listed here go to a field of their own name. A field renamed in the schema needs its
// entry changed here, or its copy is silently skipped.
const Rename kRenames[] = {
    {"outputModel", "outputObject"},
    {"assignMatrixPallet", "assignMatrixPalette"},
    {"outputMorphNameList", "outputMorphTgtNameList"},
    {"morphNameListSortType", "morphTgtNameListSortType"},
    {"outputNullBone", "mayaOutputNullBone"},
    {"useTangentSpace", "mayaUseTangentSpace"},
    {"forceTextureConvert", "forceTexConv"},
    {"outputModelMotion", "outputNodeMotion"},
    {"modelKeyType", "nodeMotionKeyType"},
    {"optimize", "nodeMotOptimize"},
    {"outputCameraInterpType", "cameraKeyType"},
    {"outputLightInterpType", "lightKeyType"},
    {"userFps", "UserFps"},
};

// The unnamed options copied by id.
struct IdCopy {
  uint32_t id;
  int type;
  const char* field;
};
// These bypass the option table, so the id and the type must be right here: the type picks which
// registry getter is called.
const IdCopy kIdCopies[] = {
    {0x3213, kMldBool, "maya3DSMaxFormat"},
    {0x1705, kMldInt, "shapeMotionKeyType"},
    {0x5212, kMldInt, "cameraMotionFovyAngle"},
};

// Indexed by the option's list position, so the order must follow the lists the user picks from. A
// new entry also needs the sizes 14 and 10 in mldGetPixelFormatCode raised.
const int32_t kPixelFormatO[] = {7, 19, 20, 3, 5, 4, 6, 10, 1, 2, 15, 32, 34, 36};
const int32_t kPixelFormatOther[] = {19, 20, 8, 5, 6, 1, 15, 32, 34, 36};

// Exact, case-sensitive search; null for an unknown name, which callers must check.
const MldOptionRow* RowOf(const char* option) {
  for (int i = 0; i < mldOptionTableSize; ++i)
    if (std::strcmp(mldOptionTable[i].name, option) == 0) return &mldOptionTable[i];
  return nullptr;
}

// The option's type chooses the getter and the writer, and the writer then converts to the field's
// own type. A float option of 2.7 aimed at an int field is stored as 2.
void CopyOption(KXRConvertOptions* record, uint32_t id, int type, const char* fieldName) {
  const KXRField* field = kxrFindField(Type(), fieldName);
  if (!field) return;
  switch (type) {
    case kMldString: mldWriteFieldText(record, field, mldGetStrOpt(id)); break;
    case kMldFloat: mldWriteFieldFloat(record, field, mldGetFloatOpt(id)); break;
    case kMldBool: mldWriteFieldInt(record, field, mldGetBoolOpt(id) ? 1 : 0); break;
    // The bits pass through a signed int unchanged, so a 32-bit field receives the full unsigned
    // value.
    case kMldUint: mldWriteFieldInt(record, field, static_cast<int32_t>(mldGetUintOpt(id))); break;
    default: mldWriteFieldInt(record, field, mldGetIntOpt(id)); break;
  }
}

// Without an explicit field name the rename table decides the target.
void CopyNamed(KXRConvertOptions* record, const char* option, const char* field = nullptr) {
  const MldOptionRow* row = RowOf(option);
  if (row) CopyOption(record, row->id, row->type, field ? field : mldFieldOfOption(option));
}

// For values computed here rather than copied from an option of the same meaning.
void SetField(KXRConvertOptions* record, const char* fieldName, int32_t value) {
  if (const KXRField* field = kxrFindField(Type(), fieldName)) mldWriteFieldInt(record, field, value);
}

}  // namespace

// The names serve both as option names and as field names, with no rename in between. Keep the
// count in step: a shorter list still compiles but leaves null pointers at the end, which RowOf
// would hand to strcmp.
const char* const kMldPixelFormatOptions[kMldPixelFormatCount] = {
    "pixelFormat_O", "pixelFormat_T", "pixelFormat_P", "opacMapPixelFormat", "addMapPixelFormat",
    "mulMapPixelFormat", "specMapPixelFormat", "shinMapPixelFormat", "dualParaMapPixelFormat",
    "envMskMapPixelFormat", "tanNrmMapPixelFormat", "objNrmMapPixelFormat", "compressNrmMapPixelFormat",
    "user1MapPixelFormat", "user2MapPixelFormat", "user3MapPixelFormat", "user4MapPixelFormat",
    "user5MapPixelFormat", "user6MapPixelFormat", "user7MapPixelFormat", "user8MapPixelFormat",
};

// Returns either a constant from the table or the very pointer passed in, so the result lives only
// as long as the argument does.
const char* mldFieldOfOption(const char* option) {
  for (const Rename& r : kRenames)
    if (std::strcmp(r.option, option) == 0) return r.field;
  return option;
}

// Floating values are cut toward zero, so -1.9 reads as -1, and text fields read as 0. Types
// without a case of their own are taken as four bytes.
int32_t mldReadFieldInt(const void* record, const KXRField* field) {
  const char* at = static_cast<const char*>(record) + field->offset;
  switch (field->type) {
    case KXR_FIELD_CHAR:
    case KXR_FIELD_INT8: return *reinterpret_cast<const int8_t*>(at);
    case KXR_FIELD_UINT8: return *reinterpret_cast<const uint8_t*>(at);
    case KXR_FIELD_INT16: return *reinterpret_cast<const int16_t*>(at);
    case KXR_FIELD_UINT16: return *reinterpret_cast<const uint16_t*>(at);
    case KXR_FIELD_FLOAT: return static_cast<int32_t>(*reinterpret_cast<const float*>(at));
    case KXR_FIELD_DOUBLE: return static_cast<int32_t>(*reinterpret_cast<const double*>(at));
    case KXR_FIELD_TEXT64:
    case KXR_FIELD_TEXT256: return 0;
    default: {
      int32_t value;
      std::memcpy(&value, at, sizeof value);
      return value;
    }
  }
}

// Integer fields go through the int reader, so beyond 24 bits of magnitude a value may be rounded.
float mldReadFieldFloat(const void* record, const KXRField* field) {
  const char* at = static_cast<const char*>(record) + field->offset;
  if (field->type == KXR_FIELD_FLOAT) return *reinterpret_cast<const float*>(at);
  if (field->type == KXR_FIELD_DOUBLE) return static_cast<float>(*reinterpret_cast<const double*>(at));
  return static_cast<float>(mldReadFieldInt(record, field));
}

// The pointer leads into the record itself: it ends with the record and shows later writes to the
// field.
const char* mldReadFieldText(const void* record, const KXRField* field) {
  if (field->type != KXR_FIELD_TEXT64 && field->type != KXR_FIELD_TEXT256) return "";
  return static_cast<const char*>(record) + field->offset;
}

// Narrow fields keep only the low bits: 300 written to an 8-bit field becomes 44. Text fields are
// left untouched.
void mldWriteFieldInt(void* record, const KXRField* field, int32_t value) {
  char* at = static_cast<char*>(record) + field->offset;
  switch (field->type) {
    case KXR_FIELD_CHAR:
    case KXR_FIELD_INT8:
    // The signed store serves unsigned fields as well, because the bit pattern is the same: 200 is
    // stored as 0xC8 and the reader's uint8 case gives 200 again.
    case KXR_FIELD_UINT8: *reinterpret_cast<int8_t*>(at) = static_cast<int8_t>(value); break;
    case KXR_FIELD_INT16:
    case KXR_FIELD_UINT16: *reinterpret_cast<int16_t*>(at) = static_cast<int16_t>(value); break;
    case KXR_FIELD_FLOAT: *reinterpret_cast<float*>(at) = static_cast<float>(value); break;
    case KXR_FIELD_DOUBLE: *reinterpret_cast<double*>(at) = value; break;
    case KXR_FIELD_TEXT64:
    case KXR_FIELD_TEXT256: break;
    default: std::memcpy(at, &value, sizeof value); break;
  }
}

void mldWriteFieldFloat(void* record, const KXRField* field, float value) {
  char* at = static_cast<char*>(record) + field->offset;
  if (field->type == KXR_FIELD_FLOAT) *reinterpret_cast<float*>(at) = value;
  else if (field->type == KXR_FIELD_DOUBLE) *reinterpret_cast<double*>(at) = value;
  else mldWriteFieldInt(record, field, static_cast<int32_t>(value));
}

// Longer text is cut to 63 or 255 characters and always terminated. Null is written as an empty
// string, and a field that is not text is left alone.
void mldWriteFieldText(void* record, const KXRField* field, const char* text) {
  size_t size = field->type == KXR_FIELD_TEXT64 ? 64 : field->type == KXR_FIELD_TEXT256 ? 256 : 0;
  if (size == 0) return;
  std::snprintf(static_cast<char*>(record) + field->offset, size, "%s", text ? text : "");
}

extern "C" {

// Positions outside a table keep the nearest end of it.
int32_t mldGetPixelFormatCode(uint32_t id, int32_t position) {
  // Position 3 gives 3 for id 0x380D and 5 for any other id. Position 12 gives 34 in the first
  // table, but is pulled back to 9 in the second and gives 36.
  const int32_t* table = id == 0x380D ? kPixelFormatO : kPixelFormatOther;
  int32_t size = id == 0x380D ? 14 : 10;
  if (position < 0) position = 0;
  if (position >= size) position = size - 1;
  return table[position];
}

int32_t mldGetVertexFormatCode(uint32_t id, int32_t position) {
  // The first list position, and anything below it, means 0; all later positions share one code, 3
  // for id 0x340B and 2 otherwise.
  if (position <= 0) return 0;
  return id == 0x340B ? 3 : 2;
}

// Options 0x4002 to 0x4007 become bits 0 to 5 and option 0x1602 becomes bit 30. With 0x4002,
// 0x4005 and 0x1602 on, the result is 0x40000009.
uint32_t mldGetMotionTypeFlags(void) {
  uint32_t flags = mldGetBoolOpt(0x1602) ? 0x40000000u : 0;
  for (uint32_t bit = 0; bit < 6; ++bit)
    if (mldGetBoolOpt(0x4002 + bit)) flags |= 1u << bit;
  return flags;
}

// Writes the six low bits back to their options, clearing those whose bit is off. For 0x40000009
// it turns on 0x4002 and 0x4005 and turns off the other four; bit 30 is not written back.
void mldSetMotionTypeFlags(const KXRConvertOptions* record) {
  if (!record) return;
  for (uint32_t bit = 0; bit < 6; ++bit) mldSetBoolOpt(0x4002 + bit, (record->nodeMotionType >> bit) & 1u);
}

// Returns 1 once the record is filled, 0 for a file type outside 0 to 2 or a null record. The
// caller must pass an initialised record, since fields without a source here keep their contents.
int mldMakeConvertOptions(KXRConvertOptions* record) {
  static const char* const kMessages[] = {
      "\n<<<<<<<<           Execute Export KX Text File",
      "\n<<<<<<<<           Execute Export KX Binary File",
      "\n<<<<<<<<           Execute Export KX Text & Binary File",
  };
  int32_t fileType = mldGetIntOpt(0x3000);
  // This test also guards the index into kMessages below. It comes before the null check, so the
  // notice is printed even without a record.
  if (fileType < 0 || fileType > 2) {
    mthPrintf("\n<<<<<<<<           Selected not Export KX File");
    return 0;
  }
  if (!record) return 0;
  record->outputFileType = fileType;
  if (mldGetIntOpt(0x3003) == 0) mthPrintf("%s", kMessages[fileType]);

  CopyNamed(record, "outputDirName");
  CopyNamed(record, "motBaseInfoFilename");
  for (const char* option : kPlainCopies) CopyNamed(record, option);
  for (const IdCopy& copy : kIdCopies) CopyOption(record, copy.id, copy.type, copy.field);

  // These values count only while their switch is on; otherwise the field keeps what the record
  // came with.
  if (mldGetBoolOpt(0x3210)) CopyNamed(record, "userFps");
  if (mldGetBoolOpt(0x3602)) CopyNamed(record, "chgDiffColor");
  if (mldGetBoolOpt(0x3604)) CopyNamed(record, "chgAmbientColorValue");
  // No copy above names objectFormat, so the value tested is the one the caller's record brought
  // along.
  if (record->objectFormat == 0) CopyNamed(record, "commonVtxUniteVertexList");
  else record->commonVtxUniteVertexList = 0;

  // These two options hold list positions, so they are translated rather than copied: position 1
  // becomes 2 for normals and 3 for UVs.
  SetField(record, "vtxNrmFormat", mldGetVertexFormatCode(0x340A, mldGetIntOpt(0x340A)));
  SetField(record, "vtxUvFormat", mldGetVertexFormatCode(0x340B, mldGetIntOpt(0x340B)));
  int32_t filter = mldGetIntOpt(0x3806);
  if (filter < 0) filter = 0;
  if (filter > 14) filter = 14;
  // The field's codes leave a gap after 5: positions 0 to 5 stay as they are, 6 becomes 9 and 14,
  // the highest allowed, becomes 17.
  SetField(record, "texFilterModeMin", filter <= 5 ? filter : filter + 3);
  for (const char* option : kMldPixelFormatOptions) {
    const MldOptionRow* row = RowOf(option);
    if (row) SetField(record, option, mldGetPixelFormatCode(row->id, mldGetIntOpt(row->id)));
  }
  record->nodeMotionType = mldGetMotionTypeFlags();

  // Fixed settings that no option changes. They are written last, so they stand whatever the
  // copies above did.
  record->newStrip = 1;
  record->maxMatrixInMeshset = 16;
  record->reverseEndian = 1;
  record->freezeTexRepetitions = 1;
  record->textureType = 0;
  record->outputShapeMotion = 1;
  return 1;
}

}  // extern "C"
